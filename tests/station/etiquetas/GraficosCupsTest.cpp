// "Carregar GRF" through the default printer's print job on a private cupsd: TSPRN, and PRN,
// which for graphics is the print job too (labels open PRN as a device).
#include "EstacaoFixture.h"

#include "labels/CupsPrivado.h"

#include "data/ClientDataSet.h"
#include "session/ClausulaIn.h"
#include "station/etiquetas/ImpressaoGRF7Enviar.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QToolButton>

namespace korva::station::test {
namespace {

// The accented letters make a change of encoding on the way to the printer visible in the bytes.
// The text must hold no single quote, because SetUp pastes it into an SQL literal.
const QString kConteudo = QStringLiteral("~DGR:SELO.GRF,2,1,F0F0^XA^FDINSPEÇÃO^FS^XZ");

// One cupsd serves the whole suite and its output and job count keep growing, so a test compares
// only against the values noted in its own SetUp.
class GraficosCupsTest : public EstacaoTest, public ::testing::WithParamInterface<const char*> {
  protected:
    static void SetUpTestSuite() { cups_ = new labels::test::CupsPrivado; }
    static void TearDownTestSuite() {
        delete cups_;
        cups_ = nullptr;
    }
    void SetUp() override {
        // A fatal failure here ends SetUp and keeps the test body from running without a print
        // server.
        ASSERT_TRUE(cups_->falha().isEmpty())
            << "o cupsd privado não está rodando: " << cups_->falha().toStdString();
        EstacaoTest::SetUp();
        // Length of what earlier tests printed; mid(inicio_) later leaves the bytes of this test
        // alone.
        inicio_ = cups_->trabalhosConcluidos().size();
        trabalhosAntes_ = cups_->quantidadeTrabalhos();
        exec(QStringLiteral(
            "INSERT INTO korva_pcp.pacote_grf (id_pacote_grf, descricao) VALUES (40, 'SELO INSPEÇÃO')"));
        exec(QStringLiteral(
                 "INSERT INTO korva_pcp.arquivos_grf (id_arquivos_grf, id_pacote_grf, nome_arquivo, "
                 "arquivo) VALUES (401, 40, 'SELO.GRF', '%1')")
                 .arg(kConteudo));
    }

    static labels::test::CupsPrivado* cups_;
    qsizetype inicio_ = 0;
    int trabalhosAntes_ = 0;
};

labels::test::CupsPrivado* GraficosCupsTest::cups_ = nullptr;

TEST_P(GraficosCupsTest, OneJobPerFileWithTheTextUnchanged) {
    const QString porta = QString::fromLatin1(GetParam());
    // PRN as a device would be this file: it must stay untouched.
    const QString portas = dir_.filePath(QStringLiteral("portas.ini"));
    // Nothing creates lp0 here, so finding it after the send would mean the port was opened as a
    // device.
    const QString dispositivo = dir_.filePath(QStringLiteral("lp0"));
    QFile ini(portas);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("LPT1=" + QFile::encodeName(dispositivo) + "\nPRN=" + QFile::encodeName(dispositivo) + "\n");
    ini.close();
    qputenv("KORVA_PORTAS", QFile::encodeName(portas));

    // Key 1 is emptied first so that package 40 is the only one abrirArquivos() finds; the files
    // must be loaded and the port set before the click.
    session::ApagaClausulaIn(sessao_->DBXConnection, 1);
    session::GravaClausulaIn(sessao_->DBXConnection, 1, 40);
    TF_ImpressaoGRF7_Enviar envio(sessao_->DBXConnection);
    envio.abrirArquivos();
    envio.sPorta = porta;
    envio.show();
    envio.B_Enviar->click();

    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Procedimento de Envio concluído!")});
    EXPECT_EQ(envio.mmLog->toPlainText(), QStringLiteral("SUCESSO: Arquivo SELO.GRF OK!"));
    EXPECT_EQ(cups_->trabalhosConcluidos().mid(inicio_), kConteudo.toUtf8());
    // The bytes alone would not show an extra empty job, hence the count as well.
    EXPECT_EQ(cups_->quantidadeTrabalhos() - trabalhosAntes_, 1);
    EXPECT_FALSE(QFile::exists(dispositivo));
    // The log keeps the port name as the operator chose it, for example SELO.GRF@TSPRN.
    EXPECT_EQ(scalar(QStringLiteral("SELECT nome_arquivo || '@' || porta_impressao "
                                    "FROM korva_pcp.arquivos_grf_impressao"))
                  .toString(),
              QStringLiteral("SELO.GRF@") + porta);
}

// The parameter doubles as the test's name, so a new value may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(TrabalhoDeImpressao, GraficosCupsTest, ::testing::Values("TSPRN", "PRN"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

}  // namespace
}  // namespace korva::station::test
