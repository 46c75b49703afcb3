#include "play/screen_quiz.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <cstdio>

#include "content/game_manager.h"
#include "content/quiz_data.h"
#include "localization/label_composer.h"
#include "localization/localization_manager.h"
#include "platform/engine/calendar.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/time.h"
#include "platform/engine/tween.h"
#include "platform/frontend/page_visibility.h"
#include "platform/services/rate_prompt.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/ratio_fitter.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "play/answer_btns.h"
#include "screens/menu_button.h"
#include "sound/music_manager.h"

namespace Velorin {

namespace {

// Parts of the scene that are not wired up are skipped, so callers need no check.
void SetShown(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

// The ECG strips are the pictures named "ecg_…".
bool AskingStripPicture(const QuizQuestion& question) {
  if (question.type != QuizType::Image) return false;
  const std::string name = question.QuestionText();
  const std::size_t slash = name.find_last_of('/');
  return name.compare(slash == std::string::npos ? 0 : slash + 1, 4, "ecg_") == 0;
}

void PlaySound(const std::string& name) {
  if (MusicManager::Instance) MusicManager::Instance->PlaySound(name);
}

}  // namespace

// Best score.

std::string Screen_Quiz::BestScoreKey(const GameQuizData& first) {
  // The first question's category and subcategory stand for the whole quiz: "Heart" and "Valves"
  // give "BestScore_HeartValves". Scores are stored under this exact text, so changing it would
  // lose sight of those already saved.
  return "BestScore_" + first.Category + first.SubCategory;
}

int Screen_Quiz::BestScore() const {
  if (AllQuestions.empty()) return 0;
  return PlayerPrefs::GetInt(BestScoreKey(AllQuestions.front()), 0);
}

// Only ever raises the stored value; a lower or equal score, or no quiz at all, leaves it alone.
void Screen_Quiz::SetBestScore(int value) {
  if (AllQuestions.empty() || value <= BestScore()) return;
  PlayerPrefs::SetInt(BestScoreKey(AllQuestions.front()), value);
}

// Lifecycle.

void Screen_Quiz::Awake() { Instance = this; }

void Screen_Quiz::OnEnable() {
  SetShown(GameOverComplete, false);
  SetShown(GameOverFailed, false);
  SetShown(PauseScreen, false);
  // A screen shown again starts without a pause: its sequences, the resume among them, stopped
  // when it was hidden.
  ForgetPause();
}

void Screen_Quiz::ForgetPause() {
  paused_ = false;
  clockHeld_ = false;
  // A resume still waiting in DelayPause compares this count, so raising it stops that resume from
  // touching the clock later.
  ++pauseCount_;
}

void Screen_Quiz::Start() {
  Localize();
  Listen(LocalizationManager::OnLanguageChanged, &Screen_Quiz::Localize);
  // The menu over a quiz stops the clock as the pause button does; the pause panel waits under
  // the menu for the player to resume.
  Listen(MenuButton::MenuOpened, [this] {
    if (Screen::current.get() == this && gameObject()->activeInHierarchy() && !paused_) Pause();
  });
  // So does a page the player no longer sees (another tab, the phone's home screen).
  Listen(PageVisibility::Hidden, [this] {
    if (Screen::current.get() == this && gameObject()->activeInHierarchy() && !paused_) Pause();
  });
  Tweens::KillById(kPinTweenId, true);
  if (pin)
    Tweens::PunchScale(pin->rectTransform(), {0.5f, 0.5f}, 0.5f, 0, 0)
        .SetEase(Ease::Linear)
        .SetDelay(0.5f)
        .SetLoops(-1, LoopType::Restart)
        .SetId(kPinTweenId);
}

void Screen_Quiz::Update() {
  HandleKeys();
  if (!showAnswerButtons) {
    for (GameObject* button : AnswerBtns)
      if (button && button->activeSelf()) button->SetActive(false);
    return;
  }
  if (!Tick) return;
  Timer -= Time::deltaTime();
  WriteTime();
  // The clock only acts on an open question: once it is answered, or after the last one, an
  // expiry would count a question twice.
  if (Timer <= 0 && timerEnabled && canClickAnswer && !AllQuestions.empty()) {
    ExitZoomIfZoomed();
    canClickAnswer = false;
    WrongAnswers.push_back(Current().Question);
    if (WrongCountText) WrongCountText->text = std::to_string(WrongAnswers.size());
    RecordForReview(false);
    AnsweredQuestion("false");
    Timer = kTimeAfterExpiry;
    WriteTime();
  }
  for (std::size_t i = 0; i < AnswerBtns.size(); ++i) {
    GameObject* button = AnswerBtns[i];
    if (!button || button->activeSelf()) continue;
    // A button the question has no answer for stays hidden.
    if (auto* answer = ButtonAt(i); answer && answer->skipped) continue;
    RectTransform* rt = button->rectTransform();
    rt->localScale = {0, 0};
    button->SetActive(true);
    Tweens::Scale(rt, 1.0f, kPopInDuration).SetDelay(kPopInStagger * static_cast<float>(i));
  }
}

void Screen_Quiz::HandleKeys() {
  // Keys belong to the current screen, so a quiz behind another one does not react.
  if (Screen::current.get() != this) return;
  const bool results = GameOverFailed && GameOverFailed->activeSelf();
  const bool ending = results || (GameOverComplete && GameOverComplete->activeSelf());
  // The rate dialog over the results takes its own taps; no key acts under it.
  const bool dialogUp = RateDialog::Instance && RateDialog::Instance->gameObject()->activeInHierarchy();
  if (Input::GetKeyDown(Key::Escape)) {
    if (ending) {
      if (Screen* home = Screen::Find("Home")) home->Open({});
    } else if (paused_) {
      UnPause();
    } else if (isZoomed) {
      // The key that closes things closes the nearest one: the enlarged picture, not the quiz.
      ExitZoom();
    } else {
      Pause();
    }
    return;
  }
  // Resumes a pause or presses the results' next button. On the brag card, where results is false,
  // and during a question it does nothing.
  if (Input::GetKeyDown(Key::Enter)) {
    if (paused_) {
      UnPause();
    } else if (results && !dialogUp && gameOverNextButton &&
               gameOverNextButton->gameObject()->activeInHierarchy()) {
      gameOverNextButton->Press();
    }
    return;
  }
  if (paused_ || ending) return;
  static constexpr Key kDigits[] = {Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4};
  // Key 1 stands for button 0. The loop stops at the shorter of the two lists, and a button that
  // is not on show cannot be pressed by its key.
  for (std::size_t i = 0; i < std::size(kDigits) && i < AnswerBtns.size(); ++i) {
    if (!Input::GetKeyDown(kDigits[i])) continue;
    ::Velorin::AnswerBtns* answer = ButtonAt(i);
    if (answer && answer->btn && answer->gameObject()->activeInHierarchy()) answer->btn->Press();
  }
}

// Starting a quiz.

void Screen_Quiz::Open(const ScreenArgs& args) {
  Screen::Open(args);
  for (const std::any& arg : args)
    if (const auto* data = std::any_cast<std::vector<GameQuizData>>(&arg)) {
      UpdateQuizInfo(data);
    } else if (const auto* review = std::any_cast<ReviewQuiz>(&arg)) {
      PlayReview(*review);
    }
}

void Screen_Quiz::PlayReview(const ReviewQuiz& review) {
  if (review.questions.empty()) {
    Log::Error("NO QUIZ DATA LOADED");
    DropQuiz();
    return;
  }
  PlayQuiz(review.questions, false);
  reviewing_ = true;
  reviewOutcomes_.total = static_cast<int>(review.questions.size());
}

void Screen_Quiz::RecordForReview(bool right) {
  const QuizQuestion* asked = Current().Question;
  if (!asked) return;
  std::optional<ReviewOutcome> outcome = ReviewSchedule::Record(*asked, right, Calendar::Today());
  if (outcome && reviewing_) reviewOutcomes_.items.push_back(std::move(*outcome));
}

void Screen_Quiz::UpdateQuizInfo(const std::vector<GameQuizData>* data) {
  if (!data || data->empty()) {
    Log::Error("NO QUIZ DATA LOADED");
    // What is on screen stays, but none of it may be answered any more.
    DropQuiz();
    return;
  }
  PlayQuiz(*data, false);
}

void Screen_Quiz::PlayQuiz(const std::vector<GameQuizData>& data, bool retry) {
  AllQuestions = data;
  retrying_ = retry;
  reviewing_ = false;
  reviewOutcomes_ = {};
  quizOver_ = false;
  // A quiz opened while the screen is current finds the last one's panels on show; showing the
  // screen again would have hidden them.
  SetShown(GameOverComplete, false);
  SetShown(GameOverFailed, false);
  SetShown(PauseScreen, false);
  ForgetPause();
  StartQuiz();
  NextQuestion(0);
}

// Builds the retry list in the order of the misses, without changing the quiz that is on show.
std::vector<GameQuizData> Screen_Quiz::MissedQuiz() const {
  std::vector<GameQuizData> missed;
  std::vector<const QuizQuestion*> seen;
  for (const QuizQuestion* question : WrongAnswers) {
    // Questions are told apart by address: misses A, B, A give A and B, each once.
    if (!question || std::find(seen.begin(), seen.end(), question) != seen.end()) continue;
    seen.push_back(question);
    auto asked = std::find_if(AllQuestions.begin(), AllQuestions.end(),
                              [question](const GameQuizData& q) { return q.Question == question; });
    if (asked == AllQuestions.end()) continue;
    // Fresh wrong answers, so the retry is not answered by remembering which three were wrong.
    std::vector<std::string> wrong =
        GameManager::Instance
            ? GameManager::Instance->GetWrongAnswers(asked->Category, asked->SubCategory, *question)
            : asked->WrongAnswers;
    missed.emplace_back(asked->Category, asked->SubCategory, question, std::move(wrong));
  }
  return missed;
}

void Screen_Quiz::RetryMissed() {
  // Built before PlayQuiz, which replaces AllQuestions and clears WrongAnswers, the two lists it
  // is drawn from.
  std::vector<GameQuizData> missed = MissedQuiz();
  if (missed.empty()) return;
  PlayQuiz(missed, true);
}

void Screen_Quiz::StartQuiz() {
  if (MusicManager::Instance) MusicManager::Instance->PlayMusic("quiz_music");
  ResetGame();
  Tick = true;
  Timer = kStartTime;
  WriteTime();
}

void Screen_Quiz::ResetGame() {
  ExitZoomIfZoomed();
  // Tells a GetNextQuestion still waiting for the last quiz that its question is no longer wanted.
  ++quizCount_;
  QuestionIndex = 0;
  AnswerIndex = 0;
  WrongAnswers.clear();
  CorrectAnswers.clear();
  if (CorrectCountText) CorrectCountText->text = "0";
  if (WrongCountText) WrongCountText->text = "0";
  Score = 0;
  WriteScoreLabel();
  showAnswerButtons = false;
}

// Questions.

void Screen_Quiz::NextQuestion(int index) {
  SetShown(pin ? pin->gameObject() : nullptr, false);
  StartSequence(GetNextQuestion(index));
}

Sequence Screen_Quiz::GetNextQuestion(int questionIndex) {
  const int quiz = quizCount_;
  showAnswerButtons = false;
  co_await WaitForEndOfFrame();
  // A new quiz started meanwhile prepares its own questions.
  if (quiz != quizCount_) co_return;
  if (questionIndex < 0 || questionIndex >= static_cast<int>(AllQuestions.size())) co_return;
  const GameQuizData& q = AllQuestions[static_cast<std::size_t>(questionIndex)];
  const QuizQuestion* asked = q.Question;
  if (!asked) co_return;

  ChangeAllColorButtons(DefaultColor);
  if (question)
    question->text = CurrentTexts().question + " # \n " + std::to_string(questionIndex + 1) + " of " +
                     std::to_string(AllQuestions.size());

  if (asked->type == QuizType::Image) {
    if (QuestionText) {
      SetShown(QuestionText->gameObject(), false);
      SetShown(QuestionText->gameObject()->parent(), false);
    }
    SetShown(pin ? pin->gameObject() : nullptr, true);
    GameManager::AttachPinToImage(pin, QuestionImage, *asked);
    DressPin(AskingStripPicture(*asked));
    if (QuestionImage) {
      QuestionImage->enabled = false;
      QuestionImage->sprite = nullptr;
      if (TexturePtr texture = asked->Texture()) {
        const float w = static_cast<float>(texture->width());
        const float h = static_cast<float>(texture->height());
        QuestionImage->sprite = Sprite::Create(texture, {0, 0, w, h}, {0.5f, 0.5f});
        // The pin's fractions are of the whole picture, so its rectangle takes the picture's shape.
        if (auto* fitter = QuestionImage->GetComponent<AspectRatioFitter>(); fitter && h > 0)
          fitter->aspectRatio = w / h;
      }
    }
    co_await WaitForSeconds(kPictureWait);
    if (quiz != quizCount_) co_return;
    if (QuestionImage) {
      // Without a picture (the loader has logged why) the frame stays empty, and a pin would
      // point at nothing.
      QuestionImage->enabled = QuestionImage->sprite != nullptr;
      SetShown(QuestionImage->gameObject(), true);
      if (!QuestionImage->sprite) SetShown(pin ? pin->gameObject() : nullptr, false);
    }
    if (SourceText)
      SourceText->text =
          "Source: " + (GameManager::Instance ? GameManager::Instance->GetSource(asked->QuestionText()) : "");
    SetShown(Search, true);
    SetShown(CC, true);
  } else {
    SetShown(pin ? pin->gameObject() : nullptr, false);
    if (QuestionText) {
      QuestionText->text = asked->QuestionText();
      SetShown(QuestionText->gameObject()->parent(), true);
      SetShown(QuestionText->gameObject(), true);
    }
    SetShown(QuestionImage ? QuestionImage->gameObject() : nullptr, false);
    SetShown(CC, false);
    if (SourceText) SourceText->text.clear();
    SetShown(Search, false);
  }

  // The right answer goes to a random button; the wrong ones fill the others in their order.
  AnswerIndex = Random::Range(0, static_cast<int>(AnswerBtns.size()));
  std::size_t cursor = 0;
  for (std::size_t i = 0; i < AnswerBtns.size(); ++i) {
    ::Velorin::AnswerBtns* button = ButtonAt(i);
    if (!button) continue;
    const bool isAnswer = static_cast<int>(i) == AnswerIndex;
    std::string text;
    if (isAnswer) {
      text = asked->AnswerText();
    } else {
      if (cursor < q.WrongAnswers.size()) text = q.WrongAnswers[cursor];
      ++cursor;
    }
    // A button with nothing to say must not keep the last question's answer.
    if (text.empty())
      button->Clear();
    else
      button->UpdateAnswerBtn(isAnswer, text);
  }

  ExitZoomIfZoomed();
  showAnswerButtons = true;
  canClickAnswer = true;
  // A question that opens behind the pause panel waits for the resume to start its clock.
  Tick = !clockHeld_;
}

// Answering.

void Screen_Quiz::CorrectAnswer(Image* img) {
  if (!canClickAnswer || AllQuestions.empty()) return;
  canClickAnswer = false;
  ChangeAllColorButtons(UnselectedColor);
  ColorButton(img, CorrectColor);
  const QuizQuestion* asked = Current().Question;
  if (asked) PlayerPrefs::SetString(asked->ClassificationText(), "true");
  CorrectAnswers.push_back(asked);
  if (CorrectCountText) CorrectCountText->text = std::to_string(CorrectAnswers.size());
  RecordForReview(true);
  PlaySound("correct");
  AnsweredQuestion("true");
}

void Screen_Quiz::WrongAnswer(Image* img) {
  if (!canClickAnswer || AllQuestions.empty()) return;
  canClickAnswer = false;
  ChangeAllColorButtons(UnselectedColor);
  ColorButton(img, WrongColor);
  if (auto* right = ButtonAt(static_cast<std::size_t>(AnswerIndex))) ColorButton(right->img, CorrectColor);
  WrongAnswers.push_back(Current().Question);
  if (WrongCountText) WrongCountText->text = std::to_string(WrongAnswers.size());
  RecordForReview(false);
  PlaySound("wrong");
  AnsweredQuestion("false");
}

void Screen_Quiz::AnsweredQuestion(const std::string& correct) {
  // Must come before Timer is reset below. The fraction is dropped, so 17.9 seconds left are worth
  // 17 points.
  if (correct == "true") Score += timerEnabled ? static_cast<int>(Timer) : kPointsWithoutClock;
  ExitZoomIfZoomed();
  Timer = kStartTime;
  Tick = true;
  WriteScoreLabel();
  // With ten questions, index 8 moves on to 9, and an answer at index 9 ends the quiz.
  if (QuestionIndex < static_cast<int>(AllQuestions.size()) - 1) {
    ++QuestionIndex;
    StartSequence(DelayNextQuestion(QuestionIndex));
  } else {
    StartSequence(GameOver());
  }
}

Sequence Screen_Quiz::DelayNextQuestion(int index) {
  // AnsweredQuestion has just set Tick; clearing it keeps the clock still while the coloured
  // answer is on show.
  Tick = false;
  co_await WaitForSeconds(kNextQuestionDelay);
  NextQuestion(index);
}

void Screen_Quiz::ChangeAllColorButtons(Color col) {
  for (std::size_t i = 0; i < AnswerBtns.size(); ++i)
    if (auto* button = ButtonAt(i)) ColorButton(button->img, col);
}

void Screen_Quiz::ColorButton(Image* img, Color col) {
  if (!img) return;
  img->color = col;
  auto* button = img->GetComponent<::Velorin::AnswerBtns>();
  if (!button) return;
  const bool marked = col == CorrectColor || col == WrongColor;
  if (button->txt) button->txt->color = marked ? MarkedAnswerTextColor : AnswerTextColor;
  if (!button->mark) return;
  const bool right = col == CorrectColor && checkMark;
  const bool wrong = col == WrongColor && crossMark;
  button->mark->sprite = right ? checkMark : wrong ? crossMark : nullptr;
  button->mark->gameObject()->SetActive(right || wrong);
}

// Pause, resume and quit.

void Screen_Quiz::Pause() {
  if (quizOver_ || AllQuestions.empty()) return;
  ExitZoomIfZoomed();
  Tick = false;
  paused_ = true;
  clockHeld_ = true;
  ++pauseCount_;
  SetShown(PauseScreen, true);
}

void Screen_Quiz::UnPause() {
  // Keys and answers work again at once, while clockHeld_ stays set until DelayPause has waited.
  paused_ = false;
  StartSequence(DelayPause());
  SetShown(PauseScreen, false);
}

Sequence Screen_Quiz::DelayPause() {
  // If a resume begins at count 4 and the player pauses again, the count is 5 when the wait ends
  // and this resume does nothing.
  const int pauseAtResume = pauseCount_;
  co_await WaitForSeconds(kResumeDelay);
  // Paused again meanwhile: that pause's own resume starts the clock.
  if (pauseAtResume != pauseCount_) co_return;
  clockHeld_ = false;
  // Only an open question has a clock to run; after an answer the next question starts it.
  if (questionOpen()) Tick = true;
}

void Screen_Quiz::QuitQuiz() {
  ExitZoomIfZoomed();
  DropQuiz();
  if (Screen* home = Screen::Find("Home")) home->Open({});
}

void Screen_Quiz::DropQuiz() {
  Tick = false;
  canClickAnswer = false;
  ForgetPause();
  // A question still being prepared, or the next one waiting, would open the gate again.
  ++quizCount_;
  // Needed besides the count, because DelayNextQuestion and GameOver do not compare it and would
  // carry on after their waits.
  StopAllSequences();
}

bool Screen_Quiz::AskingStrip() const {
  if (AllQuestions.empty() || !Current().Question) return false;
  return AskingStripPicture(*Current().Question);
}

void Screen_Quiz::DressPin(bool strip) {
  if (!pin || !stripMarker) return;
  RectTransform* rt = pin->rectTransform();
  if (!pinSprite_) {
    pinSprite_ = pin->sprite;
    pinSize_ = rt->sizeDelta;
  }
  pin->sprite = strip ? stripMarker : pinSprite_;
  rt->sizeDelta = strip ? stripMarkerSize : pinSize_;
  // The map pin stands on its tip; the ring is centred on the point.
  rt->pivot = strip ? Vector2{0.5f, 0.5f} : Vector2{0.5f, 0};
}

// Zoom.

void Screen_Quiz::Zoom() {
  if (isZoomed || !DisplayImage || !ZoomImageNewParent) return;
  NewZoomedImage = GameObject::Instantiate(DisplayImage, ZoomImageNewParent->gameObject());
  NewZoomedImage->rectTransform()->Stretch();
  DisplayImage->SetActive(false);
  GameObject* mainImage = nullptr;
  Handle<Screen_Quiz> self(this);
  auto exit = [self] {
    if (self) self->ExitZoom();
  };
  for (std::size_t i = 0; i < NewZoomedImage->childCount(); ++i) {
    GameObject* child = NewZoomedImage->GetChild(i);
    if (child->name == "Button") {
      if (auto* button = child->GetComponent<Button>()) button->onClick.AddListener(exit);
      for (std::size_t j = 0; j < child->childCount(); ++j) {
        GameObject* unzoom = child->GetChild(j);
        if (unzoom->name != "Unzoom") continue;
        unzoom->SetActive(true);
        if (auto* button = unzoom->GetComponent<Button>()) button->onClick.AddListener(exit);
      }
    } else if (child->name == "MainImage") {
      mainImage = child;
    }
  }
  if (auto* image = NewZoomedImage->GetComponent<Image>()) image->enabled = false;
  ZoomImageNewParent->gameObject()->SetActive(true);
  if (mainImage) mainImage->rectTransform()->localScale = {1, 1};
  // A strip fills the width already: enlarged, it is wider than the screen and pans sideways.
  if (mainImage && AskingStrip()) {
    RectTransform* image = mainImage->rectTransform();
    const Vector2 shown = DisplayImage->rectTransform()->size();
    const float aspect =
        QuestionImage && QuestionImage->sprite
            ? QuestionImage->sprite->rect.width / std::max(1.0f, QuestionImage->sprite->rect.height)
            : 2.0f;
    // The question showed the strip across its frame's width.
    const float width = shown.x * stripZoom;
    if (auto* fitter = mainImage->GetComponent<AspectRatioFitter>())
      fitter->aspectMode = AspectRatioFitter::AspectMode::None;
    image->anchorMin = image->anchorMax = {0.5f, 0.5f};
    image->pivot = {0.5f, 0.5f};
    image->sizeDelta = {width, width / aspect};
    // It opens on the feature asked about, as near the middle as the strip's ends allow.
    const float room = std::max(0.0f, (width - ZoomImageNewParent->size().x) / 2);
    const float onFeature = (0.5f - Current().Question->pin.x) * width;
    image->anchoredPosition = {std::clamp(onFeature, -room, room), 0};
    // The strip takes the drag that pans it.
    if (auto* picture = mainImage->GetComponent<Image>()) picture->raycastTarget = true;
    NewZoomedImage->AddComponent<RectMask2D>();
    auto* pan = NewZoomedImage->AddComponent<ScrollRect>();
    pan->content = Handle<RectTransform>(image);
    pan->vertical = false;
    pan->movementType = ScrollRect::MovementType::Clamped;
  }
  isZoomed = true;
}

void Screen_Quiz::ExitZoom() {
  // Not zoomed, there is nothing to leave: the picture's frame keeps whatever the question set.
  if (!isZoomed) return;
  if (NewZoomedImage) GameObject::Destroy(NewZoomedImage);
  NewZoomedImage = nullptr;
  SetShown(DisplayImage, true);
  if (ZoomImageNewParent) ZoomImageNewParent->gameObject()->SetActive(false);
  isZoomed = false;
}

// The same as ExitZoom, which makes the check itself; callers may use it at any time.
void Screen_Quiz::ExitZoomIfZoomed() { ExitZoom(); }

// Texts.

void Screen_Quiz::Localize() {
  const Localization& texts = CurrentTexts();
  if (CongratsTitle) CongratsTitle->text = texts.Congrats;
  if (NextButtonLabel) NextButtonLabel->text = texts.Next;
  if (reviewListHeader) reviewListHeader->text = texts.ReviewList;
  WriteScoreLabel();
  if (GOscore) GOscore->text = ComposeLabel(texts.score, std::to_string(Score), LabelJoin::Colon);
  if (bestScore) bestScore->text = texts.bestScore;
  if (bigDeal) bigDeal->text = texts.bigDeal;
  if (shareLabel) shareLabel->text = texts.share;
  if (pause) pause->text = texts.pause;
  if (btn_ResumeQuiz) btn_ResumeQuiz->text = texts.btn_ResumeQuiz;
  if (btn_QuitQuiz) btn_QuitQuiz->text = texts.btn_QuitQuiz;
  FollowDirection();
}

void Screen_Quiz::FollowDirection() {
  const bool rightToLeft = LocalizationManager::isRightToLeftLanguage();
  // The mirroring below flips whatever is there, so a second run for the same direction would turn
  // the marks back.
  if (rightToLeft == marksMirrored_) return;
  marksMirrored_ = rightToLeft;
  // The results' buttons keep Retry at the leading edge.
  if (retryButton && retryButton->gameObject()->parent())
    if (auto* row = retryButton->gameObject()->parent()->GetComponent<HorizontalLayoutGroup>())
      row->reverseArrangement = rightToLeft;
  for (std::size_t i = 0; i < AnswerBtns.size(); ++i) {
    ::Velorin::AnswerBtns* button = ButtonAt(i);
    if (!button || !button->mark) continue;
    // Mirrored across the button: the mark keeps to the trailing edge of the reading direction.
    RectTransform* rt = button->mark->rectTransform();
    // Kept because the next line overwrites it. Anchors of 0.8 and 0.95 become 0.05 and 0.2, a
    // pivot of 1 becomes 0 and an offset of -10 becomes 10.
    const float minX = rt->anchorMin.x;
    rt->anchorMin.x = 1 - rt->anchorMax.x;
    rt->anchorMax.x = 1 - minX;
    rt->pivot.x = 1 - rt->pivot.x;
    rt->anchoredPosition.x = -rt->anchoredPosition.x;
  }
}

void Screen_Quiz::WriteScoreLabel() {
  if (score) score->text = ComposeLabel(CurrentTexts().score, std::to_string(Score), LabelJoin::Colon);
}

void Screen_Quiz::WriteTime() {
  if (timeCircle) {
    timeCircle->color = Timer <= kWarningSeconds && timerEnabled ? timeWarningColor : timeColor;
    // With the clock off there is no clock to show, not even its empty badge.
    SetShown(timeCircle->gameObject(), timerEnabled);
  }
  if (!TimeText) return;
  if (!timerEnabled) {
    TimeText->text.clear();
    return;
  }
  char shown[16];
  std::snprintf(shown, sizeof shown, "%02ld", std::lround(Timer));
  TimeText->text = shown;
}

::Velorin::AnswerBtns* Screen_Quiz::ButtonAt(std::size_t index) const {
  // Null for an index past the end, an empty slot or an object without the component, so every
  // caller has to test the result.
  if (index >= AnswerBtns.size() || !AnswerBtns[index]) return nullptr;
  return AnswerBtns[index]->GetComponent<::Velorin::AnswerBtns>();
}

void Screen_Quiz::VisitReferences(ReferenceMap& map) {
  Screen::VisitReferences(map);
  auto each = [&map](auto*&... refs) { (map(refs), ...); };
  each(question, QuestionImage, pin, QuestionText, SourceText, Search, CC, TimeText, score, CorrectCountText,
       WrongCountText, timeCircle);
  for (GameObject*& button : AnswerBtns) map(button);
  each(PauseScreen, pause, btn_ResumeQuiz, btn_QuitQuiz, DisplayImage, ZoomImageNewParent, NewZoomedImage);
  each(GameOverComplete, GameOverFailed, GOscore, bestScore, GOCorrectAnswers, GOSlider, gameOverNextButton,
       retryButton, Content, failedEntry, reviewListHeader, CongratsTitle, NextButtonLabel, bigDeal,
       bragButton, bragName, bragPercent, bragCategory, ScreenshotCaptureArea, shareLabel);
}

}  // namespace Velorin
