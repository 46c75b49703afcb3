#include <gtest/gtest.h>

#include <any>
#include <memory>

#include "localization/localization_manager.h"
#include "online/user.h"
#include "platform/engine/calendar.h"
#include "platform/engine/rect_transform.h"
#include "platform/ui/text.h"
#include "play/quiz_support.h"
#include "review/review_home_entry.h"
#include "review/review_quiz.h"
#include "review/screen_review.h"
#include "support/online_fakes.h"

namespace Velorin {
namespace {

constexpr int kDay = 20822;  // 2027-01-04

// The real main scene over the shipped pack, with the calendar set.
class ReviewQuizScreenTest : public Testing::QuizScene {
 protected:
  ReviewQuizScreenTest() { Calendar::Set(kDay); }

  // The first question of the thorax for each of these classifications.
  const QuizQuestion* Thorax(const std::string& classification) {
    for (const QuizCategory& c : GameManager::Instance->gameData->categories)
      if (c.name == "AN02 Thorax")
        for (const QuizQuestion& q : c.questions)
          if (q.classification == classification) return &q;
    ADD_FAILURE() << classification;
    return nullptr;
  }
  GameQuizData Asked(const std::string& classification) {
    const QuizQuestion* q = Thorax(classification);
    return GameQuizData("AN02 Thorax", "", q, GameManager::Instance->GetWrongAnswers("AN02 Thorax", "", *q));
  }
  static std::string Stored(const std::string& classification) {
    return PlayerPrefs::GetString(ReviewSchedule::Key("AN02 Thorax", classification), "(absent)");
  }
  // Answers the open question: 'r' right, 'w' wrong, 'x' left to the clock; then the pause.
  void Answer(char a) {
    Seconds(0.5f);  // the picture's wait and the buttons' pop-in
    if (a == 'r') Tap(Right());
    if (a == 'w') Tap(AWrongOne());
    if (a == 'x') Seconds(20.6f);
    Seconds(1.1f);
  }

  const std::string aorta = "Aorta (Largest artery of the body)";
  const std::string lung = "Lung (Gas exchange between air and blood)";
  const std::string trachea = "Trachea (Airway from larynx to bronchi)";
};

TEST_F(ReviewQuizScreenTest, EveryAnswerOfAQuizAndOfItsRetryMovesTheSchedule) {
  Play({Asked(aorta), Asked(lung), Asked(trachea)});
  for (char a : {'r', 'w', 'x'}) Answer(a);
  EXPECT_EQ(Stored(aorta), "1;0;20823;20822");
  EXPECT_EQ(Stored(lung), "1;0;20823;20822");
  EXPECT_EQ(Stored(trachea), "1;0;20823;20822");
  EXPECT_EQ(PlayerPrefs::GetString(aorta), "true") << "the progress marker as ever";

  // The next day the retry of the two missed is a day later: both were due.
  Seconds(1.0f);
  ASSERT_TRUE(quiz->GameOverFailed->activeSelf());
  Calendar::Set(kDay + 1);
  quiz->retryButton->Press();
  Frames(2);
  Answer('r');
  Answer('w');
  EXPECT_EQ(Stored(lung), "1;1;20826;20823");
  EXPECT_EQ(Stored(trachea), "1;0;20824;20823");
  EXPECT_EQ(Stored(aorta), "1;0;20823;20822");
}

TEST_F(ReviewQuizScreenTest, AReviewEndsOnItsOwnResultsWithNothingSentStoredOrPrompted) {
  auto backend = Testing::InstallFakeBackend();
  auto social = Testing::InstallFakeSocial();
  auto player = std::make_shared<User>();
  player->SetDisplayName("Ada");
  User::SetCurrent(player);
  // Lung answered a day before the other two: it comes first.
  ReviewSchedule::Record(*Thorax(lung), true, kDay - 2);
  ReviewSchedule::Record(*Thorax(aorta), false, kDay - 1);
  ReviewSchedule::Record(*Thorax(trachea), true, kDay - 1);
  ReviewSchedule::Record(*Thorax(trachea), true, kDay - 1);  // and again that day: unchanged
  // The clock is as the player last set it in the difficulty popup.
  Screen_Quiz::timerEnabled = false;

  ReviewQuiz review = BuildReviewQuiz(kDay);
  ASSERT_EQ(review.questions.size(), 3u);
  EXPECT_EQ(review.questions[0].Question->classification, lung);
  quiz->Open({std::any(review)});
  Frames(2);
  EXPECT_TRUE(quiz->reviewing());
  Answer('r');
  EXPECT_EQ(quiz->TimeText->text, "");
  Answer('w');
  Answer('r');
  Seconds(1.0f);

  auto* results = Screen_Review::Instance.get();
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(Screen::current.get(), results);
  EXPECT_FALSE(quiz->GameOverFailed->activeSelf());
  const auto& items = results->outcomes().items;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].question->classification, lung);
  EXPECT_TRUE(items[0].right);
  EXPECT_EQ(items[0].daysUntilDue(), 3);
  EXPECT_FALSE(items[1].right);
  EXPECT_EQ(items[1].daysUntilDue(), 1);
  EXPECT_EQ(results->summary->text, "2 of 3 correct");
  EXPECT_EQ(results->Content->gameObject()->GetChild(0)->Find("When")->GetComponent<Text>()->text,
            "Next review in (days): 3");

  Seconds(4.0f);  // where a quiz's score bar would have run
  EXPECT_TRUE(backend->eventRequests.empty());
  EXPECT_FALSE(PlayerPrefs::HasKey("Showed Rate App"));
  EXPECT_FALSE(PlayerPrefs::HasKey("BestScore_AN02 Thorax"));
  EXPECT_FALSE(quiz->GameOverComplete->activeSelf());

  // The same results in Arabic: the days first.
  LocalizationManager::ChangeLanguage("ar");
  EXPECT_EQ(results->Content->gameObject()->GetChild(0)->Find("When")->GetComponent<Text>()->text,
            "3 :" + CurrentTexts().reviewNextIn);
  EXPECT_EQ(results->Content->gameObject()->GetChild(0)->Find("Name")->GetComponent<Text>()->text,
            Thorax(lung)->classification_ARABIC);

  results->nextButton->Press();
  Seconds(0.5f);
  EXPECT_EQ(Screen::current.get(), Screen::Find("Home"));
}

TEST_F(ReviewQuizScreenTest, TheHomeEntryCountsWhatIsDueAndFollowsTheDay) {
  Screen::Find("Home")->Open({});
  Seconds(0.5f);
  auto* entry = Screen::Find("Home")->GetComponent<ReviewHomeEntry>();
  ASSERT_NE(entry, nullptr);
  EXPECT_FALSE(entry->entry->activeSelf());
  ReviewSchedule::Record(*Thorax(lung), true, kDay);
  ReviewSchedule::Record(*Thorax(aorta), true, kDay + 1);
  Calendar::Set(kDay + 1);
  Frames(1);
  EXPECT_TRUE(entry->entry->activeSelf());
  EXPECT_EQ(entry->label->text, "Due for review today: 1");
  Calendar::Set(kDay + 2);
  Frames(1);
  EXPECT_EQ(entry->label->text, "Due for review today: 2");
  entry->StartReview();
  Frames(2);
  EXPECT_EQ(Screen::current.get(), Screen::Find("Quiz"));
  EXPECT_TRUE(quiz->reviewing());
  EXPECT_EQ(quiz->AllQuestions.size(), 2u);
}

}  // namespace
}  // namespace Velorin
