#include "DBGrid.h"

#include "Protegido.h"
#include "data/DataSet.h"

#include <QHeaderView>

namespace korva::forms {

DBGrid::DBGrid(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
}

DBGrid::~DBGrid() = default;

void DBGrid::setDataSet(data::DataSet& dataSet, std::vector<ColunaGrade> colunas) {
    inscricao_.reset();
    auto novo = std::make_unique<DataSetModel>(dataSet, std::move(colunas));
    QItemSelectionModel* antiga = selectionModel();
    setModel(novo.get());
    delete antiga;
    modelo_ = std::move(novo);  // the old model goes after the view has let it go
    // The header keeps hidden sections across models of the same width: a new binding starts
    // with every column shown.
    for (int coluna = 0; coluna < horizontalHeader()->count(); ++coluna)
        setColumnHidden(coluna, false);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            protegido(this, [this](const QModelIndex& atual) { seguirGrade(atual); }));
    // Subscribed after the model, so the model has its rows when the grid follows the cursor.
    inscricao_ = dataSet.subscribe([this](data::DataSetChange m) {
        if (m == data::DataSetChange::Scrolled || m == data::DataSetChange::Opened ||
            m == data::DataSetChange::RowsChanged)
            seguirDataSet();
    });
    seguirDataSet();
}

void DBGrid::seguirDataSet() {
    if (sincronizando_ || !dataSet())
        return;
    const int linha = dataSet()->recNo();
    if (linha < 0 || linha >= modelo_->rowCount())
        return;
    sincronizando_ = true;
    const int coluna = currentIndex().isValid() ? currentIndex().column() : 0;
    setCurrentIndex(modelo_->index(linha, coluna));
    sincronizando_ = false;
}

void DBGrid::seguirGrade(const QModelIndex& atual) {
    if (sincronizando_ || !atual.isValid() || !dataSet())
        return;
    // The dataset's scroll handler may run SQL and throw: the flag must be lowered all the same.
    struct Baixa {
        bool& flag;
        ~Baixa() { flag = false; }
    } baixa{sincronizando_};
    sincronizando_ = true;
    dataSet()->moveTo(atual.row());
}

}  // namespace korva::forms
