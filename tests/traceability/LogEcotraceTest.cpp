// Rows of the integration log as the database stores them.

#include "EcoTraceFixture.h"
#include "traceability/LogEcotrace.h"
#include "traceability/VinculoBanco.h"

#include <QRegularExpression>

namespace korva::traceability::test {
namespace {

using LogEcotraceDbTest = EcoTraceTest;

TEST_F(LogEcotraceDbTest, WritesTheRowWithTheResourceIdTimeAndAnswer) {
    VinculoBanco v;
    v.setConexao(&connection_);
    ContextoLog ctx;
    // This id comes back in two columns of the row, idRecurso and chave.
    ctx.idIntegracao = 4;
    ctx.identificador = QString::fromUtf8("Lote 3187 - Banda 1 e 2 - Sequência 12");
    GravaLogEcotrace(v, ctx, R"({"in_peso":"245.30"})", R"({"msg":"ok","success":true})");
    // An answer that is not JSON still gives a row: it counts as a failure, retorno stays null and
    // the raw text becomes the message.
    GravaLogEcotrace(v, ctx, "envio", "<html>Bad gateway</html>");
    GravaLogEcotrace(v, ctx, "envio", " \r\n");  // blank: no row

    const auto l = logs();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].idRecurso, 4);
    EXPECT_EQ(l[0].chave, 4);
    // The time is stored as text with two spaces between date and time, and the pattern is
    // anchored at both ends.
    EXPECT_TRUE(
        QRegularExpression(R"(^\d\d/\d\d/\d{4}  \d\d:\d\d:\d\d$)").match(l[0].dataHoraTexto).hasMatch())
        << l[0].dataHoraTexto.toStdString();
    EXPECT_EQ(l[0].identificador, ctx.identificador);
    EXPECT_EQ(l[0].situacao, "Executada");
    EXPECT_EQ(l[0].envio, R"({"in_peso":"245.30"})");
    EXPECT_EQ(l[0].retorno.toString(), R"({"msg":"ok","success":true})");
    EXPECT_EQ(l[0].mensagem, "ok");
    EXPECT_EQ(l[1].situacao, QString::fromUtf8("Falha na Execução"));
    EXPECT_TRUE(l[1].retorno.isNull());
    EXPECT_EQ(l[1].mensagem, "<html>Bad gateway</html>");
    // the routine also converted the time text
    EXPECT_EQ(scalar("SELECT count(*) FROM korva_mat.integracao_log WHERE datahora IS NOT NULL").toInt(), 2);
}

TEST_F(LogEcotraceDbTest, NamedBindingWritesThroughItsOwnConnection) {
    VinculoBanco v;
    // Only a name is given and no connection, so the write can't go through the fixture's
    // connection_.
    v.setNomeBanco(database_->settings().server);
    ContextoLog ctx;
    ctx.isDBX = false;
    GravaLogEcotrace(v, ctx, "a", R"({"success":false,"error":"E"})");
    GravaLogEcotrace(v, ctx, "b", R"({"success":true})");  // neither msg nor error: no row
    const auto l = logs();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].mensagem, "E");

    VinculoBanco semVinculo;
    // With neither a connection nor a name the call returns without writing or throwing, and the
    // count stays at one.
    GravaLogEcotrace(semVinculo, ctx, "c", R"({"success":false,"error":"E"})");
    EXPECT_EQ(logs().size(), 1u);
}

TEST_F(LogEcotraceDbTest, FailingRowNeitherRaisesNorSpoilsTheCallersTransaction) {
    // The constraint makes the database refuse rows for successful answers only, so of the two
    // calls below the first fails and the second can be stored.
    exec("ALTER TABLE korva_mat.integracao_log ADD CONSTRAINT so_falhas CHECK (situacao <> 'Executada')");
    VinculoBanco v;
    v.setConexao(&connection_);
    // The caller's transaction is open on the same connection the log writes through. If the
    // refused insert left it aborted, the second row and the SELECT would fail as well.
    data::Transaction t(connection_);
    GravaLogEcotrace(v, ContextoLog{}, "a", R"({"msg":"ok","success":true})");
    GravaLogEcotrace(v, ContextoLog{}, "b", R"({"msg":"recusado","success":false})");
    EXPECT_EQ(scalar("SELECT 1").toInt(), 1);  // the transaction is still usable
    t.commit();
    // Read after the commit: the row written after the failure has survived, and the refused one
    // left no trace.
    const auto l = logs();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].mensagem, "recusado");
}

}  // namespace
}  // namespace korva::traceability::test
