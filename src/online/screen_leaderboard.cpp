#include "online/screen_leaderboard.h"

#include "localization/localization_manager.h"
#include "platform/text/text_util.h"
#include "platform/ui/text.h"

namespace Velorin {

void Screen_Leaderboard::Open(const ScreenArgs& args) {
  Screen::Open(args);
  Localize();
}

void Screen_Leaderboard::Close() { Screen::Close(); }

void Screen_Leaderboard::CloseImmediate() { Screen::CloseImmediate(); }

// Set at each opening only: a change of language while the screen is open shows at the next.
void Screen_Leaderboard::Localize() {
  const Localization& texts = CurrentTexts();
  if (title) title->text = TextUtil::ToUpperInvariant(texts.Leaderboard);
  if (yourScore) yourScore->text = TextUtil::ToUpperInvariant(texts.YourScore);
}

void Screen_Leaderboard::VisitReferences(ReferenceMap& map) {
  Screen::VisitReferences(map);
  map(title);
  map(yourScore);
}

}  // namespace Velorin
