// The rules every store keeps, run against each one: SQLite always, PostgreSQL when
// VELORIN_TEST_POSTGRES names a server to make throwaway databases on (scripts/test starts one).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "postgres_store.h"
#include "sqlite_store.h"
#include "throwaway_postgres.h"
#include "tokens.h"

namespace Velorin::Server {
namespace {

namespace fs = std::filesystem;

// A place for one test's data: opens the store on it as often as asked and runs raw SQL on it
// the way an operator would, for states no request can reach.
class StoreHome {
 public:
  // The fixture deletes homes through this base class, and the derived destructors remove the
  // folder or the database.
  virtual ~StoreHome() = default;
  // Each call makes a new store on the same data, which is how tests imitate a restart.
  virtual std::unique_ptr<Store> Open() = 0;
  // A store may hold ranks in memory, so the caller closes it before changing rows here and opens
  // it again afterwards.
  virtual void Raw(const char* sql) = 0;
};

class SqliteHome : public StoreHome {
 public:
  SqliteHome() : folder_(fs::temp_directory_path() / ("velorin-contract-" + NewRandomHex(6))) {
    fs::create_directories(folder_);
  }
  ~SqliteHome() override { fs::remove_all(folder_); }
  std::unique_ptr<Store> Open() override {
    // The path is the same on every call, so a later store finds what an earlier one wrote.
    return std::make_unique<SqliteStore>((folder_ / "s.db").string());
  }
  void Raw(const char* sql) override {
    sqlite3* db = nullptr;
    sqlite3_open((folder_ / "s.db").c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }

 private:
  fs::path folder_;
};

class PostgresHome : public StoreHome {
 public:
  explicit PostgresHome(std::string server) : database_(std::move(server), "velorin_t_") {}
  std::unique_ptr<Store> Open() override { return std::make_unique<PostgresStore>(database_.Connection()); }
  void Raw(const char* sql) override { database_.Run(sql); }

 private:
  Testing::ThrowawayDatabase database_;
};

class StoreContract : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "sqlite") {
      home_ = std::make_unique<SqliteHome>();
    } else {
      auto server = Testing::TestPostgresServer();
      if (!server) GTEST_SKIP() << Testing::kNoTestPostgres;
      home_ = std::make_unique<PostgresHome>(*server);
    }
    store_ = home_->Open();
  }
  void TearDown() override { store_.reset(); }

  std::string PlayerOf(int device) {
    char id[40];
    std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", device);
    return store_->AuthenticateDevice(id, Sha256("secret"), "Anonymous", 1000).player.id;
  }

  std::unique_ptr<StoreHome> home_;
  std::unique_ptr<Store> store_;
};

TEST_P(StoreContract, DevicesSessionsAndTheFiveLiveSessions) {
  const std::string device = "00000000-0000-4000-8000-000000000001";
  DeviceLogin first = store_->AuthenticateDevice(device, Sha256("a"), "Anonymous", 1);
  EXPECT_TRUE(first.newPlayer);
  // A known device with another secret is turned away, and the login after it shows that the
  // stored secret was not changed.
  EXPECT_EQ(store_->AuthenticateDevice(device, Sha256("b"), "Anonymous", 2).outcome,
            DeviceLogin::Outcome::WrongSecret);
  DeviceLogin again = store_->AuthenticateDevice(device, Sha256("a"), "Other", 3);
  EXPECT_FALSE(again.newPlayer);
  EXPECT_EQ(again.player.id, first.player.id);
  // The name passed at sign-in is used only when the player is created, so Other has no effect.
  EXPECT_EQ(again.player.displayName, "Anonymous");
  // Six sessions, t0 to t5, with a limit of five: the sixth pushes out the oldest, t0, long before
  // its expiry at 1000.
  for (int i = 0; i < 6; ++i)
    store_->AddSession(Sha256("t" + std::to_string(i)), first.player.id, 10 + i, 1000, 5);
  EXPECT_FALSE(store_->SessionPlayer(Sha256("t0"), 20));
  EXPECT_EQ(store_->SessionPlayer(Sha256("t5"), 20), first.player.id);
  EXPECT_FALSE(store_->SessionPlayer(Sha256("t5"), 1000));  // expired
}

TEST_P(StoreContract, EventsCountOnceAndStayAfterReopening) {
  std::string player = PlayerOf(1);
  EXPECT_TRUE(store_->SubmitScore({player, std::string(32, 'a'), "ECG", 70, 70}, 2000));
  // The repeated id decides, not the contents: the 90 is ignored though it beats the 70.
  EXPECT_FALSE(store_->SubmitScore({player, std::string(32, 'a'), "ECG", 90, 90}, 2001));
  EXPECT_TRUE(store_->SubmitScore({player, std::string(32, 'b'), "ECG", 50, 50}, 2002));
  // The new store is opened before the assignment destroys the old one, so for a moment both are
  // open on the same data.
  store_ = home_->Open();
  ASSERT_EQ(store_->AllEvents().size(), 2u);
  // The category board keeps the best single score, 70 of 70 and 50, while the total adds them up
  // to 120.
  EXPECT_EQ(store_->OwnLine("CategoryLeaderboard.category.ECG", player)->score, 70);
  EXPECT_EQ(store_->OwnLine("quizRankingsTotal", player)->score, 120);
}

TEST_P(StoreContract, EventsFromManyThreadsCountOnceEach) {
  std::string player = PlayerOf(1);
  constexpr int kThreads = 8;
  constexpr int kEvents = 25;
  std::atomic<int> counted{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int e = 0; e < kEvents; ++e) {
        char id[40];
        std::snprintf(id, sizeof id, "%016x%016x", t / 2, e);  // each id sent by two threads
        if (store_->SubmitScore({player, id, "ECG", 1, 1}, 1000 + e)) ++counted;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // 200 events are sent with 100 different ids, so 100 calls return true and the total is 100.
  EXPECT_EQ(counted.load(), kThreads / 2 * kEvents);
  EXPECT_EQ(store_->OwnLine("quizRankingsTotal", player)->score, kThreads / 2 * kEvents);
}

// 64 events for 64 new categories at once under a bound of 3: the check and the insert are one
// step, so exactly three boards are made and the other events change nothing.
TEST_P(StoreContract, TheBoardBoundHoldsUnderConcurrency) {
  std::string player = PlayerOf(1);
  constexpr int kThreads = 64;
  std::atomic<int> refused{0};
  std::atomic<int> counted{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      while (!go) std::this_thread::yield();
      char id[40];
      std::snprintf(id, sizeof id, "%032x", t);
      try {
        if (store_->SubmitScore({player, id, "C" + std::to_string(t), 5, 5, 3}, 1000)) ++counted;
      } catch (const BoardLimitReached&) {
        ++refused;
      }
    });
  }
  go = true;
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(counted.load(), 3);
  EXPECT_EQ(refused.load(), kThreads - 3);
  EXPECT_EQ(store_->BoardCount(), 4);  // three categories and the total
  EXPECT_EQ(store_->AllEvents().size(), 3u);
  EXPECT_EQ(store_->OwnLine("quizRankingsTotal", player)->score, 15);
  // A board that exists still takes events at the bound.
  std::string existing;
  for (int t = 0; t < kThreads && existing.empty(); ++t) {
    if (store_->BoardExists("CategoryLeaderboard.category.C" + std::to_string(t)))
      existing = "C" + std::to_string(t);
  }
  EXPECT_TRUE(store_->SubmitScore({player, std::string(32, 'f'), existing, 9, 9, 3}, 2000));
}

TEST_P(StoreContract, OwnRanksMatchTheListAfterEveryEvent) {
  std::vector<std::string> players;
  for (int i = 0; i < 8; ++i) players.push_back(PlayerOf(i));
  std::uint32_t random = 777;
  auto next = [&random] { return random = random * 1103515245u + 12345u, (random >> 8) % 1000; };
  for (int e = 0; e < 60; ++e) {
    char id[40];
    // The last five of the 60 events reuse the ids 0 to 4 and must change nothing.
    std::snprintf(id, sizeof id, "%032x", e % 55);
    // Only 0, 10 or 20, and four events share each time below, so ranks are checked under many
    // ties.
    int score = static_cast<int>(next() % 3) * 10;
    store_->SubmitScore({players[next() % players.size()], id, "ECG", score, score}, 1000 + e / 4);
    if (e % 5 != 0) continue;
    for (const char* board : {"quizRankingsTotal", "CategoryLeaderboard.category.ECG"}) {
      for (const BoardLine& line : store_->Top(board, 100)) {
        EXPECT_EQ(store_->OwnLine(board, line.player.id)->rank, line.rank) << board << " after " << e;
      }
    }
  }
}

// Around a player: the lines ranked rank-count ... rank+count of the list, cut at both ends of
// the board, through runs of equal scores (some reached at the same moment, so only the player
// id tells them apart) and past the player's own run of ties.
TEST_P(StoreContract, AroundAPlayerIsTheListsSliceAtTheEndsAndThroughTies) {
  const std::string board = "CategoryLeaderboard.category.ECG";
  // (score, when): three lines of 50 at one moment, two more of 50 later, ties at 20 and a last.
  const std::pair<int, int> lines[] = {{90, 1}, {50, 2}, {50, 2}, {50, 2}, {50, 3},
                                       {50, 4}, {70, 5}, {20, 6}, {20, 6}, {10, 7}};
  std::vector<std::string> players;
  for (std::size_t i = 0; i < std::size(lines); ++i) {
    players.push_back(PlayerOf(static_cast<int>(i)));
    store_->SubmitScore({players.back(), std::string(32, 'a'), "ECG", lines[i].first, lines[i].first},
                        1000 + lines[i].second);
  }
  std::vector<BoardLine> list = store_->Top(board, 100);
  ASSERT_EQ(list.size(), std::size(lines));
  for (const std::string& player : players) {
    std::int64_t rank = store_->OwnLine(board, player)->rank;
    for (int count : {1, 2, 4, 12}) {
      std::vector<BoardLine> around = store_->AroundPlayer(board, player, count);
      std::int64_t first = std::max<std::int64_t>(1, rank - count);
      std::int64_t last = std::min<std::int64_t>(static_cast<std::int64_t>(list.size()), rank + count);
      ASSERT_EQ(around.size(), static_cast<std::size_t>(last - first + 1))
          << "rank " << rank << " count " << count;
      for (std::size_t i = 0; i < around.size(); ++i) {
        const BoardLine& want = list[static_cast<std::size_t>(first - 1) + i];
        EXPECT_EQ(around[i].rank, want.rank) << "rank " << rank << " count " << count;
        EXPECT_EQ(around[i].player.id, want.player.id) << "rank " << rank << " count " << count;
        EXPECT_EQ(around[i].player.displayName, want.player.displayName);
        EXPECT_EQ(around[i].score, want.score);
        EXPECT_EQ(around[i].updatedAt, want.updatedAt);
      }
    }
  }
  EXPECT_TRUE(store_->AroundPlayer(board, PlayerOf(99), 5).empty());  // a player without a line
  EXPECT_TRUE(store_->AroundPlayer("CategoryLeaderboard.category.Thorax", players[0], 5).empty());
}

// A board's version stays while nothing its top lines show changes, and moves with a score that
// changes a line and with an identity transaction (a name may have changed), so a top answer
// kept under it is never stale.
TEST_P(StoreContract, ABoardsVersionMovesWithWhatItsTopShows) {
  const std::string total = "quizRankingsTotal";
  std::string player = PlayerOf(1);
  store_->SubmitScore({player, std::string(32, '1'), "ECG", 10, 10}, 2000);
  store_->Top(total, 100);
  auto first = store_->VersionOf(total);
  ASSERT_TRUE(first);
  EXPECT_EQ(store_->VersionOf(total), first);
  EXPECT_FALSE(store_->SubmitScore({player, std::string(32, '1'), "ECG", 10, 10}, 2001));  // a repeat
  EXPECT_EQ(store_->VersionOf(total), first);
  store_->SubmitScore({player, std::string(32, '2'), "ECG", 5, 5}, 2002);
  auto second = store_->VersionOf(total);
  EXPECT_NE(second, first);
  store_->ConnectIdentity(player, store_->ProviderUserByName("Ada", true), true, 2003);
  EXPECT_NE(store_->VersionOf(total), second);
  EXPECT_EQ(store_->Top(total, 1).at(0).player.displayName, "Ada");
}

TEST_P(StoreContract, TheTotalSaturates) {
  std::string player = PlayerOf(1);
  store_->SubmitScore({player, std::string(32, '1'), "ECG", 1, 1}, 2000);
  // The store has to be closed before the raw update, so that the one opened next reads the
  // changed score.
  store_.reset();
  home_->Raw("UPDATE scores SET score = 2147483000 WHERE board = 'quizRankingsTotal'");
  store_ = home_->Open();
  store_->SubmitScore({player, std::string(32, '2'), "ECG", 3000, 3000}, 3000);
  store_->SubmitScore({player, std::string(32, '3'), "ECG", 3000, 3000}, 4000);
  auto line = store_->OwnLine("quizRankingsTotal", player);
  EXPECT_EQ(line->score, 2147483647);
  // The third event adds nothing to a full total, so the line keeps the time of the second.
  EXPECT_EQ(line->updatedAt, 3000);
}

TEST_P(StoreContract, IdentitiesFriendsAndDeviceCodes) {
  std::string anonymous = PlayerOf(1);
  std::string other = PlayerOf(2);
  ProviderUser ada = store_->ProviderUserByName("Ada", true);
  EXPECT_EQ(store_->ProviderUserByName("ADA", false).id, ada.id);  // names ignore case
  ProviderUser bob = store_->ProviderUserByName("Bob", true);
  EXPECT_EQ(store_->ConnectIdentity(other, ada, true, 5).player.id, other);
  IdentityLink moved = store_->ConnectIdentity(anonymous, ada, true, 6);
  EXPECT_EQ(moved.player.id, other);  // the anonymous account follows the identity
  EXPECT_EQ(store_->ConnectIdentity(other, bob, true, 7).outcome, IdentityLink::Outcome::InUse);
  IdentityLink fresh = store_->ConnectIdentity(std::nullopt, bob, true, 8);
  EXPECT_TRUE(fresh.newPlayer);
  store_->Befriend(ada.id, bob.id);
  auto friends = store_->Friends(other);
  ASSERT_EQ(friends.size(), 1u);
  EXPECT_EQ(friends[0].id, fresh.player.id);

  DeviceCode code;
  code.userCode = "BCDF-GHJK";
  code.expiresAt = 100;
  store_->AddDeviceCode(Sha256("dc"), code);
  EXPECT_FALSE(store_->UserCodePending("BCDF-GHJB", 99));   // unknown
  EXPECT_FALSE(store_->UserCodePending("BCDF-GHJK", 100));  // expired
  EXPECT_TRUE(store_->UserCodePending("BCDF-GHJK", 99));
  EXPECT_FALSE(store_->DecideUserCode("BCDF-GHJK", true, ada.id, 100));  // expired
  EXPECT_TRUE(store_->DecideUserCode("BCDF-GHJK", true, ada.id, 99));
  EXPECT_FALSE(store_->UserCodePending("BCDF-GHJK", 99));            // decided
  EXPECT_FALSE(store_->DecideUserCode("BCDF-GHJK", false, "", 99));  // decided once
  EXPECT_TRUE(store_->RedeemDeviceCode(Sha256("dc")));
  EXPECT_FALSE(store_->RedeemDeviceCode(Sha256("dc")));  // redeemed once
}

// A device whose player has an identity connects another: the device (its credential and its
// sessions) moves to that identity's player, made when new; the first player keeps its other
// devices. A session made before sessions named their device moves alone.
TEST_P(StoreContract, AnotherIdentityMovesTheDeviceNotThePlayer) {
  const std::string phone = "00000000-0000-4000-8000-000000000001";
  const std::string tablet = "00000000-0000-4000-8000-000000000002";
  std::string ada = store_->AuthenticateDevice(phone, Sha256("p"), "Anonymous", 1).player.id;
  std::string adaTablet = store_->AuthenticateDevice(tablet, Sha256("t"), "Anonymous", 1).player.id;
  store_->AddSession(Sha256("phone1"), ada, 2, 1000, 5, phone);
  store_->AddSession(Sha256("phone2"), ada, 3, 1000, 5, phone);
  store_->AddSession(Sha256("tablet"), adaTablet, 2, 1000, 5, tablet);
  ProviderUser adaUser = store_->ProviderUserByName("Ada", true);
  ProviderUser bobUser = store_->ProviderUserByName("Bob", true);
  store_->ConnectIdentity(ada, adaUser, true, 4, Sha256("phone1"));
  EXPECT_EQ(store_->ConnectIdentity(adaTablet, adaUser, true, 4, Sha256("tablet")).player.id, ada);

  IdentityLink bob = store_->ConnectIdentity(ada, bobUser, true, 5, Sha256("phone1"));
  EXPECT_EQ(bob.outcome, IdentityLink::Outcome::Linked);
  EXPECT_TRUE(bob.newPlayer);
  EXPECT_NE(bob.player.id, ada);
  EXPECT_EQ(bob.player.displayName, "Bob");
  EXPECT_EQ(bob.player.facebookId, bobUser.id);
  EXPECT_EQ(store_->SessionPlayer(Sha256("phone1"), 6), bob.player.id);
  EXPECT_EQ(store_->SessionPlayer(Sha256("phone2"), 6), bob.player.id);
  EXPECT_EQ(store_->SessionPlayer(Sha256("tablet"), 6), ada);
  EXPECT_EQ(store_->AuthenticateDevice(phone, Sha256("p"), "Anonymous", 6).player.id, bob.player.id);
  EXPECT_EQ(store_->AuthenticateDevice(tablet, Sha256("t"), "Anonymous", 6).player.id, ada);
  auto adaRecord = store_->Player(ada);
  EXPECT_EQ(adaRecord->displayName, "Ada");
  EXPECT_EQ(adaRecord->facebookId, adaUser.id);

  store_->AddSession(Sha256("old"), ada, 7, 1000, 5);  // no device named
  EXPECT_EQ(store_->ConnectIdentity(ada, bobUser, true, 8, Sha256("old")).player.id, bob.player.id);
  EXPECT_EQ(store_->SessionPlayer(Sha256("old"), 9), bob.player.id);
  EXPECT_EQ(store_->SessionPlayer(Sha256("tablet"), 9), ada);
}

// Several processes share a PostgreSQL database: each one's own ranks take in what the others
// committed, at its next own-rank read, and still equal the list's.
TEST(PostgresRanks, AnotherProcessSeesCommittedEventsAtItsNextRead) {
  auto server = Testing::TestPostgresServer();
  if (!server) GTEST_SKIP() << Testing::kNoTestPostgres;
  PostgresHome home(*server);
  auto writer = home.Open();
  auto reader = home.Open();
  std::vector<std::string> players;
  for (int i = 0; i < 6; ++i) {
    char id[40];
    std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", i);
    players.push_back(writer->AuthenticateDevice(id, Sha256("secret"), "Anonymous", 1000).player.id);
  }
  writer->SubmitScore({players[0], std::string(32, 'a'), "ECG", 50, 50}, 2000);
  EXPECT_EQ(reader->OwnLine("quizRankingsTotal", players[0])->rank, 1);  // loads the board
  for (int e = 0; e < 12; ++e) {
    char id[40];
    std::snprintf(id, sizeof id, "%032x", e);
    // Alternate writers, so each store's index takes in the other's events.
    GameStore& by = e % 2 ? *reader : *writer;
    by.SubmitScore({players[e % players.size()], id, "ECG", (e * 37) % 100, (e * 37) % 100}, 3000 + e);
    for (GameStore* store : {writer.get(), reader.get()}) {
      for (const BoardLine& line : store->Top("quizRankingsTotal", 100)) {
        EXPECT_EQ(store->OwnLine("quizRankingsTotal", line.player.id)->rank, line.rank) << "after " << e;
      }
    }
  }
  // An index rebuilt at start agrees with the one kept current.
  auto restarted = home.Open();
  static_cast<PostgresStore&>(*restarted).LoadRankIndexes();
  for (const BoardLine& line : writer->Top("quizRankingsTotal", 100)) {
    EXPECT_EQ(restarted->OwnLine("quizRankingsTotal", line.player.id)->rank, line.rank);
  }
}

// A board's version is read from the database again after a write of the process's own, and
// otherwise once it is older than the bound: another process's committed score or name shows
// in the version, and so in the top answer kept under it, within that bound.
TEST(PostgresVersions, AnotherProcessesChangeShowsWithinTheBound) {
  auto server = Testing::TestPostgresServer();
  if (!server) GTEST_SKIP() << Testing::kNoTestPostgres;
  PostgresHome home(*server);
  auto writer = home.Open();
  auto reader = home.Open();
  const std::string total = "quizRankingsTotal";
  std::string player =
      writer->AuthenticateDevice("00000000-0000-4000-8000-000000000001", Sha256("s"), "Anonymous", 1)
          .player.id;
  writer->SubmitScore({player, std::string(32, '1'), "ECG", 10, 10}, 2000);
  auto first = reader->VersionOf(total);
  EXPECT_EQ(writer->VersionOf(total), first);
  auto settle = [] {
    std::this_thread::sleep_for(PostgresStore::kVersionReuse + std::chrono::milliseconds(5));
  };

  writer->SubmitScore({player, std::string(32, '2'), "ECG", 5, 5}, 2001);
  EXPECT_NE(writer->VersionOf(total), first);  // the writer's own at once
  settle();
  auto second = reader->VersionOf(total);
  EXPECT_NE(second, first);
  EXPECT_EQ(second, writer->VersionOf(total));

  writer->ConnectIdentity(player, writer->ProviderUserByName("Ada", true), true, 2002);
  settle();
  EXPECT_NE(reader->VersionOf(total), second);
  EXPECT_EQ(reader->Top(total, 1).at(0).player.displayName, "Ada");
}

// The last argument puts the store's name into the test name instead of a number. gtest allows
// only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Stores, StoreContract, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace Velorin::Server
