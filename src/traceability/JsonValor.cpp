#include "JsonValor.h"

#include "Erros.h"

#include <nlohmann/json.hpp>

#include <QLocale>

#include <cmath>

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

JsonValor deNlohmann(const nlohmann::ordered_json& j) {
    switch (j.type()) {
        case nlohmann::ordered_json::value_t::object: {
            JsonValor o = JsonValor::objeto();
            for (const auto& [nome, valor] : j.items())
                o.adiciona(QString::fromStdString(nome), deNlohmann(valor));
            return o;
        }
        case nlohmann::ordered_json::value_t::array: {
            JsonValor l = JsonValor::lista();
            for (const auto& item : j)
                l.acrescenta(deNlohmann(item));
            return l;
        }
        case nlohmann::ordered_json::value_t::string:
            return JsonValor::texto(QString::fromStdString(j.get<std::string>()));
        case nlohmann::ordered_json::value_t::boolean:
            return JsonValor::booleano(j.get<bool>());
        case nlohmann::ordered_json::value_t::number_integer:
            return JsonValor::inteiro(j.get<std::int64_t>());
        case nlohmann::ordered_json::value_t::number_unsigned:
            return JsonValor::inteiro(qint64(j.get<std::uint64_t>()));
        case nlohmann::ordered_json::value_t::number_float:
            return JsonValor::real(j.get<double>());
        default:
            return JsonValor();
    }
}

}  // namespace

QString escapaTextoJson(const QString& texto) {
    QString s;
    s.reserve(texto.size() + 2);
    s += QLatin1Char('"');
    char16_t anterior = 0;
    for (const QChar qc : texto) {
        const char16_t c = qc.unicode();
        switch (c) {
            case u'\b':
                s += QStringLiteral("\\b");
                break;
            case u'\t':
                s += QStringLiteral("\\t");
                break;
            case u'\n':
                s += QStringLiteral("\\n");
                break;
            case u'\f':
                s += QStringLiteral("\\f");
                break;
            case u'\r':
                s += QStringLiteral("\\r");
                break;
            case u'"':
                s += QStringLiteral("\\\"");
                break;
            case u'\\':
                s += QStringLiteral("\\\\");
                break;
            case u'/':
                // "</" would close a script element in a page that embeds the text.
                s += anterior == u'<' ? QStringLiteral("\\/") : QStringLiteral("/");
                break;
            default:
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

JsonValor& JsonValor::adiciona(const QString& nome, JsonValor valor) {
    for (size_t i = 0; i < nomes_.size(); ++i) {
        if (nomes_[i] == nome) {
            itens_[i] = std::move(valor);
            return *this;
        }
    }
    nomes_.push_back(nome);
    itens_.push_back(std::move(valor));
    return *this;
}

bool JsonValor::contem(const QString& nome) const {
    if (tipo_ != Tipo::Objeto)
        return false;
    for (const QString& n : nomes_) {
        if (n == nome)
            return true;
    }
    return false;
}

const JsonValor& JsonValor::membro(const QString& nome) const {
    if (tipo_ == Tipo::Objeto) {
        for (size_t i = 0; i < nomes_.size(); ++i) {
            if (nomes_[i] == nome)
                return itens_[i];
        }
    }
    throw ErroJson(QStringLiteral("Membro JSON \"%1\" não encontrado.").arg(nome));
}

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
            return QString::number(inteiro_);
        case Tipo::Real:
            return QString::number(real_, 'g', QLocale::FloatingPointShortest);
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
            return qint64(std::llround(real_));
        case Tipo::Texto: {
            bool ok = false;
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
    switch (tipo_) {
        case Tipo::Nulo:
            return QStringLiteral("null");
        case Tipo::Texto:
            return escapaTextoJson(texto_);
        case Tipo::Inteiro:
            return QString::number(inteiro_);
        case Tipo::Real:
            return QLatin1Char('"') + numeroDuasCasas(real_) + QLatin1Char('"');
        case Tipo::Booleano:
            return booleano_ ? QStringLiteral("true") : QStringLiteral("false");
        case Tipo::Objeto: {
            QString s = QStringLiteral("{");
            for (size_t i = 0; i < nomes_.size(); ++i) {
                if (i > 0)
                    s += QLatin1Char(',');
                s += escapaTextoJson(nomes_[i]) + QLatin1Char(':') + itens_[i].json();
            }
            return s + QLatin1Char('}');
        }
        case Tipo::Lista: {
            QString s = QStringLiteral("[");
            for (size_t i = 0; i < itens_.size(); ++i) {
                if (i > 0)
                    s += QLatin1Char(',');
                s += itens_[i].json();
            }
            return s + QLatin1Char(']');
        }
    }
    return {};
}

JsonValor JsonValor::ler(const QString& texto) {
    try {
        return deNlohmann(nlohmann::ordered_json::parse(texto.toStdString()));
    } catch (const nlohmann::json::exception& e) {
        throw ErroJson(QStringLiteral("Texto JSON inválido: %1").arg(QString::fromUtf8(e.what())));
    }
}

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
