/*
 * Builds the widgets that the search dialogs share and turns the panel's choices into a WHERE line
 * for the derived class to put into sql_. Buttons, shortcuts and menu items end in
 * B_LocalizaClick, B_OKClick or B_CancelaClick, with each click or trigger wrapped by protegido.
 * Data flows from sql_ into cdsMain's command text and from there to the grid. A derived
 * constructor must hand over its grid through colocarGrade before anything calls abrirMain,
 * because opening goes straight on to that grid's columns.
 */
#include "BasePesquisa.h"

#include "data/FieldType.h"
#include "forms/DBGrid.h"
#include "forms/Protegido.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>

namespace korva::search {

using forms::protegido;

// Qt keeps override cursors on a stack, so this push needs the one pop in the destructor, which
// also runs when a search throws.
CursorOcupado::CursorOcupado() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

CursorOcupado::~CursorOcupado() {
    QApplication::restoreOverrideCursor();
}

namespace {

QToolButton* botao(QToolBar* barra, const QString& nome, const QString& texto) {
    auto* b = new QToolButton(barra);
    b->setObjectName(nome);
    b->setText(texto);
    // A click leaves the keyboard focus where it was, in the search text or the grid.
    b->setFocusPolicy(Qt::NoFocus);
    barra->addWidget(b);
    return b;
}

QAction* acao(QWidget* dono, const QString& nome, const QString& texto, const QList<QKeySequence>& teclas) {
    auto* a = new QAction(texto, dono);
    a->setObjectName(nome);
    a->setShortcuts(teclas);
    // Window context lets the keys act whichever child of the dialog has the focus.
    a->setShortcutContext(Qt::WindowShortcut);
    dono->addAction(a);
    return a;
}

}  // namespace

BasePesquisa::BasePesquisa(data::Connection& conexao, QWidget* parent) : QDialog(parent), cdsMain(conexao) {
    setWindowTitle(QStringLiteral("Pesquisa "));
    resize(640, 420);

    auto* barra = new QToolBar(this);
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    B_OK = botao(barra, QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_Cancela = botao(barra, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    B_Localiza = botao(barra, QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"));
    B_Localiza->setToolTip(QStringLiteral("Localiza um registro"));
    // The text starts empty; Word_SearchChange enables the button once there is some. F3 and Enter
    // do not pass through this button, so they also search with an empty text.
    B_Localiza->setEnabled(false);
    B_Tabela = botao(barra, QStringLiteral("B_Tabela"), QStringLiteral("&Tabela"));
    // A tool bar shows and hides its widgets through their actions.
    for (QAction* a : barra->actions()) {
        if (barra->widgetForAction(a) == B_Tabela)
            a->setVisible(false);  // never shown, no action
        if (barra->widgetForAction(a) == B_Localiza)
            acaoLocaliza_ = a;
    }

    pnlPesquisa = new QWidget(this);
    pnlPesquisa->setObjectName(QStringLiteral("pnlPesquisa"));
    ComboBox1 = new QComboBox(pnlPesquisa);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2 = new QComboBox(pnlPesquisa);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems(operadores());
    Word_Search = new QLineEdit(pnlPesquisa);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    RadioMaiuscula = new QRadioButton(QStringLiteral("&Maiúsculas"), pnlPesquisa);
    RadioMinuscula = new QRadioButton(QStringLiteral("Mi&núsculas"), pnlPesquisa);
    RadioIdentico = new QRadioButton(QStringLiteral("&Idêntico"), pnlPesquisa);
    // The three buttons share a parent, so Qt keeps them exclusive. modoCaixa tests the other two
    // and falls back to this mode.
    RadioMaiuscula->setChecked(true);
    auto* linha1 = new QHBoxLayout;
    linha1->addWidget(ComboBox1, 2);
    linha1->addWidget(ComboBox2, 1);
    linha1->addWidget(Word_Search, 3);
    auto* linha2 = new QHBoxLayout;
    linha2->addWidget(RadioMaiuscula);
    linha2->addWidget(RadioMinuscula);
    linha2->addWidget(RadioIdentico);
    linha2->addStretch(1);
    auto* painel = new QVBoxLayout(pnlPesquisa);
    painel->setContentsMargins(4, 4, 4, 4);
    painel->addLayout(linha1);
    painel->addLayout(linha2);

    corpo_ = new QVBoxLayout(this);
    corpo_->setContentsMargins(0, 0, 0, 0);
    corpo_->addWidget(barra);
    corpo_->addWidget(pnlPesquisa);

    PopupMenu1 = new QMenu(this);
    Pesquisar1 =
        acao(this, QStringLiteral("Pesquisar1"), QStringLiteral("&Localizar"), {QKeySequence(Qt::Key_F3)});
    OK1 = acao(this, QStringLiteral("OK1"), QStringLiteral("OK"),
               {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Cancela1 =
        acao(this, QStringLiteral("Cancela1"), QStringLiteral("Cancela"), {QKeySequence(Qt::Key_Escape)});
    PopupMenu1->addActions({Pesquisar1, OK1, Cancela1});
    PopupMenu2 = new QMenu(Word_Search);
    Localizar1 = new QAction(QStringLiteral("Localizar"), Word_Search);
    Localizar1->setShortcut(QKeySequence(Qt::Key_Return));
    Localizar1->setShortcutContext(Qt::WidgetShortcut);  // shown in the menu; Enter itself: eventFilter
    PopupMenu2->addAction(Localizar1);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(mapToGlobal(p)); });
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Word_Search, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu2->popup(Word_Search->mapToGlobal(p)); });
    Word_Search->installEventFilter(this);

    connect(B_OK, &QToolButton::clicked, this, protegido(this, [this] { B_OKClick(); }));
    connect(B_Cancela, &QToolButton::clicked, this, protegido(this, [this] { B_CancelaClick(); }));
    connect(B_Localiza, &QToolButton::clicked, this, protegido(this, [this] { B_LocalizaClick(); }));
    connect(Pesquisar1, &QAction::triggered, this, protegido(this, [this] { B_LocalizaClick(); }));
    connect(OK1, &QAction::triggered, this, protegido(this, [this] { B_OKClick(); }));
    connect(Cancela1, &QAction::triggered, this, protegido(this, [this] { B_CancelaClick(); }));
    connect(Localizar1, &QAction::triggered, this, protegido(this, [this] { Localizar1Click(); }));
    connect(Word_Search, &QLineEdit::textChanged, this, [this] { Word_SearchChange(); });
}

BasePesquisa::~BasePesquisa() = default;

// The optional extra widget lands between the search panel and the grid, and the grid takes all
// the spare height.
void BasePesquisa::colocarGrade(forms::DBGrid* grade, QWidget* extra) {
    grade_ = grade;
    if (extra)
        corpo_->addWidget(extra);
    corpo_->addWidget(grade, 1);
    grade->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports this position in viewport coordinates, so the viewport does the
    // mapping; mapping from the grid itself would shift the menu by the size of its headers.
    connect(grade, &QWidget::customContextMenuRequested, this,
            [this, grade](const QPoint& p) { PopupMenu1->popup(grade->viewport()->mapToGlobal(p)); });
}

bool BasePesquisa::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Word_Search &&
        (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            // Enter in the search text is the search, not the dialog's OK.
            if (event->type() == QEvent::ShortcutOverride) {
                // Qt sends ShortcutOverride before it looks for shortcuts. Accepting it stops OK1
                // from firing and makes the same key arrive again as a KeyPress, which the lines
                // below turn into a search.
                event->accept();
                return false;
            }
            // Returning true afterwards consumes the key, so neither the line edit nor the dialog
            // handles it a second time.
            Localizar1->trigger();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void BasePesquisa::mostrarLocaliza(bool mostrar) {
    acaoLocaliza_->setVisible(mostrar);
}

void BasePesquisa::Localizar1Click() {
    B_LocalizaClick();
    // A search that finds a single row can accept and hide the dialog, and then there is no grid
    // left to focus.
    if (isVisible())
        grade_->setFocus();
}

void BasePesquisa::Word_SearchChange() {
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

// The column pass has to come after open(), because it looks fields up by their index in the new
// result.
void BasePesquisa::abrirMain() {
    cdsMain.close();
    cdsMain.setCommandText(sql_.join(QLatin1Char('\n')));
    cdsMain.open();
    ocultarColunas();
}

void BasePesquisa::ocultarColunas() {
    forms::DataSetModel* modelo = grade_->modelo();
    // A grid without a model is skipped. The report dialog opens its statement before it binds the
    // grid, and ligarGrade repeats this pass afterwards.
    for (int coluna = 0; modelo && coluna < modelo->columnCount(); ++coluna) {
        const int campo = modelo->campoDaColuna(coluna);
        // cdsMainAfterOpen: a ROWID column is never shown.
        const bool rowid = campo >= 0 && cdsMain.fieldDef(campo).name.toUpper() == QLatin1String("ROWID");
        // A column with no field behind it (negative campo) stays visible.
        grade_->setColumnHidden(coluna, rowid || (campo >= 0 && colunaOculta(campo)));
    }
}

bool BasePesquisa::colunaOculta(int) const {
    return false;
}

ModoCaixa BasePesquisa::modoCaixa() const {
    if (RadioMinuscula->isChecked())
        return ModoCaixa::Minusculas;
    if (RadioIdentico->isChecked())
        return ModoCaixa::Identico;
    return ModoCaixa::Maiusculas;
}

QString BasePesquisa::linhaDaPesquisa() const {
    const QString coluna = ComboBox1->currentText();
    const int campo = cdsMain.fieldIndex(coluna);
    // A column name that the result does not have is treated as text instead of failing.
    const data::FieldType tipo = campo < 0 ? data::FieldType::String : cdsMain.fieldDef(campo).type;
    return linhaWhere(coluna, tipo, modoCaixa(), ComboBox2->currentText(), Word_Search->text());
}

// Items follow the field order, so item i is field i until a caller removes some. Qt makes the
// first item current as the list fills, so a column is selected even when selecionar leaves the
// choice alone.
void BasePesquisa::preencherColunas() {
    ComboBox1->clear();
    for (const data::FieldDef& f : cdsMain.fieldDefs())
        ComboBox1->addItem(f.name);
}

// n counts from 1: 3 selects index 2. A null or non-numeric value converts to 0 and gives -1, so
// like a number past the end it leaves the current choice as it is.
void BasePesquisa::selecionar(QComboBox* combo, const QVariant& n) {
    const int i = n.toInt() - 1;
    if (i >= 0 && i < combo->count())
        combo->setCurrentIndex(i);
}

}  // namespace korva::search
