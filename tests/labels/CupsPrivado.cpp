/*
 * Runs a throwaway CUPS scheduler for the label tests. The constructor writes a server tree and
 * its configuration into the temporary folder, forks cupsd in the foreground and polls until the
 * default destination answers; when a step fails it leaves the reason in falha_ instead of
 * throwing, so callers check falha() first. The job readers go through esperarAtivos, which lets
 * the queue drain before the log or the job list is read. CUPS_SERVER is set for the whole
 * process, and the destructor stops the child that pid_ names.
 */
#include "CupsPrivado.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <cups/cups.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korva::labels::test {

namespace {

// True only when the whole text was accepted. Without permissions the file keeps the mode it was
// created with; an existing file is truncated.
bool gravar(const QString& caminho, const QByteArray& texto, QFile::Permissions permissoes = {}) {
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(texto) != texto.size())
        return false;
    f.close();
    return permissoes ? f.setPermissions(permissoes) : true;
}

const char* kCupsd = "/usr/sbin/cupsd";
const char* kDaemon = "/usr/lib/cups/daemon";  // cups-exec runs every filter

}  // namespace

CupsPrivado::CupsPrivado() {
    if (!dir_.isValid()) {
        falha_ = "pasta temporária não criada";
        return;
    }
    if (!QFile::exists(kCupsd) || !QDir(kDaemon).exists()) {
        falha_ = QStringLiteral("cupsd não instalado (%1, %2): instale cups-daemon").arg(kCupsd, kDaemon);
        return;
    }
    const QString d = dir_.path();
    // Filters run as the scheduler's user (lp): it must reach the folder and the monitor.
    ::chmod(QFile::encodeName(d).constData(), 0755);
    // The tree belongs to whoever runs the tests while filters run as lp, so saida is opened to
    // everyone below.
    for (const char* sub : {"spool", "cache", "state", "log", "ppd", "bin", "bin/monitor", "saida"})
        QDir(d).mkpath(sub);
    ::chmod(QFile::encodeName(d + "/saida").constData(), 0777);
    // ServerBin points at this bin so that the scheduler finds the copia monitor in it; the link
    // keeps the system's daemon helpers reachable from the same place.
    QFile::link(kDaemon, d + "/bin/daemon");
    const QByteArray raiz = QFile::encodeName(d);
    // CUPS passes the job's file to a filter as the sixth argument. The script appends that file
    // to the log, then sends the same bytes on to the device.
    bool ok = gravar(d + "/bin/monitor/copia",
                     "#!/bin/sh\ncat \"$6\" >> " + raiz + "/saida/trabalhos.log\nexec cat \"$6\"\n",
                     QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                         QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // The log exists from the start, so a read before the first job gives zero bytes and not the
    // missing-log text, whose length would spoil a caller's starting offset.
    ok = ok && gravar(d + "/saida/trabalhos.log", "",
                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup |
                          QFile::ReadOther | QFile::WriteOther);
    // FileDevice Yes is what lets a queue have a file: device; cupsd refuses such a URI otherwise.
    ok = ok && gravar(d + "/cups-files.conf",
                      "FileDevice Yes\nServerRoot " + raiz + "\nRequestRoot " + raiz + "/spool\nCacheDir " +
                          raiz + "/cache\nStateDir " + raiz + "/state\nServerBin " + raiz +
                          "/bin\nDataDir /usr/share/cups\n"
                          "AccessLog " +
                          raiz + "/log/access_log\nErrorLog " + raiz + "/log/error_log\nPageLog " + raiz +
                          "/log/page_log\nPrintcap " + raiz + "/printcap\nUser lp\nGroup lp\n");
    ok = ok && gravar(d + "/cupsd.conf", "Listen " + raiz +
                                             "/cups.sock\nLogLevel warn\nBrowsing No\n"
                                             "WebInterface No\nDefaultAuthType None\n"
                                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n");
    ok = ok && gravar(d + "/printers.conf",
                      "<DefaultPrinter etiquetas>\nInfo Etiquetas de teste\nDeviceURI file://" + raiz +
                          "/saida/etiqueta.prn\nPortMonitor copia\nState Idle\n"
                          "Accepting Yes\nShared No\n</DefaultPrinter>\n");
    if (!ok) {
        falha_ = "configuração do cupsd não gravada em " + d;
        return;
    }

    // The child becomes cupsd. If exec fails, _exit leaves without running the exit handlers
    // inherited from the test process, and the loop below sees the raw wait status 32512 (127 *
    // 256).
    pid_ = ::fork();
    if (pid_ == 0) {
        const QByteArray conf = raiz + "/cupsd.conf";
        const QByteArray files = raiz + "/cups-files.conf";
        ::execl(kCupsd, kCupsd, "-f", "-c", conf.constData(), "-s", files.constData(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (pid_ < 0) {
        falha_ = "fork do cupsd falhou";
        return;
    }
    const QByteArray socket = raiz + "/cups.sock";
    qputenv("CUPS_SERVER", socket);
    cupsSetServer(socket.constData());

    // Up when the default destination answers.
    const QDeadlineTimer prazo(10000);
    while (!prazo.hasExpired()) {
        int status = 0;
        // WNOHANG gives the pid only once the child has ended. That call also reaps it, so pid_
        // goes back to -1 and the destructor does not signal a number that may belong to another
        // process.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            QFile log(d + "/log/error_log");
            log.open(QIODevice::ReadOnly);
            falha_ = QStringLiteral("cupsd terminou ao iniciar (status %1): %2")
                         .arg(status)
                         .arg(QString::fromLocal8Bit(log.readAll().right(2000)));
            return;
        }
        // A null name asks for the default destination; a null answer means the scheduler is not
        // ready yet, and the loop tries again.
        if (cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr)) {
            cupsFreeDests(1, dest);
            return;
        }
        QThread::msleep(50);
    }
    // The child is still running here, so pid_ is kept for the destructor to end it.
    falha_ = QStringLiteral("cupsd não respondeu em 10 s: %1").arg(QString::fromUtf8(cupsLastErrorString()));
}

CupsPrivado::~CupsPrivado() {
    // The test matters: kill with -1 would signal every process the user may signal. Waiting
    // afterwards means cupsd is gone before dir_, destroyed after this body, removes its folder.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
}

bool CupsPrivado::esperarAtivos() {
    const QDeadlineTimer prazo(10000);
    while (!prazo.hasExpired()) {
        cups_job_t* jobs = nullptr;
        // A failed request gives -1, which does not count as an empty queue: the loop retries
        // until the deadline.
        const int ativos = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ACTIVE);
        cupsFreeJobs(ativos, jobs);
        if (ativos == 0)
            return true;
        QThread::msleep(50);
    }
    return false;
}

int CupsPrivado::quantidadeTrabalhos() {
    esperarAtivos();
    cups_job_t* jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_COMPLETED);
    int concluidos = 0;
    // CUPS lists cancelled and aborted jobs as completed too, so the state decides which ones
    // count.
    for (int i = 0; i < n; ++i)
        concluidos += jobs[i].state == IPP_JSTATE_COMPLETED ? 1 : 0;
    cupsFreeJobs(n, jobs);
    return concluidos;
}

QByteArray CupsPrivado::trabalhosConcluidos() {
    // The two marker texts make a comparison of bytes fail with a readable cause instead of an
    // empty value.
    if (!esperarAtivos())
        return "<trabalhos ainda ativos>";
    QFile log(dir_.filePath("saida/trabalhos.log"));
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray("<sem registro>");
}

}  // namespace korva::labels::test
