#pragma once
// The player's choices, kept by key in one SQLite database: a file, or ":memory:" in tests.
//
// A key holds either a text or an integer value, and each read asks for one kind: reading a key
// of the other kind yields the default, exactly as a missing key does (a text "42" is not an
// integer, and an integer is not its decimal text). Writing a key replaces its value and its kind.
//
// Every write is its own transaction and is on disk before it returns: the database runs in WAL
// mode with synchronous=FULL, so a commit costs one sync of the log, and a crash or a killed
// process never loses a write that returned. A write that fails returns false, and its value is
// kept in memory for the session: reads give what was set, the file keeps what it had. The
// first failure of a session is logged; later ones add nothing to the log.
//
// Only a file that SQLite finds damaged or not a database at all (or whose table has another
// shape) is moved aside, never deleted: the error is logged and a fresh store starts at the same
// path. A healthy file that is out of reach for now keeps every byte: a file another program
// holds is waited for a few seconds, then the session runs in memory; a read-only file or folder,
// or a disk too full to open the file for writing, is read and every write fails and is logged; a
// failed write never leaves a half-written value or an empty file behind. When nothing else
// works the store lives in memory, so the game still runs. Not thread-safe: the game uses it from
// the main thread only.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace Velorin {

class PreferencesStore {
 public:
  static constexpr const char* kMemory = ":memory:";
  // How long a file another program holds is waited for, at the open and at each write.
  static constexpr int kBusyTimeoutMs = 3000;

  explicit PreferencesStore(std::string path = kMemory, int busyTimeoutMs = kBusyTimeoutMs);
  ~PreferencesStore();
  PreferencesStore(const PreferencesStore&) = delete;
  PreferencesStore& operator=(const PreferencesStore&) = delete;

  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  bool SetString(std::string_view key, std::string_view value);
  int GetInt(std::string_view key, int defaultValue = 0) const;
  bool SetInt(std::string_view key, int value);
  bool HasKey(std::string_view key) const;
  bool DeleteKey(std::string_view key);

  // The file asked for; `inMemory()` tells whether the store fell back to memory, `readOnly()`
  // whether it reads the file but cannot change it.
  const std::string& path() const { return path_; }
  bool inMemory() const { return inMemory_; }
  bool readOnly() const { return readOnly_; }

 private:
  struct Connection;
  // A value whose write failed: a text, an integer, or a key deleted.
  using Kept = std::variant<std::monostate, std::string, int>;

  bool Written(int rc, const char* action, std::string_view key, Kept kept);
  const Kept* KeptFor(std::string_view key) const;

  std::string path_;
  bool inMemory_ = true;
  bool readOnly_ = false;
  std::unique_ptr<Connection> db_;
  std::map<std::string, Kept, std::less<>> kept_;
  bool writeFailureLogged_ = false;
};

}  // namespace Velorin
