#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "scenes/builders.h"
#include "scenes/layouts.h"

namespace Velorin {

HomeLayout BuildHomeLayout(GameObject* canvas) {
  HomeLayout out;
  out.background = Build::Panel(canvas, "Background", {.style = theme.backdrop, .blocksPointer = false});
  // The title and tagline stay children of the canvas ("Canvas/Title"), where the automation
  // scripts find them.
  const float top = theme.topBarHeight + theme.spacing.large;
  out.title = Build::Label(canvas, "Title",
                           {.at = Top(theme.fontSizes.title * 2, {theme.margin, top, theme.margin, 0}),
                            .style = theme.title,
                            .text = "Velorin"});
  out.tagline = Build::Label(
      canvas, "Tagline",
      {.at = Top(theme.fontSizes.heading * 2,
                 {theme.margin, top + theme.fontSizes.title * 2 + theme.spacing.medium, theme.margin, 0}),
       .style = theme.secondary,
       .text = "Anatomy quiz"});
  return out;
}

}  // namespace Velorin
