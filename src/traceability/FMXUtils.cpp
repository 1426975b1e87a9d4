#include "FMXUtils.h"

namespace korva::traceability {

namespace {

int valorHex(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

// The code of the four hexadecimal digits at pos, or -1.
int codigoEscape(const QString& s, qsizetype pos) {
    if (pos + 4 > s.size())
        return -1;
    int codigo = 0;
    for (qsizetype i = pos; i < pos + 4; ++i) {
        const int v = valorHex(s[i]);
        if (v < 0)
            return -1;
        // Shifts in one digit at a time: 00E7 gives 0, 0, 14 and then 14 * 16 + 7 = 231.
        codigo = codigo * 16 + v;
    }
    return codigo;
}

}  // namespace

QString TFMXUtils::ReplaceHexToString(const QString& json) {
    QString s;
    s.reserve(json.size());
    qsizetype i = 0;
    while (i < json.size()) {
        const QChar c = json[i];
        if (c != QLatin1Char('\\') || i + 1 >= json.size()) {
            s += c;
            ++i;
            continue;
        }
        if (json[i + 1] == QLatin1Char('u')) {
            const int codigo = codigoEscape(json, i + 2);
            // The -1 of a malformed or cut escape fails the lower bound, so it is copied unchanged
            // like the codes out of range.
            if (codigo >= 0x20 && codigo <= 0xFF && codigo != u'"' && codigo != u'\\') {
                s += QChar(char16_t(codigo));
                i += 6;
                continue;
            }
        }
        // Any other escape (an escaped backslash included) is copied whole.
        s += c;
        s += json[i + 1];
        i += 2;
    }
    return s;
}

}  // namespace korva::traceability
