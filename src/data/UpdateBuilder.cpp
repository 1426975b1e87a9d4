/*
 * Builds the parameterised UPDATE for one row out of its old and new values. Two passes over the
 * fields share one parameter list: the first appends new values for SET, the second old values for
 * WHERE. The value vectors run parallel to the field list and must hold an entry for each field. A
 * separate helper picks the table name out of a SELECT text.
 */
#include "UpdateBuilder.h"

#include "DataSet.h"
#include "DatabaseError.h"
#include "SqlQuoting.h"

#include <QRegularExpression>

namespace korva::data {

namespace {

// The field's declared type decides the parameter type, not the variant's, so a null is still sent
// typed. Types outside the integer, float, date-time and date groups go as Text when null and
// otherwise as the variant stands.
Param paramFor(const FieldDef& field, const QVariant& value) {
    Param p;
    if (value.isNull()) {
        ParamType t = ParamType::Text;
        if (isIntegerType(field.type))
            t = ParamType::Integer;
        else if (isFloatType(field.type))
            t = ParamType::Float;
        else if (field.type == FieldType::DateTime)
            t = ParamType::DateTime;
        else if (field.type == FieldType::Date)
            t = ParamType::Date;
        p.setNull(t);
        return p;
    }
    if (isIntegerType(field.type))
        p.setInteger(value.toLongLong());
    else if (isFloatType(field.type))
        p.setFloat(value.toDouble());
    else if (field.type == FieldType::DateTime)
        p.setDateTime(value.toDateTime());
    else if (field.type == FieldType::Date)
        p.setDate(value.toDate());
    else
        p.setValue(value);
    return p;
}

bool comparable(const FieldDef& field) {
    // Long texts and binaries are never used to find a row.
    return field.type != FieldType::Memo && field.type != FieldType::Bytes;
}

}  // namespace

UpdateStatement buildUpdate(const QString& table, const std::vector<FieldDef>& fields,
                            const std::vector<QVariant>& oldValues, const std::vector<QVariant>& newValues,
                            UpdateMode mode) {
    UpdateStatement out;
    QStringList sets;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (!fields[i].providerFlags.inUpdate || sameValue(oldValues[i], newValues[i]))
            continue;
        out.params.push_back(paramFor(fields[i], newValues[i]));
        // The value is appended first, so the list's size is its placeholder number: two changed
        // fields take $1 and $2, and the WHERE values carry on from $3.
        sets << quoteIdentifier(fields[i].name) + QStringLiteral(" = $") + QString::number(out.params.size());
    }
    // Leaves before the WHERE is built, so an unchanged row without a key gives an empty statement
    // instead of an exception.
    if (sets.isEmpty())
        return {};

    QStringList where;
    for (size_t i = 0; i < fields.size(); ++i) {
        const ProviderFlags& f = fields[i].providerFlags;
        bool use = false;
        switch (mode) {
            case UpdateMode::WhereKeyOnly:
                use = f.inKey;
                break;
            case UpdateMode::WhereAll:
                use = f.inWhere && comparable(fields[i]);
                break;
            case UpdateMode::WhereChanged:
                // A key field is used whatever its type and even when unchanged; the type filter
                // applies only to the in-where part.
                use =
                    f.inKey || (f.inWhere && comparable(fields[i]) && !sameValue(oldValues[i], newValues[i]));
                break;
        }
        if (!use)
            continue;
        // In SQL a comparison with NULL by "=" is never true, so such a row would not be found. IS
        // NULL takes no parameter, and the numbering stays in step because it follows the list's
        // size.
        if (oldValues[i].isNull()) {
            where << quoteIdentifier(fields[i].name) + QStringLiteral(" IS NULL");
        } else {
            out.params.push_back(paramFor(fields[i], oldValues[i]));
            where << quoteIdentifier(fields[i].name) + QStringLiteral(" = $") +
                         QString::number(out.params.size());
        }
    }
    // In WhereAll mode a key field counts only if it is also marked in-where, so a table with a
    // key can still end here.
    if (where.isEmpty())
        throw DatabaseError(QStringLiteral(
            "Não foi possível localizar o registro para gravar: nenhum campo chave definido."));

    out.sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
              QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    return out;
}

QString firstTableOf(const QString& select) {
    // Finds the first FROM followed by a plain name with at most one qualifier: "select a from x.y
    // t" gives "x.y". A FROM followed by a parenthesis does not match, so the search goes on to
    // the FROM inside the subquery.
    static const QRegularExpression from(
        QStringLiteral(R"(\bFROM\s+([A-Za-z_][A-Za-z0-9_$]*(\.[A-Za-z_][A-Za-z0-9_$]*)?))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = from.match(select);
    return m.hasMatch() ? m.captured(1) : QString();
}

}  // namespace korva::data
