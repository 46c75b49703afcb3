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
  std::string dataJson;    // the answer's data as JSON
  std::string shortCode;   // the board the answer is for
  std::vector<BackendLeaderboardLine> lines;
};

struct DeviceAuthenticationRequest {
  std::string displayName;
};

struct DeviceAuthenticationAnswer {
  std::string errorsJson;  // empty when the device is signed in
  // The whole answer as JSON, with every secret member (the session token) replaced by
  // "<redacted>": this is the form the game may log.
  std::string redactedAnswerJson;
  std::optional<bool> newPlayer;  // none when the answer leaves it out
};

struct SocialConnectRequest {
  std::string accessToken;  // kept in memory only, never logged
  bool doNotLinkToCurrentPlayer = false;
  bool switchIfPossible = false;
  bool syncDisplayName = true;
};

struct SocialConnectAnswer {
  std::string errorsJson;
  std::optional<bool> newPlayer;
};

struct BackendLocation {
  std::string city;
  std::string country;
  std::optional<double> latitude;
  std::optional<double> longitude;
};

struct AccountDetailsAnswer {
  std::string errorsJson;
  std::string userId;
  std::string displayName;
  ExternalIdMap externalIds;
  std::optional<BackendLocation> location;  // none when the backend sends none
};

struct PlayerEntriesRequest {
  std::vector<std::string> boards;
};

struct PlayerEntriesAnswer {
  std::string errorsJson;
  // Per board asked for, the player's line as a JSON object; a board on which the player has
  // no line is absent.
  std::map<std::string, std::string, std::less<>> entryJson;
};

struct BackendFriend {
  std::string id;
  std::string displayName;
  ExternalIdMap externalIds;
};

struct GameFriendsAnswer {
  std::string errorsJson;
  std::vector<BackendFriend> friends;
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
  using AvailabilityHandler = std::function<void(bool available)>;
  using DeviceAuthenticationCallback = std::function<void(const DeviceAuthenticationAnswer&)>;
  using SocialConnectCallback = std::function<void(const SocialConnectAnswer&)>;
  using AccountDetailsCallback = std::function<void(const AccountDetailsAnswer&)>;
  using LeaderboardDataCallback = std::function<void(const LeaderboardDataAnswer&)>;
  using PlayerEntriesCallback = std::function<void(const PlayerEntriesAnswer&)>;
  using GameFriendsCallback = std::function<void(const GameFriendsAnswer&)>;
  using LogEventCallback = std::function<void(const LogEventAnswer&)>;

  virtual ~BackendClient() = default;

  // The backend answered the last time it was asked.
  virtual bool Available() const = 0;
  // A signed-in player is held, also one remembered from an earlier run.
  virtual bool HasAuthenticatedPlayer() const = 0;
  // That player's backend id; empty when there is none.
  virtual std::string AuthenticatedPlayerId() const = 0;

  // The handler hears every change of availability (and the first finding), on the main thread.
  virtual void SetAvailabilityHandler(AvailabilityHandler handler) = 0;
  // Asks the backend again whether it is there, after a back-off.
  virtual void Reconnect() = 0;

  virtual void SendDeviceAuthentication(DeviceAuthenticationRequest request,
                                        DeviceAuthenticationCallback callback) = 0;
  // The player logged out of the social network: the device drops its session and, from its
  // next sign-in on, plays as a new anonymous player. Events the player earned wait for their
  // next login on this device.
  virtual void ForgetPlayer() = 0;
  // Held by the facility until the backend is available and the device is signed in; the
  // durable events wait until it has been answered.
  virtual void SendSocialConnect(SocialConnectRequest request, SocialConnectCallback callback) = 0;
  virtual void SendAccountDetails(AccountDetailsCallback callback) = 0;
  virtual void SendLeaderboardData(LeaderboardDataRequest request, LeaderboardDataCallback callback) = 0;
  virtual void SendPlayerEntries(PlayerEntriesRequest request, PlayerEntriesCallback callback) = 0;
  virtual void SendListGameFriends(GameFriendsCallback callback) = 0;
  virtual void SendLogEvent(LogEventRequest request, LogEventCallback callback) = 0;

  // Nothing in flight, nothing waiting for the main thread, no durable event due.
  virtual bool Idle() const = 0;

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
  void SetAvailabilityHandler(AvailabilityHandler) override {}
  void Reconnect() override {}
  void SendDeviceAuthentication(DeviceAuthenticationRequest, DeviceAuthenticationCallback) override {}
  void ForgetPlayer() override {}
  void SendSocialConnect(SocialConnectRequest, SocialConnectCallback) override {}
  void SendAccountDetails(AccountDetailsCallback) override {}
  void SendLeaderboardData(LeaderboardDataRequest, LeaderboardDataCallback) override {}
  void SendPlayerEntries(PlayerEntriesRequest, PlayerEntriesCallback) override {}
  void SendListGameFriends(GameFriendsCallback) override {}
  void SendLogEvent(LogEventRequest, LogEventCallback) override {}
  bool Idle() const override { return true; }
};

}  // namespace Velorin
