#pragma once
// The quiz screen: plays one quiz, an array of GameQuizData handed over when the screen is
// opened. It asks the questions in order, a picture with a pin or a paragraph of text with four
// answer buttons, runs a clock per question, scores the answers, writes a progress marker for
// every right one, lets the player pause, quit and enlarge the picture, and after the last
// question shows the results and, for a signed-in player, the brag card (quiz_end.cpp).
//
// The flags of one question: while it is prepared the buttons are hidden (showAnswerButtons
// false); once it is open the gate (canClickAnswer) and the clock (Tick) are on; an accepted tap
// or the clock's expiry closes the gate and stops the clock until the next question opens. A
// pause stops the clock; resuming starts it again after 0.5 s, but only while a question is open.
// While a right-to-left language is current the labels that join a word and a value read value
// first, and the marks of the answer buttons move to the left.
#include <string>
#include <vector>

#include "content/game_quiz_data.h"
#include "platform/engine/math.h"
#include "platform/engine/statics.h"
#include "platform/engine/texture.h"
#include "platform/ui/sprite.h"
#include "review/review_quiz.h"
#include "screens/screen.h"

namespace Velorin {

class AnswerBtns;
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Slider;
class Text;
struct QuizQuestion;

class Screen_Quiz : public Screen {
 public:
  static inline StaticInstance<Screen_Quiz> Instance;
  // The per-question clock; the difficulty popup's toggle sets it. Not stored.
  static inline StaticValue<bool> timerEnabled{true};

  static constexpr float kStartTime = 20.5f;
  static constexpr float kTimeAfterExpiry = 20.0f;
  static constexpr int kPointsWithoutClock = 5;
  static constexpr float kNextQuestionDelay = 1.0f;
  static constexpr float kPictureWait = 0.15f;
  static constexpr float kResumeDelay = 0.5f;
  static constexpr float kPopInDuration = 0.15f;
  static constexpr float kPopInStagger = 0.1f;
  static constexpr const char* kPinTweenId = "pinScaler";
  // The clock's circle turns to the warning colour from here down.
  static constexpr float kWarningSeconds = 5.0f;

  // Quiz state.
  std::vector<GameQuizData> AllQuestions;
  int QuestionIndex = 0;
  int AnswerIndex = 0;
  std::vector<const QuizQuestion*> CorrectAnswers;
  std::vector<const QuizQuestion*> WrongAnswers;
  int Score = 0;
  float Timer = kStartTime;
  bool Tick = false;
  bool showAnswerButtons = false;
  bool canClickAnswer = false;
  bool isZoomed = false;

  // Question display.
  Text* question = nullptr;
  Image* QuestionImage = nullptr;
  Image* pin = nullptr;
  Text* QuestionText = nullptr;
  Text* SourceText = nullptr;
  GameObject* Search = nullptr;
  GameObject* CC = nullptr;
  Text* TimeText = nullptr;
  Text* score = nullptr;
  Text* CorrectCountText = nullptr;
  Text* WrongCountText = nullptr;
  std::vector<GameObject*> AnswerBtns;
  Color CorrectColor{};
  Color WrongColor{};
  Color DefaultColor = Color::White();
  Color UnselectedColor{};
  // The labels' colour on the default and unselected backgrounds, and on the right and wrong
  // ones, each chosen to read against its background.
  Color AnswerTextColor = Color::Black();
  Color MarkedAnswerTextColor = Color::White();
  // The circle behind the clock and its two colours; optional.
  Image* timeCircle = nullptr;
  Color timeColor{};
  Color timeWarningColor{};
  // On an ECG strip the pin's head would cover the wave it asks about: a ring of this size is
  // centred on the feature instead, which shows through it. Optional: without a sprite the pin
  // marks strips too.
  SpritePtr stripMarker;
  Vector2 stripMarkerSize{};
  // How much larger the enlarged copy shows a strip than the question does; the copy pans
  // sideways by dragging.
  float stripZoom = 2.5f;
  // The marks of the answer buttons after an answer; optional.
  SpritePtr checkMark;
  SpritePtr crossMark;

  // Pause and zoom.
  GameObject* PauseScreen = nullptr;
  Text* pause = nullptr;
  Text* btn_ResumeQuiz = nullptr;
  Text* btn_QuitQuiz = nullptr;
  GameObject* DisplayImage = nullptr;
  RectTransform* ZoomImageNewParent = nullptr;
  GameObject* NewZoomedImage = nullptr;

  // The quiz end (quiz_end.cpp).
  GameObject* GameOverComplete = nullptr;
  GameObject* GameOverFailed = nullptr;
  Text* GOscore = nullptr;
  Text* bestScore = nullptr;
  Text* GOCorrectAnswers = nullptr;
  Slider* GOSlider = nullptr;
  Button* gameOverNextButton = nullptr;
  // Plays the missed questions again; shown on the results when something was missed.
  Button* retryButton = nullptr;
  RectTransform* Content = nullptr;
  GameObject* failedEntry = nullptr;
  Text* reviewListHeader = nullptr;
  Text* CongratsTitle = nullptr;
  Text* NextButtonLabel = nullptr;
  Text* bigDeal = nullptr;
  Button* bragButton = nullptr;
  // The share button's word, and the line that says where a shared card was saved (a desktop
  // keeps it as a file); the bigDeal line, the message that goes with the card, shows until then.
  Text* shareLabel = nullptr;
  Text* bragName = nullptr;
  Text* bragPercent = nullptr;
  Text* bragCategory = nullptr;
  TexturePtr screenshot;
  RectTransform* ScreenshotCaptureArea = nullptr;
  // The colour the best score turns to when it is beaten.
  Color newBestColor{};

  // The best score of this quiz's category and sub-category; a write keeps only a higher one.
  int BestScore() const;
  void SetBestScore(int value);
  static std::string BestScoreKey(const GameQuizData& first);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

  void Open(const ScreenArgs& args = {}) override;
  void UpdateQuizInfo(const std::vector<GameQuizData>* data);
  // A quiz of the distinct questions missed in this one, in the order they were missed, each with
  // wrong answers drawn afresh.
  std::vector<GameQuizData> MissedQuiz() const;
  // Plays MissedQuiz as a practice round: its right answers write progress markers, but it stores
  // no best score, submits nothing and does not count towards the rate prompt.
  void RetryMissed();
  // Whether the quiz being played is such a practice round.
  bool retrying() const { return retrying_; }
  // Plays the review of what is due: every answer moves its structure's schedule, and the end
  // shows the review's results (screen "Review") in place of the quiz's.
  void PlayReview(const ReviewQuiz& review);
  bool reviewing() const { return reviewing_; }
  void StartQuiz();
  void ResetGame();
  void NextQuestion(int index);
  Sequence GetNextQuestion(int questionIndex);
  void AnsweredQuestion(const std::string& correct);
  void CorrectAnswer(Image* img);
  void WrongAnswer(Image* img);
  void ChangeAllColorButtons(Color col);
  Sequence DelayNextQuestion(int index);
  // Shows the pause panel and stops the clock; nothing happens once the last answer is given.
  void Pause();
  void UnPause();
  Sequence DelayPause();
  void QuitQuiz();
  void Zoom();
  void ExitZoom();
  void Localize();

  // The quiz end (quiz_end.cpp).
  Sequence GameOver();
  void ShowGameOverFailed();
  Sequence DoShowGameOverFailed();
  void ShowGameOverComplete();
  void GetScreenshotReady();
  Sequence DoGetScreenshotReady();
  float percentCorrect = 0;

  // Whether the pause panel is up, and whether a question is open (gate and buttons on).
  bool paused() const { return paused_; }
  bool questionOpen() const { return showAnswerButtons && canClickAnswer; }

  void VisitReferences(ReferenceMap& map) override;

 private:
  const GameQuizData& Current() const { return AllQuestions[static_cast<std::size_t>(QuestionIndex)]; }
  ::Velorin::AnswerBtns* ButtonAt(std::size_t index) const;
  // Colours one button's background and shows the mark that goes with the colour.
  void ColorButton(Image* img, Color col);
  void WriteScoreLabel();
  void WriteTime();
  void ExitZoomIfZoomed();
  // Whether the question on show is an ECG strip (a picture "ecg_…").
  bool AskingStrip() const;
  // The pin as the question needs it: the map pin, or the ring on a strip.
  void DressPin(bool strip);
  // Puts the answer marks at the trailing edge of the current language's reading direction.
  void FollowDirection();
  void HandleKeys();
  // What the results of a finished quiz keep while its score bar runs.
  struct FinishedQuiz {
    int score = 0;
    std::string bestScoreKey;  // empty: nothing to store
  };
  // The score bar after the results panel's fade, then the highlight of a beaten best score.
  void RunScoreBar(const FinishedQuiz& finished);
  void HighlightNewBest(const FinishedQuiz& finished);
  // Drops the quiz being played: the clock stops, the gate closes and nothing waiting may open
  // another question.
  void DropQuiz();
  // No pause any more, and no resume waiting to start the clock.
  void ForgetPause();

  // Shows a quiz from its first question; `retry` marks a practice round of missed questions.
  void PlayQuiz(const std::vector<GameQuizData>& data, bool retry);

  bool retrying_ = false;
  bool reviewing_ = false;
  ReviewOutcomes reviewOutcomes_;
  // Every answer of every quiz moves the structure's review schedule.
  void RecordForReview(bool right);
  SpritePtr pinSprite_;  // the map pin's own sprite, kept while a strip shows the ring
  Vector2 pinSize_{};
  bool marksMirrored_ = false;  // the layout places the marks for a left-to-right language
  bool paused_ = false;
  // The last answer is given: from then on there is nothing to pause.
  bool quizOver_ = false;
  // The clock waits for a resume: from a pause until 0.5 s after the panel closes.
  bool clockHeld_ = false;
  // Counts quizzes started or dropped, so a question prepared for an earlier one stops.
  int quizCount_ = 0;
  // Counts pauses, so a resume's delayed restart is dropped when another pause came meanwhile.
  int pauseCount_ = 0;
};

}  // namespace Velorin
