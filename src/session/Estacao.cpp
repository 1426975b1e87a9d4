/*
 * Works out the name a workstation goes by, decodes hexadecimal text and brings a window to the
 * front. Both name variants run one rule twice, from the inside out: the configured name is tested
 * with the computer name as fallback, and the winner becomes the fallback for the ClientName
 * variable. The variants differ only in the character test, and no result is kept here between
 * calls.
 */
#include "Estacao.h"

#include "ConfiguracaoLocal.h"

#include <QSysInfo>
#include <QWindow>

namespace korva::session {

namespace {

// Length is tested after trimming, so " PC1 " counts as 3 characters and loses to computerName.
// The excluded names are compared before upper-casing and therefore case-sensitively. The fallback
// itself is not tested.
QString escolherNome(const QString& clientName, const QString& computerName, bool testarCaracteres) {
    const QString nome = clientName.trimmed();
    const bool usarComputador =
        nome.isEmpty() || nome == QLatin1String("Console") || nome == QLatin1String("MS Sans Serif") ||
        nome.size() < 4 ||
        (testarCaracteres && (nome.contains(QLatin1Char('?')) || nome.contains(QChar(0x00FF))));
    return (usarComputador ? computerName : nome).toUpper();
}

// ClientName first, then the name the station's korva.conf gives, then the computer's.
QString nomeDaEstacao(QString (*regra)(const QString&, const QString&)) {
    const QString doArquivo = ConfiguracaoLocal::daEstacao().valor(u"estacao", u"nome");
    return regra(qEnvironmentVariable("ClientName"), regra(doArquivo, nomeComputador()));
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

QString nomeEstacao(const QString& clientName, const QString& computerName) {
    return escolherNome(clientName, computerName, true);
}

QString nomeEstacaoEtiqueta(const QString& clientName, const QString& computerName) {
    return escolherNome(clientName, computerName, false);
}

QString nomeComputador() {
    return QSysInfo::machineHostName().left(15);
}

QString F_NomeEstacao() {
    return nomeDaEstacao(&nomeEstacao);
}

QString F_NomeEstacaoEtiqueta() {
    return nomeDaEstacao(&nomeEstacaoEtiqueta);
}

QString F_HexParaTexto(const QByteArray& hex) {
    QByteArray bytes;
    bytes.reserve(hex.size() / 2);
    // An odd last digit has no partner and is dropped.
    for (qsizetype i = 0; i + 1 < hex.size(); i += 2) {
        const int high = hexValue(hex[i]);
        const int low = hexValue(hex[i + 1]);
        if (high < 0 || low < 0)
            break;  // a malformed pair ends the conversion
        bytes.append(char(high * 16 + low));
    }
    QString text;
    // The low byte comes first: "41004200" gives "AB". The uchar casts keep bytes from 0x80 up
    // from being sign-extended into the other half; a lone last byte is dropped.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text.append(QChar(char16_t(uchar(bytes[i]) | (uchar(bytes[i + 1]) << 8))));
    return text;
}

bool ForcaPrimeiroPlano(QWindow* window) {
    if (!window)
        return false;
    if (window->windowState() & Qt::WindowMinimized)
        window->showNormal();
    if (window->isActive())
        return true;
    window->raise();
    window->requestActivate();
    // Activation is only requested from the window system, which may grant it later, so false can
    // also mean "not yet".
    return window->isActive();
}

}  // namespace korva::session
