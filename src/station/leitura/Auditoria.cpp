#include "Auditoria.h"

#include "data/Connection.h"
#include "data/DatabaseError.h"
#include "session/Consultas.h"

#include <QVariant>

namespace korva::station {

void GravaLogAuditoria(data::Connection& conexao, const QString& cracha, const QString& idLote,
                       const QString& idRegistro) {
    const QVariant ativa = session::F_Configuracao(conexao, QStringLiteral("ativa_log_auditoria"));
    if (ativa.isNull() || ativa.toInt() != 0)
        return;
    const QString log = QStringLiteral("ID_LOTE_ABATE:") + idLote + QStringLiteral("; ID_REGISTRO_ABATE:") +
                        idRegistro + QStringLiteral("; Codigo de Barras:") + cracha;
    try {
        // The routine swallows its own failures; it runs outside the recording's transaction.
        conexao.execute(QStringLiteral("SELECT korva.log_korva_gravar(:form, :action, :log)"),
                        {{QStringLiteral("form"), QStringLiteral("F_ClassificacaoFinal")},
                         {QStringLiteral("action"), QStringLiteral("UPDATE")},
                         {QStringLiteral("log"), log}});
    } catch (const data::ConnectionError&) {
        throw;
    } catch (const data::DatabaseError&) {
        // Never stops a reading: the audit trail is best effort by design.
    }
}

}  // namespace korva::station
