// Partial redraws (dirty regions) must give exactly the pixels of a whole redraw. Two pipelines
// draw the same world frame by frame: one as the frontends do (the frame recorder redraws only
// what changed), one redrawing every frame whole; after each change their pictures must agree to
// the last bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "platform/render/frame_recorder.h"
#include "platform/render/render_fixture.h"
#include "platform/render/scene_drawer.h"
#include "platform/render/sdl_renderer.h"
#include "platform/render/text_renderer.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/input_field.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

namespace Velorin {
namespace {

using Testing::Box;

// Used for the screen and for the scaler's reference, so one canvas unit is one pixel.
constexpr int kSize = 200;

// A full drawing path with its own renderer, recorder and text. The two pipelines share the world
// and the font but no drawn state, so a stale picture in one cannot hide in the other.
struct Pipeline {
  explicit Pipeline(std::shared_ptr<FontAsset> font)
      : renderer(SdlRenderer::CreateSoftware(kSize, kSize)), recorder(*renderer), drawer(recorder, text) {
    drawer.SetDefaultFont(std::move(font));
  }
  void Draw(const World& world, bool whole) {
    // Must come before BeginFrame: it makes the recorder forget that it could reuse the last
    // picture, so the coming frame is drawn whole even if nothing changed.
    if (whole) recorder.Invalidate();
    recorder.BeginFrame(Color{0.1f, 0.2f, 0.3f, 1});
    drawer.Draw(world);
    recorder.EndFrame();
  }
  TexturePtr Picture() { return renderer->ReadPixels({0, 0, kSize, kSize}); }

  // The order of these members matters. The recorder refers to the renderer, and the drawer refers
  // to the recorder and the text, so each must be built after what it uses.
  std::unique_ptr<SdlRenderer> renderer;
  FrameRecorder recorder;
  TextRenderer text;
  SceneDrawer drawer;
};

// A picture whose every texel differs, so a texture sampled one texel off shows.
TexturePtr Gradient(int w, int h) {
  // In a 23 × 17 picture the texel (1, 0) is (11, 0, 7) and (0, 1) is (0, 15, 13). Red grows with
  // x and green with y, so a shift in either direction changes the colour.
  auto t = std::make_shared<Texture>(w, h, "gradient");
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      t->SetPixel(x, y,
                  {static_cast<std::uint8_t>(x * 255 / w), static_cast<std::uint8_t>(y * 255 / h),
                   static_cast<std::uint8_t>((x * 7 + y * 13) % 256), 255});
  return t;
}

class PartialRedrawTest : public Testing::TestWorld {
 protected:
  PartialRedrawTest() {
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {kSize, kSize};
    scaler->Apply(kSize, kSize);
    // One world frame draws both ways, one after the other, so both pipelines see the same state
    // and the same time.
    world.SetDrawHandler([this] {
      partial.Draw(world, false);
      whole.Draw(world, true);
    });
  }
  // The handler captures this and uses the pipelines, which are destroyed before the world in the
  // base class. It has to be taken away first.
  ~PartialRedrawTest() override { world.SetDrawHandler({}); }

  // Draws a frame both ways; true when the pictures are the same.
  ::testing::AssertionResult SamePictures() {
    // Runs the world for a frame, which calls the draw handler. The pictures must be read after
    // it.
    Frames(1);
    TexturePtr a = partial.Picture(), b = whole.Picture();
    if (!a || !b) return ::testing::AssertionFailure() << "no picture";
    // The counter goes up for differing pixels alone, and its old value is zero just for the
    // first, whose place is kept for the message.
    int differing = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        if (!(a->GetPixel(x, y) == b->GetPixel(x, y)) && differing++ == 0) firstX = x, firstY = y;
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ, the first at (" << firstX << ", "
                                         << firstY << ") from the top-left";
  }
  // The share of the screen the partial pipeline redrew in the last frame.
  float RedrawnShare() const {
    // Areas are simply added, so any overlap counts twice. A single area of 40 × 20 gives 800 /
    // 40000 = 0.02, and a frame with no areas gives 0.
    float area = 0;
    for (const Rect& r : partial.recorder.redrawnAreas()) area += r.width * r.height;
    return area / (kSize * kSize);
  }

  GameObject* canvas = nullptr;
  // Declared before the pipelines, which take it in their initialisers.
  std::shared_ptr<FontAsset> font = Testing::LoadTestFont();
  Pipeline partial{font};
  Pipeline whole{font};
};

TEST_F(PartialRedrawTest, EveryKindOfChangeGivesThePixelsOfAWholeRedraw) {
  auto* background = Box("Background", canvas, {0, 0, 200, 200})->AddComponent<Image>();
  background->sprite = Sprite::Create(Gradient(23, 17), {0, 0, 23, 17});  // scaled up, unevenly

  auto* panel = Box("Panel", canvas, {10, 120, 120, 70});
  auto* group = panel->AddComponent<CanvasGroup>();
  auto* tile = Box("Tile", panel, {5, 5, 40, 30})->AddComponent<Image>();
  tile->color = Color{1, 0.5f, 0, 1};
  auto* score = Box("Score", panel, {50, 5, 70, 30})->AddComponent<Text>();
  score->text = "Score 10";
  score->fontSize = 16;

  auto* viewport = Box("Viewport", canvas, {20, 20, 90, 60});
  auto* mask = viewport->AddComponent<RectMask2D>();
  // The fractions put the content between pixels under a mask with whole edges, so clipping a
  // redrawn area must not shift how the picture is sampled.
  auto* content = Box("Content", viewport, {-13.5f, -7.25f, 130, 90});
  content->AddComponent<Image>()->sprite = Sprite::Create(Gradient(31, 29), {0, 0, 31, 29});
  auto* row = Box("Row", content, {10, 40, 100, 20})->AddComponent<Text>();
  row->text = "Femur";
  row->fontSize = 14;

  auto* timer = Box("Timer", canvas, {140, 120, 50, 50})->AddComponent<Image>();
  timer->sprite = Sprite::Create(Gradient(9, 9), {0, 0, 9, 9});
  timer->type = Image::Type::Filled;
  timer->fillMethod = Image::FillMethod::Radial360;
  timer->fillAmount = 0.8f;

  auto* frameImage = Box("Frame", canvas, {130, 20, 60, 40})->AddComponent<Image>();
  frameImage->sprite = Sprite::Create(Gradient(12, 12), {0, 0, 12, 12}, {0.5f, 0.5f}, 100, {3, 3, 3, 3});
  frameImage->type = Image::Type::Sliced;

  auto* raw = Box("Raw", canvas, {140, 80, 30, 30})->AddComponent<RawImage>();
  raw->texture = Gradient(5, 5);

  auto* fieldObject = Box("Field", canvas, {20, 90, 100, 24});
  auto* field = fieldObject->AddComponent<InputField>();
  auto* fieldText = Box("Text", fieldObject, {0, 0, 100, 24})->AddComponent<Text>();
  fieldText->fontSize = 14;
  fieldText->alignment = TextAnchor::MiddleLeft;
  // Connects the field to the label that shows its text. The later steps with the caret and typed
  // text depend on it.
  field->textComponent = Handle<Text>(fieldText);
  field->SetText("os");

  auto* about = Box("About", canvas, {60, 170, 140, 30})->AddComponent<RichText>();
  about->text = "<b>See</b> <link=\"x\"><color=#FF0>this</color></link>";
  about->fontSize = 12;

  ASSERT_TRUE(SamePictures()) << "the first frame";
  // Run twice: the first call leaves a picture to compare with, and the second must then redraw
  // nothing.
  ASSERT_TRUE(SamePictures()) << "an unchanged frame";
  EXPECT_EQ(RedrawnShare(), 0);

  struct Step {
    const char* what;
    std::function<void()> change;
    // Steps that take effect over time get more frames. The blink changes nothing itself and just
    // lets 30 frames pass, and the destroyed object gets two.
    int frames = 1;
  };
  // The steps build on each other and their order counts: what is hidden, disabled or made
  // transparent is brought back by a later step, and the tile is destroyed after its last use.
  const Step steps[] = {
      {"a label's text", [&] { score->text = "Score 11"; }},
      {"a label's colour",
       [&] {
         score->color = Color{0, 1, 0, 1};
       }},
      {"a canvas group's alpha", [&] { group->alpha = 0.5f; }},
      {"a canvas group turned transparent", [&] { group->alpha = 0; }},
      {"a canvas group shown again", [&] { group->alpha = 1; }},
      {"a move by a fraction of a pixel",
       [&] {
         tile->rectTransform()->anchoredPosition = {7.4f, 3.6f};
       }},
      {"an object hidden", [&] { tile->gameObject()->SetActive(false); }},
      {"an object shown", [&] { tile->gameObject()->SetActive(true); }},
      {"a disabled graphic", [&] { frameImage->enabled = false; }},
      {"an enabled graphic", [&] { frameImage->enabled = true; }},
      {"content scrolled under a mask",
       [&] {
         content->rectTransform()->anchoredPosition = {-20.3f, -3.7f};
       }},
      {"a mask moved",
       [&] {
         viewport->rectTransform()->anchoredPosition = {25.5f, 18};
       }},
      {"a mask turned off", [&] { mask->enabled = false; }},
      {"a mask turned on", [&] { mask->enabled = true; }},
      {"a fill amount", [&] { timer->fillAmount = 0.35f; }},
      {"siblings reordered", [&] { panel->SetSiblingIndex(canvas->childCount() - 1); }},
      {"a texture's pixels",
       [&] {
         raw->texture->SetPixel(2, 2, {255, 255, 255, 255});
       }},
      {"a focused field and its caret", [&] { field->ActivateInputField(); }},
      {"the caret's blink", [] {}, 30},
      {"typed text", [&] { field->SetText("osseous"); }},
      {"rich text", [&] { about->text = "<i>See</i> <link=\"y\">that</link> too"; }},
      {"a destroyed object", [&] { GameObject::Destroy(tile->gameObject()); }, 2},
      {"a new object",
       [&] {
         Box("Late", canvas, {100, 100, 30, 30})->AddComponent<Image>()->color = Color::Red();
       }},
  };
  // Guards against a recorder that redraws the whole screen each time. It would pass the pixel
  // comparison without testing partial drawing at all.
  bool someArePartial = false;
  for (const auto& step : steps) {
    step.change();
    float redrawn = 0;
    for (int i = 0; i < step.frames; ++i) {
      EXPECT_TRUE(SamePictures()) << step.what << ", frame " << i;
      // Keeps the largest share over the step's frames, because in a long step most frames may be
      // still.
      redrawn = std::max(redrawn, RedrawnShare());
      if (RedrawnShare() > 0 && RedrawnShare() < 0.5f) someArePartial = true;
    }
    // A change that redraws nothing would make the equal pictures prove nothing.
    EXPECT_GT(redrawn, 0) << step.what << " redraws something";
  }
  EXPECT_TRUE(someArePartial);
}

TEST_F(PartialRedrawTest, OneSmallLabelRedrawsOnlyAroundItself) {
  Box("Background", canvas, {0, 0, 200, 200})->AddComponent<Image>()->sprite =
      Sprite::Create(Gradient(16, 16), {0, 0, 16, 16});
  auto* clock = Box("TimeText", canvas, {150, 170, 40, 20})->AddComponent<Text>();
  clock->text = "0:30";
  clock->fontSize = 14;
  // Draws the first frame, so that the next one differs from it by the label alone.
  ASSERT_TRUE(SamePictures());
  clock->text = "0:29";
  ASSERT_TRUE(SamePictures());
  // Without this an empty list would pass the loop below unchecked.
  ASSERT_FALSE(partial.recorder.redrawnAreas().empty());
  for (const Rect& r : partial.recorder.redrawnAreas()) {
    // The box starts at (150, 170), which leaves a margin of 3 pixels. Here y counts from the
    // bottom; from the top the same box would span 10 to 30.
    EXPECT_GE(r.xMin(), 147);
    EXPECT_GE(r.yMin(), 167);
  }
  // The limit is 2000 pixels. The box grown by 3 on each side is 46 × 26 = 1196, about 0.03 of the
  // screen.
  EXPECT_LT(RedrawnShare(), 0.05f);
}

}  // namespace
}  // namespace Velorin
