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
    EXPECT_EQ(target.frames, ++expected) << c.what;
    EXPECT_EQ(target.presents, expected) << c.what;
    frame();
    EXPECT_EQ(target.frames, expected) << "then still again, after " << c.what;
  }
}

}  // namespace
}  // namespace Velorin
