/*
 * Checks, on real columns, which field type and value a query reports for each declared column
 * type, and what size, precision and NULLs look like. Each case creates a one-column table,
 * inserts one literal, and reads it back through Query, so the type information comes from the
 * server's result and not from the test.
 */
#include "data/Query.h"
#include "support/TestDatabase.h"

namespace korva::data {
namespace {

struct TypeCase {
    const char* declared;
    const char* literal;
    FieldType expected;
    // What the field should return for the literal; compared with sameValue, not by its text.
    QVariant value;
};

class FieldTypesTest : public test::DatabaseTest, public ::testing::WithParamInterface<TypeCase> {};

// The screens rely on the ERP's mapping of column types to field types; the mapping must hold on
// real columns, precision and scale read from the result's type modifier.
TEST_P(FieldTypesTest, RealColumnMapsToFieldType) {
    const TypeCase& c = GetParam();
    // Every case creates the same table and none drops it, so each needs a database that does not
    // have it yet.
    exec(QStringLiteral("CREATE TABLE public.tipos (v %1)").arg(c.declared));
    exec(QStringLiteral("INSERT INTO public.tipos VALUES (%1)").arg(c.literal));
    Query q(connection_);
    q.setSql("SELECT v FROM public.tipos");
    q.open();
    Field f = q.fieldByName("V");
    // Compared by name so that a failure prints readable types.
    EXPECT_EQ(fieldTypeName(f.type()), std::string(fieldTypeName(c.expected))) << c.declared;
    EXPECT_TRUE(sameValue(f.value(), c.value)) << c.declared << ": " << f.asString().toStdString();
}

// Whole numerics take the smallest integer type that holds all their digits: numeric(2,0) reaches
// 99 and fits Int8, numeric(3,0) reaches 999 and needs Int16. Twenty digits exceed Int64 and
// become Bcd, as does numeric without a precision; a declared scale gives Float.
INSTANTIATE_TEST_SUITE_P(
    Mapping, FieldTypesTest,
    ::testing::Values(
        TypeCase{"numeric(1,0)", "1", FieldType::Int8, 1},
        TypeCase{"numeric(2,0)", "-12", FieldType::Int8, -12},
        TypeCase{"numeric(3,0)", "123", FieldType::Int16, 123},
        TypeCase{"numeric(4,0)", "1234", FieldType::Int16, 1234},
        TypeCase{"numeric(5,0)", "12345", FieldType::Int32, 12345},
        TypeCase{"numeric(8,0)", "99999999", FieldType::Int32, 99999999},
        TypeCase{"numeric(10,0)", "1234567890", FieldType::Int64, qint64(1234567890)},
        TypeCase{"numeric(20,0)", "12345678901234567890", FieldType::Bcd, 12345678901234567890.0},
        TypeCase{"numeric(10,2)", "245.3", FieldType::Float, 245.3},
        TypeCase{"numeric(38,1)", "0.5", FieldType::Float, 0.5},
        TypeCase{"numeric", "7.25", FieldType::Bcd, 7.25}, TypeCase{"smallint", "3", FieldType::Int16, 3},
        TypeCase{"integer", "4", FieldType::Int32, 4}, TypeCase{"bigint", "5", FieldType::Int64, qint64(5)},
        TypeCase{"double precision", "1.5", FieldType::Float, 1.5},
        TypeCase{"varchar(30)", "'ção'", FieldType::String, QString::fromUtf8("ção")},
        TypeCase{"text", "'longo'", FieldType::Memo, QString("longo")},
        TypeCase{"timestamp(0)", "'2026-12-15 08:09:10'", FieldType::DateTime,
                 QDateTime(QDate(2026, 12, 15), QTime(8, 9, 10))},
        TypeCase{"date", "'2026-12-15'", FieldType::Date, QDate(2026, 12, 15)}));

class FieldValuesTest : public test::DatabaseTest {};

TEST_F(FieldValuesTest, SizeAndNullsOfRealColumns) {
    exec("CREATE TABLE public.t (a varchar(30), b numeric(8,0), c timestamp(0))");
    exec("INSERT INTO public.t VALUES (NULL, NULL, NULL)");
    Query q(connection_);
    q.setSql("SELECT a, b, c FROM public.t");
    q.open();
    EXPECT_EQ(q.fieldByName("a").def().size, 30);
    EXPECT_EQ(q.fieldByName("b").def().precision, 8);
    for (const char* name : {"a", "b", "c"}) {
        Field f = q.fieldByName(name);
        EXPECT_TRUE(f.isNull()) << name;
        EXPECT_EQ(f.asString(), "");
        // NULL reads as empty text and as 0 whatever the column type, so only isNull() tells it
        // from a real zero or blank.
        EXPECT_EQ(f.asInteger(), 0);
    }
}

}  // namespace
}  // namespace korva::data
