#pragma once
// A raw print job on the CUPS default destination (the TSPRN route): creating it starts the job,
// the bytes written go to the printer unchanged, finish() releases it to the spooler. A job not
// finished is cancelled when the object goes, so a failed label leaves nothing half-printed in
// the queue.

#include <QByteArray>
#include <QString>

namespace korva::labels {

class TrabalhoCups {
  public:
    // Throws ErroEtiqueta with the spooler's message when there is no default destination or the
    // job cannot be started.
    explicit TrabalhoCups(const QString& titulo);
    ~TrabalhoCups();
    TrabalhoCups(const TrabalhoCups&) = delete;
    TrabalhoCups& operator=(const TrabalhoCups&) = delete;

    void escrever(const QByteArray& bytes);
    void finalizar();

    const QString& destino() const { return destino_; }
    int id() const { return id_; }

  private:
    QString destino_;
    int id_ = 0;
    bool aberto_ = false;
};

}  // namespace korva::labels
