#pragma once
// The records the resource loader hands out besides textures. Each is shared: the loader keeps
// one copy per resource while it is cached, and everyone who loads the same name gets that copy.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/texture.h"

namespace Velorin {

// What a name is looked up as; each kind has its own file extensions.
enum class ResourceKind { Text, Texture, Preview, Font, Clip };

// A text file (.txt or .json), read whole as UTF-8 with any byte order mark removed.
struct TextAsset {
  std::string name;
  std::string text;
};

// The frames of an animated preview in playing order, with the time each frame is shown.
// `frames` and `delays` always have the same length.
struct AnimatedPreview {
  std::string name;
  std::vector<TexturePtr> frames;
  std::vector<float> delays;  // seconds
};

// A font file (.ttf or .otf). The renderer opens it at each size it needs, so the loader only
// keeps the bytes.
struct FontAsset {
  std::string name;
  std::string path;
  std::vector<std::uint8_t> bytes;
};

// A sound file (.ogg or .wav), left encoded: the audio backend decodes it when it plays it.
struct AudioClip {
  std::string name;
  std::string path;
  std::vector<std::uint8_t> bytes;
};

}  // namespace Velorin
