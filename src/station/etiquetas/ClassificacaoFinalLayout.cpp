/*
 * Lets the operator choose a label layout, a number of labels and, when the caller has offered
 * any, a printer port. The layout number is typed or picked from a search, and both ways end in
 * conferirLayout, which looks it up and shows its description or an error. The port controls stay
 * hidden until adicionarPorta is called, and that visibility decides whether OK demands a port. OK
 * closes the dialog as accepted; the values stay in the controls.
 */
#include "ClassificacaoFinalLayout.h"

#include "data/Query.h"
#include "forms/Protegido.h"
#include "labels/AvisoLeitor.h"
#include "search/PesquisaGlobal7.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>

namespace korva::station {

namespace {

// Offers active layouts only, so an inactive number can reach the check only by being typed.
const char* const kSqlPesquisa =
    "SELECT ID_LAYOUT_EXP AS \"Código\", DESCRICAO AS \"Descrição\" FROM Korva_Ven.LAYOUT_EXP WHERE ATIVO = "
    "1";

// Does not filter on ativo but returns it, which lets conferirLayout give different messages for a
// missing layout and an inactive one.
const char* const kSqlLayout =
    "SELECT l.descricao, l.ativo FROM korva_ven.layout_exp l\n"
    " WHERE l.id_layout_exp = CAST(:id_layout_exp AS numeric(8,0))";

}  // namespace

TF_ClassificacaoFinalLayout::TF_ClassificacaoFinalLayout(data::Connection& conexao, QWidget* parent)
    : TCF_Single_Form7(parent), conexao_(conexao) {
    setObjectName(QStringLiteral("F_ClassificacaoFinalLayout"));
    setWindowTitle(QStringLiteral("Selecione o Layout para Impressão de Etiquetas"));
    // "&OK" first; the exit button reads "&Cancela" and cancels.
    B_OK = new QToolButton(ToolBar1());
    B_OK->setObjectName(QStringLiteral("B_OK"));
    B_OK->setText(QStringLiteral("&OK"));
    B_OK->setFixedHeight(26);
    B_OK->setMinimumWidth(70);
    B_OK->setFocusPolicy(Qt::NoFocus);
    // Inserting before the first existing action puts OK leftmost. This needs the base form to
    // have filled the toolbar already, as constFirst requires a non-empty list.
    ToolBar1()->insertWidget(ToolBar1()->actions().constFirst(), B_OK);
    B_Sair->setText(QStringLiteral("&Cancela"));
    B_Sair->setToolTip(QStringLiteral("Fechar a janela"));

    edtLayout = new QLineEdit(Corpo());
    edtLayout->setObjectName(QStringLiteral("edtLayout"));
    // The upper limit of eight digits matches the numeric(8,0) cast in kSqlLayout; a ninth digit
    // would overflow that cast. Widen both together.
    edtLayout->setValidator(new QIntValidator(0, 99999999, edtLayout));
    btnPesquisa = new QToolButton(Corpo());
    btnPesquisa->setObjectName(QStringLiteral("btnPesquisa"));
    btnPesquisa->setText(QStringLiteral("..."));
    // Without focus on the button, clicking it does not take focus from edtLayout, so a half-typed
    // number is not checked just before the search opens.
    btnPesquisa->setFocusPolicy(Qt::NoFocus);
    lblDescricao = new QLabel(QStringLiteral("- "), Corpo());
    lblDescricao->setObjectName(QStringLiteral("lblDescricao"));
    edtQtde = new QSpinBox(Corpo());
    edtQtde->setObjectName(QStringLiteral("edtQtde"));
    edtQtde->setRange(0, 100);
    edtQtde->setValue(2);
    lblPorta = new QLabel(QStringLiteral("Porta"), Corpo());
    cmbPorta = new QComboBox(Corpo());
    cmbPorta->setObjectName(QStringLiteral("cmbPorta"));
    cmbPorta->clear();
    // Hidden together until a port is added; B_OKClick reads this state to know whether a port is
    // needed.
    lblPorta->hide();
    cmbPorta->hide();

    auto* grade = new QGridLayout(Corpo());
    grade->addWidget(new QLabel(QStringLiteral("LayOut"), Corpo()), 0, 0);
    grade->addWidget(edtLayout, 0, 1);
    grade->addWidget(btnPesquisa, 0, 2);
    grade->addWidget(lblDescricao, 0, 3);
    grade->addWidget(new QLabel(QStringLiteral("Qtd. Etiquetas"), Corpo()), 1, 0);
    grade->addWidget(edtQtde, 1, 1);
    grade->addWidget(lblPorta, 2, 0);
    grade->addWidget(cmbPorta, 2, 1, 1, 3);
    resize(520, 180);

    connect(btnPesquisa, &QToolButton::clicked, this, forms::protegido(this, [this] { pesquisar(); }));
    connect(B_OK, &QToolButton::clicked, this, forms::protegido(this, [this] { B_OKClick(); }));
    // Fires on Enter or when the field loses focus, not on each keystroke, so the database is not
    // queried for partial numbers.
    connect(edtLayout, &QLineEdit::editingFinished, this,
            forms::protegido(this, [this] { conferirLayout(); }));
}

// Adding the first item to an empty combo box selects it by itself, so the index is put back to -1
// to make the operator choose. Each call also drops a choice already made, so add all ports before
// the dialog is used.
void TF_ClassificacaoFinalLayout::adicionarPorta(const QString& porta) {
    cmbPorta->addItem(porta);
    cmbPorta->setCurrentIndex(-1);
    lblPorta->show();
    cmbPorta->show();
}

// Text that is empty or not a number gives 0, which conferirLayout takes as no layout chosen.
int TF_ClassificacaoFinalLayout::layout() const {
    return edtLayout->text().trimmed().toInt();
}

bool TF_ClassificacaoFinalLayout::conferirLayout() {
    // No layout is a valid state: the description is cleared and true is returned without a query.
    if (layout() == 0) {
        lblDescricao->setText(QStringLiteral("-"));
        return true;
    }
    data::Query q(conexao_);
    q.setSql(QString::fromLatin1(kSqlLayout));
    q.param(QStringLiteral("id_layout_exp")).setInteger(layout());
    q.open();
    QString erro;
    // Emptiness is tested first, so ATIVO is read only when a row exists. This message quotes the
    // text as typed, the other the parsed number: 007 is looked up as 7.
    if (q.isEmpty())
        erro = QStringLiteral("Layout (") + edtLayout->text() +
               QStringLiteral(") inexistente! Por favor, verifique!");
    else if (q.fieldByName(QStringLiteral("ATIVO")).asInteger() == 0)
        erro = QStringLiteral("O Layout (") + QString::number(layout()) +
               QStringLiteral(") encontra-se inativo! Por favor, verifique! ");
    if (!erro.isEmpty()) {
        forms::mostrarErro(this, erro);
        lblDescricao->setText(QStringLiteral("-"));
        // Returns the operator to the field, with the rejected number still in it, to correct it.
        edtLayout->setFocus();
        return false;
    }
    lblDescricao->setText(q.fieldByName(QStringLiteral("DESCRICAO")).asString());
    return true;
}

void TF_ClassificacaoFinalLayout::pesquisar() {
    search::TF_PesquisaGlobal7 pesquisa(conexao_, this);
    const QVariant escolhido =
        pesquisa.Open(QString::fromUtf8(kSqlPesquisa), 1, 2, 1, search::pgStyle::pgWordSearch);
    // A null result means nothing was picked, so the number and description already shown are
    // kept.
    if (escolhido.isNull())
        return;
    // setText does not emit editingFinished, so the check has to be called explicitly or the old
    // description would remain.
    edtLayout->setText(escolhido.toString());
    conferirLayout();
}

bool TF_ClassificacaoFinalLayout::FormKeyDown(QKeyEvent* event) {
    // F3 opens the search only while the layout field has focus; elsewhere the key goes on to the
    // base form. Returning true marks it as handled.
    if (event->key() == Qt::Key_F3 && edtLayout->hasFocus()) {
        forms::executarProtegido(this, [this] { pesquisar(); });
        return true;
    }
    return TCF_Single_Form7::FormKeyDown(event);
}

void TF_ClassificacaoFinalLayout::B_OKClick() {
    // Index -1 means no port chosen. With the combo box hidden the test is skipped, as there is
    // nothing to choose from. The early return leaves the dialog open.
    if (cmbPorta->isVisible() && cmbPorta->currentIndex() < 0) {
        labels::mostrarAdvertencia(
            QStringLiteral("É necessário informar a porta onde será realizada a impressão."), this);
        return;
    }
    accept();
}

}  // namespace korva::station
