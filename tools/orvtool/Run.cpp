// orvtool run: the real game, start-up included, on the headless backend.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "orvtool/Tool.h"

namespace orv::tool {

namespace {

struct TRunOptions {
  uint32_t Seed = 0;
  bool SeedGiven = false;
  int Frames = 200;
  std::string Input, Dialog = "window", Trace, Dir, Work;
  std::vector<std::string> Shots;
};

nlohmann::json FrameRecord(int n, TToolGame& g, std::vector<std::string> reports) {
  nlohmann::json j;
  j["frame"] = n;
  j["GameState"] = StateName(g.F.GameState);
  j["NextState"] = StateName(g.F.NextState);
  j["FrameCount"] = g.F.FrameCount;
  j["TransitionTick"] = g.F.TransitionTick;
  j["FrameSkip"] = g.F.FrameSkip;
  j["presented"] = g.F.PresentedThisFrame;
  j["TagsOn"] = g.F.TagsOn;
  j["DebugOverlay"] = g.F.DebugOverlay;
  j["DisplayMode"] = g.F.DisplayMode;
  nlohmann::json sounds = nlohmann::json::array();
  for (const TSoundCall& s : g.H.TakeSounds())
    sounds.push_back({{"slot", s.Slot}, {"pan", s.Pan}, {"volume", s.Volume}, {"channel", s.Channel}});
  j["sounds"] = sounds;
  nlohmann::json music = nlohmann::json::array();
  for (const TMusicCall& m : g.H.TakeMusic()) music.push_back({{"op", m.Op}, {"name", m.Name}});
  j["music"] = music;
  j["reports"] = reports;
  return j;
}

// What the battle adds to a frame record while it runs: the player, the
// outcome and the lines posted since the previous record.
nlohmann::json BattleRecord(const TForm1& f, int64_t& messagesSeen) {
  const TAct& a = f.Act[0];
  nlohmann::json posted = nlohmann::json::array();
  if (messagesSeen > f.MessagesLogged) messagesSeen = 0;  // a new battle started its log afresh
  const int64_t first = std::max(messagesSeen, f.MessagesLogged - TForm1::kMessageLogSize);
  for (int64_t i = first; i < f.MessagesLogged; ++i) {
    const auto& e = f.MessageLog[size_t(i % TForm1::kMessageLogSize)];
    posted.push_back({{"text", std::string(e.Text.data())}, {"color", e.Color}, {"blink", e.Blink},
                      {"line", e.Announcement ? "announcement" : "list"}});
  }
  messagesSeen = f.MessagesLogged;
  return {{"X", a.X},           {"Y", a.Y},
          {"VX", a.VX},         {"VY", a.VY},
          {"Speed", a.Speed},   {"HP", a.HP},
          {"Mode", a.Mode},     {"Fuel", a.Fuel},
          {"Rounds", a.Rounds}, {"SubCount", a.SubCount},
          {"Outcome", f.Outcome}, {"BattleOver", f.BattleOver},
          {"ResultTick", f.ResultTick}, {"MissionNo", f.MissionNo},
          {"messages", posted}};
}

int RunGame(const TRunOptions& o) {
  std::vector<TInputRange> script;
  if (!o.Input.empty()) {
    std::ifstream in(o.Input, std::ios::binary);
    if (!in) {
      std::cerr << "orvtool run: cannot read " << o.Input << "\n";
      return 2;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string e = ParseInputScript(ss.str(), script);
    if (!e.empty()) {
      std::cerr << "orvtool run: " << o.Input << ": " << e << "\n";
      return 2;
    }
  }
  std::multimap<int, std::string> shots;
  for (const std::string& s : o.Shots) {
    auto colon = s.find(':');
    char* end = nullptr;
    long f = colon == std::string::npos ? -1 : std::strtol(s.c_str(), &end, 10);
    if (colon == std::string::npos || end != s.c_str() + colon || f < 0 || colon + 1 >= s.size()) {
      std::cerr << "orvtool run: --shot wants FRAME:FILE.png, not \"" << s << "\"\n";
      return 2;
    }
    shots.emplace(int(f), s.substr(colon + 1));
  }
  int answer = o.Dialog == "fullscreen" ? 6 : o.Dialog == "close" ? 2 : 7;

  // Shot and trace paths are taken relative to where the tool was started.
  std::error_code ec;
  std::string startDir = std::filesystem::current_path(ec).string() + "/";
  auto outPath = [&](const std::string& p) { return p.empty() || p[0] == '/' ? p : startDir + p; };

  TWorkDir work;
  std::string e = work.Make(o.Dir.empty() ? DefaultGameDir() : o.Dir, o.Work);
  if (!e.empty()) {
    std::cerr << "orvtool run: " << e << "\n";
    return 2;
  }
  // The game reads its brief file from the working folder.
  if (chdir(work.Path().c_str()) != 0) {
    std::cerr << "orvtool run: cannot enter " << work.Path() << "\n";
    return 2;
  }
  std::ofstream trace;
  if (!o.Trace.empty()) {
    trace.open(outPath(o.Trace), std::ios::binary);
    if (!trace) {
      std::cerr << "orvtool run: cannot write " << o.Trace << "\n";
      return 2;
    }
  }

  auto g = std::make_unique<TToolGame>(work.Path());
  g->H.SetDialogAnswer(answer);
  g->F.SeedFixed = o.SeedGiven;
  g->F.FixedSeed = o.Seed;
  bool started = g->F.DDDD1Init();
  nlohmann::json summary;
  summary["startupReports"] = g->H.TakeReports();
  nlohmann::json boxes = nlohmann::json::array();
  for (const auto& b : g->H.MessageBoxes()) boxes.push_back({{"caption", b.Caption}, {"text", b.Text}});
  summary["startupMessageBoxes"] = boxes;
  summary["started"] = started;
  g->H.TakeSounds();
  g->H.TakeMusic();
  size_t boxesSeen = g->H.MessageBoxes().size();
  int64_t messagesSeen = 0;
  int n = 0;
  if (started) {
    for (; n < o.Frames && !g->F.Terminated; ++n) {
      std::vector<int> keys;
      g->H.SetHeld(HeldAt(script, n, keys));
      for (int k : keys) g->H.QueueKey(k);
      g->H.ProcessMessages(g->F);
      g->F.RunFrame();
      std::vector<std::string> reports = g->H.TakeReports();
      const auto& all = g->H.MessageBoxes();
      for (; boxesSeen < all.size(); ++boxesSeen) reports.push_back(all[boxesSeen].Caption + ": " + all[boxesSeen].Text);
      if (trace) {
        nlohmann::json record = FrameRecord(n, *g, reports);
        if (g->F.GameState == gsBattle) record["battle"] = BattleRecord(g->F, messagesSeen);
        trace << record.dump() << "\n";
      }
      auto [lo, hi] = shots.equal_range(n);
      for (auto it = lo; it != hi; ++it) {
        std::string err = WritePng(g->F.BackBuffer, outPath(it->second));
        if (!err.empty()) std::cerr << "orvtool run: " << err << "\n";
      }
    }
  }
  summary["frames"] = n;
  summary["GameState"] = StateName(g->F.GameState);
  summary["presents"] = g->H.Presents();
  summary["workDir"] = o.Work.empty() ? "" : work.Path();
  std::cout << summary.dump(2) << "\n";
  if (chdir(startDir.c_str()) != 0) {
  }
  return started ? 0 : 1;
}

}  // namespace

void AddRunCommand(CLI::App& app) {
  auto o = std::make_shared<TRunOptions>();
  CLI::App* run = app.add_subcommand("run", "start the game headless and run it frame by frame");
  run->add_option_function<uint32_t>("--seed", [o](uint32_t s) { o->Seed = s; o->SeedGiven = true; },
                                     "random seed (default: from the virtual clock)");
  run->add_option("--frames", o->Frames, "frames to run after start-up")->capture_default_str();
  run->add_option("--input", o->Input, "input script: lines 'FROM[-TO] TOKEN...'");
  run->add_option("--dialog", o->Dialog, "answer of the screen-mode dialog")
      ->check(CLI::IsMember({"window", "fullscreen", "close"}))
      ->capture_default_str();
  run->add_option("--shot", o->Shots, "FRAME:FILE.png, a screenshot of the back buffer after that frame");
  run->add_option("--trace", o->Trace, "write one JSON object per frame to this file");
  run->add_option("--dir", o->Dir, "game folder (default: the built one)");
  run->add_option("--work", o->Work, "run in this copy of the game folder and keep it");
  run->callback([o] { throw CLI::RuntimeError(RunGame(*o)); });
}

}  // namespace orv::tool
