/*
 * Runs a search that answers a list of texts: one value from the current row, or one for each
 * ticked row in multi-selection. The caller fills parametrosPesquisa; Open then runs the
 * statement, binds the grid to the columns found and blocks in exec(), while showEvent queues a
 * first search that may already accept the dialog. A search rebuilds sql_ from the parameters,
 * adds the panel's condition and the active/inactive filter, and reopens cdsMain. Open resets the
 * parameters on every way out, so they must be filled again before the next call.
 */
#include "PesquisaGlobal7Report.h"

#include "data/DatabaseError.h"
#include "data/SqlQuoting.h"
#include "forms/DBGrid.h"
#include "forms/DataSetModel.h"
#include "forms/Protegido.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>

namespace korva::search {

using forms::protegido;

namespace {

QToolButton* botaoPequeno(QWidget* pai, const QString& nome, const QString& texto, const QString& dica) {
    auto* b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(texto);
    b->setToolTip(dica);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

}  // namespace

TF_PesquisaGlobal7Report::TF_PesquisaGlobal7Report(data::Connection& conexao, QWidget* parent)
    : BasePesquisa(conexao, parent) {
    setObjectName(QStringLiteral("F_PesquisaGlobal7Report"));

    auto* extras = new QWidget(this);
    auto* linha = new QHBoxLayout(extras);
    linha->setContentsMargins(4, 0, 4, 0);
    pnlAtivo = new QWidget(extras);
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    chkAtivos = new QCheckBox(QStringLiteral("Ativos"), pnlAtivo);
    chkInativos = new QCheckBox(QStringLiteral("Inativos"), pnlAtivo);
    chkAtivos->setChecked(true);
    auto* ativo = new QHBoxLayout(pnlAtivo);
    ativo->setContentsMargins(0, 0, 0, 0);
    ativo->addWidget(chkAtivos);
    ativo->addWidget(chkInativos);
    pnlAtivo->hide();
    pnlMultiplasSelecao = new QWidget(extras);
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    b_SelecionarTodos = botaoPequeno(pnlMultiplasSelecao, QStringLiteral("b_SelecionarTodos"),
                                     QStringLiteral("+"), QStringLiteral("Selecionar Todos"));
    b_DesmarcarTodos = botaoPequeno(pnlMultiplasSelecao, QStringLiteral("b_DesmarcarTodos"),
                                    QStringLiteral("-"), QStringLiteral("Desmarcar Todos"));
    b_InverterSelecao = botaoPequeno(pnlMultiplasSelecao, QStringLiteral("b_InverterSelecao"),
                                     QStringLiteral("±"), QStringLiteral("Inverter Seleção"));
    auto* multi = new QHBoxLayout(pnlMultiplasSelecao);
    multi->setContentsMargins(0, 0, 0, 0);
    multi->addWidget(b_SelecionarTodos);
    multi->addWidget(b_DesmarcarTodos);
    multi->addWidget(b_InverterSelecao);
    pnlMultiplasSelecao->hide();
    linha->addWidget(pnlAtivo);
    linha->addStretch(1);
    linha->addWidget(pnlMultiplasSelecao);

    cxGrid1DBTableView1 = new forms::DBGrid(this);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    // A selected row: white on dark blue, whatever its colour otherwise.
    QPalette cores = cxGrid1DBTableView1->palette();
    // The inactive group is set too, so the selected row keeps its colours when another window is
    // active.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        cores.setColor(g, QPalette::Highlight, QColor(10, 36, 106));
        cores.setColor(g, QPalette::HighlightedText, Qt::white);
    }
    cxGrid1DBTableView1->setPalette(cores);
    colocarGrade(cxGrid1DBTableView1, extras);

    // Search started by a tick box. The flag tells B_LocalizaClick not to accept the dialog when
    // the new filter happens to leave one row, since the operator was only changing the filter.
    auto busca = [this] {
        vAtualizandoCheck = true;
        // The destructor clears the flag even if the search throws; left set, it would stop later
        // searches from accepting a single match.
        struct Limpa {
            bool& flag;
            ~Limpa() { flag = false; }
        } limpa{vAtualizandoCheck};
        B_LocalizaClick();
    };
    // clicked comes only from the operator, so the setChecked calls in FormShow do not start
    // searches of their own.
    connect(chkAtivos, &QCheckBox::clicked, this, protegido(this, busca));    // chkAtivosClick
    connect(chkInativos, &QCheckBox::clicked, this, protegido(this, busca));  // chkInativosClick
    connect(cxGrid1DBTableView1, &QAbstractItemView::doubleClicked, this,
            protegido(this, [this] { cxGrid1DBTableView1DblClick(); }));
    // The argument is the SEL value to write, 1 or 0; -1 inverts each row.
    connect(b_SelecionarTodos, &QToolButton::clicked, this, protegido(this, [this] { marcarTodos(1); }));
    connect(b_DesmarcarTodos, &QToolButton::clicked, this, protegido(this, [this] { marcarTodos(0); }));
    connect(b_InverterSelecao, &QToolButton::clicked, this, protegido(this, [this] { marcarTodos(-1); }));

    reset();  // FormCreate
}

TF_PesquisaGlobal7Report::~TF_PesquisaGlobal7Report() = default;

void TF_PesquisaGlobal7Report::reset() {
    parametrosPesquisa = TParametrosPesquisa{};
}

// Index of a column by name, ignoring case. It gives -1 for a missing column and for an empty
// name, so callers may pass a nomeCampoAtivo that was never set.
int TF_PesquisaGlobal7Report::campo(const QString& nome) const {
    if (nome.isEmpty())
        return -1;
    for (int i = 0; i < cdsMain.fieldCount(); ++i) {
        if (cdsMain.fieldDef(i).name.toUpper() == nome.toUpper())
            return i;
    }
    return -1;
}

// Starting over from the parameters drops the condition and filter of the previous search. It also
// opens the plain statement, so field names and types are known before the next condition is
// written.
void TF_PesquisaGlobal7Report::montarSql() {
    sql_ = {QStringLiteral("SELECT T.*  FROM ("), parametrosPesquisa.Sql, QStringLiteral(") T "),
            kMarcadorWhere, kMarcadorOrderBy};
    abrirMain();
}

std::optional<QStringList> TF_PesquisaGlobal7Report::Open() {
    FechaAoSair fecha(cdsMain);
    try {
        const bool multi = parametrosPesquisa.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->setVisible(multi);
        // The test is on the query's text, ignoring case: "select ativo from ..." is enough to
        // bring up the panel with ATIVO as its column.
        if (parametrosPesquisa.nomeCampoAtivo.isEmpty() &&
            parametrosPesquisa.Sql.toUpper().contains(QLatin1String("ATIVO")))
            parametrosPesquisa.nomeCampoAtivo = QStringLiteral("ATIVO");
        // Both members are set before montarSql because opening the result already consults them
        // through colunaOculta. They are also not touched by reset(), so painting and hiding keep
        // working after done() has cleared the parameters.
        painelAtivo_ = !parametrosPesquisa.nomeCampoAtivo.isEmpty();
        campoAtivo_ = parametrosPesquisa.nomeCampoAtivo;  // as the result names it, once it is open
        pnlAtivo->setVisible(painelAtivo_);

        montarSql();
        // Without its SEL column the multi-selection dialog could never answer: fail before it
        // shows.
        if (multi && campo(QStringLiteral("SEL")) < 0)
            throw data::DatabaseError(QStringLiteral("Campo 'SEL' não encontrado"));
        pnlPesquisa->show();
        mostrarLocaliza(true);
        Pesquisar1->setEnabled(true);

        const int iAtivo = campo(parametrosPesquisa.nomeCampoAtivo);
        // Takes the result's own spelling, because the filter quotes the name and PostgreSQL
        // compares quoted names exactly: a parameter "Ativo" becomes "ativo" if the result says
        // so.
        campoAtivo_ = iAtivo >= 0 ? cdsMain.fieldDef(iAtivo).name : parametrosPesquisa.nomeCampoAtivo;
        ligarGrade();

        preencherColunas();
        if (iAtivo >= 0)
            ComboBox1->removeItem(ComboBox1->findText(cdsMain.fieldDef(iAtivo).name));
        // SEL is the tick of a row, never a search column, whatever the mode.
        if (const int iSel = campo(QStringLiteral("SEL")); iSel >= 0)
            ComboBox1->removeItem(ComboBox1->findText(cdsMain.fieldDef(iSel).name));
        // Here the position counts the columns left after the removals: with SEL, CODIGO and NOME,
        // a DefaultField of 1 offers CODIGO.
        selecionar(ComboBox1, parametrosPesquisa.DefaultField);
        selecionar(ComboBox2, parametrosPesquisa.DefaultOperator);
        Word_SearchChange();
        tag_ = 1;

        // Cleared before exec(), because the queued first search can set it while the loop runs.
        falhaNaAbertura_ = false;
        const int resultado = exec();
        if (falhaNaAbertura_ || resultado != QDialog::Accepted) {
            reset();  // done() has already reset them; kept for the failure's sake
            return std::nullopt;
        }

        QStringList lista;
        // In multi-selection the index moves by one, so a ResultField of 0 reads field 1. That
        // steps over SEL only when SEL is the query's first column.
        const int coluna = multi ? ResultField + 1 : ResultField;
        if (cdsMain.isActive() && cdsMain.recordCount() > 0) {
            if (multi) {
                const int sel = campo(QStringLiteral("SEL"));  // checked before the dialog showed
                cdsMain.first();
                for (int linha = 0; linha < cdsMain.recordCount(); ++linha) {
                    // A sole row counts without its tick, as B_LocalizaClick may have accepted it
                    // before anyone could tick it. With several rows, SEL values 1, 0, 1 give two
                    // entries, and no tick at all gives an empty list, which differs from the
                    // nullopt of a cancel.
                    if (cdsMain.recordCount() == 1 || cdsMain.valueAt(linha, sel).toInt() == 1)
                        lista << data::valueText(cdsMain.valueAt(linha, cdsMain.field(coluna).index()));
                }
            } else {
                lista << cdsMain.field(coluna).asString();
            }
        }
        reset();
        return lista;
    } catch (...) {
        // Nothing is shown: the caller only learns that there is no list.
        reset();
        return std::nullopt;
    }
}

// Grid order is SEL, then at most kColunasDados data columns, then the active column. Data columns
// past the limit are not shown but can still be searched, since ComboBox1 is filled from the
// dataset.
void TF_PesquisaGlobal7Report::ligarGrade() {
    const bool multi = parametrosPesquisa.utilizaMultiplasSelecao;
    // Outside multi-selection this stays -1, so a SEL column in the query is listed like any other
    // data column.
    const int iSel = multi ? campo(QStringLiteral("SEL")) : -1;
    const int iAtivo = campo(parametrosPesquisa.nomeCampoAtivo);
    std::vector<forms::ColunaGrade> colunas;
    if (multi)
        colunas.push_back({iSel >= 0 ? cdsMain.fieldDef(iSel).name : QStringLiteral("SEL"), QString(), true});
    int dados = 0;
    for (int i = 0; i < cdsMain.fieldCount() && dados < kColunasDados; ++i) {
        if (i == iSel || i == iAtivo)
            continue;
        colunas.push_back({cdsMain.fieldDef(i).name, cdsMain.fieldDef(i).name, false});
        ++dados;
    }
    if (iAtivo >= 0)
        colunas.push_back({cdsMain.fieldDef(iAtivo).name, cdsMain.fieldDef(iAtivo).name, false});  // grdAtivo
    cxGrid1DBTableView1->setDataSet(cdsMain, colunas);
    cxGrid1DBTableView1->modelo()->corDoTexto = [this](int linha) { return corDaLinha(linha); };
    // abrirMain made its pass before these columns were bound, so it is repeated here.
    ocultarColunas();
    QHeaderView* titulos = cxGrid1DBTableView1->horizontalHeader();
    // Up to three data columns share the full width. From four on they are sized to their contents
    // and the operator can drag them; SEL and the active column do not count.
    if (dados > 3) {
        titulos->setSectionResizeMode(QHeaderView::Interactive);
        cxGrid1DBTableView1->resizeColumnsToContents();
    } else {
        titulos->setSectionResizeMode(QHeaderView::Stretch);
    }
}

bool TF_PesquisaGlobal7Report::colunaOculta(int indice) const {
    // When the result has no such column campo gives -1, which matches none of the indexes
    // ocultarColunas passes.
    return painelAtivo_ && indice == campo(campoAtivo_);  // kept at the end, hidden
}

QColor TF_PesquisaGlobal7Report::corDaLinha(int linha) const {
    if (!painelAtivo_)
        return Qt::black;
    const int iAtivo = campo(campoAtivo_);
    const QVariant valor = iAtivo >= 0 ? cdsMain.valueAt(linha, iAtivo) : QVariant();
    // Only a value of exactly 1 is black. 0, null and a missing column all give red.
    return !valor.isNull() && valor.toDouble() == 1.0 ? QColor(Qt::black) : QColor(Qt::red);
}

// Cancel, Esc and closing the window all end here through reject().
void TF_PesquisaGlobal7Report::done(int resultado) {
    if (resultado != QDialog::Accepted)
        reset();  // FormCloseQuery
    BasePesquisa::done(resultado);
}

void TF_PesquisaGlobal7Report::showEvent(QShowEvent* event) {
    BasePesquisa::showEvent(event);
    // After exec() has started its loop: the first search may accept the dialog at once. It is
    // still part of Open, so its failure shows nothing: it ends the dialog and Open answers no list.
    QTimer::singleShot(0, this, [this] {
        try {
            FormShow();
            return;
        } catch (...) {
        }
        // Set before done(), which ends exec() and lets Open read it.
        falhaNaAbertura_ = true;
        // No exception may escape into Qt's event loop from this callback.
        try {
            done(QDialog::Rejected);
        } catch (...) {
        }
    });
}

// The dialog object is reused, so the boxes return to their starting state each time it is shown.
// With the flag clear, the search at the end may accept a single match before the operator does
// anything.
void TF_PesquisaGlobal7Report::FormShow() {
    vAtualizandoCheck = false;
    chkAtivos->setChecked(true);
    chkInativos->setChecked(false);
    if (tag_ == 1) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        cxGrid1DBTableView1->setFocus();
    }
    B_LocalizaClick();
}

void TF_PesquisaGlobal7Report::B_LocalizaClick() {
    // Checked before anything is reopened, so the rows on screen stay as they were.
    if (painelAtivo_ && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        QMessageBox::information(this, windowTitle(),
                                 QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        return;
    }
    CursorOcupado ocupado;
    montarSql();
    trocarCondicao(sql_, linhaDaPesquisa());
    // The AND line continues the WHERE condition, so it is added after trocarCondicao. Ativos
    // alone asks for 1 and Inativos alone for 0; both together add an empty line. A row whose
    // column is null therefore appears only when both boxes are ticked.
    if (painelAtivo_) {
        const bool ativos = chkAtivos->isChecked(), inativos = chkInativos->isChecked();
        const QString coluna = data::quoteIdentifier(campoAtivo_);
        if (ativos && !inativos)
            sql_ << QStringLiteral(" AND %1 = 1 ").arg(coluna);
        else if (inativos && !ativos)
            sql_ << QStringLiteral(" AND %1 = 0 ").arg(coluna);
        else
            sql_ << QString();
    }
    abrirMain();
    if (vAtualizandoCheck)
        return;
    if (cdsMain.recordCount() == 1)
        B_OKClick();
    else if (cdsMain.recordCount() > 1)
        cdsMain.first();
}

void TF_PesquisaGlobal7Report::cxGrid1DBTableView1DblClick() {
    if (!cdsMain.isActive() || cdsMain.isEmpty())
        return;
    // The clicked row is ticked before accepting, so that it joins the rows already ticked in the
    // list Open builds.
    if (parametrosPesquisa.utilizaMultiplasSelecao) {
        cdsMain.edit();
        cdsMain.fieldByName(QStringLiteral("SEL")).setValue(1);
        cdsMain.post();
    }
    B_OKClick();
}

// Writes SEL in every row. A negative modo inverts: 1 becomes 0 and any other value becomes 1.
void TF_PesquisaGlobal7Report::marcarTodos(int modo) {
    if (!cdsMain.isActive() || cdsMain.isEmpty())
        return;
    const int atual = cdsMain.recNo();
    data::Field sel = cdsMain.fieldByName(QStringLiteral("SEL"));
    for (int linha = 0; linha < cdsMain.recordCount(); ++linha) {
        // sel reads and writes the current row, so the move has to come before the edit.
        cdsMain.moveTo(linha);
        cdsMain.edit();
        sel.setValue(modo < 0 ? (sel.asInteger() == 1 ? 0 : 1) : modo);
        cdsMain.post();
    }
    // Puts the operator back on the row that was current before the loop.
    cdsMain.moveTo(atual);
}

}  // namespace korva::search
