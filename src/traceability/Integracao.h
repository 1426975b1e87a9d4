#pragma once
// The kind of traceability operation under way; the integration log tells bar-code requests
// apart by it.

namespace korva::traceability {

enum class TIntegracao {
    tiCorrelacionamento,
    tiClassificacaoAbate,
    tiCodigoDeBarra,
    tiPesoResgate,
    tiEscalaAbate,
    tiCancelaPeso,
    tiCancelaPesoMorto,
    tiAtualizaPeso,
    tiConsultaSequencialIA,
};

}  // namespace korva::traceability
