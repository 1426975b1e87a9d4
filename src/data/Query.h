#pragma once
// A statement with named parameters on a connection: lines of SQL, parameters by name, open
// (fetches every row; result sets here are small) or execSql, then navigation over the rows.

#include "Connection.h"
#include "DataSet.h"
#include "NamedParams.h"
#include "Param.h"

#include <QStringList>

namespace korva::data {

// The statement text and its parameters, kept in step: changing the text rebuilds the parameter
// list, keeping the values of the names that remain. Shared by queries and client datasets.
class Statement {
  public:
    QStringList& sql() { return lines_; }
    const QStringList& sql() const { return lines_; }
    void setSql(const QString& text);
    QString text() const { return lines_.join(QLatin1Char('\n')); }

    // Throws "Parâmetro 'X' não encontrado" when the statement has no such parameter.
    Param& param(const QString& name);
    bool hasParam(const QString& name);
    ParamList& params();

    // The positional text and the values in $n order.
    const CompiledSql& compiled();

  private:
    void refresh();

    QStringList lines_;
    QString compiledFrom_;
    bool compiledOnce_ = false;
    CompiledSql compiled_;
    ParamList params_;
};

class Query : public DataSet {
  public:
    explicit Query(Connection& connection) : connection_(connection) {}
    ~Query() override = default;

    QStringList& sql() { return statement_.sql(); }
    void setSql(const QString& text) { statement_.setSql(text); }
    Param& param(const QString& name) { return statement_.param(name); }
    bool hasParam(const QString& name) { return statement_.hasParam(name); }
    ParamList& params() { return statement_.params(); }

    void open();
    qint64 execSql();  // rows touched
    void close();

    // Opens and checks that exactly one row came back.
    void openExpectOneRow();
    // Opens and answers the first column of the first row; null when there is no row.
    QVariant queryValue();

    Connection& connection() { return connection_; }

  private:
    Connection& connection_;
    Statement statement_;
};

}  // namespace korva::data
