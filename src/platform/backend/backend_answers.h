#pragma once
// Reading the backend's answers into the facility's records, and the JSON texts the facility
// writes itself (request bodies and error objects), written from records by the JSON mapper. The answers'
// shapes are the server's (server/README.md); members the game does not know are ignored, and a member of the
// wrong type counts as missing, so an answer that is odd in one place still gives what it can.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/backend/backend_client.h"
#include "platform/engine/result.h"
#include "platform/net/http_lane.h"

namespace Velorin::BackendAnswers {

// The errors of an answer that did not succeed, as the game logs them: the server's "error"
// object as JSON; {"code":"unreachable"} or {"code":"timeout"} when no answer came; a made-up
// object naming the status when the answer carried no error object.
std::string ErrorsJson(const HttpResponse& response);
// The "code" of the answer's error object; empty when there is none.
std::string ErrorCode(std::string_view body);
// An error object for a failure found on the device, such as {"code":"unavailable"}.
std::string LocalError(std::string_view code, std::string_view message = {});

struct DeviceSession {
  std::string authToken;
  std::string userId;
  std::int64_t expiresIn = 0;
  std::optional<bool> newPlayer;
  std::string redactedJson;  // the whole answer, its token replaced by "<redacted>"
};

Result<DeviceSession> ReadDeviceAuthentication(std::string_view body);

struct SocialConnection {
  std::string userId;
  std::optional<bool> newPlayer;
};
Result<SocialConnection> ReadSocialConnect(std::string_view body);

Result<AccountDetailsAnswer> ReadAccountDetails(std::string_view body);
Result<LeaderboardDataAnswer> ReadLeaderboardData(std::string_view body);
Result<PlayerEntriesAnswer> ReadPlayerEntries(std::string_view body);
Result<GameFriendsAnswer> ReadGameFriends(std::string_view body);

// The backend's answer to event `eventId`: {"counted":true} or {"counted":false}, naming that
// event id when it names one. Anything else (no JSON object, no boolean "counted", another
// event's id) is no answer from the backend.
std::optional<bool> ReadEventCounted(std::string_view body, std::string_view eventId);

// The body of a score event: {"eventKey","eventId","attributes":{...}} in the order given.
std::string EventBody(const LogEventRequest& request, std::string_view eventId);
// The body of a device authentication and of a social connect.
std::string DeviceAuthenticationBody(std::string_view deviceId, std::string_view deviceSecret,
                                     std::string_view displayName);
std::string SocialConnectBody(const SocialConnectRequest& request);

}  // namespace Velorin::BackendAnswers
