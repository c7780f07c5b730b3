// orvtool bench: how fast the battle runs in the heaviest scenes, as bare
// simulation and as whole drawn game frames. A plain timing loop over real
// battles; bench/ has the Google Benchmark form, stage by stage.
//
// Every repeat sets the battle up anew and runs the same frames (the battle is
// deterministic), so repeats differ only by the machine's noise; the median of
// the repeats is reported, with the spread beside it, and the slowest window
// of the slowest repeat (the frames a player would notice).
#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>

#include "orvtool/BenchStartup.h"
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
    // The raid's second and third waves come after the first 1800 frames.
    v.push_back({"mission 905, the whole raid", raid, 10800});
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

// Frames of the window whose mean frame time is the peak figure.
constexpr int kPeakWindow = 300;

struct TBenchCli {
  int Frames = 1800;
  int Repeats = 5;
  uint32_t Seed = 1;
  bool DrawOnly = false, SimOnly = false, Json = false;
  bool StartupOnly = false;
  int StartupRepeats = 11;
  std::vector<int> Scenes;  // indices into BenchScenes(); empty: all
  std::string Dir;
};

// One timed run: its mean and its worst window, in milliseconds per frame,
// and the first frame of that window.
struct TRun {
  double Ms = 0, PeakMs = 0;
  int PeakFrom = 0;
};

// Takes the vector by value because it sorts it; the caller's list keeps its run order. Five runs
// give v[2], four give the mean of v[1] and v[2], and an empty list gives 0.
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The worst mean over any kPeakWindow consecutive frames (all of them when
// fewer were run), and where that window starts.
double PeakWindowMs(const std::vector<double>& frameMs, int& from) {
  from = 0;
  const size_t w = std::min(frameMs.size(), size_t(kPeakWindow));
  if (w == 0) return 0;
  double sum = 0, peak = 0;
  for (size_t i = 0; i < frameMs.size(); ++i) {
    sum += frameMs[i];
    if (i >= w) sum -= frameMs[i - w];
    if (i + 1 >= w && sum / double(w) > peak) {
      peak = sum / double(w);
      from = int(i + 1 - w);
    }
  }
  return peak;
}

// Sets the scene up (untimed) and times frames frames of it. "" or a message.
std::string TimeRun(const std::string& dir, TSimOptions o, bool draw, int frames, TRun& run, int& actors) {
  o.Draw = draw;
  auto g = std::make_unique<TToolGame>(dir);
  if (std::string e = PrepareSimBattle(*g, o); !e.empty()) return e;
  actors = 0;
  for (const TAct& a : g->F.Act)
    if (a.Mode != amGone) ++actors;
  std::vector<double> frameMs(size_t(std::max(frames, 0)));
  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  const Clock::time_point start = last;
  for (int n = 0; n < frames; ++n) {
    if (draw) {
      // The battle runs on under the result screen, which would otherwise
      // leave it 1200 frames after its end.
      g->F.ResultTick = 0;
      g->F.RunFrame();
    } else {
      // The battle frame and the smoke puffs' ageing, without which no puff
      // would ever end: the table would be full within the first minute of a
      // big battle, and from then on every request for a puff would search
      // all 300 and be refused, which is neither the game's battle nor its cost.
      g->F.BattleFrame();
      g->F.DrawSmoke();
    }
    const Clock::time_point now = Clock::now();
    frameMs[size_t(n)] = std::chrono::duration<double, std::milli>(now - last).count();
    last = now;
  }
  const double total = std::chrono::duration<double, std::milli>(last - start).count();
  run.Ms = frames > 0 ? total / frames : 0;
  run.PeakMs = PeakWindowMs(frameMs, run.PeakFrom);
  return "";
}

struct TModeResult {
  double Ms = 0, MinMs = 0, MaxMs = 0, PeakMs = 0;
  int PeakFrom = 0;
};

nlohmann::json ModeJson(const TModeResult& r) {
  return {{"msPerFrame", r.Ms},
          {"framesPerSecond", r.Ms > 0 ? 1000.0 / r.Ms : 0.0},
          {"msPerFrameMin", r.MinMs},
          {"msPerFrameMax", r.MaxMs},
          {"peakWindowMsPerFrame", r.PeakMs},
          {"peakWindowFirstFrame", r.PeakFrom},
          {"realTimeFactor", r.Ms > 0 ? 1000.0 / r.Ms / 60.0 : 0.0}};
}

void PrintRow(const char* what, const TModeResult& r) {
  const double spread = r.Ms > 0 ? 100.0 * (r.MaxMs - r.MinMs) / r.Ms : 0.0;
  std::printf(
      "  %-10s %9.4f ms/frame %11.0f frames/s   spread %4.1f %%   worst peak %d-frame window %8.4f ms/frame (from "
      "frame %d)\n",
      what, r.Ms, r.Ms > 0 ? 1000.0 / r.Ms : 0.0, spread, kPeakWindow, r.PeakMs, r.PeakFrom);
}

int BenchMain(const TBenchCli& c) {
  const std::string dir = (c.Dir.empty() ? DefaultGameDir() : c.Dir) + "/";
  const auto& scenes = BenchScenes();
  std::vector<int> which = c.Scenes;
  if (which.empty())
    for (int i = 0; i < int(scenes.size()); ++i) which.push_back(i);
  struct TMode {
    const char* Name;
    bool Draw;
  };
  std::vector<TMode> modes;
  if (!c.DrawOnly) modes.push_back({"simulation", false});
  if (!c.SimOnly) modes.push_back({"drawn", true});
  nlohmann::json out = nlohmann::json::array();
  int status = 0;
  // The start-up line comes with the full table, or alone.
  if (c.StartupOnly || (!c.DrawOnly && !c.SimOnly && c.Scenes.empty())) {
    const int n = std::max(1, c.StartupRepeats);
    const TStartupFigures s = TimeStartup(dir, n);
    if (!s.Error.empty()) status = 1;
    if (c.Json)
      out.push_back(StartupJson(s, n));
    else
      PrintStartup(s, n);
    if (c.StartupOnly) {
      if (c.Json) std::cout << out.dump(2) << "\n";
      return status;
    }
  }
  const int repeats = std::max(1, c.Repeats);
  if (!c.Json)
    std::printf("%d frames a run (unless the scene says), median of %d runs, seed %u\n", c.Frames, repeats,
                static_cast<unsigned>(c.Seed));
  for (int idx : which) {
    if (idx < 0 || idx >= int(scenes.size())) {
      std::cerr << "no bench scene " << idx << " (0.." << scenes.size() - 1 << ")\n";
      return 2;
    }
    const TBenchScene& scene = scenes[size_t(idx)];
    TSimOptions o = scene.Options;
    o.Seed = c.Seed;
    const int frames = scene.Frames > 0 ? scene.Frames : c.Frames;
    nlohmann::json j = {{"scene", scene.Name}, {"mission", o.Mission}, {"frames", frames}, {"repeats", repeats}};
    int actors = 0;
    std::string error;
    std::vector<std::pair<const char*, TModeResult>> results;
    for (const TMode& m : modes) {
      std::vector<double> ms;
      TRun worst;
      for (int r = 0; r < repeats && error.empty(); ++r) {
        TRun run;
        error = TimeRun(dir, o, m.Draw, frames, run, actors);
        ms.push_back(run.Ms);
        if (r == 0 || run.PeakMs > worst.PeakMs) worst = run;
      }
      if (!error.empty()) break;
      TModeResult res;
      res.Ms = Median(ms);
      res.MinMs = *std::min_element(ms.begin(), ms.end());
      res.MaxMs = *std::max_element(ms.begin(), ms.end());
      res.PeakMs = worst.PeakMs;
      res.PeakFrom = worst.PeakFrom;
      results.emplace_back(m.Name, res);
      j[m.Draw ? "drawn" : "simulation"] = ModeJson(res);
    }
    if (!error.empty()) {
      j["error"] = error;
      status = 1;
      if (!c.Json) std::printf("%s: %s\n", scene.Name.c_str(), error.c_str());
    } else {
      j["actors"] = actors;
      if (!c.Json) {
        if (scene.Frames > 0)
          std::printf("%s (mission %d, %d actors, %d frames a run)\n", scene.Name.c_str(), o.Mission, actors, frames);
        else
          std::printf("%s (mission %d, %d actors)\n", scene.Name.c_str(), o.Mission, actors);
        for (const auto& [name, res] : results) PrintRow(name, res);
      }
    }
    out.push_back(j);
  }
  if (c.Json) std::cout << out.dump(2) << "\n";
  return status;
}

}  // namespace

void AddBenchCommand(CLI::App& app) {
  auto c = std::make_shared<TBenchCli>();
  CLI::App* bench =
      app.add_subcommand("bench", "time the battle in the heaviest scenes: bare simulation and whole drawn frames");
  bench->add_option("--frames", c->Frames, "battle frames per run")->capture_default_str();
  bench->add_option("--repeats", c->Repeats, "runs per scene and kind; the median is reported")->capture_default_str();
  bench->add_option("--seed", c->Seed, "random seed")->capture_default_str();
  auto* draw = bench->add_flag("--draw", c->DrawOnly, "only whole game frames, drawing included");
  bench->add_flag("--sim", c->SimOnly, "only the bare simulation")->excludes(draw);
  bench->add_option("--scene", c->Scenes,
                    "scene number (repeatable): 0 free battle, 1 mission 905, 2 scene 10, 3 scene 13, "
                    "4 mission 905's whole raid (10800 frames)");
  bench->add_flag("--startup", c->StartupOnly, "only the start-up to the first title frame")
      ->excludes(draw)
      ->excludes("--sim");
  bench->add_option("--startup-repeats", c->StartupRepeats, "start-ups timed; the median is reported")
      ->capture_default_str();
  bench->add_flag("--json", c->Json, "print JSON instead of a table");
  bench->add_option("--dir", c->Dir, "game folder (default: the built one)");
  bench->callback([c] { throw CLI::RuntimeError(BenchMain(*c)); });
}

}  // namespace orv::tool
