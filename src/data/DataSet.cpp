/*
 * Holds rows in memory behind a cursor and reads the current row's values in the type the caller
 * wants. A Field is only a dataset pointer and a column index, so its reads go through the virtual
 * currentValue() and its writes through the virtual setCurrentValue(), which refuses them here
 * unless a derived class overrides it. setRows() replaces columns and rows and resets the cursor,
 * and the navigation methods move it through scrollTo(), which runs the scroll hooks and tells the
 * observers.
 */
#include "DataSet.h"

#include "DatabaseError.h"

#include <QLocale>

#include <cmath>

namespace korva::data {

namespace {

bool isNumeric(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Short:
        case QMetaType::UShort:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    // Mixed numeric types meet as double, so an int 5 equals a double 5.0.
    if (isNumeric(a) && isNumeric(b))
        return a.toDouble() == b.toDouble();
    // Compared as moments in time: the same instant held in two time zones is equal, though its
    // text would differ.
    if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime)
        return a.toDateTime() == b.toDateTime();
    return a.toString() == b.toString();
}

QString valueText(const QVariant& v) {
    if (v.isNull())
        return {};
    switch (v.typeId()) {
        case QMetaType::QDateTime: {
            // Midnight counts as having no time of day: 05/03/2024 00:00:00 shows as 05/03/2024,
            // while 14:30 on that day shows as 05/03/2024 14:30:00.
            const QDateTime dt = v.toDateTime();
            return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd/MM/yyyy"))
                                            : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        }
        case QMetaType::QDate:
            return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        case QMetaType::Double:
        case QMetaType::Float:
            return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
        default:
            return v.toString();
    }
}

// ---- Field -------------------------------------------------------------------------------

const QString& Field::name() const {
    // The index is checked again on each call, because setRows() may have replaced the columns
    // since this Field was made.
    return dataSet_->fields_.at(index_).name;
}
FieldType Field::type() const {
    return dataSet_->fields_.at(index_).type;
}
const FieldDef& Field::def() const {
    return dataSet_->fields_.at(index_);
}
QVariant Field::value() const {
    return dataSet_->currentValue(index_);
}
bool Field::isNull() const {
    return value().isNull();
}

QString Field::asString() const {
    return valueText(value());
}

int Field::asInteger() const {
    return int(asLargeInt());
}

// NULL reads as 0, so a caller that must tell the two apart asks isNull() first. Text that is no
// integer throws.
qint64 Field::asLargeInt() const {
    const QVariant v = value();
    if (v.isNull())
        return 0;
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return qint64(std::llround(v.toDouble()));
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (!ok)
        throw DatabaseError(QStringLiteral("'%1' não é um valor inteiro válido").arg(v.toString()));
    return n;
}

double Field::asFloat() const {
    const QVariant v = value();
    if (v.isNull())
        return 0.0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        throw DatabaseError(QStringLiteral("'%1' não é um valor numérico válido").arg(v.toString()));
    return d;
}

// Unlike the numeric readers this never throws on its own account: NULL gives an invalid
// QDateTime, and a plain date gives the start of that day.
QDateTime Field::asDateTime() const {
    const QVariant v = value();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    return v.toDateTime();
}

bool Field::asBoolean() const {
    const QVariant v = value();
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    return !v.isNull() && v.toDouble() != 0.0;
}

void Field::setValue(const QVariant& value) {
    // A QVariant holding an empty QString is not null in Qt 6, so it is swapped for an invalid
    // one, which isNull() does recognise.
    const bool emptyText = value.typeId() == QMetaType::QString && value.toString().isEmpty();
    dataSet_->setCurrentValue(index_, emptyText ? QVariant() : value);
}

// ---- DataSet -----------------------------------------------------------------------------

int DataSet::fieldIndex(const QString& name) const {
    for (int i = 0; i < int(fields_.size()); ++i) {
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

Field DataSet::field(int index) {
    if (index < 0 || index >= int(fields_.size()))
        throw DatabaseError(QStringLiteral("Índice de campo fora do intervalo: %1").arg(index));
    return Field(this, index);
}

Field DataSet::fieldByName(const QString& name) {
    const int index = fieldIndex(name);
    if (index < 0)
        throw DatabaseError(QStringLiteral("Campo '%1' não encontrado").arg(name));
    return Field(this, index);
}

// Out of range reads as NULL instead of throwing. currentValue() relies on this: with no rows
// current_ is -1, and every field reads as NULL.
QVariant DataSet::valueAt(int row, int column) const {
    if (row < 0 || row >= int(rows_.size()) || column < 0 || column >= int(fields_.size()))
        return {};
    return rows_[row][column];
}

QVariant DataSet::currentValue(int column) const {
    return valueAt(current_, column);
}

void DataSet::setCurrentValue(int, const QVariant&) {
    throw DatabaseError(QStringLiteral("O conjunto de dados não está em modo de edição"));
}

// Each row must hold as many values as there are fields, since valueAt() checks the column against
// fields_ only. Neither the state nor the observers are touched here; that is left to the caller.
void DataSet::setRows(std::vector<FieldDef> fields, std::vector<std::vector<QVariant>> rows) {
    fields_ = std::move(fields);
    rows_ = std::move(rows);
    current_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
}

void DataSet::setState(DataSetState state) {
    if (state_ == state)
        return;
    state_ = state;
    notify(DataSetChange::StateChanged);
}

// Does no range check, so callers pass a valid row. The before hook still sees the old row;
// observers and the after hook see the new one.
void DataSet::scrollTo(int row) {
    if (row == current_)
        return;
    doBeforeScroll();
    current_ = row;
    notify(DataSetChange::Scrolled);
    doAfterScroll();
}

void DataSet::first() {
    if (rows_.empty()) {
        bof_ = eof_ = true;
        return;
    }
    scrollTo(0);
    bof_ = true;
    eof_ = false;
}

void DataSet::last() {
    if (rows_.empty()) {
        bof_ = eof_ = true;
        return;
    }
    scrollTo(int(rows_.size()) - 1);
    eof_ = false;
    bof_ = false;
}

// With three rows, a loop from first() moves to rows 1 and 2, and the third next() leaves the
// cursor on row 2 and raises eof_, which ends the loop.
void DataSet::next() {
    if (current_ + 1 < int(rows_.size())) {
        scrollTo(current_ + 1);
        bof_ = false;
        eof_ = false;
    } else {
        eof_ = true;  // stays on the last row, as the toolkit's datasets do
    }
}

void DataSet::prior() {
    if (current_ > 0) {
        scrollTo(current_ - 1);
        eof_ = false;
        bof_ = false;
    } else {
        bof_ = true;
    }
}

bool DataSet::moveTo(int row) {
    if (row < 0 || row >= int(rows_.size()))
        return false;
    scrollTo(row);
    bof_ = false;
    eof_ = false;
    return true;
}

bool DataSet::locate(const QString& fieldName, const QVariant& value) {
    const int column = fieldIndex(fieldName);
    if (column < 0)
        throw DatabaseError(QStringLiteral("Campo '%1' não encontrado").arg(fieldName));
    // Searches from the top whatever the current row is, and reads the stored rows, not
    // currentValue().
    for (int row = 0; row < int(rows_.size()); ++row) {
        if (sameValue(rows_[row][column], value))
            return moveTo(row);
    }
    return false;
}

// Derived parts are already destroyed here, so virtual calls made by an observer reach this
// class's own versions.
DataSet::~DataSet() {
    // Bound widgets let the dataset go before it does; every subscription ends with it.
    try {
        notify(DataSetChange::Destroyed);
    } catch (...) {
        // an observer letting go has nothing to report to anyone
    }
    observers_->entries.clear();
}

Subscription DataSet::subscribe(Observer observer) {
    const int id = observers_->nextId++;
    // Held by shared_ptr so that the copy in notify() keeps a callable alive while it runs, even
    // if it ends its own subscription.
    observers_->entries.emplace_back(id, std::make_shared<const Observer>(std::move(observer)));
    return Subscription(observers_, id);
}

void DataSet::notify(DataSetChange change) {
    // A copy: an observer may subscribe, or end its own or another's subscription, while being
    // told; one whose subscription ended meanwhile is not called.
    const std::shared_ptr<ObserverList> observers = observers_;
    // The local shared_ptr keeps the list alive even if an observer destroys the dataset during
    // the loop.
    const auto entries = observers->entries;
    for (const auto& [id, observer] : entries) {
        if (observers->contains(id))
            (*observer)(change);
    }
}

}  // namespace korva::data
