#pragma once
// A drop-down of fixed entries bound to one text field of a client dataset's current row: it
// shows the field's value and, when the operator chooses an entry, writes it to the row (edit,
// set, post). The owner's after-post event decides whether the change goes to the database.

#include "data/Subscription.h"

#include <QComboBox>
#include <QString>

#include <functional>

namespace korva::data {
class ClientDataSet;
}

namespace korva::forms {

class DBComboBox : public QComboBox {
  public:
    explicit DBComboBox(QWidget* parent = nullptr);
    ~DBComboBox() override;

    // A dataset destroyed before the combo leaves it showing nothing.
    void setCampo(data::ClientDataSet& dataSet, const QString& campo);

    // Called after a choice was posted to the row.
    std::function<void()> aoMudar;

  private:
    void mostrar();
    void escolher(int indice);

    data::ClientDataSet* dataSet_ = nullptr;  // null when unbound or gone
    QString campo_;
    data::Subscription inscricao_;
    bool sincronizando_ = false;
};

}  // namespace korva::forms
