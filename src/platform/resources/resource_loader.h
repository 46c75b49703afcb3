#pragma once
// Loads packaged resources by name from one resource folder, the way the game asks for them:
// "jpg/heart", "QuizData-en", "localization/strings-de". A name has no extension; each kind tries
// its extensions in a fixed order and takes the first file that exists:
//
//   Text     .txt .json
//   Texture  .jpg .jpeg .png   (decoded by content, so a PNG saved as .jpg still loads)
//   Preview  .gif, else a folder of numbered frames 0.png 1.png ... (played in numeric order)
//   Font     .ttf .otf
//   Clip     .ogg .wav
//
// Loaded resources are cached and shared: loading the same file of the same kind again returns
// the same object while it is cached. `UnloadUnusedAssets` drops every cached resource that no one
// else holds; objects still held elsewhere stay valid and stay cached. Texts are the exception:
// the cache shares a text while someone holds it but does not keep it, since a text is read to be
// parsed and its parsed form is what stays (the quiz file's text would otherwise double it).
//
// A name never reaches outside the folder: "..", absolute names, backslashes and symbolic links
// that lead out of the folder find nothing and log an error. A name that simply matches no file
// returns nullptr without logging; the caller knows what the miss means. A file that is found but
// cannot be used logs why and returns nullptr, and is not cached: a picture that does not decode
// or is larger than ImageDecoder's limits (a warning), an empty or unreadable font (an error).
// Main thread only.
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/texture.h"
#include "platform/resources/assets.h"

namespace Velorin {

class ResourceLoader {
 public:
  // Frames of a preview folder carry no timing of their own; they get this one.
  static constexpr float kFolderFrameDelay = 0.1f;

  explicit ResourceLoader(std::filesystem::path root);
  ResourceLoader(const ResourceLoader&) = delete;
  ResourceLoader& operator=(const ResourceLoader&) = delete;

  // "_App/Resources" under the current directory when it exists there, otherwise the first one
  // found beside the executable or in a folder above it, otherwise the installed one
  // (share/velorin/Resources beside the executable's bin folder), otherwise the one under the
  // current directory (which then finds nothing).
  static std::filesystem::path DefaultRoot();

  const std::filesystem::path& Root() const { return root_; }
  // Switches to another folder and drops the cache; resources already handed out stay valid.
  void SetRoot(std::filesystem::path root);

  std::shared_ptr<TextAsset> LoadText(std::string_view name);
  TexturePtr LoadTexture(std::string_view name);
  std::shared_ptr<AnimatedPreview> LoadPreview(std::string_view name);
  std::shared_ptr<FontAsset> LoadFont(std::string_view name);
  std::shared_ptr<AudioClip> LoadClip(std::string_view name);

  // Whether a load of that kind would find a file, without reading or decoding it.
  bool Exists(std::string_view name, ResourceKind kind) const;
  // The canonical path of the file (or preview folder) that `name` stands for.
  std::optional<std::filesystem::path> Find(std::string_view name, ResourceKind kind) const;

  // Drops every cached resource that nothing outside the cache refers to and returns how many
  // were dropped. A test sees the freeing through a weak_ptr that expires.
  std::size_t UnloadUnusedAssets();
  // Drops the whole cache.
  void Clear() {
    cache_.clear();
    canonicalRoot_.reset();
#ifdef __EMSCRIPTEN__
    found_.clear();
#endif
  }
  std::size_t CachedCount() const;
  // What the cached resources hold in memory: the RGBA pixels of textures and preview frames and
  // the bytes of texts (while someone holds them), fonts and clips, as counted when each was
  // loaded.
  std::size_t CachedBytes() const;

 private:
  using Key = std::pair<ResourceKind, std::string>;
  struct Entry {
    std::shared_ptr<void> asset;  // empty for a text, which is only shared
    std::weak_ptr<void> shared;
    std::size_t bytes = 0;
    bool alive() const { return asset || !shared.expired(); }
  };

  template <class T, class Make>
  std::shared_ptr<T> Load(std::string_view name, ResourceKind kind, Make make);

  std::shared_ptr<AnimatedPreview> LoadFrameFolder(const std::filesystem::path& folder,
                                                   const std::filesystem::path& root,
                                                   const std::string& name) const;

  // The root's real path, found once: every look-up needs it, and in the browser's file system
  // each component of a path costs a call into the page's script.
  std::optional<std::filesystem::path> CanonicalRoot() const;
  std::optional<std::filesystem::path> FindOnDisk(std::string_view name, ResourceKind kind) const;

  std::filesystem::path root_;
  mutable std::optional<std::filesystem::path> canonicalRoot_;
  std::map<Key, Entry> cache_;
#ifdef __EMSCRIPTEN__
  // The page's resource folder is packed with the page and never changes while it runs (a file
  // fetched on first use fills the stand-in of the same name): a name found once is found again
  // at the same place, without the file system calls a look-up costs there.
  mutable std::map<Key, std::filesystem::path, std::less<>> found_;
#endif
};

}  // namespace Velorin
