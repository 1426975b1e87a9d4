/*
 * Caches rows in three parallel lists that must keep the same length: the shown values (rows_),
 * the values as read (original_) and a change mark (status_). With a connection, open() fills them
 * from the query, edit() works on a buffer, post() moves the buffer into the row and marks it, and
 * applyUpdates() turns marked rows into UPDATEs and clears the marks. Without one, rows are
 * appended by code and nothing is sent. Values can be set only between edit() or append() and
 * post() or cancel().
 */
#include "ClientDataSet.h"

#include "DatabaseError.h"

#include <algorithm>
#include <optional>

namespace korva::data {

namespace {
constexpr const char* kSavepoint = "SAVEPOINT korva_apply_row";
constexpr const char* kRelease = "RELEASE SAVEPOINT korva_apply_row";
constexpr const char* kRollbackTo = "ROLLBACK TO SAVEPOINT korva_apply_row";
}  // namespace

QString ClientDataSet::updateTable() const {
    return updateTable_.isEmpty() ? firstTableOf(statement_.text()) : updateTable_;
}

void ClientDataSet::requireProvider(const char* what) const {
    if (!connection_)
        throw DatabaseError(
            QStringLiteral("%1: o conjunto de dados não tem provedor.").arg(QLatin1String(what)));
}

// Works before or after open(): a field already there gets the flags at once, and
// applyFieldSettings() lays them over the new field list at each open. The upper-case key makes
// the name's case irrelevant.
void ClientDataSet::setProviderFlags(const QString& fieldName, ProviderFlags flags) {
    flagsByName_.insert(fieldName.toUpper(), flags);
    const int i = fieldIndex(fieldName);
    if (i >= 0)
        fields_[i].providerFlags = flags;
}

void ClientDataSet::setRequired(const QString& fieldName, bool required) {
    requiredByName_.insert(fieldName.toUpper(), required);
    const int i = fieldIndex(fieldName);
    if (i >= 0)
        fields_[i].required = required;
}

void ClientDataSet::applyFieldSettings() {
    for (FieldDef& f : fields_) {
        const QString key = f.name.toUpper();
        if (auto it = flagsByName_.find(key); it != flagsByName_.end())
            f.providerFlags = *it;
        if (auto it = requiredByName_.find(key); it != requiredByName_.end())
            f.required = *it;
    }
}

void ClientDataSet::addFieldDef(const QString& name, FieldType type, int size) {
    if (isActive())
        throw DatabaseError(QStringLiteral("Não é possível definir campos com o conjunto de dados aberto."));
    FieldDef def;
    def.name = name;
    def.type = type;
    def.size = size;
    fields_.push_back(std::move(def));
}

// Rows are held by column position, so they go together with the definitions.
void ClientDataSet::clearFieldDefs() {
    close();
    fields_.clear();
    rows_.clear();
    original_.clear();
    status_.clear();
    memoryRowsKept_ = false;
}

// Does nothing on an open dataset, events included. If beforeOpen or the query throws, the state
// has not changed yet and the dataset stays closed.
void ClientDataSet::open() {
    if (isActive())
        return;
    if (beforeOpen)
        beforeOpen(*this);
    if (connection_) {
        const CompiledSql& c = statement_.compiled();
        ResultSet result = connection_->execute(c.text, statement_.params());
        const size_t count = result.rows.size();
        // Copied before the next line moves the rows away; the count is taken first for the same
        // reason.
        original_ = result.rows;
        setRows(std::move(result.fields), std::move(result.rows));
        status_.assign(count, RowStatus::Unchanged);
    } else {
        if (fields_.empty())
            throw DatabaseError(QStringLiteral("O conjunto de dados não tem campos definidos."));
        // An in-memory dataset keeps its rows across close and open.
        if (!memoryRowsKept_) {
            rows_.clear();
            original_.clear();
            status_.clear();
        }
        current_ = rows_.empty() ? -1 : 0;
        bof_ = true;
        eof_ = rows_.empty();
    }
    applyFieldSettings();
    setState(DataSetState::Browse);
    notify(DataSetChange::Opened);
    if (afterOpen)
        afterOpen(*this);
    if (afterScroll)
        afterScroll(*this);
}

void ClientDataSet::close() {
    if (!isActive())
        return;
    // An edit not posted is lost here; with a provider the pending changes go too.
    buffer_.clear();
    if (connection_) {
        setRows(fields_, {});
        original_.clear();
        status_.clear();
    } else {
        memoryRowsKept_ = true;
    }
    setState(DataSetState::Inactive);
    notify(DataSetChange::Closed);
}

// Pending changes are dropped by close(). The row is found again by position, not by key: from row
// 7 with 5 rows read back, min(7, 4) lands on row 4, the last.
void ClientDataSet::refresh() {
    requireProvider("refresh");
    const int row = current_;
    close();
    open();
    if (row > 0)
        moveTo(std::min(row, recordCount() - 1));
}

void ClientDataSet::edit() {
    if (state() == DataSetState::Edit || state() == DataSetState::Insert)
        return;
    if (!isActive())
        throw DatabaseError(QStringLiteral("O conjunto de dados está fechado."));
    if (current_ < 0) {
        append();  // editing an empty dataset starts a new row, as the toolkit does
        return;
    }
    buffer_ = rows_[current_];
    setState(DataSetState::Edit);
}

void ClientDataSet::append() {
    if (!isActive())
        throw DatabaseError(QStringLiteral("O conjunto de dados está fechado."));
    if (state() == DataSetState::Edit || state() == DataSetState::Insert)
        post();
    buffer_.assign(fields_.size(), QVariant());
    setState(DataSetState::Insert);
    notify(DataSetChange::DataChanged);
}

void ClientDataSet::checkRequired() const {
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].required && buffer_[i].isNull())
            throw DatabaseError(QStringLiteral("O campo '%1' precisa de um valor.").arg(fields_[i].name));
    }
}

void ClientDataSet::post() {
    if (state() != DataSetState::Edit && state() != DataSetState::Insert)
        return;
    if (beforePost)
        beforePost(*this);  // a refusal leaves the dataset in edit, for the caller to cancel
    // Checked after beforePost, so that the handler can still fill in a required field. A throw
    // here also leaves the edit open.
    checkRequired();
    if (state() == DataSetState::Insert) {
        rows_.push_back(buffer_);
        original_.emplace_back();
        status_.push_back(RowStatus::Inserted);
        current_ = int(rows_.size()) - 1;
        eof_ = bof_ = false;
        buffer_.clear();
        setState(DataSetState::Browse);
        notify(DataSetChange::RowsChanged);
    } else {
        // Compared with the last posted values, not with those read: 5 posted as 7 marks the row
        // Modified, and posting 5 again leaves it Modified. A post that changes nothing keeps an
        // Unchanged row out of the next apply.
        bool changed = false;
        for (size_t i = 0; i < buffer_.size(); ++i)
            changed = changed || !sameValue(buffer_[i], rows_[current_][i]);
        rows_[current_] = buffer_;
        if (changed && status_[current_] == RowStatus::Unchanged)
            status_[current_] = RowStatus::Modified;
        buffer_.clear();
        setState(DataSetState::Browse);
        notify(DataSetChange::DataChanged);
    }
    if (afterPost)
        afterPost(*this);
}

void ClientDataSet::cancel() {
    if (state() != DataSetState::Edit && state() != DataSetState::Insert)
        return;
    buffer_.clear();
    setState(DataSetState::Browse);
    notify(DataSetChange::DataChanged);
}

// A row still being appended is in none of the lists, so deleting it is just cancel(). An edit in
// progress is dropped, not posted.
void ClientDataSet::deleteRecord() {
    if (connection_)
        throw DatabaseError(QStringLiteral("Este conjunto de dados não permite excluir registros."));
    if (state() == DataSetState::Insert) {
        cancel();
        return;
    }
    cancel();
    if (current_ < 0)
        throw DatabaseError(QStringLiteral("Não há registro para excluir."));
    rows_.erase(rows_.begin() + current_);
    original_.erase(original_.begin() + current_);
    status_.erase(status_.begin() + current_);
    // The following row slides into the freed place. Deleting index 2 of 3 rows makes current_ 1;
    // deleting the only row makes it -1, no row.
    if (current_ >= int(rows_.size()))
        current_ = int(rows_.size()) - 1;
    eof_ = rows_.empty();
    bof_ = rows_.empty() || current_ == 0;
    notify(DataSetChange::RowsChanged);
    if (afterScroll)
        afterScroll(*this);
}

void ClientDataSet::emptyDataSet() {
    if (connection_)
        throw DatabaseError(QStringLiteral("Este conjunto de dados não permite excluir registros."));
    cancel();
    rows_.clear();
    original_.clear();
    status_.clear();
    current_ = -1;
    eof_ = bof_ = true;
    notify(DataSetChange::RowsChanged);
}

int ClientDataSet::changeCount() const {
    return int(
        std::count_if(status_.begin(), status_.end(), [](RowStatus s) { return s != RowStatus::Unchanged; }));
}

// In-memory rows have no original values to go back to, so there only the open edit is dropped.
void ClientDataSet::cancelUpdates() {
    cancel();
    if (!connection_)
        return;
    for (size_t row = 0; row < rows_.size(); ++row) {
        if (status_[row] == RowStatus::Modified) {
            rows_[row] = original_[row];
            status_[row] = RowStatus::Unchanged;
        }
    }
    notify(DataSetChange::DataChanged);
}

// The command, its parameters, the field settings kept by name and the event handlers are not part
// of the copy.
ClientDataSet::Retrato ClientDataSet::retrato() const {
    Retrato r;
    r.fields = fields_;
    r.rows = rows_;
    r.original = original_;
    for (RowStatus s : status_)
        r.status.push_back(static_cast<int>(s));
    r.buffer = buffer_;
    r.current = current_;
    r.eof = eof_;
    r.bof = bof_;
    r.state = state();
    r.memoryRowsKept = memoryRowsKept_;
    return r;
}

void ClientDataSet::restaurar(const Retrato& r) {
    fields_ = r.fields;
    rows_ = r.rows;
    original_ = r.original;
    status_.clear();
    for (int s : r.status)
        status_.push_back(static_cast<RowStatus>(s));
    buffer_ = r.buffer;
    current_ = r.current;
    eof_ = r.eof;
    bof_ = r.bof;
    memoryRowsKept_ = r.memoryRowsKept;
    const bool abre = !isActive() && r.state != DataSetState::Inactive;
    setState(r.state);
    notify(abre ? DataSetChange::Opened : DataSetChange::RowsChanged);
    notify(DataSetChange::Scrolled);
    notify(DataSetChange::DataChanged);
}

int ClientDataSet::applyUpdates(int maxErrors) {
    requireProvider("applyUpdates");
    if (state() == DataSetState::Edit || state() == DataSetState::Insert)
        post();
    // Nothing pending: nothing is sent and no event fires, so a second apply of the same run
    // (or one after a refusal was cancelled) costs nothing.
    if (changeCount() == 0)
        return 0;
    const QString table = updateTable();
    // PostgreSQL accepts SAVEPOINT only inside a transaction block, so outside one the UPDATE is
    // sent bare.
    const bool underSavepoint = connection_->inTransaction();
    int errors = 0;
    std::optional<DatabaseError> unhandled;
    for (size_t row = 0; row < rows_.size(); ++row) {
        if (status_[row] == RowStatus::Unchanged)
            continue;
        try {
            // Only UPDATEs are written, so an appended row is refused here, with the same counting
            // and handler as a row the database refuses.
            if (status_[row] == RowStatus::Inserted)
                throw DatabaseError(QStringLiteral("Este conjunto de dados não permite incluir registros."));
            const UpdateStatement update =
                buildUpdate(table, fields_, original_[row], rows_[row], updateMode_);
            if (!update.sql.isEmpty()) {
                if (underSavepoint)
                    connection_->execute(QString::fromLatin1(kSavepoint));
                try {
                    const qint64 touched = connection_->execute(update.sql, update.params).affectedRows;
                    // An UPDATE that matches no row is no error to the database. Thrown inside
                    // this try, it becomes a refusal and also takes the rollback to the savepoint
                    // below.
                    if (touched == 0)
                        throw DatabaseError(
                            QStringLiteral("Registro não encontrado ou alterado por outro usuário."), {},
                            update.sql);
                    if (underSavepoint)
                        connection_->execute(QString::fromLatin1(kRelease));
                } catch (const ConnectionError&) {
                    // No rollback is tried on a connection error, and the outer catch passes it on
                    // as well: the apply ends at once, without a reconcile event, and the row
                    // keeps its mark.
                    throw;
                } catch (const DatabaseError&) {
                    // After a failed statement PostgreSQL refuses further work in the transaction
                    // until this rollback, which undoes this row alone.
                    if (underSavepoint)
                        connection_->execute(QString::fromLatin1(kRollbackTo));
                    throw;
                }
            }
            // From here the cache counts the row as written, though a surrounding transaction may
            // still be rolled back; retrato() and restaurar() serve that case. A row whose
            // statement came out empty is settled here too.
            original_[row] = rows_[row];
            status_[row] = RowStatus::Unchanged;
        } catch (const ConnectionError&) {
            throw;
        } catch (const DatabaseError& error) {
            ++errors;
            ReconcileAction action = ReconcileAction::Skip;
            if (onReconcileError) {
                const int keep = current_;
                // Set directly rather than by a scroll, so no scroll event fires in the middle of
                // the apply.
                current_ = int(row);  // the handler looks at the refused row
                action = onReconcileError(*this, error);
                current_ = keep;
            } else if (!unhandled) {
                // Without a handler the first refusal is kept and thrown after the loop, so the
                // remaining rows still get their turn within maxErrors.
                unhandled = error;
            }
            if (action == ReconcileAction::Cancel) {
                rows_[row] = original_[row];
                status_[row] = RowStatus::Unchanged;
                notify(DataSetChange::DataChanged);
            }
            // With maxErrors 0 the first refusal stops the loop, with 2 the third does (3 > 2),
            // with -1 the count never does. Rows not reached keep their marks for a later apply.
            if (action == ReconcileAction::Abort || (maxErrors >= 0 && errors > maxErrors))
                break;
        }
    }
    if (afterApplyUpdates)
        afterApplyUpdates(*this);
    // Nobody took the refusal: it must not pass unnoticed.
    if (unhandled)
        throw *unhandled;
    return errors;
}

// During an edit readers get the buffer, so beforePost sees the new values while the row still
// holds the old ones.
QVariant ClientDataSet::currentValue(int column) const {
    if ((state() == DataSetState::Edit || state() == DataSetState::Insert) && column >= 0 &&
        column < int(buffer_.size()))
        return buffer_[column];
    return DataSet::currentValue(column);
}

// For a provider's row this is the value read or last applied, not the last posted: read as 5 and
// posted as 7, it answers 5 until an apply makes it 7.
QVariant ClientDataSet::oldValue(int column) const {
    if (current_ < 0 || column < 0 || column >= int(fields_.size()))
        return {};
    if (status_[current_] == RowStatus::Inserted)
        return {};
    return connection_ ? original_[current_][column] : rows_[current_][column];
}

void ClientDataSet::setCurrentValue(int column, const QVariant& value) {
    if (state() != DataSetState::Edit && state() != DataSetState::Insert)
        throw DatabaseError(QStringLiteral("O conjunto de dados não está em modo de edição"));
    buffer_[column] = value;
    notify(DataSetChange::DataChanged);
}

// A move can therefore throw, from beforePost or from a missing required value, with the edit
// still open.
void ClientDataSet::doBeforeScroll() {
    // Moving away from a row posts its edit, as the toolkit's datasets do.
    if (state() == DataSetState::Edit || state() == DataSetState::Insert)
        post();
}

void ClientDataSet::doAfterScroll() {
    if (afterScroll)
        afterScroll(*this);
}

}  // namespace korva::data
