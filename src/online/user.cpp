#include "online/user.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Velorin {

namespace {

// Degrees a point can hold; anything else, NaN included, is no place on the globe.
bool OnTheGlobe(const Coordinate& c) {
  return c.Latitude >= -90 && c.Latitude <= 90 && c.Longitude >= -180 && c.Longitude <= 180;
}

}  // namespace

double UserLocation::DistanceInMiles(const Coordinate& a, const Coordinate& b) {
  if (!OnTheGlobe(a) || !OnTheGlobe(b)) return std::numeric_limits<double>::quiet_NaN();
  // The constants and the order of operations are fixed so that every build gives the same
  // miles: each conversion multiplies by pi first and divides by 180 after.
  constexpr double kPi = 3.141592653589793;
  const double latitudeA = a.Latitude * kPi / 180;
  const double latitudeB = b.Latitude * kPi / 180;
  const double longitudeDelta = (a.Longitude - b.Longitude) * kPi / 180;
  const double cosine = std::sin(latitudeA) * std::sin(latitudeB) +
                        (std::cos(latitudeA) * std::cos(latitudeB)) * std::cos(longitudeDelta);
  // Rounding can push the cosine of two identical or very close points just past 1, where the
  // arccosine has no value: held inside its range, such points are 0 miles apart.
  const double angle = std::acos(std::clamp(cosine, -1.0, 1.0));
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
