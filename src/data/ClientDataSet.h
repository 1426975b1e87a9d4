#pragma once
// A dataset that holds its rows on the screen with their original values (cached updates).
//
// With a connection and a command text it is provider-backed: open() runs the statement, edits
// are posted to the rows, and applyUpdates() writes one UPDATE per changed row to the update
// table. Without a connection it is an in-memory dataset: its fields are defined by code, rows
// are appended and deleted, and it keeps its rows when closed and opened again.

#include "Connection.h"
#include "DataSet.h"
#include "Query.h"
#include "UpdateBuilder.h"

#include <QHash>

#include <functional>

namespace korva::data {

class DatabaseError;

enum class ReconcileAction {
    Skip,    // keep the change pending and go on with the next row
    Cancel,  // drop the change (the row shows its original values again) and go on
    Abort,   // stop applying
};

class ClientDataSet : public DataSet {
  public:
    using Event = std::function<void(ClientDataSet&)>;
    using ReconcileEvent = std::function<ReconcileAction(ClientDataSet&, const DatabaseError&)>;

    ClientDataSet() = default;  // in-memory
    explicit ClientDataSet(Connection& connection) : connection_(&connection) {}
    ~ClientDataSet() override = default;

    // ---- provider side
    void setCommandText(const QString& text) { statement_.setSql(text); }
    QString commandText() const { return statement_.text(); }
    Param& param(const QString& name) { return statement_.param(name); }
    ParamList& params() { return statement_.params(); }
    // The table the updates go to; by default the first table after FROM of the command text.
    void setUpdateTable(const QString& table) { updateTable_ = table; }
    QString updateTable() const;
    void setUpdateMode(UpdateMode mode) { updateMode_ = mode; }
    UpdateMode updateMode() const { return updateMode_; }

    // Flags and the required mark are kept by field name, so they hold across reopens.
    void setProviderFlags(const QString& fieldName, ProviderFlags flags);
    void setRequired(const QString& fieldName, bool required);

    // ---- in-memory definition
    void addFieldDef(const QString& name, FieldType type, int size = 0);
    void clearFieldDefs();

    // ---- life cycle
    void open();
    void close();
    void refresh();  // reopens a provider-backed dataset, staying on the same row number

    void edit();
    void append();
    void post();
    void cancel();
    void deleteRecord();  // removes the current row (in-memory datasets)
    void emptyDataSet();  // removes every row (in-memory datasets)

    // Rows changed since open or the last successful apply.
    int changeCount() const;
    void cancelUpdates();
    // Writes the pending changes. maxErrors < 0: no limit. Answers the number of refused rows.
    // Inside an open transaction each row is written under a savepoint, so a refused row leaves
    // the transaction usable (as the ERP's original database did).
    int applyUpdates(int maxErrors);

    // The whole cache as it stands (rows, their original values, pending changes, the edit
    // buffer, the current row and the state), to be put back after a run that was rolled back
    // in the database: an apply merges its changes into the cache, which then no longer shows
    // what the database holds.
    struct Retrato {
        std::vector<FieldDef> fields;
        std::vector<std::vector<QVariant>> rows;
        std::vector<std::vector<QVariant>> original;
        std::vector<int> status;
        std::vector<QVariant> buffer;
        int current = -1;
        bool eof = true;
        bool bof = true;
        DataSetState state = DataSetState::Inactive;
        bool memoryRowsKept = false;
    };
    Retrato retrato() const;
    void restaurar(const Retrato& r);

    QVariant currentValue(int column) const override;
    QVariant oldValue(int column) const;

    // ---- events
    Event beforeOpen;
    Event afterOpen;
    Event afterScroll;
    Event beforePost;  // may throw (Abort included) to refuse the post
    Event afterPost;
    Event afterApplyUpdates;
    ReconcileEvent onReconcileError;

  protected:
    void setCurrentValue(int column, const QVariant& value) override;
    void doBeforeScroll() override;
    void doAfterScroll() override;

  private:
    enum class RowStatus { Unchanged, Modified, Inserted };

    void requireProvider(const char* what) const;
    void applyFieldSettings();
    void checkRequired() const;

    Connection* connection_ = nullptr;
    Statement statement_;
    QString updateTable_;
    UpdateMode updateMode_ = UpdateMode::WhereAll;
    QHash<QString, ProviderFlags> flagsByName_;
    QHash<QString, bool> requiredByName_;

    std::vector<std::vector<QVariant>> original_;  // per row, as read (empty for appended rows)
    std::vector<RowStatus> status_;
    std::vector<QVariant> buffer_;  // the edit buffer in edit and insert state
    bool memoryRowsKept_ = false;
};

}  // namespace korva::data
