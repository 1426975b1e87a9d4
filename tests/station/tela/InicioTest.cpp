// The screen's start-up on the demo plant: parameters, the workstation's printer ports, the
// defaults taken from the last classification, the side panels and the 5-second refresh.
#include "EstacaoFixture.h"

#include "data/DataSet.h"
#include "forms/DBComboBox.h"
#include "forms/DBEdit.h"
#include "forms/DBGrid.h"
#include "forms/DBLookupComboBox.h"
#include "forms/Mensagem7.h"
#include "labels/ImprimeEtq.h"
#include "station/contexto/Contexto.h"
#include "station/dados/DadosEstacao.h"
#include "station/tela/Paineis.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace korva::station::test {
namespace {

// Opens the station screen on the demo plant and checks what the start leaves behind: state,
// messages, panels, window height, timers and loaded data. The fixture holds what the tests share:
// exec() and scalar() reach the database, abrirTela() opens the screen, responder answers the
// windows it raises and mensagens() lists what they said. Changes meant for the start must precede
// abrirTela(), because parameters, ports and defaults are taken while it opens. Later steps act on
// the open screen through its widgets, its refresh handler or packets sent to the serial reader.
TEST_F(EstacaoTest, DemoPlantStartsReadyWithItsSwitchesPanelsAndTimers) {
    TF_ClassificacaoFinal& t = abrirTela();
    EXPECT_EQ(t.estado(), TF_ClassificacaoFinal::Estado::Pronta);
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
    const ContextoEstacao& ctx = t.contexto();
    EXPECT_TRUE(ctx.parametros.encontrado);
    EXPECT_EQ(ctx.parametros.UTILIZA_DESCLASSIFICACAO_BANDA, 1);
    // The expected date is the database server's, not this machine's clock, so the two may
    // disagree about the day without failing the test.
    EXPECT_EQ(t.cxDateEditDataAbate->date(), scalar("SELECT current_date").toDate());
    EXPECT_EQ(t.lblTerminal->text(), QStringLiteral("Classificação Final"));
    EXPECT_EQ(t.lblTerminal->toolTip(), QStringLiteral("Estação de Trabalho: ESTACAOTESTE"));
    EXPECT_EQ(t.lblImpressora->text(), QStringLiteral("Impressora"));
    EXPECT_EQ(t.cmbPorta1->currentText(), QStringLiteral("LPT1"));
    EXPECT_FALSE(t.cmbPorta2->isVisible());  // no second printer
    // Addresses chosen here (the line has no storage plan) and the age panel: 616 + the panel.
    EXPECT_TRUE(t.DBEditEnderecamento->isVisible());
    EXPECT_TRUE(t.GroupBox3->isVisible());
    EXPECT_TRUE(t.pnlIdade->isVisible());
    // The window's height is a sum: the layout with addresses, the kAlturaFaixaSituacao strip, and
    // the age panel with 2 more pixels. A hidden panel must add nothing to it.
    EXPECT_EQ(t.height(), kAlturaComEndereco + kAlturaFaixaSituacao + t.pnlIdade->height() + 2);
    EXPECT_FALSE(t.pnlLote->isVisible());  // country 1058
    EXPECT_TRUE(t.pnlCarcacasClassificadas->isVisible());
    EXPECT_TRUE(t.pnlOcorrenciasQualidades->isVisible());
    EXPECT_TRUE(t.bEstorno->isVisible());
    EXPECT_TRUE(t.TimerClassificados->isActive());
    EXPECT_EQ(t.TimerClassificados->interval(), 5000);
    EXPECT_TRUE(t.TimerFocoAutomatico->isActive());
    EXPECT_TRUE(t.DBLookupComboBox3->isEnabled());  // quality chosen by hand
    // The newest classification today is band A of sequence 11; the last badge is 0111.
    EXPECT_EQ(t.DBEditUltimaSequencia->text(), QStringLiteral("11"));
    EXPECT_EQ(ctx.estado.vCracha, QStringLiteral("0111"));
    EXPECT_EQ(t.dados().CDS_CarcacasClassificadas.fieldByName("SEQUENCIA_ABATE").asInteger(), 11);
    // Keyboard reader: grey, editable, empty.
    EXPECT_FALSE(t.EditCracha->isReadOnly());
    EXPECT_TRUE(t.EditCracha->text().isEmpty());
    // The port button stays disabled here because the demo workstation reads badges from the
    // keyboard.
    EXPECT_FALSE(t.B_Porta->isEnabled());
}

// Every header of the classified list is readable whole: one wider than its column wraps onto a
// second line, which the header has room for, and no word of it is cut.
TEST_F(EstacaoTest, TheClassifiedListsHeadersAreNotCut) {
    TF_ClassificacaoFinal& t = abrirTela();
    QHeaderView* cabecalho = t.gridCarcacasClassificadas->horizontalHeader();
    const QFontMetrics medidas(cabecalho->font());
    // Pins the number of columns, so that a header model left empty cannot pass by giving the loop
    // nothing to check.
    ASSERT_EQ(cabecalho->count(), 4);
    for (int i = 0; i < cabecalho->count(); ++i) {
        const QString texto = cabecalho->model()->headerData(i, Qt::Horizontal).toString();
        SCOPED_TRACE(texto.toStdString());
        const int largura = cabecalho->sectionSize(i) - 8;  // the section's own margins
        // Word wrap breaks at spaces, so a single word wider than the column would still be cut;
        // each word has to fit by itself.
        for (const QString& palavra : texto.split(QLatin1Char(' ')))
            EXPECT_LE(medidas.horizontalAdvance(palavra), largura);
        // Two lines are demanded just when the whole text does not fit. With a section of 80
        // pixels largura is 72: a header of 100 pixels made of words of 60 and 36 passes the word
        // check, but needs wrapping and a height of two line spacings.
        if (medidas.horizontalAdvance(texto) > largura) {
            EXPECT_TRUE(cabecalho->defaultAlignment() & Qt::TextWordWrap);
            EXPECT_GE(cabecalho->height(), 2 * medidas.lineSpacing());
        }
    }
}

TEST_F(EstacaoTest, WithoutAParametersRowEverySwitchReadsZero) {
    // Removes the row before the screen opens; the start must finish as Pronta on default values
    // instead of stopping.
    exec("DELETE FROM korva_pec.parametros");
    TF_ClassificacaoFinal& t = abrirTela();
    EXPECT_EQ(t.estado(), TF_ClassificacaoFinal::Estado::Pronta);
    const ParametrosEstacao& p = t.contexto().parametros;
    EXPECT_FALSE(p.encontrado);
    EXPECT_EQ(p.UTILIZA_END_CLASS_FINAL, 0);
    // The exception among the switches: without a row solicitaSenha() still has to answer 1, so it
    // cannot be read as one more zero default.
    EXPECT_EQ(p.solicitaSenha(), 1);
    EXPECT_TRUE(t.TimerFocoAutomatico->isActive());
    EXPECT_FALSE(t.DBEditEnderecamento->isVisible());
    EXPECT_FALSE(t.pnlIdade->isVisible());
    // With the address fields and the age panel hidden, the height starts from the smaller base,
    // and both the panel's height and its 2 pixels drop out.
    EXPECT_EQ(t.height(), kAlturaSemEndereco + kAlturaFaixaSituacao);
    // MODO_CLASSIFICACAO_FINAL 0 shows the classified carcasses; no occurrence panel.
    EXPECT_TRUE(t.pnlCarcacasClassificadas->isVisible());
    EXPECT_FALSE(t.pnlOcorrenciasQualidades->isVisible());
    EXPECT_EQ(t.lblGenero->text(), QStringLiteral("Gênero"));
}

TEST_F(EstacaoTest, AMissingSlaughterSequenceTypeLeavesTheScreenDegraded) {
    // A null sequence type stops the start early, unlike a missing parameters row, which the start
    // survives.
    exec("UPDATE korva.config_korva SET tipo_sequencia_abate = NULL");
    TF_ClassificacaoFinal& t = abrirTela();
    EXPECT_EQ(t.estado(), TF_ClassificacaoFinal::Estado::Degradada);
    EXPECT_EQ(mensagens(),
              QStringList({QStringLiteral("Atenção! Parâmetro \"Tipo Sequência Abate\" não informado "
                                          "nas configurações globais do sistema")}));
    // The periodic refresh must not run on a screen whose start did not finish.
    EXPECT_FALSE(t.TimerClassificados->isActive());
    EXPECT_FALSE(t.contexto().parametros.encontrado);  // the later steps did not run
    EXPECT_TRUE(t.isVisible());
}

TEST_F(EstacaoTest, AnUnregisteredWorkstationIsToldAndTheScreenGoesOn) {
    // The workstation's name is taken from this environment variable, so it must be set before the
    // screen opens. No parametro_balanca row is made for the new name.
    qputenv("ClientName", "OUTRAESTACAO");
    TF_ClassificacaoFinal& t = abrirTela();
    EXPECT_EQ(mensagens(), QStringList({QStringLiteral("Estação de trabalho não cadastrada. OUTRAESTACAO")}));
    EXPECT_EQ(t.estado(), TF_ClassificacaoFinal::Estado::Pronta);
    EXPECT_FALSE(t.cmbPorta2->isVisible());
    EXPECT_TRUE(t.TimerClassificados->isActive());
}

TEST_F(EstacaoTest, TheFirstPrinterPortIsAskedOnceAndStoredAtOnce) {
    // With no first port stored, the start has to ask for one. The printer count is cleared as
    // well, to see it filled in, and COM2 is given as the second port so that its list has a
    // reason to show.
    exec(
        "UPDATE korva_pcp.parametro_balanca SET porta_impressora_1 = NULL, qtde_impressoras_estacao = NULL, "
        "porta_impressora_2 = 'COM2' WHERE estacao = 'ESTACAOTESTE'");
    QString inicial;
    // Set before abrirTela() because the question comes up while the screen is opening. The
    // ASSERT_NE leaves just this lambda, not the test.
    responder = [&](QWidget* janela) {
        auto* box = qobject_cast<forms::TF_Mensagem7*>(janela);
        ASSERT_NE(box, nullptr);
        // Reads the port proposed before replacing it, so that PRN can be checked once the screen
        // is open.
        inicial = box->ComboBox1->currentText();
        box->ComboBox1->setCurrentText(QStringLiteral("LPT2"));
        box->SpeedButton1->click();
    };
    TF_ClassificacaoFinal& t = abrirTela();
    EXPECT_EQ(inicial, QStringLiteral("PRN"));
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens().first().startsWith(QStringLiteral("Selecione a porta da Impressora")));
    // Read from the table while the screen is still open, which shows that the choice is stored
    // when it is made and not on closing.
    const data::ResultSet r = connection_.execute(
        "SELECT porta_impressora_1, qtde_impressoras_estacao, porta_impressora_2 FROM "
        "korva_pcp.parametro_balanca "
        "WHERE estacao = 'ESTACAOTESTE'");
    EXPECT_EQ(r.rows.at(0).at(0).toString(), QStringLiteral("LPT2"));
    // The count was null before the start, so the 1 was written together with the port.
    EXPECT_EQ(r.rows.at(0).at(1).toInt(), 1);
    EXPECT_EQ(t.cmbPorta1->currentText(), QStringLiteral("LPT2"));
    EXPECT_TRUE(t.cmbPorta2->isVisible());
    fecharTela();
    // Drops the first opening's question, so that the check below sees just what the second
    // opening says.
    mensagens_.clear();
    abrirTela();
    EXPECT_TRUE(mensagens().isEmpty());  // asked once
}

TEST_F(EstacaoTest, ChoosingTheSecondPortStoresItInTheWorkstationRow) {
    TF_ClassificacaoFinal& t = abrirTela();
    // The demo workstation has no second printer and hides this list; the test shows it by hand so
    // that a port can be chosen.
    t.cmbPorta2->setVisible(true);
    t.cmbPorta2->setCurrentIndex(t.cmbPorta2->findText(QStringLiteral("COM3")));
    // Qt emits activated when a user picks an item, not when code calls setCurrentIndex(), so the
    // test emits it to reach the storing step.
    emit t.cmbPorta2->activated(t.cmbPorta2->currentIndex());
    EXPECT_EQ(
        scalar("SELECT porta_impressora_2 FROM korva_pcp.parametro_balanca WHERE estacao = 'ESTACAOTESTE'")
            .toString(),
        QStringLiteral("COM3"));
}

TEST_F(EstacaoTest, DefaultsComeFromYesterdaysLastClassificationWhenNothingWasClassifiedToday) {
    // Nothing classified today: today's classifications become yesterday's, and yesterday's
    // highest classified sequence carries the choices.
    exec(
        "UPDATE korva_pec.registro_abate SET data_abate = data_abate - interval '1 day' "
        "WHERE classificado = 1 AND data_abate = current_date");
    // This must follow the update above: the subquery looks among yesterday's classified rows,
    // which by now include the ones just moved. The five ids differ from one list to the next
    // except for the two 3s, so most mix-ups between lists would show.
    exec(
        "UPDATE korva_pec.registro_abate SET id_especie = 2, id_tipificacao = 3, id_qualidade = 4, "
        "id_tipificacao_carcaca = 5, id_idade = 3 WHERE id_registro_abate = ("
        "SELECT id_registro_abate FROM korva_pec.registro_abate WHERE classificado = 1 "
        "AND data_abate = current_date - 1 ORDER BY sequencia_abate DESC LIMIT 1)");
    TF_ClassificacaoFinal& t = abrirTela();
    // Each list must show the id written above for its own column: species 2, typification 3,
    // quality 4, carcass typification 5, age 3.
    EXPECT_EQ(t.DBLookupComboBox1->keyValue().toInt(), 2);
    EXPECT_EQ(t.DBLookupComboBox2->keyValue().toInt(), 3);
    EXPECT_EQ(t.DBLookupComboBox3->keyValue().toInt(), 4);
    EXPECT_EQ(t.DBLookupComboBox4->keyValue().toInt(), 5);
    EXPECT_EQ(t.cmbIdade->keyValue().toInt(), 3);
    EXPECT_EQ(t.DBEditTipificacao->text(), QStringLiteral("LISTA GERAL"));
    EXPECT_FALSE(t.DBEditEnderecamento->text().isEmpty());  // the first address offered
    EXPECT_FALSE(t.DBEditCamara->text().isEmpty());
}

TEST_F(EstacaoTest, WithNothingClassifiedTodayOrYesterdayTheListsStayClosed) {
    // Clears the flags of both bands on all dates, so neither the search in today's records nor
    // the one in yesterday's finds a classification to copy from.
    exec("UPDATE korva_pec.registro_abate SET classificado = 0, classificado_banda_b = 0");
    TF_ClassificacaoFinal& t = abrirTela();
    EXPECT_FALSE(t.dados().cds_Especie.isActive());
    EXPECT_FALSE(t.dados().cds_Tipificacao.isActive());
    EXPECT_TRUE(t.DBEditTipificacao->text().isEmpty());
}

TEST_F(EstacaoTest, CountryCode5860ShowsThePerLotPanelAndAnotherTerminalCountsOnlyItsOwn) {
    exec("UPDATE korva.config_korva SET codigo_pais_empresa = '5860'");
    // Makes the workstation a DIF terminal. The caption, its colour and the list of classified
    // carcasses depend on this flag, while the per-lot panel depends on the country code.
    exec("UPDATE korva_pcp.parametro_balanca SET terminal_dif = 1 WHERE estacao = 'ESTACAOTESTE'");
    TF_ClassificacaoFinal& t = abrirTela();
    EXPECT_TRUE(t.pnlLote->isVisible());
    // The same sum as on the demo plant, with the per-lot panel's height added.
    EXPECT_EQ(t.height(),
              kAlturaComEndereco + kAlturaFaixaSituacao + t.pnlIdade->height() + 2 + t.pnlLote->height());
    EXPECT_EQ(t.lblTerminal->text(), QStringLiteral("Classificação DIF"));
    EXPECT_EQ(t.lblTerminal->palette().color(QPalette::WindowText), QColor(Qt::red));
    // No record was classified at a DIF terminal.
    EXPECT_TRUE(t.DBEditUltimaSequencia->text().isEmpty());
    EXPECT_TRUE(t.dados().CDS_CarcacasClassificadas.isEmpty());
    // Carcasses still wait to be classified, so the empty list above comes from counting this
    // terminal's own work and not from a plant without data.
    EXPECT_GT(t.dados().cds_AClassificar.recordCount(), 0);
}

TEST_F(EstacaoTest, TheRefreshShowsNewClassificationsOnTopAndKeepsTheOperatorsRow) {
    TF_ClassificacaoFinal& t = abrirTela();
    data::ClientDataSet& lista = t.dados().CDS_CarcacasClassificadas;
    // The moves below need rows past the top; a shorter list would make the test meaningless, so
    // it stops here.
    ASSERT_GT(lista.recordCount(), 2);
    lista.moveTo(2);
    const int escolhida = lista.fieldByName("SEQUENCIA_ABATE").asInteger();
    // Another station classifies band A of sequence 30 now.
    exec(
        "UPDATE korva_pec.registro_abate SET classificado = 1, ultima_banda_classificada = 'A', "
        "data_classificacao = localtimestamp(0) + interval '1 minute', usuario_classificacao = 'OUTRO' "
        "WHERE sequencia_abate = 30");
    // Calls the timer's handler directly instead of waiting out the 5 seconds. The new record is
    // dated one minute ahead, so it is newer than a classification made up to now and has to come
    // first.
    t.paineis().TimerClassificadosTimer();
    lista.first();
    EXPECT_EQ(lista.fieldByName("SEQUENCIA_ABATE").asInteger(), 30);
    t.paineis().TimerClassificadosTimer();
    EXPECT_EQ(lista.fieldByName("SEQUENCIA_ABATE").asInteger(), 30);  // the operator's row stays
    // Repeats the check away from the top: a refresh that returned to the first row would pass
    // with sequence 30 and fail here.
    lista.moveTo(3);
    const int outra = lista.fieldByName("SEQUENCIA_ABATE").asInteger();
    t.paineis().TimerClassificadosTimer();
    EXPECT_EQ(lista.fieldByName("SEQUENCIA_ABATE").asInteger(), outra);
    EXPECT_NE(escolhida, 0);
}

// Keep-in-front restores a minimised station, and a window may be hidden and shown again: the
// show step ran when the screen was opened and does not run again.
TEST_F(EstacaoTest, ARestoredWindowKeepsWhatTheOperatorAndTheLineLeftInIt) {
    // The reader must be a serial one before the screen opens, since the test later sends half a
    // code while the window is hidden.
    usarLeitorSerial();
    TF_ClassificacaoFinal& t = abrirTela();
    ASSERT_EQ(t.estado(), TF_ClassificacaoFinal::Estado::Pronta);
    t.CheckBoxEtiqueta->setChecked(false);
    t.EditCracha->setFocus();
    ASSERT_TRUE(esperar([&] { return t.EditCracha->hasFocus(); }));
    // A badge read, a destination chosen, another slaughter date asked for.
    const QString lido = codigo("0111", 0, "B");
    // A packet from the reader starts with the byte 0x02 and ends with a carriage return.
    enviarPacote("\x02" + lido.toLatin1() + "\r");
    // The reading is loaded and left in edit, not recorded yet. That unsaved record is what a
    // second run of the show step would lose.
    ASSERT_TRUE(esperar([&] { return t.dados().cds_Registro.state() == data::DataSetState::Edit; }));
    ASSERT_TRUE(t.DBLookupComboBox2->setKeyValue(3));
    responder = [](QWidget* janela) {
        // The date question is a QInputDialog and gets the new date; a message box gets its button
        // pressed. Another kind of window is closed so that the test does not hang on it.
        if (auto* dialogo = qobject_cast<QInputDialog*>(janela)) {
            dialogo->setTextValue(QStringLiteral("10/12/2030"));
            dialogo->accept();
        } else if (auto* box = qobject_cast<forms::TF_Mensagem7*>(janela)) {
            box->SpeedButton1->click();
        } else {
            janela->close();
        }
    };
    // The shortcut goes to the widget that has the focus and opens the date question, which the
    // responder answers before the next line runs.
    QTest::keyClick(foco(), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(t.cxDateEditDataAbate->date(), QDate(2030, 12, 10));
    ASSERT_EQ(mensagens(), QStringList({QStringLiteral("Alteração Data Abate")}));
    mensagens_.clear();
    // Keeps the label engine's address; finding a different one after the window is shown again
    // would mean that the show step had built a second engine.
    const labels::TImprimeEtqClass* motor = t.contexto().vImpressaoEtq.get();
    ASSERT_NE(motor, nullptr);
    t.EditCracha->setFocus();
    ASSERT_TRUE(esperar([&] { return t.EditCracha->hasFocus(); }));

    // Minimised and restored, then hidden with the first half of a code on the line, shown, and
    // the rest of the code sent.
    t.showMinimized();
    // The condition is never true, so this waits out its limit and gives the window time to change
    // state.
    esperar([] { return false; }, 100);
    t.showNormal();
    esperar([] { return false; }, 100);
    t.hide();
    // A badge the plant does not have, labelled on the date asked for.
    const QString seguinte = QStringLiteral("099910122030A");
    // Sends the start byte and "099910" without the closing carriage return, so the reader is left
    // holding an unfinished code while the window is hidden.
    enviarPacote("\x02" + seguinte.left(6).toLatin1());
    esperar([] { return false; }, 200);
    t.show();
    t.activateWindow();
    esperar([] { return false; }, 200);

    // From here the state, date, badge, open record, destination and engine must be as they were
    // before the window was hidden, with no new message.
    EXPECT_EQ(t.estado(), TF_ClassificacaoFinal::Estado::Pronta);
    EXPECT_EQ(t.cxDateEditDataAbate->date(), QDate(2030, 12, 10));
    EXPECT_EQ(t.EditCracha->text(), lido);
    EXPECT_EQ(t.dados().cds_Registro.state(), data::DataSetState::Edit);
    EXPECT_EQ(t.dados().cds_Registro.fieldByName("SEQUENCIA_ABATE").asInteger(), 11);
    EXPECT_EQ(t.DBLookupComboBox2->keyValue().toInt(), 3);
    EXPECT_EQ(t.contexto().vImpressaoEtq.get(), motor);
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();

    // The reader was not reopened: the half sent while hidden is still there.
    // The window's own focus: the desktop may not hand the activation back at once.
    t.EditCracha->setFocus();
    ASSERT_TRUE(esperar([&] { return t.focusWidget() == t.EditCracha; }));
    // Drops the first badge's open edit, so the second code does not arrive on top of a record
    // still being changed.
    t.dados().cds_Registro.cancel();
    // Sends "122030A" and the carriage return. Joined with the half already held it makes
    // 099910122030A: badge 0999, date 10/12/2030, band A.
    enviarPacote(seguinte.mid(6).toLatin1() + "\r");
    EXPECT_TRUE(esperar([&] { return !mensagens().isEmpty(); }));
    // The refusal proves that the code was handled as a complete reading, and the field checked
    // next proves that both halves are in it.
    EXPECT_EQ(mensagens(), QStringList({QStringLiteral("Crachá inexistente ou Já foi Lido ! ")}));
    EXPECT_EQ(t.EditCracha->text(), seguinte);
}

TEST_F(EstacaoTest, ClosingStopsTheTimersAndStoresTheReaderSettings) {
    TF_ClassificacaoFinal& t = abrirTela();
    // Leaves through the screen's own exit button, so the same closing steps run as for an
    // operator.
    t.B_Sair->click();
    EXPECT_EQ(t.estado(), TF_ClassificacaoFinal::Estado::Fechada);
    EXPECT_FALSE(t.TimerClassificados->isActive());
    EXPECT_FALSE(t.TimerFocoAutomatico->isActive());
    EXPECT_FALSE(t.isVisible());
    // The file is looked for under the test's own directory, in tmp/QUINTARA.
    EXPECT_TRUE(QFile::exists(dir_.filePath("tmp") + "/QUINTARA/PORT.INI"));
}

}  // namespace
}  // namespace korva::station::test
