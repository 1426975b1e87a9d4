#include "CanalPorta.h"

#include "CodePage.h"
#include "ErroEtiqueta.h"
#include "TrabalhoCups.h"

#include "session/ConfiguracaoLocal.h"

#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <ctime>

namespace korva::labels {

namespace {

using Relogio = std::chrono::steady_clock;

// How often a FIFO with no reader is tried again, and a device that says it is ready but takes
// nothing (the parallel port driver cannot be polled) or a serial line still sending is looked at.
constexpr long long kPassoNs = 10'000'000;

[[noreturn]] void falhaDoSistema(const QString& dispositivo, int erro) {
    throw ErroEtiqueta(
        QStringLiteral("%1: %2").arg(dispositivo, QString::fromLocal8Bit(std::strerror(erro))));
}

timespec duracao(long long ns) {
    return timespec{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

long long decorridoNs(Relogio::time_point desde) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Relogio::now() - desde).count();
}

// A pipe whose reader went away raises SIGPIPE, which would end the process (the host's): it is
// held back for this thread while a write runs, so the write fails with EPIPE instead, and a
// SIGPIPE it caused is taken off again.
class SemSigpipe {
  public:
    SemSigpipe() {
        sigemptyset(&sigpipe_);
        sigaddset(&sigpipe_, SIGPIPE);
        sigset_t pendentes;
        sigpending(&pendentes);
        jaPendente_ = sigismember(&pendentes, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &sigpipe_, &antes_);
    }
    ~SemSigpipe() {
        if (!jaPendente_) {
            sigset_t pendentes;
            sigpending(&pendentes);
            if (sigismember(&pendentes, SIGPIPE) == 1) {
                const timespec agora{0, 0};
                while (sigtimedwait(&sigpipe_, nullptr, &agora) < 0 && errno == EINTR) {
                }
            }
        }
        pthread_sigmask(SIG_SETMASK, &antes_, nullptr);
    }
    SemSigpipe(const SemSigpipe&) = delete;
    SemSigpipe& operator=(const SemSigpipe&) = delete;

  private:
    sigset_t sigpipe_;
    sigset_t antes_;
    bool jaPendente_ = false;
};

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
    tempoLimiteMs_ = session::tempoLimiteImpressoraMs();
    restanteNs_ = static_cast<long long>(tempoLimiteMs_) * 1'000'000;
    abrirDispositivo();
}

void CanalPorta::abrirDispositivo() {
    const QByteArray caminho = QFile::encodeName(dispositivo_);
    // A file is created or emptied; a device must exist (nothing is ever created under /dev).
    const bool ehDispositivo = dispositivo_.startsWith(QLatin1String("/dev/"));
    // Never blocking: a serial line without carrier, or a FIFO with no reader, would otherwise hold
    // the station in open() itself. The device stays non-blocking for the writes.
    const int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK | (ehDispositivo ? 0 : O_CREAT | O_TRUNC);
    struct stat info {};
    const bool fifo = ::stat(caminho.constData(), &info) == 0 && S_ISFIFO(info.st_mode);
    for (;;) {
        const int fd = ::open(caminho.constData(), flags, 0664);
        if (fd >= 0) {
            fd_ = fd;
            return;
        }
        if (errno == EINTR)
            continue;
        // A FIFO's reader (a print server) may be a moment late.
        if (errno == ENXIO && fifo) {
            if (!pausar())
                semResposta();
            continue;
        }
        falhaDoSistema(dispositivo_, errno);
    }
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
    SemSigpipe semSigpipe;
    qsizetype feito = 0;
    bool prontoSemAceitar = false;  // the last wait said "ready" and the device still took nothing
    while (feito < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.constData() + feito, size_t(bytes.size() - feito));
        if (n > 0) {
            feito += n;
            prontoSemAceitar = false;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            falhaDoSistema(dispositivo_, errno);
        if ((prontoSemAceitar && !pausar()) || !esperarDispositivo())
            semResposta();
        prontoSemAceitar = true;
    }
}

bool CanalPorta::esperarDispositivo() {
    pollfd p{fd_, POLLOUT, 0};
    while (restanteNs_ > 0) {
        const timespec prazo = duracao(restanteNs_);
        const Relogio::time_point inicio = Relogio::now();
        const int r = ::ppoll(&p, 1, &prazo, nullptr);
        restanteNs_ -= decorridoNs(inicio);
        if (r > 0)
            return true;  // writable, or an error the next write reports
        if (r == 0)
            break;
        if (errno != EINTR)
            falhaDoSistema(dispositivo_, errno);
    }
    restanteNs_ = 0;
    return false;
}

bool CanalPorta::pausar() {
    if (restanteNs_ <= 0)
        return false;
    const timespec passo = duracao(std::min(restanteNs_, kPassoNs));
    const Relogio::time_point inicio = Relogio::now();
    ::ppoll(nullptr, 0, &passo, nullptr);
    restanteNs_ -= decorridoNs(inicio);
    return true;
}

void CanalPorta::esperarEsvaziar() {
    // close() on a serial line waits for its queued bytes, up to 30 s by the driver's default,
    // and a line held by flow control never sends them.
    if (!::isatty(fd_))
        return;
    int naFila = 0;
    while (::ioctl(fd_, TIOCOUTQ, &naFila) == 0 && naFila > 0) {
        if (!pausar())
            semResposta();
    }
}

void CanalPorta::semResposta() {
    if (fd_ >= 0) {
        const int fd = fd_;
        fd_ = -1;
        if (::isatty(fd))
            ::tcflush(fd, TCOFLUSH);
        ::close(fd);
    }
    throw ImpressoraSemResposta(porta_, tempoLimiteMs_);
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
    esperarEsvaziar();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR)
        falhaDoSistema(dispositivo_, errno);
}

}  // namespace korva::labels
