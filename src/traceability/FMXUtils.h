#pragma once
// Text helpers of the traceability client.

#include <QString>

namespace korva::traceability {

class TFMXUtils {
  public:
    // Turns the \u escapes of JSON text written by the module back into the characters
    // themselves, for the one payload (the slaughter schedule) whose peer wants them so.
    //
    // Only real escapes are touched (a "\u" that is itself an escaped backslash followed by
    // "u" is data), and only codes from 0x20 to 0xFF but the quote and the backslash, which
    // would end or break the string: a control character would make the text
    // unreadable as JSON, and a character above 0xFF cannot be cut to one byte without
    // becoming another character, so those keep their escape, which every JSON reader
    // understands.
    static QString ReplaceHexToString(const QString& json);
};

}  // namespace korva::traceability
