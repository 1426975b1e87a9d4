// Template layouts: one ZPL text per printer resolution with "<<COLUMN>>" placeholders, filled
// from each row of the layout's statement and sent as one label per row.

#include "EnviarParaPorta.h"
#include "ErroEtiqueta.h"
#include "ImprimeEtq.h"
#include "Marcadores.h"
#include "ParametrosEtiqueta.h"
#include "Progresso.h"

#include "data/Query.h"

namespace korva::labels {

namespace {

// "1" 203 dpi, "2" 300 dpi, "3" 600 dpi. A workstation without a row, or whose row leaves the
// resolution empty, prints at 203 dpi.
QString resolucaoDaEstacao(data::Connection& connection, const QString& estacao) {
    // The company comes from the database's own korva.pkg_korva_get_empresa(), so only the station
    // name is bound here.
    data::Query q(connection);
    q.sql() << " select B.RESOLUCAO_IMPRESSORA_ZEBRA "
            << "   from korva_pcp.parametro_balanca b "
            << "  where b.codigo_empresa = korva.pkg_korva_get_empresa() "
            << "    and b.estacao = :estacao ";
    q.param(QStringLiteral("estacao")).setText(estacao);
    q.open();
    // Blanks are trimmed before the test, so a resolution holding only spaces falls back to "1"
    // just as a missing row does.
    const QString resolucao = q.isEmpty() ? QString() : q.field(0).asString().trimmed();
    return resolucao.isEmpty() ? QStringLiteral("1") : resolucao;
}

struct LayoutLido {
    QString sql;
    QString modelo;
};

// Reads the layout's statement and its templates in one row and hands back the template for the
// given resolution. Only rows with NOVO_LAYOUT = 1 count, so a layout without that mark is
// reported as not found.
LayoutLido lerLayout(data::Connection& connection, int layout, const QString& resolucao) {
    const QString n = QString::number(layout);
    data::Query q(connection);
    q.sql() << "SELECT L.SQL, L.LAYOUT_ETIQUETA, L.LAYOUT_ETIQUETA_300dpi, L.LAYOUT_ETIQUETA_600dpi "
            << "  FROM KORVA_VEN.LAYOUT_EXP L "
            << " WHERE L.ID_LAYOUT_EXP = :ID_LAYOUT_EXP "
            << "   AND L.NOVO_LAYOUT = 1 ";
    q.param(QStringLiteral("ID_LAYOUT_EXP")).setInteger(layout);
    q.open();
    if (q.isEmpty())
        throw ErroEtiqueta(
            QStringLiteral("Layout Etiqueta (%1) não localizado. Por favor verifique.").arg(n));
    const QString sql = q.field(0).asString();
    if (sql.trimmed().isEmpty())
        throw ErroEtiqueta(
            QStringLiteral("O campo Comando SQL do Layout Etiqueta (%1) está vazio. Por favor verifique.")
                .arg(n));
    // coluna is the position in the SELECT above, where field 0 is the statement itself:
    // resolution "2" reads field 2, LAYOUT_ETIQUETA_300dpi. Reordering the select list means
    // changing these numbers too.
    const struct {
        const char* resolucao;
        int coluna;
        const char* dpi;
    } modelos[] = {{"1", 1, "203"}, {"2", 2, "300"}, {"3", 3, "600"}};
    for (const auto& m : modelos) {
        if (resolucao == QLatin1String(m.resolucao)) {
            const QString modelo = q.field(m.coluna).asString();
            if (modelo.trimmed().isEmpty())
                throw ErroEtiqueta(
                    QStringLiteral(
                        "O campo Código ZPL %1 dpi do Layout Etiqueta (%2) está vazio. Por favor verifique.")
                        .arg(QLatin1String(m.dpi), n));
            return {sql, modelo};
        }
    }
    return {sql, QString()};  // a resolution of no known printer: nothing to print
}

// Gives each parameter of the layout's statement its value from the caller's list, matched by
// name. The first loop goes through all names before the second assigns anything, so an unknown
// name stops the job with no parameter bound.
void vincularParametros(data::Query& q, const TParametrosEtiquetaList& lista, const QString& n) {
    for (const data::Param& p : q.params()) {
        if (!lista.GetParam(p.name()))
            throw ErroEtiqueta(
                QStringLiteral(
                    "Parâmetro (%1) informado no SQL do Layout de Etiqueta (%2) não previsto na Rotina de "
                    "Impressão")
                    .arg(p.name(), n));
    }
    for (data::Param& p : q.params()) {
        const PParametrosEtiqueta origem = lista.GetParam(p.name());
        if (!origem)
            throw ErroEtiqueta(
                QStringLiteral(
                    "O parâmetro [%1] não foi declarado na lista de parâmetros. Por favor verifique.")
                    .arg(p.name()));
        aplicarParametro(p, *origem);
    }
}

// Fills one label by running each column of the current row over the text the previous column
// left. A column that comes back as lote with the value 12 is looked up as LOTE, so
// "^FD<<LOTE>>^FS" becomes "^FD12^FS"; placeholders that match no column stay in the text.
QString preencher(const QString& modelo, data::Query& q) {
    QString texto = modelo;
    for (int i = 0; i < q.fieldCount(); ++i) {
        const QString coluna = nomeNoModelo(q.fieldDef(i).name);
        const QString valor = q.field(i).asString();
        texto = substituirMarcador(texto, coluna, valor);
        texto = substituirMarcadorUnicode(texto, coluna, valor);
    }
    return texto;
}

}  // namespace

bool TParametrosEtiquetaList::imprimirLayout(data::Connection& connection, const QString& porta,
                                             BarraProgresso* gauge, int layout, const QString& estacao,
                                             const MapaPortas& mapa) const {
    const QString n = QString::number(layout);
    // A failure in these two reads leaves before encerrar exists, so a layout that is missing or
    // empty is not registered as used.
    const QString resolucao = resolucaoDaEstacao(connection, estacao);
    const LayoutLido lido = lerLayout(connection, layout, resolucao);

    // From here on the layout counts as used, even when a label fails.
    auto encerrar = [&] {
        TImprimeEtqClass::registrarUtilizacaoLayout(connection, layout);
        if (gauge)
            gauge->esconder();
    };
    try {
        data::Query q(connection);  // the layout's own statement: no piece filter, no copies
        q.setSql(lido.sql);
        vincularParametros(q, *this, n);
        q.open();
        if (gauge)
            gauge->mostrar(1);
        // Rows go to the port one by one, so labels sent before a failing row stay sent.
        for (q.first(); !q.eof(); q.next()) {
            enviarParaPorta(preencher(lido.modelo, q), porta, mapa);
            if (gauge)
                gauge->avancar();
        }
    } catch (...) {
        try {
            encerrar();
        } catch (...) {
            // the label's own failure is the one the operator must see
        }
        throw;
    }
    // Kept outside the try: inside it, a failure while registering the use would reach the handler
    // and run encerrar a second time. Here such a failure goes to the caller.
    encerrar();
    return true;
}

}  // namespace korva::labels
