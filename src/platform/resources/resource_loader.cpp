/*
 * Turns a resource name without extension into a shared asset held in a cache. A load checks the
 * name, finds a file under the canonical root by trying the extensions of its kind, and refuses a
 * result whose links lead outside that root. The real path and the kind then form the cache key,
 * and the kind's reader runs only when the cache has no live asset. Texts are cached by weak
 * reference and the other kinds by strong reference, so those stay until UnloadUnusedAssets finds
 * that nobody else holds them.
 */
#include "platform/resources/resource_loader.h"

#include <algorithm>
#include <span>
#include <vector>

#include "platform/engine/log.h"
#include "platform/resources/image_decoder.h"
#include "platform/resources/resource_file.h"

namespace Velorin {
namespace fs = std::filesystem;
namespace {

// The order is the priority: with both cover.jpg and cover.png present, the JPEG is found. The
// arrays are static, so the returned span stays valid after the call.
std::span<const char* const> Extensions(ResourceKind kind) {
  static constexpr const char* kText[] = {".txt", ".json"};
  static constexpr const char* kTexture[] = {".jpg", ".jpeg", ".png"};
  static constexpr const char* kPreview[] = {".gif"};
  static constexpr const char* kFont[] = {".ttf", ".otf"};
  static constexpr const char* kClip[] = {".ogg", ".wav"};
  switch (kind) {
    case ResourceKind::Text:
      return kText;
    case ResourceKind::Texture:
      return kTexture;
    case ResourceKind::Preview:
      return kPreview;
    case ResourceKind::Font:
      return kFont;
    case ResourceKind::Clip:
      return kClip;
  }
  return {};
}

// Refuses names that could leave the folder before any file is touched. Symbolic links are
// caught later, by comparing canonical paths.
bool IsPlainRelativeName(std::string_view name) {
  // The name must not be empty, since front() would then be undefined; Find returns before that. A
  // leading slash matters because joining an absolute path to the root replaces the root.
  if (name.front() == '/') return false;
  if (name.find('\\') != std::string_view::npos) return false;
  // System calls stop at a NUL, so the file opened would differ from the name checked.
  if (name.find('\0') != std::string_view::npos) return false;
  std::size_t start = 0;
  // Compares whole components: "a/../b" is refused at its second piece, while "a..b" is one piece
  // and passes.
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

// Both paths are canonical, so a component-wise prefix test is exact.
bool IsInside(const fs::path& path, const fs::path& root) {
  // Comparing components keeps /data/Res2/x out of /data/Res, which a plain string prefix would
  // let in. The root itself does not count as inside, as nothing of the path is left after the
  // match.
  auto [r, p] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
  return r == root.end() && p != path.end();
}

void LogOutside(std::string_view name) {
  Log::Error("Resource name outside the resource folder: " + std::string(name));
}

std::shared_ptr<TextAsset> ReadText(const fs::path& file, std::string name) {
  std::optional<std::string> data = ResourceFile::ReadText(file);
  if (!data) {
    Log::Warning("Could not read resource file " + file.string());
    return nullptr;
  }
  // Editors on some systems start UTF-8 files with a byte order mark, which no JSON reader
  // accepts.
  if (data->starts_with("\xEF\xBB\xBF")) data->erase(0, 3);
  auto asset = std::make_shared<TextAsset>();
  asset->name = std::move(name);
  // Moved rather than copied, because a copy need not keep the spare room that ResourceFile
  // reserved behind the text for the JSON reader.
  asset->text = std::move(*data);
  return asset;
}

// Clips stay encoded until the audio backend opens them.
std::shared_ptr<AudioClip> ReadClip(const fs::path& file, std::string name) {
  std::optional<std::vector<std::uint8_t>> data = ResourceFile::ReadBytes(file);
  // Only a failed read is refused; an empty clip file still gives an asset, unlike an empty font.
  if (!data) {
    Log::Warning("Could not read resource file " + file.string());
    return nullptr;
  }
  auto asset = std::make_shared<AudioClip>();
  asset->name = std::move(name);
  asset->path = file.string();
  asset->bytes = std::move(*data);
  return asset;
}

// Fonts stay encoded until the renderer opens them at a size. An empty or unreadable font file
// is refused here, once, so that labels fall back to another font instead of each asking the
// renderer to open nothing; whether the bytes are a font the renderer can use, it says itself.
std::shared_ptr<FontAsset> ReadFont(const fs::path& file, std::string name) {
  std::optional<std::vector<std::uint8_t>> data = ResourceFile::ReadBytes(file);
  if (!data || data->empty()) {
    Log::Error("Could not open font: " + name +
               (data ? " (the file is empty)" : " (the file cannot be read)"));
    return nullptr;
  }
  auto asset = std::make_shared<FontAsset>();
  asset->name = std::move(name);
  asset->path = file.string();
  asset->bytes = std::move(*data);
  return asset;
}

// What a cached resource costs in memory: its pixels or its bytes.
// What its pixels take once drawn, counted without decoding a picture not yet drawn.
std::size_t TextureBytes(const Texture& texture) {
  // Widened before multiplying, so the product is not computed in int. A 1000×700 picture counts
  // as 2,800,000 bytes.
  return static_cast<std::size_t>(texture.width()) * static_cast<std::size_t>(texture.height()) *
         sizeof(Rgba8);
}
std::size_t BytesOf(const TextAsset& asset) { return asset.text.size(); }
std::size_t BytesOf(const Texture& texture) { return TextureBytes(texture); }
std::size_t BytesOf(const FontAsset& asset) { return asset.bytes.size(); }
std::size_t BytesOf(const AudioClip& asset) { return asset.bytes.size(); }
std::size_t BytesOf(const AnimatedPreview& preview) {
  std::size_t bytes = 0;
  // A null frame counts as nothing.
  for (const TexturePtr& frame : preview.frames) bytes += frame ? TextureBytes(*frame) : 0;
  return bytes;
}

// The frame number of a file named like "12.png", or nothing for any other file.
std::optional<int> FrameNumber(const fs::path& file) {
  if (file.extension() != ".png") return std::nullopt;
  const std::string stem = file.stem().string();
  // Six digits at most keep the number within int: the largest is 999999.
  if (stem.empty() || stem.size() > 6) return std::nullopt;
  int number = 0;
  for (char c : stem) {
    if (c < '0' || c > '9') return std::nullopt;
    // For "12" the number goes from 0 to 1 and then to 12. Leading zeros are accepted, so "007" is
    // 7.
    number = number * 10 + (c - '0');
  }
  return number;
}

}  // namespace

ResourceLoader::ResourceLoader(fs::path root) { SetRoot(std::move(root)); }

fs::path ResourceLoader::DefaultRoot() {
  const fs::path relative = fs::path("_App") / "Resources";
  std::error_code ec;
  const fs::path cwd = fs::current_path(ec);
  // The working directory wins over the folders above the executable, and those win over an
  // installed copy.
  if (!ec && fs::is_directory(cwd / relative, ec)) return cwd / relative;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
      if (fs::is_directory(dir / relative, ec)) return dir / relative;
      // The parent of the root path is the root path itself, so without this break the loop would
      // never end.
      if (dir == dir.root_path()) break;
    }
    // Installed: PREFIX/bin/velorin beside PREFIX/share/velorin/Resources, wherever the prefix is.
    const fs::path installed = exe.parent_path().parent_path() / "share" / "velorin" / "Resources";
    if (fs::is_directory(installed, ec)) return installed;
  }
  // Returned even though no such folder was found; lookups then give nothing until it exists.
  return cwd / relative;
}

void ResourceLoader::SetRoot(fs::path root) {
  std::error_code ec;
  // Made absolute now, so that a later change of working directory does not move the root. If that
  // fails, the path is kept as given.
  fs::path absolute = fs::absolute(root, ec);
  root_ = ec ? std::move(root) : std::move(absolute);
  Clear();
}

std::optional<fs::path> ResourceLoader::CanonicalRoot() const {
  if (!canonicalRoot_) {
    std::error_code ec;
    fs::path root = fs::canonical(root_, ec);
    if (ec) return std::nullopt;  // looked for again next time: the folder may come
    canonicalRoot_ = std::move(root);
  }
  return canonicalRoot_;
}

std::optional<fs::path> ResourceLoader::Find(std::string_view name, ResourceKind kind) const {
  if (name.empty()) return std::nullopt;
  if (!IsPlainRelativeName(name)) {
    LogOutside(name);
    return std::nullopt;
  }
#ifdef __EMSCRIPTEN__
  const Key key{kind, std::string(name)};
  // Only successes are remembered, so a name that was not found is searched for again on the next
  // call.
  if (auto it = found_.find(key); it != found_.end()) return it->second;
  std::optional<fs::path> found = FindOnDisk(name, kind);
  if (found) found_.emplace(key, *found);
  return found;
#else
  return FindOnDisk(name, kind);
#endif
}

std::optional<fs::path> ResourceLoader::FindOnDisk(std::string_view name, ResourceKind kind) const {
  std::error_code ec;
  const std::optional<fs::path> canonicalRoot = CanonicalRoot();
  if (!canonicalRoot) return std::nullopt;
  const fs::path& root = *canonicalRoot;

  // Checks a path that exists, wherever its links lead.
  auto accept = [&](const fs::path& candidate) -> std::optional<fs::path> {
    std::error_code canonicalError;
    fs::path real = fs::canonical(candidate, canonicalError);
    if (canonicalError) return std::nullopt;
    if (!IsInside(real, root)) {
      LogOutside(name);
      return std::nullopt;
    }
    return real;
  };

  const std::string base(name);
  for (const char* extension : Extensions(kind)) {
    // The extension is appended to the text, not swapped in: "menu.v2" becomes "menu.v2.png",
    // where replace_extension would drop ".v2".
    const fs::path candidate = root / (base + extension);
    // The first existing file decides. If accept refuses it, the remaining extensions are not
    // tried.
    if (fs::is_regular_file(candidate, ec)) return accept(candidate);
  }
  // Reached only when there is no GIF of that name, so a GIF takes precedence over a frame folder.
  if (kind == ResourceKind::Preview) {
    const fs::path folder = root / base;
    if (fs::is_directory(folder, ec)) return accept(folder);
  }
  return std::nullopt;
}

template <class T, class Make>
std::shared_ptr<T> ResourceLoader::Load(std::string_view name, ResourceKind kind, Make make) {
  std::optional<fs::path> file = Find(name, kind);
  if (!file) return nullptr;
  // Keyed by the real path, so names that reach one file through links share one asset, which
  // carries the name it was first loaded under.
  Key key{kind, file->string()};
  if (auto it = cache_.find(key); it != cache_.end()) {
    if (it->second.asset) return std::static_pointer_cast<T>(it->second.asset);
    // A text that somebody still holds is shared again; once its last holder is gone, the stale
    // entry is removed and the file is read anew.
    if (auto shared = it->second.shared.lock()) return std::static_pointer_cast<T>(shared);
    cache_.erase(it);
  }
  std::shared_ptr<T> loaded = make(*file, std::string(name));
  // A failure is not cached, so the next request tries the file again.
  if (loaded) {
    Entry entry{loaded, loaded, BytesOf(*loaded)};
    // Dropping the strong reference leaves only the weak one, so a text is freed as soon as its
    // last user lets go. Its size was measured before this.
    if (kind == ResourceKind::Text) entry.asset.reset();
    cache_.insert_or_assign(std::move(key), std::move(entry));
  }
  return loaded;
}

std::shared_ptr<TextAsset> ResourceLoader::LoadText(std::string_view name) {
  return Load<TextAsset>(name, ResourceKind::Text, ReadText);
}

TexturePtr ResourceLoader::LoadTexture(std::string_view name) {
  // OpenImage checks only the header, so a picture that is damaged further in can still be cached
  // and returned.
  return Load<Texture>(name, ResourceKind::Texture, ImageDecoder::OpenImage);
}

std::shared_ptr<AnimatedPreview> ResourceLoader::LoadPreview(std::string_view name) {
  const fs::path root = CanonicalRoot().value_or(fs::path());
  return Load<AnimatedPreview>(
      name, ResourceKind::Preview,
      [&](const fs::path& file, const std::string& assetName) -> std::shared_ptr<AnimatedPreview> {
        std::error_code dirError;
        // Find may return a GIF file or a folder of numbered frames for a preview, and this picks
        // the matching reader.
        if (fs::is_directory(file, dirError)) return LoadFrameFolder(file, root, assetName);
        return ImageDecoder::DecodeAnimation(file, assetName);
      });
}

std::shared_ptr<AnimatedPreview> ResourceLoader::LoadFrameFolder(const fs::path& folder, const fs::path& root,
                                                                 const std::string& name) const {
  std::vector<std::pair<int, fs::path>> files;
  std::error_code ec;
  // A folder that cannot be opened yields no entries and ends as an empty list, which gives
  // nullptr below.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    std::optional<int> number = FrameNumber(entry.path());
    if (!number) continue;
    std::error_code fileError;
    if (!entry.is_regular_file(fileError)) continue;
    fs::path real = fs::canonical(entry.path(), fileError);
    if (fileError) continue;
    if (!IsInside(real, root)) {
      LogOutside(name + "/" + entry.path().filename().string());
      // One frame leading outside the root refuses the whole preview, whereas files that are not
      // numbered PNGs are just skipped.
      return nullptr;
    }
    files.emplace_back(*number, std::move(real));
  }
  if (files.empty()) return nullptr;
  // Directory order is unspecified, and sorting by number puts 2.png before 10.png, which sorting
  // by name would not. Gaps in the numbering are allowed and take no time in the animation.
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  std::vector<ImageDecoder::FrameFile> frames;
  frames.reserve(files.size());
  // Frame 3 of "intro" is named "intro#3". The paths are moved out, so the list of files is not
  // usable after this.
  for (auto& [number, file] : files) frames.push_back({std::move(file), name + "#" + std::to_string(number)});
  return ImageDecoder::DecodeFrames(folder, frames, name, kFolderFrameDelay);
}

std::shared_ptr<FontAsset> ResourceLoader::LoadFont(std::string_view name) {
  return Load<FontAsset>(name, ResourceKind::Font, ReadFont);
}

std::shared_ptr<AudioClip> ResourceLoader::LoadClip(std::string_view name) {
  return Load<AudioClip>(name, ResourceKind::Clip, ReadClip);
}

bool ResourceLoader::Exists(std::string_view name, ResourceKind kind) const {
  // Tells only that an acceptable file or folder is there; nothing is read, so loading it may
  // still fail.
  return Find(name, kind).has_value();
}

std::size_t ResourceLoader::UnloadUnusedAssets() {
  // A preview's frames are held through the preview, so a preview nobody holds frees its frames
  // with it, unless someone kept a frame, which then lives on outside the cache.
  return std::erase_if(cache_, [](const auto& entry) {
    // A count of one means the cache is the only owner, as the weak reference beside it is not
    // counted. Text entries hold no strong reference and go once their text has expired.
    return entry.second.asset ? entry.second.asset.use_count() == 1 : entry.second.shared.expired();
  });
}

std::size_t ResourceLoader::CachedCount() const {
  // Entries of released texts stay in the map until the next unload, so they are left out here and
  // in CachedBytes.
  return static_cast<std::size_t>(
      std::count_if(cache_.begin(), cache_.end(), [](const auto& entry) { return entry.second.alive(); }));
}

std::size_t ResourceLoader::CachedBytes() const {
  // Adds the sizes recorded at load time, so pictures not yet decoded count in full.
  std::size_t bytes = 0;
  for (const auto& [key, entry] : cache_)
    if (entry.alive()) bytes += entry.bytes;
  return bytes;
}

}  // namespace Velorin
