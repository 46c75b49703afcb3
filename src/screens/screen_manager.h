#pragma once
// Lists every screen and popup of the main scene, chooses the first screen at start-up, routes
// menu choices to screens and opens popups by name. On a desktop the back key (Escape) closes
// the top popup, else the open menu, else returns to the home screen.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/statics.h"
#include "platform/ui/sprite.h"
#include "screens/screen.h"

namespace Velorin {

class GameObject;

class ScreenManager : public Component {
 public:
  static inline StaticInstance<ScreenManager> Instance;

  std::vector<Screen*> screens;
  // In drawing order, the lowest first: the back key closes the last one on show.
  std::vector<GameObject*> PopupWindows;

  void Awake() override;
  // Hides every screen, then opens the first one: the language screen in its first-run form
  // while no language is stored, else the home screen.
  void Start() override;
  void Update() override;

  void OpenPopupWindow(const std::string& popupwindowname, const std::string& category, SpritePtr icon,
                       bool closeOthers);
  void ClosePopupWindow(const std::string& popupwindowname);
  void CloseAllPopupWindow();
  void MenuButton_OnMenuButtonSelected(const std::string& buttonName);
  // What the back key does.
  void GoBack();

  void VisitReferences(ReferenceMap& map) override {
    for (auto*& s : screens) map(s);
    for (auto*& p : PopupWindows) map(p);
  }

 private:
  GameObject* FindPopup(const std::string& name) const;
};

}  // namespace Velorin
