#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/ratio_fitter.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "scenes/builders.h"
#include "scenes/layouts.h"
#include "screens/aspect_ratio_maintainer.h"
#include "screens/screen_search.h"
#include "screens/search_display.h"
#include "screens/search_entry.h"

namespace Velorin {

namespace {

const float kBarSide = theme.margin + theme.menuIconSize + theme.spacing.medium;
const float kFieldTop = theme.topBarHeight;
const float kListTop = kFieldTop + theme.listRowHeight + theme.spacing.medium;

// The template of one result row: a white row with the label at the leading edge and a chevron
// at the trailing one. It stays hidden; the screen places copies of it in the list.
GameObject* EntryTemplate(GameObject* parent) {
  // The name (two lines at most) over the picture's region and view in small type, so that rows
  // of one name differ: a list row with a line of small type added.
  const float regionHeight = theme.fontSizes.small + theme.spacing.small;
  const float rowHeight = theme.listRowHeight + regionHeight;
  Button* button = Build::Button(parent, "SearchEntry", {.at = Top(rowHeight), .style = theme.listRow});
  GameObject* row = button->gameObject();
  row->AddComponent<LayoutElement>()->preferredHeight = rowHeight;
  const float side = theme.spacing.medium;
  const float trailing = side + theme.searchChevronSize + side;
  RichText* label =
      Build::RichLabel(row, "Label",
                       {.at = Fill({side, theme.spacing.small, trailing, regionHeight + theme.spacing.small}),
                        .style = theme.listRow.label,
                        .bestFit = true});
  label->raycastTarget = false;
  Text* region = Build::Label(row, "Region",
                              {.at = Bottom(regionHeight, {side, 0, trailing, theme.spacing.small}),
                               .style = {theme.fontSizes.small, theme.colors.textOnSurface, FontStyle::Normal,
                                         TextAnchor::MiddleLeft},
                               .bestFit = true,
                               .minSize = theme.fontSizes.credit});
  region->raycastTarget = false;
  Image* chevron = Build::Picture(row, "Chevron",
                                  {.at = Right(theme.searchChevronSize, {0, 0, side, 0}),
                                   .sprite = "ui/chevron",
                                   .color = theme.colors.textOnSurface});
  chevron->raycastTarget = false;
  Build::MirrorForRightToLeft({label->gameObject(), region->gameObject(), chevron->gameObject()});
  auto* entry = row->AddComponent<SearchEntry>();
  button->onClick.AddPersistentListener(entry, &SearchEntry::OnButtonSelected);
  row->SetActive(false);
  return row;
}

// A control that is only its icon.
Button* IconButton(GameObject* parent, const std::string& name, Place at, std::string_view icon) {
  Button* button = Build::Button(parent, name, {.at = at, .style = theme.iconButton});
  Build::Picture(button->gameObject(), "Icon", {.at = Fill(Uniform(theme.spacing.small)), .sprite = icon})
      ->raycastTarget = false;
  return button;
}

// The preview over the list: the picture (kept at its own proportions, so that the pin's
// fractions land on the structure) with the pin and the explore markers, the structure's name
// under it, the arrows at the sides and the close control at the top.
SearchDisplay* Preview(GameObject* screen) {
  Image* panel =
      Build::Panel(screen, "SearchDisplay", {.at = Fill({0, kFieldTop, 0, 0}), .style = theme.backdrop});
  GameObject* preview = panel->gameObject();
  auto* display = preview->AddComponent<SearchDisplay>();

  Button* close =
      IconButton(preview, "CloseDisplay",
                 TopRight({theme.minTouchTarget, theme.minTouchTarget}, {theme.margin, 0}), "ui/close");
  close->onClick.AddPersistentListener(preview, [](GameObject* p) { p->SetActive(false); });
  Build::MirrorForRightToLeft({close->gameObject()});

  const float arrow = theme.minTouchTarget;
  const float top = theme.minTouchTarget + theme.spacing.medium;
  const float nameHeight = theme.searchNameHeight;
  GameObject* frame =
      Build::Group(preview, "Frame",
                   Fill({theme.margin, top, theme.margin, theme.margin + nameHeight + theme.spacing.medium}));
  Image* picture = Build::Picture(frame, "Display", {.preserveAspect = false});
  auto* fitter = picture->gameObject()->AddComponent<AspectRatioFitter>();
  fitter->aspectMode = AspectRatioFitter::AspectMode::FitInParent;
  auto* keeper = picture->gameObject()->AddComponent<AspectRatioMaintainer>();
  keeper->fitter = fitter;
  keeper->image = picture;
  display->Display = picture;
  // A text question's paragraph stands in the frame in place of a picture.
  display->questionText = Build::Label(frame, "questionText", {.style = theme.body, .bestFit = true});
  display->questionText->gameObject()->SetActive(false);

  Image* pin = Build::Picture(picture->gameObject(), "pin",
                              {.at = Centre({theme.searchPinSize, theme.searchPinSize}), .sprite = "ui/pin"});
  pin->raycastTarget = false;
  display->pin = pin;

  Button* marker =
      Build::Button(preview, "ExploreMarker",
                    {.at = Centre({theme.minTouchTarget, theme.minTouchTarget}), .style = theme.iconButton});
  // The chosen marker wears a white ring under its dot.
  Build::Panel(marker->gameObject(), "Chosen",
               {.at = Centre({theme.searchMarkerRingSize, theme.searchMarkerRingSize}),
                .style = {"ui/button", theme.colors.surface},
                .blocksPointer = false})
      ->gameObject()
      ->SetActive(false);
  // A round dot: the rounded panel at no more than twice its corner is a circle.
  Build::Panel(marker->gameObject(), "Dot",
               {.at = Centre({theme.searchMarkerSize, theme.searchMarkerSize}),
                .style = {"ui/button", theme.colors.accent},
                .blocksPointer = false});
  marker->gameObject()->SetActive(false);
  display->markerTemplate = marker->gameObject();

  GameObject* bottom =
      Build::Group(preview, "NameBar", Bottom(nameHeight, {theme.margin, 0, theme.margin, theme.margin}));
  Button* prev = IconButton(bottom, "Prev", Left(arrow), "ui/arrow_left");
  Button* next = IconButton(bottom, "Next", Right(arrow), "ui/arrow_right");
  prev->onClick.AddPersistentListener(display, &SearchDisplay::Prev);
  next->onClick.AddPersistentListener(display, &SearchDisplay::Next);
  TextStyle nameStyle = theme.heading;
  display->displayTxt =
      Build::RichLabel(bottom, "displayTxt",
                       {.at = Fill({arrow + theme.spacing.medium, 0, arrow + theme.spacing.medium, 0}),
                        .style = nameStyle,
                        .bestFit = true});
  display->displayTxt->raycastTarget = false;

  preview->SetActive(false);
  return display;
}

}  // namespace

// The search screen: the title, the field under it, the scrolling list of results, and the
// preview that covers the list when a result is chosen.
Screen_Search* BuildSearchLayout(GameObject* canvas) {
  auto* search = Build::ScreenObject<Screen_Search>(canvas, "Search");
  GameObject* screen = search->gameObject();
  search->navigationColor = theme.colors.accent;
  search->searchTop = Build::Label(
      screen, "searchTop",
      {.at = Top(theme.topBarHeight, {kBarSide, 0, kBarSide, 0}), .style = theme.title, .bestFit = true});

  InputField* field = Build::InputField(
      screen, "SearchString", {.at = Top(theme.listRowHeight, {theme.margin, kFieldTop, theme.margin, 0})});
  field->onValueChanged.AddPersistentListener(search,
                                              [](Screen_Search* s, const std::string&) { s->Search(); });
  search->SearchString = field;
  search->searchFieldEmpty = dynamic_cast<Text*>(field->placeholder.get());
  Build::MirrorForRightToLeft(
      {field->textComponent.get()->gameObject(), search->searchFieldEmpty->gameObject()});

  ScrollRect* list = Build::ScrollList(screen, "Results",
                                       {.at = Fill({theme.margin, kListTop, theme.margin, 0}),
                                        .spacing = theme.spacing.small,
                                        .padding = {0, 0, 0, theme.margin}});
  search->Content = list->content->gameObject();
  Text* none = Build::Label(screen, "searchNoResults",
                            {.at = Top(theme.listRowHeight, {theme.margin, kListTop, theme.margin, 0}),
                             .style = theme.secondary,
                             .bestFit = true});
  none->raycastTarget = false;
  none->gameObject()->SetActive(false);
  search->searchNoResults = none;
  search->EntryObject = EntryTemplate(screen);
  search->SearchDisplay = Preview(screen)->gameObject();
  return search;
}

}  // namespace Velorin
