/*
 * Presents a dataset as a Qt table model, reading values on demand and keeping no copy of the
 * rows. An empty list of chosen columns means every field in dataset order; otherwise
 * campoDaColuna translates each column to its field by name. Dataset notices become model resets
 * or a changed row. The one way to write is ticking a check box column, which moves, edits and
 * posts a client dataset.
 */
#include "DataSetModel.h"

#include "Protegido.h"

#include "data/ClientDataSet.h"
#include "data/DataSet.h"

#include <QApplication>
#include <QDateTime>
#include <QLocale>

namespace korva::forms {

DataSetModel::DataSetModel(data::DataSet& dataSet, std::vector<ColunaGrade> colunas, QObject* parent)
    : QAbstractTableModel(parent), dataSet_(&dataSet), escolhidas_(std::move(colunas)) {
    inscricao_ = dataSet.subscribe([this](data::DataSetChange m) { aoMudar(int(m)); });
}

DataSetModel::~DataSetModel() = default;

void DataSetModel::aoMudar(int mudanca) {
    switch (data::DataSetChange(mudanca)) {
        case data::DataSetChange::Destroyed:
            beginResetModel();
            // Cleared inside the reset, so views that ask again once it ends already find no rows
            // and no columns.
            dataSet_ = nullptr;
            endResetModel();
            break;
        case data::DataSetChange::Opened:
        case data::DataSetChange::Closed:
        case data::DataSetChange::RowsChanged:
            // A reset makes a view lose its current index; a grid that follows the dataset has to
            // select the row again, as DBGrid::seguirDataSet does.
            beginResetModel();
            endResetModel();
            break;
        case data::DataSetChange::DataChanged:
            // Only the current row is announced. For row 2 of a four-column table the range runs
            // from (2,0) to (2,3). Without a current row or columns there is no valid index to
            // send.
            if (dataSet_->recNo() >= 0 && columnCount() > 0)
                emit dataChanged(index(dataSet_->recNo(), 0), index(dataSet_->recNo(), columnCount() - 1));
            break;
        default:
            break;
    }
}

std::vector<ColunaGrade> DataSetModel::colunas() const {
    if (!escolhidas_.empty())
        return escolhidas_;
    std::vector<ColunaGrade> todas;
    if (!dataSet_)
        return todas;
    // The field name serves as both source and title, and no column is a check box by default.
    for (const data::FieldDef& f : dataSet_->fieldDefs())
        todas.push_back({f.name, f.name, false});
    return todas;
}

int DataSetModel::campoDaColuna(int coluna) const {
    if (!dataSet_)
        return -1;
    // An invalid index has column -1, which comes out as -1 on this path and on the one below, so
    // callers need only test for a negative field.
    if (escolhidas_.empty())
        return coluna < dataSet_->fieldCount() ? coluna : -1;
    if (coluna < 0 || coluna >= int(escolhidas_.size()))
        return -1;
    return dataSet_->fieldIndex(escolhidas_[coluna].campo);
}

int DataSetModel::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children, so a valid parent has no rows. A closed dataset shows none
    // either, but columnCount does not ask whether it is open, so the headings can remain.
    return parent.isValid() || !dataSet_ || !dataSet_->isActive() ? 0 : dataSet_->recordCount();
}

int DataSetModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid() || !dataSet_)
        return 0;
    return escolhidas_.empty() ? dataSet_->fieldCount() : int(escolhidas_.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
    const int campo = campoDaColuna(index.column());
    if (!index.isValid() || campo < 0)
        return {};
    // Answered before the value is read, and for check box columns too. An invalid colour becomes
    // an empty variant, which leaves the view's own colour in place.
    if (role == Qt::ForegroundRole) {
        const QColor cor = corDoTexto ? corDoTexto(index.row()) : QColor();
        return cor.isValid() ? QVariant(cor) : QVariant();
    }
    const bool caixa = !escolhidas_.empty() && escolhidas_[index.column()].caixa;
    // The current row in edit shows its edit buffer.
    const QVariant valor = index.row() == dataSet_->recNo() ? dataSet_->currentValue(campo)
                                                            : dataSet_->valueAt(index.row(), campo);
    if (caixa) {
        // Null and zero are unticked and any other number is ticked, so 2 shows a tick. A text
        // that is no number converts to 0 and stays unticked. Other roles return nothing, which
        // keeps the number from appearing beside the box.
        if (role == Qt::CheckStateRole)
            return !valor.isNull() && valor.toDouble() != 0.0 ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role == Qt::DisplayRole)
        return data::valueText(valor);
    return {};
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // The cast also gives null once the dataset has gone, so that case is refused by the same test
    // as a dataset of another kind.
    auto* cds = dynamic_cast<data::ClientDataSet*>(dataSet_);
    const int campo = campoDaColuna(index.column());
    if (!cds || role != Qt::CheckStateRole || campo < 0 || !(flags(index) & Qt::ItemIsUserCheckable))
        return false;
    // Called from the view's event handling: a refused post (or a scroll handler's SQL) is shown
    // here and the row goes back to what it held.
    bool gravou = false;
    executarProtegido(QApplication::activeWindow(), [&] {
        try {
            // Editing works on the current row, so the dataset must move to the clicked one first.
            cds->moveTo(index.row());
            cds->edit();
            cds->field(campo).setValue(value.toInt() == Qt::Checked ? 1 : 0);
            cds->post();
            // Set only after the post has succeeded; the exception stops at executarProtegido, so
            // this flag is how the result reaches the view.
            gravou = true;
        } catch (...) {
            // The failure may come from moveTo, before any edit began, so cancel runs only if an
            // edit is still open.
            if (cds->state() == data::DataSetState::Edit)
                cds->cancel();
            throw;
        }
    });
    return gravou;
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole) {
        // Chosen columns show their own titles, otherwise the field names; a section past the end
        // gives an empty title.
        if (!escolhidas_.empty())
            return section < int(escolhidas_.size()) ? escolhidas_[section].titulo : QString();
        return dataSet_ && section < dataSet_->fieldCount() ? dataSet_->fieldDef(section).name : QString();
    }
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Over a dataset that is not a client dataset the boxes are still drawn but cannot be ticked;
    // setData checks this same flag before writing.
    if (index.isValid() && !escolhidas_.empty() && escolhidas_[index.column()].caixa &&
        dynamic_cast<const data::ClientDataSet*>(dataSet_))
        f |= Qt::ItemIsUserCheckable;
    return f;
}

}  // namespace korva::forms
