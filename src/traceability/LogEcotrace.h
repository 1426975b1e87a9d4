#pragma once
// The integration log row every answer and every failed attempt leaves in the database, written
// by the ERP's routine korva_mat.pkg_integracao_log_inserir_log_ecotrace.

#include "Integracao.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace korva::traceability {

class VinculoBanco;

// What the client knows when it writes a row.
struct ContextoLog {
    int idIntegracao = 0;  // the resource most recently looked up
    TIntegracao tipo = TIntegracao::tiCorrelacionamento;
    bool isDBX = true;
    QString identificador;
    QString seqCodBarras;
    QString bandaCodBarras;
    QString loteCodBarras;
};

// The values of one row, apart from the resource id and the time.
struct ValoresLog {
    QString identificador;
    QString situacao;  // "Executada" or "Falha na Execução"
    QString jsonEnvio;
    std::optional<QString> jsonRetorno;  // the answer when it read as a JSON object
    QString mensagemRetorno;
};

// The row for a request and its answer, or nothing when no row is written: a blank answer, an
// answer object without "success", or (named binding) one with neither "msg" nor "error".
std::optional<ValoresLog> valoresLogEcotrace(const ContextoLog& contexto, const QString& envio,
                                             const QString& resposta);

// "dd/mm/yyyy  hh:mm:ss", with two blanks.
QString textoDataHoraLog(const QDateTime& momento);

// Writes the row on the binding's connection, every "password" member of the request and the
// answer masked (mascaraSenha). Never raises: a row that cannot be written is
// simply not there. Inside an open transaction it runs under a savepoint, so a failure here
// leaves the caller's transaction usable.
void GravaLogEcotrace(VinculoBanco& vinculo, const ContextoLog& contexto, const QString& envio,
                      const QString& resposta) noexcept;

// What an attempt of a queued send (FilaIntegracao.h) did to its queue row.
struct BaixaFila {
    qint64 id = 0;
    bool entregue = false;  // the service answered: nothing more is owed
    QString erro;           // otherwise, why not
    qint64 esperaMs = 0;    // and how long until the send is tried again
};

// The attempt's log row, exactly as GravaLogEcotrace writes it, and the queue row's outcome, in
// one statement: a send is never marked delivered without its row, nor its row written without
// the mark. A log row that cannot be written is lost as ever (the queue row is then updated on
// its own); a queue row that cannot be updated raises.
void GravaLogEcotraceComBaixa(VinculoBanco& vinculo, const ContextoLog& contexto, const QString& envio,
                              const QString& resposta, const BaixaFila& baixa);

}  // namespace korva::traceability
