#pragma once
// The player's choices, kept by key in one SQLite database: a file, or ":memory:" in tests.
//
// A key holds either a text or an integer value, and each read asks for one kind: reading a key
// of the other kind yields the default, exactly as a missing key does (a text "42" is not an
// integer, and an integer is not its decimal text). Writing a key replaces its value and its kind.
//
// Every write is its own transaction and is on disk before it returns: the database runs in WAL
// mode with synchronous=FULL, so a commit costs one sync of the log, and a crash or a killed
// process never loses a write that returned. Writes that fail are logged and return false.
//
// A file that cannot be opened or is damaged is moved aside (never deleted), the error is logged,
// and a fresh store starts at the same path; when even that fails the store lives in memory, so
// the game still runs. Not thread-safe: the game uses it from the main thread only.
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace Velorin {

class PreferencesStore {
 public:
  static constexpr const char* kMemory = ":memory:";

  explicit PreferencesStore(std::string path = kMemory);
  ~PreferencesStore();
  PreferencesStore(const PreferencesStore&) = delete;
  PreferencesStore& operator=(const PreferencesStore&) = delete;

  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  bool SetString(std::string_view key, std::string_view value);
  int GetInt(std::string_view key, int defaultValue = 0) const;
  bool SetInt(std::string_view key, int value);
  bool HasKey(std::string_view key) const;
  bool DeleteKey(std::string_view key);

  // The file asked for; `inMemory()` tells whether the store fell back to memory.
  const std::string& path() const { return path_; }
  bool inMemory() const { return inMemory_; }

 private:
  struct Connection;

  // Moves a file that failed to open aside and starts a fresh store in its place.
  bool OpenFresh(const std::string& why);

  std::string path_;
  bool inMemory_ = true;
  std::unique_ptr<Connection> db_;
};

}  // namespace Velorin
