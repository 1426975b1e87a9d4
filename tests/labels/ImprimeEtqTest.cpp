// Field-list layouts through the engine, on temporary files and a pty as printer ports; bytes
// compared exactly (code page and CR LF included).
#include "LabelFixture.h"

#include "labels/ErroEtiqueta.h"
#include "labels/ImprimeEtq.h"
#include "labels/ProgressoWidgets.h"

#include <QDate>
#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

namespace korva::labels::test {
namespace {

// The last digit picks the block of record and field keys in criarLayoutCampos: here records start
// at 99990101 and fields at 99990151.
constexpr int kLayout = 99990001;

// Three pieces of a carcass with the binds echoed back; no :BANDA.
const char* kSqlPecas = R"(
SELECT v.origem::numeric(8,0) AS origem,
       v.peca::varchar(20) AS "PECA",
       v.peso::numeric(10,2) AS "PESO",
       v.obs::varchar(10) AS "OBS",
       v.grande::bigint AS "GRANDE",
       CAST(:CRACHA AS varchar(30)) AS "CRACHA",
       CAST(:DATA_ABATE AS timestamp(0)) AS "DATA_ABATE",
       CAST(:EMPRESA AS numeric(5,0)) AS "EMPRESA"
  FROM (VALUES (1, 'TRASEIRO', 1234.5, 'A', 7),
               (2, 'PONTA DE AGULHA', 98.25, NULL, 8),
               (3, 'DIANTEIRÃO', 5, '', 9)) AS v(origem, peca, peso, obs, grande)
 ORDER BY v.origem)";

// Two records: "^XA" + the piece cut to 5; "^FD" + the weight as 9G999D99 + "^FS".
const std::vector<CampoTeste> kDoisRegistros = {
    {1, 1, "C", "^XA", nullptr, 3},     {1, 2, "V", "PECA", nullptr, 5}, {2, 1, "C", "^FD", nullptr, 3},
    {2, 2, "V", "PESO", "9G999D99", 8}, {2, 3, "C", "^FS", nullptr, 3},
};

// The station's widgets as they stand at each step of the progress bar.
struct Passo {
    bool barraVisivel;
    int maximo;
    int valor;
    bool legendaVisivel;
    // Lets a test compare the whole list of steps with one EXPECT_EQ.
    bool operator==(const Passo&) const = default;
};

// Drives the real widget adapters and notes what the screen shows at every step.
class BarraObservada : public BarraProgresso {
  public:
    // The widgets are borrowed and must outlive this object.
    BarraObservada(QProgressBar* barra, QLabel* legenda)
        : barra_(barra), legenda_(legenda), adaptador_(barra) {}
    void mostrar(int maximo) override { adaptador_.mostrar(maximo); }
    void avancar() override {
        adaptador_.avancar();
        // Noted after the adapter has moved, so the first step already shows the value 1.
        passos << Passo{barra_->isVisible(), barra_->maximum(), barra_->value(), legenda_->isVisible()};
    }
    void esconder() override { adaptador_.esconder(); }

    QList<Passo> passos;

  private:
    QProgressBar* barra_;
    QLabel* legenda_;
    BarraProgressoWidget adaptador_;
};

// Each test gets an engine set for the simplest print: one copy of piece 1 to a file. Tests change
// motor_ as needed, insert a layout and call imprimir or falha, then compare the port's bytes and
// the database rows.
class ImprimeEtqTest : public LabelTest {
  protected:
    void SetUp() override {
        LabelTest::SetUp();
        motor_ = std::make_unique<TImprimeEtqClass>(connection_);
        motor_->Estacao = kEstacao;
        motor_->Portas = MapaPortas();
        motor_->IDLayout = kLayout;
        motor_->DataAbate = QDate::currentDate().startOfDay();
        motor_->QtdeEtiqueta = 1;
        motor_->Config[0].Porta = arquivo("p1.prn");
        motor_->Config[0].Pecas = "1";
        // The two database side effects are switched apart: the layout's date of use is stamped by
        // default, while the carcass is registered only in tests that ask for it.
        motor_->ExecLayoutImpressaoDataUtilizacao = true;
        motor_->ExecRegistraImpressao = false;
    }

    // An empty porta leaves every Config entry in play; a name restricts the print to the entries
    // on that port.
    void imprimir(const QString& cracha = "0112", bool ultima = false, int segundaVia = 0,
                  const QString& porta = {}, const QString& banda = {}) {
        motor_->imprimirEtiquetas(&barra_, &legenda_, cracha, ultima, segundaVia, porta, banda);
    }

    // Answers the text of the failure that the print must raise, and checks that the engine
    // dropped its temporary SQL on the way out. A print that succeeds is reported as a test
    // failure, without a throw, so the caller still gets a value.
    QString falha(const QString& cracha = "0112") {
        try {
            imprimir(cracha);
        } catch (const std::exception& e) {
            EXPECT_TRUE(motor_->tempSql().isEmpty());
            return textoDaFalha(e);
        }
        ADD_FAILURE() << "printed";
        return {};
    }

    // Null until a print stamps the layout.
    QVariant usoDoLayout() {
        return scalar(
            QStringLiteral("SELECT data_utilizacao FROM korva_ven.layout_exp WHERE id_layout_exp = %1")
                .arg(kLayout));
    }

    std::unique_ptr<TImprimeEtqClass> motor_;
    // The widgets come before their adapters because members are built in order and the adapters
    // take their addresses.
    QProgressBar barraWidget_;
    QLabel legendaWidget_{"Gerando Etiquetas"};
    BarraProgressoWidget barra_{&barraWidget_};
    LegendaWidget legenda_{&legendaWidget_};
};

TEST_F(ImprimeEtqTest, TwoRecordsThreeCopies) {
    criarLayoutCampos(kLayout, kSqlPecas, kDoisRegistros);
    motor_->QtdeEtiqueta = 3;
    ASSERT_FALSE(barraWidget_.isVisible());  // hidden until the print shows them
    ASSERT_FALSE(legendaWidget_.isVisible());
    BarraObservada observada(&barraWidget_, &legendaWidget_);
    // Called directly and not through imprimir, which always passes the plain adapter.
    motor_->imprimirEtiquetas(&observada, &legenda_, "0112", false, 0, {}, {});
    // shown while printing, the bar's maximum the number of copies, one step per label
    EXPECT_EQ(observada.passos, (QList<Passo>{{true, 3, 1, true}, {true, 3, 2, true}, {true, 3, 3, true}}));
    // the piece cut at TAMANHO; 1234.5 as 1.234,50
    EXPECT_EQ(conteudo(arquivo("p1.prn")), QByteArray("^XATRASE\r\n^FD1.234,50^FS\r\n").repeated(3));
    EXPECT_TRUE(motor_->tempSql().isEmpty());
    EXPECT_FALSE(barraWidget_.isVisible());
    EXPECT_FALSE(legendaWidget_.isVisible());
    // Hiding the bar does not reset it: the maximum and the last value remain.
    EXPECT_EQ(barraWidget_.maximum(), 3);
    EXPECT_EQ(barraWidget_.value(), 3);
    EXPECT_FALSE(usoDoLayout().isNull());
}

TEST_F(ImprimeEtqTest, LastLabelIsOneCopy) {
    criarLayoutCampos(kLayout, kSqlPecas, kDoisRegistros);
    // The last-label flag must win over the three copies asked for here.
    motor_->QtdeEtiqueta = 3;
    imprimir("0112", true);
    EXPECT_EQ(conteudo(arquivo("p1.prn")), QByteArray("^XATRASE\r\n^FD1.234,50^FS\r\n"));
}

TEST_F(ImprimeEtqTest, NextRowStartsWithTheCarriedEmptyLineInTheCodePage) {
    // PECA closes record 1, so its padding to 20 is trimmed with the line. PESO stands before ^FS,
    // so its padding stays: 98,25 has five characters and gets three blanks to reach 8.
    criarLayoutCampos(kLayout, kSqlPecas,
                      {{1, 1, "C", "^XA", nullptr, 3},
                       {1, 2, "V", "PECA", nullptr, 20},
                       {2, 1, "C", "^FD", nullptr, 3},
                       {2, 2, "V", "PESO", "9G999D99", 8},
                       {2, 3, "C", "^FS", nullptr, 3}});
    motor_->Config[0].Pecas = "1,2,3";
    motor_->ExecLayoutImpressaoDataUtilizacao = false;
    imprimir();
    // Rows 2 and 3 each start with an extra CR LF, the first row does not. Ã is the single byte
    // C3.
    EXPECT_EQ(conteudo(arquivo("p1.prn")), QByteArray("^XATRASEIRO\r\n^FD1.234,50^FS\r\n"
                                                      "\r\n^XAPONTA DE AGULHA\r\n^FD98,25   ^FS\r\n"
                                                      "\r\n^XADIANTEIR\xC3O\r\n^FD5,00    ^FS\r\n"));
    // With stamping switched off, even a successful print leaves the date of use null.
    EXPECT_TRUE(usoDoLayout().isNull());
}

TEST_F(ImprimeEtqTest, NullAndEmptyValuesShortenTheLineAndBlanksAtTheEndsGo) {
    // OBS is A, NULL and empty in the three rows. A is padded to its width of 3, while the other
    // two add nothing, not even blanks. The blanks before ^FO10 and those that pad ^FS to 5 are
    // trimmed at the ends of the line.
    criarLayoutCampos(kLayout, kSqlPecas,
                      {{1, 1, "C", "  ^FO10", nullptr, 7},
                       {1, 2, "V", "OBS", nullptr, 3},
                       {1, 3, "C", "^FS", nullptr, 5},
                       {1, 4, "V", "GRANDE", "9", 2},  // bigint: left out
                       {1, 5, "C", "", nullptr, 4}});  // empty constant: NULL
    motor_->Config[0].Pecas = "1,2,3";
    imprimir();
    EXPECT_EQ(conteudo(arquivo("p1.prn")), QByteArray("^FO10A  ^FS\r\n^FO10^FS\r\n^FO10^FS\r\n"));
}

TEST_F(ImprimeEtqTest, EveryFieldSkippedWritesOneEmptyLinePerRow) {
    criarLayoutCampos(kLayout, kSqlPecas, {{1, 1, "V", "GRANDE", "9", 2}});
    // Two rows are chosen, so two bare line ends are expected, even though no field has anything
    // to print.
    motor_->Config[0].Pecas = "1,3";
    imprimir();
    EXPECT_EQ(conteudo(arquivo("p1.prn")), QByteArray("\r\n\r\n"));
}

TEST_F(ImprimeEtqTest, BindsBadgeDateCompanyAndBand) {
    // Adds a :BANDA bind by putting its column in front of the EMPRESA one, since the shared query
    // has none.
    const QString sql = QString::fromUtf8(kSqlPecas).replace(
        "CAST(:EMPRESA", "CAST(:BANDA AS varchar(2)) AS \"BANDA\", CAST(:EMPRESA");
    criarLayoutCampos(kLayout, sql,
                      {{1, 1, "V", "EMPRESA", "FM9", 1},
                       {1, 2, "C", "|", nullptr, 1},
                       {1, 3, "V", "DATA_ABATE", "DD/MM/YYYY", 10},
                       {1, 4, "C", "|", nullptr, 1},
                       {1, 5, "V", "BANDA", nullptr, 2},
                       {1, 6, "C", "|", nullptr, 1},
                       {1, 7, "V", "CRACHA", nullptr, 30}});
    const QByteArray data = QDate::currentDate().toString("dd/MM/yyyy").toLatin1();
    // A blank band is bound as AB. The badge ends in B, so the band is not taken from it.
    imprimir("  0112141220261B ", false, 0, {}, " ");
    EXPECT_EQ(conteudo(arquivo("p1.prn")), "1|" + data + "|AB|0112141220261B\r\n");  // the badge trimmed
    imprimir("0112", false, 0, {}, "A");
    // Only the second label is left: opening a file port again replaces its contents. A is padded
    // to 2 and keeps the blank because a separator follows.
    EXPECT_EQ(conteudo(arquivo("p1.prn")), "1|" + data + "|A |0112\r\n");
}

TEST_F(ImprimeEtqTest, PortNoEntryHasPrintsNothingButRegisters) {
    criarLayoutCampos(kLayout, kSqlPecas, kDoisRegistros);
    motor_->ExecRegistraImpressao = true;
    // Starts from zero, so the single row found after the print can only come from it.
    ASSERT_EQ(scalar("SELECT count(*) FROM korva_pec.registro_abate WHERE cracha LIKE '0112%' AND data_abate "
                     "= current_date AND imprimiu = 1")
                  .toInt(),
              0);
    // The port given matches no Config entry. Neither file is even created, yet the carcass is
    // still marked as printed.
    imprimir("0112", false, 0, arquivo("outra.prn"));
    EXPECT_EQ(conteudo(arquivo("p1.prn")), "<ausente>");
    EXPECT_EQ(conteudo(arquivo("outra.prn")), "<ausente>");
    EXPECT_EQ(scalar("SELECT count(*) FROM korva_pec.registro_abate WHERE cracha LIKE '0112%' AND data_abate "
                     "= current_date AND imprimiu = 1")
                  .toInt(),
              1);
}

TEST_F(ImprimeEtqTest, EmptyPieceListPrintsNothingOnThatPrinter) {
    criarLayoutCampos(kLayout, kSqlPecas, kDoisRegistros);
    // Pecas is left unset on this entry; its port must not be opened, which the missing file
    // shows.
    motor_->Config[1].Porta = arquivo("p2.prn");  // no pieces
    imprimir();
    EXPECT_EQ(conteudo(arquivo("p1.prn")), QByteArray("^XATRASE\r\n^FD1.234,50^FS\r\n"));
    EXPECT_EQ(conteudo(arquivo("p2.prn")), "<ausente>");
}

TEST_F(ImprimeEtqTest, TwoEntriesOnOneDevicePrintOneAfterTheOther) {
    criarLayoutCampos(kLayout, kSqlPecas, kDoisRegistros);
    // A file would keep only the output of its last opening, so a pty collects what both entries
    // send.
    DispositivoPty impressora;
    motor_->Config[0] = {0, impressora.caminho(), "1", false, false, false};
    motor_->Config[1] = {0, impressora.caminho(), "3", false, false, false};
    imprimir("0112", false, 0, impressora.caminho());
    // Each entry prints its own piece, in Config order. DIANTEIRÃO cut to 5 is DIANT, and 5,00 is
    // padded to 8 before ^FS.
    EXPECT_EQ(impressora.ler(), QByteArray("^XATRASE\r\n^FD1.234,50^FS\r\n^XADIANT\r\n^FD5,00    ^FS\r\n"));
}

TEST_F(ImprimeEtqTest, SecondCopyRegistration) {
    criarLayoutCampos(kLayout, kSqlPecas, kDoisRegistros);
    motor_->ExecRegistraImpressao = true;
    // 0101 was printed: a second copy; 0112 never was: its first print
    imprimir("0101141220261A", false, 1);
    imprimir("0112141220261A", false, 1);
    // A second copy must fill the flag, the user and the date together.
    EXPECT_EQ(
        scalar("SELECT count(*) FROM korva_pec.registro_abate WHERE cracha LIKE '0101%' AND data_abate = "
               "current_date "
               "AND segunda_via = 1 AND usuario_segunda_via IS NOT NULL AND data_imp_segunda_via IS NOT NULL")
            .toInt(),
        1);
    // segunda_via may be null on a first print; IS DISTINCT FROM accepts null, where a plain <>
    // would drop the row.
    EXPECT_EQ(scalar("SELECT count(*) FROM korva_pec.registro_abate WHERE cracha LIKE '0112%' AND data_abate "
                     "= current_date "
                     "AND imprimiu = 1 AND segunda_via IS DISTINCT FROM 1")
                  .toInt(),
              1);
}

TEST_F(ImprimeEtqTest, MissingColumnIsAFormattingFailureAndClosesThePort) {
    criarLayoutCampos(kLayout, kSqlPecas, {{1, 1, "V", "NAO_EXISTE", nullptr, 3}});
    // Registration is on so that the final count proves a failed print does not register the
    // carcass.
    motor_->ExecRegistraImpressao = true;
    const QString mensagem = falha();
    EXPECT_TRUE(mensagem.startsWith(QString::fromUtf8("Atenção erro ao formatar etiqueta ")))
        << mensagem.toStdString();
    EXPECT_TRUE(mensagem.contains("NAO_EXISTE")) << mensagem.toStdString();
    // An empty file and not a missing one: the column is looked up only after the port has been
    // opened.
    EXPECT_EQ(conteudo(arquivo("p1.prn")), "");  // opened, nothing written, closed
    EXPECT_EQ(scalar("SELECT count(*) FROM korva_pec.registro_abate WHERE cracha LIKE '0112%' AND data_abate "
                     "= current_date AND imprimiu = 1")
                  .toInt(),
              0);
}

TEST_F(ImprimeEtqTest, MissingOrInactiveLayoutFailsBeforeAnyPortOpens) {
    // The final 0 inserts the layout as inactive. The statement does contain :CRACHA, so the
    // message shows that its text was not used: the first bind is what fails.
    criarLayoutCampos(kLayout, kSqlPecas, kDoisRegistros, 0);
    EXPECT_EQ(falha(), QString::fromUtf8("Parâmetro 'CRACHA' não encontrado"));
    EXPECT_EQ(conteudo(arquivo("p1.prn")), "<ausente>");
}

TEST_F(ImprimeEtqTest, StatementWithoutEmpresaFailsWhenBinding) {
    // Puts the constant 1 where the bind stood. The engine treats a bind the statement lacks as an
    // error, and it does so before opening the port.
    criarLayoutCampos(kLayout, QString::fromUtf8(kSqlPecas).replace("CAST(:EMPRESA AS numeric(5,0))", "1"),
                      kDoisRegistros);
    EXPECT_EQ(falha(), QString::fromUtf8("Parâmetro 'EMPRESA' não encontrado"));
    EXPECT_EQ(conteudo(arquivo("p1.prn")), "<ausente>");
}

TEST_F(ImprimeEtqTest, DeviceThatCannotBeOpenedGivesTheSystemsText) {
    criarLayoutCampos(kLayout, kSqlPecas, kDoisRegistros);
    // The folder sem is not created, so opening the port fails. Only the start of the message is
    // compared, as the rest is the system's own text.
    motor_->Config[0].Porta = arquivo("sem/pasta.prn");
    const QString mensagem = falha();
    EXPECT_TRUE(mensagem.startsWith(arquivo("sem/pasta.prn") + ": ")) << mensagem.toStdString();
}

TEST_F(ImprimeEtqTest, DemoLayoutPrintsTheClassificationLabel) {
    motor_->IDLayout = 1;
    motor_->Config[0].Pecas = "1,2,3";
    // The badge is 0101, the day as ddMMyyyy and the band A; the label shows just the first four
    // digits of it.
    imprimir(QStringLiteral("0101%1A").arg(QDate::currentDate().toString("ddMMyyyy")), false, 0, {}, "A");
    const QByteArray saida = conteudo(arquivo("p1.prn"));
    const QByteArray data = QDate::currentDate().toString("dd/MM/yyyy").toLatin1();
    EXPECT_EQ(saida.count("^XA^CI27"), 3);
    EXPECT_TRUE(saida.contains("^FO40,185^A0N,26,26^FDABATE " + data + "  CRACH\xC1 0101  BANDA A^FS\r\n"))
        << saida.toStdString();
    EXPECT_TRUE(
        saida.contains("^FO40,105^A0N,28,28^FDCARCA\xC7"
                       "A BOVINA RESFRIADA - TRASEIRO       ^FS\r\n"));
}

// Columns built with functions and operators come back as text (unbounded): they print like
// varchar, cut or padded to the field's width.
TEST_F(ImprimeEtqTest, TextColumnsPrintCutAndPaddedLikeVarchar) {
    const char* sql = R"(
SELECT v.origem::numeric(8,0) AS origem,
       substr(v.peca, 1, 4) AS "SUBSTR",
       v.peca || '-' || v.origem AS "CONCAT",
       upper(v.peca) AS "UPPER",
       trim('  ' || v.peca || '  ') AS "TRIM",
       to_char(CAST(:DATA_ABATE AS timestamp(0)), 'DDMMYYYY') AS "TO_CHAR",
       coalesce(v.obs, 'SEM OBS') AS "COALESCE",
       'LITERAL' AS "LITERAL",
       CAST(:CRACHA AS varchar(30)) AS "CRACHA",
       CAST(:EMPRESA AS numeric(5,0)) AS "EMPRESA"
  FROM (VALUES (1, 'traseiro', NULL)) AS v(origem, peca, obs))";
    // Computed here in the same form as the query's to_char, so the TO_CHAR case follows the
    // current day.
    const QByteArray data = QDate::currentDate().toString("ddMMyyyy").toLatin1();
    // Widths above, below and equal to the value's length: tras in 6 gains two blanks, traseiro-1
    // in 5 becomes trase, and TRASEIRO in 8 stays as it is. obs is NULL in the only row, so
    // COALESCE gives SEM OBS.
    const struct {
        const char* coluna;
        int tamanho;
        QByteArray esperado;
    } casos[] = {
        {"SUBSTR", 6, "tras  "},    {"CONCAT", 5, "trase"}, {"UPPER", 8, "TRASEIRO"},
        {"TRIM", 10, "traseiro  "}, {"TO_CHAR", 8, data},   {"COALESCE", 7, "SEM OBS"},
        {"LITERAL", 3, "LIT"},
    };
    std::vector<CampoTeste> campos;
    QByteArray esperado;
    int registro = 0;
    // Each case becomes a record of its own, between brackets. Without the closing one, the
    // padding would end the line and be trimmed, and the padded cases would prove nothing.
    for (const auto& c : casos) {
        ++registro;
        campos.push_back({registro, 1, "C", "[", nullptr, 1});
        campos.push_back({registro, 2, "V", c.coluna, nullptr, c.tamanho});
        campos.push_back({registro, 3, "C", "]", nullptr, 1});
        esperado += "[" + c.esperado + "]\r\n";
    }
    criarLayoutCampos(kLayout, QString::fromUtf8(sql), campos);
    imprimir();
    EXPECT_EQ(conteudo(arquivo("p1.prn")), esperado);
}

// Demo layout 1 with its badge and bar code columns left as the text that substr and || give:
// the same label as the demo layout's.
TEST_F(ImprimeEtqTest, DemoLayoutWithoutItsVarcharCastsPrintsTheSameLabel) {
    QString sql = scalar("SELECT sql FROM korva_ven.layout_exp WHERE id_layout_exp = 1").toString();
    // If the demo statement changes, the replacements below would silently do nothing and the test
    // would compare the layout with itself; these counts stop it first.
    ASSERT_EQ(sql.count("c.cracha::varchar(4)"), 1);
    ASSERT_EQ(sql.count("b.banda)::varchar(13)"), 1);
    sql.replace("c.cracha::varchar(4)", "c.cracha").replace("b.banda)::varchar(13)", "b.banda)");
    connection_.execute(
        "INSERT INTO korva_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout, sql) "
        "VALUES (:ID, 'TESTE', 1, 0, :SQL)",
        {{"ID", kLayout}, {"SQL", sql}});
    // The copied records get keys derived from their order, 99990100 + ordem, which the next
    // insert recomputes to attach each field to its record.
    exec(QStringLiteral(
             "INSERT INTO korva_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem) "
             "SELECT 99990100 + ordem, %1, ordem FROM korva_ven.layout_exp_registro "
             "WHERE id_layout_exp = 1")
             .arg(kLayout));
    // row_number runs over all the fields together, so the keys stay unique across records.
    exec(
        QStringLiteral("INSERT INTO korva_ven.layout_exp_campo (id_layout_exp_campo, id_layout_exp_registro, "
                       "ordem, tipo, conteudo, formato, tamanho, nome) "
                       "SELECT 99990200 + row_number() OVER (), 99990100 + r.ordem, c.ordem, c.tipo, "
                       "c.conteudo, c.formato, c.tamanho, c.nome "
                       "FROM korva_ven.layout_exp_campo c JOIN korva_ven.layout_exp_registro r "
                       "USING (id_layout_exp_registro) WHERE r.id_layout_exp = 1")
            .arg(kLayout));
    const QString hoje = QDate::currentDate().toString("ddMMyyyy");
    motor_->Config[0].Pecas = "1,2,3";
    motor_->IDLayout = 1;
    imprimir("0101" + hoje + "A", false, 0, {}, "A");
    // Read before the second print, which replaces the file.
    const QByteArray daDemo = conteudo(arquivo("p1.prn"));
    motor_->IDLayout = kLayout;
    imprimir("0101" + hoje + "A", false, 0, {}, "A");
    const QByteArray semCasts = conteudo(arquivo("p1.prn"));
    // Checks the badge and the bar code in all three labels as well, since two equally wrong
    // outputs would also be equal to each other.
    EXPECT_EQ(semCasts.count("  CRACH\xC1 0101  BANDA A^FS\r\n"), 3) << semCasts.toStdString();
    EXPECT_EQ(semCasts.count("^FD0101" + hoje.toLatin1() + "A^FS\r\n"), 3) << semCasts.toStdString();
    EXPECT_EQ(semCasts, daDemo);
}

// The slaughter date is bound as a day: a time of day on DataAbate still finds the carcass's rows
// in both demo layouts (they compare with the stored midnight) and registers that carcass.
TEST_F(ImprimeEtqTest, TimeOfDayOnTheSlaughterDateStillFindsTheCarcass) {
    const QString cracha = QStringLiteral("0101%1A").arg(QDate::currentDate().toString("ddMMyyyy"));
    // Compares with current_date, so a carcass registered under another day would not be counted.
    const QString segundasVias =
        "SELECT count(*) FROM korva_pec.registro_abate WHERE cracha LIKE '0101%' AND data_abate = "
        "current_date "
        "AND segunda_via = 1 AND data_imp_segunda_via IS NOT NULL";
    for (const int layout : {1, 2}) {  // field list, template
        SCOPED_TRACE(layout);
        // Both layouts register the same carcass. Clearing the marks makes the second pass prove
        // its own registration and not find that of the first.
        exec("UPDATE korva_pec.registro_abate SET segunda_via = NULL, data_imp_segunda_via = NULL");
        ASSERT_EQ(scalar(segundasVias).toInt(), 0);
        // A new pty for each layout keeps their bytes apart.
        DispositivoPty impressora;
        motor_->IDLayout = layout;
        motor_->DataAbate = QDateTime(QDate::currentDate(), QTime(14, 35, 20));
        motor_->Config[0] = {0, impressora.caminho(), "1,2,3", false, false, false};
        motor_->ExecRegistraImpressao = true;
        // The 1 asks for a second copy, which is what sets the columns counted below.
        imprimir(cracha, false, 1, {}, "A");
        const QByteArray saida = impressora.ler();
        // One match for each of the three pieces; finding no rows for the date would give zero.
        EXPECT_EQ(saida.count(" 0101  BANDA A^FS"), 3) << saida.toStdString();
        EXPECT_EQ(scalar(segundasVias).toInt(), 1);
    }
}

}  // namespace
}  // namespace korva::labels::test
