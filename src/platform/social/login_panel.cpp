#include "platform/social/login_panel.h"

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/screen_capture.h"
#include "platform/resources/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace Velorin {

namespace {

// A child placed by its anchors, its pivot, its offset from the anchors and its size.
GameObject* Place(GameObject* parent, const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                  Vector2 position, Vector2 size) {
  GameObject* object = GameObject::Create(name, parent);
  RectTransform& rt = *object->rectTransform();
  rt.anchorMin = anchorMin;
  rt.anchorMax = anchorMax;
  rt.pivot = pivot;
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  return object;
}

// The game's nine-sliced rounded shapes (ui/panel, ui/button), tinted; a plain rectangle when the
// picture is missing.
void Rounded(Image* image, const char* resource, Color color, float radius) {
  image->color = color;
  auto texture = Resources::LoadTexture(resource);
  if (!texture) return;
  image->sprite = Sprite::Create(
      texture, {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())},
      {0.5f, 0.5f}, 100, {radius, radius, radius, radius});
  image->type = Image::Type::Sliced;
}

Text* Label(GameObject* object, const std::string& text, Color ink, int size, FontStyle style, int minSize) {
  auto* label = object->AddComponent<Text>();
  label->text = text;
  // Both texts come from the provider; markup in them is shown as it is.
  label->supportRichText = false;
  label->color = ink;
  label->fontSize = size;
  label->fontStyle = style;
  label->alignment = TextAnchor::MiddleCenter;
  label->resizeTextForBestFit = true;
  label->resizeTextMaxSize = size;
  label->resizeTextMinSize = minSize;
  label->raycastTarget = false;
  return label;
}

}  // namespace

LoginPanel* LoginPanel::Show(const std::string& code, const std::string& address,
                             std::function<void()> onClose) {
  const LoginPanelLook& l = look;
  GameObject* root = GameObject::Create(kName);
  root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->referenceResolution = l.reference;
  scaler->matchWidthOrHeight = 0.5f;
  // The frontend fits the scenes' canvases when the screen changes; one made between those times
  // takes the screen's size now. Without a screen (plain engine tests) it
  // keeps the reference size.
  if (ScreenCapture* capture = ScreenCapture::Current()) {
    const Size screen = capture->outputSize();
    if (screen.width > 0 && screen.height > 0)
      scaler->Apply(static_cast<float>(screen.width), static_cast<float>(screen.height));
  }
  GameObject::DontDestroyOnLoad(root);

  // The dim covers the screen and catches every tap, so nothing below reacts while the panel is up.
  GameObject* dim = GameObject::Create("Dim", root);
  dim->rectTransform()->Stretch();
  dim->AddComponent<Image>()->color = l.dim;

  // The card spans the width less the margins, so it fits narrow and tall screens alike.
  GameObject* card =
      Place(dim, "Card", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-2 * l.margin, l.cardHeight});
  Rounded(card->AddComponent<Image>(), "ui/panel", l.surface, l.cornerRadius);

  auto* panel = root->AddComponent<LoginPanel>();
  panel->onClose = std::move(onClose);
  panel->instructionLabel = Label(Place(card, "Instruction", {0, 1}, {1, 1}, {0.5f, 0.5f}, {0, -110},
                                        {-2 * (l.margin + l.closeSize), 140}),
                                  instruction.get(), l.ink, l.instructionSize, FontStyle::Normal, 24);
  panel->userCode =
      Label(Place(card, "UserCode", {0, 1}, {1, 1}, {0.5f, 0.5f}, {0, -280}, {-2 * l.margin, 200}), code,
            l.ink, l.codeSize, FontStyle::Bold, 48);
  panel->verificationAddress =
      Label(Place(card, "VerificationAddress", {0, 1}, {1, 1}, {0.5f, 0.5f}, {0, -470}, {-2 * l.margin, 140}),
            address, l.ink, l.addressSize, FontStyle::Normal, 20);

  GameObject* close = Place(card, "Close", {1, 1}, {1, 1}, {1, 1}, {-l.margin / 2, -l.margin / 2},
                            {l.closeSize, l.closeSize});
  auto* face = close->AddComponent<Image>();
  Rounded(face, "ui/button", l.raised, l.cornerRadius);
  panel->closeButton = close->AddComponent<Button>();
  panel->closeButton->targetGraphic = face;
  GameObject* cross = GameObject::Create("Label", close);
  cross->rectTransform()->Stretch();
  // A multiplication sign: a cross drawn by the font, not a word.
  Label(cross, "\xC3\x97", l.ink, l.crossSize, FontStyle::Normal, 24);

  Handle<LoginPanel> self(panel);
  panel->closeButton->onClick.AddListener([self] {
    if (!self) return;
    // Taken first, so a listener that closes the panel again finds nothing to run.
    std::function<void()> done = std::move(self->onClose);
    self->onClose = nullptr;
    self->Close();
    if (done) done();
  });
  if (Shown.HasListeners()) Shown.Raise(panel);
  return panel;
}

void LoginPanel::Close() {
  if (closing_) return;
  closing_ = true;
  GameObject::Destroy(gameObject());
}

void LoginPanel::VisitReferences(ReferenceMap& map) {
  map(instructionLabel);
  map(userCode);
  map(verificationAddress);
  map(closeButton);
}

}  // namespace Velorin
