#include "SomErro.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace korva::forms {

QString caminhoPadraoSomErro() {
    const QString doAmbiente = qEnvironmentVariable("KORVA_SOM_ERRO");
    if (!doAmbiente.isEmpty())
        return doAmbiente;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/korva/Erro.wav");
}

bool reproduzirComAplay(const QString& arquivo) {
    const QString aplay = QStandardPaths::findExecutable(QStringLiteral("aplay"));
    if (aplay.isEmpty())
        return false;
    return QProcess::startDetached(aplay, {QStringLiteral("-q"), arquivo});
}

SomErro::SomErro()
    : arquivo(caminhoPadraoSomErro()), reproduzir(reproduzirComAplay), bip(&QApplication::beep) {}

void SomErro::tocar() const noexcept {
    try {
        if (QFileInfo(arquivo).isFile() && reproduzir && reproduzir(arquivo))
            return;
        if (bip)
            bip();
    } catch (...) {
        // the operator reads the box all the same
    }
}

}  // namespace korva::forms
