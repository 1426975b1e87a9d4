#pragma once
// Placeholders of template layouts: "<<COLUMN>>" takes the column's text, "<<UNICODE COLUMN>>"
// the column's text read as hexadecimal UTF-16 little-endian ("4100" is "A", "E300" is "ã").

#include <QString>

namespace korva::labels {

// Looks for the placeholder in the column's own case; when it is there, replaces every
// occurrence of it in any case. A placeholder written only in another case stays as it is.
QString substituirMarcador(const QString& texto, const QString& coluna, const QString& valor);
QString substituirMarcadorUnicode(const QString& texto, const QString& coluna, const QString& valor);

// The column's text in the workstation's code page, decoded from hexadecimal UTF-16LE.
QString textoUnicode(const QString& valorHexadecimal);

}  // namespace korva::labels
