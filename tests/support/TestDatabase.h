#pragma once
// A fresh database for each test, cloned from the template that the test run builds once
// (schema and demo plant). Tests never see each other's rows.

#include "data/Connection.h"

#include <gtest/gtest.h>

#include <QString>

namespace korva::test {

// Creates the database on construction and drops it on destruction.
class ScratchDatabase {
  public:
    ScratchDatabase();
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    const QString& name() const { return name_; }
    // Settings for the cluster's superuser on this database.
    data::ConnectionSettings settings() const;

  private:
    QString name_;
};

// The role password the test template was loaded with.
QString testRolePassword();

// Base fixture: a scratch database and an open connection to it (no session set-up).
class DatabaseTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Runs SQL with no parameters on the test's own connection (set-up rows, checks).
    void exec(const QString& sql);
    QVariant scalar(const QString& sql);

    std::unique_ptr<ScratchDatabase> database_;
    data::Connection connection_;
};

}  // namespace korva::test
