// The login panel on the headless frontend at a small and a tall phone screen: it fits, it is on
// top, it catches taps, and its close control ends it. Each size leaves a screenshot behind.
#include "platform/social/login_panel.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/frontend/headless_frontend.h"
#include "platform/render/render_fixture.h"
#include "platform/render/scene_drawer.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "support/test_world.h"

namespace Velorin {
namespace {

struct Screen {
  int width, height;
};

class LoginPanelTest : public Testing::TestWorld, public ::testing::WithParamInterface<Screen> {};

bool Inside(Rect inner, Rect outer) {
  return inner.xMin() >= outer.xMin() && inner.yMin() >= outer.yMin() && inner.xMax() <= outer.xMax() &&
         inner.yMax() <= outer.yMax();
}

TEST_P(LoginPanelTest, FitsTheScreenCoversWhatIsBelowAndClosesOnce) {
  const Screen screen = GetParam();
  HeadlessFrontend frontend(world, {screen.width, screen.height});
  frontend.drawer()->SetDefaultFont(Testing::LoadTestFont());
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  // A screen below, which taps on the panel must not reach.
  GameObject* below = GameObject::Create("Below");
  below->AddComponent<Canvas>();
  below->rectTransform()->sizeDelta = {static_cast<float>(screen.width), static_cast<float>(screen.height)};
  below->rectTransform()->anchoredPosition = {screen.width / 2.0f, screen.height / 2.0f};
  below->AddComponent<Image>()->color = Color::FromHex(0x17324D);

  int closes = 0;
  LoginPanel* panel = LoginPanel::Show("BCDF-GHJK", "http://127.0.0.1:8470/social/device", [&] { ++closes; });
  frontend.Step();

  const Rect whole{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
  GameObject* root = world.Find(LoginPanel::kName);
  ASSERT_EQ(root, panel->gameObject());
  for (const char* path :
       {"Dim/Card", "Dim/Card/UserCode", "Dim/Card/VerificationAddress", "Dim/Card/Close"}) {
    SCOPED_TRACE(path);
    GameObject* part = root->Find(path);
    ASSERT_TRUE(part);
    EXPECT_TRUE(Inside(part->rectTransform()->worldRect(), whole));
  }
  EXPECT_EQ(panel->userCode->text, "BCDF-GHJK");
  EXPECT_FALSE(panel->verificationAddress->supportRichText);
  // The code is the largest thing on the panel, at least 40 pixels high on the smaller screen.
  EXPECT_GE(panel->userCode->ResolvedFontSize() * root->rectTransform()->lossyScale().y, 40);

  // Taps land on the panel: a tap beside the card finds the dim, the close control finds itself.
  EXPECT_EQ(EventSystem::current()->Hit({2, 2})->name, "Dim");
  Rect close = root->Find("Dim/Card/Close")->rectTransform()->worldRect();
  EXPECT_EQ(EventSystem::current()->Hit(close.center()), panel->closeButton->gameObject());

  const auto dir = std::filesystem::path(VELORIN_BINARY_DIR) / "test-output";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(frontend.Screenshot(dir / ("social_login_panel_" + std::to_string(screen.width) + "x" +
                                         std::to_string(screen.height) + ".png")));

  panel->closeButton->Press();
  panel->closeButton->Press();
  frontend.Step();
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(world.Find(LoginPanel::kName), nullptr);
}

INSTANTIATE_TEST_SUITE_P(PhoneScreens, LoginPanelTest,
                         ::testing::Values(Screen{540, 960}, Screen{1125, 2436}), [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace Velorin
