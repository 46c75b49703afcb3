#pragma once
// The shared store: PostgreSQL through libpq, so that several server processes on several hosts
// serve one database. Same schema and rules as the SQLite store; every statement is prepared
// once per connection and run with bound parameters. Migrations are numbered in a table of
// their own and run under an advisory lock, so processes starting together migrate once.
//
// A small pool of connections serves each process, so reads run side by side in the
// database; score events are committed in groups as in the SQLite store.
//
// Own ranks come from an order-statistic tree per board in each process's memory, loaded from
// the database (every board at once with LoadRankIndexes, as the server does at start, or a
// board at its first own-rank read) and brought up to date before every own-rank read: every
// change to a board line takes the next number of one sequence, and event transactions take
// those numbers under one advisory lock held to their commit, so the numbers are in commit
// order across all processes and a read asks only for the lines of its board numbered past the
// last it has. A process thus sees another's committed events at its next own-rank read, with
// one indexed query that finds nothing when nothing changed; counting the lines ahead in SQL
// instead grows with the board (12 ms at 1,000,000 players). The same numbers, with a count of
// identity transactions kept in the database, version a board's top lines for every process.
// A version is read from the database again once it is kVersionReuse old, or at once after a
// write of this process: a top answer kept under it shows this process's changes at the next
// read and another process's within that bound, without a query for every top request.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "group_commit.h"
#include "store.h"

namespace Velorin::Server {

class PostgresStore final : public Store {
 public:
  static constexpr int kSchemaVersion = 3;
  // How long a board's version read from the database stands for the database's own.
  static constexpr std::chrono::milliseconds kVersionReuse{20};

  // Connects with a libpq connection string or URI; throws StoreError when it cannot.
  explicit PostgresStore(const std::string& connection, int connections = 8);
  ~PostgresStore() override;

  // Loads the rank index of every board there is, so no player's first own-rank read waits for
  // a whole board to load.
  void LoadRankIndexes();

  // Without waiting for the log's flush at each commit; the server's own sessions never do this.
  void SyncEachCommit(bool on) override;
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

  // The libpq connection and its prepared statements; opaque outside postgres_store.cpp.
  struct Connection;

 private:
  class Lease;
  struct RankIndex;
  // The board's index, loaded on `c` when it was not, and brought up to what `c` sees now.
  RankIndex& CurrentRankIndex(Connection* c, const std::string& board);

  void Revive(Connection& c);
  std::optional<BoardLine> OwnLineOn(Connection* c, const std::string& board, const std::string& playerId);
  static bool ApplyEventOn(Connection* c, GroupCommit::Item& item);

  std::string connection_;
  std::atomic<bool> syncEachCommit_{true};
  std::mutex poolMutex_;
  std::condition_variable poolChanged_;
  std::vector<std::unique_ptr<Connection>> idle_;
  // Board versions as last read, each with when it was asked for and the count of this
  // process's writes at that moment.
  struct KnownVersion {
    BoardVersion version;
    std::chrono::steady_clock::time_point asked{};
    std::uint64_t local = 0;
  };
  std::atomic<std::uint64_t> localChanges_{0};
  std::mutex versionsMutex_;
  std::map<std::string, KnownVersion, std::less<>> versions_;
  std::mutex indexesMutex_;
  std::map<std::string, std::unique_ptr<RankIndex>, std::less<>> indexes_;

  GroupCommit events_;
};

}  // namespace Velorin::Server
