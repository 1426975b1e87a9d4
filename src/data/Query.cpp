/*
 * Keeps a statement's text, compiled form and parameters in step, and runs it to fill a dataset or
 * to count affected rows. Statement's accessors for parameters and compiled text first call
 * refresh, which recompiles only when the text has changed. Query closes any earlier result before
 * it executes, so a failed execution leaves it closed.
 */
#include "Query.h"

#include "DatabaseError.h"

namespace korva::data {

void Statement::setSql(const QString& text) {
    lines_ = text.split(QLatin1Char('\n'));
}

void Statement::refresh() {
    const QString current = text();
    // sql() hands out the list for direct editing, so changes can only be noticed here, by
    // comparing the whole text.
    if (compiledOnce_ && current == compiledFrom_)
        return;
    compiled_ = compileNamedParams(current);
    compiledFrom_ = current;
    compiledOnce_ = true;
    ParamList rebuilt;
    rebuilt.reserve(compiled_.names.size());
    for (const QString& name : compiled_.names) {
        // Values follow the name, not the position: if X was $2 and the new text puts it first,
        // its value moves to $1. The list is replaced, so references obtained from param() before
        // a text change no longer hold.
        auto old =
            std::find_if(params_.begin(), params_.end(), [&](const Param& p) { return p.name() == name; });
        rebuilt.push_back(old != params_.end() ? *old : Param(name));
    }
    params_ = std::move(rebuilt);
}

Param& Statement::param(const QString& name) {
    refresh();
    // Compiled names are upper case, so the lookup has to be as well.
    const QString key = name.toUpper();
    for (Param& p : params_) {
        if (p.name() == key)
            return p;
    }
    throw DatabaseError(QStringLiteral("Parâmetro '%1' não encontrado").arg(name));
}

bool Statement::hasParam(const QString& name) {
    refresh();
    return compiled_.names.contains(name.toUpper());
}

ParamList& Statement::params() {
    refresh();
    return params_;
}

const CompiledSql& Statement::compiled() {
    refresh();
    return compiled_;
}

void Query::open() {
    close();
    const CompiledSql& c = statement_.compiled();
    ResultSet result = connection_.execute(c.text, statement_.params());
    // Rows and state are in place before observers are told, so they can read the new result.
    setRows(std::move(result.fields), std::move(result.rows));
    setState(DataSetState::Browse);
    notify(DataSetChange::Opened);
}

qint64 Query::execSql() {
    close();
    const CompiledSql& c = statement_.compiled();
    return connection_.execute(c.text, statement_.params()).affectedRows;
}

void Query::close() {
    if (!isActive())
        return;
    setRows({}, {});
    setState(DataSetState::Inactive);
    notify(DataSetChange::Closed);
}

void Query::openExpectOneRow() {
    open();
    // On a mismatch the dataset stays open with the rows it fetched.
    if (recordCount() != 1)
        throw DatabaseError(
            QStringLiteral("A consulta deveria retornar uma linha e retornou %1.").arg(recordCount()), {},
            statement_.text());
}

QVariant Query::queryValue() {
    open();
    if (isEmpty() || fieldCount() == 0)
        return {};
    return valueAt(0, 0);
}

}  // namespace korva::data
