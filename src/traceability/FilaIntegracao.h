#pragma once
// The sends owed to the traceability service (korva_mat.integracao_fila). The recording writes
// them in its own transaction, so a classification that commits always owes its sends and one
// that rolls back owes nothing; a sender takes them oldest first and marks each one delivered in
// the statement that writes its attempt's log row (GravaLogEcotraceComBaixa, LogEcotrace.h).
//
// Delivery is at least once: a sender that stops after the service answered and before that
// statement ran sends the same body again; the service tells a repeat by its identifier.

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace korva::data {
class Connection;
}

namespace korva::traceability {

// The operations a queued send may name: the resource's nome_recurso.
inline constexpr const char* kOperacaoClassificacao = "EnviaClassificacaoAbate";
inline constexpr const char* kOperacaoPesoResgate = "AtualizaPesoResgate";

struct EnvioFila {
    qint64 id = 0;
    QString operacao;
    int codigoEmpresa = 0;
    qint64 idRegistroAbate = 0;
    QString identificador;
    QString corpo;  // empty: the body could not be made
    int tentativas = 0;
};

// Writes the send in whatever transaction the connection has open; its id.
qint64 enfileirar(data::Connection& conexao, const EnvioFila& envio, const QString& estacao);

// The oldest send that is due and whose carcass owes no older one, locked for the caller's open
// transaction (FOR UPDATE SKIP LOCKED): no other sender takes it until that transaction ends, and
// one locked elsewhere is passed over.
std::optional<EnvioFila> tomarProximo(data::Connection& conexao);

// Milliseconds until the next send a sender may take is due (0 when one is due now; it may be
// held by another sender); none when nothing is owed.
std::optional<qint64> msAteProximo(data::Connection& conexao);

struct SituacaoFila {
    int pendentes = 0;         // owed
    int atrasados = 0;         // owed for longer than the age asked
    QDateTime maisAntigo;      // when the oldest owed send was written; invalid when none is owed
    QString ultimoErro;        // the newest failure among the owed sends
    int vigiadosDevidos = -1;  // of the sends watched (TrabalhadorFila::vigiar), those owed; -1: none watched
};
SituacaoFila situacaoFila(data::Connection& conexao, qint64 atrasoMs);

// Of the sends given, how many are still owed.
int devidosEntre(data::Connection& conexao, const std::vector<qint64>& ids);

}  // namespace korva::traceability
