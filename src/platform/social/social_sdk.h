#pragma once
// The social-network SDK facility: initialisation, the login state (which the SDK remembers
// across runs), logging in and out, the access token, and Graph API requests that answer with a
// picture. Calls return at once; results come later on the main thread, never inside the call.
// One SDK is current for the process; until the network form is set up the current one is the
// offline form, which is never logged in. Tests put a fake in its place, and tearing a world
// down puts the offline form back.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/texture.h"

namespace Velorin {

// A social-network user id that may stand in a Graph path: 1 to 64 of A-Z, a-z, 0-9, '_' and '-',
// so it can name no other path and add no query.
bool IsGraphUserId(std::string_view id);

struct GraphPictureAnswer {
  // Absent or empty when the request succeeded.
  std::optional<std::string> error;
  TexturePtr texture;  // none when the request failed
};

struct SocialLoginResult {
  // Absent when the login went through; any text (also an empty one) when it was cancelled or
  // failed.
  std::optional<std::string> error;
};

class SocialSdk {
 public:
  using GraphPictureCallback = std::function<void(const GraphPictureAnswer&)>;
  using LoginCallback = std::function<void(const SocialLoginResult&)>;

  virtual ~SocialSdk() = default;

  // Loads what the SDK remembers; `onInitComplete` runs once that is done.
  virtual void Init(std::function<void()> onInitComplete) = 0;
  virtual bool IsLoggedIn() const = 0;
  virtual void LogInWithReadPermissions(std::vector<std::string> permissions, LoginCallback callback) = 0;
  virtual void LogInWithPublishPermissions(std::vector<std::string> permissions, LoginCallback callback) = 0;
  virtual void LogOut() = 0;
  // The current access token; empty when not logged in.
  virtual std::string AccessToken() const = 0;
  // A Graph API GET of a picture, such as "/me/picture?type=square&height=256&width=256".
  virtual void GraphPictureRequest(std::string path, GraphPictureCallback callback) = 0;
  // Nothing in flight (a login still waiting for the player counts as in flight).
  virtual bool Idle() const = 0;

  static SocialSdk& Current();
  // Makes `sdk` current; none puts the offline form back.
  static void SetCurrent(std::shared_ptr<SocialSdk> sdk);
};

// The offline form: never logged in. Initialisation completes and a login fails on the next
// frame; picture requests are dropped without an answer.
class OfflineSocialSdk : public SocialSdk {
 public:
  void Init(std::function<void()> onInitComplete) override;
  bool IsLoggedIn() const override { return false; }
  void LogInWithReadPermissions(std::vector<std::string>, LoginCallback callback) override;
  void LogInWithPublishPermissions(std::vector<std::string>, LoginCallback callback) override;
  void LogOut() override {}
  std::string AccessToken() const override { return {}; }
  void GraphPictureRequest(std::string, GraphPictureCallback) override {}
  bool Idle() const override { return true; }
};

}  // namespace Velorin
