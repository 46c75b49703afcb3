#include "sqlite_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "tokens.h"

namespace Velorin::Server {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test under the build tree's temporary folder, removed afterwards.
class SqliteStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("velorin-store-" + NewRandomHex(6));
    fs::create_directories(folder_);
  }
  // Stores are local to the test bodies, so they are closed by the time the folder is removed.
  void TearDown() override { fs::remove_all(folder_); }
  std::string File(const char* name) const { return (folder_ / name).string(); }

  // Works through a connection of its own, unseen by an open store that keeps ranks in memory, so
  // the callers run it while no store is open on the file.
  static void Sql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
    // The message is allocated by SQLite and must be freed by it; on success it is null, which
    // sqlite3_free accepts.
    sqlite3_free(message);
    sqlite3_close(db);
  }

  // Builds a device id from the number, 1 giving 00000000-0000-4000-8000-000000000001, which is 36
  // characters and fits the buffer. The secret is fixed, so the same number signs in as the same
  // player again.
  static std::string PlayerOf(SqliteStore& store, int device) {
    char id[40];
    std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", device);
    return store.AuthenticateDevice(id, Sha256("secret"), "Anonymous", 1000).player.id;
  }

  fs::path folder_;
};

TEST_F(SqliteStoreTest, ACommittedEventIsThereAfterReopening) {
  std::string path = File("server.db");
  std::string player;
  {
    SqliteStore store(path);
    player = PlayerOf(store, 1);
    EXPECT_TRUE(store.SubmitScore({player, std::string(32, 'a'), "ECG", 70, 70}, 2000));
  }
  SqliteStore reopened(path);
  ASSERT_EQ(reopened.AllEvents().size(), 1u);
  // False means already counted: the event ids are kept in the file, not just in memory, so a
  // repeat is recognised after a restart.
  EXPECT_FALSE(reopened.SubmitScore({player, std::string(32, 'a'), "ECG", 70, 70}, 3000));
  auto line = reopened.OwnLine("CategoryLeaderboard.category.ECG", player);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->score, 70);
  EXPECT_EQ(line->rank, 1);
}

// Events from many threads are committed in groups; each is still counted once, repeats inside
// one group included, and each caller learns its own event's outcome.
TEST_F(SqliteStoreTest, EventsFromManyThreadsCountOnceEach) {
  SqliteStore store(File("server.db"));
  std::string player = PlayerOf(store, 1);
  constexpr int kThreads = 8;
  constexpr int kEvents = 40;
  std::atomic<int> counted{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int e = 0; e < kEvents; ++e) {
        // Every event id is sent by two threads: t and t ^ 1.
        char id[40];
        // Halving t makes threads 0 and 1 share a number, then 2 and 3, and so on. Two 16-digit
        // halves give an id of 32 characters.
        std::snprintf(id, sizeof id, "%016x%016x", t / 2, e);
        // Only one of the two senders of an id gets true, whichever comes first.
        if (store.SubmitScore({player, id, "ECG", 1, 1}, 1000 + e)) ++counted;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // 8 threads send 320 events with 160 different ids, so 160 are counted, at one point each.
  EXPECT_EQ(counted.load(), kThreads / 2 * kEvents);
  EXPECT_EQ(store.AllEvents().size(), static_cast<std::size_t>(kThreads / 2 * kEvents));
  EXPECT_EQ(store.OwnLine("quizRankingsTotal", player)->score, kThreads / 2 * kEvents);
}

// Own ranks come from an index kept beside the table; after any mix of events and reads each
// player's own rank must be their place in the full list.
TEST_F(SqliteStoreTest, OwnRanksMatchTheListAfterEveryEvent) {
  SqliteStore store(File("server.db"));
  std::vector<std::string> players;
  for (int i = 0; i < 12; ++i) players.push_back(PlayerOf(store, i));
  const std::string boards[] = {"quizRankingsTotal", "CategoryLeaderboard.category.ECG"};
  // A fixed seed, so a failure comes back with the same events.
  std::uint32_t random = 12345;
  // Unsigned arithmetic wraps at 32 bits by definition. The low 8 bits are dropped because they
  // repeat quickly in this kind of generator, and the result is 0 to 999.
  auto next = [&random] { return random = random * 1103515245u + 12345u, (random >> 8) % 1000; };
  for (int e = 0; e < 150; ++e) {
    const std::string& player = players[next() % players.size()];
    char id[40];
    std::snprintf(id, sizeof id, "%032x", e % 140);  // the last ten repeat earlier ids
    int score = static_cast<int>(next() % 4) * 10;   // few distinct scores, many ties
    // Three events in a row share a time, so players can tie on score and on time as well.
    store.SubmitScore({player, id, "ECG", score, score}, 1000 + e / 3);
    if (e % 7 != 0) continue;
    for (const std::string& board : boards) {
      // The limit is far above the 12 players, so this is the whole board.
      auto list = store.Top(board, 1000);
      for (const BoardLine& line : list) {
        auto own = store.OwnLine(board, line.player.id);
        ASSERT_TRUE(own);
        EXPECT_EQ(own->rank, line.rank) << board << " after event " << e;
      }
    }
  }
}

TEST_F(SqliteStoreTest, TheTotalSaturatesAtTheLargest32BitNumber) {
  std::string path = File("server.db");
  std::string player;
  {
    SqliteStore store(path);
    player = PlayerOf(store, 1);
    store.SubmitScore({player, std::string(32, '1'), "ECG", 1, 1}, 2000);
  }
  // The first event made the row, and this puts it 647 below the limit. Adding 3000 would give
  // 2147486000, which no longer fits in 32 bits.
  Sql(path, "UPDATE scores SET score = 2147483000 WHERE board = 'quizRankingsTotal'");
  SqliteStore store(path);
  store.SubmitScore({player, std::string(32, '2'), "ECG", 3000, 3000}, 3000);
  EXPECT_EQ(store.OwnLine("quizRankingsTotal", player)->score, 2147483647);
  store.SubmitScore({player, std::string(32, '3'), "ECG", 3000, 3000}, 4000);
  auto line = store.OwnLine("quizRankingsTotal", player);
  EXPECT_EQ(line->score, 2147483647);
  EXPECT_EQ(line->updatedAt, 3000);  // a saturated line no longer changes, so it keeps its place
}

TEST_F(SqliteStoreTest, MigratesAFileFromAnOlderSchemaAndRefusesANewerOne) {
  std::string old = File("old.db");
  Sql(old, "CREATE TABLE unrelated(x); PRAGMA user_version = 0");
  {
    SqliteStore store(old);
    EXPECT_EQ(store.movedAsideTo(), "");
    EXPECT_TRUE(store.AllPlayers().empty());
    PlayerOf(store, 1);
  }
  SqliteStore again(old);
  EXPECT_EQ(again.AllPlayers().size(), 1u);

  // A file of the first schema keeps its sessions; they name no device.
  std::string first = File("first.db");
  {
    SqliteStore store(first);
    store.AddSession(Sha256("kept"), PlayerOf(store, 1), 1, 1000, 5);
  }
  Sql(first,
      "DROP INDEX sessions_device; ALTER TABLE sessions DROP COLUMN device_id; PRAGMA user_version = 1");
  SqliteStore migrated(first);
  EXPECT_TRUE(migrated.SessionPlayer(Sha256("kept"), 2));

  std::string newer = File("newer.db");
  Sql(newer, "PRAGMA user_version = 99");
  EXPECT_THROW(SqliteStore{newer}, StoreError);
  EXPECT_TRUE(fs::exists(newer));
}

TEST_F(SqliteStoreTest, ADamagedFileIsMovedAsideNeverDeleted) {
  std::string path = File("server.db");
  {
    std::ofstream junk(path, std::ios::binary);
    // 8192 bytes that do not begin with SQLite's header, so the file cannot be read as a database.
    junk << std::string(8192, 'x');
  }
  SqliteStore store(path);
  ASSERT_NE(store.movedAsideTo(), "");
  // The old bytes are all still there under the new name, while the store starts empty at the
  // original path.
  EXPECT_EQ(fs::file_size(store.movedAsideTo()), 8192u);
  PlayerOf(store, 1);
  EXPECT_EQ(store.AllPlayers().size(), 1u);
}

// A start reads the header and schema only; every page is checked when the last run left its
// log behind (it did not close the file), and a damaged file is then moved aside.
TEST_F(SqliteStoreTest, EveryPageIsCheckedOnOpenOnlyAfterAnUncleanStop) {
  std::string path = File("server.db");
  {
    SqliteStore store(path);
    for (int i = 0; i < 300; ++i) PlayerOf(store, i);
    EXPECT_FALSE(store.checkedAfterUncleanStop());
  }
  ASSERT_FALSE(fs::exists(path + "-wal"));  // closed cleanly
  ASSERT_GT(fs::file_size(path), 4096u * 8);
  {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(4096 + 8);  // the players table's first page, past the header and schema
    file << std::string(2000, '\x5a');
  }
  EXPECT_FALSE(SqliteStore::FullCheck(path).empty());
  {
    SqliteStore store(path);
    EXPECT_EQ(store.movedAsideTo(), "");
    EXPECT_FALSE(store.checkedAfterUncleanStop());
  }
  std::ofstream(path + "-wal").close();  // what a killed run leaves, at its least
  SqliteStore store(path);
  EXPECT_TRUE(store.checkedAfterUncleanStop());
  ASSERT_NE(store.movedAsideTo(), "");
  EXPECT_TRUE(SqliteStore::FullCheck(path).empty());
  EXPECT_FALSE(SqliteStore::FullCheck(store.movedAsideTo()).empty());
}

TEST_F(SqliteStoreTest, ReadOnlyOpeningLeavesADamagedFileAlone) {
  std::string path = File("server.db");
  {
    std::ofstream junk(path, std::ios::binary);
    junk << std::string(8192, 'x');
  }
  // The second argument opens the file read-only. Damage is then an error, and the file is neither
  // moved nor replaced.
  EXPECT_THROW(SqliteStore(path, true), StoreError);
  EXPECT_EQ(fs::file_size(path), 8192u);
}

}  // namespace
}  // namespace Velorin::Server
