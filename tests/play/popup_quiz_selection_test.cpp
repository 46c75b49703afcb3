#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <filesystem>
#include <set>

#include "platform/ui/button.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "play/difficulty_selection_btn.h"
#include "play/popup_quiz_selection.h"
#include "play/popup_start_quiz.h"
#include "play/screen_quiz.h"
#include "scenes/builders.h"
#include "scenes/layouts.h"
#include "scenes/scenes.h"
#include "screens/category_button.h"
#include "screens/screen.h"
#include "screens/screen_manager.h"
#include "support/content_world.h"
#include "support/scene_world.h"

namespace Velorin {
namespace {

// Stands for the quiz screen: keeps what it was opened with.
class QuizScreenStandIn : public Screen {
 public:
  void Open(const ScreenArgs& args) override {
    Screen::Open(args);
    // The arguments come by reference, so a copy is kept for reading after the call has returned.
    opened.push_back(args);
  }
  std::vector<ScreenArgs> opened;
};

QuizCategory Category(const std::string& name, int questions, const std::string& subCategory = "") {
  QuizCategory c;
  c.name = name;
  // Drops the five-character prefix, so "ABCDEHeart" becomes "Heart". A name shorter than five
  // characters would make substr throw.
  c.localized.en = name.substr(5);
  for (int i = 0; i < questions; ++i) {
    QuizQuestion q;
    q.type = QuizType::Text;
    q.question = name + " question " + std::to_string(i);
    q.answer = name + " answer " + std::to_string(i);
    q.classification = q.answer;
    q.subCategory = subCategory;
    q.subCategory_SPANISH = subCategory;
    c.questions.push_back(q);
  }
  return c;
}

// Both popups as the main scene builds them, with a screen manager that lists them and a stand-in
// quiz screen, over a catalogue of a plain category, its pathology companion and an ECG one.
class PopupQuizSelectionTest : public Testing::ContentWorld {
 protected:
  PopupQuizSelectionTest() {
    StartManagers();
    auto data = std::make_unique<VelorinGameData>();
    // The sizes matter to the tests: 30 questions allow a draw of 10 without repeats, the
    // companion's 7 is the count its entry is looked up by, and the ECG companion's 12 are fewer
    // than the 30 asked of it.
    data->categories.push_back(Category("ABCDEHeart", 30, "Valves"));
    data->categories.push_back(Category("ABCDEHeart Pathology", 7));
    data->categories.push_back(Category("ABCDEECG", 20));
    data->categories.push_back(Category("ABCDEECG Pathology", 12));
    Catalogue().gameData = std::move(data);

    GameObject* canvas = Build::RootCanvas("Canvas");
    quiz = GameObject::Create("Quiz", canvas)->AddComponent<QuizScreenStandIn>();
    quiz->screenName = "Quiz";
    category = BuildStartQuizPopupLayout(canvas);
    popup = BuildQuizSelectionLayout(canvas);
    category->difficultyPopup = popup;
    auto* manager = GameObject::Create("ScreenManager")->AddComponent<ScreenManager>();
    manager->screens = {quiz};
    manager->PopupWindows = {category->gameObject(), popup->gameObject()};
    Frames(1);
  }

  // Opens the category popup and its difficulty popup, as a player's taps would.
  void OpenDifficulties(const std::string& name) {
    ScreenManager::Instance->OpenPopupWindow("Popup - StartQuiz", name, nullptr, true);
    category->startQuizButton->Press();
    Frames(1);
  }
  // Inactive children are left out because a rebuild hides the old entries at once but keeps them
  // in Content until the end of the frame. Counting them would mix two categories' lists.
  std::vector<DifficultySelectionBtn*> Entries() const {
    std::vector<DifficultySelectionBtn*> out;
    for (std::size_t i = 0; i < popup->Content->childCount(); ++i) {
      GameObject* child = popup->Content->GetChild(i);
      if (child->activeSelf()) out.push_back(child->GetComponent<DifficultySelectionBtn>());
    }
    return out;
  }
  // Needs both keys, since the companion's entry stands in the same list under its own category
  // name. Gives null when nothing matches.
  DifficultySelectionBtn* Entry(int questionCount, const std::string& ofCategory) const {
    for (auto* e : Entries())
      if (e->difficulty.questionCount == questionCount && e->difficulty.category == ofCategory) return e;
    return nullptr;
  }
  // The quiz the stand-in was last opened with.
  std::vector<GameQuizData> LastQuiz() const {
    // EXPECT does not leave the function, so the empty case has to return before back() is called
    // on an empty vector. An argument of another type makes any_cast throw, which fails the test.
    EXPECT_FALSE(quiz->opened.empty());
    if (quiz->opened.empty()) return {};
    EXPECT_EQ(quiz->opened.back().size(), 1u) << "one argument, the quiz";
    return std::any_cast<std::vector<GameQuizData>>(quiz->opened.back().at(0));
  }

  QuizScreenStandIn* quiz = nullptr;
  Popup_StartQuiz* category = nullptr;
  Popup_QuizSelection* popup = nullptr;
};

TEST_F(PopupQuizSelectionTest, ListsTheDifficultiesAndRebuildsTheListForEachCategory) {
  OpenDifficulties("ABCDEHeart");
  std::vector<std::string> names;
  for (auto* e : Entries()) names.push_back(e->NameText->text);
  // The expected names come from the catalogue itself, so this checks that the popup shows them
  // all and in the same order, not which difficulties there ought to be.
  const auto expected = Catalogue().GenerateDifficulties("ABCDEHeart");
  ASSERT_EQ(names.size(), expected.size());
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], expected[i].name);
  EXPECT_EQ(Entries().back()->difficulty.subcategory, "Valves");
  EXPECT_FLOAT_EQ(popup->scrollRect->verticalNormalizedPosition(), 1);
  EXPECT_EQ(popup->difficultyDialogText->text, CurrentTexts().difficultyDialogText);
  EXPECT_EQ(popup->timerEnabledLabel->text, CurrentTexts().timerEnabled);

  OpenDifficulties("ABCDEHeart Pathology");
  // This category has neither a companion nor sub-categories, so only the four lengths remain.
  EXPECT_EQ(Entries().size(), 4u) << "the old entries are hidden at once";
  Frames(1);
  EXPECT_EQ(popup->Content->childCount(), 4u) << "and gone at the end of the frame";

  // The popup is still open here, and its text has to follow the new language without being opened
  // again.
  LocalizationManager::ChangeLanguage("es");
  EXPECT_EQ(popup->difficultyDialogText->text, CurrentTexts().difficultyDialogText);
}

TEST_F(PopupQuizSelectionTest, ChoosingADifficultyDrawsItsQuestionsOpensTheQuizAndClosesBothPopups) {
  OpenDifficulties("ABCDEHeart");
  ASSERT_NE(Entry(10, "ABCDEHeart"), nullptr);
  // No frame runs after the press: drawing the questions, opening the quiz and closing both popups
  // all happen inside it.
  Entry(10, "ABCDEHeart")->btn->Press();

  const auto quizData = LastQuiz();
  ASSERT_EQ(quizData.size(), 10u);
  // Quiz entries point at questions in the catalogue, so comparing addresses is enough to find a
  // repeat.
  std::set<const QuizQuestion*> distinct;
  for (const auto& q : quizData) {
    EXPECT_EQ(q.Category, "ABCDEHeart");
    EXPECT_EQ(q.WrongAnswers.size(), 3u);
    distinct.insert(q.Question);
  }
  EXPECT_EQ(distinct.size(), 10u) << "no question twice while the pool is large enough";
  EXPECT_FALSE(category->gameObject()->activeSelf());
  EXPECT_FALSE(popup->gameObject()->activeSelf());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Opening screen: Quiz with 1 arguments."));
}

TEST_F(PopupQuizSelectionTest, PathologyOnlyPlaysEveryQuestionOfTheCompanionInShuffledOrder) {
  OpenDifficulties("ABCDEHeart");
  // The companion's entry carries the number of its questions, 7, as its question count.
  Entry(7, "ABCDEHeart Pathology")->btn->Press();
  const auto quizData = LastQuiz();
  const QuizCategory* companion = Catalogue().FindCategory("ABCDEHeart Pathology");
  ASSERT_EQ(quizData.size(), companion->questions.size());
  std::vector<const QuizQuestion*> order;
  for (const auto& q : quizData) order.push_back(q.Question);
  std::vector<const QuizQuestion*> file;
  for (const auto& q : companion->questions) file.push_back(&q);
  // This form of is_permutation reads as many elements of `file` as `order` has, which the size
  // assertion above makes valid.
  EXPECT_TRUE(std::is_permutation(order.begin(), order.end(), file.begin())) << "each question once";
  // Seven questions have 5040 orders, one of them the file's own. The fixed seed keeps the result
  // the same from run to run.
  EXPECT_NE(order, file) << "shuffled (seeded)";
}

TEST_F(PopupQuizSelectionTest, AnEcgCompanionIsDrawnLikeAPlainDifficulty) {
  popup->category = "ABCDEECG";
  // Thirty entries from 12 questions mean at least 18 repeats, so here the count asked for wins
  // over the size of the companion.
  auto quizData = popup->BuildQuiz({"Pathology Only", 30, "ABCDEECG Pathology", ""});
  EXPECT_EQ(quizData.size(), 30u) << "questionCount draws from 12 questions, not each question once";
}

TEST_F(PopupQuizSelectionTest, AnUnknownCategoryOpensTheQuizWithNothing) {
  popup->category = "ABCDENowhere";
  popup->StartGame({"Easy", 10, "ABCDENowhere", ""});
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Could not find category: ABCDENowhere"));
  // LastQuiz also expects the screen to have been opened, which tells a quiz without questions
  // from no quiz at all.
  EXPECT_TRUE(LastQuiz().empty());
}

TEST_F(PopupQuizSelectionTest, ADrawThatFindsNothingEndsTheQuizWithoutAnEmptyQuestion) {
  popup->category = "ABCDEHeart";
  // The category exists and has 30 questions, but none in this sub-category. The result has to be
  // empty, not 25 entries without a question.
  auto quizData = popup->BuildQuiz({"Nothing here", 25, "ABCDEHeart", "No such sub-category"});
  EXPECT_TRUE(quizData.empty());
}

TEST_F(PopupQuizSelectionTest, ACategoryInOtherLetterCaseIsSkippedWithALogLineAndOpensAnEmptyQuiz) {
  // The name passes CategoryExists, which ignores case, but no draw finds it exactly.
  popup->category = "abcdeheart";
  popup->StartGame({"Easy", 10, "abcdeheart", ""});
  EXPECT_TRUE(LastQuiz().empty()) << "no missing question reaches the quiz";
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "Skipped the draws of abcdeheart from question 1 on: no question to draw"));
}

TEST_F(PopupQuizSelectionTest, TheClockSwitchIsOnAtStartAndKeepsThePlayersChoiceBetweenQuizzes) {
  EXPECT_TRUE(Screen_Quiz::timerEnabled.get());
  OpenDifficulties("ABCDEHeart");
  EXPECT_TRUE(popup->timerEnabledToggle->isOn());
  // The toggle writes through to the quiz screen's static at once, before any quiz starts.
  popup->timerEnabledToggle->SetIsOn(false);
  EXPECT_FALSE(Screen_Quiz::timerEnabled.get());
  Entry(10, "ABCDEHeart")->btn->Press();

  // Opening the popup again sets the toggle from the stored choice and must not put it back to on.
  OpenDifficulties("ABCDEHeart");
  EXPECT_FALSE(popup->timerEnabledToggle->isOn()) << "the next quiz keeps it off";
  EXPECT_FALSE(Screen_Quiz::timerEnabled.get());
}

TEST_F(PopupQuizSelectionTest, TheClockIsOnAgainAfterARestart) {
  // The world of the test before switched it off; this one starts clean.
  EXPECT_TRUE(Screen_Quiz::timerEnabled.get());
}

// The whole road through the real main scene and the shipped content to the quiz screen.
class QuizSetupInMainSceneTest : public Testing::SceneWorld {
 protected:
  // The language is stored before the scene loads, because the test compares English texts such as
  // "Thorax" and "Easy".
  QuizSetupInMainSceneTest() { PlayerPrefs::SetString("LanguageTag", "en"); }
};

TEST_F(QuizSetupInMainSceneTest, ACategoryTapLeadsThroughBothPopupsToTheQuizScreen) {
  world.LoadScene(kMainSceneIndex);
  Seconds(1);

  // Raising the event takes the place of a tap on a category button; everything after it runs
  // through the scene's own wiring.
  CategoryButton::CategorySelected.Raise("AN02 Thorax", nullptr);
  Frames(1);
  auto* category = world.Find("Canvas/Popup - StartQuiz")->GetComponent<Popup_StartQuiz>();
  ASSERT_TRUE(category->gameObject()->activeSelf());
  EXPECT_EQ(category->title->text, "Thorax");
  category->startQuizButton->Press();
  Frames(1);
  auto* difficulties = world.Find("Canvas/Popup - QuizSelection")->GetComponent<Popup_QuizSelection>();
  ASSERT_TRUE(difficulties->gameObject()->activeSelf());
  GameObject* easy = difficulties->Content->GetChild(0);
  EXPECT_EQ(easy->GetComponent<DifficultySelectionBtn>()->NameText->text, "Easy");
  easy->GetComponent<Button>()->Press();

  // Again no frame is needed: the press on the entry has already made the quiz the current screen
  // and handed it the questions.
  ASSERT_TRUE(Screen_Quiz::Instance);
  EXPECT_EQ(Screen::current.get(), Screen_Quiz::Instance.get());
  EXPECT_EQ(Screen_Quiz::Instance->AllQuestions.size(), 10u);
  EXPECT_EQ(Screen_Quiz::Instance->AllQuestions[0].Category, "AN02 Thorax");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Opening screen: Quiz with 1 arguments."));
  EXPECT_FALSE(category->gameObject()->activeSelf());
  EXPECT_FALSE(difficulties->gameObject()->activeSelf());
}

}  // namespace
}  // namespace Velorin
