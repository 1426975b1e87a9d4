#pragma once
// A statement parameter: a name, a type and a value that may be NULL.
//
// Empty text is NULL, as in the ERP's original database: it is bound and stored as NULL.
// Numbers and text travel untyped, so the server converts the value to the type the statement
// needs (a numeric key compared with a float value still uses its index). Dates and
// date-times travel typed.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <vector>

namespace korva::data {

enum class ParamType { Unknown, Integer, Float, Text, DateTime, Date, Boolean };

class Param {
  public:
    Param() = default;
    explicit Param(QString name) : name_(std::move(name)) {}

    const QString& name() const { return name_; }
    ParamType type() const { return type_; }
    const QVariant& value() const { return value_; }
    bool isNull() const { return value_.isNull(); }

    void setInteger(qint64 v);
    void setFloat(double v);
    void setText(const QString& v);
    void setDateTime(const QDateTime& v);
    void setDate(const QDate& v);
    void setBoolean(bool v);
    // NULL of the given type (or of the type the parameter already has).
    void setNull(ParamType type = ParamType::Unknown);
    // Takes the type from the value: integers, floats, text, dates; an invalid variant is NULL.
    void setValue(const QVariant& v);
    void clear() { setNull(); }

    // The value in PostgreSQL's text format; empty for NULL.
    QByteArray wireText() const;
    // The type oid sent with the value (0 lets the server infer it from the statement).
    unsigned wireType() const;

  private:
    QString name_;
    ParamType type_ = ParamType::Unknown;
    QVariant value_;
};

using ParamList = std::vector<Param>;

}  // namespace korva::data
