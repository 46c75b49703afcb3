#pragma once
// The leaderboard screen: the total board's global and friends lists in Popup_leaderboard, with
// its title and the heading over the player's own score, set at each opening.
#include "screens/screen.h"

namespace Velorin {

class Text;

class Screen_Leaderboard : public Screen {
 public:
  Text* title = nullptr;
  Text* yourScore = nullptr;

  void Open(const ScreenArgs& args = {}) override;
  void Close() override;
  void CloseImmediate() override;
  void Localize();

  void VisitReferences(ReferenceMap& map) override;
};

}  // namespace Velorin
