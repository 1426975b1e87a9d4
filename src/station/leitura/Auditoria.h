#pragma once
// The audit row of a reading: every recording attempt, and every badge the plant does not know.

#include <QString>

namespace korva::data {
class Connection;
}

namespace korva::station {

// Written only when the configuration's ativa_log_auditoria is 0; commits on its own (the
// routine runs outside any transaction of the station) and never stops a reading: a database
// error is swallowed, a lost connection passes on.
void GravaLogAuditoria(data::Connection& conexao, const QString& cracha, const QString& idLote,
                       const QString& idRegistro);

}  // namespace korva::station
