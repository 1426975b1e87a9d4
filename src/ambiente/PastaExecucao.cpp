/*
 * Picks a per-user path under the temporary folder, creates it when missing, checks through one
 * open descriptor that it is this user's private folder, and only then exports it as
 * XDG_RUNTIME_DIR.
 */
#include "PastaExecucao.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace korva::ambiente {

QByteArray prepararPastaExecucao() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return {};
    QByteArray base = qgetenv("TMPDIR");
    // "/tmp//" becomes "/tmp"; a lone "/" stays.
    while (base.size() > 1 && base.endsWith('/'))
        base.chop(1);
    if (base.isEmpty())
        base = "/tmp";
    const uid_t eu = ::geteuid();
    const QByteArray pasta = base + "/korva-runtime-" + QByteArray::number(eu);
    // EEXIST is let through: the folder may be left from an earlier run, and the checks below
    // decide.
    if (::mkdir(pasta.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    // Looked at through a descriptor that refuses a link, so what is checked is what is narrowed.
    const int fd = ::open(pasta.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat st {};
    const bool minha = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == eu &&
                       ((st.st_mode & 07777) == 0700 || ::fchmod(fd, 0700) == 0);
    ::close(fd);
    if (!minha)
        return {};
    qputenv("XDG_RUNTIME_DIR", pasta);
    return pasta;
}

}  // namespace korva::ambiente
