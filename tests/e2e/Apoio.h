#pragma once
// What the end-to-end tests share: texts printed as text in failure messages, waiting on a
// condition while the test's own events run, and reading a printer file.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QThread>

#include <functional>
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
// A notice closes by itself after 2.8 s; the next packet waits until it has.
inline constexpr int kAvisoMs = 3300;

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

}  // namespace korva::e2e
