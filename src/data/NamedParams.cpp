#include "NamedParams.h"

namespace korva::data {

namespace {

bool isIdentStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}
bool isIdentChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Length of the dollar-quote tag starting at i ("$$" or "$tag$"), 0 when there is none.
int dollarTagLength(const QString& s, int i) {
    int j = i + 1;
    if (j < s.size() && isIdentStart(s[j])) {
        while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_')))
            ++j;
    }
    return (j < s.size() && s[j] == QLatin1Char('$')) ? j - i + 1 : 0;
}

}  // namespace

CompiledSql compileNamedParams(const QString& sql) {
    CompiledSql out;
    out.text.reserve(sql.size());
    const int n = int(sql.size());
    int i = 0;
    auto copyUntil = [&](int end) {
        out.text += QStringView(sql).mid(i, end - i);
        i = end;
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'')) {
            // E'...' strings take backslash escapes; plain ones only the doubled quote.
            const bool escapes = i > 0 &&
                                 (sql[i - 1] == QLatin1Char('E') || sql[i - 1] == QLatin1Char('e')) &&
                                 (i < 2 || !isIdentChar(sql[i - 2]));
            int j = i + 1;
            while (j < n) {
                if (escapes && sql[j] == QLatin1Char('\\')) {
                    j += 2;
                    continue;
                }
                if (sql[j] == QLatin1Char('\'')) {
                    if (j + 1 < n && sql[j + 1] == QLatin1Char('\'')) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            copyUntil(std::min(j + 1, n));
        } else if (c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < n && !(sql[j] == QLatin1Char('"') && !(j + 1 < n && sql[j + 1] == QLatin1Char('"'))))
                j += (sql[j] == QLatin1Char('"')) ? 2 : 1;
            copyUntil(std::min(j + 1, n));
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            int j = int(sql.indexOf(QLatin1Char('\n'), i));
            copyUntil(j < 0 ? n : j);
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            int depth = 1;
            int j = i + 2;
            while (j < n && depth > 0) {
                if (sql[j] == QLatin1Char('/') && j + 1 < n && sql[j + 1] == QLatin1Char('*')) {
                    ++depth;
                    j += 2;
                } else if (sql[j] == QLatin1Char('*') && j + 1 < n && sql[j + 1] == QLatin1Char('/')) {
                    --depth;
                    j += 2;
                } else {
                    ++j;
                }
            }
            copyUntil(j);
        } else if (c == QLatin1Char('$') && (i == 0 || !isIdentChar(sql[i - 1])) &&
                   dollarTagLength(sql, i) > 0) {
            const int tagLength = dollarTagLength(sql, i);
            const QString tag = sql.mid(i, tagLength);
            const int end = int(sql.indexOf(tag, i + tagLength));
            copyUntil(end < 0 ? n : end + tagLength);
        } else if (c == QLatin1Char(':')) {
            const QChar next = i + 1 < n ? sql[i + 1] : QChar();
            const bool afterName = i > 0 && (isIdentChar(sql[i - 1]) || sql[i - 1] == QLatin1Char(']'));
            if (next == QLatin1Char(':') || next == QLatin1Char('=')) {
                copyUntil(i + 2);
            } else if (!afterName && (isIdentStart(next) || next.isDigit())) {
                int j = i + 1;
                while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')))
                    ++j;
                const QString name = sql.mid(i + 1, j - i - 1).toUpper();
                int index = int(out.names.indexOf(name));
                if (index < 0) {
                    out.names.append(name);
                    index = int(out.names.size()) - 1;
                }
                out.text += QLatin1Char('$') + QString::number(index + 1);
                i = j;
            } else {
                copyUntil(i + 1);
            }
        } else {
            copyUntil(i + 1);
        }
    }
    return out;
}

}  // namespace korva::data
