#pragma once
// The game's contact with the social network, through the current SocialSdk: the logged-in state
// and the players' profile pictures.
#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/statics.h"
#include "platform/engine/texture.h"
#include "platform/ui/raw_image.h"

namespace Velorin {

class SocialManager : public Component {
 public:
  using PictureCallback = std::function<void(TexturePtr)>;

  static inline StaticInstance<SocialManager> Instance;

  static bool IsLoggedIn();

  // Fetches a player's picture by social-network id: 256 by 256 for the current player's own id,
  // else 128 by 128. While the player is not logged in nothing is sent and the callback gets
  // none at once. On success the picture goes into `rawImage` when that widget still exists,
  // and to the callback; on failure the error is logged, the widget keeps what it shows and the
  // callback gets none. Either may be none.
  void GetFacebookProfileImage(const std::string& fbID, Handle<RawImage> rawImage, PictureCallback callback);

  void Awake() override { Instance = this; }
};

}  // namespace Velorin
