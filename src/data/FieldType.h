#pragma once
// Field types of the module's datasets and how PostgreSQL columns map to them.
//
// The screens rely on the ERP's mapping of numeric columns: a fractional NUMERIC is a double;
// a whole NUMERIC is an 8-, 16- or 32-bit integer by its precision (1-2, 3-4, 5-8). Precision
// and scale come from the column's type modifier.

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace korva::data {

enum class FieldType {
    Unknown,
    Int8,
    Int16,
    Int32,
    Int64,
    Single,
    Float,
    Bcd,  // whole numbers wider than 64 bits and unconstrained NUMERIC: held as double
    Boolean,
    String,
    Memo,  // text of unbounded length
    DateTime,
    Date,
    Time,
    Bytes,
};

struct ColumnType {
    FieldType type = FieldType::Unknown;
    int size = 0;  // declared length of varchar(n)/char(n), 0 otherwise
    int precision = 0;
    int scale = 0;
};

// Maps a result column (type oid and type modifier, as libpq reports them) to its field type.
ColumnType mapColumnType(unsigned typeOid, int typeModifier);

// Turns a value in PostgreSQL's text format into the QVariant the field type holds.
QVariant decodeValue(FieldType type, const char* text, int length);

bool isIntegerType(FieldType type);
bool isFloatType(FieldType type);
bool isTextType(FieldType type);
const char* fieldTypeName(FieldType type);

}  // namespace korva::data
