/*
 * Runs the search dialog that answers with a list of values against the products table. Each test
 * fills parametrosPesquisa, builds an Operador with a script and then calls Open; the script works
 * the widgets while Open is still waiting and leaves what it saw in captured locals for the checks
 * afterwards. Open answers no value for a cancel or a failure, but an empty list for an OK with
 * nothing to return. It also resets the parameters on the way out, so a dialog that is opened
 * again must be given them again.
 */
#include "PesquisaFixture.h"
#include "forms/DBGrid.h"
#include "search/PesquisaGlobal7Report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace korva::search {
namespace {

// SEL comes first, so in the grid's model column 0 is the tick box and id is column 1.
const QString kComSel = QStringLiteral("SELECT 0 AS SEL, id, descricao FROM public.produto");

// The cast is unchecked. It holds because the dialog an Operador hands to its script here is the
// TF_PesquisaGlobal7Report the test itself opened.
TF_PesquisaGlobal7Report& comoRelatorio(BasePesquisa& d) {
    return static_cast<TF_PesquisaGlobal7Report&>(d);
}

// The first data column of every row the grid shows.
QStringList ids(TF_PesquisaGlobal7Report& d, int coluna) {
    QStringList r;
    const QAbstractItemModel* m = d.cxGrid1DBTableView1->model();
    for (int i = 0; i < m->rowCount(); ++i)
        r << m->index(i, coluna).data().toString();
    return r;
}

// Sets the tick instead of toggling it, so ticking a row twice leaves it ticked. The row number
// counts from 0 in grid order, and the query must have SEL as its first column.
void tick(TF_PesquisaGlobal7Report& d, int linha) {
    QAbstractItemModel* m = d.cxGrid1DBTableView1->model();
    m->setData(m->index(linha, 0), Qt::Checked, Qt::CheckStateRole);
}

// With SEL in the query, ResultField 0 yields id: the result column is counted without the tick
// column.
TEST_F(PesquisaTest, MultiSelectionReturnsTheTickedRowsOrTheOnlyRow) {
    using Acao = std::function<void(TF_PesquisaGlobal7Report&)>;
    struct Caso {
        const char* nome;
        QString sql;
        Acao acao;
        QStringList esperado;
    };
    const std::vector<Caso> casos{
        // FormShow's search finds one row and accepts it, ticked or not
        {"uma linha", kComSel + " WHERE id = 3", nullptr, {"3"}},
        {"nenhuma marcada", kComSel + " WHERE id <= 3", [](auto& d) { d.B_OK->click(); }, {}},
        {"duas marcadas",
         kComSel,
         [](auto& d) {
             // Ticked in the order row 3, row 1, yet the list comes back as 2, 4: it follows the
             // grid, not the order of ticking.
             tick(d, 3);
             tick(d, 1);
             d.B_OK->click();
         },
         {"2", "4"}},
        {"duplo clique",
         kComSel + " WHERE id <= 3",
         [](auto& d) {
             // The double click accepts and adds its own row to those ticked: row 0 gives id 1,
             // and the click on row 2 gives id 3. It lands on column 1, away from the tick box.
             tick(d, 0);
             QWidget* linhas = d.cxGrid1DBTableView1->viewport();
             const QPoint terceira =
                 d.cxGrid1DBTableView1->visualRect(d.cxGrid1DBTableView1->model()->index(2, 1)).center();
             QTest::mouseClick(linhas, Qt::LeftButton, {},
                               terceira);  // a widget's double click follows a press
             QTest::mouseDClick(linhas, Qt::LeftButton, {}, terceira);
         },
         {"1", "3"}},
        {"todos, inverter",
         kComSel + " WHERE id <= 4",
         [](auto& d) {
             // Rows 0 to 3 are all ticked, so the inversion clears them all. The tick on row 1
             // that follows is then the only one left, which gives id 2.
             d.b_SelecionarTodos->click();
             tick(d, 0);  // already ticked: stays
             d.cxGrid1DBTableView1->selectRow(2);
             d.b_InverterSelecao->click();
             tick(d, 1);
             EXPECT_EQ(d.cdsMain.recNo(), 1);
             d.B_OK->click();
         },
         {"2"}},
        {"desmarcar",
         kComSel + " WHERE id <= 4",
         [](auto& d) {
             // Clearing after ticking everything leaves nothing to return, and OK then answers an
             // empty list, which the caller can tell from the missing value of a cancel.
             d.b_SelecionarTodos->click();
             d.b_DesmarcarTodos->click();
             d.B_OK->click();
         },
         {}},
    };
    for (const Caso& c : casos) {
        TF_PesquisaGlobal7Report dialogo(connection_);
        dialogo.parametrosPesquisa.Sql = c.sql;
        dialogo.parametrosPesquisa.utilizaMultiplasSelecao = true;
        dialogo.ResultField = 0;
        // Both locals start with values the checks reject, so those checks cannot pass unless the
        // script really ran and read the dialog.
        bool painelMulti = false;
        QString tituloSel = "?";
        Operador operador([&](BasePesquisa& d) {
            auto& r = comoRelatorio(d);
            painelMulti = r.pnlMultiplasSelecao->isVisible();
            tituloSel = r.cxGrid1DBTableView1->model()->headerData(0, Qt::Horizontal).toString();
            // A case without an action expects the dialog to have closed by itself. Should it
            // still be open, cancelling makes Open answer no value, so the case fails instead of
            // waiting for ever.
            if (c.acao)
                c.acao(r);
            else
                d.B_Cancela->click();
        });
        const std::optional<QStringList> lista = dialogo.Open();
        // This has to be an ASSERT: the next check dereferences the optional. A failure here ends
        // the whole test, so the cases after it do not run.
        ASSERT_TRUE(lista.has_value()) << c.nome << ": " << operador.caixas().join("; ").toStdString();
        EXPECT_EQ(*lista, c.esperado) << c.nome;
        // When the single row is accepted on show, the script finds the dialog gone and does not
        // run, so there is nothing observed to check.
        if (c.acao) {
            EXPECT_TRUE(painelMulti) << c.nome;
            EXPECT_EQ(tituloSel, "") << c.nome;
        }
        EXPECT_TRUE(dialogo.parametrosPesquisa.Sql.isEmpty()) << c.nome;  // reset after OK
        EXPECT_FALSE(dialogo.parametrosPesquisa.utilizaMultiplasSelecao) << c.nome;
    }
}

// In single mode ResultField counts the query's columns from 0: row 1 of ids 2 and 3 is id 3, and
// column 1 of it is "XYZ". The two last entries of colunas show what the dialog preselects when
// the test sets no defaults: the second column and "Contendo".
TEST_F(PesquisaTest, SingleModeReturnsTheCurrentRowsResultColumnWithoutTheSearchColumns) {
    TF_PesquisaGlobal7Report dialogo(connection_);
    dialogo.parametrosPesquisa.Sql = "SELECT id, descricao, peso FROM public.produto WHERE id IN (2, 3)";
    dialogo.ResultField = 1;
    QStringList colunas;
    Operador operador([&](BasePesquisa& d) {
        for (int i = 0; i < d.ComboBox1->count(); ++i)
            colunas << d.ComboBox1->itemText(i);
        colunas << d.ComboBox1->currentText() << d.ComboBox2->currentText();
        comoRelatorio(d).cxGrid1DBTableView1->selectRow(1);
        d.B_OK->click();
    });
    EXPECT_EQ(dialogo.Open(), std::optional<QStringList>(QStringList{"XYZ"}));
    EXPECT_EQ(colunas, QStringList({"id", "descricao", "peso", "descricao", "Contendo"}));
}

// SEL ticks rows; it is never a search column, in either mode.
TEST_F(PesquisaTest, SelIsNotASearchColumnInEitherMode) {
    for (const bool multi : {true, false}) {
        TF_PesquisaGlobal7Report dialogo(connection_);
        dialogo.parametrosPesquisa.Sql = kComSel + " WHERE id <= 2";
        dialogo.parametrosPesquisa.utilizaMultiplasSelecao = multi;
        QStringList colunas;
        Operador operador([&](BasePesquisa& d) {
            for (int i = 0; i < d.ComboBox1->count(); ++i)
                colunas << d.ComboBox1->itemText(i);
            d.B_Cancela->click();
        });
        // A cancel gives no value at all, in multiple selection as well as in single mode.
        EXPECT_EQ(dialogo.Open(), std::nullopt);
        EXPECT_EQ(colunas, QStringList({"id", "descricao"})) << (multi ? "multi" : "single");
    }
}

// The dialog lives as long as the module: the columns one Open hid (the active column) show again
// in the next, which hides only what it says.
TEST_F(PesquisaTest, EachOpenHidesOnlyWhatItSays) {
    // One dialog serves all the openings on purpose: a fresh one for each round could not show
    // columns left hidden by the round before.
    TF_PesquisaGlobal7Report dialogo(connection_);
    struct Abertura {
        QString sql;
        bool multi;
        QString campoAtivo;
    };
    const std::vector<Abertura> aberturas{
        {"SELECT 0 AS SEL, id, descricao, ativo FROM public.produto", true,
         ""},  // SEL, id, descricao, [ativo]
        {"SELECT id, descricao, peso, id AS codigo FROM public.produto", false, ""},
        {"SELECT ctid::text AS rowid, id, descricao, peso FROM public.produto", false, ""},
        {"SELECT id, descricao, peso, ativo AS situacao FROM public.produto", false, "situacao"},
    };
    QList<QList<bool>> ocultas;
    for (const Abertura& a : aberturas) {
        dialogo.parametrosPesquisa.Sql = a.sql;
        dialogo.parametrosPesquisa.utilizaMultiplasSelecao = a.multi;
        dialogo.parametrosPesquisa.nomeCampoAtivo = a.campoAtivo;
        // A new Operador is needed per opening, because each one runs its script once for a given
        // dialog and ignores that dialog afterwards.
        Operador operador([&](BasePesquisa& d) {
            QList<bool> colunas;
            for (int i = 0; i < comoRelatorio(d).cxGrid1DBTableView1->model()->columnCount(); ++i)
                colunas << comoRelatorio(d).cxGrid1DBTableView1->isColumnHidden(i);
            ocultas << colunas;
            d.B_Cancela->click();
        });
        EXPECT_EQ(dialogo.Open(), std::nullopt) << a.sql.toStdString();
    }
    // One list per opening, true meaning hidden. Column 3 is hidden in the first round (ativo),
    // shown again in the second, and hidden in the last because situacao is named as the active
    // column. The third round hides column 0, the rowid.
    EXPECT_EQ(ocultas, (QList<QList<bool>>{{false, false, false, true},
                                           {false, false, false, false},
                                           {true, false, false, false},
                                           {false, false, false, true}}));
}

// LIKE '%A%' is case sensitive, so it leaves out 'abcd minúsculo' (2) and 'XYZ' (3). Of the
// remaining 1, 4, 5, 6 and 7, only 5 is inactive.
TEST_F(PesquisaTest, ActiveAndInactiveBoxesFilterAndInactiveRowsAreRed) {
    TF_PesquisaGlobal7Report dialogo(connection_);
    dialogo.parametrosPesquisa.Sql =
        "SELECT id, descricao, ativo FROM public.produto WHERE descricao LIKE '%A%'";
    QStringList soAtivos, ambos, soInativos, vermelhas, colunas;
    bool painel = false, ativoOculto = false;
    Operador operador([&](BasePesquisa& d) {
        auto& r = comoRelatorio(d);
        painel = r.pnlAtivo->isVisible();
        for (int i = 0; i < d.ComboBox1->count(); ++i)
            colunas << d.ComboBox1->itemText(i);
        soAtivos = ids(r, 0);
        // The dialog opens showing active rows alone; this click adds the inactive ones. Clicking
        // chkAtivos further down takes the active ones away, which leaves 5.
        QTest::mouseClick(r.chkInativos, Qt::LeftButton);
        ambos = ids(r, 0);
        QAbstractItemModel* m = r.cxGrid1DBTableView1->model();
        for (int i = 0; i < m->rowCount(); ++i) {
            if (m->index(i, 0).data(Qt::ForegroundRole).value<QColor>() == QColor(Qt::red))
                vermelhas << m->index(i, 0).data().toString();
        }
        // ativo is the last column of the query. It feeds the filter and the red colour but is
        // neither displayed nor offered for searching.
        ativoOculto = r.cxGrid1DBTableView1->isColumnHidden(m->columnCount() - 1);
        QTest::mouseClick(r.chkAtivos, Qt::LeftButton);
        soInativos = ids(r, 0);                            // one row, but a box click never accepts
        QTest::mouseClick(r.chkInativos, Qt::LeftButton);  // neither: the information box
        d.B_Cancela->click();
    });
    EXPECT_EQ(dialogo.Open(), std::nullopt);
    EXPECT_TRUE(painel);
    EXPECT_EQ(colunas, QStringList({"id", "descricao"}));
    EXPECT_EQ(soAtivos, QStringList({"1", "4", "6", "7"}));
    EXPECT_EQ(ambos, QStringList({"1", "4", "5", "6", "7"}));
    EXPECT_EQ(vermelhas, QStringList({"5"}));
    EXPECT_TRUE(ativoOculto);
    EXPECT_EQ(soInativos, QStringList({"5"}));
    EXPECT_EQ(operador.caixas(), QStringList({"Informe uma das situações, \"Ativo\" ou \"Inativo\" !"}));
    EXPECT_TRUE(dialogo.parametrosPesquisa.Sql.isEmpty());  // reset on cancel
}

// Failures before the dialog is usable are reported through the missing value alone: no message
// box, no dialog left open, and the parameters and the dataset put back as after any other Open.
TEST_F(PesquisaTest, AnyFailureInsideOpenShowsNothingAndAnswersNoList) {
    struct Caso {
        const char* nome;
        QString sql;
        QString campoAtivo;
        bool multi;
        bool painelAtivo;  // the active/inactive panel was set up before the failure
    };
    const std::vector<Caso> casos{
        {"consulta inválida", "SELECT id FROM public.nao_existe", "", true, false},
        {"consulta vazia", "", "", false, false},
        {"sem SEL", "SELECT id, descricao FROM public.produto", "", true, false},
        // The text merely mentions ATIVO: the panel is set up and the first search fails.
        {"ATIVO só no texto", "SELECT id, descricao FROM public.produto WHERE descricao <> 'INATIVO'", "",
         false, true},
        {"coluna ativa ausente", "SELECT id, descricao FROM public.produto", "situacao", false, true},
        {"ausente, com SEL", kComSel, "situacao", true, true},
    };
    for (const Caso& c : casos) {
        TF_PesquisaGlobal7Report dialogo(connection_);
        dialogo.parametrosPesquisa.Sql = c.sql;
        dialogo.parametrosPesquisa.nomeCampoAtivo = c.campoAtivo;
        dialogo.parametrosPesquisa.utilizaMultiplasSelecao = c.multi;
        // Different from the value the reset restores, so the check for 3 below proves that a
        // reset took place.
        dialogo.parametrosPesquisa.DefaultOperator = 4;
        bool trabalhado = false;
        Operador operador([&](BasePesquisa& d) {
            trabalhado = true;  // the dialog stayed open for the operator: it must not
            // Keeps the test from hanging if a case wrongly leaves the dialog open; the flag above
            // then reports it.
            d.B_Cancela->click();
        });
        EXPECT_EQ(dialogo.Open(), std::nullopt) << c.nome;
        EXPECT_FALSE(trabalhado) << c.nome;
        EXPECT_FALSE(dialogo.isVisible()) << c.nome;
        EXPECT_TRUE(operador.caixas().isEmpty())
            << c.nome << ": " << operador.caixas().join("; ").toStdString();
        // isHidden reads the panel's own setting. isVisible would be false for every case, since
        // the dialog around the panel is not on screen.
        EXPECT_EQ(!dialogo.pnlAtivo->isHidden(), c.painelAtivo) << c.nome;
        EXPECT_TRUE(dialogo.parametrosPesquisa.Sql.isEmpty()) << c.nome;
        EXPECT_TRUE(dialogo.parametrosPesquisa.nomeCampoAtivo.isEmpty()) << c.nome;
        EXPECT_FALSE(dialogo.parametrosPesquisa.utilizaMultiplasSelecao) << c.nome;
        EXPECT_EQ(dialogo.parametrosPesquisa.DefaultOperator.toInt(), 3) << c.nome;
        EXPECT_FALSE(dialogo.cdsMain.isActive()) << c.nome;
    }
}

TEST_F(PesquisaTest, CancelResetsTheParametersAndAFailedSearchFromTheScreenKeepsTheDialogOpen) {
    TF_PesquisaGlobal7Report dialogo(connection_);
    dialogo.parametrosPesquisa.Sql = "SELECT id, descricao FROM public.produto";
    dialogo.parametrosPesquisa.DefaultOperator = 4;
    bool abertoDepois = false;
    Operador operador([&](BasePesquisa& d) {
        d.ComboBox1->setCurrentIndex(0);  // id, a number: "<" against a letter fails on the server
        d.RadioIdentico->setChecked(true);
        d.ComboBox2->setCurrentIndex(4);
        d.Word_Search->setText("x");
        d.B_Localiza->click();
        // Read after the error box has been answered and before the cancel, to show that a failed
        // search did not close the dialog. Unlike a failure inside Open, this one is shown to the
        // operator, in exactly one box.
        abertoDepois = d.isVisible();
        d.B_Cancela->click();
    });
    EXPECT_EQ(dialogo.Open(), std::nullopt);
    EXPECT_TRUE(abertoDepois);
    EXPECT_EQ(operador.caixas().size(), 1) << operador.caixas().join("; ").toStdString();
    EXPECT_TRUE(dialogo.parametrosPesquisa.Sql.isEmpty());
    EXPECT_EQ(dialogo.parametrosPesquisa.DefaultOperator.toInt(), 3);
    EXPECT_EQ(dialogo.parametrosPesquisa.DefaultField.toInt(), 2);
}

// If the quote in the first value ended the SQL literal, its OR would match all 7 products; taken
// as text it matches none. The second value would empty the table, hence the count at the end.
TEST_F(PesquisaTest, TheMultiSelectionSearchKeepsTheLiteralSafe) {
    for (const QString& valor :
         {QStringLiteral("x' OR '1'='1"), QStringLiteral("'; DELETE FROM public.produto; --")}) {
        TF_PesquisaGlobal7Report dialogo(connection_);
        dialogo.parametrosPesquisa.Sql = kComSel;
        dialogo.parametrosPesquisa.utilizaMultiplasSelecao = true;
        // Starts at -1 so that the 0 expected below can come only from a search that ran.
        int linhas = -1;
        Operador operador([&](BasePesquisa& d) {
            d.Word_Search->setText(valor);
            d.B_Localiza->click();
            linhas = d.cdsMain.recordCount();
            d.B_OK->click();
        });
        EXPECT_EQ(dialogo.Open(), std::optional<QStringList>(QStringList{}));
        EXPECT_EQ(linhas, 0);
        EXPECT_TRUE(operador.caixas().isEmpty());
        EXPECT_EQ(produtos(), 7);
    }
}

}  // namespace
}  // namespace korva::search
