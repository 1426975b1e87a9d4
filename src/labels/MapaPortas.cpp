/*
 * Builds the port table of a workstation from its files and resolves port names against it. The
 * com methods lay one source over another on a copy, so the last layer given wins. Keys are
 * upper-cased on the way in and dispositivo upper-cases the name it looks up; the two must stay
 * alike or lookups miss.
 */
#include "MapaPortas.h"

#include "session/ConfiguracaoLocal.h"

#include <QFile>
#include <QRegularExpression>

namespace korva::labels {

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
        // Skips lines without "=" (-1) and lines with nothing before it (0).
        if (igual <= 0)
            continue;
        const QString nome = linha.left(igual).trimmed().toUpper();
        const QString caminhoDispositivo = session::semComentario(linha.mid(igual + 1));
        // A name repeated further down replaces the earlier one, but a repeat with an empty path
        // is skipped and leaves the earlier one standing.
        if (!nome.isEmpty() && !caminhoDispositivo.isEmpty())
            mapa.nomes_.insert(nome, caminhoDispositivo);
    }
    return mapa;
}

MapaPortas MapaPortas::daEstacao() {
    return daEstacao(session::ConfiguracaoLocal::pastaDoSistema(),
                     session::ConfiguracaoLocal::pastaDoUsuario());
}

MapaPortas MapaPortas::daEstacao(const QString& pastaDoSistema, const QString& pastaDoUsuario) {
    const QString soDesteArquivo = qEnvironmentVariable("KORVA_PORTAS");
    if (!soDesteArquivo.isEmpty())
        return doArquivo(soDesteArquivo);
    const QString conf = qEnvironmentVariable("KORVA_CONF");
    if (!conf.isEmpty())
        return MapaPortas().com(session::ConfiguracaoLocal::dosArquivos({conf}));
    return doArquivo(pastaDoSistema + QStringLiteral("/portas.ini"))
        .com(session::ConfiguracaoLocal::dosArquivos({pastaDoSistema + QStringLiteral("/korva.conf")}))
        .com(doArquivo(pastaDoUsuario + QStringLiteral("/portas.ini")))
        .com(session::ConfiguracaoLocal::dosArquivos({pastaDoUsuario + QStringLiteral("/korva.conf")}));
}

MapaPortas MapaPortas::com(const MapaPortas& outro) const {
    MapaPortas mapa = *this;
    for (auto it = outro.nomes_.constBegin(); it != outro.nomes_.constEnd(); ++it)
        mapa.nomes_.insert(it.key(), it.value());
    return mapa;
}

MapaPortas MapaPortas::com(const session::ConfiguracaoLocal& configuracao) const {
    MapaPortas mapa = *this;
    const session::ConfiguracaoLocal::Secao portas = configuracao.secao(u"portas");
    for (auto it = portas.constBegin(); it != portas.constEnd(); ++it)
        mapa.nomes_.insert(it.key().toUpper(), it.value().valor);
    return mapa;
}

QString MapaPortas::dispositivo(const QString& porta) const {
    const QString nome = porta.trimmed().toUpper();
    // The table comes before the defaults, so a file can redirect PRN or LPT1 itself.
    if (const auto it = nomes_.constFind(nome); it != nomes_.constEnd())
        return *it;
    // Goes through the whole lookup again, so PRN follows a mapped LPT1; the second call cannot
    // come back here.
    if (nome == QLatin1String("PRN"))
        return dispositivo(QStringLiteral("LPT1"));
    // Matches 1 to 99 with no leading zero: COM3 gives /dev/ttyS2, while LPT0 and COM100 fall
    // through and are returned as given.
    static const QRegularExpression numerada(QStringLiteral("^(LPT|COM)([1-9][0-9]?)$"));
    const QRegularExpressionMatch m = numerada.match(nome);
    if (m.hasMatch()) {
        const int indice = m.captured(2).toInt() - 1;
        return m.captured(1) == QLatin1String("LPT") ? QStringLiteral("/dev/usb/lp%1").arg(indice)
                                                     : QStringLiteral("/dev/ttyS%1").arg(indice);
    }
    // The text as received, not the trimmed upper-case copy, because file names on Linux are
    // case-sensitive.
    return porta;
}

}  // namespace korva::labels
