#pragma once
// The player and leaderboard records. They are plain data, except that the current player
// announces a new display name and a new profile picture to the rest of the game. Nothing here
// is stored on the device. Pictures are shared handles; a record holds one and never frees it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/backend_client.h"
#include "platform/engine/event.h"
#include "platform/engine/statics.h"
#include "platform/engine/texture.h"
#include "platform/json/json.h"

namespace Velorin {

// The key of the external-id map (ExternalIdMap, the backend's) that holds a player's
// social-network user id.
inline constexpr const char* kFacebookIdKey = "FB";

struct Coordinate {
  double Latitude = 0;   // degrees
  double Longitude = 0;  // degrees
};

struct UserLocation {
  std::string City;
  std::string Country;
  Coordinate coordinates;

  // Statute miles between two points by the spherical law of cosines; two identical points are
  // 0 apart. A coordinate outside -90..90 latitude or -180..180 longitude, or NaN, gives NaN.
  static double DistanceInMiles(const Coordinate& a, const Coordinate& b);
};

// One game friend of the current player; never attached to a UI object.
struct Friend {
  std::string id;
  std::string DisplayName;
  ExternalIdMap ExternalIds;
  std::optional<UserLocation> location;  // nothing fills it
  TexturePtr profilePicture;             // once it has arrived
};

class User {
 public:
  // The current player's new profile picture.
  static inline StaticEvent<TexturePtr> ProfileImageSet;
  // The current player's display name.
  static inline StaticEvent<std::string> DisplayNameSet;

  // The signed-in player, or none until the backend has delivered account details.
  static std::shared_ptr<User> current() { return _current.get(); }
  // Stores the new player and announces its display name (also an empty one); its picture is
  // not announced, even when it has one.
  static void SetCurrent(std::shared_ptr<User> user);

  std::string id;
  ExternalIdMap ExternalIds;
  UserLocation location;
  // The game friends; none until the friends list has been fetched.
  std::optional<std::vector<Friend>> friends;

  const std::string& DisplayName() const { return _displayname; }
  // Stores the name; announced only when this record is the current player.
  void SetDisplayName(std::string name);
  const TexturePtr& profilePicture() const { return _profilePicture; }
  // Stores the picture; announced only when this record is the current player.
  void SetProfilePicture(TexturePtr picture);

 private:
  static inline StaticValue<std::shared_ptr<User>> _current;
  bool IsCurrent() const { return _current.get().get() == this; }

  std::string _displayname;
  TexturePtr _profilePicture;
};

// One line of a leaderboard. The player's own ranking arrives as JSON and is read by the JSON
// mapper through kFields; the external ids and the avatar have no JSON form there.
struct LeaderboardEntry {
  std::string userId;
  std::int32_t score = 0;
  std::int32_t totalScore = 0;
  std::string when;
  std::string city;
  std::string country;
  std::string userName;
  ExternalIdMap externalIds;  // empty when none were delivered
  std::int32_t rank = 0;
  TexturePtr Avatar;

  LeaderboardEntry() = default;
  LeaderboardEntry(std::int32_t entryRank, std::string entryUserName, TexturePtr avatar,
                   std::int32_t entryScore)
      : score(entryScore), userName(std::move(entryUserName)), rank(entryRank), Avatar(std::move(avatar)) {}

  static constexpr auto kFields = std::make_tuple(
      JsonField("userId", &LeaderboardEntry::userId), JsonField("score", &LeaderboardEntry::score),
      JsonField("totalScore", &LeaderboardEntry::totalScore), JsonField("when", &LeaderboardEntry::when),
      JsonField("city", &LeaderboardEntry::city), JsonField("country", &LeaderboardEntry::country),
      JsonField("userName", &LeaderboardEntry::userName), JsonField("rank", &LeaderboardEntry::rank));
};

}  // namespace Velorin
