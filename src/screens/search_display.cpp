#include "screens/search_display.h"

#include <cmath>
#include <unordered_set>

#include "content/game_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/rect_transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text.h"
#include "screens/screen_search.h"
#include "screens/search_entry.h"

namespace Velorin {

void SearchDisplay::Awake() {
  Instance = this;
  Listen(SearchEntry::OnSearchResultClicked, &SearchDisplay::InitiateImagePreview);
}

void SearchDisplay::InitiateImagePreview(SearchEntry* searchEntry) {
  if (!searchEntry || !searchEntry->QuestionData) return;
  list_.clear();
  Show(*searchEntry->QuestionData);
  CurrentEntry = Handle<SearchEntry>(searchEntry);
}

void SearchDisplay::ShowQuestion(const QuizQuestion& question) { ShowQuestions({&question}, 0); }

void SearchDisplay::ShowQuestions(std::vector<const QuizQuestion*> questions, std::size_t index) {
  if (index >= questions.size() || !questions[index]) return;
  if (Screen_Search* screen = Screen_Search::Instance.get()) {
    screen->Open({});
    if (screen->SearchString) screen->SearchString->DeactivateInputField();
  }
  gameObject()->SetActive(true);
  // One question alone has no list to step through: Next goes to the page, as it always did.
  if (questions.size() > 1) {
    list_ = std::move(questions);
    listIndex_ = index;
  } else {
    list_.clear();
  }
  Show(*(list_.empty() ? questions[index] : list_[index]));
  CurrentEntry = {};
}

void SearchDisplay::Show(const QuizQuestion& question) {
  // Only a picture question has a picture to load; a text question is shown by its name alone.
  TexturePtr texture = question.type == QuizType::Image ? question.Texture() : nullptr;
  shown_ = &question;
  if (displayTxt) displayTxt->text = question.ClassificationText();
  ClearMarkers();
  // A text question is read, not looked at: its paragraph stands where the picture would.
  const bool text = question.type == QuizType::Text;
  if (questionText) {
    questionText->text = text ? question.QuestionText() : "";
    questionText->gameObject()->SetActive(text);
  }
  if (!texture) {
    // Nothing of the previous result may stay: no picture, no pin.
    ImageSprite = nullptr;
    if (Display) {
      Display->sprite = nullptr;
      Display->gameObject()->SetActive(false);
    }
    if (pin) pin->gameObject()->SetActive(false);
    return;
  }
  Log::Info("Tex name: " + texture->name());
  const Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  ImageSprite = Sprite::Create(texture, whole, {0.5f, 0.5f});
  if (!Display) return;
  Display->sprite = ImageSprite;
  Display->gameObject()->SetActive(true);
  GameManager::AttachPinToImage(pin, Display, question);
  ShowMarkers(question);
}

void SearchDisplay::ShowMarkers(const QuizQuestion& question) {
  if (!markerTemplate || !Display || !Screen_Search::Instance) return;
  // One marker per structure and per place: a structure pinned where another already has a
  // marker (or where the chosen pin stands) would lie hidden under it and take its taps.
  std::unordered_set<std::string> named{question.ClassificationText()};
  std::vector<QuizImagePin> places{question.pin};
  auto taken = [&places](const QuizImagePin& p) {
    for (const QuizImagePin& q : places)
      if (std::abs(p.x - q.x) < kSamePlace && std::abs(p.y - q.y) < kSamePlace) return true;
    return false;
  };
  for (const QuizQuestion* other : Screen_Search::Instance->PinnedOn(question.QuestionText())) {
    if (other == &question || named.contains(other->ClassificationText()) || taken(other->pin)) continue;
    named.insert(other->ClassificationText());
    places.push_back(other->pin);
    AddMarker(*other);
  }
  // The question's own place gets a marker too, hidden under the pin until the pin moves away.
  if (!markers_.empty()) {
    GameObject* own = AddMarker(question);
    own->SetActive(false);
    ownMarker_ = Handle<GameObject>(own);
  }
  // The chosen structure's pin stays over the markers.
  if (pin && pin->gameObject()->parent() == Display->gameObject())
    pin->gameObject()->SetSiblingIndex(Display->gameObject()->childCount() - 1);
}

GameObject* SearchDisplay::AddMarker(const QuizQuestion& structure) {
  GameObject* marker = GameObject::Instantiate(markerTemplate, Display->gameObject());
  RectTransform* rt = marker->rectTransform();
  const Vector2 point{structure.pin.x, 1 - structure.pin.y};
  rt->anchorMin = point;
  rt->anchorMax = point;
  rt->anchoredPosition = {0, 0};
  marker->SetActive(true);
  if (GameObject* chosen = marker->Find("Chosen")) chosen->SetActive(false);
  const QuizQuestion* named = &structure;
  Handle<GameObject> self(marker);
  if (auto* button = marker->GetComponent<Button>())
    button->onClick.AddListener([this, self, named] {
      if (self) Choose(self.get(), *named);
    });
  markers_.emplace_back(marker);
  return marker;
}

void SearchDisplay::Choose(GameObject* marker, const QuizQuestion& structure) {
  if (displayTxt) displayTxt->text = structure.ClassificationText();
  GameManager::AttachPinToImage(pin, Display, structure);
  const bool home = shown_ == &structure;
  for (auto& other : markers_) {
    if (!other) continue;
    // Back on the question's own structure, its marker hides under the pin again.
    if (other == ownMarker_) other->SetActive(!home);
    if (GameObject* ring = other->Find("Chosen")) ring->SetActive(other.get() == marker && !home);
  }
  if (pin && pin->gameObject()->parent() == Display->gameObject())
    pin->gameObject()->SetSiblingIndex(Display->gameObject()->childCount() - 1);
}

void SearchDisplay::ClearMarkers() {
  for (auto& marker : markers_)
    if (marker) {
      marker->SetActive(false);
      GameObject::Destroy(marker.get());
    }
  markers_.clear();
  ownMarker_ = {};
}

std::size_t SearchDisplay::markerCount() const {
  std::size_t n = 0;
  for (const auto& marker : markers_) n += marker && marker->activeSelf() && !marker->destroyPending();
  return n;
}

void SearchDisplay::Next() {
  if (!list_.empty()) {
    listIndex_ = listIndex_ + 1 < list_.size() ? listIndex_ + 1 : 0;
    if (list_[listIndex_]) Show(*list_[listIndex_]);
    return;
  }
  if (!Screen_Search::Instance) return;
  if (SearchEntry* entry = Screen_Search::Instance->GetNextSearchEntry(CurrentEntry.get()))
    InitiateImagePreview(entry);
}

void SearchDisplay::Prev() {
  if (!list_.empty()) {
    if (listIndex_ > 0) --listIndex_;
    if (list_[listIndex_]) Show(*list_[listIndex_]);
    return;
  }
  if (!Screen_Search::Instance) return;
  if (SearchEntry* entry = Screen_Search::Instance->GetPrevSearchEntry(CurrentEntry.get()))
    InitiateImagePreview(entry);
}

void SearchDisplay::Update() {
  // The arrow keys belong to the field while it has the keyboard.
  const Screen_Search* screen = Screen_Search::Instance.get();
  const bool fieldFocused = screen && screen->SearchString && screen->SearchString->isFocused();
  if (!fieldFocused) {
    if (Input::GetKeyDown(Key::Left)) Prev();
    if (Input::GetKeyDown(Key::Right)) Next();
  }
  DetectSwipe();
}

// The last mostly horizontal movement of the first touch decides the direction; the distance
// from where it began to where it ended decides whether it was a swipe at all.
void SearchDisplay::DetectSwipe() {
  if (Input::touchCount() == 0) return;
  const Touch touch = Input::GetTouch(0);
  switch (touch.phase) {
    case TouchPhase::Began:
      swipeDir = SwipeDirection::None;
      startPosition = touch.position;
      break;
    case TouchPhase::Moved:
      if (std::abs(touch.deltaPosition.x) > std::abs(touch.deltaPosition.y)) {
        if (touch.deltaPosition.x < 0) {
          Log::Info("Swiped Left");
          swipeDir = SwipeDirection::Left;
        } else {
          Log::Info("Swiped Right");
          swipeDir = SwipeDirection::Right;
        }
      }
      break;
    case TouchPhase::Ended: {
      const Vector2 d = touch.position - startPosition;
      if (std::sqrt(d.x * d.x + d.y * d.y) <= kSwipeDistance) break;
      if (swipeDir == SwipeDirection::Right)
        Prev();
      else if (swipeDir == SwipeDirection::Left)
        Next();
      break;
    }
    default:
      break;
  }
}

void SearchDisplay::VisitReferences(ReferenceMap& map) {
  map(Display);
  map(pin);
  map(displayTxt);
  map(questionText);
  map(CurrentEntry);
  map(markerTemplate);
}

}  // namespace Velorin
