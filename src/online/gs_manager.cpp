#include "online/gs_manager.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "online/social_manager.h"
#include "platform/backend/backend_client.h"
#include "platform/engine/handle.h"
#include "platform/engine/log.h"
#include "platform/json/json.h"

namespace Velorin {

namespace {

std::string FlagText(const std::optional<bool>& flag) {
  if (!flag) return {};
  return *flag ? "True" : "False";
}

// The backend counts in 64 bits, the records in 32: a value out of range is held at the nearest
// end, with a warning, instead of wrapping into a wrong sign.
std::int32_t ToInt32(std::int64_t value, const char* what) {
  constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kHigh = std::numeric_limits<std::int32_t>::max();
  if (value < kLow || value > kHigh)
    Log::Warning(std::string("Leaderboard ") + what + " " + std::to_string(value) +
                 " is out of range; held at " + std::to_string(std::clamp(value, kLow, kHigh)));
  return static_cast<std::int32_t>(std::clamp(value, kLow, kHigh));
}

LeaderboardEntry ToEntry(const BackendLeaderboardLine& line, std::int32_t rank,
                         const std::string& scoreColumn) {
  LeaderboardEntry entry;
  entry.userId = line.userId;
  entry.userName = line.userName;
  entry.externalIds = line.externalIds;
  entry.rank = rank;
  entry.when = line.when;
  entry.city = line.city;
  entry.country = line.country;
  // A line without its number column scores 0.
  auto column = line.numbers.find(scoreColumn);
  entry.score = column == line.numbers.end() ? 0 : ToInt32(column->second, "score");
  return entry;
}

}  // namespace

void GSManager::Update() {
  if (currentUser != User::current()) currentUser = User::current();
}

void GSManager::OnDestroy() {
  if (Instance == this) BackendClient::Current().SetAvailabilityHandler(nullptr);
}

void GSManager::RegisterListeners() {
  // The facility may outlive this object: the handler asks the handle before it calls in.
  Handle<GSManager> self(this);
  BackendClient::Current().SetAvailabilityHandler([self](bool available) {
    if (self) self->OnAvailabilityChanged(available);
  });
  Listen(SocialManager::FBLoginSuccess, &GSManager::SocialManager_FBLoginSuccess);
  Listen(SocialManager::FBLogoutDone, &GSManager::SocialManager_FBLogoutDone);
}

void GSManager::OnAvailabilityChanged(bool available) {
  if (available)
    AuthenticateWithDevice();
  else
    BackendClient::Current().Reconnect();
}

void GSManager::AuthenticateWithDevice() {
  BackendClient& client = BackendClient::Current();
  if (!client.Available()) {
    Log::Info("Game backend not available.");
    return;
  }
  Log::Info("Game backend available.");
  if (client.HasAuthenticatedPlayer()) {
    const std::string playerId = client.AuthenticatedPlayerId();
    Log::Info("Already authenticated as userId: " + playerId);
    const auto user = User::current();
    if (user && !user->id.empty() && user->id == playerId) return;
    GetUserAccountDetails();
    return;
  }
  Log::Info("Device is not authenticated.. starting authentication now.");
  client.SendDeviceAuthentication({kAnonymousName}, [](const DeviceAuthenticationAnswer& answer) {
    if (!answer.errorsJson.empty()) {
      Log::Error("Error authenticating device with the game backend:\n" + answer.errorsJson);
      return;
    }
    // The facility hands over the answer with its session token already replaced: the token
    // never reaches the log.
    Log::Info("Device Authentication Successful: " + answer.redactedAnswerJson);
    Log::Info("Did device authentication create new player? - " + FlagText(answer.newPlayer));
    GetUserAccountDetails();
  });
}

void GSManager::SocialManager_FBLoginSuccess(std::string accessToken) {
  AuthenticateWithFacebook(accessToken);
}

void GSManager::SocialManager_FBLogoutDone() {
  BackendClient::Current().ForgetPlayer();
  User::SetCurrent(nullptr);
  AuthenticateWithDevice();
}

void GSManager::AuthenticateWithFacebook(const std::string& accessToken) {
  SocialConnectRequest request;
  request.accessToken = accessToken;
  request.doNotLinkToCurrentPlayer = false;
  request.switchIfPossible = false;
  request.syncDisplayName = true;
  BackendClient::Current().SendSocialConnect(std::move(request), [](const SocialConnectAnswer& answer) {
    if (!answer.errorsJson.empty()) {
      Log::Error("Error connecting the social-network account to the game backend:\n" + answer.errorsJson);
      return;
    }
    Log::Info("Did facebook login create new player? - " + FlagText(answer.newPlayer));
    GetUserAccountDetails();
  });
}

void GSManager::GetUserAccountDetails() {
  Log::Info("Getting user account details.");
  BackendClient::Current().SendAccountDetails([](const AccountDetailsAnswer& answer) {
    if (!answer.errorsJson.empty()) {
      Log::Error("Error getting user account details:\n" + answer.errorsJson);
      return;
    }
    // Always a new record, so the previous one's picture and friends are not carried over.
    auto user = std::make_shared<User>();
    user->id = answer.userId;
    user->SetDisplayName(answer.displayName);
    user->ExternalIds = answer.externalIds;
    // An account without a location keeps an empty one; a missing coordinate stays 0.
    if (answer.location) {
      user->location.City = answer.location->city;
      user->location.Country = answer.location->country;
      user->location.coordinates.Latitude = answer.location->latitude.value_or(0);
      user->location.coordinates.Longitude = answer.location->longitude.value_or(0);
    }
    User::SetCurrent(std::move(user));
    if (OnAccountDetailsReceived.HasListeners()) OnAccountDetailsReceived.Raise();
  });
}

void GSManager::GetLeaderboard(bool friendsOnly, LeaderboardCallback callback) {
  GetLeaderboard(friendsOnly, kTotalLeaderboard, std::move(callback));
}

void GSManager::GetLeaderboard(bool friendsOnly, const std::string& leaderboardID,
                               LeaderboardCallback callback) {
  BackendClient& client = BackendClient::Current();
  if (!callback || !client.HasAuthenticatedPlayer() || !client.Available()) return;
  Log::Info("Getting leaderboard: " + leaderboardID);

  LeaderboardDataRequest request;
  request.shortCode = leaderboardID;
  request.social = friendsOnly;
  request.entryCount = kLeaderboardEntryCount;
  request.dontErrorOnNotSocial = true;
  client.SendLeaderboardData(std::move(request), [leaderboardID,
                                                  callback](const LeaderboardDataAnswer& answer) {
    if (!answer.errorsJson.empty()) {
      Log::Error("Leaderboard Error: \n" + answer.errorsJson);
      callback({});
      return;
    }
    // The entries name other players and where they live: the log keeps only how many came.
    Log::Warning("<color=Yellow>" + answer.shortCode + ": " + std::to_string(answer.lines.size()) +
                 " entries</color>");
    Log::Info("TRIED GETTING: " + leaderboardID + " and received data for: " + answer.shortCode);

    // Only the total board keeps its score in the column "totalScore"; the id is compared
    // exactly, so a differently cased one reads "score".
    const std::string scoreColumn = leaderboardID == kTotalLeaderboard ? kTotalScoreColumn : kScoreColumn;
    std::vector<LeaderboardEntry> entries;
    entries.reserve(answer.lines.size());
    for (const auto& line : answer.lines) {
      // A line without a place on the board would show as rank 0 above the first.
      if (!line.rank || *line.rank <= 0) {
        Log::Warning("Leaderboard " + leaderboardID + " sent an entry without a rank; it is left out.");
        continue;
      }
      entries.push_back(ToEntry(line, ToInt32(*line.rank, "rank"), scoreColumn));
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const LeaderboardEntry& a, const LeaderboardEntry& b) { return a.rank < b.rank; });
    callback(std::move(entries));
  });
}

void GSManager::GetPersonalRanking(PersonalRankingCallback callback) {
  PlayerEntriesRequest request;
  request.boards = {kTotalLeaderboard};
  BackendClient::Current().SendPlayerEntries(
      std::move(request), [callback](const PlayerEntriesAnswer& answer) {
        if (!answer.errorsJson.empty()) {
          Log::Error(answer.errorsJson);
          return;
        }
        auto own = answer.entryJson.find(kTotalLeaderboard);
        if (own == answer.entryJson.end()) return;
        Log::Info(own->second);
        // The mapper refuses a number beyond 32 bits rather than wrap it: such a line is an error.
        auto entry = Json::Read<LeaderboardEntry>(own->second);
        if (!entry) {
          Log::Error("The own ranking could not be read: " + entry.error());
          return;
        }
        if (callback) callback(std::move(entry).value());
      });
}

void GSManager::GetGameFriends() {
  BackendClient& client = BackendClient::Current();
  if (!client.HasAuthenticatedPlayer() || !client.Available() || !User::current()) return;
  client.SendListGameFriends([](const GameFriendsAnswer& answer) {
    if (!answer.errorsJson.empty()) {
      Log::Error(answer.errorsJson);
      return;
    }
    const std::shared_ptr<User> user = User::current();
    if (!user) return;
    if (user->friends)
      user->friends->clear();
    else
      user->friends.emplace();
    for (const BackendFriend& from : answer.friends) {
      Friend added;
      added.id = from.id;
      added.DisplayName = from.displayName;
      added.ExternalIds = from.externalIds;
      user->friends->push_back(std::move(added));
      auto facebookId = from.externalIds.find(kFacebookIdKey);
      if (facebookId == from.externalIds.end() || !SocialManager::Instance) continue;
      // The list may be replaced, or the player with it, before the picture comes: it finds its
      // friend again by id in the record it was asked for, if that record is still alive.
      std::weak_ptr<User> owner = user;
      const std::string friendId = from.id;
      SocialManager::Instance->GetFacebookProfileImage(facebookId->second, nullptr,
                                                       [owner, friendId](TexturePtr picture) {
                                                         auto record = owner.lock();
                                                         if (!record || !record->friends) return;
                                                         for (Friend& f : *record->friends)
                                                           if (f.id == friendId) f.profilePicture = picture;
                                                       });
    }
  });
}

void GSManager::SubmitScore(std::int32_t score, const std::string& category) {
  if (!SocialManager::IsLoggedIn()) return;
  LogEventRequest request;
  request.eventKey = kSubmitScoreEvent;
  request.attributes = {{kScoreColumn, std::int64_t{score}},
                        {kTotalScoreColumn, std::int64_t{score}},
                        {kCategoryAttribute, category}};
  request.durable = true;
  BackendClient::Current().SendLogEvent(std::move(request), [](const LogEventAnswer& answer) {
    if (!answer.errorsJson.empty())
      Log::Error(answer.errorsJson);
    else
      Log::Warning("Score submitted to server.");
  });
}

}  // namespace Velorin
