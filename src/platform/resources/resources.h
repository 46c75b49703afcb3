#pragma once
// The game's entry to its packaged resources: static calls on the one current loader, so any
// component can load by name without being handed a loader. See resource_loader.h for how names
// become files, which extensions each kind tries, and what is shared and cached.
//
// The folder is found on first use (ResourceLoader::DefaultRoot) unless SetRoot chose one; the
// app's --resources option and the tests set it. Tearing a world down drops the cache and keeps
// the folder.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/resources/assets.h"
#include "platform/resources/resource_loader.h"

namespace Velorin {

class Resources {
 public:
  static ResourceLoader& Current();

  static const std::filesystem::path& Root() { return Current().Root(); }
  static void SetRoot(std::filesystem::path root) { Current().SetRoot(std::move(root)); }

  static std::shared_ptr<TextAsset> LoadText(std::string_view name) { return Current().LoadText(name); }
  static TexturePtr LoadTexture(std::string_view name) { return Current().LoadTexture(name); }
  static std::shared_ptr<AnimatedPreview> LoadPreview(std::string_view name) {
    return Current().LoadPreview(name);
  }
  static std::shared_ptr<FontAsset> LoadFont(std::string_view name) { return Current().LoadFont(name); }
  static std::shared_ptr<AudioClip> LoadClip(std::string_view name) { return Current().LoadClip(name); }
  static bool Exists(std::string_view name, ResourceKind kind) { return Current().Exists(name, kind); }
  // Frees what nothing refers to any more; returns how many resources were dropped.
  static std::size_t UnloadUnusedAssets() { return Current().UnloadUnusedAssets(); }
  // What the cache holds in memory, in bytes (see ResourceLoader::CachedBytes).
  static std::size_t CachedBytes() { return Current().CachedBytes(); }
};

}  // namespace Velorin
