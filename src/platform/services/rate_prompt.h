#pragma once
// The rate-the-app prompt. A caller asks it to show with its texts; whether it really appears is
// the prompt's own business. A phone build puts the store's prompt in place; the desktop form is
// an in-game dialog, shown at most once per installation. One prompt is current for the
// process; tearing a world down puts the in-game form back.
#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/statics.h"

namespace Velorin {

class Button;
class Text;

struct RatePromptTexts {
  std::string title;
  std::string message;
  std::string rateButton;
  std::string postponeButton;
  std::string rejectButton;  // empty: the prompt offers no way to refuse for good
};

class RatePrompt {
 public:
  virtual ~RatePrompt() = default;
  // Returns at once; the prompt's own conditions decide whether it appears.
  virtual void Show(const RatePromptTexts& texts) = 0;

  static RatePrompt& Current();
  // Makes `prompt` current; none puts the in-game form back.
  static void Use(std::unique_ptr<RatePrompt> prompt);
};

// The dialog of the in-game prompt, placed in the scene and hidden until it is shown. The scene
// sets its labels, buttons and the store link, and makes it the Instance.
class RateDialog : public Component {
 public:
  static inline StaticInstance<RateDialog> Instance;

  Text* title = nullptr;
  Text* message = nullptr;
  Button* rateButton = nullptr;
  Button* postponeButton = nullptr;
  Button* rejectButton = nullptr;  // hidden when the texts give it no label
  std::string storeLink;

  // Writes the texts and shows the dialog. Rating opens the store link through the URL opener;
  // every button closes the dialog.
  void Present(const RatePromptTexts& texts);
  void Hide();

  void VisitReferences(ReferenceMap& map) override;
};

// The desktop form. It appears only while the preference "Showed Rate App" does not read
// "true", sets it when it appears, and needs a RateDialog in the scene; without one it logs a
// warning and stays away.
class InGameRatePrompt : public RatePrompt {
 public:
  static constexpr const char* kShownKey = "Showed Rate App";
  void Show(const RatePromptTexts& texts) override;
};

}  // namespace Velorin
