// The station's labels on the demo plant, with files as the two printers (LPT1 and LPT2 mapped in
// the station's port map): which printer gets which pieces, the print after a recording, the last
// label, the second copy and the blank label.
#include "GravacaoFixture.h"
#include "support/ImpressoraFifo.h"
#include "support/VariavelTemporaria.h"

#include "data/DataSet.h"
#include "forms/DBComboBox.h"
#include "labels/ImprimeEtq.h"
#include "station/contexto/Contexto.h"
#include "station/dados/DadosEstacao.h"
#include "station/etiquetas/ClassificacaoFinalLayout.h"
#include "station/etiquetas/ClassificacaoFinalPortasImpressoras.h"
#include "station/etiquetas/ClassificacaoFinalSegundaVia.h"
#include "station/etiquetas/Etiquetas.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include <optional>

namespace korva::station::test {
namespace {

class EtiquetasTest : public GravacaoTest {
  protected:
    // What the printer received so far (nothing: empty).
    QString impresso(int n) {
        QFile f(impressora(n));
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromLatin1(f.readAll());
    }
    void limparImpressoras() {
        for (int n : {1, 2})
            QFile::remove(impressora(n));
    }
    // Two printers: P1 rear and fore quarters, P2 the needle-point cut; LPT2 chosen as printer 2.
    void duasImpressoras() {
        exec(
            "UPDATE korva_pec.parametros SET utiliza_etiquetas_simultaneas = 1, imprimir_p1_traseiro = 1, "
            "imprimir_p1_ponta_agulha = 0, imprimir_p1_dianteiro = 1, imprimir_p2_traseiro = 0, "
            "imprimir_p2_ponta_agulha = 1, imprimir_p2_dianteiro = 0");
        exec(
            "UPDATE korva_pcp.parametro_balanca SET porta_impressora_1 = 'LPT1', porta_impressora_2 = 'LPT2' "
            "WHERE estacao = 'ESTACAOTESTE'");
    }
    labels::TImprimeEtqClass& motor(TF_ClassificacaoFinal& t) { return *t.contexto().vImpressaoEtq; }
    QVariant registro11(const char* coluna) { return registro(11, coluna); }
};

// Which printer prints which pieces.
struct Configuracao {
    const char* nome;
    int simultaneas;
    const char* porta2;  // the workstation's second printer (NULL: none)
    const char* pecas1;
    const char* pecas2;
    bool duas;
};

void PrintTo(const Configuracao& c, std::ostream* os) {
    *os << c.nome;
}

class ConfiguracaoTest : public EtiquetasTest, public ::testing::WithParamInterface<Configuracao> {};

TEST_P(ConfiguracaoTest, ThePiecesOfEachPrinter) {
    const Configuracao& caso = GetParam();
    duasImpressoras();
    exec(QStringLiteral("UPDATE korva_pec.parametros SET utiliza_etiquetas_simultaneas = %1")
             .arg(caso.simultaneas));
    exec(QStringLiteral(
             "UPDATE korva_pcp.parametro_balanca SET porta_impressora_2 = %1 WHERE estacao = 'ESTACAOTESTE'")
             .arg(caso.porta2 ? QStringLiteral("'%1'").arg(QLatin1String(caso.porta2))
                              : QStringLiteral("NULL")));
    TF_ClassificacaoFinal& t = abrir();
    labels::TImprimeEtqClass& m = motor(t);
    EXPECT_EQ(m.ImpressaoSimultanea, caso.duas);
    EXPECT_EQ(m.Config[0].Porta, QStringLiteral("LPT1"));
    EXPECT_EQ(m.Config[0].Pecas, QLatin1String(caso.pecas1));
    EXPECT_EQ(m.Config[1].Pecas, QLatin1String(caso.pecas2));
    EXPECT_EQ(m.IDLayout, 1);
    EXPECT_TRUE(m.ExecRegistraImpressao);
}

INSTANTIATE_TEST_SUITE_P(
    Etiquetas, ConfiguracaoTest,
    ::testing::Values(Configuracao{"one_printer_with_both_ports", 0, "LPT2", "1,2,3", "", false},
                      Configuracao{"two_printers", 1, "LPT2", "1,3", "2", true},
                      Configuracao{"two_printers_allowed_second_port_empty", 1, nullptr, "1,2,3", "", false}),
    [](const ::testing::TestParamInfo<Configuracao>& caso) { return std::string(caso.param.nome); });

// After the recording, each printer gets the rows of its pieces.
TEST_F(EtiquetasTest, TheRecordingPrintsEachPieceOnItsPrinter) {
    duasImpressoras();
    TF_ClassificacaoFinal& t = abrir();
    gravar(t, codigo("0111", 0, "B"));
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
    const QString p1 = impresso(1);
    const QString p2 = impresso(2);
    EXPECT_TRUE(p1.contains(QStringLiteral("TRASEIRO"))) << p1.toStdString();
    EXPECT_TRUE(p1.contains(QStringLiteral("DIANTEIRO")));
    EXPECT_FALSE(p1.contains(QStringLiteral("PONTA DE AGULHA")));
    EXPECT_TRUE(p2.contains(QStringLiteral("PONTA DE AGULHA"))) << p2.toStdString();
    EXPECT_FALSE(p2.contains(QStringLiteral("TRASEIRO")));
    EXPECT_EQ(registro11("imprimiu").toInt(), 1);
}

// Choosing the second printer on screen reconfigures the engine at once.
TEST_F(EtiquetasTest, ChoosingThePrinterListReconfiguresTheEngine) {
    duasImpressoras();
    exec("UPDATE korva_pcp.parametro_balanca SET porta_impressora_2 = NULL WHERE estacao = 'ESTACAOTESTE'");
    TF_ClassificacaoFinal& t = abrir();
    ASSERT_FALSE(motor(t).ImpressaoSimultanea);
    t.cmbPorta2->setCurrentIndex(t.cmbPorta2->findText(QStringLiteral("LPT2")));
    emit t.cmbPorta2->activated(t.cmbPorta2->currentIndex());
    EXPECT_TRUE(motor(t).ImpressaoSimultanea);
    EXPECT_EQ(motor(t).Config[1].Porta, QStringLiteral("LPT2"));
    EXPECT_EQ(motor(t).Config[1].Pecas, QStringLiteral("2"));
    EXPECT_EQ(
        scalar("SELECT porta_impressora_2 FROM korva_pcp.parametro_balanca WHERE estacao = 'ESTACAOTESTE'")
            .toString(),
        QStringLiteral("LPT2"));
}

// "&Última Etiqueta" with two printers asks which; "Porta" prints only there, as a second copy.
TEST_F(EtiquetasTest, TheLastLabelOnOnePrinterIsASecondCopy) {
    duasImpressoras();
    TF_ClassificacaoFinal& t = abrir();
    gravar(t, codigo("0111", 0, "B"));
    limparImpressoras();
    responder = [](QWidget* janela) {
        if (auto* portas = qobject_cast<TF_ClassificacaoFinalPortasImpressoras*>(janela)) {
            portas->grpImprimir->rbPorta->click();
            portas->B_Imprime->click();
        } else {
            janela->close();
        }
    };
    t.B_UltimaEtiqueta->click();
    EXPECT_TRUE(impresso(1).contains(QStringLiteral("TRASEIRO")));
    EXPECT_TRUE(impresso(2).isEmpty());
    EXPECT_EQ(registro11("segunda_via").toInt(), 1);
}

// "&Última Etiqueta" prints the last carcass this station recorded: a half refused meanwhile (its
// address blocked) is neither printed nor marked printed.
TEST_F(EtiquetasTest, TheLastLabelAfterARefusalIsTheLastCarcassRecorded) {
    TF_ClassificacaoFinal& t = abrir();
    gravar(t, codigo("0111", 0, "B"));
    ASSERT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
    ler(t, codigo("0112", 0, "A"));
    escolherEndereco(QStringLiteral("C01 TRILHO 03"));
    mensagens_.clear();
    QTest::keyClick(foco(), Qt::Key_F9);
    ASSERT_EQ(mensagens(),
              QStringList{QStringLiteral("Endereço não pode ser utilizado porque ele está "
                                         "bloqueado \npelo Motivo: \"MANUTENÇÃO DO TRILHO\" !")});
    ASSERT_EQ(registro(12, "classificado").toInt(), 0);
    limparImpressoras();
    t.B_UltimaEtiqueta->click();
    EXPECT_TRUE(impresso(1).contains(QStringLiteral("TRASEIRO"))) << mensagens().join(" | ").toStdString();
    EXPECT_EQ(registro(11, "segunda_via").toInt(), 1);
    EXPECT_NE(registro(12, "segunda_via").toInt(), 1);
}

// The second copy: the code's date must be the screen's; the badge part finds the carcass.
TEST_F(EtiquetasTest, SecondCopyChecksTheDateAndPrints) {
    TF_ClassificacaoFinal& t = abrir();
    QStringList passos;
    responder = [&](QWidget* janela) {
        if (auto* via = qobject_cast<TF_ClassificacaoFinalSegundaVia*>(janela)) {
            // A code of another day: refused, the dialog stays; then today's.
            QTimer::singleShot(0, via, [this, via, &passos] {
                via->edtCracha->setText(codigo("0110", -1, "A"));
                QTimer::singleShot(0, via, [this, via, &passos] {
                    passos << QStringLiteral("aberto:%1").arg(via->isVisible());
                    via->edtCracha->setText(codigo("0110", 0, "A"));
                    via->B_Imprime->click();
                });
                via->B_Imprime->click();
            });
        } else if (auto* erro = qobject_cast<QMessageBox*>(janela)) {
            erro->accept();
        } else {
            janela->close();
        }
    };
    t.B_SegundaVia->click();
    ASSERT_TRUE(esperar([&] { return !impresso(1).isEmpty(); }));
    EXPECT_EQ(passos, QStringList{QStringLiteral("aberto:1")});
    ASSERT_FALSE(mensagens().isEmpty());
    EXPECT_TRUE(mensagens().contains(QStringLiteral("Data Etiqueta Inválida :") + dataTexto(-1)))
        << mensagens().join(" | ").toStdString();
    EXPECT_EQ(registro(10, "segunda_via").toInt(), 1);
}

TEST_F(EtiquetasTest, SecondCopyOfAnUnknownBadgeClosesTheDialog) {
    TF_ClassificacaoFinal& t = abrir();
    responder = [&](QWidget* janela) {
        if (auto* via = qobject_cast<TF_ClassificacaoFinalSegundaVia*>(janela)) {
            QTimer::singleShot(0, via, [this, via] {
                via->edtCracha->setText(codigo("0199", 0, "A"));
                via->B_Imprime->click();
            });
        } else if (auto* erro = qobject_cast<QMessageBox*>(janela)) {
            erro->accept();
        } else {
            janela->close();
        }
    };
    t.B_SegundaVia->click();
    EXPECT_TRUE(mensagens().contains(QStringLiteral("Cracha não encontrado!")))
        << mensagens().join(" | ").toStdString();
    EXPECT_TRUE(impresso(1).isEmpty());
}

// The blank label: the layout's statement with its three parameters bound as NULL.
struct Branco {
    const char* nome;
    const char* preparo;
    const char* mensagem;  // nullptr: printed
};

void PrintTo(const Branco& b, std::ostream* os) {
    *os << b.nome;
}

class BrancoTest : public EtiquetasTest, public ::testing::WithParamInterface<Branco> {};

TEST_P(BrancoTest, TheBlankLabel) {
    const Branco& caso = GetParam();
    if (*caso.preparo)
        exec(QString::fromUtf8(caso.preparo));
    TF_ClassificacaoFinal& t = abrir();
    responder = [](QWidget* janela) {
        if (auto* layout = qobject_cast<TF_ClassificacaoFinalLayout*>(janela)) {
            layout->edtQtde->setValue(3);
            layout->cmbPorta->setCurrentIndex(0);  // two printers allowed: the port is asked
            layout->B_OK->click();
        } else if (auto* erro = qobject_cast<QMessageBox*>(janela)) {
            erro->accept();
        } else {
            janela->close();
        }
    };
    t.B_EtiquetaBranco->click();
    if (!caso.mensagem) {
        EXPECT_EQ(mensagens().size(), 1) << mensagens().join(" | ").toStdString();  // the dialog itself
        const QString p1 = impresso(1);
        EXPECT_EQ(p1.count(QStringLiteral("TRASEIRO")), 3) << p1.toStdString();
        EXPECT_FALSE(
            scalar("SELECT data_utilizacao FROM korva_ven.layout_exp WHERE id_layout_exp = 1").isNull());
    } else {
        EXPECT_TRUE(mensagens().contains(QString::fromUtf8(caso.mensagem)))
            << mensagens().join(" | ").toStdString();
        // The port was opened, and closed again with nothing written.
        EXPECT_TRUE(QFile::exists(impressora(1)));
        EXPECT_TRUE(impresso(1).isEmpty());
    }
    EXPECT_EQ(t.etiquetas().layout_impressao, 1) << mensagens().join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Etiquetas, BrancoTest,
    ::testing::Values(
        Branco{"printed", "UPDATE korva_ven.layout_exp SET data_utilizacao = NULL", nullptr},
        Branco{"statement_without_empresa",
               "UPDATE korva_ven.layout_exp SET sql = replace(sql, 'CAST(:EMPRESA AS numeric(5,0))', '1') "
               "WHERE id_layout_exp = 1",
               "Atenção! Parametro Empresa, não localizado no Layoult 1"},
        // An inactive layout has no statement: the first parameter is missing.
        Branco{"inactive_layout", "UPDATE korva_ven.layout_exp SET ativo = 0 WHERE id_layout_exp = 1",
               "Atenção! Parametro cracha, não localizado no Layoult 1"}),
    [](const ::testing::TestParamInfo<Branco>& caso) { return std::string(caso.param.nome); });

// A printer that takes no bytes: LPT1 is a FIFO, the station's time limit 300 ms.
struct SemResposta {
    const char* nome;
    bool leitor;       // the printer's end is open (else open() itself would wait)
    bool bufferCheio;  // ... and its buffer is full: it stopped taking bytes
};

void PrintTo(const SemResposta& c, std::ostream* os) {
    *os << c.nome;
}

class SemRespostaTest : public EtiquetasTest, public ::testing::WithParamInterface<SemResposta> {
  protected:
    void SetUp() override {
        EtiquetasTest::SetUp();
        QFile conf(dir_.filePath(QStringLiteral("korva.conf")));
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write("[impressoras]\ntempo_limite_ms = 300\n");
        conf.close();
        tempoLimite_.emplace("KORVA_CONF", QFile::encodeName(conf.fileName()));
        ASSERT_TRUE(impressora_.criar(impressora(1)));
    }
    void TearDown() override {
        impressora_.pararLeitura();
        EtiquetasTest::TearDown();
    }

    korva::test::ImpressoraFifo impressora_;
    // The printers' time limit, short (korva.conf), until the fixture goes.
    std::optional<korva::test::VariavelTemporaria> tempoLimite_;
};

// The recording stands and the operator is told which printer to look at; "&Última Etiqueta"
// meets the same printer the same way, and prints the carcass once the printer is back.
TEST_P(SemRespostaTest, TheRecordingStandsAndTheLastLabelPrintsOnceThePrinterIsBack) {
    const SemResposta& caso = GetParam();
    if (caso.leitor) {
        ASSERT_TRUE(impressora_.abrirLeitura());
    }
    if (caso.bufferCheio) {
        ASSERT_TRUE(impressora_.encherBuffer());
    }
    // Band A's labels not registered yet, so whether this print registers shows.
    exec(
        "UPDATE korva_pec.registro_abate SET imprimiu = NULL WHERE data_abate = current_date AND "
        "sequencia_abate = 11");
    const QStringList semResposta{
        QStringLiteral("A impressora LPT1 não responde (tempo limite de 0,3 s esgotado). Verifique papel, "
                       "cabo e se está ligada.")};
    TF_ClassificacaoFinal& t = abrir();

    gravar(t, codigo("0111", 0, "B"));
    EXPECT_EQ(mensagens(), semResposta);
    EXPECT_EQ(registro11("classificado_banda_b").toInt(), 1);
    EXPECT_TRUE(registro11("imprimiu").isNull());  // not sent: not registered
    EXPECT_TRUE(t.EditCracha->text().isEmpty());   // ready for the next badge

    mensagens_.clear();
    t.B_UltimaEtiqueta->click();
    EXPECT_EQ(mensagens(), semResposta);
    EXPECT_TRUE(registro11("imprimiu").isNull());

    impressora_.voltar();
    mensagens_.clear();
    t.B_UltimaEtiqueta->click();
    const QString impresso = QString::fromLatin1(impressora_.pararLeitura());
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
    EXPECT_TRUE(impresso.contains(QStringLiteral("TRASEIRO"))) << impresso.right(200).toStdString();
    EXPECT_EQ(registro11("imprimiu").toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(Etiquetas, SemRespostaTest,
                         ::testing::Values(SemResposta{"printer_not_there", false, false},
                                           SemResposta{"printer_buffer_full", true, true}),
                         [](const ::testing::TestParamInfo<SemResposta>& caso) {
                             return std::string(caso.param.nome);
                         });

// An inactive layout stops the print after the recording (which stands) with its message.
TEST_F(EtiquetasTest, AnInactiveLayoutIsToldAndTheRecordingStands) {
    exec("UPDATE korva_ven.layout_exp SET ativo = 0 WHERE id_layout_exp = 1");
    TF_ClassificacaoFinal& t = abrir();
    gravar(t, codigo("0111", 0, "B"));
    EXPECT_EQ(mensagens(),
              QStringList{QStringLiteral(
                  "O Layout (1) parametrizado nos Parâmetros de Compra Gado, encontra-se \"Inativo\"!")});
    EXPECT_EQ(registro11("classificado_banda_b").toInt(), 1);
    EXPECT_TRUE(impresso(1).isEmpty());
}

}  // namespace
}  // namespace korva::station::test

namespace korva::station::test {
namespace {

// The blank label's layout field, checked as it is left.
struct CampoLayout {
    const char* nome;
    const char* preparo;
    const char* valor;
    bool aceito;
    const char* descricao;
    const char* mensagem;  // nullptr: none
};

void PrintTo(const CampoLayout& c, std::ostream* os) {
    *os << c.nome;
}

class CampoLayoutTest : public EtiquetasTest, public ::testing::WithParamInterface<CampoLayout> {};

TEST_P(CampoLayoutTest, TheLayoutFieldIsChecked) {
    const CampoLayout& caso = GetParam();
    if (*caso.preparo)
        exec(QString::fromUtf8(caso.preparo));
    TF_ClassificacaoFinalLayout dialogo(sessao_->DBXConnection);
    responder = [](QWidget* janela) {
        if (auto* erro = qobject_cast<QMessageBox*>(janela))
            erro->accept();
        else
            janela->close();
    };
    dialogo.edtLayout->setText(QString::fromUtf8(caso.valor));
    EXPECT_EQ(dialogo.conferirLayout(), caso.aceito);
    EXPECT_EQ(dialogo.lblDescricao->text(), QString::fromUtf8(caso.descricao));
    const QStringList esperadas =
        caso.mensagem ? QStringList{QString::fromUtf8(caso.mensagem)} : QStringList{};
    EXPECT_EQ(mensagens(), esperadas);
}

INSTANTIATE_TEST_SUITE_P(
    Etiquetas, CampoLayoutTest,
    ::testing::Values(
        CampoLayout{"empty", "", "", true, "-", nullptr}, CampoLayout{"zero", "", "0", true, "-", nullptr},
        CampoLayout{"active", "", "2", true, "ETIQUETA CLASSIFICAÇÃO CARCAÇA 100X80 (ZPL)", nullptr},
        CampoLayout{"unknown", "", "99", false, "-", "Layout (99) inexistente! Por favor, verifique!"},
        CampoLayout{"inactive", "UPDATE korva_ven.layout_exp SET ativo = 0 WHERE id_layout_exp = 2", "2",
                    false, "-", "O Layout (2) encontra-se inativo! Por favor, verifique! "}),
    [](const ::testing::TestParamInfo<CampoLayout>& caso) { return std::string(caso.param.nome); });

// With two printers allowed, "&OK" wants a port.
TEST_F(EtiquetasTest, TheBlankLabelAsksForThePortWhenThereAreTwo) {
    TF_ClassificacaoFinalLayout dialogo(sessao_->DBXConnection);
    dialogo.adicionarPorta(QStringLiteral("LPT1"));
    dialogo.adicionarPorta(QStringLiteral("LPT2"));
    responder = [](QWidget* janela) {
        if (auto* aviso = qobject_cast<QMessageBox*>(janela))
            aviso->accept();
    };
    bool abertoDepoisDoAviso = false;
    QTimer::singleShot(0, &dialogo, [&] {
        dialogo.B_OK->click();  // no port chosen: told, and the dialog stays
        QTimer::singleShot(0, &dialogo, [&] {
            abertoDepoisDoAviso = dialogo.isVisible();
            dialogo.cmbPorta->setCurrentIndex(1);
            dialogo.B_OK->click();
        });
    });
    EXPECT_EQ(dialogo.exec(), QDialog::Accepted);
    EXPECT_TRUE(abertoDepoisDoAviso);
    EXPECT_TRUE(mensagens().contains(
        QStringLiteral("É necessário informar a porta onde será realizada a impressão.")))
        << mensagens().join(" | ").toStdString();
}

}  // namespace
}  // namespace korva::station::test
