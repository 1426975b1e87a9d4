#pragma once
// The two ways text may enter a statement's text: an identifier the server itself returned (a
// result column name) and the search dialogs' typed value. Both are quoted here and nowhere else.
// The literal form relies on standard_conforming_strings, which Connection forces on.

#include <QString>

namespace korva::data {

// "name", embedded double quotes doubled.
QString quoteIdentifier(const QString& name);

// 'value', embedded single quotes doubled (a backslash stays a plain character).
QString quoteLiteral(const QString& value);

}  // namespace korva::data
