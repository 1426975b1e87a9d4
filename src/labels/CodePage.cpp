#include "CodePage.h"

#include <array>

namespace korva::labels {

namespace {

// 0x80-0x9F of Windows-1252; 0 marks the five bytes the code page leaves undefined, which the
// system maps to and from the C1 control of the same value.
constexpr std::array<char16_t, 32> kAltos = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                             0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                             0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                             0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t paraUnicode(uchar byte) {
    if (byte < 0x80 || byte >= 0xA0)
        return byte;
    const char16_t c = kAltos[byte - 0x80];
    return c ? c : char16_t(byte);
}

char paraByte(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (std::size_t i = 0; i < kAltos.size(); ++i) {
        if (kAltos[i] == c || (kAltos[i] == 0 && c == 0x80 + i))
            return char(0x80 + i);
    }
    return '?';
}

}  // namespace

QByteArray paraCodePage(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;  // one character outside the code page, one "?"
        bytes.append(paraByte(c.unicode()));
    }
    return bytes;
}

QString deCodePage(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (char b : bytes)
        text.append(QChar(paraUnicode(uchar(b))));
    return text;
}

}  // namespace korva::labels
