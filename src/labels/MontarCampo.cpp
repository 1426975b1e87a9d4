/*
 * Builds, as text, the SQL that renders a layout's fields. expressaoCampo gives the column of one
 * field, acrescentarColuna strings the columns together, and sqlRenderizacao puts the result over
 * the statement wrapped by sqlFiltroPecas. Column names and constants are quoted, while the
 * layout's statement and the piece list go in as they are.
 */
#include "MontarCampo.h"

#include "data/SqlQuoting.h"

namespace korva::labels {

using data::quoteIdentifier;
using data::quoteLiteral;

namespace {

QString tamanhoSql(const QVariant& tamanho) {
    if (tamanho.isNull())
        return QStringLiteral("NULL");  // RPAD to a NULL width is NULL: the field disappears
    bool ok = false;
    const qlonglong n = tamanho.toLongLong(&ok);
    return ok ? QString::number(n) : QString::number(qlonglong(tamanho.toDouble()));
}

// Oracle's RPAD(valor, tamanho): NULL for NULL, empty text or a width of 0.
QString rpad(const QString& valor, const QVariant& tamanho) {
    // The inner NULLIF turns empty text into NULL, which RPAD passes on; the outer one does the
    // same for the empty text a width of 0 gives. Both values go into one arg call, so a "%2"
    // inside valor stays text.
    return QStringLiteral("NULLIF(RPAD(NULLIF(%1, ''), %2), '')").arg(valor, tamanhoSql(tamanho));
}

}  // namespace

CategoriaCampo categoriaDoTipo(data::FieldType tipo) {
    using data::FieldType;
    switch (tipo) {
        case FieldType::Int8:
        case FieldType::Int16:
        case FieldType::Int32:
        case FieldType::Single:
        case FieldType::Float:
            return CategoriaCampo::Numero;
        case FieldType::DateTime:
        case FieldType::Date:
            return CategoriaCampo::DataHora;
        case FieldType::String:
        case FieldType::Memo:  // text: what substr, ||, upper, to_char and literals give
            return CategoriaCampo::Texto;
        default:
            return CategoriaCampo::Nenhuma;
    }
}

std::optional<QString> expressaoCampo(const CampoLayout& campo, data::FieldType tipoColuna) {
    QString expressao;
    if (campo.tipo != QLatin1String("V")) {
        expressao = rpad(quoteLiteral(campo.conteudo), campo.tamanho);
    } else {
        const QString coluna = quoteIdentifier(campo.conteudo);
        switch (categoriaDoTipo(tipoColuna)) {
            case CategoriaCampo::Numero:
                // The cast gives korva.to_char one argument type for integer and floating columns,
                // and TRIM takes off blanks around the number so that padding comes on the right
                // only.
                expressao = rpad(QStringLiteral("TRIM(korva.to_char(%1::numeric, %2, %3))")
                                     .arg(coluna, quoteLiteral(campo.formato),
                                          quoteLiteral(QStringLiteral("NLS_NUMERIC_CHARACTERS=',.'"))),
                                 campo.tamanho);
                break;
            case CategoriaCampo::DataHora:
                expressao = rpad(QStringLiteral("TO_CHAR(%1, %2)").arg(coluna, quoteLiteral(campo.formato)),
                                 campo.tamanho);
                break;
            case CategoriaCampo::Texto:
                expressao = rpad(coluna + QStringLiteral("::text"), campo.tamanho);
                break;
            case CategoriaCampo::Nenhuma:
                return std::nullopt;
        }
    }
    // Fields of one record repeat the same alias, X3 for ORDEM 3, and AgrupadorLinhas joins
    // neighbouring columns by it.
    return expressao + QStringLiteral(" AS X") + campo.ordemRegistro;
}

void acrescentarColuna(QString& sqlEmConstrucao, const QString& expressao) {
    sqlEmConstrucao +=
        (sqlEmConstrucao.isEmpty() ? QStringLiteral("SELECT ") : QStringLiteral(", ")) + expressao;
}

QString sqlFiltroPecas(const QString& sqlLayout, const QString& pecas) {
    // The line break before the closing parenthesis keeps it out of a "--" comment that ends the
    // layout's statement. That statement must give a column ORIGEM, and pecas must hold at least
    // one value, since PostgreSQL rejects IN ().
    return QStringLiteral("SELECT T.*\nFROM (\n") + sqlLayout + QStringLiteral("\n ) T\n WHERE ORIGEM IN (") +
           pecas + QStringLiteral(")");
}

QString sqlRenderizacao(const QString& sqlEmConstrucao, const QString& sqlFiltrado) {
    // PostgreSQL wants a name for every derived table.
    if (sqlEmConstrucao.isEmpty())
        return QStringLiteral("SELECT NULL LINHA FROM (") + sqlFiltrado + QStringLiteral("\n) R");
    return sqlEmConstrucao + QStringLiteral("\n   FROM (") + sqlFiltrado + QStringLiteral("\n) R");
}

}  // namespace korva::labels
