/*
 * Checks what the online store keeps in its SQLite file: the device credential, the session, the
 * social login and the outbox of events. Most tests open a store in an inner scope, let it close
 * and open the same path again, so what they read comes from the file and not from memory. The
 * outbox tests follow the order in which rows are offered and who owns them. The rest cover file
 * permissions, a file with an older table and a file that is no database.
 */
#include "platform/backend/online_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <regex>

#include "platform/engine/log.h"
#include "platform/storage/temp_dir.h"

namespace Velorin {
namespace {

using Testing::TempDir;

// Only the permission bits, without the file type, so the result compares directly with an octal
// mode.
unsigned Mode(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 0777;
}

TEST(OnlineStore, FileIsPrivateToItsOwnerAndAnOpenFileIsTightened) {
  TempDir dir;
  const std::string path = dir.File("online.db");
  {
    OnlineStore store(path);
    EXPECT_FALSE(store.inMemory());
    EXPECT_EQ(Mode(path), 0600u);
    ASSERT_TRUE(store.SaveSession({"player-1", "token", 1}));
    // SQLite writes a fresh commit to the -wal file first, so the token lies there too and that
    // file needs the same mode. It is looked at after a save, when it must exist.
    EXPECT_EQ(Mode(path + "-wal"), 0600u);
  }
  // Loosened while no store has it open; opening must tighten a file that already exists, not just
  // create new ones correctly.
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  OnlineStore again(path);
  EXPECT_EQ(Mode(path), 0600u);
}

TEST(OnlineStore, DeviceCredentialIsMadeOnceInTheFormsTheServerTakes) {
  TempDir dir;
  const std::string path = dir.File("online.db");
  DeviceCredential first;
  {
    OnlineStore store(path);
    first = store.Device();
  }
  // The form of a random UUID: the third group starts with the version, 4, and the fourth with one
  // of 8, 9, a or b.
  EXPECT_TRUE(std::regex_match(
      first.id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
      << first.id;
  // 43 characters of URL-safe base64 are what 32 bytes take without padding.
  EXPECT_TRUE(std::regex_match(first.secret, std::regex("[A-Za-z0-9_-]{43}"))) << first.secret;
  OnlineStore again(path);
  EXPECT_EQ(again.Device().id, first.id);
  EXPECT_EQ(again.Device().secret, first.secret);
  EXPECT_NE(OnlineStore().Device().secret, first.secret);
  EXPECT_TRUE(std::regex_match(NewEventId(), std::regex("[0-9a-f]{32}")));
}

TEST(OnlineStore, SessionLoginAndOutboxSurviveReopening) {
  TempDir dir;
  const std::string path = dir.File("online.db");
  {
    OnlineStore store(path);
    ASSERT_TRUE(store.SaveSession({"player-1", "old", 1}));
    // A second save replaces the first session, so after reopening only player-2 is found.
    ASSERT_TRUE(store.SaveSession({"player-2", "token-2", 99}));
    // This opens a second store on the same file while the first is still open, so both
    // connections must be able to write.
    OnlineSocialLoginMemory memory(std::make_shared<OnlineStore>(path));
    ASSERT_TRUE(memory.Save({"http://127.0.0.1:8470/social", "access", "u1", "Alice", 1234}));
    ASSERT_TRUE(store.AddOutboxRow("a", "{\"n\":1}", 10));
    ASSERT_TRUE(store.AddOutboxRow("b", "{\"n\":2}", 11));
    EXPECT_FALSE(store.AddOutboxRow("a", "{}", 12)) << "an event id is kept once";
  }
  OnlineStore store(path);
  auto session = store.Session();
  ASSERT_TRUE(session);
  EXPECT_EQ(session->playerId, "player-2");
  EXPECT_EQ(session->token, "token-2");
  EXPECT_EQ(session->expiresAt, 99);
  auto login = store.SocialLogin();
  ASSERT_TRUE(login);
  EXPECT_EQ(login->accessToken, "access");
  EXPECT_EQ(login->name, "Alice");
  EXPECT_EQ(login->expiresAt, 1234);

  ASSERT_EQ(store.OutboxCount(), 2);
  auto oldest = store.OldestOutboxRow();
  ASSERT_TRUE(oldest);
  EXPECT_EQ(oldest->eventId, "a");
  ASSERT_TRUE(store.PostponeOutboxRow(oldest->seq, 3, 5000));
  EXPECT_EQ(store.OldestOutboxRow()->attempts, 3);
  EXPECT_EQ(store.OldestOutboxRow()->nextAttemptAtMs, 5000);
  ASSERT_TRUE(store.DeleteOutboxRow(oldest->seq));
  EXPECT_EQ(store.OldestOutboxRow()->body, "{\"n\":2}");

  ASSERT_TRUE(store.DropSession());
  EXPECT_FALSE(store.Session());
  ASSERT_TRUE(store.ForgetSocialLogin());
  EXPECT_FALSE(store.SocialLogin());
}

// Each row notes whose it is; an outbox kept before rows did keeps its rows, owned by nobody.
TEST(OnlineStore, ARowWaitingOutABackOffDoesNotHoldTheRowsBehindIt) {
  OnlineStore store(":memory:");
  ASSERT_TRUE(store.AddOutboxRow("first", "{}", 1, "fb-ada"));
  ASSERT_TRUE(store.AddOutboxRow("second", "{}", 2, "fb-ada"));
  ASSERT_TRUE(store.AddOutboxRow("third", "{}", 3, "fb-ada"));
  const std::optional<std::string> ada = std::string("fb-ada");
  EXPECT_EQ(store.NextOutboxRowOf(ada, false)->eventId, "first") << "the oldest goes first";
  const std::int64_t hour = 3'600'000;
  // Times here are plain numbers near the epoch, long past by the clock. The order therefore comes
  // from comparing the rows' times with each other: 0 for a row never postponed, then 1000, then
  // 3,600,000.
  ASSERT_TRUE(store.PostponeOutboxRow(store.NextOutboxRowOf(ada, false)->seq, 12, hour));
  EXPECT_EQ(store.NextOutboxRowOf(ada, false)->eventId, "second") << "the rows behind it go on";
  ASSERT_TRUE(store.PostponeOutboxRow(store.NextOutboxRowOf(ada, false)->seq, 1, 1000));
  EXPECT_EQ(store.NextOutboxRowOf(ada, false)->eventId, "third");
  ASSERT_TRUE(store.PostponeOutboxRow(store.NextOutboxRowOf(ada, false)->seq, 1, 1000));
  EXPECT_EQ(store.NextOutboxRowOf(ada, false)->eventId, "second") << "due sooner, then the older";
}

TEST(OnlineStore, OutboxRowsAreFoundByTheirOwnerAndOlderRowsHaveNone) {
  TempDir dir;
  const std::string path = dir.File("online.db");
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The outbox table as it was without an owner column. Opening the store must add what is
    // missing and keep the row, not treat the file as damaged.
    ASSERT_EQ(
        sqlite3_exec(db,
                     "CREATE TABLE outbox (seq INTEGER PRIMARY KEY, event_id TEXT UNIQUE NOT NULL,"
                     " body TEXT NOT NULL, created_at INTEGER NOT NULL, attempts INTEGER NOT NULL DEFAULT 0,"
                     " next_attempt_at INTEGER NOT NULL DEFAULT 0);"
                     "INSERT INTO outbox (event_id, body, created_at) VALUES ('old', '{}', 1)",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
  }
  OnlineStore store(path);
  ASSERT_FALSE(store.inMemory());
  ASSERT_TRUE(store.AddOutboxRow("ada", "{}", 2, "fb-ada"));
  ASSERT_TRUE(store.AddOutboxRow("bob", "{}", 3, "fb-bob"));
  EXPECT_EQ(store.OldestOutboxRow()->owner, "");
  EXPECT_EQ(store.NextOutboxRowOf(std::string("fb-bob"), false)->eventId, "bob");
  // With true, rows without an owner are offered as well, and the old one comes first by age. With
  // no owner given, those are the only rows that can match.
  EXPECT_EQ(store.NextOutboxRowOf(std::string("fb-bob"), true)->eventId, "old");
  EXPECT_EQ(store.NextOutboxRowOf(std::nullopt, true)->eventId, "old");
  EXPECT_FALSE(store.NextOutboxRowOf(std::nullopt, false));
  EXPECT_FALSE(store.NextOutboxRowOf(std::string("fb-cy"), false));
}

TEST(OnlineStore, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
  TempDir dir;
  const std::string path = dir.File("online.db");
  // 4096 bytes of x carry no SQLite header, so opening the file as a database fails.
  Testing::WriteBytes(path, std::string(4096, 'x'));
  LogCapture log;
  OnlineStore store(path);
  EXPECT_FALSE(store.inMemory());
  EXPECT_TRUE(store.AddOutboxRow("a", "{}", 1));
  EXPECT_TRUE(log.ContainsPrefix(LogLevel::Error, "Online store: could not open " + path));
  int aside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    if (entry.path().filename().string().starts_with("online.db.corrupt-")) {
      ++aside;
      // The damaged bytes are moved, not rewritten, so they can still be examined.
      EXPECT_EQ(Testing::ReadBytes(entry.path()), std::string(4096, 'x'));
    }
  }
  EXPECT_EQ(aside, 1);
  EXPECT_EQ(Mode(path), 0600u);
}

}  // namespace
}  // namespace Velorin
