#pragma once
// Named parameters (":NAME", ":1") compiled to PostgreSQL's positional "$n".
//
// Names are matched without regard to case, and a name used twice is one parameter. String
// literals, quoted identifiers, comments, dollar-quoted bodies, "::" casts and PL/pgSQL's ":="
// are left alone, each read as the server's lexer reads it (a "--" comment ends at LF or CR;
// E'...' takes backslash escapes only when the E is a token of its own). A colon right after a
// name or number is not a parameter, nor is the slice separator of a subscript: a[1:2],
// a[m :n], a[:n]. A parameter used as a subscript goes in parentheses: a[(:i)]. In an array
// constructor (ARRAY[:a, :b]) a colon starts a parameter as anywhere else.

#include <QString>
#include <QStringList>

namespace korva::data {

struct CompiledSql {
    QString text;       // the statement with $1, $2, ... in place of the names
    QStringList names;  // upper-cased names; names[i] is $(i+1)
};

CompiledSql compileNamedParams(const QString& sql);

}  // namespace korva::data
