/*
 * Picks the addresses of the game server and the social provider, then installs the network
 * clients for both over one shared store. CheckOnlineOptions must run first: it turns bad options
 * into usage errors, so that what StartOnline warns about comes from the environment. An early
 * return from StartOnline happens before either client is installed, so the two go online together
 * or not at all.
 */
#include "app/online_setup.h"

#include <cstdlib>
#include <memory>

#include "platform/backend/backend_config.h"
#include "platform/backend/network_backend_client.h"
#include "platform/backend/online_store.h"
#include "platform/engine/log.h"
#include "platform/social/device_flow_sdk.h"

namespace Velorin {
namespace {

constexpr const char* kDefaultBackend = "http://127.0.0.1:8470";

// A variable set to nothing counts as unset, so the default applies.
std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

// The social provider is an address with a path, so only its scheme, host and port are checked
// like the backend's.
std::optional<std::string> CheckProvider(const std::string& url, bool allowInsecure) {
  const auto schemeEnd = url.find("://");
  const auto pathStart = schemeEnd == std::string::npos ? std::string::npos : url.find('/', schemeEnd + 3);
  auto parsed = ParseBackendUrl(url.substr(0, pathStart), allowInsecure);
  if (!parsed) return parsed.error();
  if (pathStart != std::string::npos && url.find_first_of("?#@", pathStart) != std::string::npos)
    return "the social provider's address has no query, fragment or user";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckOnlineOptions(const OnlineSettings& settings) {
  if (settings.offline && settings.backend) return "--offline and --backend exclude each other";
  if (settings.backend) {
    auto parsed = ParseBackendUrl(*settings.backend, settings.allowInsecureBackend);
    if (!parsed) return "--backend " + *settings.backend + ": " + parsed.error();
  }
  if (settings.socialProvider)
    if (auto why = CheckProvider(*settings.socialProvider, settings.allowInsecureBackend))
      return "--social-provider " + *settings.socialProvider + ": " + *why;
  return std::nullopt;
}

void StartOnline(const OnlineSettings& settings, const std::filesystem::path& dataFolder) {
  if (settings.offline) return;
  std::string backendText = kDefaultBackend;
  if (settings.backend) {
    backendText = *settings.backend;
  } else if (auto fromEnvironment = Environment("VELORIN_BACKEND")) {
    // The word "off" has this meaning in the environment alone; as a --backend value it is parsed
    // as an address.
    if (*fromEnvironment == "off") return;
    backendText = *fromEnvironment;
  }
  auto backend = ParseBackendUrl(backendText, settings.allowInsecureBackend);
  if (!backend) {
    Log::Warning("VELORIN_BACKEND " + backendText + ": " + backend.error() + "; playing offline");
    return;
  }
  std::string provider = backend.value().ToString() + "/social";
  if (settings.socialProvider) {
    provider = *settings.socialProvider;
  } else if (auto fromEnvironment = Environment("VELORIN_SOCIAL_PROVIDER")) {
    // Returning here gives up the game server as well, although its address was good.
    if (auto why = CheckProvider(*fromEnvironment, settings.allowInsecureBackend)) {
      Log::Warning("VELORIN_SOCIAL_PROVIDER " + *fromEnvironment + ": " + *why + "; playing offline");
      return;
    }
    provider = *fromEnvironment;
  }
  while (provider.size() > 1 && provider.back() == '/') provider.pop_back();

  // Shared ownership, because the backend client and the login memory both keep their state in
  // this one store.
  auto store = std::make_shared<OnlineStore>(dataFolder.empty() ? std::string(OnlineStore::kMemory)
                                                                : (dataFolder / "online.db").string());
  BackendClient::SetCurrent(std::make_shared<NetworkBackendClient>(backend.value(), store));
  SocialSdk::SetCurrent(
      std::make_shared<DeviceFlowSdk>(provider, std::make_shared<OnlineSocialLoginMemory>(store)));
}

}  // namespace Velorin
