#include <gtest/gtest.h>

#include <cmath>

#include "online/user.h"
#include "platform/json/json.h"
#include "support/test_world.h"

namespace Velorin {
namespace {

class UserTest : public Testing::TestWorld {
 protected:
  UserTest() {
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
  other->SetDisplayName("Still quiet");
  EXPECT_EQ(names, (std::vector<std::string>{"", "Ada"}));
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0], picture);
}

TEST_F(UserTest, WritesWithoutListenersStoreTheirValues) {
  User::DisplayNameSet.RemoveAll();
  User::ProfileImageSet.RemoveAll();
  auto player = std::make_shared<User>();
  User::SetCurrent(player);
  player->SetDisplayName("Ada");
  EXPECT_EQ(User::current(), player);
  EXPECT_EQ(User::current()->DisplayName(), "Ada");
}

TEST(UserLocationTest, DistanceInMilesUsesTheLawOfCosinesUnclamped) {
  EXPECT_NEAR(UserLocation::DistanceInMiles({0, 0}, {0, 1}), 69.09, 1e-9);
  EXPECT_NEAR(UserLocation::DistanceInMiles({0, 1}, {0, 0}), 69.09, 1e-9);
  const double same = UserLocation::DistanceInMiles({51.5, -0.12}, {51.5, -0.12});
  EXPECT_TRUE(std::isnan(same) || (same >= 0 && same < 0.01)) << same;
}

TEST(LeaderboardEntryTest, OwnRankingJsonFillsOnlyTheKeysItHolds) {
  auto entry = Json::Read<LeaderboardEntry>(R"({"totalScore": 1234, "rank": 7, "unknown": true})");
  ASSERT_TRUE(entry) << entry.error();
  EXPECT_EQ(entry->totalScore, 1234);
  EXPECT_EQ(entry->rank, 7);
  EXPECT_EQ(entry->score, 0);
  EXPECT_EQ(entry->userName, "");
  EXPECT_TRUE(entry->externalIds.empty());
  EXPECT_EQ(entry->Avatar, nullptr);

  LeaderboardEntry shown(3, "Ada", nullptr, 900);
  EXPECT_EQ(shown.rank, 3);
  EXPECT_EQ(shown.userName, "Ada");
  EXPECT_EQ(shown.score, 900);
  EXPECT_EQ(shown.totalScore, 0);
}

}  // namespace
}  // namespace Velorin
