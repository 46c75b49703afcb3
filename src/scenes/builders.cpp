/*
 * Creates the widgets that the layout files assemble into screens. Nearly everything starts in
 * Group, which makes and places a named object; the builder then adds components, styles them and
 * wires their references to each other. Larger widgets are composed from smaller ones: a button is
 * a face with a label, a scrolling list is a masked view around a column. Child names such as
 * "Label" and "Content" are part of the contract, since other code finds children by name. Nothing
 * is kept between calls.
 */
#include "scenes/builders.h"

#include "localization/right_to_left_mirror.h"
#include "platform/engine/log.h"
#include "platform/engine/rect_transform.h"
#include "platform/resources/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/event_system.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/vertical_layout_group.h"
#include "scenes/grid_layout.h"
#include "screens/toggle_face.h"

namespace Velorin::Build {
namespace {

SpriteBorder Corners() {
  return {theme.cornerRadius, theme.cornerRadius, theme.cornerRadius, theme.cornerRadius};
}

// The tint that turns `normal` into `pressed`: the selectable multiplies its face by it.
Color TintBetween(Color normal, Color pressed) {
  // A face channel of 0.8 that should become 0.6 gets 0.75, as 0.8 * 0.75 = 0.6. A channel at zero
  // stays zero under any factor, so it gets 1 and the division is avoided. The result is not
  // clamped: a pressed colour lighter than the normal one gives a factor above 1.
  auto ratio = [](float to, float from) { return from > 0 ? to / from : 1.0f; };
  return {ratio(pressed.r, normal.r), ratio(pressed.g, normal.g), ratio(pressed.b, normal.b), 1};
}

// Takes the base Text, so it serves both label types that MakeLabel creates.
void Style(Text& label, const TextStyle& style) {
  label.fontSize = style.size;
  label.color = style.color;
  label.fontStyle = style.fontStyle;
  label.alignment = style.alignment;
}

Image* Face(GameObject* object, const PanelStyle& style) {
  auto* image = object->AddComponent<Image>();
  image->color = style.color;
  // Without a picture the image stays a plain fill of its colour. With one it is sliced, so the
  // rounded corners keep their size however far the panel stretches.
  if (!style.sprite.empty()) {
    image->sprite = LoadSprite(style.sprite, Corners());
    image->type = Image::Type::Sliced;
  }
  return image;
}

void SetPadding(LayoutGroup& group, Insets padding) {
  // The group lists right before top, unlike the insets the layouts write, so the fields are
  // copied by name rather than in sequence.
  group.padding = {padding.left, padding.right, padding.top, padding.bottom};
}

}  // namespace

// A missing picture is logged and yields null, which the callers here assign as it is, so the rest
// of the scene is still built.
SpritePtr LoadSprite(std::string_view resourceName, SpriteBorder border) {
  auto texture = Resources::LoadTexture(resourceName);
  if (!texture) {
    Log::Error("The scene's picture " + std::string(resourceName) + " is missing");
    return nullptr;
  }
  auto sprite = Sprite::Create(
      texture, {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())},
      {0.5f, 0.5f}, 100, border);
  sprite->name = std::string(resourceName);
  return sprite;
}

void MirrorForRightToLeft(std::initializer_list<GameObject*> objects) {
  // Null entries are skipped. Every call adds a new mirror without looking for an existing one, so
  // pass an object only once.
  for (GameObject* object : objects)
    if (object) object->AddComponent<RightToLeftMirror>()->mirrorPlacement = true;
}

GameObject* RootCanvas(const std::string& name) {
  GameObject* canvas = GameObject::Create(name);
  canvas->AddComponent<Velorin::Canvas>();
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  scaler->referenceResolution = theme.referenceResolution;
  // Halfway between following the width and following the height, so neither alone decides the
  // scale.
  scaler->matchWidthOrHeight = 0.5f;
  canvas->AddComponent<EventSystem>();
  return canvas;
}

GameObject* Group(GameObject* parent, const std::string& name, Place at) {
  GameObject* object = GameObject::Create(name, parent);
  Apply(*object->rectTransform(), at);
  return object;
}

namespace {
// What plain and rich labels share: the style, the text, and shrinking rather than clipping.
template <class T>
T* MakeLabel(GameObject* parent, const std::string& name, const LabelOptions& options) {
  auto* label = Group(parent, name, options.at)->AddComponent<T>();
  Style(*label, options.style);
  label->text = options.text;
  if (options.bestFit) {
    label->resizeTextForBestFit = true;
    // The style's size is the upper limit, so best fit only ever shrinks: with a size of 48 and a
    // minimum of 28 the text ends up between the two. Without best fit, minSize has no effect.
    label->resizeTextMaxSize = options.style.size;
    label->resizeTextMinSize = options.minSize;
  }
  return label;
}
}  // namespace

Text* Label(GameObject* parent, const std::string& name, const LabelOptions& options) {
  Text* label = MakeLabel<Text>(parent, name, options);
  // Lets taps pass to what lies beneath, such as the face of a button. RichLabel leaves this out
  // because its links need the pointer.
  label->raycastTarget = false;
  return label;
}

RichText* RichLabel(GameObject* parent, const std::string& name, const LabelOptions& options) {
  return MakeLabel<RichText>(parent, name, options);
}

Image* Panel(GameObject* parent, const std::string& name, const PanelOptions& options) {
  Image* image = Face(Group(parent, name, options.at), options.style);
  image->raycastTarget = options.blocksPointer;
  return image;
}

Image* Picture(GameObject* parent, const std::string& name, const PictureOptions& options) {
  auto* image = Group(parent, name, options.at)->AddComponent<Image>();
  image->color = options.color;
  image->preserveAspect = options.preserveAspect;
  // Pictures are decoration by default. A caller that uses one as a button's face turns this back
  // on, as the home screen's login button does.
  image->raycastTarget = false;
  if (!options.sprite.empty()) image->sprite = LoadSprite(options.sprite);
  return image;
}

// The component types are written with Velorin:: because, inside Build, the functions of the same
// name hide them.
Velorin::Button* Button(GameObject* parent, const std::string& name, const ButtonOptions& options) {
  GameObject* object = Group(parent, name, options.at);
  Image* face = Face(object, options.style.face);
  auto* button = object->AddComponent<Velorin::Button>();
  button->targetGraphic = face;
  // The style gives the pressed colour itself, but the button multiplies its face by this value,
  // so it has to be converted to a factor.
  button->colors.pressedColor = TintBetween(options.style.face.color, options.style.pressed);
  if (!options.label.empty())
    Label(object, "Label",
          {.at = Fill({theme.spacing.medium, 0, theme.spacing.medium, 0}),
           .style = options.style.label,
           .text = options.label,
           .bestFit = true});
  return button;
}

Text* LabelOf(const Velorin::Button* button) {
  // Finds the label by the name that Button gives it; the two must stay the same. A null button
  // gives null.
  GameObject* label = button ? button->gameObject()->Find("Label") : nullptr;
  return label ? label->GetComponent<Text>() : nullptr;
}

Velorin::Toggle* Toggle(GameObject* parent, const std::string& name, const ToggleOptions& options) {
  GameObject* object = Group(parent, name, options.at);
  const bool ticked = !options.checkIcon.empty();
  // A ticked box is an accent box whose tick comes and goes; otherwise the accent comes and goes.
  Image* face = Face(object, {"ui/button", ticked ? theme.colors.accent : theme.colors.unselected});
  // With a check icon the mark is a picture inset within the box; without one it is an accent
  // panel that covers the whole face.
  Image* check =
      ticked ? Picture(object, "Checkmark",
                       {.at = Fill(Uniform(theme.spacing.small)),
                        .sprite = options.checkIcon,
                        .color = theme.colors.surface})
             : Panel(object, "Checkmark", {.at = Fill(), .style = {"ui/button", theme.colors.accent}});
  // Needed for the panel case, since Panel blocks the pointer by default and Picture does not.
  // Taps then land on the face below.
  check->raycastTarget = false;
  if (!options.label.empty())
    Label(object, "Label",
          {.at = Fill(), .style = {theme.fontSizes.body, theme.colors.surface}, .text = options.label});
  auto* toggle = object->AddComponent<Velorin::Toggle>();
  toggle->targetGraphic = face;
  toggle->graphic = check;
  // Sets the starting state without raising a change event, after the face and the checkmark are
  // wired.
  toggle->SetIsOnWithoutNotify(options.isOn);
  if (ticked) {
    // The tick alone is too little: an off box is grey, as an unselected answer.
    auto* look = object->AddComponent<ToggleFace>();
    look->toggle = toggle;
    look->face = face;
    look->onColor = theme.colors.accent;
    look->offColor = theme.colors.unselected;
  }
  return toggle;
}

namespace {
template <class Stack>
Stack* MakeStack(GameObject* parent, const std::string& name, const StackOptions& options) {
  auto* stack = Group(parent, name, options.at)->AddComponent<Stack>();
  stack->spacing = options.spacing;
  SetPadding(*stack, options.padding);
  stack->childAlignment = options.childAlignment;
  // Both directions start off; Column and Row each turn on only the one across their stacking
  // direction. Along it the children then get no share of the spare room.
  stack->childForceExpandWidth = false;
  stack->childForceExpandHeight = false;
  return stack;
}
}  // namespace

VerticalLayoutGroup* Column(GameObject* parent, const std::string& name, const StackOptions& options) {
  auto* column = MakeStack<VerticalLayoutGroup>(parent, name, options);
  column->childForceExpandWidth = true;
  return column;
}

HorizontalLayoutGroup* Row(GameObject* parent, const std::string& name, const StackOptions& options) {
  auto* row = MakeStack<HorizontalLayoutGroup>(parent, name, options);
  row->childForceExpandHeight = true;
  return row;
}

GridLayout* Grid(GameObject* parent, const std::string& name, const GridOptions& options) {
  auto* grid = Group(parent, name, options.at)->AddComponent<GridLayout>();
  grid->columns = options.columns;
  grid->cellSize = options.cellSize;
  grid->spacing = options.spacing;
  return grid;
}

ScrollRect* ScrollList(GameObject* parent, const std::string& name, const ScrollListOptions& options) {
  GameObject* view = Group(parent, name, options.at);
  view->AddComponent<RectMask2D>();
  // The view catches drags on the gaps between rows too.
  auto* catcher = view->AddComponent<Image>();
  catcher->color = Color::Clear();
  // The content starts at the top with no height of its own; the fitter below supplies it.
  auto* content =
      Column(view, "Content", {.at = Top(0), .spacing = options.spacing, .padding = options.padding});
  auto* fitter = content->gameObject()->AddComponent<ContentSizeFitter>();
  // Makes the content as tall as its rows ask for, which gives the list its scrolling range. Three
  // rows of 100 with a spacing of 20 and a bottom padding of 40 make 380, so a view of 300 scrolls
  // by 80.
  fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->content = content->rectTransform();
  scroll->viewport = view->rectTransform();
  scroll->horizontal = false;
  // Stops at the ends of the list instead of letting it be pulled past them.
  scroll->movementType = ScrollRect::MovementType::Clamped;
  return scroll;
}

Velorin::InputField* InputField(GameObject* parent, const std::string& name,
                                const InputFieldOptions& options) {
  GameObject* object = Group(parent, name, options.at);
  Image* face = Face(object, theme.card);
  // Shared by the typed text and the placeholder, so that both start at the same spot.
  const Place inside = Fill({theme.spacing.medium, 0, theme.spacing.medium, 0});
  TextStyle style = options.style;
  // Replaces whatever alignment the caller's style carries; the hint copies this style and differs
  // only in colour.
  style.alignment = TextAnchor::MiddleLeft;
  // A one-line field keeps its text and its placeholder on one line, shrinking them rather than
  // wrapping onto a second line the field has no room for.
  Text* typed = Label(object, "Text", {.at = inside, .style = style, .bestFit = true});
  TextStyle hint = style;
  hint.color = theme.colors.unselected;
  Text* placeholder = Label(object, "Placeholder",
                            {.at = inside, .style = hint, .text = options.placeholder, .bestFit = true});
  for (Text* label : {typed, placeholder}) label->horizontalOverflow = HorizontalWrapMode::Overflow;
  auto* field = object->AddComponent<Velorin::InputField>();
  field->targetGraphic = face;
  field->textComponent = typed;
  field->placeholder = placeholder;
  return field;
}

}  // namespace Velorin::Build
