#pragma once
// Where a printer or reader port name leads on this workstation.
//
// The station settings file (portas.ini) maps port names to device files, one "NAME=path" a line
// ("LPT1=/dev/usb/lp0", "COM1=/dev/ttyS0"); names are matched without regard to case, "#" and ";"
// start comments (whole lines, or after a value and a blank) and "[section]" lines are ignored. Names the
// file does not map follow the defaults: LPTn is /dev/usb/lp(n-1), COMn is /dev/ttyS(n-1), PRN is whatever
// LPT1 is; any other text is itself the device or file name. TSPRN is not a device: it is the CUPS default
// destination (see CanalPorta).

#include <QHash>
#include <QString>

namespace korva::labels {

class MapaPortas {
  public:
    // The map of the file; a missing or unreadable file maps nothing (only the defaults apply).
    static MapaPortas doArquivo(const QString& caminho);
    // The workstation's map: the file named by the environment variable KORVA_PORTAS, else
    // $XDG_CONFIG_HOME/korva/portas.ini (~/.config/korva/portas.ini), else /etc/korva/portas.ini.
    static MapaPortas daEstacao();
    static QString arquivoDaEstacao();

    // The device or file the port name leads to.
    QString dispositivo(const QString& porta) const;

  private:
    QHash<QString, QString> nomes_;  // upper-cased port name -> path
};

}  // namespace korva::labels
