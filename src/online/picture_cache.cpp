/*
 * Keeps pictures in a map backed by PNG files: Store writes both, and Find tries the map before it
 * decodes a file. FileOf decides whether a key reaches the disk at all; its empty path makes Find,
 * Store and Forget work on the map alone. A picture's age is measured from when it was stored, and
 * for one read from disk the file's modification time stands in, so age carries over between runs.
 */
#include "online/picture_cache.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "platform/engine/log.h"
#include "platform/render/png_writer.h"
#include "platform/resources/image_decoder.h"
#include "platform/storage/player_prefs.h"

namespace Velorin {

namespace fs = std::filesystem;

namespace {

// With no dot or separator let through, the name FileOf builds stays directly inside the folder. A
// key of 128 characters passes, one of 129 does not.
bool PlainKey(const std::string& key) {
  return !key.empty() && key.size() <= 128 && std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

// The file clock may count from another epoch, so the file's age is carried over to the system
// clock: written two hours ago gives now minus two hours. An unreadable time gives the clock's
// epoch, which makes the picture very old.
std::chrono::system_clock::time_point ModifiedAt(const fs::path& file) {
  std::error_code ec;
  const auto written = fs::last_write_time(file, ec);
  if (ec) return {};
  return std::chrono::time_point_cast<std::chrono::system_clock::duration>(
      written - fs::file_time_type::clock::now() + std::chrono::system_clock::now());
}

}  // namespace

PictureCache::PictureCache(fs::path folder, std::size_t maxFiles, std::chrono::seconds freshFor)
    : folder_(std::move(folder)), maxFiles_(maxFiles), freshFor_(freshFor) {}

fs::path PictureCache::DefaultFolder() {
  const std::string& store = PlayerPrefs::Current().path();
  if (store.empty() || store == PreferencesStore::kMemory) return {};
  return fs::path(store).parent_path() / "pictures";
}

fs::path PictureCache::FileOf(const std::string& key) const {
  if (folder_.empty() || !PlainKey(key)) return {};
  return folder_ / (key + ".png");
}

PictureCache::Found PictureCache::Find(const std::string& key) {
  const auto now = std::chrono::system_clock::now();
  if (auto it = memory_.find(key); it != memory_.end())
    return {it->second.picture, now - it->second.stored < freshFor_};
  const fs::path file = FileOf(key);
  std::error_code ec;
  if (file.empty() || !fs::is_regular_file(file, ec)) return {};
  TexturePtr picture = ImageDecoder::DecodeImage(file, "picture " + key);
  if (!picture) {
    // A damaged file is no picture: it goes, and the next showing asks again.
    fs::remove(file, ec);
    return {};
  }
  const auto stored = ModifiedAt(file);
  memory_[key] = {picture, stored};
  return {picture, now - stored < freshFor_};
}

void PictureCache::Store(const std::string& key, const TexturePtr& picture) {
  if (!picture) return;
  memory_[key] = {picture, std::chrono::system_clock::now()};
  // Memory holds no more than the folder does: the oldest stored goes.
  while (memory_.size() > maxFiles_) {
    auto oldest = std::min_element(memory_.begin(), memory_.end(), [](const auto& a, const auto& b) {
      return a.second.stored < b.second.stored;
    });
    memory_.erase(oldest);
  }
  const fs::path file = FileOf(key);
  if (file.empty()) return;
  std::error_code ec;
  fs::create_directories(folder_, ec);
  // Key "a" is written as "a.png.part"; its extension is ".part", so Trim and filesOnDisk pass
  // over it.
  const fs::path partial = file.string() + ".part";
  // Written beside and then moved over, so a run stopped halfway leaves no half picture.
  if (!SavePng(*picture, partial)) {
    fs::remove(partial, ec);
    return;
  }
  fs::rename(partial, file, ec);
  if (ec) {
    fs::remove(partial, ec);
    return;
  }
  Trim();
}

// Both copies must go, or the next Find would load the file back into the map.
void PictureCache::Forget(const std::string& key) {
  memory_.erase(key);
  const fs::path file = FileOf(key);
  std::error_code ec;
  if (!file.empty()) fs::remove(file, ec);
}

std::size_t PictureCache::filesOnDisk() const {
  std::error_code ec;
  if (folder_.empty() || !fs::is_directory(folder_, ec)) return 0;
  std::size_t n = 0;
  for (const auto& entry : fs::directory_iterator(folder_, ec)) n += entry.path().extension() == ".png";
  return n;
}

void PictureCache::Trim() {
  std::error_code ec;
  std::vector<std::pair<fs::file_time_type, fs::path>> files;
  for (const auto& entry : fs::directory_iterator(folder_, ec)) {
    if (entry.path().extension() != ".png") continue;
    files.emplace_back(entry.last_write_time(ec), entry.path());
  }
  if (files.size() <= maxFiles_) return;
  // Pairs compare by time first, so the oldest files lead. With 403 files and a limit of 400, the
  // loop removes indexes 0 to 2.
  std::sort(files.begin(), files.end());
  for (std::size_t i = 0; i + maxFiles_ < files.size(); ++i) fs::remove(files[i].second, ec);
}

}  // namespace Velorin
