/*
 * Keeps the process's current SDK in one function-local static, which starts as the offline form
 * and returns to it on a statics reset or a null SetCurrent. The offline form answers through
 * MainThreadQueue, so its callbacks never run inside the call that passed them.
 */
#include "platform/social/social_sdk.h"

#include <algorithm>

#include "platform/engine/main_thread_queue.h"
#include "platform/engine/statics.h"

namespace Velorin {

namespace {

std::shared_ptr<SocialSdk> OfflineSdk() { return std::make_shared<OfflineSocialSdk>(); }

// Behind a function so that it exists before any static that might ask for it.
std::shared_ptr<SocialSdk>& CurrentSdk() {
  static std::shared_ptr<SocialSdk> sdk = [] {
    // Registered once, on first use; the handler calls CurrentSdk again at a reset, by when the
    // static is built.
    Statics::OnReset([] { CurrentSdk() = OfflineSdk(); });
    return OfflineSdk();
  }();
  return sdk;
}

}  // namespace

bool IsGraphUserId(std::string_view id) {
  auto allowed = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  };
  // all_of is true for an empty range, so emptiness needs its own test.
  return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), allowed);
}

// The reference owns nothing: it dangles once the SDK is replaced, unless another shared_ptr holds
// it.
SocialSdk& SocialSdk::Current() { return *CurrentSdk(); }

void SocialSdk::SetCurrent(std::shared_ptr<SocialSdk> sdk) {
  CurrentSdk() = sdk ? std::move(sdk) : OfflineSdk();
}

void OfflineSocialSdk::Init(std::function<void()> onInitComplete) {
  if (onInitComplete) MainThreadQueue::Post(std::move(onInitComplete));
}

void OfflineSocialSdk::LogInWithReadPermissions(std::vector<std::string>, LoginCallback callback) {
  if (callback) MainThreadQueue::Post([callback] { callback(SocialLoginResult{"offline"}); });
}

void OfflineSocialSdk::LogInWithPublishPermissions(std::vector<std::string> permissions,
                                                   LoginCallback callback) {
  LogInWithReadPermissions(std::move(permissions), std::move(callback));
}

}  // namespace Velorin
