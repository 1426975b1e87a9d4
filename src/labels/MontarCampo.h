#pragma once
// The statements of a field-list layout: the piece filter around the layout's own statement,
// one padded text column per layout field, and the rendering statement over them.
//
// Each field renders as Oracle's RPAD of its text to TAMANHO characters (cut when longer) and,
// as in Oracle, an empty or NULL result is NULL, so the field disappears and shortens its line:
// PostgreSQL's rpad would give blanks, hence the NULLIF around it. Numbers are formatted by the
// schema's korva.to_char with comma as decimal and point as group separator, whatever the
// server's locale.

#include "data/FieldType.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace korva::labels {

// One row of the layout-fields statement.
struct CampoLayout {
    QString ordemRegistro;  // the record's ORDEM as text: the column alias is "X" + this
    QString tipo;           // "V" = a column of the layout's statement; anything else = constant text
    QString conteudo;       // the column name (case-sensitive) or the constant text
    QString formato;        // TO_CHAR format model (numbers, date-times)
    QVariant tamanho;       // width in characters
};

enum class CategoriaCampo { Numero, DataHora, Texto, Nenhuma };

// How a column of the layout's statement renders. Whole numbers up to 32 bits and binary
// floating point are numbers; timestamps and dates are date-times; varchar, char and text are
// text (cut or padded to the field's width like any text). The others (64-bit and unconstrained
// numeric, time, boolean, binary) have no rendering and the field is left out.
CategoriaCampo categoriaDoTipo(data::FieldType tipo);

// The column expression of one field, with its alias; none when a variable field's type has no
// rendering. tipoColuna is the type of the CONTEUDO column (variable fields only).
std::optional<QString> expressaoCampo(const CampoLayout& campo, data::FieldType tipoColuna);

// Appends a column to the statement under construction: "SELECT " + the first, ", " + the next.
void acrescentarColuna(QString& sqlEmConstrucao, const QString& expressao);

// The layout's statement as a derived table, keeping the rows of the printer's pieces.
QString sqlFiltroPecas(const QString& sqlLayout, const QString& pecas);

// The rendering statement over the filtered statement; "SELECT NULL LINHA" when no field
// produced a column.
QString sqlRenderizacao(const QString& sqlEmConstrucao, const QString& sqlFiltrado);

}  // namespace korva::labels
