/*
 * Runs the command-line tools inside the test process against a SQLite file in a temporary folder,
 * and compares exit status and printed text with what is expected. Tool hands RunTool two
 * temporary files as its output and error streams, and ReadBack turns them into strings. The
 * database file is what the tools and the tests share: a test fills it through SqliteStore or the
 * seed tool, then looks at it through another tool or a newly opened store. Status 0 stands for
 * success, 1 for a failed check or a missing database, 2 for wrong usage.
 */
#include "tools.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "sqlite_store.h"
#include "tokens.h"

namespace Velorin::Server {
namespace {

namespace fs = std::filesystem;

struct ToolRun {
  int status = 0;
  std::string out;
  std::string err;
};

// The tool leaves the position at the end of what it wrote, so the file is rewound first. Closing
// it also deletes it, since it came from tmpfile, so the handle must not be used afterwards.
std::string ReadBack(std::FILE* file) {
  std::rewind(file);
  std::string text;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, file)) text.append(buffer, n);
  std::fclose(file);
  return text;
}

// Both streams are captured even where a test reads one of them, so that a failed status can be
// reported together with the error text.
ToolRun Tool(const std::string& tool, std::vector<std::string> args) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  ToolRun run;
  run.status = RunTool(tool, args, out, err);
  run.out = ReadBack(out);
  run.err = ReadBack(err);
  return run;
}

// The random suffix keeps the folders of parallel runs apart. SetUp names the database but does
// not create it, so a test starts with no file at that path.
class ToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("velorin-tools-" + NewRandomHex(6));
    fs::create_directories(folder_);
    db_ = (folder_ / "server.db").string();
  }
  // Removing the whole folder also takes the files SQLite may keep beside the database.
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
  std::string db_;
};

TEST_F(ToolsTest, InspectPrintsOneTabSeparatedLineARecordAfterAHeader) {
  std::string playerId;
  {
    // The block closes this store before a tool opens the same file.
    SqliteStore store(db_);
    playerId = store.AuthenticateDevice(SeedDeviceId(1), Sha256("s"), "Anonymous", 0).player.id;
    // The login above named the player Anonymous. Connecting the identity replaces that with the
    // provider's name, which is why Ada is expected in the output below.
    store.ConnectIdentity(playerId, ProviderUser{"fb1", "Ada"}, true, 0);
    store.SubmitScore({playerId, std::string(32, 'a'), "ECG", 12, 12}, 5);
  }
  ToolRun players = Tool("inspect", {"players", "--db", db_});
  EXPECT_EQ(players.status, 0) << players.err;
  EXPECT_EQ(players.out, "id\tdisplayName\texternalIds\n" + playerId + "\tAda\tFB:fb1\n");
  ToolRun board = Tool("inspect", {"board", "CategoryLeaderboard.category.ECG", "--db", db_});
  EXPECT_EQ(board.out, "rank\tuserName\tscore\n1\tAda\t12\n");
  ToolRun events = Tool("inspect", {"events", "--db", db_});
  EXPECT_EQ(events.out,
            "playerId\teventId\tcategory\tscore\n" + playerId + "\t" + std::string(32, 'a') + "\tECG\t12\n");
}

TEST_F(ToolsTest, SeedMakesPlayersThatCanSignInAndProviderBefriends) {
  ToolRun seed = Tool("seed", {"--players", "20", "--db", db_});
  ASSERT_EQ(seed.status, 0) << seed.err;
  ToolRun befriend = Tool("provider", {"befriend", "Ada", "Bob", "--db", db_});
  ASSERT_EQ(befriend.status, 0) << befriend.err;
  ToolRun withSeeded = Tool("provider", {"befriend", "Ada", "Player 3", "--db", db_});
  ASSERT_EQ(withSeeded.status, 0) << withSeeded.err;

  SqliteStore store(db_);
  // Still the 20 that were asked for: befriending Ada and Bob adds no players.
  EXPECT_EQ(store.AllPlayers().size(), 20u);
  EXPECT_EQ(store.AllEvents().size(), 20u);
  // AuthenticateDevice makes a player for a device it does not know, so Ok alone would prove
  // little. With newPlayer false as well, the seeded id and secret must have matched a stored
  // player.
  DeviceLogin login = store.AuthenticateDevice(SeedDeviceId(3), Sha256(SeedDeviceSecret(3)), "Anonymous", 0);
  EXPECT_EQ(login.outcome, DeviceLogin::Outcome::Ok);
  EXPECT_FALSE(login.newPlayer);
  // The limit of 100 lies well above 20, so the size counts the players on the board and not the
  // limit.
  EXPECT_EQ(store.Top("quizRankingsTotal", 100).size(), 20u);
  // The seeded identity is the provider's user of that name: befriending it by name reaches the
  // seeded player.
  ProviderUser seeded = store.ProviderUserByName("Player 3", false);
  // Must hold before the loop: an empty id would also equal the facebookId of a player that has
  // none.
  ASSERT_FALSE(seeded.id.empty());
  bool linked = false;
  for (const PlayerRecord& p : store.AllPlayers()) linked = linked || p.facebookId == seeded.id;
  EXPECT_TRUE(linked);
}

TEST_F(ToolsTest, CheckReadsEveryPageAndSaysWhatItFound) {
  EXPECT_EQ(Tool("seed", {"--players", "300", "--db", db_}).status, 0);
  ToolRun sound = Tool("check", {"--db", db_});
  EXPECT_EQ(sound.status, 0);
  EXPECT_EQ(sound.out, db_ + ": ok\n");
  // The players table's first page, past the header and schema a start reads.
  {
    std::FILE* file = std::fopen(db_.c_str(), "r+b");
    ASSERT_NE(file, nullptr);
    // With pages of 4096 bytes the write covers offsets 4104 to 7103, which lies wholly in the
    // second page. The mode "r+b" overwrites in place and keeps the file's length.
    std::fseek(file, 4096 + 8, SEEK_SET);
    std::fwrite(std::string(3000, '\x5a').data(), 1, 3000, file);
    std::fclose(file);
  }
  ToolRun damaged = Tool("check", {"--db", db_});
  EXPECT_EQ(damaged.status, 1);
  EXPECT_NE(damaged.out.find(db_ + ": "), std::string::npos);
  EXPECT_EQ(damaged.out.find(": ok"), std::string::npos);
  EXPECT_EQ(Tool("check", {"--db", (folder_ / "missing.db").string()}).status, 1);
  // SQLite creates a missing file by default when it opens one, so a check that merely opened the
  // path would leave an empty database here.
  EXPECT_FALSE(fs::exists(folder_ / "missing.db"));
  EXPECT_FALSE(fs::exists(db_ + "-wal"));  // no log left behind to read as an unclean stop
}

TEST_F(ToolsTest, UsageErrorsAndHelp) {
  // Each row is wrong in its arguments alone, because the loop adds a usable --db to it. Ada and
  // ada count as one name, so that row would befriend a user with itself.
  const std::pair<const char*, std::vector<std::string>> usageErrors[] = {
      {"inspect", {"nothing"}},
      {"inspect", {"board"}},
      {"inspect", {"board", "notABoard"}},
      {"seed", {}},
      {"seed", {"--players", "0"}},
      {"provider", {"befriend", "Ada"}},
      {"provider", {"befriend", "Ada", "ada"}},
      {"inspect", {"players", "--bogus"}},
      {"check", {"extra"}},
  };
  for (const auto& [tool, args] : usageErrors) {
    std::vector<std::string> withDb = args;
    withDb.insert(withDb.end(), {"--db", db_});
    EXPECT_EQ(Tool(tool, withDb).status, 2) << tool << " " << (args.empty() ? "" : args[0]);
  }
  for (const char* tool : {"seed", "inspect", "provider", "check"}) {
    // Help needs no --db and is printed to the output stream, not the error stream.
    ToolRun help = Tool(tool, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: velorin-server"), std::string::npos);
  }
  // Inspecting changes nothing, not even by creating the file.
  EXPECT_EQ(Tool("inspect", {"players", "--db", (folder_ / "missing.db").string()}).status, 1);
  EXPECT_FALSE(fs::exists(folder_ / "missing.db"));
}

}  // namespace
}  // namespace Velorin::Server
