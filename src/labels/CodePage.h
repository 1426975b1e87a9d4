#pragma once
// The workstation's single-byte code page (Windows-1252): field-list and blank labels and the
// graphics upload's PORT.INI are written in it, and "<<UNICODE ...>>" columns are read through it.

#include <QByteArray>
#include <QString>

namespace korva::labels {

// Characters the code page lacks become "?", as the system's conversion does.
QByteArray paraCodePage(const QString& text);
QString deCodePage(const QByteArray& bytes);

}  // namespace korva::labels
