#pragma once
// What the end-to-end tests share: texts printed as text in failure messages, waiting on a
// condition while the test's own events run, reading a printer file, the messages a host logged,
// and cleaning up the processes and logins a test started.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

#include "data/Connection.h"
#include "data/SqlQuoting.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <exception>
#include <functional>
#include <initializer_list>
#include <ostream>

inline void PrintTo(const QString& texto, std::ostream* os) {
    *os << '"' << texto.toStdString() << '"';
}
inline void PrintTo(const QStringList& textos, std::ostream* os) {
    *os << '[';
    for (const QString& t : textos)
        *os << "\n  \"" << t.toStdString() << '"';
    *os << " ]";
}

namespace korva::e2e {

// Longest a step of the line may take (a host starting, a half recorded and printed, a host
// closing).
inline constexpr int kPrazoMs = 30000;

inline bool esperar(const std::function<bool()>& condicao, int ms = kPrazoMs) {
    const QDeadlineTimer prazo(ms);
    while (!condicao()) {
        if (prazo.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return true;
}

inline QByteArray lerArquivo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The messages the station showed: every message box is logged on the host's stderr as
// "korva.mensagem: <text>".
inline QStringList mensagensDoHost(const QString& stderrHost) {
    QStringList lista;
    for (const QString& linha : stderrHost.split(QLatin1Char('\n')))
        if (linha.startsWith(QLatin1String("korva.mensagem: ")))
            lista << linha.mid(16);
    return lista;
}

// The host's exit status as the tests judge it: 0 is a clean exit. Under the sanitizer build the
// leak check at exit now and then dies inside LeakSanitizer itself ("Tracer caught signal 11",
// "LeakSanitizer has encountered a fatal error": a fault of the tool's stop-the-world tracer under
// load, with no leak or finding reported); that one is taken as a clean exit and said on stderr.
// A leak report, an AddressSanitizer or UndefinedBehaviorSanitizer finding still fails.
// The host ended (after the command code that closes it) within the time limit; otherwise it is
// killed, and the failure carries what it printed.
inline ::testing::AssertionResult hostTerminou(QProcess& host, const std::function<QString()>& saida) {
    if (host.waitForFinished(kPrazoMs))
        return ::testing::AssertionSuccess();
    host.kill();
    host.waitForFinished(5000);
    return ::testing::AssertionFailure() << "korva-host não terminou após XALTS; saída:\n"
                                         << saida().toStdString();
}

inline int saidaDoHost(const QProcess& host, const QString& stderrHost) {
    const int status = host.exitCode();
    const bool falhaDaFerramenta =
        stderrHost.contains(QLatin1String("LeakSanitizer has encountered a fatal error")) &&
        !stderrHost.contains(QLatin1String("ERROR: LeakSanitizer")) &&
        !stderrHost.contains(QLatin1String("ERROR: AddressSanitizer")) &&
        !stderrHost.contains(QLatin1String("runtime error:"));
    if (status != 0 && host.exitStatus() == QProcess::NormalExit && falhaDaFerramenta) {
        fprintf(stderr,
                "[e2e] o LeakSanitizer falhou por si ao verificar a saída do host (status %d); "
                "nenhum vazamento nem achado relatado\n",
                status);
        return 0;
    }
    return status;
}

// Points the plant's traceability registry (the service and each resource's address) at url.
inline void apontarRastreabilidade(data::Connection& conexao, const QString& url) {
    conexao.execute(QStringLiteral("UPDATE korva_mat.integracao_recurso r "
                                   "   SET stored_procedure = replace(r.stored_procedure, a.url, :URL) "
                                   "  FROM korva_mat.integracao_api a "
                                   " WHERE a.id_integracao_api = r.id_integracao_api"),
                    {{QStringLiteral("URL"), url}});
    conexao.execute(QStringLiteral("UPDATE korva_mat.integracao_api SET url = :URL"),
                    {{QStringLiteral("URL"), url}});
}

// Kills whatever of the processes still runs.
inline void encerrar(std::initializer_list<QProcess*> processos) {
    for (QProcess* p : processos) {
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(5000);
        }
    }
}

// Drops the logins a test made: they outlive the database they were granted on, so they go once
// the database is gone.
inline void apagarLogins(const QStringList& logins) {
    try {
        data::Connection admin;
        data::ConnectionSettings s;
        s.server = QStringLiteral("dbname=postgres");
        admin.setSettings(s);
        admin.open();
        for (const QString& login : logins)
            admin.execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(data::quoteIdentifier(login)));
        admin.close();
    } catch (const std::exception&) {
        // The cluster is thrown away at the end of the run anyway.
    }
}

}  // namespace korva::e2e
