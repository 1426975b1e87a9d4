/*
 * Shows the current settings of a serial port in six combo boxes and writes them back on
 * confirmation. The constructor reads the port once, and apart from the port name each row carries
 * the setting's number as item data. B_OKClick turns those numbers back into QSerialPort values,
 * so texts can change without affecting what is applied. Nothing reaches the port before OK, and
 * cancelling leaves it as it was.
 */
#include "ConfiguraLeitorDialog.h"

#include "forms/Protegido.h"
#include "labels/PortaLeitor.h"

#include <QComboBox>
#include <QFormLayout>
#include <QToolButton>

namespace korva::station {

namespace {

// Builds a combo owned by pai and selects the row whose data equals atual. In the speed list 9600
// is found at row 2, while a speed not listed, such as 57600, gives -1, which max turns into row
// 0.
QComboBox* lista(QWidget* pai, const char* nome, const QList<std::pair<QString, int>>& itens, int atual) {
    auto* c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    for (const auto& [texto, valor] : itens)
        c->addItem(texto, valor);
    c->setCurrentIndex(std::max(0, c->findData(atual)));
    return c;
}

}  // namespace

TF_ConfiguraLeitor::TF_ConfiguraLeitor(labels::PortaSerial& porta, QWidget* owner)
    : TCF_Global_Form7(owner), porta_(porta) {
    setObjectName(QStringLiteral("F_ConfiguraLeitor"));
    setWindowTitle(QStringLiteral("Configurar Leitor Serial"));
    B_OK = adicionarBotao(QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_Cancelar = adicionarBotao(QStringLiteral("B_Cancelar"), QStringLiteral("&Cancela"));

    cmbPorta = new QComboBox(Corpo());
    cmbPorta->setObjectName(QStringLiteral("cmbPorta"));
    cmbPorta->setEditable(true);
    for (int n = 1; n <= 8; ++n)
        cmbPorta->addItem(QStringLiteral("COM%1").arg(n));
    // Being editable, the combo also shows a name outside COM1 to COM8, such as COM12, and lets
    // one be typed.
    cmbPorta->setCurrentText(porta.porta());
    cmbVelocidade = lista(Corpo(), "cmbVelocidade",
                          {{"2400", 2400},
                           {"4800", 4800},
                           {"9600", 9600},
                           {"14400", 14400},
                           {"19200", 19200},
                           {"38400", 38400}},
                          porta.baudRate());
    cmbBitsDados = lista(Corpo(), "cmbBitsDados", {{"5", 5}, {"6", 6}, {"7", 7}, {"8", 8}}, porta.dataBits());
    // The data are the QSerialPort constants, not the number of bits: OneAndHalfStop is 3 and
    // TwoStop is 2.
    cmbBitsParada = lista(
        Corpo(), "cmbBitsParada",
        {{"1", QSerialPort::OneStop}, {"1.5", QSerialPort::OneAndHalfStop}, {"2", QSerialPort::TwoStop}},
        porta.stopBits());
    cmbParidade = lista(Corpo(), "cmbParidade",
                        {{"Nenhuma", QSerialPort::NoParity},
                         {"Par", QSerialPort::EvenParity},
                         {"Ímpar", QSerialPort::OddParity},
                         {"Marca", QSerialPort::MarkParity},
                         {"Espaço", QSerialPort::SpaceParity}},
                        porta.parity());
    cmbControleFluxo = lista(Corpo(), "cmbControleFluxo",
                             {{"Nenhum", QSerialPort::NoFlowControl},
                              {"Hardware", QSerialPort::HardwareControl},
                              {"Software", QSerialPort::SoftwareControl}},
                             porta.flowControl());
    auto* campos = new QFormLayout(Corpo());
    campos->addRow(QStringLiteral("Porta"), cmbPorta);
    campos->addRow(QStringLiteral("Velocidade"), cmbVelocidade);
    campos->addRow(QStringLiteral("Bits de dados"), cmbBitsDados);
    campos->addRow(QStringLiteral("Bits de parada"), cmbBitsParada);
    campos->addRow(QStringLiteral("Paridade"), cmbParidade);
    campos->addRow(QStringLiteral("Controle de fluxo"), cmbControleFluxo);

    connect(B_OK, &QToolButton::clicked, this, forms::protegido(this, [this] { B_OKClick(); }));
    connect(B_Cancelar, &QToolButton::clicked, this, [this] { reject(); });
}

void TF_ConfiguraLeitor::B_OKClick() {
    // The name may have been typed by hand, so " com3 " is stored as "COM3".
    porta_.setPorta(cmbPorta->currentText().trimmed().toUpper());
    porta_.setBaudRate(cmbVelocidade->currentData().toInt());
    porta_.setDataBits(QSerialPort::DataBits(cmbBitsDados->currentData().toInt()));
    porta_.setStopBits(QSerialPort::StopBits(cmbBitsParada->currentData().toInt()));
    porta_.setParity(QSerialPort::Parity(cmbParidade->currentData().toInt()));
    porta_.setFlowControl(QSerialPort::FlowControl(cmbControleFluxo->currentData().toInt()));
    // Comes last, so the dialog reports success only after all six settings were handed over. An
    // exception from a setter would leave it open.
    accept();
}

}  // namespace korva::station
