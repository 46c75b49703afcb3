/*
 * Plays quizzes to their end and checks what follows: the results panel, the score bar with the
 * stored best score, the review list, the rate prompt, retry, the submitted score and the brag
 * card with its shared picture. PlayToResults answers each question and waits for the panel;
 * FinishScoreBar then waits out the count, after which a new best is stored. Preferences, the
 * current user and the installed fakes decide which of these steps happen, so tests set them up
 * before the results appear.
 */
#include <gtest/gtest.h>

#include <memory>

#include "localization/localization_manager.h"
#include "online/user.h"
#include "platform/engine/rect_transform.h"
#include "platform/frontend/headless_frontend.h"
#include "platform/services/rate_prompt.h"
#include "platform/services/share_sheet.h"
#include "platform/text/text_util.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/slider.h"
#include "play/quiz_support.h"
#include "screens/screen_search.h"
#include "screens/search_display.h"
#include "support/online_fakes.h"

namespace Velorin {
namespace {

struct Shared {
  TexturePtr image;
  std::string subject, message, targetApp;
};

// Writes into a list owned by the fixture, because the sheet itself is handed over to
// ShareSheet::Use and the test keeps no pointer to it. The list has to be alive whenever Share is
// called.
class RecordingShareSheet : public ShareSheet {
 public:
  explicit RecordingShareSheet(std::vector<Shared>& into) : into_(into) {}
  void Share(const TexturePtr& image, const std::string& subject, const std::string& message,
             const std::string& targetApp) override {
    into_.push_back({image, subject, message, targetApp});
  }

 private:
  std::vector<Shared>& into_;
};

class QuizEndTest : public Testing::QuizScene {
 protected:
  QuizEndTest() { ShareSheet::Use(std::make_unique<RecordingShareSheet>(shared)); }

  // Plays a quiz of three text questions: right, missed by the clock, wrong (or as told), then
  // waits for the results panel.
  void PlayToResults(const std::vector<char>& answers = {'r', 'x', 'w'}) {
    // The number of letters sets the length of the quiz, so each question gets exactly one answer.
    Play(TextQuiz(static_cast<int>(answers.size())));
    for (char a : answers) {
      if (a == 'r') Tap(Right());
      if (a == 'w') Tap(AWrongOne());
      // No tap at all: the wait outlasts the question's clock, which then counts it as missed.
      if (a == 'x') Seconds(20.6f);
      // Time for the next question to come up. After the last answer it adds to the 1.0 s below,
      // 2.1 s in all and just past the panel's delay.
      Seconds(1.1f);
    }
    Seconds(1.0f);  // the 2 s from the last answer to the panel
  }
  // The panel's fade, then the 3 s score bar.
  void FinishScoreBar() { Seconds(3.6f); }
  std::vector<std::string> ReviewRows() {
    std::vector<std::string> rows;
    GameObject* list = quiz->Content->gameObject();
    // Rows marked for destruction can still be children of the list. Without the check, the misses
    // of an earlier quiz could be counted with the new ones.
    for (std::size_t i = 0; i < list->childCount(); ++i)
      if (!list->GetChild(i)->destroyPending())
        rows.push_back(list->GetChild(i)->GetComponentInChildren<Text>()->text);
    return rows;
  }

  std::vector<Shared> shared;
};

TEST_F(QuizEndTest, TheResultsCountUpListTheMissesInOrderAndStoreANewBest) {
  PlayToResults({'w', 'r', 'x'});
  ASSERT_TRUE(quiz->GameOverFailed->activeSelf());
  EXPECT_EQ(audio().MusicPlayed().back(), "audio/menu_music");
  // The panel has only just appeared: the score counts up from 0, and the best still reads 0
  // because nothing has been stored yet.
  EXPECT_EQ(quiz->GOscore->text, "Score: 0");
  EXPECT_EQ(quiz->bestScore->text, "Best score: 0");
  EXPECT_EQ(quiz->GOCorrectAnswers->text, "1 of 3 correct");
  EXPECT_EQ(ReviewRows(), (std::vector<std::string>{"A1 (class)", "A3 (class)"})) << "wrong, then expired";
  const int score = quiz->Score;
  ASSERT_GT(score, 0);

  FinishScoreBar();
  EXPECT_EQ(audio().EffectPlayCount("audio/quiz_scorebar"), 1);
  // The bar fills to the share of right answers, one of three, and not to a share of points.
  EXPECT_NEAR(quiz->GOSlider->value(), 1.0f / 3, 1e-4);
  EXPECT_EQ(quiz->GOscore->text, "Score: " + std::to_string(score));
  EXPECT_EQ(PlayerPrefs::GetInt("BestScore_AN02 Thorax"), score);
  EXPECT_EQ(quiz->bestScore->text, "Best score: " + std::to_string(score));
  const Color shown = quiz->bestScore->color, green = quiz->newBestColor;
  EXPECT_NEAR(shown.r, green.r, 1e-3);
  EXPECT_NEAR(shown.g, green.g, 1e-3) << "a new best turns green";
  EXPECT_NEAR(shown.b, green.b, 1e-3);

  // A new quiz hides the panel; its results start white and list only the new misses.
  Play(TextQuiz(1));
  EXPECT_FALSE(quiz->GameOverFailed->activeSelf());
  Tap(Right());
  Seconds(2.1f);
  // Well short of the 3 s count, so a new best cannot have turned the label green yet. White here
  // means that the colour left by the quiz before was reset.
  Seconds(0.3f);
  EXPECT_EQ(quiz->bestScore->color, Color::White());
  EXPECT_TRUE(ReviewRows().empty());
}

TEST_F(QuizEndTest, ABestThatIsNotBeatenKeepsItsGroupedLabelAndItsColour) {
  Screen_Quiz::timerEnabled = false;
  // With the clock off, one right answer scores 5. The stored 1234 is out of reach and the stored
  // 5 is a tie, and a tie is not a new best.
  for (int stored : {1234, 5}) {
    PlayerPrefs::SetInt("BestScore_AN02 Thorax", stored);
    PlayToResults({'r'});
    FinishScoreBar();
    EXPECT_EQ(quiz->Score, 5);
    EXPECT_EQ(quiz->bestScore->text, "Best score: " + TextCulture::FormatN0(stored));
    EXPECT_EQ(quiz->bestScore->color, Color::White());
    EXPECT_EQ(PlayerPrefs::GetInt("BestScore_AN02 Thorax"), stored);
  }
}

TEST_F(QuizEndTest, TheRatePromptIsOfferedAfterTheFirstFinishedQuizOnly) {
  Play(TextQuiz(2));
  // Leaving before the end must not use up the one prompt, so the marker is still unset
  // afterwards.
  quiz->QuitQuiz();
  Seconds(1);
  EXPECT_EQ(PlayerPrefs::GetString("Showed Rate App", "false"), "false") << "quitting does not count";

  Screen::Find("Quiz")->Open({std::any(TextQuiz(1))});
  Frames(2);
  Tap(Right());
  Seconds(2.4f);
  GameObject* dialog = Find("Canvas/Quiz/RateDialog");
  ASSERT_TRUE(dialog->activeSelf());
  EXPECT_EQ(dialog->Find("Card/Title")->GetComponent<Text>()->text, "Enjoying Velorin?");
  EXPECT_EQ(dialog->Find("Card/Message")->GetComponent<Text>()->text,
            "Give us a 5 star rating to help us grow!");
  // The marker is stored when the dialog appears, before the player has chosen anything, so
  // closing it with Later does not bring it back.
  EXPECT_EQ(PlayerPrefs::GetString("Showed Rate App"), "true");
  dialog->Find("Card/LaterButton")->GetComponent<Velorin::Button>()->Press();
  EXPECT_FALSE(dialog->activeSelf());

  PlayToResults({'r'});
  Seconds(0.5f);
  EXPECT_FALSE(dialog->activeSelf());
}

TEST_F(QuizEndTest, APlayerWhoIsNotSignedInSubmitsNothingAndNextGoesHome) {
  // Installed only to record requests: an empty list then shows that nothing was submitted.
  auto backend = Testing::InstallFakeBackend();
  PlayToResults({'r'});
  Seconds(0.3f);
  EXPECT_TRUE(backend->eventRequests.empty());
  quiz->gameOverNextButton->Press();
  EXPECT_EQ(Screen::current.get(), Screen::Find("Home"));
  EXPECT_FALSE(quiz->GameOverComplete->activeSelf());
  // Longer than the count takes. It goes on after the screen has changed, and the best score is
  // stored at its end.
  Seconds(4);
  EXPECT_EQ(PlayerPrefs::GetInt("BestScore_AN02 Thorax"), quiz->Score)
      << "the bar finishes after the player has left";
}

TEST_F(QuizEndTest, TheScoreBarStoresTheFinishedQuizsBestEvenWhenAnotherQuizHasStarted) {
  PlayToResults({'r'});
  const int score = quiz->Score;
  ASSERT_GT(score, 0);
  Seconds(0.3f);
  // Another category's quiz opens while the bar is counting.
  std::vector<GameQuizData> next{Entry(TextQuestion("B1"), {"W1", "W2", "W3"}, "AN03 Abdomen")};
  // Started 0.3 s after the panel appears, so the count of the first quiz is still running when
  // the category changes.
  Play(std::move(next));
  FinishScoreBar();
  EXPECT_EQ(PlayerPrefs::GetInt("BestScore_AN02 Thorax", -1), score);
  // The default of -1 tells a missing entry from a stored 0. The second quiz has not been
  // answered, so it must leave no entry.
  EXPECT_EQ(PlayerPrefs::GetInt("BestScore_AN03 Abdomen", -1), -1);
}

TEST_F(QuizEndTest, TheBragCardWithoutAPlayerOrWithAShortCategoryNameLeavesThosePartsEmpty) {
  // With the fake social SDK in place Next leads to the brag card, although no user is set; that
  // is why the name on it is empty.
  Testing::InstallFakeSocial();
  QuizCategory& shortName = GameManager::Instance->gameData->categories.emplace_back();
  // Four characters are fewer than the five of a prefix such as "AN02 ", so no category name is
  // left to show in front of " Quiz".
  shortName.name = "Ribs";
  Play({Entry(TextQuestion("A1"), {"W1", "W2", "W3"}, "Ribs")});
  Tap(Right());
  Seconds(2.3f);
  quiz->gameOverNextButton->Press();
  EXPECT_EQ(quiz->bragName->text, "");
  EXPECT_EQ(quiz->bragPercent->text, "100% correct!");
  EXPECT_EQ(quiz->bragCategory->text, " Quiz");
}

TEST_F(QuizEndTest, EnterIsNextOnTheResultsButNotUnderTheRateDialog) {
  PlayToResults({'w'});
  Seconds(0.3f);
  // The rest of the test depends on the dialog being up. Without it the first Enter would already
  // go home.
  ASSERT_TRUE(Find("Canvas/Quiz/RateDialog")->activeSelf());
  Key(Key::Enter);
  EXPECT_EQ(Screen::current.get(), quiz) << "the dialog takes its own taps";
  Find("Canvas/Quiz/RateDialog/Card/LaterButton")->GetComponent<Velorin::Button>()->Press();
  Key(Key::Enter);
  EXPECT_EQ(Screen::current.get(), Screen::Find("Home"));
}

TEST_F(QuizEndTest, RetryPlaysTheDistinctMissesAfreshAndKeepsOnlyTheirProgress) {
  auto backend = Testing::InstallFakeBackend();
  Testing::InstallFakeSocial();
  auto player = std::make_shared<User>();
  player->SetDisplayName("Ada");
  // Set before playing, so that the first quiz submits its score. The one request it makes is what
  // the retry is later measured against.
  User::SetCurrent(player);

  // A1 is missed twice (a wrong tap, then the clock), A2 is right, A3 is wrong.
  const QuizQuestion* a1 = TextQuestion("A1");
  const QuizQuestion* a3 = TextQuestion("A3");
  // Four entries but three distinct questions: A1 comes twice, so missing it both times must still
  // give a single entry in the retry.
  Play({Entry(a1), Entry(TextQuestion("A2")), Entry(a1), Entry(a3)});
  Tap(AWrongOne());
  Seconds(1.1f);
  Tap(Right());
  Seconds(1.1f);
  Seconds(20.6f);
  Seconds(1.1f);
  Tap(AWrongOne());
  Seconds(2.1f);
  FinishScoreBar();
  const int best = PlayerPrefs::GetInt("BestScore_AN02 Thorax", -1);
  ASSERT_GT(best, 0);
  ASSERT_TRUE(quiz->retryButton->gameObject()->activeInHierarchy());
  ASSERT_EQ(backend->eventRequests.size(), 1u);
  ASSERT_EQ(PlayerPrefs::GetString("Showed Rate App"), "true");
  Find("Canvas/Quiz/RateDialog/Card/LaterButton")->GetComponent<Velorin::Button>()->Press();
  // Puts the marker back to its state before any prompt. Otherwise the absence of a second dialog
  // would prove nothing about retries.
  PlayerPrefs::SetString("Showed Rate App", "false");

  const std::vector<GameQuizData> missed = quiz->MissedQuiz();
  ASSERT_EQ(missed.size(), 2u) << "each missed question once";
  EXPECT_EQ(missed[0].Question, a1);
  EXPECT_EQ(missed[1].Question, a3);
  for (const GameQuizData& q : missed) {
    EXPECT_EQ(q.Category, "AN02 Thorax");
    ASSERT_EQ(q.WrongAnswers.size(), 3u);
    for (const std::string& wrong : q.WrongAnswers) {
      EXPECT_FALSE(wrong.empty());
      // The letter W marks the made-up wrong answers of the first quiz, so finding none shows that
      // the retry does not reuse them.
      EXPECT_EQ(wrong.find('W'), std::string::npos) << wrong << ": drawn afresh from the category";
    }
  }

  quiz->retryButton->Press();
  Frames(2);
  EXPECT_TRUE(quiz->retrying());
  EXPECT_FALSE(quiz->GameOverFailed->activeSelf());
  EXPECT_EQ(quiz->question->text, "Question # \n 1 of 2");
  Tap(Right());
  Seconds(1.1f);
  Tap(Right());
  Seconds(2.1f);
  FinishScoreBar();
  ASSERT_TRUE(quiz->GameOverFailed->activeSelf());
  // Rules out the simple reason for an unchanged best: the score is high enough, so only the retry
  // keeps it from being stored.
  EXPECT_GT(quiz->Score, best) << "a score that would beat the best";
  // Progress markers are the one thing that a retry does store.
  EXPECT_EQ(PlayerPrefs::GetString("A1 (class)"), "true");
  EXPECT_EQ(PlayerPrefs::GetString("A3 (class)"), "true");
  EXPECT_EQ(PlayerPrefs::GetInt("BestScore_AN02 Thorax", -1), best) << "no best score from a retry";
  EXPECT_EQ(backend->eventRequests.size(), 1u) << "nothing submitted";
  EXPECT_EQ(PlayerPrefs::GetString("Showed Rate App"), "false") << "no rate prompt";
  EXPECT_FALSE(quiz->retryButton->gameObject()->activeSelf()) << "nothing missed this time";
  // A user and the social SDK are both present, which leads to the brag card after an ordinary
  // quiz.
  quiz->gameOverNextButton->Press();
  EXPECT_EQ(Screen::current.get(), Screen::Find("Home")) << "no brag card for a retry";

  // Opening the screen with a new quiz has to clear the retry state, or its score would not be
  // kept either.
  Screen::Find("Quiz")->Open({std::any(TextQuiz(1))});
  Frames(2);
  EXPECT_FALSE(quiz->retrying()) << "a quiz from the popups counts again";
}

TEST_F(QuizEndTest, EscapeOnTheResultsGoesHome) {
  PlayToResults({'w'});
  Key(Key::Escape);
  EXPECT_EQ(Screen::current.get(), Screen::Find("Home"));
  EXPECT_FALSE(quiz->PauseScreen->activeSelf()) << "no pause over the results";
}

TEST_F(QuizEndTest, ASignedInPlayerSubmitsTheScoreAndSharesTheBragCard) {
  auto backend = Testing::InstallFakeBackend();
  auto social = Testing::InstallFakeSocial();
  auto player = std::make_shared<User>();
  player->SetDisplayName("Ada");
  User::SetCurrent(player);

  PlayToResults({'r', 'r', 'w'});
  Seconds(0.3f);
  ASSERT_EQ(backend->eventRequests.size(), 1u);
  const auto& event = backend->eventRequests[0].request;
  EXPECT_EQ(event.eventKey, "SubmitScoreForCategory");
  using Attribute = std::pair<std::string, EventAttributeValue>;
  const std::int64_t score = quiz->Score;
  // Both score attributes carry this quiz's score, and the category goes without its "AN02 "
  // prefix.
  EXPECT_EQ(event.attributes,
            (std::vector<Attribute>{{"score", score}, {"totalScore", score}, {"category", "Thorax"}}));

  quiz->gameOverNextButton->Press();
  EXPECT_TRUE(quiz->GameOverComplete->activeSelf());
  EXPECT_FALSE(quiz->GameOverFailed->activeSelf());
  EXPECT_EQ(quiz->bragName->text, "Ada");
  // Two of three is 66.67 percent, rounded to the nearest whole number.
  EXPECT_EQ(quiz->bragPercent->text, "67% correct!");
  EXPECT_EQ(quiz->bragCategory->text, "Thorax Quiz");

  // The picture is not there as soon as Next is pressed; it is taken a little later, once the card
  // is up.
  Seconds(0.3f);
  ASSERT_TRUE(quiz->screenshot);
  const Vector2 size = quiz->ScreenshotCaptureArea->size();
  EXPECT_EQ(quiz->screenshot->width(),
            static_cast<int>(size.x * quiz->ScreenshotCaptureArea->lossyScale().x));
  EXPECT_EQ(quiz->screenshot->GetPixel(0, 0).a, 255) << "an opaque picture";
  quiz->bragButton->Press();
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_EQ(shared[0].image, quiz->screenshot);
  EXPECT_EQ(shared[0].subject, "Velorin");
  EXPECT_EQ(shared[0].message, CurrentTexts().bigDeal);
  EXPECT_EQ(shared[0].targetApp, "");
  EXPECT_TRUE(log.Contains(LogLevel::Info, "ShareBragImage called"));
  EXPECT_EQ(audio().Effects().back(), "audio/swipe");
}

TEST_F(QuizEndTest, TheBragPictureIsTheDrawnCardPixelForPixel) {
  Testing::InstallFakeSocial();
  HeadlessFrontend front(world, {});
  // The canvas has to follow the size of the frontend's frame, as the comparison below takes world
  // coordinates for pixels.
  front.SetResizeHandler([this](int w, int h) {
    Find("Canvas")->GetComponent<CanvasScaler>()->Apply(static_cast<float>(w), static_cast<float>(h));
  });
  PlayToResults({'r'});
  Seconds(0.3f);
  quiz->gameOverNextButton->Press();
  while (!quiz->screenshot && front.frames() < 60) front.Step();
  // The loop above gives up at 60 frames, so a picture that never comes fails here instead of
  // hanging the test.
  ASSERT_TRUE(quiz->screenshot);
  // Captured without another step in between, so the frame still shows the card as it was when the
  // picture was taken.
  const TexturePtr frame = front.Capture();
  const Rect area = quiz->ScreenshotCaptureArea->worldRect();
  ASSERT_EQ(quiz->screenshot->width(), static_cast<int>(area.width));
  ASSERT_EQ(quiz->screenshot->height(), static_cast<int>(area.height));
  // The frame's rows run from the top, world coordinates from the bottom.
  const int left = static_cast<int>(area.x);
  // With a frame 1920 high and an area 1000 high starting at 300, the first row is 1920 - 300 -
  // 1000 = 620.
  const int top = frame->height() - static_cast<int>(area.y) - quiz->screenshot->height();
  int differing = 0;
  for (int y = 0; y < quiz->screenshot->height(); ++y)
    for (int x = 0; x < quiz->screenshot->width(); ++x) {
      Rgba8 drawn = frame->GetPixel(left + x, top + y);
      // The picture is opaque, so the frame's own alpha is left out of the comparison and only
      // colours count.
      drawn.a = 255;
      if (!(quiz->screenshot->GetPixel(x, y) == drawn)) ++differing;
    }
  EXPECT_EQ(differing, 0);
  // Two blank images would match each other too; a corner that differs from the middle shows that
  // something was drawn.
  EXPECT_NE(quiz->screenshot->GetPixel(0, 0),
            quiz->screenshot->GetPixel(quiz->screenshot->width() / 2, quiz->screenshot->height() / 2))
      << "the card, not a blank";
}

TEST_F(QuizEndTest, ArabicPutsValuesFirstAndTheQuizWordBeforeTheCategory) {
  Testing::InstallFakeSocial();
  LocalizationManager::ChangeLanguage("ar");
  PlayToResults({'r', 'w'});
  const Localization& texts = CurrentTexts();
  // Read before the count has moved, so the value is 0. It stands first in the string because the
  // line is read from the right.
  EXPECT_EQ(quiz->GOscore->text, "0 :" + texts.score);
  const Rect retry = quiz->retryButton->rectTransform()->worldRect();
  const Rect next = quiz->gameOverNextButton->rectTransform()->worldRect();
  EXPECT_GT(retry.x, next.x) << "Retry keeps to the leading edge, the right";
  Seconds(0.3f);
  quiz->gameOverNextButton->Press();
  // The stored texts are drawn from the left as they stand, and read from the right: the card
  // reads "50% صحيحة!" and "اختبار الصدر" (before, "!صحيحة 50%" and "الصدر اختبار").
  EXPECT_EQ(quiz->bragPercent->text, "!" + texts.Correct + " 50%");
  const QuizCategory* thorax = GameManager::Instance->FindCategory("AN02 Thorax");
  ASSERT_NE(thorax, nullptr);
  EXPECT_EQ(quiz->bragCategory->text, thorax->GetLocalizedName() + " " + texts.Quiz);
  // Turned back into reading order, the quiz word comes first and the category second, the reverse
  // of how they are stored.
  EXPECT_EQ(
      TextUtil::ToReadingOrder(quiz->bragCategory->text),
      TextUtil::ToReadingOrder(texts.Quiz) + " " + TextUtil::ToReadingOrder(thorax->GetLocalizedName()));
}

// A missed structure in the review list opens in the search screen's preview.
TEST_F(QuizEndTest, AReviewRowOpensItsStructureInThePreview) {
  // Only the second question is missed, so the list holds the single row "A2 (class)".
  PlayToResults({'r', 'w'});
  FinishScoreBar();
  GameObject* list = quiz->Content->gameObject();
  GameObject* row = nullptr;
  // Old rows waiting for destruction are passed over, as in ReviewRows. The loop keeps the last
  // live row, and here there is only one.
  for (std::size_t i = 0; i < list->childCount(); ++i)
    if (!list->GetChild(i)->destroyPending()) row = list->GetChild(i);
  ASSERT_NE(row, nullptr);
  auto* button = row->GetComponent<Velorin::Button>();
  ASSERT_NE(button, nullptr);
  button->Press();
  ASSERT_TRUE(SearchDisplay::Instance);
  EXPECT_TRUE(SearchDisplay::Instance->gameObject()->activeInHierarchy());
  // No frame has run since the press, so the change of screen and the preview both happen inside
  // it.
  EXPECT_EQ(Screen::current.get(), Screen_Search::Instance.get());
  EXPECT_EQ(SearchDisplay::Instance->displayTxt->text, "A2 (class)");
}

}  // namespace
}  // namespace Velorin
