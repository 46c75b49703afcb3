/*
 * Drives the preview player frame by frame and identifies what it shows by the name of the texture
 * in the Image on the same object. The tests swap the player's set of frames while it runs, for
 * null, an empty set or a shorter one, and check that it restarts or shows nothing. The last test
 * loads a preview from the fixture resources.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/resources/resources.h"
#include "platform/ui/image.h"
#include "play/gif_player.h"
#include "support/test_world.h"

namespace Velorin {
namespace {

// The textures are named frame0, frame1 and so on, so a test can tell from the name which frame is
// on display.
std::shared_ptr<GifClass> Preview(int count) {
  auto gif = std::make_shared<GifClass>();
  for (int i = 0; i < count; ++i)
    gif->GifSprites.push_back(
        Sprite::Create(std::make_shared<Texture>(1, 1, "frame" + std::to_string(i)), {0, 0, 1, 1}));
  return gif;
}

class GifPlayerTest : public Testing::TestWorld {
 protected:
  GifPlayerTest() {
    GameObject* object = GameObject::Create("GifPlayer");
    display = object->AddComponent<Image>();
    player = object->AddComponent<GifPlayer>();
  }
  std::string Shown() const { return display->sprite ? display->sprite->texture->name() : "(none)"; }
  Image* display = nullptr;
  GifPlayer* player = nullptr;
};

TEST_F(GifPlayerTest, ShowsEachFrameForItsDelayAndStartsOverAfterTheLast) {
  player->gifs = Preview(3);
  // Frame by frame for two seconds: which frame shows and how long each one stays.
  std::vector<std::string> seen;
  std::vector<int> framesShown;
  // 120 steps are two seconds at 60 frames a second. With a change about every 0.3 s that gives at
  // least the six entries compared below.
  for (int frame = 0; frame < 120; ++frame) {
    Frames(1);
    if (seen.empty() || seen.back() != Shown()) {
      seen.push_back(Shown());
      framesShown.push_back(0);
    }
    ++framesShown.back();
  }
  ASSERT_GE(seen.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 6),
            (std::vector<std::string>{"(none)", "frame0", "frame1", "frame2", "frame0", "frame1"}))
      << "the first frame waits for one delay after the game's start";
  // The first entry is the wait before any frame and the last is cut off by the end of the loop,
  // so neither has a full length. 0.3 s * 60 is 18 frames; 19 allows for rounding in the summed
  // frame times.
  for (std::size_t i = 1; i + 1 < framesShown.size(); ++i)
    EXPECT_TRUE(framesShown[i] == 18 || framesShown[i] == 19)
        << "0.3 s at 60 frames a second: " << framesShown[i];

  player->gameObject()->SetActive(false);
  player->gameObject()->SetActive(true);
  // 0.35 s is longer than one delay and shorter than two, so a player that starts over shows
  // exactly its first frame.
  Seconds(0.35f);
  EXPECT_EQ(Shown(), "frame0") << "shown again, it starts from the first frame";
}

TEST_F(GifPlayerTest, WithoutFramesItShowsNothing) {
  player->gifs = Preview(2);
  Seconds(0.3f);
  player->gifs = nullptr;
  Frames(1);
  EXPECT_EQ(Shown(), "(none)");
  EXPECT_EQ(player->index, 0);
  // An empty set must act like no set at all, even after more than one delay has passed.
  player->gifs = Preview(0);
  Seconds(0.5f);
  EXPECT_EQ(Shown(), "(none)");
}

TEST_F(GifPlayerTest, AShorterSetOfFramesWhilePlayingStartsItFromItsFirst) {
  player->gifs = Preview(4);
  player->delay = 0;  // a new frame every frame
  Frames(3);
  ASSERT_EQ(player->index, 3);
  player->gifs = Preview(2);
  // Index 3 lies beyond the new set of two, so the player has to go back to 0 instead of reading
  // past the end.
  Frames(1);
  EXPECT_EQ(Shown(), "frame0");
}

TEST_F(GifPlayerTest, GifClassLoadsAPreviewAsSpritesAndNothingForAMissingOne) {
  Resources::SetRoot(std::string(VELORIN_FIXTURES) + "/resources");
  auto gif = GifClass::Load("Skeletal System");
  ASSERT_NE(gif, nullptr);
  ASSERT_FALSE(gif->GifSprites.empty());
  EXPECT_GT(gif->GifSprites[0]->rect.width, 0);
  EXPECT_EQ(GifClass::Load("No Such Preview"), nullptr);
}

}  // namespace
}  // namespace Velorin
