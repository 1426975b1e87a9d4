#pragma once
// The writer of template labels: one label text, in UTF-8, followed by CR LF.

#include "MapaPortas.h"

#include <QString>

namespace korva::labels {

// A blank text sends nothing and opens nothing. "TSPRN" sends the label as one print job; any
// other port name gets it on the device or file it leads to (the device is closed on every
// path). Every failure raises "Problemas ao abrir conexão com a porta <porta> da impressora !",
// except a printer that does not answer within the time limit: ImpressoraSemResposta, which tells
// the operator what to look at.
void enviarParaPorta(const QString& texto, const QString& porta);
void enviarParaPorta(const QString& texto, const QString& porta, const MapaPortas& mapa);

}  // namespace korva::labels
