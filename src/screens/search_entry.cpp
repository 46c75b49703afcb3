/*
 * Announces a clicked row even when the search screen or its display is missing; only the
 * activation is skipped.
 */
#include "screens/search_entry.h"

#include "platform/engine/game_object.h"
#include "screens/screen_search.h"

namespace Velorin {

void SearchEntry::OnButtonSelected() {
  if (Screen_Search::Instance && Screen_Search::Instance->SearchDisplay)
    Screen_Search::Instance->SearchDisplay->SetActive(true);
  OnSearchResultClicked.Raise(this);
}

}  // namespace Velorin
