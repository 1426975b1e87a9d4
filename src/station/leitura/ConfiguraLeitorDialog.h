#pragma once
// The reader port's settings dialog ("Configurar Leitor Serial"): port name, speed, data bits,
// stop bits, parity and flow control of the badge reader's serial port. "&OK" applies them to
// the port (closed meanwhile); the caller opens it again.

#include "forms/GlobalForm7.h"

class QComboBox;

namespace korva::labels {
class PortaSerial;
}

namespace korva::station {

class TF_ConfiguraLeitor : public forms::TCF_Global_Form7 {
    Q_OBJECT

  public:
    TF_ConfiguraLeitor(labels::PortaSerial& porta, QWidget* owner = nullptr);

    QComboBox* cmbPorta;
    QComboBox* cmbVelocidade;
    QComboBox* cmbBitsDados;
    QComboBox* cmbBitsParada;
    QComboBox* cmbParidade;
    QComboBox* cmbControleFluxo;
    QToolButton* B_OK;
    QToolButton* B_Cancelar;

  private:
    void B_OKClick();

    labels::PortaSerial& porta_;
};

}  // namespace korva::station
