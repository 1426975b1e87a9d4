// The TSPRN route on a private cupsd: raw jobs on the default destination, bytes unchanged.
#include "CupsPrivado.h"
#include "LabelFixture.h"

#include "labels/CanalPorta.h"
#include "labels/EnviarParaPorta.h"
#include "labels/ImprimeEtq.h"

#include <QDate>

#include <gtest/gtest.h>

namespace korva::labels::test {
namespace {

// Shares one scheduler among the suite's tests. Its log and job list only grow, so SetUp notes
// where both stand and enviados and trabalhos answer the difference; the tests must therefore run
// one at a time.
class CupsTest : public LabelTest {
  protected:
    static void SetUpTestSuite() { cups_ = new CupsPrivado; }
    static void TearDownTestSuite() {
        delete cups_;
        cups_ = nullptr;
    }
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so nothing is sent without a
        // running scheduler.
        ASSERT_TRUE(cups_->falha().isEmpty())
            << "o cupsd privado não está rodando: " << cups_->falha().toStdString();
        LabelTest::SetUp();
        // Both readings wait for the queue to drain, so a late job of the previous test falls
        // before the mark.
        inicio_ = cups_->trabalhosConcluidos().size();
        trabalhosAntes_ = cups_->quantidadeTrabalhos();
    }
    // The bytes of the jobs this test sent.
    QByteArray enviados() { return cups_->trabalhosConcluidos().mid(inicio_); }
    int trabalhos() { return cups_->quantidadeTrabalhos() - trabalhosAntes_; }

    static CupsPrivado* cups_;
    qsizetype inicio_ = 0;
    int trabalhosAntes_ = 0;
};

CupsPrivado* CupsTest::cups_ = nullptr;

TEST_F(CupsTest, TemplateLabelIsOneJobInUtf8) {
    enviarParaPorta(QString::fromUtf8("^XA^CI28^FDCARCAÇA^FS^XZ"), "TSPRN");
    // The text goes out as UTF-8, with one CR LF added at the end.
    EXPECT_EQ(enviados(), QString::fromUtf8("^XA^CI28^FDCARCAÇA^FS^XZ\r\n").toUtf8());
    EXPECT_EQ(trabalhos(), 1);
}

TEST_F(CupsTest, ChannelSendsTheCodePageAndEndsTheJobOnClose) {
    CanalPorta canal;
    // Both lines belong to the job that abrir starts and fechar ends. In the code page Ê is the
    // single byte CA, where UTF-8 would give two.
    canal.abrir("TSPRN", Codificacao::CodePage);
    canal.escreverLinha(QString::fromUtf8("^FDGÊNERO^FS"));
    canal.escreverLinha("^XZ");
    canal.fechar();
    EXPECT_EQ(enviados(), QByteArray("^FDG\xCANERO^FS\r\n^XZ\r\n"));
    EXPECT_EQ(trabalhos(), 1);
}

TEST_F(CupsTest, FieldListLayoutIsOneJobPerPrinterWithEveryCopy) {
    criarLayoutCampos(
        99990003,
        "SELECT 1::numeric(8,0) AS origem, CAST(:CRACHA AS varchar(10)) AS \"CRACHA\" "
        "WHERE CAST(:EMPRESA AS numeric(5,0)) = 1 AND CAST(:DATA_ABATE AS timestamp(0)) IS NOT NULL",
        {{1, 1, "C", "^XA^FD", nullptr, 6},
         {1, 2, "V", "CRACHA", nullptr, 4},
         {2, 1, "C", "^XZ", nullptr, 3}});
    TImprimeEtqClass motor(connection_);
    motor.IDLayout = 99990003;
    motor.DataAbate = QDate::currentDate().startOfDay();
    motor.QtdeEtiqueta = 2;
    // The query yields only piece 1, so each copy is one row of two lines. Two copies make four
    // lines, all in the single job.
    motor.Config[0] = {0, "TSPRN", "1,2,3", false, false, false};
    motor.imprimirEtiquetas(nullptr, nullptr, "0112", false, 0, {}, {});
    EXPECT_EQ(enviados(), QByteArray("^XA^FD0112\r\n^XZ\r\n^XA^FD0112\r\n^XZ\r\n"));
    EXPECT_EQ(trabalhos(), 1);
}

TEST_F(CupsTest, TemplateLayoutIsOneJobPerLabel) {
    criarLayoutTemplate(
        99990004,
        "SELECT v.o::numeric(8,0) AS origem, v.p::varchar(10) AS \"PECA\" FROM (VALUES (1, 'A'), (3, 'B')) "
        "v(o, p) "
        "WHERE CAST(:CRACHA AS varchar(10)) IS NOT NULL AND CAST(:EMPRESA AS numeric(5,0)) = 1 "
        "AND CAST(:DATA_ABATE AS timestamp(0)) IS NOT NULL ORDER BY 1",
        QString::fromUtf8("^XA^FDPEÇA <<PECA>>^XZ"), QVariant(), QVariant());
    TImprimeEtqClass motor(connection_);
    motor.Estacao = kEstacao;
    motor.IDLayout = 99990004;
    motor.DataAbate = QDate::currentDate().startOfDay();
    // The list names only piece 1, yet the row with origem 3 is expected as well: the piece list
    // does not filter this template layout. Each row becomes a job of its own, hence two.
    motor.Config[0] = {0, "TSPRN", "1", false, false, false};
    motor.imprimirEtiquetas(nullptr, nullptr, "0112", false, 0, {}, {});
    EXPECT_EQ(enviados(), QString::fromUtf8("^XA^FDPEÇA A^XZ\r\n^XA^FDPEÇA B^XZ\r\n").toUtf8());
    EXPECT_EQ(trabalhos(), 2);
}

}  // namespace
}  // namespace korva::labels::test
