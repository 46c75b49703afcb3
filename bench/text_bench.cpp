// Culture-aware sorting with sort keys computed once against comparing with the collator each
// time, and the cost of upper-casing and number formatting.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/text/text_culture.h"
#include "platform/text/text_util.h"

namespace {

// The same count gives the same words on each run. Since 7 and 8 share no factor, the stems come
// round in a scattered order, and 7919 scatters the numbers likewise: with count 100, i = 1 gives
// "rein19" and i = 2 gives "foie38".
std::vector<std::string> Words(int count) {
  const char* stems[] = {"épaule", "coude", "fémur", "tibia", "œsophage", "cœur", "foie", "rein"};
  std::vector<std::string> words;
  for (int i = 0; i < count; ++i) words.push_back(stems[(i * 7) % 8] + std::to_string(i * 7919 % count));
  return words;
}

}  // namespace

static void BM_StableSortWithKeys(benchmark::State& state) {
  Velorin::TextCulture::SetLocale("fr");
  auto words = Words(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // A fresh unsorted copy each time, or later rounds would sort sorted input. The copy is timed
    // in both sort benchmarks, so they stay comparable.
    auto copy = words;
    Velorin::TextCulture::StableSort(copy, [](const std::string& w) -> const std::string& { return w; });
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(BM_StableSortWithKeys)->Arg(100)->Arg(2000);

static void BM_StableSortWithCompare(benchmark::State& state) {
  Velorin::TextCulture::SetLocale("fr");
  auto words = Words(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto copy = words;
    // Only a negative result counts as less: equal words must give false, as std::stable_sort
    // requires.
    std::stable_sort(copy.begin(), copy.end(), [](const std::string& a, const std::string& b) {
      return Velorin::TextCulture::Compare(a, b) < 0;
    });
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(BM_StableSortWithCompare)->Arg(100)->Arg(2000);

static void BM_ToUpperInvariant(benchmark::State& state) {
  std::string text = "Quel os relie l'épaule au coude ?";
  for (auto _ : state) benchmark::DoNotOptimize(Velorin::TextUtil::ToUpperInvariant(text));
}
BENCHMARK(BM_ToUpperInvariant);

static void BM_FormatN0(benchmark::State& state) {
  Velorin::TextCulture::SetLocale("fr");
  long long n = 0;
  // The number grows on every call, so no two iterations format the same value.
  for (auto _ : state) benchmark::DoNotOptimize(Velorin::TextCulture::FormatN0(n += 7919));
}
BENCHMARK(BM_FormatN0);

BENCHMARK_MAIN();
