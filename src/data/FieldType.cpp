/*
 * Chooses a field type for a result column and later turns that column's text values into matching
 * QVariants. mapColumnType works from the type oid and, for NUMERIC, hands the type modifier to
 * numericType, which decides by precision and scale. decodeValue parses by the field type alone,
 * so it must be given the type that was mapped for that same column. Nothing here keeps state
 * between calls.
 */
#include "FieldType.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace korva::data {

namespace {

// Built-in type oids (pg_type.h); fixed across PostgreSQL versions.
enum : unsigned {
    kBool = 16,
    kBytea = 17,
    kChar = 18,
    kName = 19,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kText = 25,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kUnknown = 705,
    kBpchar = 1042,
    kVarchar = 1043,
    kDate = 1082,
    kTime = 1083,
    kTimestamp = 1114,
    kTimestamptz = 1184,
    kNumeric = 1700,
};

ColumnType numericType(int typeModifier) {
    if (typeModifier < 4)  // unconstrained NUMERIC: may hold any scale
        return {FieldType::Bcd, 0, 0, 0};
    // PostgreSQL packs NUMERIC(p,s) as (p << 16 | s) + 4, so the 4 comes off before either half is
    // read. NUMERIC(10,2) arrives as 655366; less 4 that is 655362, whose high half is 10 and low
    // half 2, giving Float.
    const int precision = ((typeModifier - 4) >> 16) & 0xffff;
    const int scale = (typeModifier - 4) & 0xffff;
    if (scale > 0)
        return {FieldType::Float, 0, precision, scale};
    // Each limit is a digit count whose largest value fits the type: 99 in 8 bits, 9999 in 16,
    // 99999999 in 32, eighteen nines in 64. Nineteen digits can pass the 64-bit maximum, so from
    // there on the type stays Bcd.
    FieldType type = FieldType::Bcd;
    if (precision <= 2)
        type = FieldType::Int8;
    else if (precision <= 4)
        type = FieldType::Int16;
    else if (precision <= 8)
        type = FieldType::Int32;
    else if (precision <= 18)
        type = FieldType::Int64;
    return {type, 0, precision, 0};
}

QDateTime parseTimestamp(QByteArray text) {
    // ISO output: "2026-12-15 08:30:00" with an optional fraction and, for timestamptz, an offset.
    text.replace(' ', 'T');
    QDateTime value = QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs);
    // Text without an offset parses as local time and is kept as it is. With an offset it is
    // converted: 08:30:00+00 becomes 05:30 on a machine at UTC-3. Text that does not parse, such
    // as "infinity", is returned as an invalid QDateTime.
    if (value.isValid() && value.timeSpec() != Qt::LocalTime)
        value = value.toLocalTime();
    return value;
}

}  // namespace

ColumnType mapColumnType(unsigned typeOid, int typeModifier) {
    switch (typeOid) {
        case kBool:
            return {FieldType::Boolean};
        case kBytea:
            return {FieldType::Bytes};
        case kInt2:
            return {FieldType::Int16};
        case kInt4:
        case kOid:
            return {FieldType::Int32};
        case kInt8:
            return {FieldType::Int64};
        case kFloat4:
            return {FieldType::Single};
        case kFloat8:
            return {FieldType::Float};
        case kNumeric:
            return numericType(typeModifier);
        case kChar:
            return {FieldType::String, 1};
        case kName:
            return {FieldType::String, 63};
        case kBpchar:
        case kVarchar:
            // The modifier is the declared length plus 4: varchar(20) arrives as 24 and gives 20.
            // With no declared length it is -1, which gives 0.
            return {FieldType::String, typeModifier > 4 ? typeModifier - 4 : 0};
        case kText:
            return {FieldType::Memo};
        case kUnknown:
            return {FieldType::String};
        case kDate:
            return {FieldType::Date};
        case kTime:
            return {FieldType::Time};
        case kTimestamp:
        case kTimestamptz:
            return {FieldType::DateTime};
        default:
            return {FieldType::String};  // other types arrive as their text form
    }
}

QVariant decodeValue(FieldType type, const char* text, int length) {
    const QByteArray raw = QByteArray::fromRawData(text, length);
    switch (type) {
        case FieldType::Int8:
        case FieldType::Int16:
        case FieldType::Int32: {
            bool ok = false;
            const int v = raw.toInt(&ok);
            // A number toInt refuses comes back as a double instead of being lost: oid 3000000000
            // maps to Int32 but is above the int maximum. Text that is no number gives 0.0.
            return ok ? QVariant(v) : QVariant(raw.toDouble());
        }
        case FieldType::Int64:
            return QVariant(raw.toLongLong());
        case FieldType::Single:
        case FieldType::Float:
        case FieldType::Bcd:
            return QVariant(raw.toDouble());
        case FieldType::Boolean:
            // The server writes booleans as "t" or "f", so the first character decides; a zero
            // length is checked first and reads as false.
            return QVariant(length > 0 && (text[0] == 't' || text[0] == 'T'));
        case FieldType::DateTime:
            return QVariant(parseTimestamp(QByteArray(text, length)));
        case FieldType::Date:
            return QVariant(QDate::fromString(QString::fromLatin1(raw), Qt::ISODate));
        case FieldType::Time:
            return QVariant(QTime::fromString(QString::fromLatin1(raw), Qt::ISODateWithMs));
        case FieldType::Bytes:
            // Hex output such as \x4142 drops its two-character prefix before decoding, giving the
            // two bytes "AB".
            return QVariant(raw.startsWith("\\x") ? QByteArray::fromHex(raw.mid(2)) : QByteArray(raw));
        case FieldType::String:
        case FieldType::Memo:
        case FieldType::Unknown:
            return QVariant(QString::fromUtf8(text, length));
    }
    // The switch names every enumerator and has no default, so only a value outside the enum gets
    // here.
    return {};
}

bool isIntegerType(FieldType type) {
    return type == FieldType::Int8 || type == FieldType::Int16 || type == FieldType::Int32 ||
           type == FieldType::Int64;
}

// Bcd counts as a float because decodeValue delivers it as a double, even when the column holds
// whole numbers.
bool isFloatType(FieldType type) {
    return type == FieldType::Single || type == FieldType::Float || type == FieldType::Bcd;
}

// Unknown is left out, although decodeValue returns a string for it too.
bool isTextType(FieldType type) {
    return type == FieldType::String || type == FieldType::Memo;
}

const char* fieldTypeName(FieldType type) {
    switch (type) {
        case FieldType::Unknown:
            return "Unknown";
        case FieldType::Int8:
            return "Int8";
        case FieldType::Int16:
            return "Int16";
        case FieldType::Int32:
            return "Int32";
        case FieldType::Int64:
            return "Int64";
        case FieldType::Single:
            return "Single";
        case FieldType::Float:
            return "Float";
        case FieldType::Bcd:
            return "Bcd";
        case FieldType::Boolean:
            return "Boolean";
        case FieldType::String:
            return "String";
        case FieldType::Memo:
            return "Memo";
        case FieldType::DateTime:
            return "DateTime";
        case FieldType::Date:
            return "Date";
        case FieldType::Time:
            return "Time";
        case FieldType::Bytes:
            return "Bytes";
    }
    return "Unknown";
}

}  // namespace korva::data
