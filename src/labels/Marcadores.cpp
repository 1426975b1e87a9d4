/*
 * Fills the placeholders of a template text for one column at a time; the plain and the
 * hexadecimal form share the same replacement.
 */
#include "Marcadores.h"

#include "CodePage.h"
#include "session/Estacao.h"

namespace korva::labels {

namespace {

QString substituir(const QString& texto, const QString& marcador, const QString& valor) {
    if (!texto.contains(marcador, Qt::CaseSensitive))
        return texto;
    QString resultado = texto;
    return resultado.replace(marcador, valor, Qt::CaseInsensitive);
}

}  // namespace

QString nomeNoModelo(const QString& coluna) {
    // peso_liq becomes PESO_LIQ, while Peso differs from its lower-case form and is kept.
    return coluna == coluna.toLower() ? coluna.toUpper() : coluna;
}

QString substituirMarcador(const QString& texto, const QString& coluna, const QString& valor) {
    return substituir(texto, QStringLiteral("<<") + coluna + QStringLiteral(">>"), valor);
}

QString substituirMarcadorUnicode(const QString& texto, const QString& coluna, const QString& valor) {
    const QString marcador = QStringLiteral("<<UNICODE ") + coluna + QStringLiteral(">>");
    // Tested before decoding, so textoUnicode is not run on columns without such a placeholder,
    // whose text need not be hexadecimal.
    if (!texto.contains(marcador, Qt::CaseSensitive))
        return texto;
    return substituir(texto, marcador, textoUnicode(valor));
}

QString textoUnicode(const QString& valorHexadecimal) {
    return session::F_HexParaTexto(paraCodePage(valorHexadecimal));
}

}  // namespace korva::labels
