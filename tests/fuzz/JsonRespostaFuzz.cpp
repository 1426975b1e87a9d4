// The traceability service's answers: any body read as JSON, and the ways the client reads
// the answers it gets (token, error messages, integration log row, bar-code data, grading).
//
// Every number read keeps the text it was written as. A body that reads is written back in the
// module's text form, which reads again to the same strings, names and whole numbers; with its
// escapes turned back into characters (ReplaceHexToString, the schedule payload's form) it still
// reads to the same value. Reading fails only with ErroJson.

#include "Fuzz.h"

#include "traceability/DataSetJson.h"
#include "traceability/Erros.h"
#include "traceability/FMXUtils.h"
#include "traceability/JsonValor.h"
#include "traceability/LogEcotrace.h"
#include "traceability/TextosEcoTrace.h"

#include <cmath>
#include <optional>

namespace {

using namespace korva::traceability;

// Whether b is what a reads back as after being written: reals become their two-decimal
// strings; every other value, name and string stays as it was.
bool relido(const JsonValor& a, const JsonValor& b) {
    if (a.tipo() == JsonValor::Tipo::Real)
        return b.tipo() == JsonValor::Tipo::Texto;
    if (a.tipo() != b.tipo())
        return false;
    switch (a.tipo()) {
        case JsonValor::Tipo::Inteiro:
            return a.comoInteiro() == b.comoInteiro();
        case JsonValor::Tipo::Texto:
        case JsonValor::Tipo::Booleano:
        case JsonValor::Tipo::Nulo:
            return a.comoTexto() == b.comoTexto();
        case JsonValor::Tipo::Objeto:
            if (a.nomes() != b.nomes())
                return false;
            [[fallthrough]];
        case JsonValor::Tipo::Lista:
            if (a.itens().size() != b.itens().size())
                return false;
            for (std::size_t i = 0; i < a.itens().size(); ++i)
                if (!relido(a.itens()[i], b.itens()[i]))
                    return false;
            return true;
        case JsonValor::Tipo::Real:
            break;
    }
    return false;
}

// A number read keeps the text it was written as (comoTexto), and that text names the number
// read: the reader takes the texts of the numbers from the body itself, beside the JSON reader.
bool numerosComSeuTexto(const JsonValor& v) {
    bool ok = false;
    switch (v.tipo()) {
        case JsonValor::Tipo::Inteiro: {
            const qint64 escrito = v.comoTexto().toLongLong(&ok);
            return ok && escrito == v.comoInteiro();
        }
        case JsonValor::Tipo::Real: {
            const double escrito = v.comoTexto().toDouble(&ok);
            // Beyond 64 bits there is no whole number to compare with.
            return !ok || !(std::fabs(escrito) < 9.0e18) || std::llround(escrito) == v.comoInteiro();
        }
        case JsonValor::Tipo::Objeto:
        case JsonValor::Tipo::Lista:
            for (const JsonValor& item : v.itens())
                if (!numerosComSeuTexto(item))
                    return false;
            return true;
        default:
            return true;
    }
}

std::optional<JsonValor> ler(const QString& texto) {
    try {
        return JsonValor::ler(texto);
    } catch (const ErroJson&) {
        return std::nullopt;
    }
}

// The answers the client reads; a missing member or a wrong type is ErroJson, nothing else.
void leiturasDoCliente(const QString& corpo) {
    const QString mensagem = mensagemDoCorpoDeErro(corpo);
    (void)mensagem;
    for (const bool isDBX : {true, false}) {
        for (const TIntegracao tipo : {TIntegracao::tiCorrelacionamento, TIntegracao::tiCodigoDeBarra}) {
            ContextoLog contexto;
            contexto.isDBX = isDBX;
            contexto.tipo = tipo;
            contexto.identificador = QStringLiteral("Sequência: 12");
            const std::optional<ValoresLog> v = valoresLogEcotrace(contexto, QStringLiteral("{}"), corpo);
            if (v)
                KORVA_FUZZ_EXIGE(v->situacao == QStringLiteral("Executada") ||
                                 v->situacao == QStringLiteral("Falha na Execução"));
        }
    }
    try {
        (void)JsonValor::lerObjeto(corpo).membro(QStringLiteral("token")).comoTexto();
    } catch (const ErroJson&) {
    }
    try {
        (void)MontaParametrosCodigoBarras(corpo);
    } catch (const ErroJson&) {
    }
    try {  // the bar code: its data travels as JSON text inside "msg"
        const JsonValor externo = JsonValor::lerObjeto(corpo);
        const JsonValor dados = JsonValor::lerObjeto(externo.membro(QStringLiteral("msg")).comoTexto());
        for (const char* nome : {"cod_barra", "dt_abate", "nr_sequencial", "pesoVivo", "nr_lado"})
            (void)dados.membro(QString::fromLatin1(nome)).comoTexto();
    } catch (const ErroJson&) {
    }
    try {  // the grading answer
        const JsonValor o = JsonValor::lerObjeto(corpo);
        if (!o.membro(QStringLiteral("code")).comoBooleano() && o.contem(QStringLiteral("data"))) {
            const JsonValor& dados = o.membro(QStringLiteral("data"));
            (void)dados.membro(QStringLiteral("gradingId")).comoInteiro();
            (void)dados.membro(QStringLiteral("gradingName")).comoTexto();
        }
    } catch (const ErroJson&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QString corpo = korva::fuzz::textoUtf8(dados, tamanho);
    leiturasDoCliente(corpo);

    const std::optional<JsonValor> lido = ler(corpo);
    if (!lido)
        return 0;
    KORVA_FUZZ_EXIGE(numerosComSeuTexto(*lido));
    const QString escrito = lido->json();
    const std::optional<JsonValor> relidoEscrito = ler(escrito);
    KORVA_FUZZ_EXIGE(relidoEscrito.has_value());
    KORVA_FUZZ_EXIGE(relido(*lido, *relidoEscrito));
    KORVA_FUZZ_EXIGE(relidoEscrito->json() == escrito);

    const std::optional<JsonValor> semEscapes = ler(TFMXUtils::ReplaceHexToString(escrito));
    KORVA_FUZZ_EXIGE(semEscapes.has_value());
    KORVA_FUZZ_EXIGE(semEscapes->json() == escrito);
    return 0;
}
