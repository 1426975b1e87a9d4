#pragma once
// The confirmation sound a recording ends with.

#include <QString>

namespace korva::station {

// $KORVA_SOM_OK, else "ok" of korva.conf's [sons], else Ok.wav beside the station's settings.
QString caminhoPadraoSomOk();
// Plays the confirmation sound, or beeps; the file is looked for each time it plays.
void TocaSomOK();

}  // namespace korva::station
