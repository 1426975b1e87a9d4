/*
 * Builds SQL by comparing two states of the database, then runs it as one timed transaction. antes
 * keeps the record, the weighings and the highest keys of three tables; depois reads them again,
 * turns changed columns into UPDATEs and rows above the marks into INSERTs, in the order they will
 * run. The two gravarMinima functions send that list between BEGIN and COMMIT and check the
 * results with verificar. antes must run before the recording and depois after it, on the same
 * object.
 */
#include "TransacaoMinima.h"

#include "data/SqlQuoting.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <stdexcept>

namespace korva::bench {

namespace {

// Every column of a row as text (NULL as null), the way the rows are compared and bound.
const char* const kRegistro =
    "SELECT (SELECT json_object_agg(key, value) FROM json_each_text(row_to_json(r)))\n"
    "  FROM korva_pec.registro_abate r WHERE r.id_registro_abate = $1::numeric";
// The weighings come back as one JSON object keyed by id, limited to the ids listed in
// bancada.pesagem_inicial.
const char* const kPesagens =
    "SELECT json_object_agg(c.id_carcaca_pesagem::text,\n"
    "                       (SELECT json_object_agg(key, value) FROM json_each_text(row_to_json(c))))\n"
    "  FROM korva_pec.carcaca_pesagem c\n"
    " WHERE c.id_carcaca_pesagem IN (SELECT id_carcaca_pesagem FROM bancada.pesagem_inicial)";
// The highest key of each table before the recording. An empty table gives 0, so a first row with
// key 1 still counts as new.
const char* const kMarcas =
    "SELECT (SELECT COALESCE(max(id_historico_anomalia), 0) FROM korva_pec.historico_anomalia)::text,\n"
    "       (SELECT COALESCE(max(id_registro_abate_ocorrencia), 0) FROM "
    "korva_pec.registro_abate_ocorrencia)::text,\n"
    "       (SELECT COALESCE(max(id_log_korva), 0) FROM korva.log_korva)::text";

// A table the recording adds rows to: its key and how the key is made.
struct TabelaNova {
    const char* consulta;  // the rows above the mark, as text objects
    const char* tabela;
    const char* chave;
    const char* sequencia;  // nullptr: the key is an identity
};

const TabelaNova kAnomalias{
    "SELECT (SELECT json_object_agg(key, value) FROM json_each_text(row_to_json(h)))\n"
    "  FROM korva_pec.historico_anomalia h WHERE h.id_historico_anomalia > $1::numeric\n"
    " ORDER BY h.id_historico_anomalia",
    "korva_pec.historico_anomalia", "id_historico_anomalia", "korva_pec.sq_historico_anomalia"};
const TabelaNova kOcorrencias{
    "SELECT (SELECT json_object_agg(key, value) FROM json_each_text(row_to_json(o)))\n"
    "  FROM korva_pec.registro_abate_ocorrencia o WHERE o.id_registro_abate_ocorrencia > $1::numeric\n"
    " ORDER BY o.id_registro_abate_ocorrencia",
    "korva_pec.registro_abate_ocorrencia", "id_registro_abate_ocorrencia",
    "korva_pec.sq_registro_abate_ocorrencia"};
// No sequence is named, so the INSERT leaves the key column out and the database assigns it.
const TabelaNova kAuditoria{
    "SELECT (SELECT json_object_agg(key, value) FROM json_each_text(row_to_json(l)))\n"
    "  FROM korva.log_korva l WHERE l.id_log_korva > $1::bigint ORDER BY l.id_log_korva",
    "korva.log_korva", "id_log_korva", nullptr};

QJsonObject objeto(const QByteArray& json) {
    return QJsonDocument::fromJson(json).object();
}

// json_each_text has already made each value a string or null, so toString is enough. Null becomes
// an empty optional, which is bound as SQL NULL.
Valor valorDe(const QJsonValue& v) {
    if (v.isNull() || v.isUndefined())
        return std::nullopt;
    return v.toString().toUtf8();
}

// UPDATE of the columns that differ between the two states of one row.
std::optional<Escrita> atualizacao(const char* tabela, const char* chave, const QJsonObject& antes,
                                   const QJsonObject& depois, const QString& guarda) {
    Escrita e;
    QString sql = QStringLiteral("UPDATE %1 SET ").arg(QLatin1String(tabela));
    // Parameters are numbered as they are added: changed columns x and y give SET x = $1, y = $2,
    // and the key comes last as $3. If nothing changed, there is no statement at all.
    int n = 0;
    for (auto it = depois.begin(); it != depois.end(); ++it) {
        if (it.key() == QLatin1String(chave) || antes.value(it.key()) == it.value())
            continue;
        const QString separador = n ? QStringLiteral(", ") : QString();
        ++n;
        sql += separador + data::quoteIdentifier(it.key()) + QStringLiteral(" = $%1").arg(n);
        e.valores.push_back(valorDe(it.value()));
    }
    if (n == 0)
        return std::nullopt;
    sql += QStringLiteral(" WHERE %1 = $%2::numeric").arg(QLatin1String(chave)).arg(++n);
    e.valores.push_back(valorDe(depois.value(QLatin1String(chave))));
    // The guard matches the row only while its flag is null or 0. On a half already classified the
    // UPDATE touches 0 rows, which umaLinha makes verificar report.
    if (!guarda.isEmpty()) {
        sql += QStringLiteral(" AND COALESCE(%1, 0) = 0").arg(guarda);
        e.umaLinha = true;
    }
    e.sql = sql.toUtf8();
    return e;
}

Escrita insercao(const TabelaNova& t, const QJsonObject& linha) {
    Escrita e;
    QString colunas, valores;
    // With a sequence the key comes first and takes no parameter: (key, x, y) VALUES
    // (nextval(...), $1, $2). Without one the statement is (x, y) VALUES ($1, $2).
    if (t.sequencia) {
        colunas = QLatin1String(t.chave);
        valores = QStringLiteral("nextval('%1')").arg(QLatin1String(t.sequencia));
    }
    int n = 0;
    for (auto it = linha.begin(); it != linha.end(); ++it) {
        // The recorded key is dropped, so the replayed row gets a new one.
        if (it.key() == QLatin1String(t.chave))
            continue;
        const QString separador = colunas.isEmpty() ? QString() : QStringLiteral(", ");
        colunas += separador + data::quoteIdentifier(it.key());
        valores += separador + QStringLiteral("$%1").arg(++n);
        e.valores.push_back(valorDe(it.value()));
    }
    e.sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(QLatin1String(t.tabela), colunas, valores)
                .toUtf8();
    return e;
}

void acrescentarNovas(std::vector<Escrita>& escritas, const TabelaNova& t, const QByteArray& marca) {
    const Resultado r = admin().exec(t.consulta, {marca});
    for (int i = 0; i < PQntuples(r.get()); ++i)
        escritas.push_back(insercao(t, objeto(PQgetvalue(r.get(), i, 0))));
}

std::map<QString, QJsonObject> pesagens() {
    std::map<QString, QJsonObject> todas;
    const QJsonObject o = objeto(admin().valor(kPesagens));
    for (auto it = o.begin(); it != o.end(); ++it)
        todas[it.key()] = it.value().toObject();
    return todas;
}

// e is null for BEGIN and COMMIT, which have no row count to check. PQcmdTuples answers in text,
// hence the comparison with the string "1".
void verificar(PGconn* conn, PGresult* r, const Escrita* e) {
    const ExecStatusType s = PQresultStatus(r);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK)
        throw std::runtime_error(std::string("transação mínima: ") + PQresultErrorMessage(r) +
                                 PQerrorMessage(conn));
    if (e && e->umaLinha && qstrcmp(PQcmdTuples(r), "1") != 0)
        throw std::runtime_error("transação mínima: a meia já estava classificada (" +
                                 e->sql.left(60).toStdString() + ")");
}

std::vector<const char*> ponteiros(const Escrita& e) {
    std::vector<const char*> p;
    for (const Valor& v : e.valores)
        p.push_back(v ? v->constData() : nullptr);
    return p;
}

}  // namespace

void CapturaEscritas::antes(const QVariant& idRegistro, const QString& banda) {
    idRegistro_ = idRegistro;
    banda_ = banda;
    registro_ = objeto(admin().valor(kRegistro, {idRegistro.toString().toUtf8()}));
    pesagens_ = pesagens();
    const Resultado r = admin().exec(kMarcas);
    // Assigning to a QByteArray copies the bytes, so the marks outlive r.
    anomalia_ = PQgetvalue(r.get(), 0, 0);
    ocorrencia_ = PQgetvalue(r.get(), 0, 1);
    auditoria_ = PQgetvalue(r.get(), 0, 2);
}

EscritasMeia CapturaEscritas::depois(const QString& codigo) {
    EscritasMeia meia;
    meia.codigo = codigo;
    const QJsonObject registro = objeto(admin().valor(kRegistro, {idRegistro_.toString().toUtf8()}));
    // The bands have separate flags in the same record, so recording one half does not block the
    // other. Any band but B takes classificado.
    const QString guarda = banda_ == QLatin1String("B") ? QStringLiteral("classificado_banda_b")
                                                        : QStringLiteral("classificado");
    // The guarded update goes first, so in gravarMinimaSimples a half already classified stops the
    // run before the other writes are sent.
    if (auto e = atualizacao("korva_pec.registro_abate", "id_registro_abate", registro_, registro, guarda))
        meia.escritas.push_back(std::move(*e));
    for (const auto& [id, depois] : pesagens()) {
        const auto antes = pesagens_.find(id);
        // A weighing that antes did not see has no earlier state to compare with, so it is
        // skipped.
        if (antes == pesagens_.end())
            continue;
        if (auto e = atualizacao("korva_pec.carcaca_pesagem", "id_carcaca_pesagem", antes->second, depois,
                                 QString()))
            meia.escritas.push_back(std::move(*e));
    }
    acrescentarNovas(meia.escritas, kAnomalias, anomalia_);
    acrescentarNovas(meia.escritas, kOcorrencias, ocorrencia_);
    acrescentarNovas(meia.escritas, kAuditoria, auditoria_);
    return meia;
}

double gravarMinimaSimples(PGconn* conn, const EscritasMeia& meia) {
    const Relogio::time_point inicio = Relogio::now();
    auto simples = [&](const char* sql, const Escrita* e) {
        const std::vector<const char*> p = e ? ponteiros(*e) : std::vector<const char*>{};
        Resultado r(
            PQexecParams(conn, sql, static_cast<int>(p.size()), nullptr, p.data(), nullptr, nullptr, 0));
        verificar(conn, r.get(), e);
    };
    try {
        simples("BEGIN", nullptr);
        for (const Escrita& e : meia.escritas)
            simples(e.sql.constData(), &e);
        simples("COMMIT", nullptr);
    } catch (...) {
        // Ends the failed transaction so the connection can be used again; the original error is
        // then passed on.
        Resultado(PQexec(conn, "ROLLBACK"));
        throw;
    }
    return msDesde(inicio);
}

double gravarMinimaPipeline(PGconn* conn, const EscritasMeia& meia) {
    const Relogio::time_point inicio = Relogio::now();
    if (!PQenterPipelineMode(conn))
        throw std::runtime_error(std::string("pipeline: ") + PQerrorMessage(conn));
    // Results arrive in sending order, so this list tells which write each one belongs to. BEGIN
    // and COMMIT are entered as null.
    std::vector<const Escrita*> ordem;
    auto enviar = [&](const char* sql, const Escrita* e) {
        const std::vector<const char*> p = e ? ponteiros(*e) : std::vector<const char*>{};
        if (!PQsendQueryParams(conn, sql, static_cast<int>(p.size()), nullptr, p.data(), nullptr, nullptr, 0))
            throw std::runtime_error(std::string("pipeline: ") + PQerrorMessage(conn));
        ordem.push_back(e);
    };
    enviar("BEGIN", nullptr);
    for (const Escrita& e : meia.escritas)
        enviar(e.sql.constData(), &e);
    enviar("COMMIT", nullptr);
    // Flushes what is queued and marks the point where the server resumes normal processing after
    // an error.
    PQpipelineSync(conn);
    std::string erro;
    // Three writes make five entries, and each takes two PQgetResult calls: its result, then the
    // null that closes it. All are read even after a failure, because pipeline mode cannot be left
    // with results pending. Only the first error is kept, since the statements after a server
    // error just report an aborted pipeline.
    for (const Escrita* e : ordem) {
        Resultado r(PQgetResult(conn));
        try {
            if (erro.empty())
                verificar(conn, r.get(), e);
        } catch (const std::exception& falha) {
            erro = falha.what();
        }
        Resultado(PQgetResult(conn));  // the end of this statement's results
    }
    Resultado sync(PQgetResult(conn));  // PGRES_PIPELINE_SYNC
    PQexitPipelineMode(conn);
    // PQexec is refused in pipeline mode, so the ROLLBACK has to wait until that mode has been
    // left.
    if (!erro.empty()) {
        Resultado(PQexec(conn, "ROLLBACK"));
        throw std::runtime_error(erro);
    }
    return msDesde(inicio);
}

}  // namespace korva::bench
