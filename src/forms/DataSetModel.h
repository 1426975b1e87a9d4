#pragma once
// A dataset as a Qt table model, for QTableView grids: one column per chosen field with the
// title given (all fields under their own names when none are chosen), check box columns for
// 0/1 fields. The model follows the dataset at once (open, close, rows, edits); ticking a check
// box of a client dataset writes 1 or 0 to that row in memory (edit and post).
//
// When the dataset is destroyed first, the model lets it go and stays empty.

#include "data/Subscription.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QString>

#include <functional>
#include <vector>

namespace korva::data {
class DataSet;
}

namespace korva::forms {

struct ColunaGrade {
    QString campo;
    QString titulo;
    bool caixa = false;  // a check box for a 0/1 field
};

class DataSetModel : public QAbstractTableModel {
  public:
    explicit DataSetModel(data::DataSet& dataSet, std::vector<ColunaGrade> colunas = {},
                          QObject* parent = nullptr);
    ~DataSetModel() override;

    // Null once the dataset has gone.
    data::DataSet* dataSet() const { return dataSet_; }
    // The dataset column shown in a model column (-1 when the dataset has no such field).
    int campoDaColuna(int coluna) const;
    // The columns as chosen, or as the dataset gave them when none were chosen.
    std::vector<ColunaGrade> colunas() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The text colour of a row (an invalid colour keeps the grid's own).
    std::function<QColor(int linha)> corDoTexto;

  private:
    void aoMudar(int mudanca);

    data::DataSet* dataSet_;
    std::vector<ColunaGrade> escolhidas_;
    data::Subscription inscricao_;
};

}  // namespace korva::forms
