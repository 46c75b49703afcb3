/*
 * Keeps the one current sheet in a function-local static and implements the sheet that writes
 * pictures to disk. Current, Use and the reset hook all go through CurrentSheet, which builds the
 * default sheet on first access. Share checks the picture, resolves a folder, picks a free name,
 * and records the path only once the PNG is written.
 */
#include "platform/services/share_sheet.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "platform/engine/log.h"
#include "platform/engine/statics.h"
#include "platform/render/png_writer.h"
#include "platform/storage/player_prefs.h"
#include "platform/storage/preferences_store.h"

namespace Velorin {

namespace fs = std::filesystem;

namespace {

// The sheet in use; reset with the rest of the static state, so no test inherits another's.
std::unique_ptr<ShareSheet>& CurrentSheet() {
  static std::unique_ptr<ShareSheet> sheet = [] {
    // The hook re-enters CurrentSheet, so it must not run until this initializer has finished.
    Statics::OnReset([] { CurrentSheet() = DefaultShareSheet(); });
    return DefaultShareSheet();
  }();
  return sheet;
}

}  // namespace

ShareSheet& ShareSheet::Current() { return *CurrentSheet(); }

void ShareSheet::Use(std::unique_ptr<ShareSheet> sheet) {
  // Assigning destroys the previous sheet, so a reference obtained earlier from Current dangles
  // afterwards.
  CurrentSheet() = sheet ? std::move(sheet) : DefaultShareSheet();
}

std::string DesktopShareSheet::FileNameAt(long long millisecondsSinceEpoch) {
  // Whole seconds feed the calendar fields and the remainder ends the name: 1500 gives second 1
  // and "-500".
  const std::time_t seconds = static_cast<std::time_t>(millisecondsSinceEpoch / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  char name[64];
  std::snprintf(name, sizeof name, "brag-%04d%02d%02d-%02d%02d%02d-%03lld.png", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                millisecondsSinceEpoch % 1000);
  return name;
}

fs::path DesktopShareSheet::Folder() const {
  if (!dataFolder_.empty()) return dataFolder_;
  const std::string& store = PlayerPrefs::Current().path();
  if (store.empty() || store == PreferencesStore::kMemory) return {};
  // A store path with no directory part gives an empty parent, which Share treats as no data
  // folder.
  return fs::path(store).parent_path();
}

void DesktopShareSheet::Share(const TexturePtr& image, const std::string& subject, const std::string&,
                              const std::string&) {
  if (!image || image->width() <= 0 || image->height() <= 0) {
    Log::Error("Share: there is no picture to share");
    return;
  }
  const fs::path folder = Folder();
  if (folder.empty()) {
    Log::Error("Share: the picture was not saved, there is no data folder to keep it in");
    return;
  }
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  const fs::path brag = folder / "brag";
  std::error_code ec;
  fs::create_directories(brag, ec);
  // The stem is 24 characters, so the substr below drops an earlier suffix: "-2" is followed by
  // "-3", not "-2-3".
  fs::path path = brag / FileNameAt(now);
  // Two shares within one millisecond keep both pictures.
  for (int n = 2; fs::exists(path, ec); ++n)
    path = brag / (path.stem().string().substr(0, 24) + "-" + std::to_string(n) + ".png");
  if (!SavePng(*image, path)) {
    Log::Error("Share: the picture was not saved to " + path.string());
    return;
  }
  saved_.push_back(path);
  Log::Info("Share: saved the picture of \"" + subject + "\" to " + path.string());
}

}  // namespace Velorin
