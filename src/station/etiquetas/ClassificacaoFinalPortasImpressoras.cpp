/*
 * Asks whether a reprint goes to both printers or to one port, and gives the answer back as a
 * string in which empty means both. The radio buttons drive the port list: checking one runs a
 * helper that sets the list's index and its enabled state. A caller fills the group, runs the
 * dialog and reads the port once it ends with OK.
 */
#include "ClassificacaoFinalPortasImpressoras.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva::station {

GrupoImprimir::GrupoImprimir(QWidget* parent) : QGroupBox(QStringLiteral("Imprimir"), parent) {
    setObjectName(QStringLiteral("grpImprimir"));
    rbAmbas = new QRadioButton(QStringLiteral("Ambas as Portas"), this);
    rbAmbas->setObjectName(QStringLiteral("rbAmbas"));
    rbPorta = new QRadioButton(QStringLiteral("Porta"), this);
    rbPorta->setObjectName(QStringLiteral("rbPorta"));
    cmbPortas = new QComboBox(this);
    cmbPortas->setObjectName(QStringLiteral("cmbPortas"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rbAmbas);
    layout->addWidget(rbPorta);
    layout->addWidget(cmbPortas);
    // Toggled also fires when a button loses its check, so the handlers react to the true state
    // alone.
    connect(rbAmbas, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado)
            escolherAmbas();
    });
    connect(rbPorta, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado)
            escolherPorta();
    });
}

void GrupoImprimir::preencher(const QString& porta1, const QString& porta2) {
    cmbPortas->clear();
    cmbPortas->addItem(porta1);
    cmbPortas->addItem(porta2);
    // setChecked signals only a change. On a second fill with this option already chosen nothing
    // would fire, and the first port added would stay selected, hence the direct call as well.
    rbAmbas->setChecked(true);
    escolherAmbas();
}

void GrupoImprimir::escolherAmbas() {
    cmbPortas->setCurrentIndex(-1);
    cmbPortas->setEnabled(false);
}

void GrupoImprimir::escolherPorta() {
    if (cmbPortas->count() > 0)
        cmbPortas->setCurrentIndex(0);
    cmbPortas->setEnabled(true);
}

// With "Porta" chosen but no entry in the list, currentText() is empty too, which reads as both
// printers.
QString GrupoImprimir::porta() const {
    return rbPorta->isChecked() ? cmbPortas->currentText() : QString();
}

TF_ClassificacaoFinalPortasImpressoras::TF_ClassificacaoFinalPortasImpressoras(QWidget* parent)
    : TCF_Single_Form7(parent) {
    setObjectName(QStringLiteral("F_ClassificacaoFinalPortasImpressoras"));
    setWindowTitle(QStringLiteral("Classificação Final Portas Impressoras"));
    B_Imprime = adicionarBotao(QStringLiteral("B_Imprime"), QStringLiteral("<F9> &Imprime"));
    grpImprimir = new GrupoImprimir(Corpo());
    auto* layout = new QVBoxLayout(Corpo());
    layout->addWidget(grpImprimir);
    resize(360, 200);
    connect(B_Imprime, &QToolButton::clicked, this, &QDialog::accept);
}

bool TF_ClassificacaoFinalPortasImpressoras::FormKeyDown(QKeyEvent* event) {
    if (event->key() == Qt::Key_F9 && event->modifiers() == Qt::NoModifier) {
        B_Imprime->click();
        return true;
    }
    return TCF_Single_Form7::FormKeyDown(event);
}

}  // namespace korva::station
