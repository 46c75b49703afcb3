#include "platform/resources/resource_loader.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <span>
#include <vector>

#include "platform/engine/log.h"
#include "platform/resources/image_decoder.h"

namespace Velorin {
namespace fs = std::filesystem;
namespace {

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
  if (name.front() == '/') return false;
  if (name.find('\\') != std::string_view::npos) return false;
  if (name.find('\0') != std::string_view::npos) return false;
  std::size_t start = 0;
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
  auto [r, p] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
  return r == root.end() && p != path.end();
}

void LogOutside(std::string_view name) {
  Log::Error("Resource name outside the resource folder: " + std::string(name));
}

std::optional<std::string> ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Warning("Could not read resource file " + file.string());
    return std::nullopt;
  }
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::shared_ptr<TextAsset> ReadText(const fs::path& file, std::string name) {
  std::optional<std::string> data = ReadFile(file);
  if (!data) return nullptr;
  // Editors on some systems start UTF-8 files with a byte order mark, which no JSON reader
  // accepts.
  if (data->starts_with("\xEF\xBB\xBF")) data->erase(0, 3);
  auto asset = std::make_shared<TextAsset>();
  asset->name = std::move(name);
  asset->text = std::move(*data);
  return asset;
}

// Fonts and clips stay encoded until the renderer or the audio backend opens them.
template <class Asset>
std::shared_ptr<Asset> ReadEncoded(const fs::path& file, std::string name) {
  std::optional<std::string> data = ReadFile(file);
  if (!data) return nullptr;
  auto asset = std::make_shared<Asset>();
  asset->name = std::move(name);
  asset->path = file.string();
  asset->bytes.assign(data->begin(), data->end());
  return asset;
}

// The frame number of a file named like "12.png", or nothing for any other file.
std::optional<int> FrameNumber(const fs::path& file) {
  if (file.extension() != ".png") return std::nullopt;
  const std::string stem = file.stem().string();
  if (stem.empty() || stem.size() > 6) return std::nullopt;
  int number = 0;
  for (char c : stem) {
    if (c < '0' || c > '9') return std::nullopt;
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
  if (!ec && fs::is_directory(cwd / relative, ec)) return cwd / relative;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
      if (fs::is_directory(dir / relative, ec)) return dir / relative;
      if (dir == dir.root_path()) break;
    }
  }
  return cwd / relative;
}

void ResourceLoader::SetRoot(fs::path root) {
  std::error_code ec;
  fs::path absolute = fs::absolute(root, ec);
  root_ = ec ? std::move(root) : std::move(absolute);
  cache_.clear();
}

std::optional<fs::path> ResourceLoader::Find(std::string_view name, ResourceKind kind) const {
  if (name.empty()) return std::nullopt;
  if (!IsPlainRelativeName(name)) {
    LogOutside(name);
    return std::nullopt;
  }
  std::error_code ec;
  const fs::path root = fs::canonical(root_, ec);
  if (ec) return std::nullopt;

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
    const fs::path candidate = root / (base + extension);
    if (fs::is_regular_file(candidate, ec)) return accept(candidate);
  }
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
  Key key{kind, file->string()};
  if (auto it = cache_.find(key); it != cache_.end()) return std::static_pointer_cast<T>(it->second);
  std::shared_ptr<T> loaded = make(*file, std::string(name));
  if (loaded) cache_.emplace(std::move(key), loaded);
  return loaded;
}

std::shared_ptr<TextAsset> ResourceLoader::LoadText(std::string_view name) {
  return Load<TextAsset>(name, ResourceKind::Text, ReadText);
}

TexturePtr ResourceLoader::LoadTexture(std::string_view name) {
  return Load<Texture>(name, ResourceKind::Texture, ImageDecoder::DecodeImage);
}

std::shared_ptr<AnimatedPreview> ResourceLoader::LoadPreview(std::string_view name) {
  std::error_code ec;
  const fs::path root = fs::canonical(root_, ec);
  return Load<AnimatedPreview>(
      name, ResourceKind::Preview,
      [&](const fs::path& file, const std::string& assetName) -> std::shared_ptr<AnimatedPreview> {
        std::error_code dirError;
        if (fs::is_directory(file, dirError)) return LoadFrameFolder(file, root, assetName);
        return ImageDecoder::DecodeAnimation(file, assetName);
      });
}

std::shared_ptr<AnimatedPreview> ResourceLoader::LoadFrameFolder(const fs::path& folder, const fs::path& root,
                                                                 const std::string& name) const {
  std::vector<std::pair<int, fs::path>> files;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    std::optional<int> number = FrameNumber(entry.path());
    if (!number) continue;
    std::error_code fileError;
    if (!entry.is_regular_file(fileError)) continue;
    fs::path real = fs::canonical(entry.path(), fileError);
    if (fileError) continue;
    if (!IsInside(real, root)) {
      LogOutside(name + "/" + entry.path().filename().string());
      return nullptr;
    }
    files.emplace_back(*number, std::move(real));
  }
  if (files.empty()) return nullptr;
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  auto preview = std::make_shared<AnimatedPreview>();
  preview->name = name;
  for (const auto& [number, file] : files) {
    TexturePtr frame = ImageDecoder::DecodeImage(file, name + "#" + std::to_string(number));
    if (!frame) return nullptr;
    preview->frames.push_back(std::move(frame));
    preview->delays.push_back(kFolderFrameDelay);
  }
  return preview;
}

std::shared_ptr<FontAsset> ResourceLoader::LoadFont(std::string_view name) {
  return Load<FontAsset>(name, ResourceKind::Font, ReadEncoded<FontAsset>);
}

std::shared_ptr<AudioClip> ResourceLoader::LoadClip(std::string_view name) {
  return Load<AudioClip>(name, ResourceKind::Clip, ReadEncoded<AudioClip>);
}

bool ResourceLoader::Exists(std::string_view name, ResourceKind kind) const {
  return Find(name, kind).has_value();
}

std::size_t ResourceLoader::UnloadUnusedAssets() {
  return std::erase_if(cache_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

}  // namespace Velorin
