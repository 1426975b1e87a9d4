// The module's JSON writer: any texts (UTF-8, as texts reach it from the database and from
// messages), written in the module's text form, must read back as the same strings, whatever
// characters they hold. So must the failure answers the client logs (MontaJSONErro and its two
// variants), and the text form with its escapes turned back into characters (ReplaceHexToString,
// the slaughter schedule's payload).
//
// The input is split at "|": the pieces are names and values of an object, the items of a
// list, and the whole input is one more string.

#include "Fuzz.h"

#include "traceability/Erros.h"
#include "traceability/FMXUtils.h"
#include "traceability/JsonErro.h"
#include "traceability/JsonValor.h"

#include <QHash>

#include <cstdio>

namespace {

using namespace korva::traceability;

JsonValor lerOuFalhar(const QString& texto) {
    try {
        return JsonValor::ler(texto);
    } catch (const ErroJson& e) {
        std::fprintf(stderr, "texto escrito que não lê: %s\n%s\n", qPrintable(texto), e.what());
        korva::fuzz::falhou("o texto escrito lê como JSON", __FILE__, __LINE__);
    }
}

void mesmaMensagem(const QString& json, const QString& mensagem) {
    const JsonValor o = lerOuFalhar(json);
    KORVA_FUZZ_EXIGE(o.ehObjeto() && o.nomes().size() == 2);
    KORVA_FUZZ_EXIGE(o.membro(QStringLiteral("msg")).tipo() == JsonValor::Tipo::Texto);
    KORVA_FUZZ_EXIGE(o.membro(QStringLiteral("msg")).comoTexto() == mensagem);
}

// What the value built below must read back as.
void confere(const JsonValor& v, const QString& todo, const QStringList& pecas) {
    KORVA_FUZZ_EXIGE(v.ehObjeto());
    KORVA_FUZZ_EXIGE(v.membro(QStringLiteral("todo")).comoTexto() == todo);
    const JsonValor& lista = v.membro(QStringLiteral("pecas"));
    KORVA_FUZZ_EXIGE(lista.ehLista() && lista.itens().size() == std::size_t(pecas.size()));
    for (qsizetype i = 0; i < pecas.size(); ++i)
        KORVA_FUZZ_EXIGE(lista.itens()[std::size_t(i)].comoTexto() == pecas[i]);
    // A name given again replaces the value in place: the last pair of a name holds.
    const JsonValor& pares = v.membro(QStringLiteral("pares"));
    QHash<QString, QString> ultimos;
    for (qsizetype i = 0; i + 1 < pecas.size(); i += 2)
        ultimos.insert(pecas[i], pecas[i + 1]);
    KORVA_FUZZ_EXIGE(pares.nomes().size() == std::size_t(ultimos.size()));
    for (auto it = ultimos.cbegin(); it != ultimos.cend(); ++it)
        KORVA_FUZZ_EXIGE(pares.membro(it.key()).comoTexto() == it.value());
    KORVA_FUZZ_EXIGE(v.membro(QStringLiteral("numero")).comoInteiro() == pecas.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QString todo = korva::fuzz::textoUtf8(dados, tamanho);
    const QStringList pecas = todo.split(u'|');

    KORVA_FUZZ_EXIGE(lerOuFalhar(escapaTextoJson(todo)).comoTexto() == todo);
    mesmaMensagem(MontaJSONErro(todo), todo);
    mesmaMensagem(montaJSONErroSucessoTexto(todo), todo);
    mesmaMensagem(montaJSONErroAutenticacao(todo), todo);

    JsonValor pares = JsonValor::objeto();
    JsonValor lista = JsonValor::lista();
    for (qsizetype i = 0; i < pecas.size(); ++i) {
        lista.acrescenta(JsonValor::texto(pecas[i]));
        if (i % 2 == 1)
            pares.adiciona(pecas[i - 1], JsonValor::texto(pecas[i]));
    }
    JsonValor v = JsonValor::objeto();
    v.adiciona(QStringLiteral("todo"), JsonValor::texto(todo));
    v.adiciona(QStringLiteral("pecas"), std::move(lista));
    v.adiciona(QStringLiteral("pares"), std::move(pares));
    v.adiciona(QStringLiteral("numero"), JsonValor::inteiro(pecas.size()));
    v.adiciona(QStringLiteral("real"), JsonValor::real(todo.size() / 3.0));
    const QString escrito = v.json();
    confere(v, todo, pecas);
    confere(lerOuFalhar(escrito), todo, pecas);

    const QString semEscapes = TFMXUtils::ReplaceHexToString(escrito);
    KORVA_FUZZ_EXIGE(semEscapes.size() <= escrito.size());
    const JsonValor relido = lerOuFalhar(semEscapes);
    confere(relido, todo, pecas);
    KORVA_FUZZ_EXIGE(relido.json() == escrito);
    return 0;
}
