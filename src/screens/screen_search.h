#pragma once
// The search screen over every question outside the medicine categories: the corpus, the query
// in the search field, the results page by page and the neighbours the preview steps through.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/sequence.h"
#include "platform/engine/statics.h"
#include "screens/screen.h"

namespace Velorin {

class GameObject;
class InputField;
class SearchEntry;
class Text;
struct QuizCategory;
struct QuizQuestion;

class Screen_Search : public Screen {
 public:
  static constexpr const char* kGoBackText = "Go Back";
  static constexpr const char* kShowMoreText = "Show More";
  static constexpr float kSearchDelay = 0.5f;

  int itemsPerPage = 50;
  static inline StaticInstance<Screen_Search> Instance;
  // Parent of the rows of the current page; a row template with a button, a rich-text label and
  // a SearchEntry; the field; the preview panel.
  GameObject* Content = nullptr;
  GameObject* EntryObject = nullptr;
  InputField* SearchString = nullptr;
  GameObject* SearchDisplay = nullptr;
  Text* searchTop = nullptr;
  Text* searchFieldEmpty = nullptr;
  // Says so when a query matches nothing; hidden otherwise.
  Text* searchNoResults = nullptr;
  // The label colour of the "Go Back" and "Show More" rows.
  Color navigationColor = Color::White();

  std::vector<SearchEntry*> searchEntries;
  int lastSearchResultIndex = 0;
  // The corpus, sorted by the label in the language current when it was built.
  std::vector<const QuizQuestion*> searchData;
  bool searching = false;
  std::string lastSearchString = "-1";
  std::vector<const QuizQuestion*> results;

  void Awake() override;
  void Start() override;
  void Open(const ScreenArgs& args = {}) override;
  void VisitReferences(ReferenceMap& map) override;

  // Builds the corpus once the quiz data has loaded (it listens to FinishedLoadingData).
  void BuildSearchResults();
  void Search();
  void LoadResults(const std::string& searchString, int startingIndex);
  void SpawnResults();
  // The neighbours of a row on the page on show; none while the page has no rows. A row no
  // longer on the page counts as standing before the first.
  SearchEntry* GetNextSearchEntry(const SearchEntry* currentEntry) const;
  SearchEntry* GetPrevSearchEntry(const SearchEntry* currentEntry) const;
  static void ClearChild(GameObject* tr);
  void Localize();
  // Escape closes the preview first, unless the field has the keyboard.
  bool HandleBack() override;

  // What tells a result's picture from the other pictures with that name on them, in the current
  // language: the region and the view ("Pelvis · female · close-up"); empty for a text question.
  std::string PictureTitle(const QuizQuestion& question) const;

  // The other questions of the corpus pinned on a picture, by the picture's name in the current
  // language; for the preview's markers.
  const std::vector<const QuizQuestion*>& PinnedOn(const std::string& pictureName) const;

 private:
  // What a query is matched against, folded once per corpus entry and language, at the first query
  // that needs it: what the player reads (the label, and the text of a text question; never a
  // picture's file name).
  struct SearchKey {
    std::string classification;
    std::string question;
  };
  void PrepareKeys();
  void FoldKeys();
  Sequence SearchSoon();
  GameObject* AddRow(const std::string& label, const std::string& region);
  GameObject* AddNavigationRow(const std::string& label);

  std::vector<SearchKey> keys_;
  bool keysFolded_ = false;
  std::unordered_map<const QuizQuestion*, const QuizCategory*> categoryOf_;
  std::unordered_map<std::string, std::vector<const QuizQuestion*>> pinnedByPicture_;
};

}  // namespace Velorin
