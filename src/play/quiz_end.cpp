// The quiz end of the quiz screen: the results panel with its counting score bar and review
// list, the score sent to the category's leaderboard, the rate prompt, and the brag card of a
// signed-in player with its captured picture.
#include <algorithm>
#include <any>
#include <cmath>

#include "content/game_manager.h"
#include "content/quiz_data.h"
#include "localization/label_composer.h"
#include "localization/localization_manager.h"
#include "online/gs_manager.h"
#include "online/social_manager.h"
#include "online/user.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/screen_capture.h"
#include "platform/engine/tween.h"
#include "platform/services/rate_prompt.h"
#include "platform/storage/player_prefs.h"
#include "platform/text/text_culture.h"
#include "platform/text/text_util.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"
#include "play/mobile_manager.h"
#include "play/screen_quiz.h"
#include "screens/screen_search.h"
#include "screens/search_display.h"
#include "sound/music_manager.h"

namespace Velorin {

namespace {

// The last answer's colours stay on show for this many seconds before the results replace them.
constexpr float kResultsDelay = 2.0f;
constexpr float kPanelWait = 0.25f;
constexpr float kFade = 0.25f;
constexpr float kScoreBarSeconds = 3.0f;
constexpr float kHighlightSeconds = 0.25f;
constexpr const char* kShowedRateApp = "Showed Rate App";

const RatePromptTexts kRateTexts{"Enjoying Velorin?", "Give us a 5 star rating to help us grow!", "Rate Us",
                                 "Later", ""};

void SetShown(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

// The panel must not be null. One without a CanvasGroup is given one, so callers can set alpha
// without a check of their own.
CanvasGroup* GroupOf(GameObject* panel) {
  auto* group = panel->GetComponent<CanvasGroup>();
  return group ? group : panel->AddComponent<CanvasGroup>();
}

void PlaySound(const std::string& name) {
  if (MusicManager::Instance) MusicManager::Instance->PlaySound(name);
}

// Both places are filled by number, so a translation may put them in either order: "{0} of {1}"
// with 7 and 10 becomes "7 of 10".
std::string FormatCount(std::string format, std::size_t right, std::size_t total) {
  format = TextUtil::ReplaceAll(std::move(format), "{0}", std::to_string(right));
  return TextUtil::ReplaceAll(std::move(format), "{1}", std::to_string(total));
}

}  // namespace

Sequence Screen_Quiz::GameOver() {
  // No pause from here on: a panel put up now would float over the results.
  quizOver_ = true;
  SetShown(PauseScreen, false);
  ForgetPause();
  Tick = false;
  canClickAnswer = false;
  ExitZoomIfZoomed();
  co_await WaitForSeconds(kResultsDelay);
  if (MusicManager::Instance) MusicManager::Instance->PlayMusic("menu_music");
  // A review has results of its own: no score, no best score, nothing sent, no rate prompt.
  if (reviewing_) {
    if (Screen* results = Screen::Find("Review")) results->Open({std::any(reviewOutcomes_)});
    co_return;
  }
  ShowGameOverFailed();
}

void Screen_Quiz::ShowGameOverFailed() {
  if (retryButton) retryButton->gameObject()->SetActive(!WrongAnswers.empty());
  if (Content) {
    GameObject* list = Content->gameObject();
    for (std::size_t i = 0; i < list->childCount(); ++i) GameObject::Destroy(list->GetChild(i));
    if (failedEntry)
      for (std::size_t i = 0; i < WrongAnswers.size(); ++i) {
        const QuizQuestion* missed = WrongAnswers[i];
        GameObject* entry = GameObject::Instantiate(failedEntry, list);
        if (auto* label = entry->GetComponentInChildren<Text>(true))
          label->text = missed ? missed->ClassificationText() : "";
        // From "what did I miss" to "where is it" in one tap; Next and Prev then step through
        // the missed questions, not through a page of search results.
        if (auto* button = entry->GetComponent<Button>(); button && missed) {
          button->onClick.RemoveAllListeners();
          button->onClick.AddListener([missedList = WrongAnswers, i] {
            Screen_Search* search = Screen_Search::Instance.get();
            if (!search || !search->SearchDisplay) return;
            if (auto* preview = search->SearchDisplay->GetComponent<SearchDisplay>())
              preview->ShowQuestions(missedList, i);
          });
        }
        entry->SetActive(true);
      }
  }
  StartSequence(DoShowGameOverFailed());
}

Sequence Screen_Quiz::DoShowGameOverFailed() {
  const Localization& texts = CurrentTexts();
  SetShown(GameOverComplete, false);
  SetShown(PauseScreen, false);
  CanvasGroup* group = GameOverFailed ? GroupOf(GameOverFailed) : nullptr;
  if (group) group->alpha = 0;
  if (GOSlider) {
    GOSlider->minValue = 0;
    GOSlider->maxValue = 1;
    GOSlider->SetValueWithoutNotify(0);
  }
  if (GOscore) GOscore->text = ComposeLabel(texts.score, "0", LabelJoin::Colon);
  if (bestScore)
    bestScore->text = ComposeLabel(texts.bestScore, TextCulture::FormatN0(BestScore()), LabelJoin::Colon);
  const std::size_t right = CorrectAnswers.size();
  const std::size_t total = AllQuestions.size();
  if (GOCorrectAnswers) GOCorrectAnswers->text = FormatCount(texts.AmountCorrect, right, total);
  SetShown(GameOverFailed, true);
  co_await WaitForSeconds(kPanelWait);

  percentCorrect = total ? static_cast<float>(right) / static_cast<float>(total) : 0.0f;
  if (bestScore) bestScore->color = Color::White();
  Handle<Screen_Quiz> self(this);
  // The bar ends 3.5 s from here, when another quiz may already be playing: it counts up and
  // stores this quiz's score under this quiz's key. A practice round stores no best score.
  const FinishedQuiz finished{
      Score, AllQuestions.empty() || retrying_ ? std::string() : BestScoreKey(AllQuestions.front())};
  if (group)
    Tweens::Fade(group, 1, kFade).OnComplete([self, finished] {
      if (self) self->RunScoreBar(finished);
    });

  // A practice round is not a result: it goes to no leaderboard, prompts no rating and has no
  // brag card.
  if (!AllQuestions.empty() && !retrying_)
    GSManager::SubmitScore(Score, GameManager::CategoryToLeaderboardID(AllQuestions.front().Category));

  if (!retrying_ && PlayerPrefs::GetString(kShowedRateApp, "false") == "false") {
    RatePrompt::Current().Show(kRateTexts);
    PlayerPrefs::SetString(kShowedRateApp, "true");
  }

  if (gameOverNextButton) {
    gameOverNextButton->onClick.RemoveAllListeners();
    if (SocialManager::IsLoggedIn() && !retrying_) {
      gameOverNextButton->onClick.AddListener([self] {
        if (self) self->ShowGameOverComplete();
      });
    } else {
      gameOverNextButton->onClick.AddListener([] {
        if (Screen* home = Screen::Find("home")) home->Open({});
      });
    }
  }
}

void Screen_Quiz::RunScoreBar(const FinishedQuiz& finished) {
  PlaySound("quiz_scorebar");
  Handle<Screen_Quiz> self(this);
  // Copied because percentCorrect is a member and another quiz may overwrite it before the three
  // seconds are over. With a score of 200 and 0.8 right, the middle of the run shows 100 points
  // and a bar at 0.4.
  const float percent = percentCorrect;
  Tweens::Float(0, 1, kScoreBarSeconds, [self, percent, finished](float p) {
    if (!self) return;
    if (self->GOSlider) self->GOSlider->SetValueWithoutNotify(percent * p);
    if (self->GOscore)
      self->GOscore->text =
          ComposeLabel(CurrentTexts().score, TextCulture::FormatN0(static_cast<double>(finished.score) * p),
                       LabelJoin::Colon);
  }).OnComplete([self, finished] {
    if (self) self->HighlightNewBest(finished);
  });
}

// The stored value is read only now, when the bar has finished. An equal score is no new best:
// with 120 stored, 120 changes nothing and 121 is saved. The empty key of a practice round ends it
// at once.
void Screen_Quiz::HighlightNewBest(const FinishedQuiz& finished) {
  if (finished.bestScoreKey.empty() || finished.score <= PlayerPrefs::GetInt(finished.bestScoreKey, 0))
    return;
  // Saved before the label is checked, so a missing label costs only the effect and not the score.
  PlayerPrefs::SetInt(finished.bestScoreKey, finished.score);
  if (!bestScore) return;
  bestScore->text = ComposeLabel(CurrentTexts().bestScore, std::to_string(finished.score), LabelJoin::Colon);
  Tweens::Color(bestScore, newBestColor, kHighlightSeconds).SetLoops(1, LoopType::Yoyo);
  Tweens::PunchScale(bestScore->rectTransform(), {0.25f, 0.25f}, 0.5f, 0, 0);
}

void Screen_Quiz::ShowGameOverComplete() {
  if (!GameOverComplete) return;
  const Localization& texts = CurrentTexts();
  CanvasGroup* group = GroupOf(GameOverComplete);
  group->alpha = 0;
  const std::shared_ptr<User> player = User::current();
  // While the network is away there is no record of the player yet: the name kept from the
  // last login stands in.
  std::string name = player ? player->DisplayName() : "";
  if (name.empty()) name = SocialManager::KnownName();
  if (bragName) bragName->text = TextUtil::ToVisualOrder(name);
  const std::size_t total = AllQuestions.size();
  const double percent =
      total ? 100.0 * static_cast<double>(CorrectAnswers.size()) / static_cast<double>(total) : 0;
  // Both lines are joined as a reader meets their parts: in Arabic the percentage is read first
  // and the exclamation mark last, and the quiz word comes before the category ("quiz of the
  // brain"); a stored Arabic text is drawn as it stands, so the parts are laid out from the left
  // in the opposite order.
  const std::string amount = TextCulture::FormatN0(percent) + "%";
  if (bragPercent) bragPercent->text = JoinInReadingOrder({amount, " ", texts.Correct, "!"});
  if (bragCategory && !AllQuestions.empty()) {
    const std::string& category = AllQuestions.front().Category;
    std::string name = TextUtil::ReplaceAll(category.size() > 5 ? category.substr(5) : "", "Pathology", "");
    LanguageData* language = LocalizationManager::CurrentLanguage();
    if (language && language->tag != "en" && GameManager::Instance)
      if (const QuizCategory* found = GameManager::Instance->FindCategoryIgnoringCase(category))
        name = found->GetLocalizedName();
    bragCategory->text = LocalizationManager::isRightToLeftLanguage()
                             ? JoinInReadingOrder({texts.Quiz, " ", name}, true)
                             : JoinInReadingOrder({name, " ", texts.Quiz}, false);
  }
  // The line under the card shows the message that goes with it, until a share saves it.
  if (bigDeal) bigDeal->text = texts.bigDeal;
  SetShown(GameOverFailed, false);
  GameOverComplete->SetActive(true);
  Handle<Screen_Quiz> self(this);
  Tweens::Fade(group, 1, kFade).OnComplete([self] {
    if (!self) return;
    self->StartSequence(self->DoGetScreenshotReady());
    if (!self->bragButton) return;
    self->bragButton->onClick.RemoveAllListeners();
    self->bragButton->onClick.AddListener([self] {
      if (!self) return;
      PlaySound("swipe");
      const std::string saved = MobileManager::ShareBragImage(self->screenshot);
      if (!saved.empty() && self->bigDeal)
        self->bigDeal->text =
            TextUtil::ReplaceAll(CurrentTexts().shareSaved, "{0}", TextUtil::ToVisualOrder(saved));
    });
  });
}

void Screen_Quiz::GetScreenshotReady() { StartSequence(DoGetScreenshotReady()); }

Sequence Screen_Quiz::DoGetScreenshotReady() {
  co_await WaitForEndOfFrame();
  if (!ScreenshotCaptureArea) co_return;
  const Vector2 scale = ScreenshotCaptureArea->lossyScale();
  const Vector2 size = ScreenshotCaptureArea->size();
  const Vector2 at = ScreenshotCaptureArea->position();
  const Rect area{at.x, at.y, size.x * scale.x, size.y * scale.y};
  const int width = static_cast<int>(area.width);
  const int height = static_cast<int>(area.height);
  if (width <= 0 || height <= 0) {
    Log::Warning("The brag card has no size on screen; no picture was taken");
    co_return;
  }
  screenshot = std::make_shared<Texture>(width, height, "screenshot");
  // An opaque picture, as a 24-bit one would be: black until the screen's pixels arrive.
  screenshot->Fill({0, 0, 0, 255});
  ScreenCapture* capture = ScreenCapture::Current();
  TexturePtr read = capture ? capture->ReadPixels(area) : nullptr;
  if (!read) co_return;
  // The read starts at the area's lower-left corner, as the picture does; rows are stored from
  // the top, so a read cut short by the screen's edge lines up with the picture's bottom.
  const int w = std::min(width, read->width());
  const int h = std::min(height, read->height());
  std::vector<Rgba8> pixels = screenshot->pixels();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgba8 p = read->GetPixel(x, read->height() - h + y);
      p.a = 255;
      pixels[static_cast<std::size_t>(height - h + y) * static_cast<std::size_t>(width) +
             static_cast<std::size_t>(x)] = p;
    }
  screenshot->SetPixels(std::move(pixels));
}

}  // namespace Velorin
