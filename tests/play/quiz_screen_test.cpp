/*
 * Exercises the quiz screen while questions are being played: opening, scoring, the clock, pause,
 * zoom, keyboard input, pictures, right-to-left layout and the best-score keys. The fixture opens
 * a quiz, taps buttons and moves time forward, and the tests read the screen's public state
 * afterwards. Two states recur throughout: canClickAnswer, the gate that lets an answer count, and
 * Tick, which says whether the clock runs. An answer or an expiry shuts the gate until the next
 * question opens 1 s later, or leads to the results 2 s after the last one, so the waits sit just
 * before or just after those moments.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "localization/localization_manager.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/tween.h"
#include "play/quiz_support.h"

namespace Velorin {
namespace {

class QuizScreenTest : public Testing::QuizScene {};

TEST_F(QuizScreenTest, TheMainSceneHasTheQuizWithItsNamedObjects) {
  ASSERT_NE(quiz, nullptr);
  // Other tests find the same screen as "Quiz", so the lookup must ignore case.
  EXPECT_EQ(Screen::Find("quiz"), quiz);
  for (const char* path :
       {"Canvas/Quiz/AnswerBtns", "Canvas/Quiz/PauseScreen", "Canvas/Quiz/DisplayImage/Button/Unzoom",
        "Canvas/Quiz/DisplayImage/MainImage", "Canvas/Quiz/ZoomImageNewParent",
        "Canvas/Quiz/TimeCircle/TimeText", "Canvas/Quiz/ScoreRow/score", "Canvas/Quiz/question",
        "Canvas/Quiz/ScoreRow/RightChip/CorrectCountText", "Canvas/Quiz/Credit/SourceText",
        "Canvas/Quiz/GameOverFailed/GOSlider", "Canvas/Quiz/GameOverComplete/ScreenshotCaptureArea"})
    EXPECT_NE(Find(path), nullptr) << path;
  EXPECT_EQ(quiz->AnswerBtns.size(), 4u);
  EXPECT_FALSE(quiz->gameObject()->activeSelf()) << "hidden until it is opened";
}

TEST_F(QuizScreenTest, OpeningStartsTheQuizMusicTheClockAndTheFirstQuestion) {
  Play(TextQuiz(3));
  EXPECT_EQ(Screen::current.get(), quiz);
  EXPECT_EQ(audio().MusicPlayed().back(), "audio/quiz_music");
  EXPECT_EQ(quiz->question->text, "Question # \n 1 of 3");
  EXPECT_EQ(quiz->score->text, "Score: 0");
  EXPECT_EQ(quiz->QuestionText->text, "Which structure is A1?");
  EXPECT_TRUE(quiz->QuestionText->gameObject()->parent()->activeSelf());
  EXPECT_FALSE(quiz->QuestionImage->gameObject()->activeSelf());
  EXPECT_FALSE(quiz->Search->activeSelf());
  EXPECT_EQ(quiz->SourceText->text, "");
  EXPECT_TRUE(quiz->canClickAnswer && quiz->Tick && quiz->showAnswerButtons);
  // The right answer on its button, the wrong ones on the others in their order.
  std::vector<std::string> wrong;
  for (std::size_t i = 0; i < 4; ++i) {
    // Exactly the button at AnswerIndex may be marked as the answer; the other three are collected
    // in button order to compare with the order in the data.
    EXPECT_EQ(Button(i).IsAnswer, static_cast<int>(i) == quiz->AnswerIndex);
    if (!Button(i).IsAnswer) wrong.push_back(Button(i).txt->text);
  }
  EXPECT_EQ(Right().txt->text, "A1");
  EXPECT_EQ(wrong, (std::vector<std::string>{"W1", "W2", "W3"}));
  EXPECT_EQ(quiz->TimeText->text, "20");
}

TEST_F(QuizScreenTest, AnArgumentOfAnotherTypeIsIgnoredAndAnEmptyQuizIsLogged) {
  // Neither argument holds a list of questions, so opening must leave AllQuestions empty instead
  // of failing on the type.
  quiz->Open({std::any(42), std::any(std::string("x"))});
  Frames(1);
  EXPECT_TRUE(quiz->AllQuestions.empty());
  quiz->UpdateQuizInfo(nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "NO QUIZ DATA LOADED"));
}

// One row of the scoring table. The wait counts from the opened question, and the name is printed
// when its row fails.
struct ScoreCase {
  const char* name;
  bool clock;
  float wait;  // seconds before the tap
  bool right;
  int score;
};

TEST_F(QuizScreenTest, ARightAnswerScoresTheWholeSecondsLeftOrFiveWithoutTheClock) {
  // The first clock starts at about 20.5, and the score is what is left with the fraction dropped:
  // at once gives 20, after 5.6 s about 14.9 is left and gives 14, and after 20.1 s about 0.4 is
  // left and gives 0. That last tap is still in time, it just earns nothing.
  const std::vector<ScoreCase> cases = {
      {"at once", true, 0, true, 20},
      {"after 5.6 s", true, 5.6f, true, 14},
      {"in the last half second", true, 20.1f, true, 0},
      {"clock off", false, 0, true, 5},
      {"clock off, after 30 s", false, 30, true, 5},
      {"a wrong answer", true, 0, false, 0},
  };
  for (const auto& c : cases) {
    // Set before the quiz opens, so that the question starts with the right clock mode.
    Screen_Quiz::timerEnabled = c.clock;
    Play(TextQuiz(2));
    if (c.wait > 0) Seconds(c.wait);
    Tap(c.right ? Right() : AWrongOne());
    EXPECT_EQ(quiz->Score, c.score) << c.name;
    EXPECT_EQ(quiz->score->text, "Score: " + std::to_string(c.score)) << c.name;
    if (!c.clock) {
      EXPECT_EQ(quiz->TimeText->text, "") << c.name;
    }
  }
}

TEST_F(QuizScreenTest, ARightAnswerColoursMarksAndStoresProgressThatAWrongOneNeverRemoves) {
  const QuizQuestion* q = TextQuestion("Aorta");
  // The same question comes twice, so both answers touch the same progress key: the first stores
  // it and the second, a wrong one, must leave it alone. The third entry keeps the second from
  // being the last question.
  Play({Entry(q), Entry(q), Entry(TextQuestion("Last"))});
  // The reference keeps hold of this button, since Right() names whichever button has the answer
  // at the time of the call and the next question may move it.
  AnswerBtns& right = Right();
  Tap(right);
  EXPECT_EQ(PlayerPrefs::GetString("Aorta (class)"), "true");
  EXPECT_EQ(quiz->CorrectCountText->text, "1");
  EXPECT_EQ(right.img->color, quiz->CorrectColor);
  EXPECT_TRUE(right.mark->gameObject()->activeSelf());
  for (std::size_t i = 0; i < 4; ++i)
    if (&Button(i) != &right) {
      EXPECT_EQ(Button(i).img->color, quiz->UnselectedColor);
    }
  EXPECT_EQ(audio().Effects().back(), "audio/correct");

  // The gate is shut after the first answer, so this tap must not add a miss to a question already
  // answered.
  Tap(AWrongOne());
  EXPECT_EQ(quiz->WrongAnswers.size(), 0u) << "a second tap is ignored until the next question opens";
  Seconds(1.1f);
  EXPECT_EQ(quiz->question->text, "Question # \n 2 of 3");
  EXPECT_EQ(Right().img->color, quiz->DefaultColor) << "a new question starts in the default colour";
  EXPECT_FALSE(Right().mark->gameObject()->activeSelf());

  AnswerBtns& tapped = AWrongOne();
  Tap(tapped);
  EXPECT_EQ(tapped.img->color, quiz->WrongColor);
  EXPECT_EQ(Right().img->color, quiz->CorrectColor) << "the right answer is revealed";
  EXPECT_EQ(quiz->WrongCountText->text, "1");
  EXPECT_EQ(audio().Effects().back(), "audio/wrong");
  EXPECT_EQ(PlayerPrefs::GetString("Aorta (class)"), "true");
}

TEST_F(QuizScreenTest, AnExpiredClockCountsAMissSilentlyAndTheNextQuestionStartsAtTwenty) {
  Play(TextQuiz(3));
  // Remembers the number of sounds so far; an expiry must leave it unchanged.
  const auto effects = audio().Effects().size();
  // About 5.5 s are left after 15 s and about 4.5 s after one more, so the two colour checks stand
  // on either side of the five-second mark.
  Seconds(15);
  EXPECT_EQ(quiz->timeCircle->color, quiz->timeColor);
  Seconds(1);
  EXPECT_EQ(quiz->timeCircle->color, quiz->timeWarningColor) << "the last five seconds";
  // Brings the total to 20.6 s, just past the end of the clock.
  Seconds(4.6f);
  ASSERT_EQ(quiz->WrongAnswers.size(), 1u);
  EXPECT_EQ(quiz->WrongAnswers[0], quiz->AllQuestions[0].Question);
  EXPECT_EQ(quiz->WrongCountText->text, "1");
  EXPECT_EQ(audio().Effects().size(), effects) << "no sound";
  EXPECT_EQ(Right().img->color, quiz->DefaultColor) << "no colour";
  Tap(Right());
  EXPECT_EQ(quiz->Score, 0) << "taps in the second after an expiry are ignored";
  Seconds(1.1f);
  EXPECT_EQ(quiz->question->text, "Question # \n 2 of 3");
  Tap(Right());
  // The question has been open for 0.1 s. A start at 20 leaves 19.9 and scores 19, while a start
  // at 20.5 would leave 20.4 and score 20.
  EXPECT_EQ(quiz->Score, 19) << "the clock after an expiry starts at 20, not 20.5";
}

TEST_F(QuizScreenTest, AOneQuestionQuizGoesFromTheAnswerStraightToTheResults) {
  Play(TextQuiz(1));
  Tap(Right());
  // The results come 2 s after the only answer, so 1.9 s is just too early and the next 0.2 s
  // crosses the mark.
  Seconds(1.9f);
  EXPECT_FALSE(quiz->GameOverFailed->activeSelf());
  Seconds(0.2f);
  EXPECT_TRUE(quiz->GameOverFailed->activeSelf());
  EXPECT_EQ(audio().MusicPlayed().back(), "audio/menu_music");
}

TEST_F(QuizScreenTest, AButtonWithoutAnAnswerIsClearedAndStaysHidden) {
  std::vector<GameQuizData> data = TextQuiz(1);
  // Follows a full question on purpose: all four buttons already hold text, so a button that is
  // merely skipped would keep an old label.
  data.push_back(Entry(TextQuestion("Second"), {"Only", "", ""}));
  Play(std::move(data));
  Tap(Right());
  Seconds(1.1f);
  Frames(2);
  int skipped = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    AnswerBtns& b = Button(i);
    if (b.IsAnswer || b.txt->text == "Only") {
      EXPECT_TRUE(b.gameObject()->activeSelf());
      continue;
    }
    ++skipped;
    EXPECT_EQ(b.txt->text, "") << "not the last question's text";
    EXPECT_FALSE(b.IsAnswer);
    EXPECT_FALSE(b.gameObject()->activeSelf()) << "the pop-in leaves it hidden";
  }
  // Four buttons less the right answer and "Only" leave two. Without this count the loop would
  // also pass if no button had been skipped.
  EXPECT_EQ(skipped, 2);
  EXPECT_FALSE(log.Contains(LogLevel::Error, "TEXT NOT SET ON ANSWER BUTTON: "))
      << "a skipped button is no error";
}

TEST_F(QuizScreenTest, AnEmptyLabelIsLoggedWithTheButtonAsContext) {
  Play(TextQuiz(1));
  // Calls the button directly, because a quiz with a blank wrong answer skips that button and
  // never reaches this error.
  Button(2).UpdateAnswerBtn(false, "");
  const auto& lines = log.Lines();
  auto it = std::find_if(lines.begin(), lines.end(),
                         [](const LogLine& l) { return l.message == "TEXT NOT SET ON ANSWER BUTTON: "; });
  ASSERT_NE(it, lines.end());
  EXPECT_EQ(it->level, LogLevel::Error);
  // The object names count from one, so index 2 is AnswerBtn3.
  EXPECT_EQ(it->context, "AnswerBtn3");
}

TEST_F(QuizScreenTest, PauseStopsTheClockAndResumeStartsItHalfASecondLater) {
  Play(TextQuiz(2));
  Seconds(2);
  quiz->Pause();
  EXPECT_TRUE(quiz->PauseScreen->activeSelf());
  const float left = quiz->Timer;
  // Longer than a whole clock, so a clock that kept running would have expired and counted a miss.
  Seconds(30);
  EXPECT_FLOAT_EQ(quiz->Timer, left);
  EXPECT_TRUE(quiz->WrongAnswers.empty());
  quiz->UnPause();
  EXPECT_FALSE(quiz->PauseScreen->activeSelf());
  // Checks both sides of the half-second delay: still stopped at 0.4 s, running at 0.6 s.
  Seconds(0.4f);
  EXPECT_FALSE(quiz->Tick);
  Seconds(0.2f);
  EXPECT_TRUE(quiz->Tick);
}

TEST_F(QuizScreenTest, AQuestionThatOpensWhilePausedKeepsItsClockStoppedUntilTheResume) {
  Play(TextQuiz(2));
  Tap(Right());
  // Pauses halfway through the 1 s wait for the next question. The pause does not hold that wait
  // back, so the question opens behind the panel and must not start its own clock.
  Seconds(0.5f);
  quiz->Pause();
  Seconds(2);
  ASSERT_TRUE(quiz->questionOpen()) << "the next question opened behind the panel";
  EXPECT_FALSE(quiz->Tick);
  // The full time is still there, so the player loses nothing to a question that opened unseen.
  EXPECT_FLOAT_EQ(quiz->Timer, Screen_Quiz::kStartTime);
  quiz->UnPause();
  Seconds(0.4f);
  EXPECT_FALSE(quiz->Tick);
  Seconds(0.2f);
  EXPECT_TRUE(quiz->Tick);
}

TEST_F(QuizScreenTest, ANewQuizOpenedWhilePausedStartsWithoutThePause) {
  Play(TextQuiz(2));
  quiz->Pause();
  // Opening a quiz has to clear the old pause. Otherwise the panel would cover the new questions
  // and their clock would stay stopped.
  Play(TextQuiz(2));
  EXPECT_FALSE(quiz->PauseScreen->activeSelf());
  EXPECT_TRUE(quiz->Tick) << "the new quiz's clock runs";
}

TEST_F(QuizScreenTest, PauseAndResumeAfterTheLastAnswerNeverRestartTheClock) {
  Play(TextQuiz(1));
  Tap(AWrongOne());
  quiz->Pause();
  // Resuming normally starts the clock after half a second. With the last question already
  // answered it must not, or the clock would later expire on that question.
  quiz->UnPause();
  Seconds(1);
  EXPECT_FALSE(quiz->Tick) << "no question is open";
  // Long enough for a wrongly started clock to run out, which would count the miss twice and end
  // the quiz a second time.
  Seconds(25);
  EXPECT_EQ(quiz->WrongAnswers.size(), 1u) << "the last question is counted once";
  EXPECT_EQ(audio().EffectPlayCount("audio/quiz_scorebar"), 1) << "the quiz ends once";
}

TEST_F(QuizScreenTest, QuittingOrAnEmptyQuizClosesTheGateAndStopsTheClock) {
  const std::vector<GameQuizData> none;
  // Both ways of ending a quiz early are held to the same checks: leaving by QuitQuiz and loading
  // a list without questions.
  for (bool quit : {true, false}) {
    Play(TextQuiz(2));
    if (quit) {
      quiz->QuitQuiz();
      EXPECT_EQ(Screen::current.get(), Screen::Find("Home"));
    } else {
      quiz->UpdateQuizInfo(&none);
    }
    EXPECT_FALSE(quiz->canClickAnswer);
    EXPECT_FALSE(quiz->Tick);
    // Calls the handler directly instead of tapping, so it is CorrectAnswer itself that must
    // respect the shut gate and store no score or progress.
    quiz->CorrectAnswer(Right().img);
    EXPECT_EQ(quiz->Score, 0);
    EXPECT_TRUE(quiz->CorrectAnswers.empty());
    EXPECT_EQ(PlayerPrefs::GetString("A1 (class)", "false"), "false") << (quit ? "quit" : "empty");
  }
}

TEST_F(QuizScreenTest, AnEmptyQuizAfterAnAnswerLetsNoQuestionOpenLater) {
  Play(TextQuiz(2));
  Tap(Right());
  std::vector<GameQuizData> none;
  // The tap has already scheduled the next question. The empty quiz must cancel it or make it do
  // nothing, because the 2 s below run past the moment it was due.
  quiz->UpdateQuizInfo(&none);
  Seconds(2);
  EXPECT_FALSE(quiz->canClickAnswer) << "the waiting next question does not open the gate again";
  EXPECT_EQ(quiz->question->text, "Question # \n 1 of 2") << "the screen keeps what it shows";
}

TEST_F(QuizScreenTest, EscapePausesAndResumesAndDigitsTapTheButtons) {
  Play(TextQuiz(2));
  Key(Key::Escape);
  EXPECT_TRUE(quiz->PauseScreen->activeSelf());
  EXPECT_EQ(Screen::current.get(), quiz) << "the back key does not leave the quiz";
  // The digit keys follow one another, so answer index 0 is Digit1 and index 3 is Digit4. The type
  // needs its namespace because plain Key finds the fixture's function of that name.
  Key(static_cast<Velorin::Key>(static_cast<int>(Key::Digit1) + quiz->AnswerIndex));
  EXPECT_EQ(quiz->Score, 0) << "no answers behind the pause panel";
  Key(Key::Escape);
  EXPECT_FALSE(quiz->PauseScreen->activeSelf());
  Seconds(0.6f);
  // Read before the key press, because a right answer scores the whole seconds left at that
  // moment.
  const int score = static_cast<int>(quiz->Timer);
  Key(static_cast<Velorin::Key>(static_cast<int>(Key::Digit1) + quiz->AnswerIndex));
  EXPECT_EQ(quiz->CorrectAnswers.size(), 1u);
  EXPECT_EQ(quiz->Score, score);
}

TEST_F(QuizScreenTest, EscapeLeavesTheZoomBeforeItPausesAndEnterResumes) {
  Play(TextQuiz(2));
  // Escape undoes one layer at a time: first the zoom, then it opens the pause panel, so leaving a
  // zoom never pauses by surprise.
  quiz->Zoom();
  Key(Key::Escape);
  EXPECT_FALSE(quiz->isZoomed);
  EXPECT_FALSE(quiz->paused()) << "the first Escape only leaves the zoom";
  Key(Key::Escape);
  EXPECT_TRUE(quiz->paused());
  Key(Key::Enter);
  EXPECT_FALSE(quiz->paused());
  EXPECT_FALSE(quiz->PauseScreen->activeSelf());
  // Waits out the half-second delay before the clock starts again.
  Seconds(0.6f);
  EXPECT_TRUE(quiz->Tick) << "Enter resumes as the resume button does";
  Key(Key::Enter);
  EXPECT_FALSE(quiz->paused()) << "Enter during a question does not pause";
  EXPECT_TRUE(quiz->canClickAnswer) << "nor answer";
}

TEST_F(QuizScreenTest, ThePauseButtonsOfTheLayoutPauseResumeAndQuit) {
  Play(TextQuiz(2));
  // Goes through the buttons of the scene, so this also checks that each one is wired to its
  // action, not only that the methods work.
  Find("Canvas/Quiz/PauseButton")->GetComponent<Velorin::Button>()->Press();
  EXPECT_TRUE(quiz->PauseScreen->activeSelf());
  EXPECT_EQ(quiz->btn_ResumeQuiz->text, CurrentTexts().btn_ResumeQuiz);
  Find("Canvas/Quiz/PauseScreen/Card/Resume")->GetComponent<Velorin::Button>()->Press();
  EXPECT_FALSE(quiz->PauseScreen->activeSelf());
  quiz->Pause();
  Find("Canvas/Quiz/PauseScreen/Card/Quit")->GetComponent<Velorin::Button>()->Press();
  EXPECT_EQ(Screen::current.get(), Screen::Find("Home"));
}

TEST_F(QuizScreenTest, ZoomShowsACopyThatLeavesOnItsOwnControlOrOnAnAnswer) {
  Play(TextQuiz(2));
  Find("Canvas/Quiz/DisplayImage/Button")->GetComponent<Velorin::Button>()->Press();
  ASSERT_TRUE(quiz->isZoomed);
  ASSERT_NE(quiz->NewZoomedImage, nullptr);
  // The zoom shows a separate copy under its own parent and hides the original, so that leaving it
  // only has to switch the original back on.
  EXPECT_EQ(quiz->NewZoomedImage->parent(), quiz->ZoomImageNewParent->gameObject());
  EXPECT_FALSE(quiz->DisplayImage->activeSelf());
  EXPECT_TRUE(quiz->NewZoomedImage->Find("Button/Unzoom")->activeSelf());
  EXPECT_FALSE(quiz->NewZoomedImage->GetComponent<Image>()->enabled);
  quiz->NewZoomedImage->Find("Button/Unzoom")->GetComponent<Velorin::Button>()->Press();
  EXPECT_FALSE(quiz->isZoomed);
  EXPECT_TRUE(quiz->DisplayImage->activeSelf());
  EXPECT_FALSE(quiz->ZoomImageNewParent->gameObject()->activeSelf());

  quiz->Zoom();
  // Counted after zooming, because the copy from the first zoom may still be among the children.
  // The check compares with this number instead of expecting one child.
  const std::size_t children = quiz->ZoomImageNewParent->gameObject()->childCount();
  GameObject* copy = quiz->NewZoomedImage;
  quiz->Zoom();
  EXPECT_EQ(quiz->ZoomImageNewParent->gameObject()->childCount(), children)
      << "a second zoom makes no second copy";
  EXPECT_EQ(quiz->NewZoomedImage, copy);
  Tap(Right());
  EXPECT_FALSE(quiz->isZoomed) << "an answer leaves the zoom";

  // Leaving a zoom that is not there changes nothing on screen.
  quiz->DisplayImage->SetActive(false);
  // The two objects are put in the opposite state to the one that leaving a zoom produces, so
  // ExitZoom shows up at once if it acts without a zoom.
  quiz->ZoomImageNewParent->gameObject()->SetActive(true);
  quiz->ExitZoom();
  EXPECT_FALSE(quiz->DisplayImage->activeSelf());
  EXPECT_TRUE(quiz->ZoomImageNewParent->gameObject()->activeSelf());
}

TEST_F(QuizScreenTest, APictureThatCannotBeLoadedShowsNeitherThePreviousPictureNorAPin) {
  // Picks the first image question with a loadable picture and a pin placed on both axes; other
  // questions could not show that the picture and pin disappear.
  const QuizQuestion* picture = nullptr;
  for (const auto& category : GameManager::Instance->gameData->categories)
    for (const auto& q : category.questions)
      if (!picture && q.type == QuizType::Image && q.pin.x > 0 && q.pin.y > 0 && q.Texture()) picture = &q;
  ASSERT_NE(picture, nullptr);
  // The copy keeps the pin position but names a picture that does not exist. It is stored in the
  // fixture's container so that the pointer given to the quiz stays valid during play.
  QuizQuestion& missing = owned.emplace_back(*picture);
  missing.question = "no-such-picture.jpg";
  quiz->Open({std::any(std::vector<GameQuizData>{Entry(picture), Entry(&missing)})});
  Seconds(0.2f);
  ASSERT_TRUE(quiz->QuestionImage->sprite);
  Tap(Right());
  // Covers the 1 s until the next question and the short wait of an image question before it
  // opens.
  Seconds(1.3f);
  ASSERT_TRUE(quiz->questionOpen());
  EXPECT_FALSE(quiz->QuestionImage->sprite);
  EXPECT_FALSE(quiz->QuestionImage->enabled);
  EXPECT_FALSE(quiz->pin->gameObject()->activeInHierarchy()) << "a pin pointing at nothing";
}

TEST_F(QuizScreenTest, AnImageQuestionShowsItsPictureAfterTheWaitWithThePinAndTheCredit) {
  const QuizQuestion* picture = nullptr;
  for (const auto& category : GameManager::Instance->gameData->categories)
    for (const auto& q : category.questions)
      if (!picture && q.type == QuizType::Image && q.pin.x > 0 && q.pin.y > 0 && q.Texture()) picture = &q;
  ASSERT_NE(picture, nullptr);
  quiz->Open({std::any(std::vector<GameQuizData>{Entry(picture)})});
  // A single frame leaves the test inside the wait for the picture, where the buttons must not
  // show yet.
  Frames(1);
  EXPECT_FALSE(quiz->showAnswerButtons) << "the buttons wait for the picture";
  EXPECT_FALSE(quiz->QuestionImage->enabled);
  EXPECT_EQ(quiz->pin->gameObject()->parent(), quiz->QuestionImage->gameObject());
  Seconds(0.2f);
  EXPECT_TRUE(quiz->questionOpen());
  EXPECT_TRUE(quiz->QuestionImage->enabled);
  ASSERT_TRUE(quiz->QuestionImage->sprite);
  EXPECT_TRUE(quiz->pin->gameObject()->activeSelf());
  EXPECT_TRUE(quiz->Search->activeSelf() && quiz->CC->activeSelf());
  EXPECT_FALSE(quiz->QuestionText->gameObject()->parent()->activeSelf());
  EXPECT_EQ(quiz->SourceText->text, "Source: " + GameManager::Instance->GetSource(picture->QuestionText()));
  // KillById reports how many tweens it stopped, so 1 means exactly one pulse was running. The
  // check also ends that pulse, so it comes last.
  EXPECT_TRUE(Tweens::KillById(Screen_Quiz::kPinTweenId) == 1) << "the pin pulses";
}

TEST_F(QuizScreenTest, ArabicPutsTheScoreValueFirstAndTheAnswerMarksAtTheLeft) {
  RectTransform* mark = Button(0).mark->rectTransform();
  // Copies the values, since changing the language rewrites the mark in place and the mirrored
  // ones are compared with these.
  struct {
    Vector2 anchorMin, pivot, anchoredPosition;
  } english{mark->anchorMin, mark->pivot, mark->anchoredPosition};
  ASSERT_EQ(english.anchorMin.x, 1) << "the layout puts the mark at the right";
  LocalizationManager::ChangeLanguage("ar");
  Play(TextQuiz(2));
  // Mirroring turns an anchor of 1 into 0, a pivot p into 1 - p, and a horizontal offset into its
  // negative: an offset of -12 would become 12.
  EXPECT_EQ(mark->anchorMin.x, 0);
  EXPECT_EQ(mark->anchorMax.x, 0);
  EXPECT_EQ(mark->pivot.x, 1 - english.pivot.x);
  EXPECT_EQ(mark->anchoredPosition.x, -english.anchoredPosition.x);
  const std::string word = CurrentTexts().score;
  EXPECT_EQ(quiz->score->text, "0 :" + word);
  Tap(Right());
  ASSERT_EQ(quiz->Score, 20);
  EXPECT_EQ(quiz->score->text, "20 :" + word);
  EXPECT_EQ(quiz->pause->text, CurrentTexts().pause) << "Localize ran again";
  // The mark must return to its first position with no new quiz opened, so mirroring is undone by
  // the language change and does not add up.
  LocalizationManager::ChangeLanguage("en");
  EXPECT_EQ(mark->anchorMin.x, 1);
  EXPECT_EQ(mark->anchoredPosition.x, english.anchoredPosition.x);
}

// The category and subcategory of a quiz, with the PlayerPrefs key they must produce.
struct BestScoreCase {
  const char* category;
  const char* sub;
  const char* key;
};

TEST_F(QuizScreenTest, TheBestScoreIsKeptPerCategoryAndSubCategoryAndOnlyRises) {
  // The subcategory is joined to the category without a separator, so "AN02 Thorax" and "Heart"
  // end in "ThoraxHeart". Changing that would lose the scores players have stored.
  const std::vector<BestScoreCase> cases = {
      {"AN02 Thorax", "", "BestScore_AN02 Thorax"},
      {"AN02 Thorax Pathology", "", "BestScore_AN02 Thorax Pathology"},
      {"AN02 Thorax", "Heart", "BestScore_AN02 ThoraxHeart"},
  };
  for (const auto& c : cases) {
    // The key is taken from the loaded questions, so one entry is enough and no quiz has to be
    // opened.
    quiz->AllQuestions = {Entry(TextQuestion("x"), {}, c.category, c.sub)};
    // Reading 0 here also shows that the keys are separate: the first case has stored 40 for the
    // same category before the "Heart" case runs.
    EXPECT_EQ(quiz->BestScore(), 0) << c.key;
    quiz->SetBestScore(40);
    // A lower score after a higher one must leave the stored 40 as it is.
    quiz->SetBestScore(30);
    EXPECT_EQ(PlayerPrefs::GetInt(c.key), 40) << c.key;
  }
}

}  // namespace
}  // namespace Velorin
