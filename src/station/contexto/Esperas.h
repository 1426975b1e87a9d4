#pragma once
// How long the station waits on its own account, read from korva.conf when the screen opens:
//
//   [esperas]          aviso_ms            a notice closes by itself (2800)
//                      outra_estacao_ms    what another station's run holds (5000)
//                      etiqueta_branco_ms  the pause before a blank label is sent (1500)
//   [rastreabilidade]  conexao_ms, leitura_ms, total_ms                    the traceability API
//                                                                          (1000, 1000, 3000)
//                      graduacao_conexao_ms, graduacao_leitura_ms,
//                      graduacao_total_ms                                  the grading API
//                                                                          (3000, 5000, 5000)
//                      fila_*                                              the queue's sender
//                                                                          (traceability/AjustesFila.h)
//                      graduacao_falhas, graduacao_pausa_ms                readings in a row without
//                                                                          the grading API's answer
//                                                                          before it is left alone, and
//                                                                          for how long (2, 60000)
//
// A value is a whole number of milliseconds above 0; anything else, or no value, is the default.
// A plant has no reason to change them: they are settings so that a line simulated at speed (the
// end-to-end tests, a demo) need not sit out a real line's pauses.

#include "traceability/AjustesFila.h"
#include "traceability/ClientesHttp.h"

namespace korva::session {
class ConfiguracaoLocal;
}

namespace korva::station {

inline constexpr int kIntervaloAvisoPadraoMs = 2800;  // the message box's own (ControleMensagem)
inline constexpr int kEsperaOutraEstacaoPadraoMs = 5000;
inline constexpr int kEsperaEtiquetaBrancoPadraoMs = 1500;

struct Esperas {
    int avisoMs = kIntervaloAvisoPadraoMs;
    int outraEstacaoMs = kEsperaOutraEstacaoPadraoMs;
    int etiquetaBrancoMs = kEsperaEtiquetaBrancoPadraoMs;
    traceability::PrazosHttp rastreabilidade = traceability::ClienteHttpClassico::kPrazos;
    traceability::PrazosHttp graduacao = traceability::ClienteRest::kPrazos;
    traceability::ConfiguracaoFila fila;
    int graduacaoFalhas = 2;
    int graduacaoPausaMs = 60 * 1000;
    bool operator==(const Esperas&) const = default;

    // The values of the settings given.
    static Esperas de(const session::ConfiguracaoLocal& configuracao);
    // ... of the station's settings, read now.
    static Esperas daEstacao();
};

}  // namespace korva::station
