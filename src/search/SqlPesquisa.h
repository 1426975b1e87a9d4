#pragma once
// The text the search dialogs put into their statement. The typed search value enters it as a
// quoted literal with its single quotes doubled, and nothing else of it: its "%" and "_" keep
// their LIKE meaning, a backslash stays a plain character (ESCAPE ''), and with the server's
// standard_conforming_strings on, a literal built this way cannot end early. Column names enter
// as quoted identifiers with embedded double quotes doubled.
//
// The statement is a list of lines with two marker lines; the condition lives between them and
// the order after the second.

#include "data/FieldType.h"

#include <QString>
#include <QStringList>

namespace korva::search {

inline const QString kMarcadorWhere = QStringLiteral("/* Clausula WHERE */");
inline const QString kMarcadorOrderBy = QStringLiteral("/* Clausula ORDER BY */");

// The nine operators, in the order the dialogs offer them.
const QStringList& operadores();

// The condition for one operator and value (trimmed), ending with a blank:
// Contendo, Iniciado, Finalizado: LIKE with "%" around, after or before the value; the others:
// the operator, a blank and the literal. Throws std::invalid_argument on another operator.
QString Predicado(const QString& operador, const QString& valor);

enum class ModoCaixa { Maiusculas, Minusculas, Identico };

// "WHERE " + column expression + " " + Predicado(operator, value by case mode). Upper/Lower of
// the quoted column (the value upper- or lower-cased), or the column alone for Identico; a
// column that is not text is read as text where text is needed (Upper, Lower, LIKE), in the form
// the grid shows it: dates as dd/mm/yyyy, date-times with hh:mm:ss when they have a time of day.
QString linhaWhere(const QString& coluna, data::FieldType tipo, ModoCaixa modo, const QString& operador,
                   const QString& valor);
QString linhaOrderBy(const QString& coluna);

// Removes the lines from the last WHERE marker up to the last ORDER BY marker and puts the
// marker back with the condition line under it. Any ORDER BY line stays.
void trocarCondicao(QStringList& linhas, const QString& condicao);
// Removes the last ORDER BY marker and every line after it, then appends the marker and the line.
void trocarOrdem(QStringList& linhas, const QString& ordem);

}  // namespace korva::search
