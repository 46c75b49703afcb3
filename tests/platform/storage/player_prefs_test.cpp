/*
 * Checks the static PlayerPrefs calls: inside a World they use a memory store that is gone once
 * the World ends, and OpenDefault picks a file from the environment. The second test walks a table
 * of environments, setting the variables through EnvGuard, comparing DefaultPath, then writing a
 * value and reading it back through a newly opened PreferencesStore. The current store is shared
 * by the whole process, so each case ends by going back to memory.
 */
#include "platform/storage/player_prefs.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/storage/temp_dir.h"

namespace Velorin {
namespace {

using Testing::TempDir;
namespace fs = std::filesystem;

// Sets environment variables for one test and puts the old values back.
class EnvGuard {
 public:
  void Set(const char* name, std::optional<std::string> value) {
    // Only the first Set of a name records the old value; a later one would save the test's own
    // value instead. An unset variable is kept as nullopt, apart from one set to empty text.
    if (!saved_.count(name)) {
      const char* old = getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvGuard() {
    for (auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(PlayerPrefsTest, StartsInMemoryAndForgetsEverythingAtTearDown) {
  {
    World world;
    PlayerPrefs::SetInt("best", 5);
    PlayerPrefs::SetString("lang", "fr");
    EXPECT_TRUE(PlayerPrefs::Current().inMemory());
    EXPECT_EQ(PlayerPrefs::GetInt("best"), 5);
    EXPECT_EQ(PlayerPrefs::GetString("lang"), "fr");
    PlayerPrefs::DeleteKey("lang");
    EXPECT_FALSE(PlayerPrefs::HasKey("lang"));
    EXPECT_EQ(PlayerPrefs::GetString("lang", "en"), "en");
  }
  // "best" was never deleted, so only the end of the World can have removed it.
  EXPECT_FALSE(PlayerPrefs::HasKey("best"));
  EXPECT_EQ(PlayerPrefs::GetInt("best"), 0);
}

struct FolderCase {
  const char* name;
  std::optional<std::string> xdgDataHome;  // relative to the temporary folder unless absolute
  std::optional<std::string> home;
  std::string expected;  // relative to the temporary folder; empty when there is no folder
};

TEST(PlayerPrefsTest, OpenDefaultUsesTheUserDataFolder) {
  const FolderCase cases[] = {
      {"XDG_DATA_HOME", "xdg", "home", "xdg/velorin/preferences.db"},
      {"HOME without XDG_DATA_HOME", {}, "home", "home/.local/share/velorin/preferences.db"},
      {"a relative XDG_DATA_HOME is ignored", "!relative", "home",
       "home/.local/share/velorin/preferences.db"},
      {"neither", {}, {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    EnvGuard env;
    auto inDir = [&](const std::optional<std::string>& v) -> std::optional<std::string> {
      if (!v) return std::nullopt;
      // A leading '!' passes the rest on as it is: "!relative" gives "relative", while "xdg" gives
      // a path inside the temporary folder.
      if (v->front() == '!') return v->substr(1);
      return (dir.path() / *v).string();
    };
    env.Set("XDG_DATA_HOME", inDir(c.xdgDataHome));
    env.Set("HOME", inDir(c.home));
    std::string expected = c.expected.empty() ? "" : (dir.path() / c.expected).string();
    EXPECT_EQ(PlayerPrefs::DefaultPath(), expected);

    LogCapture log;
    PlayerPrefs::OpenDefault();
    PlayerPrefs::SetString("lang", "fr");
    if (expected.empty()) {
      EXPECT_TRUE(PlayerPrefs::Current().inMemory());
      EXPECT_TRUE(log.ContainsPrefix(LogLevel::Error, "Preferences: "));
    } else {
      EXPECT_FALSE(PlayerPrefs::Current().inMemory());
      EXPECT_EQ(PlayerPrefs::Current().path(), expected);
      EXPECT_TRUE(log.Messages(LogLevel::Error).empty());
      // The file store is dropped first, so the "fr" read below can only come from disk.
      PlayerPrefs::UseMemory();
      EXPECT_FALSE(PlayerPrefs::HasKey("lang"));
      PlayerPrefs::Use(std::make_unique<PreferencesStore>(expected));
      EXPECT_EQ(PlayerPrefs::GetString("lang"), "fr");
    }
    PlayerPrefs::UseMemory();
  }
}

}  // namespace
}  // namespace Velorin
