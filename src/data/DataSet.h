#pragma once
// Rows held in memory with a cursor: the common part of queries and client datasets.
//
// Widgets bound to a dataset subscribe to its changes (open, close, scroll, edits) and redraw at
// once; the dataset knows nothing of them. A subscription ends with whichever side goes first.

#include "FieldDef.h"
#include "Subscription.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace korva::data {

class DataSet;

enum class DataSetState { Inactive, Browse, Edit, Insert };

enum class DataSetChange {
    Opened,
    Closed,
    Scrolled,     // the current row moved
    DataChanged,  // a value of the current row (or its edit buffer) changed
    RowsChanged,  // rows were added or removed
    StateChanged,
    Destroyed,  // the dataset is going: observers let it go and touch it no more
};

// A handle on one column of a dataset's current row.
class Field {
  public:
    Field(DataSet* dataSet, int index) : dataSet_(dataSet), index_(index) {}

    const QString& name() const;
    FieldType type() const;
    const FieldDef& def() const;
    int index() const { return index_; }

    QVariant value() const;
    bool isNull() const;
    QString asString() const;  // NULL gives empty text; dates as dd/mm/yyyy [hh:mm:ss]
    int asInteger() const;
    qint64 asLargeInt() const;
    double asFloat() const;
    QDateTime asDateTime() const;
    bool asBoolean() const;

    // Only in edit or insert state of a client dataset. Empty text is stored as NULL.
    void setValue(const QVariant& value);
    void clear() { setValue(QVariant()); }

  private:
    DataSet* dataSet_;
    int index_;
};

class DataSet {
  public:
    using Observer = ObserverList::Observer;

    DataSet() = default;
    virtual ~DataSet();
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    bool isActive() const { return state_ != DataSetState::Inactive; }
    DataSetState state() const { return state_; }

    int fieldCount() const { return int(fields_.size()); }
    const FieldDef& fieldDef(int index) const { return fields_.at(index); }
    const std::vector<FieldDef>& fieldDefs() const { return fields_; }
    int fieldIndex(const QString& name) const;  // -1 when absent; case does not matter
    Field field(int index);
    Field fieldByName(const QString& name);  // throws "Campo 'X' não encontrado"
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }

    int recordCount() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }
    int recNo() const { return current_; }  // 0-based; -1 when empty
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }

    void first();
    void next();
    void prior();
    void last();
    bool moveTo(int row);
    // Moves to the first row whose field equals the value (numbers compared as numbers, text
    // exactly). Stays put and answers false when there is none.
    bool locate(const QString& fieldName, const QVariant& value);

    // The value of a row that is not necessarily the current one (grids read through this).
    QVariant valueAt(int row, int column) const;
    virtual QVariant currentValue(int column) const;

    // The observer is told of every change until the subscription ends. Keep the subscription
    // where the observer lives (a member of the widget), so that it ends with it.
    [[nodiscard]] Subscription subscribe(Observer observer);

  protected:
    friend class Field;
    virtual void setCurrentValue(int column, const QVariant& value);
    virtual void doBeforeScroll() {}
    virtual void doAfterScroll() {}

    void setRows(std::vector<FieldDef> fields, std::vector<std::vector<QVariant>> rows);
    void setState(DataSetState state);
    void notify(DataSetChange change);
    void scrollTo(int row);  // moves, with the scroll hooks and notification

    std::vector<FieldDef> fields_;
    std::vector<std::vector<QVariant>> rows_;
    int current_ = -1;
    bool eof_ = true;
    bool bof_ = true;

  private:
    DataSetState state_ = DataSetState::Inactive;
    std::shared_ptr<ObserverList> observers_ = std::make_shared<ObserverList>();
};

// Whether two field values are the same (NULL equals only NULL; numbers by value).
bool sameValue(const QVariant& a, const QVariant& b);

// A field value as the module shows it: NULL as empty text, dates as dd/mm/yyyy (with
// hh:mm:ss when there is a time of day), floats in their shortest form.
QString valueText(const QVariant& value);

}  // namespace korva::data
