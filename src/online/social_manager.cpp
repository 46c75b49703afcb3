#include "online/social_manager.h"

#include "online/user.h"
#include "platform/engine/log.h"
#include "platform/social/social_sdk.h"

namespace Velorin {

bool SocialManager::IsLoggedIn() { return SocialSdk::Current().IsLoggedIn(); }

void SocialManager::GetFacebookProfileImage(const std::string& fbID, Handle<RawImage> rawImage,
                                            PictureCallback callback) {
  if (!IsLoggedIn()) {
    if (callback) callback(nullptr);
    return;
  }
  bool ownId = false;
  if (auto user = User::current()) {
    auto id = user->ExternalIds.find(kFacebookIdKey);
    ownId = id != user->ExternalIds.end() && id->second == fbID;
  }
  const std::string path =
      "/" + fbID + "/picture?type=square" + (ownId ? "&height=256&width=256" : "&height=128&width=128");
  // The answer may come after this manager is gone, so it captures nothing of it.
  SocialSdk::Current().GraphPictureRequest(path, [fbID, rawImage, callback](const GraphPictureAnswer& answer) {
    if (answer.error && !answer.error->empty()) {
      Log::Error(*answer.error);
      if (callback) callback(nullptr);
      return;
    }
    Log::Warning("GOT RESPONSE FOR PROFILE IMAGE FOR: " + fbID);
    if (rawImage && answer.texture) rawImage->texture = answer.texture;
    if (callback) callback(answer.texture);
  });
}

}  // namespace Velorin
