#pragma once
// Workstation services: its name, hexadecimal text from the database, keeping a window in front.

#include <QByteArray>
#include <QString>

class QWindow;

namespace korva::session {

// The name under which the workstation's own settings are stored: the environment variable
// "ClientName" (set for remote sessions), unless it is empty, "Console", "MS Sans Serif", shorter
// than 4 characters or holds "?" or "ÿ"; else, under the same test, "nome" of the [estacao] section
// of korva.conf (ConfiguracaoLocal); else the computer name (at most 15 characters). Upper-cased.
QString F_NomeEstacao();
// The rule for one name: clientName unless it fails the test above, else computerName; upper-cased.
QString nomeEstacao(const QString& clientName, const QString& computerName);

// The label engine's variant: no "?" and "ÿ" test.
QString F_NomeEstacaoEtiqueta();
QString nomeEstacaoEtiqueta(const QString& clientName, const QString& computerName);

// The host name cut to 15 characters, as workstation names are.
QString nomeComputador();

// Hexadecimal digit pairs to bytes, read as UTF-16 little-endian text. A malformed pair stops
// the conversion.
QString F_HexParaTexto(const QByteArray& hex);

// Restores, raises and activates the window; answers whether it is the active window now.
bool ForcaPrimeiroPlano(QWindow* window);

}  // namespace korva::session
