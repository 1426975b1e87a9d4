/*
 * Drives real widgets with synthesised keys and clicks to check what windows inherit from the two
 * base forms: moving by Enter, closing, the popup menu, size and placement, and the reporting of
 * failures. The tests that need a full window build a Janela; those that depend on focus show it
 * through mostrar first. Handlers that throw are wrapped by protegido while a ModalDriver answers
 * the boxes they raise. The last test needs no window, only a ClientDataSet whose field flags it
 * sets and reads back.
 */
#include "data/ClientDataSet.h"
#include "data/DatabaseError.h"
#include "forms/GlobalForm7.h"
#include "forms/Protegido.h"
#include "forms/SingleForm7.h"
#include "support/ModalDriver.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <stdexcept>

namespace korva::forms {
namespace {

// A single-record window with two text fields and a grid, as a descendant lays them out.
class Janela : public TCF_Single_Form7 {
  public:
    // Qt's default focus chain follows the order in which widgets are created, so creating texto,
    // campo, grade and depois in this order is what the Enter test walks through. Creating one
    // elsewhere changes which control Enter is expected to reach.
    Janela() {
        auto* layout = new QVBoxLayout(Corpo());
        texto = new QPlainTextEdit(Corpo());
        campo = new QLineEdit(Corpo());
        grade = new QTableView(Corpo());
        grade->setSelectionBehavior(QAbstractItemView::SelectRows);
        modelo.setRowCount(3);
        modelo.setColumnCount(3);
        grade->setModel(&modelo);
        depois = new QLineEdit(Corpo());
        for (QWidget* w : {static_cast<QWidget*>(texto), static_cast<QWidget*>(campo),
                           static_cast<QWidget*>(grade), static_cast<QWidget*>(depois)})
            layout->addWidget(w);
    }
    QPlainTextEdit* texto;
    QLineEdit* campo;
    QTableView* grade;
    QLineEdit* depois;
    // setModel does not take ownership. As a member, the model is destroyed before the base class
    // deletes the child widgets, and the view drops a model that goes away first.
    QStandardItemModel modelo;
};

// Keyboard focus needs an active window and activation arrives asynchronously, so this waits for
// it. Without the wait, hasFocus could be checked too early.
void mostrar(QWidget& janela) {
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
}

TEST(BaseForms, EnterMovesToTheNextControlAndNeverReachesTheField) {
    Janela janela;
    mostrar(janela);
    janela.texto->setFocus();
    QTest::keyClicks(janela.texto, "abc");
    QTest::keyClick(janela.texto, Qt::Key_Return);
    EXPECT_EQ(janela.texto->toPlainText(), "abc");  // no line break typed
    EXPECT_TRUE(janela.campo->hasFocus());

    // A QLineEdit emits returnPressed when it handles Enter itself, so the flag staying false
    // shows the key was taken before the field saw it. The keypad's Enter has its own key code,
    // Key_Enter, apart from the Key_Return used above.
    bool retorno = false;
    QObject::connect(janela.campo, &QLineEdit::returnPressed, [&] { retorno = true; });
    QTest::keyClick(janela.campo, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(retorno);
    EXPECT_TRUE(janela.grade->hasFocus());
    EXPECT_TRUE(janela.isVisible());
}

TEST(BaseForms, EnterInAGridMovesAlongTheRowAndWrapsToTheFirstColumn) {
    Janela janela;
    mostrar(janela);
    janela.grade->setColumnHidden(1, true);  // hidden columns are skipped
    janela.grade->setFocus();
    // Row 2 is the last one. From (2, 0) the first Enter passes over hidden column 1 to (2, 2),
    // and the second returns to (2, 0) instead of leaving the grid.
    janela.grade->setCurrentIndex(janela.modelo.index(2, 0));
    QTest::keyClick(janela.grade, Qt::Key_Return);
    EXPECT_EQ(janela.grade->currentIndex(), janela.modelo.index(2, 2));
    QTest::keyClick(janela.grade, Qt::Key_Return);
    EXPECT_EQ(janela.grade->currentIndex(), janela.modelo.index(2, 0));
    EXPECT_TRUE(janela.grade->hasFocus());
}

TEST(BaseForms, CtrlF4AndTheExitButtonCloseTheWindowAndEscDoesNot) {
    // Each pass ends by closing its window, so each builds a new one. Esc is pressed first, while
    // there is still a visible window for it to leave open.
    for (bool porAtalho : {true, false}) {
        Janela janela;
        mostrar(janela);
        janela.campo->setFocus();
        QTest::keyClick(janela.campo, Qt::Key_Escape);
        EXPECT_TRUE(janela.isVisible());
        if (porAtalho)
            QTest::keyClick(janela.campo, Qt::Key_F4, Qt::ControlModifier);
        else
            QTest::mouseClick(janela.B_Sair, Qt::LeftButton);
        EXPECT_FALSE(janela.isVisible()) << porAtalho;
    }
}

TEST(BaseForms, SingleFormHasTheExitButtonAndTheContextMenuInOrder) {
    Janela janela;
    EXPECT_EQ(janela.windowTitle(), "<coloque um título aqui>");
    EXPECT_EQ(janela.B_Sair->text(), "&Sair");
    EXPECT_EQ(janela.B_Sair->toolTip(), "Fechar a janela");
    // Each action is flattened to name|text|shortcut, with "|oculto" added when it is hidden and
    // "-" for a separator, so one list comparison covers order, texts, shortcuts and visibility.
    QStringList entradas;
    for (QAction* a : janela.Main_PopupMenu->actions())
        entradas << (a->isSeparator() ? QStringLiteral("-")
                                      : a->objectName() + "|" + a->text() + "|" + a->shortcut().toString() +
                                            (a->isVisible() ? "" : "|oculto"));
    EXPECT_EQ(entradas, QStringList({"Localizar|Localizar|F9|oculto", "LimparFiltro|Limpar Filtro|F10|oculto",
                                     "-", "Sair1|&Sair|Ctrl+F4"}));
    TCF_Global_Form7 dialogo;
    EXPECT_EQ(dialogo.windowTitle(), "<Inserir um Título>");
}

TEST(BaseForms, TheBaseWindowsShowWithAFixedBorderCentredOnTheScreen) {
    QWidget dono;  // a parent elsewhere on the screen does not pull the window to itself
    dono.setGeometry(0, 0, 200, 100);
    dono.show();
    TCF_Global_Form7 dialogo(&dono);
    Janela janela;
    for (QWidget* w : std::initializer_list<QWidget*>{&dialogo, &janela}) {
        // The size is set before showing: minimum and maximum must both equal these 420 x 260,
        // which is what stops the user from resizing the window.
        w->resize(420, 260);
        w->show();
        EXPECT_EQ(w->minimumSize(), QSize(420, 260));
        EXPECT_EQ(w->maximumSize(), QSize(420, 260));
        EXPECT_TRUE(w->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
        const QPoint centro = w->screen()->availableGeometry().center();
        // QRect::center rounds to whole pixels for even sizes, so up to 2 pixels of total offset
        // are accepted.
        EXPECT_LE((w->frameGeometry().center() - centro).manhattanLength(), 2);
        w->hide();
    }
}

TEST(BaseForms, AFailureInAHandlerIsShownAsAnErrorBoxAndAbortShowsNothing) {
    Janela janela;
    // The driver presses OK on each box; a modal box left open would block the call that raised
    // it.
    test::ModalDriver driver([](QWidget* w) { test::ModalDriver::pressButton(w, "OK"); });
    auto falha = protegido(&janela, [] { throw std::runtime_error("Falhou a gravação"); });
    falha();
    auto cancelado = protegido(&janela, [] { throw data::Abort(); });
    cancelado();
    auto comArgumento = protegido(&janela, [](int n) { throw data::DatabaseError(QString::number(n)); });
    comArgumento(42);
    // Three handlers fail but only two boxes appear, in order: Abort adds none, and the 42 passed
    // through the wrapper comes back as the text of the second.
    EXPECT_EQ(driver.seen(), QStringList({"Falhou a gravação", "42"}));
}

TEST(BaseForms, SetFlagFieldAndSetFlagKey) {
    data::ClientDataSet cds;
    cds.addFieldDef("ID", data::FieldType::Int32);
    cds.addFieldDef("NOME", data::FieldType::String, 20);
    cds.addFieldDef("CALCULADO", data::FieldType::String, 20);
    cds.open();
    // NOME starts as required so that the check below can tell that SetFlagField cleared it.
    cds.setRequired("NOME", true);

    // The key is given as "id" while the field is "ID": the lookup ignores case.
    TCF_Global_Form7::SetFlagKey(cds, "id");
    TCF_Global_Form7::SetFlagField(cds, {"NOME"}, SemFlags);
    TCF_Global_Form7::SetFlagField(cds, {"CALCULADO"}, {true, false, false});
    const data::ProviderFlags chave{true, true, true}, nenhuma{false, false, false},
        soEscrita{true, false, false};
    EXPECT_EQ(cds.fieldDef(0).providerFlags, chave);
    EXPECT_EQ(cds.fieldDef(1).providerFlags, nenhuma);
    EXPECT_FALSE(cds.fieldDef(1).required);
    EXPECT_EQ(cds.fieldDef(2).providerFlags, soEscrita);
    // A name the code got wrong is a programming error, not a database failure.
    EXPECT_THROW(TCF_Global_Form7::SetFlagField(cds, {"INEXISTENTE"}, {}), std::logic_error);
}

}  // namespace
}  // namespace korva::forms
