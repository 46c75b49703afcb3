#pragma once
// One entry of the language list: its tag is the key everywhere.
#include <memory>
#include <string>

namespace Velorin {

class Sprite;
struct FontAsset;

struct LanguageData {
  std::string name;
  std::string tag;
  std::shared_ptr<Sprite> sprite;
  std::shared_ptr<FontAsset> font;  // none: the manager's default font
  bool isRightToLeft = false;
};

}  // namespace Velorin
