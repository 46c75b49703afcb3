#pragma once
// The game-backend client facility: what the game asks of the hosted backend and how the answers
// come back. Every call returns at once; its callback runs later on the main thread, never
// inside the call. One client is current for the process; until the network client is set up
// the current one is the offline form, which reports the backend unavailable, holds no player
// and answers nothing. Tests put a fake in its place, and tearing a world down puts the offline
// form back.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Velorin {

// A player's external identities as the backend delivers them: identity kind ("FB") to id.
using ExternalIdMap = std::map<std::string, std::string, std::less<>>;

// One line of a leaderboard as the backend sends it. Rank and the number columns are 64-bit on
// the backend; either may be missing from a line.
struct BackendLeaderboardLine {
  std::string userId;
  std::string userName;
  ExternalIdMap externalIds;
  std::optional<std::int64_t> rank;
  std::string when;
  std::string city;
  std::string country;
  std::map<std::string, std::int64_t, std::less<>> numbers;  // number columns by name
};

struct LeaderboardDataRequest {
  std::string shortCode;
  bool social = false;  // only the player's friends
  int entryCount = 0;
  bool dontErrorOnNotSocial = true;
};

struct LeaderboardDataAnswer {
  std::string errorsJson;  // empty when the request succeeded
  std::string dataJson;    // the answer's data, for the log
  std::string shortCode;   // the board the answer is for
  std::vector<BackendLeaderboardLine> lines;
};

using EventAttributeValue = std::variant<std::int64_t, std::string>;

struct LogEventRequest {
  std::string eventKey;
  std::vector<std::pair<std::string, EventAttributeValue>> attributes;  // in the order sent
  // A durable event stays with the facility until it has been delivered, across restarts.
  bool durable = false;
};

struct LogEventAnswer {
  std::string errorsJson;  // empty when the event was accepted
};

class BackendClient {
 public:
  using LeaderboardDataCallback = std::function<void(const LeaderboardDataAnswer&)>;
  using LogEventCallback = std::function<void(const LogEventAnswer&)>;

  virtual ~BackendClient() = default;

  // The backend answered the last time it was asked.
  virtual bool Available() const = 0;
  // A signed-in player is held, also one remembered from an earlier run.
  virtual bool HasAuthenticatedPlayer() const = 0;
  // That player's backend id; empty when there is none.
  virtual std::string AuthenticatedPlayerId() const = 0;

  virtual void SendLeaderboardData(LeaderboardDataRequest request, LeaderboardDataCallback callback) = 0;
  virtual void SendLogEvent(LogEventRequest request, LogEventCallback callback) = 0;

  static BackendClient& Current();
  // Makes `client` current; none puts the offline form back.
  static void SetCurrent(std::shared_ptr<BackendClient> client);
};

// The offline form: no backend, no player; requests are dropped without an answer.
class OfflineBackendClient : public BackendClient {
 public:
  bool Available() const override { return false; }
  bool HasAuthenticatedPlayer() const override { return false; }
  std::string AuthenticatedPlayerId() const override { return {}; }
  void SendLeaderboardData(LeaderboardDataRequest, LeaderboardDataCallback) override {}
  void SendLogEvent(LogEventRequest, LogEventCallback) override {}
};

}  // namespace Velorin
