/*
 * Drives the real message box through its controller and checks what the operator would see and
 * what answer the caller gets. The call that opens a box returns only once the box has closed, so
 * each test first queues a callback with aoMostrar and starts the watchdog with vigiar, then opens
 * the box. The callback runs inside the box's own event loop, copies the widget state into visto_
 * and may press a button or a key. Once the call returns, the test compares that copy, the answer,
 * the beep count and the controller's state.
 */
#include "forms/ControleMensagem.h"
#include "forms/Mensagem7.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace korva::forms {
namespace {

// What the operator saw of the box while it was on screen.
struct Visto {
    // Stays false when no TF_Mensagem7 was modal as the callback ran; the other fields then hold
    // only defaults and prove nothing.
    bool mostrado = false;
    bool referenciaNaCaixa = false;
    bool timerAtivo = false;
    QString panel1, lblMensagem, lblMensagem2, porta;
    bool panel1Visivel = false, lblMensagemVisivel = false, cancelarVisivel = false, portasVisiveis = false;
    // Starts at -1 so that a snapshot never taken cannot pass for a button at a real position.
    int xOk = -1;
    int alturaLblMensagem = 0;
    QString teclas;  // the keys the box says press its buttons
    bool teclasVisiveis = false;
};

// Holds the controller and the state its callbacks write to. The callbacks capture this, so they
// must run while the test object is alive, which holds because the opening calls block.
class MensagemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Replaces the beep with a counter, so tests can tell how often it sounded without making
        // noise.
        controle_.som.bip = [this] { ++bips_; };
        // With a path that does not exist no player is started and the box falls back to the beep,
        // unless a test sets another file.
        controle_.som.arquivo = QStringLiteral("/nao/existe/Erro.wav");
    }

    // When the next box shows: notes what it shows, then `depois` (may press a button).
    void aoMostrar(std::function<void(TF_Mensagem7&)> depois) {
        // A zero timer fires at the next turn of an event loop, which is the box's own loop once
        // it is modal. So aoMostrar must be called before the box opens. The callback is captured
        // by value because aoMostrar has returned by the time it runs.
        QTimer::singleShot(0, [this, depois] {
            // The cast gives null when nothing is modal or the modal widget is of another type;
            // then neither the snapshot nor the callback happens.
            auto* box = qobject_cast<TF_Mensagem7*>(QApplication::activeModalWidget());
            if (!box)
                return;
            visto_.mostrado = true;
            // Read while the box is open, because the controller's reference is null again after
            // closing.
            visto_.referenciaNaCaixa = controle_.F_Mensagem7() == box;
            visto_.timerAtivo = controle_.Timer2().isActive();
            visto_.panel1 = box->Panel1->text();
            visto_.panel1Visivel = box->Panel1->isVisible();
            visto_.lblMensagem = box->lblMensagem->text();
            visto_.lblMensagemVisivel = box->lblMensagem->isVisible();
            visto_.alturaLblMensagem = box->lblMensagem->height();
            visto_.lblMensagem2 = box->lblMensagem2->text();
            visto_.cancelarVisivel = box->btnCancelar->isVisible();
            visto_.portasVisiveis = box->ComboBox1->isVisible();
            visto_.porta = box->ComboBox1->currentText();
            visto_.xOk = box->SpeedButton1->x();
            visto_.teclas = box->lblTeclas->text();
            visto_.teclasVisiveis = box->lblTeclas->isVisible();
            // Runs last: a press may close the box or change it, and the snapshot must show it as
            // it first appeared.
            if (depois)
                depois(*box);
        });
    }

    // A box that nobody closes within 10 s is closed here, and the test fails on it.
    void vigiar() {
        vigia_.setSingleShot(true);
        vigia_.callOnTimeout([this] {
            // If the box has already closed there is no modal widget and the timeout does nothing.
            if (QWidget* w = QApplication::activeModalWidget()) {
                esquecida_ = true;
                w->close();
            }
        });
        // Starting a timer that is already running restarts it, so each box opened in a loop gets
        // its own full 10 seconds.
        vigia_.start(10000);
    }

    ControleMensagem controle_;
    Visto visto_;
    int bips_ = 0;
    // Set only by the watchdog, so true means a box neither closed by itself nor was answered in
    // time.
    bool esquecida_ = false;
    QTimer vigia_;  // goes with the test, so it never closes another test's box
};

// The callback presses nothing, so only the auto-close timer at 2800 ms or the watchdog at 10000
// ms can end this box; esquecida_ tells which one did.
TEST_F(MensagemTest, ANoticeClosesItselfWhenTheAutoCloseTimerFiresAsIfOkWerePressed) {
    EXPECT_EQ(controle_.Timer2().interval(), 2800);
    EXPECT_TRUE(controle_.Timer2().isSingleShot());
    bool aceita = false;
    aoMostrar([&aceita](TF_Mensagem7& box) {
        // The confirmation flag is read at the moment the dialog is accepted, while the box still
        // exists. A box that closes without being accepted leaves aceita false.
        QObject::connect(&box, &QDialog::accepted, [&aceita, &box] { aceita = box.vConfirmado; });
    });
    vigiar();
    controle_.aviso(nullptr, QStringLiteral("Atenção! Aguarde a pesagem da carcaça ! "), 15);
    EXPECT_FALSE(esquecida_);
    EXPECT_TRUE(aceita);  // as if "&OK" had been pressed
    EXPECT_TRUE(visto_.mostrado);
    EXPECT_TRUE(visto_.timerAtivo);
    EXPECT_TRUE(visto_.referenciaNaCaixa);
    EXPECT_EQ(visto_.panel1, QStringLiteral("Atenção! Aguarde a pesagem da carcaça ! "));
    EXPECT_EQ(controle_.F_Mensagem7(), nullptr);  // emptied after closing
    EXPECT_FALSE(controle_.Timer2().isActive());
}

TEST_F(MensagemTest, MostraMensagemStopsTheTimerAndWaitsForOk) {
    // Without a running timer the later check that it is inactive would pass even if
    // MostraMensagem never stopped it.
    controle_.Timer2().start();  // a notice started it earlier
    bool abertaDepoisDoPrazo = false;
    aoMostrar([&](TF_Mensagem7& box) {
        // With the 2800 ms interval this looks at the box after 3200 ms, past the moment a live
        // timer would have closed it and well before the watchdog. Passing the box as context
        // drops the call if the box is destroyed first, so the captured reference is never used
        // after that.
        QTimer::singleShot(ControleMensagem::kIntervaloAutoFechar + 400, &box, [&abertaDepoisDoPrazo, &box] {
            abertaDepoisDoPrazo = box.isVisible();
            box.SpeedButton1->click();
        });
    });
    vigiar();
    controle_.MostraMensagem(nullptr, QStringLiteral("Capacidade da Câmara Esgotada! "), 18);
    EXPECT_TRUE(visto_.mostrado);
    EXPECT_FALSE(visto_.timerAtivo);
    EXPECT_TRUE(abertaDepoisDoPrazo);
    EXPECT_FALSE(visto_.panel1Visivel);
    EXPECT_TRUE(visto_.lblMensagemVisivel);
    // This message goes to lblMensagem at a height of 104 while Panel1 stays hidden.
    EXPECT_EQ(visto_.alturaLblMensagem, 104);
    EXPECT_EQ(visto_.lblMensagem, QStringLiteral("Capacidade da Câmara Esgotada! "));
    // OK stands at 296 when it is the only button; the confirmation test expects 234, which is 62
    // pixels further left, to make room for Cancel.
    EXPECT_EQ(visto_.xOk, 296);
    // Enter never closes the box: it says which key does.
    EXPECT_TRUE(visto_.teclasVisiveis);
    EXPECT_EQ(visto_.teclas, QStringLiteral("Tecla  O: OK"));
    EXPECT_EQ(controle_.F_Mensagem7(), nullptr);
}

// A notice's timer still running when a question shows must not answer it: the box waits for the
// operator past the timer's interval, and Cancel is what the operator pressed.
TEST_F(MensagemTest, QuestionsStopTheNoticeTimerAndWaitForTheOperator) {
    using Pergunta = std::function<QString(ControleMensagem&)>;
    // Both questions are wrapped to answer with a QString, confirmar's bool becoming "OK" or
    // "Cancelar", so one loop can check them alike.
    const std::vector<std::pair<const char*, Pergunta>> perguntas{
        {"confirmar",
         [](ControleMensagem& c) {
             return c.confirmar(nullptr, QStringLiteral("Deseja estornar?")) ? QStringLiteral("OK")
                                                                             : QStringLiteral("Cancelar");
         }},
        {"escolherPorta", [](ControleMensagem& c) { return c.escolherPorta(nullptr); }},
    };
    for (const auto& [nome, perguntar] : perguntas) {
        // Cleared for each question, otherwise the first one's snapshot could satisfy the checks
        // of the second.
        visto_ = Visto{};
        controle_.Timer2().start();  // a notice started it just before
        bool abertaDepoisDoPrazo = false;
        aoMostrar([&abertaDepoisDoPrazo](TF_Mensagem7& box) {
            QTimer::singleShot(
                ControleMensagem::kIntervaloAutoFechar + 400, &box, [&abertaDepoisDoPrazo, &box] {
                    // Visibility is read before the click, since the click closes the box. The
                    // visible widgets tell which question is open: the port list gets COM2, and
                    // Cancel is pressed where it is shown, otherwise OK.
                    abertaDepoisDoPrazo = box.isVisible();
                    if (box.ComboBox1->isVisible())
                        box.ComboBox1->setCurrentText(QStringLiteral("COM2"));
                    (box.btnCancelar->isVisible() ? box.btnCancelar : box.SpeedButton1)->click();
                });
        });
        vigiar();
        const QString resposta = perguntar(controle_);
        EXPECT_TRUE(visto_.mostrado) << nome;
        EXPECT_FALSE(visto_.timerAtivo) << nome;
        EXPECT_TRUE(abertaDepoisDoPrazo) << nome;
        // The port question must answer with the port picked late in the callback, the
        // confirmation with Cancel. An expired notice timer would have answered before either
        // press.
        EXPECT_EQ(resposta, visto_.portasVisiveis ? QStringLiteral("COM2") : QStringLiteral("Cancelar"))
            << nome;
        EXPECT_FALSE(esquecida_) << nome;
    }
}

// Opens the same question twice on one controller, which also shows that the first answer does not
// carry over to the second.
TEST_F(MensagemTest, ConfirmationAnswersWhichButtonWasPressed) {
    for (const char* botao : {"&OK", "&Cancelar"}) {
        aoMostrar([botao](TF_Mensagem7& box) {
            (QString::fromUtf8(botao) == "&OK" ? box.SpeedButton1 : box.btnCancelar)->click();
        });
        vigiar();
        const bool resposta =
            controle_.confirmar(nullptr, QStringLiteral("Deseja estornar a classificação?"));
        EXPECT_EQ(resposta, QString::fromUtf8(botao) == "&OK") << botao;
        EXPECT_TRUE(visto_.cancelarVisivel);
        EXPECT_FALSE(visto_.portasVisiveis);
        EXPECT_EQ(visto_.lblMensagem2, QStringLiteral("Deseja estornar a classificação?"));
        EXPECT_EQ(visto_.xOk, 234);
        EXPECT_EQ(visto_.teclas, QStringLiteral("Teclas  O: OK   C: Cancelar"));
    }
}

// The keys the box shows are the ones that answer it; Enter is not one of them.
TEST_F(MensagemTest, TheKeysTheBoxShowsAnswerIt) {
    for (const auto& [tecla, esperado] : {std::pair{Qt::Key_O, true}, std::pair{Qt::Key_C, false}}) {
        // The init-capture copies the key, because a structured binding cannot be captured by its
        // plain name before C++20.
        aoMostrar([tecla = tecla](TF_Mensagem7& box) {
            // Enter goes first so that it would spoil the result if it answered: in the C case an
            // Enter taken as OK would return true where false is expected.
            QTest::keyClick(&box, Qt::Key_Return);
            QTest::keyClick(&box, tecla);
        });
        vigiar();
        const bool resposta =
            controle_.confirmar(nullptr, QStringLiteral("Deseja estornar a classificação?"));
        // A key that does nothing leaves the box to the watchdog. In the C case the result could
        // still be false then, so this check is what catches it.
        EXPECT_FALSE(esquecida_) << "a tecla mostrada não respondeu";
        EXPECT_EQ(resposta, esperado);
        EXPECT_TRUE(visto_.teclas.contains(tecla == Qt::Key_O ? QStringLiteral("O: OK")
                                                              : QStringLiteral("C: Cancelar")));
    }
}

TEST_F(MensagemTest, PortChoiceStartsOnPrnAndAnswersTheChosenPort) {
    aoMostrar([](TF_Mensagem7& box) {
        box.ComboBox1->setCurrentText(QStringLiteral("LPT2"));
        box.SpeedButton1->click();
    });
    vigiar();
    EXPECT_EQ(controle_.escolherPorta(nullptr), QStringLiteral("LPT2"));
    EXPECT_TRUE(visto_.portasVisiveis);
    EXPECT_EQ(visto_.porta, QStringLiteral("PRN"));
    EXPECT_TRUE(visto_.panel1.startsWith(QStringLiteral("Selecione a porta da Impressora ")));

    // The list starts on "PRN" whatever it showed before, and OK keeps the port for the caller.
    TF_Mensagem7 box;
    // A box built by hand is given the test's sound settings here, so it uses the counting beep
    // too.
    box.PlayerErro = controle_.som;
    box.ComboBox1->show();
    // Moves the list away as if an earlier choice were left in it; exibir must put it back to PRN.
    box.ComboBox1->setCurrentIndex(5);
    aoMostrar([](TF_Mensagem7& b) { b.SpeedButton1->click(); });
    vigiar();
    controle_.exibir(box);
    EXPECT_EQ(visto_.porta, QStringLiteral("PRN"));
    // Can be read after closing because this box belongs to the test and outlives exibir.
    EXPECT_EQ(box.portaEscolhida(), QStringLiteral("PRN"));
}

// A player (a real program standing in for aplay) that notes the file it was given and ends with
// the given status.
QString criarTocador(const QTemporaryDir& pasta, const QString& nome, int saida) {
    const QString caminho = pasta.filePath(nome);
    QFile script(caminho);
    script.open(QIODevice::WriteOnly);
    script.write(QStringLiteral("#!/bin/sh\necho \"$2\" >> '%1'\nexit %2\n")
                     .arg(pasta.filePath(QStringLiteral("tocados.txt")))
                     .arg(saida)
                     .toUtf8());
    // Closing writes out the buffered text; the script has to be complete on disk before it is
    // run.
    script.close();
    // Without the execute permission the script could not be started, and each case would look
    // like a missing player.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return caminho;
}

TEST_F(MensagemTest, EveryBoxSoundsOnceThePlayerOrTheBeep) {
    QTemporaryDir pasta;
    const QString wav = pasta.filePath(QStringLiteral("Erro.wav"));
    QFile arquivo(wav);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    // The length 16 is given because the literal holds NUL bytes that would otherwise end it
    // early. With the 28 zero bytes the file has 44 bytes, and its size field 0x24 is 36, which is
    // 44 less the first 8.
    arquivo.write(QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16) + QByteArray(28, '\0'));
    arquivo.close();
    const QString texto = pasta.filePath(QStringLiteral("Erro.txt"));
    QFile naoWav(texto);
    ASSERT_TRUE(naoWav.open(QIODevice::WriteOnly));
    // Starts with RIFF but has other text at bytes 8 to 11 where WAVE belongs, so a check of the
    // first four bytes alone would wrongly accept it.
    naoWav.write("RIFF, mas nao WAVE");
    naoWav.close();
    const QString tocaBem = criarTocador(pasta, "toca-bem", 0);
    const QString falha = criarTocador(pasta, "falha", 1);

    struct Caso {
        const char* nome;
        QString arquivo;
        QString tocador;
        int bips;
        bool tocou;  // the player was started
    };
    // The beep is expected exactly when no player finished well. A failing player is the one case
    // with both: it starts and notes the file, then its exit status 1 brings the beep.
    for (const Caso& c : {Caso{"sem arquivo", "/nao/existe/Erro.wav", tocaBem, 1, false},
                          Caso{"não é WAV", texto, tocaBem, 1, false}, Caso{"toca", wav, tocaBem, 0, true},
                          Caso{"tocador falha", wav, falha, 1, true},
                          Caso{"tocador ausente", wav, pasta.filePath("nao-existe"), 1, false}}) {
        bips_ = 0;
        // The script appends, so a note left from the case before would make this one look as if
        // it had played.
        QFile::remove(pasta.filePath(QStringLiteral("tocados.txt")));
        controle_.som.arquivo = c.arquivo;
        controle_.som.tocador = c.tocador;
        aoMostrar([](TF_Mensagem7& box) { box.SpeedButton1->click(); });
        vigiar();
        controle_.aviso(nullptr, QStringLiteral("Aviso"), 0, false);
        // The player runs on after the box: wait until it has ended and been looked at.
        EXPECT_TRUE(QTest::qWaitFor([] { return qApp->findChildren<QProcess*>().isEmpty(); }, 10000))
            << c.nome;
        // Carries out deletions still queued by deleteLater, so that nothing of this case is left
        // over for the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Counted only after the player has ended, since a failure shows in its exit status and
        // the beep may come after the box has closed.
        EXPECT_EQ(bips_, c.bips) << c.nome;
        EXPECT_EQ(QFile::exists(pasta.filePath(QStringLiteral("tocados.txt"))), c.tocou) << c.nome;
    }
    // A beep that throws does not stop the box.
    controle_.som.arquivo = texto;
    // The file set just above is not a WAV, so the box must take the beep path and run into this
    // exception.
    controle_.som.bip = [] { throw std::runtime_error("sem som"); };
    aoMostrar([](TF_Mensagem7& box) { box.SpeedButton1->click(); });
    vigiar();
    controle_.aviso(nullptr, QStringLiteral("Aviso"), 0, false);
    EXPECT_TRUE(visto_.mostrado);
    EXPECT_FALSE(esquecida_);
}

TEST(SomErro, TheDefaultFileIsASettingBesideTheStationSettings) {
    qputenv("KORVA_SOM_ERRO", "/opt/sons/Erro.wav");
    EXPECT_EQ(caminhoPadraoSomErro(), QStringLiteral("/opt/sons/Erro.wav"));
    // Removing the variable brings back the built-in path and leaves the environment without this
    // setting for later tests.
    qunsetenv("KORVA_SOM_ERRO");
    EXPECT_TRUE(caminhoPadraoSomErro().endsWith(QStringLiteral("/korva/Erro.wav")));
    EXPECT_FALSE(caminhoPadraoSomErro().contains(QStringLiteral("C:")));
}

}  // namespace
}  // namespace korva::forms
