#include "platform/storage/preferences_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/storage/temp_dir.h"

namespace Velorin {
namespace {

using Testing::ReadBytes;
using Testing::TempDir;
using Testing::WriteBytes;
namespace fs = std::filesystem;

constexpr const char* kTextDefault = "<default>";
constexpr int kIntDefault = -7;

struct ValueCase {
  const char* name;
  std::function<void(PreferencesStore&)> act;
  std::string key;
  std::optional<std::string> text;  // what GetString gives, or nothing for the default
  std::optional<int> number;        // what GetInt gives, or nothing for the default
};

const std::string kSqlKey = "x'); DROP TABLE preferences; --";
const std::string kSqlValue = "' OR '1'='1\"; DELETE FROM preferences; --";
constexpr char kOddBytes[] = "a\0b \"q\" 'q' 日本 Straße";
const std::string kOddText(kOddBytes, sizeof kOddBytes - 1);

std::vector<ValueCase> ValueCases() {
  return {
      {"missing key", [](auto&) {}, "lang", {}, {}},
      {"text", [](auto& s) { s.SetString("lang", "fr"); }, "lang", "fr", {}},
      {"integer", [](auto& s) { s.SetInt("best", 1234); }, "best", {}, 1234},
      {"text overwritten",
       [](auto& s) {
         s.SetString("lang", "fr");
         s.SetString("lang", "de");
       },
       "lang",
       "de",
       {}},
      {"integer overwritten",
       [](auto& s) {
         s.SetInt("best", 5);
         s.SetInt("best", 3);
       },
       "best",
       {},
       3},
      {"text replaced by an integer",
       [](auto& s) {
         s.SetString("k", "five");
         s.SetInt("k", 5);
       },
       "k",
       {},
       5},
      {"integer replaced by text",
       [](auto& s) {
         s.SetInt("k", 5);
         s.SetString("k", "five");
       },
       "k",
       "five",
       {}},
      {"number-looking text is still text", [](auto& s) { s.SetString("k", "42"); }, "k", "42", {}},
      {"empty text is a value", [](auto& s) { s.SetString("k", ""); }, "k", "", {}},
      {"empty key", [](auto& s) { s.SetString("", "v"); }, "", "v", {}},
      {"keys are case-sensitive", [](auto& s) { s.SetInt("Best", 1); }, "best", {}, {}},
      {"smallest integer", [](auto& s) { s.SetInt("k", INT_MIN); }, "k", {}, INT_MIN},
      {"largest integer", [](auto& s) { s.SetInt("k", INT_MAX); }, "k", {}, INT_MAX},
      {"deleted",
       [](auto& s) {
         s.SetInt("k", 1);
         EXPECT_TRUE(s.DeleteKey("k"));
       },
       "k",
       {},
       {}},
      {"deleting a missing key", [](auto& s) { EXPECT_TRUE(s.DeleteKey("k")); }, "k", {}, {}},
      {"set again after delete",
       [](auto& s) {
         s.SetString("k", "old");
         s.DeleteKey("k");
         s.SetString("k", "new");
       },
       "k",
       "new",
       {}},
      {"SQL-looking key and value", [](auto& s) { s.SetString(kSqlKey, kSqlValue); }, kSqlKey, kSqlValue, {}},
      {"quotes, a zero byte and non-ASCII",
       [](auto& s) { s.SetString(kOddText, kOddText); },
       kOddText,
       kOddText,
       {}},
  };
}

// Each case runs on a memory store and on a file that is closed and opened again before the
// reads, so both the values and their kinds must survive on disk. A sentinel key written first
// must be untouched by whatever the case does.
TEST(PreferencesStoreTest, ValueSemantics) {
  TempDir dir;
  int fileNumber = 0;
  for (const auto& c : ValueCases()) {
    for (bool onDisk : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (onDisk ? " (file)" : " (memory)"));
      LogCapture log;
      std::string path =
          onDisk ? dir.File("prefs" + std::to_string(++fileNumber) + ".db") : PreferencesStore::kMemory;
      auto store = std::make_unique<PreferencesStore>(path);
      ASSERT_TRUE(store->SetInt("sentinel", 99));
      c.act(*store);
      if (onDisk) {
        store.reset();
        store = std::make_unique<PreferencesStore>(path);
        EXPECT_FALSE(store->inMemory());
      }
      EXPECT_EQ(store->GetString(c.key, kTextDefault), c.text.value_or(kTextDefault));
      EXPECT_EQ(store->GetInt(c.key, kIntDefault), c.number.value_or(kIntDefault));
      EXPECT_EQ(store->HasKey(c.key), c.text || c.number);
      EXPECT_EQ(store->GetInt("sentinel", 0), 99);
      EXPECT_TRUE(log.Messages(LogLevel::Error).empty());
    }
  }
}

bool ReadInt(int fd, int& value) {
  char* out = reinterpret_cast<char*>(&value);
  std::size_t got = 0;
  while (got < sizeof value) {
    ssize_t n = read(fd, out + got, sizeof value - got);
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

// A child writes key after key and reports each write once it has returned; it is killed at a
// random point, most likely inside a commit. Every reported write must be in the file.
TEST(PreferencesStoreTest, WritesThatReturnedSurviveAKilledProcess) {
  constexpr int kKillAfter = 100;
  TempDir dir;
  std::string path = dir.File("prefs.db");
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);

  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    PreferencesStore store(path);
    if (store.inMemory()) _exit(2);
    for (int i = 0;; ++i) {
      std::string n = std::to_string(i);
      if (!store.SetInt("k" + n, i) || !store.SetString("s" + n, "value " + n)) _exit(3);
      if (write(pipeFds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
    }
  }
  close(pipeFds[1]);

  int last = -1;
  for (int reported; last < kKillAfter && ReadInt(pipeFds[0], reported);) last = reported;
  kill(child, SIGKILL);
  // Reports already in the pipe are writes that returned before the kill, too.
  for (int reported; ReadInt(pipeFds[0], reported);) last = reported;
  close(pipeFds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the child ended on its own with status " << status;
  ASSERT_GE(last, kKillAfter);

  LogCapture log;
  PreferencesStore store(path);
  EXPECT_FALSE(store.inMemory());
  EXPECT_TRUE(log.Messages(LogLevel::Error).empty());
  std::vector<int> lost;
  for (int i = 0; i <= last; ++i) {
    std::string n = std::to_string(i);
    if (store.GetInt("k" + n, -1) != i || store.GetString("s" + n) != "value " + n) lost.push_back(i);
  }
  EXPECT_TRUE(lost.empty()) << lost.size() << " of " << last + 1 << " writes lost, first " << lost.front();
  // The write under way at the kill is there completely or not at all.
  std::string next = std::to_string(last + 1);
  int nextInt = store.GetInt("k" + next, -1);
  EXPECT_TRUE(nextInt == -1 || nextInt == last + 1);
  std::string nextText = store.GetString("s" + next, "<none>");
  EXPECT_TRUE(nextText == "<none>" || nextText == "value " + next) << nextText;
}

// Ways a preferences file can be unusable: not a database at all, a database whose pages are
// damaged, and a database whose table has some other shape.
struct DamageCase {
  const char* name;
  std::function<void(const std::string& path)> make;
};

void Sql(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

std::vector<DamageCase> DamageCases() {
  return {
      {"garbage bytes",
       [](const std::string& path) {
         std::string garbage;
         for (int i = 0; i < 300; ++i) garbage += "this is not a database " + std::to_string(i);
         WriteBytes(path, garbage);
       }},
      {"damaged pages",
       [](const std::string& path) {
         // Enough rows for several pages, written in one transaction.
         Sql(path,
             "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)"
             " INSERT INTO preferences SELECT 'key' || i, hex(randomblob(30)) FROM n");
         std::string bytes = ReadBytes(path);
         ASSERT_GT(bytes.size(), 3 * 4096u);
         for (std::size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
         WriteBytes(path, bytes);
       }},
      {"table of another shape",
       [](const std::string& path) {
         Sql(path,
             "CREATE TABLE preferences (name TEXT, setting BLOB); INSERT INTO preferences "
             "VALUES ('lang', 'fr')");
       }},
  };
}

TEST(PreferencesStoreTest, AnUnusableFileIsMovedAsideAndAFreshStoreStarts) {
  for (const auto& c : DamageCases()) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string path = dir.File("prefs.db");
    c.make(path);
    std::string original = ReadBytes(path);
    ASSERT_FALSE(original.empty());

    LogCapture log;
    auto store = std::make_unique<PreferencesStore>(path);
    EXPECT_FALSE(store->inMemory());

    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      std::string name = entry.path().filename().string();
      if (name.rfind("prefs.db.corrupt-", 0) == 0) aside.push_back(entry.path());
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(ReadBytes(aside[0]) == original) << "the file moved aside was changed";

    auto errors = log.Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(log.ContainsPrefix(LogLevel::Error, "Preferences: could not open " + path + " ("));
    EXPECT_NE(errors[0].find("moved it to " + aside[0].string()), std::string::npos) << errors[0];

    // The fresh store is a real file: what it takes is there after opening it again.
    EXPECT_FALSE(store->HasKey("lang"));
    EXPECT_TRUE(store->SetInt("best", 7));
    store.reset();
    log.Clear();
    PreferencesStore reopened(path);
    EXPECT_FALSE(reopened.inMemory());
    EXPECT_EQ(reopened.GetInt("best"), 7);
    EXPECT_TRUE(log.Messages(LogLevel::Error).empty());
  }
}

TEST(PreferencesStoreTest, AFileThatCannotBeCreatedFallsBackToMemory) {
  TempDir dir;
  std::string path = dir.File("missing/prefs.db");
  LogCapture log;
  PreferencesStore store(path);
  EXPECT_TRUE(store.inMemory());
  EXPECT_TRUE(log.ContainsPrefix(LogLevel::Error, "Preferences: could not open " + path));
  EXPECT_NE(log.Messages(LogLevel::Error).at(0).find("in memory"), std::string::npos);
  EXPECT_TRUE(store.SetString("lang", "fr"));
  EXPECT_EQ(store.GetString("lang"), "fr");
  EXPECT_FALSE(fs::exists(dir.path() / "missing"));
}

}  // namespace
}  // namespace Velorin
