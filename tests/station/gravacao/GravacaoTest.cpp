// The recording command on the demo plant: a badge read and recorded through each way in, the
// rows it writes (record columns per band, occurrence rows, anomaly rows, the weighing), and the
// runs that must leave nothing written.
#include "GravacaoFixture.h"
#include "OutraEstacao.h"

#include "data/DataSet.h"
#include "forms/DBEdit.h"
#include "forms/DBLookupComboBox.h"
#include "session/ConnectionSettingsText.h"
#include "station/contexto/Contexto.h"
#include "station/dados/DadosEstacao.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace korva::station::test {
namespace {

TEST_F(GravacaoTest, BandBOfSequence11WritesTheBandBColumnsAndLeavesBandAAsItWas) {
    TF_ClassificacaoFinal& t = abrir();
    const QVariant tipificacaoA = registro(11, "id_tipificacao");
    const QVariant enderecoA = registro(11, "id_endereco_almoxarifado");
    const int auditoria = contar("korva.log_korva");
    gravar(t, codigo("0111", 0, "B"));
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();

    EXPECT_EQ(registro(11, "classificado_banda_b").toInt(), 1);
    EXPECT_EQ(registro(11, "usuario_class_banda_b").toString(),
              scalar("SELECT upper(session_user)").toString());
    EXPECT_FALSE(registro(11, "data_class_banda_b").isNull());
    EXPECT_EQ(registro(11, "id_tipificacao_b").toString(),
              idDe("korva_pec.tipificacao_gado", "id_tipificacao_gado", t.DBEditTipificacao->text()));
    EXPECT_EQ(registro(11, "id_qualidade_b").toString(),
              idDe("korva_pec.qualidade_carcaca", "id_qualidade_carcaca", t.DBEditQualidade->text()));
    EXPECT_EQ(
        registro(11, "id_endereco_almoxarifado_b").toString(),
        idDe("korva_mat.endereco_almoxarifado", "id_endereco_almoxarifado", t.DBEditEnderecamento->text()));
    EXPECT_EQ(registro(11, "ultimo_ponto_atualizado").toString(), QStringLiteral("FIN"));
    EXPECT_EQ(registro(11, "ultima_banda_classificada").toString(), QStringLiteral("B"));
    EXPECT_EQ(registro(11, "classificado_dif").toInt(), 0);
    // Band A's columns are not band B's to write.
    EXPECT_EQ(registro(11, "classificado").toInt(), 1);
    EXPECT_EQ(registro(11, "id_tipificacao"), tipificacaoA);
    EXPECT_EQ(registro(11, "id_endereco_almoxarifado"), enderecoA);
    // The audit row comes before the checks, and the run commits (another connection sees it).
    EXPECT_EQ(contar("korva.log_korva"), auditoria + 1);
    EXPECT_FALSE(sessao_->DBXConnection.inTransaction());
    // Ready for the next badge.
    EXPECT_TRUE(t.EditCracha->text().isEmpty());
    EXPECT_TRUE(t.EditCracha->hasFocus());
}

TEST_F(GravacaoTest, BandAOfSequence12WritesTheBandAColumnsAndTheOccurrencesAsBandA) {
    TF_ClassificacaoFinal& t = abrir();
    gravar(t, codigo("0111", 0, "B"));
    ASSERT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
    // Notes for B and AB: recording band A stores both as A.
    data::ClientDataSet& notas = t.dados().cds_OcorrenciaQualidade;
    ler(t, codigo("0112", 0, "A"));
    ASSERT_EQ(t.dados().cds_Registro.state(), data::DataSetState::Edit);
    for (const char* banda : {"B", "AB"}) {
        t.contexto().estado.banda = QLatin1String(banda);
        t.btnAdicionarOcorrencia->click();
    }
    ASSERT_EQ(notas.recordCount(), 2);
    QTest::keyClick(foco(), Qt::Key_F9);
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
    EXPECT_EQ(registro(12, "classificado").toInt(), 1);
    EXPECT_EQ(registro(12, "classificado_banda_b").toInt(), 0);
    EXPECT_EQ(registro(12, "ultima_banda_classificada").toString(), QStringLiteral("A"));
    EXPECT_FALSE(registro(12, "data_classificacao").isNull());
    EXPECT_EQ(registro(12, "id_tipificacao").toString(),
              idDe("korva_pec.tipificacao_gado", "id_tipificacao_gado", t.DBEditTipificacao->text()));
    EXPECT_EQ(registro(12, "id_qualidade").toString(),
              idDe("korva_pec.qualidade_carcaca", "id_qualidade_carcaca", t.DBEditQualidade->text()));
    EXPECT_FALSE(registro(12, "id_endereco_almoxarifado").isNull());
    EXPECT_TRUE(registro(12, "id_tipificacao_b").isNull());
    EXPECT_EQ(
        scalar("SELECT string_agg(o.banda, ',') FROM korva_pec.registro_abate_ocorrencia o JOIN "
               "korva_pec.registro_abate r USING (id_registro_abate) WHERE r.data_abate = current_date AND "
               "r.codigo_empresa = 1 AND r.sequencia_abate = 12")
            .toString(),
        QStringLiteral("A,A"));
    EXPECT_EQ(notas.isActive() ? notas.recordCount() : 0, 0);
}

// F9, the typed command code and the reading with automatic printing reach the same recording.
enum class Entrada { TeclaF9, CodigoXF9, ImpressaoAutomatica };

class GravacaoEntradaTest : public GravacaoTest, public ::testing::WithParamInterface<Entrada> {};

TEST_P(GravacaoEntradaTest, EveryWayInRecordsBandBOf11) {
    TF_ClassificacaoFinal& t = abrir(GetParam() == Entrada::ImpressaoAutomatica);
    ler(t, codigo("0111", 0, "B"));
    if (GetParam() == Entrada::TeclaF9) {
        QTest::keyClick(foco(), Qt::Key_F9);
    } else if (GetParam() == Entrada::CodigoXF9) {
        digitar("XF9");
        QTest::keyClick(foco(), Qt::Key_Return);
    }
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
    EXPECT_EQ(registro(11, "classificado_banda_b").toInt(), 1);
    EXPECT_TRUE(t.EditCracha->text().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Entradas, GravacaoEntradaTest,
                         ::testing::Values(Entrada::TeclaF9, Entrada::CodigoXF9,
                                           Entrada::ImpressaoAutomatica));

// Refusals: the message, and nothing of the run written (the audit row aside).
struct Recusa {
    const char* nome;
    const char* preparo;                        // SQL run before the screen opens (statements apart by ";;")
    QString (*depois)(TF_ClassificacaoFinal&);  // SQL to run once the badge is read
    int sequencia;
    const char* banda;
    QStringList mensagens;
    bool descarta;           // the record is dropped (closed)
    bool nota = false;       // an occurrence noted before F9
    int notasRestantes = 0;  // notes left in the list afterwards
};

QString semIdade(TF_ClassificacaoFinal&) {
    return QStringLiteral("UPDATE korva_pec.idade SET descricao = descricao || ' X'");
}

QString semQualidade(TF_ClassificacaoFinal&) {
    return QStringLiteral("UPDATE korva_pec.qualidade_carcaca SET descricao = descricao || ' X'");
}

// The gender of the chosen species lists every band but the chosen one.
QString idadeForaDoGenero(TF_ClassificacaoFinal& t) {
    return QStringLiteral(
               "INSERT INTO korva_pec.genero_idade (id_genero, id_idade) SELECT e.id_genero, i.id_idade FROM "
               "korva_pec.especie_gado e, korva_pec.idade i WHERE e.descricao = '%1' AND i.descricao <> '%2' "
               "ON "
               "CONFLICT DO NOTHING")
        .arg(t.DBEditEspecie->text(), t.edtIdade->text());
}

void PrintTo(const Recusa& r, std::ostream* os) {
    *os << r.nome;
}

class GravacaoRecusaTest : public GravacaoTest, public ::testing::WithParamInterface<Recusa> {};

TEST_P(GravacaoRecusaTest, TheRunIsRolledBackAndTheMessageShown) {
    const Recusa& caso = GetParam();
    preparar(caso.preparo);
    TF_ClassificacaoFinal& t = abrir();
    ler(t, codigo(QStringLiteral("01%1").arg(caso.sequencia), 0, QLatin1String(caso.banda)));
    ASSERT_EQ(t.dados().cds_Registro.state(), data::DataSetState::Edit)
        << mensagens().join(" | ").toStdString();
    if (caso.nota)
        t.btnAdicionarOcorrencia->click();
    if (caso.depois)
        exec(caso.depois(t));
    const QString antes = retrato();
    mensagens_.clear();
    conferirNadaPresoNasCaixas();
    QTest::keyClick(foco(), Qt::Key_F9);
    EXPECT_EQ(mensagens(), caso.mensagens);
    EXPECT_EQ(retrato(), antes);
    EXPECT_FALSE(sessao_->DBXConnection.inTransaction());
    EXPECT_EQ(t.dados().cds_Registro.isActive(), !caso.descarta);
    if (!caso.descarta) {
        EXPECT_EQ(t.dados().cds_Registro.changeCount(), 0);
    }
    if (caso.nota) {
        EXPECT_EQ(t.dados().cds_OcorrenciaQualidade.recordCount(), caso.notasRestantes);
    }
}

const QString kCancelada = QStringLiteral("Operação cancelada.");

// "Informe Todas as Classificações !" keeps its text; while it is up the fields still to fill are
// marked, and only those; the marks go with the box.
TEST_F(GravacaoTest, TheMissingChoicesAreMarkedWhileTheBoxIsUp) {
    TF_ClassificacaoFinal& t = abrir();
    ler(t, codigo(QStringLiteral("0111"), 0, QStringLiteral("B")));
    ASSERT_EQ(t.dados().cds_Registro.state(), data::DataSetState::Edit)
        << mensagens().join(" | ").toStdString();
    exec(semQualidade(t));
    const std::vector<std::pair<const char*, QWidget*>> campos = {
        {"tipificacao", t.DBEditTipificacao},
        {"tipificacao da carcaca", t.DBEdiTipificacaoCarcaca},
        {"qualidade", t.DBEditQualidade},
        {"idade", t.edtIdade},
        {"endereco", t.DBEditEnderecamento}};
    const auto marcados = [&] {
        QStringList l;
        for (const auto& [nome, campo] : campos)
            if (campo->property("faltando").toBool())
                l << QLatin1String(nome);
        return l;
    };
    QStringList marcadosNaCaixa;
    const auto responderAntes = responder;
    responder = [&](QWidget* janela) {
        if (textoDaCaixa(janela) == QStringLiteral("Informe Todas as Classificações !"))
            marcadosNaCaixa = marcados();
        responderAntes(janela);
    };
    mensagens_.clear();
    QTest::keyClick(foco(), Qt::Key_F9);
    EXPECT_EQ(mensagens(), QStringList({QStringLiteral("Informe Todas as Classificações !"), kCancelada}));
    EXPECT_EQ(marcadosNaCaixa, QStringList({QStringLiteral("qualidade")}));
    EXPECT_EQ(marcados(), QStringList());
    EXPECT_EQ(t.DBEditQualidade->styleSheet(), QString());
    // The strip says the half was not recorded.
    EXPECT_TRUE(t.lblSituacao->text().startsWith(QStringLiteral("0111 B  ")));
    EXPECT_TRUE(t.lblSituacao->text().endsWith(QStringLiteral("NÃO GRAVADA (recusada)")))
        << t.lblSituacao->text().toStdString();
    EXPECT_EQ(t.lblContagem->text(), QStringLiteral("Hoje nesta estação: 0 meias"));
}

INSTANTIATE_TEST_SUITE_P(
    Regras, GravacaoRecusaTest,
    ::testing::Values(
        Recusa{"completeness_no_quality",
               "",
               semQualidade,
               11,
               "B",
               {QStringLiteral("Informe Todas as Classificações !"), kCancelada},
               false},
        Recusa{"age_not_allowed_for_the_gender",
               "",
               idadeForaDoGenero,
               11,
               "B",
               {QStringLiteral("Idade não permitida para o Gênero Informado! "), kCancelada},
               true},
        // The age panel hidden and no age band known.
        Recusa{"no_age_band_known",
               "UPDATE korva_pec.parametros SET informar_idade_classif_final = 0",
               semIdade,
               11,
               "B",
               {QStringLiteral(
                    "Faixa de idade não encontrada para a classificação! Verifique o cadastro de idades. "),
                kCancelada},
               false},
        Recusa{"automatic_grade_missing",
               "UPDATE korva_pec.parametros SET utiliza_class_auto_carcaca = 1;;"
               "UPDATE korva_pec.registro_abate SET id_classificacao_auto_b = 0 WHERE sequencia_abate = 11",
               nullptr,
               11,
               "B",
               {QStringLiteral("Classificação automática da banda B não informada !")},
               false},
        Recusa{"chamber_full",
               "UPDATE korva_mat.camara SET capacidade = 10",
               nullptr,
               11,
               "B",
               {QStringLiteral("Capacidade da Câmara Esgotada! "), kCancelada},
               false},
        Recusa{
            "occurrence_insert_refused",
            "CREATE FUNCTION public.recusa() RETURNS trigger LANGUAGE plpgsql AS "
            "$f$BEGIN RAISE EXCEPTION 'gravação recusada pelo banco'; END$f$;;"
            "CREATE TRIGGER recusa BEFORE INSERT ON korva_pec.registro_abate_ocorrencia FOR EACH ROW EXECUTE "
            "FUNCTION public.recusa()",
            nullptr,
            11,
            "B",
            {QStringLiteral("gravação recusada pelo banco")},
            false,
            true,
            0},
        Recusa{"record_update_refused",
               "CREATE FUNCTION public.recusa() RETURNS trigger LANGUAGE plpgsql AS "
               "$f$BEGIN RAISE EXCEPTION 'gravação recusada pelo banco'; END$f$;;"
               "CREATE TRIGGER recusa BEFORE UPDATE ON korva_pec.registro_abate FOR EACH ROW EXECUTE "
               "FUNCTION public.recusa()",
               // The refused update rolls the run back before the notes are stored: they stay.
               nullptr,
               11,
               "B",
               {QStringLiteral("gravação recusada pelo banco")},
               false,
               true,
               1}),
    [](const ::testing::TestParamInfo<Recusa>& caso) { return std::string(caso.param.nome); });

// The age document against the chosen band (12 to 24 months, tolerance 2): an age on a limit
// is inside.
struct IdadeDocumento {
    const char* nome;
    const char* nascimento;  // expression of the birth date
    int anomalias;
};

void PrintTo(const IdadeDocumento& c, std::ostream* os) {
    *os << c.nome;
}

class DocumentoIdadeTest : public GravacaoTest, public ::testing::WithParamInterface<IdadeDocumento> {
  protected:
    // Record 12 of lot 3187 (whose destination disqualifies for the document) read with the
    // band chosen as 12 to 24 months while the record says otherwise.
    TF_ClassificacaoFinal& lerDozeComIdade2() {
        exec(
            "UPDATE korva_pec.parametros SET valida_classif_final_banda = 0, tolerancia_mes = 2, "
            "utiliza_tolerancia_descl_idade = 1");
        exec("UPDATE korva_pec.idade SET meses_inicio = 12, meses_fim = 24 WHERE id_idade = 2");
        exec("UPDATE korva_pec.destino_abate_motivo SET desclassifica = 1");
        exec(
            "UPDATE korva_pec.registro_abate SET id_idade = 1 WHERE sequencia_abate = 12 AND data_abate = "
            "current_date");
        TF_ClassificacaoFinal& t = abrir();
        ler(t, codigo("0112", 0, "A"));
        EXPECT_EQ(t.dados().cds_Registro.state(), data::DataSetState::Edit)
            << mensagens().join(" | ").toStdString();
        EXPECT_TRUE(t.dados().cds_Idade.locate(QStringLiteral("ID_IDADE"), 2));
        return t;
    }
    int anomaliasDe(int sequencia, const char* motivo) {
        return contar(
            QStringLiteral("korva_pec.historico_anomalia h JOIN korva_pec.registro_abate r USING "
                           "(id_registro_abate) WHERE r.data_abate = current_date AND r.codigo_empresa = 1 "
                           "AND r.sequencia_abate = %1 AND h.motivo_desclassificacao = '%2'")
                .arg(sequencia)
                .arg(QLatin1String(motivo)));
    }
};

TEST_P(DocumentoIdadeTest, OutsideTheBandWithItsToleranceWritesOneAnomaly) {
    exec(QStringLiteral("UPDATE korva_pec.dia SET data_nascimento = %1 WHERE id_dia = (SELECT id_dia FROM "
                        "korva_pec.registro_abate WHERE sequencia_abate = 12 AND data_abate = current_date)")
             .arg(QLatin1String(GetParam().nascimento)));
    lerDozeComIdade2();
    QTest::keyClick(foco(), Qt::Key_F9);
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
    EXPECT_EQ(registro(12, "classificado").toInt(), 1);
    EXPECT_EQ(registro(12, "id_idade").toInt(), 2);
    EXPECT_EQ(anomaliasDe(12, "I#D.I.A."), GetParam().anomalias);
}

INSTANTIATE_TEST_SUITE_P(
    Tolerancia, DocumentoIdadeTest,
    ::testing::Values(IdadeDocumento{"10_0", "korva.sysdate() - interval '10 months'", 0},
                      IdadeDocumento{"26_0", "korva.sysdate() - interval '26 months'", 0},
                      IdadeDocumento{"9_9", "korva.sysdate() - interval '10 months' + interval '3 days'", 1},
                      IdadeDocumento{"26_1", "korva.sysdate() - interval '26 months' - interval '3 days'",
                                     1}),
    [](const ::testing::TestParamInfo<IdadeDocumento>& caso) { return std::string(caso.param.nome); });

TEST_F(DocumentoIdadeTest, ChronologyBrokenTwiceLeavesOneRowForTheReason) {
    exec("UPDATE korva_pec.parametros SET ponto_desclass_cronologia = 'FIN'");
    exec(
        "UPDATE korva_pec.destino_abate SET exigencia_cronologia = 1, mes_minino_cronologia = 0, "
        "mes_maximo_cronologia = 12, motivo_desclass_cronologia = 'CRONOL'");
    exec("UPDATE korva_pec.destino_abate_motivo SET desclassifica = 1");
    exec(
        "INSERT INTO korva_pec.destino_abate_motivo (id_destino_abate, motivo_desclassificacao, "
        "desclassifica) "
        "SELECT id_destino_abate, 'CRONOL', 1 FROM korva_pec.destino_abate ON CONFLICT DO NOTHING");
    for (int vez = 0; vez < 2; ++vez) {
        if (vez == 1) {
            fecharTela();
            exec(
                "UPDATE korva_pec.registro_abate SET classificado = 0 WHERE sequencia_abate = 12 AND "
                "data_abate = "
                "current_date");
        }
        lerDozeComIdade2();
        QTest::keyClick(foco(), Qt::Key_F9);
        EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
        EXPECT_EQ(registro(12, "classificado").toInt(), 1);
        EXPECT_EQ(anomaliasDe(12, "CRONOL"), 1) << vez;
    }
}

// Lot 3188's first band A readings take weighings 7 and 8 in turn; band B of the first takes 7
// again and keeps its band A typification; band B of the second is not weighed yet.
TEST_F(GravacaoTest, TheLotsFirstBandAReadingsTakeWeighings7And8) {
    // With the labels printed: the pauses between copies are longer than the USB reader's timer,
    // which must not empty the next reading's code.
    exec("UPDATE korva_pec.parametros SET valida_classif_final_banda = 0");
    TF_ClassificacaoFinal& t = abrir();
    gravar(t, codigo("0123", 0, "A"));
    ASSERT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
    EXPECT_EQ(registro(23, "id_carcaca_pesagem").toInt(), 7);
    const QString pesagem7 =
        QStringLiteral("SELECT %1 FROM korva_pec.carcaca_pesagem WHERE id_carcaca_pesagem = 7");
    EXPECT_EQ(scalar(pesagem7.arg("id_tipificacao_gado")).toString(),
              registro(23, "id_tipificacao").toString());
    EXPECT_EQ(scalar(pesagem7.arg("id_qualidade_carcaca")).toString(),
              registro(23, "id_qualidade").toString());
    EXPECT_EQ(scalar(pesagem7.arg("id_especie_gado")).toString(), registro(23, "id_especie").toString());
    EXPECT_EQ(scalar(pesagem7.arg("id_endereco_almoxarifado")).toString(),
              registro(23, "id_endereco_almoxarifado").toString());
    // The class of the total weight.
    EXPECT_EQ(
        scalar(pesagem7.arg("id_classificacao_pesagem")).toString(),
        scalar("SELECT c.id_classificacao_pesagem FROM korva_pec.classificacao_pesagem c, "
               "korva_pec.carcaca_pesagem p WHERE p.id_carcaca_pesagem = 7 AND c.ativo = 1 AND "
               "c.codigo_empresa = 1 AND c.id_especie_gado = p.id_especie_gado AND p.peso1 + p.peso2 BETWEEN "
               "c.peso_inicial AND c.peso_final")
            .toString());

    gravar(t, codigo("0124", 0, "A"));
    ASSERT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
    EXPECT_EQ(registro(24, "id_carcaca_pesagem").toInt(), 8);

    const QVariant tipificacaoA = scalar(pesagem7.arg("id_tipificacao_gado"));
    gravar(t, codigo("0123", 0, "B"));
    ASSERT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
    EXPECT_EQ(registro(23, "classificado_banda_b").toInt(), 1);
    EXPECT_EQ(scalar(pesagem7.arg("id_tipificacao_gado")), tipificacaoA);
    EXPECT_EQ(scalar(pesagem7.arg("id_tipificacao_gado_b")).toString(),
              registro(23, "id_tipificacao_b").toString());
    EXPECT_EQ(scalar(pesagem7.arg("id_qualidade_carcaca")).toString(),
              registro(23, "id_qualidade_b").toString());

    const QString antes = retrato();
    gravar(t, codigo("0124", 0, "B"));
    EXPECT_EQ(mensagens(), QStringList({QStringLiteral("Atenção! Aguarde a pesagem da segunda banda ! "),
                                        QStringLiteral("Operação cancelada.")}));
    EXPECT_EQ(retrato(), antes);
    EXPECT_FALSE(t.dados().cds_Registro.isActive());
}

// Two stations read the same half: the one that posts second finds it classified and writes
// nothing.
TEST_F(GravacaoTest, AHalfClassifiedByAnotherStationMeanwhileIsNotClassifiedAgain) {
    TF_ClassificacaoFinal& t = abrir();
    ler(t, codigo("0111", 0, "B"));
    ASSERT_EQ(t.dados().cds_Registro.state(), data::DataSetState::Edit);
    exec(
        "UPDATE korva_pec.registro_abate SET classificado_banda_b = 1, usuario_class_banda_b = 'OUTRA' "
        "WHERE sequencia_abate = 11 AND data_abate = current_date");
    const QString antes = retrato();
    QTest::keyClick(foco(), Qt::Key_F9);
    EXPECT_EQ(mensagens(), QStringList({QStringLiteral("Crachá inexistente ou Já foi Lido ! "), kCancelada}));
    EXPECT_EQ(retrato(), antes);
    EXPECT_EQ(registro(11, "usuario_class_banda_b").toString(), QStringLiteral("OUTRA"));
}

// Another station's run on band B of 11: the record locked and the band classified by its login.
// The screen's session waits for it with the statements that lock and look for the record.
OutraEstacao::Roteiro bandaBDe11(bool gravar, int segurarMs) {
    return {
        {QStringLiteral("UPDATE korva_pec.registro_abate SET classificado_banda_b = 1, "
                        "usuario_class_banda_b = 'OUTRA' "
                        "WHERE codigo_empresa = 1 AND data_abate = current_date AND sequencia_abate = 11")},
        QStringLiteral("FROM KORVA_PEC.REGISTRO_ABATE R\n WHERE R.ID_REGISTRO_ABATE ="),
        gravar,
        segurarMs};
}

// The other station's run is under way when this one posts the same half: this one waits for it
// to end, finds the half classified and writes nothing.
TEST_F(GravacaoTest, AHalfAnotherStationIsRecordingIsWaitedForAndFoundClassified) {
    TF_ClassificacaoFinal& t = abrir();
    ler(t, codigo("0111", 0, "B"));
    ASSERT_EQ(t.dados().cds_Registro.state(), data::DataSetState::Edit);
    OutraEstacao outra(database_->settings(), pidTela(), bandaBDe11(true, 0));
    outra.comecar();
    QTest::keyClick(foco(), Qt::Key_F9);
    outra.terminar();
    ASSERT_EQ(outra.falha(), std::string());
    EXPECT_TRUE(outra.esperada()) << "a gravação da tela não esperou pela outra estação";
    EXPECT_EQ(mensagens(), QStringList({QStringLiteral("Crachá inexistente ou Já foi Lido ! "), kCancelada}));
    EXPECT_EQ(registro(11, "usuario_class_banda_b").toString(), QStringLiteral("OUTRA"));
    EXPECT_FALSE(sessao_->DBXConnection.inTransaction());
}

// A run held open for long (its operator answering a question inside it) does not freeze this
// station: after its wait it says so and writes nothing; once the other run has given the half up,
// the half read again is classified here.
TEST_F(GravacaoTest, AHalfHeldForLongByAnotherStationIsToldAndRecordedOnceFree) {
    escreverConf(QByteArrayLiteral("[esperas]\noutra_estacao_ms = 500\n"));  // "long" is past it
    TF_ClassificacaoFinal& t = abrir();
    ler(t, codigo("0111", 0, "B"));
    ASSERT_EQ(t.dados().cds_Registro.state(), data::DataSetState::Edit);
    const QString antes = retrato();
    OutraEstacao outra(database_->settings(), pidTela(), bandaBDe11(false, 3000));
    outra.comecar();
    QTest::keyClick(foco(), Qt::Key_F9);
    const bool esperada = outra.esperada();
    outra.terminar();
    ASSERT_EQ(outra.falha(), std::string());
    EXPECT_TRUE(esperada);
    EXPECT_EQ(
        mensagens(),
        QStringList({QStringLiteral("A Sequência 11 Banda \"B\" está sendo classificada por outra estação! "
                                    "Grave novamente."),
                     kCancelada}));
    EXPECT_EQ(retrato(), antes);
    EXPECT_FALSE(sessao_->DBXConnection.inTransaction());

    mensagens_.clear();
    gravar(t, codigo("0111", 0, "B"));
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
    EXPECT_EQ(registro(11, "classificado_banda_b").toInt(), 1);
    EXPECT_EQ(registro(11, "usuario_class_banda_b").toString(),
              scalar("SELECT upper(session_user)").toString());
}

// Weighing 7 held while band A of 23 is recorded: by another station's run linking it (its claim),
// the run passes over to 8; by the scale writing its weights (its row lock), the run waits for the
// scale and takes 7.
struct PesagemOcupada {
    const char* nome;
    const char* comando;  // what the other holds 7 with, for a moment, then commits
    int pesagem;
};

void PrintTo(const PesagemOcupada& c, std::ostream* os) {
    *os << c.nome;
}

class PesagemOcupadaTest : public GravacaoTest, public ::testing::WithParamInterface<PesagemOcupada> {};

TEST_P(PesagemOcupadaTest, OnlyAnotherRunsClaimIsPassedOver) {
    exec("UPDATE korva_pec.parametros SET valida_classif_final_banda = 0");
    TF_ClassificacaoFinal& t = abrir();
    ler(t, codigo("0123", 0, "A"));
    ASSERT_EQ(t.dados().cds_Registro.state(), data::DataSetState::Edit)
        << mensagens().join(" | ").toStdString();
    OutraEstacao outra(
        database_->settings(), pidTela(),
        {{QString::fromUtf8(GetParam().comando)}, QStringLiteral("CARCACA_PESAGEM"), true, 1500});
    outra.comecar();
    QTest::keyClick(foco(), Qt::Key_F9);
    outra.terminar();
    ASSERT_EQ(outra.falha(), std::string());
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
    EXPECT_EQ(registro(23, "id_carcaca_pesagem").toInt(), GetParam().pesagem);
}

INSTANTIATE_TEST_SUITE_P(
    Donos, PesagemOcupadaTest,
    ::testing::Values(
        PesagemOcupada{
            "another_station_linking_it",
            "SELECT pg_advisory_xact_lock(CAST('KORVA_PEC.CARCACA_PESAGEM' AS regclass)::oid::integer, 7)",
            8},
        PesagemOcupada{"the_scale_writing_its_second_weight",
                       "UPDATE korva_pec.carcaca_pesagem SET peso2 = peso2 + 1 WHERE id_carcaca_pesagem = 7",
                       7}),
    [](const ::testing::TestParamInfo<PesagemOcupada>& caso) { return std::string(caso.param.nome); });

// A weighing is one carcass: band B of 24, read before its band A, does not take weighing 7, whose
// band A is 23's (its band B still free); 23's band B keeps 23's weighing.
TEST_F(GravacaoTest, AWeighingNeverPairsTheHalvesOfTwoCarcasses) {
    exec("UPDATE korva_pec.parametros SET valida_classif_final_banda = 0");
    exec("UPDATE korva_pec.carcaca_pesagem SET peso2 = 120 WHERE id_carcaca_pesagem = 8");
    TF_ClassificacaoFinal& t = abrir();
    for (const char* meia : {"0123A", "0124B", "0123B", "0124A"}) {
        SCOPED_TRACE(meia);
        const QString m = QLatin1String(meia);
        gravar(t, codigo(m.left(4), 0, m.right(1)));
        EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
    }
    EXPECT_EQ(registro(23, "id_carcaca_pesagem").toInt(), 7);
    EXPECT_EQ(registro(24, "id_carcaca_pesagem").toInt(), 8);
    EXPECT_EQ(contar("korva_pec.registro_abate WHERE id_carcaca_pesagem IN (7, 8)"), 2);
}

// A reader that drops the badge's leading zero types 11 characters: the field takes the zero back,
// and the recording records the reading that loaded the record, whichever way it is started.
class ZeroPerdidoTest : public GravacaoTest, public ::testing::WithParamInterface<Entrada> {};

TEST_P(ZeroPerdidoTest, AnElevenCharacterBadgeIsRecorded) {
    exec(
        "UPDATE korva_pec.parametros SET utiliza_desclassificacao_banda = 0, valida_classif_final_banda = 0");
    TF_ClassificacaoFinal& t = abrir(GetParam() == Entrada::ImpressaoAutomatica);
    const QString inteiro = codigo("0112", 0, "");
    const QString lido = inteiro.mid(1);
    ASSERT_EQ(lido.size(), 11);
    t.EditCracha->setFocus();
    QTest::keyClicks(t.EditCracha, lido);
    if (GetParam() != Entrada::TeclaF9) {
        // Enter reads it (and, with automatic printing, records it at once).
        QTest::keyClick(t.EditCracha, Qt::Key_Return);
        if (GetParam() == Entrada::CodigoXF9) {
            EXPECT_EQ(t.EditCracha->text(), inteiro);
            QTest::keyClick(foco(), Qt::Key_F9);
        }
    } else {
        // F9 straight after typing: the recording reads the field as Enter would.
        QTest::keyClick(foco(), Qt::Key_F9);
    }
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
    EXPECT_EQ(registro(12, "classificado").toInt(), 1);
    EXPECT_TRUE(t.EditCracha->text().isEmpty());
}

// TeclaF9: typed and F9 without Enter; CodigoXF9 here: Enter, then F9; ImpressaoAutomatica: Enter
// records.
INSTANTIATE_TEST_SUITE_P(Entradas, ZeroPerdidoTest,
                         ::testing::Values(Entrada::TeclaF9, Entrada::CodigoXF9,
                                           Entrada::ImpressaoAutomatica));

// F9 on a typed badge, without Enter first, loads the record the one way every reading does: the
// age band offered, and recorded, is the animal's own, not the list's first.
TEST_F(GravacaoTest, FNineWithoutEnterRecordsTheAnimalsOwnAgeBand) {
    exec("UPDATE korva_pec.parametros SET valida_classif_final_banda = 0");
    exec(
        "UPDATE korva_pec.registro_abate SET id_idade = 2 WHERE sequencia_abate = 12 AND data_abate = "
        "current_date");
    TF_ClassificacaoFinal& t = abrir();
    t.EditCracha->setFocus();
    QTest::keyClicks(t.EditCracha, codigo("0112", 0, "A"));
    QTest::keyClick(foco(), Qt::Key_F9);
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
    EXPECT_EQ(registro(12, "classificado").toInt(), 1);
    EXPECT_EQ(registro(12, "id_idade").toInt(), 2);
    EXPECT_EQ(contar("korva_pec.historico_anomalia WHERE motivo_desclassificacao = 'I#D.I.A.' AND "
                     "id_registro_abate = (SELECT id_registro_abate FROM korva_pec.registro_abate WHERE "
                     "sequencia_abate = 12 AND data_abate = current_date)"),
              0);
}

// The whole carcass (no per-band classification, no band on the label) keeps each note's band.
TEST_F(GravacaoTest, TheWholeCarcassStoresEachNoteWithItsOwnBand) {
    exec(
        "UPDATE korva_pec.parametros SET utiliza_desclassificacao_banda = 0, valida_classif_final_banda = 0");
    TF_ClassificacaoFinal& t = abrir();
    ler(t, codigo("0112", 0, ""));
    ASSERT_EQ(t.dados().cds_Registro.state(), data::DataSetState::Edit)
        << mensagens().join(" | ").toStdString();
    for (const char* banda : {"A", "B", "AB"}) {
        t.contexto().estado.banda = QLatin1String(banda);
        t.btnAdicionarOcorrencia->click();
    }
    QTest::keyClick(foco(), Qt::Key_F9);
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
    EXPECT_EQ(registro(12, "classificado").toInt(), 1);
    EXPECT_EQ(registro(12, "classificado_banda_b").toInt(), 0);
    EXPECT_EQ(registro(12, "ultima_banda_classificada").toString(), QStringLiteral("AB"));
    EXPECT_EQ(
        scalar("SELECT string_agg(o.banda, ',' ORDER BY o.banda) FROM korva_pec.registro_abate_ocorrencia o "
               "JOIN korva_pec.registro_abate r USING (id_registro_abate) WHERE r.data_abate = current_date "
               "AND r.codigo_empresa = 1 AND r.sequencia_abate = 12")
            .toString(),
        QStringLiteral("A,AB,B"));
}

// A refused attempt is audited when the configuration says 0, and not when it says 1.
class AuditoriaTest : public GravacaoTest, public ::testing::WithParamInterface<int> {};

TEST_P(AuditoriaTest, ARefusedAttemptWritesTheAuditRowOnlyWhenItIsOn) {
    exec(QStringLiteral("UPDATE korva.config_korva SET ativa_log_auditoria = %1").arg(GetParam()));
    TF_ClassificacaoFinal& t = abrir();
    const int antes = contar("korva.log_korva");
    // Per-band classification and no band letter.
    t.EditCracha->setText(codigo("0111", 0, ""));
    QTest::keyClick(foco(), Qt::Key_F9);
    EXPECT_EQ(mensagens(),
              QStringList({QStringLiteral(
                  "É necessário que a ultima posição(13) do código de barras seja A ou B da banda! ")}));
    EXPECT_EQ(contar("korva.log_korva"), antes + (GetParam() == 0 ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(Configuracao, AuditoriaTest, ::testing::Values(0, 1));

// A DIF station marks the half it classifies as classified at the DIF.
TEST_F(GravacaoTest, ADifStationFlagsTheBandItRecords) {
    exec("UPDATE korva_pcp.parametro_balanca SET terminal_dif = 1 WHERE estacao = 'ESTACAOTESTE'");
    exec("UPDATE korva_pec.parametros SET valida_classif_final_banda = 0");
    TF_ClassificacaoFinal& t = abrir();
    gravar(t, codigo("0111", 0, "B"));
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
    EXPECT_EQ(registro(11, "classificado_dif_banda_b").toInt(), 1);
    gravar(t, codigo("0112", 0, "A"));
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
    EXPECT_EQ(registro(12, "classificado_dif").toInt(), 1);
    EXPECT_EQ(registro(12, "classificado_dif_banda_b").toInt(), 0);
}

// Two stations, each with its own session, read the same half before either records it: the
// second to record finds it classified, and the first one's classification stands.
TEST_F(GravacaoTest, TwoStationsReadingTheSameHalfClassifyItOnce) {
    TF_ClassificacaoFinal& primeira = abrir();
    auto sessao2 = std::make_unique<session::TGlobal_Library>();
    sessao2->conectar(session::ConnectionSettingsText::parse(
        QStringLiteral("SERVER NAME=%1\r\nROLE PASSWORD=%2\r\nDEFAULT COMPANY=1\r\n")
            .arg(database_->settings().server, korva::test::testRolePassword())
            .toUtf8()));
    auto segunda = std::make_unique<TF_ClassificacaoFinal>(*sessao2);
    segunda->show();
    ASSERT_TRUE(esperar([&] { return segunda->estado() != TF_ClassificacaoFinal::Estado::Criada; }));
    segunda->CheckBoxEtiqueta->setChecked(false);

    ler(*segunda, codigo("0111", 0, "B"));
    primeira.activateWindow();
    ler(primeira, codigo("0111", 0, "B"));
    ASSERT_EQ(primeira.dados().cds_Registro.state(), data::DataSetState::Edit);
    ASSERT_EQ(segunda->dados().cds_Registro.state(), data::DataSetState::Edit);
    QTest::keyClick(foco(), Qt::Key_F9);
    ASSERT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
    const QString depoisDaPrimeira = retrato();

    segunda->activateWindow();
    segunda->EditCracha->setFocus();
    QTest::keyClick(segunda->EditCracha, Qt::Key_F9);
    EXPECT_EQ(mensagens(), QStringList({QStringLiteral("Crachá inexistente ou Já foi Lido ! "), kCancelada}));
    EXPECT_EQ(retrato(), depoisDaPrimeira);
    segunda->close();
    segunda.reset();
}

}  // namespace
}  // namespace korva::station::test

namespace korva::station::test {
namespace {

// The database ends the station's session and refuses new ones for a while (a restart): the
// 5-second refresh says so once, not at every tick, and once the database is back the next badge
// is recorded without restarting the station.
TEST_F(GravacaoTest, ALostConnectionIsToldOnceAndTheStationComesBackByItself) {
    TF_ClassificacaoFinal& t = abrir();
    data::Connection& estacao = sessao_->DBXConnection;
    const QVariant pid = estacao.execute(QStringLiteral("SELECT pg_backend_pid()")).rows[0][0];
    // The database is switched from another one of the cluster.
    data::Connection admin;
    data::ConnectionSettings s = database_->settings();
    s.server = QStringLiteral("dbname=postgres");
    admin.setSettings(s);
    admin.open();
    auto permitirConexoes = [&](bool sim) {
        admin.execute(QStringLiteral("SELECT set_config('korva.banco', :BANCO, false)"),
                      {{QStringLiteral("BANCO"), database_->name()}});
        admin.execute(QStringLiteral("DO $$ BEGIN EXECUTE format('ALTER DATABASE %I ALLOW_CONNECTIONS ") +
                      (sim ? QStringLiteral("true") : QStringLiteral("false")) +
                      QStringLiteral("', current_setting('korva.banco')); END $$"));
    };
    permitirConexoes(false);
    connection_.execute(QStringLiteral("SELECT pg_terminate_backend(:PID::integer)"),
                        {{QStringLiteral("PID"), pid}});

    t.TimerClassificados->setInterval(50);
    esperar([] { return false; }, 1500);  // some thirty ticks
    EXPECT_EQ(mensagens().size(), 1) << mensagens().join(" | ").toStdString();
    EXPECT_TRUE(estacao.lost());

    permitirConexoes(true);
    t.TimerClassificados->setInterval(5000);
    mensagens_.clear();
    gravar(t, codigo("0111", 0, "B"));
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
    EXPECT_EQ(registro(11, "classificado_banda_b").toInt(), 1);
    EXPECT_FALSE(estacao.lost());
}

}  // namespace
}  // namespace korva::station::test
