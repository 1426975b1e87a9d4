#pragma once
// Failures of the traceability client. The text is what the integration log and the operator
// see, in the system's own words.

#include <QString>

#include <exception>
#include <stdexcept>

namespace korva::traceability {

class ErroEcoTrace : public std::runtime_error {
  public:
    explicit ErroEcoTrace(const QString& mensagem);
    const QString& mensagem() const { return mensagem_; }

  private:
    QString mensagem_;
};

// A JSON text that does not read, or a member that is not there.
class ErroJson : public ErroEcoTrace {
  public:
    using ErroEcoTrace::ErroEcoTrace;
};

// The message of any failure, as the log and the operator see it (database errors give the
// server's text).
QString mensagemDe(const std::exception& erro);

}  // namespace korva::traceability
