#pragma once
// PORT.INI of the graphics upload: "./PORT.INI" in the process's current folder, one line with
// no line end, "[PORTA] " followed by the port name, in the workstation's code page.

#include <QString>

namespace korva::labels {

QString arquivoPortaGraficos();  // "PORT.INI" in the current folder

// The first line from its 8th character on, blanks trimmed; empty when the file is missing or
// its line is shorter than 8 characters.
QString lerPortaGraficos(const QString& arquivo);
// Replaces the file as a whole with "[PORTA] " + porta. Throws ErroEtiqueta with the system's
// text when it cannot be written.
void gravarPortaGraficos(const QString& arquivo, const QString& porta);

// The port part of one line of the file.
QString portaDaLinha(const QString& linha);

}  // namespace korva::labels
