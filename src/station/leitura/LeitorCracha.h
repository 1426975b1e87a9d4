#pragma once
// How badge codes reach the badge field: the serial reader's port and lamp, the look of the
// badge field for each reading mode, manual typing (with the supervisor login), the key filter
// of the field and the USB reader timer.

#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <memory>

namespace korva::labels {
class PortaSerial;
class LeitorPacotes;
}  // namespace korva::labels

namespace korva::station {

struct ContextoEstacao;
class Identificacao;

class LeitorCracha : public QObject {
  public:
    // capturando: whether the keys typed are being taken as a command code.
    LeitorCracha(ContextoEstacao& ctx, Identificacao& identificacao, std::function<bool()> capturando);
    ~LeitorCracha() override;

    // Opens the serial reader when the workstation has one (reader type S), then adjusts the
    // badge field.
    void ConfiguraLeitor();
    void AjustaCampoCracha();
    // The shared handler of "<F2> Manual" and "<F4> Impressão Automática".
    void CheckBoxManualClick(bool peloF4);
    // "&Configurar": close the port, the settings dialog, open again; errors are ignored.
    void B_PortaClick();
    // Close step: closes the port, storing its settings in PORT.INI.
    void fechar();
    void TimerLeitorUSBTimer();
    // End of the show step: the packets held while the screen was opening go to the reading, or
    // are refused when the screen did not open.
    void lerRetidos();

    labels::PortaSerial& porta() { return *porta_; }
    labels::LeitorPacotes& leitor() { return *leitor_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void portaAbriu();
    void portaFechou();
    void desligarManual();
    void pacoteRecebido(const QString& pacote);

    ContextoEstacao& ctx_;
    Identificacao& identificacao_;
    std::function<bool()> capturando_;
    std::unique_ptr<labels::PortaSerial> porta_;
    labels::LeitorPacotes* leitor_;
    std::deque<QString> retidos_;
};

}  // namespace korva::station
