#include "play/gif_player.h"

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/resources/resources.h"
#include "platform/ui/image.h"

namespace Velorin {

std::shared_ptr<GifClass> GifClass::Load(const std::string& name) {
  auto preview = Resources::LoadPreview(name);
  if (!preview) return nullptr;
  auto gif = std::make_shared<GifClass>();
  gif->GifSprites.reserve(preview->frames.size());
  for (const TexturePtr& frame : preview->frames)
    gif->GifSprites.push_back(Sprite::Create(
        frame, Rect{0, 0, static_cast<float>(frame->width()), static_cast<float>(frame->height())}));
  return gif;
}

void GifPlayer::OnEnable() {
  Display = GetComponent<Image>();
  index = 0;
}

void GifPlayer::Update() {
  if (!gifs || gifs->GifSprites.empty()) {
    // Nothing to play: the preview shows nothing rather than another category's frame.
    if (Display) Display->sprite = nullptr;
    index = 0;
    return;
  }
  const float now = Time::time();
  if (now - lastUpdateTime < delay) return;
  lastUpdateTime = now;
  // A new set of frames may be shorter than the one the index was counting through.
  const int count = static_cast<int>(gifs->GifSprites.size());
  if (index >= count) index = 0;
  if (Display) Display->sprite = gifs->GifSprites[static_cast<std::size_t>(index)];
  index = (index + 1) % count;
}

}  // namespace Velorin
