/*
 * Wraps the caller's query as a subquery, so that conditions and sort orders can be added from
 * outside without parsing it. Open builds sql_, runs it and blocks in exec(); meanwhile searches
 * and title clicks change sql_ through trocarCondicao or trocarOrdem and reopen cdsMain. The
 * answer is read from the current row after exec() returns, before the dataset is closed.
 */
#include "PesquisaGlobal7.h"

#include "forms/DBGrid.h"
#include "forms/Protegido.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QToolButton>

namespace korva::search {

TF_PesquisaGlobal7::TF_PesquisaGlobal7(data::Connection& conexao, QWidget* parent)
    : BasePesquisa(conexao, parent) {
    setObjectName(QStringLiteral("F_PesquisaGlobal7"));
    DBGrid1 = new forms::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSet(cdsMain);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    colocarGrade(DBGrid1);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            forms::protegido(this, [this](int coluna) { DBGrid1TitleClick(coluna); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this,
            forms::protegido(this, [this] { B_OKClick(); }));
}

TF_PesquisaGlobal7::~TF_PesquisaGlobal7() = default;

QVariant TF_PesquisaGlobal7::Open(const QString& sql, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QString& OrderField) {
    FechaAoSair fecha(cdsMain);

    cdsMain.close();
    // PostgreSQL wants a name on a subquery in FROM.
    sql_ = {QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(") T"), kMarcadorWhere, kMarcadorOrderBy};
    if (!OrderField.trimmed().isEmpty())
        sql_ << linhaOrderBy(OrderField.trimmed());
    abrirMain();

    const bool palavra = Style == pgStyle::pgWordSearch;
    mostrarLocaliza(palavra);
    pnlPesquisa->setVisible(palavra);
    Pesquisar1->setEnabled(palavra);
    if (palavra) {
        preencherColunas();
        // DefaultField counts all the result's columns, so it is applied before the ROWID items
        // go.
        selecionar(ComboBox1, DefaultField);
        // Backwards, so that a removal does not shift the items still to be visited.
        for (int i = ComboBox1->count() - 1; i >= 0; --i) {
            if (ComboBox1->itemText(i).toUpper() == QLatin1String("ROWID"))
                ComboBox1->removeItem(i);
        }
        selecionar(ComboBox2, DefaultOperator);
    }
    Word_SearchChange();
    // showEvent reads this to place the focus, so it must be set before exec().
    tag_ = palavra ? 1 : 0;

    QVariant resultado;
    if (exec() == QDialog::Accepted && cdsMain.isActive() && cdsMain.recordCount() > 0)
        resultado = cdsMain.field(ResultField - 1).value();
    return resultado;
}

void TF_PesquisaGlobal7::showEvent(QShowEvent* event) {
    BasePesquisa::showEvent(event);
    if (tag_ == 1) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

void TF_PesquisaGlobal7::B_LocalizaClick() {
    CursorOcupado ocupado;
    trocarCondicao(sql_, linhaDaPesquisa());
    abrirMain();
    // A single match counts as the operator's choice; no match leaves the dialog open for another
    // try.
    if (cdsMain.recordCount() == 1)
        B_OKClick();
    else if (cdsMain.recordCount() > 1)
        cdsMain.first();
}

void TF_PesquisaGlobal7::DBGrid1TitleClick(int coluna) {
    const int campo = DBGrid1->modelo()->campoDaColuna(coluna);
    if (campo < 0)
        return;
    CursorOcupado ocupado;
    trocarOrdem(sql_, linhaOrderBy(cdsMain.fieldDef(campo).name));
    abrirMain();
}

}  // namespace korva::search
