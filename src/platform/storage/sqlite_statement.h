#pragma once
// Small helpers over SQLite's prepared statements, shared by the stores: an owning pointer, a
// use that resets the statement when it ends, and text in and out as views and strings.
#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>

namespace Velorin::Sqlite {

struct StatementDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Resets a statement when the call that used it ends, so it is ready for the next call and no
// longer points at the caller's bound text.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* s) : s_(s) {}
  ~StatementUse() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;
  sqlite3_stmt* get() const { return s_; }

 private:
  sqlite3_stmt* s_;
};

// Binds a copy of the text (so a temporary may be bound); an empty view may have no data
// pointer, and SQLite would read a null pointer as SQL NULL, so it becomes the empty text.
inline int BindText(sqlite3_stmt* s, int index, std::string_view text) {
  return sqlite3_bind_text64(s, index, text.data() ? text.data() : "", text.size(), SQLITE_TRANSIENT,
                             SQLITE_UTF8);
}

// The column's text, also one holding zero bytes; SQL NULL reads as empty.
inline std::string ColumnText(sqlite3_stmt* s, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, column)));
}

}  // namespace Velorin::Sqlite
