#pragma once
// Named parameters (":NAME", ":1") compiled to PostgreSQL's positional "$n".
//
// Names are matched without regard to case, and a name used twice is one parameter. String
// literals, quoted identifiers, comments, dollar-quoted bodies, "::" casts and PL/pgSQL's ":="
// are left alone. A colon right after a name or number (an array slice "a[1:2]") is not a
// parameter either.

#include <QString>
#include <QStringList>

namespace korva::data {

struct CompiledSql {
    QString text;       // the statement with $1, $2, ... in place of the names
    QStringList names;  // upper-cased names; names[i] is $(i+1)
};

CompiledSql compileNamedParams(const QString& sql);

}  // namespace korva::data
