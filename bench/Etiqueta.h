#pragma once
// A field-list label of one half, its three pieces (hind quarter, needle point, fore quarter),
// rendered by the label engine's own steps (the layout's statement, montarCampos, the rendering
// statement, escreverCopias) into a port that keeps the bytes: no printer, no pause between
// copies, no print registration.

#include "data/Connection.h"

#include <QString>

namespace korva::bench {

// The layout the plant prints after a recording (korva_pec.parametros of company 1).
int layoutDaPlanta();

// Renders the label of badge `cracha` (4 characters), band `banda`, into the file or device
// `porta`; answers the statements sent.
void renderizarEtiqueta(data::Connection& conexao, int layout, const QString& cracha, const QString& banda,
                        const QString& porta);

}  // namespace korva::bench
