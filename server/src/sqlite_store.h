#pragma once
// The embedded store: one SQLite file in WAL mode with synchronous=FULL, so an event answered
// 200 survives a power cut. The schema is numbered by PRAGMA user_version and each migration
// runs in its own transaction. A file that is not a database, or fails its integrity check, is
// moved aside under a new name (never deleted) and a fresh one takes its place. Every statement
// is prepared once with bound parameters; no SQL text is ever built from input.
//
// Two connections to a file: one writes, behind its own mutex, and one reads, behind another, so
// a read never waits for a commit's sync of the log (WAL lets a reader go on while the writer
// commits; a read sees what was committed when it began). A store in memory has one connection
// for both. Score events are committed in groups: events that arrive while a commit is syncing
// wait and go into the next transaction together, so one sync of the log serves many answers,
// and each answer still waits for the sync of its own event.
//
// Opening checks what a crash can have left: the file must read as a database, and when the
// log of a previous run is still there (the last run did not close the file) the whole file is
// checked before anything writes to it. `FullCheck` checks every page on request.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "group_commit.h"
#include "store.h"

struct sqlite3;

namespace Velorin::Server {

class SqliteStore final : public Store {
 public:
  static constexpr const char* kMemory = ":memory:";
  static constexpr int kSchemaVersion = 2;

  // Opens (or creates) the file; `readOnly` opens it for the inspect tools, which change
  // nothing, not even a damaged file. Throws StoreError when the file cannot be used.
  explicit SqliteStore(const std::string& path, bool readOnly = false);
  ~SqliteStore() override;

  // Without a sync per commit a seed of 100,000 players takes seconds instead of minutes.
  void SyncEachCommit(bool on) override;

  // Where a damaged file was moved, or empty when it was not.
  const std::string& movedAsideTo() const { return movedAsideTo_; }
  // Whether opening found the log of a run that did not close the file, and so checked it all.
  bool checkedAfterUncleanStop() const { return checkedAfterUncleanStop_; }

  // PRAGMA integrity_check over the whole file: empty when it is sound, otherwise what it found
  // (at most `maxProblems` lines).
  static std::vector<std::string> FullCheck(const std::string& path, int maxProblems = 20);

  DeviceLogin AuthenticateDevice(const std::string& deviceId, const Sha256Digest& secretHash,
                                 const std::string& displayName, std::int64_t now) override;
  void AddSession(const Sha256Digest& tokenHash, const std::string& playerId, std::int64_t now,
                  std::int64_t expiresAt, int maxLive, const std::string& deviceId = {}) override;
  std::optional<std::string> SessionPlayer(const Sha256Digest& tokenHash, std::int64_t now) override;
  std::optional<PlayerRecord> Player(const std::string& playerId) override;
  void InIdentityTransaction(const std::function<void(IdentitySteps&)>& run) override;
  std::vector<PlayerRecord> Friends(const std::string& playerId) override;
  bool SubmitScore(const ScoreEvent& event, std::int64_t now) override;
  std::vector<BoardLine> Top(const std::string& board, int count) override;
  std::optional<BoardVersion> VersionOf(const std::string& board) override;
  std::vector<BoardLine> FriendsTop(const std::string& board, const std::string& playerId,
                                    int count) override;
  std::optional<BoardLine> OwnLine(const std::string& board, const std::string& playerId) override;
  std::vector<BoardLine> AroundPlayer(const std::string& board, const std::string& playerId,
                                      int count) override;
  EventCommits CommittedEvents() const override { return {events_.events(), events_.groups()}; }
  int BoardCount() override;
  bool BoardExists(const std::string& board) override;
  std::vector<PlayerRecord> AllPlayers() override;
  std::vector<EventRecord> AllEvents() override;
  ProviderUser ProviderUserByName(const std::string& name, bool create) override;
  std::optional<ProviderUser> ProviderUserById(const std::string& id) override;
  void Befriend(const std::string& providerIdA, const std::string& providerIdB) override;
  void AddProviderToken(const Sha256Digest& tokenHash, const std::string& providerUserId,
                        const std::string& scope, std::int64_t expiresAt) override;
  std::optional<ProviderUser> ProviderTokenUser(const Sha256Digest& tokenHash, std::int64_t now) override;
  void RevokeProviderToken(const Sha256Digest& tokenHash) override;
  void AddDeviceCode(const Sha256Digest& deviceCodeHash, const DeviceCode& code) override;
  std::optional<DeviceCode> DeviceCodeByHash(const Sha256Digest& deviceCodeHash) override;
  void RecordPoll(const Sha256Digest& deviceCodeHash, std::int64_t now,
                  std::int64_t intervalSeconds) override;
  bool UserCodePending(const std::string& userCode, std::int64_t now) override;
  bool DecideUserCode(const std::string& userCode, bool approve, const std::string& providerUserId,
                      std::int64_t now) override;
  bool RedeemDeviceCode(const Sha256Digest& deviceCodeHash) override;

 private:
  struct Statements;
  struct RankIndex;
  struct RankChange;
  struct Reading;

  static void Migrate(sqlite3* db);
  std::optional<BoardLine> OwnLineLocked(const std::string& board, const std::string& playerId);
  // Applies one event inside the open transaction, noting how loaded rank indexes must change
  // once it commits; false for a repeat.
  bool ApplyEventLocked(GroupCommit::Item& item, std::vector<RankChange>& changes);
  void NoteChangeLocked(const std::string& board, const std::string& playerId,
                        const std::optional<BoardLine>& before, std::vector<RankChange>& changes);
  RankIndex& RankIndexLocked(const std::string& board);
  // Loads the board's rank index when it is not yet loaded; takes the writer's mutex to do so,
  // so it must be called with no mutex of this store held.
  void EnsureRankIndex(const std::string& board);
  // The lines ranked first ... first+count-1 from the rank index, names and social ids from the
  // cache (read on the reading connection when missing); `lock` holds ranksMutex_.
  std::vector<BoardLine> LinesFromIndex(const std::string& board, std::int64_t first, int count,
                                        Statements& reading, std::unique_lock<std::mutex>& lock);
  Reading Read();

  // The writer: every write, and loading a rank index.
  std::mutex mutex_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> s_;
  // The reader, null for a store in memory or opened read-only (then reads use the writer).
  std::mutex readerMutex_;
  sqlite3* readerDb_ = nullptr;
  std::unique_ptr<Statements> readerS_;
  bool readOnly_ = false;
  bool checkedAfterUncleanStop_ = false;
  // Guards the rank indexes and the names cache. The index map and the indexes change only
  // with both mutex_ and ranksMutex_ held, so either one is enough to read them; the order is
  // mutex_ or readerMutex_ first, then ranksMutex_.
  std::mutex ranksMutex_;
  // Own ranks come from an order-statistic tree per board, loaded on the first own-rank read
  // and kept current by the events this store commits: counting the lines ahead in SQL grows
  // with the board (3 ms at 100,000 players), the tree answers in microseconds. It assumes this
  // store is the only writer of the file while it is open, which holds for the server; `seed`
  // on a file a server has open leaves its ranks stale until that server restarts.
  std::unique_ptr<std::map<std::string, RankIndex, std::less<>>> ranks_;
  // Names and social ids of players on the boards, for lines served from a rank index. Emptied
  // by every identity transaction; `namesGeneration_` counts those, so a name read before one
  // is never kept after it.
  std::unordered_map<std::string, PlayerRecord> names_;
  std::uint64_t namesGeneration_ = 0;
  // Counts the changes to the indexes and the names cache; read with ranksMutex_ held.
  std::uint64_t boardsVersion_ = 0;
  std::string movedAsideTo_;

  GroupCommit events_;
};

}  // namespace Velorin::Server
