#pragma once
// The workstation's own settings file, korva.conf: what the database does not hold (device of each
// port, how long a printer may keep the station waiting, sound files, the workstation's name).
//
// Read in order, a later file replacing an earlier one key by key: /etc/korva/korva.conf (the
// system's), then $XDG_CONFIG_HOME/korva/korva.conf (the user's, ~/.config/korva/korva.conf). When
// the environment variable KORVA_CONF names a file, that file is read instead of both. Environment
// variables of each setting (KORVA_SOM_ERRO, ClientName...) are applied by the readers of the
// setting, above the files. The whole list: docs/configuration.md.
//
// Format: UTF-8 text (a leading byte order mark is skipped), "[section]" lines and "key = value"
// lines; section and key names in any case. A line starting with "#" or ";" is a comment, and so is
// a "#" or ";" after a value when a blank precedes it (semComentario). Blank lines, blanks around
// "=" and CRLF line ends are fine. Lines that are not understood are skipped, and so are keys
// before any section, keys of sections other than [portas], [impressoras], [sons], [estacao],
// [esperas] and [rastreabilidade], and empty values.

#include <QMap>
#include <QString>
#include <QStringList>

class QByteArray;

namespace korva::session {

// The value without a trailing comment: "#" or ";" at the start of the value or after a blank
// starts one ("COM1=/dev/ttyUSB0   # leitor"); inside a name ("/tmp/a#1") it is part of it.
// Trimmed.
QString semComentario(const QString& valor);

class ConfiguracaoLocal {
  public:
    struct Entrada {
        QString valor;
        QString arquivo;  // the file the value came from
    };
    using Secao = QMap<QString, Entrada>;  // lower-cased key -> entry

    // /etc/korva, and $XDG_CONFIG_HOME/korva (~/.config/korva): where the station's files are.
    static QString pastaDoSistema();
    static QString pastaDoUsuario();
    // korva.conf in each of them.
    static QString arquivoDoSistema();
    static QString arquivoDoUsuario();

    // The files in order, later ones replacing earlier ones per key; a missing or unreadable file
    // adds nothing.
    static ConfiguracaoLocal dosArquivos(const QStringList& arquivos);
    // The station's settings: the file $KORVA_CONF alone when that is set, else the system's file
    // and then the user's.
    static ConfiguracaoLocal daEstacao(const QString& doSistema = arquivoDoSistema(),
                                       const QString& doUsuario = arquivoDoUsuario());

    // Adds one file's content, its keys replacing those already read.
    void ler(const QByteArray& texto, const QString& arquivo);

    // The value of the key, empty when no file gave one.
    QString valor(QStringView secao, QStringView chave) const;
    // A wait or a count: the value when it is a whole number above 0, else the default.
    int positivo(QStringView secao, QStringView chave, int padrao) const;
    // The file the value came from, empty when no file gave one.
    QString arquivo(QStringView secao, QStringView chave) const;
    // Every key of the section.
    Secao secao(QStringView secao) const;
    // The files that could be read, in the order read.
    QStringList arquivosLidos() const { return lidos_; }

  private:
    QMap<QString, Secao> secoes_;  // lower-cased section -> keys
    QStringList lidos_;
};

// A file setting of the station: $variavel when set and not empty, else [secao] chave of the
// station's korva.conf (a relative path is taken from the folder of the file that gave it), else
// padrao.
QString caminhoDaEstacao(const char* variavel, QStringView secao, QStringView chave, const QString& padrao);

// [impressoras] tempo_limite_ms: the longest the station waits on a printer port for one job (its
// opening, its bytes and its closing together). A printer out of paper, offline or holding its
// flow control would otherwise hold the screen, and the line, for as long as it stays so.
inline constexpr int kTempoLimiteImpressoraPadraoMs = 5000;
// The value of the settings given, when it is a whole number of milliseconds above 0; else the
// default (a wait without a bound is never an option).
int tempoLimiteImpressoraMs(const ConfiguracaoLocal& configuracao);
// ... of the station's settings, read now.
int tempoLimiteImpressoraMs();

}  // namespace korva::session
