#pragma once
// A JSON value that keeps the order of its members, with the module's one text form: no
// whitespace, members in the order they were added, the escapes of escapaTextoJson, and
// floating-point numbers as quoted strings with two decimals. The service peers rely on that
// form to the byte, so no general-purpose writer is used for it. Reading goes through a
// standard JSON reader.
//
// Values come from the service's answers, so nothing here may recurse as deep as the value
// nests: the reader refuses nesting beyond kProfundidadeMaxima, and writing and destroying walk
// the value with a stack of their own.

#include <QHash>
#include <QString>

#include <vector>

namespace korva::traceability {

class JsonValor {
  public:
    enum class Tipo { Nulo, Texto, Inteiro, Real, Booleano, Objeto, Lista };

    // Objects and lists nested deeper than this in a text are not read (ler raises ErroJson).
    static constexpr int kProfundidadeMaxima = 256;

    JsonValor() = default;  // null
    JsonValor(const JsonValor&) = default;
    JsonValor(JsonValor&&) noexcept = default;
    JsonValor& operator=(const JsonValor&) = default;
    JsonValor& operator=(JsonValor&&) noexcept = default;
    ~JsonValor();
    static JsonValor texto(const QString& v);
    static JsonValor inteiro(qint64 v);
    static JsonValor real(double v);
    static JsonValor booleano(bool v);
    // Numbers read from a text, with the text they were written as (comoTexto gives it back).
    static JsonValor inteiroLido(qint64 v, const QString& bruto);
    static JsonValor realLido(double v, const QString& bruto);
    static JsonValor objeto();
    static JsonValor lista();

    Tipo tipo() const { return tipo_; }
    bool ehObjeto() const { return tipo_ == Tipo::Objeto; }
    bool ehLista() const { return tipo_ == Tipo::Lista; }

    // Objects: adding a name already present replaces its value in place.
    JsonValor& adiciona(const QString& nome, JsonValor valor);
    bool contem(const QString& nome) const;
    // Raises ErroJson when the member is not there.
    const JsonValor& membro(const QString& nome) const;
    const std::vector<QString>& nomes() const { return nomes_; }

    // Lists.
    JsonValor& acrescenta(JsonValor valor);
    const std::vector<JsonValor>& itens() const { return itens_; }

    // The value as plain text: a string without quotes; a number read from a text exactly as it
    // was written there ("480.50" stays "480.50"), other numbers in decimal; true/false, null;
    // objects and lists in the module's text form.
    QString comoTexto() const;
    // For the station's reading of the grading answer ("code" as a boolean, "gradingId" as an
    // integer).
    qint64 comoInteiro() const;  // raises ErroJson for what is not a number
    bool comoBooleano() const;   // raises ErroJson for what is not a boolean

    // The module's text form.
    QString json() const;

    // Reads JSON text; raises ErroJson when it is not JSON or nests objects and lists deeper
    // than kProfundidadeMaxima.
    static JsonValor ler(const QString& texto);
    // Reads JSON text that must be an object; raises ErroJson otherwise.
    static JsonValor lerObjeto(const QString& texto);
    static JsonValor lerLista(const QString& texto);

  private:
    QString jsonEscalar() const;  // the text form of anything but an object or a list

    Tipo tipo_ = Tipo::Nulo;
    QString texto_;  // a string's value, or a number's text as read
    qint64 inteiro_ = 0;
    double real_ = 0.0;
    bool booleano_ = false;
    std::vector<QString> nomes_;
    std::vector<JsonValor> itens_;    // member values of an object, elements of a list
    QHash<QString, size_t> indices_;  // an object's member name -> its place in nomes_ and itens_
};

// A string in the text form: quoted; \b \t \n \f \r, \" and \\; a slash is escaped only after
// "<"; letters, digits, ! $ ' ( ) * - . _ and @ pass; everything else (the blank included) is
// \u with four upper-case hexadecimal digits of its UTF-16 code.
QString escapaTextoJson(const QString& texto);

// Appends the JSON short escape of c (\b \t \n \f \r \" \\) and answers true; false, with
// nothing appended, for any other character. Both of the module's escapers start with it.
bool acrescentaEscapeCurto(QString& destino, char16_t c);

// A floating-point number as the text form writes it: two decimals, a point, no grouping.
QString numeroDuasCasas(double valor);

}  // namespace korva::traceability
