// Storage addressing on the demo plant: the addresses offered, the chamber panel, and the three
// address checks a recording runs (blocked, storage type and free positions, mixing of products),
// each refusing with its message and writing nothing.
#include "GravacaoFixture.h"
#include "OutraEstacao.h"

#include "data/DataSet.h"
#include "forms/DBEdit.h"
#include "forms/DBLookupComboBox.h"
#include "station/dados/DadosEstacao.h"

#include <QApplication>
#include <QTest>

#include <vector>

namespace korva::station::test {
namespace {

class EnderecamentoTest : public GravacaoTest {
  protected:
    // Any half may be read next: the band order of the demo (band B of 11 first) is not at stake.
    void SetUp() override {
        GravacaoTest::SetUp();
        exec("UPDATE korva_pec.parametros SET valida_classif_final_banda = 0");
    }
    // The descriptions the address list offers, in its order (the current row stays).
    QStringList enderecos(TF_ClassificacaoFinal& t) {
        QStringList lista;
        data::ClientDataSet& e = t.dados().cds_Endereco;
        const int coluna = e.fieldIndex(QStringLiteral("DESCRICAO"));
        for (int linha = 0; linha < e.recordCount(); ++linha)
            lista << data::valueText(e.valueAt(linha, coluna));
        return lista;
    }
};

// The half read, the address chosen by code, F9: refused with the check's message, nothing written
// and the half still on screen for another address.
struct RecusaEndereco {
    const char* nome;
    const char* preparo;  // before the screen opens (";;" between statements)
    const char* depois;   // once the address is chosen
    int sequencia;
    const char* banda;
    const char* endereco;
    const char* mensagem;
};

void PrintTo(const RecusaEndereco& r, std::ostream* os) {
    *os << r.nome;
}

class RecusaEnderecoTest : public EnderecamentoTest, public ::testing::WithParamInterface<RecusaEndereco> {};

TEST_P(RecusaEnderecoTest, TheCheckRefusesWithItsMessageAndNothingIsWritten) {
    const RecusaEndereco& caso = GetParam();
    preparar(caso.preparo);
    TF_ClassificacaoFinal& t = abrir();
    ler(t, codigo(QStringLiteral("01%1").arg(caso.sequencia), 0, QLatin1String(caso.banda)));
    ASSERT_EQ(t.dados().cds_Registro.state(), data::DataSetState::Edit)
        << mensagens().join(" | ").toStdString();
    escolherEndereco(QString::fromUtf8(caso.endereco));
    ASSERT_EQ(t.DBEditEnderecamento->text(), QString::fromUtf8(caso.endereco));
    preparar(caso.depois);
    const QString antes = retrato();
    mensagens_.clear();
    QTest::keyClick(foco(), Qt::Key_F9);
    EXPECT_EQ(mensagens(), QStringList{QString::fromUtf8(caso.mensagem)});
    EXPECT_EQ(retrato(), antes);
    EXPECT_FALSE(sessao_->DBXConnection.inTransaction());
    EXPECT_EQ(t.dados().cds_Registro.state(), data::DataSetState::Edit);
}

INSTANTIATE_TEST_SUITE_P(
    Enderecos, RecusaEnderecoTest,
    ::testing::Values(
        RecusaEndereco{"blocked", "", "", 12, "A", "C01 TRILHO 03",
                       "Endereço não pode ser utilizado porque ele está bloqueado \n"
                       "pelo Motivo: \"MANUTENÇÃO DO TRILHO\" !"},
        // The latest block entry names the reason.
        RecusaEndereco{"blocked_again_for_another_reason",
                       "INSERT INTO korva_mat.historico_bloqueio_endereco (id_historico_bloqueio_endereco, "
                       "id_endereco_almoxarifado, tipo, data, usuario, id_motivo_bloqueio_endereco) VALUES "
                       "(2, 3, 'B', current_date + time '05:00', 'SUPERVISOR', 2)",
                       "", 12, "A", "C01 TRILHO 03",
                       "Endereço não pode ser utilizado porque ele está bloqueado \n"
                       "pelo Motivo: \"HIGIENIZAÇÃO\" !"},
        RecusaEndereco{"pallets", "", "", 12, "A", "C02 PALETE 01",
                       "Não é permitido endereçar Peças em Endereços configurados\n"
                       " para Armazenar Pallets! Por favor, verifique!"},
        // Both halves of 7 there make one piece (in per-band mode one half alone counts as none).
        RecusaEndereco{
            "single_taken",
            "UPDATE korva_pec.registro_abate SET id_endereco_almoxarifado = 4, "
            "id_endereco_almoxarifado_b = 4 WHERE data_abate = current_date AND sequencia_abate = 7",
            "", 12, "A", "C01 POSICAO 01",
            "Operação não permitida! O Endereço \"C01 POSICAO 01\" é do tipo Único e já existe um "
            "Peças endereçado!"},
        RecusaEndereco{"single_allocated", "", "", 12, "A", "C02 POSICAO 01",
                       "Operação não permitida! Endereço já alocado!"},
        // Both halves of 9 and 10, not weighed: two pieces on two positions.
        RecusaEndereco{
            "collective_full", "", "", 12, "A", "C01 TRILHO 04",
            "Operação não permitida! O Endereço \"C01 TRILHO 04\" é do tipo Coletivo com Capacidade "
            "para 2 Peças, e já existem 2 Peças endereçadas!"},
        // With weighings the pieces count by their stock positions not released: today's 1-6 on rail
        // 1 (yesterday's, there too, left for exit).
        RecusaEndereco{
            "collective_full_by_stock_positions",
            "UPDATE korva_pec.parametros SET modo_classificacao_final = 1;;"
            "UPDATE korva_mat.endereco_almoxarifado SET numero_posicoes = 6 WHERE id_endereco_almoxarifado = "
            "1",
            "", 12, "A", "C01 TRILHO 01",
            "Operação não permitida! O Endereço \"C01 TRILHO 01\" é do tipo Coletivo com Capacidade "
            "para 6 Peças, e já existem 6 Peças endereçadas!"},
        // The address went inactive after the list was loaded.
        RecusaEndereco{
            "gone_inactive", "",
            "UPDATE korva_mat.endereco_almoxarifado SET ativo = 0 WHERE descricao = 'C02 TRILHO 01'", 12, "A",
            "C02 TRILHO 01", "Operação não permitida! Endereço não localizado ou não disponível!"},
        // A female (product 1002) where males of product 1001 hang, mixing not allowed.
        RecusaEndereco{
            "another_product", "", "", 23, "A", "C01 TRILHO 02",
            "Já existem 3 Peças do Produto 1001 - CARCAÇA BOVINA MACHO RESFRIADA\n"
            "  endereçadas neste endereço, e não é permitido misturar Produtos! Por favor, verifique!"},
        // Band B of a female weighed on band A only, her band B hanging on rail C02 TRILHO 01
        // (taken as one product only here) while her band A is elsewhere: she counts where band B is.
        RecusaEndereco{
            "half_waiting_for_the_scale",
            "UPDATE korva_mat.endereco_almoxarifado SET permite_misturar_produtos = 0 "
            "WHERE descricao = 'C02 TRILHO 01';;"
            "INSERT INTO korva_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, peso1, peso2, "
            "id_especie_gado, id_endereco_almoxarifado, id_endereco_almoxarifado_b) "
            "VALUES (901, 2, 250.5, NULL, 4, 7, 6);;"
            "UPDATE korva_pec.registro_abate SET id_carcaca_pesagem = 901 "
            "WHERE data_abate = current_date AND sequencia_abate = 10",
            "", 12, "A", "C02 TRILHO 01",
            "Já existem 1 Peças do Produto 1002 - CARCAÇA BOVINA FÊMEA RESFRIADA\n"
            "  endereçadas neste endereço, e não é permitido misturar Produtos! Por favor, verifique!"},
        // Refused wherever it goes, mixing allowed or not.
        RecusaEndereco{
            "species_without_product",
            "UPDATE korva_pec.especie_gado SET sequencial_produto = NULL WHERE id_especie_gado IN (1, 2)", "",
            11, "B", "C01 TRILHO 01",
            "Produto não parametrizado na Espécie de Gado 1 - BOI CASTRADO\n! Por favor, verifique!"}),
    [](const ::testing::TestParamInfo<RecusaEndereco>& caso) { return std::string(caso.param.nome); });

// Accepted where a check could wrongly refuse.
struct AceitaEndereco {
    const char* nome;
    const char* preparo;
    int sequencia;
    const char* banda;
    const char* endereco;
};

void PrintTo(const AceitaEndereco& a, std::ostream* os) {
    *os << a.nome;
}

class AceitaEnderecoTest : public EnderecamentoTest, public ::testing::WithParamInterface<AceitaEndereco> {};

TEST_P(AceitaEnderecoTest, TheHalfIsStoredThere) {
    const AceitaEndereco& caso = GetParam();
    preparar(caso.preparo);
    TF_ClassificacaoFinal& t = abrir();
    ler(t, codigo(QStringLiteral("01%1").arg(caso.sequencia), 0, QLatin1String(caso.banda)));
    escolherEndereco(QString::fromUtf8(caso.endereco));
    ASSERT_EQ(t.DBEditEnderecamento->text(), QString::fromUtf8(caso.endereco));
    QTest::keyClick(foco(), Qt::Key_F9);
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
    const bool bandaB = QLatin1String(caso.banda) == QLatin1String("B");
    EXPECT_EQ(scalar(QStringLiteral("SELECT e.descricao FROM korva_pec.registro_abate r JOIN "
                                    "korva_mat.endereco_almoxarifado e ON e.id_endereco_almoxarifado = r.%1 "
                                    "WHERE r.data_abate = current_date AND r.codigo_empresa = 1 AND "
                                    "r.sequencia_abate = %2")
                         .arg(bandaB ? "id_endereco_almoxarifado_b" : "id_endereco_almoxarifado")
                         .arg(caso.sequencia))
                  .toString(),
              QString::fromUtf8(caso.endereco));
}

INSTANTIATE_TEST_SUITE_P(
    Enderecos, AceitaEnderecoTest,
    ::testing::Values(
        // Blocked, but no block entry to say why.
        AceitaEndereco{
            "blocked_without_history",
            "UPDATE korva_mat.endereco_almoxarifado SET situacao = 'B' WHERE descricao = 'C02 TRILHO 01'", 12,
            "A", "C02 TRILHO 01"},
        // A block history on an address that is no longer blocked.
        AceitaEndereco{
            "history_of_an_unblocked_address",
            "UPDATE korva_mat.endereco_almoxarifado SET situacao = 'L' WHERE descricao = 'C01 TRILHO 03'", 12,
            "A", "C01 TRILHO 03"},
        // One position free: two pieces on three positions.
        AceitaEndereco{"collective_with_a_free_position",
                       "UPDATE korva_mat.endereco_almoxarifado SET numero_posicoes = 3 WHERE descricao = "
                       "'C01 TRILHO 04'",
                       12, "A", "C01 TRILHO 04"},
        // Three halves are one piece (the half piece does not count).
        AceitaEndereco{"three_halves_are_one_piece",
                       "UPDATE korva_pec.registro_abate SET id_endereco_almoxarifado_b = 1 "
                       "WHERE data_abate = current_date AND sequencia_abate = 10",
                       12, "A", "C01 TRILHO 04"},
        // The same product where mixing is not allowed.
        AceitaEndereco{"same_product_no_mixing", "", 12, "A", "C01 TRILHO 02"},
        AceitaEndereco{"band_b_same_product_no_mixing", "", 11, "B", "C01 TRILHO 02"}),
    [](const ::testing::TestParamInfo<AceitaEndereco>& caso) { return std::string(caso.param.nome); });

// Chamber 3 was not released after yesterday: none of its addresses is offered.
struct AberturaCamara {
    const char* nome;
    const char* historico;  // chamber 3's opening entries, replacing the demo's
    bool oferecida;
};

void PrintTo(const AberturaCamara& a, std::ostream* os) {
    *os << a.nome;
}

class AberturaCamaraTest : public EnderecamentoTest, public ::testing::WithParamInterface<AberturaCamara> {};

TEST_P(AberturaCamaraTest, TheChamberIsOfferedOnlyWhenOpenForStoring) {
    exec("DELETE FROM korva_pec.historico_abertura_camara WHERE id_camara = 3");
    preparar(GetParam().historico);
    TF_ClassificacaoFinal& t = abrir();
    EXPECT_EQ(enderecos(t).contains(QStringLiteral("C03 TRILHO 01")), GetParam().oferecida)
        << enderecos(t).join(", ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Enderecos, AberturaCamaraTest,
    ::testing::Values(
        AberturaCamara{"no_opening_at_all", "", true},
        AberturaCamara{"released_after_yesterday",
                       "INSERT INTO korva_pec.historico_abertura_camara VALUES (3, 3, current_date - 1, 1)",
                       true},
        AberturaCamara{"not_released_after_yesterday",
                       "INSERT INTO korva_pec.historico_abertura_camara VALUES (3, 3, current_date - 1, 0)",
                       false},
        // Only today's entry: it does not count for today.
        AberturaCamara{"only_today_not_released",
                       "INSERT INTO korva_pec.historico_abertura_camara VALUES (3, 3, current_date, 0)",
                       true},
        // The latest entry of another date decides.
        AberturaCamara{"released_before_then_not",
                       "INSERT INTO korva_pec.historico_abertura_camara VALUES (3, 3, current_date - 3, 1);;"
                       "INSERT INTO korva_pec.historico_abertura_camara VALUES (4, 3, current_date - 2, 0)",
                       false}),
    [](const ::testing::TestParamInfo<AberturaCamara>& caso) { return std::string(caso.param.nome); });

TEST_F(EnderecamentoTest, TheListOffersActiveAddressesInFillingOrderAndFirstIsChosen) {
    TF_ClassificacaoFinal& t = abrir();
    const QStringList lista = enderecos(t);
    EXPECT_EQ(lista.first(), QStringLiteral("C01 TRILHO 01"));
    EXPECT_FALSE(lista.contains(QStringLiteral("C02 TRILHO 03")));  // inactive
    EXPECT_LT(lista.indexOf(QStringLiteral("C01 TRILHO 04")), lista.indexOf(QStringLiteral("C02 TRILHO 01")));
    ler(t, codigo("0112", 0, "A"));
    QTest::keyClick(foco(), Qt::Key_F11);
    EXPECT_EQ(t.DBEditEnderecamento->text(), QStringLiteral("C01 TRILHO 01"));
    EXPECT_EQ(t.DBEditCamara->text(), QStringLiteral("1 - RESFRIAMENTO 01"));
}

// Per-band mode: three halves in a chamber are one and a half carcasses on the panel.
TEST_F(EnderecamentoTest, TheChamberPanelCountsTwoHalvesAsOneCarcass) {
    exec(
        "UPDATE korva_pec.registro_abate SET id_endereco_almoxarifado = 6, id_endereco_almoxarifado_b = NULL "
        "WHERE data_abate = current_date AND sequencia_abate = 7");
    exec(
        "UPDATE korva_pec.registro_abate SET id_endereco_almoxarifado = 7, id_endereco_almoxarifado_b = 7 "
        "WHERE data_abate = current_date AND sequencia_abate = 8");
    TF_ClassificacaoFinal& t = abrir();
    ler(t, codigo("0112", 0, "A"));
    escolherEndereco(QStringLiteral("C02 TRILHO 01"));
    data::ClientDataSet& camara = t.dados().CDS_Camara;
    EXPECT_EQ(camara.fieldByName(QStringLiteral("ENDERECADO")).asFloat(), 1.5);
    EXPECT_EQ(camara.fieldByName(QStringLiteral("RESTANTE")).asFloat(), 58.5);
    EXPECT_EQ(camara.fieldByName(QStringLiteral("CAPACIDADE")).asFloat(), 60);
    EXPECT_EQ(t.DBEditCamara->text(), QStringLiteral("2 - RESFRIAMENTO 02"));
    // The panel shows them as a Portuguese screen does: the decimal comma.
    EXPECT_EQ(t.DBEditEnderecado->text(), QStringLiteral("1,5"));
    EXPECT_EQ(t.DBEditRestante->text(), QStringLiteral("58,5"));
    EXPECT_EQ(t.DBEditCapacidade->text(), QStringLiteral("60"));
}

// The address drop-down closing, an address chosen or not: the chamber panel is read again and,
// with automatic printing and manual typing on, the badge field takes the focus.
TEST_F(EnderecamentoTest, ClosingTheAddressDropDownReadsTheChamberAndGoesBackToTheBadge) {
    struct Caso {
        const char* nome;
        std::vector<Qt::Key> teclas;
        int linha;  // of the address list chosen at the end
    };
    const Caso casos[] = {
        {"closed with Escape, nothing chosen", {Qt::Key_Escape}, 0},
        {"the second address chosen", {Qt::Key_Down, Qt::Key_Return}, 1},
    };
    TF_ClassificacaoFinal& t = abrir(true);
    t.CheckBoxManual->setChecked(true);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        t.activateWindow();
        t.EditCracha->setFocus();
        ASSERT_TRUE(esperar([&] { return t.EditCracha->hasFocus(); }));
        QTest::keyClick(foco(), Qt::Key_F11);
        ASSERT_TRUE(t.DBLookupComboBox5->hasFocus());
        const QString esperado = enderecos(t).value(caso.linha);
        t.dados().CDS_Camara.close();
        t.DBLookupComboBox5->showPopup();
        ASSERT_TRUE(esperar([] { return QApplication::activePopupWidget() != nullptr; }));
        QWidget* popup = QApplication::activePopupWidget();
        for (Qt::Key tecla : caso.teclas)
            QTest::keyClick(popup->focusWidget() ? popup->focusWidget() : popup, tecla);
        EXPECT_TRUE(esperar([&] { return t.dados().CDS_Camara.isActive(); }));
        // The window's own focus (the desktop hands the activation back after the drop-down).
        EXPECT_TRUE(esperar([&] { return t.focusWidget() == t.EditCracha; }));
        EXPECT_EQ(t.DBEditEnderecamento->text(), esperado);
        EXPECT_EQ(t.dados().CDS_Camara.fieldByName(QStringLiteral("CAMARA")).asString(),
                  t.DBEditCamara->text());
        EXPECT_FALSE(t.DBEditCamara->text().isEmpty());
    }
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
}

// Two stations storing halves on the last position of a rail at once. C01 TRILHO 04 gets three
// positions and holds five halves (9, 10 and band B of 13: two pieces and a half), so one more
// half fills it; the screen records band A of 12 there while the other station's run is under way.
class UltimaPosicaoTest : public EnderecamentoTest {
  protected:
    void SetUp() override {
        EnderecamentoTest::SetUp();
        exec(
            "UPDATE korva_mat.endereco_almoxarifado SET numero_posicoes = 3, permite_misturar_produtos = 1 "
            "WHERE descricao = 'C01 TRILHO 04'");
        exec(
            "UPDATE korva_pec.registro_abate SET classificado_banda_b = 1, id_endereco_almoxarifado_b = 11 "
            "WHERE codigo_empresa = 1 AND data_abate = current_date AND sequencia_abate = 13");
        ASSERT_EQ(metadesNoTrilho(), 5);
    }
    int metadesNoTrilho() {
        return scalar(
                   "SELECT sum(CASE WHEN classificado = 1 AND id_endereco_almoxarifado = 11 "
                   "                THEN 1 ELSE 0 END + "
                   "           CASE WHEN classificado_banda_b = 1 AND id_endereco_almoxarifado_b = 11 "
                   "                THEN 1 ELSE 0 END) "
                   "  FROM korva_pec.registro_abate")
            .toInt();
    }
    // Band A of 12 read and C01 TRILHO 04 chosen; the other station's run is started, then F9.
    void gravarDuranteAOutra(TF_ClassificacaoFinal& t, OutraEstacao& outra) {
        ler(t, codigo("0112", 0, "A"));
        ASSERT_EQ(t.dados().cds_Registro.state(), data::DataSetState::Edit)
            << mensagens().join(" | ").toStdString();
        escolherEndereco(QStringLiteral("C01 TRILHO 04"));
        ASSERT_EQ(t.DBEditEnderecamento->text(), QStringLiteral("C01 TRILHO 04"));
        outra.comecar();
        mensagens_.clear();
        QTest::keyClick(foco(), Qt::Key_F9);
        outra.terminar();
        ASSERT_EQ(outra.falha(), std::string());
        EXPECT_FALSE(sessao_->DBXConnection.inTransaction());
    }
    // Another station's run storing band A of 14 on C01 TRILHO 04: the address locked, its half
    // stored.
    OutraEstacao::Roteiro noTrilho(bool gravar, int segurarMs) {
        return {{QStringLiteral("SELECT pg_advisory_xact_lock("
                                "'korva_mat.endereco_almoxarifado'::regclass::oid::integer, 11)"),
                 QStringLiteral("UPDATE korva_pec.registro_abate SET classificado = 1, "
                                "id_endereco_almoxarifado = 11, usuario_classificacao = 'OUTRA' "
                                "WHERE codigo_empresa = 1 AND data_abate = current_date "
                                "AND sequencia_abate = 14")},
                QStringLiteral("pg_try_advisory_xact_lock"),
                gravar,
                segurarMs};
    }
};

// The screen waits for the other run to end, counts its half, and refuses with the full rail's
// message. Without the wait both would count the rail as not full and it would hold seven
// halves on three positions.
TEST_F(UltimaPosicaoTest, TheSecondRunWaitsForTheFirstAndFindsTheRailFull) {
    TF_ClassificacaoFinal& t = abrir();
    OutraEstacao outra(database_->settings(), pidTela(), noTrilho(true, 0));
    ASSERT_NO_FATAL_FAILURE(gravarDuranteAOutra(t, outra));
    EXPECT_TRUE(outra.esperada()) << "a gravação da tela não esperou pelo trilho";
    EXPECT_EQ(mensagens(),
              (QStringList{QStringLiteral("Operação não permitida! O Endereço \"C01 TRILHO 04\" é do "
                                          "tipo Coletivo com Capacidade para 3 Peças, e já existem 3 "
                                          "Peças endereçadas!"),
                           QStringLiteral("Operação cancelada.")}));
    EXPECT_EQ(registro(12, "classificado").toInt(), 0);
    EXPECT_EQ(registro(14, "usuario_classificacao").toString(), QStringLiteral("OUTRA"));
    EXPECT_EQ(metadesNoTrilho(), 6);

    // Read again, the half goes to another rail.
    ler(t, codigo("0112", 0, "A"));
    escolherEndereco(QStringLiteral("C01 TRILHO 01"));
    mensagens_.clear();
    QTest::keyClick(foco(), Qt::Key_F9);
    EXPECT_EQ(registro(12, "classificado").toInt(), 1) << mensagens().join(" | ").toStdString();
    EXPECT_EQ(registro(12, "id_endereco_almoxarifado").toInt(), 1);
}

// A run that holds the rail for long (its operator answering a question inside it) does not
// freeze the screen: after its wait the screen says so and writes nothing; once the other run
// has given the rail up, the half read again is stored there.
TEST_F(UltimaPosicaoTest, ARailHeldForLongIsToldAndTheHalfIsRecordedOnceItIsFree) {
    escreverConf(QByteArrayLiteral("[esperas]\noutra_estacao_ms = 500\n"));  // "long" is past it
    TF_ClassificacaoFinal& t = abrir();
    const QString antes = retrato();
    OutraEstacao outra(database_->settings(), pidTela(), noTrilho(false, 3000));
    ASSERT_NO_FATAL_FAILURE(gravarDuranteAOutra(t, outra));
    EXPECT_TRUE(outra.esperada());
    EXPECT_EQ(
        mensagens(),
        (QStringList{
            QStringLiteral("O Endereço \"C01 TRILHO 04\" está em uso por outra estação! Grave novamente."),
            QStringLiteral("Operação cancelada.")}));
    EXPECT_EQ(retrato(), antes);

    ler(t, codigo("0112", 0, "A"));
    escolherEndereco(QStringLiteral("C01 TRILHO 04"));
    mensagens_.clear();
    QTest::keyClick(foco(), Qt::Key_F9);
    EXPECT_EQ(mensagens(), QStringList());
    EXPECT_EQ(registro(12, "classificado").toInt(), 1);
    EXPECT_EQ(registro(12, "id_endereco_almoxarifado").toInt(), 11);
    EXPECT_EQ(metadesNoTrilho(), 6);
}

}  // namespace
}  // namespace korva::station::test
