#pragma once
// Command codes of the classification station: typed after an X (see CapturaComando) or scanned
// from a sheet of codes, and handed to the dispatcher upper-cased. Positions counted from 1; the
// commands are recognised from position 2 on, whatever the first character (normally the X) is.
//
// The dispatcher decodes in two phases. Phase 1 recognises the station commands. Those that
// move the focus to a list (F5-F8, F10, F11) leave the rest of the code to phase 2, which chooses
// in that list; a code phase 1 does not recognise goes to phase 2 whole. The runtime conditions of
// a phase-1 command (the list enabled and so on) are the dispatcher's: when one fails it treats
// the code as not recognised and hands it to phase 2 unchanged.

#include <QString>

namespace korva::station {

// Positions 2-5: ALTS exit, ALTC reader configuration, ALTU last label again, ALTB blank label,
// ALTV second copy, ALTE reversal of the last classification. Positions 2-3: F2, F4, F9, F5, F6, F7, F8.
// Positions 2-4: F10, F11. "XF12..." and "XF1" are none of them.
enum class Comando1 { Nenhum, ALTS, ALTC, ALTU, ALTB, ALTV, ALTE, F2, F4, F9, F5, F6, F7, F8, F10, F11 };

struct Fase1 {
    Comando1 comando = Comando1::Nenhum;
    // What phase 2 decodes: the code from position 4 on after F5-F8, from position 5 on after
    // F10 and F11, the whole code when nothing was recognised; empty for the commands that end
    // in phase 1 (see segueParaFase2).
    QString restante;
};

Fase1 decodificarFase1(const QString& codigo);

// Whether the dispatcher goes on to phase 2 after the command: after F5-F8, F10, F11 and when
// phase 1 recognised nothing.
bool segueParaFase2(Comando1 comando);

// Phase 2, the first rule that applies:
// - ExclusaoLigar / ExclusaoDesligar: the trimmed code is "XF12-EX" / "XF12-C-EX" (deletion
//   mode on / off);
// - Banda: positions 2-4 are "F12"; texto is positions 6-7 of the trimmed code, trimmed
//   ("XF12-B" -> "B", "XF12-AB" -> "AB", "XF12" -> ""); the station checks it against its bands;
// - Ocorrencia: positions 2-8 are "ALT+F12"; texto is the occurrence code, the text from
//   position 10 on without line breaks, trimmed ("XALT+F12-0007" -> "0007");
// - FocoCracha: positions 2-3 are "F3";
// - Valor: anything else; texto is the code upper-cased without any "X" and without line breaks,
//   the prefix that chooses a row of the list that has the focus. An empty texto is no value: the
//   list keeps the row it is on.
// Only the Valor rule changes case: a lower-case "xf12-b" is the value "F12-B", not a band.
enum class Comando2 { ExclusaoLigar, ExclusaoDesligar, Banda, Ocorrencia, FocoCracha, Valor };

struct Fase2 {
    Comando2 comando = Comando2::Valor;
    QString texto;  // band, occurrence code or value; empty for the others
};

Fase2 decodificarFase2(const QString& codigo);

// The code read as a value, as the Valor rule reads it: upper-cased, without any "X" and without
// line breaks.
QString valorDoCodigo(const QString& codigo);

}  // namespace korva::station
