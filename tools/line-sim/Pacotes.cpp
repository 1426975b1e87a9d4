/*
 * Turns one line of text into the bytes of a reader packet and writes them whole to a descriptor:
 * conteudoDaLinha picks the content, pacote frames it and escreverTudo sends it.
 */
#include "Pacotes.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace korva::linesim {

QByteArray conteudoDaLinha(const QString& linha, const QDate& hoje) {
    const QString texto = linha.trimmed();
    if (texto.isEmpty() || texto.startsWith(u'#'))
        return {};
    // Needs "@" and at least four characters: on 14/12/2026 "@0112A" gives "011214122026A", while
    // "@011" is sent as typed.
    if (texto.startsWith(u'@') && texto.size() >= 5) {
        const QString cracha = texto.mid(1, 4);
        const QString banda = texto.mid(5);
        return (cracha + hoje.toString(QStringLiteral("ddMMyyyy")) + banda).toLatin1();
    }
    return texto.toLatin1();
}

QByteArray pacote(const QByteArray& conteudo, const QByteArray& inicio, const QByteArray& fim) {
    return inicio + conteudo + fim;
}

bool escreverTudo(int fd, const QByteArray& bytes) {
    const char* resto = bytes.constData();
    qsizetype falta = bytes.size();
    while (falta > 0) {
        const ssize_t n = ::write(fd, resto, size_t(falta));
        if (n > 0) {
            resto += n;
            falta -= n;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Waits without a time limit; an interrupted poll just goes back to the write.
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, -1) < 0 && errno != EINTR)
                return false;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            if (n == 0)
                errno = EIO;  // took nothing and gave no reason
            return false;
        }
    }
    return true;
}

}  // namespace korva::linesim
