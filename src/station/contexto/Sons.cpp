/*
 * Resolves the confirmation sound's path on every call and plays it through a short-lived SomErro
 * whose file it replaces.
 */
#include "Sons.h"

#include "forms/SomErro.h"
#include "session/ConfiguracaoLocal.h"

namespace korva::station {

QString caminhoPadraoSomOk() {
    return session::caminhoDaEstacao(
        "KORVA_SOM_OK", u"sons", u"ok",
        session::ConfiguracaoLocal::pastaDoUsuario() + QStringLiteral("/Ok.wav"));
}

void TocaSomOK() {
    forms::SomErro som;
    som.arquivo = caminhoPadraoSomOk();
    som.tocar();
}

}  // namespace korva::station
