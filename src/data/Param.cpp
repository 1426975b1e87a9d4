/*
 * Holds one parameter's value together with its type and turns both into what is sent to the
 * server. The setters store type and value as a pair, and setValue picks the setter from the
 * variant's own type. wireText and wireType then read that pair, so a NULL date still goes out
 * with the date oid.
 */
#include "Param.h"

#include <QLocale>

namespace korva::data {

void Param::setInteger(qint64 v) {
    type_ = ParamType::Integer;
    value_ = QVariant(v);
}

void Param::setFloat(double v) {
    type_ = ParamType::Float;
    value_ = QVariant(v);
}

void Param::setText(const QString& v) {
    type_ = ParamType::Text;
    // The type becomes Text even when the empty string is stored as NULL.
    value_ = v.isEmpty() ? QVariant() : QVariant(v);
}

void Param::setDateTime(const QDateTime& v) {
    type_ = ParamType::DateTime;
    value_ = v.isValid() ? QVariant(v) : QVariant();
}

void Param::setDate(const QDate& v) {
    type_ = ParamType::Date;
    value_ = v.isValid() ? QVariant(v) : QVariant();
}

void Param::setBoolean(bool v) {
    type_ = ParamType::Boolean;
    value_ = QVariant(v);
}

void Param::setNull(ParamType type) {
    // Unknown means "keep the present type": clearing a Date parameter leaves it a Date, so
    // wireType still answers 1082.
    if (type != ParamType::Unknown)
        type_ = type;
    value_ = QVariant();
}

void Param::setValue(const QVariant& v) {
    if (!v.isValid()) {
        setNull();
        return;
    }
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            // A variant can have a type and still be null; the type is kept and the value becomes
            // NULL, where toLongLong would have given 0.
            v.isNull() ? setNull(ParamType::Integer) : setInteger(v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            v.isNull() ? setNull(ParamType::Float) : setFloat(v.toDouble());
            break;
        case QMetaType::Bool:
            setBoolean(v.toBool());
            break;
        case QMetaType::QDateTime:
            setDateTime(v.toDateTime());
            break;
        case QMetaType::QDate:
            setDate(v.toDate());
            break;
        default:
            // Types without a case, QTime among them, travel as their string form, and setText
            // makes an empty one NULL.
            setText(v.toString());
            break;
    }
}

QByteArray Param::wireText() const {
    if (value_.isNull())
        return {};
    switch (type_) {
        case ParamType::Integer:
            return QByteArray::number(value_.toLongLong());
        case ParamType::Float:
            // The shortest form that reads back as the same double: 0.1 is sent as "0.1", without
            // trailing binary noise.
            return QByteArray::number(value_.toDouble(), 'g', QLocale::FloatingPointShortest);
        case ParamType::DateTime:
            // Sends the clock reading with milliseconds and no offset, as in "2026-12-15
            // 08:30:00.000", to match the timestamp type that wireType declares.
            return value_.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
        case ParamType::Date:
            return value_.toDate().toString(Qt::ISODate).toLatin1();
        case ParamType::Boolean:
            return value_.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
        case ParamType::Text:
        case ParamType::Unknown:
            return value_.toString().toUtf8();
    }
    return {};
}

unsigned Param::wireType() const {
    switch (type_) {
        case ParamType::DateTime:
            return 1114;  // timestamp
        case ParamType::Date:
            return 1082;  // date
        case ParamType::Boolean:
            return 16;  // bool
        default:
            return 0;
    }
}

}  // namespace korva::data
