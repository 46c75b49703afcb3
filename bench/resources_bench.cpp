// Cost of loading packaged resources from the game's own folder: reading the largest font whole,
// and decoding the splash logos, each from a cold cache.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/resources/resource_loader.h"

namespace {

// One loader, created on first use, serves all the cases, so whatever one leaves cached would be
// there for the next.
Velorin::ResourceLoader& Loader() {
  static Velorin::ResourceLoader loader(VELORIN_RESOURCES);
  return loader;
}

void LoadFontCold(benchmark::State& state, const char* name) {
  for (auto _ : state) {
    // Without this, passes after the first could be answered from the loader's cache instead of
    // reading the file.
    Loader().Clear();
    auto font = Loader().LoadFont(name);
    if (!font) {
      state.SkipWithError("the font is missing");
      return;
    }
    benchmark::DoNotOptimize(font->bytes.data());
  }
  // Runs after timing has ended, so this extra load only supplies the font's size. A missing font
  // has already returned above, before this dereference.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(Loader().LoadFont(name)->bytes.size()));
  Loader().Clear();
}

// Reports time only, with no throughput.
void DecodeLogoCold(benchmark::State& state, const char* name) {
  for (auto _ : state) {
    Loader().Clear();
    auto texture = Loader().LoadTexture(name);
    if (!texture) {
      state.SkipWithError("the logo is missing");
      return;
    }
    benchmark::DoNotOptimize(texture->pixels().data());
  }
  Loader().Clear();
}

}  // namespace

// The second argument becomes the case's name, as in LoadFontCold/WenQuanYiMicroHei, and the third
// is passed on as name.
BENCHMARK_CAPTURE(LoadFontCold, WenQuanYiMicroHei, "fonts/WenQuanYiMicroHei")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadFontCold, DejaVuSans, "fonts/DejaVuSans")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeLogoCold, velorin_logo, "logos/velorin_logo")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeLogoCold, backend_logo, "logos/backend_logo")->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
