// orvtool bench's start-up line: how long the game takes to show its title.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace orv::tool {

struct TStartupFigures {
  // "orvtool run --frames 1" as a process of its own, from exec to exit (s).
  double ProcessS = 0, ProcessMinS = 0, ProcessMaxS = 0;
  // Inside one process: start-up and the first title frame, the folder copy left out (ms).
  double GameMs = 0, GameMinMs = 0, GameMaxMs = 0;
  std::string Error;
};

// Times repeats start-ups of the game in dir; medians with their range.
TStartupFigures TimeStartup(const std::string& dir, int repeats);
nlohmann::json StartupJson(const TStartupFigures& s, int repeats);
void PrintStartup(const TStartupFigures& s, int repeats);

}  // namespace orv::tool
