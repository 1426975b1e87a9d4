#pragma once
// A read-only grid over a dataset: whole-row selection, the selected row is the dataset's current
// row both ways (clicking a row moves the dataset; moving the dataset selects its row).

#include "DataSetModel.h"

#include <QTableView>

#include <memory>

namespace korva::forms {

class DBGrid : public QTableView {
  public:
    explicit DBGrid(QWidget* parent = nullptr);
    ~DBGrid() override;

    // Binds the grid (replacing an earlier binding). The dataset must outlive the binding.
    void setDataSet(data::DataSet& dataSet, std::vector<ColunaGrade> colunas = {});
    DataSetModel* modelo() const { return modelo_.get(); }
    data::DataSet* dataSet() const { return modelo_ ? &modelo_->dataSet() : nullptr; }

  private:
    void seguirDataSet();
    void seguirGrade(const QModelIndex& atual);

    std::unique_ptr<DataSetModel> modelo_;
    int inscricao_ = 0;
    bool sincronizando_ = false;
};

}  // namespace korva::forms
