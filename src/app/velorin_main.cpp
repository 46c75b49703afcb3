// The game: a window, or with --headless a picture in memory, optionally driven by a script.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "app/online_setup.h"
#include "platform/automation/automation_runner.h"
#include "platform/engine/browser_turn.h"
#include "platform/engine/calendar.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/world.h"
#include "platform/frontend/headless_frontend.h"
#include "platform/frontend/window_frontend.h"
#include "platform/resources/resources.h"
#include "platform/storage/player_prefs.h"
#include "platform/storage/preferences_store.h"
#include "platform/ui/canvas_scaler.h"
#include "scenes/scenes.h"

namespace {

constexpr const char* kUsage =
    "usage: velorin [--headless] [--resources DIR] [--data-dir DIR] [--size WxH] [--seed N] [--script FILE]\n"
    "               [--today YYYY-MM-DD] [--backend URL | --offline] [--social-provider URL]\n"
    "               [--allow-insecure-backend]\n"
    "  --headless       run without a window: drawn in memory, 1/60 s per frame\n"
    "  --resources DIR  the packaged content (default: _App/Resources)\n"
    "  --data-dir DIR   where the player's preferences live (default: the user's data folder)\n"
    "  --size WxH       the screen in pixels (default 540x960)\n"
    "  --seed N         seed the random generator (0 to 4294967295), so a run can be repeated\n"
    "  --script FILE    run an automation script, then exit (non-zero on the first failure)\n"
    "  --today YYYY-MM-DD  play as if today were that date (the review's calendar); it stays there\n"
    "  --backend URL    the game server (default http://127.0.0.1:8470, or VELORIN_BACKEND)\n"
    "  --offline        no online requests at all (also VELORIN_BACKEND=off)\n"
    "  --social-provider URL  the social login's provider (default the backend's URL + /social,\n"
    "                   or VELORIN_SOCIAL_PROVIDER)\n"
    "  --allow-insecure-backend  allow plain http to a host that is not this machine\n";

// An empty string means the option was not given. Seed and date are optionals instead, so that a
// seed of 0 differs from no seed.
struct Options {
  bool headless = false;
  std::string resources;
  std::string dataDir;
  std::string script;
  int width = 540;
  int height = 960;
  std::optional<std::uint32_t> seed;
  std::optional<int> today;
  Velorin::OnlineSettings online;
};

// A whole decimal number that fits the generator's seed, and nothing else.
bool ParseSeed(const std::string& text, std::optional<std::uint32_t>& seed) {
  std::uint32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars accepts no leading space or plus, and no minus for an unsigned type. It reports
  // 4294967296 as out of range through `ec`. For "12x" it succeeds but stops at the x, which the
  // comparison of `end` catches.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return false;
  seed = value;
  return true;
}

// Stops at the first unknown or incomplete argument and leaves what was already read in `o`, so
// the caller must not go on after false. When an option is repeated, the last value wins.
bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Advances the loop's own index, so the value is not read again as an option. The next
    // argument is taken as it stands, even one that starts with dashes.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string size;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--resources") {
      if (!value(o.resources)) return false;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return false;
    } else if (a == "--script") {
      if (!value(o.script)) return false;
    } else if (a == "--backend") {
      std::string url;
      if (!value(url)) return false;
      o.online.backend = url;
    } else if (a == "--social-provider") {
      std::string url;
      if (!value(url)) return false;
      o.online.socialProvider = url;
    } else if (a == "--offline") {
      o.online.offline = true;
    } else if (a == "--allow-insecure-backend") {
      o.online.allowInsecureBackend = true;
    } else if (a == "--seed") {
      std::string seed;
      if (!value(seed) || !ParseSeed(seed, o.seed)) return false;
    } else if (a == "--today") {
      std::string date;
      // This tests whether a date was read, not its number, so a date whose value is 0 would still
      // count.
      if (!value(date) || !(o.today = Velorin::Calendar::ParseDate(date))) return false;
    } else if (a == "--size") {
      // Both numbers must be read and be above zero: "540x" yields a single number, and 0x960 is
      // read as 0 and 960; both are refused.
      if (!value(size) || std::sscanf(size.c_str(), "%dx%d", &o.width, &o.height) != 2 || o.width <= 0 ||
          o.height <= 0)
        return false;
    } else {
      return false;
    }
  }
  return true;
}

// Every canvas of the scenes on show covers the screen.
void ScaleCanvases(Velorin::World& world, int width, int height) {
  // The scaler is looked up on root objects alone, so one placed deeper in a scene is not resized
  // here. The persistent scene is included because its canvases stay on show beside the active
  // one.
  for (Velorin::Scene* scene : {world.activeScene(), world.persistentScene()})
    for (auto* root : scene->GetRootGameObjects())
      if (auto* scaler = root->GetComponent<Velorin::CanvasScaler>())
        scaler->Apply(static_cast<float>(width), static_cast<float>(height));
}

}  // namespace

// Settles everything that can be refused before the world is built: options first, then folders,
// then the script. Status 2 means the command line cannot be used, 1 that the script or the window
// failed. After that the order is world, preferences, online clients, scenes, front end, and last
// the first scene.
int main(int argc, char** argv) {
  using namespace Velorin;
  Options options;
  // Looked for in the first place alone and ahead of ParseOptions, which does not know these two
  // and would refuse them with status 2.
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::cout << kUsage;
    return 0;
  }
  if (!ParseOptions(argc, argv, options)) {
    std::cerr << kUsage;
    return 2;
  }
  // StartOnline relies on this check having passed, since it blames a bad backend address on the
  // environment.
  if (auto why = CheckOnlineOptions(options.online)) {
    std::cerr << "velorin: " << *why << "\n" << kUsage;
    return 2;
  }
  if (options.script.empty() && options.headless) {
    std::cerr << "velorin: --headless needs a --script to drive it\n";
    return 2;
  }
  if (!options.resources.empty()) {
    if (!std::filesystem::is_directory(options.resources)) {
      std::cerr << "velorin: no resource folder at " << options.resources << "\n";
      return 2;
    }
    Resources::SetRoot(options.resources);
  }

  if (!options.dataDir.empty()) {
    // The error code form reports a failure here instead of throwing. Something already at that
    // path may leave the code clear, so the folder test is needed as well, and the message below
    // has a text for each case.
    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    if (ec || !std::filesystem::is_directory(options.dataDir)) {
      std::cerr << "velorin: cannot use " << options.dataDir << " as the data folder"
                << (ec ? ": " + ec.message() : std::string(": it is not a folder")) << "\n";
      return 2;
    }
  }
  // Read before anything starts, so a script that does not read costs no window.
  Script script;
  if (!options.script.empty()) {
    auto read = ReadScriptFile(options.script);
    if (!read) {
      std::cerr << read.error() << "\n";
      return 1;
    }
    script = std::move(read.value());
  }

  // Declared ahead of the front end and the runner and therefore destroyed after them. The resize
  // handler keeps a reference to it.
  World world;
  // Seed and date are set before a scene is registered or loaded, so that the first scene already
  // runs under them and a run can be repeated.
  if (options.seed) Random::InitState(*options.seed);
  if (options.today) Calendar::Set(*options.today);
  if (options.dataDir.empty()) {
    PlayerPrefs::OpenDefault();
  } else {
    PlayerPrefs::Use(std::make_unique<PreferencesStore>(
        (std::filesystem::path(options.dataDir) / "preferences.db").string()));
  }
  GiveBrowserATurn();
  // Without --data-dir this is the folder of the default preferences file, so online.db lies
  // beside the preferences in both cases.
  StartOnline(options.online, options.dataDir.empty()
                                  ? std::filesystem::path(PlayerPrefs::DefaultPath()).parent_path()
                                  : std::filesystem::path(options.dataDir));
  RegisterScenes(world);
  GiveBrowserATurn();

  FrontendOptions frontendOptions;
  frontendOptions.width = options.width;
  frontendOptions.height = options.height;
  std::unique_ptr<Frontend> frontend;
  if (options.headless) {
    frontend = std::make_unique<HeadlessFrontend>(world, frontendOptions);
  } else {
    // Opening a window can fail, for instance without a display, and then gives null. The headless
    // form has no such case, so it is built directly.
    auto window = WindowFrontend::Create(world, frontendOptions);
    if (!window) {
      std::cerr << "velorin: no window could be opened; without a display use --headless --script FILE\n";
      return 1;
    }
    frontend = std::move(window);
  }
  GiveBrowserATurn();
  // No start scene is loaded at this point. The handler looks up the scenes each time it is
  // called, so it scales whichever are on show then.
  frontend->SetResizeHandler([&world](int w, int h) { ScaleCanvases(world, w, h); });
  // Headless runs without a script were refused above, so this branch has a window, and the result
  // of its loop becomes the exit status.
  if (options.script.empty()) {
    world.LoadScene(kStartSceneIndex);
    frontend->CheckScreen();
    return frontend->Run();
  }
  // The runner hears the log and the sounds from before the first scene loads on.
  AutomationRunner runner(*frontend, std::move(script), std::cout);
  world.LoadScene(kStartSceneIndex);
  frontend->CheckScreen();
  // The runner writes to standard output and the reason for a failure goes to standard error.
  // Status 1 lets a calling script notice it.
  if (!runner.Run()) {
    std::cerr << runner.error() << "\n";
    return 1;
  }
  return 0;
}
