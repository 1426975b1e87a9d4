#pragma once
// The connection settings text the host hands over: lines "NAME=value" separated by CR LF, LF
// or CR. The name is everything before the first "=" and is matched without regard to case; the
// value is everything after it; nothing is trimmed; other lines are ignored.

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace korva::session {

inline constexpr const char* kServerName = "SERVER NAME";
inline constexpr const char* kUserName = "USER NAME";
inline constexpr const char* kPassword = "PASSWORD";
inline constexpr const char* kDefaultCompany = "DEFAULT COMPANY";
// The password of the database role KORVA_USER: a deployment setting, read with the others.
inline constexpr const char* kRolePassword = "ROLE PASSWORD";

class ConnectionSettingsText {
  public:
    // The text is 8-bit: UTF-8 when it is valid UTF-8, else the Western single-byte code page.
    static ConnectionSettingsText parse(const QByteArray& text);

    // Null when the key is absent.
    std::optional<QString> value(const char* key) const;
    QString valueOrEmpty(const char* key) const { return value(key).value_or(QString()); }

  private:
    QHash<QString, QString> values_;  // upper-cased names; the first line of a name wins
};

// "DEFAULT COMPANY" as a number: the workstation's number format first, then the plain one;
// 0 when missing or not a finite number (nan, inf).
double companyFromText(const std::optional<QString>& text);

}  // namespace korva::session
