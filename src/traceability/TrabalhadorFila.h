#pragma once
// The traceability queue's sender on a thread of its own, with a database connection of its own:
// started by the classification screen when it opens and stopped when it closes, and run alone by
// korva-rastreio. It sends what is due (RemetenteFila), reports the queue's state, and sleeps
// until woken (a recording just wrote a send), until the next send falls due, or for the
// interval at most (another station's sends, the state report). While it pauses after failures
// neither a wake nor the interval cuts the pause short (a pass within it only reports): a line
// recording every few seconds must not turn the pause into an attempt per half, nor a pause
// longer than the interval into an attempt per interval.

#include "AjustesFila.h"
#include "FilaIntegracao.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace korva::data {
class Connection;
}

namespace korva::traceability {

class TrabalhadorFila {
  public:
    // Opens the sender's connection, with whatever session set-up its statements need; called
    // on the sender's thread, again after a failure to open.
    using AbreConexao = std::function<std::unique_ptr<data::Connection>()>;
    // The queue's state after each pass, on the sender's thread.
    using AoInformar = std::function<void(const SituacaoFila&)>;

    using Configuracao = ConfiguracaoFila;

    TrabalhadorFila(AbreConexao abre, const Configuracao& configuracao, AoInformar aoInformar = {});
    ~TrabalhadorFila();
    TrabalhadorFila(const TrabalhadorFila&) = delete;
    TrabalhadorFila& operator=(const TrabalhadorFila&) = delete;

    // A send was just written: look now (unless pausing after failures).
    void acordar();
    // Cuts a send under way short (it stays owed, nothing written of it) and waits for the
    // thread. Called by the destructor.
    void parar();

    // Passes made so far (each: what was due sent, the state reported), for tests that wait for one.
    int passos() const { return passos_.load(); }

  private:
    void executar();

    AbreConexao abre_;
    Configuracao configuracao_;
    AoInformar aoInformar_;
    std::mutex mutex_;
    std::condition_variable sinal_;
    bool acordado_ = false;
    std::atomic<bool> parar_{false};
    std::atomic<int> passos_{0};
    std::thread thread_;
};

}  // namespace korva::traceability
