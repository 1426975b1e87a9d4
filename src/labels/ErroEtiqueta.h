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

// The message of any exception the label code lets through, for wrapping it in another text.
QString textoDaFalha(const std::exception& e);

}  // namespace korva::labels
