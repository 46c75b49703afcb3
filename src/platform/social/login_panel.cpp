#include "platform/social/login_panel.h"

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/render/renderer.h"
#include "platform/resources/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace Velorin {

namespace {

// The game's look (navy on white, rounded cards, the dim of a popup) in the platform's own
// words: platform/ cannot reach the scenes' theme. Sizes are at the 1080×1920 reference.
constexpr Color kDim = Color::FromHex(0x000000, 0.55f);
constexpr Color kSurface = Color::FromHex(0xFFFFFF);
constexpr Color kRaised = Color::FromHex(0xF2F5F7);
constexpr Color kInk = Color::FromHex(0x17324D);
constexpr Vector2 kReference{1080, 1920};
constexpr float kMargin = 48;
constexpr float kCardHeight = 600;
constexpr float kCornerRadius = 32;
constexpr float kCloseSize = 112;
constexpr int kCodeSize = 120;
constexpr int kAddressSize = 40;
constexpr int kInstructionSize = 40;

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
void Rounded(Image* image, const char* resource, Color color) {
  image->color = color;
  auto texture = Resources::LoadTexture(resource);
  if (!texture) return;
  image->sprite = Sprite::Create(
      texture, {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())},
      {0.5f, 0.5f}, 100, {kCornerRadius, kCornerRadius, kCornerRadius, kCornerRadius});
  image->type = Image::Type::Sliced;
}

Text* Label(GameObject* object, const std::string& text, int size, FontStyle style, int minSize) {
  auto* label = object->AddComponent<Text>();
  label->text = text;
  // Both texts come from the provider; markup in them is shown as it is.
  label->supportRichText = false;
  label->color = kInk;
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
  GameObject* root = GameObject::Create(kName);
  root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->referenceResolution = kReference;
  scaler->matchWidthOrHeight = 0.5f;
  // The frontend fits the scenes' canvases when the screen changes; one made between those times
  // takes the screen's size from the renderer now. Without a renderer (plain engine tests) it
  // keeps the reference size.
  if (Renderer* renderer = Renderer::Current()) {
    const Size screen = renderer->outputSize();
    if (screen.width > 0 && screen.height > 0)
      scaler->Apply(static_cast<float>(screen.width), static_cast<float>(screen.height));
  }
  GameObject::DontDestroyOnLoad(root);

  // The dim covers the screen and catches every tap, so nothing below reacts while the panel is up.
  GameObject* dim = GameObject::Create("Dim", root);
  dim->rectTransform()->Stretch();
  dim->AddComponent<Image>()->color = kDim;

  // The card spans the width less the margins, so it fits narrow and tall screens alike.
  GameObject* card =
      Place(dim, "Card", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-2 * kMargin, kCardHeight});
  Rounded(card->AddComponent<Image>(), "ui/panel", kSurface);

  auto* panel = root->AddComponent<LoginPanel>();
  panel->onClose = std::move(onClose);
  panel->instructionLabel = Label(
      Place(card, "Instruction", {0, 1}, {1, 1}, {0.5f, 0.5f}, {0, -110}, {-2 * (kMargin + kCloseSize), 140}),
      instruction.get(), kInstructionSize, FontStyle::Normal, 24);
  panel->userCode =
      Label(Place(card, "UserCode", {0, 1}, {1, 1}, {0.5f, 0.5f}, {0, -280}, {-2 * kMargin, 200}), code,
            kCodeSize, FontStyle::Bold, 48);
  panel->verificationAddress =
      Label(Place(card, "VerificationAddress", {0, 1}, {1, 1}, {0.5f, 0.5f}, {0, -470}, {-2 * kMargin, 140}),
            address, kAddressSize, FontStyle::Normal, 20);

  GameObject* close =
      Place(card, "Close", {1, 1}, {1, 1}, {1, 1}, {-kMargin / 2, -kMargin / 2}, {kCloseSize, kCloseSize});
  auto* face = close->AddComponent<Image>();
  Rounded(face, "ui/button", kRaised);
  panel->closeButton = close->AddComponent<Button>();
  panel->closeButton->targetGraphic = face;
  GameObject* cross = GameObject::Create("Label", close);
  cross->rectTransform()->Stretch();
  // A multiplication sign: a cross drawn by the font, not a word.
  Label(cross, "\xC3\x97", 72, FontStyle::Normal, 24);

  Handle<LoginPanel> self(panel);
  panel->closeButton->onClick.AddListener([self] {
    if (!self) return;
    // Taken first, so a listener that closes the panel again finds nothing to run.
    std::function<void()> done = std::move(self->onClose);
    self->onClose = nullptr;
    self->Close();
    if (done) done();
  });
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
