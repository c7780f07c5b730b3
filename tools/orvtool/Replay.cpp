// orvtool replay: a replay file played on the headless backend, its
// checksums compared with the recording's.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "orvtool/Tool.h"

namespace orv::tool {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Checksums are written as text because many JSON readers hold numbers as doubles and lose digits
// above 2^53. The value is padded to 16 digits, so 255 gives 00000000000000ff; the buffer has room
// for these and the closing zero.
std::string Hex64(uint64_t v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

const char* EndText(TReplayEnd e) {
  switch (e) {
    case TReplayEnd::Result: return "result screen";
    case TReplayEnd::F5: return "F5";
    default: return "cut";
  }
}

json FrameTrace(const TForm1& f, int n) {
  const TAct& a = f.Act[0];
  return {{"frame", n},
          {"GameState", StateName(f.GameState)},
          {"FrameCount", f.FrameCount},
          {"Outcome", f.Outcome},
          {"BattleOver", f.BattleOver},
          {"ResultTick", f.ResultTick},
          {"X", a.X},
          {"Y", a.Y},
          {"VX", a.VX},
          {"VY", a.VY},
          {"HP", a.HP},
          {"Mode", a.Mode}};
}

}  // namespace

std::string WriteReplay(const TReplay& r, const std::string& path) { return WriteFileWhole(path, ReplayText(r)); }

// Starts a fresh game directly in the battle set-up, lets the replay session drive it frame by
// frame, and reports what that session counted. Problems with the folder come back under "error",
// not as an exception.
json PlayReplay(const TReplay& r, const TReplayRunOptions& o) {
  std::string dir = o.Dir.empty() ? DefaultGameDir() : o.Dir;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return {{"error", "game folder not found: " + dir}};
  if (dir.back() != '/') dir += '/';
  auto g = std::make_unique<TToolGame>(dir);
  TForm1& f = g->F;
  // Drawing is switched on only when screenshots are wanted; the checksums do not need the pixels.
  PrepareToolGame(*g, !o.Shots.empty());
  f.StartReplay(r);
  // Skips start-up pages and menus: the first RunFrame begins with the battle's set-up, which is
  // why frame 0 is the set-up frame.
  f.GameState = gsBattleSetup;
  g->H.TakeReports();

  std::string shotErrors;
  size_t check = 0;
  int n = 0;
  // One frame beyond the recording at most: its last frame leaves the battle.
  for (; n <= r.Frames && f.ReplayPlaying(); ++n) {
    g->H.ProcessMessages(f);
    f.RunFrame();
    if (o.Trace) {
      // Taken after RunFrame, so the line shows the state that frame n left behind.
      json t = FrameTrace(f, n);
      // The state a check was taken of is gone once the battle is left.
      if (f.ReplayPlaying() && n % kReplayCheckEvery == 0) {
        // The index check only moves forward, which needs the recorded checks in ascending frame
        // order. The line gets "recorded" only if the recording holds a check for exactly this
        // frame.
        t["checksum"] = Hex64(BattleChecksum(f));
        while (check < r.Checks.size() && r.Checks[check].Frame < n) ++check;
        if (check < r.Checks.size() && r.Checks[check].Frame == n) t["recorded"] = Hex64(r.Checks[check].Hash);
      }
      *o.Trace << t.dump() << "\n";
    }
    // Several shots may name the same frame. A failed write adds its message to shotErrors and the
    // playback goes on.
    for (const auto& [at, path] : o.Shots)
      if (at == n) shotErrors += WritePng(f.BackBuffer, path);
  }
  const TReplaySession::TResult& p = f.ReplayState.LastPlayback;
  // "verified" asks for more than the absence of a mismatch: the playback must have finished and
  // reached every recorded check. With 40 checks and 38 compared it is false even if all 38
  // agreed, and firstMismatch is then null.
  json j = {{"mission", r.Mission},
            {"code", r.Code},
            {"title", r.Title},
            {"plane", r.Plane},
            {"date", r.Date},
            {"recordedFrames", r.Frames},
            {"recordedOutcome", r.Outcome},
            {"recordedEnd", EndText(r.End)},
            {"frames", p.Frames},
            {"outcome", f.Outcome},
            {"checks", p.Checks},
            {"checked", p.Checked},
            {"firstMismatch", p.FirstMismatch >= 0 ? json(p.FirstMismatch) : json(nullptr)},
            {"verified", p.Done && p.FirstMismatch < 0 && p.Checked == p.Checks}};
  if (!shotErrors.empty()) j["shotErrors"] = shotErrors;
  return j;
}

namespace {

struct TReplayCli {
  std::string File, TraceFile, Dir;
  std::vector<std::string> ShotItems;
  bool Verify = false;
};

// Exit code 2 means the replay could not be played as asked, 1 that --verify found a difference,
// and 0 anything else.
int ReplayMain(const TReplayCli& c) {
  TReplay r;
  const std::string why = ReadReplayFile(c.File, r);
  if (!why.empty()) {
    std::cerr << "orvtool replay: " << c.File << ": " << why << "\n";
    return 2;
  }
  TReplayRunOptions o;
  o.Dir = c.Dir;
  // Parsed before the trace is opened, so a mistyped shot does not empty an existing trace file.
  if (std::string e = ParseShotItems(c.ShotItems, o.Shots); !e.empty()) {
    std::cerr << "orvtool replay: " << e << "\n";
    return 2;
  }
  std::ofstream trace;
  if (!c.TraceFile.empty()) {
    trace.open(c.TraceFile, std::ios::binary);
    if (!trace) {
      std::cerr << "orvtool replay: cannot write " << c.TraceFile << "\n";
      return 2;
    }
    o.Trace = &trace;
  }
  const json j = PlayReplay(r, o);
  // The replace handler swaps invalid UTF-8 for a substitute character; without it dump would
  // throw on such a byte in a title or plane name.
  std::cout << j.dump(2, ' ', false, json::error_handler_t::replace) << "\n";
  if (j.contains("error")) return 2;
  // Without --verify a differing playback still exits with 0; the difference shows only in the
  // JSON.
  if (!c.Verify) return 0;
  if (j["verified"] == true) return 0;
  // The question mark stands for a playback that was cut short or missed checks without any
  // mismatch, so there is no frame to name.
  std::cerr << "orvtool replay: " << c.File << ": the playback differs from the recording from frame "
            << (j["firstMismatch"].is_null() ? std::string("?") : j["firstMismatch"].dump()) << " on\n";
  return 1;
}

}  // namespace

void AddReplayCommand(CLI::App& app) {
  auto c = std::make_shared<TReplayCli>();
  CLI::App* cmd = app.add_subcommand(
      "replay",
      "play a replay file headless and compare its checksums (frames count from the battle's set-up frame 0; "
      "the battle shows from frame 90, after the wipe)");
  cmd->add_option("FILE", c->File, "the replay (.orvrep)")->required();
  cmd->add_flag("--verify", c->Verify,
                "exit 0 when every checksum matches, 1 (naming the first differing frame) when one does not, "
                "2 when the file cannot be read");
  cmd->add_option("--shot", c->ShotItems, "F:FILE.png, a screenshot of the drawn frame F (repeatable)");
  cmd->add_option("--trace", c->TraceFile, "write the player's state per frame and the checksums (JSON lines)");
  cmd->add_option("--dir", c->Dir, "game folder (default: the built one)");
  cmd->callback([c] { throw CLI::RuntimeError(ReplayMain(*c)); });
}

}  // namespace orv::tool
