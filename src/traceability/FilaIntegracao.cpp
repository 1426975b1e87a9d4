/*
 * Keeps the queue of owed sends in one table, where a row with entregue_em null is still owed.
 * enfileirar adds a row, tomarProximo picks and locks one for a sender, and msAteProximo works out
 * the wait until the next. situacaoFila and devidosEntre only read, to report what is pending. The
 * functions run on the caller's connection and neither open nor end a transaction, so the inserted
 * row and the lock share the fate of the caller's.
 */
#include "FilaIntegracao.h"

#include "data/Query.h"

namespace korva::traceability {

qint64 enfileirar(data::Connection& conexao, const EnvioFila& envio, const QString& estacao) {
    data::Query q(conexao);
    q.sql()
        << "INSERT INTO korva_mat.integracao_fila"
        << "       (operacao, codigo_empresa, id_registro_abate, identificador, json_envio, estacao)"
        << "VALUES (:operacao, :codigo_empresa, :id_registro_abate, :identificador, :json_envio, :estacao)";
    q.param(QStringLiteral("operacao")).setText(envio.operacao);
    q.param(QStringLiteral("codigo_empresa")).setInteger(envio.codigoEmpresa);
    q.param(QStringLiteral("id_registro_abate")).setInteger(envio.idRegistroAbate);
    q.param(QStringLiteral("identificador")).setText(envio.identificador);
    // A send without a body is queued all the same, with NULL in json_envio.
    if (envio.corpo.isEmpty())
        q.param(QStringLiteral("json_envio")).setNull(data::ParamType::Text);
    else
        q.param(QStringLiteral("json_envio")).setText(envio.corpo);
    // The station is optional, and only its first 60 characters are kept.
    if (estacao.isEmpty())
        q.param(QStringLiteral("estacao")).setNull(data::ParamType::Text);
    else
        q.param(QStringLiteral("estacao")).setText(estacao.left(60));
    return q.queryValue().toLongLong();
}

std::optional<EnvioFila> tomarProximo(data::Connection& conexao) {
    data::Query q(conexao);
    // The NOT EXISTS keeps the sends of one carcass in order. If rows 10 and 11 belong to the same
    // carcass, 11 is held back until 10 is delivered, even while 10 waits for a later retry or is
    // locked by another sender, since the subquery still sees it as owed. Sends of other carcasses
    // go ahead meanwhile.
    q.sql() << "SELECT f.id_integracao_fila, f.operacao, f.codigo_empresa, f.id_registro_abate,"
            << "       f.identificador, f.json_envio, f.tentativas"
            << "  FROM korva_mat.integracao_fila f"
            << " WHERE f.entregue_em IS NULL"
            << "   AND f.proxima_tentativa <= clock_timestamp()"
            << "   AND NOT EXISTS (SELECT 1 FROM korva_mat.integracao_fila a"
            << "                    WHERE a.id_registro_abate = f.id_registro_abate"
            << "                      AND a.entregue_em IS NULL"
            << "                      AND a.id_integracao_fila < f.id_integracao_fila)"
            << " ORDER BY f.id_integracao_fila"
            << " LIMIT 1"
            << "   FOR UPDATE SKIP LOCKED";
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    EnvioFila e;
    e.id = q.fieldByName(QStringLiteral("id_integracao_fila")).asLargeInt();
    e.operacao = q.fieldByName(QStringLiteral("operacao")).asString();
    e.codigoEmpresa = q.fieldByName(QStringLiteral("codigo_empresa")).asInteger();
    e.idRegistroAbate = q.fieldByName(QStringLiteral("id_registro_abate")).asLargeInt();
    e.identificador = q.fieldByName(QStringLiteral("identificador")).asString();
    e.corpo = q.fieldByName(QStringLiteral("json_envio")).asString();
    e.tentativas = q.fieldByName(QStringLiteral("tentativas")).asInteger();
    return e;
}

std::optional<qint64> msAteProximo(data::Connection& conexao) {
    data::Query q(conexao);
    // The owed and NOT EXISTS conditions must match those of tomarProximo; otherwise a send held
    // back by an older one could report 0 and make a waiting caller retry in vain. Rounding up
    // avoids waking too early: 1250.3 ms becomes 1251. A time already past is negative and becomes
    // 0.
    q.sql() << "SELECT GREATEST(0, ceil(EXTRACT(epoch FROM min(f.proxima_tentativa) - clock_timestamp()) * "
               "1000))::bigint"
            << "  FROM korva_mat.integracao_fila f"
            << " WHERE f.entregue_em IS NULL"
            << "   AND NOT EXISTS (SELECT 1 FROM korva_mat.integracao_fila a"
            << "                    WHERE a.id_registro_abate = f.id_registro_abate"
            << "                      AND a.entregue_em IS NULL"
            << "                      AND a.id_integracao_fila < f.id_integracao_fila)";
    const QVariant ms = q.queryValue();
    if (ms.isNull() || !ms.isValid())
        return std::nullopt;
    return ms.toLongLong();
}

SituacaoFila situacaoFila(data::Connection& conexao, qint64 atrasoMs) {
    data::Query q(conexao);
    // One statement gives all the figures from the same snapshot. Being an aggregate without GROUP
    // BY, it returns one row even when nothing is owed, so the fields are read without an
    // end-of-data test. With atrasoMs 60000, sends created over a minute ago count as late. The
    // error shown is that of the latest attempt, whatever its place in the queue.
    q.sql() << "SELECT count(*)::integer AS pendentes,"
            << "       (count(*) FILTER (WHERE criado_em < clock_timestamp() - CAST(:atraso_ms AS bigint) * "
               "interval '1 millisecond'))::integer AS atrasados,"
            << "       min(criado_em)::timestamp AS mais_antigo,"
            << "       (array_agg(ultimo_erro ORDER BY ultima_tentativa DESC)"
            << "          FILTER (WHERE ultimo_erro IS NOT NULL))[1] AS ultimo_erro"
            << "  FROM korva_mat.integracao_fila"
            << " WHERE entregue_em IS NULL";
    q.param(QStringLiteral("atraso_ms")).setInteger(atrasoMs);
    q.open();
    SituacaoFila s;
    s.pendentes = q.fieldByName(QStringLiteral("pendentes")).asInteger();
    s.atrasados = q.fieldByName(QStringLiteral("atrasados")).asInteger();
    s.maisAntigo = q.fieldByName(QStringLiteral("mais_antigo")).asDateTime();
    s.ultimoErro = q.fieldByName(QStringLiteral("ultimo_erro")).asString();
    return s;
}

// The ids travel as one text parameter, so the statement is the same for any number of them: 3 and
// 5 become "3,5", which the server splits into an array. Rows are counted, not list entries, so a
// repeated id counts once, and an empty list gives 0.
int devidosEntre(data::Connection& conexao, const std::vector<qint64>& ids) {
    QStringList lista;
    for (const qint64 id : ids)
        lista << QString::number(id);
    data::Query q(conexao);
    q.sql() << "SELECT count(*)::integer FROM korva_mat.integracao_fila"
            << " WHERE id_integracao_fila = ANY (CAST(string_to_array(:ids, ',') AS bigint[]))"
            << "   AND entregue_em IS NULL";
    q.param(QStringLiteral("ids")).setText(lista.join(QLatin1Char(',')));
    return q.queryValue().toInt();
}

}  // namespace korva::traceability
