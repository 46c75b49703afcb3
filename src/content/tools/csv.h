#pragma once
// A reader for simple delimiter-separated text: a header line of column names, then one row per
// line. Quotes are dropped, not interpreted: they do not protect delimiters, and there is no
// escape syntax. Cells stay text.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Velorin {

// One row: each column name with its cell, in the header's order.
class CsvRow {
 public:
  using Cell = std::pair<std::string, std::string>;

  // The cell under `column`, or nullptr when the header has no such column.
  const std::string* Find(std::string_view column) const;
  // False, and nothing stored, when the row already holds `column`.
  bool Add(std::string column, std::string value);

  const std::vector<Cell>& cells() const { return cells_; }
  std::size_t size() const { return cells_.size(); }
  bool operator==(const CsvRow&) const = default;

 private:
  std::vector<Cell> cells_;
};

struct CsvError {
  enum class Kind {
    MissingField,     // a line with fewer or more cells than the header has columns
    DuplicateColumn,  // a column name that occurs twice in the header
  };
  Kind kind = Kind::MissingField;
  std::string message;
};

// What a parse gave: a value, nothing at all (the text was empty), or the error that stopped it.
template <class T>
struct CsvOutcome {
  std::optional<T> value;
  std::optional<CsvError> error;

  explicit operator bool() const { return value.has_value(); }
};

class CSV {
 public:
  // The rows of `csvText`, lines split at `lineSeparator` and cells at `delimiter`. Empty lines
  // are skipped; carriage returns are dropped. An empty text logs an error and gives no value.
  // A failure logs the line and column it stopped at and hands the error back; no rows then.
  static CsvOutcome<std::vector<CsvRow>> Parse(std::string_view csvText, char lineSeparator, char delimiter);

  // The rows of `text` (lines at line feeds, cells at "|") as JSON: an array with one object per
  // row, members in column order. An empty text gives "null"; a failure gives its error.
  static CsvOutcome<std::string> ToJson(std::string_view text);
  // The rows as that same JSON, on one line.
  static std::string ToJson(const std::vector<CsvRow>& data);
};

}  // namespace Velorin
