#include "forms/ControleMensagem.h"
#include "forms/Mensagem7.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace korva::forms {
namespace {

// What the operator saw of the box while it was on screen.
struct Visto {
    bool mostrado = false;
    bool referenciaNaCaixa = false;
    bool timerAtivo = false;
    QString panel1, lblMensagem, lblMensagem2, porta;
    bool panel1Visivel = false, lblMensagemVisivel = false, cancelarVisivel = false, portasVisiveis = false;
    int xOk = -1;
    int alturaLblMensagem = 0;
};

class MensagemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        controle_.som.bip = [this] { ++bips_; };
        controle_.som.reproduzir = [this](const QString& arquivo) {
            tocados_ << arquivo;
            return reproduzOk_;
        };
        controle_.som.arquivo = QStringLiteral("/nao/existe/Erro.wav");
    }

    // When the next box shows: notes what it shows, then `depois` (may press a button).
    void aoMostrar(std::function<void(TF_Mensagem7&)> depois) {
        QTimer::singleShot(0, [this, depois] {
            auto* box = qobject_cast<TF_Mensagem7*>(QApplication::activeModalWidget());
            if (!box)
                return;
            visto_.mostrado = true;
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
            if (depois)
                depois(*box);
        });
    }

    // A box that nobody closes within 10 s is closed here, and the test fails on it.
    void vigiar() {
        vigia_.setSingleShot(true);
        vigia_.callOnTimeout([this] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                esquecida_ = true;
                w->close();
            }
        });
        vigia_.start(10000);
    }

    ControleMensagem controle_;
    Visto visto_;
    int bips_ = 0;
    QStringList tocados_;
    bool reproduzOk_ = true;
    bool esquecida_ = false;
    QTimer vigia_;  // goes with the test, so it never closes another test's box
};

TEST_F(MensagemTest, ANoticeClosesItselfWhenTheAutoCloseTimerFiresAsIfOkWerePressed) {
    EXPECT_EQ(controle_.Timer2().interval(), 2800);
    EXPECT_TRUE(controle_.Timer2().isSingleShot());
    bool aceita = false;
    aoMostrar([&aceita](TF_Mensagem7& box) {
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
    controle_.Timer2().start();  // a notice started it earlier
    bool abertaDepoisDoPrazo = false;
    aoMostrar([&](TF_Mensagem7& box) {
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
    EXPECT_EQ(visto_.alturaLblMensagem, 104);
    EXPECT_EQ(visto_.lblMensagem, QStringLiteral("Capacidade da Câmara Esgotada! "));
    EXPECT_EQ(visto_.xOk, 296);
    EXPECT_EQ(controle_.F_Mensagem7(), nullptr);
}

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
    box.PlayerErro = controle_.som;
    box.ComboBox1->show();
    box.ComboBox1->setCurrentIndex(5);
    aoMostrar([](TF_Mensagem7& b) { b.SpeedButton1->click(); });
    vigiar();
    controle_.exibir(box);
    EXPECT_EQ(visto_.porta, QStringLiteral("PRN"));
    EXPECT_EQ(box.portaEscolhida(), QStringLiteral("PRN"));
}

TEST_F(MensagemTest, EveryBoxSoundsOnceThePlayerOrTheBeep) {
    QTemporaryDir pasta;
    const QString wav = pasta.filePath(QStringLiteral("Erro.wav"));
    QFile arquivo(wav);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("RIFF");
    arquivo.close();

    struct Caso {
        QString arquivo;
        bool reproduz;
        int bips;
        int tocados;
    };
    for (const Caso& c : {Caso{QStringLiteral("/nao/existe/Erro.wav"), true, 1, 0}, Caso{wav, true, 0, 1},
                          Caso{wav, false, 1, 1}}) {
        bips_ = 0;
        tocados_.clear();
        reproduzOk_ = c.reproduz;
        controle_.som.arquivo = c.arquivo;
        aoMostrar([](TF_Mensagem7& box) { box.SpeedButton1->click(); });
        vigiar();
        controle_.aviso(nullptr, QStringLiteral("Aviso"), 0, false);
        EXPECT_EQ(bips_, c.bips) << c.arquivo.toStdString();
        EXPECT_EQ(tocados_.size(), c.tocados) << c.arquivo.toStdString();
    }
    // A player that throws does not stop the box.
    controle_.som.arquivo = wav;
    controle_.som.reproduzir = [](const QString&) -> bool { throw std::runtime_error("sem som"); };
    aoMostrar([](TF_Mensagem7& box) { box.SpeedButton1->click(); });
    vigiar();
    controle_.aviso(nullptr, QStringLiteral("Aviso"), 0, false);
    EXPECT_TRUE(visto_.mostrado);
    EXPECT_FALSE(esquecida_);
}

TEST(SomErro, TheDefaultFileIsASettingBesideTheStationSettings) {
    qputenv("KORVA_SOM_ERRO", "/opt/sons/Erro.wav");
    EXPECT_EQ(caminhoPadraoSomErro(), QStringLiteral("/opt/sons/Erro.wav"));
    qunsetenv("KORVA_SOM_ERRO");
    EXPECT_TRUE(caminhoPadraoSomErro().endsWith(QStringLiteral("/korva/Erro.wav")));
    EXPECT_FALSE(caminhoPadraoSomErro().contains(QStringLiteral("C:")));
}

}  // namespace
}  // namespace korva::forms
