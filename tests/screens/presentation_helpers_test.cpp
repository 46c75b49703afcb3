/*
 * Runs small screen components on game objects in a test world and checks what they do to
 * transforms, scalers and fitters. A test sets the designed values, adds or enables the component,
 * moves the clock on with Seconds or Frames, and reads the fields back. The waits within a test
 * add up, so changing one shifts the times of the checks after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/engine/rect_transform.h"
#include "platform/engine/texture.h"
#include "platform/engine/time.h"
#include "platform/engine/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/ratio_fitter.h"
#include "platform/ui/sprite.h"
#include "screens/aspect_ratio_maintainer.h"
#include "screens/iphone_x_scalar.h"
#include "screens/rect_pop_on_enable.h"
#include "screens/velorin_extensions.h"
#include "screens/word_cloud_object.h"
#include "support/test_world.h"

namespace Velorin {
namespace {

using PresentationHelpersTest = Testing::TestWorld;

// Three panels side by side, each with one child, under a hidden parent.
struct Panels {
  GameObject* parent;
  GameObject* panel[3];
  GameObject* child[3];
};

// Sizes and pop components are set up under a switched-off parent, so no pop begins until a test
// activates the parent, and then all three begin together.
Panels MakePanels() {
  Panels p{};
  p.parent = GameObject::Create("Panels");
  p.parent->SetActive(false);
  for (int i = 0; i < 3; ++i) {
    p.panel[i] = GameObject::Create("Panel" + std::to_string(i), p.parent);
    p.panel[i]->rectTransform()->sizeDelta = {300, 200};
    p.panel[i]->AddComponent<RectPopOnEnable>();
    p.child[i] = GameObject::Create("Label", p.panel[i]);
  }
  return p;
}

TEST_F(PresentationHelpersTest, PanelsPopInOneAfterAnother) {
  Panels p = MakePanels();
  Time::SetTimeScale(0);  // the pop runs on real time
  p.parent->SetActive(true);
  RectTransform* third = p.panel[2]->rectTransform();
  EXPECT_EQ(third->sizeDelta, Vector2(0, 0));
  EXPECT_FALSE(p.child[2]->activeSelf());

  // Panel i starts growing at 0.2 + 0.1 × i seconds and takes 0.2 s, so the three end at 0.4, 0.5
  // and 0.6 s. This wait stops just short of the third start at 0.4 s.
  Seconds(0.38f);
  EXPECT_EQ(third->sizeDelta, Vector2(0, 0)) << "the third waits 0.2 + 2 × 0.1 s";
  Seconds(0.07f);  // 0.45 s
  EXPECT_TRUE(p.child[0]->activeSelf()) << "the first has finished at 0.4 s";
  EXPECT_FALSE(p.child[1]->activeSelf()) << "the second finishes at 0.5 s";
  // At 0.45 s the third is a quarter of the way through its time; the open bounds leave the easing
  // curve free.
  EXPECT_GT(third->sizeDelta.x, 0);
  EXPECT_LT(third->sizeDelta.x, 300);
  Seconds(0.13f);  // 0.58 s
  EXPECT_FALSE(p.child[2]->activeSelf());
  Seconds(0.04f);  // 0.62 s
  EXPECT_TRUE(p.child[2]->activeSelf());
  EXPECT_EQ(third->sizeDelta, Vector2(300, 200));
  Time::SetTimeScale(1);
}

TEST_F(PresentationHelpersTest, APopCutShortStartsOverWhenShownAgain) {
  Panels p = MakePanels();
  p.parent->SetActive(true);
  Seconds(0.3f);  // the first panel is half grown
  p.parent->SetActive(false);
  p.parent->SetActive(true);
  RectTransform* first = p.panel[0]->rectTransform();
  EXPECT_EQ(first->sizeDelta, Vector2(0, 0));
  Seconds(0.15f);  // where the first pop would have ended
  // The clock is at 0.45 s, past the first pop's end at 0.4 s, but the second showing began at 0.3
  // s and waits until 0.5 s, so nothing has grown yet.
  EXPECT_FALSE(p.child[0]->activeSelf());
  EXPECT_EQ(first->sizeDelta, Vector2(0, 0));
  Seconds(0.3f);
  EXPECT_TRUE(p.child[0]->activeSelf());
  EXPECT_EQ(first->sizeDelta, Vector2(300, 200)) << "it grows back to the designed size, not the cut one";
}

TEST_F(PresentationHelpersTest, WordCloudDriftsAndRestartsFromItsDesignedPlace) {
  GameObject* word = GameObject::Create("Word");
  // The place is set before the component is added, because xStartPos is expected to hold it at
  // once, with no frame between.
  word->rectTransform()->anchoredPosition = {500, 800};
  auto* cloud = word->AddComponent<WordCloudObject>();
  RectTransform* rt = word->rectTransform();
  EXPECT_FLOAT_EQ(cloud->xStartPos, 500);

  Seconds(0.1f);
  EXPECT_FLOAT_EQ(rt->position().x, 500) << "it waits 0.2 s before it moves";
  Seconds(5);
  const float drifted = rt->position().x - 500;
  EXPECT_GT(std::abs(drifted), 5);
  EXPECT_LE(std::abs(drifted), 25 + 1);
  // Equal signs give a positive product: a drift of -12 with a direction of -1 gives 12.
  EXPECT_GT(drifted * cloud->positiveOrNegative, 0) << "it drifts the way positiveOrNegative says";
  const float scale = rt->localScale.x;
  EXPECT_TRUE(scale < 0.99f || scale > 1.01f) << "it breathes";
  EXPECT_TRUE(Tweens::IsTweening(rt));

  word->SetActive(false);
  word->SetActive(true);
  // 0.1 s is inside the 0.2 s wait, so the word still rests where it was cut off; the next check,
  // at 0.25 s, falls just after the wait.
  Seconds(0.1f);
  EXPECT_NEAR(rt->position().x, 500 + drifted, 1) << "the old tweens were killed, not completed";
  Seconds(0.15f);
  EXPECT_NEAR(rt->position().x, 500, 1) << "it starts over from xStartPos";

  // Once the draw sends it leftwards it keeps that direction.
  bool left = false;
  for (int i = 0; i < 20; ++i) {
    word->SetActive(false);
    word->SetActive(true);
    Seconds(0.25f);
    if (left) {
      EXPECT_EQ(cloud->positiveOrNegative, -1);
    }
    left = left || cloud->positiveOrNegative == -1;
  }
  // Without one leftward draw the check inside the loop would never have run.
  EXPECT_TRUE(left);
}

// A resized screen moves a word's designed place; the word follows, rather than drifting on
// around a place that is no longer its own (and off the edge of a narrower screen).
TEST_F(PresentationHelpersTest, WordCloudIsPlacedAgainAfterAResize) {
  GameObject* screen = GameObject::Create("Screen");
  RectTransform* area = screen->rectTransform();
  area->sizeDelta = {1080, 1920};
  GameObject* word = GameObject::Create("Word", screen);
  RectTransform* rt = word->rectTransform();
  rt->anchorMin = rt->anchorMax = {0.75f, 0.5f};
  rt->anchoredPosition = {0, 100};
  auto* cloud = word->AddComponent<WordCloudObject>();
  const float before = cloud->xStartPos;
  Seconds(3);
  area->sizeDelta = {540, 1920};
  Frames(1);
  // The place lies (0.75 - pivot.x) × width from the parent's pivot, so taking 540 off the width
  // moves it by (0.75 - pivot.x) × 540; with a pivot of 0.5 that is 135 to the left.
  EXPECT_NEAR(cloud->xStartPos, before - (0.75f - area->pivot.x) * 540, 0.5f) << "the new designed place";
  EXPECT_NEAR(rt->position().x, cloud->xStartPos, 1);
  Seconds(5);
  EXPECT_LE(std::abs(rt->position().x - cloud->xStartPos), 25 + 1) << "it drifts around the new place";
}

TEST_F(PresentationHelpersTest, TallScreensGetTheSafeAreaInsets) {
  struct Case {
    Vector2 screen;
    bool insets;
  };
  // The ratios are 0.5625, about 0.462 and about 0.55, so the limit for insets lies between the
  // first and the third screen.
  const Case cases[] = {{{1080, 1920}, false}, {{1125, 2436}, true}, {{1080, 1964}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
    GameObject* canvas = GameObject::Create("Canvas");
    // Kept off until the references and offsets are set, so the component starts with all of them.
    canvas->SetActive(false);
    canvas->AddComponent<Canvas>();
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->matchWidthOrHeight = 0.5f;
    scaler->Apply(c.screen.x, c.screen.y);
    RectTransform* safe = GameObject::Create("SafeArea", canvas)->rectTransform();
    safe->Stretch();
    safe->anchoredPosition.x = 7;
    auto* tall = canvas->AddComponent<IPhoneXScalar>();
    tall->scaler = scaler;
    tall->safeArea = safe;
    tall->topOffset = 100;
    tall->bottomOffset = 60;
    canvas->SetActive(true);
    Frames(1);

    EXPECT_FLOAT_EQ(tall->ratio, c.screen.x / c.screen.y);
    // With stretched anchors these are the offsets of the edges from the parent's. Insets of 60
    // and 100 make sizeDelta.y -160; with a pivot of 0.5 the position is -20, giving -20 + 80 = 60
    // for the lower edge and 60 - 160 = -100 for the upper.
    const float lower = safe->anchoredPosition.y - safe->sizeDelta.y * safe->pivot.y;
    const float upper = lower + safe->sizeDelta.y;
    EXPECT_FLOAT_EQ(lower, c.insets ? 60 : 0);
    EXPECT_FLOAT_EQ(upper, c.insets ? -100 : 0);
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, c.insets ? 0 : 0.5f);
    EXPECT_FLOAT_EQ(safe->anchoredPosition.x, 7) << "the horizontal offsets stay";
    EXPECT_EQ(safe->sizeDelta.x, 0);
    GameObject::Destroy(canvas);
    Frames(1);
  }
}

TEST_F(PresentationHelpersTest, TheScalarNeedsBothReferences) {
  GameObject* canvas = GameObject::Create("Canvas");
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  scaler->matchWidthOrHeight = 0.5f;
  scaler->Apply(1125, 2436);
  // safeArea stays unset. This screen is tall enough for insets, so an unchanged 0.5 shows that
  // nothing was applied.
  canvas->AddComponent<IPhoneXScalar>()->scaler = scaler;
  Frames(1);
  EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0.5f);
}

TEST_F(PresentationHelpersTest, FrameKeepsThePicturesProportions) {
  GameObject* frame = GameObject::Create("Frame");
  auto* fitter = frame->AddComponent<AspectRatioFitter>();
  // A value that neither outcome below gives, so the 1 must have been written by the maintainer.
  fitter->aspectRatio = 3;
  auto* image = GameObject::Create("Picture", frame)->AddComponent<Image>();
  frame->AddComponent<AspectRatioMaintainer>()->image = image;

  Frames(1);
  EXPECT_FLOAT_EQ(fitter->aspectRatio, 1) << "without a sprite the frame is square";
  image->sprite = Sprite::Create(std::make_shared<Texture>(200, 100), {0, 0, 200, 100});
  Frames(1);
  EXPECT_FLOAT_EQ(fitter->aspectRatio, 2);
  image->sprite = nullptr;
  Frames(1);
  EXPECT_FLOAT_EQ(fitter->aspectRatio, 1);
}

TEST_F(PresentationHelpersTest, ResetClearsScalePositionAndRotation) {
  RectTransform* rt = GameObject::Create("Content")->rectTransform();
  rt->localScale = {2, 3};
  rt->anchoredPosition = {40, -900};
  rt->localRotation = 30;
  rt->sizeDelta = {500, 700};
  VelorinExtensions::Reset(*rt);
  EXPECT_EQ(rt->localScale, Vector2(1, 1));
  EXPECT_EQ(rt->anchoredPosition, Vector2(0, 0));
  EXPECT_EQ(rt->localRotation, 0);
  EXPECT_EQ(rt->sizeDelta, Vector2(500, 700)) << "the size is not the transform's to reset";
}

}  // namespace
}  // namespace Velorin
