#include "MapaPortas.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace korva::labels {

namespace {

// The value without a trailing comment: "#" or ";" at the start of the value or after a blank
// starts one ("COM1=/dev/ttyUSB0   # leitor"); inside a name ("/tmp/a#1") it is part of it.
QString semComentario(const QString& valor) {
    for (qsizetype i = 0; i < valor.size(); ++i) {
        if ((valor[i] == u'#' || valor[i] == u';') && (i == 0 || valor[i - 1].isSpace()))
            return valor.left(i).trimmed();
    }
    return valor.trimmed();
}

}  // namespace

MapaPortas MapaPortas::doArquivo(const QString& caminho) {
    MapaPortas mapa;
    QFile file(caminho);
    if (caminho.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return mapa;
    while (!file.atEnd()) {
        const QString linha = QString::fromUtf8(file.readLine()).trimmed();
        if (linha.isEmpty() || linha.startsWith(u'#') || linha.startsWith(u';') || linha.startsWith(u'['))
            continue;
        const qsizetype igual = linha.indexOf(u'=');
        if (igual <= 0)
            continue;
        const QString nome = linha.left(igual).trimmed().toUpper();
        const QString caminhoDispositivo = semComentario(linha.mid(igual + 1));
        if (!nome.isEmpty() && !caminhoDispositivo.isEmpty())
            mapa.nomes_.insert(nome, caminhoDispositivo);
    }
    return mapa;
}

QString MapaPortas::arquivoDaEstacao() {
    const QString doAmbiente = qEnvironmentVariable("KORVA_PORTAS");
    if (!doAmbiente.isEmpty())
        return doAmbiente;
    const QString doUsuario = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                              QStringLiteral("/korva/portas.ini");
    if (QFileInfo::exists(doUsuario))
        return doUsuario;
    return QStringLiteral("/etc/korva/portas.ini");
}

MapaPortas MapaPortas::daEstacao() {
    return doArquivo(arquivoDaEstacao());
}

QString MapaPortas::dispositivo(const QString& porta) const {
    const QString nome = porta.trimmed().toUpper();
    if (const auto it = nomes_.constFind(nome); it != nomes_.constEnd())
        return *it;
    if (nome == QLatin1String("PRN"))
        return dispositivo(QStringLiteral("LPT1"));
    static const QRegularExpression numerada(QStringLiteral("^(LPT|COM)([1-9][0-9]?)$"));
    const QRegularExpressionMatch m = numerada.match(nome);
    if (m.hasMatch()) {
        const int indice = m.captured(2).toInt() - 1;
        return m.captured(1) == QLatin1String("LPT") ? QStringLiteral("/dev/usb/lp%1").arg(indice)
                                                     : QStringLiteral("/dev/ttyS%1").arg(indice);
    }
    return porta;
}

}  // namespace korva::labels
