#include "platform/storage/preferences_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/log.h"
#include "platform/storage/temp_dir.h"

namespace Velorin {
namespace {

using Testing::ReadBytes;
using Testing::TempDir;
using Testing::WriteBytes;
namespace fs = std::filesystem;

// No case stores either default, so getting one back proves that the getter found no value of its
// kind.
constexpr const char* kTextDefault = "<default>";
constexpr int kIntDefault = -7;

// A key holds one kind at a time. A case that stores text expects GetInt to give its default and
// the other way round; with both fields empty, HasKey must be false too.
struct ValueCase {
  const char* name;
  std::function<void(PreferencesStore&)> act;
  std::string key;
  std::optional<std::string> text;  // what GetString gives, or nothing for the default
  std::optional<int> number;        // what GetInt gives, or nothing for the default
};

const std::string kSqlKey = "x'); DROP TABLE preferences; --";
const std::string kSqlValue = "' OR '1'='1\"; DELETE FROM preferences; --";
// This is an array so that sizeof counts past the zero byte. kOddText takes all of it but the
// terminator; built from a plain pointer it would stop after "a".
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
         // The last write decides the kind as well as the value: afterwards GetInt gives 5, and
         // GetString gives its default, neither "five" nor "5".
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
         // True here and for a missing key in the next case: the result tells that the delete went
         // through, not that there was a key.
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
  // Counts up across all cases, giving prefs1.db, prefs2.db and so on, so no case finds values
  // left by another.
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
        // Closes the file before it is opened again. Assigning the new store directly would build
        // it while the old one was still open.
        store.reset();
        store = std::make_unique<PreferencesStore>(path);
        EXPECT_FALSE(store->inMemory());
      }
      EXPECT_EQ(store->GetString(c.key, kTextDefault), c.text.value_or(kTextDefault));
      EXPECT_EQ(store->GetInt(c.key, kIntDefault), c.number.value_or(kIntDefault));
      // The optionals are tested for presence, not content, so the empty text "" still counts as a
      // value.
      EXPECT_EQ(store->HasKey(c.key), c.text || c.number);
      EXPECT_EQ(store->GetInt("sentinel", 0), 99);
      EXPECT_TRUE(log.Messages(LogLevel::Error).empty());
    }
  }
}

// Collects one whole int from the pipe, since a read may return fewer bytes than asked for. False
// means the pipe ended or failed; value may then be partly overwritten and must not be used.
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

  // The fork comes before the parent opens any store, because an SQLite connection must not be
  // carried into a child process.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    PreferencesStore store(path);
    // Each way the child can give up has its own exit code, which the parent prints as part of the
    // status. _exit leaves at once, without running the test program's own cleanup in the child.
    if (store.inMemory()) _exit(2);
    for (int i = 0;; ++i) {
      std::string n = std::to_string(i);
      // The report follows both writes, so a number i in the pipe means that k<i> and s<i> had
      // both returned true.
      if (!store.SetInt("k" + n, i) || !store.SetString("s" + n, "value " + n)) _exit(3);
      if (write(pipeFds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
    }
  }
  // While the parent kept this end open, the pipe would never end after the child's death, and the
  // second reading loop would wait forever.
  close(pipeFds[1]);

  int last = -1;
  // Stops once report 100 is in, or earlier if the pipe ends because the child gave up. The limit
  // is tested before the read, so no report is taken out of the pipe and then dropped.
  for (int reported; last < kKillAfter && ReadInt(pipeFds[0], reported);) last = reported;
  kill(child, SIGKILL);
  // Reports already in the pipe are writes that returned before the kill, too.
  for (int reported; ReadInt(pipeFds[0], reported);) last = reported;
  close(pipeFds[0]);
  int status = 0;
  // Once the child has been waited for, it is gone and its file locks with it, so the store below
  // meets only what it left on disk.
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
  // The message is built only when the check fails, so front() is not called on an empty list.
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

// Runs SQL on a connection of its own, past PreferencesStore, and closes it so that no lock stays
// behind. If the open fails, the ASSERT leaves only this function; the caller carries on.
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
         // The text does not begin with the header of an SQLite file, so SQLite refuses it as a
         // database.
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
         // The loop below overwrites bytes 4096 to 12287, so the file must be longer than that.
         // With SQLite's default page size of 4096 these are pages 2 and 3; page 1, with the file
         // header, stays whole, so the file still looks like a database from its start.
         ASSERT_GT(bytes.size(), 3 * 4096u);
         for (std::size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
         WriteBytes(path, bytes);
       }},
      {"table of another shape",
       [](const std::string& path) {
         // A sound database with a table of the expected name, but its columns are name and
         // setting where key and value are needed.
         Sql(path,
             "CREATE TABLE preferences (name TEXT, setting BLOB); INSERT INTO preferences "
             "VALUES ('lang', 'fr')");
       }},
  };
}

std::vector<fs::path> FilesMovedAside(const TempDir& dir) {
  std::vector<fs::path> aside;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
      aside.push_back(entry.path());
  }
  return aside;
}

TEST(PreferencesStoreTest, AnUnusableFileIsMovedAsideAndAFreshStoreStarts) {
  for (const auto& c : DamageCases()) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string path = dir.File("prefs.db");
    c.make(path);
    // Taken before the store touches the file, to compare with the copy moved aside byte for byte.
    std::string original = ReadBytes(path);
    ASSERT_FALSE(original.empty());

    LogCapture log;
    auto store = std::make_unique<PreferencesStore>(path);
    EXPECT_FALSE(store->inMemory());

    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      std::string name = entry.path().filename().string();
      // Searching backwards from position 0 can match only at the start, so this asks whether the
      // name begins with the prefix.
      if (name.rfind("prefs.db.corrupt-", 0) == 0) aside.push_back(entry.path());
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(ReadBytes(aside[0]) == original) << "the file moved aside was changed";

    auto errors = log.Messages(LogLevel::Error);
    // The whole event is one message, giving both the path that failed and the place the file went
    // to.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(log.ContainsPrefix(LogLevel::Error, "Preferences: could not open " + path + " ("));
    EXPECT_NE(errors[0].find("moved it to " + aside[0].string()), std::string::npos) << errors[0];

    // The fresh store is a real file: what it takes is there after opening it again.
    EXPECT_FALSE(store->HasKey("lang"));
    EXPECT_TRUE(store->SetInt("best", 7));
    store.reset();
    // The error from the first opening is still in this capture. Without clearing it, the last
    // check could not show that the second opening is quiet.
    log.Clear();
    PreferencesStore reopened(path);
    EXPECT_FALSE(reopened.inMemory());
    EXPECT_EQ(reopened.GetInt("best"), 7);
    EXPECT_TRUE(log.Messages(LogLevel::Error).empty());
  }
}

TEST(PreferencesStoreTest, AFileThatCannotBeCreatedFallsBackToMemory) {
  TempDir dir;
  // SQLite creates a missing file but not a missing folder, so this open must fail.
  std::string path = dir.File("missing/prefs.db");
  LogCapture log;
  PreferencesStore store(path);
  EXPECT_TRUE(store.inMemory());
  EXPECT_TRUE(log.ContainsPrefix(LogLevel::Error, "Preferences: could not open " + path));
  EXPECT_NE(log.Messages(LogLevel::Error).at(0).find("in memory"), std::string::npos);
  // The memory store takes and returns values like any other, so a caller sees success although
  // nothing is on disk.
  EXPECT_TRUE(store.SetString("lang", "fr"));
  EXPECT_EQ(store.GetString("lang"), "fr");
  EXPECT_FALSE(fs::exists(dir.path() / "missing"));
}

// A store the game wrote, holding a best score and a language, in the journal mode given.
void MakeStore(const std::string& path, const char* journalMode = "wal") {
  {
    PreferencesStore store(path);
    ASSERT_FALSE(store.inMemory());
    ASSERT_TRUE(store.SetInt("best", 7));
    ASSERT_TRUE(store.SetString("lang", "fr"));
  }
  // Run after the store has closed, since SQLite cannot take a file out of WAL mode while another
  // connection has it open. The file itself records whether it is in WAL mode, so the next store
  // to open it meets the chosen mode.
  Sql(path, (std::string("PRAGMA journal_mode=") + journalMode).c_str());
}

// A second connection that holds the file's write lock, as another running copy of the game
// would in the middle of a write.
class LockHolder {
 public:
  explicit LockHolder(const std::string& path) {
    EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE; INSERT INTO preferences VALUES ('other', 1)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db_);
  }
  ~LockHolder() { Release(); }
  void Release() {
    if (db_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

TEST(PreferencesStoreTest, AFileHeldByAnotherProgramIsWaitedFor) {
  TempDir dir;
  std::string path = dir.File("prefs.db");
  // With a rollback journal the lock keeps readers out too, so the store cannot even read the file
  // until the holder lets go.
  MakeStore(path, "delete");
  LockHolder holder(path);
  // The main thread is busy in the store's constructor while the lock is held, so another thread
  // has to release it. The test passes only if the store's default wait is longer than these 200
  // milliseconds.
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    holder.Release();
  });
  LogCapture log;
  PreferencesStore store(path);
  // Nothing between the thread's start and this join may leave the test early, as with an ASSERT:
  // destroying a thread that has not been joined ends the process.
  release.join();
  EXPECT_FALSE(store.inMemory());
  EXPECT_FALSE(store.readOnly());
  EXPECT_EQ(store.GetInt("best"), 7);
  EXPECT_TRUE(store.SetInt("best", 9));
  EXPECT_TRUE(log.Messages(LogLevel::Error).empty());
}

// Held past the wait: a file in WAL mode can still be read, and a write to it is an error rather
// than a success; one with a rollback journal cannot be read, and the session runs in memory.
// Either way the file and its values are left as they are.
TEST(PreferencesStoreTest, AFileHeldTooLongIsLeftAsItIs) {
  for (const char* mode : {"wal", "delete"}) {
    SCOPED_TRACE(mode);
    TempDir dir;
    std::string path = dir.File("prefs.db");
    MakeStore(path, mode);
    const std::string before = ReadBytes(path);
    {
      LockHolder holder(path);
      LogCapture log;
      PreferencesStore store(path, 50);
      if (std::string(mode) == "wal") {
        EXPECT_FALSE(store.inMemory());
        EXPECT_EQ(store.GetInt("best"), 7);
        EXPECT_EQ(store.GetString("lang"), "fr");
        EXPECT_FALSE(store.SetInt("best", 8));
        EXPECT_TRUE(log.ContainsPrefix(LogLevel::Error, "Preferences: could not save best ("));
      } else {
        EXPECT_TRUE(store.inMemory());
        EXPECT_TRUE(
            log.ContainsPrefix(LogLevel::Error, "Preferences: " + path + " is in use by another program"));
      }
    }
    EXPECT_TRUE(FilesMovedAside(dir).empty());
    EXPECT_TRUE(ReadBytes(path) == before) << "the file was changed";
    LogCapture log;
    PreferencesStore reopened(path);
    EXPECT_EQ(reopened.GetInt("best"), 7);
    EXPECT_EQ(reopened.GetString("lang"), "fr");
    EXPECT_TRUE(log.Messages(LogLevel::Error).empty());
  }
}

// A read-only file or folder, as a player who is not root meets it. Root may write regardless of
// permissions, so when the tests run as root the case runs in a child that has dropped to the
// unprivileged "nobody" account. The child reports what it saw as one line of text.
std::string InReadOnlyPlace(bool folder) {
  TempDir dir;
  std::string path = dir.File("prefs.db");
  const bool root = geteuid() == 0;
  constexpr uid_t kNobody = 65534;
  if (root && chown(dir.path().c_str(), kNobody, kNobody) != 0) return "chown failed";
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return "pipe failed";
  pid_t child = fork();
  if (child < 0) return "fork failed";
  if (child == 0) {
    close(pipeFds[0]);
    auto report = [&](const std::string& line) {
      if (write(pipeFds[1], line.data(), line.size())) {}
      _exit(0);
    };
    if (root && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) report("skip: cannot drop root");
    MakeStore(path);
    const fs::path target = folder ? dir.path() : fs::path(path);
    fs::permissions(target, folder ? fs::perms(0555) : fs::perms(0444));
    std::string line;
    {
      LogCapture log;
      PreferencesStore store(path);
      bool wrote = store.SetInt("best", 8);
      line = std::string(store.inMemory() ? "memory" : "file") + (store.readOnly() ? " read-only" : "") +
             " best=" + std::to_string(store.GetInt("best")) + " lang=" + store.GetString("lang") +
             " write=" + (wrote ? "saved" : "failed") + " write errors=" +
             std::to_string(log.ContainsPrefix(LogLevel::Error, "Preferences: could not save best"));
    }
    line += " aside=" + std::to_string(FilesMovedAside(dir).size());
    fs::permissions(target, fs::perms(0755));
    report(line);
  }
  close(pipeFds[1]);
  std::string line;
  char buffer[256];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
    line.append(buffer, static_cast<std::size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return line;
}

TEST(PreferencesStoreTest, AReadOnlyFileOrFolderIsRead) {
  for (bool folder : {false, true}) {
    SCOPED_TRACE(folder ? "read-only folder" : "read-only file");
    std::string seen = InReadOnlyPlace(folder);
    if (seen.rfind("skip", 0) == 0) GTEST_SKIP() << seen;
    // The failed write holds for the session; the file keeps its value.
    EXPECT_EQ(seen, "file read-only best=8 lang=fr write=failed write errors=1 aside=0");
  }
}

// A disk with no space left, as SQLite meets it: the default file system, except that while the
// disk is full every write fails with SQLITE_FULL, which is how SQLite reports ENOSPC.
class FullDisk {
 public:
  FullDisk() {
    // Starts from a copy of the default file system, so whatever is not replaced here, such as
    // deleting files, works as before. Being registered as the default, it also serves connections
    // that name no file system, those of PreferencesStore and Sql among them.
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "velorin-full-disk";
    // SQLite sets aside this many bytes for each open file: the wrapper first, then the room the
    // real file system needs.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.pAppData = this;
    vfs_.xOpen = &Open;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FullDisk() {
    // Connections opened through this object must be closed by now, as they call into it. A test
    // therefore declares the disk before its stores.
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
  }
  // The flag is looked up at every write, so it also affects files that are already open.
  void Fill(bool full) { full_ = full; }

 private:
  struct File {
    // Has to stay first: SQLite hands back a pointer to this member, and Of casts it to the whole
    // File.
    sqlite3_file base;
    FullDisk* disk;
    sqlite3_file* real;
  };

  static File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
  static sqlite3_file* Real(sqlite3_file* f) { return Of(f)->real; }

  static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* disk = static_cast<FullDisk*>(vfs->pAppData);
    File* f = Of(file);
    f->disk = disk;
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    f->base.pMethods = nullptr;
    int rc = disk->real_->xOpen(disk->real_, name, f->real, flags, outFlags);
    if (f->real->pMethods) {
      disk->methods_ = *f->real->pMethods;
      disk->methods_.xClose = &Close;
      disk->methods_.xRead = &Read;
      disk->methods_.xWrite = &Write;
      disk->methods_.xTruncate = &Truncate;
      disk->methods_.xSync = &Sync;
      disk->methods_.xFileSize = &FileSize;
      disk->methods_.xLock = &Lock;
      disk->methods_.xUnlock = &Unlock;
      disk->methods_.xCheckReservedLock = &CheckReservedLock;
      disk->methods_.xFileControl = &FileControl;
      disk->methods_.xSectorSize = &SectorSize;
      disk->methods_.xDeviceCharacteristics = &DeviceCharacteristics;
      disk->methods_.xShmMap = &ShmMap;
      disk->methods_.xShmLock = &ShmLock;
      disk->methods_.xShmBarrier = &ShmBarrier;
      disk->methods_.xShmUnmap = &ShmUnmap;
      // Memory-mapped pages would go around Write.
      disk->methods_.iVersion = std::min(disk->methods_.iVersion, 2);
      f->base.pMethods = &disk->methods_;
    }
    return rc;
  }
  static int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
  static int Read(sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
    return Real(f)->pMethods->xRead(Real(f), out, n, at);
  }
  static int Write(sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
    if (Of(f)->disk->full_) return SQLITE_FULL;
    return Real(f)->pMethods->xWrite(Real(f), data, n, at);
  }
  static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return Real(f)->pMethods->xTruncate(Real(f), size);
  }
  static int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
  static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
  }
  static int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
  static int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
  static int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
  }
  static int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
  }
  static int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
  static int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
  }
  static int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
  }
  static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
  }
  static void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
  static int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
  }

  sqlite3_vfs* real_ = nullptr;
  // SQLite keeps pointers to this and to methods_, so both live as long as the object, which must
  // not be copied or moved while registered.
  sqlite3_vfs vfs_{};
  sqlite3_io_methods methods_{};
  std::atomic<bool> full_ = false;
};

TEST(PreferencesStoreTest, AFullDiskKeepsTheFileAndEveryValue) {
  TempDir dir;
  std::string path = dir.File("prefs.db");
  FullDisk disk;
  MakeStore(path);
  {
    PreferencesStore store(path);
    disk.Fill(true);
    LogCapture log;
    // Failed writes are kept for the session, each kind as it was written, and logged once.
    EXPECT_FALSE(store.SetInt("best", 8));
    EXPECT_FALSE(store.SetString("name", "Ada"));
    EXPECT_FALSE(store.SetString("lang", "es"));
    EXPECT_FALSE(store.SetString("lang", "de"));
    EXPECT_EQ(log.Messages(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(log.ContainsPrefix(LogLevel::Error, "Preferences: could not save best ("));
    EXPECT_EQ(store.GetInt("best"), 8);
    EXPECT_EQ(store.GetString("best"), "") << "an integer is no text, kept or not";
    EXPECT_TRUE(store.HasKey("name"));
    EXPECT_EQ(store.GetString("name"), "Ada");
    EXPECT_EQ(store.GetString("lang"), "de");
    EXPECT_FALSE(store.DeleteKey("lang"));
    EXPECT_FALSE(store.HasKey("lang"));
    EXPECT_EQ(store.GetString("lang", "none"), "none");
    EXPECT_EQ(log.Messages(LogLevel::Error).size(), 1u);
    // Once the disk has room again a write goes to the file, and reads come from it.
    disk.Fill(false);
    EXPECT_TRUE(store.SetString("name", "Bea"));
    EXPECT_EQ(store.GetString("name"), "Bea");
    disk.Fill(true);
  }
  // Opened while the disk is full, a file in either journal mode is read; none is moved aside.
  for (const char* mode : {"wal", "delete"}) {
    SCOPED_TRACE(mode);
    disk.Fill(false);
    Sql(path, (std::string("PRAGMA journal_mode=") + mode).c_str());
    disk.Fill(true);
    PreferencesStore store(path);
    EXPECT_FALSE(store.inMemory());
    EXPECT_EQ(store.GetInt("best"), 7);
    EXPECT_EQ(store.GetString("lang"), "fr");
    EXPECT_FALSE(store.SetInt("best", 8));
  }
  // A store started on a full disk leaves no empty file to be taken for an empty store later.
  std::string fresh = dir.File("fresh.db");
  {
    LogCapture log;
    PreferencesStore store(fresh);
    EXPECT_TRUE(store.inMemory());
    EXPECT_TRUE(log.ContainsPrefix(LogLevel::Error, "Preferences: could not open " + fresh));
  }
  EXPECT_FALSE(fs::exists(fresh));
  EXPECT_TRUE(FilesMovedAside(dir).empty());

  disk.Fill(false);
  LogCapture log;
  PreferencesStore reopened(path);
  EXPECT_FALSE(reopened.inMemory());
  EXPECT_FALSE(reopened.readOnly());
  EXPECT_EQ(reopened.GetInt("best"), 7);
  EXPECT_EQ(reopened.GetString("lang"), "fr");
  EXPECT_TRUE(reopened.SetInt("best", 8));
  EXPECT_TRUE(log.Messages(LogLevel::Error).empty());
}

}  // namespace
}  // namespace Velorin
