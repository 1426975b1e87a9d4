/*
 * Wraps text in quotes after doubling the quotes of that kind inside it: O'Brien becomes
 * 'O''Brien', and a"b becomes "a""b".
 */
#include "SqlQuoting.h"

namespace korva::data {

QString quoteIdentifier(const QString& name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString quoteLiteral(const QString& value) {
    QString quoted = value;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

}  // namespace korva::data
