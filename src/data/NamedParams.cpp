#include "NamedParams.h"

#include <vector>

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

// End (one past the closing quote) of the literal whose opening quote is at i. Escape strings
// take backslash escapes; every literal takes the doubled quote.
int literalEnd(const QString& s, int i, bool escapes) {
    const int n = int(s.size());
    int j = i + 1;
    while (j < n) {
        if (escapes && s[j] == QLatin1Char('\\')) {
            j += 2;
            continue;
        }
        if (s[j] == QLatin1Char('\'')) {
            if (j + 1 < n && s[j + 1] == QLatin1Char('\''))
                j += 2;
            else
                break;
            continue;
        }
        ++j;
    }
    return std::min(j + 1, n);
}

int quotedIdentifierEnd(const QString& s, int i) {
    const int n = int(s.size());
    int j = i + 1;
    while (j < n && !(s[j] == QLatin1Char('"') && !(j + 1 < n && s[j + 1] == QLatin1Char('"'))))
        j += (s[j] == QLatin1Char('"')) ? 2 : 1;
    return std::min(j + 1, n);
}

int blockCommentEnd(const QString& s, int i) {
    const int n = int(s.size());
    int depth = 1;
    int j = i + 2;
    while (j < n && depth > 0) {
        if (s[j] == QLatin1Char('/') && j + 1 < n && s[j + 1] == QLatin1Char('*')) {
            ++depth;
            j += 2;
        } else if (s[j] == QLatin1Char('*') && j + 1 < n && s[j + 1] == QLatin1Char('/')) {
            --depth;
            j += 2;
        } else {
            ++j;
        }
    }
    return j;
}

// What an open bracket is: a parenthesis, a subscript (a[...]) or an array constructor
// (ARRAY[...]). Only inside a subscript is a colon the slice separator.
enum class Bracket { Paren, Subscript, Constructor };

// Ends an operand, so that a "[" after it opens a subscript and a ":" after it inside a
// subscript separates the slice bounds.
bool endsOperand(QChar c) {
    return isIdentChar(c) || c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('"') ||
           c == QLatin1Char('\'');
}

class Compiler {
  public:
    explicit Compiler(const QString& sql) : sql_(sql), n_(int(sql.size())) { out_.text.reserve(sql.size()); }

    CompiledSql run() {
        while (i_ < n_)
            step();
        return std::move(out_);
    }

  private:
    void step() {
        const QChar c = sql_[i_];
        if (c == QLatin1Char('\'')) {
            significant(literalEnd(sql_, i_, false));
        } else if (isIdentStart(c)) {
            identifier();
        } else if (c == QLatin1Char('"')) {
            significant(quotedIdentifierEnd(sql_, i_));
        } else if (c == QLatin1Char('-') && next() == QLatin1Char('-')) {
            // A line comment ends at LF or CR, as in the server's lexer.
            int j = i_ + 2;
            while (j < n_ && sql_[j] != QLatin1Char('\n') && sql_[j] != QLatin1Char('\r'))
                ++j;
            copyUntil(j);
        } else if (c == QLatin1Char('/') && next() == QLatin1Char('*')) {
            copyUntil(blockCommentEnd(sql_, i_));
        } else if (c == QLatin1Char('$') && (i_ == 0 || !isIdentChar(sql_[i_ - 1])) &&
                   dollarTagLength(sql_, i_) > 0) {
            const int tagLength = dollarTagLength(sql_, i_);
            const int end = int(sql_.indexOf(QStringView(sql_).mid(i_, tagLength), i_ + tagLength));
            significant(end < 0 ? n_ : end + tagLength);
        } else if (c == QLatin1Char(':')) {
            colon();
        } else {
            bracket(c);
            if (c.isSpace())
                copyUntil(i_ + 1);
            else
                significant(i_ + 1);
        }
    }

    // An identifier or key word, whole, so that a letter inside it never starts a token.
    // E'...' is an escape string only when the E is a token of its own.
    void identifier() {
        int j = i_ + 1;
        while (j < n_ && isIdentChar(sql_[j]))
            ++j;
        const QChar c = sql_[i_];
        if (j == i_ + 1 && (c == QLatin1Char('E') || c == QLatin1Char('e')) && j < n_ &&
            sql_[j] == QLatin1Char('\''))
            j = literalEnd(sql_, j, true);
        significant(j);
    }

    void bracket(QChar c) {
        if (c == QLatin1Char('(')) {
            open_.push_back(Bracket::Paren);
        } else if (c == QLatin1Char('[')) {
            open_.push_back(opensSubscript() ? Bracket::Subscript : Bracket::Constructor);
        } else if ((c == QLatin1Char(')') || c == QLatin1Char(']')) && !open_.empty()) {
            open_.pop_back();
        }
    }

    // "[" after an operand is a subscript, except after the key word ARRAY (not a parameter
    // named so); anywhere else (after "[", ",", an operator) it belongs to an array constructor.
    bool opensSubscript() const {
        if (last_ < 0 || !endsOperand(sql_[last_]))
            return false;
        if (!isIdentChar(sql_[last_]))
            return true;
        int k = last_;
        while (k > 0 && isIdentChar(sql_[k - 1]))
            --k;
        const bool keyword =
            QStringView(sql_).mid(k, last_ - k + 1).compare(u"array", Qt::CaseInsensitive) == 0;
        return !keyword || (k > 0 && sql_[k - 1] == QLatin1Char(':'));
    }

    void colon() {
        const QChar following = next();
        if (following == QLatin1Char(':') || following == QLatin1Char('=')) {
            significant(i_ + 2);  // a cast or an assignment
            return;
        }
        if (isParameterStart(following)) {
            int j = i_ + 1;
            while (j < n_ && (sql_[j].isLetterOrNumber() || sql_[j] == QLatin1Char('_')))
                ++j;
            const QString name = sql_.mid(i_ + 1, j - i_ - 1).toUpper();
            int index = int(out_.names.indexOf(name));
            if (index < 0) {
                out_.names.append(name);
                index = int(out_.names.size()) - 1;
            }
            out_.text += QLatin1Char('$') + QString::number(index + 1);
            i_ = j;
            last_ = j - 1;
        } else {
            significant(i_ + 1);
        }
    }

    bool isParameterStart(QChar following) const {
        if (!isIdentStart(following) && !following.isDigit())
            return false;
        // Right after a name or a closing bracket, a colon is never a parameter.
        if (i_ > 0 && (isIdentChar(sql_[i_ - 1]) || sql_[i_ - 1] == QLatin1Char(']')))
            return false;
        // In a subscript, the colon after "[" or after the lower bound is the slice separator:
        // a[:n], a[m :n], a[f(x):n].
        if (!open_.empty() && open_.back() == Bracket::Subscript && last_ >= 0 &&
            (sql_[last_] == QLatin1Char('[') || endsOperand(sql_[last_])))
            return false;
        return true;
    }

    QChar next() const { return i_ + 1 < n_ ? sql_[i_ + 1] : QChar(); }

    void copyUntil(int end) {
        out_.text += QStringView(sql_).mid(i_, end - i_);
        i_ = end;
    }
    // Copies a token that counts for what follows it (not a blank or a comment).
    void significant(int end) {
        copyUntil(end);
        last_ = end - 1;
    }

    const QString& sql_;
    const int n_;
    int i_ = 0;
    int last_ = -1;  // last character of the last token, blanks and comments left out
    std::vector<Bracket> open_;
    CompiledSql out_;
};

}  // namespace

CompiledSql compileNamedParams(const QString& sql) {
    return Compiler(sql).run();
}

}  // namespace korva::data
