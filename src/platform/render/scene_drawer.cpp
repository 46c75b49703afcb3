#include "platform/render/scene_drawer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/resources/resources.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text.h"

namespace Velorin {
namespace {

// The screen rectangle around a local rectangle of `rt`.
Rect ToWorld(const RectTransform& rt, Rect local) {
  Affine2 m = rt.LocalToWorld();
  Vector2 corners[4] = {m.Apply({local.xMin(), local.yMin()}), m.Apply({local.xMin(), local.yMax()}),
                        m.Apply({local.xMax(), local.yMax()}), m.Apply({local.xMax(), local.yMin()})};
  float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
  for (const auto& c : corners) {
    x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// The sprite's rectangle in the texture's rows-from-the-top pixels.
Rect SourceRect(const Sprite& sprite) {
  float h = static_cast<float>(sprite.texture->height());
  return {sprite.rect.x, h - sprite.rect.yMax(), sprite.rect.width, sprite.rect.height};
}

Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// Maps points of the unit square [0,1]² over `dest` and `source` (texture pixels, rows from the
// top) as one textured shape.
struct QuadMap {
  Rect dest;
  Rect source;
  float texW = 1, texH = 1;

  Vertex At(float fx, float fy) const {
    return {{dest.x + fx * dest.width, dest.y + fy * dest.height},
            {(source.x + fx * source.width) / texW, (source.y + (1 - fy) * source.height) / texH}};
  }
  void Quad(std::vector<Vertex>& out, float x0, float y0, float x1, float y1) const {
    Vertex a = At(x0, y0), b = At(x1, y0), c = At(x1, y1), d = At(x0, y1);
    out.insert(out.end(), {a, b, c, a, c, d});
  }
};

}  // namespace

SceneDrawer::SceneDrawer(Renderer& renderer, TextRenderer& text) : renderer_(renderer), text_(text) {
  Text::SetMeasurer([this](const Text& label, std::string_view plain, int size, float wrapWidth) {
    TextRequest request;
    request.font = FontFor(label);
    request.spans.resize(1);
    request.spans[0].text = plain;
    request.fontSize = static_cast<float>(size);
    request.bold = label.fontStyle == FontStyle::Bold || label.fontStyle == FontStyle::BoldItalic;
    request.italic = label.fontStyle == FontStyle::Italic || label.fontStyle == FontStyle::BoldItalic;
    request.lineSpacing = label.lineSpacing;
    request.wrap = wrapWidth > 0;
    request.width = wrapWidth;
    return text_.Measure(request);
  });
}

SceneDrawer::~SceneDrawer() { Text::SetMeasurer({}); }

std::shared_ptr<FontAsset> SceneDrawer::defaultFont() {
  if (!defaultFont_ && !defaultFontTried_) {
    defaultFontTried_ = true;
    defaultFont_ = Resources::LoadFont(kDefaultFontName);
    if (!defaultFont_)
      Log::Error(std::string("the default font ") + kDefaultFontName + " is missing; labels stay empty");
  }
  return defaultFont_;
}

std::shared_ptr<FontAsset> SceneDrawer::FontFor(const Text& label) {
  if (label.font) return label.font;
  if (label.fontName.empty()) return defaultFont();
  auto it = namedFonts_.find(label.fontName);
  if (it == namedFonts_.end()) {
    auto font = Resources::LoadFont(label.fontName);
    if (!font) font = Resources::LoadFont("fonts/" + label.fontName);
    if (!font) Log::Warning("font " + label.fontName + " not found; using the default font");
    it = namedFonts_.emplace(label.fontName, std::move(font)).first;
  }
  return it->second ? it->second : defaultFont();
}

void SceneDrawer::Draw(const World& world) {
  drawn_ = 0;
  for (GameObject* root : Canvas::RootsInDrawOrder(world)) Walk(*root, CanvasGroupState{}, nullptr);
  UseClip(nullptr);
  text_.NextFrame();
}

void SceneDrawer::UseClip(const Rect* clip) {
  if (!clip) {
    if (clipPushed_) renderer_.PopClip();
    clipPushed_ = false;
    return;
  }
  if (clipPushed_ && clip_ == *clip) return;
  if (clipPushed_) renderer_.PopClip();
  renderer_.PushClip(*clip);
  clip_ = *clip;
  clipPushed_ = true;
}

void SceneDrawer::Walk(const GameObject& object, CanvasGroupState groups, const Rect* mask) {
  if (!object.activeSelf()) return;
  groups = CanvasGroup::Apply(groups, object);

  Rect ownMask;
  if (auto* rm = object.GetComponent<RectMask2D>(); rm && rm->isClipping() && object.rectTransform()) {
    Rect r = object.rectTransform()->worldRect();
    ownMask = mask ? Intersect(*mask, r) : r;
    mask = &ownMask;
  }

  if (groups.alpha > 0) {
    for (Graphic* g : object.GetComponents<Graphic>()) {
      if (!g->enabled) continue;
      UseClip(g->maskable ? mask : nullptr);
      if (auto* image = dynamic_cast<const Image*>(g))
        DrawImage(*image, groups.alpha);
      else if (auto* raw = dynamic_cast<const RawImage*>(g))
        DrawRawImage(*raw, groups.alpha);
      else if (auto* label = dynamic_cast<const Text*>(g))
        DrawText(*label, groups.alpha);
    }
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) Walk(*object.GetChild(i), groups, mask);
  // The caret goes over the field's text, which is one of its children.
  if (groups.alpha > 0)
    if (auto* field = object.GetComponent<InputField>(); field && field->isFocused()) {
      UseClip(mask);
      DrawCaret(*field, groups.alpha);
    }
}

// A blinking bar after the character the caret follows, on the text's line.
// FIXME: fields of several lines put the caret on the first line.
void SceneDrawer::DrawCaret(const InputField& field, float alpha) {
  const Text* label = field.textComponent.get();
  if (!label || !label->isActiveAndEnabled() || !label->rectTransform()) return;
  if (std::fmod(Time::unscaledTime(), 2 * kCaretBlink) >= kCaretBlink) return;
  const RectTransform* rt = label->rectTransform();
  Rect world = rt->worldRect();
  float px = std::abs(rt->lossyScale().y);
  if (px <= 0) return;

  TextRequest r;
  r.font = FontFor(*label);
  r.fontSize = static_cast<float>(label->ResolvedFontSize()) * px;
  r.wrap = false;
  r.spans.resize(1);
  auto widthOf = [&](std::string_view text) {
    r.spans[0].text = std::string(text);
    return text_.Measure(r).x;
  };
  const std::string& text = field.text();
  float before = widthOf(std::string_view(text).substr(0, field.caretPosition()));
  float whole = widthOf(text);
  r.spans[0].text = "Ag";
  float lineHeight = text_.Measure(r).y;
  if (lineHeight <= 0) lineHeight = r.fontSize * 1.2f;

  float x = world.x + (world.width - whole) * HorizontalAlignment(label->alignment) + before;
  float top = world.yMax() - (world.height - lineHeight) * VerticalAlignmentFromTop(label->alignment);
  renderer_.FillRect({std::round(x), top - lineHeight, std::max(1.0f, std::round(2 * px)), lineHeight},
                     WithAlpha(label->drawColor(), alpha));
}

void SceneDrawer::DrawImage(const Image& image, float alpha) {
  const RectTransform* rt = image.rectTransform();
  if (!rt) return;
  Rect dest = ToWorld(*rt, image.drawRect());
  Color tint = WithAlpha(image.drawColor(), alpha);
  if (tint.a <= 0 || dest.width <= 0 || dest.height <= 0) return;
  ++drawn_;
  bool textured = image.sprite && image.sprite->texture;
  if (image.type == Image::Type::Filled) {
    DrawFilled(image, dest, tint);
  } else if (!textured) {
    renderer_.FillRect(dest, tint);
  } else if (image.type == Image::Type::Sliced && !image.sprite->border.empty()) {
    DrawSliced(image, dest, tint);
  } else {
    renderer_.DrawTexture(image.sprite->texture, SourceRect(*image.sprite), dest, tint);
  }
}

void SceneDrawer::DrawSliced(const Image& image, Rect dest, Color tint) {
  const Sprite& sprite = *image.sprite;
  const SpriteBorder& b = sprite.border;
  Rect s = SourceRect(sprite);
  // The border keeps its size on screen: texture pixels at the reference density, scaled with
  // the object, and shrunk together when the rectangle is smaller than both borders.
  Vector2 scale = image.rectTransform()->lossyScale();
  float k = 100 / sprite.pixelsPerUnit;
  float left = b.left * k * std::abs(scale.x), right = b.right * k * std::abs(scale.x);
  float bottom = b.bottom * k * std::abs(scale.y), top = b.top * k * std::abs(scale.y);
  if (left + right > dest.width) {
    float f = dest.width / (left + right);
    left *= f, right *= f;
  }
  if (bottom + top > dest.height) {
    float f = dest.height / (bottom + top);
    bottom *= f, top *= f;
  }
  const float sx[4] = {s.xMin(), s.xMin() + b.left, s.xMax() - b.right, s.xMax()};
  const float sy[4] = {s.yMin(), s.yMin() + b.top, s.yMax() - b.bottom, s.yMax()};  // rows down
  const float dx[4] = {dest.xMin(), dest.xMin() + left, dest.xMax() - right, dest.xMax()};
  const float dy[4] = {dest.yMax(), dest.yMax() - top, dest.yMin() + bottom, dest.yMin()};  // y up
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      if (row == 1 && col == 1 && !image.fillCenter) continue;
      Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
      Rect dst{dx[col], dy[row + 1], dx[col + 1] - dx[col], dy[row] - dy[row + 1]};
      if (src.width <= 0 || src.height <= 0 || dst.width <= 0 || dst.height <= 0) continue;
      renderer_.DrawTexture(sprite.texture, src, dst, tint);
    }
  }
}

void SceneDrawer::DrawFilled(const Image& image, Rect dest, Color tint) {
  float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
  if (amount <= 0) return;
  QuadMap map;
  map.dest = dest;
  TexturePtr texture;
  if (image.sprite && image.sprite->texture) {
    texture = image.sprite->texture;
    map.source = SourceRect(*image.sprite);
    map.texW = static_cast<float>(texture->width());
    map.texH = static_cast<float>(texture->height());
  } else {
    map.source = {0, 0, 1, 1};
  }
  vertices_.clear();
  switch (image.fillMethod) {
    case Image::FillMethod::Horizontal:
      if (image.fillOrigin == 1)
        map.Quad(vertices_, 1 - amount, 0, 1, 1);
      else
        map.Quad(vertices_, 0, 0, amount, 1);
      break;
    case Image::FillMethod::Vertical:
      if (image.fillOrigin == 1)
        map.Quad(vertices_, 0, 1 - amount, 1, 1);
      else
        map.Quad(vertices_, 0, 0, 1, amount);
      break;
    case Image::FillMethod::Radial360: {
      if (amount >= 1) {
        map.Quad(vertices_, 0, 0, 1, 1);
        break;
      }
      // A fan around the centre, in the unit square's own angles (so corners sit at 45°).
      constexpr float kPi = std::numbers::pi_v<float>;
      const float starts[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
      float start = starts[std::clamp(image.fillOrigin, 0, 3)];
      float dir = image.fillClockwise ? -1.0f : 1.0f;
      float sweep = amount * 2 * kPi;
      auto edge = [&](float angle) {
        float c = std::cos(angle), s = std::sin(angle);
        float m = std::max(std::abs(c), std::abs(s));
        return Vector2{0.5f + c / m / 2, 0.5f + s / m / 2};
      };
      std::vector<float> offsets = {0};
      for (int i = 0; i < 4; ++i) {
        float corner = kPi / 4 + static_cast<float>(i) * kPi / 2;
        float off = std::fmod(dir * (corner - start) + 4 * kPi, 2 * kPi);
        if (off > 0 && off < sweep) offsets.push_back(off);
      }
      std::sort(offsets.begin(), offsets.end());
      offsets.push_back(sweep);
      Vertex centre = map.At(0.5f, 0.5f);
      for (std::size_t i = 0; i + 1 < offsets.size(); ++i) {
        Vector2 a = edge(start + dir * offsets[i]), b = edge(start + dir * offsets[i + 1]);
        vertices_.insert(vertices_.end(), {centre, map.At(a.x, a.y), map.At(b.x, b.y)});
      }
      break;
    }
  }
  renderer_.DrawTriangles(texture, vertices_, tint);
}

void SceneDrawer::DrawRawImage(const RawImage& image, float alpha) {
  const RectTransform* rt = image.rectTransform();
  if (!rt) return;
  Rect dest = rt->worldRect();
  Color tint = WithAlpha(image.drawColor(), alpha);
  if (tint.a <= 0 || dest.width <= 0 || dest.height <= 0) return;
  ++drawn_;
  if (!image.texture) {
    renderer_.FillRect(dest, tint);
    return;
  }
  float w = static_cast<float>(image.texture->width()), h = static_cast<float>(image.texture->height());
  const Rect& uv = image.uvRect;
  Rect source{uv.x * w, (1 - uv.yMax()) * h, uv.width * w, uv.height * h};
  renderer_.DrawTexture(image.texture, source, dest, tint);
}

void SceneDrawer::DrawText(const Text& label, float alpha) {
  const RectTransform* rt = label.rectTransform();
  if (!rt) return;
  Color color = label.drawColor();
  if (color.a * alpha <= 0) return;
  Rect world = rt->worldRect();
  Vector2 scale = rt->lossyScale();
  float px = std::abs(scale.y);
  if (px <= 0 || scale.x == 0) return;

  TextRequest& r = scratch_;
  r.font = FontFor(label);
  const RichText* rich = label.supportRichText ? dynamic_cast<const RichText*>(&label) : nullptr;
  if (rich) {
    const auto& runs = rich->runs();
    r.spans.resize(runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
      const TextStyle& st = runs[i].style;
      TextSpan& span = r.spans[i];
      span.text = runs[i].text;
      span.bold = st.bold;
      span.italic = st.italic;
      span.underline = st.underline;
      span.color = st.color;
      span.size =
          st.size > 0 || st.sizeScale != 1 ? st.ResolvedSize(static_cast<float>(label.fontSize)) * px : 0;
    }
  } else if (label.supportRichText && label.text.find('<') != std::string::npos) {
    RichTextMarkup markup = ParseRichText(label.text);
    r.spans.resize(markup.runs.size());
    for (std::size_t i = 0; i < markup.runs.size(); ++i) {
      const TextStyle& st = markup.runs[i].style;
      r.spans[i] = {
          std::move(markup.runs[i].text),
          st.bold,
          st.italic,
          st.underline,
          st.color,
          st.size > 0 || st.sizeScale != 1 ? st.ResolvedSize(static_cast<float>(label.fontSize)) * px : 0};
    }
  } else {
    r.spans.resize(1);
    r.spans[0].text = label.text;
    r.spans[0].bold = r.spans[0].italic = r.spans[0].underline = false;
    r.spans[0].color.reset();
    r.spans[0].size = 0;
  }
  r.fontSize = static_cast<float>(label.fontSize) * px;
  r.bold = label.fontStyle == FontStyle::Bold || label.fontStyle == FontStyle::BoldItalic;
  r.italic = label.fontStyle == FontStyle::Italic || label.fontStyle == FontStyle::BoldItalic;
  r.lineSpacing = label.lineSpacing;
  float h = HorizontalAlignment(label.alignment), v = VerticalAlignmentFromTop(label.alignment);
  r.horizontal = h < 0.25f   ? HorizontalAlign::Left
                 : h < 0.75f ? HorizontalAlign::Center
                             : HorizontalAlign::Right;
  r.vertical = v < 0.25f ? VerticalAlign::Top : v < 0.75f ? VerticalAlign::Middle : VerticalAlign::Bottom;
  r.wrap = label.horizontalOverflow == HorizontalWrapMode::Wrap;
  r.truncate = label.verticalOverflow == VerticalWrapMode::Truncate;
  r.bestFit = label.resizeTextForBestFit;
  r.minSize = static_cast<float>(label.resizeTextMinSize) * px;
  r.maxSize = static_cast<float>(label.resizeTextMaxSize) * px;
  r.width = world.width;
  r.height = world.height;
  // The colour is part of the picture only when spans carry colours of their own; otherwise the
  // picture is white and tinted, so a colour tween does not redraw the label.
  bool coloured =
      std::any_of(r.spans.begin(), r.spans.end(), [](const TextSpan& s) { return s.color.has_value(); });
  r.color = coloured ? Color{color.r, color.g, color.b, 1} : Color::White();

  const TextPicture& picture = text_.Render(&label, r);

  if (rich && picture.spanRects.size() == rich->runs().size()) {
    // Back into the label's local coordinates, where the link hit test looks.
    Rect local = rt->rect();
    float sx = std::abs(scale.x), sy = px;
    auto* writable = const_cast<RichText*>(rich);
    for (std::size_t i = 0; i < picture.spanRects.size(); ++i) {
      std::vector<Rect> rects;
      rects.reserve(picture.spanRects[i].size());
      for (const Rect& p : picture.spanRects[i])
        rects.push_back({local.x + p.x / sx, local.yMax() - p.yMax() / sy, p.width / sx, p.height / sy});
      writable->SetRunRects(i, std::move(rects));
    }
  }

  if (!picture.texture) return;
  ++drawn_;
  float w = static_cast<float>(picture.texture->width());
  float th = static_cast<float>(picture.texture->height());
  // Whole pixels keep the glyphs sharp.
  float left = std::round(world.x + picture.offset.x);
  float top = std::round(world.yMax() - picture.offset.y);
  Color tint = picture.coloured ? Color{1, 1, 1, color.a * alpha} : WithAlpha(color, alpha);
  renderer_.DrawTexture(picture.texture, {}, {left, top - th, w, th}, tint);
}

}  // namespace Velorin
