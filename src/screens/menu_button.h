#pragma once
// The menu: every control of it calls OnButtonSelected with its own name. "OpenMenu" and
// "CloseMenu" show and hide the entries, "Mute" switches the sound, and any other name is the
// screen to open, announced through ButtonSelected.
// Its sounds and the sound switch are the music manager's.
#include <string>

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

  GameObject* buttonsContainer = nullptr;
  // The sliding panel inside the container: it opens from the leading edge, which is the right
  // one while a right-to-left language is current.
  RectTransform* panel = nullptr;
  float panelWidthFraction = 0.75f;
  // Entry labels that have a text of the current language.
  Text* leaderboardLabel = nullptr;
  Text* aboutLabel = nullptr;
  Text* feedbackLabel = nullptr;

  void Start() override;
  void OnButtonSelected(const std::string& ButtonName);
  void UpdateMute();
  void Localize();

  void VisitReferences(ReferenceMap& map) override;

 private:
  void PlacePanel();
};

}  // namespace Velorin
