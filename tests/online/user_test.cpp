/*
 * Pins down when User announces a change, how UserLocation measures distance, and what
 * LeaderboardEntry takes from JSON. The UserTest fixture subscribes to two static events of User
 * and keeps what they send in order, so a test can compare the whole history after a few writes.
 * The distance and leaderboard tests need no fixture and check return values directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "online/user.h"
#include "platform/json/json.h"
#include "support/test_world.h"

namespace Velorin {
namespace {

class UserTest : public Testing::TestWorld {
 protected:
  UserTest() {
    // The events belong to the class, not to one User, so subscribing once covers whichever user
    // becomes current later.
    User::DisplayNameSet.Add([this](const std::string& name) { names.push_back(name); });
    User::ProfileImageSet.Add([this](const TexturePtr& picture) { pictures.push_back(picture); });
  }
  std::vector<std::string> names;
  std::vector<TexturePtr> pictures;
};

TEST_F(UserTest, OnlyTheCurrentPlayerAnnouncesItsNameAndPicture) {
  auto other = std::make_shared<User>();
  other->SetDisplayName("Other");
  other->SetProfilePicture(std::make_shared<Texture>(1, 1));
  EXPECT_EQ(other->DisplayName(), "Other");
  EXPECT_TRUE(names.empty());
  EXPECT_TRUE(pictures.empty());

  auto player = std::make_shared<User>();
  player->SetProfilePicture(std::make_shared<Texture>(1, 1));
  User::SetCurrent(player);
  EXPECT_EQ(names, std::vector<std::string>{""}) << "the new player's name, even an empty one, once";
  EXPECT_TRUE(pictures.empty()) << "becoming current never announces the picture";

  player->SetDisplayName("Ada");
  auto picture = std::make_shared<Texture>(2, 2);
  player->SetProfilePicture(picture);
  // This user is not current, so the write must leave both lists as they are.
  other->SetDisplayName("Still quiet");
  EXPECT_EQ(names, (std::vector<std::string>{"", "Ada"}));
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0], picture);
}

TEST_F(UserTest, WritesWithoutListenersStoreTheirValues) {
  // Takes away the fixture's own listeners, so the writes below announce to nobody.
  User::DisplayNameSet.RemoveAll();
  User::ProfileImageSet.RemoveAll();
  auto player = std::make_shared<User>();
  User::SetCurrent(player);
  player->SetDisplayName("Ada");
  EXPECT_EQ(User::current(), player);
  EXPECT_EQ(User::current()->DisplayName(), "Ada");
}

TEST(UserLocationTest, DistanceInMilesKeepsItsConstantsAndIsZeroForOnePoint) {
  // One degree is 60 minutes of arc, and 60 * 1.1515 = 69.09. The next line swaps the points, as
  // the direction must not matter.
  EXPECT_NEAR(UserLocation::DistanceInMiles({0, 0}, {0, 1}), 69.09, 1e-9);
  EXPECT_NEAR(UserLocation::DistanceInMiles({0, 1}, {0, 0}), 69.09, 1e-9);
  EXPECT_NEAR(UserLocation::DistanceInMiles({0, 0}, {0, 180}), 180 * 60 * 1.1515, 1e-6);
  // Rounding puts the cosine of these identical points just above 1: unclamped, NaN.
  for (const Coordinate& point : {Coordinate{1.0373, 10}, Coordinate{2.255, -3}, Coordinate{0, 0}})
    EXPECT_EQ(UserLocation::DistanceInMiles(point, point), 0) << point.Latitude << "," << point.Longitude;
}

TEST(UserLocationTest, CoordinatesOffTheGlobeGiveNaN) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const Coordinate& bad : {Coordinate{nan, 0}, Coordinate{0, nan}, Coordinate{90.5, 0},
                                Coordinate{-91, 0}, Coordinate{0, 180.1}, Coordinate{0, -200}}) {
    // Each bad point is tried in both positions, since either argument alone must turn the result
    // into NaN.
    EXPECT_TRUE(std::isnan(UserLocation::DistanceInMiles(bad, {0, 0})))
        << bad.Latitude << "," << bad.Longitude;
    EXPECT_TRUE(std::isnan(UserLocation::DistanceInMiles({0, 0}, bad)));
  }
  EXPECT_FALSE(std::isnan(UserLocation::DistanceInMiles({90, 180}, {-90, -180})))
      << "the edges are on the globe";
}

TEST(LeaderboardEntryTest, OwnRankingJsonFillsOnlyTheKeysItHolds) {
  // The unknown key causes no error, and fields whose keys are absent keep the defaults checked
  // below.
  auto entry = Json::Read<LeaderboardEntry>(R"({"totalScore": 1234, "rank": 7, "unknown": true})");
  ASSERT_TRUE(entry) << entry.error();
  EXPECT_EQ(entry->totalScore, 1234);
  EXPECT_EQ(entry->rank, 7);
  EXPECT_EQ(entry->score, 0);
  EXPECT_EQ(entry->userName, "");
  EXPECT_TRUE(entry->externalIds.empty());
  EXPECT_EQ(entry->Avatar, nullptr);

  // The constructor's last argument lands in score; totalScore stays 0.
  LeaderboardEntry shown(3, "Ada", nullptr, 900);
  EXPECT_EQ(shown.rank, 3);
  EXPECT_EQ(shown.userName, "Ada");
  EXPECT_EQ(shown.score, 900);
  EXPECT_EQ(shown.totalScore, 0);
}

}  // namespace
}  // namespace Velorin
