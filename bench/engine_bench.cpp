// Cost of one frame of a world with many objects and nothing to do.
#include <benchmark/benchmark.h>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

static void BM_EmptyFrame(benchmark::State& state) {
  Velorin::World world;
  auto* root = Velorin::GameObject::Create("Root");
  for (int i = 0; i < state.range(0); ++i) Velorin::GameObject::Create("Child", root);
  for (auto _ : state) world.Step(1.0f / 60);
}
BENCHMARK(BM_EmptyFrame)->Arg(250)->Arg(2000);

BENCHMARK_MAIN();
