/*
 * Builds the menu layer: the button that opens it, a dim that covers what lies behind, and a panel
 * with a column of entries. The row helpers create an entry, register its parts with the menu
 * component and route its click, so a press on a control ends in MenuButton::OnButtonSelected with
 * a choice string. Labels are created without text and handed to the menu, which fills them in.
 * The caller gets the menu together with the mute icon, because the main scene passes that icon on
 * to the music manager.
 */
#include "localization/language_button_updater.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/text.h"
#include "platform/ui/vertical_layout_group.h"
#include "scenes/builders.h"
#include "scenes/layouts.h"
#include "screens/menu_button.h"
#include "sound/button_sound.h"

namespace Velorin {

namespace {

// Every control of the menu tells the menu its own name.
// The menu plays its own sound for each of them.
void Route(Button* button, MenuButton* menu, std::string name) {
  // This marker has to be in place before the main scene runs GiveControlsTheirSound over the
  // canvas, or the control would also get the common "swipe" sound.
  button->gameObject()->AddComponent<PlaysOwnSound>();
  // The listener keeps its own copy of the name, since the parameter is gone by the time a click
  // arrives.
  button->onClick.AddPersistentListener(menu, [name](MenuButton* m) { m->OnButtonSelected(name); });
}

Button* Row(GameObject* list, MenuButton* menu, const std::string& objectName, const std::string& choice) {
  Button* row = Build::Button(list, objectName, {.style = theme.listRow});
  // The column lays its rows out by their preferred height, so the height is given here and not in
  // the button's place.
  row->gameObject()->AddComponent<LayoutElement>()->preferredHeight = theme.menuRowHeight;
  Route(row, menu, choice);
  return row;
}

// An entry with a text of the current language: its label, which the menu fills in.
Text* LabelledEntry(GameObject* list, MenuButton* menu, const std::string& objectName,
                    const std::string& choice) {
  Button* row = Row(list, menu, objectName, choice);
  Text* label = Build::Label(row->gameObject(), "Label",
                             {.at = Fill({theme.spacing.large, 0, theme.spacing.medium, 0}),
                              .style = theme.listRow.label,
                              .bestFit = true});
  menu->rowParts.push_back(label->rectTransform());
  return label;
}

// An entry with an icon at its leading edge and its word after it. `sprite` empty: the icon's
// picture is set by code.
struct IconRow {
  Image* icon = nullptr;
  Text* label = nullptr;
};
IconRow IconEntry(GameObject* list, MenuButton* menu, const std::string& objectName,
                  const std::string& choice, std::string_view sprite,
                  Color tint = theme.colors.textOnSurface) {
  Button* row = Row(list, menu, objectName, choice);
  // Centres the icon in the row: a row of 100 with an icon of 60 would leave 20 above and 20
  // below.
  const float vertical = (theme.menuRowHeight - theme.menuIconSize) / 2;
  Image* icon = Build::Picture(row->gameObject(), "Icon",
                               {.at = Left(theme.menuIconSize, {theme.spacing.large, vertical, 0, vertical}),
                                .sprite = sprite,
                                .color = tint});
  menu->rowParts.push_back(icon->rectTransform());
  // The label starts after the icon's own inset, its width and a gap, so the two do not overlap.
  const float textStart = theme.spacing.large + theme.menuIconSize + theme.spacing.medium;
  Text* label = Build::Label(
      row->gameObject(), "Label",
      {.at = Fill({textStart, 0, theme.spacing.medium, 0}), .style = theme.listRow.label, .bestFit = true});
  menu->rowParts.push_back(label->rectTransform());
  return {icon, label};
}

}  // namespace

MenuLayout BuildMenuLayout(GameObject* canvas) {
  // KeepToSafeArea finds this layer, "buttonsContainer" and
  // "Menu/buttonsContainer/MenuPanel/Entries" by name and skips a path it can't find. Renaming or
  // moving one of them would silently lose its safe-area insets.
  GameObject* layer = Build::Group(canvas, "Menu");
  auto* menu = layer->AddComponent<MenuButton>();
  menu->panelWidthFraction = theme.menuWidthFraction;
  menu->slideSeconds = theme.menuSlideSeconds;

  const Vector2 iconBox{theme.menuIconSize, theme.menuIconSize};
  Button* open =
      Build::Button(layer, "OpenMenu",
                    {.at = TopLeft(iconBox, {theme.margin, (theme.topBarHeight - theme.menuIconSize) / 2}),
                     .style = theme.iconButton});
  Build::Picture(open->gameObject(), "Icon", {.sprite = "ui/menu", .color = theme.colors.text});
  // At the edge the menu slides in from.
  Build::MirrorForRightToLeft({open->gameObject()});
  Route(open, menu, "OpenMenu");

  GameObject* entries = Build::Group(layer, "buttonsContainer");
  menu->buttonsContainer = entries;
  // A tap beside the panel closes the menu.
  Button* dim = Build::Button(entries, "CloseMenuDim", {.style = {theme.dimmer, theme.colors.dim}});
  Route(dim, menu, "CloseMenu");

  Image* panel = Build::Panel(entries, "MenuPanel", {.style = {{}, theme.colors.surface}});
  menu->panel = panel->rectTransform();
  auto* list = Build::Column(
      panel->gameObject(), "Entries",
      {.at = Fill(),
       .spacing = theme.spacing.small,
       .padding = {theme.spacing.medium, theme.topBarHeight, theme.spacing.medium, theme.margin}});
  GameObject* rows = list->gameObject();
  // The object name and the choice are separate strings: the menu receives "Home", not "MenuHome".
  // The last row sends the same "CloseMenu" as the dim, so both take one path.
  menu->homeLabel = IconEntry(rows, menu, "MenuHome", "Home", "ui/home").label;
  menu->searchLabel = LabelledEntry(rows, menu, "MenuSearch", "Search");
  menu->leaderboardLabel = LabelledEntry(rows, menu, "MenuLeaderboard", "Leaderboard");
  // The flag of the current language, untinted, set each time the menu opens.
  const IconRow language = IconEntry(rows, menu, "MenuLanguage", "Language", {}, Color::White());
  menu->languageLabel = language.label;
  Image* flag = language.icon;
  flag->gameObject()->AddComponent<LanguageButtonUpdater>()->icon = flag;
  menu->aboutLabel = LabelledEntry(rows, menu, "MenuAbout", "About");
  menu->feedbackLabel = LabelledEntry(rows, menu, "MenuFeedback", "Feedback");
  const IconRow mute = IconEntry(rows, menu, "Mute", "Mute", "ui/sound_on");
  menu->muteLabel = mute.label;
  Image* muteIcon = mute.icon;
  menu->closeLabel = IconEntry(rows, menu, "CloseMenu", "CloseMenu", "ui/close").label;
  return {menu, muteIcon};
}

}  // namespace Velorin
