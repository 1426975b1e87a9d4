#pragma once
// A printer device the test controls: a FIFO where the station's port map points. Nobody reading
// it is a printer that is not there; its pipe filled is a printer that stopped taking bytes;
// voltar() is the printer back, taking everything until pararLeitura().

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korva::test {

class ImpressoraFifo {
  public:
    ImpressoraFifo() = default;
    ~ImpressoraFifo() {
        pararLeitura();
        if (leitura_ >= 0)
            ::close(leitura_);
    }
    ImpressoraFifo(const ImpressoraFifo&) = delete;
    ImpressoraFifo& operator=(const ImpressoraFifo&) = delete;

    // Makes the FIFO; false when it could not.
    bool criar(const QString& caminho) {
        caminho_ = caminho;
        return ::mkfifo(QFile::encodeName(caminho_).constData(), 0600) == 0;
    }
    const QString& caminho() const { return caminho_; }

    // A reader that takes nothing: the printer is there, its buffer not drained.
    bool abrirLeitura() {
        leitura_ = ::open(QFile::encodeName(caminho_).constData(), O_RDONLY | O_NONBLOCK);
        return leitura_ >= 0;
    }
    // What the printer had not taken yet: the pipe filled by a writer of the test's own.
    bool encherBuffer() {
        const int fd = ::open(QFile::encodeName(caminho_).constData(), O_WRONLY | O_NONBLOCK);
        if (fd < 0)
            return false;
        const QByteArray bloco(4096, '#');
        while (::write(fd, bloco.constData(), size_t(bloco.size())) > 0) {
        }
        ::close(fd);
        return true;
    }
    // The printer is back: everything written to it is taken, until pararLeitura().
    void voltar() {
        if (leitura_ < 0)
            abrirLeitura();
        lendo_ = true;
        leitor_ = std::thread([this] {
            char bloco[4096];
            for (;;) {
                const ssize_t n = ::read(leitura_, bloco, sizeof bloco);
                if (n > 0)
                    recebido_.append(bloco, n);
                else if (!lendo_)
                    return;
                else
                    ::usleep(2000);
            }
        });
    }
    // Everything taken since the printer came back.
    QByteArray pararLeitura() {
        lendo_ = false;
        if (leitor_.joinable())
            leitor_.join();
        return recebido_;
    }

  private:
    QString caminho_;
    int leitura_ = -1;
    std::atomic<bool> lendo_ = false;
    std::thread leitor_;
    QByteArray recebido_;
};

}  // namespace korva::test
