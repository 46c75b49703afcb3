/*
 * Turns delimiter-separated text into rows, and rows into JSON. Parse takes the first line as the
 * column names and builds one CsvRow from each later non-empty line, giving up at the first line
 * that does not fit. The ToJson overload for text runs Parse with fixed separators and passes the
 * rows to the overload that writes them.
 */
#include "content/tools/csv.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/json/json.h"
#include "platform/text/text_util.h"

namespace Velorin {
namespace {

std::string WithoutQuotes(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
  return text;
}

}  // namespace

// Searches cell by cell, which also keeps the header's order intact. The pointer refers to the
// row's own storage, so a later Add may invalidate it.
const std::string* CsvRow::Find(std::string_view column) const {
  for (const auto& [name, value] : cells_)
    if (name == column) return &value;
  return nullptr;
}

bool CsvRow::Add(std::string column, std::string value) {
  if (Find(column)) return false;
  cells_.emplace_back(std::move(column), std::move(value));
  return true;
}

CsvOutcome<std::vector<CsvRow>> CSV::Parse(std::string_view csvText, char lineSeparator, char delimiter) {
  if (csvText.empty()) {
    Log::Error("TEXT DID NOT LOAD FOR CSV PARSING");
    return {};
  }
  std::string text(csvText);
  // Dropped before splitting; otherwise lines ending in CR LF would leave a carriage return in
  // their last cell and in the last column name.
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  const std::vector<std::string> lines = TextUtil::Split(text, std::string_view(&lineSeparator, 1));
  const std::string_view cellSeparator(&delimiter, 1);
  const std::vector<std::string> columns = TextUtil::Split(WithoutQuotes(lines[0]), cellSeparator);

  std::vector<CsvRow> rows;
  // Kept across lines: a failure reports the cell being stored, or after a whole row the count.
  std::size_t column = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    // The split comes before quotes are removed, so a quoted delimiter still cuts: with '|', the
    // line "a|b" in quotes gives the two cells a and b.
    const std::vector<std::string> cells = TextUtil::Split(lines[i], cellSeparator);
    std::optional<CsvError> error;
    if (cells.size() != columns.size()) {
      error = CsvError{CsvError::Kind::MissingField,
                       "Line " + std::to_string(i - 1) + " is missing 1 or more fields."};
    } else {
      CsvRow row;
      for (column = 0; column < columns.size(); ++column) {
        // A repeated name shows up while a row is being stored: the header a|b|a fails on its
        // first full row with column at 2.
        if (!row.Add(columns[column], WithoutQuotes(cells[column]))) {
          error = CsvError{CsvError::Kind::DuplicateColumn,
                           "The column \"" + columns[column] + "\" occurs twice in the header."};
          break;
        }
      }
      if (!error) rows.push_back(std::move(row));
    }
    if (error) {
      Log::Error("Import failed on line " + std::to_string(i) + ", column " + std::to_string(column));
      return {std::nullopt, std::move(error)};
    }
  }
  // A header without rows gives an empty vector here, which is a value, unlike the result for an
  // empty text.
  return {std::move(rows), std::nullopt};
}

std::string CSV::ToJson(const std::vector<CsvRow>& data) {
  std::string out = "[";
  for (std::size_t r = 0; r < data.size(); ++r) {
    if (r > 0) out += ',';
    out += '{';
    const auto& cells = data[r].cells();
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (c > 0) out += ',';
      out += Json::Write(cells[c].first);
      out += ':';
      out += Json::Write(cells[c].second);
    }
    out += '}';
  }
  out += ']';
  return out;
}

CsvOutcome<std::string> CSV::ToJson(std::string_view text) {
  auto parsed = Parse(text, '\n', '|');
  if (parsed.error) return {std::nullopt, std::move(parsed.error)};
  // Without an error, a missing value can only mean that the text was empty.
  return {parsed.value ? ToJson(*parsed.value) : std::string("null"), std::nullopt};
}

}  // namespace Velorin
