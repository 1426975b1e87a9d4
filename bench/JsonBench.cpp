// Reading the traceability service's answers: an object of many members (every member name is
// looked up when it is added, and answers are read more than once), and writing it back in the
// module's text form. No database or network.
#include "traceability/JsonValor.h"

#include <benchmark/benchmark.h>

#include <QString>

namespace {

using korva::traceability::JsonValor;

// {"campo00000":"valor 0","campo00001":"valor 1",...}: about 15 bytes per member.
QString objetoComMembros(int membros) {
    QString texto = QStringLiteral("{");
    for (int i = 0; i < membros; ++i) {
        if (i > 0)
            texto += QLatin1Char(',');
        texto += QStringLiteral("\"campo%1\":\"valor %2\"").arg(i, 5, 10, QLatin1Char('0')).arg(i);
    }
    return texto + QLatin1Char('}');
}

void BM_LerObjetoGrande(benchmark::State& state) {
    const QString texto = objetoComMembros(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(JsonValor::lerObjeto(texto));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * texto.toUtf8().size());
}
BENCHMARK(BM_LerObjetoGrande)->Arg(100)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_MembroDeObjetoGrande(benchmark::State& state) {
    const JsonValor o = JsonValor::lerObjeto(objetoComMembros(int(state.range(0))));
    const QString ultimo = o.nomes().back();
    for (auto _ : state)
        benchmark::DoNotOptimize(o.membro(ultimo));
}
BENCHMARK(BM_MembroDeObjetoGrande)->Arg(100)->Arg(50000);

void BM_EscreverObjetoGrande(benchmark::State& state) {
    const JsonValor o = JsonValor::lerObjeto(objetoComMembros(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(o.json());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EscreverObjetoGrande)->Arg(100)->Arg(50000)->Unit(benchmark::kMillisecond);

// A list nested as deep as an answer may be (256 levels), read and written.
void BM_ListaAninhada(benchmark::State& state) {
    const int niveis = int(state.range(0));
    const QString texto = QString(niveis, QLatin1Char('[')) + QString(niveis, QLatin1Char(']'));
    for (auto _ : state)
        benchmark::DoNotOptimize(JsonValor::ler(texto).json());
}
BENCHMARK(BM_ListaAninhada)->Arg(256);

}  // namespace

BENCHMARK_MAIN();
