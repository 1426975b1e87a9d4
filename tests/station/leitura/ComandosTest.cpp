// The station without a mouse: command codes typed after an X, the key map, the slaughter date
// change and keeping the window in front.
#include "EstacaoFixture.h"

#include "data/DataSet.h"
#include "forms/DBEdit.h"
#include "forms/DBLookupComboBox.h"
#include "forms/Mensagem7.h"
#include "station/contexto/Contexto.h"
#include "station/dados/DadosEstacao.h"
#include "station/leitura/Comandos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

namespace korva::station::test {
namespace {

// Drives the station screen with key clicks and checks what each command code or shortcut leaves
// in the widgets, datasets and tables. Test rows and parameters are written before the screen
// opens; abrir then puts the focus on the badge field, and a code is typed and closed with enter.
// Where a dialog or box is expected, a responder set beforehand answers it while it is open, and
// the texts shown are read back through mensagens. Several tests run more than one case on the
// same screen, so what one case leaves behind matters to the next.
class ComandosTest : public EstacaoTest {
  protected:
    // EXPECT and not ASSERT, because an ASSERT macro can stand only in a function returning void
    // and this one returns the screen.
    TF_ClassificacaoFinal& abrir() {
        TF_ClassificacaoFinal& t = abrirTela();
        t.EditCracha->setFocus();
        EXPECT_TRUE(esperar([&] { return t.EditCracha->hasFocus(); }));
        return t;
    }
};

TEST_F(ComandosTest, XF6WithAValueShowsTheDestinationListAndChoosesByKeyPrefix) {
    // Gives the value in XF612 a row to land on: XF6 is the command and 12 the start of the key.
    exec(
        "INSERT INTO korva_pec.tipificacao_gado (id_tipificacao_gado, descricao, desconto, codigo, ativo) "
        "VALUES (12, 'JAPAO', 0, 'JP', 1)");
    TF_ClassificacaoFinal& t = abrir();
    ASSERT_TRUE(t.CheckBoxEtiqueta->isChecked());
    digitar("XF612");
    // Capture begins with the X and lasts until Enter, which is why the code is checked once
    // before and once after enter().
    EXPECT_TRUE(t.comandos().capturando());
    enter();
    EXPECT_FALSE(t.comandos().capturando());
    EXPECT_TRUE(t.DBLookupComboBox2->isVisible());
    EXPECT_TRUE(t.DBLookupComboBox2->hasFocus());
    EXPECT_EQ(t.DBLookupComboBox2->keyValue().toInt(), 12);
    EXPECT_EQ(t.DBEditTipificacao->text(), QStringLiteral("JAPAO"));
    EXPECT_TRUE(t.EditCracha->text().isEmpty());  // the code never reached the badge
    // The same list, a value that starts no key: the choice stays.
    digitar("XF69");
    enter();
    EXPECT_EQ(t.DBLookupComboBox2->keyValue().toInt(), 12);
}

TEST_F(ComandosTest, TheF6KeyTogglesThePickListWhenAutomaticPrintingIsOff) {
    TF_ClassificacaoFinal& t = abrir();
    t.CheckBoxEtiqueta->setChecked(false);
    QTest::keyClick(foco(), Qt::Key_F6);
    EXPECT_TRUE(t.DBLookupComboBox2->isVisible());
    EXPECT_TRUE(t.DBLookupComboBox2->hasFocus());
    EXPECT_FALSE(t.DBLookupComboBox4->isVisible());
    QTest::keyClick(foco(), Qt::Key_F6);
    // The second F6 must undo both effects of the first: the list is hidden and the focus goes to
    // the field the list fills.
    EXPECT_FALSE(t.DBLookupComboBox2->isVisible());
    EXPECT_TRUE(t.DBEditTipificacao->hasFocus());
}

TEST_F(ComandosTest, XAltsTypedInLowerCaseClosesTheScreenAndEscapeDoesNot) {
    TF_ClassificacaoFinal& t = abrir();
    // Escape is tried first, while the screen is still open; after XALTS there would be nothing
    // left to prove.
    QTest::keyClick(foco(), Qt::Key_Escape);
    EXPECT_TRUE(t.isVisible());
    digitar("xalts");
    enter();
    EXPECT_FALSE(t.isVisible());
    EXPECT_EQ(t.estado(), TF_ClassificacaoFinal::Estado::Fechada);
}

TEST_F(ComandosTest, BandAndOccurrenceCodesFillTheOccurrencePanel) {
    TF_ClassificacaoFinal& t = abrir();
    digitar("XF12-B");
    enter();
    EXPECT_EQ(t.cmbBanda->currentText(), QStringLiteral("B"));
    EXPECT_EQ(t.contexto().estado.banda, QStringLiteral("B"));
    digitar("XF12-Z");
    enter();
    // Z is no band, and the choice falls back to A instead of staying on the B set just before.
    // The note added next takes its band from here, hence the A expected in BANDA.
    EXPECT_EQ(t.contexto().estado.banda, QStringLiteral("A"));
    digitar("XALT+F12-HEMATOMA");
    enter();
    data::ClientDataSet& notas = t.dados().cds_OcorrenciaQualidade;
    ASSERT_EQ(notas.recordCount(), 1);
    EXPECT_EQ(notas.fieldByName("CODIGO").asString(), QStringLiteral("HEMATOMA"));
    EXPECT_EQ(notas.fieldByName("BANDA").asString(), QStringLiteral("A"));
    digitar("XALT+F12-NADA");
    enter();
    EXPECT_EQ(
        mensagens(),
        QStringList({QStringLiteral("Atenção! Código Ocorrência não localizado. Por vafor verifique.")}));
    // Deletion mode: the same code removes the note, and the mode switches itself off.
    digitar("XF12-EX");
    enter();
    EXPECT_TRUE(t.contexto().estado.ModoExclusaoOcorrenciaAtivo);
    digitar("XALT+F12-HEMATOMA");
    enter();
    // Zero also proves that the unknown code NADA added nothing: one note for HEMATOMA, less the
    // one removed here.
    EXPECT_EQ(notas.recordCount(), 0);
    EXPECT_FALSE(t.contexto().estado.ModoExclusaoOcorrenciaAtivo);
}

TEST_F(ComandosTest, F10DoesNothingWithoutTheAgePanel) {
    exec("UPDATE korva_pec.parametros SET informar_idade_classif_final = 0");
    TF_ClassificacaoFinal& t = abrir();
    EXPECT_FALSE(t.pnlIdade->isVisible());
    QTest::keyClick(foco(), Qt::Key_F10);
    EXPECT_FALSE(t.cmbIdade->isVisible());
    EXPECT_TRUE(t.EditCracha->hasFocus());
}

// Answers the slaughter date question with the text given.
std::function<void(QWidget*)> responderData(const QString& resposta, QString& titulo, QString& rotulo) {
    // The title and label are captured by reference, so the caller's strings must outlive the
    // responder; the answer is copied. The ASSERT leaves just this lambda, not the test.
    return [&titulo, &rotulo, resposta](QWidget* janela) {
        auto* dialogo = qobject_cast<QInputDialog*>(janela);
        ASSERT_NE(dialogo, nullptr);
        titulo = dialogo->windowTitle();
        rotulo = dialogo->labelText();
        dialogo->setTextValue(resposta);
        dialogo->accept();
    };
}

TEST_F(ComandosTest, CtrlShiftDChangesTheSlaughterDateAndANonDateBringsTheServerDateBack) {
    TF_ClassificacaoFinal& t = abrir();
    // The expected date is asked of the server, whose day may differ from this machine's.
    const QDate hoje = scalar("SELECT current_date").toDate();
    QString titulo, rotulo;
    struct Caso {
        QString resposta;
        QDate esperada;
    };
    // The order counts, as the cases share one screen. 10/12/2026 is read day first, giving 10
    // December; 31/02/2024 is no date and brings back today; 03/01/2025 gives 3 January; the empty
    // answer then keeps that 3 January instead of going back to today.
    for (const Caso& caso :
         {Caso{QStringLiteral("10/12/2026"), QDate(2026, 12, 10)}, Caso{QStringLiteral("31/02/2024"), hoje},
          Caso{QStringLiteral("03/01/2025"), QDate(2025, 1, 3)}, Caso{QString(), QDate(2025, 1, 3)}}) {
        responder = responderData(caso.resposta, titulo, rotulo);
        QTest::keyClick(foco(), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(t.cxDateEditDataAbate->date(), caso.esperada) << caso.resposta.toStdString();
        EXPECT_EQ(titulo, QStringLiteral("Alteração Data Abate"));
        EXPECT_EQ(rotulo, QStringLiteral("Data Abate:"));
    }
}

// Tab walks the screen's fields as the operator reads them, the centre column from the top and
// then the occurrence panel, and comes back to the badge; the tool buttons, the hidden pick
// lists, the slaughter date, the printer ports and the grids are passed over.
TEST_F(ComandosTest, TabWalksTheFieldsTopToBottomAndBackToTheBadge) {
    abrir();
    // These are object names, matched letter by letter. EditCracha stands at both ends: the loop
    // notes the focus before each Tab, so the 23rd entry is where the 22nd Tab landed, back at the
    // start.
    const QStringList ordem =
        QStringLiteral(
            "EditCracha CheckBoxManual DBEditEspecie DBEditTipificacao DBEdiTipificacaoCarcaca "
            "DBEditQualidade DBEditEnderecamento DBLookupComboBox5 DBEditSequencia DBEditNumeroLote "
            "DBEditSequenciaAbate DBEditCapacidade DBEditEnderecado DBEditRestante DBEditCamara edtIdade "
            "CheckBoxEtiqueta DBEditUltimaSequencia cmbBanda cmbOcorrencia btnAdicionarOcorrencia "
            "btnExcluirOcorrencia EditCracha")
            .split(QLatin1Char(' '));
    QStringList percorridos;
    for (qsizetype i = 0; i < ordem.size(); ++i) {
        QWidget* w = foco();
        ASSERT_NE(w, nullptr);
        percorridos << w->objectName();
        QTest::keyClick(w, Qt::Key_Tab);
    }
    EXPECT_EQ(percorridos, ordem);
}

TEST_F(ComandosTest, KeepInFrontActivatesTheStationEachTickButNotOverItsOwnBox) {
    TF_ClassificacaoFinal& t = abrir();
    QWidget outra;
    outra.setWindowTitle(QStringLiteral("outro programa"));
    outra.show();
    outra.activateWindow();
    ASSERT_TRUE(esperar([&] { return QApplication::activeWindow() == &outra; }));
    // The tick is called directly, so the test doesn't depend on the timer's interval or on
    // whether it is running.
    t.comandos().TimerFocoAutomaticoTimer();
    EXPECT_TRUE(esperar([&] { return QApplication::activeWindow() == &t; }));

    bool caixaNaFrente = false;
    // Runs while the message box is open. The tick is given there, 50 ms of events let any change
    // of window happen, and the result is kept in a flag because the click then closes the box.
    responder = [&](QWidget* janela) {
        t.comandos().TimerFocoAutomaticoTimer();
        esperar([] { return false; }, 50);
        caixaNaFrente = QApplication::activeWindow() == janela;
        static_cast<forms::TF_Mensagem7*>(janela)->SpeedButton1->click();
    };
    t.contexto().MostraMensagem(QStringLiteral("uma mensagem"), 12);
    EXPECT_EQ(mensagens(), QStringList({QStringLiteral("uma mensagem")}));
    EXPECT_TRUE(caixaNaFrente);
}

// The screen sees the keys typed while a pick list's drop-down is open: the drop-down closes and
// the key does what it does anywhere else.
TEST_F(ComandosTest, KeysTypedInAnOpenDropDownReachTheScreenFirst) {
    struct Caso {
        const char* nome;
        bool lerAntes;  // band B of sequence 11 read first
        std::vector<Qt::Key> teclas;
        std::function<void(TF_ClassificacaoFinal&)> conferir;
    };
    const Caso casos[] = {
        {"F9 records the half read",
         true,
         {Qt::Key_F9},
         [this](TF_ClassificacaoFinal& t) {
             EXPECT_EQ(
                 scalar(
                     "SELECT classificado_banda_b FROM korva_pec.registro_abate WHERE sequencia_abate = 11")
                     .toInt(),
                 1);
             EXPECT_TRUE(t.EditCracha->text().isEmpty());
         }},
        {"a command code runs",
         false,
         {Qt::Key_X, Qt::Key_F, Qt::Key_4, Qt::Key_Return},
         [](TF_ClassificacaoFinal& t) {
             EXPECT_TRUE(t.CheckBoxEtiqueta->isChecked());  // XF4 switched automatic printing back on
             EXPECT_FALSE(t.comandos().capturando());
         }},
        {"digits go to the badge field",
         false,
         {Qt::Key_0, Qt::Key_1, Qt::Key_1, Qt::Key_2},
         [](TF_ClassificacaoFinal& t) {
             EXPECT_TRUE(t.EditCracha->hasFocus());
             EXPECT_EQ(t.EditCracha->text(), QStringLiteral("0112"));
         }},
    };
    // No login for manual typing, and the recording asks nothing (chamber check, grading API).
    exec(
        "UPDATE korva_pec.parametros SET solicita_senha_class_final = 0, valida_destino_camara = 0, "
        "utiliza_class_auto_carcaca = 0");
    TF_ClassificacaoFinal& t = abrir();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Manual typing: the badge field keeps what is typed.
        t.CheckBoxManual->setChecked(true);
        // F6 toggles the pick list when automatic printing is off, and the XF4 case switches it
        // back on, so every turn must switch it off again.
        t.CheckBoxEtiqueta->setChecked(false);
        // F6 is a toggle: a list still showing from the case before would be hidden by it instead
        // of opened.
        t.DBLookupComboBox2->hide();
        t.EditCracha->clear();
        t.EditCracha->setFocus();
        ASSERT_TRUE(esperar([&] { return t.EditCracha->hasFocus(); }));
        if (caso.lerAntes) {
            t.EditCracha->setText(codigo("0111", 0, "B"));
            enter();
            ASSERT_EQ(t.dados().cds_Registro.state(), data::DataSetState::Edit);
        }
        QTest::keyClick(foco(), Qt::Key_F6);
        ASSERT_TRUE(t.DBLookupComboBox2->hasFocus());
        t.DBLookupComboBox2->showPopup();
        ASSERT_TRUE(esperar([] { return QApplication::activePopupWidget() != nullptr; }));
        for (Qt::Key tecla : caso.teclas) {
            // Where the keyboard goes: the open drop-down, else the focused control.
            QWidget* popup = QApplication::activePopupWidget();
            // The target is worked out again for each key, since a key may close the drop-down. In
            // X, F, 4, Return the X goes to the open list, and once that has closed the rest go to
            // whatever holds the focus.
            QWidget* alvo = popup ? (popup->focusWidget() ? popup->focusWidget() : popup) : foco();
            QTest::keyClick(alvo, tecla);
        }
        EXPECT_TRUE(esperar([] { return QApplication::activePopupWidget() == nullptr; }));
        caso.conferir(t);
        EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
        mensagens_.clear();
        // A half left in edit would carry over into the next case, which expects to start without
        // one.
        if (t.dados().cds_Registro.state() == data::DataSetState::Edit)
            t.dados().cds_Registro.cancel();
    }
}

}  // namespace
}  // namespace korva::station::test
