#pragma once
// What the routes need to keep: players, their device credentials and sessions, their linked
// identities, the score boards, the counted events, and the local social provider's users,
// friends, device codes and tokens. The routes see only this interface, never SQL, so another
// database can stand behind it. Every secret reaches the store as its SHA-256 digest only.
//
// Times are milliseconds since the Unix epoch from the server's clock; a client's time is never
// stored. Calls are safe from many threads at once. A failing database gives StoreError, which
// the routes answer with 503 (busy) or 500.
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tokens.h"

namespace Velorin::Server {

class StoreError : public std::runtime_error {
 public:
  StoreError(const std::string& what, bool busy) : std::runtime_error(what), busy_(busy) {}
  bool busy() const { return busy_; }

 private:
  bool busy_;
};

struct PlayerRecord {
  std::string id;
  std::string displayName;
  std::string facebookId;  // the "FB" external id; empty when none is linked
};

struct DeviceLogin {
  enum class Outcome { Ok, WrongSecret };
  Outcome outcome = Outcome::Ok;
  PlayerRecord player;
  bool newPlayer = false;
};

struct BoardLine {
  std::int64_t rank = 0;
  PlayerRecord player;
  std::int64_t score = 0;
  std::int64_t updatedAt = 0;
};

struct ScoreEvent {
  std::string playerId;
  std::string eventId;
  std::string category;
  std::int64_t score = 0;
  std::int64_t totalScore = 0;
  // At most this many category boards (0: no bound). The store checks it in the transaction
  // that would make the board, so it holds however many requests arrive at once.
  int maxCategoryBoards = 0;
};

// The event would have made one category board more than its bound allows; nothing changed.
class BoardLimitReached : public StoreError {
 public:
  BoardLimitReached() : StoreError("no more category boards are kept", false) {}
};

struct EventRecord {
  std::string playerId;
  std::string eventId;
  std::string category;
  std::int64_t score = 0;
};

struct IdentityLink {
  enum class Outcome { Linked, InUse };
  Outcome outcome = Outcome::Linked;
  PlayerRecord player;  // the player the session now belongs to
  bool newPlayer = false;
};

// What a store offers the identity-linking rules (identity_rules.cpp) inside one write
// transaction, so that the rules are written once for every store.
class IdentitySteps {
 public:
  virtual ~IdentitySteps() = default;
  // The player the "FB" identity is linked to; empty when none.
  virtual std::string IdentityOwner(const std::string& externalId) = 0;
  virtual std::optional<PlayerRecord> Player(const std::string& playerId) = 0;
  virtual void AddPlayer(const std::string& playerId, const std::string& displayName, std::int64_t now) = 0;
  virtual void LinkIdentity(const std::string& externalId, const std::string& playerId) = 0;
  virtual void RenamePlayer(const std::string& playerId, const std::string& displayName) = 0;
  // Every device credential and session of `from` goes to `to`.
  virtual void MovePlayerDevices(const std::string& from, const std::string& to) = 0;
  // The device the session was made for goes to `to`: its credential and all its sessions (only
  // this session when it was made without a device). The player it leaves keeps everything else.
  virtual void MoveSessionDevice(const Sha256Digest& sessionTokenHash, const std::string& to) = 0;
};

struct ProviderUser {
  std::string id;
  std::string name;
};

// One device authorization of the local provider (RFC 8628).
struct DeviceCode {
  enum class Status { Pending, Approved, Denied, Redeemed };
  std::string userCode;
  std::string scope;
  std::int64_t expiresAt = 0;
  std::int64_t intervalSeconds = 5;
  std::int64_t lastPollAt = 0;  // 0 before the first poll
  Status status = Status::Pending;
  std::string providerUserId;
};

// The game backend's part: players, devices, sessions, identities, friends and score boards.
class GameStore {
 public:
  virtual ~GameStore() = default;

  // Seeding writes many rows at once and may go without a sync per commit where a store can;
  // never for a serving store, whose answered events must survive a power cut.
  virtual void SyncEachCommit(bool) {}

  // Device accounts and sessions.
  virtual DeviceLogin AuthenticateDevice(const std::string& deviceId, const Sha256Digest& secretHash,
                                         const std::string& displayName, std::int64_t now) = 0;
  // Keeps at most `maxLive` sessions per player: the oldest go first. `deviceId` names the device
  // the session was made for; empty for one made by a social login without a device.
  virtual void AddSession(const Sha256Digest& tokenHash, const std::string& playerId, std::int64_t now,
                          std::int64_t expiresAt, int maxLive, const std::string& deviceId = {}) = 0;
  virtual std::optional<std::string> SessionPlayer(const Sha256Digest& tokenHash, std::int64_t now) = 0;
  virtual std::optional<PlayerRecord> Player(const std::string& playerId) = 0;

  // Social identities under the key "FB": the decision is the one of identity_rules.h, run on
  // the steps this store offers inside one write transaction.
  // `sessionTokenHash` names the session the request came with, so its device can be moved.
  IdentityLink ConnectIdentity(const std::optional<std::string>& sessionPlayerId, const ProviderUser& user,
                               bool syncDisplayName, std::int64_t now,
                               const std::optional<Sha256Digest>& sessionTokenHash = std::nullopt);
  // Runs `steps` inside one write transaction of this store; a StoreError rolls it all back.
  virtual void InIdentityTransaction(const std::function<void(IdentitySteps&)>& steps) = 0;
  // The game friends of a player: players whose "FB" id is a provider friend of the player's.
  virtual std::vector<PlayerRecord> Friends(const std::string& playerId) = 0;

  // Scores. Counted once per (player, event id); false for a repeat, which changes nothing.
  // Throws BoardLimitReached for a new category board beyond the event's bound.
  virtual bool SubmitScore(const ScoreEvent& event, std::int64_t now) = 0;
  virtual std::vector<BoardLine> Top(const std::string& board, int count) = 0;
  // Numbers that change whenever what Top gives for the board could change (a committed score,
  // a name, an identity), read before Top, so an answer made from Top can be kept while they
  // stay; none when this store cannot tell, and then nothing is kept.
  struct BoardVersion {
    std::int64_t lines = 0;
    std::int64_t names = 0;
    bool operator==(const BoardVersion&) const = default;
  };
  virtual std::optional<BoardVersion> VersionOf(const std::string& /*board*/) { return std::nullopt; }
  // The board among the player and their game friends, ranked 1..n within that list.
  virtual std::vector<BoardLine> FriendsTop(const std::string& board, const std::string& playerId,
                                            int count) = 0;
  virtual std::optional<BoardLine> OwnLine(const std::string& board, const std::string& playerId) = 0;
  // Lines ranked rank-count ... rank+count around the player's own; empty without a line.
  virtual std::vector<BoardLine> AroundPlayer(const std::string& board, const std::string& playerId,
                                              int count) = 0;
  // Score events committed by this store so far and the groups (transactions, each one sync)
  // they went in.
  struct EventCommits {
    std::int64_t events = 0;
    std::int64_t groups = 0;
  };
  virtual EventCommits CommittedEvents() const { return {}; }
  // The number of distinct boards, so a flood of new categories can be refused.
  virtual int BoardCount() = 0;
  virtual bool BoardExists(const std::string& board) = 0;

  // Reading for operators.
  virtual std::vector<PlayerRecord> AllPlayers() = 0;
  virtual std::vector<EventRecord> AllEvents() = 0;
};

// The local social provider's part: its users, friends, device codes and tokens.
class ProviderStore {
 public:
  virtual ~ProviderStore() = default;

  virtual ProviderUser ProviderUserByName(const std::string& name, bool create) = 0;
  virtual std::optional<ProviderUser> ProviderUserById(const std::string& id) = 0;
  virtual void Befriend(const std::string& providerIdA, const std::string& providerIdB) = 0;
  virtual void AddProviderToken(const Sha256Digest& tokenHash, const std::string& providerUserId,
                                const std::string& scope, std::int64_t expiresAt) = 0;
  virtual std::optional<ProviderUser> ProviderTokenUser(const Sha256Digest& tokenHash, std::int64_t now) = 0;
  virtual void RevokeProviderToken(const Sha256Digest& tokenHash) = 0;
  virtual void AddDeviceCode(const Sha256Digest& deviceCodeHash, const DeviceCode& code) = 0;
  virtual std::optional<DeviceCode> DeviceCodeByHash(const Sha256Digest& deviceCodeHash) = 0;
  // Records a poll at `now` and the interval the client must keep from then on.
  virtual void RecordPoll(const Sha256Digest& deviceCodeHash, std::int64_t now,
                          std::int64_t intervalSeconds) = 0;
  // Whether a user code is still pending and unexpired at `now`, so a decision can be checked
  // before anything is made for it.
  virtual bool UserCodePending(const std::string& userCode, std::int64_t now) = 0;
  // Pending -> Approved/Denied for a live user code; false when no such pending code exists.
  virtual bool DecideUserCode(const std::string& userCode, bool approve, const std::string& providerUserId,
                              std::int64_t now) = 0;
  // Approved -> Redeemed once; false when it was no longer approved.
  virtual bool RedeemDeviceCode(const Sha256Digest& deviceCodeHash) = 0;
};

// One database holds both parts; the routes of each part see only their own.
class Store : public GameStore, public ProviderStore {};

}  // namespace Velorin::Server
