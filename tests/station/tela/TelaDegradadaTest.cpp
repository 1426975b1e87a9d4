// A screen whose show step stopped on an error stays open, degraded: every action that needs what
// the show step did not make says so and does nothing (no write, no print, no crash).
#include "EstacaoFixture.h"

#include "data/DataSet.h"
#include "station/contexto/Contexto.h"
#include "station/dados/DadosEstacao.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <vector>

namespace korva::station::test {
namespace {

// How the show step is made to stop.
enum class Causa {
    // TIPO_SEQUENCIA_ABATE missing: the show step stops before the parameters and the reader.
    SemTipoSequencia,
    // The printer port chosen cannot be stored: it stops after the parameters were read and the
    // serial reader opened, before the label engine.
    PortaRecusada
};

// Expected from the actions that record, reverse or read a badge, under either cause.
const QString kSemTela = QStringLiteral(
    "Estação não iniciada: a abertura da tela não foi concluída. Feche e abra a tela novamente.");
// Expected from the actions that print a label: neither cause lets the start get as far as making
// the label engine.
const QString kSemEtiquetas = QStringLiteral(
    "Estação não iniciada: a impressão de etiquetas não foi preparada. Feche e abra a tela novamente.");
// Expected just from the upload when the start stopped before the parameters were read.
const QString kSemParametros = QStringLiteral(
    "Estação não iniciada: os parâmetros da estação não foram carregados. Feche e abra a tela novamente.");

// Declared ahead because Acao takes the fixture by reference before the class is defined. Acao is
// a plain function pointer, so the lambdas in the table cannot capture and receive the fixture and
// the screen as arguments.
class TelaDegradadaTest;
using Acao = void (*)(TelaDegradadaTest&, TF_ClassificacaoFinal&);

// One action under one cause, with the single notice it must raise.
struct Caso {
    const char* nome;
    Causa causa;
    Acao acao;
    QString aviso;
};

void PrintTo(const Caso& caso, std::ostream* os) {
    *os << caso.nome;
}

class TelaDegradadaTest : public EstacaoTest, public ::testing::WithParamInterface<Caso> {
  public:
    // Band B of sequence 11: the reading the demo plant expects next, recorded at once.
    QString codigoGravavel() { return codigo(QStringLiteral("0111"), 0, QStringLiteral("B")); }

    // Waits for the window to be active before pressing, because the key is sent to whichever
    // widget has the focus at that moment.
    void teclar(TF_ClassificacaoFinal& t, Qt::Key tecla, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        t.activateWindow();
        esperar([&] { return QApplication::activeWindow() == &t; });
        QTest::keyClick(foco(), tecla, mod);
    }
    // Types a command such as XALTV into the badge field and confirms it with Enter, the typed
    // counterpart of the Alt+V shortcut.
    void codigoDigitado(TF_ClassificacaoFinal& t, const QString& codigo) {
        t.activateWindow();
        t.EditCracha->setFocus();
        esperar([&] { return t.EditCracha->hasFocus(); });
        digitar(codigo);
        enter();
    }
    // The badge in the field (a serial reader's field takes no typing), the focus on it.
    void crachaNoCampo(TF_ClassificacaoFinal& t) {
        t.activateWindow();
        t.EditCracha->setText(codigoGravavel());
        t.EditCracha->setFocus();
        esperar([&] { return t.EditCracha->hasFocus(); });
    }
    // Puts the focus on the badge field and empties it again, so the code that reaches the screen
    // comes from the packet and not from the field.
    void pacote(TF_ClassificacaoFinal& t) {
        crachaNoCampo(t);
        t.EditCracha->clear();
        enviarPacote("\x02" + codigoGravavel().toLatin1() + "\r");
    }

  protected:
    // One hash over the full text of the rows, so a changed column, an added row or a removed one
    // all show up. The ordering by id matters: without it the same rows could be joined in another
    // order and give another hash.
    QString registros() {
        return scalar(
                   "SELECT md5(string_agg(r::text, ',' ORDER BY id_registro_abate)) FROM "
                   "korva_pec.registro_abate r")
            .toString();
    }
};

TEST_P(TelaDegradadaTest, TheActionSaysTheStationDidNotStartAndDoesNothing) {
    const Caso& caso = GetParam();
    QString erroInicio;
    if (caso.causa == Causa::SemTipoSequencia) {
        exec("UPDATE korva.config_korva SET tipo_sequencia_abate = NULL");
        erroInicio = QStringLiteral(
            "Atenção! Parâmetro \"Tipo Sequência Abate\" não informado nas configurações "
            "globais do sistema");
    } else {
        usarLeitorSerial();
        // Must run before the trigger exists, since the trigger refuses each update of this table,
        // including this one. The empty port makes the start ask for one and try to store it,
        // which the trigger then rejects.
        exec(
            "UPDATE korva_pcp.parametro_balanca SET porta_impressora_1 = NULL WHERE estacao = "
            "'ESTACAOTESTE'");
        exec(
            "CREATE FUNCTION korva_pcp.recusa_porta() RETURNS trigger LANGUAGE plpgsql AS "
            "$$ BEGIN RAISE EXCEPTION 'porta recusada'; END $$");
        exec(
            "CREATE TRIGGER recusa_porta BEFORE UPDATE ON korva_pcp.parametro_balanca "
            "FOR EACH ROW EXECUTE FUNCTION korva_pcp.recusa_porta()");
    }
    // Both baselines are taken after the set-up and before the screen opens, so a record or log
    // entry written by the failed start counts as a failure too, not just one written by the
    // action.
    const QString antes = registros();
    const QVariant auditoria = scalar("SELECT count(*) FROM korva.log_korva");

    TF_ClassificacaoFinal& t = abrirTela();
    ASSERT_EQ(t.estado(), TF_ClassificacaoFinal::Estado::Degradada);
    if (caso.causa == Causa::PortaRecusada) {
        // First the question about the port, then the database error raised when the answer is
        // stored.
        ASSERT_EQ(mensagens().size(), 2) << mensagens().join(" | ").toStdString();
        EXPECT_TRUE(mensagens().at(0).startsWith(QStringLiteral("Selecione a porta da Impressora")));
        EXPECT_TRUE(mensagens().at(1).contains(QStringLiteral("porta recusada")));
        EXPECT_TRUE(t.contexto().parametros.encontrado);  // read before the stop
        // The serial reader is already on when the start stops, which is why a packet can still
        // arrive under this cause.
        EXPECT_EQ(t.ComLed1->toolTip(), QStringLiteral("Leitor Ativado"));
    } else {
        ASSERT_EQ(mensagens(), QStringList({erroInicio}));
    }
    // Both causes stop before the label engine is made; the label actions have to notice the null
    // pointer before they use it.
    EXPECT_EQ(t.contexto().vImpressaoEtq, nullptr);
    // Remembers how many messages the start gave, so that the checks below look at just those of
    // the action.
    const qsizetype vistas = mensagens().size();

    caso.acao(*this, t);

    // Waits instead of checking at once, because a packet from the reader is handled some time
    // after it is sent.
    EXPECT_TRUE(esperar([&] { return mensagens().size() > vistas; }));
    // Exactly one new message is allowed: a second notice, or an error following the first, fails
    // the comparison.
    EXPECT_EQ(mensagens().mid(vistas), QStringList({caso.aviso})) << mensagens().join(" | ").toStdString();
    EXPECT_TRUE(t.isVisible());
    EXPECT_EQ(t.estado(), TF_ClassificacaoFinal::Estado::Degradada);
    EXPECT_EQ(registros(), antes);
    EXPECT_EQ(scalar("SELECT count(*) FROM korva.log_korva"), auditoria);
    // Neither printer's output file may exist, so nothing was printed even if the notice was
    // right.
    EXPECT_FALSE(QFile::exists(impressora(1)));
    EXPECT_FALSE(QFile::exists(impressora(2)));
}

// Builds the table: 14 common actions under two causes make 28 cases, and two that fit a single
// cause bring it to 30.
std::vector<Caso> casos() {
    struct Linha {
        const char* nome;
        Acao acao;
        QString aviso;
    };
    // A button, its shortcut and its typed command stand as separate rows, because each way in
    // must meet the same refusal.
    const Linha comuns[] = {
        {"SegundaVia", [](TelaDegradadaTest&, TF_ClassificacaoFinal& t) { t.B_SegundaVia->click(); },
         kSemEtiquetas},
        {"AltV",
         [](TelaDegradadaTest& f, TF_ClassificacaoFinal& t) { f.teclar(t, Qt::Key_V, Qt::AltModifier); },
         kSemEtiquetas},
        {"XALTV", [](TelaDegradadaTest& f, TF_ClassificacaoFinal& t) { f.codigoDigitado(t, "XALTV"); },
         kSemEtiquetas},
        {"UltimaEtiqueta", [](TelaDegradadaTest&, TF_ClassificacaoFinal& t) { t.B_UltimaEtiqueta->click(); },
         kSemEtiquetas},
        {"AltU",
         [](TelaDegradadaTest& f, TF_ClassificacaoFinal& t) { f.teclar(t, Qt::Key_Uacute, Qt::AltModifier); },
         kSemEtiquetas},
        {"XALTU", [](TelaDegradadaTest& f, TF_ClassificacaoFinal& t) { f.codigoDigitado(t, "XALTU"); },
         kSemEtiquetas},
        {"EtiquetaBranco", [](TelaDegradadaTest&, TF_ClassificacaoFinal& t) { t.B_EtiquetaBranco->click(); },
         kSemEtiquetas},
        {"AltB",
         [](TelaDegradadaTest& f, TF_ClassificacaoFinal& t) { f.teclar(t, Qt::Key_B, Qt::AltModifier); },
         kSemEtiquetas},
        {"XALTB", [](TelaDegradadaTest& f, TF_ClassificacaoFinal& t) { f.codigoDigitado(t, "XALTB"); },
         kSemEtiquetas},
        {"BotaoGrava",
         [](TelaDegradadaTest& f, TF_ClassificacaoFinal& t) {
             // Gives the button a code that a started station would record, so the unchanged
             // records show the action being held back and not a lack of input.
             f.crachaNoCampo(t);
             t.B_Grava->click();
         },
         kSemTela},
        {"F9",
         [](TelaDegradadaTest& f, TF_ClassificacaoFinal& t) {
             // The badge goes in first, then the key: F9 must be refused with a recordable code
             // waiting in the field.
             f.crachaNoCampo(t);
             f.teclar(t, Qt::Key_F9);
         },
         kSemTela},
        {"XF9",
         [](TelaDegradadaTest& f, TF_ClassificacaoFinal& t) {
             f.crachaNoCampo(t);
             digitar("XF9");
             enter();
         },
         kSemTela},
        {"EnterNoCracha",
         [](TelaDegradadaTest& f, TF_ClassificacaoFinal& t) {
             f.crachaNoCampo(t);
             enter();
         },
         kSemTela},
        {"Estornar", [](TelaDegradadaTest&, TF_ClassificacaoFinal& t) { t.bEstorno->click(); }, kSemTela},
    };
    std::vector<Caso> todos;
    for (const Linha& l : comuns) {
        // The notice does not depend on the cause for these actions, so one row serves both.
        todos.push_back({l.nome, Causa::SemTipoSequencia, l.acao, l.aviso});
        todos.push_back({l.nome, Causa::PortaRecusada, l.acao, l.aviso});
    }
    // Without the parameters the station's layout is unknown; after the port was refused they
    // were read, and the upload is the station's as ever.
    todos.push_back({"CarregarGRF", Causa::SemTipoSequencia,
                     [](TelaDegradadaTest&, TF_ClassificacaoFinal& t) { t.B_CarregarGRF->click(); },
                     kSemParametros});
    // The reader is open only when the show step stopped after opening it.
    todos.push_back({"PacoteDoLeitor", Causa::PortaRecusada,
                     [](TelaDegradadaTest& f, TF_ClassificacaoFinal& t) { f.pacote(t); }, kSemTela});
    return todos;
}

INSTANTIATE_TEST_SUITE_P(Acoes, TelaDegradadaTest, ::testing::ValuesIn(casos()),
                         [](const ::testing::TestParamInfo<Caso>& linha) {
                             // GoogleTest needs unique names within a suite, and the common
                             // actions appear twice, so the cause is appended:
                             // AltV_SemTipoSequencia and AltV_PortaRecusada.
                             return std::string(linha.param.nome) +
                                    (linha.param.causa == Causa::SemTipoSequencia ? "_SemTipoSequencia"
                                                                                  : "_PortaRecusada");
                         });

}  // namespace
}  // namespace korva::station::test
