#pragma once
// The menu: every control of it calls OnButtonSelected with its own name. "OpenMenu" and
// "CloseMenu" show and hide the entries, "Mute" switches the sound, and any other name is the
// screen to open, announced through ButtonSelected.
// Its sounds and the sound switch are the music manager's.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/statics.h"

namespace Velorin {

class GameObject;
class RectTransform;
class Text;

class MenuButton : public Component {
 public:
  static inline StaticInstance<MenuButton> Instance;
  static inline StaticEvent<std::string> ButtonSelected;
  // Raised each time the menu opens, so that a screen running a clock can stop it.
  static inline StaticEvent<> MenuOpened;

  GameObject* buttonsContainer = nullptr;
  // The sliding panel inside the container: it slides in from the leading edge, which is the
  // right one while a right-to-left language is current.
  RectTransform* panel = nullptr;
  float panelWidthFraction = 0.75f;
  float slideSeconds = 0.25f;
  // The entries' words in the current language; some entries also have an icon.
  Text* homeLabel = nullptr;
  Text* searchLabel = nullptr;
  Text* leaderboardLabel = nullptr;
  Text* languageLabel = nullptr;
  Text* aboutLabel = nullptr;
  Text* feedbackLabel = nullptr;
  Text* muteLabel = nullptr;
  Text* closeLabel = nullptr;
  // The icons and labels inside the entries, placed for a left-to-right language. While a
  // right-to-left language is current each is mirrored across its entry, and a label is aligned
  // to the other side, so the icon sits at the right.
  std::vector<RectTransform*> rowParts;

  void Start() override;
  void OnButtonSelected(const std::string& ButtonName);
  void UpdateMute();
  void Localize();
  // Whether the entries are laid out for a right-to-left language at the moment.
  bool mirrored() const { return mirrored_; }

  void VisitReferences(ReferenceMap& map) override;

 private:
  void PlacePanel();
  void SlideIn();
  void FollowDirection();

  bool mirrored_ = false;
};

}  // namespace Velorin
