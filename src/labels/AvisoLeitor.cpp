/*
 * Puts the reader port's warnings on screen: the widget overload hands the callback overload a
 * lambda that opens a modal box over parent and returns once the operator closes it.
 */
#include "AvisoLeitor.h"

#include <QMessageBox>

namespace korva::labels {

void mostrarAdvertencia(const QString& texto, QWidget* parent) {
    QMessageBox::warning(parent, QStringLiteral(".:: Advertência ::."), texto);
}

bool abrirPortaLeitor(QObject* porta, LeitorPacotes* leitor, const TParametrizacaoPeriferico& parametros,
                      QWidget* parent, const std::function<void()>& antesDeAbrir) {
    return abrirPortaLeitor(
        porta, leitor, parametros, [parent](const QString& texto) { mostrarAdvertencia(texto, parent); },
        antesDeAbrir);
}

}  // namespace korva::labels
