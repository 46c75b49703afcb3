// The home screen's entry into the review: a full-width primary button at the top of the list
// of categories, hidden while nothing is due. Its counter sits on the home screen's object.
#include "platform/ui/button.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/text.h"
#include "review/review_home_entry.h"
#include "scenes/builders.h"
#include "scenes/layouts.h"
#include "screens/screen_home.h"

namespace Velorin {

ReviewHomeEntry* BuildReviewEntryLayout(GameObject* list, Screen_Home& home) {
  Button* button = Build::Button(list, "reviewEntry", {.style = theme.primaryButton});
  button->gameObject()->AddComponent<LayoutElement>()->preferredHeight = theme.reviewEntryHeight;
  Text* label = Build::Label(button->gameObject(), "reviewDueToday",
                             {.at = Fill({theme.spacing.large, 0, theme.spacing.large, 0}),
                              .style = theme.primaryButton.label,
                              .bestFit = true});
  label->raycastTarget = false;
  auto* entry = home.gameObject()->AddComponent<ReviewHomeEntry>();
  entry->entry = button->gameObject();
  entry->label = label;
  button->onClick.AddPersistentListener(entry, &ReviewHomeEntry::StartReview);
  button->gameObject()->SetActive(false);
  return entry;
}

}  // namespace Velorin
