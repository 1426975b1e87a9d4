// The bench's view of the libpq boundary. bench_estacao is linked with
// -Wl,--wrap for PQexecParams, PQprepare, PQexecPrepared and PQsetNoticeProcessor, so every call
// the data layer makes to these comes here first:
//   * each statement sent is counted (the round trips of a recording, a reading, a show);
//   * in the plan capture (--planos) the station's connection keeps libpq's own notice output
//     on standard error instead of the data layer's silent processor, so the plans auto_explain
//     sends as notices reach the capture file.
#include "Bancada.h"
#include "Planos.h"
#include "Reproducao.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <thread>

extern "C" {
PGresult* __real_PQexecParams(PGconn* conn, const char* command, int nParams, const Oid* paramTypes,
                              const char* const* paramValues, const int* paramLengths,
                              const int* paramFormats, int resultFormat);
PGresult* __real_PQprepare(PGconn* conn, const char* stmtName, const char* query, int nParams,
                           const Oid* paramTypes);
PGresult* __real_PQexecPrepared(PGconn* conn, const char* stmtName, int nParams,
                                const char* const* paramValues, const int* paramLengths,
                                const int* paramFormats, int resultFormat);
PQnoticeProcessor __real_PQsetNoticeProcessor(PGconn* conn, PQnoticeProcessor proc, void* arg);
}

namespace {

// Only the station's own statements count: those of the program's main thread. The traceability
// queue's sender works on a thread and connection of its own, beside the recording.
const std::thread::id principal = std::this_thread::get_id();

std::atomic<std::uint64_t> enviados{0};
std::atomic<std::uint64_t> nanossegundos{0};
FILE* perfil = nullptr;
std::vector<korva::bench::ComandoGravado>* gravados = nullptr;

// The text and parameter types of each statement the data layer prepared, by connection and name:
// an execution by name is counted, profiled and recorded as its text.
struct Preparado {
    std::string texto;
    std::vector<Oid> tipos;
};
std::mutex preparadosMutex;
std::map<std::pair<const PGconn*, std::string>, Preparado> preparados;

void paraStderr(void*, const char* mensagem) {
    std::fputs(mensagem, stderr);
}

// One statement sent: counted, recorded for the replay, timed, and profiled.
template <typename Enviar>
PGresult* medir(const char* texto, int nParams, const Oid* tipos, const char* const* valores, bool gravar,
                Enviar enviar) {
    if (std::this_thread::get_id() != principal)
        return enviar();
    enviados.fetch_add(1, std::memory_order_relaxed);
    if (gravados && gravar) {
        korva::bench::ComandoGravado c;
        c.sql = texto;
        for (int i = 0; i < nParams; ++i) {
            c.tipos.push_back(tipos ? tipos[i] : 0);
            c.valores.push_back(valores && valores[i] ? korva::bench::Valor(QByteArray(valores[i]))
                                                      : korva::bench::Valor());
        }
        gravados->push_back(std::move(c));
    }
    const auto inicio = korva::bench::Relogio::now();
    PGresult* r = enviar();
    const auto ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(korva::bench::Relogio::now() - inicio);
    nanossegundos.fetch_add(static_cast<std::uint64_t>(ns.count()), std::memory_order_relaxed);
    if (perfil) {
        // One line per statement: its time and its text on one line, cut.
        std::string linha(texto ? texto : "");
        for (char& c : linha)
            if (c == '\n' || c == '\t')
                c = ' ';
        std::fprintf(perfil, "%8.3f ms  %s%.150s\n", double(ns.count()) / 1e6, gravar ? "" : "(prepare) ",
                     linha.c_str());
    }
    return r;
}

}  // namespace

extern "C" PGresult* __wrap_PQexecParams(PGconn* conn, const char* command, int nParams,
                                         const Oid* paramTypes, const char* const* paramValues,
                                         const int* paramLengths, const int* paramFormats, int resultFormat) {
    return medir(command, nParams, paramTypes, paramValues, true, [&] {
        return __real_PQexecParams(conn, command, nParams, paramTypes, paramValues, paramLengths,
                                   paramFormats, resultFormat);
    });
}

// Preparing is a round trip of its own: counted and profiled, not replayed (the replay sends
// each execution by its text).
extern "C" PGresult* __wrap_PQprepare(PGconn* conn, const char* stmtName, const char* query, int nParams,
                                      const Oid* paramTypes) {
    {
        std::lock_guard<std::mutex> trava(preparadosMutex);
        Preparado& p = preparados[{conn, stmtName}];
        p.texto = query;
        p.tipos.assign(paramTypes, paramTypes + (paramTypes ? nParams : 0));
    }
    return medir(query, nParams, paramTypes, nullptr, false,
                 [&] { return __real_PQprepare(conn, stmtName, query, nParams, paramTypes); });
}

extern "C" PGresult* __wrap_PQexecPrepared(PGconn* conn, const char* stmtName, int nParams,
                                           const char* const* paramValues, const int* paramLengths,
                                           const int* paramFormats, int resultFormat) {
    Preparado p;
    {
        std::lock_guard<std::mutex> trava(preparadosMutex);
        if (const auto it = preparados.find({conn, stmtName}); it != preparados.end())
            p = it->second;
    }
    return medir(p.texto.c_str(), nParams, p.tipos.empty() ? nullptr : p.tipos.data(), paramValues, true,
                 [&] {
                     return __real_PQexecPrepared(conn, stmtName, nParams, paramValues, paramLengths,
                                                  paramFormats, resultFormat);
                 });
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
