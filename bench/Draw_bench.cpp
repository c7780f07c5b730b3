// Google Benchmark of the drawing stages of a battle frame, each on its own:
// the sky, the ground strip (with runways), the cloud quads, tracers and smoke,
// the sprite pool, the HUD texts and a plain canvas text line, and the whole
// drawn frame. Each scene is a real battle drawn for a while first, so the
// clouds, sprites, smoke and messages are those of a running game; the stage
// is then drawn again and again over the same back buffer without moving
// anything (drawing costs the same whatever lies underneath).
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "orvtool/Tool.h"
#include "platform/Canvas.h"

namespace {

using orv::tool::TToolGame;

// Battle frames drawn before a stage is timed.
constexpr int kWarmFrames = 600;

// Scenes of orvtool bench: 0 the free battle 120 against 120, 1 the B-29 raid.
TToolGame* Scene(int index, std::string& error) {
  static std::map<int, std::unique_ptr<TToolGame>> games;
  auto it = games.find(index);
  if (it != games.end()) return it->second.get();
  const auto& scenes = orv::tool::BenchScenes();
  orv::tool::TSimOptions o = scenes[size_t(index)].Options;
  o.Draw = true;
  auto g = std::make_unique<TToolGame>(orv::tool::DefaultGameDir() + "/");
  error = orv::tool::PrepareSimBattle(*g, o);
  if (!error.empty()) return nullptr;
  for (int n = 0; n < kWarmFrames; ++n) g->F.RunFrame();
  return games.emplace(index, std::move(g)).first->second.get();
}

// The pixel path of range(1): 0 plain, 1 SSE2, 2 AVX2 (or the widest below
// it that this processor runs).
orv::TPixelPath PathOf(const benchmark::State& state) {
  return orv::SupportedPixelPath(static_cast<orv::TPixelPath>(state.range(1)));
}

// Runs body for every iteration on the scene of range(0), its 3-D device,
// sprites and chips on the path of range(1).
template <typename Body>
void StageBench(benchmark::State& state, Body body) {
  const int index = int(state.range(0));
  const orv::TPixelPath path = PathOf(state);
  state.SetLabel(orv::tool::BenchScenes()[size_t(index)].Name + ", " + orv::PixelPathName(path));
  std::string error;
  TToolGame* g = Scene(index, error);
  if (!g) {
    state.SkipWithError(error.c_str());
    return;
  }
  orv::TForm1& f = g->F;
  f.D3D.SetTarget(&f.BackBuffer);
  f.D3D.SetPixelPath(path);
  f.Sprite.SetPixelPath(path);
  f.BG.SetPixelPath(path);
  for (auto _ : state) {
    body(f, path);
    benchmark::ClobberMemory();
  }
  f.D3D.SetPixelPath(orv::BestPixelPath());
  f.Sprite.SetPixelPath(orv::BestPixelPath());
  f.BG.SetPixelPath(orv::BestPixelPath());
  state.SetItemsProcessed(state.iterations());
}

void BM_Sky(benchmark::State& state) {
  StageBench(state, [](orv::TForm1& f, orv::TPixelPath) { f.BG.Draw(f.BackBuffer); });
}

void BM_GroundStrip(benchmark::State& state) {
  StageBench(state, [](orv::TForm1& f, orv::TPixelPath) {
    f.DrawGroundStrip(f.Act[0].X - 960);
    f.DrawRunways();
  });
}

// The cloud quads as DrawClouds sends them, without moving the clouds.
void BM_Clouds(benchmark::State& state) {
  StageBench(state, [](orv::TForm1& f, orv::TPixelPath) {
    for (const orv::TCloud& c : f.Cloud) {
      f.D3D.SetTexture(&f.CloudTex[size_t(c.Texture & 1)]);
      f.SetAdditiveBlend();
      f.D3D.DrawPrimitive(orv::TPrimitive::TriangleStrip, c.V.data(), int(c.V.size()));
    }
  });
}

// Tracers, then the smoke puffs as DrawSmoke sends them (even puffs darken).
void BM_TracersSmoke(benchmark::State& state) {
  StageBench(state, [](orv::TForm1& f, orv::TPixelPath) {
    f.DrawTracers();
    for (size_t i = 0; i < f.Smoke.size(); ++i) {
      const orv::TSmoke& s = f.Smoke[i];
      if (s.Active == 0) continue;
      f.D3D.SetTexture(&f.SmokeTex);
      f.SetAdditiveBlend();
      if (i % 2 == 0) {
        f.D3D.SetSrcBlend(orv::TBlend::Zero);
        f.D3D.SetDestBlend(orv::TBlend::InvSrcColor);
      }
      f.D3D.DrawPrimitive(orv::TPrimitive::TriangleStrip, s.V.data(), int(s.V.size()));
    }
  });
}

void BM_Sprites(benchmark::State& state) {
  StageBench(state, [](orv::TForm1& f, orv::TPixelPath) { f.Sprite.Draw(f.BackBuffer); });
}

// The status box, frame rate, gun sight and message lines (their canvases
// take the best path, or the one ORV_PIXEL_PATH names).
void BM_HudText(benchmark::State& state) {
  StageBench(state, [](orv::TForm1& f, orv::TPixelPath) {
    f.DrawStatus();
    f.DrawBattleOverlays();
  });
}

// One message line with the shadow effect, as the battle's messages are drawn.
void BM_CanvasText(benchmark::State& state) {
  StageBench(state, [](orv::TForm1& f, orv::TPixelPath path) {
    orv::TCanvas c(f.BackBuffer);
    c.SetPixelPath(path);
    c.BrushStyle = orv::TBrushStyle::Clear;
    orv::TFont font = c.Font;
    font.Size = 10;
    font.Bold = true;
    font.Color = 0x00FFFF;
    f.DrawTextFx(2, 16, 300, c, 0, font, "Wing-B戦闘機一機、撃墜!");
  });
}

// A whole battle frame as the game runs it: simulation, drawing and present,
// over the first minute of the battle again and again (set up anew outside
// the timing), as orvtool bench --draw runs it.
void BM_DrawnFrame(benchmark::State& state) {
  const int index = int(state.range(0));
  state.SetLabel(orv::tool::BenchScenes()[size_t(index)].Name);
  orv::tool::TSimOptions o = orv::tool::BenchScenes()[size_t(index)].Options;
  o.Draw = true;
  std::unique_ptr<TToolGame> g;
  std::string error;
  auto setUp = [&] {
    g = std::make_unique<TToolGame>(orv::tool::DefaultGameDir() + "/");
    error = orv::tool::PrepareSimBattle(*g, o);
  };
  setUp();
  int frames = 0;
  for (auto _ : state) {
    if (!error.empty()) break;
    g->F.RunFrame();
    if (++frames == 3600 || g->F.GameState != orv::gsBattle) {
      state.PauseTiming();
      setUp();
      frames = 0;
      state.ResumeTiming();
    }
  }
  if (!error.empty()) state.SkipWithError(error.c_str());
  state.SetItemsProcessed(state.iterations());
}

// Scene 0 the free battle, 1 the B-29 raid; path 0 plain, 1 SSE2, 2 AVX2.
const std::vector<std::vector<int64_t>> kScenesAndPaths = {{0, 1}, {0, 1, 2}};
BENCHMARK(BM_Sky)->ArgsProduct(kScenesAndPaths)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GroundStrip)->ArgsProduct(kScenesAndPaths)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Clouds)->ArgsProduct(kScenesAndPaths)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TracersSmoke)->ArgsProduct(kScenesAndPaths)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sprites)->ArgsProduct(kScenesAndPaths)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HudText)->ArgsProduct({{0, 1}, {int64_t(orv::BestPixelPath())}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanvasText)->ArgsProduct({{0}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawnFrame)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
