/*
 * Feeds short texts to the delimiter-separated reader and compares the rows, the error and the
 * log. The first line names the columns and each later line with text becomes a row. A bad line
 * costs the whole result, and empty text gives neither rows nor an error. Malformed texts share
 * one parameterized test.
 */
#include "content/tools/csv.h"

#include <gtest/gtest.h>

#include "support/test_world.h"

namespace Velorin {
namespace {

class CsvTest : public Testing::TestWorld {};

std::vector<CsvRow> Rows(std::initializer_list<std::vector<CsvRow::Cell>> rows) {
  std::vector<CsvRow> out;
  for (const auto& cells : rows) {
    CsvRow& row = out.emplace_back();
    for (const auto& [name, value] : cells) row.Add(name, value);
  }
  return out;
}

TEST_F(CsvTest, SkipsEmptyLinesAndKeepsCellsAsText) {
  auto parsed = CSV::Parse("a|b\n1|2\n\n3|4", '\n', '|');
  ASSERT_TRUE(parsed);
  EXPECT_EQ(*parsed.value, Rows({{{"a", "1"}, {"b", "2"}}, {{"a", "3"}, {"b", "4"}}}));
  EXPECT_EQ(*parsed.value->at(1).Find("b"), "4");
  EXPECT_EQ(parsed.value->at(1).Find("c"), nullptr);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(CsvTest, QuotesAndCarriageReturnsAreDropped) {
  auto parsed = CSV::Parse("\"name\";\"count\"\r\n\"x;y\";007\r\n", '\n', ';');
  // Quotes do not protect the delimiter: the quoted "x;y" is two cells, one too many.
  EXPECT_FALSE(parsed);
  parsed = CSV::Parse("\"name\";\"count\"\r\n\"xy\";007\r\n", '\n', ';');
  ASSERT_TRUE(parsed);
  // The cell stays "007" because it is never read as a number. Were the carriage return kept, the
  // column would not be found as "count".
  EXPECT_EQ(*parsed.value, Rows({{{"name", "xy"}, {"count", "007"}}}));
}

TEST_F(CsvTest, EmptyTextGivesNothing) {
  auto parsed = CSV::Parse("", '\n', '|');
  EXPECT_FALSE(parsed.value);
  EXPECT_FALSE(parsed.error);
  EXPECT_EQ(log.Messages(LogLevel::Error), std::vector<std::string>{"TEXT DID NOT LOAD FOR CSV PARSING"});
}

struct BadCsv {
  const char* name;
  const char* text;
  CsvError::Kind kind;
  const char* logged;
  const char* message;
};

class CsvFailureTest : public CsvTest, public ::testing::WithParamInterface<BadCsv> {};

TEST_P(CsvFailureTest, LogsWhereItStoppedAndHandsTheErrorOn) {
  const BadCsv& bad = GetParam();
  auto parsed = CSV::Parse(bad.text, '\n', '|');
  EXPECT_FALSE(parsed.value) << "no rows, not even the good ones";
  ASSERT_TRUE(parsed.error);
  EXPECT_EQ(parsed.error->kind, bad.kind);
  EXPECT_EQ(parsed.error->message, bad.message);
  EXPECT_EQ(log.Messages(LogLevel::Error), std::vector<std::string>{bad.logged});
}

INSTANTIATE_TEST_SUITE_P(
    Csv, CsvFailureTest,
    ::testing::Values(BadCsv{"ShortLine", "a|b\n1|2\n\n3|4\n5", CsvError::Kind::MissingField,
                             "Import failed on line 4, column 2", "Line 3 is missing 1 or more fields."},
                      BadCsv{"LongFirstLine", "a|b\n1|2|3", CsvError::Kind::MissingField,
                             "Import failed on line 1, column 0", "Line 0 is missing 1 or more fields."},
                      BadCsv{"ColumnTwice", "a|\"a\"\n1|2", CsvError::Kind::DuplicateColumn,
                             "Import failed on line 1, column 1",
                             "The column \"a\" occurs twice in the header."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CsvTest, ToJsonWritesOneObjectPerRowInColumnOrder) {
  auto json = CSV::ToJson("z|a\n1|say \"hi\"\\\n2|");
  ASSERT_TRUE(json);
  // Columns keep the header's order, z before a. The quotes around hi are dropped on reading, and
  // the final backslash is doubled by JSON escaping. The line "2|" still has two cells, the second
  // empty.
  EXPECT_EQ(*json.value, R"([{"z":"1","a":"say hi\\"},{"z":"2","a":""}])");
  EXPECT_EQ(CSV::ToJson(std::vector<CsvRow>{}), "[]");
  // Empty text has no rows at all and so becomes null, unlike the empty list above.
  EXPECT_EQ(*CSV::ToJson("").value, "null");
  EXPECT_EQ(CSV::ToJson("a|b\n1").error->kind, CsvError::Kind::MissingField);
}

}  // namespace
}  // namespace Velorin
