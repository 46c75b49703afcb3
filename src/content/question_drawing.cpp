// Drawing the questions of a quiz and their wrong answers, and placing a question's pin.
#include <algorithm>
#include <unordered_set>

#include "content/game_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/rect_transform.h"
#include "platform/text/text_util.h"
#include "platform/ui/image.h"

namespace Velorin {
namespace {

constexpr int kPathologyChancePercent = 10;
constexpr int kSamePictureDuplicateLimit = 5;

bool NameMentionsPathology(const std::string& name) {
  return TextUtil::ToUpperInvariant(name).find("PATHOLOGY") != std::string::npos;
}

// Whether the draw rule lets `q` follow the questions picked so far.
bool Acceptable(const QuizQuestion* q, const std::unordered_set<const QuizQuestion*>& picked,
                const QuizQuestion* lastPicked, std::size_t poolSize, int target) {
  if (!picked.contains(q)) return true;
  return !(poolSize > static_cast<std::size_t>(std::max(target, 0)) || q == lastPicked);
}

}  // namespace

const QuizQuestion* GameManager::GetNewQuestion(const std::string& category, const std::string& subcategory,
                                                const std::vector<const QuizQuestion*>& alreadyPicked,
                                                int targetQuestionCount) const {
  Log::Error("GetNewQuestion");
  if (!HasData()) {
    Log::Error("CANNOT SELECT NEXT QUESTION BECAUSE GAME DATA IS NULL!");
    return nullptr;
  }
  Log::Info("GETTING NEW QUESTION FOR: " + category);

  const QuizCategory* c = FindCategory(category);
  std::vector<const QuizQuestion*> pool;
  bool havePool = false;
  if (subcategory.empty()) {
    if (c) {
      for (const auto& q : c->questions) pool.push_back(&q);
      havePool = true;
    }
    if (!alreadyPicked.empty() && !NameMentionsPathology(category) &&
        CategoryExists(category + " Pathology") && Random::Range(0, 100) < kPathologyChancePercent) {
      if (const QuizCategory* companion = FindCategory(category + " Pathology")) {
        Log::Warning("Picking a new question from pathology category: " + companion->name);
        pool.clear();
        for (const auto& q : companion->questions) pool.push_back(&q);
        havePool = true;
      }
    }
  } else if (c) {
    for (const auto& q : c->questions)
      if (q.subCategory == subcategory) pool.push_back(&q);
    havePool = true;
    Log::Warning("Added " + std::to_string(pool.size()) + " subcategory questions for " + subcategory);
  }
  if (!havePool) {
    Log::Error("c == null when trying to pick NextQuestion");
    return nullptr;
  }
  if (pool.empty()) {
    Log::Error("No question to pick in " + category +
               (subcategory.empty() ? std::string() : " / " + subcategory));
    return nullptr;
  }

  const std::unordered_set<const QuizQuestion*> picked(alreadyPicked.begin(), alreadyPicked.end());
  const QuizQuestion* last = alreadyPicked.empty() ? nullptr : alreadyPicked.back();
  const bool anyAcceptable = std::any_of(pool.begin(), pool.end(), [&](const QuizQuestion* q) {
    return Acceptable(q, picked, last, pool.size(), targetQuestionCount);
  });
  const QuizQuestion* q = nullptr;
  if (anyAcceptable) {
    do {
      q = pool[static_cast<std::size_t>(Random::Range(0, static_cast<int>(pool.size())))];
    } while (!Acceptable(q, picked, last, pool.size(), targetQuestionCount));
  } else {
    // Only the question just asked is left (a pool of one): asking it again beats no question.
    q = pool[static_cast<std::size_t>(Random::Range(0, static_cast<int>(pool.size())))];
    Log::Error("Every question of " + category + " was just asked; repeating one");
  }
  Log::Warning("Picked Question: " + q->question + " subcat? " + subcategory + " q.subcat? " +
               q->subCategory);
  return q;
}

std::vector<std::string> GameManager::GetWrongAnswers(const std::string& category,
                                                      const std::string& /*subcategory*/,
                                                      const QuizQuestion& question) const {
  if (!HasData()) return {};
  const std::string answerCategory =
      question.isPathology && !NameMentionsPathology(category) ? category + " Pathology" : category;
  std::vector<std::string> chosen;
  const std::string& rightAnswer = question.AnswerText();
  const QuizCategory* c = FindCategory(answerCategory);
  if (!c) {
    Log::Error("No answer category " + answerCategory + " for the wrong answers of " + question.question);
    return {"", "", ""};
  }

  auto isChosen = [&](const std::string& text) {
    return std::find(chosen.begin(), chosen.end(), text) != chosen.end();
  };
  for (int slot = 0; slot < 3; ++slot) {
    bool samePicture = question.type != QuizType::Text;
    int duplicates = 0;
    std::vector<const QuizQuestion*> candidates;
    auto build = [&] {
      candidates.clear();
      for (const auto& q : c->questions) {
        if (q.AnswerText() == rightAnswer) continue;
        if (samePicture && q.QuestionText() != question.QuestionText()) continue;
        candidates.push_back(&q);
      }
    };
    build();
    bool filled = false;
    while (!filled) {
      if (candidates.empty() && samePicture) {
        samePicture = false;
        build();
        continue;
      }
      if (samePicture && duplicates >= kSamePictureDuplicateLimit) {
        samePicture = false;
        build();
        continue;
      }
      // The whole category may hold fewer distinct answers than there are slots.
      if (!samePicture && std::all_of(candidates.begin(), candidates.end(),
                                      [&](auto* q) { return isChosen(q->AnswerText()); })) {
        Log::Error("Not enough different wrong answers in " + answerCategory + " for " + question.question);
        break;
      }
      const QuizQuestion* candidate =
          candidates[static_cast<std::size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
      if (isChosen(candidate->AnswerText())) {
        ++duplicates;
        continue;
      }
      chosen.push_back(candidate->AnswerText());
      filled = true;
    }
    if (!filled) break;
  }
  chosen.resize(3);  // slots that could not be filled stay empty; the quiz skips them
  return chosen;
}

void GameManager::AttachPinToImage(Image* pin, Image* image, const QuizQuestion& question) {
  if (!pin || !image) return;
  GameObject* pinObject = pin->gameObject();
  pinObject->SetParent(image->gameObject());
  pinObject->SetActive(question.pin.x > 0 && question.pin.y > 0);
  RectTransform* rt = pinObject->rectTransform();
  const Vector2 point{question.pin.x, 1 - question.pin.y};
  rt->anchorMin = point;
  rt->anchorMax = point;
  rt->pivot = {0.5f, 0};
  rt->anchoredPosition = {0, 0};
}

}  // namespace Velorin
