// The named-parameter compiler, on any statement text (layouts bring their own statements).
//
// Names come out upper-cased and once each; a statement in which nothing was taken for a
// parameter comes out unchanged; what comes out compiles again to itself with no parameter.

#include "Fuzz.h"

#include "data/NamedParams.h"

#include <QSet>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QString sql = korva::fuzz::textoUtf8(dados, tamanho);
    const korva::data::CompiledSql compilado = korva::data::compileNamedParams(sql);

    QSet<QString> vistos;
    for (const QString& nome : compilado.names) {
        KORVA_FUZZ_EXIGE(!nome.isEmpty() && nome == nome.toUpper());
        KORVA_FUZZ_EXIGE(!vistos.contains(nome));
        vistos.insert(nome);
    }
    KORVA_FUZZ_EXIGE(compilado.names.size() <= sql.count(u':'));
    if (compilado.names.isEmpty())
        KORVA_FUZZ_EXIGE(compilado.text == sql);
    // Every parameter became "$n": each name adds at least one "$" to those the text had.
    KORVA_FUZZ_EXIGE(compilado.text.count(u'$') >= sql.count(u'$') + compilado.names.size());

    const korva::data::CompiledSql deNovo = korva::data::compileNamedParams(compilado.text);
    KORVA_FUZZ_EXIGE(deNovo.names.isEmpty());
    KORVA_FUZZ_EXIGE(deNovo.text == compilado.text);
    return 0;
}
