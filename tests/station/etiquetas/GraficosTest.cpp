// "Carregar GRF" on the demo plant: the package screen and its preselection, the selection
// buttons, the port file, and the send dialog writing GRF files to ports that are temporary
// files, /dev/full and a missing device, with the log rows it commits.
#include "EstacaoFixture.h"
#include "support/ImpressoraFifo.h"
#include "support/VariavelTemporaria.h"

#include "data/Query.h"
#include "forms/DBGrid.h"
#include "labels/PortaImpressao.h"
#include "session/ClausulaIn.h"
#include "station/contexto/Contexto.h"
#include "station/etiquetas/Graficos.h"
#include "station/etiquetas/ImpressaoGRF7.h"
#include "station/etiquetas/ImpressaoGRF7Enviar.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <optional>

namespace korva::station::test {
namespace {

// Expected texts are compared whole, so a changed word or accent in a box or in STATUS fails the
// tests that use them.
const QString kSemPorta = QStringLiteral("A porta de impressão não foi selecionada!");
const QString kSemPacote = QStringLiteral("É Necessário selecionar ao menos um pacote com arquivo!");
const QString kSemArquivo = QStringLiteral("É Necessário selecionar ao menos um arquivo!");
const QString kConcluido = QStringLiteral("Procedimento de Envio concluído!");
const QString kComFalhas =
    QStringLiteral("Procedimento de Envio concluído com falhas, verifique e tente novamente!");
const QString kEnviado = QStringLiteral("Enviado com sucesso!");
const QString kFalhou = QStringLiteral("Falhou");

// The graphics of package 20: text with accents, stored as it goes to the printer.
const QString kConteudoA = QStringLiteral("~DGR:AÇÃO.GRF,4,1,FF00FF00^XA^FDÁ^FS^XZ");

// A file that cannot be opened gives a marker instead of no bytes, so a missing port file is not
// taken for the empty one that an empty GRF leaves.
QByteArray lerArquivo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(ausente)");
}

// The ASSERT leaves only this helper: the test is marked as failed but its caller goes on. The
// file is closed on return, so the bytes are there for whoever opens it next.
void gravarArquivo(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Both screens take their input from work keys in the database: key 99 holds the layouts for the
// package screen, key 1 the packages for the send dialog. The helpers fill the key, open the
// screen and turn its datasets into plain lists, so that a test can compare whole columns at once.
class GraficosTest : public EstacaoTest {
  protected:
    // Beside the demo's package 1 (LOGO.GRF, layouts 1 and 2): package 20 with two files (the
    // second empty), package 30 with none, package 40 linked to layout 1.
    void SetUp() override {
        EstacaoTest::SetUp();
        exec(
            QStringLiteral("INSERT INTO korva_pcp.pacote_grf (id_pacote_grf, descricao) VALUES "
                           "  (20, 'FONTES BALANÇA'), (30, 'PACOTE SEM ARQUIVOS'), (40, 'SELO INSPEÇÃO')"));
        // VAZIO.GRF has the lower id and comes before A.GRF in the expected lists, which therefore
        // also show that the files are not sorted by name.
        exec(QStringLiteral(
                 "INSERT INTO korva_pcp.arquivos_grf (id_arquivos_grf, id_pacote_grf, nome_arquivo, arquivo) "
                 "VALUES (201, 20, 'VAZIO.GRF', NULL), (202, 20, 'A.GRF', '%1'), "
                 "       (401, 40, 'SELO.GRF', '~DGR:SELO.GRF,1,1,FF')")
                 .arg(kConteudoA));
        // With this link layout 1 uses packages 1 and 40, while layout 2 still uses package 1
        // alone.
        exec(QStringLiteral(
            "INSERT INTO korva_ven.layout_exp_grf (id_layout_exp, id_pacote_grf) VALUES (1, 40)"));
        // The package screen is handed this path in abrirPacotes(), so those tests do not depend
        // on the current folder.
        arquivoPorta_ = dir_.filePath(QStringLiteral("PORT.INI"));
    }

    data::Connection& conexao() { return sessao_->DBXConnection; }

    // Work key 99 or 1 of the session, in order.
    QVariantList chave(int numero) {
        data::Query q(conexao());
        // The cast to integer lets the result compare with lists of int such as {1, 40}, and the
        // ORDER BY makes the order of insertion irrelevant.
        q.sql() << "SELECT NUMERO::integer FROM KORVA.CLAUSULA_IN WHERE CHAVE = CAST(:CHAVE AS numeric(8,0)) "
                   "ORDER BY NUMERO";
        q.param(QStringLiteral("CHAVE")).setInteger(numero);
        q.open();
        return coluna(q, QStringLiteral("NUMERO"));
    }
    void porNaChave(int numero, const QList<int>& valores) {
        // Emptying first leaves the key with exactly the given values; an empty list leaves it
        // with none.
        session::ApagaClausulaIn(conexao(), numero);
        for (int v : valores)
            session::GravaClausulaIn(conexao(), numero, v);
    }

    // The package screen over the layouts given under key 99, shown (its show step has run).
    std::unique_ptr<TF_ImpressaoGRF7> abrirPacotes(const QList<int>& layouts) {
        // The key has to be filled before show(), because the packages are marked from it at that
        // moment.
        porNaChave(99, layouts);
        auto tela = std::make_unique<TF_ImpressaoGRF7>(conexao(), nullptr, arquivoPorta_);
        tela->show();
        return tela;
    }

    // Column values of every row of a dataset.
    static QVariantList coluna(const data::DataSet& d, const QString& campo) {
        QVariantList valores;
        // Rows are read by number, without moving the dataset, so a later check of recNo() still
        // sees the row where the tested code left it.
        const int c = d.fieldIndex(campo);
        for (int linha = 0; linha < d.recordCount(); ++linha)
            valores << d.valueAt(linha, c);
        return valores;
    }
    // A NULL comes out as 0, the same as an unmarked row.
    static QList<int> inteiros(const data::DataSet& d, const QString& campo) {
        QList<int> valores;
        for (const QVariant& v : coluna(d, campo))
            valores << v.toInt();
        return valores;
    }
    // Trimming matters for STATUS, which starts as 254 blanks: a file that was never sent reads as
    // "" here.
    static QStringList textos(const data::DataSet& d, const QString& campo) {
        QStringList valores;
        for (const QVariant& v : coluna(d, campo))
            valores << v.toString().trimmed();
        return valores;
    }
    // Package ids with their marks, "id=mark".
    static QStringList marcas(TF_ImpressaoGRF7& tela) {
        // Both lists come from the same dataset, so index i is the same package in each: package
        // 40 marked gives "40=1".
        QStringList r;
        const QList<int> ids = inteiros(tela.cdsPacotes, QStringLiteral("ID_PACOTE_GRF"));
        const QList<int> sel = inteiros(tela.cdsPacotes, QStringLiteral("SELECIONADO"));
        for (int i = 0; i < ids.size(); ++i)
            r << QStringLiteral("%1=%2").arg(ids[i]).arg(sel[i]);
        return r;
    }

    // The send dialog over the files of package 20, those not named unticked as the operator
    // unticks them (a click on the grid's check box).
    std::unique_ptr<TF_ImpressaoGRF7_Enviar> abrirEnvio(const QString& porta, const QStringList& marcados) {
        // The order counts: key 1 first, since abrirArquivos() reads the packages from it, then
        // the port, then show(). The rows come up ticked, so only the files not named in marcados
        // need a change.
        porNaChave(1, {20});
        auto envio = std::make_unique<TF_ImpressaoGRF7_Enviar>(conexao());
        envio->abrirArquivos();
        envio->sPorta = porta;
        envio->show();
        const QStringList nomes = textos(envio->cdsArquivos, QStringLiteral("NOME_ARQUIVO"));
        for (int linha = 0; linha < nomes.size(); ++linha)
            if (!marcados.contains(nomes[linha]))
                desmarcar(*envio, linha);
        return envio;
    }
    static void desmarcar(TF_ImpressaoGRF7_Enviar& envio, int linha) {
        // Column 0 is the check box. Going through the grid's model rather than the dataset also
        // proves that the grid accepts the click; a refusal makes setData() return false.
        forms::DataSetModel* m = envio.DBGrid1->modelo();
        EXPECT_TRUE(m->setData(m->index(linha, 0), Qt::Unchecked, Qt::CheckStateRole));
    }
    static QStringList log(TF_ImpressaoGRF7_Enviar& envio) {
        // Splitting an empty text would give a list with one empty string, so an empty log is
        // turned into an empty list by hand.
        const QString texto = envio.mmLog->toPlainText();
        return texto.isEmpty() ? QStringList() : texto.split(QLatin1Char('\n'));
    }
    // The tool bar's buttons from the left.
    static QStringList botoes(forms::TCF_Global_Form7& janela) {
        // Actions whose widget is not a tool button, such as separators, drop out at the cast.
        // isVisibleTo() leaves out hidden buttons without asking whether the window itself is on
        // the screen.
        QStringList textos;
        for (QAction* a : janela.ToolBar1()->actions())
            if (auto* b = qobject_cast<QToolButton*>(janela.ToolBar1()->widgetForAction(a));
                b && b->isVisibleTo(&janela))
                textos << b->text();
        return textos;
    }
    int linhasLog() {
        return scalar(QStringLiteral("SELECT count(*) FROM korva_pcp.arquivos_grf_impressao")).toInt();
    }

    QString arquivoPorta_;
};

// ---- the package screen

struct CasoPreSelecao {
    const char* nome;
    QList<int> layouts;       // under work key 99
    QStringList marcas;       // package=mark, by package
    QStringList layoutsTela;  // the "Layouts Utilizados" rows
};

TEST_F(GraficosTest, PackagesOfTheLayoutAreMarkedOnShow) {
    // A package is marked when one of the layouts under key 99 links to it. Layout 1 links to 1
    // and 40, so packages 20 and 30 stay at 0; with no layout the screen still lists all four,
    // unmarked.
    const std::vector<CasoPreSelecao> casos = {
        {"layout 1: the demo's logo and package 40",
         {1},
         {"1=1", "20=0", "30=0", "40=1"},
         {"1 ETIQUETA CLASSIFICAÇÃO CARCAÇA 100X80 (CAMPOS)"}},
        {"layout 2: the logo alone",
         {2},
         {"1=1", "20=0", "30=0", "40=0"},
         {"2 ETIQUETA CLASSIFICAÇÃO CARCAÇA 100X80 (ZPL)"}},
        {"layout 3 uses no graphics: nothing marked",
         {3},
         {"1=0", "20=0", "30=0", "40=0"},
         {"3 ETIQUETA CARCAÇA ANTIGA 100X60"}},
        {"no layout under the key", {}, {"1=0", "20=0", "30=0", "40=0"}, {}},
    };
    // Each pass refills key 99 and opens a fresh screen; the former one is gone by the end of its
    // own pass.
    for (const CasoPreSelecao& caso : casos) {
        SCOPED_TRACE(caso.nome);
        auto tela = abrirPacotes(caso.layouts);
        EXPECT_EQ(marcas(*tela), caso.marcas);
        QStringList layouts;
        // Code and description are joined into one text, as in "3 ETIQUETA CARCAÇA ANTIGA 100X60".
        for (int i = 0; i < tela->qryLayouts.recordCount(); ++i)
            layouts << tela->qryLayouts.valueAt(i, 0).toString() + QLatin1Char(' ') +
                           tela->qryLayouts.valueAt(i, 1).toString();
        EXPECT_EQ(layouts, caso.layoutsTela);
        EXPECT_EQ(tela->PageControl1->currentWidget(), tela->tsPacotes);
        // Rows count from 0. Marking must not leave the operator on the last package it touched.
        EXPECT_EQ(tela->cdsPacotes.recNo(), 0);
        EXPECT_TRUE(tela->B_Arquivos->isEnabled());
        EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(" | ").toStdString();
    }
}

TEST_F(GraficosTest, ScreenLayoutAndNoPackagesLeavesArquivosDisabled) {
    auto tela = abrirPacotes({1});
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Impressão Etiquetas GRF"));
    // Its own buttons first, the exit last.
    EXPECT_EQ(botoes(*tela), (QStringList{"&Arquivos", "&Porta", "&Sair"}));
    EXPECT_EQ(tela->B_Arquivos->toolTip(), QStringLiteral("Envia .GRF para a Impressora"));
    EXPECT_EQ(tela->B_Porta->toolTip(), QStringLiteral("Porta Impressora"));
    EXPECT_EQ(tela->PageControl1->tabText(0), QStringLiteral("Pacotes"));
    EXPECT_EQ(tela->PageControl1->tabText(1), QStringLiteral("Layouts Utilizados"));
    QAbstractItemModel* m = tela->DBGridPacotes->model();
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Código Pacote"));
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Descrição Pacote"));
    // The operator may change the check box in column 0, but not the package code beside it.
    EXPECT_TRUE(m->flags(m->index(0, 0)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
    tela.reset();

    // The dialog is opened without abrirArquivos(): its title and buttons do not depend on having
    // files.
    auto envio = std::make_unique<TF_ImpressaoGRF7_Enviar>(conexao());
    EXPECT_EQ(envio->windowTitle(), QStringLiteral("Selecionar Arquivos"));
    envio->show();
    EXPECT_EQ(botoes(*envio), (QStringList{"&Enviar", "&Sair"}));
    envio.reset();

    // The rows that name a package are deleted before the packages themselves, so that no
    // reference is left pointing at a deleted one.
    for (const char* tabela : {"korva_ven.layout_exp_grf", "korva_pcp.arquivos_grf", "korva_pcp.pacote_grf"})
        exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela)));
    // Key 99 holds layout 1 again, so it is the lack of packages, not of a layout, that disables
    // the button.
    tela = abrirPacotes({1});
    EXPECT_EQ(tela->cdsPacotes.recordCount(), 0);
    EXPECT_FALSE(tela->B_Arquivos->isEnabled());
}

struct CasoBotoes {
    const char* nome;
    // Pointers to members let the table name buttons before a screen exists; the test applies them
    // to each new screen, in the order of the clicks.
    std::vector<QPushButton * TF_ImpressaoGRF7::*> botoes;
    QStringList marcas;
};

TEST_F(GraficosTest, SelectionButtonsOverEveryPackage) {
    using T = TF_ImpressaoGRF7;
    // Every case starts from layout 1, that is 1=1, 20=0, 30=0, 40=1. One inversion gives 0, 1, 1,
    // 0, a second one brings the start back, and clearing before inverting marks all four.
    const std::vector<CasoBotoes> casos = {
        {"invert", {&T::btnInverterSelecao}, {"1=0", "20=1", "30=1", "40=0"}},
        {"clear all", {&T::btnDesmarcarTodos}, {"1=0", "20=0", "30=0", "40=0"}},
        {"select all", {&T::btnMarcarTodos}, {"1=1", "20=1", "30=1", "40=1"}},
        {"invert twice", {&T::btnInverterSelecao, &T::btnInverterSelecao}, {"1=1", "20=0", "30=0", "40=1"}},
        {"clear, then invert",
         {&T::btnDesmarcarTodos, &T::btnInverterSelecao},
         {"1=1", "20=1", "30=1", "40=1"}},
    };
    for (const CasoBotoes& caso : casos) {
        SCOPED_TRACE(caso.nome);
        auto tela = abrirPacotes({1});  // 1 and 40 marked
        // Row 2 is package 30, neither the first nor the last of the four, so a button that walks
        // the rows and stops at either end would be noticed.
        tela->cdsPacotes.moveTo(2);
        for (auto botao : caso.botoes)
            QTest::mouseClick((*tela).*botao, Qt::LeftButton);
        EXPECT_EQ(marcas(*tela), caso.marcas);
        EXPECT_EQ(tela->cdsPacotes.recNo(), 2);  // the operator's row stays
    }
}

TEST_F(GraficosTest, EscLeavesByTheExitButtonAndEmptiesKey99) {
    auto tela = abrirPacotes({1});
    // Without this check the empty key at the end could pass although it had never been filled.
    ASSERT_EQ(chave(99), QVariantList{1});
    tela->activateWindow();
    // A key that works as a shortcut needs an active window, and activation arrives later through
    // the event loop, hence the wait before the key is sent.
    ASSERT_TRUE(esperar([&] { return QApplication::activeWindow() == tela.get(); }));
    // The key goes to the grid, where the operator's focus would be, so the grid must not swallow
    // it.
    QTest::keyClick(tela->DBGridPacotes, Qt::Key_Escape);
    EXPECT_TRUE(esperar([&] { return !tela->isVisible(); }));
    EXPECT_TRUE(chave(99).isEmpty());
}

struct CasoArquivos {
    const char* nome;
    QByteArray portIni;  // empty: no PORT.INI
    std::vector<QPushButton * TF_ImpressaoGRF7::*> botoes;
    int ticar;             // a package row then ticked in the grid (-1: none)
    QStringList caixas;    // what the operator is told
    QVariantList chave1;   // packages under work key 1 afterwards
    QString porta;         // the send dialog's port, when it opens
    QStringList arquivos;  // its rows
};

TEST_F(GraficosTest, ArquivosChecksThePortFileAndThePackagesWithFiles) {
    using T = TF_ImpressaoGRF7;
    // The port is checked before the packages, so without PORT.INI only the port is complained of.
    // Row 2 is package 30, which has no file: it is written under key 1 and still refused. With
    // every package marked, 30 is in the key as well but adds no row to the dialog. The blanks
    // around COM2 must be gone by the time the dialog has it as its port.
    const std::vector<CasoArquivos> casos = {
        {"no PORT.INI", {}, {}, -1, {kSemPorta}, {}, {}, {}},
        {"only a package without files",
         "[PORTA] LPT2",
         {&T::btnDesmarcarTodos},
         2,
         {kSemPacote},
         {30},
         {},
         {}},
        {"no package marked", "[PORTA] LPT2", {&T::btnDesmarcarTodos}, -1, {kSemPacote}, {}, {}, {}},
        {"the layout's packages",
         "[PORTA]   COM2  ",
         {},
         -1,
         {"Selecionar Arquivos"},
         {1, 40},
         "COM2",
         {"LOGO.GRF", "SELO.GRF"}},
        {"every package",
         "[PORTA] LPT2",
         {&T::btnMarcarTodos},
         -1,
         {"Selecionar Arquivos"},
         {1, 20, 30, 40},
         "LPT2",
         {"LOGO.GRF", "VAZIO.GRF", "A.GRF", "SELO.GRF"}},
    };
    for (const CasoArquivos& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The file of the case before would otherwise still be there when a case wants none.
        QFile::remove(arquivoPorta_);
        if (!caso.portIni.isEmpty())
            gravarArquivo(arquivoPorta_, caso.portIni);
        // No package has the number 77. It must be gone afterwards in every case, even where the
        // missing port stops the upload, which is why that case expects an empty key.
        porNaChave(1, {77});  // left over from an earlier upload
        auto tela = abrirPacotes({1});
        for (auto botao : caso.botoes)
            QTest::mouseClick((*tela).*botao, Qt::LeftButton);
        if (caso.ticar >= 0) {
            QAbstractItemModel* m = tela->DBGridPacotes->model();
            // Ticks through the grid's model after the buttons, so the mark of the row lands on an
            // already cleared selection.
            ASSERT_TRUE(m->setData(m->index(caso.ticar, 0), Qt::Checked, Qt::CheckStateRole));
        }
        QString porta;
        QStringList arquivos;
        QStringList status;
        // Stands in for the operator: it is called with the window that opens and has to close it
        // for the click below to return. The values are copied out here because the dialog is no
        // longer there to ask afterwards.
        responder = [&](QWidget* janela) {
            if (auto* envio = qobject_cast<TF_ImpressaoGRF7_Enviar*>(janela)) {
                porta = envio->sPorta;
                arquivos = textos(envio->cdsArquivos, QStringLiteral("NOME_ARQUIVO"));
                // Files start ticked, so sending all of them takes no further click.
                EXPECT_EQ(inteiros(envio->cdsArquivos, QStringLiteral("SELECIONADO")),
                          QList<int>(arquivos.size(), 1));
                // The status column starts filled with 254 blanks rather than NULL or an empty
                // text.
                EXPECT_EQ(coluna(envio->cdsArquivos, QStringLiteral("STATUS")).value(0).toString(),
                          QString(254, QLatin1Char(' ')));
            }
            janela->close();
        };
        // Drops what was recorded so far, so the comparison sees only what this click brings up.
        mensagens_.clear();
        tela->B_Arquivos->click();
        EXPECT_EQ(mensagens(), caso.caixas);
        EXPECT_EQ(chave(1), caso.chave1);
        EXPECT_EQ(porta, caso.porta);
        EXPECT_EQ(arquivos, caso.arquivos);
    }
}

TEST_F(GraficosTest, PortaWritesThePortFileThatArquivosReads) {
    auto tela = abrirPacotes({1});
    // One responder serves both clicks: it fills in and confirms the port dialog, and just closes
    // any other window after looking at the port it was given.
    responder = [&](QWidget* janela) {
        if (auto* dialogo = qobject_cast<labels::TF_PortaImpressao7*>(janela)) {
            dialogo->cmbPorta->setEditText(QStringLiteral("LPT3"));
            dialogo->B_OK->click();
        } else {
            if (auto* envio = qobject_cast<TF_ImpressaoGRF7_Enviar*>(janela)) {
                EXPECT_EQ(envio->sPorta, QStringLiteral("LPT3"));
            }
            janela->close();
        }
    };
    tela->B_Porta->click();
    // The whole file is compared: one blank after the tag and no line end.
    EXPECT_EQ(lerArquivo(arquivoPorta_), QByteArray("[PORTA] LPT3"));
    tela->B_Arquivos->click();
    // The checks inside the responder would be skipped in silence if a dialog did not open; this
    // list of titles shows that both did, in this order.
    EXPECT_EQ(mensagens(), (QStringList{"Porta Impressão", "Selecionar Arquivos"}));
}

// ---- the send dialog

struct CasoEnvio {
    const char* nome;
    QString porta;  // %1: the test's folder
    QStringList marcados;
    // Run before the dialog is opened, for example to make the database refuse a log row.
    QStringList sqlAntes;
    QStringList caixas;
    QStringList log;
    QStringList status;
    QList<int> marcas;
    int linhasLog;
    QByteArray bytes;  // what the port file holds afterwards (it held "antigo")
};

// GoogleTest finds this overload by the type of its argument. Without it a failing case would be
// shown as a dump of the bytes of the struct.
void PrintTo(const CasoEnvio& caso, std::ostream* os) {
    *os << caso.nome;
}

// Only the tests of this class take a parameter; those written directly on GraficosTest stay plain
// ones.
class EnvioTest : public GraficosTest, public ::testing::WithParamInterface<CasoEnvio> {};

TEST_P(EnvioTest, EachMarkedFileIsSentAndLogged) {
    const CasoEnvio& caso = GetParam();
    // These statements act on the database before the dialog loads its files.
    for (const QString& sql : caso.sqlAntes)
        exec(sql);
    // arg() is kept for ports with a place marker, since Qt prints a warning when there is none,
    // as in "GENERIC".
    const QString porta = caso.porta.contains(QLatin1String("%1")) ? caso.porta.arg(dir_.path()) : caso.porta;
    const QString saida = dir_.filePath(QStringLiteral("saida.prn"));
    // The old text tells the outcomes apart: a refused port leaves "antigo", a sent file replaces
    // it, and an empty file leaves no bytes at all.
    gravarArquivo(saida, "antigo");
    auto envio = abrirEnvio(porta, caso.marcados);

    envio->B_Enviar->click();

    EXPECT_EQ(mensagens(), caso.caixas);
    EXPECT_EQ(log(*envio), caso.log);
    EXPECT_EQ(textos(envio->cdsArquivos, QStringLiteral("STATUS")), caso.status);
    EXPECT_EQ(inteiros(envio->cdsArquivos, QStringLiteral("SELECIONADO")), caso.marcas);
    // Sending goes through the rows, yet the operator is back on the first one afterwards.
    EXPECT_EQ(envio->cdsArquivos.recNo(), 0);
    EXPECT_EQ(linhasLog(), caso.linhasLog);
    EXPECT_EQ(lerArquivo(saida), caso.bytes);
    if (caso.linhasLog > 0) {
        // The row of the last file sent, as the log keeps it.
        const QVariant usuario = conexao().execute(QStringLiteral("SELECT korva.usuario()")).rows.at(0).at(0);
        data::Query q(connection_);
        // The newest row is the last file whose log was accepted: A.GRF (202) when both went
        // through, VAZIO.GRF (201) when the row of A.GRF was refused.
        q.sql() << "SELECT id_arquivos_grf::integer, descricao_pacote, nome_arquivo, usuario_impressao,"
                   "       estacao_trabalho, porta_impressao, data_impressao IS NOT NULL AS datada,"
                   "       id_arquivos_grf_impressao::integer AS id"
                   "  FROM korva_pcp.arquivos_grf_impressao ORDER BY id_arquivos_grf_impressao DESC LIMIT 1";
        q.open();
        EXPECT_EQ(q.fieldByName("descricao_pacote").asString(), QStringLiteral("FONTES BALANÇA"));
        EXPECT_EQ(q.fieldByName("usuario_impressao").value(), usuario);
        EXPECT_EQ(q.fieldByName("estacao_trabalho").asString(), QStringLiteral("ESTACAOTESTE"));
        EXPECT_EQ(q.fieldByName("porta_impressao").asString(), porta);
        EXPECT_TRUE(q.fieldByName("datada").asBoolean());
        // Its key comes from the sequence (a refused row has used a number too).
        EXPECT_GT(q.fieldByName("id").asInteger(), 0);
        // A sequence does not go back when a row is refused, so its last value may be above the
        // newest id: at most, not equal.
        EXPECT_LE(
            q.fieldByName("id").asInteger(),
            scalar(QStringLiteral("SELECT last_value::integer FROM korva_pcp.sq_arquivos_grf_impressao"))
                .toInt());
        const QString nome = q.fieldByName("nome_arquivo").asString();
        EXPECT_EQ(q.fieldByName("id_arquivos_grf").asInteger(), nome == QLatin1String("A.GRF") ? 202 : 201);
    }
}

const QString kOkVazio = QStringLiteral("SUCESSO: Arquivo VAZIO.GRF OK!");
const QString kOkA = QStringLiteral("SUCESSO: Arquivo A.GRF OK!");

// In the last case the trigger refuses only the row of A.GRF, after its bytes have reached the
// port. The log then has both a success and a failure for that file, and its status is "Falhou",
// but its mark is 0: a second click does not print it again. One row remains, that of VAZIO.GRF.
// Where the port itself fails, the marks stay at 1, the log table stays empty and the old text is
// untouched. GENERIC brings up a box for each file, then the closing one.
INSTANTIATE_TEST_SUITE_P(
    Portas, EnvioTest,
    ::testing::Values(
        CasoEnvio{"file_port_gets_the_text_unchanged_in_utf8",
                  "%1/saida.prn",
                  {"VAZIO.GRF", "A.GRF"},
                  {},
                  {kConcluido},
                  {kOkVazio, kOkA},
                  {kEnviado, kEnviado},
                  {0, 0},
                  2,
                  kConteudoA.toUtf8()},
        CasoEnvio{"empty_file_is_written_and_logged",
                  "%1/saida.prn",
                  {"VAZIO.GRF"},
                  {},
                  {kConcluido},
                  {kOkVazio},
                  {kEnviado, ""},
                  {0, 0},
                  1,
                  ""},
        CasoEnvio{"generic_is_refused_once_per_file",
                  "GENERIC",
                  {"VAZIO.GRF", "A.GRF"},
                  {},
                  {"Porta inválida! (GENERIC)", "Porta inválida! (GENERIC)", kComFalhas},
                  {"FALHA: Operation aborted. Arquivo VAZIO.GRF", "FALHA: Operation aborted. Arquivo A.GRF"},
                  {kFalhou, kFalhou},
                  {1, 1},
                  0,
                  "antigo"},
        CasoEnvio{"device_that_cannot_be_opened",
                  "%1/sem-pasta/lp0",
                  {"VAZIO.GRF", "A.GRF"},
                  {},
                  {kComFalhas},
                  {"FALHA: Acesso Negado. Arquivo VAZIO.GRF", "FALHA: Acesso Negado. Arquivo A.GRF"},
                  {kFalhou, kFalhou},
                  {1, 1},
                  0,
                  "antigo"},
        CasoEnvio{"log_row_refused_after_the_printer_got_the_file",
                  "%1/saida.prn",
                  {"VAZIO.GRF", "A.GRF"},
                  {"CREATE FUNCTION public.recusa_log() RETURNS trigger LANGUAGE plpgsql AS "
                   "$$ BEGIN RAISE EXCEPTION 'registro recusado'; END $$",
                   "CREATE TRIGGER recusa BEFORE INSERT ON korva_pcp.arquivos_grf_impressao FOR EACH ROW "
                   "WHEN (NEW.nome_arquivo = 'A.GRF') EXECUTE FUNCTION public.recusa_log()"},
                  {kComFalhas},
                  {kOkVazio, kOkA, "FALHA: registro recusado. Arquivo A.GRF"},
                  {kEnviado, kFalhou},
                  {0, 0},
                  1,
                  kConteudoA.toUtf8()}),
    [](const ::testing::TestParamInfo<CasoEnvio>& caso) { return std::string(caso.param.nome); });

// LPT1 fails on its device (/dev/full takes no bytes) while the empty file goes through; once
// the printer is back, "&Enviar" again sends only the file that failed; then nothing is left.
TEST_F(GraficosTest, SendingAgainSendsOnlyWhatFailed) {
    const QString portas = dir_.filePath(QStringLiteral("portas.ini"));
    const QString impressora = dir_.filePath(QStringLiteral("lp0"));
    qputenv("KORVA_PORTAS", QFile::encodeName(portas));
    // /dev/full can be opened but refuses every byte written to it. The empty file writes none and
    // succeeds; A.GRF fails.
    gravarArquivo(portas, "LPT1=/dev/full\n");
    auto envio = abrirEnvio(QStringLiteral("LPT1"), {"VAZIO.GRF", "A.GRF"});

    envio->B_Enviar->click();
    EXPECT_EQ(mensagens(), QStringList{kComFalhas});
    // Fatal, because the lines below read entries 0 and 1 of this list.
    ASSERT_EQ(log(*envio).size(), 2);
    EXPECT_EQ(log(*envio).at(0), kOkVazio);
    // Between the device name and the file name stands the system's own error text, which can
    // vary, so only both ends are compared.
    EXPECT_TRUE(log(*envio).at(1).startsWith(QStringLiteral("FALHA: /dev/full: ")));
    EXPECT_TRUE(log(*envio).at(1).endsWith(QStringLiteral(". Arquivo A.GRF")));
    EXPECT_EQ(textos(envio->cdsArquivos, QStringLiteral("STATUS")), (QStringList{kEnviado, kFalhou}));
    EXPECT_EQ(inteiros(envio->cdsArquivos, QStringLiteral("SELECIONADO")), (QList<int>{0, 1}));
    EXPECT_EQ(linhasLog(), 1);

    // The same dialog stays open while LPT1 is pointed at another file, so the port name has to be
    // looked up again on each send.
    gravarArquivo(portas, "LPT1=" + QFile::encodeName(impressora) + "\n");
    mensagens_.clear();
    envio->B_Enviar->click();
    EXPECT_EQ(mensagens(), QStringList{kConcluido});
    // The log shows only the latest send; the lines of the first one are gone.
    EXPECT_EQ(log(*envio), QStringList{kOkA});
    EXPECT_EQ(textos(envio->cdsArquivos, QStringLiteral("STATUS")), (QStringList{kEnviado, kEnviado}));
    EXPECT_EQ(lerArquivo(impressora), kConteudoA.toUtf8());
    // VAZIO.GRF appears once, so it was not sent again, and the log keeps the port's name, LPT1,
    // not the path behind it.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT string_agg(nome_arquivo || '@' || porta_impressao, ',' "
                              "ORDER BY id_arquivos_grf_impressao) FROM korva_pcp.arquivos_grf_impressao"))
            .toString(),
        QStringLiteral("VAZIO.GRF@LPT1,A.GRF@LPT1"));

    mensagens_.clear();
    // Both marks are 0 by now. The click still empties the log on the screen, but sends nothing
    // and adds no row.
    envio->B_Enviar->click();
    EXPECT_EQ(mensagens(), QStringList{kSemArquivo});
    EXPECT_TRUE(log(*envio).isEmpty());
    EXPECT_EQ(linhasLog(), 2);
}

// ---- a printer that does not answer: LPT1 is a FIFO, the station's time limit 300 ms

struct CasoSemResposta {
    const char* nome;
    bool bufferCheio;  // the printer's end is open and its buffer full; else nobody reads at all
    QStringList log;
    QStringList status;
    QList<int> marcas;
    int linhasLog;
    QStringList logDepois;  // "&Enviar" again once the printer is back
};

void PrintTo(const CasoSemResposta& caso, std::ostream* os) {
    *os << caso.nome;
}

// The short limit is in place before the dialog opens and tries the port, so a printer that stays
// silent costs a test fractions of a second. Each test starts with the FIFO created but nobody
// reading from it; the test itself decides whether a reader opens.
class SemRespostaTest : public GraficosTest, public ::testing::WithParamInterface<CasoSemResposta> {
  protected:
    void SetUp() override {
        GraficosTest::SetUp();
        const QString conf = dir_.filePath(QStringLiteral("korva.conf"));
        gravarArquivo(conf, "[impressoras]\ntempo_limite_ms = 300\n");
        // Built here and not with the member, because the path of korva.conf is known only once
        // the folder is.
        tempoLimite_.emplace("KORVA_CONF", QFile::encodeName(conf));
        // The FIFO must exist before the send: an ordinary file created under that name would take
        // the bytes at once and no limit would run out.
        ASSERT_TRUE(impressora_.criar(dir_.filePath(QStringLiteral("lp0"))));
        const QString portas = dir_.filePath(QStringLiteral("portas-grf.ini"));
        gravarArquivo(portas, "LPT1=" + QFile::encodeName(impressora_.caminho()) + "\n");
        qputenv("KORVA_PORTAS", QFile::encodeName(portas));
    }
    void TearDown() override {
        // In a full run this is the second call after the one in the test body, so pararLeitura()
        // has to bear being repeated. It also ends the reading when an ASSERT left the body early.
        impressora_.pararLeitura();
        GraficosTest::TearDown();
    }

    korva::test::ImpressoraFifo impressora_;
    // The printers' time limit, short (korva.conf), until the fixture goes.
    std::optional<korva::test::VariavelTemporaria> tempoLimite_;
};

// The file that meets the silent printer fails with the printer's own text and stays marked; the
// others go on. Once the printer is back "&Enviar" sends what failed.
TEST_P(SemRespostaTest, TheFileFailsWithThePrintersTextAndIsSentOnceItIsBack) {
    const CasoSemResposta& caso = GetParam();
    // A FIFO opened for writing needs somebody at the other end. Without a reader the port cannot
    // be opened, so both files fail. With a reader and a full buffer it opens, and only a file
    // that has bytes to hand over gets stuck.
    if (caso.bufferCheio) {
        ASSERT_TRUE(impressora_.abrirLeitura());
        ASSERT_TRUE(impressora_.encherBuffer());
    }
    auto envio = abrirEnvio(QStringLiteral("LPT1"), {"VAZIO.GRF", "A.GRF"});

    envio->B_Enviar->click();
    EXPECT_EQ(mensagens(), QStringList{kComFalhas});
    EXPECT_EQ(log(*envio), caso.log);
    EXPECT_EQ(textos(envio->cdsArquivos, QStringLiteral("STATUS")), caso.status);
    EXPECT_EQ(inteiros(envio->cdsArquivos, QStringLiteral("SELECIONADO")), caso.marcas);
    EXPECT_EQ(linhasLog(), caso.linhasLog);

    // The printer comes back before the second click, which then finds room for its bytes.
    impressora_.voltar();
    mensagens_.clear();
    envio->B_Enviar->click();
    // Reading is stopped first, so that the comparison below works on everything the printer
    // received.
    const QByteArray recebido = impressora_.pararLeitura();
    EXPECT_EQ(mensagens(), QStringList{kConcluido});
    EXPECT_EQ(log(*envio), caso.logDepois);
    EXPECT_EQ(textos(envio->cdsArquivos, QStringLiteral("STATUS")), (QStringList{kEnviado, kEnviado}));
    // In the full buffer case the filling comes out ahead of the graphics, so only the end is
    // compared, and at most 80 bytes are shown on failure.
    EXPECT_TRUE(recebido.endsWith(kConteudoA.toUtf8())) << recebido.right(80).toStdString();
    // Both ways add up to two rows: 0 + 2 when neither file went through at first, 1 + 1 when only
    // A.GRF was left.
    EXPECT_EQ(linhasLog(), 2);
}

// The limit of 300 ms is shown in seconds with a decimal comma, 0,3. The two full stops come from
// the printer's text, which ends in one, and from the ". Arquivo " that the log adds after any
// error.
const QString kNaoResponde = QStringLiteral(
    "FALHA: A impressora LPT1 não responde (tempo limite de 0,3 s esgotado). Verifique papel, cabo e se está "
    "ligada.. Arquivo ");

// Files that failed keep mark 1 and are the only ones in the second log: both in the first case,
// A.GRF alone in the second.
INSTANTIATE_TEST_SUITE_P(Graficos, SemRespostaTest,
                         ::testing::Values(
                             // the port does not even open
                             CasoSemResposta{"printer_not_there",
                                             false,
                                             {kNaoResponde + "VAZIO.GRF", kNaoResponde + "A.GRF"},
                                             {kFalhou, kFalhou},
                                             {1, 1},
                                             0,
                                             {kOkVazio, kOkA}},
                             // it opens; the empty file needs no byte taken, the other one waits in vain
                             CasoSemResposta{"printer_buffer_full",
                                             true,
                                             {kOkVazio, kNaoResponde + "A.GRF"},
                                             {kEnviado, kFalhou},
                                             {0, 1},
                                             1,
                                             {kOkA}}),
                         [](const ::testing::TestParamInfo<CasoSemResposta>& caso) {
                             return std::string(caso.param.nome);
                         });

// ---- from the station

// "Carregar GRF" on the demo station (layout 1): the screen opens on its packages, "&Arquivos"
// lists their files for the port of PORT.INI, "&Enviar" sends them; leaving empties key 99.
TEST_F(GraficosTest, CarregarGrfFromTheStationSendsTheLayoutsGraphics) {
    const QString antes = QDir::currentPath();
    // The station gives the package screen no path of the test's, so PORT.INI is looked for in the
    // current folder, which becomes the test's own.
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    // Restores the folder of the process on every way out, also when an ASSERT returns early;
    // later tests would otherwise start in a folder that is gone.
    struct Volta {
        QString pasta;
        ~Volta() { QDir::setCurrent(pasta); }
    } volta{antes};
    const QString saida = dir_.filePath(QStringLiteral("logo.prn"));
    // The port is itself the path of a file, so no port table is needed.
    gravarArquivo(dir_.filePath(QStringLiteral("PORT.INI")), "[PORTA] " + QFile::encodeName(saida));

    TF_ClassificacaoFinal& t = abrirTela();
    // Fatal, because the packages, files and keys expected below all follow from layout 1.
    ASSERT_EQ(t.contexto().parametros.LAYOUT_ETIQUETA_CLASSIFICACAO, 1);
    // The start-up query of the layout's packages.
    {
        // Checks the query by itself, before the button is used: 1 and 40 are the packages linked
        // to layout 1.
        Graficos graficos(t.contexto());
        graficos.reabrirPacotesLayout();
        EXPECT_EQ(inteiros(graficos.Q_PacotesLayout(), QStringLiteral("ID_PACOTE_GRF")), (QList<int>{1, 40}));
    }
    mensagens_.clear();

    QStringList pacotes;
    QVariantList chave99;
    QStringList enviados;
    QString logEnvio;
    // Both windows have to stay open to be worked on, so their clicks are put off with a timer of
    // zero: it fires in the window's own event loop, after the responder has returned. The window
    // is the timer's context, so nothing fires once it is destroyed. Message boxes are closed at
    // once.
    responder = [&](QWidget* janela) {
        if (auto* tela = qobject_cast<TF_ImpressaoGRF7*>(janela)) {
            pacotes = marcas(*tela);
            chave99 = chave(99);
            // The pointer is captured by value since it ends with the responder, before the timer
            // fires.
            QTimer::singleShot(0, tela, [tela] {
                tela->btnDesmarcarTodos->click();
                // Row 0 is package 1, so of the two preselected packages only the logo is sent.
                tela->cdsPacotes.moveTo(0);  // the logo only
                QAbstractItemModel* m = tela->DBGridPacotes->model();
                m->setData(m->index(0, 0), Qt::Checked, Qt::CheckStateRole);
                // This click returns only when the send dialog has closed, having run its own
                // timer meanwhile; only then is the exit pressed.
                tela->B_Arquivos->click();
                tela->B_Sair->click();
            });
        } else if (auto* envio = qobject_cast<TF_ImpressaoGRF7_Enviar*>(janela)) {
            // The results go to variables of the test, which outlive both windows, and are read
            // before the exit button closes the dialog.
            QTimer::singleShot(0, envio, [&, envio] {
                envio->B_Enviar->click();
                enviados = textos(envio->cdsArquivos, QStringLiteral("STATUS"));
                logEnvio = envio->mmLog->toPlainText();
                envio->B_Sair->click();
            });
        } else {
            janela->close();
        }
    };
    t.B_CarregarGRF->click();
    // Having no modal window is also true before anything opens, so the wait asks for a log text
    // as well.
    ASSERT_TRUE(esperar([&] { return QApplication::activeModalWidget() == nullptr && !logEnvio.isEmpty(); }));

    EXPECT_EQ(pacotes, (QStringList{"1=1", "20=0", "30=0", "40=1"}));
    EXPECT_EQ(chave99, QVariantList{1});
    // The order shows the whole path: package screen, send dialog, closing message, with no
    // complaint about the port or the packages in between.
    EXPECT_EQ(mensagens(), (QStringList{"Impressão Etiquetas GRF", "Selecionar Arquivos", kConcluido}));
    EXPECT_EQ(enviados, QStringList{kEnviado});
    EXPECT_EQ(logEnvio, QStringLiteral("SUCESSO: Arquivo LOGO.GRF OK!"));
    // The expected bytes come from the stored file itself, so the test does not depend on what the
    // demo's logo contains.
    EXPECT_EQ(lerArquivo(saida),
              scalar(QStringLiteral("SELECT arquivo FROM korva_pcp.arquivos_grf WHERE id_arquivos_grf = 1"))
                  .toString()
                  .toUtf8());
    EXPECT_EQ(scalar(QStringLiteral("SELECT nome_arquivo || '@' || porta_impressao FROM "
                                    "korva_pcp.arquivos_grf_impressao"))
                  .toString(),
              QStringLiteral("LOGO.GRF@") + saida);
    // Leaving empties key 99 only; key 1 keeps the package that was sent until the next upload
    // replaces it.
    EXPECT_TRUE(chave(99).isEmpty());
    EXPECT_EQ(chave(1), QVariantList{1});
}

}  // namespace
}  // namespace korva::station::test
