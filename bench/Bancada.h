#pragma once
// What the station benchmarks share: the bench's own connection to the plant (set-up, reset,
// captures; plain libpq, outside what is timed), the samples and their percentiles, and the
// count of statements the process sent (every statement, prepared or not, passes through bench/Libpq.cpp).

#include <libpq-fe.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace benchmark {
class State;
}

namespace korva::bench {

using Relogio = std::chrono::steady_clock;

inline double msDesde(Relogio::time_point inicio, Relogio::time_point fim = Relogio::now()) {
    return std::chrono::duration<double, std::milli>(fim - inicio).count();
}

// Statements sent by this process so far (executions and preparations), and the time spent waiting in
// them (sending, the server's work, the answer: what a client cannot do anything else during).
std::uint64_t comandosEnviados();
double msEmComandos();
// While set, every statement's time and text is written there (--perfil).
void perfilDeComandos(FILE* saida);

// A value bound as text; nullopt is NULL.
using Valor = std::optional<QByteArray>;

struct ResultadoDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Resultado = std::unique_ptr<PGresult, ResultadoDeleter>;

// A plain libpq connection from the PG* variables. Failures throw std::runtime_error with the
// server's text.
class Conexao {
  public:
    Conexao();
    ~Conexao();
    Conexao(const Conexao&) = delete;
    Conexao& operator=(const Conexao&) = delete;

    PGconn* pg() const { return conn_; }
    Resultado exec(const char* sql, const std::vector<Valor>& valores = {});
    // The first column of the first row as text (empty when NULL or no row).
    QByteArray valor(const char* sql, const std::vector<Valor>& valores = {});

  private:
    PGconn* conn_ = nullptr;
};

// The bench's own connection (superuser): set-up, reset and what the captures read. In the
// plan capture its own statements are kept out of the capture.
Conexao& admin();

// The bench plant (bench/planta.sql) set up on this database, once.
void prepararPlanta();
// The demo day back as the set-up left it, and the tables written vacuumed.
void reporDia();

// The band order check (valida_classif_final_banda) off for the life of the object. It follows
// the plant's newest classified half, whatever station classified it, at the second: two
// stations reading their own carcasses refuse each other's band A, and so do bands A and B of
// one carcass recorded within the same second (the newest of the two is then either). The
// recording runs without it; the reading benchmark keeps it (it is part of a reading).
class OrdemDeBandasDesligada {
  public:
    OrdemDeBandasDesligada();
    ~OrdemDeBandasDesligada();
    OrdemDeBandasDesligada(const OrdemDeBandasDesligada&) = delete;
    OrdemDeBandasDesligada& operator=(const OrdemDeBandasDesligada&) = delete;

  private:
    QByteArray antes_;
};

// Samples of one case, in milliseconds.
class Amostras {
  public:
    void adicionar(double ms) { ms_.push_back(ms); }
    std::size_t tamanho() const { return ms_.size(); }
    bool vazia() const { return ms_.empty(); }
    // Nearest-rank percentile (q in 0..100).
    double percentil(double q) const;
    double media() const;
    const std::vector<double>& valores() const { return ms_; }
    void juntar(const Amostras& outras);

  private:
    std::vector<double> ms_;
};

// Puts p50, p99, mean and count on the benchmark's line (names after `prefixo`), and the case
// into the summary file (--resumo: chave, p50, p99, n, statements and ms spent in them per
// iteration; -1 unknown).
void relatar(benchmark::State& state, const QString& chave, const Amostras& amostras, double comandos = -1,
             const char* prefixo = "", double bancoMs = -1);
void abrirResumo(const QString& arquivo);

// The date of the demo day as the labels carry it (ddMMyyyy), from the server.
QString dataEtiqueta();
// The codes of a set of badges, in reading order: set 0 is the demo's own (band B of 11,
// then bands A and B of 12..40); set k (1..8) is workstation BANCADA0k's copies.
QStringList codigosDoConjunto(int conjunto);
QString nomeEstacao(int conjunto);

}  // namespace korva::bench
