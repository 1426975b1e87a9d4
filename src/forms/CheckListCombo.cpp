/*
 * Keeps the entries in a checkable item model and turns input on the open list into ticks through
 * event filters. The popup overrides wrap Qt's own with the owner's callbacks, and aberta_ marks
 * the time between them. Painting rebuilds the closed text from the ticks each time, so the
 * combo's current entry plays no part in it. The focus colours are laid over a saved palette,
 * which is put back when the control is left.
 */
#include "CheckListCombo.h"

#include "Protegido.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStylePainter>

namespace korva::forms {

CheckListCombo::CheckListCombo(QWidget* parent) : QComboBox(parent), itens_(new QStandardItemModel(this)) {
    setModel(itens_);
    // Mouse events of an item view arrive at its viewport and key events at the view itself, hence
    // two filters.
    view()->viewport()->installEventFilter(this);
    // After the list's own filter, so this one runs first: Qt closes the list on Enter only
    // when an entry is current, and here nothing need be.
    view()->installEventFilter(this);
}

CheckListCombo::~CheckListCombo() = default;

void CheckListCombo::limpar() {
    itens_->clear();
}

void CheckListCombo::adicionar(const QString& texto, bool marcado) {
    auto* item = new QStandardItem(texto);
    // The entry is neither selectable nor editable; the tick is the only state the operator can
    // change.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
    itens_->appendRow(item);
}

int CheckListCombo::quantidade() const {
    return itens_->rowCount();
}

QString CheckListCombo::texto(int i) const {
    // The model answers null for a position out of range, which reads here as an empty text and in
    // marcado() as unticked.
    return itens_->item(i) ? itens_->item(i)->text() : QString();
}

void CheckListCombo::setTexto(int i, const QString& texto) {
    if (QStandardItem* item = itens_->item(i))
        item->setText(texto);
}

bool CheckListCombo::marcado(int i) const {
    return itens_->item(i) && itens_->item(i)->checkState() == Qt::Checked;
}

void CheckListCombo::setMarcado(int i, bool marcado) {
    if (QStandardItem* item = itens_->item(i))
        item->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
    // Qt repaints the closed control for its current entry only, while the text shown here depends
    // on every tick.
    update();
}

void CheckListCombo::showPopup() {
    if (quantidade() == 0)
        return;  // Qt opens no list without entries
    // Runs before Qt lays out the list, so texts rewritten by the callback are the ones shown.
    // aberta() still answers false during it.
    if (aoAbrir)
        executarProtegido(this, aoAbrir);  // called from Qt's event handling: nothing may unwind
    aberta_ = true;
    QComboBox::showPopup();
}

void CheckListCombo::hidePopup() {
    QComboBox::hidePopup();
    // Qt may call this with no list open; the flag makes aoFechar run once for each opening. It is
    // lowered before the callback, so a nested call stops here.
    if (!aberta_)
        return;
    aberta_ = false;
    if (aoFechar)
        executarProtegido(this, aoFechar);
    update();
}

void CheckListCombo::setCoresFoco(const QColor& fundo, const QColor& texto) {
    fundoFoco_ = fundo;
    textoFoco_ = texto;
    // Saved before aplicarCores replaces the palette, because this copy is what losing the focus
    // restores.
    paletaNormal_ = palette();
    aplicarCores(hasFocus() || aberta_);
}

void CheckListCombo::aplicarCores(bool emFoco) {
    // Until setCoresFoco gives a valid background the colouring is off, which also keeps the still
    // default paletaNormal_ from being applied.
    if (!fundoFoco_.isValid())
        return;
    if (!emFoco) {
        setPalette(paletaNormal_);
        return;
    }
    QPalette cores = paletaNormal_;
    for (QPalette::ColorRole papel : {QPalette::Window, QPalette::Base, QPalette::Button})
        cores.setColor(papel, fundoFoco_);
    for (QPalette::ColorRole papel : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        cores.setColor(papel, textoFoco_);
    setPalette(cores);
}

void CheckListCombo::focusInEvent(QFocusEvent* event) {
    aplicarCores(true);
    QComboBox::focusInEvent(event);
}

void CheckListCombo::focusOutEvent(QFocusEvent* event) {
    // The open list takes the focus with a popup reason: the control is still the one in use.
    if (event->reason() != Qt::PopupFocusReason)
        aplicarCores(false);
    QComboBox::focusOutEvent(event);
}

bool CheckListCombo::eventFilter(QObject* watched, QEvent* event) {
    // Enter can arrive as a ShortcutOverride ahead of its KeyPress; either one closes the list and
    // goes no further.
    if (watched == view() &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        const auto* tecla = static_cast<QKeyEvent*>(event);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            hidePopup();
            return true;
        }
    }
    if (watched == view()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // The event position is in viewport coordinates, as indexAt expects. A release below the
        // last entry gives an invalid index: nothing is ticked, but the event is still consumed.
        const QModelIndex i = view()->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (i.isValid())
            setMarcado(i.row(), !marcado(i.row()));
        return true;  // the list stays open
    }
    return QComboBox::eventFilter(watched, event);
}

void CheckListCombo::paintEvent(QPaintEvent*) {
    QStylePainter pintor(this);
    QStyleOptionComboBox opcao;
    initStyleOption(&opcao);
    QStringList marcados;
    for (int i = 0; i < quantidade(); ++i) {
        if (marcado(i))
            marcados << texto(i);
    }
    // With A and C ticked out of A, B and C the control shows "A;C"; with none ticked it shows an
    // empty text.
    opcao.currentText = marcados.join(QStringLiteral(";"));
    pintor.drawComplexControl(QStyle::CC_ComboBox, opcao);
    pintor.drawControl(QStyle::CE_ComboBoxLabel, opcao);
}

}  // namespace korva::forms
