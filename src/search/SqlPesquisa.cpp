/*
 * Builds the condition and order lines of a search statement and swaps them into its list of
 * lines. linhaWhere decides how the column is read and in which case the value goes, then leaves
 * the operator and the literal to Predicado. trocarCondicao and trocarOrdem replace what stands at
 * the marker lines, so repeated searches do not pile up conditions.
 */
#include "SqlPesquisa.h"

#include "data/SqlQuoting.h"

#include <stdexcept>

namespace korva::search {

// The order matters: Predicado takes position 3 onwards as plain comparisons, so a LIKE operator
// added to the list must also move that limit.
const QStringList& operadores() {
    static const QStringList lista{
        QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
        QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
        QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};
    return lista;
}

namespace {

using data::quoteIdentifier;
using data::quoteLiteral;

bool ehLike(const QString& operador) {
    return operador == QLatin1String("Contendo") || operador == QLatin1String("Iniciado") ||
           operador == QLatin1String("Finalizado");
}

// The column as text, as the grid shows it (data::valueText): the operator types what is on the
// screen. A date-time at midnight shows as the date alone.
QString colunaComoTexto(const QString& coluna, data::FieldType tipo) {
    const QString c = quoteIdentifier(coluna);
    const QString data = quoteLiteral(QStringLiteral("DD/MM/YYYY"));
    switch (tipo) {
        case data::FieldType::Date:
            return QStringLiteral("to_char(%1, %2)").arg(c, data);
        case data::FieldType::DateTime:
            // One arg call fills all the places at once, so a "%2" inside a column name is not
            // taken for a placeholder.
            return QStringLiteral("to_char(%1, CASE WHEN %1::time = %2 THEN %3 ELSE %4 END)")
                .arg(c, quoteLiteral(QStringLiteral("00:00")), data,
                     quoteLiteral(QStringLiteral("DD/MM/YYYY HH24:MI:SS")));
        default:
            return QStringLiteral("CAST(%1 AS text)").arg(c);
    }
}

}  // namespace

QString Predicado(const QString& operador, const QString& valor) {
    const QString v = valor.trimmed();
    // ESCAPE '': a backslash typed by the operator is a plain character, not LIKE's escape.
    const QString like = QStringLiteral("LIKE %1 ESCAPE '' ");
    if (operador == QLatin1String("Contendo"))
        return like.arg(quoteLiteral(QLatin1Char('%') + v + QLatin1Char('%')));
    if (operador == QLatin1String("Iniciado"))
        return like.arg(quoteLiteral(v + QLatin1Char('%')));
    if (operador == QLatin1String("Finalizado"))
        return like.arg(quoteLiteral(QLatin1Char('%') + v));
    // An unknown operator has index -1 and falls to the throw. Only listed operators pass, which
    // is why the operator can enter the statement unquoted.
    if (operadores().indexOf(operador) >= 3)
        return operador + QLatin1Char(' ') + quoteLiteral(v) + QLatin1Char(' ');
    throw std::invalid_argument("Operador de pesquisa desconhecido: " + operador.toStdString());
}

QString linhaWhere(const QString& coluna, data::FieldType tipo, ModoCaixa modo, const QString& operador,
                   const QString& valor) {
    // With Identico and a comparison operator the column keeps its own type, so numbers and dates
    // compare by value; as text, 10 would sort before 9.
    const bool comoTexto = !data::isTextType(tipo) && (modo != ModoCaixa::Identico || ehLike(operador));
    const QString alvo = comoTexto ? colunaComoTexto(coluna, tipo) : quoteIdentifier(coluna);
    QString expressao = alvo;
    QString v = valor;
    if (modo == ModoCaixa::Maiusculas) {
        // Column and value change case together. For text column NOME, Contendo and " ana ", the
        // line is WHERE Upper("NOME") LIKE '%ANA%' ESCAPE '' after Predicado trims the value.
        expressao = QStringLiteral("Upper(%1)").arg(alvo);
        v = v.toUpper();
    } else if (modo == ModoCaixa::Minusculas) {
        expressao = QStringLiteral("Lower(%1)").arg(alvo);
        v = v.toLower();
    }
    return QStringLiteral("WHERE ") + expressao + QLatin1Char(' ') + Predicado(operador, v);
}

QString linhaOrderBy(const QString& coluna) {
    return QStringLiteral("ORDER BY ") + quoteIdentifier(coluna);
}

void trocarCondicao(QStringList& linhas, const QString& condicao) {
    int where = int(linhas.lastIndexOf(kMarcadorWhere));
    const int orderBy = int(linhas.lastIndexOf(kMarcadorOrderBy));
    if (where < 0) {
        // No marker (a statement built elsewhere): the condition goes just before the order.
        where = orderBy >= 0 ? orderBy : int(linhas.size());
    } else {
        // The old marker goes too and is put back below. With lines SELECT, WHERE marker, old
        // condition, ORDER BY marker, order, positions 1 and 2 are erased and the order stays.
        const int fim = orderBy > where ? orderBy : int(linhas.size());
        linhas.erase(linhas.begin() + where, linhas.begin() + fim);
    }
    linhas.insert(where, kMarcadorWhere);
    linhas.insert(where + 1, condicao);
}

void trocarOrdem(QStringList& linhas, const QString& ordem) {
    const int orderBy = int(linhas.lastIndexOf(kMarcadorOrderBy));
    // Without a marker nothing is removed and the order is simply appended, so an unmarked ORDER
    // BY line would remain above it.
    if (orderBy >= 0)
        linhas.erase(linhas.begin() + orderBy, linhas.end());
    linhas << kMarcadorOrderBy << ordem;
}

}  // namespace korva::search
