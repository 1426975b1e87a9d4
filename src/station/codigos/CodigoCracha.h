#pragma once
// Badge codes: what the classification station reads from the badge reader's packets and from
// the badge field, before it looks the animal up.
//
// The plant chooses one of two identification methods (METODO_IDENTIFICA_ANIMAL_ABATE):
// - complete ("C"): the whole code is the badge; the label date is the slaughter date on the
//   screen and the band is always "AB";
// - positional (any other value): positions counted from 1,
//       1-4 badge number, 5-6 day, 7-8 month, 9-12 year of the label date, 13 band ("A" or "B";
//       any other character, or none, is "AB").

#include <QDate>
#include <QString>

#include <stdexcept>

namespace korva::station {

enum class MetodoIdentificacao { Posicional, Completo };

// The method named by the plant parameter: exactly "C" once trimmed is the complete code;
// anything else, lower-case "c" and an empty parameter included, is positional.
MetodoIdentificacao metodoIdentificacao(const QString& parametro);

// The band of a positional code: its 13th character "A" or "B"; "AB" for any other character,
// lower-case "a"/"b" included, and for a code shorter than 13 characters.
QString bandaDoCodigo(const QString& codigo);

// A reader packet stripped to what a badge code is made of: the characters 0-9, "A" and "B", in
// order. Separators, blanks, line breaks and every other letter, lower-case "a"/"b" included,
// are dropped.
QString filtrarPacote(const QString& pacote);

// What a filtered packet is: nothing (empty, ignored), a command (it does not start with a digit;
// the station hands the packet as read, upper-cased, to the command dispatcher) or a badge code.
enum class TipoPacote { Vazio, Comando, Cracha };
TipoPacote tipoPacote(const QString& filtrado);

struct LeituraPacote {
    QString cracha;
    QString dataEtiqueta;  // "dd/mm/yyyy" as text, not checked here: see dataDaEtiqueta
    QString banda;
};

// The badge, label date and band of a filtered badge packet.
// Complete method: the code trimmed, the slaughter date field's text, "AB".
// Positional method: positions 1-4, then 5-6 "/" 7-8 "/" 9-12 (a short code gives a short or
// empty badge and a date such as "//"), then the band of position 13.
LeituraPacote lerPacote(const QString& filtrado, MetodoIdentificacao metodo, const QString& textoDataAbate);

// The label date text as a date: exactly two digits, "/", two digits, "/", four digits, naming a
// day of the calendar. Anything else ("31/02/2024", "//", "1a/12/2026", "1/12/2026") is an
// invalid QDate.
QDate dataDaEtiqueta(const QString& texto);

// The label date of a reader packet, read as the station reads any date typed: day, month and
// year, each a run of digits (blanks around them allowed), separated by "/". A year of one or two
// digits falls in the hundred years from anoAtual - 50 ("26" is 2026 in 2026, "80" is 1980); a
// year of three or four digits is taken as written. "1/12/2026" and "01/12/20" are dates; "//",
// "01/12/", "1a/12/2026" and "31/02/2024" are not (an invalid QDate).
QDate dataDaEtiquetaLida(const QString& texto, int anoAtual = QDate::currentDate().year());

// A badge typed in the badge field that is not a whole number. what() is the message the
// operator sees, in UTF-8.
class ErroConversao : public std::runtime_error {
  public:
    explicit ErroConversao(const QString& mensagem)
        : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem) {}

    const QString& mensagem() const { return mensagem_; }

  private:
    QString mensagem_;
};

struct LeituraTeclado {
    QString texto;   // the field's text as the station leaves it (positional: 11 characters
                     // get their missing leading "0")
    QString cracha;  // the badge read
    QString banda;
    QString crachaConsulta;  // the badge as the animal search takes it
};

// The badge field's text when the operator presses Enter.
// Positional method: a text of exactly 11 characters is a code whose leading "0" was lost and
// gets it back; the badge is positions 1-4 of the trimmed text and the band is the 13th character
// of the field's text. The search takes the badge as a number written with four digits,
// zero-filled ("12" -> "0012"; a sign is kept in front: "-1" -> "-0001").
// Raises ErroConversao "'<badge>' não é um valor inteiro válido" when the badge is not an
// optional sign followed by digits.
// Complete method: the badge and the search text are the trimmed text, the band is "AB".
// An empty badge (a blank field) reads nothing: badge, band and search text all empty.
LeituraTeclado lerTeclado(const QString& texto, MetodoIdentificacao metodo);

// Value codes, read on the reader's path under the complete method: a badge of exactly six
// characters whose first character chooses what it fills and whose positions 3-6 identify the
// value: "1" species, "2" destination typification, "3" quality, "4" carcass typification,
// "9" records the classification. Any other badge is no value code.
enum class AcaoValor { Nenhuma, Especie, Tipificacao, Qualidade, TipificacaoCarcaca, Gravar };

struct CodigoValor {
    AcaoValor acao = AcaoValor::Nenhuma;
    QString identificador;  // empty when acao is Nenhuma
};

CodigoValor codigoValor(const QString& cracha);

}  // namespace korva::station
