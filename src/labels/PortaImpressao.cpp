/*
 * Lets the operator choose or type a printing port and remembers it in a file. Showing the dialog
 * loads the stored port into the combo box; OK refuses an empty text, otherwise stores it and
 * accepts. The caller reads the result from the same combo box, so it does not depend on the file
 * having been written.
 */
#include "PortaImpressao.h"

#include "ErroEtiqueta.h"
#include "PortaGraficos.h"
#include "forms/Protegido.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QMessageBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva::labels {

// The default path is resolved here, so a later change of the current folder does not move the
// file this dialog uses.
TF_PortaImpressao7::TF_PortaImpressao7(QWidget* parent, const QString& arquivo)
    : TCF_Single_Form7(parent), arquivo_(arquivo.isEmpty() ? arquivoPortaGraficos() : arquivo) {
    setObjectName(QStringLiteral("F_PortaImpressao7"));
    setWindowTitle(QStringLiteral("Porta Impressão"));

    B_OK = adicionarBotao(QStringLiteral("B_OK"), QStringLiteral("&OK"));
    connect(B_OK, &QToolButton::clicked, this, forms::protegido(this, [this] { B_OKClick(); }));

    GroupBox1 = new QGroupBox(QStringLiteral("Porta"), Corpo());
    cmbPorta = new QComboBox(GroupBox1);
    cmbPorta->setObjectName(QStringLiteral("cmbPorta"));
    cmbPorta->setEditable(true);
    cmbPorta->addItems({"PRN", "TSPRN", "LPT1", "LPT2", "LPT3", "LPT4", "COM1", "COM2", "COM3", "COM4"});
    // Adding items to an empty combo box selects the first one; without this reset "PRN" would
    // look chosen and the empty check in B_OKClick would not catch an untouched dialog.
    cmbPorta->setCurrentIndex(-1);
    auto* grupo = new QVBoxLayout(GroupBox1);
    grupo->addWidget(cmbPorta);
    auto* corpo = new QVBoxLayout(Corpo());
    corpo->addWidget(GroupBox1);
}

QString TF_PortaImpressao7::porta() const {
    return cmbPorta->currentText();
}

void TF_PortaImpressao7::showEvent(QShowEvent* event) {
    TCF_Single_Form7::showEvent(event);
    if (QFile::exists(arquivo_))
        cmbPorta->setEditText(lerPortaGraficos(arquivo_));
}

void TF_PortaImpressao7::B_OKClick() {
    const QString texto = cmbPorta->currentText();
    if (texto.isEmpty()) {
        QMessageBox::critical(this, windowTitle(),
                              QStringLiteral("A porta de impressão não foi selecionada!"));
        return;
    }
    try {
        if (QFile::exists(arquivo_))
            QFile::remove(arquivo_);
        gravarPortaGraficos(arquivo_, texto);
    } catch (const ErroEtiqueta& e) {
        // The choice still holds for this upload; only remembering it failed.
        QMessageBox::critical(this, windowTitle(), e.message());
    }
    accept();
}

}  // namespace korva::labels
