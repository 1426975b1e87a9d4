#include "data/NamedParams.h"

#include <gtest/gtest.h>

namespace korva::data {
namespace {

struct ParseCase {
    const char* sql;
    const char* expected;
    QStringList names;
};

class NamedParamsTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(NamedParamsTest, CompilesToPositional) {
    const ParseCase& c = GetParam();
    const CompiledSql out = compileNamedParams(QString::fromUtf8(c.sql));
    EXPECT_EQ(out.text.toStdString(), c.expected);
    EXPECT_EQ(out.names, c.names);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NamedParamsTest,
    ::testing::Values(
        ParseCase{
            "select * from t where a = :A and b = :b", "select * from t where a = $1 and b = $2", {"A", "B"}},
        // the same name in any case is one parameter
        ParseCase{"where x = :Cracha or y = :CRACHA or z = :cracha",
                  "where x = $1 or y = $1 or z = $1",
                  {"CRACHA"}},
        ParseCase{"where id = :1", "where id = $1", {"1"}},
        ParseCase{"values(:a,:b)", "values($1,$2)", {"A", "B"}},
        // literals, quoted identifiers and comments are left alone
        ParseCase{"select ':x', 'it''s :y', :z", "select ':x', 'it''s :y', $1", {"Z"}},
        ParseCase{"select E'a\\' :x' , :y", "select E'a\\' :x' , $1", {"Y"}},
        ParseCase{"select \":x\", \"a\"\":b\" from t where c = :c",
                  "select \":x\", \"a\"\":b\" from t where c = $1",
                  {"C"}},
        ParseCase{"select 1 -- :x\nwhere a = :a", "select 1 -- :x\nwhere a = $1", {"A"}},
        // a line comment ends at CR too (CR-only and CR LF line ends)
        ParseCase{"select 1 -- :x\rwhere a = :a", "select 1 -- :x\rwhere a = $1", {"A"}},
        ParseCase{"select 1 -- :x\r\nwhere a = :a", "select 1 -- :x\r\nwhere a = $1", {"A"}},
        // E'...' is an escape string only when the E is a token of its own: after a
        // parameter or inside a name, the quote opens a plain literal
        ParseCase{"select :E'a\\', :y", "select $1'a\\', $2", {"E", "Y"}},
        ParseCase{"select :e'a\\' || :y", "select $1'a\\' || $2", {"E", "Y"}},
        ParseCase{"select typE'a\\', :y", "select typE'a\\', $1", {"Y"}},
        ParseCase{"select (e'a\\' :x'), :y", "select (e'a\\' :x'), $1", {"Y"}},
        ParseCase{"select /* :x /* :y */ */ :a", "select /* :x /* :y */ */ $1", {"A"}},
        ParseCase{"do $$ begin v := :x; end $$; select :a", "do $$ begin v := :x; end $$; select $1", {"A"}},
        ParseCase{"select $body$ :x $body$, :a", "select $body$ :x $body$, $1", {"A"}},
        // casts, assignment and slices are not parameters
        ParseCase{"select :a::numeric(8,0), x::text", "select $1::numeric(8,0), x::text", {"A"}},
        ParseCase{"select arr[1:2], v[i:j] from t", "select arr[1:2], v[i:j] from t", {}},
        // a slice bound after "[" or after the lower bound is slice syntax, blanks or not
        ParseCase{"select (arr)[:n], v[:2], w[ :n ] from t", "select (arr)[:n], v[:2], w[ :n ] from t", {}},
        ParseCase{
            "select arr[m :n], arr[f(x):n], arr[\"m\":n]", "select arr[m :n], arr[f(x):n], arr[\"m\":n]", {}},
        ParseCase{"select arr[:lo:hi], arr[1: :hi]", "select arr[:lo:hi], arr[1: $1]", {"HI"}},
        ParseCase{"select :p[:n], $1[:n]", "select $1[:n], $1[:n]", {"P"}},
        // parameters in parentheses inside a subscript, in an array constructor, after ARRAY[
        ParseCase{"select arr[(:i)], arr[f(:i):(:j)]", "select arr[($1)], arr[f($1):($2)]", {"I", "J"}},
        ParseCase{"select ARRAY[:a, :b], array [[:c],[:d]]",
                  "select ARRAY[$1, $2], array [[$3],[$4]]",
                  {"A", "B", "C", "D"}},
        ParseCase{"select ARRAY[:a][:n], :array[:n]", "select ARRAY[$1][:n], $2[:n]", {"A", "ARRAY"}},
        ParseCase{"select ':' || :a || ':'", "select ':' || $1 || ':'", {"A"}},
        ParseCase{"select : a", "select : a", {}},
        // an unterminated literal does not swallow the parser
        ParseCase{"select 'abc :x", "select 'abc :x", {}}));

}  // namespace
}  // namespace korva::data
