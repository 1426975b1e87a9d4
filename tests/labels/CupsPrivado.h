#pragma once
// A private cupsd for the TSPRN route: listens on a unix socket in a temporary folder, has one
// raw printer with a file: device, set as the default destination, and points libcups at it
// (CUPS_SERVER). The scheduler writes a raw job to a file: device only through a filter, so the
// printer has a port monitor that copies the job unchanged; it also appends each job to a log,
// since the device file holds only the last job.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <sys/types.h>

namespace korva::labels::test {

class CupsPrivado {
  public:
    CupsPrivado();
    ~CupsPrivado();
    CupsPrivado(const CupsPrivado&) = delete;
    CupsPrivado& operator=(const CupsPrivado&) = delete;

    // Empty when the scheduler runs; otherwise why it does not.
    const QString& falha() const { return falha_; }

    // Waits (bounded) until the queue has no active job, then answers every job's bytes.
    QByteArray trabalhosConcluidos();
    int quantidadeTrabalhos();  // completed jobs

  private:
    bool esperarAtivos();

    QTemporaryDir dir_;
    pid_t pid_ = -1;
    QString falha_;
};

}  // namespace korva::labels::test
