// Command codes, as the dispatcher decodes them: phase 1 on the code upper-cased, then phase 2
// on what phase 1 leaves; and phase 2 on the code as typed. The command decoded once agrees.

#include "Fuzz.h"

#include "station/codigos/CodigoComando.h"
#include "station/codigos/Leitura.h"

namespace {

using namespace korva::station;

// Neither half of a line break may remain, so a lone CR counts as well as a lone LF.
bool semQuebra(const QString& texto) {
    return !texto.contains(u'\r') && !texto.contains(u'\n');
}

// Checks what the text left by phase 2 may look like for each command; a command that takes no
// argument must leave none.
void fase2(const QString& codigo) {
    const Fase2 f = decodificarFase2(codigo);
    switch (f.comando) {
        case Comando2::ExclusaoLigar:
        case Comando2::ExclusaoDesligar:
        case Comando2::FocoCracha:
            KORVA_FUZZ_EXIGE(f.texto.isEmpty());
            break;
        case Comando2::Banda:
            KORVA_FUZZ_EXIGE(f.texto.size() <= 2 && f.texto == f.texto.trimmed());
            break;
        case Comando2::Ocorrencia:
            KORVA_FUZZ_EXIGE(semQuebra(f.texto) && f.texto == f.texto.trimmed());
            break;
        case Comando2::Valor:
            KORVA_FUZZ_EXIGE(semQuebra(f.texto) && !f.texto.contains(u'X'));
            // Compared with the upper-cased length because upper-casing can lengthen a text: "ß"
            // becomes "SS".
            KORVA_FUZZ_EXIGE(f.texto.size() <= codigo.toUpper().size());
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QString codigo = korva::fuzz::textoUtf8(dados, tamanho);
    const QString maiusculo = codigo.toUpper();
    const Fase1 f = decodificarFase1(maiusculo);
    switch (f.comando) {
        case Comando1::Nenhum:
            // No command found means nothing may be cut off.
            KORVA_FUZZ_EXIGE(f.restante == maiusculo);
            break;
        case Comando1::F5:
        case Comando1::F6:
        case Comando1::F7:
        case Comando1::F8:
            // These commands take three characters off the front, while F10 and F11 take four, one
            // more for the longer number.
            KORVA_FUZZ_EXIGE(f.restante == maiusculo.mid(3));
            break;
        case Comando1::F10:
        case Comando1::F11:
            KORVA_FUZZ_EXIGE(f.restante == maiusculo.mid(4));
            break;
        // Any other command uses up the whole code and must not go on to phase 2.
        default:
            KORVA_FUZZ_EXIGE(f.restante.isEmpty());
            KORVA_FUZZ_EXIGE(!segueParaFase2(f.comando));
            break;
    }
    if (segueParaFase2(f.comando))
        fase2(f.restante);
    // Phase 2 must also hold for the code in its typed case, with nothing removed by phase 1.
    fase2(codigo);

    // The combined decoding carries two phase 2 readings: restante for what phase 1 leaves and
    // inteiro for the whole code. Each must match the separate call on the same text.
    const ComandoLido lido = decodificarComando(maiusculo);
    KORVA_FUZZ_EXIGE(lido.comando == f.comando);
    KORVA_FUZZ_EXIGE(lido.restante.regra.comando == decodificarFase2(f.restante).comando);
    KORVA_FUZZ_EXIGE(lido.inteiro.regra.comando == decodificarFase2(maiusculo).comando);
    for (const CodigoFase2* lida : {&lido.restante, &lido.inteiro})
        KORVA_FUZZ_EXIGE(semQuebra(lida->valor) && !lida->valor.contains(u'X'));
    return 0;
}
