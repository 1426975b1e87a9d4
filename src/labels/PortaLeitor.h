#pragma once
// The serial badge reader's port: opening it with the workstation's settings, closing it, and
// the reader settings file (PORT.INI in the station's temporary folder) that keeps the port's
// settings from one close to the next open.

#include "MapaPortas.h"
#include "ParametrizacaoPeriferico.h"

#include <QSerialPort>
#include <QString>

#include <functional>

namespace korva::labels {

class LeitorPacotes;

// The station's serial port: a port name of the station ("COM1") on the device the port map
// gives it. Starts as COM1, 9600 baud, 8 data bits, 1 stop bit, no parity, no flow control.
class PortaSerial : public QSerialPort {
    Q_OBJECT
  public:
    explicit PortaSerial(QObject* parent = nullptr);

    QString porta() const { return porta_; }
    void setPorta(const QString& porta, const MapaPortas& mapa = MapaPortas::daEstacao());

  private:
    QString porta_;
};

// Shows one warning to the operator (the widget side titles it ".:: Advertência ::.").
using Advertencia = std::function<void(const QString&)>;

// Whether the port's device exists and can be opened for reading and writing, not shared; it is
// closed again at once.
bool portaDisponivel(const QString& porta, const MapaPortas& mapa = MapaPortas::daEstacao());

// Closes the port when open and opens it as the workstation's reader: from the parametrization,
// or, without one, from the reader settings file. Attaches the packet reader with the start and
// end strings, calls antesDeAbrir (the station sets its end string there), opens and empties the
// buffers. Answers false after a warning (not a serial port; the port missing or busy) or,
// silently, when the open itself fails.
bool abrirPortaLeitor(QObject* porta, LeitorPacotes* leitor, const TParametrizacaoPeriferico& parametros,
                      const Advertencia& advertir, const std::function<void()>& antesDeAbrir = {});

// Stores the port's settings in pasta + arquivo (an empty pasta is pastaTemporaria()); failures
// are ignored.
void gravarConfiguracaoPorta(const PortaSerial& porta, const QString& pasta, const QString& arquivo);
// Loads settings stored by gravarConfiguracaoPorta; a missing file or key keeps the current value.
void carregarConfiguracaoPorta(PortaSerial& porta, const QString& arquivo);

// When open: stores its settings (PORT.INI in the temporary folder), empties its buffers, closes.
void fecharPortaLeitor(PortaSerial& porta);

QString arquivoConfiguracaoLeitor();  // pastaTemporaria() + "PORT.INI"

}  // namespace korva::labels
