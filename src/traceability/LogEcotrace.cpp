/*
 * Turns a request and the service's answer into one row of the integration log and, for a queued
 * send, also records the attempt on its queue row. valoresMascarados masks both texts, and
 * valoresLogEcotrace picks the row's values or decides that there is no row. ligaLog and ligaBaixa
 * then bind the parameters and executaProtegido runs the statement. GravaLogEcotrace swallows
 * failures, while GravaLogEcotraceComBaixa falls back to updating the queue row alone and lets a
 * failure of that reach the caller.
 */
#include "LogEcotrace.h"

#include "JsonValor.h"
#include "TextosEcoTrace.h"
#include "VinculoBanco.h"
#include "data/DatabaseError.h"
#include "data/Query.h"

namespace korva::traceability {

namespace {

const QString kFalha = QStringLiteral("Falha na Execução");
const QString kExecutada = QStringLiteral("Executada");

}  // namespace

QString textoDataHoraLog(const QDateTime& momento) {
    return momento.toString(QStringLiteral("dd/MM/yyyy  HH:mm:ss"));
}

std::optional<ValoresLog> valoresLogEcotrace(const ContextoLog& contexto, const QString& envio,
                                             const QString& resposta) {
    if (resposta.trimmed().isEmpty())
        return std::nullopt;

    std::optional<JsonValor> objeto;
    try {
        objeto = JsonValor::lerObjeto(resposta);
    } catch (const std::exception&) {
        objeto.reset();  // not JSON, or not an object: logged as plain text
    }

    ValoresLog v;
    v.jsonEnvio = envio;
    QString sucesso;
    if (objeto) {
        v.jsonRetorno = resposta;
        // "msg" wins when present. Without it isDBX decides: true logs the whole answer as the
        // message, false looks for "error" and gives no row when that is absent too.
        if (objeto->contem(QStringLiteral("msg")))
            v.mensagemRetorno = objeto->membro(QStringLiteral("msg")).comoTexto();
        else if (contexto.isDBX)
            v.mensagemRetorno = resposta;
        else if (objeto->contem(QStringLiteral("error")))
            v.mensagemRetorno = objeto->membro(QStringLiteral("error")).comoTexto();
        else
            return std::nullopt;
        if (!objeto->contem(QStringLiteral("success")))
            return std::nullopt;
        // comoTexto makes the boolean false and the text "false" alike, and an empty text is
        // turned into "false" below. {"msg":"x","success":""} is therefore logged as a failure.
        sucesso = objeto->membro(QStringLiteral("success")).comoTexto();
        if (sucesso.isEmpty())
            sucesso = QStringLiteral("false");
    } else {
        // jsonRetorno stays unset on this path, and ligaLog then binds NULL for it.
        v.mensagemRetorno = resposta;
        sucesso = QStringLiteral("false");
    }
    v.situacao = sucesso == QLatin1String("false") ? kFalha : kExecutada;
    if (contexto.tipo == TIntegracao::tiCodigoDeBarra) {
        // Joined without separators: 12, 1 and 345 give 121345. On success a fixed text replaces
        // the service's own message; on failure that message is kept.
        v.identificador = contexto.seqCodBarras + contexto.bandaCodBarras + contexto.loteCodBarras;
        if (sucesso != QLatin1String("false"))
            v.mensagemRetorno = QStringLiteral("Código Solicitado com Sucesso");
    } else {
        v.identificador = contexto.identificador;
    }
    return v;
}

namespace {

// Used alone and inside the WITH of the joint statement. The parameter names have to match those
// bound in ligaLog.
const char* const kSqlLog =
    "SELECT korva_mat.pkg_integracao_log_inserir_log_ecotrace(:id_integracao_recurso, :datahora,"
    "       :identificador, :chave, :situacao, :json_envio, :json_retorno, :mensagem_retorno)";

// The queue row after an attempt; with the log row as well when "FROM log" follows.
const char* const kSqlBaixa =
    "UPDATE korva_mat.integracao_fila f\n"
    "   SET tentativas = f.tentativas + 1,\n"
    "       ultima_tentativa = clock_timestamp(),\n"
    "       entregue_em = CASE WHEN CAST(:entregue AS integer) = 1 THEN clock_timestamp() END,\n"
    "       ultimo_erro = CAST(:erro AS text),\n"
    "       proxima_tentativa = CASE WHEN CAST(:entregue AS integer) = 1 THEN f.proxima_tentativa\n"
    "                                ELSE clock_timestamp() + CAST(:espera_ms AS bigint) * interval '1 "
    "millisecond'\n"
    "                           END\n";

// The row's values as parameters of the log routine's call.
std::optional<ValoresLog> valoresMascarados(const ContextoLog& contexto, const QString& envio,
                                            const QString& resposta) {
    if (resposta.trimmed().isEmpty())
        return std::nullopt;
    // No "password" member reaches the log, whatever the request or the answer held.
    return valoresLogEcotrace(contexto, mascaraSenha(envio), mascaraSenha(resposta));
}

// The resource id fills two parameters, id_integracao_recurso and chave. The time comes from the
// client's clock, whereas the queue row's times come from the database.
void ligaLog(data::Query& q, const ContextoLog& contexto, const ValoresLog& v) {
    q.param("id_integracao_recurso").setInteger(contexto.idIntegracao);
    q.param("datahora").setText(textoDataHoraLog(QDateTime::currentDateTime()));
    q.param("identificador").setText(v.identificador);
    q.param("chave").setInteger(contexto.idIntegracao);
    q.param("situacao").setText(v.situacao);
    q.param("json_envio").setText(v.jsonEnvio);
    if (v.jsonRetorno)
        q.param("json_retorno").setText(*v.jsonRetorno);
    else
        q.param("json_retorno").setNull(data::ParamType::Text);
    q.param("mensagem_retorno").setText(v.mensagemRetorno);
}

// Delivery clears the error to NULL and leaves proxima_tentativa as it was. Otherwise entregue_em
// becomes NULL and the next attempt falls esperaMs after the database's current time, so 60000
// means one minute.
void ligaBaixa(data::Query& q, const BaixaFila& baixa) {
    q.param("entregue").setInteger(baixa.entregue ? 1 : 0);
    if (baixa.entregue || baixa.erro.isEmpty())
        q.param("erro").setNull(data::ParamType::Text);
    else
        q.param("erro").setText(baixa.erro);
    q.param("espera_ms").setInteger(baixa.esperaMs);
    q.param("id_fila").setInteger(baixa.id);
}

// Runs the statement; inside an open transaction under a savepoint, so that its failure leaves
// the caller's transaction usable.
void executaProtegido(data::Connection& conexao, data::Query& q) {
    // SAVEPOINT is valid only inside a transaction block, so outside one the statement runs
    // without it.
    const bool protegido = conexao.inTransaction();
    if (protegido)
        conexao.execute(QStringLiteral("SAVEPOINT korva_log_ecotrace"));
    try {
        q.execSql();
        if (protegido)
            conexao.execute(QStringLiteral("RELEASE SAVEPOINT korva_log_ecotrace"));
    } catch (...) {
        // After a failed statement PostgreSQL refuses further work in the transaction until this
        // rollback. If the rollback raises as well, its exception replaces the first one.
        if (protegido)
            conexao.execute(QStringLiteral("ROLLBACK TO SAVEPOINT korva_log_ecotrace"));
        throw;
    }
}

}  // namespace

void GravaLogEcotrace(VinculoBanco& vinculo, const ContextoLog& contexto, const QString& envio,
                      const QString& resposta) noexcept {
    try {
        if (vinculo.vazio())
            return;
        const std::optional<ValoresLog> v = valoresMascarados(contexto, envio, resposta);
        if (!v)
            return;
        data::Connection& conexao = vinculo.conexao();
        data::Query q(conexao);
        q.setSql(QString::fromLatin1(kSqlLog));
        ligaLog(q, contexto, *v);
        executaProtegido(conexao, q);
    } catch (...) {
        // A log row that cannot be written must not stop the operation.
    }
}

void GravaLogEcotraceComBaixa(VinculoBanco& vinculo, const ContextoLog& contexto, const QString& envio,
                              const QString& resposta, const BaixaFila& baixa) {
    // Obtained outside any try, so a failure here reaches the caller.
    data::Connection& conexao = vinculo.conexao();
    std::optional<ValoresLog> v;
    try {
        v = valoresMascarados(contexto, envio, resposta);
    } catch (...) {
        v.reset();
    }
    if (v) {
        try {
            data::Query q(conexao);
            // FROM log is needed: PostgreSQL does not run a SELECT in a WITH that the main
            // statement never reads.
            q.sql() << "WITH log AS (" + QString::fromLatin1(kSqlLog) + ")" << QString::fromLatin1(kSqlBaixa)
                    << "  FROM log"
                    << " WHERE f.id_integracao_fila = :id_fila";
            ligaLog(q, contexto, *v);
            ligaBaixa(q, baixa);
            executaProtegido(conexao, q);
            return;
        } catch (const data::ConnectionError&) {
            // The fallback would use the same connection, so the caller is told at once.
            throw;
        } catch (...) {
            // The log row could not be written: the queue row is updated without it.
        }
    }
    // Reached when there is no log row to write or the joint statement failed. That statement
    // fails as a whole, so tentativas is not raised twice for one attempt.
    data::Query q(conexao);
    q.sql() << QString::fromLatin1(kSqlBaixa) << " WHERE f.id_integracao_fila = :id_fila";
    ligaBaixa(q, baixa);
    executaProtegido(conexao, q);
}

}  // namespace korva::traceability
