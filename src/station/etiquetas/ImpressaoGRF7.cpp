/*
 * Lists the graphics packages, lets the operator tick some and passes them to the sending dialog
 * with the chosen port. Two work keys in the database carry the selections: key 99 names the
 * layouts whose packages are ticked at the start, and key 1 receives the ticked packages when a
 * send begins. The data is loaded when the window is first shown, so key 99 must be filled before
 * then. The port is kept in a file that one button sets up and the other reads.
 */
#include "ImpressaoGRF7.h"

#include "ImpressaoGRF7Enviar.h"
#include "forms/DBGrid.h"
#include "forms/Protegido.h"
#include "labels/PortaGraficos.h"
#include "labels/PortaImpressao.h"
#include "session/ClausulaIn.h"

#include <QAction>
#include <QFile>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva::station {

namespace {

// The constant 0 adds a tick column that starts clear for each package; ticks are set on the
// opened dataset. The ascending order is required by preSelecionar.
const char* const kSqlPacotes =
    "SELECT 0 SELECIONADO, P.*\n"
    "  FROM KORVA_PCP.PACOTE_GRF P\n"
    " ORDER BY P.ID_PACOTE_GRF";

const char* const kSqlLayouts =
    "SELECT L.ID_LAYOUT_EXP, L.DESCRICAO\n"
    "  FROM KORVA_VEN.LAYOUT_EXP L\n"
    " WHERE L.ID_LAYOUT_EXP IN (SELECT C.NUMERO FROM KORVA.CLAUSULA_IN C\n"
    "                            WHERE C.CHAVE = CAST(:CHAVE AS numeric(8,0)))\n"
    " ORDER BY L.ID_LAYOUT_EXP";

const char* const kSqlPacotesDosLayouts =
    "SELECT EXG.ID_PACOTE_GRF\n"
    "  FROM KORVA_VEN.LAYOUT_EXP_GRF EXG\n"
    " WHERE EXG.ID_LAYOUT_EXP IN (SELECT C.NUMERO FROM KORVA.CLAUSULA_IN C\n"
    "                              WHERE C.CHAVE = CAST(:CHAVE AS numeric(8,0)))\n"
    " ORDER BY EXG.ID_PACOTE_GRF";

// Must equal the key that B_CarregarGRFClick writes, or the screen opens with no layouts and
// nothing ticked.
const int kChaveLayouts = 99;
const int kChavePacotes = 1;

const QString kMarca = QStringLiteral("SELECIONADO");
const QString kPacote = QStringLiteral("ID_PACOTE_GRF");

}  // namespace

// An empty arquivoPorta selects the usual port file; a caller can name another one. The
// constructor prepares the statements but opens no data.
TF_ImpressaoGRF7::TF_ImpressaoGRF7(data::Connection& conexao, QWidget* parent, const QString& arquivoPorta)
    : TCF_Single_Form7(parent),
      cdsPacotes(conexao),
      qryLayouts(conexao),
      conexao_(conexao),
      arquivoPorta_(arquivoPorta.isEmpty() ? labels::arquivoPortaGraficos() : arquivoPorta) {
    setObjectName(QStringLiteral("F_ImpressaoGRF7"));
    setWindowTitle(QStringLiteral("Impressão Etiquetas GRF"));
    cdsPacotes.setCommandText(QString::fromLatin1(kSqlPacotes));
    qryLayouts.sql() << QString::fromLatin1(kSqlLayouts);

    B_Arquivos = adicionarBotao(QStringLiteral("B_Arquivos"), QStringLiteral("&Arquivos"),
                                QStringLiteral("Envia .GRF para a Impressora"));
    B_Porta = adicionarBotao(QStringLiteral("B_Porta"), QStringLiteral("&Porta"),
                             QStringLiteral("Porta Impressora"));
    sairPorUltimo(*ToolBar1());
    // Stays disabled until FormShow has found at least one package.
    B_Arquivos->setEnabled(false);
    // The pop-up's "&Sair" answers Esc here, besides the base window's Ctrl+F4.
    Sair1->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_F4)});

    PageControl1 = new QTabWidget(Corpo());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    tsPacotes = new QWidget(PageControl1);
    tsPacotes->setObjectName(QStringLiteral("tsPacotes"));
    tsLayouts = new QWidget(PageControl1);
    tsLayouts->setObjectName(QStringLiteral("tsLayouts"));
    PageControl1->addTab(tsPacotes, QStringLiteral("Pacotes"));
    PageControl1->addTab(tsLayouts, QStringLiteral("Layouts Utilizados"));

    DBGridPacotes = new forms::DBGrid(tsPacotes);
    DBGridPacotes->setObjectName(QStringLiteral("DBGridPacotes"));
    DBGridPacotes->setDataSet(cdsPacotes,
                              {{kMarca, QString(), true},
                               {kPacote, QStringLiteral("Código Pacote")},
                               {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição Pacote")}});
    btnInverterSelecao = new QPushButton(QStringLiteral("Inverter Seleção"), tsPacotes);
    btnInverterSelecao->setObjectName(QStringLiteral("btnInverterSelecao"));
    btnDesmarcarTodos = new QPushButton(QStringLiteral("Desmarcar Todos"), tsPacotes);
    btnDesmarcarTodos->setObjectName(QStringLiteral("btnDesmarcarTodos"));
    btnMarcarTodos = new QPushButton(QStringLiteral("Marcar Todos"), tsPacotes);
    btnMarcarTodos->setObjectName(QStringLiteral("btnMarcarTodos"));
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnInverterSelecao);
    botoes->addWidget(btnDesmarcarTodos);
    botoes->addWidget(btnMarcarTodos);
    botoes->addStretch(1);
    auto* pacotes = new QVBoxLayout(tsPacotes);
    pacotes->addWidget(DBGridPacotes, 1);
    pacotes->addLayout(botoes);

    DBGridLayouts = new forms::DBGrid(tsLayouts);
    DBGridLayouts->setObjectName(QStringLiteral("DBGridLayouts"));
    DBGridLayouts->setDataSet(qryLayouts, {{QStringLiteral("ID_LAYOUT_EXP"), QStringLiteral("Código")},
                                           {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")}});
    auto* layouts = new QVBoxLayout(tsLayouts);
    layouts->addWidget(DBGridLayouts);

    auto* corpo = new QVBoxLayout(Corpo());
    corpo->addWidget(PageControl1);
    resize(560, 400);

    using forms::protegido;
    connect(B_Arquivos, &QToolButton::clicked, this, protegido(this, [this] { B_ArquivosClick(); }));
    connect(B_Porta, &QToolButton::clicked, this, protegido(this, [this] { B_PortaClick(); }));
    connect(btnMarcarTodos, &QPushButton::clicked, this, protegido(this, [this] { btnMarcarTodosClick(); }));
    connect(btnDesmarcarTodos, &QPushButton::clicked, this,
            protegido(this, [this] { btnDesmarcarTodosClick(); }));
    connect(btnInverterSelecao, &QPushButton::clicked, this,
            protegido(this, [this] { btnInverterSelecaoClick(); }));
}

TF_ImpressaoGRF7::~TF_ImpressaoGRF7() = default;

// A window can receive this event more than once. The flag keeps a later show from loading again
// and losing the operator's ticks. It is set before the load, so a load that fails is not repeated
// by the next show.
void TF_ImpressaoGRF7::showEvent(QShowEvent* event) {
    TCF_Single_Form7::showEvent(event);
    if (mostrado_)
        return;
    mostrado_ = true;
    forms::executarProtegido(this, [this] { FormShow(); });
}

// The packages must be open before preSelecionar, which walks through them and sets their ticks.
void TF_ImpressaoGRF7::FormShow() {
    cdsPacotes.open();
    qryLayouts.close();
    qryLayouts.param(QStringLiteral("CHAVE")).setInteger(kChaveLayouts);
    qryLayouts.open();
    B_Arquivos->setEnabled(!cdsPacotes.isEmpty());
    preSelecionar();
}

// Ticks the linked packages by merging two sorted lists. With packages 1, 2, 3, 4 and linked 2, 4,
// the linked list waits at 2 while 1 passes, moves to 4 once 2 is ticked, and ticks 4 at the end.
// A linked number that is repeated or absent from the packages would hold the list there and leave
// later ones unticked, so key 99 should name a single layout.
void TF_ImpressaoGRF7::preSelecionar() {
    data::Query vinculados(conexao_);
    vinculados.sql() << QString::fromLatin1(kSqlPacotesDosLayouts);
    vinculados.param(QStringLiteral("CHAVE")).setInteger(kChaveLayouts);
    vinculados.open();
    // Both in ascending package order: one pass over the packages, the linked list moving on
    // each time its package is met.
    vinculados.first();
    cdsPacotes.first();
    while (!cdsPacotes.isEmpty() && !cdsPacotes.eof()) {
        if (!vinculados.isEmpty() && !vinculados.eof() &&
            data::sameValue(cdsPacotes.fieldByName(kPacote).value(),
                            vinculados.fieldByName(kPacote).value())) {
            cdsPacotes.edit();
            cdsPacotes.fieldByName(kMarca).setValue(1);
            cdsPacotes.post();
            vinculados.next();
        }
        cdsPacotes.next();
    }
    // The loop ends past the last row, so the grid is put back at the top.
    cdsPacotes.first();
    PageControl1->setCurrentWidget(tsPacotes);
}

// Applies novoValor to the tick of each row, passing the present value, or -1 for NULL. Does
// nothing while the dataset is closed or empty. Rows are reached by moving the current record, so
// the operator's row is noted first and restored at the end.
void TF_ImpressaoGRF7::marcarPacotes(const std::function<int(int)>& novoValor) {
    if (!cdsPacotes.isActive() || cdsPacotes.isEmpty())
        return;
    const int atual = cdsPacotes.recNo();
    for (int linha = 0; linha < cdsPacotes.recordCount(); ++linha) {
        cdsPacotes.moveTo(linha);
        data::Field marca = cdsPacotes.fieldByName(kMarca);
        const int valor = novoValor(marca.isNull() ? -1 : marca.asInteger());
        cdsPacotes.edit();
        marca.setValue(valor);
        cdsPacotes.post();
    }
    cdsPacotes.moveTo(atual);
}

void TF_ImpressaoGRF7::btnMarcarTodosClick() {
    marcarPacotes([](int) { return 1; });
}

void TF_ImpressaoGRF7::btnDesmarcarTodosClick() {
    marcarPacotes([](int) { return 0; });
}

// A 0 becomes 1 and anything else becomes 0, so a NULL, passed in as -1, ends up clear.
void TF_ImpressaoGRF7::btnInverterSelecaoClick() {
    marcarPacotes([](int valor) { return valor == 0 ? 1 : 0; });
}

// Hands over the same file that B_ArquivosClick reads, so a port chosen here applies to the next
// send.
void TF_ImpressaoGRF7::B_PortaClick() {
    labels::TF_PortaImpressao7 porta(this, arquivoPorta_);
    porta.exec();
}

// Sends in a fixed order: clear key 1, read the port, write the ticked packages under the key,
// then open the files. The clearing comes first so that packages from an earlier send do not join
// this one; it takes place even when no port has been chosen.
void TF_ImpressaoGRF7::B_ArquivosClick() {
    session::ApagaClausulaIn(conexao_, kChavePacotes);
    if (!QFile::exists(arquivoPorta_)) {
        QMessageBox::critical(this, windowTitle(),
                              QStringLiteral("A porta de impressão não foi selecionada!"));
        return;
    }
    const QString porta = labels::lerPortaGraficos(arquivoPorta_);

    // The column positions are looked up once, ahead of the loop over the rows.
    const int colunaMarca = cdsPacotes.fieldIndex(kMarca);
    const int colunaPacote = cdsPacotes.fieldIndex(kPacote);
    for (int linha = 0; linha < cdsPacotes.recordCount(); ++linha) {
        if (cdsPacotes.valueAt(linha, colunaMarca).toInt() == 1)
            session::GravaClausulaIn(conexao_, kChavePacotes,
                                     cdsPacotes.valueAt(linha, colunaPacote).toInt());
    }

    // The files are opened before exec() so that an empty result can be answered with a warning
    // instead of an empty dialog.
    TF_ImpressaoGRF7_Enviar enviar(conexao_, this);
    enviar.abrirArquivos();
    if (enviar.cdsArquivos.isEmpty()) {
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("É Necessário selecionar ao menos um pacote com arquivo!"));
        return;
    }
    enviar.sPorta = porta;
    enviar.exec();
}

// Removes the layouts under key 99 while this window still exists, then lets the base class do its
// own leaving. B_CarregarGRFClick also clears the key before it writes, so it does not depend on
// this step.
void TF_ImpressaoGRF7::B_SairClick() {
    session::ApagaClausulaIn(conexao_, kChaveLayouts);
    TCF_Single_Form7::B_SairClick();
}

}  // namespace korva::station
