#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/text.h"
#include "platform/ui/vertical_layout_group.h"
#include "scenes/builders.h"
#include "scenes/layouts.h"
#include "screens/menu_button.h"

namespace Velorin {

namespace {

// Every control of the menu tells the menu its own name.
void Route(Button* button, MenuButton* menu, std::string name) {
  button->onClick.AddPersistentListener(menu, [name](MenuButton* m) { m->OnButtonSelected(name); });
}

Button* Entry(GameObject* list, MenuButton* menu, const std::string& objectName, const std::string& choice,
              const std::string& label) {
  Button* row = Build::Button(list, objectName, {.style = theme.listRow, .label = label});
  row->gameObject()->AddComponent<LayoutElement>()->preferredHeight = theme.menuRowHeight;
  Route(row, menu, choice);
  return row;
}

}  // namespace

MenuLayout BuildMenuLayout(GameObject* canvas) {
  GameObject* layer = Build::Group(canvas, "Menu");
  auto* menu = layer->AddComponent<MenuButton>();
  menu->panelWidthFraction = theme.menuWidthFraction;

  const Vector2 iconBox{theme.menuIconSize, theme.menuIconSize};
  Button* open = Build::Button(layer, "OpenMenu",
                               {.at = TopLeft(iconBox, {theme.margin, (theme.topBarHeight - theme.menuIconSize) / 2}),
                                .style = theme.iconButton});
  Build::Picture(open->gameObject(), "Icon", {.sprite = "ui/menu", .color = theme.colors.text});
  Route(open, menu, "OpenMenu");

  GameObject* entries = Build::Group(layer, "buttonsContainer");
  menu->buttonsContainer = entries;
  // A tap beside the panel closes the menu.
  Button* dim = Build::Button(entries, "CloseMenuDim", {.style = {theme.dimmer, theme.colors.dim}});
  Route(dim, menu, "CloseMenu");

  Image* panel = Build::Panel(entries, "MenuPanel", {.style = {{}, theme.colors.surface}});
  menu->panel = panel->rectTransform();
  auto* list = Build::Column(panel->gameObject(), "Entries",
                             {.at = Fill(), .spacing = theme.spacing.small,
                              .padding = {theme.spacing.medium, theme.topBarHeight, theme.spacing.medium, theme.margin}});
  GameObject* rows = list->gameObject();
  Entry(rows, menu, "MenuHome", "Home", "Home");
  Entry(rows, menu, "MenuSearch", "Search", "Search");
  menu->leaderboardLabel = Build::LabelOf(Entry(rows, menu, "MenuLeaderboard", "Leaderboard", "Leaderboard"));
  Entry(rows, menu, "MenuLanguage", "Language", "Language");
  menu->aboutLabel = Build::LabelOf(Entry(rows, menu, "MenuAbout", "About", "About"));
  menu->feedbackLabel = Build::LabelOf(Entry(rows, menu, "MenuFeedback", "Feedback", "Feedback"));
  Button* mute = Entry(rows, menu, "Mute", "Mute", "Sound");
  Image* muteIcon = Build::Picture(mute->gameObject(), "Icon",
                 {.at = Right(theme.menuIconSize, {0, 0, theme.spacing.medium, 0}),
                  .sprite = "ui/sound_on",
                  .color = theme.colors.textOnSurface});
  Entry(rows, menu, "CloseMenu", "CloseMenu", "Close");
  return {menu, muteIcon};
}

}  // namespace Velorin
