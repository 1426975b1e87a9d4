#pragma once
// A read-only edit showing one field of a dataset's current row; it follows every move and edit
// of the dataset at once and is empty while the dataset is closed or empty.

#include <QLineEdit>

namespace korva::data {
class DataSet;
}

namespace korva::forms {

class DBEdit : public QLineEdit {
  public:
    explicit DBEdit(QWidget* parent = nullptr);
    ~DBEdit() override;

    // The dataset must outlive the binding.
    void setCampo(data::DataSet& dataSet, const QString& campo);

  private:
    void mostrar();

    data::DataSet* dataSet_ = nullptr;
    QString campo_;
    int inscricao_ = 0;
};

}  // namespace korva::forms
