/*
 * Turns the host's settings text into a lookup table by name and reads the company code out of one
 * of its values. parse decodes the bytes, splits the lines and stores upper-cased names; value
 * upper-cases the key it is asked for, so both sides match.
 */
#include "ConnectionSettingsText.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>

#include <cmath>

namespace korva::session {

namespace {

QString decode8Bit(const QByteArray& text) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(text);
    // A single invalid sequence makes the whole text be read again as Latin-1, never just a part
    // of it.
    if (!utf8.hasError())
        return decoded;
    return QString::fromLatin1(text);
}

}  // namespace

ConnectionSettingsText ConnectionSettingsText::parse(const QByteArray& text) {
    ConnectionSettingsText out;
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    const QStringList lines = decode8Bit(text).split(lineEnd);
    for (const QString& line : lines) {
        // Only the first "=" separates: "PASSWORD=a=b" gives "a=b". Blanks count, so "PASSWORD =x"
        // is not found under PASSWORD.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString name = line.left(eq).toUpper();
        if (!out.values_.contains(name))
            out.values_.insert(name, line.mid(eq + 1));
    }
    return out;
}

std::optional<QString> ConnectionSettingsText::value(const char* key) const {
    const auto it = values_.find(QString::fromLatin1(key).toUpper());
    if (it == values_.end())
        return std::nullopt;
    return *it;
}

// Callers cannot tell a written 0 from a missing or unreadable code, as both return 0.
double companyFromText(const std::optional<QString>& text) {
    if (!text || text->isEmpty())
        return 0.0;
    bool ok = false;
    double value = QLocale::system().toDouble(*text, &ok);
    if (!ok)
        value = QLocale::c().toDouble(*text, &ok);
    // QLocale reads "nan" and "inf" as numbers, but a company code is a finite number.
    return ok && std::isfinite(value) ? value : 0.0;
}

}  // namespace korva::session
