/*
 * Exercises the cached dataset against a real database, with a second connection playing another
 * station. A typical test opens one row, changes it with edit and post, which by themselves touch
 * only the cache, and sends it with applyUpdates. It then reads the row back with separate SQL.
 * Two numbers are followed throughout: the count of refused records that applyUpdates returns, and
 * changeCount, the changes still pending. The last test needs no database and uses a dataset that
 * only holds rows in memory.
 */
#include "data/ClientDataSet.h"
#include "data/DatabaseError.h"
#include "support/TestDatabase.h"

namespace korva::data {
namespace {

class ClientDataSetTest : public test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // The rows are chosen for the tests: row 1 has a NULL usuario for the search by old
        // values, the CHECK on peso gives a refusal on demand, and row 2 shows whether a neighbour
        // was touched.
        exec(
            "CREATE TABLE public.registro (id numeric(8,0) PRIMARY KEY, lote numeric(8,0), "
            "tipificacao varchar(10), usuario varchar(30), peso numeric(10,2) CHECK (peso >= 0))");
        exec("INSERT INTO public.registro VALUES (1, 100, 'A', NULL, 10.5), (2, 100, 'B', 'ANA', 20)");
        other_.setSettings(database_->settings());
        other_.open();
    }

    void openRegistro(ClientDataSet& cds, UpdateMode mode) {
        // calculado is a constant of the query and not a column of the table, so a statement that
        // named it against registro would fail.
        cds.setCommandText(
            "SELECT r.id, r.lote, r.tipificacao, r.usuario, r.peso, 'x' AS calculado\n"
            "FROM public.registro r WHERE r.id = :ID");
        cds.param("ID").setInteger(1);
        cds.setUpdateMode(mode);
        cds.open();
    }

    QString row(int id) {
        // concat_ws skips NULL arguments, so without the coalesce row 1 would read 100|A|10.50 and
        // the missing usuario would go unseen. The weight prints with the column's two decimals.
        const ResultSet r = connection_.execute(
            QStringLiteral("SELECT concat_ws('|', lote, tipificacao, coalesce(usuario, '<null>'), peso) "
                           "FROM public.registro WHERE id = %1")
                .arg(id));
        return r.rows.at(0).at(0).toString();
    }

    Connection other_;  // a second station working on the same rows
};

TEST_F(ClientDataSetTest, KeyOnlyUpdateWritesOnlyChangedWritableColumns) {
    ClientDataSet cds(connection_);
    openRegistro(cds, UpdateMode::WhereKeyOnly);
    // The flags are given under "ID" while PostgreSQL returns the column as "id": field names are
    // matched without regard to case.
    cds.setProviderFlags("ID", {true, true, true});
    cds.setProviderFlags("LOTE", {false, false, false});  // not writable
    ASSERT_EQ(cds.recordCount(), 1);

    // Changed after the dataset was opened, so the cache still holds the old usuario. The row is
    // located by its key alone, so this does not count as a conflict.
    other_.execute("UPDATE public.registro SET usuario = 'OUTRO' WHERE id = 1");
    cds.edit();
    cds.fieldByName("tipificacao").setValue("Z");
    // Changes the cached value only: the row read back below still has lote 100.
    cds.fieldByName("lote").setValue(999);
    cds.post();
    EXPECT_EQ(cds.changeCount(), 1);
    EXPECT_EQ(cds.applyUpdates(0), 0);
    EXPECT_EQ(cds.changeCount(), 0);
    // the other station's column is kept; the read-only column is not written
    EXPECT_EQ(row(1), "100|Z|OUTRO|10.50");
    EXPECT_EQ(row(2), "100|B|ANA|20.00");
}

TEST_F(ClientDataSetTest, WhereAllLocatesByOldValuesWithNullAsIsNull) {
    ClientDataSet cds(connection_);
    openRegistro(cds, UpdateMode::WhereAll);
    // Left out of the search as well as the write. This mode compares the old value of the fields,
    // and the table has no such column to compare.
    cds.setProviderFlags("calculado", {false, false, false});
    cds.edit();
    cds.fieldByName("peso").setValue(11.25);
    // The old usuario is NULL, and in SQL a comparison with = NULL is never true. The row is found
    // only if the condition is written as IS NULL.
    cds.fieldByName("usuario").setValue("");  // empty text stays NULL
    cds.post();
    EXPECT_EQ(cds.applyUpdates(0), 0);
    EXPECT_EQ(row(1), "100|A|<null>|11.25");
}

TEST_F(ClientDataSetTest, WhereAllRefusesARowChangedByAnotherStation) {
    ClientDataSet cds(connection_);
    openRegistro(cds, UpdateMode::WhereAll);
    cds.setProviderFlags("calculado", {false, false, false});
    // The cache still has 10.5 as the old peso, so the search by old values matches no row, which
    // is reported as a refusal.
    other_.execute("UPDATE public.registro SET peso = 99 WHERE id = 1");
    QStringList refused;
    cds.onReconcileError = [&](ClientDataSet& ds, const DatabaseError& e) {
        refused << ds.fieldByName("id").asString() + ": " + e.message();
        return ReconcileAction::Skip;
    };
    cds.edit();
    cds.fieldByName("tipificacao").setValue("Z");
    cds.post();
    EXPECT_EQ(cds.applyUpdates(-1), 1);
    EXPECT_EQ(refused,
              QStringList({QString::fromUtf8("1: Registro não encontrado ou alterado por outro usuário.")}));
    EXPECT_EQ(cds.changeCount(), 1);  // skipped: still pending
    EXPECT_EQ(row(1), "100|A|<null>|99.00");
}

TEST_F(ClientDataSetTest, RefusedUpdateReachesReconcileAndLeavesTheTransactionUsable) {
    ClientDataSet cds(connection_);
    openRegistro(cds, UpdateMode::WhereKeyOnly);
    cds.setProviderFlags("id", {true, true, true});
    QString message;
    cds.onReconcileError = [&](ClientDataSet&, const DatabaseError& e) {
        message = e.message();
        return ReconcileAction::Cancel;
    };
    // Opened before the apply on purpose. PostgreSQL rejects further statements in a transaction
    // after one has failed, unless it goes back to a savepoint, so the later update and commit
    // succeed only if the refusal was contained.
    Transaction t(connection_);
    cds.edit();
    cds.fieldByName("peso").setValue(-1.0);  // the CHECK refuses it
    cds.post();
    EXPECT_EQ(cds.applyUpdates(-1), 1);
    // PostgreSQL names an unnamed column check after table and column, hence registro_peso_check.
    EXPECT_TRUE(message.contains("registro_peso_check")) << message.toStdString();
    EXPECT_DOUBLE_EQ(cds.fieldByName("peso").asFloat(), 10.5);  // cancelled back to the original
    // the refusal did not poison the transaction: later work still commits
    exec("UPDATE public.registro SET usuario = 'DEPOIS' WHERE id = 2");
    t.commit();
    EXPECT_EQ(row(2), "100|B|DEPOIS|20.00");
}

TEST_F(ClientDataSetTest, RefusalWithoutAHandlerIsRaised) {
    ClientDataSet cds(connection_);
    openRegistro(cds, UpdateMode::WhereKeyOnly);
    cds.setProviderFlags("id", {true, true, true});
    cds.edit();
    cds.fieldByName("peso").setValue(-5.0);
    cds.post();
    // The same kind of refusal as in the test before, but with no handler to decide, it is thrown
    // instead of being counted in the result.
    EXPECT_THROW(cds.applyUpdates(-1), DatabaseError);
}

TEST_F(ClientDataSetTest, KeyOnlyWithoutKeyIsAnError) {
    ClientDataSet cds(connection_);
    // No field is flagged as key afterwards, so this mode has nothing to locate the row with. It
    // must raise, and the row must stay as it was.
    openRegistro(cds, UpdateMode::WhereKeyOnly);
    cds.edit();
    cds.fieldByName("tipificacao").setValue("Q");
    cds.post();
    EXPECT_THROW(cds.applyUpdates(-1), DatabaseError);
    EXPECT_EQ(row(1), "100|A|<null>|10.50");
}

TEST_F(ClientDataSetTest, EventsRunInOrderAndBeforePostCanRefuse) {
    ClientDataSet cds(connection_);
    QStringList events;
    // The handlers are set before openRegistro, so the events of the open are recorded as well.
    cds.beforeOpen = [&](ClientDataSet&) { events << "beforeOpen"; };
    cds.afterOpen = [&](ClientDataSet&) { events << "afterOpen"; };
    cds.afterScroll = [&](ClientDataSet&) { events << "afterScroll"; };
    bool refuse = true;
    cds.beforePost = [&](ClientDataSet&) {
        events << "beforePost";
        if (refuse)
            throw Abort();
    };
    cds.afterPost = [&](ClientDataSet& ds) {
        events << "afterPost";
        // Applies from inside the handler, after its own entry is added, which is why
        // afterApplyUpdates follows afterPost in the expected list.
        ds.applyUpdates(-1);
    };
    cds.afterApplyUpdates = [&](ClientDataSet&) { events << "afterApplyUpdates"; };
    openRegistro(cds, UpdateMode::WhereKeyOnly);
    cds.setProviderFlags("id", {true, true, true});
    cds.edit();
    cds.fieldByName("tipificacao").setValue("R");
    EXPECT_THROW(cds.post(), Abort);
    // The refused post leaves the edit open with its typed value; only the cancel brings back "A".
    EXPECT_EQ(cds.state(), DataSetState::Edit);
    cds.cancel();
    EXPECT_EQ(cds.fieldByName("tipificacao").asString(), "A");
    refuse = false;
    cds.edit();
    cds.fieldByName("tipificacao").setValue("R");
    cds.post();
    // beforePost appears twice, once for the refused post and once for the accepted one. The
    // refused one adds no afterPost.
    EXPECT_EQ(events, QStringList({"beforeOpen", "afterOpen", "afterScroll", "beforePost", "beforePost",
                                   "afterPost", "afterApplyUpdates"}));
    EXPECT_EQ(row(1), "100|R|<null>|10.50");
    // Applied already: another apply sends nothing and fires nothing.
    const QStringList applied = events;
    EXPECT_EQ(cds.changeCount(), 0);
    EXPECT_EQ(cds.applyUpdates(-1), 0);
    EXPECT_EQ(events, applied);
}

TEST_F(ClientDataSetTest, RequiredFieldRefusesThePost) {
    ClientDataSet cds(connection_);
    openRegistro(cds, UpdateMode::WhereKeyOnly);
    cds.setRequired("tipificacao", true);
    cds.edit();
    cds.fieldByName("tipificacao").setValue(QVariant());
    // The refusal comes from post itself, before anything is sent to the database.
    EXPECT_THROW(cds.post(), DatabaseError);
}

TEST_F(ClientDataSetTest, FlagsHoldAcrossReopen) {
    ClientDataSet cds(connection_);
    openRegistro(cds, UpdateMode::WhereKeyOnly);
    cds.setProviderFlags("id", {true, true, true});
    cds.close();
    cds.param("ID").setInteger(2);
    cds.open();
    // openRegistro was not called again, so the flag seen here survived the close. Without it the
    // apply below would raise, as in the test of a missing key.
    EXPECT_TRUE(cds.fieldByName("id").def().providerFlags.inKey);
    cds.edit();
    cds.fieldByName("usuario").setValue("BIA");
    cds.post();
    EXPECT_EQ(cds.applyUpdates(0), 0);
    EXPECT_EQ(row(2), "100|B|BIA|20.00");
}

// A run rolled back in the database after its apply: the cache put back as it was before the
// post shows the edit under way again, and applying it once more writes it.
TEST_F(ClientDataSetTest, ARetratoPutsBackTheEditAnApplyMergedAway) {
    ClientDataSet cds(connection_);
    openRegistro(cds, UpdateMode::WhereKeyOnly);
    cds.setProviderFlags("ID", {true, true, true});
    cds.edit();
    cds.fieldByName("tipificacao").setValue("Z");
    // Taken while the edit is open, so it holds the typed "Z" as well as the original "A" that a
    // later cancel returns to.
    const ClientDataSet::Retrato antes = cds.retrato();

    connection_.startTransaction();
    cds.post();
    ASSERT_EQ(cds.applyUpdates(0), 0);
    // Undoes the write in the database only; the cache has already merged the change and has
    // nothing left to send.
    connection_.rollback();
    ASSERT_EQ(cds.changeCount(), 0);  // merged, though the database never kept it
    EXPECT_EQ(row(1), "100|A|<null>|10.50");

    cds.restaurar(antes);
    EXPECT_EQ(cds.state(), DataSetState::Edit);
    EXPECT_EQ(cds.fieldByName("tipificacao").asString(), "Z");
    cds.cancel();
    EXPECT_EQ(cds.fieldByName("tipificacao").asString(), "A");

    // The same snapshot is used a second time: neither the first restore nor the cancel after it
    // altered it.
    cds.restaurar(antes);
    cds.post();
    EXPECT_EQ(cds.applyUpdates(0), 0);
    EXPECT_EQ(row(1), "100|Z|<null>|10.50");
}

TEST(InMemoryDataSetTest, KeepsRowsAcrossCloseAndReopen) {
    // Built without a connection, so the fields have to be defined by hand before the open.
    ClientDataSet list;
    list.addFieldDef("ID_OCORRENCIA_QUALIDADE", FieldType::Float);
    list.addFieldDef("BANDA", FieldType::String, 2);
    list.open();
    for (const auto& [id, band] : {std::pair{7.0, "A"}, std::pair{9.0, "B"}}) {
        list.append();
        list.fieldByName("id_ocorrencia_qualidade").setValue(id);
        list.fieldByName("banda").setValue(QString::fromLatin1(band));
        list.post();
    }
    list.close();
    EXPECT_FALSE(list.isActive());
    list.open();
    ASSERT_EQ(list.recordCount(), 2);
    list.first();
    EXPECT_EQ(list.fieldByName("BANDA").asString(), "A");
    // The record after the deleted one becomes current, so "B" is read below without moving the
    // cursor.
    list.deleteRecord();
    EXPECT_EQ(list.recordCount(), 1);
    EXPECT_EQ(list.fieldByName("BANDA").asString(), "B");
    list.emptyDataSet();
    EXPECT_TRUE(list.isEmpty());
}

}  // namespace
}  // namespace korva::data
