/*
 * Exercises toggles in a group through pointer taps and direct setter calls, comparing both the
 * resulting states and the order of the change reports. The fixture builds three grouped toggles
 * and appends a name with "+" or "-" to a shared list whenever a toggle reports a change. The
 * tests then rely on that clean start: one toggle on, nothing reported. Later tests leave the
 * group, hide a member or copy the whole row to see who still counts as a member.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"
#include "platform/ui/ui_fixture.h"

namespace Velorin {
namespace {

using Testing::Box;
using Testing::ImageBox;

class ToggleTest : public Testing::UiTest {
 protected:
  // Three toggles side by side, 100 px wide, in one group; the first starts on.
  ToggleTest() {
    auto* row = Box("Languages", canvas, {0, 0, 300, 100});
    group = row->AddComponent<ToggleGroup>();
    const char* names[] = {"en", "es", "fr"};
    // Toggle i covers x from i * 100 to i * 100 + 100, so a tap at x = 150 lands on "es" and one
    // at x = 50 on "en".
    for (int i = 0; i < 3; ++i) {
      auto* go = ImageBox(names[i], row, {i * 100.0f, 0, 100, 100});
      auto* check = ImageBox("Checkmark", go, {10, 10, 80, 80});
      // The checkmark covers the middle of its toggle, where the tests tap; it must let the
      // pointer through to the toggle's own image.
      check->GetComponent<Image>()->raycastTarget = false;
      auto* t = go->AddComponent<Toggle>();
      t->graphic = check->GetComponent<Image>();
      // The state is set before the listener exists and before the group is joined, so setup
      // leaves the change list empty.
      t->SetIsOnWithoutNotify(i == 0);
      t->SetGroup(group);
      std::string name = names[i];
      // The name is captured by value because the loop's local string is gone by the time a tap
      // calls the listener.
      t->onValueChanged.AddListener([this, name](bool on) { changes.push_back(name + (on ? "+" : "-")); });
      toggles.push_back(t);
    }
    Frames(1);
  }

  std::vector<bool> States() const {
    std::vector<bool> out;
    for (auto* t : toggles) out.push_back(t->isOn());
    return out;
  }

  ToggleGroup* group;
  std::vector<Toggle*> toggles;
  std::vector<std::string> changes;
};

TEST_F(ToggleTest, OneToggleOfAGroupIsOnAtATime) {
  EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
  Tap({150, 50});
  EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
  // The toggle going off reports before the one coming on.
  EXPECT_EQ(changes, (std::vector<std::string>{"en-", "es+"}));
  toggles[2]->SetIsOn(true);
  EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(group->GetFirstActiveToggle(), toggles[2]);
  EXPECT_EQ(toggles[1]->graphic->tintColor.a, 0);
  EXPECT_EQ(toggles[2]->graphic->tintColor.a, 1);
}

TEST_F(ToggleTest, TheToggleThatIsOnStaysOnUnlessTheGroupAllowsSwitchOff) {
  Tap({50, 50});
  EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
  EXPECT_TRUE(changes.empty());

  group->allowSwitchOff = true;
  Tap({50, 50});
  EXPECT_EQ(States(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(changes, (std::vector<std::string>{"en-"}));
}

TEST_F(ToggleTest, SwitchingOnAndTellingTheGroupSwitchesTheOthersOffOnce) {
  toggles[1]->SetIsOn(true);
  // SetIsOn has already made the group switch "en" off, so this second call finds nothing to
  // change and adds no reports.
  group->NotifyToggleOn(toggles[1]);
  EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(changes, (std::vector<std::string>{"en-", "es+"}));

  changes.clear();
  toggles[2]->SetIsOnWithoutNotify(true);  // the others go off quietly too
  EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
  EXPECT_TRUE(changes.empty());
}

TEST_F(ToggleTest, ToggleWithoutGroupFlipsAndSetIsOnWithoutNotifyIsQuiet) {
  toggles[0]->SetGroup(nullptr);
  Tap({50, 50});
  Tap({50, 50});
  EXPECT_EQ(changes, (std::vector<std::string>{"en-", "en+"}));
  toggles[0]->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(toggles[0]->isOn());
  EXPECT_EQ(changes.size(), 2u);
}

TEST_F(ToggleTest, HiddenToggleLeavesTheGroupAndItsCopyJoinsTheCopiedGroup) {
  toggles[0]->gameObject()->SetActive(false);
  // Two toggles are on from here until the hidden one returns.
  toggles[1]->SetIsOn(true);
  EXPECT_TRUE(toggles[0]->isOn());  // not a member while hidden
  toggles[0]->gameObject()->SetActive(true);
  EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));  // joining while on wins

  auto* copy = GameObject::Instantiate(group->gameObject(), canvas);
  auto* copyGroup = copy->GetComponent<ToggleGroup>();
  auto copies = copy->GetComponentsInChildren<Toggle>();
  ASSERT_EQ(copies.size(), 3u);
  EXPECT_EQ(copies[1]->group(), copyGroup);
  copies[2]->SetIsOn(true);
  EXPECT_FALSE(copies[0]->isOn());
  EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));  // the original group is untouched
}

}  // namespace
}  // namespace Velorin
