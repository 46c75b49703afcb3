/*
 * Drives the rate prompt against a dialog built by hand in the test world and checks the outcome
 * in three places: the dialog's texts and active state, the addresses a recording opener received,
 * and the flag kept in the preferences. MakeDialog has to run before the Show that should find a
 * dialog, because it sets the shared RateDialog::Instance. Pressing a button then stands for the
 * player's answer.
 */
#include "platform/services/rate_prompt.h"

#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "platform/services/url_opener.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "support/test_world.h"

namespace Velorin {
namespace {

class RatePromptTest : public Testing::TestWorld {
 protected:
  // The child has to be called "Label", since Label() finds the button's text by that name.
  Button* MakeButton(GameObject* parent, const std::string& name) {
    auto* button = GameObject::Create(name, parent)->AddComponent<Button>();
    GameObject::Create("Label", button->gameObject())->AddComponent<Text>();
    return button;
  }
  RateDialog* MakeDialog() {
    GameObject* object = GameObject::Create("RateDialog");
    auto* dialog = object->AddComponent<RateDialog>();
    dialog->title = GameObject::Create("Title", object)->AddComponent<Text>();
    dialog->message = GameObject::Create("Message", object)->AddComponent<Text>();
    dialog->rateButton = MakeButton(object, "Rate");
    dialog->postponeButton = MakeButton(object, "Later");
    dialog->rejectButton = MakeButton(object, "Never");
    dialog->storeLink = "https://velorin.example/store?action=write-review";
    // The dialog starts hidden, so finding it active after Show proves that Show opened it.
    object->SetActive(false);
    RateDialog::Instance = dialog;
    return dialog;
  }
  static std::string Label(Button* button) {
    return button->gameObject()->Find("Label")->GetComponent<Text>()->text;
  }

  const RatePromptTexts texts{"Enjoying Velorin?", "Give us a 5 star rating to help us grow!", "Rate Us",
                              "Later", ""};
};

TEST_F(RatePromptTest, TheInGameFormShowsItsDialogOnceAndRatingOpensTheStore) {
  RateDialog* dialog = MakeDialog();
  auto opener = std::make_unique<RecordingUrlOpener>();
  // The pointer is taken before the move, because UrlOpener owns the recorder from then on.
  RecordingUrlOpener* opened = opener.get();
  UrlOpener::Use(std::move(opener));

  RatePrompt::Current().Show(texts);
  ASSERT_TRUE(dialog->gameObject()->activeSelf());
  EXPECT_EQ(dialog->title->text, "Enjoying Velorin?");
  EXPECT_EQ(dialog->message->text, "Give us a 5 star rating to help us grow!");
  EXPECT_EQ(Label(dialog->rateButton), "Rate Us");
  EXPECT_EQ(Label(dialog->postponeButton), "Later");
  EXPECT_FALSE(dialog->rejectButton->gameObject()->activeSelf()) << "no reject button without its text";
  // The flag is already set before a button is pressed, so it counts a showing and not a rating.
  EXPECT_EQ(PlayerPrefs::GetString("Showed Rate App"), "true");

  dialog->rateButton->Press();
  EXPECT_EQ(opened->opened, (std::vector<std::string>{"https://velorin.example/store?action=write-review"}));
  EXPECT_FALSE(dialog->gameObject()->activeSelf());

  // The press above has hidden the dialog again, so a second showing would be visible here.
  RatePrompt::Current().Show(texts);
  EXPECT_FALSE(dialog->gameObject()->activeSelf()) << "at most once per installation";
}

TEST_F(RatePromptTest, LaterOnlyClosesAndWithoutADialogNothingIsShownOrStored) {
  RatePrompt::Current().Show(texts);
  EXPECT_TRUE(log.ContainsPrefix(LogLevel::Warning, "Rate prompt: there is no dialog"));
  // The fallback "false" is what a missing key reads as. A Show that found no dialog must not use
  // up the one showing, or the Show further down would do nothing.
  EXPECT_EQ(PlayerPrefs::GetString("Showed Rate App", "false"), "false");

  RateDialog* dialog = MakeDialog();
  RatePrompt::Current().Show(texts);
  dialog->postponeButton->Press();
  EXPECT_FALSE(dialog->gameObject()->activeSelf());
  EXPECT_TRUE(static_cast<RecordingUrlOpener&>(UrlOpener::Current()).opened.empty());
}

}  // namespace
}  // namespace Velorin
