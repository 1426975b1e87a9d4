// Template layouts: resolution lookup, the five checks, placeholders and one label per row on
// every printing entry.
#include "LabelFixture.h"

#include "labels/ErroEtiqueta.h"
#include "labels/ImprimeEtq.h"
#include "labels/ParametrosEtiqueta.h"
#include "labels/ProgressoWidgets.h"

#include <QDate>
#include <QProgressBar>

#include <gtest/gtest.h>

namespace korva::labels::test {
namespace {

// The same number is written out in this file's UPDATE statements and expected messages, so
// changing it means changing those too. One test also takes the next id, kLayout + 1, for a second
// layout.
constexpr int kLayout = 99990002;

// Three rows, so a full run gives three labels. The quoted aliases keep their upper case while
// origem stays lower. The HEX values cover a plain letter (4100), an accented one (E300) and an
// empty text. The WHERE clause lets rows through only when EMPRESA is bound to 1 and DATA_ABATE to
// a date, so a parameter bound wrongly shows up as missing labels.
const char* kSql = R"(
SELECT v.origem::numeric(8,0) AS origem,
       v.peca::varchar(20) AS "PECA",
       v.hex::varchar(20) AS "HEX",
       CAST(:CRACHA AS varchar(30)) AS "CRACHA"
  FROM (VALUES (1, 'TRASEIRO', '4100'), (2, 'PONTA', 'E300'), (3, 'DIANTEIRO', '')) AS v(origem, peca, hex)
 WHERE CAST(:EMPRESA AS numeric(5,0)) = 1 AND CAST(:DATA_ABATE AS timestamp(0)) IS NOT NULL
 ORDER BY v.origem)";

// The lower-case <<peca>> is replaced because <<PECA>> stands beside it. The lower-case <<hex>>
// stays in the output because HEX appears in upper case only inside the UNICODE form.
const char* k203 = "^XA^FD<<PECA>>|<<peca>>|<<UNICODE HEX>>|<<hex>>|<<CRACHA>>^XZ";
// The leading 600 marks the output, so a test can tell from the bytes alone which template was
// chosen.
const char* k600 = "^XA^FD600 <<PECA>>^XZ";

class LayoutTemplateTest : public LabelTest {
  protected:
    // The 203 and 600 dpi templates are filled and the 300 dpi one is left null, which the
    // empty-template test relies on. The base SetUp runs first because the layout is then written
    // to its database. The quantity of 2 is there to be ignored: the tests still expect one label
    // per row.
    void SetUp() override {
        LabelTest::SetUp();
        criarLayoutTemplate(kLayout, kSql, QString::fromUtf8(k203), QString(), QString::fromUtf8(k600));
        motor_ = std::make_unique<TImprimeEtqClass>(connection_);
        motor_->Estacao = kEstacao;
        motor_->Portas = MapaPortas();
        motor_->IDLayout = kLayout;
        motor_->DataAbate = QDate::currentDate().startOfDay();
        motor_->QtdeEtiqueta = 2;
        motor_->ExecLayoutImpressaoDataUtilizacao = false;  // template layouts record their use anyway
    }

    // Null until a run records the layout's use. The tests read it to tell how far a failed print
    // got before it stopped.
    QVariant usoDoLayout() {
        return scalar(
            QStringLiteral("SELECT data_utilizacao FROM korva_ven.layout_exp WHERE id_layout_exp = %1")
                .arg(kLayout));
    }

    // Prints through entry 0 alone and hands back the text of the exception. When nothing is
    // thrown, ADD_FAILURE marks the test as failed without leaving it, and the empty result then
    // fails the caller's comparison as well.
    QString falha(const QString& porta) {
        motor_->Config[0] = {0, porta, "1,2,3", false, false, false};
        try {
            motor_->imprimirEtiquetas(&barra_, nullptr, "0112", false, 0, {}, {});
        } catch (const std::exception& e) {
            return textoDaFalha(e);
        }
        ADD_FAILURE() << "printed";
        return {};
    }

    std::unique_ptr<TImprimeEtqClass> motor_;
    // Declared before barra_, which keeps a pointer to it: members are built in this order and
    // destroyed in reverse, so the widget outlives its adapter.
    QProgressBar barraWidget_;
    BarraProgressoWidget barra_{&barraWidget_};
};

// Both entries must receive the same three labels although one lists piece 1 and the other piece
// 3. The badge is passed with blanks around it and must come out as 0112. The bar is shown first
// so that the last check proves the print hid it.
TEST_F(LayoutTemplateTest, EveryRowOncePerPrintingEntryInUtf8) {
    DispositivoPty p1;
    DispositivoPty p2;
    motor_->Config[0] = {0, p1.caminho(), "1", false, false, false};
    motor_->Config[1] = {0, p2.caminho(), "3", false, false, false};
    barraWidget_.show();
    motor_->imprimirEtiquetas(&barra_, nullptr, " 0112 ", false, 0, {}, {});
    // pieces and copies do not apply; a placeholder in another case goes with the exact one and
    // stays when alone; an empty UNICODE text is empty
    const QByteArray etiquetas = QString::fromUtf8(
                                     "^XA^FDTRASEIRO|TRASEIRO|A|<<hex>>|0112^XZ\r\n"
                                     "^XA^FDPONTA|PONTA|ã|<<hex>>|0112^XZ\r\n"
                                     "^XA^FDDIANTEIRO|DIANTEIRO||<<hex>>|0112^XZ\r\n")
                                     .toUtf8();
    EXPECT_EQ(p1.ler(), etiquetas);
    EXPECT_EQ(p2.ler(), etiquetas);
    EXPECT_FALSE(usoDoLayout().isNull());
    EXPECT_FALSE(barraWidget_.isVisible());
}

// The server answers unquoted aliases in lower case; the placeholders are written in the upper
// case the layouts were made for. A quoted name keeps its own case.
TEST_F(LayoutTemplateTest, UnquotedAliasesFillUpperCasePlaceholders) {
    // The server folds PECA, Hex and cracha to peca, hex and cracha, and each fills its upper-case
    // placeholder: 4100 becomes A through <<UNICODE HEX>>. Only the 203 dpi template is given,
    // which is the one the workstation uses unless a test changes its resolution.
    criarLayoutTemplate(kLayout + 1, R"(
SELECT v.origem::numeric(8,0) AS origem, v.peca AS PECA, v.hex AS Hex, v.peso AS "Peso",
       CAST(:CRACHA AS varchar(30)) AS cracha
  FROM (VALUES (1, 'TRASEIRO', '4100', 12)) AS v(origem, peca, hex, peso)
 WHERE CAST(:EMPRESA AS numeric(5,0)) = 1 AND CAST(:DATA_ABATE AS timestamp(0)) IS NOT NULL)",
                        "^XA<<PECA>>|<<UNICODE HEX>>|<<CRACHA>>|<<PESO>>|<<origem>>^XZ", QString(),
                        QString());
    DispositivoPty p1;
    motor_->IDLayout = kLayout + 1;
    motor_->Config[0] = {0, p1.caminho(), "1", false, false, false};
    motor_->imprimirEtiquetas(&barra_, nullptr, "0112", false, 0, {}, {});
    // "Peso" was quoted: <<PESO>> is not its placeholder; <<origem>> alone is not ORIGEM's
    EXPECT_EQ(p1.ler(), QByteArray("^XATRASEIRO|A|0112|<<PESO>>|<<origem>>^XZ\r\n"));
}

// Resolution codes are texts: "1" takes the 203 dpi template, "2" the 300 and "3" the 600. The
// three rows are still printed, one label each.
TEST_F(LayoutTemplateTest, ResolutionPicksTheTemplate) {
    DispositivoPty p1;
    motor_->Config[0] = {0, p1.caminho(), "1", false, false, false};
    definirResolucao("3");
    motor_->imprimirEtiquetas(&barra_, nullptr, "0112", false, 0, {}, {});
    EXPECT_EQ(p1.ler(),
              QByteArray("^XA^FD600 TRASEIRO^XZ\r\n^XA^FD600 PONTA^XZ\r\n^XA^FD600 DIANTEIRO^XZ\r\n"));
}

// Two ways to have no resolution: a workstation without a row, then a row holding NULL. Reading
// the pty consumes its bytes, so the second count sees the second print alone and is again 1, not
// 2.
TEST_F(LayoutTemplateTest, NoResolutionRowOrAnEmptyOneIs203Dpi) {
    DispositivoPty p1;
    motor_->Config[0] = {0, p1.caminho(), "1", false, false, false};
    motor_->Estacao = "OUTRAESTACAO";
    motor_->imprimirEtiquetas(&barra_, nullptr, "0112", false, 0, {}, {});
    EXPECT_EQ(p1.ler().count("^XA^FDTRASEIRO|"), 1);
    motor_->Estacao = kEstacao;
    definirResolucao(QVariant());
    motor_->imprimirEtiquetas(&barra_, nullptr, "0112", false, 0, {}, {});
    EXPECT_EQ(p1.ler().count("^XA^FDTRASEIRO|"), 1);
}

// A code outside 1 to 3 writes no file, yet the run goes on as if it had printed: the layout's use
// is recorded and the badge gets one row for today with imprimiu = 1. Registration is switched on
// here so that this row can be checked.
TEST_F(LayoutTemplateTest, UnknownResolutionSendsNothingAndRaisesNothing) {
    definirResolucao("4");
    motor_->Config[0] = {0, arquivo("p1.prn"), "1", false, false, false};
    motor_->ExecRegistraImpressao = true;
    motor_->imprimirEtiquetas(&barra_, nullptr, "0112", false, 0, {}, {});
    EXPECT_EQ(conteudo(arquivo("p1.prn")), "<ausente>");
    EXPECT_FALSE(usoDoLayout().isNull());
    EXPECT_EQ(scalar("SELECT count(*) FROM korva_pec.registro_abate WHERE cracha LIKE '0112%' AND data_abate "
                     "= current_date AND imprimiu = 1")
                  .toInt(),
              1);
}

// Each resolution checks its own template and names it in the message. The 300 dpi one is null
// from SetUp, the 203 one is overwritten with two blanks and the 600 one with NULL, so blanks
// count as empty just as NULL does.
TEST_F(LayoutTemplateTest, EmptyTemplateOfTheResolution) {
    definirResolucao("2");
    EXPECT_EQ(
        falha(arquivo("p1.prn")),
        QString::fromUtf8(
            "O campo Código ZPL 300 dpi do Layout Etiqueta (99990002) está vazio. Por favor verifique."));
    EXPECT_TRUE(usoDoLayout().isNull());  // failed before the layout's statement ran
    connection_.execute(
        "UPDATE korva_ven.layout_exp SET layout_etiqueta = '  ' WHERE id_layout_exp = 99990002");
    definirResolucao("1");
    EXPECT_EQ(
        falha(arquivo("p1.prn")),
        QString::fromUtf8(
            "O campo Código ZPL 203 dpi do Layout Etiqueta (99990002) está vazio. Por favor verifique."));
    connection_.execute(
        "UPDATE korva_ven.layout_exp SET layout_etiqueta_600dpi = NULL WHERE id_layout_exp = 99990002");
    definirResolucao("3");
    EXPECT_EQ(
        falha(arquivo("p1.prn")),
        QString::fromUtf8(
            "O campo Código ZPL 600 dpi do Layout Etiqueta (99990002) está vazio. Por favor verifique."));
}

// Calls the parameter list directly, without the engine that would fill it. With no CRACHA in the
// list, the statement's first parameter cannot be resolved and the message names it.
TEST_F(LayoutTemplateTest, TemplateLayoutChecks) {
    TParametrosEtiquetaList vazia;
    MapaPortas mapa;
    // Returns an empty text when nothing is thrown, which matches none of the expected messages,
    // so a check that stops raising fails its comparison.
    auto mensagem = [&](int layout) {
        try {
            vazia.imprimirLayout(connection_, arquivo("p1.prn"), nullptr, layout, kEstacao, mapa);
        } catch (const std::exception& e) {
            return textoDaFalha(e);
        }
        return QString();
    };
    // layout 1 is a field-list layout
    EXPECT_EQ(mensagem(1), QString::fromUtf8("Layout Etiqueta (1) não localizado. Por favor verifique."));
    EXPECT_EQ(mensagem(kLayout),
              QString::fromUtf8(
                  "Parâmetro (CRACHA) informado no SQL do Layout de Etiqueta (99990002) não previsto na "
                  "Rotina de Impressão"));
    EXPECT_FALSE(usoDoLayout().isNull());  // the layout had been read: its use is recorded
    connection_.execute("UPDATE korva_ven.layout_exp SET sql = ' ' WHERE id_layout_exp = 99990002");
    EXPECT_EQ(mensagem(kLayout),
              QString::fromUtf8(
                  "O campo Comando SQL do Layout Etiqueta (99990002) está vazio. Por favor verifique."));
    EXPECT_EQ(conteudo(arquivo("p1.prn")), "<ausente>");
}

// The folder "sem" does not exist in the temporary directory, so the port cannot be opened. The
// layout's use is recorded all the same, because its statement has run by then.
TEST_F(LayoutTemplateTest, DeviceFailureIsTheTemplateMessage) {
    const QString porta = arquivo("sem/pasta.prn");
    EXPECT_EQ(falha(porta),
              QString::fromUtf8("Problemas ao abrir conexão com a porta %1 da impressora !").arg(porta));
    EXPECT_FALSE(usoDoLayout().isNull());
    EXPECT_FALSE(barraWidget_.isVisible());
}

// Prints layout 2, which this fixture does not write. The code is the badge, today's date as
// ddMMyyyy and the band, 0101 + 8 digits + A. Three labels must come out, and no "<<" may remain,
// which would be a placeholder that no column filled.
TEST_F(LayoutTemplateTest, DemoTemplateLayout) {
    DispositivoPty p1;
    motor_->IDLayout = 2;
    motor_->Config[0] = {0, p1.caminho(), "1,2,3", false, false, false};
    motor_->imprimirEtiquetas(&barra_, nullptr,
                              QStringLiteral("0101%1A").arg(QDate::currentDate().toString("ddMMyyyy")), false,
                              0, {}, "A");
    const QString saida = QString::fromUtf8(p1.ler());
    EXPECT_EQ(saida.count("^XA\n^CI28"), 3);
    EXPECT_TRUE(saida.contains(QString::fromUtf8("CRACHÁ 0101  BANDA A^FS"))) << saida.toStdString();
    EXPECT_FALSE(saida.contains("<<")) << saida.toStdString();
}

}  // namespace
}  // namespace korva::labels::test
