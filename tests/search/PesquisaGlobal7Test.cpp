/*
 * Runs the lookup dialog, which answers with a single value, against the test database. Each test
 * builds an Operador with a script and calls Open, and the script searches, sorts or closes the
 * dialog while Open waits. Open takes the query, the result column, the preselected column and
 * operator, and a style; the result column counts from 1. A null QVariant means that nothing was
 * chosen. Rows have to be read inside the script, because the dataset is closed by the time Open
 * has returned.
 */
#include "PesquisaFixture.h"
#include "data/DatabaseError.h"
#include "forms/DBGrid.h"
#include "search/PesquisaGlobal7.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace korva::search {
namespace {

// In the products table peso falls as id rises (70 for id 1, 10 for id 7), so a list ordered by
// peso is the reverse of one ordered by id.
const QString kProdutos = QStringLiteral("SELECT id, descricao, peso FROM public.produto");

// The rows the grid shows, as "id|descricao".
QStringList linhas(TF_PesquisaGlobal7& d) {
    QStringList r;
    // Reads the model by position, hidden columns included, so the query must have id and
    // descricao as its first two columns.
    const QAbstractItemModel* m = d.DBGrid1->model();
    for (int i = 0; i < m->rowCount(); ++i)
        r << m->index(i, 0).data().toString() + "|" + m->index(i, 1).data().toString();
    return r;
}

// The operator's search: column, operator, value typed, Enter in the search text.
void pesquisar(BasePesquisa& d, const QString& coluna, const QString& operador, const QString& valor) {
    d.ComboBox1->setCurrentText(coluna);
    d.ComboBox2->setCurrentText(operador);
    d.Word_Search->setFocus();
    // Selecting the old text makes the typing replace it; a script that searches twice would
    // otherwise send both values joined together.
    d.Word_Search->selectAll();
    QTest::keyClicks(d.Word_Search, valor);
    // Enter also accepts when exactly one row is found, so the dialog may already be closed when
    // this returns. Callers that go on working it must expect that.
    QTest::keyClick(d.Word_Search, Qt::Key_Return);
}

// Unchecked cast, valid because the scripts here are handed the TF_PesquisaGlobal7 that their own
// test opened.
TF_PesquisaGlobal7& comoLookup(BasePesquisa& d) {
    return static_cast<TF_PesquisaGlobal7&>(d);
}

TEST_F(PesquisaTest, TheLayoutPickerFindsByUpperCaseStartAndAcceptsASingleRowAtOnce) {
    TF_PesquisaGlobal7 dialogo(connection_);
    const QString consulta = QStringLiteral(
        "SELECT ID_LAYOUT_EXP AS \"Código\", DESCRICAO AS \"Descrição\" FROM KORVA_VEN.LAYOUT_EXP WHERE "
        "ATIVO = 1");
    QStringList vistas;
    Operador operador([&](BasePesquisa& d) {
        vistas << d.ComboBox1->currentText() << d.ComboBox2->currentText();
        vistas << QString::number(d.RadioMaiuscula->isChecked());
        // Typed in lower case against upper-case descriptions: it matches because the upper-case
        // mode is the one preselected. Two rows are found, so the dialog stays open for the next
        // search.
        pesquisar(d, "Descrição", "Iniciado", "etiqueta classif");
        vistas << linhas(comoLookup(d));
        pesquisar(d, "Descrição", "Contendo", "zpl");  // one row: accepted at once
    });
    // Result column 1 is the code, preselected column 2 the description and operator 1 "Iniciado".
    // The value 2 comes from the "zpl" search accepting its only row, with no click on OK.
    const QVariant codigo = dialogo.Open(consulta, 1, 2, 1, pgStyle::pgWordSearch);
    EXPECT_EQ(codigo.toInt(), 2);
    EXPECT_EQ(vistas,
              QStringList({"Descrição", "Iniciado", "1", "1|ETIQUETA CLASSIFICAÇÃO CARCAÇA 100X80 (CAMPOS)",
                           "2|ETIQUETA CLASSIFICAÇÃO CARCAÇA 100X80 (ZPL)"}));
    EXPECT_TRUE(operador.caixas().isEmpty());
    EXPECT_FALSE(dialogo.cdsMain.isActive());
}

TEST_F(PesquisaTest, CaseModesAndAQuoteInTheValue) {
    struct Caso {
        const char* modo;
        const char* operador;
        const char* valor;
        QStringList esperado;
    };
    // 'abc' at the start finds products 1 and 2 when both sides are turned to upper case, but only
    // 2 when compared as typed. In "1_0%" the underscore stands for the first 0 and the percent
    // sign for the rest of "100% CARNE".
    const std::vector<Caso> casos{
        {"Maiusculas", "Iniciado", "abc", {"1|ABC MOLHO", "2|abcd minúsculo"}},
        {"Minusculas", "Contendo", "MINÚSC", {"2|abcd minúsculo"}},
        {"Identico", "Iniciado", "abc", {"2|abcd minúsculo"}},
        {"Identico", "Contendo", "D'AG", {"4|D'AGUA"}},
        {"Identico", "=", "D'AGUA", {"4|D'AGUA"}},
        // the value's % and _ keep their LIKE meaning; a backslash is a plain character
        {"Identico", "Iniciado", "1_0%", {"6|100% CARNE"}},
        {"Identico", "Contendo", "A\\I", {"7|BARRA\\INVERTIDA"}},
    };
    for (const Caso& c : casos) {
        TF_PesquisaGlobal7 dialogo(connection_);
        QStringList vistas;
        Operador operador([&](BasePesquisa& d) {
            // Names other than the first two fall through to RadioIdentico, so a misspelt mode in
            // the table would quietly test the exact comparison.
            const QString modo = QString::fromUtf8(c.modo);
            (modo == "Maiusculas"   ? d.RadioMaiuscula
             : modo == "Minusculas" ? d.RadioMinuscula
                                    : d.RadioIdentico)
                ->setChecked(true);
            d.ComboBox1->setCurrentText("descricao");
            d.ComboBox2->setCurrentText(QString::fromUtf8(c.operador));
            d.Word_Search->setText(QString::fromUtf8(c.valor));
            // F3 (the menu's "&Localizar") searches without accepting a single row
            QTest::keyClick(d.Word_Search, Qt::Key_F3);
            vistas = linhas(comoLookup(d));
            // Needed even when one row was found, since F3 leaves the dialog open. The cancel is
            // also why Open answers null in every case.
            d.B_Cancela->click();
        });
        EXPECT_TRUE(dialogo.Open(kProdutos, 1, 2, 3, pgStyle::pgWordSearch).isNull());
        EXPECT_EQ(vistas, c.esperado) << c.modo << " " << c.operador << " " << c.valor;
        EXPECT_TRUE(operador.caixas().isEmpty()) << operador.caixas().join("; ").toStdString();
    }
}

// The values try to end the quoted literal with a quote, a backslash or a comment mark. Each must
// be searched for as plain text: no product has such a description, so no rows, no error box, and
// still 7 products.
TEST_F(PesquisaTest, AValueBuiltToBreakOutOfTheLiteralFindsNothingAndChangesNothing) {
    const QStringList valores{
        "x' OR '1'='1",           "'; DELETE FROM public.produto; --",   "x'); DROP TABLE public.produto; --",
        "*/ OR 1=1 /*",           "\\'; DELETE FROM public.produto; --", "' OR descricao IS NOT NULL OR '",
        "x'::text OR 'a' LIKE 'a"};
    // The value reaches the SQL in two ways, as an operand of a comparison and inside a LIKE
    // pattern, so each value is tried through both.
    for (const QString& operadorSql : {QStringLiteral("="), QStringLiteral("Contendo")}) {
        for (const QString& valor : valores) {
            TF_PesquisaGlobal7 dialogo(connection_);
            // A placeholder that the search must replace; without it, an empty list could also
            // mean that the script never ran.
            QStringList vistas{"nao pesquisou"};
            Operador operador([&](BasePesquisa& d) {
                d.RadioIdentico->setChecked(true);
                d.ComboBox1->setCurrentText("descricao");
                d.ComboBox2->setCurrentText(operadorSql);
                d.Word_Search->setText(valor);
                d.B_Localiza->click();
                vistas = linhas(comoLookup(d));
                d.B_OK->click();
            });
            EXPECT_TRUE(dialogo.Open(kProdutos, 1, 2, 3, pgStyle::pgWordSearch).isNull())
                << valor.toStdString();
            EXPECT_TRUE(vistas.isEmpty()) << valor.toStdString() << " -> " << vistas.join(", ").toStdString();
            EXPECT_TRUE(operador.caixas().isEmpty()) << operador.caixas().join("; ").toStdString();
            EXPECT_EQ(produtos(), 7);
        }
    }
}

// "abc" in upper-case mode finds 1, 2 and 5, whose weights are 70, 60 and 30. Sorting by peso
// turns the list into 5, 2, 1 and must not bring back the filtered rows.
TEST_F(PesquisaTest, ATitleClickAfterASearchSortsAndKeepsTheFilter) {
    TF_PesquisaGlobal7 dialogo(connection_);
    QStringList antes, depois, ordem;
    Operador operador([&](BasePesquisa& d) {
        auto& l = comoLookup(d);
        pesquisar(d, "descricao", "Contendo", "abc");
        antes = linhas(l);
        QHeaderView* titulos = l.DBGrid1->horizontalHeader();
        // Aims at the title of column 2, peso: 5 pixels in from its left edge and halfway down the
        // header.
        QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                          QPoint(titulos->sectionViewportPosition(2) + 5, titulos->height() / 2));
        depois = linhas(l);
        // Keeps the statement's lines from the WHERE marker on, to show that the sort adds its
        // ORDER BY after the second marker and leaves the filter line as it was.
        ordem = d.sql().mid(d.sql().indexOf(kMarcadorWhere));
        l.DBGrid1->setFocus();
        QTest::keyClick(l.DBGrid1, Qt::Key_Return);  // Enter in the grid accepts
    });
    const QVariant id = dialogo.Open(kProdutos, 1, 2, 3, pgStyle::pgWordSearch);
    EXPECT_EQ(antes, QStringList({"1|ABC MOLHO", "2|abcd minúsculo", "5|INATIVO ABC"}));
    EXPECT_EQ(depois, QStringList({"5|INATIVO ABC", "2|abcd minúsculo", "1|ABC MOLHO"}));
    EXPECT_EQ(ordem, QStringList({kMarcadorWhere, "WHERE Upper(\"descricao\") LIKE '%ABC%' ESCAPE '' ",
                                  kMarcadorOrderBy, "ORDER BY \"peso\""}));
    EXPECT_EQ(id.toInt(), 5);
}

TEST_F(PesquisaTest, RowidIsNeitherShownNorOfferedInAnyCase) {
    // PostgreSQL folds the unquoted name to lower case and keeps the quoted ones as written, so
    // the dialog has to recognise the column whatever its case.
    for (const char* nome : {"rowid", "\"ROWID\"", "\"RowId\""}) {
        TF_PesquisaGlobal7 dialogo(connection_);
        QStringList colunas;
        bool ocultaNaGrade = false;
        Operador operador([&](BasePesquisa& d) {
            for (int i = 0; i < d.ComboBox1->count(); ++i)
                colunas << d.ComboBox1->itemText(i);
            ocultaNaGrade = comoLookup(d).DBGrid1->isColumnHidden(0);
            // The query has a single row, yet opening does not accept it; that takes a search with
            // Enter or, as here, OK.
            d.B_OK->click();
        });
        // Result column 2 is id: the hidden rowid still counts as column 1.
        const QVariant id = dialogo.Open(
            QStringLiteral("SELECT ctid::text AS %1, id, descricao FROM public.produto WHERE id = 3")
                .arg(nome),
            2, 1, 1, pgStyle::pgWordSearch);
        EXPECT_EQ(colunas, QStringList({"id", "descricao"})) << nome;
        EXPECT_TRUE(ocultaNaGrade) << nome;
        EXPECT_EQ(id.toInt(), 3) << nome;
    }
}

// The dialog lives as long as the module: a column one Open hid shows again in the next.
TEST_F(PesquisaTest, EachOpenStartsWithEveryColumnShown) {
    // Shared by all the openings, since a new dialog could not carry a hidden column over. The
    // last query finds no rows, which must not change which columns are shown.
    TF_PesquisaGlobal7 dialogo(connection_);
    const QStringList consultas{"SELECT ctid::text AS rowid, id, descricao FROM public.produto",
                                "SELECT id, descricao, peso FROM public.produto",
                                kProdutos + " WHERE id = 0"};
    QList<QList<bool>> ocultas;
    for (const QString& consulta : consultas) {
        Operador operador([&](BasePesquisa& d) {
            QList<bool> colunas;
            for (int i = 0; i < comoLookup(d).DBGrid1->model()->columnCount(); ++i)
                colunas << comoLookup(d).DBGrid1->isColumnHidden(i);
            ocultas << colunas;
            d.B_Cancela->click();
        });
        dialogo.Open(consulta, 1, 1, 1, pgStyle::pgWordSearch);
    }
    EXPECT_EQ(ocultas,
              (QList<QList<bool>>{{true, false, false}, {false, false, false}, {false, false, false}}));
}

// Dates and date-times are searched as the grid shows them (dd/mm/yyyy, with hh:mm:ss when there
// is a time of day); "Idêntico" comparisons compare them as dates.
TEST_F(PesquisaTest, DatesAreFoundAsTheGridShowsThem) {
    exec("SELECT korva.set_nls_parameters()");  // the session set-up: typed dates read day first
    const QString consulta = QStringLiteral(
        "SELECT id, DATE '2026-12-15' + id::int AS validade, "
        "CASE WHEN id = 1 THEN TIMESTAMP '2026-12-15 00:00:00' "
        "ELSE TIMESTAMP '2026-12-13 08:30:00' + id::int * interval '1 day' END AS abate "
        "FROM public.produto WHERE id <= 3");
    // validade: 16/12/2026, 17/12/2026, 18/12/2026; abate: 15/12/2026, 15/12/2026 08:30:00,
    // 16/12/2026 08:30:00
    struct Caso {
        const char* modo;
        const char* coluna;
        const char* operador;
        const char* valor;
        QStringList esperado;
    };
    // On abate, "=" with 15/12/2026 finds only product 1, because product 2 shows as 15/12/2026
    // 08:30:00; "Iniciado" finds both. In the last case a comparison as text would find nothing,
    // since "16/12/2026" sorts after "01/01/2027".
    const std::vector<Caso> casos{
        {"Maiúsculas", "validade", "=", "17/12/2026", {"2"}},
        {"Maiúsculas", "abate", "=", "15/12/2026", {"1"}},  // midnight shows as the date alone
        {"Maiúsculas", "abate", "Iniciado", "15/12/2026", {"1", "2"}},
        {"Minúsculas", "abate", "Contendo", "08:30", {"2", "3"}},
        {"Idêntico", "validade", "Finalizado", "12/2026", {"1", "2", "3"}},
        {"Idêntico", "abate", "=", "15/12/2026 08:30:00", {"2"}},
        {"Idêntico", "validade", "<", "01/01/2027", {"1", "2", "3"}},  // by date, not by text
    };
    for (const Caso& c : casos) {
        TF_PesquisaGlobal7 dialogo(connection_);
        QStringList achados;
        Operador operador([&](BasePesquisa& d) {
            // The mode is chosen by the button's label without its shortcut mark, so the names in
            // the table must match the labels, accents included.
            for (QRadioButton* r : {d.RadioMaiuscula, d.RadioMinuscula, d.RadioIdentico}) {
                if (r->text().remove('&') == QString::fromUtf8(c.modo))
                    r->setChecked(true);
            }
            pesquisar(d, c.coluna, QString::fromUtf8(c.operador), QString::fromUtf8(c.valor));
            // A single hit has already accepted and closed the dialog here, but Open cannot return
            // before the script ends, so the dataset still holds the row. That is also why the
            // cancel below is conditional.
            for (int i = 0; i < d.cdsMain.recordCount(); ++i)
                achados << d.cdsMain.valueAt(i, 0).toString();
            if (d.isVisible())
                d.B_Cancela->click();
        });
        dialogo.Open(consulta, 1, 1, 1, pgStyle::pgWordSearch);
        // The query sets no order, so the ids are sorted before comparing; sorting them as text is
        // enough for single digits.
        achados.sort();
        EXPECT_EQ(achados, c.esperado) << c.modo << " " << c.coluna << " " << c.operador << " " << c.valor;
        EXPECT_TRUE(operador.caixas().isEmpty()) << operador.caixas().join("; ").toStdString();
    }
}

TEST_F(PesquisaTest, CancelEscCloseAndAnEmptyAcceptReturnNull) {
    using Acao = std::function<void(BasePesquisa&)>;
    const std::vector<std::pair<const char*, Acao>> acoes{
        {"Cancela", [](BasePesquisa& d) { d.B_Cancela->click(); }},
        {"Esc", [](BasePesquisa& d) { QTest::keyClick(d.Word_Search, Qt::Key_Escape); }},
        {"fechar", [](BasePesquisa& d) { d.close(); }},
        {"OK sem linhas",
         [](BasePesquisa& d) {
             // Finds no rows, so the OK after it has no current row to take a value from.
             pesquisar(d, "descricao", "=", "NADA");
             d.B_OK->click();
         }},
    };
    for (const auto& [nome, acao] : acoes) {
        TF_PesquisaGlobal7 dialogo(connection_);
        Operador operador(acao);
        EXPECT_TRUE(dialogo.Open(kProdutos, 1, 2, 3, pgStyle::pgWordSearch).isNull()) << nome;
    }
}

TEST_F(PesquisaTest, AFailedSearchShowsTheServerErrorAndTheDialogStaysOpenWithAnEmptyGrid) {
    TF_PesquisaGlobal7 dialogo(connection_);
    bool aberto = false;
    int linhasDepois = -1;
    Operador operador([&](BasePesquisa& d) {
        d.RadioIdentico->setChecked(true);
        // The exact mode compares id with the letters as typed, and the server refuses them as a
        // number. The box with its message is answered before this call returns.
        pesquisar(d, "id", "=", "abc");
        aberto = d.isVisible();
        // The rows listed before the failed search must be gone, so that the operator cannot
        // accept one of them as if it had been found.
        linhasDepois = comoLookup(d).DBGrid1->model()->rowCount();
        pesquisar(d, "id", "=", "3");  // the operator corrects it: one row
    });
    // Result column 2 is descricao, so the corrected search for id 3 answers "XYZ".
    const QVariant id = dialogo.Open(kProdutos, 2, 1, 4, pgStyle::pgWordSearch);
    // An ASSERT, because the next check reads the first box and must not run on an empty list.
    ASSERT_EQ(operador.caixas().size(), 1);
    EXPECT_TRUE(operador.caixas().at(0).contains("invalid input syntax"))
        << operador.caixas().at(0).toStdString();
    EXPECT_TRUE(aberto);
    EXPECT_EQ(linhasDepois, 0);
    EXPECT_EQ(id.toString(), "XYZ");
}

TEST_F(PesquisaTest, SingleStyleHidesTheSearchAndOrdersByTheGivenField) {
    TF_PesquisaGlobal7 dialogo(connection_);
    // Starts as true so that the false expected below proves the script looked.
    bool painel = true;
    QStringList vistas;
    Operador operador([&](BasePesquisa& d) {
        painel = d.pnlPesquisa->isVisible() || d.B_Localiza->isVisible();
        vistas = linhas(comoLookup(d));
        comoLookup(d).DBGrid1->selectRow(1);
        d.B_OK->click();
    });
    // The order field is accepted with blanks around it. By weight the rows are 3 (50), 2 (60) and
    // 1 (70), so selecting row 1 answers id 2.
    const QVariant id = dialogo.Open(kProdutos + " WHERE id <= 3", 1, 2, 3, pgStyle::pgSingle, " peso ");
    EXPECT_FALSE(painel);
    EXPECT_EQ(vistas, QStringList({"3|XYZ", "2|abcd minúsculo", "1|ABC MOLHO"}));
    EXPECT_EQ(id.toInt(), 2);
    // A query that fails while the dialog is opening reaches the caller as an exception, unlike a
    // failed search on screen, which ends in a message box.
    EXPECT_THROW(dialogo.Open("SELECT FROM nada", 1, 1, 1, pgStyle::pgSingle), data::DatabaseError);
}

}  // namespace
}  // namespace korva::search
