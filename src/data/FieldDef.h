#pragma once
// The description of one column of a dataset.

#include "FieldType.h"

#include <QString>

namespace korva::data {

// How a field takes part in the UPDATE a cached-update dataset sends.
struct ProviderFlags {
    bool inUpdate = true;  // may be written
    bool inWhere = true;   // locates the row in where-all mode
    bool inKey = false;    // locates the row in key-only mode
    bool operator==(const ProviderFlags&) const = default;
};

struct FieldDef {
    QString name;  // as the server returned it (unquoted names come back in lower case)
    FieldType type = FieldType::Unknown;
    int size = 0;
    int precision = 0;
    int scale = 0;
    ProviderFlags providerFlags;
    bool required = false;
};

}  // namespace korva::data
