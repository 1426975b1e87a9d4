#pragma once
// Where a printer or reader port name leads on this workstation.
//
// The map ("LPT1" -> /dev/usb/lp0, "COM1" -> /dev/ttyUSB0) comes from portas.ini files (one "NAME=path" a
// line) and from the [portas] section of korva.conf (see session/ConfiguracaoLocal.h), which has the same
// lines. Names are matched without regard to case, "#" and ";" start comments (whole lines, or after a value
// and a blank) and portas.ini's
// "[section]" lines are ignored. Names no file maps follow the defaults: LPTn is /dev/usb/lp(n-1),
// COMn is /dev/ttyS(n-1), PRN is whatever LPT1 is; any other text is itself the device or file name.
// TSPRN is not a device: it is the CUPS default destination (see CanalPorta).

#include <QHash>
#include <QString>

namespace korva::session {
class ConfiguracaoLocal;
}

namespace korva::labels {

class MapaPortas {
  public:
    // The map of the file; a missing or unreadable file maps nothing (only the defaults apply).
    static MapaPortas doArquivo(const QString& caminho);
    // The workstation's map. With the environment variable KORVA_PORTAS set: that file alone. Else
    // with KORVA_CONF set: that file's [portas] alone. Else these layers, a later one replacing an
    // earlier one port by port: /etc/korva/portas.ini, /etc/korva/korva.conf [portas],
    // $XDG_CONFIG_HOME/korva/portas.ini (~/.config/korva), $XDG_CONFIG_HOME/korva/korva.conf [portas].
    static MapaPortas daEstacao();
    // The same with other folders in place of /etc/korva and ~/.config/korva.
    static MapaPortas daEstacao(const QString& pastaDoSistema, const QString& pastaDoUsuario);

    // The device or file the port name leads to.
    QString dispositivo(const QString& porta) const;

  private:
    // This map with the other's names added over it.
    MapaPortas com(const MapaPortas& outro) const;
    MapaPortas com(const session::ConfiguracaoLocal& configuracao) const;

    QHash<QString, QString> nomes_;  // upper-cased port name -> path
};

}  // namespace korva::labels
