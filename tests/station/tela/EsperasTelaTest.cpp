// The screen takes its waits from korva.conf when it opens: today's values when nothing is set,
// the file's otherwise; the message box's auto-close is the notice wait.
#include "EstacaoFixture.h"

#include "forms/ControleMensagem.h"
#include "forms/Mensagem7.h"  // before the controller, whose inline members need it whole
#include "station/contexto/Contexto.h"
#include "station/tela/ClassificacaoFinal.h"

namespace korva::station::test {
namespace {

using traceability::PrazosHttp;

// Runs one check over three settings: no file at all, a file that sets just a printer key, and a
// file that shortens the waits checked here. A row carries the file's text beside the milliseconds
// expected from it. The settings are put in place before abrirTela(), then the waits are read back
// from the open screen's context and from the message box's timer. The PrazosHttp triples run
// connection, read, total: in the Short row conexao_ms 50, leitura_ms 60 and total_ms 70 must come
// back as {50, 60, 70}.
struct CasoTela {
    const char* nome;
    const char* conf;  // nullptr: no korva.conf at all
    int avisoMs, outraEstacaoMs, etiquetaBrancoMs;
    PrazosHttp rastreabilidade, graduacao;
};

// GoogleTest finds this by argument type and prints the row's name when a case fails, instead of
// the raw bytes of the struct.
void PrintTo(const CasoTela& c, std::ostream* os) {
    *os << c.nome;
}

class EsperasTelaTest : public EstacaoTest, public ::testing::WithParamInterface<CasoTela> {};

TEST_P(EsperasTelaTest, TheScreenWaitsWhatItsSettingsSay) {
    const CasoTela& caso = GetParam();
    // This has to come before abrirTela(), which reads the settings. The null row points
    // KORVA_CONF at a name this test does not write.
    if (caso.conf)
        escreverConf(caso.conf);
    else
        qputenv("KORVA_CONF", QFile::encodeName(dir_.filePath(QStringLiteral("nenhum.conf"))));
    TF_ClassificacaoFinal& t = abrirTela();
    // Compared with the same number as the context's avisoMs, so a wait read from the file but not
    // handed to the timer fails here.
    EXPECT_EQ(t.mensagens().Timer2().interval(), caso.avisoMs);
    const Esperas& e = t.contexto().esperas;
    EXPECT_EQ(e.avisoMs, caso.avisoMs);
    EXPECT_EQ(e.outraEstacaoMs, caso.outraEstacaoMs);
    EXPECT_EQ(e.etiquetaBrancoMs, caso.etiquetaBrancoMs);
    EXPECT_EQ(e.rastreabilidade, caso.rastreabilidade);
    EXPECT_EQ(e.graduacao, caso.graduacao);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, EsperasTelaTest,
    ::testing::Values(CasoTela{"Nothing", nullptr, 2800, 5000, 1500, {1000, 1000, 3000}, {3000, 5000, 5000}},
                      CasoTela{"OtherKeysOnly",
                               "[impressoras]\ntempo_limite_ms = 300\n",
                               2800,
                               5000,
                               1500,
                               {1000, 1000, 3000},
                               {3000, 5000, 5000}},
                      CasoTela{
                          "Short",
                          "[esperas]\naviso_ms = 120\noutra_estacao_ms = 400\netiqueta_branco_ms = 10\n"
                          "[rastreabilidade]\nconexao_ms = 50\nleitura_ms = 60\ntotal_ms = 70\n"
                          "graduacao_conexao_ms = 80\ngraduacao_leitura_ms = 90\ngraduacao_total_ms = 100\n",
                          120,
                          400,
                          10,
                          {50, 60, 70},
                          {80, 90, 100}}),
    [](const ::testing::TestParamInfo<CasoTela>& p) { return std::string(p.param.nome); });

}  // namespace
}  // namespace korva::station::test
