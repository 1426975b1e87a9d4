// Reading badges: serial packets on a real pty, the keyboard path, band order, the USB reader
// timer and manual typing.
#include "EstacaoFixture.h"

#include "data/DataSet.h"
#include "forms/DBEdit.h"
#include "forms/DBLookupComboBox.h"
#include "forms/Mensagem7.h"
#include "labels/LeitorPacotes.h"
#include "station/contexto/Contexto.h"
#include "station/dados/DadosEstacao.h"
#include "station/leitura/Comandos.h"
#include "station/leitura/Identificacao.h"
#include "station/leitura/LeitorCracha.h"
#include "station/leitura/VerificaSenhaDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUuid>

#include <functional>

namespace korva::station::test {
namespace {

// Feeds badge codes to the station, as framed serial packets or typed keys, and checks which
// record is loaded, what is refused and what is logged. Serial tests open the screen with
// abrirComLeitor and mostly send through ler, which waits for the packet; an accepted reading
// leaves cds_Registro in the Edit state, where campo reads the current record. The next badge
// accepted depends on what registro_abate says was classified last, so tests cancel the open edit
// and update that table between readings. The manual typing tests log in with real database roles,
// made in SetUp and dropped in TearDown.
QVariant campo(TF_ClassificacaoFinal& t, const char* nome) {
    return t.dados().cds_Registro.fieldByName(QLatin1String(nome)).value();
}

class LeitorSerialTest : public EstacaoTest {
  protected:
    TF_ClassificacaoFinal& abrirComLeitor(bool impressaoAutomatica) {
        // The reader must be set up before the screen opens, because the screen opens its port
        // during start-up.
        usarLeitorSerial();
        TF_ClassificacaoFinal& t = abrirTela();
        EXPECT_EQ(t.ComLed1->toolTip(), QStringLiteral("Leitor Ativado"));
        EXPECT_TRUE(t.EditCracha->isReadOnly());
        EXPECT_TRUE(t.B_Porta->isEnabled());
        // With automatic printing on, a reading is recorded at once; switched off, the half stays
        // in edit where a test can look at it.
        if (!impressaoAutomatica)
            t.CheckBoxEtiqueta->setChecked(false);
        t.EditCracha->setFocus();
        EXPECT_TRUE(esperar([&] { return t.EditCracha->hasFocus(); }));
        return t;
    }
    // With the badge field focused, as after every reading, sends one packet and waits until the
    // screen has read it.
    void ler(TF_ClassificacaoFinal& t, const QString& codigo) {
        t.activateWindow();
        t.EditCracha->setFocus();
        EXPECT_TRUE(esperar([&] { return t.EditCracha->hasFocus(); }));
        // Cleared before sending, or the flag left true by the packet before would end the wait at
        // once.
        lidos_ = false;
        auto conexao = QObject::connect(&t.leitor().leitor(), &labels::LeitorPacotes::pacoteRecebido,
                                        [this] { lidos_ = true; });
        // The packet is framed by a start-of-text byte and a carriage return; the reader reports
        // it once complete.
        enviarPacote("\x02" + codigo.toLatin1() + "\r");
        EXPECT_TRUE(esperar([&] { return lidos_; })) << codigo.toStdString();
        // The signal tells that the packet came in, not that its boxes were answered. The
        // condition is false on purpose: the call just lets events run for 100 ms.
        esperar([] { return false; }, 100);  // the boxes it opened are answered
        // Without this each call would leave one more connection behind, all setting the same
        // flag.
        QObject::disconnect(conexao);
    }
    bool lidos_ = false;
};

TEST_F(LeitorSerialTest, APacketLoadsTheRecordInEditAndFocusesTheSpecies) {
    TF_ClassificacaoFinal& t = abrirComLeitor(false);
    // Band B of sequence 11 is the reading expected after the demo's last band A.
    ler(t, "01-11 " + codigo("", 0, "").left(8) + " B");
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
    // The hyphen and the spaces of the packet are gone: 01-11 has become 0111, followed by the
    // date and the band letter.
    EXPECT_EQ(t.EditCracha->text(), QStringLiteral("0111") + codigo("", 0, "B"));
    EXPECT_EQ(t.contexto().estado.vBanda, QStringLiteral("B"));
    // The badge number is 100 plus the sequence, padded to four digits: 0111 is sequence 11.
    EXPECT_EQ(campo(t, "SEQUENCIA_ABATE").toInt(), 11);
    EXPECT_EQ(t.dados().cds_Registro.state(), data::DataSetState::Edit);
    EXPECT_EQ(t.DBEditSequenciaAbate->text(), QStringLiteral("11"));
    EXPECT_TRUE(t.DBEditEspecie->hasFocus());
}

TEST_F(LeitorSerialTest, TheAgeBandOfferedIsTheAnimalsOwnNotTheListsFirst) {
    // Sequence 12 came with 4 teeth, sequence 13 with its own band; a record without one keeps
    // the list's first band.
    exec("UPDATE korva_pec.registro_abate SET id_idade = NULL WHERE sequencia_abate = 14");
    // The first band is the one with the lowest id, the fallback for an animal without a band of
    // its own.
    const QString primeira =
        scalar("SELECT descricao FROM korva_pec.idade ORDER BY id_idade LIMIT 1").toString();
    // Marks both halves of a badge as classified, so that no band B is owed and the next sequence
    // may be read. QString::arg replaces the %1 and leaves the last percent sign alone, as no
    // digit follows it: for 0112 the pattern becomes 0112/%.
    const char* classificar =
        "UPDATE korva_pec.registro_abate SET classificado = 1, classificado_banda_b = 1, "
        "data_classificacao = localtimestamp(0), data_class_banda_b = localtimestamp(0) WHERE cracha LIKE "
        "'%1/%'";
    // Sequence 11 still owes its band B in the demo data; left so, the reading of 0112 would be
    // refused.
    exec(QString::fromLatin1(classificar).arg(QLatin1String("0111")));
    TF_ClassificacaoFinal& t = abrirComLeitor(false);
    ASSERT_TRUE(t.pnlIdade->isVisible());
    for (const char* cracha : {"0112", "0113"}) {
        // The expected text comes from the animal's own row, so the test holds whatever band the
        // demo data gives it.
        const QString propria =
            scalar(QStringLiteral("SELECT i.descricao FROM korva_pec.registro_abate r JOIN korva_pec.idade i "
                                  "ON i.id_idade = r.id_idade WHERE r.cracha LIKE '%1/%'")
                       .arg(QLatin1String(cracha)))
                .toString();
        ler(t, codigo(cracha, 0, "A"));
        EXPECT_EQ(t.edtIdade->text(), propria) << cracha;
        // The edit is dropped before the row is changed underneath it by the next statement.
        t.dados().cds_Registro.cancel();
        exec(QString::fromLatin1(classificar).arg(QLatin1String(cracha)));
    }
    ler(t, codigo("0114", 0, "A"));
    EXPECT_EQ(t.edtIdade->text(), primeira);
}

TEST_F(LeitorSerialTest, ALabelOfAnotherDayIsRefused) {
    TF_ClassificacaoFinal& t = abrirComLeitor(false);
    // The second argument shifts the label's date by one day from today; the same badge with 0 is
    // accepted in the other tests.
    ler(t, codigo("0111", 1, "B"));
    EXPECT_EQ(mensagens(), QStringList({QStringLiteral("Data da Etiqueta Inválida: ") + dataTexto(1)}));
    EXPECT_NE(t.dados().cds_Registro.state(), data::DataSetState::Edit);
    mensagens_.clear();
    // Two digits carry no date at all.
    ler(t, "12");
    EXPECT_EQ(mensagens(), QStringList({QStringLiteral("Data inválida")}));
}

TEST_F(LeitorSerialTest, BandOrderAfterBandAOnlyItsBandBThenNoBandB) {
    TF_ClassificacaoFinal& t = abrirComLeitor(false);
    // The demo ends with band A of sequence 11, so a band A of 13 is out of turn and the message
    // names the half that is due.
    ler(t, codigo("0113", 0, "A"));
    EXPECT_EQ(mensagens(),
              QStringList({QStringLiteral("Atenção! É necessário ler a Etiqueta Sequência 11 Banda \"B\"")}));
    EXPECT_NE(t.dados().cds_Registro.state(), data::DataSetState::Edit);
    // After a refusal the focus must be back on the badge field, ready for the next label.
    EXPECT_TRUE(esperar([&] { return t.EditCracha->hasFocus(); }));

    mensagens_.clear();
    ler(t, codigo("0111", 0, "B"));
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
    EXPECT_EQ(t.dados().cds_Registro.state(), data::DataSetState::Edit);

    // Band B of 11 classified (as the recording leaves it): a band B now needs its band A first.
    t.dados().cds_Registro.cancel();
    exec(
        "UPDATE korva_pec.registro_abate SET classificado_banda_b = 1, ultima_banda_classificada = 'B', "
        "data_class_banda_b = localtimestamp(0), usuario_class_banda_b = 'OPERADOR' WHERE sequencia_abate = "
        "11");
    // Sequence 11 is complete now, so no band B is owed; 12 B is refused for another reason, that
    // its own band A has not been classified.
    ler(t, codigo("0112", 0, "B"));
    EXPECT_EQ(mensagens(),
              QStringList({QStringLiteral(
                  "Atenção! É necessário ler a Etiqueta da banda \"A\" desta Sequência de Abate")}));
    mensagens_.clear();
    ler(t, codigo("0112", 0, "A"));
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
    EXPECT_EQ(campo(t, "SEQUENCIA_ABATE").toInt(), 12);
}

TEST_F(LeitorSerialTest, ABandAWeighedAsItWasClassifiedStillWantsItsBandBNext) {
    // Band B of 11 classified, then band A of 23 taking weighing 7, which was waiting for it:
    // the newest half is 23 A although it is no longer among the halves waiting for the scale.
    exec(
        "UPDATE korva_pec.registro_abate SET classificado_banda_b = 1, ultima_banda_classificada = 'B', "
        "data_class_banda_b = localtimestamp(0) - interval '1 minute' WHERE sequencia_abate = 11");
    exec(
        "UPDATE korva_pec.registro_abate SET classificado = 1, ultima_banda_classificada = 'A', "
        "data_classificacao = localtimestamp(0), id_carcaca_pesagem = 7 WHERE sequencia_abate = 23");
    TF_ClassificacaoFinal& t = abrirComLeitor(false);
    // A band A of another sequence is tried first: the refusal naming 23 B shows that 23 A was
    // taken as the last half, not 11 B.
    ler(t, codigo("0124", 0, "A"));
    EXPECT_EQ(mensagens(),
              QStringList({QStringLiteral("Atenção! É necessário ler a Etiqueta Sequência 23 Banda \"B\"")}));
    mensagens_.clear();
    ler(t, codigo("0123", 0, "B"));
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
    EXPECT_EQ(t.dados().cds_Registro.state(), data::DataSetState::Edit);
}

TEST_F(LeitorSerialTest, AnUnknownBadgeIsToldAndACommandPacketGoesToTheDispatcher) {
    TF_ClassificacaoFinal& t = abrirComLeitor(false);
    ler(t, codigo("0999", 0, "A"));
    EXPECT_EQ(mensagens(), QStringList({QStringLiteral("Crachá inexistente ou Já foi Lido ! ")}));
    EXPECT_TRUE(esperar([&] { return t.EditCracha->hasFocus(); }));
    // Logged like a typed badge that found nothing.
    EXPECT_EQ(
        scalar("SELECT observacao FROM korva.log_korva ORDER BY id_log_korva DESC LIMIT 1").toString(),
        QStringLiteral("ID_LOTE_ABATE:; ID_REGISTRO_ABATE:; Codigo de Barras:") + codigo("0999", 0, "A"));
    // A packet whose kept characters do not start with a digit is a command: XALTS closes.
    ler(t, "XALTS");
    // This closes the screen, so it has to be the last packet of the test.
    EXPECT_FALSE(t.isVisible());
}

TEST_F(LeitorSerialTest, PacketsArrivingWhileAReadingWaitsInABoxAreReadAfterIt) {
    TF_ClassificacaoFinal& t = abrirComLeitor(false);
    // The responder runs for each box; the flag keeps it from sending the second packet again if
    // another box opens.
    bool segundoEnviado = false;
    responder = [&](QWidget* janela) {
        if (!segundoEnviado) {
            segundoEnviado = true;
            // The line goes on while the operator reads the box.
            enviarPacote("\x02" + codigo("0111", 0, "B").toLatin1() + "\r");
            // Gives the packet time to arrive while the box is still open; the click that closes
            // it comes after.
            esperar([] { return false; }, 200);
        }
        static_cast<forms::TF_Mensagem7*>(janela)->SpeedButton1->click();
    };
    // Sent without ler, whose wait ends at the first packet; here the end to wait for is the
    // record of the second.
    enviarPacote("\x02" + codigo("0999", 0, "A").toLatin1() + "\r");
    EXPECT_TRUE(esperar([&] { return t.dados().cds_Registro.state() == data::DataSetState::Edit; }));
    // Exactly one message: the unknown 0999 caused it, and the packet that waited was read without
    // any.
    EXPECT_EQ(mensagens(), QStringList({QStringLiteral("Crachá inexistente ou Já foi Lido ! ")}));
    EXPECT_EQ(campo(t, "SEQUENCIA_ABATE").toInt(), 11);
}

// A packet sent while the station waits in one of its dialogs is read once the dialog closes.
TEST_F(LeitorSerialTest, APacketArrivingWhileADialogIsOpenIsReadWhenItCloses) {
    struct Caso {
        const char* nome;
        // Opens one dialog by its key or button. The responder answers it during this call, which
        // is why the flag can be checked right after.
        std::function<void(TF_ClassificacaoFinal&)> abrirDialogo;
    };
    const Caso casos[] = {
        {"supervisor login of manual typing",
         [](TF_ClassificacaoFinal& t) { QTest::keyClick(t.EditCracha, Qt::Key_F2); }},
        {"slaughter date question",
         [](TF_ClassificacaoFinal& t) {
             QTest::keyClick(t.EditCracha, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
         }},
        {"blank label dialog", [](TF_ClassificacaoFinal& t) { t.B_EtiquetaBranco->click(); }},
        {"second copy dialog", [](TF_ClassificacaoFinal& t) { t.B_SegundaVia->click(); }},
    };
    // With this parameter at 1, F2 asks for the supervisor's login; at 0 it switches manual typing
    // on with no dialog, and the first case would have nothing to wait in.
    exec("UPDATE korva_pec.parametros SET solicita_senha_class_final = 1");
    TF_ClassificacaoFinal& t = abrirComLeitor(false);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        if (t.dados().cds_Registro.state() == data::DataSetState::Edit)
            t.dados().cds_Registro.cancel();
        // Closing the dataset lets the responder tell a packet still waiting from one already
        // read: inactive means not read yet.
        t.dados().cds_Registro.close();
        t.activateWindow();
        t.EditCracha->setFocus();
        ASSERT_TRUE(esperar([&] { return t.EditCracha->hasFocus(); }));
        // Proves that a dialog did open. If none came, no packet would be sent.
        bool enviado = false;
        responder = [&](QWidget* janela) {
            // The line goes on while the operator is in the dialog; then it is left.
            enviado = true;
            enviarPacote("\x02" + codigo("0111", 0, "B").toLatin1() + "\r");
            esperar([] { return false; }, 300);
            EXPECT_FALSE(t.dados().cds_Registro.isActive());
            // An empty date answer is accepted and changes nothing, so the slaughter date stays
            // today's and the label sent meanwhile is still valid. The other dialogs are just
            // closed.
            if (auto* pergunta = qobject_cast<QInputDialog*>(janela)) {
                pergunta->setTextValue(QString());
                pergunta->accept();
            } else {
                janela->close();
            }
        };
        caso.abrirDialogo(t);
        EXPECT_TRUE(enviado);
        // Waits instead of checking at once, since the packet is read some time after the dialog
        // has closed.
        EXPECT_TRUE(esperar([&] { return t.dados().cds_Registro.state() == data::DataSetState::Edit; }));
        EXPECT_EQ(campo(t, "SEQUENCIA_ABATE").toInt(), 11);
        EXPECT_EQ(t.EditCracha->text(), codigo("0111", 0, "B"));
    }
}

// The printer port question of the start-up: the reader is already open.
TEST_F(LeitorSerialTest, APacketArrivingWhileThePortIsAskedIsReadOnceTheScreenIsReady) {
    // Without a port for the first printer the station asks for one while starting, and that box
    // is where the packet has to wait.
    exec("UPDATE korva_pcp.parametro_balanca SET porta_impressora_1 = NULL WHERE estacao = 'ESTACAOTESTE'");
    usarLeitorSerial();
    responder = [&](QWidget* janela) {
        // Goes through tela_ because abrirTela has not returned yet, so the reference t below does
        // not exist at this point.
        tela_->CheckBoxEtiqueta->setChecked(false);  // read, not recorded at once
        enviarPacote("\x02" + codigo("0111", 0, "B").toLatin1() + "\r");
        esperar([] { return false; }, 300);
        auto* box = static_cast<forms::TF_Mensagem7*>(janela);
        box->ComboBox1->setCurrentText(QStringLiteral("LPT1"));
        box->SpeedButton1->click();
    };
    TF_ClassificacaoFinal& t = abrirTela();
    ASSERT_EQ(t.estado(), TF_ClassificacaoFinal::Estado::Pronta);
    // One box, the port question: the waiting packet raised none of its own.
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(esperar([&] { return t.dados().cds_Registro.state() == data::DataSetState::Edit; }));
    EXPECT_EQ(campo(t, "SEQUENCIA_ABATE").toInt(), 11);
    EXPECT_EQ(t.EditCracha->text(), codigo("0111", 0, "B"));
}

TEST_F(EstacaoTest, TypedBadgesArePaddedAndAnUnknownOneIsAudited) {
    TF_ClassificacaoFinal& t = abrirTela();
    t.CheckBoxEtiqueta->setChecked(false);
    t.EditCracha->setFocus();
    ASSERT_TRUE(esperar([&] { return t.EditCracha->hasFocus(); }));
    // Band B of sequence 11 typed as its label reads.
    QTest::keyClicks(t.EditCracha, codigo("0111", 0, "b"));
    QTest::keyClick(t.EditCracha, Qt::Key_Return);
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
    // The band was typed as a small b and is kept as a capital.
    EXPECT_EQ(t.contexto().estado.vBanda, QStringLiteral("B"));
    EXPECT_EQ(campo(t, "SEQUENCIA_ABATE").toInt(), 11);
    EXPECT_EQ(t.dados().cds_Registro.state(), data::DataSetState::Edit);
    // A typed badge leaves the focus on the badge field, whereas a serial reading moves it to the
    // species.
    EXPECT_TRUE(t.EditCracha->hasFocus());

    t.dados().cds_Registro.cancel();
    t.EditCracha->clear();
    QTest::keyClicks(t.EditCracha, "999");
    QTest::keyClick(t.EditCracha, Qt::Key_Return);
    EXPECT_EQ(mensagens(), QStringList({QStringLiteral("Crachá inexistente ou Já foi Lido ! ")}));
    // The log keeps the badge as it was typed: 999, without leading zeros.
    EXPECT_EQ(scalar("SELECT observacao FROM korva.log_korva ORDER BY id_log_korva DESC LIMIT 1").toString(),
              QStringLiteral("ID_LOTE_ABATE:; ID_REGISTRO_ABATE:; Codigo de Barras:999"));
}

TEST_F(EstacaoTest, TheBadgeFieldTakesDigitsAndBandLettersOnly) {
    TF_ClassificacaoFinal& t = abrirTela();
    t.EditCracha->setFocus();
    ASSERT_TRUE(esperar([&] { return t.EditCracha->hasFocus(); }));
    QTest::keyClicks(t.EditCracha, "01a-2 b,c3");
    // Letters a and b are kept as capitals; the hyphen, the space, the comma and the c are
    // dropped.
    EXPECT_EQ(t.EditCracha->text(), QStringLiteral("01A2B3"));
}

TEST_F(EstacaoTest, TheUsbTimerEmptiesAnIncompleteReadingUnlessTheGenderIsConfirmed) {
    TF_ClassificacaoFinal& t = abrirTela();
    t.EditCracha->setFocus();
    ASSERT_TRUE(esperar([&] { return t.EditCracha->hasFocus(); }));
    // A single key is enough to start the timer, and one digit is no complete reading.
    QTest::keyClick(t.EditCracha, Qt::Key_1);
    EXPECT_EQ(t.EditCracha->text(), QStringLiteral("1"));
    EXPECT_TRUE(t.TimerLeitorUSB->isActive());
    EXPECT_EQ(t.TimerLeitorUSB->interval(), 680);
    EXPECT_TRUE(esperar([&] { return t.EditCracha->text().isEmpty(); }));
    EXPECT_FALSE(t.TimerLeitorUSB->isActive());

    // Set on the parameters already loaded, so the same screen can be used without opening it
    // again.
    t.contexto().parametros.CONFIRMAR_GENERO_CLAS_FINAL = 1;
    QTest::keyClick(t.EditCracha, Qt::Key_2);
    // The timer still runs out; what changes is that the 2 stays in the field, where the 1 before
    // was emptied.
    EXPECT_TRUE(esperar([&] { return !t.TimerLeitorUSB->isActive(); }));
    EXPECT_EQ(t.EditCracha->text(), QStringLiteral("2"));
}

TEST_F(EstacaoTest, WithoutASerialPortEnterDoesNothingUntilManualTyping) {
    exec(
        "UPDATE korva_pcp.parametro_balanca SET terminal_sem_porta_serial = 1 WHERE estacao = "
        "'ESTACAOTESTE'");
    exec("UPDATE korva_pec.parametros SET solicita_senha_class_final = 0");
    TF_ClassificacaoFinal& t = abrirTela();
    EXPECT_EQ(t.EditCracha->text(),
              QStringLiteral("Terminal sem porta Serial. Permitido apenas Leitura Manual."));
    // The whole notice is readable: it fits the field (the badge's own size would cut it).
    EXPECT_LE(t.EditCracha->fontMetrics().horizontalAdvance(t.EditCracha->text()),
              t.EditCracha->contentsRect().width());
    EXPECT_FALSE(t.B_Porta->isEnabled());
    t.EditCracha->setFocus();
    QTest::keyClick(t.EditCracha, Qt::Key_Return);
    // Enter must not take the notice in the field for a badge: the dataset is not even opened.
    EXPECT_FALSE(t.dados().cds_Registro.isActive());

    // No login is asked, as the parameter was set to 0 before the screen opened.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    EXPECT_TRUE(t.CheckBoxManual->isChecked());
    // The notice has to go, or the typed digits would be added to it.
    EXPECT_TRUE(t.EditCracha->text().isEmpty());
    EXPECT_EQ(t.EditCracha->palette().color(QPalette::Base), QColor(Qt::white));
    t.CheckBoxEtiqueta->setChecked(false);
    QTest::keyClicks(t.EditCracha, codigo("0111", 0, "B"));
    QTest::keyClick(t.EditCracha, Qt::Key_Return);
    EXPECT_EQ(campo(t, "SEQUENCIA_ABATE").toInt(), 11);
}

TEST_F(EstacaoTest, TheGenderConfirmationNoticeWhenAutomaticPrintingIsSwitched) {
    exec("UPDATE korva_pec.parametros SET confirmar_genero_clas_final = 1");
    TF_ClassificacaoFinal& t = abrirTela();
    // F4 switches automatic printing, which is on at the start, so one press turns it off and
    // brings up the notice.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
    EXPECT_FALSE(t.CheckBoxEtiqueta->isChecked());
    EXPECT_EQ(
        mensagens(),
        QStringList({QStringLiteral("Atenção Confimar Gênero na classificação está ativo é "
                                    "necessário bipar e etiqueta, confirmar o gênero e acionar o F9")}));
}

}  // namespace
}  // namespace korva::station::test

namespace korva::station::test {
namespace {

// Manual typing needs a supervisor's database login (real roles, the server checks the
// password) and the employee's right to type badges.
class LoginManualTest : public EstacaoTest {
  protected:
    void SetUp() override {
        EstacaoTest::SetUp();
        // Roles belong to the whole cluster and not to one database, so every test needs names of
        // its own: ten hexadecimal digits of a new UUID.
        sufixo_ = QUuid::createUuid().toString(QUuid::Id128).left(10).toUpper();
        // Keeps the passwords in the CREATE ROLE statements out of the server's statement log.
        exec("SET log_statement = 'none'");
        for (const char* papel : {"SUPERVISOR", "AJUDANTE"}) {
            // The quotes keep the role name in capitals; unquoted, PostgreSQL would fold it to
            // small letters.
            exec(QStringLiteral("CREATE ROLE \"%1_%2\" LOGIN PASSWORD 'segredo123'")
                     .arg(QLatin1String(papel), sufixo_));
            papeis_ << QStringLiteral("%1_%2").arg(QLatin1String(papel), sufixo_);
        }
        // Both employees can log in; what differs is the right to type badges, 1 for the
        // supervisor and 0 for the helper. The suffix fills both places of %1.
        exec(QStringLiteral(
                 "INSERT INTO korva_rh.funcionario (id_funcionario, usuario, permite_digit_manual_cracha) "
                 "VALUES (901, 'SUPERVISOR_%1', 1), (902, 'AJUDANTE_%1', 0)")
                 .arg(sufixo_));
    }
    void TearDown() override {
        EstacaoTest::TearDown();
        for (const QString& papel : papeis_) {
            // The try is inside the loop, so a role that can't be dropped doesn't keep the other
            // from being tried.
            try {
                data::Connection admin;
                data::ConnectionSettings s;
                // Roles can be dropped from any database of the cluster. A new connection to
                // postgres means nothing here depends on the fixture's own after its TearDown.
                s.server = QStringLiteral("dbname=postgres");
                admin.setSettings(s);
                admin.open();
                admin.execute(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(papel));
            } catch (const std::exception&) {
                // The cluster is thrown away at the end of the run anyway.
            }
        }
    }

    // Answers the login dialog: user and password typed, OK; after a refusal, Escape.
    void logar(const QString& usuario, const QString& senha) {
        // The responder runs after logar has returned, hence the copies of user and password.
        responder = [this, usuario, senha](QWidget* janela) {
            if (auto* login = qobject_cast<TF_VerificaSenha*>(janela)) {
                login->Usuario->setText(usuario);
                login->Senha->setText(senha);
                // A refusal shows its error box inside the click: answered from here, since the
                // driver is busy with this answer.
                QTimer::singleShot(100, login, [this] {
                    // Does nothing when the login is accepted and no error box is on top.
                    if (auto* erro = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                        mensagens_ << erro->text();
                        erro->accept();
                    }
                });
                // On a refusal this call returns once the timer above has closed the error box;
                // the dialog is then still visible and Escape leaves it.
                login->B_Ok->click();
                if (login->isVisible())
                    QTest::keyClick(login->Senha, Qt::Key_Escape);
                return;
            }
            if (auto* box = qobject_cast<forms::TF_Mensagem7*>(janela))
                box->SpeedButton1->click();
            else
                janela->close();
        };
    }

    QString sufixo_;
    QStringList papeis_;
};

TEST_F(LoginManualTest, ASupervisorWithTheRightSwitchesManualTypingOn) {
    TF_ClassificacaoFinal& t = abrirTela();
    // Typed in small letters though the role is in capitals: the login must work all the same.
    logar(QStringLiteral("supervisor_") + sufixo_.toLower(), QStringLiteral("segredo123"));
    t.CheckBoxManual->click();
    EXPECT_TRUE(t.CheckBoxManual->isChecked());
    // The dialog itself counts as one entry, by its title; nothing else was shown.
    EXPECT_EQ(mensagens(), QStringList({QStringLiteral("Login")}));
    EXPECT_EQ(t.EditCracha->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_FALSE(t.EditCracha->isReadOnly());
}

TEST_F(LoginManualTest, ALoginWithoutTheRightIsRefusedByTheStation) {
    TF_ClassificacaoFinal& t = abrirTela();
    // The password is right, so the server lets this user in; the refusal comes from the 0 in the
    // employee's row.
    logar(QStringLiteral("ajudante_") + sufixo_.toLower(), QStringLiteral("segredo123"));
    t.CheckBoxManual->click();
    EXPECT_FALSE(t.CheckBoxManual->isChecked());
    EXPECT_EQ(mensagens(),
              QStringList({QStringLiteral("Login"),
                           QStringLiteral("\nUsuário sem permissão para digitação manual de Crachá! "
                                          "\nVerifique as permissões no cadastro de funcionário!")}));
}

TEST_F(LoginManualTest, AWrongPasswordThenEscapeLeavesManualTypingOff) {
    TF_ClassificacaoFinal& t = abrirTela();
    logar(QStringLiteral("supervisor_") + sufixo_.toLower(), QStringLiteral("errada"));
    t.CheckBoxManual->click();
    EXPECT_FALSE(t.CheckBoxManual->isChecked());
    EXPECT_EQ(mensagens(),
              QStringList({QStringLiteral("Login"), QStringLiteral("Senha e usuário não combinam !")}));
}

}  // namespace
}  // namespace korva::station::test

namespace korva::station::test {
namespace {

TEST_F(LeitorSerialTest, UnderMethodCASixCharacterCodeOutsideTheBadgeFieldShowsAValue) {
    exec("UPDATE korva_pec.parametros SET metodo_identifica_animal_abate = 'C'");
    TF_ClassificacaoFinal& t = abrirComLeitor(false);
    // Species 4 is VACA; the focus is on another field, so no record is looked for.
    t.DBEditTipificacao->setFocus();
    ASSERT_TRUE(esperar([&] { return t.DBEditTipificacao->hasFocus(); }));
    // The steps of ler are written out here because ler would put the focus back on the badge
    // field, and this case needs it elsewhere.
    lidos_ = false;
    auto conexao = QObject::connect(&t.leitor().leitor(), &labels::LeitorPacotes::pacoteRecebido,
                                    [this] { lidos_ = true; });
    // The literal is split in two because a hexadecimal escape takes every hex digit after it: in
    // one piece, the digits of 100004 would become part of the \x02.
    enviarPacote(
        "\x02"
        "100004\r");
    EXPECT_TRUE(esperar([&] { return lidos_; }));
    EXPECT_TRUE(esperar([&] { return t.DBEditEspecie->text() == QStringLiteral("VACA"); }));
    QObject::disconnect(conexao);
    EXPECT_FALSE(t.dados().cds_Registro.isActive());
    EXPECT_TRUE(mensagens().isEmpty());
}

TEST_F(EstacaoTest, ADigitTypedAnywhereGoesToTheBadgeField) {
    TF_ClassificacaoFinal& t = abrirTela();
    t.CheckBoxManual->setFocus();
    ASSERT_TRUE(esperar([&] { return t.CheckBoxManual->hasFocus(); }));
    QTest::keyClick(t.CheckBoxManual, Qt::Key_0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_1);
    EXPECT_TRUE(t.EditCracha->hasFocus());
    // Both digits are there: the first one, typed on the check box, was passed on to the field and
    // not lost with the change of focus.
    EXPECT_EQ(t.EditCracha->text(), QStringLiteral("01"));
}

}  // namespace
}  // namespace korva::station::test
