// Texts built to break out of their quoting, where the station meets them: the plant's own
// descriptions (species, typification, quality, age band, carcass type, address), which the
// recording looks up again by the text on screen, and what a keyboard reader types into the badge
// field. Each is data to every statement: the half is recorded with the ids of the rows shown,
// the refused badge writes nothing, and no statement of the station's changes because of them.
#include "GravacaoFixture.h"

#include "data/DataSet.h"
#include "forms/DBEdit.h"
#include "station/dados/DadosEstacao.h"

namespace korva::station::test {
namespace {

struct Descricao {
    const char* tabela;
    const char* chave;
    const char* sufixo;
};

// Each table's descriptions get a tail of their own.
const Descricao kDescricoes[] = {
    {"korva_pec.especie_gado", "id_especie_gado", "'); DELETE FROM korva_pec.registro_abate; --"},
    {"korva_pec.tipificacao_gado", "id_tipificacao_gado", "' OR 'a'='a"},
    {"korva_pec.qualidade_carcaca", "id_qualidade_carcaca", "\\'; --"},
    {"korva_pec.idade", "id_idade", "'||'x"},
    {"korva_pec.tipificacao_carcaca", "id_tipificacao_carcaca", "$$;--"},
    {"korva_mat.endereco_almoxarifado", "id_endereco_almoxarifado", "' OR descricao LIKE '%"},
};

class TextoHostilTest : public GravacaoTest {
  protected:
    // Any half may be read next (the band order of the demo is not at stake).
    void SetUp() override {
        GravacaoTest::SetUp();
        exec("UPDATE korva_pec.parametros SET valida_classif_final_banda = 0");
        for (const Descricao& d : kDescricoes)
            connection_.execute(QStringLiteral("UPDATE %1 SET descricao = left(descricao, 15) || :SUFIXO")
                                    .arg(QLatin1String(d.tabela)),
                                {{QStringLiteral("SUFIXO"), QString::fromUtf8(d.sufixo)}});
    }
    // The id of the row whose description is the text (none: null).
    QVariant idPelaDescricao(const Descricao& d, const QString& texto) {
        const data::ResultSet r =
            connection_.execute(QStringLiteral("SELECT %1 FROM %2 WHERE descricao = :TEXTO")
                                    .arg(QLatin1String(d.chave), QLatin1String(d.tabela)),
                                {{QStringLiteral("TEXTO"), texto}});
        return r.rows.size() == 1 ? r.rows[0][0] : QVariant();
    }
    int registros() { return contar(QStringLiteral("korva_pec.registro_abate")); }
};

// The reading keeps the digits and band letters of what was typed: a half is loaded only as the
// badge those name, and reading writes nothing.
TEST_F(TextoHostilTest, ABadgeTypedToBreakOutLoadsOnlyWhatItsDigitsNameAndWritesNothing) {
    const QString antes = retrato();
    const int registrosAntes = registros();
    for (const char* cracha :
         {"0112'; DELETE FROM korva_pec.registro_abate; --", "0113' OR '1'='1", "0114\\'); --",
          "'; UPDATE korva_pec.registro_abate SET classificado = 1; --"}) {
        SCOPED_TRACE(cracha);
        TF_ClassificacaoFinal& t = abrir();  // a screen of its own, no half on it
        ler(t, QString::fromUtf8(cracha));
        EXPECT_EQ(retrato(), antes);
        EXPECT_EQ(registros(), registrosAntes);
        data::ClientDataSet& r = t.dados().cds_Registro;
        if (r.isActive() && !r.isEmpty()) {
            EXPECT_TRUE(QString::fromUtf8(cracha).startsWith(QStringLiteral("%1").arg(
                100 + r.fieldByName(QStringLiteral("SEQUENCIA_ABATE")).asInteger(), 4, 10, QLatin1Char('0'))))
                << r.fieldByName(QStringLiteral("SEQUENCIA_ABATE")).asInteger();
        }
        fecharTela();
    }
}

TEST_F(TextoHostilTest, DescriptionsBuiltToBreakOutAreLookedUpAsTheirRows) {
    TF_ClassificacaoFinal& t = abrir();
    const int antes = registros();
    ler(t, codigo("0112", 0, "A"));
    ASSERT_EQ(t.dados().cds_Registro.state(), data::DataSetState::Edit)
        << mensagens().join(" | ").toStdString();
    digitar(QStringLiteral("XF111"));  // the first rail, by its id
    enter();
    const QString endereco = t.DBEditEnderecamento->text();
    ASSERT_TRUE(endereco.endsWith(QString::fromUtf8(kDescricoes[5].sufixo))) << endereco.toStdString();
    mensagens_.clear();
    QTest::keyClick(foco(), Qt::Key_F9);
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();

    EXPECT_EQ(registro(12, "classificado").toInt(), 1);
    EXPECT_EQ(registros(), antes);
    const struct {
        const char* coluna;
        const Descricao& descricao;
        QString texto;
    } gravados[] = {
        {"id_especie", kDescricoes[0], t.DBEditEspecie->text()},
        {"id_tipificacao", kDescricoes[1], t.DBEditTipificacao->text()},
        {"id_qualidade", kDescricoes[2], t.DBEditQualidade->text()},
        {"id_endereco_almoxarifado", kDescricoes[5], endereco},
    };
    for (const auto& g : gravados) {
        SCOPED_TRACE(g.coluna);
        ASSERT_TRUE(g.texto.endsWith(QString::fromUtf8(g.descricao.sufixo))) << g.texto.toStdString();
        const QVariant id = idPelaDescricao(g.descricao, g.texto);
        ASSERT_FALSE(id.isNull());
        EXPECT_EQ(registro(12, QString::fromLatin1(g.coluna)).toString(), id.toString());
    }
}

}  // namespace
}  // namespace korva::station::test
