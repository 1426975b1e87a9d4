#pragma once
// The sender of the traceability queue (FilaIntegracao.h), on one database connection of its
// own: each send in a transaction of its own that holds the queue row (FOR UPDATE SKIP LOCKED)
// while the service is asked, so any number of senders never send one twice at the same moment.
//
// After a failure the sender pauses before its next attempt, the pause doubling from the first
// to the longest while the failures go on (the failed send is due again after the same pause);
// no send, however due, is attempted before the pause is over, and the first delivery ends it. A
// send is owed until it is delivered: nothing gives up.

#include "ClientesHttp.h"

#include <atomic>
#include <chrono>

namespace korva::data {
class Connection;
}

namespace korva::traceability {

struct ConfiguracaoRemetente {
    PrazosHttp prazos = ClienteHttpClassico::kPrazos;
    qint64 primeiraPausaMs = 1000;
    qint64 maiorPausaMs = 5 * 60 * 1000;
    bool operator==(const ConfiguracaoRemetente&) const = default;
};

class RemetenteFila {
  public:
    RemetenteFila(data::Connection& conexao, const ConfiguracaoRemetente& configuracao,
                  const std::atomic<bool>* parar = nullptr);

    struct Passo {
        int entregues = 0;
        int falhas = 0;
    };
    // Sends what is due, oldest first, until nothing is due, an attempt fails or the stop flag is
    // set; nothing while the pause after failures lasts. A database failure raises (the send
    // under way stays owed).
    Passo enviarVencidos();

    // How long to wait before the next pass: what is left of the pause after failures, else until
    // the next send falls due; at most `maximo`.
    qint64 esperaMs(qint64 maximo);
    int falhasSeguidas() const { return falhasSeguidas_; }
    qint64 pausaMs() const;
    // What is left of the pause after failures (0: none, or it is over).
    qint64 restoDaPausaMs() const;

  private:
    // One send in a transaction of its own; false when nothing was due.
    bool enviarUm(Passo& passo);

    data::Connection& conexao_;
    ConfiguracaoRemetente configuracao_;
    const std::atomic<bool>* parar_;
    int falhasSeguidas_ = 0;
    // The end of the pause after the last failure: one pause after that attempt ended (the failed
    // send is due again by then).
    std::chrono::steady_clock::time_point fimDaPausa_;
    bool nadaTomado_ = false;  // the last pass found nothing it could take
    static constexpr qint64 kEsperaOcupadoMs = 100;
};

}  // namespace korva::traceability
