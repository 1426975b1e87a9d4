/*
 * Stores and reads back the port name that the graphics upload uses, as a single prefixed line in
 * the workstation's code page. Reading strips the line end, decodes the bytes and then cuts off
 * the prefix.
 */
#include "PortaGraficos.h"

#include "CodePage.h"
#include "ErroEtiqueta.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace korva::labels {

QString arquivoPortaGraficos() {
    return QDir::current().filePath(QStringLiteral("PORT.INI"));
}

QString portaDaLinha(const QString& linha) {
    // Skips the 7 characters of "[PORTA]"; in "[PORTA] COM1" the rest is " COM1", trimmed to
    // "COM1".
    return linha.mid(7).trimmed();
}

QString lerPortaGraficos(const QString& arquivo) {
    QFile file(arquivo);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray linha = file.readLine();
    while (linha.endsWith('\n') || linha.endsWith('\r'))
        linha.chop(1);
    return portaDaLinha(deCodePage(linha));
}

void gravarPortaGraficos(const QString& arquivo, const QString& porta) {
    // Written aside and renamed over the old file, so a failed save leaves the old port.
    QSaveFile file(arquivo);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(paraCodePage(QStringLiteral("[PORTA] ") + porta)) < 0 || !file.commit())
        throw ErroEtiqueta(QStringLiteral("%1: %2").arg(arquivo, file.errorString()));
}

}  // namespace korva::labels
