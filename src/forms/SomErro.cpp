/*
 * Plays the error sound in a separate player process and returns without waiting for it. The bip
 * function is the fallback, called at once when the file or player is unusable, or later from the
 * process's signals when playing fails.
 */
#include "SomErro.h"

#include "session/ConfiguracaoLocal.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace korva::forms {

QString caminhoPadraoSomErro() {
    return session::caminhoDaEstacao(
        "KORVA_SOM_ERRO", u"sons", u"erro",
        session::ConfiguracaoLocal::pastaDoUsuario() + QStringLiteral("/Erro.wav"));
}

// Checks just the 12-byte header: "RIFF", four size bytes that are not examined, then "WAVE" at
// offset 8. A shorter or unreadable file gives false.
bool ehArquivoWav(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray cabecalho = f.read(12);
    return cabecalho.size() == 12 && cabecalho.startsWith("RIFF") && cabecalho.mid(8, 4) == "WAVE";
}

SomErro::SomErro() : arquivo(caminhoPadraoSomErro()), bip(&QApplication::beep) {}

namespace {

// Callers are noexcept or run from the event loop, so an exception must stop here. An empty
// function means silence.
void bipar(const std::function<void()>& bip) noexcept {
    try {
        if (bip)
            bip();
    } catch (...) {
        // the operator reads the box all the same
    }
}

}  // namespace

void SomErro::tocar() const noexcept {
    try {
        const QString programa =
            tocador.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("aplay")) : tocador;
        if (!QFileInfo(arquivo).isFile() || !ehArquivoWav(arquivo) || programa.isEmpty()) {
            bipar(bip);
            return;
        }
        // Owned by the application, so a player still running at exit is not left behind; it
        // goes away by itself when it ends.
        auto* processo = new QProcess(QCoreApplication::instance());
        processo->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        processo->setStandardOutputFile(QProcess::nullDevice());
        // The handlers copy bip instead of capturing this, because the SomErro may be destroyed
        // while the sound still plays. They are connected before start(), so an early failure is
        // not missed.
        QObject::connect(processo, &QProcess::finished, processo,
                         [processo, bip = bip](int codigo, QProcess::ExitStatus estado) {
                             if (estado != QProcess::NormalExit || codigo != 0)
                                 bipar(bip);
                             processo->deleteLater();
                         });
        QObject::connect(processo, &QProcess::errorOccurred, processo,
                         [processo, bip = bip](QProcess::ProcessError erro) {
                             // A crash raises both errorOccurred and finished; returning here
                             // avoids a second beep. A failed start never reaches finished, so
                             // this handler must beep and delete the process itself.
                             if (erro != QProcess::FailedToStart)
                                 return;  // the others end in finished
                             bipar(bip);
                             processo->deleteLater();
                         });
        processo->start(programa, {QStringLiteral("-q"), arquivo});
    } catch (...) {
        bipar(bip);
    }
}

}  // namespace korva::forms
