#include "platform/automation/automation_runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/engine/input.h"
#include "platform/render/render_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

namespace Velorin {
namespace {

// Where the pointer went down and came up, as the game sees it.
class PointerRecorder : public Component {
 public:
  Vector2 down{-1, -1}, up{-1, -1};
  int frames = 0;
  void Update() override {
    if (Input::GetMouseButtonDown(0)) down = Input::mousePosition();
    if (Input::GetMouseButtonUp(0)) up = Input::mousePosition();
    ++frames;
  }
};

// A button that switches a label between "Off" and "On", a text field, and a button under a
// cover.
class AutomationRunnerTest : public Testing::RenderTest {
 protected:
  AutomationRunnerTest() {
    auto* toggle = ColourBox("Toggle", canvas, {10, 10, 80, 40}, Color{0, 0.5f, 1, 1})->gameObject();
    label = Box("Label", canvas, {10, 60, 180, 40})->AddComponent<Text>();
    label->text = "Off";
    label->fontSize = 24;
    toggle->AddComponent<Button>()->onClick.AddListener(
        [this] { label->text = label->text == "Off" ? "On" : "Off"; });

    auto* fieldObject = ColourBox("Name", canvas, {10, 110, 180, 30}, Color::White())->gameObject();
    auto* fieldText = Box("Text", fieldObject, {0, 0, 180, 30})->AddComponent<Text>();
    fieldText->color = Color::Black();
    fieldText->raycastTarget = false;
    auto* field = fieldObject->AddComponent<InputField>();
    field->textComponent = fieldText;

    ColourBox("Under", canvas, {120, 10, 60, 40}, Color::Red())->gameObject()->AddComponent<Button>();
    ColourBox("Cover", canvas, {110, 0, 80, 60}, Color{0, 1, 0, 0.2f});
    ColourBox("Gone", canvas, {0, 150, 10, 10}, Color::White())->gameObject()->SetActive(false);
    recorder = canvas->AddComponent<PointerRecorder>();
  }

  // Runs a script; true when it passed.
  bool Run(const std::string& text) {
    auto script = ParseScript(text);
    EXPECT_TRUE(script) << script.error();
    if (!script) return false;
    AutomationRunner runner(frontend, script.value(), out);
    bool ok = runner.Run();
    error = runner.error();
    return ok;
  }

  Text* label = nullptr;
  PointerRecorder* recorder = nullptr;
  std::ostringstream out;
  std::string error;
};

TEST_F(AutomationRunnerTest, TapsThroughTheSceneAndSavesAScreenshot) {
  auto file = std::filesystem::path(VELORIN_BINARY_DIR) / "test-output" / "automation" / "toggle.png";
  std::filesystem::remove(file);
  bool ok =
      Run("expect Canvas/Label text \"Off\"\n"
          "tap Canvas/Toggle\n"
          "expect Canvas/Label text \"On\"\n"
          "print Canvas/Label\n"
          "screenshot " +
          file.string() +
          "\n"
          "quit\n"
          "expect Canvas/Label text \"never checked\"\n");
  EXPECT_TRUE(ok) << error;
  EXPECT_EQ(out.str(), "On\n");
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_GT(std::filesystem::file_size(file), 100u);
  EXPECT_TRUE(frontend.quitting());
}

TEST_F(AutomationRunnerTest, TheFirstFailureStopsTheRunWithItsLine) {
  struct Case {
    std::string script;
    std::string error;
  };
  const Case cases[] = {
      {"frames 1\n# a comment\nexpect Canvas/Label text \"On\"\ntap Canvas/Toggle\n",
       "line 3: Canvas/Label shows \"Off\", expected \"On\""},
      {"tap Canvas/Nope", "line 1: no object at Canvas/Nope"},
      {"tap Canvas/Gone", "line 1: Canvas/Gone is hidden"},
      {"tap Canvas/Under", "line 1: Canvas/Under is covered by Canvas/Cover"},
      {"expect Canvas/Gone active true", "line 1: Canvas/Gone is hidden, expected shown"},
      {"expect Canvas/Label active false", "line 1: Canvas/Label is shown, expected hidden"},
      {"print Canvas/Toggle", "line 1: Canvas/Toggle has no text"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(Run(c.script)) << c.script;
    EXPECT_EQ(error, c.error);
  }
  EXPECT_EQ(label->text, "Off");  // the tap after the failed expect never ran
}

TEST_F(AutomationRunnerTest, TypesIntoAFieldAfterFocusingIt) {
  EXPECT_TRUE(
      Run("type Canvas/Name Ada Lovelace\n"
          "expect Canvas/Name text \"Ada Lovelace\"\n"
          "expect Canvas/Name/Text text \"Ada Lovelace\"\n"))
      << error;
}

TEST_F(AutomationRunnerTest, SwipesConvertFromTheTopLeftAndTakeTheirTime) {
  ASSERT_TRUE(Run("swipe 20 180 150 100 0.25")) << error;
  EXPECT_EQ(recorder->down, (Vector2{20, 20}));
  EXPECT_EQ(recorder->up, (Vector2{150, 100}));
  EXPECT_NEAR(frontend.frames(), 1 + 15 + 1, 1);
}

TEST_F(AutomationRunnerTest, WaitsAndFramesCountOnTheFrontendsClock) {
  ASSERT_TRUE(Run("wait 0.5\nframes 3\nwait 0"));
  EXPECT_EQ(frontend.frames(), 33);
}

TEST_F(AutomationRunnerTest, ScriptFilesReportWhatStoppedThem) {
  auto dir = std::filesystem::path(VELORIN_BINARY_DIR) / "test-output" / "automation";
  std::filesystem::create_directories(dir);
  auto write = [&](const char* name, const char* text) {
    std::ofstream(dir / name) << text;
    return dir / name;
  };
  std::ostringstream err;
  EXPECT_EQ(
      RunAutomationScript(frontend, write("ok.txt", "tap Canvas/Toggle\nprint Canvas/Label\n"), out, err), 0);
  EXPECT_EQ(out.str(), "On\n");
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(RunAutomationScript(frontend, write("bad.txt", "frames 1\nfly away\n"), out, err), 1);
  EXPECT_EQ(err.str(), "line 2: cannot read \"fly away\"\n");
  err.str("");
  EXPECT_EQ(RunAutomationScript(frontend, dir / "missing.txt", out, err), 1);
  EXPECT_NE(err.str().find("cannot read the script"), std::string::npos);
}

}  // namespace
}  // namespace Velorin
