#pragma once
// An environment variable set for the life of the object, then put back as it was (or unset).

#include <QByteArray>
#include <QtGlobal>

#include <optional>

namespace korva::test {

class VariavelTemporaria {
  public:
    VariavelTemporaria(const char* nome, const QByteArray& valor) : nome_(nome) {
        if (qEnvironmentVariableIsSet(nome_))
            antes_ = qgetenv(nome_);
        qputenv(nome_, valor);
    }
    ~VariavelTemporaria() {
        if (antes_)
            qputenv(nome_, *antes_);
        else
            qunsetenv(nome_);
    }
    VariavelTemporaria(const VariavelTemporaria&) = delete;
    VariavelTemporaria& operator=(const VariavelTemporaria&) = delete;

  private:
    const char* nome_;
    std::optional<QByteArray> antes_;
};

}  // namespace korva::test
