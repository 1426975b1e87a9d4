/*
 * Gives the benchmarks their plain libpq connection, a plant day that can be put back, sample
 * statistics and the badge codes to read. Failed statements become exceptions carrying the
 * server's text. Set-up, resets and the label date share the single connection behind admin().
 * Samples end in relatar, which fills the benchmark's counters and also writes a tab-separated
 * line if abrirResumo opened the summary file beforehand.
 */
#include "Bancada.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <stdexcept>

#ifndef KORVA_BENCH_DIR
#error "KORVA_BENCH_DIR names the bench folder (planta.sql)"
#endif

namespace korva::bench {

namespace {

// Reads the connection's latest error text, so call it before any other command on conn replaces
// that text. The statement is cut to its first 120 bytes.
std::runtime_error falha(PGconn* conn, const char* sql) {
    return std::runtime_error(std::string(sql).substr(0, 120) + ": " + PQerrorMessage(conn));
}

// One file object for the whole process: abrirResumo opens it, and relatar takes an unopened file
// to mean that no summary was asked for.
QFile* resumo() {
    static QFile arquivo;
    return &arquivo;
}

}  // namespace

Conexao::Conexao() {
    conn_ = PQconnectdb("");
    if (PQstatus(conn_) != CONNECTION_OK) {
        // The text is copied before PQfinish frees the connection that owns it. The destructor
        // does not run when a constructor throws, so the connection is released here.
        const std::string texto = PQerrorMessage(conn_);
        PQfinish(conn_);
        throw std::runtime_error("sem conexão com o banco (variáveis PG*): " + texto);
    }
}

Conexao::~Conexao() {
    PQfinish(conn_);
}

Resultado Conexao::exec(const char* sql, const std::vector<Valor>& valores) {
    std::vector<const char*> ponteiros;
    ponteiros.reserve(valores.size());
    // The pointers lead into valores, which must stay unchanged until the call returns. A null
    // pointer binds NULL, while an empty QByteArray binds an empty string.
    for (const Valor& v : valores)
        ponteiros.push_back(v ? v->constData() : nullptr);
    // With no types, lengths or formats given, the server infers each parameter's type and
    // everything travels as text; hence casts such as $1::numeric in the callers' SQL.
    Resultado r(PQexecParams(conn_, sql, static_cast<int>(ponteiros.size()), nullptr, ponteiros.data(),
                             nullptr, nullptr, 0));
    const ExecStatusType s = PQresultStatus(r.get());
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK)
        throw falha(conn_, sql);
    return r;
}

QByteArray Conexao::valor(const char* sql, const std::vector<Valor>& valores) {
    const Resultado r = exec(sql, valores);
    if (PQntuples(r.get()) == 0 || PQgetisnull(r.get(), 0, 0))
        return {};
    // Copies the bytes, since r clears the result they belong to on return.
    return QByteArray(PQgetvalue(r.get(), 0, 0));
}

Conexao& admin() {
    // Connects on first use and is never deleted, so destructors that run late can still use it.
    // If connecting throws, the static stays uninitialized and the next call tries again.
    static Conexao* c = [] {
        auto* nova = new Conexao;
        nova->exec("SET client_min_messages = warning");
        // The plan capture is the station's: the bench's own statements stay out of it.
        if (qEnvironmentVariableIsSet("PGOPTIONS"))
            nova->exec("SET auto_explain.log_min_duration = -1");
        return nova;
    }();
    return *c;
}

void prepararPlanta() {
    QFile arquivo(QStringLiteral(KORVA_BENCH_DIR "/planta.sql"));
    if (!arquivo.open(QIODevice::ReadOnly))
        throw std::runtime_error("bench/planta.sql: " + arquivo.errorString().toStdString());
    const QByteArray texto = arquivo.readAll();
    // A script of several statements with no value of its own: the simple protocol runs it.
    Resultado r(PQexec(admin().pg(), texto.constData()));
    // PQexec returns the result of the last statement it ran, and an error ends the script there,
    // so this one check covers every statement.
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK && PQresultStatus(r.get()) != PGRES_TUPLES_OK)
        throw falha(admin().pg(), "bench/planta.sql");
}

void reporDia() {
    Conexao& c = admin();
    c.exec("SELECT bancada.repor()");
    // VACUUM cannot run inside a transaction block, so each one is sent as a statement of its own.
    for (const char* tabela :
         {"VACUUM korva_pec.registro_abate", "VACUUM korva_pec.carcaca_pesagem",
          "VACUUM korva_pec.historico_anomalia", "VACUUM korva_pec.registro_abate_ocorrencia"})
        c.exec(tabela);
    const QByteArray diferencas = c.valor("SELECT bancada.diferencas()");
    // The count is compared as text; an empty answer (NULL or no row) throws as well.
    if (diferencas != "0")
        throw std::runtime_error("bancada.repor() deixou " + diferencas.toStdString() + " linhas diferentes");
}

// The old value is read in the initializer, before the body overwrites it. Nested objects unwind
// correctly: the inner one puts back 0, the outer one the original value.
OrdemDeBandasDesligada::OrdemDeBandasDesligada()
    : antes_(admin().valor(
          "SELECT valida_classif_final_banda::text FROM korva_pec.parametros WHERE codigo_empresa = 1")) {
    admin().exec("UPDATE korva_pec.parametros SET valida_classif_final_banda = 0 WHERE codigo_empresa = 1");
}

// An empty antes_ goes back as NULL. Errors are only printed, because an exception leaving a
// destructor would end the process.
OrdemDeBandasDesligada::~OrdemDeBandasDesligada() {
    try {
        admin().exec(
            "UPDATE korva_pec.parametros SET valida_classif_final_banda = $1::numeric WHERE codigo_empresa = "
            "1",
            {antes_.isEmpty() ? Valor() : Valor(antes_)});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_estacao: %s\n", e.what());
    }
}

double Amostras::percentil(double q) const {
    if (ms_.empty())
        return 0;
    // Sorts a copy, so ms_ keeps the order of measurement.
    std::vector<double> ordenadas = ms_;
    std::sort(ordenadas.begin(), ordenadas.end());
    const auto n = static_cast<double>(ordenadas.size());
    // With 12 samples, q = 50 gives rank 6 and q = 99 gives ceil(11.88) = 12, the largest. The
    // floor of 1 keeps q = 0 on the first sample.
    const auto posicao = static_cast<std::size_t>(std::max(1.0, std::ceil(q / 100.0 * n)));
    return ordenadas[std::min(posicao, ordenadas.size()) - 1];
}

double Amostras::media() const {
    return ms_.empty() ? 0 : std::accumulate(ms_.begin(), ms_.end(), 0.0) / static_cast<double>(ms_.size());
}

void Amostras::juntar(const Amostras& outras) {
    ms_.insert(ms_.end(), outras.ms_.begin(), outras.ms_.end());
}

void abrirResumo(const QString& arquivo) {
    resumo()->setFileName(arquivo);
    if (!resumo()->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        throw std::runtime_error("--resumo " + arquivo.toStdString() + ": " +
                                 resumo()->errorString().toStdString());
}

void relatar(benchmark::State& state, const QString& chave, const Amostras& amostras, double comandos,
             const char* prefixo, double bancoMs) {
    const std::string p = prefixo;
    state.counters[p + "p50_ms"] = amostras.percentil(50);
    state.counters[p + "p99_ms"] = amostras.percentil(99);
    // Only the call without a prefix writes mean and count, so a second, prefixed call on the same
    // line leaves those of the first alone.
    if (p.empty()) {
        state.counters["media_ms"] = amostras.media();
        state.counters["n"] = static_cast<double>(amostras.tamanho());
    }
    if (comandos >= 0)
        state.counters[p + "comandos"] = comandos;
    if (bancoMs >= 0)
        state.counters[p + "banco_ms"] = bancoMs;
    if (!resumo()->isOpen())
        return;
    QTextStream out(resumo());
    // A negative comandos or bancoMs is written as "-", which keeps the number of columns fixed.
    out << chave << '\t' << QString::number(amostras.percentil(50), 'f', 3) << '\t'
        << QString::number(amostras.percentil(99), 'f', 3) << '\t' << amostras.tamanho() << '\t'
        << (comandos >= 0 ? QString::number(comandos, 'f', 1) : QStringLiteral("-")) << '\t'
        << (bancoMs >= 0 ? QString::number(bancoMs, 'f', 3) : QStringLiteral("-")) << '\n';
    out.flush();
}

QString dataEtiqueta() {
    return QString::fromUtf8(admin().valor("SELECT to_char(current_date, 'DDMMYYYY')"));
}

QStringList codigosDoConjunto(int conjunto) {
    const QString data = dataEtiqueta();
    QStringList codigos;
    auto meias = [&](int cracha) {
        // Four digits padded with zeros, then the date, then the band: badge 112 gives 0112, the
        // date and A or B.
        const QString prefixo = QStringLiteral("%1").arg(cracha, 4, 10, QLatin1Char('0')) + data;
        codigos << prefixo + QLatin1Char('A') << prefixo + QLatin1Char('B');
    };
    // Set 0 holds 1 + 29 × 2 = 59 codes. Set 3 holds 58, from badge 3012 to 3040, so the sets
    // never share a badge.
    if (conjunto == 0) {
        codigos << QStringLiteral("0111") + data + QLatin1Char('B');
        for (int s = 12; s <= 40; ++s)
            meias(100 + s);
    } else {
        for (int s = 12; s <= 40; ++s)
            meias(conjunto * 1000 + s);
    }
    return codigos;
}

QString nomeEstacao(int conjunto) {
    // Sets 0 and 1 both give BANCADA01.
    return QStringLiteral("BANCADA0%1").arg(std::max(1, conjunto));
}

}  // namespace korva::bench
