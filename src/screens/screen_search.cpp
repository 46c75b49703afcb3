#include "screens/screen_search.h"

#include <algorithm>

#include "content/game_manager.h"
#include "localization/localization_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/rect_transform.h"
#include "platform/text/text_culture.h"
#include "platform/text/text_util.h"
#include "platform/text/utf8.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text.h"
#include "screens/search_entry.h"
#include "screens/velorin_extensions.h"

namespace Velorin {

namespace {

constexpr std::string_view kSeparators = " _,-\"";

// The words of a query, digits removed, folded as the search keys are.
std::vector<std::string> QueryWords(const std::string& query) {
  std::vector<std::string> words;
  std::string word;
  auto finish = [&] {
    if (!word.empty()) words.push_back(TextUtil::FoldForSearch(word));
    word.clear();
  };
  for (char c : query) {
    if (c >= '0' && c <= '9') continue;
    if (kSeparators.find(c) != std::string_view::npos)
      finish();
    else
      word += c;
  }
  finish();
  return words;
}

// A text of the pack in the form queries are compared in: reading order, letters unjoined,
// case, accents and marks folded.
std::string SearchForm(const std::string& stored) {
  return TextUtil::FoldForSearch(TextUtil::ToReadingOrder(stored));
}

// Words of a file name that only repeat the region the category already names.
constexpr std::string_view kRegionWords[] = {"anat",   "head",  "thorax", "abdomen",
                                             "pelvis", "brain", "body",   "muscles"};

}  // namespace

void Screen_Search::Awake() {
  Instance = this;
  Listen(GameManager::FinishedLoadingData, &Screen_Search::BuildSearchResults);
  // The upper-cased keys follow the language, even while the screen is hidden.
  Listen(LocalizationManager::OnLanguageChanged, [this] {
    PrepareKeys();
    Localize();
  });
}

void Screen_Search::Start() { Localize(); }

void Screen_Search::Localize() {
  const Localization& texts = CurrentTexts();
  if (searchTop) searchTop->text = texts.searchTop;
  if (searchFieldEmpty) searchFieldEmpty->text = texts.searchFieldEmpty;
  if (searchNoResults) searchNoResults->text = texts.searchNoResults;
}

void Screen_Search::Open(const ScreenArgs& args) {
  if (current.get() == this) return;
  Screen::Open(args);
  // A preview left open stays until the player closes it, on the same question and over the
  // same rows, so its Next and Prev still step through them.
  if (SearchDisplay && SearchDisplay->activeSelf()) return;
  // The first query folds the corpus; what folding needs is made meanwhile.
  TextUtil::PrepareSearchFolding();
  if (SearchString) {
    SearchString->SetTextWithoutNotify("");
    SearchString->ActivateInputField();
  }
  StartSequence(SearchSoon());
}

Sequence Screen_Search::SearchSoon() {
  co_await WaitForSeconds(kSearchDelay);
  Search();
}

void Screen_Search::BuildSearchResults() {
  Log::Info("Building Search Results List!!!");
  searchData.clear();
  categoryOf_.clear();
  if (GameManager::Instance && GameManager::Instance->gameData) {
    for (const auto& category : GameManager::Instance->gameData->categories) {
      if (TextUtil::ToUpperInvariant(category.name).find("MEDICINE") != std::string::npos) continue;
      for (const auto& q : category.questions) {
        searchData.push_back(&q);
        categoryOf_[&q] = &category;
      }
    }
    TextCulture::StableSort(
        searchData, [](const QuizQuestion* q) -> const std::string& { return q->ClassificationText(); });
  }
  PrepareKeys();
}

void Screen_Search::PrepareKeys() {
  // Folding waits for the first query: the start and a language change need none of it.
  keys_.clear();
  keysFolded_ = false;
  pinnedByPicture_.clear();
  for (const QuizQuestion* q : searchData)
    if (q->type == QuizType::Image && q->pin.x > 0 && q->pin.y > 0)
      pinnedByPicture_[q->QuestionText()].push_back(q);
}

void Screen_Search::FoldKeys() {
  if (keysFolded_) return;
  keys_.reserve(searchData.size());
  for (const QuizQuestion* q : searchData) {
    // A picture question's own text is the picture's file name, which no player sees.
    keys_.push_back({SearchForm(q->ClassificationText()),
                     q->type == QuizType::Text ? SearchForm(q->QuestionText()) : ""});
  }
  keysFolded_ = true;
}

std::string Screen_Search::PictureTitle(const QuizQuestion& question) const {
  if (question.type != QuizType::Image) return {};
  const Localization& texts = CurrentTexts();
  std::vector<std::string> parts;
  auto found = categoryOf_.find(&question);
  if (found != categoryOf_.end() && GameManager::Instance) {
    // The region is the anatomy category's name, also for the questions of its pathology companion.
    std::string region = TextUtil::ReplaceAll(found->second->name, " Pathology", "");
    const QuizCategory* named = GameManager::Instance->FindCategory(region);
    const std::string& name = (named ? named : found->second)->GetLocalizedName();
    if (!name.empty()) parts.push_back(name);
  }
  std::string file = question.question;
  if (const std::size_t dot = file.rfind('.'); dot != std::string::npos) file.resize(dot);
  const std::vector<std::string> words = TextUtil::Split(file, "_", true);
  if (!words.empty() && words.front() == "ecg") {
    // Strips are told apart by their number.
    const std::string& number = words.back();
    if (!texts.viewStrip.empty() && !number.empty() &&
        std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
      parts.push_back(TextUtil::ReplaceAll(texts.viewStrip, "{0}", number));
  } else {
    for (std::size_t i = 0; i < words.size(); ++i) {
      // "head_neck" is one region; a neck on its own is a view.
      if (words[i] == "neck" && i > 0 && words[i - 1] == "head") continue;
      if (std::find(std::begin(kRegionWords), std::end(kRegionWords), words[i]) != std::end(kRegionWords))
        continue;
      // Two words may name one view ("upper_limb"), before either names one alone.
      auto view = i + 1 < words.size() ? texts.views.find(words[i] + "_" + words[i + 1]) : texts.views.end();
      if (view != texts.views.end())
        ++i;
      else
        view = texts.views.find(words[i]);
      if (view != texts.views.end() && !view->second.empty()) parts.push_back(view->second);
    }
  }
  // Texts of a right-to-left language are stored as drawn, so their parts are set from the left
  // in the order opposite to reading.
  if (LocalizationManager::isRightToLeftLanguage()) std::reverse(parts.begin(), parts.end());
  std::string title;
  for (const std::string& part : parts) title += (title.empty() ? "" : " · ") + part;
  return title;
}

const std::vector<const QuizQuestion*>& Screen_Search::PinnedOn(const std::string& pictureName) const {
  static const std::vector<const QuizQuestion*> kNone;
  auto it = pinnedByPicture_.find(pictureName);
  return it == pinnedByPicture_.end() ? kNone : it->second;
}

void Screen_Search::Search() {
  if (!SearchString) return;
  const std::string text = SearchString->text();
  const std::size_t length = Utf8::CodePointCount(text);
  // One Chinese character is already a word: many names are one or two characters long.
  if (length == 0 || length > 2 || TextUtil::HasIdeographs(text)) LoadResults(text, 0);
}

void Screen_Search::LoadResults(const std::string& searchString, int startingIndex) {
  if (searching) return;
  searching = true;
  if (searchString != lastSearchString) {
    lastSearchString = searchString;
    results.clear();
    lastSearchResultIndex = 0;
    if (searchString.empty()) {
      Log::Info("Showing ALL search results because search is empty");
      Log::Info("searchData.Count = " + std::to_string(searchData.size()));
      // A copy: a later query refills `results`, never the corpus.
      results = searchData;
    } else {
      FoldKeys();
      for (const std::string& word : QueryWords(searchString))
        for (std::size_t i = 0; i < keys_.size(); ++i)
          if (keys_[i].classification.find(word) != std::string::npos ||
              keys_[i].question.find(word) != std::string::npos)
            results.push_back(searchData[i]);
    }
  } else {
    lastSearchResultIndex = startingIndex;
  }
  if (searchNoResults) searchNoResults->gameObject()->SetActive(results.empty() && !searchString.empty());
  SpawnResults();
  searching = false;
}

GameObject* Screen_Search::AddRow(const std::string& label, const std::string& region) {
  GameObject* row = GameObject::Instantiate(EntryObject, Content);
  if (auto* text = row->GetComponentInChildren<RichText>(true)) text->text = label;
  if (GameObject* regionObject = row->Find("Region"))
    if (auto* text = regionObject->GetComponent<Text>()) text->text = region;
  row->SetActive(true);
  return row;
}

GameObject* Screen_Search::AddNavigationRow(const std::string& label) {
  GameObject* row = GameObject::Instantiate(EntryObject, Content);
  // Styled before it is shown, so that the row's components wake with the centred design.
  if (auto* text = row->GetComponentInChildren<RichText>(true)) {
    text->text = label;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = navigationColor;
  }
  if (GameObject* chevron = row->Find("Chevron")) chevron->SetActive(false);
  if (GameObject* region = row->Find("Region")) region->SetActive(false);
  if (auto* entry = row->GetComponent<SearchEntry>()) GameObject::Destroy(entry);
  if (auto* button = row->GetComponent<Button>()) {
    // The template's click opens a result; this row only pages.
    button->onClick.RemoveAllPersistentListeners();
    button->onClick.RemoveAllListeners();
  }
  row->SetActive(true);
  return row;
}

void Screen_Search::SpawnResults() {
  searchEntries.clear();
  ClearChild(Content);
  if (!Content || !EntryObject) return;
  const int count = static_cast<int>(results.size());
  int position = lastSearchResultIndex;
  if (position > 0) {
    const int back = std::clamp(position - itemsPerPage, 0, std::max(count - 1, 0));
    if (auto* button = AddNavigationRow(kGoBackText)->GetComponent<Button>())
      button->onClick.AddListener([this, back] { LoadResults(lastSearchString, back); });
  }
  for (int i = 0; i < itemsPerPage; ++i) {
    Log::Info("SPawning one: " + std::to_string(position) + " vs " + std::to_string(count));
    if (position >= count) continue;
    const QuizQuestion* question = results[static_cast<std::size_t>(position)];
    GameObject* row = AddRow(question->ClassificationText(), PictureTitle(*question));
    if (auto* entry = row->GetComponent<SearchEntry>()) {
      entry->QuestionData = question;
      searchEntries.push_back(entry);
    }
    ++position;
  }
  lastSearchResultIndex = position;
  if (position < count) {
    if (auto* button = AddNavigationRow(kShowMoreText)->GetComponent<Button>())
      button->onClick.AddListener([this] {
        LoadResults(lastSearchString, lastSearchResultIndex);
        if (Content) VelorinExtensions::Reset(*Content->rectTransform());
      });
  }
}

SearchEntry* Screen_Search::GetNextSearchEntry(const SearchEntry* currentEntry) const {
  if (searchEntries.empty()) return nullptr;
  auto it = std::find(searchEntries.begin(), searchEntries.end(), currentEntry);
  const std::ptrdiff_t i = it == searchEntries.end() ? -1 : it - searchEntries.begin();
  const std::size_t next = static_cast<std::size_t>(i + 1);
  return next < searchEntries.size() ? searchEntries[next] : searchEntries.front();
}

SearchEntry* Screen_Search::GetPrevSearchEntry(const SearchEntry* currentEntry) const {
  if (searchEntries.empty()) return nullptr;
  auto it = std::find(searchEntries.begin(), searchEntries.end(), currentEntry);
  const std::ptrdiff_t i = it == searchEntries.end() ? -1 : it - searchEntries.begin();
  return i - 1 >= 0 ? searchEntries[static_cast<std::size_t>(i - 1)] : searchEntries.front();
}

void Screen_Search::ClearChild(GameObject* tr) {
  if (!tr) return;
  // Destroying waits for the end of the frame; hidden at once, the old rows take no room and no
  // tap in the meantime.
  for (std::size_t i = 0; i < tr->childCount(); ++i) {
    GameObject* child = tr->GetChild(i);
    child->SetActive(false);
    GameObject::Destroy(child);
  }
}

bool Screen_Search::HandleBack() {
  if (!SearchDisplay || !SearchDisplay->activeSelf()) return false;
  if (SearchString && SearchString->isFocused()) return false;
  SearchDisplay->SetActive(false);
  return true;
}

void Screen_Search::VisitReferences(ReferenceMap& map) {
  Screen::VisitReferences(map);
  map(Content);
  map(EntryObject);
  map(SearchString);
  map(SearchDisplay);
  map(searchTop);
  map(searchFieldEmpty);
  map(searchNoResults);
}

}  // namespace Velorin
