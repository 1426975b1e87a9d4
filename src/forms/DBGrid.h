#pragma once
// A read-only grid over a dataset: whole-row selection, the selected row is the dataset's current
// row both ways (clicking a row moves the dataset; moving the dataset selects its row). A dataset
// destroyed before the grid leaves it empty.

#include "DataSetModel.h"
#include "data/Subscription.h"

#include <QTableView>

#include <memory>

namespace korva::forms {

class DBGrid : public QTableView {
  public:
    explicit DBGrid(QWidget* parent = nullptr);
    ~DBGrid() override;

    // Binds the grid (replacing an earlier binding), every column shown.
    void setDataSet(data::DataSet& dataSet, std::vector<ColunaGrade> colunas = {});
    DataSetModel* modelo() const { return modelo_.get(); }
    // Null when unbound or when the dataset has gone.
    data::DataSet* dataSet() const { return modelo_ ? modelo_->dataSet() : nullptr; }

  private:
    void seguirDataSet();
    void seguirGrade(const QModelIndex& atual);

    std::unique_ptr<DataSetModel> modelo_;
    data::Subscription inscricao_;
    bool sincronizando_ = false;
};

}  // namespace korva::forms
