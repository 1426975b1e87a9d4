// The hex-escape replacement of the slaughter schedule's payload (TFMXUtils::ReplaceHexToString)
// on any text.
//
// It only ever shortens a text, and a text that reads as JSON still reads, to the same value,
// after it.

#include "Fuzz.h"

#include "traceability/Erros.h"
#include "traceability/FMXUtils.h"
#include "traceability/JsonValor.h"

#include <optional>

namespace {

using namespace korva::traceability;

std::optional<QString> relido(const QString& texto) {
    try {
        return JsonValor::ler(texto).json();
    } catch (const ErroJson&) {
        return std::nullopt;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QString texto = korva::fuzz::textoUtf8(dados, tamanho);
    const QString trocado = TFMXUtils::ReplaceHexToString(texto);
    KORVA_FUZZ_EXIGE(trocado.size() <= texto.size());

    // On JSON text (what the payload is) it reads to the same value, and a second run finds
    // nothing left to replace. On broken escapes it promises neither: "\u00\u0041B" gives
    // "\u00AB", which a second run would turn into a character.
    const std::optional<QString> antes = relido(texto);
    if (antes) {
        KORVA_FUZZ_EXIGE(relido(trocado) == antes);
        KORVA_FUZZ_EXIGE(TFMXUtils::ReplaceHexToString(trocado) == trocado);
    }
    return 0;
}
