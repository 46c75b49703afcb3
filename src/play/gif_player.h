#pragma once
// The animated preview of a category: GifClass holds its frames as sprites, GifPlayer shows
// them one after another in the image widget of its own object, one frame every `delay`
// seconds of game time.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/ui/sprite.h"

namespace Velorin {

class Image;

// The frames of one category's preview, found by the category's exact name.
struct GifClass {
  std::vector<SpritePtr> GifSprites;

  // The preview asset named `name` as sprites; none when there is no such asset.
  static std::shared_ptr<GifClass> Load(const std::string& name);
};

class GifPlayer : public Component {
 public:
  Image* Display = nullptr;
  std::shared_ptr<GifClass> gifs;
  float delay = 0.3f;
  float lastUpdateTime = 0;
  int index = 0;

  void OnEnable() override;
  void Update() override;

  void VisitReferences(ReferenceMap& map) override { map(Display); }
};

}  // namespace Velorin
