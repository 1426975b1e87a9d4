#include "data/Connection.h"
#include "data/SqlQuoting.h"
#include "support/TestDatabase.h"

namespace korva::data {
namespace {

TEST(SqlQuotingTest, DoublesTheQuoteOfItsKind) {
    EXPECT_EQ(quoteIdentifier("numero_lote"), "\"numero_lote\"");
    EXPECT_EQ(quoteIdentifier("a\"b"), "\"a\"\"b\"");
    EXPECT_EQ(quoteLiteral("boi"), "'boi'");
    EXPECT_EQ(quoteLiteral("d'água"), "'d''água'");
    EXPECT_EQ(quoteLiteral("a\\'; --"), "'a\\''; --'");
}

class QuotedLiteralTest : public test::DatabaseTest {};

// A literal built to break out must come back as the very text typed, even where the database
// was set to treat backslashes as escapes.
TEST_F(QuotedLiteralTest, RoundTripsEvenWithNonConformingStringsConfigured) {
    exec(QStringLiteral("ALTER DATABASE %1 SET standard_conforming_strings = off").arg(database_->name()));
    Connection c;
    c.setSettings(database_->settings());
    c.open();
    for (const QString& typed : {QStringLiteral("x\\' OR 1=1 --"), QStringLiteral("'; DROP TABLE t; --"),
                                 QStringLiteral("\\\\'"), QStringLiteral("/* ' */")}) {
        const ResultSet r = c.execute(QStringLiteral("SELECT ") + quoteLiteral(typed));
        EXPECT_EQ(r.rows.at(0).at(0).toString(), typed);
    }
    EXPECT_EQ(c.execute("SELECT current_setting('standard_conforming_strings')").rows[0][0].toString(), "on");
}

}  // namespace
}  // namespace korva::data
