/*
 * Switches between screens by cross-fading their canvas groups, with the shared current screen
 * deciding which one fades out. Open closes the previous screen before taking its place, and a
 * closing screen stays active until its fade completes, so the two overlap for a while.
 */
#include "screens/screen.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/text/text_util.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_tweens.h"
#include "screens/screen_manager.h"

namespace Velorin {

Screen* Screen::Find(const std::string& name) {
  const std::string wanted = TextUtil::ToUpperInvariant(name);
  if (ScreenManager::Instance)
    for (Screen* s : ScreenManager::Instance->screens)
      if (s && TextUtil::ToUpperInvariant(s->screenName) == wanted) {
        Log::Warning("Found screen: " + name);
        return s;
      }
  Log::Warning(name + " Screen NOT FOUND");
  return nullptr;
}

CanvasGroup* Screen::Group() {
  // Added on demand, because both fades need a group to work on.
  if (!canvasGroup) canvasGroup = GetComponent<CanvasGroup>();
  if (!canvasGroup) canvasGroup = gameObject()->AddComponent<CanvasGroup>();
  return canvasGroup;
}

void Screen::Open(const ScreenArgs& args) {
  if (current.get() == this) return;
  Log::Warning("Opening screen: " + gameObject()->name + " with " + std::to_string(args.size()) +
               " arguments.");
  CanvasGroup* group = Group();
  if (Screen* previous = current) previous->Close();
  // A fade-out of this screen that is still running would hide it once it completes, leaving
  // the current screen hidden: it ends here, without completing.
  Tweens::Kill(group);
  group->alpha = 0;
  gameObject()->SetActive(true);
  Tweens::Fade(group, 1, screenFadeDuration);
  current = this;
}

void Screen::Close() {
  CanvasGroup* group = Group();
  // The fade outlasts this call and the object may be destroyed meanwhile, so the callback checks
  // a handle instead of using a raw pointer.
  Handle<GameObject> object(gameObject());
  Tweens::Fade(group, 0, screenFadeDuration).OnComplete([object] {
    if (object) object->SetActive(false);
  });
}

void Screen::VisitReferences(ReferenceMap& map) { map(canvasGroup); }

void Screen::CloseImmediate() { gameObject()->SetActive(false); }

void Screen::OnDestroy() {
  // Another screen may already be current, and that one must stay.
  if (current.get() == this) current = nullptr;
}

}  // namespace Velorin
