#pragma once
// The UPDATE a cached-update dataset sends for one changed row: only the changed, writable
// columns are set, and the row is located by its key alone or by the old values of every
// in-where column (a NULL old value as IS NULL).

#include "FieldDef.h"
#include "Param.h"

#include <QString>
#include <QVariant>

#include <vector>

namespace korva::data {

enum class UpdateMode {
    WhereAll,      // every in-where field, with its old value
    WhereChanged,  // the key fields and the changed in-where fields
    WhereKeyOnly,  // the key fields alone
};

struct UpdateStatement {
    QString sql;  // empty when nothing writable changed
    ParamList params;
};

// Throws DatabaseError when the row cannot be located (no key field, or no where field).
UpdateStatement buildUpdate(const QString& table, const std::vector<FieldDef>& fields,
                            const std::vector<QVariant>& oldValues, const std::vector<QVariant>& newValues,
                            UpdateMode mode);

// The first table after FROM in a SELECT (the table a provider writes to), or empty.
QString firstTableOf(const QString& select);

}  // namespace korva::data
