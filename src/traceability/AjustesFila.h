#pragma once
// What the traceability queue's sender works with, from [rastreabilidade] of korva.conf (the
// station's sender and korva-rastreio read the same keys):
//
//   conexao_ms, leitura_ms, total_ms   one request to the service (1000, 1000, 3000)
//   fila_primeira_pausa_ms             the pause after a failure, doubling while the failures go
//   fila_maior_pausa_ms                on, up to the longest (1000, 300000)
//   fila_intervalo_ms                  the longest the sender sleeps (5000)
//   fila_aviso_ms                      a send owed this long counts as late (180000)
//
// A value is a whole number of milliseconds above 0; anything else, or no value, is the default.

#include "RemetenteFila.h"

namespace korva::session {
class ConfiguracaoLocal;
}

namespace korva::traceability {

struct ConfiguracaoFila {
    ConfiguracaoRemetente remetente;
    // The longest the sender sleeps: it looks for other stations' sends and reports this often.
    qint64 intervaloMs = 5000;
    // A send owed for longer than this counts as late (SituacaoFila::atrasados).
    qint64 atrasoMs = 3 * 60 * 1000;
    bool operator==(const ConfiguracaoFila&) const = default;
};

// The limits of one request to the service: conexao_ms, leitura_ms, total_ms after the prefix.
PrazosHttp prazosDe(const session::ConfiguracaoLocal& configuracao, const QString& prefixo,
                    const PrazosHttp& padrao);
ConfiguracaoFila configuracaoFilaDe(const session::ConfiguracaoLocal& configuracao);

}  // namespace korva::traceability
