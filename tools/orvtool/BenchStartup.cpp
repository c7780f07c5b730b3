// orvtool bench's start-up line. The figure that matters to a player is the
// whole process, from exec to the first title frame, so the tool starts itself
// as "orvtool run --frames 1" and times that; the part inside the game
// (start-up and the first frame, without the tool's folder copy) is timed
// beside it, so that a change can be told from the noise of process start.
#include "orvtool/BenchStartup.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "orvtool/Tool.h"

extern char** environ;

namespace orv::tool {

namespace {

using Clock = std::chrono::steady_clock;

struct TSpread {
  double Median = 0, Min = 0, Max = 0;
};

TSpread Spread(std::vector<double> v) {
  TSpread s;
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  s.Median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  s.Min = v.front();
  s.Max = v.back();
  return s;
}

// One "orvtool run --frames 1" of this very program, its output discarded.
// Seconds from spawn to exit, or a message.
std::string TimeProcess(const std::string& dir, double& seconds) {
  std::vector<std::string> args = {"orvtool", "run", "--frames", "1", "--seed", "1", "--dir", dir};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  const Clock::time_point t0 = Clock::now();
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, "/proc/self/exe", &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return "cannot start orvtool run";
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return "lost orvtool run";
  seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "orvtool run --frames 1 failed";
  return "";
}

// Start-up and the first title frame inside this process, in milliseconds.
std::string TimeInGame(const std::string& dir, double& ms) {
  // Start-up writes the options file, so it runs in a copy, made untimed.
  TWorkDir work;
  if (std::string e = work.Make(dir, ""); !e.empty()) return e;
  auto g = std::make_unique<TToolGame>(work.Path());
  g->H.SetDialogAnswer(7);  // play in a window, as orvtool run answers
  const Clock::time_point t0 = Clock::now();
  if (!g->F.DDDD1Init()) return "the game did not start";
  g->F.RunFrame();
  ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  if (!g->H.AllReports().empty()) return "start-up reported: " + g->H.AllReports().front();
  return "";
}

}  // namespace

TStartupFigures TimeStartup(const std::string& dir, int repeats) {
  TStartupFigures f;
  repeats = std::max(1, repeats);
  std::vector<double> process, game;
  double s = 0;
  // One run first, untimed, so that every timed run finds the files cached.
  f.Error = TimeProcess(dir, s);
  for (int r = 0; r < repeats && f.Error.empty(); ++r) {
    f.Error = TimeProcess(dir, s);
    process.push_back(s);
  }
  for (int r = 0; r < repeats && f.Error.empty(); ++r) {
    f.Error = TimeInGame(dir, s);
    game.push_back(s);
  }
  if (!f.Error.empty()) return f;
  const TSpread p = Spread(process), g = Spread(game);
  f.ProcessS = p.Median;
  f.ProcessMinS = p.Min;
  f.ProcessMaxS = p.Max;
  f.GameMs = g.Median;
  f.GameMinMs = g.Min;
  f.GameMaxMs = g.Max;
  return f;
}

nlohmann::json StartupJson(const TStartupFigures& s, int repeats) {
  if (!s.Error.empty()) return {{"scene", "start-up"}, {"error", s.Error}};
  return {{"scene", "start-up"},
          {"repeats", repeats},
          {"processSeconds", s.ProcessS},
          {"processSecondsMin", s.ProcessMinS},
          {"processSecondsMax", s.ProcessMaxS},
          {"inGameMs", s.GameMs},
          {"inGameMsMin", s.GameMinMs},
          {"inGameMsMax", s.GameMaxMs}};
}

void PrintStartup(const TStartupFigures& s, int repeats) {
  if (!s.Error.empty()) {
    std::printf("start-up: %s\n", s.Error.c_str());
    return;
  }
  std::printf("start-up to the first title frame (median of %d)\n", repeats);
  std::printf("  process    %9.4f s   (orvtool run --frames 1, exec to exit; %.4f .. %.4f)\n", s.ProcessS,
              s.ProcessMinS, s.ProcessMaxS);
  std::printf("  in game    %9.2f ms  (start-up and first frame in one process; %.2f .. %.2f)\n", s.GameMs, s.GameMinMs,
              s.GameMaxMs);
}

}  // namespace orv::tool
