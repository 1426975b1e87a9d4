/*
 * Reads JSON text into JsonValor trees and writes such trees back in the module's fixed text form.
 * ler refuses NUL characters, has the written text of the numbers collected in a first pass, then
 * lets nlohmann drive LeitorSax, which builds the tree on a stack and pairs each number with the
 * next collected lexeme. lerObjeto and lerLista add a check of the root. On the way out json walks
 * the tree, leaving scalars to jsonEscalar and strings to escapaTextoJson, while comoTexto gives a
 * number back as it was written. Text that cannot be read or converted raises ErroJson.
 */
#include "JsonValor.h"

#include "Erros.h"

#include <nlohmann/json.hpp>

#include <QLocale>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace korva::traceability {

namespace {

bool passaSemEscape(char16_t c) {
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
        return true;
    switch (c) {
        case u'!':
        case u'$':
        case u'\'':
        case u'(':
        case u')':
        case u'*':
        case u'-':
        case u'.':
        case u'_':
        case u'@':
            return true;
        default:
            return false;
    }
}

// The lexemes of the numbers of a JSON text, in the order they appear. nlohmann hands the
// raw text of floating-point numbers only, and an integer's value loses "-0"; the reader needs
// every number as it was written (answers are stored as text), so they are taken from the
// text itself. Outside strings a JSON number is the only token that starts with "-" or a digit.
std::vector<std::string> lexemasNumericos(const std::string& texto) {
    std::vector<std::string> numeros;
    for (size_t i = 0; i < texto.size();) {
        const char c = texto[i];
        if (c == '"') {
            // Steps over a string so that digits inside it are not taken for numbers. A backslash
            // skips the character after it too: in "a\"1" the inner quote does not end the string
            // and the 1 stays part of it.
            for (++i; i < texto.size() && texto[i] != '"'; ++i) {
                if (texto[i] == '\\')
                    ++i;
            }
            ++i;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            const size_t inicio = i;
            // strchr also finds the terminating NUL of its list, so a NUL in the text has to be
            // ruled out separately. The run is not checked as a number: 1-2 becomes one lexeme,
            // and reporting the error is left to nlohmann.
            while (i < texto.size() && std::strchr("+-.eE0123456789", texto[i]) != nullptr &&
                   texto[i] != '\0')
                ++i;
            numeros.push_back(texto.substr(inicio, i - inicio));
        } else {
            ++i;
        }
    }
    return numeros;
}

// Builds the value while nlohmann reads, so that numbers keep their written text.
class LeitorSax : public nlohmann::json_sax<nlohmann::ordered_json> {
  public:
    // Needs the same text that sax_parse reads next, because lexemes and numbers are matched by
    // order alone.
    explicit LeitorSax(const std::string& texto) : numeros_(lexemasNumericos(texto)) {}

    // Moves the root out, so it serves one call, after sax_parse has returned.
    JsonValor resultado() { return std::move(raiz_); }

    bool null() override { return coloca(JsonValor()); }
    bool boolean(bool v) override { return coloca(JsonValor::booleano(v)); }
    bool number_integer(number_integer_t v) override {
        return coloca(JsonValor::inteiroLido(v, proximoNumero()));
    }
    // nlohmann reports non-negative integers here. One above 9223372036854775807 does not fit
    // qint64 and is kept as a real: 9223372036854775808 still comes back unchanged from comoTexto,
    // but json writes it quoted with two decimals.
    bool number_unsigned(number_unsigned_t v) override {
        const QString bruto = proximoNumero();
        if (v > number_unsigned_t(std::numeric_limits<qint64>::max()))
            return coloca(JsonValor::realLido(double(v), bruto));
        return coloca(JsonValor::inteiroLido(qint64(v), bruto));
    }
    bool number_float(number_float_t v, const string_t&) override {
        return coloca(JsonValor::realLido(v, proximoNumero()));
    }
    bool string(string_t& v) override { return coloca(JsonValor::texto(QString::fromStdString(v))); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return abre(JsonValor::objeto()); }
    // The name waits on chaves_ until its value is complete. For {"a":{"b":1}} the stack grows to
    // a, b; the 1 takes b, and the inner object takes a when it closes.
    bool key(string_t& v) override {
        chaves_.push_back(QString::fromStdString(v));
        return true;
    }
    bool end_object() override { return fecha(); }
    bool start_array(std::size_t) override { return abre(JsonValor::lista()); }
    bool end_array() override { return fecha(); }
    // Throwing stops sax_parse at the first error, which is why ler does not look at its return
    // value.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        throw ErroJson(QStringLiteral("Texto JSON inválido: %1").arg(QString::fromUtf8(e.what())));
    }

  private:
    // Each number callback must take exactly one lexeme, or the later numbers would get the text
    // of their neighbours.
    QString proximoNumero() {
        if (proximo_ >= numeros_.size())
            throw ErroJson(QStringLiteral("Texto JSON inválido: número fora de lugar."));
        return QString::fromStdString(numeros_[proximo_++]);
    }

    // Puts a finished value where it belongs: the current object under the last key, the
    // current list, or the root.
    bool coloca(JsonValor v) {
        if (pilha_.empty()) {
            raiz_ = std::move(v);
        } else if (pilha_.back().ehObjeto()) {
            pilha_.back().adiciona(chaves_.back(), std::move(v));
            chaves_.pop_back();
        } else {
            pilha_.back().acrescenta(std::move(v));
        }
        return true;
    }
    // An opened container stays on pilha_ and joins its parent only in fecha. With 256 already
    // open, one more raises ErroJson.
    bool abre(JsonValor v) {
        // Refused here, while the text is read: nothing after the reader has to cope with it.
        if (pilha_.size() >= size_t(JsonValor::kProfundidadeMaxima))
            throw ErroJson(QStringLiteral("Texto JSON inválido: mais de %1 níveis de objetos e listas.")
                               .arg(JsonValor::kProfundidadeMaxima));
        pilha_.push_back(std::move(v));
        return true;
    }
    bool fecha() {
        // Popped before coloca runs, since coloca takes the top of the stack for the parent.
        JsonValor v = std::move(pilha_.back());
        pilha_.pop_back();
        return coloca(std::move(v));
    }

    std::vector<std::string> numeros_;
    size_t proximo_ = 0;
    // The objects and lists still open, outermost first.
    std::vector<JsonValor> pilha_;
    // Names still waiting for their value, at most one per open object.
    std::vector<QString> chaves_;
    JsonValor raiz_;
};

}  // namespace

bool acrescentaEscapeCurto(QString& destino, char16_t c) {
    switch (c) {
        case u'\b':
            destino += QStringLiteral("\\b");
            return true;
        case u'\t':
            destino += QStringLiteral("\\t");
            return true;
        case u'\n':
            destino += QStringLiteral("\\n");
            return true;
        case u'\f':
            destino += QStringLiteral("\\f");
            return true;
        case u'\r':
            destino += QStringLiteral("\\r");
            return true;
        case u'"':
            destino += QStringLiteral("\\\"");
            return true;
        case u'\\':
            destino += QStringLiteral("\\\\");
            return true;
        default:
            return false;
    }
}

QString escapaTextoJson(const QString& texto) {
    QString s;
    s.reserve(texto.size() + 2);
    s += QLatin1Char('"');
    char16_t anterior = 0;
    for (const QChar qc : texto) {
        const char16_t c = qc.unicode();
        if (c == u'/') {
            // "</" would close a script element in a page that embeds the text.
            s += anterior == u'<' ? QStringLiteral("\\/") : QStringLiteral("/");
        } else if (!acrescentaEscapeCurto(s, c)) {
            if (passaSemEscape(c))
                s += qc;
            else
                s += QStringLiteral("\\u") +
                     QStringLiteral("%1").arg(unsigned(c), 4, 16, QLatin1Char('0')).toUpper();
        }
        anterior = c;
    }
    s += QLatin1Char('"');
    return s;
}

QString numeroDuasCasas(double valor) {
    return QString::number(valor, 'f', 2);
}

JsonValor JsonValor::texto(const QString& v) {
    JsonValor j;
    j.tipo_ = Tipo::Texto;
    j.texto_ = v;
    return j;
}

JsonValor JsonValor::inteiro(qint64 v) {
    JsonValor j;
    j.tipo_ = Tipo::Inteiro;
    j.inteiro_ = v;
    return j;
}

JsonValor JsonValor::real(double v) {
    JsonValor j;
    j.tipo_ = Tipo::Real;
    j.real_ = v;
    return j;
}

// The written text serves comoTexto only; json works from the number. A -0 that was read therefore
// comes back as -0 from comoTexto and as 0 from json.
JsonValor JsonValor::inteiroLido(qint64 v, const QString& bruto) {
    JsonValor j = inteiro(v);
    j.texto_ = bruto;
    return j;
}

// Same split as in inteiroLido: for 1e2, comoTexto gives 1e2 and json gives "100.00".
JsonValor JsonValor::realLido(double v, const QString& bruto) {
    JsonValor j = real(v);
    j.texto_ = bruto;
    return j;
}

JsonValor JsonValor::booleano(bool v) {
    JsonValor j;
    j.tipo_ = Tipo::Booleano;
    j.booleano_ = v;
    return j;
}

JsonValor JsonValor::objeto() {
    JsonValor j;
    j.tipo_ = Tipo::Objeto;
    return j;
}

JsonValor JsonValor::lista() {
    JsonValor j;
    j.tipo_ = Tipo::Lista;
    return j;
}

JsonValor::~JsonValor() {
    // Children that hold children of their own are moved to a flat list and taken apart there,
    // so destroying a deeply nested value never recurses more than one level.
    std::vector<JsonValor> pendentes;
    // A child that was moved away leaves an empty shell behind, so clear destroys only values
    // without children.
    auto recolhe = [&pendentes](std::vector<JsonValor>& itens) {
        for (JsonValor& v : itens) {
            if (!v.itens_.empty())
                pendentes.push_back(std::move(v));
        }
        itens.clear();
    };
    recolhe(itens_);
    while (!pendentes.empty()) {
        // Moved out before recolhe runs: recolhe pushes onto pendentes, which may reallocate and
        // would invalidate a reference to its last element.
        JsonValor v = std::move(pendentes.back());
        pendentes.pop_back();
        recolhe(v.itens_);
    }
}

// A name keeps the place of its first appearance and the value of its last: {"a":1,"b":2,"a":3} is
// read as {"a":3,"b":2}. The value must have been made by objeto(); the type is not changed here.
JsonValor& JsonValor::adiciona(const QString& nome, JsonValor valor) {
    const auto existente = indices_.constFind(nome);
    if (existente != indices_.cend()) {
        itens_[*existente] = std::move(valor);
        return *this;
    }
    // Taken before the two push_backs, the size is the index the new member gets. nomes_, itens_
    // and indices_ have to grow together.
    indices_.insert(nome, nomes_.size());
    nomes_.push_back(nome);
    itens_.push_back(std::move(valor));
    return *this;
}

bool JsonValor::contem(const QString& nome) const {
    return tipo_ == Tipo::Objeto && indices_.contains(nome);
}

// The reference points into itens_, so a later adiciona on the same object may invalidate it.
const JsonValor& JsonValor::membro(const QString& nome) const {
    if (tipo_ == Tipo::Objeto) {
        const auto i = indices_.constFind(nome);
        if (i != indices_.cend())
            return itens_[*i];
    }
    throw ErroJson(QStringLiteral("Membro JSON \"%1\" não encontrado.").arg(nome));
}

// For lists, and the caller sees to that: an item added to an object this way would have no entry
// in nomes_, which json reads at the same index.
JsonValor& JsonValor::acrescenta(JsonValor valor) {
    itens_.push_back(std::move(valor));
    return *this;
}

QString JsonValor::comoTexto() const {
    switch (tipo_) {
        case Tipo::Nulo:
            return QStringLiteral("null");
        case Tipo::Texto:
            return texto_;
        case Tipo::Inteiro:
            // An empty texto_ marks a number made in code, not read from a text.
            return texto_.isEmpty() ? QString::number(inteiro_) : texto_;
        case Tipo::Real:
            return texto_.isEmpty() ? QString::number(real_, 'g', QLocale::FloatingPointShortest) : texto_;
        case Tipo::Booleano:
            return booleano_ ? QStringLiteral("true") : QStringLiteral("false");
        case Tipo::Objeto:
        case Tipo::Lista:
            return json();
    }
    return {};
}

qint64 JsonValor::comoInteiro() const {
    switch (tipo_) {
        case Tipo::Inteiro:
            return inteiro_;
        case Tipo::Real:
            // Halves are rounded away from zero: 2.5 gives 3 and -2.5 gives -3.
            return qint64(std::llround(real_));
        case Tipo::Texto: {
            bool ok = false;
            // The whole text has to be an integer, apart from blanks around it: " 42 " gives 42,
            // while "42.0" raises.
            const qint64 v = texto_.trimmed().toLongLong(&ok);
            if (ok)
                return v;
            break;
        }
        default:
            break;
    }
    throw ErroJson(QStringLiteral("Valor JSON não é um número inteiro: %1").arg(comoTexto()));
}

// Text matches in either letter case but is not trimmed. Numbers raise, 1 and 0 included.
bool JsonValor::comoBooleano() const {
    if (tipo_ == Tipo::Booleano)
        return booleano_;
    if (tipo_ == Tipo::Texto) {
        if (texto_.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (texto_.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0)
            return false;
    }
    throw ErroJson(QStringLiteral("Valor JSON não é um booleano: %1").arg(comoTexto()));
}

QString JsonValor::json() const {
    // Objects and lists are walked with a stack of their own (value, next child), not by
    // recursion.
    struct Aberto {
        const JsonValor* valor;
        size_t proximo;
    };
    std::vector<Aberto> abertos;
    QString s;
    const JsonValor* atual = this;
    // Each turn writes atual if one is set, then closes the container on top or picks its next
    // child. {"a":[1,2]} goes out as the brace, the name with its colon, the bracket, 1, a comma,
    // 2 and the two closing marks. A scalar root leaves abertos empty and returns in the first
    // turn.
    for (;;) {
        if (atual != nullptr) {
            if (atual->tipo_ == Tipo::Objeto || atual->tipo_ == Tipo::Lista) {
                s += atual->tipo_ == Tipo::Objeto ? QLatin1Char('{') : QLatin1Char('[');
                abertos.push_back({atual, 0});
            } else {
                s += atual->jsonEscalar();
            }
            atual = nullptr;
        }
        if (abertos.empty())
            return s;
        Aberto& topo = abertos.back();
        if (topo.proximo == topo.valor->itens_.size()) {
            s += topo.valor->tipo_ == Tipo::Objeto ? QLatin1Char('}') : QLatin1Char(']');
            abertos.pop_back();
            continue;
        }
        if (topo.proximo > 0)
            s += QLatin1Char(',');
        if (topo.valor->tipo_ == Tipo::Objeto)
            s += escapaTextoJson(topo.valor->nomes_[topo.proximo]) + QLatin1Char(':');
        // The position advances before the child is written, because opening the child pushes onto
        // abertos and may invalidate topo.
        atual = &topo.valor->itens_[topo.proximo++];
    }
}

QString JsonValor::jsonEscalar() const {
    switch (tipo_) {
        case Tipo::Nulo:
            return QStringLiteral("null");
        case Tipo::Texto:
            return escapaTextoJson(texto_);
        case Tipo::Inteiro:
            return QString::number(inteiro_);
        case Tipo::Real:
            // Written as a string, so a real that is written and read again comes back as Texto.
            return QLatin1Char('"') + numeroDuasCasas(real_) + QLatin1Char('"');
        case Tipo::Booleano:
            return booleano_ ? QStringLiteral("true") : QStringLiteral("false");
        case Tipo::Objeto:
        case Tipo::Lista:
            break;  // written by json()
    }
    return {};
}

JsonValor JsonValor::ler(const QString& texto) {
    // nlohmann takes a NUL byte for the end of the text, so "{}" followed by a NUL and anything
    // at all would read as "{}". JSON text never holds one (a string writes it \u0000).
    if (const qsizetype nulo = texto.indexOf(QChar(u'\0')); nulo >= 0)
        throw ErroJson(QStringLiteral("Texto JSON inválido: caractere nulo na posição %1.").arg(nulo));
    const std::string utf8 = texto.toStdString();
    LeitorSax leitor(utf8);
    try {
        // Parsing is strict by default: anything but whitespace after the value, as in "{} 1", is
        // an error.
        nlohmann::ordered_json::sax_parse(utf8, &leitor);
        return leitor.resultado();
    } catch (const nlohmann::json::exception& e) {
        throw ErroJson(QStringLiteral("Texto JSON inválido: %1").arg(QString::fromUtf8(e.what())));
    }
}

// The root is checked after a full read: malformed text raises the message of ler, and a
// well-formed list or scalar raises this one, which quotes the whole text.
JsonValor JsonValor::lerObjeto(const QString& texto) {
    JsonValor v = ler(texto);
    if (!v.ehObjeto())
        throw ErroJson(QStringLiteral("O texto JSON não é um objeto: %1").arg(texto));
    return v;
}

JsonValor JsonValor::lerLista(const QString& texto) {
    JsonValor v = ler(texto);
    if (!v.ehLista())
        throw ErroJson(QStringLiteral("O texto JSON não é uma lista: %1").arg(texto));
    return v;
}

}  // namespace korva::traceability
