#include "online/user.h"

#include <cmath>

namespace Velorin {

double UserLocation::DistanceInMiles(const Coordinate& a, const Coordinate& b) {
  // The constants and the order of operations are fixed so that every build gives the same
  // miles: each conversion multiplies by pi first and divides by 180 after.
  constexpr double kPi = 3.141592653589793;
  const double latitudeA = a.Latitude * kPi / 180;
  const double latitudeB = b.Latitude * kPi / 180;
  const double longitudeDelta = (a.Longitude - b.Longitude) * kPi / 180;
  const double cosine =
      std::sin(latitudeA) * std::sin(latitudeB) + (std::cos(latitudeA) * std::cos(latitudeB)) * std::cos(longitudeDelta);
  const double angle = std::acos(cosine);
  return angle * 180 / kPi * 60 * 1.1515;
}

void User::SetCurrent(std::shared_ptr<User> user) {
  _current = std::move(user);
  const auto& now = _current.get();
  if (DisplayNameSet.HasListeners()) DisplayNameSet.Raise(now ? now->_displayname : std::string());
}

void User::SetDisplayName(std::string name) {
  _displayname = std::move(name);
  if (IsCurrent() && DisplayNameSet.HasListeners()) DisplayNameSet.Raise(_displayname);
}

void User::SetProfilePicture(TexturePtr picture) {
  _profilePicture = std::move(picture);
  if (IsCurrent() && ProfileImageSet.HasListeners()) ProfileImageSet.Raise(_profilePicture);
}

}  // namespace Velorin
