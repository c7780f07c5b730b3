// orvtool bench: how many battle frames per second the simulation runs in the
// heaviest scenes. A plain timing loop; bench/ has the Google Benchmark form.
#include <CLI/CLI.hpp>
#include <chrono>
#include <iostream>

#include "orvtool/Tool.h"

namespace orv::tool {

const std::vector<TBenchScene>& BenchScenes() {
  static const std::vector<TBenchScene> scenes = [] {
    std::vector<TBenchScene> v;
    TSimOptions free;
    free.Mission = 999;
    free.Side1 = "F6F3:120";
    free.Side2 = "ZERO21:120";
    v.push_back({"free battle 120 against 120", free});
    TSimOptions raid;
    raid.Mission = 905;
    v.push_back({"mission 905, the B-29 raid", raid});
    TSimOptions a;
    a.Mission = 10;
    v.push_back({"benchmark scene 10", a});
    TSimOptions b;
    b.Mission = 13;
    v.push_back({"benchmark scene 13", b});
    for (TBenchScene& s : v) {
      s.Options.Draw = false;
      s.Options.ResultScreen = false;
      s.Options.Autopilot = true;
    }
    return v;
  }();
  return scenes;
}

namespace {

struct TBenchCli {
  int Frames = 1800;
  uint32_t Seed = 1;
  bool Draw = false;
  std::string Dir;
};

int BenchMain(const TBenchCli& c) {
  const std::string dir = (c.Dir.empty() ? DefaultGameDir() : c.Dir) + "/";
  nlohmann::json out = nlohmann::json::array();
  for (const TBenchScene& scene : BenchScenes()) {
    TSimOptions o = scene.Options;
    o.Seed = c.Seed;
    o.Draw = c.Draw;
    auto g = std::make_unique<TToolGame>(dir);
    std::string e = PrepareSimBattle(*g, o);
    if (!e.empty()) {
      out.push_back({{"scene", scene.Name}, {"error", e}});
      continue;
    }
    int actors = 0;
    for (const TAct& a : g->F.Act)
      if (a.Mode != amGone) ++actors;
    const auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < c.Frames; ++n) {
      if (c.Draw)
        g->F.RunFrame();
      else
        g->F.BattleFrame();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    out.push_back({{"scene", scene.Name},
                   {"mission", o.Mission},
                   {"actors", actors},
                   {"frames", c.Frames},
                   {"seconds", seconds},
                   {"framesPerSecond", seconds > 0 ? c.Frames / seconds : 0.0},
                   {"realTimeFactor", seconds > 0 ? c.Frames / seconds / 60.0 : 0.0}});
  }
  std::cout << out.dump(2) << "\n";
  return 0;
}

}  // namespace

void AddBenchCommand(CLI::App& app) {
  auto c = std::make_shared<TBenchCli>();
  CLI::App* bench = app.add_subcommand("bench", "time the battle simulation in the heaviest scenes");
  bench->add_option("--frames", c->Frames, "battle frames per scene")->capture_default_str();
  bench->add_option("--seed", c->Seed, "random seed")->capture_default_str();
  bench->add_flag("--draw", c->Draw, "time whole game frames, drawing included");
  bench->add_option("--dir", c->Dir, "game folder (default: the built one)");
  bench->callback([c] { throw CLI::RuntimeError(BenchMain(*c)); });
}

}  // namespace orv::tool
