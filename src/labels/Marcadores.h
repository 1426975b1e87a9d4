#pragma once
// Placeholders of template layouts: "<<COLUMN>>" takes the column's text, "<<UNICODE COLUMN>>"
// the column's text read as hexadecimal UTF-16 little-endian ("4100" is "A", "E300" is "ã").

#include <QString>

namespace korva::labels {

// The column's name as the layout's placeholders spell it. Layouts were written for a database
// that folds unquoted names to upper case, where PostgreSQL folds them to lower case: a name that
// came back all in lower case is the upper-case name the layout was written for. A quoted name in
// mixed or upper case stays as written.
QString nomeNoModelo(const QString& coluna);

// Looks for the placeholder in the column's own case; when it is there, replaces every
// occurrence of it in any case. A placeholder written only in another case stays as it is.
QString substituirMarcador(const QString& texto, const QString& coluna, const QString& valor);
QString substituirMarcadorUnicode(const QString& texto, const QString& coluna, const QString& valor);

// The column's text in the workstation's code page, decoded from hexadecimal UTF-16LE.
QString textoUnicode(const QString& valorHexadecimal);

}  // namespace korva::labels
