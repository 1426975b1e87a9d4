/*
 * Builds the station's waits by starting from the struct's defaults and replacing each one with
 * what the settings hold under its section and key.
 */
#include "Esperas.h"

#include "forms/ControleMensagem.h"
#include "forms/Mensagem7.h"
#include "session/ConfiguracaoLocal.h"

namespace korva::station {

// The default is written down twice, here and in the message box, so the build stops when one
// changes without the other.
static_assert(kIntervaloAvisoPadraoMs == forms::ControleMensagem::kIntervaloAutoFechar);

Esperas Esperas::de(const session::ConfiguracaoLocal& configuracao) {
    Esperas e;
    e.avisoMs = configuracao.positivo(u"esperas", u"aviso_ms", e.avisoMs);
    e.outraEstacaoMs = configuracao.positivo(u"esperas", u"outra_estacao_ms", e.outraEstacaoMs);
    e.etiquetaBrancoMs = configuracao.positivo(u"esperas", u"etiqueta_branco_ms", e.etiquetaBrancoMs);
    e.rastreabilidade = traceability::prazosDe(configuracao, QString(), e.rastreabilidade);
    // The prefix turns the shared key names into the grading ones; the empty prefix above reads
    // them bare.
    e.graduacao = traceability::prazosDe(configuracao, QStringLiteral("graduacao_"), e.graduacao);
    e.fila = traceability::configuracaoFilaDe(configuracao);
    e.graduacaoFalhas = configuracao.positivo(u"rastreabilidade", u"graduacao_falhas", e.graduacaoFalhas);
    e.graduacaoPausaMs = configuracao.positivo(u"rastreabilidade", u"graduacao_pausa_ms", e.graduacaoPausaMs);
    return e;
}

Esperas Esperas::daEstacao() {
    return de(session::ConfiguracaoLocal::daEstacao());
}

}  // namespace korva::station
