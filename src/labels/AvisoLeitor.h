#pragma once
// The reader port's warnings on screen: a warning box titled ".:: Advertência ::.".

#include "PortaLeitor.h"

class QWidget;

namespace korva::labels {

void mostrarAdvertencia(const QString& texto, QWidget* parent = nullptr);

// abrirPortaLeitor with its warnings shown in the warning box.
bool abrirPortaLeitor(QObject* porta, LeitorPacotes* leitor, const TParametrizacaoPeriferico& parametros,
                      QWidget* parent = nullptr, const std::function<void()>& antesDeAbrir = {});

}  // namespace korva::labels
