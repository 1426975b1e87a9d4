#pragma once
// A drop-down over a list dataset, by key field and list field: the entries are the list field
// of every row, the choice is the dataset's current row. Choosing an entry moves the dataset to
// that row; setting the key value moves it too; any move of the dataset shows at once. A list
// destroyed before the combo leaves it empty.

#include "data/Subscription.h"

#include <QComboBox>
#include <QVariant>

namespace korva::data {
class DataSet;
}

namespace korva::forms {

class DBLookupComboBox : public QComboBox {
  public:
    explicit DBLookupComboBox(QWidget* parent = nullptr);
    ~DBLookupComboBox() override;

    void setLista(data::DataSet& lista, const QString& campoChave, const QString& campoLista);

    // The key of the chosen row; null when nothing is chosen.
    QVariant keyValue() const;
    // Moves the list to the row with that key; answers false (and changes nothing) when none has it.
    bool setKeyValue(const QVariant& chave);

    // Called after the operator chose an entry (the list has moved to it already).
    std::function<void()> aoEscolher;

  private:
    void recarregar();
    void seguirLista();

    data::DataSet* lista_ = nullptr;  // null when unbound or gone
    QString campoChave_;
    QString campoLista_;
    data::Subscription inscricao_;
    bool sincronizando_ = false;
};

}  // namespace korva::forms
