#pragma once
// The social-network SDK facility: the logged-in state and Graph API requests that answer with
// a picture. Calls return at once; answers come later on the main thread, never inside the
// call. One SDK is current for the process; until the network form is set up the current one is
// the offline form, which is never logged in and answers nothing. Tests put a fake in its place,
// and tearing a world down puts the offline form back.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/texture.h"

namespace Velorin {

struct GraphPictureAnswer {
  // Absent or empty when the request succeeded.
  std::optional<std::string> error;
  TexturePtr texture;  // none when the request failed
};

class SocialSdk {
 public:
  using GraphPictureCallback = std::function<void(const GraphPictureAnswer&)>;

  virtual ~SocialSdk() = default;

  virtual bool IsLoggedIn() const = 0;
  // A Graph API GET of a picture, such as "/me/picture?type=square&height=256&width=256".
  virtual void GraphPictureRequest(std::string path, GraphPictureCallback callback) = 0;

  static SocialSdk& Current();
  // Makes `sdk` current; none puts the offline form back.
  static void SetCurrent(std::shared_ptr<SocialSdk> sdk);
};

// The offline form: never logged in; picture requests are dropped without an answer.
class OfflineSocialSdk : public SocialSdk {
 public:
  bool IsLoggedIn() const override { return false; }
  void GraphPictureRequest(std::string, GraphPictureCallback) override {}
};

}  // namespace Velorin
