/*
 * Answers requests as the traceability and grading services would, choosing by path, method, token
 * and body and returning a status with a JSON text. responde is the way in and hands each request
 * to a login, the bar-code query, a registration or the grade query. A login has to come first: it
 * puts a new token in one of two sets in EstadoServico, and later requests must present a token
 * from the set of their own service. Registrations are acknowledged without being stored, while
 * grades come from the state or, if none was told, from a calculation. Nothing here locks the
 * state, so calls that share one must not overlap.
 */
#include "Respostas.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <random>

namespace korva::ecotrace_sim {

namespace {

using json = nlohmann::ordered_json;

// The names that go to operacao. SolicitaCodigoBarras is left out because it is a GET with its own
// answer. A name added here is accepted at once and must send a JSON object, unless operacao makes
// an exception for it.
const char* const kRecursosPost[] = {"EnviaCorrelacionamentoAbate",
                                     "EnviaClassificacaoAbate",
                                     "AtualizaPesoResgate",
                                     "EscalaAbate",
                                     "CancelaPeso",
                                     "CancelaPesoMorto",
                                     "AtualizaPeso"};

// The ordered JSON type writes members in the order they are listed, so the body text of an answer
// is predictable.
Resposta comJson(int status, const json& corpo) {
    return Resposta{status, corpo.dump(), "application/json"};
}

// The text goes under "error" here, while the grading answers and the checks on parameters and
// JSON put it under "message". A client has to look for both.
Resposta falhaEcotrace(int status, const std::string& mensagem) {
    return comJson(status, json{{"success", false}, {"error", mensagem}});
}

// The counter keeps tokens of one EstadoServico distinct even if the random part repeats; the
// first login gives "eco-1-" and sixteen hex digits. With these short prefixes the text stays well
// below the 64 characters of the buffer.
std::string novoToken(EstadoServico& estado, const char* prefixo) {
    // One generator for each thread, seeded at its first use, so the generator itself needs no
    // lock.
    static thread_local std::mt19937_64 gerador{std::random_device{}()};
    char texto[64];
    std::snprintf(texto, sizeof texto, "%s-%lu-%016llx", prefixo, estado.proximoToken++,
                  static_cast<unsigned long long>(gerador()));
    return texto;
}

// Turns the parser's exception into false, so that a bad body becomes an answer and not an error
// in the server. An empty text is a failure too, and saida then keeps its earlier value.
bool lerJson(const std::string& texto, json& saida) {
    try {
        saida = json::parse(texto);
        return true;
    } catch (const json::exception&) {
        return false;
    }
}

// A missing member and one that is not a string both give an empty text, so a password sent as the
// number 123 does not match the text "123".
std::string textoMembro(const json& o, const char* nome) {
    const auto it = o.find(nome);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

Resposta autenticacaoEcotrace(const RequisicaoRecebida& r, EstadoServico& estado) {
    json corpo;
    // The order of the tests matters: the body is parsed only for a POST, and is_object looks at
    // corpo only after a successful parse. A wrong method gets 400 here, not the 405 of the other
    // addresses.
    if (r.metodo != "POST" || !lerJson(r.corpo, corpo) || !corpo.is_object())
        return falhaEcotrace(400, "Corpo da autenticação inválido");
    if (textoMembro(corpo, "cnpj") != estado.conta.cnpj ||
        textoMembro(corpo, "email") != estado.conta.email ||
        textoMembro(corpo, "password") != estado.conta.senha)
        return falhaEcotrace(401, "Usuário ou senha inválidos");
    const std::string token = novoToken(estado, "eco");
    // Tokens are only added, so one from an earlier login stays valid after a new one.
    estado.tokensEcotrace.insert(token);
    return comJson(200, json{{"success", true}, {"token", token}});
}

// The grading login asks for no cnpj, and its answer holds the token without a "success" member.
// In this service "code" is a flag: true in a refusal, false in a normal answer.
Resposta autenticacaoGraduacao(const RequisicaoRecebida& r, EstadoServico& estado) {
    json corpo;
    if (r.metodo != "POST" || !lerJson(r.corpo, corpo) || !corpo.is_object())
        return comJson(400, json{{"code", true}, {"message", "Corpo da autenticação inválido"}});
    if (textoMembro(corpo, "email") != estado.conta.email ||
        textoMembro(corpo, "password") != estado.conta.senha)
        return comJson(401, json{{"code", true}, {"message", "Credenciais inválidas"}});
    const std::string token = novoToken(estado, "ia");
    estado.tokensGraduacao.insert(token);
    return comJson(200, json{{"token", token}});
}

// The four parameters only have to be present; their text goes into the answer as it came. Lot
// 3187, sequence 12 and side 1 give the bar code "7" + "3187" + "12" + "1", which is 73187121.
Resposta codigoBarras(const RequisicaoRecebida& r) {
    const std::string data = parametroConsulta(r.consulta, "in_dt_abate");
    const std::string sequencia = parametroConsulta(r.consulta, "in_nr_sequencial");
    const std::string lote = parametroConsulta(r.consulta, "in_nr_lote_abate");
    const std::string lado = parametroConsulta(r.consulta, "in_nr_lado");
    if (data.empty() || sequencia.empty() || lote.empty() || lado.empty())
        return comJson(400, json{{"success", false}, {"message", "Parâmetros obrigatórios ausentes"}});
    // The bar-code data travels as JSON text inside "msg".
    const json dados{{"cod_barra", "7" + lote + sequencia + lado},
                     {"dt_abate", data + "T00:00:00.000Z"},
                     {"nr_sequencial", sequencia},
                     {"nr_lote_abate", lote},
                     {"tipo_selo", "SISBOV"},
                     {"pesoVivo", "480.50"},
                     {"pesoCarcaca", "262.30"},
                     {"pesoPagadoria", "258.00"},
                     {"nr_lado", lado}};
    // The inner object is written to text first and then stored as a string, so its quotes are
    // escaped and the client has to parse msg a second time.
    return comJson(200, json{{"success", true}, {"msg", dados.dump()}});
}

Resposta operacao(const std::string& recurso, const RequisicaoRecebida& r) {
    if (r.metodo != "POST")
        return falhaEcotrace(405, "Método não aceito em " + recurso);
    // The body of CancelaPesoMorto is not read, so an empty one is accepted. EscalaAbate must send
    // an array, the others an object.
    if (recurso != "CancelaPesoMorto") {
        json corpo;
        const bool lista = recurso == "EscalaAbate";
        if (!lerJson(r.corpo, corpo) || (lista ? !corpo.is_array() : !corpo.is_object()))
            return comJson(400, json{{"success", false}, {"message", "JSON inválido"}});
    }
    return comJson(200, json{{"success", true}, {"msg", recurso + ": registro recebido"}});
}

Resposta graduacao(const RequisicaoRecebida& r, EstadoServico& estado) {
    const std::string autorizacao = r.cabecalho("Authorization");
    const std::string prefixo = "Bearer ";
    // rfind with position 0 tests only the beginning of the header. It has to come before the
    // substr, which would throw for a header shorter than the seven characters of the prefix.
    if (autorizacao.rfind(prefixo, 0) != 0 ||
        !estado.tokensGraduacao.count(autorizacao.substr(prefixo.size())))
        return comJson(401, json{{"code", true}, {"message", "Token inválido"}});
    const std::string sequenciaTexto = parametroConsulta(r.consulta, "sequenceNr");
    const std::string ladoTexto = parametroConsulta(r.consulta, "sideNr");
    const std::string data = parametroConsulta(r.consulta, "slaughterDt");
    int sequencia = 0;
    int lado = 0;
    try {
        sequencia = std::stoi(sequenciaTexto);
        lado = std::stoi(ladoTexto);
    } catch (const std::exception&) {
        // stoi throws for a text without a number and for one out of range. Setting the sequence
        // to -1 lets the single check below refuse both, even when only the side was bad.
        sequencia = -1;
    }
    // The date is checked by length alone, ten characters as in 2024-03-05.
    if (sequencia < 0 || (lado != 1 && lado != 2) || data.size() != 10)
        return comJson(400, json{{"code", true}, {"message", "Parâmetros inválidos"}});
    // A grade told for this exact sequence and side wins. Otherwise sequence 12 and side 1 give 13
    // mod 5 = 3, which is grade 40, UNIFORME, on every request.
    const auto it = estado.classificacoes.find({sequencia, lado});
    const Classificacao c =
        it != estado.classificacoes.end() ? it->second : classificacaoPadrao(sequencia, lado);
    return comJson(200, json{{"success", true},
                             {"code", false},
                             {"message", "OK"},
                             {"data",
                              {{"sequenceNr", sequencia},
                               {"sideNr", lado},
                               {"slaughterDt", data},
                               {"gradingId", c.gradingId},
                               {"gradingName", c.gradingName}}}});
}

// The value of one hex digit in either letter case; -1 lets decodifica tell that a percent sign
// does not begin an escape.
int valorHex(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string decodifica(const std::string& s) {
    std::string r;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            // The condition asks for two characters after the percent sign, so a "%4" at the end
            // is copied as it stands, as is "%zz".
            r += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && valorHex(s[i + 1]) >= 0 && valorHex(s[i + 2]) >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, the letter A. Each escape yields one byte, so an
            // accented letter sent as two UTF-8 escapes comes together again.
            r += char(valorHex(s[i + 1]) * 16 + valorHex(s[i + 2]));
            i += 2;
        } else {
            r += s[i];
        }
    }
    return r;
}

}  // namespace

Classificacao classificacaoPadrao(int sequencia, int lado) {
    static const char* const nomes[] = {"AUSENTE", "ESCASSA", "MEDIANA", "UNIFORME", "EXCESSIVA"};
    // In C++ the remainder of a negative number is negative. Adding 5 and taking the remainder
    // again keeps the index within 0 to 4: a sum of -2 gives -2, then 3.
    const int i = ((sequencia + lado) % 5 + 5) % 5;
    return Classificacao{10 * (i + 1), nomes[i]};
}

std::string parametroConsulta(const std::string& consulta, const std::string& nome) {
    size_t inicio = 0;
    // The <= allows one pass over an empty query. After the last pair inicio stands one past the
    // size, which ends the loop: in "a=1&b=2" it goes 0, 4, 8 against a size of 7.
    while (inicio <= consulta.size()) {
        size_t fim = consulta.find('&', inicio);
        if (fim == std::string::npos)
            fim = consulta.size();
        const std::string par = consulta.substr(inicio, fim - inicio);
        const size_t igual = par.find('=');
        // Splitting comes before decoding, so an escaped & or = inside a value does not cut it.
        // The first pair with the name wins, and a name without "=" gives an empty text, which
        // callers cannot tell from a missing one.
        if (decodifica(par.substr(0, igual)) == nome)
            return igual == std::string::npos ? std::string() : decodifica(par.substr(igual + 1));
        inicio = fim + 1;
    }
    return {};
}

std::string mascaraSenha(const std::string& corpo) {
    json j;
    if (!lerJson(corpo, j) || !j.is_object() || !j.contains("password"))
        return corpo;
    // The member keeps its place among the others, but the body is then written anew, so its
    // original spacing is lost. A body without a password is returned exactly as it came.
    j["password"] = "***";
    return j.dump();
}

Resposta responde(const RequisicaoRecebida& r, EstadoServico& estado) {
    // Both logins are matched before any token check, since they are where tokens come from. This
    // one also has to precede the general /Ecotrace/ prefix, where its name is not known and would
    // get 404.
    if (r.caminho == "/Ecotrace/Autenticacao")
        return autenticacaoEcotrace(r, estado);
    if (r.caminho == "/auth/get-token")
        return autenticacaoGraduacao(r, estado);
    if (r.caminho == "/api/v1/carcass-grading/sequential") {
        if (r.metodo != "GET")
            return comJson(405, json{{"code", true}, {"message", "Método não aceito"}});
        return graduacao(r, estado);
    }
    const std::string prefixo = "/Ecotrace/";
    if (r.caminho.rfind(prefixo, 0) == 0) {
        const std::string recurso = r.caminho.substr(prefixo.size());
        // Checks go from name to token to method: an unknown resource is 404 even without a token,
        // and a known one with the wrong method is 401 until the token is right.
        const bool conhecido =
            recurso == "SolicitaCodigoBarras" ||
            std::find(std::begin(kRecursosPost), std::end(kRecursosPost), recurso) != std::end(kRecursosPost);
        if (!conhecido)
            return falhaEcotrace(404, "Recurso não encontrado: " + recurso);
        // Only tokens from the Ecotrace login count here; one issued by the grading login is in
        // the other set and gets 401.
        if (!estado.tokensEcotrace.count(r.cabecalho("x-access-token")))
            return falhaEcotrace(401, "Token inválido ou ausente");
        if (recurso == "SolicitaCodigoBarras") {
            if (r.metodo != "GET")
                return falhaEcotrace(405, "Método não aceito em " + recurso);
            return codigoBarras(r);
        }
        return operacao(recurso, r);
    }
    return falhaEcotrace(404, "Endereço não encontrado: " + r.caminho);
}

}  // namespace korva::ecotrace_sim
