#pragma once
// A read-only edit showing one field of a dataset's current row; it follows every move and edit
// of the dataset at once and is empty while the dataset is closed or empty, or once it has gone.

#include "data/Subscription.h"

#include <QLineEdit>

namespace korva::data {
class DataSet;
}

namespace korva::forms {

// A field's value as the screen shows it: numbers with a fraction with the decimal comma.
QString textoNaTela(const QVariant& valor);

class DBEdit : public QLineEdit {
  public:
    explicit DBEdit(QWidget* parent = nullptr);
    ~DBEdit() override;

    void setCampo(data::DataSet& dataSet, const QString& campo);

  private:
    void mostrar();

    data::DataSet* dataSet_ = nullptr;  // null when unbound or gone
    QString campo_;
    data::Subscription inscricao_;
};

}  // namespace korva::forms
