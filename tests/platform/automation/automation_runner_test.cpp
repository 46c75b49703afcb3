/*
 * Drives the automation runner through whole scripts against rendered scenes, checking what the
 * scripts do, what they print and the exact message of a failure. ScriptTest parses and runs a
 * text; the two fixtures built on it lay out different scenes, and small recorder components note
 * the input as the game receives it. Tables of script and expected error cover paths,
 * expectations, preferences and taps, each case in a scene of its own. Scripts run one after
 * another in the same test share the scene, the frontend and the output stream.
 */
#include "platform/automation/automation_runner.h"

#include <gtest/gtest.h>

#include <chrono>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/audio/audio.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/render/render_fixture.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "support/online_fakes.h"

namespace Velorin {
namespace {

// Where the pointer went down and came up, as the game sees it.
class PointerRecorder : public Component {
 public:
  // Outside the canvas, so a press or release that never arrived cannot pass for a real position.
  Vector2 down{-1, -1}, up{-1, -1};
  int frames = 0;
  void Update() override {
    if (Input::GetMouseButtonDown(0)) down = Input::mousePosition();
    if (Input::GetMouseButtonUp(0)) up = Input::mousePosition();
    ++frames;
  }
};

// A rendered world that runs scripts, keeping what they print and how they failed.
class ScriptTest : public Testing::RenderTest {
 protected:
  // Runs a script; true when it passed.
  bool Run(const std::string& text) {
    // A script that does not parse fails the test at once, apart from the return value. Tests that
    // expect Run to be false therefore still need a script that reads well.
    auto script = ParseScript(text);
    EXPECT_TRUE(script) << script.error();
    if (!script) return false;
    // Each call makes a new runner, but the frontend, the scene and out carry over: a label
    // switched by one script stays switched for the next.
    AutomationRunner runner(frontend, script.value(), out);
    bool ok = runner.Run();
    error = runner.error();
    return ok;
  }

  // Output adds up across runs; a test that compares it twice has to empty it in between.
  std::ostringstream out;
  // Replaced after each run that got past parsing, so it always belongs to the latest of them.
  std::string error;
};

// A button that switches a label between "Off" and "On", a text field, and a button under a
// cover.
class AutomationRunnerTest : public ScriptTest {
 protected:
  // Boxes are given as x, y, width and height from the bottom-left corner of the canvas, while
  // scripts measure from the top-left.
  AutomationRunnerTest() {
    auto* toggle = ColourBox("Toggle", canvas, {10, 10, 80, 40}, Color{0, 0.5f, 1, 1})->gameObject();
    label = Box("Label", canvas, {10, 60, 180, 40})->AddComponent<Text>();
    label->text = "Off";
    label->fontSize = 24;
    // The label is the only visible effect of a tap, and a second tap would undo it.
    toggle->AddComponent<Button>()->onClick.AddListener(
        [this] { label->text = label->text == "Off" ? "On" : "Off"; });

    auto* fieldObject = ColourBox("Name", canvas, {10, 110, 180, 30}, Color::White())->gameObject();
    auto* fieldText = Box("Text", fieldObject, {0, 0, 180, 30})->AddComponent<Text>();
    fieldText->color = Color::Black();
    // Without this the text, which fills the field, would take the tap meant for the field.
    fieldText->raycastTarget = false;
    auto* field = fieldObject->AddComponent<InputField>();
    // The field shows its content through this child, which is why Canvas/Name and
    // Canvas/Name/Text read the same after typing.
    field->textComponent = fieldText;

    // The centre of this button is (150, 30), inside the cover that spans 110 to 190 across and 0
    // to 60 up. The cover is added later and so lies on top, and being nearly transparent does not
    // stop it from blocking. Toggle ends at x = 90 and stays clear of it.
    ColourBox("Under", canvas, {120, 10, 60, 40}, Color::Red())->gameObject()->AddComponent<Button>();
    ColourBox("Cover", canvas, {110, 0, 80, 60}, Color{0, 1, 0, 0.2f});
    ColourBox("Gone", canvas, {0, 150, 10, 10}, Color::White())->gameObject()->SetActive(false);
    recorder = canvas->AddComponent<PointerRecorder>();
  }

  Text* label = nullptr;
  PointerRecorder* recorder = nullptr;
};

TEST_F(AutomationRunnerTest, TapsThroughTheSceneAndSavesAScreenshot) {
  auto file = std::filesystem::path(VELORIN_BINARY_DIR) / "test-output" / "automation" / "toggle.png";
  // A picture left by an earlier run would make the check for the file pass without a new
  // screenshot.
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
  // The script's last line would fail, since the label shows "On" by then; passing proves that
  // quit ends the script there.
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
  // All cases share one scene, which works because none of them gets as far as changing it.
  for (const auto& c : cases) {
    EXPECT_FALSE(Run(c.script)) << c.script;
    EXPECT_EQ(error, c.error);
  }
  EXPECT_EQ(label->text, "Off");  // the tap after the failed expect never ran
}

// The rest of the line after the path is typed as it stands, spaces included and without quotes.
// The final check tells both keys apart: if the A had been typed, the Backspace would only have
// removed it and left "Ada Lovelace".
TEST_F(AutomationRunnerTest, TypesIntoAFieldAfterFocusingIt) {
  EXPECT_TRUE(
      Run("type Canvas/Name Ada Lovelace\n"
          "expect Canvas/Name text \"Ada Lovelace\"\n"
          "expect Canvas/Name/Text text \"Ada Lovelace\"\n"
          // A letter's key event, which comes besides its text, does not type it twice.
          "key A\n"
          "key Backspace\n"
          "expect Canvas/Name text \"Ada Lovelac\"\n"))
      << error;
}

TEST_F(AutomationRunnerTest, SwipesConvertFromTheTopLeftAndTakeTheirTime) {
  ASSERT_TRUE(Run("swipe 20 180 150 100 0.25")) << error;
  // The canvas is 200 high, so 180 from the top is 20 from the bottom, and 100 stays 100.
  EXPECT_EQ(recorder->down, (Vector2{20, 20}));
  EXPECT_EQ(recorder->up, (Vector2{150, 100}));
  // One frame to press, 0.25 s at 60 frames a second = 15 to move, one to release, give or take
  // one.
  EXPECT_NEAR(frontend.frames(), 1 + 15 + 1, 1);
}

TEST_F(AutomationRunnerTest, WaitsAndFramesCountOnTheFrontendsClock) {
  ASSERT_TRUE(Run("wait 0.5\nframes 3\nwait 0"));
  // Half a second is 30 frames, plus the 3 asked for; a wait of 0 adds none.
  EXPECT_EQ(frontend.frames(), 33);
}

TEST_F(AutomationRunnerTest, ScriptFilesReportWhatStoppedThem) {
  auto dir = std::filesystem::path(VELORIN_BINARY_DIR) / "test-output" / "automation";
  std::filesystem::create_directories(dir);
  // The temporary stream closes at the end of its statement, so the text is on disk before the
  // path is handed to the runner.
  auto write = [&](const char* name, const char* text) {
    std::ofstream(dir / name) << text;
    return dir / name;
  };
  std::ostringstream err;
  // The result reads like an exit code: 0 when the script passed, 1 when it could not be read or
  // failed.
  EXPECT_EQ(
      RunAutomationScript(frontend, write("ok.txt", "tap Canvas/Toggle\nprint Canvas/Label\n"), out, err), 0);
  EXPECT_EQ(out.str(), "On\n");
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(RunAutomationScript(frontend, write("bad.txt", "frames 1\nfly away\n"), out, err), 1);
  EXPECT_EQ(err.str(), "line 2: cannot read \"fly away\"\n");
  // Messages are appended to the stream, so it is emptied before each further case.
  err.str("");
  EXPECT_EQ(RunAutomationScript(frontend, dir / "missing.txt", out, err), 1);
  EXPECT_EQ(err.str(), "the script " + (dir / "missing.txt").string() + " cannot be read\n");

  // A folder opens as a stream on some systems and reads as nothing: it must not pass as empty.
  err.str("");
  EXPECT_EQ(RunAutomationScript(frontend, dir, out, err), 1);
  EXPECT_EQ(err.str(), "the script " + dir.string() + " is a folder\n");

  // A device that never ends is not read whole.
  err.str("");
  EXPECT_EQ(RunAutomationScript(frontend, "/dev/zero", out, err), 1);
  EXPECT_EQ(err.str(), "the script /dev/zero is larger than 1 MiB\n");

  err.str("");
  out.str("");
  // The mark in front must not become part of the first command. The label still reads "On" from
  // the tap in the first script.
  EXPECT_EQ(RunAutomationScript(frontend, write("bom.txt", "\xEF\xBB\xBFprint Canvas/Label\n"), out, err), 0);
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(out.str(), "On\n");
}

TEST_F(AutomationRunnerTest, AScriptAtTheSizeLimitStillReads) {
  auto dir = std::filesystem::path(VELORIN_BINARY_DIR) / "test-output" / "automation";
  std::filesystem::create_directories(dir);
  // Fills the file to exactly the limit with commands that run no frames, then pads it with
  // newlines, which the parser skips. With a limit of 1,048,576 bytes that makes 116,508 commands
  // of 9 bytes and 4 newlines.
  std::string text;
  while (text.size() + 9 <= kMaxScriptBytes) text += "frames 0\n";
  text.append(kMaxScriptBytes - text.size(), '\n');
  std::ofstream(dir / "full.txt", std::ios::binary) << text;
  std::ostringstream err;
  EXPECT_EQ(RunAutomationScript(frontend, dir / "full.txt", out, err), 0) << err.str();
  // One byte more must tip it over. Binary mode keeps a newline one byte long on every platform.
  std::ofstream(dir / "full.txt", std::ios::binary | std::ios::app) << "\n";
  EXPECT_EQ(RunAutomationScript(frontend, dir / "full.txt", out, err), 1);
}

// Every key that arrived, by name, in order.
class KeyRecorder : public Component {
 public:
  std::vector<std::string> keys;
  void Update() override {
    // Relies on the Key values running without a gap from Escape to Z. Keys pressed in the same
    // frame are noted in the order of the enum, not of the presses.
    for (int k = static_cast<int>(Key::Escape); k <= static_cast<int>(Key::Z); ++k)
      if (Input::GetKeyDown(static_cast<Key>(k))) keys.emplace_back(KeyName(static_cast<Key>(k)));
  }
};

// Shows "Waiting" until its twentieth frame, then "Ready" and a log line.
class SlowStatus : public Component {
 public:
  // Must be set before the twentieth frame, when Update writes through it; the fixture does so as
  // it adds the component.
  Text* label = nullptr;
  int frames = 0;
  void Update() override {
    // Equality, not a minimum, so the text changes and the line is logged once.
    if (++frames == 20) {
      label->text = "Ready";
      Log::Info("status ready");
    }
  }
};

// The id of every link clicked in a rich-text label.
class LinkClicker : public Component, public PointerClickHandler {
 public:
  std::vector<std::string> clicked;
  void OnPointerClick(const PointerEventData& data) override {
    // FindLink gives null where the position is on no link, and such a click is ignored. The
    // component needs a RichText on the same object.
    if (const TextLink* link = GetComponent<RichText>()->FindLink(data.position)) clicked.push_back(link->id);
  }
};

// A list made from a hidden template (its copies keep its name), a toggle, two pictures, a label
// with links, a label that changes late, and a caption under a cover.
class ScriptedSceneTest : public ScriptTest {
 protected:
  ScriptedSceneTest() {
    auto* list = Box("List", canvas, {0, 100, 200, 100});
    auto* item = ColourBox("Item", list, {0, 0, 100, 30}, Color::White())->gameObject();
    item->AddComponent<Button>();
    auto* caption = Box("Label", item, {10, 5, 80, 20})->AddComponent<Text>();
    caption->raycastTarget = false;  // the tap lands on the button behind it
    // Hidden before it is copied and left in the list afterwards, so the list has four children of
    // the same name, three of them shown.
    item->SetActive(false);
    const char* names[] = {"One", "Two", "Three"};
    for (int i = 0; i < 3; ++i) {
      GameObject* copy = GameObject::Instantiate(item, list);
      copy->SetActive(true);
      // Gives 70, 40 and 10. The list is 100 high and an item 30, so "One" touches the top edge
      // and the others follow downwards without gaps.
      copy->rectTransform()->anchoredPosition = {0, 70.0f - 30.0f * static_cast<float>(i)};
      copy->Find("Label")->GetComponent<Text>()->text = names[i];
      // Captured by value, so each listener keeps the name of its own copy after the loop has
      // moved on.
      std::string name = names[i];
      copy->GetComponent<Button>()->onClick.AddListener([this, name] { tapped.push_back(name); });
    }

    auto* switchBox = ColourBox("Switch", canvas, {110, 170, 40, 20}, Color::White())->gameObject();
    switchBox->AddComponent<Toggle>();
    // The name given to the texture is what the sprite expectations compare, for an Image and a
    // RawImage alike.
    ColourBox("Picture", canvas, {160, 170, 30, 20}, Color::White())->sprite =
        Sprite::Create(NamedTexture("heart"), {0, 0, 4, 4});
    Box("Photo", canvas, {110, 140, 30, 20})->AddComponent<RawImage>()->texture = NamedTexture("lung");

    auto* notice = Box("Notice", canvas, {110, 105, 90, 20})->AddComponent<Text>();
    notice->text = "Covered";
    // Spans 105 to 200 across and 100 to 130 up, and so hides all of Notice from taps while
    // leaving the list, which the items fill up to x = 100, within reach.
    ColourBox("Cover", canvas, {105, 100, 95, 30}, Color{0, 0, 0, 0.5f});

    terms = Box("Terms", canvas, {0, 40, 200, 40})->AddComponent<RichText>();
    terms->text = "Read <link=\"terms\">the terms</link> or <link=\"help\">help</link>";
    terms->fontSize = 14;
    // Sits on the label's own object, where it finds the RichText and receives its clicks.
    clicker = terms->gameObject()->AddComponent<LinkClicker>();

    auto* status = Box("Status", canvas, {0, 0, 100, 30})->AddComponent<Text>();
    status->text = "Waiting";
    canvas->AddComponent<SlowStatus>()->label = status;
    keys = canvas->AddComponent<KeyRecorder>();
  }

  static TexturePtr NamedTexture(const std::string& name) {
    auto t = std::make_shared<Texture>(4, 4, name);
    t->Fill(kGreen);
    return t;
  }

  RichText* terms = nullptr;
  LinkClicker* clicker = nullptr;
  KeyRecorder* keys = nullptr;
  std::vector<std::string> tapped;
};

// Each case runs in a fresh scene; an empty error means the script must pass.
struct ScriptCase {
  std::string script;
  std::string error;
};

// The scene is built in the fixture's constructor, so a case that taps or sets something cannot
// disturb the next.
class ScriptCaseTest : public ScriptedSceneTest, public testing::WithParamInterface<ScriptCase> {};

TEST_P(ScriptCaseTest, PassesOrFailsWithItsLine) {
  const ScriptCase& c = GetParam();
  bool ok = Run(c.script);
  if (c.error.empty()) {
    EXPECT_TRUE(ok) << error;
  } else {
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, c.error);
  }
}

// #N counts shown children from 0, so #0 is "One" and #3 does not exist although the list also
// holds the template. A single * stands for one level and ** for a search at depth. The children
// check also leaves hidden ones out.
const ScriptCase kPathCases[] = {
    // A template and its copies share a name: the shown copy wins over the hidden template.
    {"expect Canvas/List/Item/Label text \"One\"", ""},
    {"expect Canvas/List/#0/Label text \"One\"\nexpect Canvas/List/#2/Label text \"Three\"", ""},
    {"expect Canvas/List/#3 active true", "line 1: no object at Canvas/List/#3"},
    {"expect Canvas/List/*/Label text \"One\"", ""},
    {"expect **/Label text \"One\"", ""},
    {"expect **/#1/Label text \"Two\"", ""},
    {"expect Canvas/**/Item/Label text \"One\"", ""},
    {"expect **/Nope active true", "line 1: no object at **/Nope"},
    {"expect **/List/Item active true", ""},
    {"expect Canvas/List children 3", ""},
    {"expect Canvas/List children 4", "line 1: Canvas/List has 3 active children, expected 4"},
    {"expect Canvas/Status children 1", "line 1: Canvas/Status has 0 active children, expected 1"},
};
INSTANTIATE_TEST_SUITE_P(Paths, ScriptCaseTest, testing::ValuesIn(kPathCases));

// Status turns "Ready" on frame 20. Waiting up to 1 s allows 60 frames and passes, while 0.25 s
// allows about 15 and fails with the last mismatch seen. For the same reason no-log holds at first
// and fails after a wait of 1 s. Rich text is compared as it reads, without its link tags.
const ScriptCase kExpectCases[] = {
    {"expect Canvas/Switch on true\ntap Canvas/Switch\nexpect Canvas/Switch on false", ""},
    {"expect Canvas/Switch on false", "line 1: Canvas/Switch is on, expected off"},
    {"expect Canvas/Status on true", "line 1: Canvas/Status has no toggle"},
    {"expect Canvas/Terms text-contains \"the terms\"", ""},
    {"expect Canvas/Terms text \"Read the terms or help\"", ""},
    {"expect Canvas/Status text-contains \"Ready\"",
     "line 1: Canvas/Status shows \"Waiting\", which does not contain \"Ready\""},
    {"expect Canvas/Picture sprite \"heart\"\nexpect Canvas/Photo sprite \"lung\"", ""},
    {"expect Canvas/Photo sprite \"heart\"", "line 1: Canvas/Photo shows \"lung\", expected \"heart\""},
    {"expect Canvas/List/#0 sprite \"heart\"", "line 1: Canvas/List/#0 shows no picture, expected \"heart\""},
    {"expect Canvas/Status sprite \"heart\"", "line 1: Canvas/Status has no image"},
    {"wait-until 1 Canvas/Status text \"Ready\"\nexpect log \"status ready\"", ""},
    {"wait-until 0.25 Canvas/Status text \"Ready\"",
     "line 1: after 0.25 s: Canvas/Status shows \"Waiting\", expected \"Ready\""},
    {"expect no-log \"status\"\nwait 1\nexpect no-log \"status\"", "line 3: a log line contains \"status\""},
    {"expect log \"status\"", "line 1: no log line contains \"status\""},
};
INSTANTIATE_TEST_SUITE_P(Expectations, ScriptCaseTest, testing::ValuesIn(kExpectCases));

// Preferences are compared as text, so the integer 42 matches both "42" and a bare 42. The match
// is exact, not partial: "-3" does not pass for "3". A preference set to empty text still exists,
// which differs from absent.
const ScriptCase kPrefCases[] = {
    {"expect pref Name absent\npref set Name \"Ada \\\"L\\\"\"\nexpect pref Name \"Ada \\\"L\\\"\"", ""},
    {"pref set-int Best 42\nexpect pref Best \"42\"\nexpect pref Best 42", ""},
    {"pref set-int Best -3\nexpect pref Best \"3\"",
     "line 2: the preference Best holds \"-3\", expected \"3\""},
    {"expect pref Best \"1\"", "line 1: there is no preference Best, expected \"1\""},
    {"pref set Best \"\"\nexpect pref Best absent", "line 2: the preference Best holds \"\", expected none"},
};
INSTANTIATE_TEST_SUITE_P(Prefs, ScriptCaseTest, testing::ValuesIn(kPrefCases));

// The errors separate a missing root, a root with no such text under it, and a match that
// something else covers. In the last case the object found is named, not the root that was
// searched.
const ScriptCase kTapCases[] = {
    {"tap-text Canvas/List \"Two\"", ""},
    {"tap-text Canvas/List \"Four\"", "line 1: nothing shown under Canvas/List shows \"Four\""},
    {"tap-text Canvas/Nope \"Two\"", "line 1: no object at Canvas/Nope"},
    {"tap-text Canvas \"Covered\"", "line 1: Canvas/Notice showing \"Covered\" is covered by Canvas/Cover"},
    {"tap-link Canvas/Terms \"help\"", ""},
    {"tap-link Canvas/Terms \"about\"", "line 1: Canvas/Terms has no link \"about\""},
    {"tap-link Canvas/Status \"help\"", "line 1: Canvas/Status has no rich text"},
};
INSTANTIATE_TEST_SUITE_P(Taps, ScriptCaseTest, testing::ValuesIn(kTapCases));

TEST_F(ScriptedSceneTest, TapTextTapsTheButtonBehindTheCaption) {
  // The second command searches the whole canvas, so it has to find the caption two levels further
  // down.
  ASSERT_TRUE(Run("tap-text Canvas/List \"Three\"\ntap-text Canvas \"One\"")) << error;
  EXPECT_THAT(tapped, testing::ElementsAre("Three", "One"));
}

TEST_F(ScriptedSceneTest, TapLinkTapsTheLinkItNames) {
  // No frame has been drawn yet: the label lays its links out when asked.
  ASSERT_TRUE(Run("tap-link Canvas/Terms \"help\"\ntap-link Canvas/Terms \"terms\"")) << error;
  // Tapped in the opposite order to the text, so a tap that landed on the first link each time
  // would show.
  EXPECT_THAT(clicker->clicked, testing::ElementsAre("help", "terms"));
}

TEST_F(ScriptedSceneTest, KeysArriveWithoutAFocusedField) {
  ASSERT_TRUE(Run("key 5\nkey Q\nkey Escape\nkey Space\nkey Tab\nkey Up")) << error;
  // The recorder lists the keys of one frame in enum order, where Escape comes first. Seeing Q
  // before Escape therefore shows that the keys arrive in separate frames.
  EXPECT_THAT(keys->keys, testing::ElementsAre("5", "Q", "Escape", "Space", "Tab", "Up"));
}

TEST_F(ScriptedSceneTest, PrintsPreferences) {
  ASSERT_TRUE(
      Run("print pref Best\npref set-int Best 7\nprint pref Best\npref set Best \"x y\"\nprint pref Best"))
      << error;
  // Printing a preference that does not exist gives "(absent)" and does not fail the script.
  EXPECT_EQ(out.str(), "(absent)\n7\nx y\n");
  EXPECT_EQ(PlayerPrefs::GetString("Best"), "x y");
}

// Rectangles from the top-left, as swipes and screenshots measure; the targets are the controls a
// finger reaches: the three shown items and the switch, not the hidden template.
TEST_F(ScriptedSceneTest, PrintsRectanglesAndTheControlsAFingerReaches) {
  ASSERT_TRUE(Run("print rect Canvas/Switch\nprint targets")) << error;
  // Switch is 20 high with its bottom at 170 of 200, so its top is 200 - 170 - 20 = 10 from the
  // top. The first item ends at 100 + 70 + 30 = 200 and so starts at 0. The copies print the same
  // path, as paths are made of names.
  EXPECT_EQ(out.str(),
            "110 10 40 20\n"
            "\"Canvas/List/Item\" 0 0 100 30\n"
            "\"Canvas/List/Item\" 0 30 100 30\n"
            "\"Canvas/List/Item\" 0 60 100 30\n"
            "\"Canvas/Switch\" 110 10 40 20\n");
  out.str("");
  // The labels on show, not the hidden template's; at the fixture's scale of 1 the size is the
  // font size.
  ASSERT_TRUE(Run("print labels")) << error;
  // Notice is listed although a cover lies over it: being covered does not make a label hidden.
  EXPECT_EQ(out.str(),
            "\"Canvas/List/Item/Label\" 14\n\"Canvas/List/Item/Label\" 14\n\"Canvas/List/Item/Label\" 14\n"
            "\"Canvas/Notice\" 14\n\"Canvas/Terms\" 14\n\"Canvas/Status\" 14\n");
  EXPECT_FALSE(Run("print rect Canvas/List/#3"));
  EXPECT_EQ(error, "line 1: no object at Canvas/List/#3");
}

TEST_F(ScriptedSceneTest, MusicAndEffectsAreReadFromTheAudioBackend) {
  // Scripts leave out the folder: "Theme" has to match a clip named "audio/Theme".
  auto clip = [](const char* name) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    return c;
  };
  Audio::backend().PlayEffect(clip("audio/Click"));  // before the run: not counted
  ASSERT_TRUE(Run("expect music none")) << error;
  EXPECT_FALSE(Run("expect music \"Theme\""));
  EXPECT_EQ(error, "line 1: no music plays, expected \"Theme\"");

  Audio::backend().PlayMusic(clip("audio/Theme"), true);
  auto script = ParseScript(
      "expect music \"Theme\"\n"
      "expect effect \"Click\" 0\n"
      "frames 1\n"
      "expect effect \"Click\" 2\n");
  ASSERT_TRUE(script);
  // Effects are counted from the moment the runner is made, not from Run. The click on the next
  // line falls between the two and counts as 1, while the one at the top of the test does not.
  AutomationRunner runner(frontend, script.value(), out);
  Audio::backend().PlayEffect(clip("audio/Click"));
  EXPECT_FALSE(runner.Run());
  EXPECT_EQ(runner.error(), "line 2: the effect \"Click\" played 1 times, expected 0");

  EXPECT_FALSE(Run("expect music none"));
  EXPECT_EQ(error, "line 1: the music is \"Theme\", expected none");
  EXPECT_FALSE(Run("expect music \"Other\""));
  EXPECT_EQ(error, "line 1: the music is \"Theme\", expected \"Other\"");
}

TEST_F(ScriptedSceneTest, TheRunnersLogDoesNotTakeTheLinesFromTheTestsCapture) {
  // Drops what the setup logged, so the line found below has to come from the run.
  log.Clear();
  ASSERT_TRUE(Run("wait-until 1 log \"status ready\"")) << error;
  EXPECT_TRUE(log.Contains(LogLevel::Info, "status ready"));
  // The runner has been destroyed by now, and the test's capture must go on receiving lines.
  Log::Info("after the run");
  EXPECT_TRUE(log.Contains(LogLevel::Info, "after the run"));
}

// The runner has to wait for three things: the backend, the social SDK and the main-thread queue.
TEST_F(ScriptedSceneTest, OnlineIdleRunsFramesUntilTheNetworkRestsAndIsBoundedByRealTime) {
  auto backend = Testing::InstallFakeBackend();
  auto social = Testing::InstallFakeSocial();
  // The login ends after a few frames; the backend's last answer comes through the main-thread
  // queue after it.
  backend->idle = true;
  social->idle = false;
  struct LoginEnds : Component {
    Testing::FakeSocialSdk* social = nullptr;
    int frames = 0;
    void Update() override {
      if (++frames != 3) return;
      social->idle = true;
      // The task does nothing; its place in the queue is what must keep the runner waiting.
      MainThreadQueue::Post([] {});
    }
  };
  auto* ends = GameObject::Create("LoginEnds")->AddComponent<LoginEnds>();
  // A raw pointer is enough because the test holds the shared one until after the run, but it must
  // be set before the third frame.
  ends->social = social.get();
  ASSERT_TRUE(Run("online-idle 5")) << error;
  // The login ends on frame 3, which also posts the task, so one more frame is needed to empty the
  // queue.
  EXPECT_EQ(ends->frames, 4);
  EXPECT_EQ(MainThreadQueue::Pending(), 0u);

  backend->idle = false;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(Run("online-idle 0.2"));
  // Measured on the real clock, since an answer from the network does not come sooner because
  // simulated frames pass quickly.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
  EXPECT_EQ(error, "line 1: online work still in flight after 0.2 s");
}

}  // namespace
}  // namespace Velorin
