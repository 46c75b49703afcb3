// Drawing the questions of a quiz and their wrong answers, and placing a question's pin.
#include <algorithm>
#include <functional>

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

// The questions picked so far, marked by their place in the category the pool is drawn from:
// the pool's questions all lie in that category's array, so a mark is one look-up, not a hash.
class PickedMarks {
 public:
  PickedMarks(const QuizCategory& source, const std::vector<const QuizQuestion*>& alreadyPicked)
      : base_(source.questions.data()), marks_(source.questions.size(), false) {
    const std::less<const QuizQuestion*> before;
    for (const QuizQuestion* q : alreadyPicked)
      if (q && !before(q, base_) && before(q, base_ + marks_.size()))
        marks_[static_cast<std::size_t>(q - base_)] = true;
  }
  bool contains(const QuizQuestion* q) const { return marks_[static_cast<std::size_t>(q - base_)]; }

 private:
  const QuizQuestion* base_;
  std::vector<bool> marks_;
};

// Whether the draw rule lets `q` follow the questions picked so far.
bool Acceptable(const QuizQuestion* q, const PickedMarks& picked, const QuizQuestion* lastPicked,
                std::size_t poolSize, int target) {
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
  // The category the pool's questions come from.
  const QuizCategory* source = c;
  std::vector<const QuizQuestion*> pool;
  auto takeAll = [&pool](const QuizCategory& from) {
    pool.clear();
    pool.reserve(from.questions.size());
    for (const auto& q : from.questions) pool.push_back(&q);
  };
  bool havePool = false;
  if (subcategory.empty()) {
    if (c) {
      takeAll(*c);
      havePool = true;
    }
    if (!alreadyPicked.empty() && !NameMentionsPathology(category) &&
        CategoryExists(category + " Pathology") && Random::Range(0, 100) < kPathologyChancePercent) {
      if (const QuizCategory* companion = FindCategory(category + " Pathology")) {
        Log::Warning("Picking a new question from pathology category: " + companion->name);
        takeAll(*companion);
        source = companion;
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

  const PickedMarks picked(*source, alreadyPicked);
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

const GameManager::AnswerIndex& GameManager::AnswerIndexFor(const QuizCategory& category,
                                                            ContentLanguage language) const {
  // The indexes read the texts of one loaded catalogue; another one makes them all stale.
  if (!answerIndexes_.empty() && answerIndexes_.front().data != gameData.get()) answerIndexes_.clear();
  const QuizQuestion* first = category.questions.empty() ? nullptr : category.questions.data();
  for (const AnswerIndex& index : answerIndexes_)
    if (index.data == gameData.get() && index.category == &category && index.questions == first &&
        index.questionCount == category.questions.size() && index.language == language)
      return index;
  // One index per category: a category seen in another language, or changed, is built again.
  std::erase_if(answerIndexes_, [&](const AnswerIndex& index) { return index.category == &category; });
  AnswerIndex& index = answerIndexes_.emplace_back();
  index.data = gameData.get();
  index.category = &category;
  index.questions = first;
  index.questionCount = category.questions.size();
  index.language = language;
  index.byAnswer.reserve(category.questions.size());
  index.byPicture.reserve(category.questions.size());
  for (std::size_t i = 0; i < category.questions.size(); ++i) {
    const QuizQuestion& q = category.questions[i];
    index.byAnswer[q.AnswerTextIn(language)].push_back(i);
    index.byPicture[q.QuestionTextIn(language)].push_back(i);
  }
  return index;
}

namespace {

// The questions a wrong answer may come from: either a short list (those on the same picture)
// or the whole category but the questions whose answer is the right one, which are skipped by
// position instead of being copied out.
class Candidates {
 public:
  Candidates(const QuizCategory& category, const std::vector<std::size_t>& rightOnes)
      : category_(category), rightOnes_(rightOnes) {}

  void UseList(std::vector<const QuizQuestion*> list) {
    list_ = std::move(list);
    whole_ = false;
  }
  void UseWholeCategory() { whole_ = true; }

  std::size_t size() const { return whole_ ? category_.questions.size() - rightOnes_.size() : list_.size(); }
  bool empty() const { return size() == 0; }
  // The k-th candidate in category order.
  const QuizQuestion* at(std::size_t k) const {
    if (!whole_) return list_[k];
    // rightOnes_ is in ascending order: each one at or before the position moves it one on.
    for (std::size_t skipped : rightOnes_) {
      if (skipped > k) break;
      ++k;
    }
    return &category_.questions[k];
  }

 private:
  const QuizCategory& category_;
  const std::vector<std::size_t>& rightOnes_;
  std::vector<const QuizQuestion*> list_;
  bool whole_ = false;
};

const std::vector<std::size_t> kNone;

const std::vector<std::size_t>& Positions(
    const std::unordered_map<std::string_view, std::vector<std::size_t>>& map, std::string_view key) {
  auto found = map.find(key);
  return found == map.end() ? kNone : found->second;
}

}  // namespace

std::vector<std::string> GameManager::GetWrongAnswers(const std::string& category,
                                                      const std::string& /*subcategory*/,
                                                      const QuizQuestion& question) const {
  if (!HasData()) return {};
  const std::string answerCategory =
      question.isPathology && !NameMentionsPathology(category) ? category + " Pathology" : category;
  const QuizCategory* c = FindCategory(answerCategory);
  if (!c) {
    Log::Error("No answer category " + answerCategory + " for the wrong answers of " + question.question);
    return {"", "", ""};
  }
  // The language is looked up once for the whole draw, not for every text compared.
  const ContentLanguage language = CurrentContentLanguage();
  const std::string& rightAnswer = question.AnswerTextIn(language);
  const AnswerIndex& index = AnswerIndexFor(*c, language);
  const std::vector<std::size_t>& rightOnes = Positions(index.byAnswer, rightAnswer);
  // Same picture, other answer: the same for every slot, so it is gathered once.
  std::vector<const QuizQuestion*> samePictureList;
  for (std::size_t i : Positions(index.byPicture, question.QuestionTextIn(language))) {
    const QuizQuestion& q = c->questions[i];
    if (q.AnswerTextIn(language) != rightAnswer) samePictureList.push_back(&q);
  }

  std::vector<std::string> chosen;
  auto isChosen = [&](const std::string& text) {
    return std::find(chosen.begin(), chosen.end(), text) != chosen.end();
  };
  // Whether every candidate of the whole category has an answer already chosen: the chosen
  // answers are distinct and never the right one, so their questions can be counted.
  auto everyAnswerChosen = [&](const Candidates& candidates) {
    std::size_t covered = 0;
    for (const std::string& text : chosen) covered += Positions(index.byAnswer, text).size();
    return covered >= candidates.size();
  };
  Candidates candidates(*c, rightOnes);
  for (int slot = 0; slot < 3; ++slot) {
    bool samePicture = question.type != QuizType::Text;
    int duplicates = 0;
    auto build = [&] {
      if (samePicture)
        candidates.UseList(samePictureList);
      else
        candidates.UseWholeCategory();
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
      if (!samePicture && everyAnswerChosen(candidates)) {
        Log::Error("Not enough different wrong answers in " + answerCategory + " for " + question.question);
        break;
      }
      const QuizQuestion* candidate =
          candidates.at(static_cast<std::size_t>(Random::Range(0, static_cast<int>(candidates.size()))));
      const std::string& answer = candidate->AnswerTextIn(language);
      if (isChosen(answer)) {
        ++duplicates;
        continue;
      }
      chosen.push_back(answer);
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
