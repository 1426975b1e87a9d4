#include "Pacotes.h"

namespace korva::linesim {

QByteArray conteudoDaLinha(const QString& linha, const QDate& hoje) {
    const QString texto = linha.trimmed();
    if (texto.isEmpty() || texto.startsWith(u'#'))
        return {};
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

}  // namespace korva::linesim
