/*
 * Builds the controls of the station window and lays them out, leaving in ControlesTela the
 * pointers that other code works with. montarControles fills the tool bar, then the body (a centre
 * and a right column side by side, with a status strip under both) and last the timers. The block
 * helpers create their controls under the parent they are given, write the members of c and return
 * the widget or layout for the caller to place. Qt's parent-child tree owns the controls, so c
 * only borrows them. No signal is connected and no timer started here, and the members of c can be
 * used only once montarControles has run.
 */
#include "ControlesTela.h"

#include "forms/DBComboBox.h"
#include "forms/DBEdit.h"
#include "forms/DBGrid.h"
#include "forms/DBLookupComboBox.h"
#include "forms/SingleForm7.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva::station {

namespace {

// Returns the pointer it was given with its own type, so a control can be created, named and
// stored in one expression. The name is read as Latin-1, so keep it to plain ASCII.
template <class W>
W* nomeado(W* w, const char* nome) {
    w->setObjectName(QLatin1String(nome));
    return w;
}

// QLabel decides by itself whether a text is rich text. Captions such as "<F3> Crachá" show as
// written because F3 is not an HTML tag; a caption opening with a real tag would be rendered as
// markup. The key is only text here: no shortcut is bound.
QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto) {
    auto* l = nomeado(new QLabel(texto, pai), nome);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// Only the parent and the name are given here; no dataset or field is attached to the control.
forms::DBEdit* campo(QWidget* pai, const char* nome) {
    return nomeado(new forms::DBEdit(pai), nome);
}

// The list is hidden explicitly, so it stays hidden when its parent is shown and appears only
// after its own setVisible(true).
forms::DBLookupComboBox* lista(QWidget* pai, const char* nome) {
    auto* l = nomeado(new forms::DBLookupComboBox(pai), nome);
    l->setVisible(false);
    return l;
}

// One pick field: its label, the description field and the pick list under it.
void linhaEscolha(QGridLayout* g, int linha, QLabel* l, forms::DBEdit* d, forms::DBLookupComboBox* p) {
    g->addWidget(l, linha, 0);
    g->addWidget(d, linha, 1);
    g->addWidget(p, linha, 2);
}

// With Qt::NoFocus neither a click nor Tab moves the keyboard to the grid, so looking at it does
// not interrupt typing in the badge field.
forms::DBGrid* grade(QWidget* pai, const char* nome) {
    auto* g = nomeado(new forms::DBGrid(pai), nome);
    g->verticalHeader()->setVisible(false);
    g->setFocusPolicy(Qt::NoFocus);
    return g;
}

// The interval is in milliseconds. The timer is left stopped, and once started it repeats until
// stopped, as QTimer does unless it is made single-shot.
QTimer* temporizador(QObject* pai, const char* nome, int intervalo) {
    auto* t = nomeado(new QTimer(pai), nome);
    t->setInterval(intervalo);
    return t;
}

// ---- tool bar
void barraFerramentas(forms::TCF_Single_Form7& janela, ControlesTela& c) {
    // The loop at the end of this function dereferences janela.B_Sair along with the buttons made
    // here, so the window must already have created that button.
    c.B_Grava = janela.adicionarBotao(QStringLiteral("B_Grava"), QStringLiteral("<F9> &Grava e Imprime"),
                                      QStringLiteral("Grava e Imprime"));
    c.B_Porta = janela.adicionarBotao(QStringLiteral("B_Porta"), QStringLiteral("&Configurar"),
                                      QStringLiteral("Configurar Leitor Serial"));
    // The label has no text, so the fixed 18 by 18 size is what gives it room on the bar. Its
    // tooltip starts out saying the reader is disabled, and has to be changed together with
    // whatever the label shows.
    c.ComLed1 = nomeado(new QLabel(&janela), "ComLed1");
    c.ComLed1->setFixedSize(18, 18);
    c.ComLed1->setToolTip(QStringLiteral("Leitor Desativado"));
    // addWidget appends to the end of the bar, so the place of the label depends on when this call
    // runs; moving it among the button calls moves it on screen.
    janela.ToolBar1()->addWidget(c.ComLed1);
    c.B_UltimaEtiqueta =
        janela.adicionarBotao(QStringLiteral("B_UltimaEtiqueta"), QStringLiteral("&Última Etiqueta"));
    c.B_EtiquetaBranco =
        janela.adicionarBotao(QStringLiteral("B_EtiquetaBranco"), QStringLiteral("Etiqueta em &Branco"));
    c.B_SegundaVia = janela.adicionarBotao(QStringLiteral("B_SegundaVia"), QStringLiteral("Segunda &Via"));
    c.bEstorno = janela.adicionarBotao(QStringLiteral("bEstorno"), QStringLiteral("&Estornar"),
                                       QStringLiteral("Estornar a última classificação realizada!"));
    c.B_CarregarGRF = janela.adicionarBotao(QStringLiteral("B_CarregarGRF"), QStringLiteral("Carregar GRF"));
    c.lblRastreabilidade = nomeado(new QLabel(&janela), "lblRastreabilidade");
    c.lblRastreabilidade->setStyleSheet(
        QStringLiteral("QLabel { color: #8a4b00; font-weight: bold; padding: 0 8px; }"));
    janela.ToolBar1()->addWidget(c.lblRastreabilidade);
    // The operator works from the keyboard: tool buttons never take the focus away from the badge.
    for (QToolButton* b : {c.B_Grava, c.B_Porta, c.B_UltimaEtiqueta, c.B_EtiquetaBranco, c.B_SegundaVia,
                           c.bEstorno, c.B_CarregarGRF, janela.B_Sair})
        b->setFocusPolicy(Qt::NoFocus);
}

// ---- centre column, from the top: the badge and its reading mode
QLayout* linhaCracha(QWidget* centro, ControlesTela& c) {
    // The layout is created without a parent and belongs to nobody until colunaCentro adds it to
    // the column. The controls already have `centro` as parent, so the layout only positions them.
    auto* cracha = new QGridLayout;
    c.lblCracha = rotulo(centro, "lblCracha", QStringLiteral("<F3> Crachá Identificador"));
    // Qt's default Tab order follows the order in which controls are created, so this field comes
    // before the pick fields unless an order is set elsewhere. Reordering the helpers would change
    // keyboard movement too.
    c.EditCracha = nomeado(new QLineEdit(centro), "EditCracha");
    c.EditCracha->setMinimumHeight(62);
    c.CheckBoxManual = nomeado(new QCheckBox(QStringLiteral("<F2> Manual"), centro), "CheckBoxManual");
    cracha->addWidget(c.lblCracha, 0, 0);
    cracha->addWidget(c.EditCracha, 1, 0);
    cracha->addWidget(c.CheckBoxManual, 1, 1);
    return cracha;
}

// The pick fields: species, destination, carcass typification, quality and address.
QLayout* blocoEscolhas(QWidget* centro, ControlesTela& c) {
    // Each row is a caption, a description field and a pick list that starts hidden. The row
    // number passed to linhaEscolha sets the position on screen; the order of the creation calls
    // affects only the default Tab order.
    auto* escolhas = new QGridLayout;
    c.lblGenero = rotulo(centro, "lblGenero", QStringLiteral("<F5> Gênero"));
    c.DBEditEspecie = campo(centro, "DBEditEspecie");
    c.DBLookupComboBox1 = lista(centro, "DBLookupComboBox1");
    linhaEscolha(escolhas, 0, c.lblGenero, c.DBEditEspecie, c.DBLookupComboBox1);
    c.lblDestino = rotulo(centro, "lblDestino", QStringLiteral("<F6> Destino"));
    // The member names do not follow the captions: DBEditTipificacao sits on the "Destino" row,
    // while the "Tipificação" row below uses DBEdiTipificacaoCarcaca.
    c.DBEditTipificacao = campo(centro, "DBEditTipificacao");
    c.DBLookupComboBox2 = lista(centro, "DBLookupComboBox2");
    linhaEscolha(escolhas, 1, c.lblDestino, c.DBEditTipificacao, c.DBLookupComboBox2);
    c.lblTipificacao = rotulo(centro, "lblTipificacao", QStringLiteral("<F7> Tipificação"));
    c.DBEdiTipificacaoCarcaca = campo(centro, "DBEdiTipificacaoCarcaca");
    // The list numbers do not follow the rows either: rows 0 to 4 use lists 1, 2, 4, 3 and 5.
    // Check the pairing here before wiring a list by its number.
    c.DBLookupComboBox4 = lista(centro, "DBLookupComboBox4");
    linhaEscolha(escolhas, 2, c.lblTipificacao, c.DBEdiTipificacaoCarcaca, c.DBLookupComboBox4);
    c.lblQualidade = rotulo(centro, "lblQualidade", QStringLiteral("<F8> Qualidade"));
    c.DBEditQualidade = campo(centro, "DBEditQualidade");
    c.DBLookupComboBox3 = lista(centro, "DBLookupComboBox3");
    linhaEscolha(escolhas, 3, c.lblQualidade, c.DBEditQualidade, c.DBLookupComboBox3);
    c.lblEnderecamento = rotulo(centro, "lblEnderecamento", QStringLiteral("<F11> Endereçamento"));
    c.DBEditEnderecamento = campo(centro, "DBEditEnderecamento");
    c.DBLookupComboBox5 = lista(centro, "DBLookupComboBox5");
    linhaEscolha(escolhas, 4, c.lblEnderecamento, c.DBEditEnderecamento, c.DBLookupComboBox5);
    // Field and list columns share the spare width equally, while the caption column, with no
    // stretch, keeps the width its longest caption needs.
    escolhas->setColumnStretch(1, 1);
    escolhas->setColumnStretch(2, 1);
    return escolhas;
}

// "Lote": the lot's sequence and number.
QGroupBox* caixaLote(QWidget* centro, ControlesTela& c) {
    c.GroupBoxLote = nomeado(new QGroupBox(QStringLiteral("Lote"), centro), "GroupBoxLote");
    // Passing the box to the constructor installs the layout on it, so the box owns the layout and
    // no separate setLayout call is needed.
    auto* lote = new QGridLayout(c.GroupBoxLote);
    c.DBEditSequencia = campo(c.GroupBoxLote, "DBEditSequencia");
    c.DBEditNumeroLote = campo(c.GroupBoxLote, "DBEditNumeroLote");
    lote->addWidget(new QLabel(QStringLiteral("Sequência"), c.GroupBoxLote), 0, 0);
    lote->addWidget(new QLabel(QStringLiteral("Número"), c.GroupBoxLote), 0, 1);
    lote->addWidget(c.DBEditSequencia, 1, 0);
    lote->addWidget(c.DBEditNumeroLote, 1, 1);
    return c.GroupBoxLote;
}

// The layout is needed only to fit the single field to the box. The box owns it, which is why its
// pointer is not kept.
QGroupBox* caixaSequencial(QWidget* centro, ControlesTela& c) {
    c.GroupBoxSequencial =
        nomeado(new QGroupBox(QStringLiteral("Sequencial Abate"), centro), "GroupBoxSequencial");
    c.DBEditSequenciaAbate = campo(c.GroupBoxSequencial, "DBEditSequenciaAbate");
    (new QVBoxLayout(c.GroupBoxSequencial))->addWidget(c.DBEditSequenciaAbate);
    return c.GroupBoxSequencial;
}

// "Câmara:": the chamber of the address chosen, its capacity, what it holds and what is left.
QGroupBox* caixaCamara(QWidget* centro, ControlesTela& c) {
    c.GroupBox3 = nomeado(new QGroupBox(QStringLiteral("Câmara:"), centro), "GroupBox3");
    auto* camara = new QGridLayout(c.GroupBox3);
    c.DBEditCapacidade = campo(c.GroupBox3, "DBEditCapacidade");
    c.DBEditEnderecado = campo(c.GroupBox3, "DBEditEnderecado");
    c.DBEditRestante = campo(c.GroupBox3, "DBEditRestante");
    c.DBEditCamara = campo(c.GroupBox3, "DBEditCamara");
    camara->addWidget(new QLabel(QStringLiteral("Capacidade"), c.GroupBox3), 0, 0);
    camara->addWidget(new QLabel(QStringLiteral("Endereçado"), c.GroupBox3), 0, 1);
    camara->addWidget(new QLabel(QStringLiteral("Restante"), c.GroupBox3), 0, 2);
    camara->addWidget(c.DBEditCapacidade, 1, 0);
    camara->addWidget(c.DBEditEnderecado, 1, 1);
    camara->addWidget(c.DBEditRestante, 1, 2);
    // Row 2, column 0, one row high and three columns wide: the field runs under all three figures
    // instead of widening the first column.
    camara->addWidget(c.DBEditCamara, 2, 0, 1, 3);
    return c.GroupBox3;
}

// The three boxes side by side under the pick fields.
QLayout* linhaCaixas(QWidget* centro, ControlesTela& c) {
    // The calls run from left to right and each one both fills c and returns its box, so their
    // order is also the order of the boxes on screen.
    auto* caixas = new QHBoxLayout;
    caixas->addWidget(caixaLote(centro, c));
    caixas->addWidget(caixaSequencial(centro, c));
    caixas->addWidget(caixaCamara(centro, c));
    return caixas;
}

// "Gerando Etiquetas" and its progress bar, hidden until labels are generated.
QWidget* painelEtiquetas(QWidget* centro, ControlesTela& c) {
    c.pnlEtiquetas = nomeado(new QWidget(centro), "pnlEtiquetas");
    auto* etiquetas = new QHBoxLayout(c.pnlEtiquetas);
    etiquetas->setContentsMargins(0, 0, 0, 0);
    c.lblEtiquetas = nomeado(new QLabel(QStringLiteral("Gerando Etiquetas"), c.pnlEtiquetas), "lblEtiquetas");
    c.Gauge1 = nomeado(new QProgressBar(c.pnlEtiquetas), "Gauge1");
    // The caption and the bar are hidden one by one while the panel itself is not, so code that
    // shows the progress has to make both visible; showing the panel alone changes nothing.
    c.lblEtiquetas->setVisible(false);
    c.Gauge1->setVisible(false);
    etiquetas->addWidget(c.lblEtiquetas);
    etiquetas->addWidget(c.Gauge1, 1);
    return c.pnlEtiquetas;
}

// ---- age panel
QWidget* painelIdade(QWidget* centro, ControlesTela& c) {
    c.pnlIdade = nomeado(new QWidget(centro), "pnlIdade");
    c.pnlIdade->setFixedHeight(40);
    auto* idade = new QHBoxLayout(c.pnlIdade);
    idade->setContentsMargins(0, 0, 0, 0);
    c.lblIdade = rotulo(c.pnlIdade, "lblIdade", QStringLiteral("<F10> Idade Faixa"));
    c.edtIdade = campo(c.pnlIdade, "edtIdade");
    // This list has its own hidden state from lista(), apart from that of the panel. Showing the
    // panel brings up the caption and the field, but not the list.
    c.cmbIdade = lista(c.pnlIdade, "cmbIdade");
    idade->addWidget(c.lblIdade);
    idade->addWidget(c.edtIdade, 1);
    idade->addWidget(c.cmbIdade, 1);
    // A hidden widget takes no room in its layout, so the column closes over the 40 pixels of this
    // panel until it is shown.
    c.pnlIdade->setVisible(false);
    return c.pnlIdade;
}

// The printer ports: "Impressão Simultânea" puts a second one beside the first.
void portasImpressoras(QWidget* pai, ControlesTela& c) {
    // Both combos receive the same nine entries in the same order, so an index means the same port
    // in either: 0 is PRN, 2 is LPT1 and 5 is COM1. A new port put anywhere but at the end shifts
    // the indexes after it.
    const QStringList portas = {QStringLiteral("PRN"),  QStringLiteral("TSPRN"), QStringLiteral("LPT1"),
                                QStringLiteral("LPT2"), QStringLiteral("LPT3"),  QStringLiteral("COM1"),
                                QStringLiteral("COM2"), QStringLiteral("COM3"),  QString()};
    c.cmbPorta1 = nomeado(new forms::DBComboBox(pai), "cmbPorta1");
    c.cmbPorta2 = nomeado(new forms::DBComboBox(pai), "cmbPorta2");
    for (forms::DBComboBox* p : {c.cmbPorta1, c.cmbPorta2}) {
        p->addItems(portas);
        p->setFocusPolicy(Qt::NoFocus);
    }
}

// ---- centre, lower (moves down with the age panel: the layout does it)
// The slaughter date, the automatic printing, the printer ports and the terminal's caption.
QWidget* painelInferior(QWidget* centro, ControlesTela& c) {
    c.pnlInferior = nomeado(new QWidget(centro), "pnlInferior");
    auto* inferior = new QGridLayout(c.pnlInferior);
    inferior->setContentsMargins(0, 0, 0, 0);
    // ContextoEstacao::dataAbate() reads the slaughter date straight from this control, so the
    // date on screen is also the one used to open the address list and the chamber panel.
    c.cxDateEditDataAbate = nomeado(new QDateEdit(c.pnlInferior), "cxDateEditDataAbate");
    c.cxDateEditDataAbate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // Read-only stops the operator from typing, but code can still call setDate. The arrows and
    // the focus are taken away as well, since the field is for display.
    c.cxDateEditDataAbate->setReadOnly(true);
    c.cxDateEditDataAbate->setButtonSymbols(QAbstractSpinBox::NoButtons);
    c.cxDateEditDataAbate->setFocusPolicy(Qt::NoFocus);
    c.CheckBoxEtiqueta = nomeado(new QCheckBox(QStringLiteral("<F4> Impressão Automática"), c.pnlInferior),
                                 "CheckBoxEtiqueta");
    c.CheckBoxEtiqueta->setChecked(true);
    c.lblImpressora = rotulo(c.pnlInferior, "lblImpressora", QStringLiteral("Impressão Simultânea"));
    // Has to run before the addWidget calls below, because it creates cmbPorta1 and cmbPorta2,
    // which they place.
    portasImpressoras(c.pnlInferior, c);
    c.lblTerminal = rotulo(c.pnlInferior, "lblTerminal", QStringLiteral("Classificação Final"));
    inferior->addWidget(new QLabel(QStringLiteral("Data do Abate"), c.pnlInferior), 0, 0);
    inferior->addWidget(c.cxDateEditDataAbate, 1, 0);
    inferior->addWidget(c.CheckBoxEtiqueta, 1, 1);
    inferior->addWidget(c.lblImpressora, 0, 2);
    inferior->addWidget(c.cmbPorta1, 1, 2);
    inferior->addWidget(c.cmbPorta2, 1, 3);
    inferior->addWidget(c.lblTerminal, 1, 4);
    return c.pnlInferior;
}

// ---- per-lot panel
QWidget* painelLote(QWidget* centro, ControlesTela& c) {
    c.pnlLote = nomeado(new QWidget(centro), "pnlLote");
    // The fixed height keeps the grids from growing with their rows: the two share 120 pixels with
    // their captions, and longer contents have to scroll.
    c.pnlLote->setFixedHeight(120);
    auto* porLote = new QGridLayout(c.pnlLote);
    porLote->setContentsMargins(0, 0, 0, 0);
    c.gridClassificados = grade(c.pnlLote, "gridClassificados");
    c.gridAClassificar = grade(c.pnlLote, "gridAClassificar");
    porLote->addWidget(new QLabel(QStringLiteral("Classificado"), c.pnlLote), 0, 0);
    porLote->addWidget(new QLabel(QStringLiteral("A Classificar"), c.pnlLote), 0, 1);
    porLote->addWidget(c.gridClassificados, 1, 0);
    porLote->addWidget(c.gridAClassificar, 1, 1);
    // Starts hidden and takes no height in the column until something shows it.
    c.pnlLote->setVisible(false);
    return c.pnlLote;
}

// ---- last sequence
QGroupBox* caixaUltimaSequencia(QWidget* centro, ControlesTela& c) {
    // The box is always placed last in the column, so it moves down when the age or the per-lot
    // panel above it is shown.
    c.GroupBoxUltimaSequencia = nomeado(
        new QGroupBox(QStringLiteral("Última Sequência Classificada"), centro), "GroupBoxUltimaSequencia");
    c.DBEditUltimaSequencia = campo(c.GroupBoxUltimaSequencia, "DBEditUltimaSequencia");
    (new QVBoxLayout(c.GroupBoxUltimaSequencia))->addWidget(c.DBEditUltimaSequencia);
    return c.GroupBoxUltimaSequencia;
}

// ---- centre column: its parts from top to bottom
QWidget* colunaCentro(QWidget* corpo, ControlesTela& c) {
    // This container is not kept in c; outside this function it can be reached only through its
    // object name or as the parent of its controls.
    auto* centro = nomeado(new QWidget(corpo), "pnlCentro");
    // The column's own margins are zero, so its rows get this whole width.
    centro->setFixedWidth(kLarguraCentro - 8);
    auto* v = new QVBoxLayout(centro);
    v->setContentsMargins(0, 0, 0, 0);
    v->addLayout(linhaCracha(centro, c));
    v->addLayout(blocoEscolhas(centro, c));
    v->addLayout(linhaCaixas(centro, c));
    v->addWidget(painelEtiquetas(centro, c));
    v->addWidget(painelIdade(centro, c));
    v->addWidget(painelInferior(centro, c));
    v->addWidget(painelLote(centro, c));
    v->addWidget(caixaUltimaSequencia(centro, c));
    // The stretch takes the spare height at the bottom, which keeps the rows packed at the top
    // instead of spreading them over a tall window.
    v->addStretch(1);
    return centro;
}

// ---- right column: "Ocorrências Qualidade", the notes of the carcass on screen (band, occurrence)
QWidget* painelOcorrencias(QWidget* direita, ControlesTela& c) {
    c.pnlOcorrenciasQualidades = nomeado(new QWidget(direita), "pnlOcorrenciasQualidades");
    QWidget* painel = c.pnlOcorrenciasQualidades;
    painel->setAutoFillBackground(true);
    auto* ocorrencias = new QGridLayout(painel);
    c.lblTituloOcorrencias = rotulo(painel, "lblTituloOcorrencias", QStringLiteral("Ocorrências Qualidade"));
    c.lblBanda = rotulo(painel, "lblBanda", QStringLiteral("<F12>Banda"));
    c.cmbBanda = nomeado(new QComboBox(painel), "cmbBanda");
    // Adding items to an empty QComboBox selects the first, so the combo starts on "A" until
    // something else is chosen. The indexes are 0 for A, 1 for B and 2 for AB.
    c.cmbBanda->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("AB")});
    c.lblOcorrencia = rotulo(painel, "lblOcorrencia", QStringLiteral("<ALT+F12>Ocorrência"));
    // Built directly and not through lista(), which would hide it: this list is shown from the
    // start, next to the band.
    c.cmbOcorrencia = nomeado(new forms::DBLookupComboBox(painel), "cmbOcorrencia");
    c.btnAdicionarOcorrencia = nomeado(new QToolButton(painel), "btnAdicionarOcorrencia");
    c.btnAdicionarOcorrencia->setText(QStringLiteral("+"));
    c.btnExcluirOcorrencia = nomeado(new QToolButton(painel), "btnExcluirOcorrencia");
    c.btnExcluirOcorrencia->setText(QStringLiteral("-"));
    c.gridOcorrenciaQualidade = grade(painel, "gridOcorrenciaQualidade");
    // The title and the grid span all four columns: band, occurrence and the two buttons.
    ocorrencias->addWidget(c.lblTituloOcorrencias, 0, 0, 1, 4);
    ocorrencias->addWidget(c.lblBanda, 1, 0);
    ocorrencias->addWidget(c.lblOcorrencia, 1, 1);
    ocorrencias->addWidget(c.cmbBanda, 2, 0);
    ocorrencias->addWidget(c.cmbOcorrencia, 2, 1);
    ocorrencias->addWidget(c.btnAdicionarOcorrencia, 2, 2);
    ocorrencias->addWidget(c.btnExcluirOcorrencia, 2, 3);
    ocorrencias->addWidget(c.gridOcorrenciaQualidade, 3, 0, 1, 4);
    return painel;
}

// "Carcaças Classificadas": the classified carcasses waiting for the scale.
QWidget* painelCarcacasClassificadas(QWidget* direita, ControlesTela& c) {
    c.pnlCarcacasClassificadas = nomeado(new QWidget(direita), "pnlCarcacasClassificadas");
    auto* carcacas = new QVBoxLayout(c.pnlCarcacasClassificadas);
    // This caption is not kept in c, so later code can find it only by its object name.
    carcacas->addWidget(rotulo(c.pnlCarcacasClassificadas, "lblCarcacasClassificadas",
                               QStringLiteral("Carcaças Classificadas")));
    c.gridCarcacasClassificadas = grade(c.pnlCarcacasClassificadas, "gridCarcacasClassificadas");
    carcacas->addWidget(c.gridCarcacasClassificadas);
    return c.pnlCarcacasClassificadas;
}

// ---- right column, hidden whole when neither of its panels is shown
QWidget* colunaDireita(QWidget* corpo, ControlesTela& c) {
    c.pnlDireita = nomeado(new QWidget(corpo), "pnlDireita");
    // The width is fixed, so hiding both panels would still leave an empty strip of this size. To
    // give the room back, pnlDireita itself has to be hidden.
    c.pnlDireita->setFixedWidth(kLarguraDireita - 8);
    auto* direita = new QVBoxLayout(c.pnlDireita);
    direita->setContentsMargins(0, 0, 0, 0);
    // Equal stretch factors split the height evenly between the panels; when one is hidden, the
    // other takes all of it.
    direita->addWidget(painelOcorrencias(c.pnlDireita, c), 1);
    direita->addWidget(painelCarcacasClassificadas(c.pnlDireita, c), 1);
    return c.pnlDireita;
}

// ---- the status strip, under both columns
QWidget* faixaSituacao(QWidget* corpo, ControlesTela& c) {
    c.pnlSituacao = nomeado(new QFrame(corpo), "pnlSituacao");
    c.pnlSituacao->setFixedHeight(kAlturaFaixaSituacao - 8);
    c.pnlSituacao->setFrameShape(QFrame::StyledPanel);
    c.pnlSituacao->setAutoFillBackground(true);
    auto* linha = new QHBoxLayout(c.pnlSituacao);
    linha->setContentsMargins(8, 0, 8, 0);
    // Read from a distance, as the badge field is.
    QFont grande = c.pnlSituacao->font();
    // `grande` is a copy of the strip's font, so the family is kept and only size and weight
    // change. It reaches the labels through setFont and leaves the strip's own font as it was.
    grande.setPointSize(15);
    grande.setBold(true);
    c.lblSituacao = nomeado(new QLabel(c.pnlSituacao), "lblSituacao");
    c.lblSituacao->setFont(grande);
    c.lblContagem = nomeado(new QLabel(c.pnlSituacao), "lblContagem");
    c.lblContagem->setFont(grande);
    c.lblContagem->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Only lblSituacao stretches, which pushes lblContagem against the right edge at the width its
    // text needs.
    linha->addWidget(c.lblSituacao, 1);
    linha->addWidget(c.lblContagem);
    return c.pnlSituacao;
}

// ---- timers
void temporizadores(QObject* janela, ControlesTela& c) {
    // The intervals are 5 s, 1 s and 0.68 s. The window is the parent, so the timers are destroyed
    // with it.
    c.TimerClassificados = temporizador(janela, "TimerClassificados", 5000);
    c.TimerFocoAutomatico = temporizador(janela, "TimerFocoAutomatico", 1000);
    c.TimerLeitorUSB = temporizador(janela, "TimerLeitorUSB", 680);
}

}  // namespace

// Meant to run once per window: a second call would build another set of controls and overwrite
// the pointers in c, leaving the first set on screen without them.
void montarControles(forms::TCF_Single_Form7& janela, ControlesTela& c) {
    barraFerramentas(janela, c);
    QWidget* corpo = janela.Corpo();
    // A widget can have only one layout, so `corpo` must not have one yet; Qt would refuse this
    // one.
    auto* corpoV = new QVBoxLayout(corpo);
    corpoV->setContentsMargins(4, 4, 4, 4);
    auto* colunas = new QHBoxLayout;
    colunas->setContentsMargins(0, 0, 0, 0);
    colunas->addWidget(colunaCentro(corpo, c));
    colunas->addWidget(colunaDireita(corpo, c));
    // The columns take all the height left over, while the strip below keeps its fixed height.
    corpoV->addLayout(colunas, 1);
    corpoV->addWidget(faixaSituacao(corpo, c));
    temporizadores(&janela, c);
}

}  // namespace korva::station
