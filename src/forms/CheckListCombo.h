#pragma once
// A drop-down check list: entries that can be ticked, several at a time. Clicking an entry in the
// open list ticks or unticks it and keeps the list open. Closed, it shows the ticked entries.
// The owner may rewrite the entries' texts when the list opens and closes (ticks stay by position).
// Enter in the open list closes it, whatever entry is current.

#include <QColor>
#include <QComboBox>
#include <QPalette>

#include <functional>

class QStandardItemModel;

namespace korva::forms {

class CheckListCombo : public QComboBox {
  public:
    explicit CheckListCombo(QWidget* parent = nullptr);
    ~CheckListCombo() override;

    void limpar();
    void adicionar(const QString& texto, bool marcado = false);
    int quantidade() const;
    QString texto(int i) const;
    void setTexto(int i, const QString& texto);
    bool marcado(int i) const;
    void setMarcado(int i, bool marcado);
    bool aberta() const { return aberta_; }
    // Colours of the control while it has the focus (the open list counts as focused).
    void setCoresFoco(const QColor& fundo, const QColor& texto);

    std::function<void()> aoAbrir;   // before the list shows
    std::function<void()> aoFechar;  // after it closed

    void showPopup() override;
    void hidePopup() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void aplicarCores(bool emFoco);

    QStandardItemModel* itens_;
    bool aberta_ = false;
    QColor fundoFoco_;
    QColor textoFoco_;
    QPalette paletaNormal_;
};

}  // namespace korva::forms
