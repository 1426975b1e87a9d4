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

#include <functional>
#include <memory>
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
    // A pass that could not reach the queue (the database out of reach, the session set-up or a
    // statement refused), with the error's text, on the sender's thread.
    using AoFalhar = std::function<void(const QString&)>;

    using Configuracao = ConfiguracaoFila;

    TrabalhadorFila(AbreConexao abre, const Configuracao& configuracao, AoInformar aoInformar = {},
                    AoFalhar aoFalhar = {});
    ~TrabalhadorFila();
    TrabalhadorFila(const TrabalhadorFila&) = delete;
    TrabalhadorFila& operator=(const TrabalhadorFila&) = delete;

    // A send was just written: look now (unless pausing after failures).
    void acordar();
    // The sends whose delivery each report counts (SituacaoFila::vigiadosDevidos), in place of
    // those watched before.
    void vigiar(std::vector<qint64> ids);
    // Cuts a send under way short (it stays owed, nothing written of it) and waits for the thread
    // to end, kEsperaParadaMs at most: a thread held by a database that does not answer is left to
    // end by itself (it reports nothing more and touches nothing of this object). Called by the
    // destructor.
    void parar();
    static constexpr int kEsperaParadaMs = 3000;

    // Passes made so far (each: what was due sent, the state reported), for tests that wait for one.
    int passos() const;

  private:
    // What the thread works with: shared with it, so that a thread left to end by itself outlives
    // this object safely.
    struct Estado;
    static void executar(const std::shared_ptr<Estado>& estado);

    std::shared_ptr<Estado> estado_;
    std::thread thread_;
};

}  // namespace korva::traceability
