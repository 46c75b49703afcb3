#pragma once
// Typed builders for the UI of the scenes. Each makes one named object (with the children its
// widget needs) under a parent, places it, styles it from the theme and returns the component
// that the screens' code refers to, so a layout file reads like the screen and the compiler
// checks every reference it hands on:
//
//   Text* title = Build::Label(canvas, "Title", {.at = Top(160), .style = theme.title, .text = "Velorin"});
//   Button* start = Build::Button(card, "startQuizButton", {.at = Bottom(theme.primaryButtonHeight)});
//
// Call them as Build::Button and so on: several share the name of the component they return.
// The places (Top, Fill, Centre...) come from scenes/place.h.
// An object is named after the field it stands for; a screen's object after the screen.
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/engine/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/sprite.h"
#include "scenes/place.h"
#include "scenes/theme.h"

namespace Velorin {

class Button;
class GridLayout;
class HorizontalLayoutGroup;
class Image;
class InputField;
class RichText;
class ScrollRect;
class Text;
class Toggle;
class VerticalLayoutGroup;

namespace Build {

// A root canvas scaled from the theme's reference resolution, with the event system that routes
// the pointer into it.
GameObject* RootCanvas(const std::string& name);
// An empty object: a container placed in its parent.
GameObject* Group(GameObject* parent, const std::string& name, Place at = Fill());

struct LabelOptions {
  Place at = Fill();
  TextStyle style = theme.body;
  std::string text{};
  // Shrinks the text down to `minSize` rather than clip it.
  bool bestFit = false;
  int minSize = theme.fontSizes.small;
};
Text* Label(GameObject* parent, const std::string& name, const LabelOptions& options);
// The same with rich-text markup and links; it takes the pointer, so a tap can find its links.
RichText* RichLabel(GameObject* parent, const std::string& name, const LabelOptions& options);

struct PanelOptions {
  Place at = Fill();
  PanelStyle style = theme.card;
  bool blocksPointer = true;
};
// A nine-sliced card (or, for a style without a picture, a plain fill such as a dim).
Image* Panel(GameObject* parent, const std::string& name, const PanelOptions& options);

struct PictureOptions {
  Place at = Fill();
  std::string_view sprite{};  // resource name; empty: set later by code
  Color color = Color::White();
  bool preserveAspect = true;
};
Image* Picture(GameObject* parent, const std::string& name, const PictureOptions& options);

struct ButtonOptions {
  Place at = Fill();
  ButtonStyle style = theme.primaryButton;
  std::string label{};  // empty: a button without a label child
};
// A button with its face and, with a label, a child "Label" (Text) over it.
Velorin::Button* Button(GameObject* parent, const std::string& name, const ButtonOptions& options);
// The label child of a button made by Button; none when it has no label.
Text* LabelOf(const Velorin::Button* button);

struct ToggleOptions {
  Place at = Fill();
  std::string label{};
  bool isOn = false;
  std::string checkIcon{};  // a tick, so that "on" does not rest on colour alone
};
// A toggle: a face in the unselected colour, a child "Checkmark" in the accent colour shown while
// on, and a child "Label". With a check icon: an accent face, and the icon as the "Checkmark".
Velorin::Toggle* Toggle(GameObject* parent, const std::string& name, const ToggleOptions& options);

struct StackOptions {
  Place at = Fill();
  float spacing = theme.spacing.medium;
  Insets padding{};
  TextAnchor childAlignment = TextAnchor::UpperCenter;
};
// Children laid out top to bottom (Column) or leading to trailing (Row), each at its own
// preferred size across the stack's main axis and stretched across the other.
VerticalLayoutGroup* Column(GameObject* parent, const std::string& name, const StackOptions& options);
HorizontalLayoutGroup* Row(GameObject* parent, const std::string& name, const StackOptions& options);

struct GridOptions {
  Place at = Top(0);
  int columns = 2;
  Vector2 cellSize{460, 300};
  Vector2 spacing{theme.spacing.medium, theme.spacing.medium};
};
GridLayout* Grid(GameObject* parent, const std::string& name, const GridOptions& options);

struct ScrollListOptions {
  Place at = Fill();
  float spacing = theme.spacing.small;
  Insets padding{};
};
// A vertically scrolling list clipped to its rectangle; add rows under `content`, a child
// "Content" that grows with them.
ScrollRect* ScrollList(GameObject* parent, const std::string& name, const ScrollListOptions& options);

struct InputFieldOptions {
  Place at = Fill();
  std::string placeholder{};
  TextStyle style = theme.bodyOnSurface;
};
// A text field on a card: a child "Text" for what is typed and a child "Placeholder" shown while
// it is empty.
Velorin::InputField* InputField(GameObject* parent, const std::string& name,
                                const InputFieldOptions& options);

// A screen: an object stretched over the parent with a canvas group for its fades and the
// screen component named `name`, which is also its screenName.
template <class T>
T* ScreenObject(GameObject* parent, const std::string& name) {
  GameObject* object = Group(parent, name);
  auto* group = object->AddComponent<CanvasGroup>();
  T* screen = object->AddComponent<T>();
  screen->screenName = name;
  screen->canvasGroup = group;
  return screen;
}

// The whole of a picture from the resources as a sprite, nine-sliced by `border`; none (logged)
// when it is missing.
SpritePtr LoadSprite(std::string_view resourceName, SpriteBorder border = {});

// While a right-to-left language is current, each object sits mirrored across its parent and a
// label on it aligns to the other side.
void MirrorForRightToLeft(std::initializer_list<GameObject*> objects);

}  // namespace Build
}  // namespace Velorin
