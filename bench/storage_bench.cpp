// Cost of the preferences store: a durable write to a file (one synced commit each), and reads.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/storage/preferences_store.h"

namespace {

// mkdtemp overwrites the XXXXXX in place, so it needs the string's own writable buffer; afterwards
// pattern holds the real name.
std::filesystem::path MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "velorin-bench-XXXXXX");
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace

static void BM_SetIntDurable(benchmark::State& state) {
  auto dir = MakeTempDir();
  {
    // Lives in an inner scope so the store is closed before remove_all deletes its directory.
    Velorin::PreferencesStore store((dir / "prefs.db").string());
    int i = 0;
    for (auto _ : state) {
      // Only 64 keys are used: from the 65th iteration on, each write replaces an existing value.
      store.SetInt("best" + std::to_string(i % 64), i);
      ++i;
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SetIntDurable)->Unit(benchmark::kMicrosecond);

static void BM_GetInt(benchmark::State& state) {
  Velorin::PreferencesStore store;
  // Fills the same 64 keys that the timed loop asks for, so every read finds a value.
  for (int i = 0; i < 64; ++i) store.SetInt("best" + std::to_string(i), i);
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("best" + std::to_string(i++ % 64)));
}
BENCHMARK(BM_GetInt);

BENCHMARK_MAIN();
