#pragma once
// A failure of label printing: the Portuguese text the operator sees. what() is that text in
// UTF-8, so callers that show std::exception::what() need nothing more.

#include <QString>

#include <stdexcept>

namespace korva::labels {

class ErroEtiqueta : public std::runtime_error {
  public:
    explicit ErroEtiqueta(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}

    const QString& message() const { return message_; }

  private:
    QString message_;
};

// A printer port that did not take its job within the station's time limit ([impressoras]
// tempo_limite_ms of korva.conf): out of paper, offline, unplugged or holding its flow control.
// The port has been closed; the job may have reached the printer in part.
class ImpressoraSemResposta : public ErroEtiqueta {
  public:
    ImpressoraSemResposta(const QString& porta, int tempoLimiteMs);

    const QString& porta() const { return porta_; }

  private:
    QString porta_;
};

// The message of any exception the label code lets through, for wrapping it in another text.
QString textoDaFalha(const std::exception& e);

}  // namespace korva::labels
