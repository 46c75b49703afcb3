/*
 * Turns the backend's JSON answers into typed records, and records into the JSON texts that are
 * sent or logged. A Read function parses its body with a simdjson parser of its own, requires an
 * object at the root, and copies members out through the small helpers before that parser is
 * destroyed. An unusable body comes back as a failure whose text is itself JSON, built by
 * Malformed through LocalError; ReadEventCounted gives nullopt instead. Request bodies and error
 * objects go through records with a kFields table, except EventBody, which joins its text by hand.
 * No state is kept between calls.
 */
#include "platform/backend/backend_answers.h"

#include <simdjson.h>

#include "platform/json/json.h"

namespace Velorin::BackendAnswers {
namespace {

namespace dom = simdjson::dom;

using Json::Quote;

// Filled by position in LocalError and ErrorsJson, so the order of the members matters as well as
// the names in kFields.
struct ErrorObject {
  std::string code;
  std::optional<std::string> message;
  std::optional<int> status;
  static constexpr auto kFields =
      std::make_tuple(JsonField("code", &ErrorObject::code), JsonField("message", &ErrorObject::message),
                      JsonField("status", &ErrorObject::status));
};

struct DeviceAuthenticationRecord {
  std::string deviceId;
  std::string deviceSecret;
  std::string displayName;
  static constexpr auto kFields =
      std::make_tuple(JsonField("deviceId", &DeviceAuthenticationRecord::deviceId),
                      JsonField("deviceSecret", &DeviceAuthenticationRecord::deviceSecret),
                      JsonField("displayName", &DeviceAuthenticationRecord::displayName));
};

// SocialConnectBody fills this by position, and three neighbouring members are bools: reordering
// them here alone would still compile but send the flags under the wrong names.
struct SocialConnectRecord {
  std::string accessToken;
  bool doNotLinkToCurrentPlayer = false;
  bool switchIfPossible = false;
  bool syncDisplayName = true;
  static constexpr auto kFields =
      std::make_tuple(JsonField("accessToken", &SocialConnectRecord::accessToken),
                      JsonField("doNotLinkToCurrentPlayer", &SocialConnectRecord::doNotLinkToCurrentPlayer),
                      JsonField("switchIfPossible", &SocialConnectRecord::switchIfPossible),
                      JsonField("syncDisplayName", &SocialConnectRecord::syncDisplayName));
};

// `what` finishes a sentence, so "has no data list" gives the message "the backend's answer has no
// data list" under the code bad_answer.
template <class T>
Result<T> Malformed(const char* what) {
  return Result<T>::Fail(LocalError("bad_answer", std::string("the backend's answer ") + what));
}

// Parses a body that must be a JSON object; the parser owns the memory the object points into.
bool ParseObject(dom::parser& parser, std::string_view body, dom::object& out) {
  dom::element root;
  // simdjson's get returns an error code that converts to true on failure, so here and below a
  // bare condition is the failing case and a negated one means the value was read.
  if (parser.parse(body.data(), body.size()).get(root)) return false;
  return !root.get_object().get(out);
}

// A missing key and a value of another type both give an empty string, the same as a member that
// is really empty. The copy is needed because the view points into the parser's memory.
std::string StringMember(dom::object object, std::string_view key) {
  std::string_view value;
  if (object[key].get_string().get(value)) return {};
  return std::string(value);
}

// Keeps an absent or non-boolean member apart from a real false, which a plain bool could not do.
std::optional<bool> BoolMember(dom::object object, std::string_view key) {
  bool value = false;
  if (object[key].get_bool().get(value)) return std::nullopt;
  return value;
}

ExternalIdMap ExternalIds(dom::object object) {
  ExternalIdMap ids;
  dom::object map;
  if (object["externalIds"].get_object().get(map)) return ids;
  for (auto field : map) {
    std::string_view value;
    // Identities whose value is not a string are skipped; emplace keeps the first value if a key
    // is repeated.
    if (!field.value.get_string().get(value)) ids.emplace(std::string(field.key), std::string(value));
  }
  return ids;
}

}  // namespace

std::string LocalError(std::string_view code, std::string_view message) {
  ErrorObject error{std::string(code), std::nullopt, std::nullopt};
  if (!message.empty()) error.message = std::string(message);
  return Json::Write(error);
}

std::string ErrorsJson(const HttpResponse& response) {
  // Checked before the body, since without an answer there is nothing to parse. A transport
  // error's text becomes the code as it stands; status 0 with no such text becomes "unreachable".
  if (response.status == 0 || !response.transportError.empty())
    return LocalError(response.transportError.empty() ? "unreachable" : response.transportError);
  dom::parser parser;
  dom::object object;
  dom::object error;
  // The order matters: the lookup may use `object` only once ParseObject has filled it.
  if (ParseObject(parser, response.body, object) && !object["error"].get_object().get(error)) {
    return simdjson::minify(error);
  }
  // A 502 with an HTML body, for example, gives the code "http_502" and the status 502.
  return Json::Write(ErrorObject{"http_" + std::to_string(response.status), std::nullopt, response.status});
}

std::string ErrorCode(std::string_view body) {
  dom::parser parser;
  dom::object object;
  dom::object error;
  if (!ParseObject(parser, body, object) || object["error"].get_object().get(error)) return {};
  return StringMember(error, "code");
}

Result<DeviceSession> ReadDeviceAuthentication(std::string_view body) {
  dom::parser parser;
  dom::object object;
  if (!ParseObject(parser, body, object)) return Malformed<DeviceSession>("is not a JSON object");
  DeviceSession session;
  session.authToken = StringMember(object, "authToken");
  session.userId = StringMember(object, "userId");
  // Both are required, because a session lacking either one is reported as a failure; the members
  // read below are optional.
  if (session.authToken.empty() || session.userId.empty()) {
    return Malformed<DeviceSession>("has no session token or no player id");
  }
  std::int64_t expiresIn = 0;
  // A lifetime that is missing or not a whole number leaves the field's default of 0.
  if (!object["expiresIn"].get_int64().get(expiresIn)) session.expiresIn = expiresIn;
  session.newPlayer = BoolMember(object, "newPlayer");
  // Every member as it came, but the token: this text may go into a log.
  std::string redacted = "{";
  bool first = true;
  // Rebuilds the object in its original order: {"authToken":"abc","userId":"u1"} becomes
  // {"authToken":"<redacted>","userId":"u1"}.
  for (auto field : object) {
    if (!first) redacted += ',';
    first = false;
    redacted += Quote(field.key) + ":";
    redacted += field.key == "authToken" ? std::string("\"<redacted>\"") : simdjson::minify(field.value);
  }
  session.redactedJson = redacted + "}";
  return Result<DeviceSession>::Ok(std::move(session));
}

// Unlike ReadDeviceAuthentication this accepts any JSON object, so a caller may get an empty
// userId or no newPlayer in a successful result.
Result<SocialConnection> ReadSocialConnect(std::string_view body) {
  dom::parser parser;
  dom::object object;
  if (!ParseObject(parser, body, object)) return Malformed<SocialConnection>("is not a JSON object");
  return Result<SocialConnection>::Ok({StringMember(object, "userId"), BoolMember(object, "newPlayer")});
}

Result<AccountDetailsAnswer> ReadAccountDetails(std::string_view body) {
  dom::parser parser;
  dom::object object;
  if (!ParseObject(parser, body, object)) return Malformed<AccountDetailsAnswer>("is not a JSON object");
  AccountDetailsAnswer answer;
  answer.userId = StringMember(object, "userId");
  answer.displayName = StringMember(object, "displayName");
  answer.externalIds = ExternalIds(object);
  dom::object location;
  // An object here sets the location even if it is empty, so a caller can find a place with blank
  // names and no coordinates.
  if (!object["location"].get_object().get(location)) {
    BackendLocation place;
    place.city = StringMember(location, "city");
    place.country = StringMember(location, "country");
    double value = 0;
    // get_double also accepts whole numbers, so a latitude sent as 52 is read as 52.0.
    if (!location["latitude"].get_double().get(value)) place.latitude = value;
    if (!location["longitude"].get_double().get(value)) place.longitude = value;
    answer.location = std::move(place);
  }
  return Result<AccountDetailsAnswer>::Ok(std::move(answer));
}

Result<LeaderboardDataAnswer> ReadLeaderboardData(std::string_view body) {
  dom::parser parser;
  dom::object object;
  if (!ParseObject(parser, body, object)) return Malformed<LeaderboardDataAnswer>("is not a JSON object");
  LeaderboardDataAnswer answer;
  answer.shortCode = StringMember(object, "leaderboardShortCode");
  dom::array data;
  // The list is the one required member; an empty list is a success with no lines.
  if (object["data"].get_array().get(data)) return Malformed<LeaderboardDataAnswer>("has no data list");
  // Holds the list as received, including items the loop below skips, so it can have more entries
  // than `lines`.
  answer.dataJson = simdjson::minify(data);
  for (dom::element item : data) {
    dom::object entry;
    if (item.get_object().get(entry)) continue;
    BackendLeaderboardLine line;
    line.userId = StringMember(entry, "userId");
    line.userName = StringMember(entry, "userName");
    line.externalIds = ExternalIds(entry);
    line.when = StringMember(entry, "when");
    line.city = StringMember(entry, "city");
    line.country = StringMember(entry, "country");
    // Every whole-number member is a number column, read at 64 bits; clamping to what a
    // record holds is the reader's business.
    for (auto field : entry) {
      std::int64_t number = 0;
      // Strings, fractions and integers beyond the signed 64-bit range fail here and are left out.
      // An entry with "rank":3, "score":1200 and "ratio":0.5 gives rank 3 and one number column,
      // score.
      if (field.value.get_int64().get(number)) continue;
      if (field.key == "rank") {
        line.rank = number;
      } else {
        line.numbers.emplace(std::string(field.key), number);
      }
    }
    answer.lines.push_back(std::move(line));
  }
  return Result<LeaderboardDataAnswer>::Ok(std::move(answer));
}

Result<PlayerEntriesAnswer> ReadPlayerEntries(std::string_view body) {
  dom::parser parser;
  dom::object object;
  if (!ParseObject(parser, body, object)) return Malformed<PlayerEntriesAnswer>("is not a JSON object");
  PlayerEntriesAnswer answer;
  for (auto field : object) {
    // Members that are not objects, null among them, are passed over, which leaves that key absent
    // from the map.
    if (field.value.is_object())
      answer.entryJson.emplace(std::string(field.key), simdjson::minify(field.value));
  }
  return Result<PlayerEntriesAnswer>::Ok(std::move(answer));
}

Result<GameFriendsAnswer> ReadGameFriends(std::string_view body) {
  dom::parser parser;
  dom::object object;
  if (!ParseObject(parser, body, object)) return Malformed<GameFriendsAnswer>("is not a JSON object");
  GameFriendsAnswer answer;
  dom::array friends;
  if (object["friends"].get_array().get(friends)) return Malformed<GameFriendsAnswer>("has no friends list");
  for (dom::element item : friends) {
    dom::object entry;
    // An item that is not an object is dropped, while an object without an id still becomes a
    // friend with an empty id.
    if (item.get_object().get(entry)) continue;
    answer.friends.push_back(
        {StringMember(entry, "id"), StringMember(entry, "displayName"), ExternalIds(entry)});
  }
  return Result<GameFriendsAnswer>::Ok(std::move(answer));
}

// The three parameters share one type and fill the record by position, so swapping two of them
// would compile unnoticed.
std::string DeviceAuthenticationBody(std::string_view deviceId, std::string_view deviceSecret,
                                     std::string_view displayName) {
  return Json::Write(
      DeviceAuthenticationRecord{std::string(deviceId), std::string(deviceSecret), std::string(displayName)});
}

std::string SocialConnectBody(const SocialConnectRequest& request) {
  return Json::Write(SocialConnectRecord{request.accessToken, request.doNotLinkToCurrentPlayer,
                                         request.switchIfPossible, request.syncDisplayName});
}

std::optional<bool> ReadEventCounted(std::string_view body, std::string_view eventId) {
  dom::parser parser;
  dom::object object;
  if (!ParseObject(parser, body, object)) return std::nullopt;
  std::string_view named;
  // Only an id that is present as a string and differs rejects the answer; with none, "counted"
  // alone decides.
  if (!object["eventId"].get_string().get(named) && named != eventId) return std::nullopt;
  return BoolMember(object, "counted");
}

// The attributes are a list the caller orders, of numbers and texts: no record of fixed members.
std::string EventBody(const LogEventRequest& request, std::string_view eventId) {
  std::string body =
      "{\"eventKey\":" + Quote(request.eventKey) + ",\"eventId\":" + Quote(eventId) + ",\"attributes\":{";
  bool first = true;
  // Attributes are written one by one without sorting or merging: SCORE 120 then MODE "hard" gives
  // "attributes":{"SCORE":120,"MODE":"hard"}.
  for (const auto& [name, value] : request.attributes) {
    if (!first) body += ',';
    first = false;
    body += Quote(name) + ":";
    // Integers are written as bare digits, so the full 64-bit value reaches the text without
    // passing through a double.
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
      body += std::to_string(*number);
    } else {
      body += Quote(std::get<std::string>(value));
    }
  }
  return body + "}}";
}

}  // namespace Velorin::BackendAnswers
