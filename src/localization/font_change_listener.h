#pragma once
// Gives the plain text label of its object the font of each newly chosen language. It applies
// nothing when created: a label takes the language font at the next change.
#include <memory>

#include "platform/engine/component.h"

namespace Velorin {

struct FontAsset;

class FontChangeListener : public Component {
 public:
  void Awake() override;

 private:
  void OnFontChanged(const std::shared_ptr<FontAsset>& font);
};

}  // namespace Velorin
