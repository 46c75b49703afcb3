/*
 * Checks a recorder that sits in front of a renderer, collects a frame's commands and passes them
 * on when the picture would differ from the last one. Fake targets count or store what gets
 * through, so the tests read the recorder's decisions from them: skip the frame, redraw some
 * areas, or redraw all of it. In immediate mode a changed frame has reached the target by
 * EndFrame; in on-demand mode it waits for Flush. The target's size and pixel rounding are part of
 * the comparison.
 */
#include <gtest/gtest.h>

#include "platform/render/frame_recorder.h"

namespace Velorin {
namespace {

// Counts what reaches the real renderer.
struct CountingRenderer : Renderer {
  int frames = 0, draws = 0, presents = 0;
  Size size{100, 100};
  Size outputSize() const override { return size; }
  void BeginFrame(Color) override { ++frames; }
  void DrawTexture(const TexturePtr&, Rect, Rect, Color) override { ++draws; }
  void FillRect(Rect, Color) override { ++draws; }
  void DrawTriangles(const TexturePtr&, const std::vector<Vertex>&, Color) override { ++draws; }
  // Clips are not counted, so the draw counts stand for fills, textures and triangles alone.
  void PushClip(Rect) override {}
  void PopClip() override {}
  Rect currentClip() const override { return {}; }
  void EndFrame() override {}
  void Present() override { ++presents; }
  TexturePtr ReadPixels(Rect) override { return nullptr; }
};

TEST(FrameRecorderTest, OnlyAChangedFrameIsDrawnAndShown) {
  CountingRenderer target;
  FrameRecorder recorder(target);
  auto texture = std::make_shared<Texture>(2, 2);
  Color tint = Color::White();
  auto frame = [&] {
    recorder.BeginFrame(Color::Black());
    recorder.FillRect({0, 0, 10, 10}, Color::Red());
    // Texture and tint are read through references at each call, so the changes below reach the
    // next recording without rebuilding the lambda.
    recorder.DrawTexture(texture, {}, {5, 5, 20, 20}, tint);
    recorder.EndFrame();
    recorder.Present();
  };

  frame();
  EXPECT_EQ(target.frames, 1);
  EXPECT_EQ(target.draws, 2);
  frame();
  frame();
  EXPECT_EQ(target.frames, 1) << "an unchanged frame is not drawn again";
  EXPECT_EQ(target.presents, 1);

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"the tint",
       [&] {
         tint = Color{1, 1, 1, 0.5f};
       }},
      {"the texture's pixels",
       [&] {
         // The pointer stays the same here, so comparing pointers would miss the change; the
         // recorder has to notice new pixels too.
         texture->Fill({1, 2, 3, 4});
       }},
      {"another texture", [&] { texture = std::make_shared<Texture>(2, 2); }},
      {"the output size",
       [&] {
         target.size = {200, 100};
       }},
      {"an invalidation", [&] { recorder.Invalidate(); }},
  };
  int expected = 1;
  for (const auto& c : changes) {
    c.apply();
    frame();
    // The count starts from the one frame drawn above and rises by one per change, so the five
    // changes end at six; the repeated frame below must add nothing.
    EXPECT_EQ(target.frames, ++expected) << c.what;
    EXPECT_EQ(target.presents, expected) << c.what;
    frame();
    EXPECT_EQ(target.frames, expected) << "then still again, after " << c.what;
  }
}

TEST(FrameRecorderTest, OnDemandOnlyTheLastFrameIsDrawnAndOnlyWhenFlushed) {
  CountingRenderer target;
  FrameRecorder recorder(target);
  recorder.SetDrawOnDemand(true);
  recorder.Flush();
  EXPECT_EQ(target.frames, 0) << "nothing recorded, nothing to draw";
  for (int i = 0; i < 5; ++i) {
    recorder.BeginFrame(Color::Black());
    // Frame i holds i + 1 fills, so the frames differ and the last has five. Passing on all of
    // them would give 1 + 2 + 3 + 4 + 5 = 15 draws.
    for (int j = 0; j <= i; ++j) recorder.FillRect({0, 0, 10, 10}, Color::Red());
    recorder.EndFrame();
    recorder.Present();
  }
  EXPECT_EQ(target.frames, 0);
  EXPECT_EQ(target.presents, 0);
  recorder.Flush();
  EXPECT_EQ(target.frames, 1);
  EXPECT_EQ(target.draws, 5) << "the last frame's commands, whole";
  recorder.Flush();
  EXPECT_EQ(target.frames, 1) << "a frame is drawn once";

  recorder.BeginFrame(Color::Black());
  recorder.FillRect({0, 0, 10, 10}, Color::Red());
  recorder.EndFrame();
  // The size changes between recording and flushing, so the waiting frame was recorded for 100 ×
  // 100 and is dropped.
  target.size = {200, 100};
  recorder.Flush();
  EXPECT_EQ(target.frames, 1) << "a frame of another size is not drawn on the new one";

  recorder.SetDrawOnDemand(false);
  recorder.BeginFrame(Color::Black());
  recorder.FillRect({0, 0, 10, 10}, Color::Red());
  recorder.EndFrame();
  EXPECT_EQ(target.frames, 2) << "drawn at once again";
}

// Keeps its picture: records the areas of partial frames and what was drawn into them.
struct RetainingRenderer : CountingRenderer {
  bool keepsPicture = true;
  std::vector<Rect> areas;
  std::vector<Rect> drawn;
  bool BeginPartialFrame(Color, Rect area) override {
    // Refusing a partial frame makes the recorder fall back to BeginFrame. An accepted one does
    // not raise the frame count, so frames counts whole redraws.
    if (!keepsPicture) return false;
    areas.push_back(area);
    return true;
  }
  void BeginFrame(Color c) override {
    CountingRenderer::BeginFrame(c);
    areas.push_back({0, 0, 100, 100});
  }
  void FillRect(Rect r, Color c) override {
    CountingRenderer::FillRect(r, c);
    drawn.push_back(r);
  }
};

TEST(FrameRecorderTest, AChangedDrawRedrawsOnlyItsOldAndNewAreasAndWhatTouchesThem) {
  RetainingRenderer target;
  FrameRecorder recorder(target);
  Rect moving{10, 10, 10, 10};
  bool clipped = false;
  auto frame = [&] {
    target.areas.clear();
    target.drawn.clear();
    recorder.BeginFrame(Color::Black());
    recorder.FillRect({0, 0, 100, 100}, Color::White());  // under everything
    recorder.FillRect({70, 70, 20, 20}, Color::Red());    // far from the change
    if (clipped) recorder.PushClip({0, 0, 15, 100});
    recorder.FillRect(moving, Color::Red());
    if (clipped) recorder.PopClip();
    recorder.EndFrame();
  };
  frame();
  ASSERT_EQ(target.areas.size(), 1u);  // the first frame is whole
  moving.x = 30.5f;
  frame();
  ASSERT_EQ(target.areas.size(), 2u) << "the old and the new place, apart";
  // The limit lets a 10 × 10 box grow by two pixels on each side, as areas may be rounded
  // outwards: from x 30.5 to 40.5 it touches pixels 30 to 40, eleven columns.
  for (const Rect& a : target.areas) EXPECT_LE(a.width * a.height, 14 * 14) << a.x;
  EXPECT_EQ(target.drawn.size(), 3u)
      << "the background in each area, the box in its new one; not the far box";

  clipped = true;  // a new clip alone changes the draw
  moving.x = 10;
  frame();
  EXPECT_FALSE(target.areas.empty());
  EXPECT_EQ(target.frames, 1);

  target.keepsPicture = false;  // the picture was lost: the whole frame is drawn
  moving.x = 12;
  frame();
  EXPECT_EQ(target.frames, 2);
  EXPECT_EQ(recorder.redrawnAreas().size(), 1u);
  EXPECT_EQ(recorder.redrawnAreas()[0], (Rect{0, 0, 100, 100}));

  target.keepsPicture = true;  // most of the screen changed: drawn whole at once
  clipped = false;
  // 90 of 100 rows change, which is 90% of the picture, so the whole-frame path is taken although
  // the target would accept a partial one.
  moving = {0, 0, 100, 90};
  frame();
  EXPECT_EQ(target.frames, 3);
}

// A target that rounds pictures to whole pixels sees a picture moved by less than a pixel as
// the same frame; one that draws between pixels sees every move.
TEST(FrameRecorderTest, MovesWithinAPixelChangeNothingOnAWholePixelTarget) {
  struct WholePixels : CountingRenderer {
    bool whole = true;
    Rect last;
    bool drawsWholePixels() const override { return whole; }
    void DrawTexture(const TexturePtr&, Rect, Rect destination, Color) override {
      ++draws;
      last = destination;
    }
  };
  auto texture = std::make_shared<Texture>(2, 2);
  for (bool whole : {true, false}) {
    WholePixels target;
    target.whole = whole;
    FrameRecorder recorder(target);
    auto frame = [&](float x) {
      recorder.BeginFrame(Color::Black());
      recorder.DrawTexture(texture, {}, {x, 10.2f, 20, 20}, Color::White());
      recorder.EndFrame();
      recorder.Present();
    };
    frame(5.1f);
    frame(5.4f);
    // 5.1 and 5.4 both round to 5, so the whole-pixel target is shown one frame; 5.6 rounds to 6
    // and is a new one. Without rounding, each of the three positions is a new picture.
    EXPECT_EQ(target.presents, whole ? 1 : 2) << (whole ? "whole pixels" : "between pixels");
    frame(5.6f);
    EXPECT_EQ(target.presents, whole ? 2 : 3);
    if (whole) {
      EXPECT_EQ(target.last, (Rect{6, 10, 20, 20})) << "drawn where the target would round it";
    }
  }
}

}  // namespace
}  // namespace Velorin
