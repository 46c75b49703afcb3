#pragma once
// The social login's panel: one line saying what to do (in the game's language, which the game
// hands over as `instruction`), the code the player types on the provider's page, large, the
// page's address under it, and a close control. The line is centred, so it needs no mirroring.
// It lives on a canvas of its own above every other one, made when a login has its code and
// destroyed when the login ends, and it keeps the player's taps from reaching the screen below.
//
// Objects, for scripts: "SocialLoginPanel" (the root), and under it "**/Instruction",
// "**/UserCode", "**/VerificationAddress" and "**/Close".
#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/engine/statics.h"

namespace Velorin {

class Button;
class Text;

// How the panel looks, in units of `reference`. The scene hands over the game's theme
// (LoginPanel::look); until one does (plain engine tests), the panel is black on white.
struct LoginPanelLook {
  Color dim{0, 0, 0, 0.5f};
  Color surface{1, 1, 1, 1};
  Color raised{1, 1, 1, 1};  // the close control's face
  Color ink{0, 0, 0, 1};
  Vector2 reference{1080, 1920};
  float margin = 48;
  float cardHeight = 600;
  float cornerRadius = 32;  // the border of the nine-sliced ui/panel and ui/button pictures
  float closeSize = 112;
  int codeSize = 120;
  int addressSize = 40;
  int instructionSize = 40;
  int crossSize = 72;  // the close control's cross, a character of the font
};

class LoginPanel : public Component {
 public:
  static constexpr const char* kName = "SocialLoginPanel";
  // Above every canvas a scene makes.
  static constexpr int kSortingOrder = 30000;

  // The line over the code, ready to draw; empty: no line.
  static inline StaticValue<std::string> instruction;

  Text* instructionLabel = nullptr;
  Text* userCode = nullptr;
  Text* verificationAddress = nullptr;
  Button* closeButton = nullptr;
  // Runs when the player closes the panel, before it goes.
  std::function<void()> onClose;

  // The look of every panel shown from now on.
  static inline StaticValue<LoginPanelLook> look;
  // Raised with each panel once it is built, so the game can give its controls their sound.
  static inline StaticEvent<LoginPanel*> Shown;

  // Builds the panel over the screen as it is now; it survives scene loads. The address is shown
  // as text, never as markup.
  static LoginPanel* Show(const std::string& code, const std::string& address, std::function<void()> onClose);
  // Takes the panel away (at the end of the frame), without running onClose.
  void Close();

  void VisitReferences(ReferenceMap& map) override;

 private:
  bool closing_ = false;
};

}  // namespace Velorin
