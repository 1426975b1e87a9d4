#include "GlobalForm7.h"

#include "data/ClientDataSet.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace korva::forms {

namespace {

// Enter in a grid: the next visible column of the same row, from the last back to the first.
void proximaColuna(QTableView& grade) {
    const QAbstractItemModel* model = grade.model();
    if (!model || model->rowCount() == 0 || model->columnCount() == 0)
        return;
    const QModelIndex atual = grade.currentIndex();
    const int linha = atual.isValid() ? atual.row() : 0;
    const int colunas = model->columnCount();
    int coluna = atual.isValid() ? atual.column() : -1;
    for (int passo = 0; passo < colunas; ++passo) {
        coluna = (coluna + 1) % colunas;
        if (!grade.isColumnHidden(coluna))
            break;
    }
    grade.setCurrentIndex(model->index(linha, coluna));
}

}  // namespace

bool teclaEnter(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

TCF_Global_Form7::TCF_Global_Form7(QWidget* parent) : QDialog(parent) {
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("<Inserir um Título>"));

    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("pnlToolBar"));
    area->setAutoFillBackground(true);
    QPalette branco = area->palette();
    branco.setColor(QPalette::Window, Qt::white);
    area->setPalette(branco);
    area->setFixedHeight(37);
    toolBar_ = new QToolBar(area);
    toolBar_->setObjectName(QStringLiteral("ToolBar1"));
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* areaLayout = new QVBoxLayout(area);
    areaLayout->setContentsMargins(2, 2, 2, 2);
    areaLayout->addWidget(toolBar_);

    auto* regua = new QFrame(this);
    regua->setFrameShape(QFrame::HLine);
    regua->setFixedHeight(3);

    corpo_ = new QWidget(this);
    corpo_->setObjectName(QStringLiteral("Corpo"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(area);
    layout->addWidget(regua);
    layout->addWidget(corpo_, 1);
}

TCF_Global_Form7::~TCF_Global_Form7() {
    if (filtrando_)
        qApp->removeEventFilter(this);
}

QToolButton* TCF_Global_Form7::adicionarBotao(const QString& nome, const QString& texto,
                                              const QString& dica) {
    auto* botao = new QToolButton(toolBar_);
    botao->setObjectName(nome);
    botao->setText(texto);
    botao->setToolTip(dica);
    botao->setFixedHeight(26);
    botao->setMinimumWidth(70);
    botao->setFocusPolicy(Qt::NoFocus);  // tool bar buttons never take the focus, as in the toolkit
    toolBar_->addWidget(botao);
    return botao;
}

void TCF_Global_Form7::showEvent(QShowEvent* event) {
    // A fixed single border, centred on the screen, whatever the parent: the size is the one the
    // window has when it first shows (set by the descendant or by its layout).
    setFixedSize(size());
    if (QScreen* tela = screen()) {
        QRect quadro = frameGeometry();
        quadro.moveCenter(tela->availableGeometry().center());
        move(quadro.topLeft());
    }
    // Key preview only while the window is on screen; the filter sees the keys of every window of
    // the process, and eventFilter keeps only those of this one.
    if (!filtrando_) {
        qApp->installEventFilter(this);
        filtrando_ = true;
    }
    QDialog::showEvent(event);
}

void TCF_Global_Form7::hideEvent(QHideEvent* event) {
    if (filtrando_) {
        qApp->removeEventFilter(this);
        filtrando_ = false;
    }
    QDialog::hideEvent(event);
}

bool TCF_Global_Form7::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return QDialog::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    QWidget* janela = widget->window();
    auto* key = static_cast<QKeyEvent*>(event);
    if (janela != this) {
        // An open drop-down of one of this window's lists is a window of its own that takes the
        // keyboard: the preview sees its keys too (a reading or a command typed meanwhile).
        QWidget* dona = janela->parentWidget();
        if (janela->windowType() != Qt::Popup || !dona || dona->window() != this)
            return false;
        QWidget* inicioNaLista = janela->focusWidget() ? janela->focusWidget() : janela;
        if (widget != inicioNaLista)
            return false;
        const bool antes = teclaEmLista_;
        teclaEmLista_ = true;
        struct Restaura {
            bool& flag;
            bool valor;
            ~Restaura() { flag = valor; }
        } restaura{teclaEmLista_, antes};
        if (FormKeyDown(key))
            return true;
        if (teclaEnter(key) || !key->text().isEmpty())
            return FormKeyPress(key);
        return false;
    }
    // A key travels up from the focused control to its parents when ignored: take it once, where
    // it starts.
    QWidget* foco = QApplication::focusWidget();
    const bool inicio = widget == foco || (widget == this && (!foco || foco->window() != this));
    if (!inicio)
        return false;
    if (FormKeyDown(key))
        return true;
    if (teclaEnter(key) || !key->text().isEmpty())
        return FormKeyPress(key);
    return false;
}

bool TCF_Global_Form7::FormKeyDown(QKeyEvent*) {
    return false;
}

void TCF_Global_Form7::keyPressEvent(QKeyEvent* event) {
    // These windows do not close on Esc (a station operator would lose the screen); a dialog that
    // wants it maps the key itself.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TCF_Global_Form7::FormKeyPress(QKeyEvent* event) {
    // Enter in an open drop-down chooses its entry.
    if (!teclaEnter(event) || teclaEmLista_)
        return false;
    if (auto* grade = qobject_cast<QTableView*>(QApplication::focusWidget())) {
        proximaColuna(*grade);
        return false;  // the grid gets the Enter as well
    }
    focusNextChild();
    return true;
}

void TCF_Global_Form7::SetFlagField(data::ClientDataSet& dataSet, const QStringList& nomes,
                                    data::ProviderFlags flags) {
    for (const QString& nome : nomes) {
        if (dataSet.fieldCount() > 0 && !dataSet.hasField(nome))
            // A field name in the code that the dataset does not have: a programming error.
            throw std::logic_error(QStringLiteral("Campo '%1' não encontrado").arg(nome).toStdString());
        dataSet.setProviderFlags(nome, flags);
        dataSet.setRequired(nome, false);
    }
}

void TCF_Global_Form7::SetFlagKey(data::ClientDataSet& dataSet, const QString& nomeChave) {
    for (const data::FieldDef& campo : dataSet.fieldDefs()) {
        if (campo.name.compare(nomeChave, Qt::CaseInsensitive) == 0) {
            dataSet.setProviderFlags(campo.name, {true, true, true});
        } else {
            data::ProviderFlags flags = campo.providerFlags;
            flags.inWhere = false;
            dataSet.setProviderFlags(campo.name, flags);
        }
    }
}

}  // namespace korva::forms
