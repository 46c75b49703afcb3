#pragma once
// One entry of the language list: its tag is the key everywhere.
#include <memory>
#include <string>

namespace Velorin {

class Sprite;
struct FontAsset;

struct LanguageData {
  std::string name{};
  std::string tag{};
  std::shared_ptr<Sprite> sprite{};
  std::shared_ptr<FontAsset> font{};  // set once loaded (or by hand); none: see fontName
  bool isRightToLeft = false;
  // The resource name of the language's own font; empty: the manager's default font. A script's
  // font can weigh megabytes, so it is read only when the language first becomes current.
  std::string fontName{};
  bool fontTried = false;  // a missing font is looked for once

  // The language's own font, loaded from `fontName` on the first call; none when it has none or
  // the file is missing (then logged once).
  std::shared_ptr<FontAsset> Font();
};

}  // namespace Velorin
