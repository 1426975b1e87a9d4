/*
 * Runs the queue's sender in a loop on its own thread: open the connection if needed, send what is
 * due, report the state, sleep. The owner and the thread meet only in a shared state block,
 * through its mutex, its condition variable and its atomics. Stopping sets a flag that the loop
 * and the sender both watch, then waits a limited time for the loop to announce its end.
 */
#include "TrabalhadorFila.h"

#include "data/Connection.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace korva::traceability {

// The mutex guards acordado, terminou and vigiados. The configuration and callbacks are filled in
// before the thread starts and only read afterwards; parar is atomic because the sender reads it
// in mid-attempt without the mutex.
struct TrabalhadorFila::Estado {
    AbreConexao abre;
    Configuracao configuracao;
    AoInformar aoInformar;
    AoFalhar aoFalhar;
    std::mutex mutex;
    std::condition_variable sinal;
    bool acordado = false;
    bool terminou = false;
    std::vector<qint64> vigiados;
    std::atomic<bool> parar{false};
    std::atomic<int> passos{0};
};

TrabalhadorFila::TrabalhadorFila(AbreConexao abre, const Configuracao& configuracao, AoInformar aoInformar,
                                 AoFalhar aoFalhar)
    : estado_(std::make_shared<Estado>()) {
    estado_->abre = std::move(abre);
    estado_->configuracao = configuracao;
    estado_->aoInformar = std::move(aoInformar);
    estado_->aoFalhar = std::move(aoFalhar);
    // Started last, once the state is complete. The lambda holds its own shared pointer and not
    // this object, so a detached thread still has valid state.
    thread_ = std::thread([estado = estado_] { executar(estado); });
}

TrabalhadorFila::~TrabalhadorFila() {
    parar();
}

int TrabalhadorFila::passos() const {
    return estado_->passos.load();
}

void TrabalhadorFila::acordar() {
    {
        const std::lock_guard<std::mutex> trava(estado_->mutex);
        estado_->acordado = true;
    }
    estado_->sinal.notify_all();
}

void TrabalhadorFila::vigiar(std::vector<qint64> ids) {
    const std::lock_guard<std::mutex> trava(estado_->mutex);
    estado_->vigiados = std::move(ids);
}

void TrabalhadorFila::parar() {
    if (!thread_.joinable())
        return;
    bool terminou = false;
    {
        std::unique_lock<std::mutex> trava(estado_->mutex);
        // Set under the mutex, so the loop cannot test the flag, find it clear and then miss the
        // notification before it sleeps.
        estado_->parar = true;
        estado_->sinal.notify_all();
        terminou = estado_->sinal.wait_for(trava, std::chrono::milliseconds(kEsperaParadaMs),
                                           [&] { return estado_->terminou; });
    }
    if (terminou)
        thread_.join();
    else
        thread_.detach();
}

void TrabalhadorFila::executar(const std::shared_ptr<Estado>& estado) {
    Estado& e = *estado;
    std::unique_ptr<data::Connection> conexao;
    std::unique_ptr<RemetenteFila> remetente;
    while (!e.parar.load()) {
        qint64 espera = e.configuracao.intervaloMs;
        bool emPausa = false;
        try {
            if (!conexao) {
                conexao = e.abre();
                remetente = std::make_unique<RemetenteFila>(*conexao, e.configuracao.remetente, &e.parar);
            }
            remetente->enviarVencidos();
            if (e.parar.load())
                break;
            SituacaoFila situacao = situacaoFila(*conexao, e.configuracao.atrasoMs);
            std::vector<qint64> vigiados;
            {
                // Copied so that the query below runs without the mutex; acordar and vigiar never
                // wait for the database.
                const std::lock_guard<std::mutex> trava(e.mutex);
                vigiados = e.vigiados;
            }
            if (!vigiados.empty())
                situacao.vigiadosDevidos = devidosEntre(*conexao, vigiados);
            if (e.aoInformar && !e.parar.load())
                e.aoInformar(situacao);
            espera = remetente->esperaMs(e.configuracao.intervaloMs);
            emPausa = remetente->falhasSeguidas() > 0;
        } catch (const std::exception& erro) {
            if (e.aoFalhar && !e.parar.load())
                e.aoFalhar(QString::fromUtf8(erro.what()));
            // The database out of reach, or a statement refused: everything owed stays owed.
            // A connection that could not be opened is opened anew next time; one whose link
            // broke opens again by itself on its next statement.
            if (!conexao || !conexao->isOpen()) {
                // The sender holds a reference to the connection, so it has to go first.
                remetente.reset();
                conexao.reset();
            }
        }
        ++e.passos;
        std::unique_lock<std::mutex> trava(e.mutex);
        // A wake that arrived during the pass is still set here and ends the wait at once. During
        // a pause it is ignored, and cleared below, since the next pass looks at the queue anyway.
        e.sinal.wait_for(trava, std::chrono::milliseconds(espera),
                         [&] { return e.parar.load() || (e.acordado && !emPausa); });
        e.acordado = false;
    }
    // Both are released before terminou is set, so a stop that joins the thread returns with the
    // connection already let go.
    remetente.reset();
    conexao.reset();
    const std::lock_guard<std::mutex> trava(e.mutex);
    e.terminou = true;
    e.sinal.notify_all();
}

}  // namespace korva::traceability
