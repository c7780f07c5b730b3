// Google Benchmark of one battle frame in the heaviest scenes: the free battle
// with 120 aircraft a side, the B-29 raid of mission 905 and the two benchmark
// scenes. Each scene is set up once; a battle that has run for ten minutes is
// set up again outside the timing.
#include <benchmark/benchmark.h>

#include <memory>

#include "orvtool/Tool.h"

namespace {

std::string GameDir() { return orv::tool::DefaultGameDir() + "/"; }

std::unique_ptr<orv::tool::TToolGame> SetUp(const orv::tool::TSimOptions& o, std::string& error) {
  auto g = std::make_unique<orv::tool::TToolGame>(GameDir());
  error = orv::tool::PrepareSimBattle(*g, o);
  return g;
}

void BM_BattleFrame(benchmark::State& state) {
  const auto& scenes = orv::tool::BenchScenes();
  const orv::tool::TBenchScene& scene = scenes[size_t(state.range(0))];
  state.SetLabel(scene.Name);
  std::string error;
  auto g = SetUp(scene.Options, error);
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    // The smoke puffs age as in the game's frame; the pixels are left out.
    g->F.BattleFrame();
    g->F.DrawSmoke();
    if (g->F.FrameCount > 36000) {
      state.PauseTiming();
      g = SetUp(scene.Options, error);
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_BattleFrame)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
