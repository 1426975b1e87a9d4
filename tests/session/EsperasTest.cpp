// The station's own waits and the traceability time limits: what [esperas] and [rastreabilidade]
// of korva.conf give, the defaults when they give nothing usable, and that those defaults are the
// ones the clients carry and the documents state.
#include "station/contexto/Esperas.h"

#include "session/ConfiguracaoLocal.h"
#include "traceability/ClientesHttp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace korva::station {

// How a failing expectation prints the waits (found next to the type).
void PrintTo(const Esperas& e, std::ostream* os) {
    *os << "aviso " << e.avisoMs << ", outra estação " << e.outraEstacaoMs << ", etiqueta em branco "
        << e.etiquetaBrancoMs << ", rastreabilidade " << e.rastreabilidade.conexaoMs << '/'
        << e.rastreabilidade.leituraMs << '/' << e.rastreabilidade.totalMs << ", graduação "
        << e.graduacao.conexaoMs << '/' << e.graduacao.leituraMs << '/' << e.graduacao.totalMs << ", fila "
        << e.fila.remetente.primeiraPausaMs << '/' << e.fila.remetente.maiorPausaMs << '/'
        << e.fila.intervaloMs << '/' << e.fila.atrasoMs << ", graduação suspensa " << e.graduacaoFalhas << '/'
        << e.graduacaoPausaMs;
}

namespace {

using traceability::ClienteHttpClassico;
using traceability::ClienteRest;
using traceability::PrazosHttp;

// Today's values: what the station waits with when nothing is set.
TEST(Esperas, TheDefaultsAreTodaysValues) {
    // A ConfiguracaoLocal on which ler() was never called holds no key, so every wait below comes
    // from its default.
    const Esperas e = Esperas::de(session::ConfiguracaoLocal());
    EXPECT_EQ(e.avisoMs, 2800);
    EXPECT_EQ(e.outraEstacaoMs, 5000);
    EXPECT_EQ(e.etiquetaBrancoMs, 1500);
    // PrazosHttp lists connection, reading and total in that order, in milliseconds. Swapping two
    // values here would still compile, as all three are plain integers.
    EXPECT_EQ(e.rastreabilidade, (PrazosHttp{1000, 1000, 3000}));
    EXPECT_EQ(e.graduacao, (PrazosHttp{3000, 5000, 5000}));
    // The clients start with them too, and keep what they are given across a reset.
    EXPECT_EQ(ClienteHttpClassico().prazos(), e.rastreabilidade);
    EXPECT_EQ(ClienteRest().prazos(), e.graduacao);
    // 10, 20 and 30 differ from every default limit, so a reinicia() that went back to the
    // defaults would fail the last comparison.
    ClienteRest rest;
    rest.setPrazos({10, 20, 30});
    rest.reinicia();
    EXPECT_EQ(rest.prazos(), (PrazosHttp{10, 20, 30}));
}

// One korva.conf text and the complete set of waits it must give. The name becomes part of the
// test's name, so it must be unique within the suite and hold only letters, digits and
// underscores.
struct Caso {
    const char* nome;
    const char* conf;
    Esperas esperado;
};

// Shows a failing case by its name. Without this overload googletest would dump the raw bytes of
// the struct, pointers included.
void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

// Starts from a default Esperas, so what is not passed, such as the queue's pauses and the grading
// failures, keeps its default. A case therefore states only what its text changes.
Esperas com(int aviso, int outra, int branco, PrazosHttp rastreabilidade = ClienteHttpClassico::kPrazos,
            PrazosHttp graduacao = ClienteRest::kPrazos) {
    Esperas e;
    e.avisoMs = aviso;
    e.outraEstacaoMs = outra;
    e.etiquetaBrancoMs = branco;
    e.rastreabilidade = rastreabilidade;
    e.graduacao = graduacao;
    // The queue's sender asks the service with the same limits.
    e.fila.remetente.prazos = rastreabilidade;
    return e;
}

// The queue's sender and the grading API's pause.
Esperas comFila(qint64 primeira, qint64 maior, qint64 intervalo, qint64 aviso, int falhas, int pausa) {
    // The three station waits are the defaults and so are both sets of HTTP limits, which leaves
    // the queue and grading values as the only difference from an empty file.
    Esperas e = com(2800, 5000, 1500);
    e.fila.remetente.primeiraPausaMs = primeira;
    e.fila.remetente.maiorPausaMs = maior;
    e.fila.intervaloMs = intervalo;
    e.fila.atrasoMs = aviso;
    e.graduacaoFalhas = falhas;
    e.graduacaoPausaMs = pausa;
    return e;
}

class EsperasLidas : public ::testing::TestWithParam<Caso> {};

// The whole Esperas is compared, not just the keys a case sets, so a value that lands in the wrong
// field fails too.
TEST_P(EsperasLidas, AWholeNumberAboveZeroIsTakenAnythingElseIsTheDefault) {
    // A new object for each case, so no key read by one case can reach the next.
    session::ConfiguracaoLocal configuracao;
    configuracao.ler(GetParam().conf, QStringLiteral("korva.conf"));
    EXPECT_EQ(Esperas::de(configuracao), GetParam().esperado);
}

// AllSet also shows that section and key names ignore case, and that 1 is the smallest value
// taken. In OneOfEach the text after the semicolon is dropped, giving 300, and total_ms alone
// turns 1000/1000/3000 into 1000/1000/600. In NotANumber, "2s" is refused as a whole instead of
// being read as 2, so 2800 stays. OfAnotherSection has real keys under the wrong section, and they
// change nothing. A bad value costs only its own key, never the load.
INSTANTIATE_TEST_SUITE_P(
    Casos, EsperasLidas,
    ::testing::Values(
        Caso{"Nothing", "", com(2800, 5000, 1500)},
        Caso{"AllSet",
             "[esperas]\naviso_ms = 150\noutra_estacao_ms = 700\netiqueta_branco_ms = 1\n"
             "[RASTREABILIDADE]\nConexao_ms = 11\nleitura_ms = 12\ntotal_ms = 13\n"
             "graduacao_conexao_ms = 21\ngraduacao_leitura_ms = 22\ngraduacao_total_ms = 23\n",
             com(150, 700, 1, {11, 12, 13}, {21, 22, 23})},
        Caso{"OneOfEach", "[esperas]\naviso_ms = 300 ; curto\n[rastreabilidade]\ntotal_ms = 600\n",
             com(300, 5000, 1500, {1000, 1000, 600})},
        Caso{"Zero", "[esperas]\naviso_ms = 0\noutra_estacao_ms = 0\n[rastreabilidade]\nleitura_ms = 0\n",
             com(2800, 5000, 1500)},
        Caso{"Negative", "[esperas]\netiqueta_branco_ms = -5\n[rastreabilidade]\ngraduacao_total_ms = -1\n",
             com(2800, 5000, 1500)},
        Caso{"NotANumber", "[esperas]\naviso_ms = 2s\noutra_estacao_ms = muito\n", com(2800, 5000, 1500)},
        Caso{"OfAnotherSection", "[impressoras]\naviso_ms = 100\n[esperas]\ntotal_ms = 100\n",
             com(2800, 5000, 1500)},
        Caso{
            "QueueAndGrading",
            "[rastreabilidade]\nfila_primeira_pausa_ms = 50\nfila_maior_pausa_ms = 400\n"
            "fila_intervalo_ms = 200\nfila_aviso_ms = 900\ngraduacao_falhas = 4\ngraduacao_pausa_ms = 3000\n",
            comFila(50, 400, 200, 900, 4, 3000)},
        Caso{"QueueAndGradingNotUsable",
             "[rastreabilidade]\nfila_primeira_pausa_ms = 0\nfila_maior_pausa_ms = -1\n"
             "fila_intervalo_ms = x\ngraduacao_falhas = 0\n",
             com(2800, 5000, 1500)}),
    [](const ::testing::TestParamInfo<Caso>& p) { return std::string(p.param.nome); });

// Each key's default is what the settings guide's table and the shipped example say it is.
TEST(Esperas, TheDefaultsAreTheDocumentedOnes) {
    // Built directly, without de(), so these are the initial values of the type itself. The first
    // test pins what de() gives for an empty configuration.
    const Esperas padrao;
    // One row for each key, holding the default taken from the code, so changing a default makes
    // the documents fail until they follow. The queue's times are 64-bit, and the explicit int()
    // is needed because a braced list refuses a narrowing conversion. A new key needs a row here
    // and an expectation on the guide's table below.
    const struct {
        const char* secao;
        const char* chave;
        int valor;
    } chaves[] = {{"esperas", "aviso_ms", padrao.avisoMs},
                  {"esperas", "outra_estacao_ms", padrao.outraEstacaoMs},
                  {"esperas", "etiqueta_branco_ms", padrao.etiquetaBrancoMs},
                  {"rastreabilidade", "conexao_ms", padrao.rastreabilidade.conexaoMs},
                  {"rastreabilidade", "leitura_ms", padrao.rastreabilidade.leituraMs},
                  {"rastreabilidade", "total_ms", padrao.rastreabilidade.totalMs},
                  {"rastreabilidade", "graduacao_conexao_ms", padrao.graduacao.conexaoMs},
                  {"rastreabilidade", "graduacao_leitura_ms", padrao.graduacao.leituraMs},
                  {"rastreabilidade", "graduacao_total_ms", padrao.graduacao.totalMs},
                  {"rastreabilidade", "fila_primeira_pausa_ms", int(padrao.fila.remetente.primeiraPausaMs)},
                  {"rastreabilidade", "fila_maior_pausa_ms", int(padrao.fila.remetente.maiorPausaMs)},
                  {"rastreabilidade", "fila_intervalo_ms", int(padrao.fila.intervaloMs)},
                  {"rastreabilidade", "fila_aviso_ms", int(padrao.fila.atrasoMs)},
                  {"rastreabilidade", "graduacao_falhas", padrao.graduacaoFalhas},
                  {"rastreabilidade", "graduacao_pausa_ms", padrao.graduacaoPausaMs}};

    // The macro must expand to a string literal, since QStringLiteral accepts nothing else. The
    // guide is then found relative to the example's folder, so the two must keep their places in
    // the tree.
    QFile exemplo(QStringLiteral(KORVA_EXEMPLO_CONF));
    // Stops here when the file can't be opened, as an empty text would make every row below fail
    // and hide the cause.
    ASSERT_TRUE(exemplo.open(QIODevice::ReadOnly));
    const QString conf = QString::fromUtf8(exemplo.readAll());
    QFile guia(QFileInfo(exemplo.fileName()).dir().filePath(QStringLiteral("../docs/configuration.md")));
    ASSERT_TRUE(guia.open(QIODevice::ReadOnly)) << guia.fileName().toStdString();
    const QString md = QString::fromUtf8(guia.readAll());

    // Each key must pass twice, once in the example and once in the guide, with the same default
    // in both.
    for (const auto& c : chaves) {
        // The expectations below are the same for all rows, so the trace is what tells which key
        // failed.
        SCOPED_TRACE(c.chave);
        // The example: the key commented out with its default, in its own section.
        const qsizetype secao = conf.indexOf(QStringLiteral("\n[%1]\n").arg(QLatin1String(c.secao)));
        // The header must be a whole line with another line before it, because the search text
        // starts with a newline. Going on with -1 would make the position checks below
        // meaningless.
        ASSERT_GE(secao, 0);
        // For aviso_ms the text sought is a line holding exactly ";aviso_ms = 2800". The newline
        // and semicolon in front keep conexao_ms from matching inside graduacao_conexao_ms, and
        // the newline behind keeps 2800 from matching 28000. The search covers the whole file and
        // takes the first match.
        const qsizetype linha =
            conf.indexOf(QStringLiteral("\n;%1 = %2\n").arg(QLatin1String(c.chave)).arg(c.valor));
        // Also fails when the line is missing, since indexOf then gives -1 and secao is at least
        // 0.
        EXPECT_GT(linha, secao);
        // Starting one past secao skips the section's own header. The result is -1 for the last
        // section of the file, which then has no upper bound.
        const qsizetype proxima = conf.indexOf(QStringLiteral("\n["), secao + 1);
        EXPECT_TRUE(proxima < 0 || linha < proxima);
        // The guide's block of the section: "key = default".
        EXPECT_TRUE(md.contains(
            QRegularExpression(QStringLiteral("\n%1 = %2 +;").arg(QLatin1String(c.chave)).arg(c.valor))));
    }
    // The guide's table: the defaults column of each row.
    const auto padraoDaLinha = [&](const QString& inicio) {
        // The first row that starts with the given text wins. A row begins with a bar, so the
        // split puts an empty string at 0 and the row's first cell at 1, which makes index 3 the
        // third cell. A row with fewer cells gives an empty string.
        for (const QString& l : md.split(u'\n'))
            if (l.startsWith(inicio))
                return l.split(u'|').value(3).trimmed();
        // With no such row the result is empty, which differs from any number, so a removed or
        // renamed row fails its expectation.
        return QString();
    };
    EXPECT_EQ(padraoDaLinha(QStringLiteral("| `[esperas] aviso_ms`")), QString::number(padrao.avisoMs));
    EXPECT_EQ(padraoDaLinha(QStringLiteral("| `[esperas] outra_estacao_ms`")),
              QString::number(padrao.outraEstacaoMs));
    EXPECT_EQ(padraoDaLinha(QStringLiteral("| `[esperas] etiqueta_branco_ms`")),
              QString::number(padrao.etiquetaBrancoMs));
    // One row documents three keys, named after the first, with the defaults in the order
    // connection, reading, total: "1000, 1000, 3000".
    EXPECT_EQ(padraoDaLinha(QStringLiteral("| `[rastreabilidade] conexao_ms`")),
              QStringLiteral("%1, %2, %3")
                  .arg(padrao.rastreabilidade.conexaoMs)
                  .arg(padrao.rastreabilidade.leituraMs)
                  .arg(padrao.rastreabilidade.totalMs));
    // The first pause and the longest one share a row, in that order.
    EXPECT_EQ(padraoDaLinha(QStringLiteral("| `[rastreabilidade] fila_primeira_pausa_ms`")),
              QStringLiteral("%1, %2")
                  .arg(padrao.fila.remetente.primeiraPausaMs)
                  .arg(padrao.fila.remetente.maiorPausaMs));
    EXPECT_EQ(padraoDaLinha(QStringLiteral("| `[rastreabilidade] fila_intervalo_ms`")),
              QString::number(padrao.fila.intervaloMs));
    EXPECT_EQ(padraoDaLinha(QStringLiteral("| `[rastreabilidade] fila_aviso_ms`")),
              QString::number(padrao.fila.atrasoMs));
    // The number of failures and the pause share this row, the failures first.
    EXPECT_EQ(padraoDaLinha(QStringLiteral("| `[rastreabilidade] graduacao_falhas`")),
              QStringLiteral("%1, %2").arg(padrao.graduacaoFalhas).arg(padrao.graduacaoPausaMs));
    // The grading limits follow the same pattern as the other HTTP limits and read "3000, 5000,
    // 5000".
    EXPECT_EQ(padraoDaLinha(QStringLiteral("| `[rastreabilidade] graduacao_conexao_ms`")),
              QStringLiteral("%1, %2, %3")
                  .arg(padrao.graduacao.conexaoMs)
                  .arg(padrao.graduacao.leituraMs)
                  .arg(padrao.graduacao.totalMs));
}

}  // namespace
}  // namespace korva::station
