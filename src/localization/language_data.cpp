/*
 * Loads a language's font on first request; a font set by hand is returned as it is, without
 * touching the resources.
 */
#include "localization/language_data.h"

#include "platform/engine/log.h"
#include "platform/resources/resources.h"

namespace Velorin {

std::shared_ptr<FontAsset> LanguageData::Font() {
  if (font || fontName.empty() || fontTried) return font;
  fontTried = true;
  font = Resources::LoadFont(fontName);
  if (!font) Log::Error("The font " + fontName + " of the language " + tag + " is missing");
  return font;
}

}  // namespace Velorin
