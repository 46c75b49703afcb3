#include "platform/backend/backend_client.h"

#include "platform/engine/statics.h"

namespace Velorin {

namespace {

std::shared_ptr<BackendClient> OfflineClient() { return std::make_shared<OfflineBackendClient>(); }

// The current client lives behind a function so that it exists before any static that might
// ask for it, and registers its reset the first time it is used.
std::shared_ptr<BackendClient>& CurrentClient() {
  static std::shared_ptr<BackendClient> client = [] {
    Statics::OnReset([] { CurrentClient() = OfflineClient(); });
    return OfflineClient();
  }();
  return client;
}

}  // namespace

BackendClient& BackendClient::Current() { return *CurrentClient(); }

void BackendClient::SetCurrent(std::shared_ptr<BackendClient> client) {
  CurrentClient() = client ? std::move(client) : OfflineClient();
}

}  // namespace Velorin
