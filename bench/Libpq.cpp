// The bench's view of the libpq boundary. bench_estacao is linked with
// -Wl,--wrap=PQexecParams,--wrap=PQsetNoticeProcessor, so every call the data layer makes to
// these two comes here first:
//   * each statement sent is counted (the round trips of a recording, a reading, a show);
//   * in the plan capture (--planos) the station's connection keeps libpq's own notice output
//     on standard error instead of the data layer's silent processor, so the plans auto_explain
//     sends as notices reach the capture file.
#include "Bancada.h"
#include "Planos.h"
#include "Reproducao.h"

#include <atomic>
#include <cstdio>

extern "C" {
PGresult* __real_PQexecParams(PGconn* conn, const char* command, int nParams, const Oid* paramTypes,
                              const char* const* paramValues, const int* paramLengths,
                              const int* paramFormats, int resultFormat);
PQnoticeProcessor __real_PQsetNoticeProcessor(PGconn* conn, PQnoticeProcessor proc, void* arg);
}

namespace {

std::atomic<std::uint64_t> enviados{0};
std::atomic<std::uint64_t> nanossegundos{0};
FILE* perfil = nullptr;
std::vector<korva::bench::ComandoGravado>* gravados = nullptr;

void paraStderr(void*, const char* mensagem) {
    std::fputs(mensagem, stderr);
}

}  // namespace

extern "C" PGresult* __wrap_PQexecParams(PGconn* conn, const char* command, int nParams,
                                         const Oid* paramTypes, const char* const* paramValues,
                                         const int* paramLengths, const int* paramFormats, int resultFormat) {
    enviados.fetch_add(1, std::memory_order_relaxed);
    if (gravados) {
        korva::bench::ComandoGravado c;
        c.sql = command;
        for (int i = 0; i < nParams; ++i) {
            c.tipos.push_back(paramTypes ? paramTypes[i] : 0);
            c.valores.push_back(paramValues && paramValues[i]
                                    ? korva::bench::Valor(QByteArray(paramValues[i]))
                                    : korva::bench::Valor());
        }
        gravados->push_back(std::move(c));
    }
    const auto inicio = korva::bench::Relogio::now();
    PGresult* r = __real_PQexecParams(conn, command, nParams, paramTypes, paramValues, paramLengths,
                                      paramFormats, resultFormat);
    const auto ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(korva::bench::Relogio::now() - inicio);
    nanossegundos.fetch_add(static_cast<std::uint64_t>(ns.count()), std::memory_order_relaxed);
    if (perfil) {
        // One line per statement: its time and its text on one line, cut.
        std::string texto(command ? command : "");
        for (char& c : texto)
            if (c == '\n' || c == '\t')
                c = ' ';
        std::fprintf(perfil, "%8.3f ms  %.150s\n", double(ns.count()) / 1e6, texto.c_str());
    }
    return r;
}

extern "C" PQnoticeProcessor __wrap_PQsetNoticeProcessor(PGconn* conn, PQnoticeProcessor proc, void* arg) {
    if (korva::bench::capturandoPlanos())
        return __real_PQsetNoticeProcessor(conn, paraStderr, nullptr);
    return __real_PQsetNoticeProcessor(conn, proc, arg);
}

namespace korva::bench {

std::uint64_t comandosEnviados() {
    return enviados.load(std::memory_order_relaxed);
}

double msEmComandos() {
    return double(nanossegundos.load(std::memory_order_relaxed)) / 1e6;
}

void perfilDeComandos(FILE* saida) {
    perfil = saida;
}

void gravarComandos(std::vector<ComandoGravado>* destino) {
    gravados = destino;
}

}  // namespace korva::bench
