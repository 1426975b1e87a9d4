// The chamber destination check inside a recording: chamber 2 (empty on the demo plant) gets the
// halves of sequence 7 with a chosen destination, and sequence 12 is stored beside them. The
// question, the reason dialog it leads to, and the recording committed or rolled back.
#include "GravacaoFixture.h"

#include "data/DataSet.h"
#include "forms/CheckListCombo.h"
#include "forms/DBEdit.h"
#include "forms/DBLookupComboBox.h"
#include "forms/Mensagem7.h"
#include "station/dados/DadosEstacao.h"
#include "station/gravacao/ClassificacaoFinalMotivo.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace korva::station::test {
namespace {

class DestinoCamaraTest : public GravacaoTest {
  protected:
    // Any half may be read next: the band order of the demo (band B of 11 first) is not at stake.
    void SetUp() override {
        GravacaoTest::SetUp();
        exec("UPDATE korva_pec.parametros SET valida_classif_final_banda = 0, valida_destino_camara = 1");
    }
    // Both halves of 7 on C02 TRILHO 01 under one destination; 12's own destination.
    void chamber2(int destino7, int destino12) {
        exec(QStringLiteral(
                 "UPDATE korva_pec.registro_abate SET id_endereco_almoxarifado = 6, "
                 "id_endereco_almoxarifado_b = 6, procedencia_classfinal = %1, "
                 "procedencia_classfinal_b = %1 WHERE data_abate = current_date AND sequencia_abate = 7")
                 .arg(destino7));
        // 12 without its animal document: no age finding downgrades the chamber meanwhile.
        exec(QStringLiteral("UPDATE korva_pec.registro_abate SET procedencia_classfinal = %1, id_dia = NULL "
                            "WHERE data_abate = current_date AND sequencia_abate = 12")
                 .arg(destino12));
    }
    // Reads band A of 12, opens the address list on C02 TRILHO 01 and records.
    void gravar12(TF_ClassificacaoFinal& t, const char* endereco = "C02 TRILHO 01") {
        ler(t, codigo("0112", 0, "A"));
        ASSERT_EQ(t.dados().cds_Registro.state(), data::DataSetState::Edit)
            << mensagens().join(" | ").toStdString();
        escolherEndereco(QString::fromUtf8(endereco));
        ASSERT_EQ(t.DBEditEnderecamento->text(), QString::fromUtf8(endereco));
        mensagens_.clear();
        QTest::keyClick(foco(), Qt::Key_F9);
    }
    // Answers the question; the reason dialog (when it opens) is handed to aoMotivo.
    void responderPergunta(bool sim, std::function<void(TF_ClassificacaoFinalMotivo*)> aoMotivo = {}) {
        responder = [sim, aoMotivo](QWidget* janela) {
            if (auto* motivo = qobject_cast<TF_ClassificacaoFinalMotivo*>(janela)) {
                if (aoMotivo)
                    aoMotivo(motivo);
                else
                    motivo->B_Sair->click();
            } else if (auto* box = qobject_cast<forms::TF_Mensagem7*>(janela)) {
                (sim || !box->btnCancelar->isVisibleTo(box) ? box->SpeedButton1 : box->btnCancelar)->click();
            } else {
                janela->close();
            }
        };
    }
    int anomaliasFin(const QString& motivo) {
        return contar(QStringLiteral("korva_pec.historico_anomalia WHERE ponto_controle = 'FIN' AND "
                                     "motivo_desclassificacao = '%1'")
                          .arg(motivo));
    }
};

const QString kPrimeiraUeChina = QStringLiteral(
    "Produto não atende requisitos do destino definido para esta câmara ( UNIÃO EUROPEIA  ). \n"
    "Todos os produtos endereçados nesta câmara serão desclassificados ( CHINA ),\n deseja continuar?");

// UE halves (priority 2) in the chamber, a China half (3) arrives; declining rolls it back.
TEST_F(DestinoCamaraTest, DecliningTheFirstQuestionLeavesTheHalfUnclassified) {
    chamber2(2, 3);
    responderPergunta(false);
    TF_ClassificacaoFinal& t = abrir();
    const QString antes = retrato();
    conferirNadaPresoNasCaixas();
    const QString ultimaAntes = t.DBEditUltimaSequencia->text();
    gravar12(t);
    EXPECT_EQ(mensagens(), QStringList{kPrimeiraUeChina});
    EXPECT_EQ(registro(12, "classificado").toInt(), 0);
    EXPECT_EQ(retrato(), antes);
    EXPECT_FALSE(sessao_->DBXConnection.inTransaction());
    // The panels show what was committed, not the half of the run rolled back.
    EXPECT_EQ(t.DBEditUltimaSequencia->text(), ultimaAntes);
    EXPECT_NE(ultimaAntes, QStringLiteral("12"));
    // After Cancelar the screen does not look as after a success: the strip says so.
    EXPECT_TRUE(t.lblSituacao->text().startsWith(QStringLiteral("0112 A  ")));
    EXPECT_TRUE(t.lblSituacao->text().endsWith(QStringLiteral("NÃO GRAVADA (cancelada)")))
        << t.lblSituacao->text().toStdString();
}

// China halves (3) in the chamber, a UE half (2) arrives: it would be disqualified itself. The
// reason dialog gets priority 2 and the half's own destination; cancelling it rolls back.
TEST_F(DestinoCamaraTest, TheSecondQuestionOpensTheReasonsOfTheHalfsOwnDestination) {
    chamber2(3, 2);
    double prioridade = -1;
    QString sigla;
    responderPergunta(true, [&](TF_ClassificacaoFinalMotivo* motivo) {
        prioridade = motivo->vPrioridade;
        sigla = motivo->vSiglaDestino;
        motivo->B_Sair->click();
    });
    TF_ClassificacaoFinal& t = abrir();
    gravar12(t);
    conferirNadaPresoNasCaixas();
    ASSERT_FALSE(mensagens().isEmpty());
    EXPECT_EQ(
        mensagens().first(),
        QStringLiteral("Produto habilitado para UNIÃO EUROPEIA, não atende requisitos do destino para esta "
                       "câmara \nEste produto será desclassificado ( UNIÃO EUROPEIA ),  deseja continuar?"));
    EXPECT_EQ(prioridade, 2);
    EXPECT_EQ(sigla, QStringLiteral("UE"));
    EXPECT_EQ(registro(12, "classificado").toInt(), 0);
}

// Hilton halves (1) in the chamber, a general-list half (4) arrives: confirmed, the reason ticked
// disqualifies every half there (both of 7) and the new one, and the recording commits.
TEST_F(DestinoCamaraTest, AReasonWrittenForEveryHalfCommitsTheRecording) {
    chamber2(1, 4);
    QStringList oferecidos;
    responderPergunta(true, [&](TF_ClassificacaoFinalMotivo* motivo) {
        for (int i = 0; i < motivo->dblkDesclassificacao->count(); ++i)
            oferecidos << motivo->dblkDesclassificacao->itemText(i);
        motivo->btnOk->click();
    });
    TF_ClassificacaoFinal& t = abrir();
    gravar12(t);
    ASSERT_FALSE(mensagens().isEmpty());
    conferirNadaPresoNasCaixas();
    EXPECT_EQ(mensagens().first(),
              QStringLiteral(
                  "Produto não atende requisitos do destino definido para esta câmara ( COTA HILTON  ). \n"
                  "Todos os produtos endereçados nesta câmara serão desclassificados ( LISTA GERAL ),\n "
                  "deseja continuar?"));
    // Priority 3: the reasons whose least demanding disqualified destination is China.
    EXPECT_EQ(oferecidos, QStringList{QStringLiteral("ACABAM")});
    EXPECT_EQ(registro(12, "classificado").toInt(), 1);
    EXPECT_EQ(
        scalar(
            "SELECT string_agg(r.sequencia_abate || h.banda, ',' ORDER BY r.sequencia_abate, h.banda) "
            "FROM korva_pec.historico_anomalia h JOIN korva_pec.registro_abate r USING (id_registro_abate) "
            "WHERE h.motivo_desclassificacao = 'ACABAM' AND h.ponto_controle = 'FIN' "
            "AND h.resultado_classificacao = 'NE'")
            .toString(),
        QStringLiteral("7A,7B,12A"));
}

// The chamber changes while the operator chooses the reasons (another station stores 7 under
// another destination): the run that follows meets another question, which is asked; declined,
// nothing of the first answer is written.
TEST_F(DestinoCamaraTest, AChamberChangedWhileAnsweringIsAskedAgain) {
    chamber2(1, 4);
    int perguntas = 0;
    responder = [&](QWidget* janela) {
        if (auto* motivo = qobject_cast<TF_ClassificacaoFinalMotivo*>(janela)) {
            exec(
                "UPDATE korva_pec.registro_abate SET procedencia_classfinal = 2, procedencia_classfinal_b = "
                "2 "
                "WHERE data_abate = current_date AND sequencia_abate = 7");
            motivo->btnOk->click();
        } else if (auto* box = qobject_cast<forms::TF_Mensagem7*>(janela)) {
            (++perguntas == 1 ? box->SpeedButton1 : box->btnCancelar)->click();
        } else {
            janela->close();
        }
    };
    conferirNadaPresoNasCaixas();
    TF_ClassificacaoFinal& t = abrir();
    gravar12(t);
    ASSERT_EQ(mensagens().size(), 3) << mensagens().join(" | ").toStdString();
    EXPECT_TRUE(mensagens().at(0).contains(QStringLiteral("COTA HILTON")));
    EXPECT_TRUE(mensagens().at(2).contains(QStringLiteral("UNIÃO EUROPEIA")));
    EXPECT_EQ(registro(12, "classificado").toInt(), 0);
    EXPECT_EQ(anomaliasFin(QStringLiteral("ACABAM")), 0);
    EXPECT_FALSE(sessao_->DBXConnection.inTransaction());
}

// No question: the address list not opened for this carcass, or no other half at the address.
struct SemPergunta {
    const char* nome;
    bool abrirLista;
    const char* endereco;
};

void PrintTo(const SemPergunta& s, std::ostream* os) {
    *os << s.nome;
}

class SemPerguntaTest : public DestinoCamaraTest, public ::testing::WithParamInterface<SemPergunta> {};

TEST_P(SemPerguntaTest, TheHalfIsRecordedWithoutAQuestion) {
    // The address list's first entry is chamber 2's rail.
    exec("UPDATE korva_mat.camara SET sequencia_armazenagem = 0 WHERE id_camara = 2");
    TF_ClassificacaoFinal& t = abrir();
    if (GetParam().abrirLista) {
        chamber2(2, 3);
        gravar12(t, GetParam().endereco);
    } else {
        // The list shows as the screen starts; a first recording (alone on the rail) hides it.
        gravar(t, codigo("0111", 0, "B"));
        ASSERT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
        chamber2(2, 3);
        ler(t, codigo("0112", 0, "A"));
        ASSERT_EQ(t.DBEditEnderecamento->text(), QStringLiteral("C02 TRILHO 01"));
        ASSERT_FALSE(t.DBLookupComboBox5->isVisible());
        QTest::keyClick(foco(), Qt::Key_F9);
    }
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
    EXPECT_EQ(registro(12, "classificado").toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(Destinos, SemPerguntaTest,
                         ::testing::Values(SemPergunta{"address_list_not_opened", false, ""},
                                           SemPergunta{"alone_at_the_address", true, "C02 TRILHO 02"}),
                         [](const ::testing::TestParamInfo<SemPergunta>& caso) {
                             return std::string(caso.param.nome);
                         });

// A chamber closed after the list was loaded: a notice, and the check goes on.
TEST_F(DestinoCamaraTest, AChamberNotReleasedIsNotedAndTheRecordingGoesOn) {
    TF_ClassificacaoFinal& t = abrir();
    ler(t, codigo("0112", 0, "A"));
    escolherEndereco(QStringLiteral("C02 TRILHO 01"));
    exec("INSERT INTO korva_pec.historico_abertura_camara VALUES (9, 2, current_date - 1, 0)");
    mensagens_.clear();
    QTest::keyClick(foco(), Qt::Key_F9);
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Atenção! Câmara não esta liberada no Sistema")});
    EXPECT_EQ(registro(12, "classificado").toInt(), 1);
}

}  // namespace
}  // namespace korva::station::test
