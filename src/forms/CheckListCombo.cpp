#include "CheckListCombo.h"

#include "Protegido.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStylePainter>

namespace korva::forms {

CheckListCombo::CheckListCombo(QWidget* parent) : QComboBox(parent), itens_(new QStandardItemModel(this)) {
    setModel(itens_);
    view()->viewport()->installEventFilter(this);
}

CheckListCombo::~CheckListCombo() = default;

void CheckListCombo::limpar() {
    itens_->clear();
}

void CheckListCombo::adicionar(const QString& texto, bool marcado) {
    auto* item = new QStandardItem(texto);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
    itens_->appendRow(item);
}

int CheckListCombo::quantidade() const {
    return itens_->rowCount();
}

QString CheckListCombo::texto(int i) const {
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
    update();
}

void CheckListCombo::showPopup() {
    if (aoAbrir)
        executarProtegido(this, aoAbrir);  // called from Qt's event handling: nothing may unwind
    aberta_ = true;
    QComboBox::showPopup();
}

void CheckListCombo::hidePopup() {
    QComboBox::hidePopup();
    if (!aberta_)
        return;
    aberta_ = false;
    if (aoFechar)
        executarProtegido(this, aoFechar);
    update();
}

bool CheckListCombo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view()->viewport() && event->type() == QEvent::MouseButtonRelease) {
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
    opcao.currentText = marcados.join(QStringLiteral(";"));
    pintor.drawComplexControl(QStyle::CC_ComboBox, opcao);
    pintor.drawControl(QStyle::CE_ComboBoxLabel, opcao);
}

}  // namespace korva::forms
