// The database layer's own cost around a statement: compiling named parameters, decoding a
// result, and a cached update of one slaughter record, against a real server (PG* variables;
// scripts/bench loads the demo plant into a throwaway cluster).
#include "data/ClientDataSet.h"
#include "data/Connection.h"
#include "data/NamedParams.h"
#include "data/Query.h"

#include <benchmark/benchmark.h>

namespace {

using namespace korva::data;

// Four names in five places, as :CRACHA appears twice, plus a line comment in the middle of the
// text for the compiler to get through.
const char* kRegistro =
    "SELECT R.ID_REGISTRO_ABATE, R.ID_LOTE_ABATE, R.SEQUENCIA_ABATE, R.DATA_ABATE, R.CRACHA,\n"
    "       R.ID_ESPECIE, R.ID_TIPIFICACAO, R.ID_QUALIDADE, R.CLASSIFICADO, R.USUARIO_CLASSIFICACAO\n"
    "  FROM KORVA_PEC.REGISTRO_ABATE R -- badge of the day\n"
    " WHERE R.DATA_ABATE = :DATA_ABATE AND R.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
    "   AND SUBSTR(R.CRACHA, 1, LENGTH(:CRACHA)) = :CRACHA AND R.ID_REGISTRO_ABATE = :ID\n";

// Opened on first use and then shared by the benchmarks that query; compiling parameters never
// calls it and needs no server.
Connection& connection() {
    static Connection c;
    if (!c.isOpen())
        c.open();  // libpq reads the PG* variables
    return c;
}

void BM_CompileNamedParams(benchmark::State& state) {
    const QString sql = QString::fromLatin1(kRegistro);
    // Keeps the optimizer from dropping a result that nobody reads.
    for (auto _ : state)
        benchmark::DoNotOptimize(compileNamedParams(sql));
}
BENCHMARK(BM_CompileNamedParams);

void BM_OpenRows(benchmark::State& state) {
    Query q(connection());
    q.setSql(
        QStringLiteral("SELECT g AS id, g::numeric(8,0) AS n, 'badge ' || g AS t, "
                       "timestamp '2026-12-15' + g * interval '1 second' AS quando "
                       "FROM generate_series(1, :N) g"));
    // The benchmark's argument is the number of rows, set once outside the timed loop.
    q.param(QStringLiteral("N")).setInteger(state.range(0));
    for (auto _ : state) {
        q.open();
        benchmark::DoNotOptimize(q.recordCount());
    }
    // Iterations times rows, so the reported rate is rows per second and can be compared between
    // 1, 100 and 1000 rows.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OpenRows)->Arg(1)->Arg(100)->Arg(1000);

void BM_CachedUpdateOfOneRecord(benchmark::State& state) {
    Connection& c = connection();
    // min() without GROUP BY returns exactly one row, NULL on an empty table, so at(0) has a row
    // to read.
    const QVariant id =
        c.execute(QStringLiteral("SELECT min(id_registro_abate) FROM korva_pec.registro_abate"))
            .rows.at(0)
            .at(0);
    ClientDataSet cds(c);
    cds.setCommandText(
        QStringLiteral("SELECT id_registro_abate, ultimo_ponto_atualizado "
                       "FROM korva_pec.registro_abate WHERE id_registro_abate = :ID"));
    cds.param(QStringLiteral("ID")).setValue(id);
    cds.setUpdateMode(UpdateMode::WhereKeyOnly);
    cds.setProviderFlags(QStringLiteral("id_registro_abate"), {true, true, true});
    int flip = 0;
    for (auto _ : state) {
        // The transaction is rolled back at the end of each pass, so the plant's record keeps its
        // value however many iterations run. Its cost is part of the time measured.
        Transaction t(c);
        // After the rollback the dataset may still hold an edit that the table lacks; closing and
        // opening starts the pass from the stored row.
        cds.close();
        cds.open();
        cds.edit();
        // Alternates the value written: the first pass sets BEN, the second FIN.
        cds.fieldByName(QStringLiteral("ultimo_ponto_atualizado")).setValue(flip++ % 2 ? "FIN" : "BEN");
        cds.post();
        cds.applyUpdates(0);
        t.rollback();
    }
}
BENCHMARK(BM_CachedUpdateOfOneRecord);

}  // namespace

BENCHMARK_MAIN();
