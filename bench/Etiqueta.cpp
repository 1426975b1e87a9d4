/*
 * Renders one label through the label engine. The layout's statement is fetched and filtered, run
 * once so that its columns can shape the field list, then run again inside the rendering statement
 * whose rows are written to the port. The demo day bound to both runs is cached on first use, and
 * layoutDaPlanta fills that cache, so calling it first keeps the lookup out of a timed rendering.
 */
#include "Etiqueta.h"

#include "Bancada.h"

#include "data/Query.h"
#include "labels/CanalPorta.h"
#include "labels/ImprimeEtq.h"
#include "labels/MontarCampo.h"

#include <QDate>

#include <stdexcept>

namespace korva::bench {

namespace {

// The demo day, read once: the rendering's own statements are the only ones timed.
QDate diaDeAbate() {
    static const QDate dia = QDate::fromString(dataEtiqueta(), QStringLiteral("ddMMyyyy"));
    return dia;
}

void vincular(data::Query& q, const QString& cracha, const QString& banda) {
    q.param(QStringLiteral("CRACHA")).setText(cracha);
    q.param(QStringLiteral("DATA_ABATE")).setDate(diaDeAbate());
    q.param(QStringLiteral("EMPRESA")).setInteger(1);
    // Not every layout's statement has a band parameter, so it is bound only where present.
    if (q.hasParam(QStringLiteral("BANDA")))
        q.param(QStringLiteral("BANDA")).setText(banda);
}

}  // namespace

int layoutDaPlanta() {
    diaDeAbate();
    return admin()
        .valor("SELECT layout_etiqueta_classificacao FROM korva_pec.parametros WHERE codigo_empresa = 1")
        .toInt();
}

void renderizarEtiqueta(data::Connection& conexao, int layout, const QString& cracha, const QString& banda,
                        const QString& porta) {
    data::Query q(conexao);
    q.sql()
        << "select sql, novo_layout from korva_ven.layout_exp l where l.id_layout_exp = :id and l.ativo = 1";
    q.param(QStringLiteral("id")).setInteger(layout);
    q.open();
    // Emptiness is tested first, so the field is read only when there is a row.
    if (q.isEmpty() || q.field(1).asInteger() == 1)
        throw std::runtime_error("o layout " + std::to_string(layout) + " não é uma lista de campos ativa");
    // Built before q is reused, because it needs the layout row that the next statement replaces.
    const QString filtrado = labels::sqlFiltroPecas(q.field(0).asString(), QStringLiteral("1,2,3"));

    labels::CanalPorta canal;
    canal.abrir(porta, labels::Codificacao::CodePage);
    q.setSql(filtrado);
    vincular(q, cracha, banda);
    q.open();  // the column types decide how each field renders
    QString campos;
    // q must still be open on the filtered statement here.
    labels::TImprimeEtqClass::montarCampos(conexao, layout, q, campos);
    q.setSql(labels::sqlRenderizacao(campos, filtrado));
    // The rendering statement is a new text built around the filtered one, so the parameters are
    // bound again.
    vincular(q, cracha, banda);
    q.open();
    if (q.isEmpty())
        throw std::runtime_error("a etiqueta de " + cracha.toStdString() + " não tem linhas");
    labels::TImprimeEtqClass::escreverCopias(canal, q, 1, nullptr, 0);
    canal.fechar();
}

}  // namespace korva::bench
