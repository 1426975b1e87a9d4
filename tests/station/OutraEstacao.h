#pragma once
// Another station's recording run, played on a connection of its own in the way the station's run
// goes: it takes what its statements take (run in order in one transaction), then ends, committed
// or rolled back. With `segurarMs` 0 it ends as soon as the screen's session is seen waiting for
// it (its statement holds `espera`), 10 s at most; otherwise it holds what it took that long.
#include "data/Connection.h"

#include <QDeadlineTimer>
#include <QStringList>
#include <QThread>
#include <QVariant>

#include <atomic>
#include <future>
#include <string>
#include <thread>

namespace korva::station::test {

class OutraEstacao {
  public:
    struct Roteiro {
        QStringList comandos;  // what the run takes and writes
        QString espera;        // a text of the statement the screen's session waits with
        bool gravar = true;    // commit at the end (else roll back)
        int segurarMs = 0;
    };

    OutraEstacao(const data::ConnectionSettings& banco, QVariant pidTela, Roteiro roteiro)
        : banco_(banco), pidTela_(std::move(pidTela)), roteiro_(std::move(roteiro)) {}
    ~OutraEstacao() { terminar(); }

    // Starts the run and returns once it holds what it takes.
    void comecar() {
        std::promise<void> segurando;
        auto pronto = segurando.get_future();
        fio_ = std::thread([this, segurando = std::move(segurando)]() mutable {
            bool avisado = false;
            try {
                data::Connection c;
                c.setSettings(banco_);
                c.open();
                data::Transaction run(c);
                for (const QString& comando : roteiro_.comandos)
                    c.execute(comando);
                data::Connection olho;  // watches the screen's session, a fresh look each time
                olho.setSettings(banco_);
                olho.open();
                segurando.set_value();
                avisado = true;
                const bool ateEsperarem = roteiro_.segurarMs == 0;
                const QDeadlineTimer prazo(ateEsperarem ? 10000 : roteiro_.segurarMs);
                while (!prazo.hasExpired() && !(esperada_ && ateEsperarem)) {
                    if (!esperada_)
                        esperada_ = olho.execute(QStringLiteral("SELECT count(*) FROM pg_stat_activity "
                                                                "WHERE pid = :PID AND state <> 'idle' "
                                                                "AND strpos(query, :ESPERA) > 0"),
                                                 {{QStringLiteral("PID"), pidTela_},
                                                  {QStringLiteral("ESPERA"), roteiro_.espera}})
                                        .rows[0][0]
                                        .toInt() > 0;
                    QThread::msleep(20);
                }
                if (roteiro_.gravar)
                    run.commit();
            } catch (const std::exception& e) {
                falha_ = e.what();
                if (!avisado)
                    segurando.set_value();
            }
        });
        pronto.wait();
    }
    void terminar() {
        if (fio_.joinable())
            fio_.join();
    }
    // Whether the screen's session was seen waiting while the run held on.
    bool esperada() const { return esperada_; }
    const std::string& falha() const { return falha_; }

  private:
    data::ConnectionSettings banco_;
    QVariant pidTela_;
    Roteiro roteiro_;
    std::thread fio_;
    std::atomic<bool> esperada_{false};
    std::string falha_;
};

}  // namespace korva::station::test
