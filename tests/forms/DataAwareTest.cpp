/*
 * Checks that the data-aware widgets stay in step with a ClientDataSet in both directions, and
 * that they survive failing handlers and the loss of the dataset. The fixture supplies a three-row
 * list; tests move or edit it and read the widgets, or operate the widgets and read the list's
 * position and fields. The lifetime tests use a window that owns both dataset and widgets, so the
 * dataset is destroyed while widgets are still bound to it. CheckListCombo has no dataset and is
 * tested through its open and close hooks.
 */
#include "data/ClientDataSet.h"
#include "data/DatabaseError.h"
#include "forms/CheckListCombo.h"
#include "forms/DBEdit.h"
#include "forms/DBGrid.h"
#include "forms/DBLookupComboBox.h"
#include "support/ModalDriver.h"

#include <QAbstractItemView>
#include <QTest>

#include <gtest/gtest.h>

namespace korva::forms {
namespace {

// The address list of a chamber, as the station holds it.
class DataAwareTest : public ::testing::Test {
  protected:
    // The keys 10, 20 and 30 differ from the positions 0, 1 and 2, so a mix-up of key and record
    // number shows at once. ATIVO is 0 only in the middle row, which the check box tests rely on.
    // The closing first() makes position 0 the starting point for the tests.
    void SetUp() override {
        lista_.addFieldDef("ID_ENDERECO", data::FieldType::Int32);
        lista_.addFieldDef("DESCRICAO", data::FieldType::String, 30);
        lista_.addFieldDef("ATIVO", data::FieldType::Int8);
        lista_.open();
        // Only the first element is spelled as a tuple: it fixes the type, and the other braced
        // rows are converted to it.
        for (auto [id, descricao, ativo] :
             {std::tuple{10, "CAM01-A", 1}, {20, "CAM01-B", 0}, {30, "CAM02-A", 1}}) {
            lista_.append();
            lista_.fieldByName("ID_ENDERECO").setValue(id);
            lista_.fieldByName("DESCRICAO").setValue(QString::fromUtf8(descricao));
            lista_.fieldByName("ATIVO").setValue(ativo);
            lista_.post();
        }
        lista_.first();
    }
    data::ClientDataSet lista_;
};

TEST_F(DataAwareTest, EveryBoundWidgetFollowsTheDatasetAtOnce) {
    DBEdit edit;
    edit.setCampo(lista_, "DESCRICAO");
    DBLookupComboBox combo;
    combo.setLista(lista_, "ID_ENDERECO", "DESCRICAO");
    DBGrid grade;
    // The third value of a column, true for ATIVO, makes it a check box column.
    grade.setDataSet(lista_, {{"DESCRICAO", "Endereço"}, {"ATIVO", "Ativo", true}});

    EXPECT_TRUE(edit.isReadOnly());
    EXPECT_EQ(edit.text(), "CAM01-A");
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(grade.model()->headerData(0, Qt::Horizontal).toString(), "Endereço");
    EXPECT_EQ(grade.selectionBehavior(), QAbstractItemView::SelectRows);

    // Positions count from 0, so moveTo(2) lands on the third row, whose key is 30. One move must
    // update the edit, the combo and the grid's current row, with no call on the widgets.
    lista_.moveTo(2);
    EXPECT_EQ(edit.text(), "CAM02-A");
    EXPECT_EQ(combo.currentText(), "CAM02-A");
    EXPECT_EQ(combo.keyValue().toInt(), 30);
    EXPECT_EQ(grade.currentIndex().row(), 2);

    // The new text has to appear while the row is still being edited, before post.
    lista_.edit();
    lista_.fieldByName("DESCRICAO").setValue("CAM02-X");
    EXPECT_EQ(edit.text(), "CAM02-X");
    EXPECT_EQ(grade.model()->index(2, 0).data().toString(), "CAM02-X");
    lista_.post();

    // Closing the dataset must empty the widgets that are still bound to it, not leave the last
    // row's text on show.
    lista_.close();
    EXPECT_EQ(edit.text(), "");
    EXPECT_EQ(grade.model()->rowCount(), 0);
}

TEST_F(DataAwareTest, TheLookupComboMovesTheListWhenChosenOrGivenAKey) {
    DBLookupComboBox combo;
    combo.setLista(lista_, "ID_ENDERECO", "DESCRICAO");
    int escolhas = 0;
    combo.aoEscolher = [&] { ++escolhas; };
    combo.show();
    combo.setFocus();
    // Down goes from position 0 to 1, moves the dataset with it and calls aoEscolher once.
    QTest::keyClick(&combo, Qt::Key_Down);  // the operator picks the next entry
    EXPECT_EQ(lista_.recNo(), 1);
    EXPECT_EQ(escolhas, 1);

    EXPECT_TRUE(combo.setKeyValue(30));
    EXPECT_EQ(lista_.recNo(), 2);
    EXPECT_EQ(combo.currentText(), "CAM02-A");
    // No row has key 99: the call returns false and the list stays at position 2, where key 30 put
    // it.
    EXPECT_FALSE(combo.setKeyValue(99));
    EXPECT_EQ(lista_.recNo(), 2);
}

TEST_F(DataAwareTest, GridRowsMoveTheDatasetAndCheckBoxesWriteOneOrZero) {
    DBGrid grade;
    grade.setDataSet(lista_, {{"DESCRICAO", "Endereço"}, {"ATIVO", "", true}});
    grade.resize(400, 200);
    grade.show();
    // Item views receive mouse events on their viewport, and visualRect is in viewport
    // coordinates, so the click is sent there. The grid must have been shown and sized for the
    // cell to have a usable rectangle.
    QTest::mouseClick(grade.viewport(), Qt::LeftButton, {},
                      grade.visualRect(grade.model()->index(1, 0)).center());
    EXPECT_EQ(lista_.recNo(), 1);

    // The click left the dataset on row 1, whose ATIVO is 0. Ticking the box must store 1 in that
    // same row, which is where fieldByName reads from.
    const QModelIndex caixa = grade.model()->index(1, 1);
    EXPECT_EQ(caixa.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_TRUE(grade.model()->setData(caixa, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(lista_.fieldByName("ATIVO").asInteger(), 1);
    EXPECT_EQ(caixa.data(Qt::CheckStateRole).toInt(), Qt::Checked);
}

// A handler that fails while the operator works the grid or the list must end in an error box,
// never in Qt's event loop; the widgets keep working afterwards.
TEST_F(DataAwareTest, AFailingHandlerBehindAWidgetShowsAnErrorBoxAndTheWorkGoesOn) {
    test::ModalDriver driver([](QWidget* w) { test::ModalDriver::pressButton(w, "OK"); });
    DBGrid grade;
    grade.setDataSet(lista_, {{"DESCRICAO", "Endereço"}, {"ATIVO", "", true}});
    grade.resize(400, 200);
    grade.show();
    // The hook fails only while this flag is set, so the same grid and dataset can be tried again
    // after the failure without being rebuilt.
    bool falhar = true;
    lista_.afterScroll = [&](data::ClientDataSet&) {
        if (falhar)
            throw data::DatabaseError("relation \"endereco_saldo\" does not exist", "42P01");
    };
    auto clicar = [&](int linha) {
        QTest::mouseClick(grade.viewport(), Qt::LeftButton, {},
                          grade.visualRect(grade.model()->index(linha, 0)).center());
    };
    clicar(1);
    // The box carries the message alone; the code 42P01 given as the second argument does not
    // appear in it.
    EXPECT_EQ(driver.seen(), QStringList({"relation \"endereco_saldo\" does not exist"}));
    falhar = false;
    clicar(2);  // the grid still follows the operator
    EXPECT_EQ(lista_.recNo(), 2);
    EXPECT_EQ(driver.seen().size(), 1);

    // A refused post of a check box: shown, and the row keeps what it held.
    lista_.beforePost = [](data::ClientDataSet&) { throw std::runtime_error("Endereço bloqueado"); };
    const QModelIndex caixa = grade.model()->index(1, 1);
    // The refusal comes back as false from setData, not as an exception. The dataset must also
    // have left edit mode, otherwise the rejected 1 would remain pending in the row; Browse and
    // the unticked box show that the old 0 is back.
    EXPECT_FALSE(grade.model()->setData(caixa, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(driver.seen().last(), "Endereço bloqueado");
    EXPECT_EQ(lista_.state(), data::DataSetState::Browse);
    EXPECT_EQ(caixa.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // The hook is removed so that the steps that follow cannot be refused by it.
    lista_.beforePost = nullptr;

    DBLookupComboBox combo;
    combo.setLista(lista_, "ID_ENDERECO", "DESCRICAO");
    combo.aoEscolher = [] { throw data::DatabaseError("canceling statement due to lock timeout"); };
    combo.show();
    combo.setFocus();
    QTest::keyClick(&combo, Qt::Key_Up);
    EXPECT_EQ(driver.seen().last(), "canceling statement due to lock timeout");

    CheckListCombo marcas;
    marcas.adicionar("ABC");
    marcas.aoAbrir = [] { throw data::Abort(); };  // already told the operator: nothing more
    marcas.aoFechar = [] { throw std::runtime_error("Falhou a leitura das siglas"); };
    marcas.show();
    marcas.showPopup();
    marcas.hidePopup();
    // Four boxes in the whole test: the failed scroll, the refused post, the combo's lock timeout
    // and the failure on closing the list. The Abort thrown on opening added none.
    EXPECT_EQ(driver.seen().size(), 4);
    EXPECT_EQ(driver.seen().last(), "Falhou a leitura das siglas");
}

// A window holds its datasets as members and its widgets as Qt children: the members are
// destroyed first, and the widgets must let the dataset go instead of reaching into freed memory
// (a sanitizer build shows any such reach).
class JanelaComDados : public QWidget {
  public:
    // The member initialisers below have already created the widgets when this body runs, so they
    // can be bound here. The grid gets no column list and shows both fields; the descriptions
    // become CAM10 and CAM20.
    JanelaComDados() {
        lista.addFieldDef("ID_ENDERECO", data::FieldType::Int32);
        lista.addFieldDef("DESCRICAO", data::FieldType::String, 30);
        lista.open();
        for (int id : {10, 20}) {
            lista.append();
            lista.fieldByName("ID_ENDERECO").setValue(id);
            lista.fieldByName("DESCRICAO").setValue(QStringLiteral("CAM%1").arg(id));
            lista.post();
        }
        lista.first();
        grade->setDataSet(lista);
        edit->setCampo(lista, "DESCRICAO");
        combo->setLista(lista, "ID_ENDERECO", "DESCRICAO");
    }
    data::ClientDataSet lista;
    DBGrid* grade = new DBGrid(this);
    DBEdit* edit = new DBEdit(this);
    DBLookupComboBox* combo = new DBLookupComboBox(this);
};

TEST(DataAwareLifetime, WidgetsLetGoOfADatasetDestroyedBeforeThem) {
    {
        JanelaComDados janela;
        janela.show();
        EXPECT_EQ(janela.grade->model()->rowCount(), 2);
    }  // the dataset goes first, then the widgets

    // Widgets that stay on screen after their dataset has gone show nothing and move nothing.
    DBGrid grade;
    DBEdit edit;
    DBLookupComboBox combo;
    {
        // The three widgets are declared outside this block so that they outlive the window and
        // its dataset.
        JanelaComDados outra;
        grade.setDataSet(outra.lista, {{"DESCRICAO", "Endereço"}});
        edit.setCampo(outra.lista, "DESCRICAO");
        combo.setLista(outra.lista, "ID_ENDERECO", "DESCRICAO");
        // Proves the widgets really held data while bound. Without it, the empty results after the
        // block could come from a binding that never worked.
        ASSERT_EQ(grade.model()->rowCount(), 2);
        ASSERT_EQ(edit.text(), "CAM10");
        ASSERT_EQ(combo.count(), 2);
    }
    EXPECT_EQ(grade.dataSet(), nullptr);
    EXPECT_EQ(grade.model()->rowCount(), 0);
    EXPECT_EQ(edit.text(), "");
    EXPECT_EQ(combo.count(), 0);
    EXPECT_TRUE(combo.keyValue().isNull());
    // Key 10 was in the list while it existed; with no dataset the lookup reports failure.
    EXPECT_FALSE(combo.setKeyValue(10));
    // Showing and painting make the view query its model again, now with no dataset behind it.
    grade.show();
    grade.repaint();
}

// A grid bound again to another dataset of the same width shows every column again.
TEST(DataAwareLifetime, ANewBindingShowsEveryColumn) {
    // Both lists have two columns, so the column count does not change on rebinding and the header
    // could keep section 1 hidden. As b is declared last it is destroyed first, so a's grid also
    // loses its dataset while still alive.
    JanelaComDados a, b;
    a.grade->setColumnHidden(1, true);
    a.grade->setDataSet(b.lista);
    EXPECT_FALSE(a.grade->isColumnHidden(1));
}

TEST(CheckListCombo, TicksStayByPositionWhenTheTextsChange) {
    CheckListCombo lista;
    const QStringList siglas{"ABC", "DEF"}, descricoes{"Abcesso", "Defeito"};
    // While the list is open it shows the descriptions, and closing puts the short codes back.
    // Both hooks rewrite each text by index and leave the ticks alone, so a tick belongs to a
    // position, not to a text.
    lista.aoAbrir = [&] {
        for (int i = 0; i < lista.quantidade(); ++i)
            lista.setTexto(i, descricoes[i]);
    };
    lista.aoFechar = [&] {
        for (int i = 0; i < lista.quantidade(); ++i)
            lista.setTexto(i, siglas[i]);
    };
    for (const QString& s : siglas)
        lista.adicionar(s);
    lista.setMarcado(0, true);
    lista.show();
    lista.showPopup();
    EXPECT_TRUE(lista.aberta());
    EXPECT_EQ(lista.texto(1), "Defeito");
    QAbstractItemView* vista = lista.view();
    // Entry 0 was ticked by code before opening; this click ticks entry 1 while it reads
    // "Defeito". Both ticks must still be there once the texts are "ABC" and "DEF" again.
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {},
                      vista->visualRect(vista->model()->index(1, 0)).center());
    EXPECT_TRUE(lista.aberta());  // ticking keeps it open
    lista.hidePopup();
    EXPECT_FALSE(lista.aberta());
    EXPECT_EQ(lista.texto(1), "DEF");
    EXPECT_TRUE(lista.marcado(0));
    EXPECT_TRUE(lista.marcado(1));
}

}  // namespace
}  // namespace korva::forms
