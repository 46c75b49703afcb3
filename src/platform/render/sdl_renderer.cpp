#include "platform/render/sdl_renderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/engine/log.h"
#include "platform/render/sdl_handles.h"

namespace Velorin {
namespace {

void LogSdlError(const char* what) { Log::Error(std::string(what) + ": " + SDL_GetError()); }

Uint8 ToByte(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  return static_cast<Uint8>(std::lround(v * 255.0f));
}

struct CachedTexture {
  std::weak_ptr<Texture> owner;
  std::uint64_t version = 0;
  int width = 0, height = 0;
  SdlTexturePtr texture;
};

// A part of a texture scaled to a size in pixels, for the software renderer.
struct ScaledKey {
  const Texture* texture = nullptr;
  std::uint64_t version = 0;
  int x = 0, y = 0, w = 0, h = 0;  // the part
  int width = 0, height = 0;       // its size on screen
  bool operator==(const ScaledKey&) const = default;
};

struct ScaledKeyHash {
  std::size_t operator()(const ScaledKey& k) const {
    std::size_t h = std::hash<const void*>()(k.texture) ^ (std::hash<std::uint64_t>()(k.version) << 1);
    for (int v : {k.x, k.y, k.w, k.h, k.width, k.height}) h = h * 1000003u ^ std::hash<int>()(v);
    return h;
  }
};

struct ScaledCopy {
  std::weak_ptr<Texture> owner;
  SdlTexturePtr texture;
  // The in-memory renderer blends the copy itself, from these ARGB pixels.
  std::vector<Uint32> pixels;
  long lastUsed = 0;
  std::size_t bytes = 0;
};

// Pixels to blend over an ARGB8888 surface: `at(x, y)` gives one as ARGB.
struct ArgbSource {
  const Uint32* argb = nullptr;  // a scaled copy, rows of `width`
  const Rgba8* rgba = nullptr;   // or a texture's own pixels, rows of `width`
  int width = 0;
  int x = 0, y = 0;  // the first pixel used
};

inline Uint32 Argb(Uint32 argb) { return argb; }
inline Uint32 Argb(Rgba8 p) { return Uint32{p.a} << 24 | Uint32{p.r} << 16 | Uint32{p.g} << 8 | Uint32{p.b}; }

// The blend of one pixel, ARGB over ARGB, in integers: the source modulated by the tint, then
// "over" the destination. It needs no case for a clear or an opaque source: a clear one gives the
// destination back (keep = 255), an opaque one itself (keep = 0).
inline Uint32 BlendPixel(Uint32 s, Uint32 d, SDL_Color mod) {
  Uint32 a = (s >> 24) * mod.a / 255;
  Uint32 r = ((s >> 16) & 0xFF) * mod.r / 255, g = ((s >> 8) & 0xFF) * mod.g / 255,
         b = (s & 0xFF) * mod.b / 255;
  Uint32 keep = 255 - a;
  r = r * a / 255 + ((d >> 16) & 0xFF) * keep / 255;
  g = g * a / 255 + ((d >> 8) & 0xFF) * keep / 255;
  b = b * a / 255 + (d & 0xFF) * keep / 255;
  a = a + (d >> 24) * keep / 255;
  return a << 24 | r << 16 | g << 8 | b;
}

// Four pixels at a time in the compilers' portable vectors (GCC and Clang lower them to SSE2,
// NEON or WebAssembly's SIMD where there is one, to plain words elsewhere). Every product is at
// most 255 × 255, where (v + 1 + (v >> 8)) >> 8 is exactly v / 255, so the four give what
// BlendPixel gives, bit for bit.
using Lanes = Uint32 __attribute__((vector_size(16)));
constexpr int kLanes = 4;
inline Lanes Div255(Lanes v) { return (v + 1 + (v >> 8)) >> 8; }

// `RgbaBytes`: the source holds Rgba8, which a little-endian word reads as ABGR.
template <bool RgbaBytes>
inline void Blend4(Uint32* out, const void* in, SDL_Color mod) {
  const Uint32 mr = mod.r, mg = mod.g, mb = mod.b, ma = mod.a;
  Lanes s, d;
  std::memcpy(&s, in, sizeof s);
  std::memcpy(&d, out, sizeof d);
  Lanes sr = (s >> 16) & 0xFF, sb = s & 0xFF;
  if constexpr (RgbaBytes) {
    sr = s & 0xFF;
    sb = (s >> 16) & 0xFF;
  }
  const Lanes a = Div255((s >> 24) * ma);
  const Lanes keep = 255 - a;
  const Lanes r = Div255(Div255(sr * mr) * a) + Div255(((d >> 16) & 0xFF) * keep);
  const Lanes g = Div255(Div255(((s >> 8) & 0xFF) * mg) * a) + Div255(((d >> 8) & 0xFF) * keep);
  const Lanes b = Div255(Div255(sb * mb) * a) + Div255((d & 0xFF) * keep);
  const Lanes blended = (a + Div255((d >> 24) * keep)) << 24 | r << 16 | g << 8 | b;
  std::memcpy(out, &blended, sizeof blended);
}

// One row of the blend below, over source pixels of either layout. Four clear pixels leave the
// row as it is and, under a plain tint (opaque white), four opaque ones are copied: what the
// arithmetic would give them, at the cost of a test (text is mostly clear, pictures opaque).
template <class Pixel>
void BlendRow(Uint32* out, const Pixel* in, int count, SDL_Color mod) {
  int col = 0;
  if constexpr (std::endian::native == std::endian::little) {
    const bool plain = mod.r == 255 && mod.g == 255 && mod.b == 255 && mod.a == 255;
    for (; col + kLanes <= count; col += kLanes) {
      Uint32 words[kLanes];
      std::memcpy(words, in + col, sizeof words);  // the alpha is the top byte in either layout
      const Uint32 all = words[0] & words[1] & words[2] & words[3];
      const Uint32 any = words[0] | words[1] | words[2] | words[3];
      if ((any >> 24) == 0) continue;
      if (plain && (all >> 24) == 0xFF) {
        for (int i = 0; i < kLanes; ++i) out[col + i] = Argb(in[col + i]);
        continue;
      }
      Blend4<std::is_same_v<Pixel, Rgba8>>(out + col, in + col, mod);
    }
  }
  for (; col < count; ++col) out[col] = BlendPixel(Argb(in[col]), out[col], mod);
}

// SDL's own blend of a colour- and alpha-modulated texture over the target, written out: SDL's
// generic modulating blitter takes three times as long as this loop, and a fading picture (the
// splash) is drawn this way every frame.
void BlendOver(SDL_Surface& target, SDL_Rect to, const ArgbSource& source, SDL_Color mod) {
  for (int row = 0; row < to.h; ++row) {
    auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target.pixels) +
                                          static_cast<std::ptrdiff_t>(to.y + row) * target.pitch) +
                to.x;
    std::size_t first = static_cast<std::size_t>(source.y + row) * static_cast<std::size_t>(source.width) +
                        static_cast<std::size_t>(source.x);
    if (source.argb)
      BlendRow(out, source.argb + first, to.w, mod);
    else
      BlendRow(out, source.rgba + first, to.w, mod);
  }
}

}  // namespace

struct SdlRenderer::Impl {
  SdlSurfacePtr surface;  // the memory renderer's picture
  SDL_Window* window = nullptr;
  // Drawn in memory and shown through the window's own framebuffer: where the only OpenGL is a
  // software rasteriser, our blending into memory costs a fraction of driving it.
  bool windowSurface = false;
  // What changed since the window last showed the picture: all of it, or these areas.
  bool changedWhole = true;
  std::vector<SDL_Rect> changed;
  SdlRendererPtr renderer;
  SdlTexturePtr target;  // the window renderer's off-screen frame
#ifdef __EMSCRIPTEN__
  // In the browser the window's framebuffer keeps its picture from frame to frame (the page asks
  // WebGL to preserve it), so frames are drawn straight into it: binding an off-screen target
  // each frame has WebGL check the framebuffer, which waits for the GPU every frame.
  static constexpr bool kDrawsIntoWindow = true;
#else
  static constexpr bool kDrawsIntoWindow = false;
#endif
  Size targetSize;
  std::unordered_map<const Texture*, CachedTexture> cache;
  std::size_t uploads = 0;
  // SDL's software renderer scales a clipped copy from a rounded part of the texture, so its
  // pixels would depend on the clip. It draws scaled textures from copies scaled once, whole,
  // then blitted one to one, which any clip cuts without changing a pixel.
  bool software = false;
  std::unordered_map<ScaledKey, ScaledCopy, ScaledKeyHash> scaled;
  std::size_t scaledBytes = 0;
  long frame = 0;
  std::vector<Rect> clips;
  // A partial frame's area: every clip lies inside it.
  bool partial = false;
  Rect area;
  std::vector<SDL_Vertex> vertices;  // reused between draws
  bool clipEmpty = false;
  std::function<void()> beforeRead;

  Size OutputSize() const {
    if (surface) return {surface->w, surface->h};
    int w = 0, h = 0;
    if (window) {
      // The target, when bound, would report its own size; the window's is what we follow.
      SDL_GetWindowSizeInPixels(window, &w, &h);
    }
    return {w, h};
  }

  // The window renderer draws into a target of the window's current drawable size; `made` tells
  // whether it was made anew (its pixels are then undefined).
  bool BindTarget(bool* made = nullptr) {
    if (made) *made = false;
    if (!window || surface) return true;
    Size size = OutputSize();
    if (size.width <= 0 || size.height <= 0) return false;
    if (kDrawsIntoWindow) {
      if (made) *made = !(size == targetSize);
      targetSize = size;
      if (SDL_GetRenderTarget(renderer.get()) != nullptr &&
          SDL_SetRenderTarget(renderer.get(), nullptr) != 0) {
        LogSdlError("SDL_SetRenderTarget");
        return false;
      }
      return true;
    }
    if (!target || !(size == targetSize)) {
      if (made) *made = true;
      target.reset(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                     size.width, size.height));
      if (!target) {
        LogSdlError("SDL_CreateTexture (frame target)");
        return false;
      }
      targetSize = size;
    }
    if (SDL_GetRenderTarget(renderer.get()) != target.get() &&
        SDL_SetRenderTarget(renderer.get(), target.get()) != 0) {
      LogSdlError("SDL_SetRenderTarget");
      return false;
    }
    return true;
  }

  SDL_Texture* Upload(const TexturePtr& texture) {
    auto it = cache.find(texture.get());
    if (it != cache.end() && it->second.owner.expired()) {
      cache.erase(it);  // a new texture at the address of a dead one
      it = cache.end();
    }
    if (it == cache.end()) it = cache.emplace(texture.get(), CachedTexture{}).first;
    CachedTexture& entry = it->second;
    if (entry.texture && entry.version == texture->version()) return entry.texture.get();

    if (!entry.texture || entry.width != texture->width() || entry.height != texture->height()) {
      entry.texture.reset(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                            texture->width(), texture->height()));
      if (!entry.texture) {
        LogSdlError("SDL_CreateTexture");
        cache.erase(it);
        return nullptr;
      }
      SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeLinear);
      entry.owner = texture;
      entry.width = texture->width();
      entry.height = texture->height();
    }
    static_assert(sizeof(Rgba8) == 4);
    if (SDL_UpdateTexture(entry.texture.get(), nullptr, texture->pixels().data(), texture->width() * 4) !=
        0) {
      LogSdlError("SDL_UpdateTexture");
      cache.erase(it);
      return nullptr;
    }
    entry.version = texture->version();
    ++uploads;
    return entry.texture.get();
  }

  // Looks through the caches only when a texture died since the last look, or once a second of
  // frames for scaled copies gone idle, not at every frame.
  void DropDeadTextures() {
    ++frame;
    const std::uint64_t deaths = Texture::Deaths();
    if (deaths == seenDeaths && frame - lastSweep < kSweepFrames) return;
    seenDeaths = deaths;
    lastSweep = frame;
    std::erase_if(cache, [](const auto& kv) { return kv.second.owner.expired(); });
    std::erase_if(scaled, [this](const auto& kv) {
      auto owner = kv.second.owner.lock();
      bool drop =
          !owner || owner->version() != kv.first.version || frame - kv.second.lastUsed > kScaledIdleFrames;
      if (drop) scaledBytes -= kv.second.bytes;
      return drop;
    });
  }

  // Scaled copies unused this many frames are dropped, and the oldest go once they hold more
  // than a few screens' worth of pixels (a picture whose size animates makes one a frame).
  static constexpr long kScaledIdleFrames = 600;
  static constexpr long kSweepFrames = 60;
  std::uint64_t seenDeaths = 0;
  long lastSweep = 0;
  std::size_t ScaledBudget() const {
    Size s = OutputSize();
    return std::max<std::size_t>(
        8u << 20, 6 * 4 * static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height));
  }

  // The texture's pixels on the graphics side for one scaling, not kept: in memory the picture is
  // blended from the texture's own pixels, so a cached copy would hold them twice.
  SdlTexturePtr UploadOnce(const Texture& texture) {
    SdlTexturePtr t(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                      texture.width(), texture.height()));
    if (!t) {
      LogSdlError("SDL_CreateTexture");
      return nullptr;
    }
    SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
    if (SDL_UpdateTexture(t.get(), nullptr, texture.pixels().data(), texture.width() * 4) != 0) {
      LogSdlError("SDL_UpdateTexture");
      return nullptr;
    }
    ++uploads;
    return t;
  }

  const ScaledCopy* ScaledCopyOf(const TexturePtr& texture, SDL_Rect part, int width, int height) {
    ScaledKey key{texture.get(), texture->version(), part.x, part.y, part.w, part.h, width, height};
    auto it = scaled.find(key);
    if (it != scaled.end() && it->second.owner.lock() == texture) {
      it->second.lastUsed = frame;
      return &it->second;
    }
    if (it != scaled.end()) {  // a new texture at the address of a dead one
      scaledBytes -= it->second.bytes;
      scaled.erase(it);
    }
    SdlTexturePtr once;
    SDL_Texture* source = nullptr;
    if (surface) {
      once = UploadOnce(*texture);
      source = once.get();
    } else {
      source = Upload(texture);
    }
    if (!source) return nullptr;
    SDL_Renderer* r = renderer.get();
    SdlTexturePtr copy(
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height));
    if (!copy) {
      LogSdlError("SDL_CreateTexture (scaled copy)");
      return nullptr;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(r);
    if (SDL_SetRenderTarget(r, copy.get()) != 0) {
      LogSdlError("SDL_SetRenderTarget (scaled copy)");
      return nullptr;
    }
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    if (SDL_RenderCopy(r, source, &part, nullptr) != 0) LogSdlError("SDL_RenderCopy (scaled copy)");
    std::vector<Uint32> pixels;
    if (surface) {
      pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
      if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) != 0) {
        LogSdlError("SDL_RenderReadPixels (scaled copy)");
        pixels.clear();
      }
    }
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(r, previous);
    ApplyClip();  // the clip belongs to the target it was set on
    SDL_SetTextureBlendMode(copy.get(), SDL_BLENDMODE_BLEND);
    // Blended from its pixels, the copy needs no texture of SDL's beside them.
    if (!pixels.empty()) copy.reset();

    const std::size_t bytes = 4 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    while (scaledBytes + bytes > ScaledBudget() && !scaled.empty()) {
      auto oldest = std::min_element(scaled.begin(), scaled.end(), [](const auto& a, const auto& b) {
        return a.second.lastUsed < b.second.lastUsed;
      });
      scaledBytes -= oldest->second.bytes;
      scaled.erase(oldest);
    }
    scaledBytes += bytes;
    ScaledCopy& entry = scaled[key];
    entry.owner = texture;
    entry.texture = std::move(copy);
    entry.pixels = std::move(pixels);
    entry.lastUsed = frame;
    entry.bytes = bytes;
    return &entry;
  }

  SDL_FRect ToSdl(Rect r) const {
    float h = static_cast<float>(OutputSize().height);
    return {r.x, h - r.yMax(), r.width, r.height};
  }

  Rect FullOutput() const {
    Size s = OutputSize();
    return {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
  }

  void ApplyClip() {
    clipEmpty = false;
    if (clips.empty() && !partial) {
      SDL_RenderSetClipRect(renderer.get(), nullptr);
      return;
    }
    Rect c = clips.empty() ? area : clips.back();
    int h = OutputSize().height;
    int x0 = static_cast<int>(std::lround(c.xMin()));
    int x1 = static_cast<int>(std::lround(c.xMax()));
    int y0 = h - static_cast<int>(std::lround(c.yMax()));
    int y1 = h - static_cast<int>(std::lround(c.yMin()));
    if (x1 <= x0 || y1 <= y0) {
      clipEmpty = true;  // SDL treats an empty clip unevenly across backends; skip draws instead
      return;
    }
    SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    if (SDL_RenderSetClipRect(renderer.get(), &r) != 0) LogSdlError("SDL_RenderSetClipRect");
  }
};

SdlRenderer::SdlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlRenderer::~SdlRenderer() {
  if (ScreenCapture::Current() == this) ScreenCapture::SetCurrent(nullptr);
  // Textures go before the renderer that made them.
  impl_->scaled.clear();
  impl_->cache.clear();
  impl_->target.reset();
  impl_->renderer.reset();
}

namespace {

// The name of the OpenGL driver behind an SDL renderer when it is a software rasteriser (Mesa's
// llvmpipe or softpipe, a virtual display's), else empty.
std::string SoftwareRasteriser(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return {};
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return {};
  constexpr unsigned kGlRenderer = 0x1F01;
  const auto* name = reinterpret_cast<const char*>(getString(kGlRenderer));
  if (!name) return {};
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
    if (std::strstr(name, soft)) return name;
  return {};
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::CreateForWindow(SDL_Window* window) {
  auto impl = std::make_unique<Impl>();
  impl->window = window;
  impl->renderer.reset(SDL_CreateRenderer(
      window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE));
  std::string why;
  if (!impl->renderer) {
    why = std::string("no accelerated renderer (") + SDL_GetError() + ")";
  } else if (std::string soft = SoftwareRasteriser(impl->renderer.get()); !soft.empty()) {
    why = "OpenGL is the software rasteriser " + soft;
    impl->renderer.reset();
  }
  if (!why.empty()) {
    // A machine without a GPU still gets a picture, drawn in memory and shown through the
    // window's framebuffer.
    Log::Info(why + ": drawing in memory");
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window, &w, &h);
    impl->surface.reset(
        SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888));
    if (impl->surface) impl->renderer.reset(SDL_CreateSoftwareRenderer(impl->surface.get()));
    impl->windowSurface = true;
    // The windowing system's own framebuffer, not one SDL would draw through OpenGL again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (!impl->renderer) {
    LogSdlError("SDL_CreateRenderer");
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(impl->renderer.get(), SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info;
  impl->software =
      SDL_GetRendererInfo(impl->renderer.get(), &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(impl)));
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateSoftware(int width, int height) {
  auto impl = std::make_unique<Impl>();
  impl->surface.reset(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                     SDL_PIXELFORMAT_ARGB8888));
  if (!impl->surface) {
    LogSdlError("SDL_CreateRGBSurfaceWithFormat");
    return nullptr;
  }
  impl->renderer.reset(SDL_CreateSoftwareRenderer(impl->surface.get()));
  if (!impl->renderer) {
    LogSdlError("SDL_CreateSoftwareRenderer");
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(impl->renderer.get(), SDL_BLENDMODE_BLEND);
  impl->software = true;
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(impl)));
}

void SdlRenderer::Resize(int width, int height) {
  if (!impl_->surface) return;
  width = std::max(1, width);
  height = std::max(1, height);
  if (impl_->surface->w == width && impl_->surface->h == height) return;
  SdlSurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) {
    LogSdlError("SDL_CreateRGBSurfaceWithFormat");
    return;
  }
  SdlRendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
  if (!renderer) {
    LogSdlError("SDL_CreateSoftwareRenderer");
    return;
  }
  SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND);
  // Cached textures belong to the old renderer.
  impl_->scaled.clear();
  impl_->scaledBytes = 0;
  impl_->cache.clear();
  impl_->renderer = std::move(renderer);
  impl_->surface = std::move(surface);
}

Size SdlRenderer::outputSize() const { return impl_->OutputSize(); }

bool SdlRenderer::drawsWholePixels() const { return impl_->software; }

// A picture in memory for a window follows the window's size; a new size loses the picture.
bool SdlRenderer::FitWindow() {
  if (!impl_->windowSurface) return false;
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(impl_->window, &w, &h);
  if (w <= 0 || h <= 0 || (w == impl_->surface->w && h == impl_->surface->h)) return false;
  Resize(w, h);
  return true;
}

void SdlRenderer::BeginFrame(Color clear) {
  FitWindow();
  impl_->changedWhole = true;
  impl_->DropDeadTextures();
  impl_->BindTarget();
  impl_->clips.clear();
  impl_->partial = false;
  impl_->ApplyClip();
  SDL_SetRenderDrawColor(impl_->renderer.get(), ToByte(clear.r), ToByte(clear.g), ToByte(clear.b),
                         ToByte(clear.a));
  if (SDL_RenderClear(impl_->renderer.get()) != 0) LogSdlError("SDL_RenderClear");
}

bool SdlRenderer::BeginPartialFrame(Color clear, Rect area) {
  if (FitWindow()) return false;
  impl_->DropDeadTextures();
  bool made = false;
  if (!impl_->BindTarget(&made) || made) return false;
  impl_->clips.clear();
  impl_->partial = true;
  impl_->area = Intersect(impl_->FullOutput(), area);
  if (impl_->windowSurface) {
    SDL_FRect f = impl_->ToSdl(impl_->area);
    int x0 = static_cast<int>(std::floor(f.x)), y0 = static_cast<int>(std::floor(f.y));
    impl_->changed.push_back(
        {x0, y0, static_cast<int>(std::ceil(f.x + f.w)) - x0, static_cast<int>(std::ceil(f.y + f.h)) - y0});
  }
  impl_->ApplyClip();
  // SDL_RenderClear ignores the clip: the area is cleared with an unblended fill instead.
  SDL_Renderer* r = impl_->renderer.get();
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), ToByte(clear.a));
  SDL_FRect dst = impl_->ToSdl(impl_->area);
  if (!impl_->clipEmpty && SDL_RenderFillRectF(r, &dst) != 0) LogSdlError("SDL_RenderFillRectF");
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  return true;
}

void SdlRenderer::DrawTexture(const TexturePtr& texture, Rect source, Rect destination, Color tint) {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return;
  if (impl_->clipEmpty || destination.width <= 0 || destination.height <= 0 || tint.a <= 0) return;
  SDL_Rect src{0, 0, texture->width(), texture->height()};
  if (source.width > 0 && source.height > 0) {
    int x0 = static_cast<int>(std::lround(source.xMin())), x1 = static_cast<int>(std::lround(source.xMax()));
    int y0 = static_cast<int>(std::lround(source.yMin())), y1 = static_cast<int>(std::lround(source.yMax()));
    x0 = std::clamp(x0, 0, texture->width());
    x1 = std::clamp(x1, 0, texture->width());
    y0 = std::clamp(y0, 0, texture->height());
    y1 = std::clamp(y1, 0, texture->height());
    if (x1 <= x0 || y1 <= y0) return;
    src = {x0, y0, x1 - x0, y1 - y0};
  }
  SDL_FRect dst = impl_->ToSdl(destination);
  if (impl_->software) {
    // Whole pixels, and scaled copies blitted one to one, so a clip never changes a pixel.
    int x0 = static_cast<int>(std::lround(dst.x)), x1 = static_cast<int>(std::lround(dst.x + dst.w));
    int y0 = static_cast<int>(std::lround(dst.y)), y1 = static_cast<int>(std::lround(dst.y + dst.h));
    if (x1 <= x0 || y1 <= y0) return;
    SDL_Rect whole{x0, y0, x1 - x0, y1 - y0};
    ArgbSource pixels{nullptr, texture->pixels().data(), texture->width(), src.x, src.y};
    SDL_Texture* t = nullptr;
    if (whole.w != src.w || whole.h != src.h) {
      const ScaledCopy* copy = impl_->ScaledCopyOf(texture, src, whole.w, whole.h);
      if (!copy) return;
      t = copy->texture.get();
      src = {0, 0, whole.w, whole.h};
      pixels = {copy->pixels.empty() ? nullptr : copy->pixels.data(), nullptr, whole.w, 0, 0};
    }
    SDL_Color mod{ToByte(tint.r), ToByte(tint.g), ToByte(tint.b), ToByte(tint.a)};
    if (impl_->surface && (pixels.argb || pixels.rgba)) {
      // In memory the target is a surface of ours: blend straight into it, inside the clip.
      SDL_Renderer* r = impl_->renderer.get();
      SDL_RenderFlush(r);  // what SDL still holds is drawn first
      SDL_Rect bounds{0, 0, impl_->surface->w, impl_->surface->h}, clip, to;
      if (SDL_RenderIsClipEnabled(r)) {
        SDL_RenderGetClipRect(r, &clip);
        if (!SDL_IntersectRect(&bounds, &clip, &bounds)) return;
      }
      if (!SDL_IntersectRect(&bounds, &whole, &to)) return;
      pixels.x += to.x - whole.x;
      pixels.y += to.y - whole.y;
      BlendOver(*impl_->surface, to, pixels, mod);
      return;
    }
    if (!t) t = impl_->Upload(texture);
    if (!t) return;
    SDL_SetTextureColorMod(t, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(t, mod.a);
    if (SDL_RenderCopy(impl_->renderer.get(), t, &src, &whole) != 0) LogSdlError("SDL_RenderCopy");
    return;
  }
  SDL_Texture* t = impl_->Upload(texture);
  if (!t) return;
  SDL_SetTextureColorMod(t, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
  SDL_SetTextureAlphaMod(t, ToByte(tint.a));
  if (SDL_RenderCopyF(impl_->renderer.get(), t, &src, &dst) != 0) LogSdlError("SDL_RenderCopyF");
}

void SdlRenderer::FillRect(Rect destination, Color color) {
  if (impl_->clipEmpty || destination.width <= 0 || destination.height <= 0 || color.a <= 0) return;
  SDL_Renderer* r = impl_->renderer.get();
  Uint8 alpha = ToByte(color.a);
  // Blending an opaque colour gives the colour itself; without blending it costs a memory fill.
  if (alpha == 255) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, ToByte(color.r), ToByte(color.g), ToByte(color.b), alpha);
  SDL_FRect dst = impl_->ToSdl(destination);
  if (SDL_RenderFillRectF(r, &dst) != 0) LogSdlError("SDL_RenderFillRectF");
  if (alpha == 255) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::DrawTriangles(const TexturePtr& texture, const std::vector<Vertex>& vertices, Color tint) {
  if (impl_->clipEmpty || vertices.size() < 3 || tint.a <= 0) return;
  SDL_Texture* t = nullptr;
  if (texture && texture->width() > 0 && texture->height() > 0) {
    t = impl_->Upload(texture);
    if (!t) return;
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
  }
  SDL_Color color{ToByte(tint.r), ToByte(tint.g), ToByte(tint.b), ToByte(tint.a)};
  float h = static_cast<float>(outputSize().height);
  std::vector<SDL_Vertex>& out = impl_->vertices;
  out.clear();
  std::size_t count = vertices.size() - vertices.size() % 3;
  for (std::size_t i = 0; i < count; ++i) {
    const Vertex& v = vertices[i];
    out.push_back({{v.position.x, h - v.position.y}, color, {v.uv.x, v.uv.y}});
  }
  if (SDL_RenderGeometry(impl_->renderer.get(), t, out.data(), static_cast<int>(out.size()), nullptr, 0) != 0)
    LogSdlError("SDL_RenderGeometry");
}

void SdlRenderer::PushClip(Rect clip) {
  impl_->clips.push_back(Intersect(currentClip(), clip));
  impl_->ApplyClip();
}

void SdlRenderer::PopClip() {
  if (impl_->clips.empty()) {
    Log::Error("PopClip without a pushed clip");
    return;
  }
  impl_->clips.pop_back();
  impl_->ApplyClip();
}

Rect SdlRenderer::currentClip() const {
  if (!impl_->clips.empty()) return impl_->clips.back();
  return impl_->partial ? impl_->area : impl_->FullOutput();
}

void SdlRenderer::EndFrame() {
  if (!impl_->clips.empty()) {
    Log::Error("a frame ended with " + std::to_string(impl_->clips.size()) + " clip(s) still pushed");
    impl_->clips.clear();
  }
  impl_->partial = false;
  impl_->ApplyClip();
}

void SdlRenderer::Present() {
  SDL_Renderer* r = impl_->renderer.get();
  if (impl_->windowSurface) {
    SDL_Surface* shown = SDL_GetWindowSurface(impl_->window);
    if (!shown) {
      LogSdlError("SDL_GetWindowSurface");
      return;
    }
    SDL_RenderFlush(r);
    // Only what changed is copied and sent to the display.
    std::vector<SDL_Rect>& areas = impl_->changed;
    if (impl_->changedWhole || shown->w != impl_->surface->w || shown->h != impl_->surface->h)
      areas.assign(1, SDL_Rect{0, 0, impl_->surface->w, impl_->surface->h});
    for (SDL_Rect& area : areas) {
      SDL_Rect to = area;
      if (SDL_BlitSurface(impl_->surface.get(), &area, shown, &to) != 0) LogSdlError("SDL_BlitSurface");
    }
    if (!areas.empty() &&
        SDL_UpdateWindowSurfaceRects(impl_->window, areas.data(), static_cast<int>(areas.size())) != 0)
      LogSdlError("SDL_UpdateWindowSurfaceRects");
    areas.clear();
    impl_->changedWhole = false;
    return;
  }
  if (impl_->window && impl_->target) {
    SDL_SetRenderTarget(r, nullptr);
    SDL_RenderSetClipRect(r, nullptr);
    SDL_RenderCopy(r, impl_->target.get(), nullptr, nullptr);
  }
  SDL_RenderPresent(r);
}

void SdlRenderer::SetBeforeRead(std::function<void()> beforeRead) {
  impl_->beforeRead = std::move(beforeRead);
}

TexturePtr SdlRenderer::ReadPixels(Rect screenRect) {
  if (impl_->beforeRead) impl_->beforeRead();
  Size size = outputSize();
  Rect full{0, 0, static_cast<float>(size.width), static_cast<float>(size.height)};
  Rect r = Intersect(full, screenRect);
  int x0 = static_cast<int>(std::lround(r.xMin())), x1 = static_cast<int>(std::lround(r.xMax()));
  int top = size.height - static_cast<int>(std::lround(r.yMax()));
  int bottom = size.height - static_cast<int>(std::lround(r.yMin()));
  if (x1 <= x0 || bottom <= top) return nullptr;
  if (!impl_->BindTarget()) return nullptr;

  SDL_Rect area{x0, top, x1 - x0, bottom - top};
  auto texture = std::make_shared<Texture>(area.w, area.h, "screen capture");
  std::vector<Rgba8> pixels(static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h));
  if (SDL_RenderReadPixels(impl_->renderer.get(), &area, SDL_PIXELFORMAT_RGBA32, pixels.data(), area.w * 4) !=
      0) {
    LogSdlError("SDL_RenderReadPixels");
    return nullptr;
  }
  texture->SetPixels(std::move(pixels));
  return texture;
}

std::size_t SdlRenderer::cachedTextureCount() const { return impl_->cache.size(); }
std::size_t SdlRenderer::uploadCount() const { return impl_->uploads; }
SDL_Renderer* SdlRenderer::sdl() const { return impl_->renderer.get(); }

}  // namespace Velorin
