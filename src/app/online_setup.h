#pragma once
// Where the game meets the game server and the social login: the addresses from the options,
// the environment or the defaults, and the network forms of both facilities made current.
#include <filesystem>
#include <optional>
#include <string>

namespace Velorin {

struct OnlineSettings {
  std::optional<std::string> backend;         // --backend
  std::optional<std::string> socialProvider;  // --social-provider
  bool offline = false;                       // --offline
  bool allowInsecureBackend = false;          // --allow-insecure-backend
};

// Checks the addresses given as options; an error text for a usage error, none when they read.
std::optional<std::string> CheckOnlineOptions(const OnlineSettings& settings);

// Makes the network backend client and the social SDK current, keeping their state in
// online.db in `dataFolder` (in memory when it is empty). An option beats the environment
// (VELORIN_BACKEND, VELORIN_SOCIAL_PROVIDER), which beats the defaults; a bad environment value
// is logged as a warning and means offline. Offline, the offline forms stay current.
void StartOnline(const OnlineSettings& settings, const std::filesystem::path& dataFolder);

}  // namespace Velorin
