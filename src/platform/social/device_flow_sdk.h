#pragma once
// The social SDK over the device authorization grant (RFC 8628) of a provider such as the local
// one in velorin-server. A login asks the provider for a code, shows it on the login panel
// together with the page where the player types it (and has the URL opener show that page), and
// asks the provider every few seconds whether the player has agreed. A login that goes through
// is remembered in the SocialLoginMemory; a remembered, unexpired login counts as logged in
// without any network, so it works offline.
//
// Requests go on a lane of two worker threads (at most two downloads at once); every answer and
// callback arrives on the main thread. Picture requests go only to the allowed Graph paths, and
// the pictures are kept per path for the process, so a picture shown again costs no request.
//
// A second login while one runs is answered at once (on the next frame) with an error; the one
// running goes on. Neither the access token nor the device code is ever written to the log.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/handle.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/net/social_login_memory.h"
#include "platform/social/social_sdk.h"

namespace Velorin {

class HttpLane;
struct HttpResponse;
class LoginPanel;
class RealTimeTimer;

struct DeviceFlowSdkKnobs {
  // Real seconds waited for every second of polling interval the provider asks for; tests make
  // it small so that a five-second interval passes in a moment.
  double pollTimeScale = 1;
  // Seconds since the epoch, for the expiry of a remembered login; the system clock when unset.
  std::function<std::int64_t()> clock;
  int connectTimeoutSeconds = 3;
  int readWriteTimeoutSeconds = 10;
};

class DeviceFlowSdk : public SocialSdk {
 public:
  static constexpr const char* kClientId = "velorin-desktop";
  static constexpr std::size_t kPictureCacheSize = 256;
  static constexpr int kDownloadThreads = 2;

  // `provider`: the provider's address with its path, such as "http://127.0.0.1:8470/social".
  DeviceFlowSdk(std::string provider, std::shared_ptr<SocialLoginMemory> memory,
                DeviceFlowSdkKnobs knobs = {});
  ~DeviceFlowSdk() override;
  DeviceFlowSdk(const DeviceFlowSdk&) = delete;
  DeviceFlowSdk& operator=(const DeviceFlowSdk&) = delete;

  void Init(std::function<void()> onInitComplete) override;
  bool IsLoggedIn() const override;
  void LogInWithReadPermissions(std::vector<std::string> permissions, LoginCallback callback) override;
  void LogInWithPublishPermissions(std::vector<std::string> permissions, LoginCallback callback) override;
  void LogOut() override;
  std::string AccessToken() const override;
  void GraphPictureRequest(std::string path, GraphPictureCallback callback) override;
  bool Idle() const override;

  // True for "/me/picture?type=square&height=256&width=256" and for
  // "/{id}/picture?type=square&height=H&width=W" with an id of 1–64 characters from
  // [A-Za-z0-9_-] and H = W, 128 or 256: the only paths ever sent.
  static bool IsAllowedGraphPath(std::string_view path);

 private:
  using Clock = std::chrono::steady_clock;
  struct Flow;

  void StartLogin(std::vector<std::string> permissions, LoginCallback callback);
  void OnAuthorization(int flowId, const HttpResponse& response);
  void Tick(int flowId);
  void Poll();
  void OnToken(int flowId, const HttpResponse& response);
  void OnMe(int flowId, const std::string& token, std::int64_t expiresIn, const HttpResponse& response);
  void EndLogin(std::optional<std::string> error);
  void SchedulePoll(double providerSeconds);
  void OnPicture(const std::string& path, int generation, const HttpResponse& response);
  // Runs `work` on the main thread in the next frame, counted as in flight until it has run.
  void Later(std::function<void()> work);
  std::int64_t Now() const;
  void ForgetPictures();

  std::string base_;    // scheme, host and port
  std::string prefix_;  // the provider's path, without a trailing '/'
  std::string provider_;
  std::shared_ptr<SocialLoginMemory> memory_;
  DeviceFlowSdkKnobs knobs_;
  std::unique_ptr<HttpLane> lane_;
  std::unique_ptr<RealTimeTimer> timer_;  // the waits between polls
  // Every callback handed elsewhere holds a weak copy, so none runs after the SDK is gone.
  std::shared_ptr<DeviceFlowSdk*> self_;
  PendingWork posted_;

  std::optional<RememberedSocialLogin> login_;
  std::unique_ptr<Flow> flow_;
  int nextFlowId_ = 1;

  // The pictures, most recently used first, and the callbacks waiting for a download.
  std::list<std::pair<std::string, TexturePtr>> pictures_;
  std::unordered_map<std::string, std::list<std::pair<std::string, TexturePtr>>::iterator> pictureIndex_;
  std::map<std::string, std::vector<GraphPictureCallback>> downloads_;
  int pictureGeneration_ = 0;  // moves on when the kept pictures are forgotten
};

}  // namespace Velorin
