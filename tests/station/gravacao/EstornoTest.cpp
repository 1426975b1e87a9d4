// "Estornar" on the demo plant (each half classified apart): the newest unweighed half of this
// kind of station is undone by the server routine after the question, and the panels are
// refreshed whatever the answer.
#include "GravacaoFixture.h"

#include "data/DataSet.h"
#include "forms/DBEdit.h"
#include "forms/Mensagem7.h"
#include "station/dados/DadosEstacao.h"

#include <QPushButton>
#include <QToolButton>

namespace korva::station::test {
namespace {

const QString kPergunta = QStringLiteral("Confirma o Estorno da Última Classificação realizada ?");

class EstornoTest : public GravacaoTest {
  protected:
    // Any half may be read next: the band order of the demo (band B of 11 first) is not at stake.
    void SetUp() override {
        GravacaoTest::SetUp();
        exec("UPDATE korva_pec.parametros SET valida_classif_final_banda = 0");
    }
    void responderEstorno(bool sim) {
        responder = [sim](QWidget* janela) {
            auto* box = qobject_cast<forms::TF_Mensagem7*>(janela);
            if (!box) {
                janela->close();
                return;
            }
            (sim || !box->btnCancelar->isVisibleTo(box) ? box->SpeedButton1 : box->btnCancelar)->click();
        };
    }
    // Sequence and band of the half the next reversal would undo.
    QString candidata(TF_ClassificacaoFinal& t) {
        data::ClientDataSet& c = t.dados().CDS_CarcacasClassificadas;
        if (c.isEmpty())
            return QString();
        c.first();
        return c.fieldByName(QStringLiteral("SEQUENCIA_ABATE")).asString() +
               c.fieldByName(QStringLiteral("BANDA")).asString();
    }
    QString classificacao(int sequencia) {
        return registro(sequencia, "classificado").toString() +
               registro(sequencia, "classificado_banda_b").toString();
    }
};

// Band B of 11 recorded here, then undone; band A of 11 (classified just before) comes next.
TEST_F(EstornoTest, BandBThenBandAOfTheSameCarcass) {
    responderEstorno(true);
    TF_ClassificacaoFinal& t = abrir();
    gravar(t, codigo("0111", 0, "B"));
    ASSERT_EQ(classificacao(11), QStringLiteral("11")) << mensagens().join(" | ").toStdString();
    t.bEstorno->click();
    EXPECT_EQ(mensagens(), QStringList{kPergunta});
    EXPECT_EQ(classificacao(11), QStringLiteral("10"));
    EXPECT_TRUE(registro(11, "id_endereco_almoxarifado_b").isNull());
    EXPECT_EQ(candidata(t), QStringLiteral("11A"));
    t.bEstorno->click();
    EXPECT_EQ(classificacao(11), QStringLiteral("00"));
    EXPECT_EQ(candidata(t), QStringLiteral("10B"));
    EXPECT_FALSE(sessao_->DBXConnection.inTransaction());
}

// Another station's run holds the record (its operator answering a question inside it): the undo
// waits its while (short here), says so and changes nothing; once the record is free it goes
// through.
TEST_F(EstornoTest, ARecordAnotherStationHoldsIsToldAndUndoneOnceFree) {
    escreverConf(QByteArrayLiteral("[esperas]\noutra_estacao_ms = 500\n"));
    responderEstorno(true);
    TF_ClassificacaoFinal& t = abrir();
    gravar(t, codigo("0111", 0, "B"));
    ASSERT_EQ(classificacao(11), QStringLiteral("11")) << mensagens().join(" | ").toStdString();
    mensagens_.clear();
    connection_.startTransaction();
    exec(
        "SELECT 1 FROM korva_pec.registro_abate WHERE data_abate = current_date AND codigo_empresa = 1 "
        "AND sequencia_abate = 11 FOR UPDATE");
    t.bEstorno->click();
    connection_.rollback();
    EXPECT_EQ(
        mensagens(),
        (QStringList{kPergunta,
                     QStringLiteral("A Sequência 11 está em uso por outra estação! Estorne novamente.")}));
    EXPECT_EQ(classificacao(11), QStringLiteral("11"));
    EXPECT_EQ(candidata(t), QStringLiteral("11B"));
    EXPECT_FALSE(sessao_->DBXConnection.inTransaction());

    mensagens_.clear();
    t.bEstorno->click();
    EXPECT_EQ(mensagens(), QStringList{kPergunta});
    EXPECT_EQ(classificacao(11), QStringLiteral("10"));
}

// Which half is offered: weighed halves and the other kind of station's are skipped.
struct Candidata {
    const char* nome;
    const char* preparo;
    const char* estornada;  // sequence and band undone
};

void PrintTo(const Candidata& c, std::ostream* os) {
    *os << c.nome;
}

class CandidataTest : public EstornoTest, public ::testing::WithParamInterface<Candidata> {};

TEST_P(CandidataTest, TheNewestHalfOfThisStationNotWeighedIsUndone) {
    preparar(GetParam().preparo);
    responderEstorno(true);
    TF_ClassificacaoFinal& t = abrir();
    const QString alvo = QString::fromUtf8(GetParam().estornada);
    const int sequencia = alvo.chopped(1).toInt();
    const QString banda = alvo.right(1);
    const QString antes = classificacao(sequencia);
    t.bEstorno->click();
    EXPECT_EQ(mensagens(), QStringList{kPergunta});
    EXPECT_EQ(classificacao(sequencia), banda == QLatin1String("A") ? QStringLiteral("0") + antes.right(1)
                                                                    : antes.left(1) + QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(
    Estorno, CandidataTest,
    ::testing::Values(
        Candidata{"newest", "", "11A"},
        // Band A of 11 on a weighing with its band A weight: the next older half is offered.
        Candidata{"weighed_half_skipped",
                  "INSERT INTO korva_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, peso1) VALUES "
                  "(900, 1, 251.5);;"
                  "UPDATE korva_pec.registro_abate SET id_carcaca_pesagem = 900 "
                  "WHERE data_abate = current_date AND sequencia_abate = 11",
                  "10B"},
        // Classified at a DIF station: not this station's to undo.
        Candidata{"dif_classification_skipped",
                  "UPDATE korva_pec.registro_abate SET classificado_dif = 1 "
                  "WHERE data_abate = current_date AND sequencia_abate = 11",
                  "10B"},
        // A DIF station undoes only DIF classifications.
        Candidata{"dif_station",
                  "UPDATE korva_pcp.parametro_balanca SET terminal_dif = 1 WHERE estacao = 'ESTACAOTESTE';;"
                  "UPDATE korva_pec.registro_abate SET classificado_dif_banda_b = 1 "
                  "WHERE data_abate = current_date AND sequencia_abate = 8",
                  "8B"}),
    [](const ::testing::TestParamInfo<Candidata>& caso) { return std::string(caso.param.nome); });

// Cancel undoes nothing, but the panels are read again and the chosen address kept.
TEST_F(EstornoTest, CancelChangesNothingButRefreshes) {
    responderEstorno(false);
    TF_ClassificacaoFinal& t = abrir();
    ler(t, codigo("0112", 0, "A"));
    escolherEndereco(QStringLiteral("C02 TRILHO 01"));
    // Another station classifies band B of 11 meanwhile.
    exec(
        "UPDATE korva_pec.registro_abate SET classificado_banda_b = 1, data_class_banda_b = "
        "localtimestamp(0) "
        "WHERE data_abate = current_date AND sequencia_abate = 11");
    const QString antes = retrato();
    t.bEstorno->click();
    EXPECT_EQ(mensagens(), QStringList{kPergunta});
    EXPECT_EQ(retrato(), antes);
    EXPECT_EQ(candidata(t), QStringLiteral("11B"));
    EXPECT_EQ(t.DBEditEnderecamento->text(), QStringLiteral("C02 TRILHO 01"));
}

TEST_F(EstornoTest, NothingToUndoIsSaid) {
    exec("UPDATE korva_pec.registro_abate SET classificado = 0, classificado_banda_b = 0");
    TF_ClassificacaoFinal& t = abrir();
    t.bEstorno->click();
    EXPECT_EQ(mensagens(),
              QStringList{QStringLiteral("Atenção! Não existem classificações a serem estornadas!")});
}

// A refusal of the server is shown with its text, after the panels were read again.
TEST_F(EstornoTest, TheServersRefusalIsShownAndNothingChanges) {
    exec(
        "CREATE FUNCTION public.recusa() RETURNS trigger LANGUAGE plpgsql AS "
        "$f$BEGIN RAISE EXCEPTION 'estorno recusado pelo banco'; END$f$");
    exec(
        "CREATE TRIGGER recusa BEFORE UPDATE ON korva_pec.registro_abate FOR EACH ROW EXECUTE FUNCTION "
        "public.recusa()");
    responderEstorno(true);
    TF_ClassificacaoFinal& t = abrir();
    t.bEstorno->click();
    ASSERT_EQ(mensagens().size(), 2);
    EXPECT_EQ(mensagens().at(0), kPergunta);
    EXPECT_TRUE(mensagens().at(1).contains(QStringLiteral("estorno recusado pelo banco")))
        << mensagens().at(1).toStdString();
    EXPECT_EQ(classificacao(11), QStringLiteral("10"));
    EXPECT_FALSE(sessao_->DBXConnection.inTransaction());
    EXPECT_EQ(candidata(t), QStringLiteral("11A"));
}

// Without a mouse: the button's mnemonic and the command code reach the same reversal.
enum class Atalho { AltE, CodigoXALTE };

class AtalhoEstornoTest : public EstornoTest, public ::testing::WithParamInterface<Atalho> {};

TEST_P(AtalhoEstornoTest, TheKeyboardReachesTheReversal) {
    responderEstorno(true);
    TF_ClassificacaoFinal& t = abrir();
    EXPECT_EQ(t.bEstorno->text(), QStringLiteral("&Estornar"));
    if (GetParam() == Atalho::AltE) {
        QTest::keyClick(foco(), Qt::Key_E, Qt::AltModifier);
    } else {
        digitar(QStringLiteral("XALTE"));
        enter();
    }
    EXPECT_TRUE(esperar([&] { return classificacao(11) == QLatin1String("00"); }));
    EXPECT_EQ(mensagens(), QStringList{kPergunta});
}

INSTANTIATE_TEST_SUITE_P(Estorno, AtalhoEstornoTest, ::testing::Values(Atalho::AltE, Atalho::CodigoXALTE));

}  // namespace
}  // namespace korva::station::test
