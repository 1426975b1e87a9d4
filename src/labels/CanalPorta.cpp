#include "CanalPorta.h"

#include "CodePage.h"
#include "ErroEtiqueta.h"
#include "TrabalhoCups.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace korva::labels {

namespace {

[[noreturn]] void falhaDoSistema(const QString& dispositivo, int erro) {
    throw ErroEtiqueta(
        QStringLiteral("%1: %2").arg(dispositivo, QString::fromLocal8Bit(std::strerror(erro))));
}

}  // namespace

CanalPorta::CanalPorta() = default;

CanalPorta::~CanalPorta() {
    try {
        fechar();
    } catch (...) {
        // already failing or closing for good: the caller has had its answer
    }
}

bool CanalPorta::ehSpooler(const QString& porta) {
    return porta.trimmed().compare(QLatin1String("TSPRN"), Qt::CaseInsensitive) == 0;
}

void CanalPorta::abrir(const QString& porta, Codificacao codificacao) {
    abrir(porta, codificacao, MapaPortas::daEstacao());
}

void CanalPorta::abrir(const QString& porta, Codificacao codificacao, const MapaPortas& mapa) {
    fechar();
    porta_ = porta;
    codificacao_ = codificacao;
    if (ehSpooler(porta)) {
        trabalho_ = std::make_unique<TrabalhoCups>(QStringLiteral("Etiqueta %1").arg(porta.trimmed()));
        return;
    }
    dispositivo_ = mapa.dispositivo(porta);
    const QByteArray caminho = QFile::encodeName(dispositivo_);
    // A file is created or emptied; a device must exist (nothing is ever created under /dev).
    const bool ehDispositivo = dispositivo_.startsWith(QLatin1String("/dev/"));
    const int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | (ehDispositivo ? 0 : O_CREAT | O_TRUNC);
    // O_NONBLOCK only for the open itself: a serial line without carrier would otherwise hold
    // the station there. Writes block until the device takes the bytes.
    int fd;
    do {
        fd = ::open(caminho.constData(), flags | O_NONBLOCK, 0664);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        falhaDoSistema(dispositivo_, errno);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = fd;
}

bool CanalPorta::aberto() const {
    return fd_ >= 0 || trabalho_;
}

QByteArray CanalPorta::codificar(const QString& texto) const {
    return codificacao_ == Codificacao::Utf8 ? texto.toUtf8() : paraCodePage(texto);
}

void CanalPorta::escrever(const QString& texto) {
    escreverBytes(codificar(texto));
}

void CanalPorta::escreverLinha(const QString& texto) {
    escreverBytes(codificar(texto) + QByteArrayLiteral("\r\n"));
}

void CanalPorta::escreverBytes(const QByteArray& bytes) {
    if (trabalho_) {
        trabalho_->escrever(bytes);
        return;
    }
    if (fd_ < 0)
        throw ErroEtiqueta(QStringLiteral("A porta %1 não está aberta.").arg(porta_));
    qsizetype feito = 0;
    while (feito < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.constData() + feito, size_t(bytes.size() - feito));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            falhaDoSistema(dispositivo_, errno);
        feito += n;
    }
}

void CanalPorta::descarregar() {
    // Device writes are unbuffered here; a print job's data leaves with every write.
}

void CanalPorta::fechar() {
    if (trabalho_) {
        std::unique_ptr<TrabalhoCups> trabalho = std::move(trabalho_);
        trabalho->finalizar();
        return;
    }
    if (fd_ < 0)
        return;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR)
        falhaDoSistema(dispositivo_, errno);
}

}  // namespace korva::labels
