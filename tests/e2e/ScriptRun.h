// A whole game driven by an input script of this folder, as "orvtool run
// --seed 1 --frames N --input SCRIPT" runs it on the built game folder: the
// frames it wrote, what it said on its error stream and the script's ranges.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "orvtool/Tool.h"

namespace orv::test {

inline const std::string kScripts = std::string(ORV_SOURCE_DIR) + "/tests/e2e/";

struct TScriptRun {
  tool::TRunResult Result;
  std::vector<nlohmann::json> Frames;
  std::string Errors;
  std::vector<tool::TInputRange> Script;
};

// Runs script into r; tweak changes the run's options first, look sees each frame as it is written.
inline void RunScriptInto(TScriptRun& r, const std::string& script, int frames,
                          const std::function<void(tool::TRunOptions&)>& tweak = {},
                          const tool::TFrameSink& look = {}) {
  tool::TRunOptions o;
  o.Seed = 1;
  o.SeedGiven = true;
  o.Frames = frames;
  o.Input = kScripts + script;
  o.Dir = ORV_GAME_DIR;
  if (tweak) tweak(o);
  EXPECT_EQ(tool::ParseInputScript(ReadFile(o.Input), r.Script), "") << script;
  std::ostringstream err;
  r.Result = tool::RunGame(
      o,
      [&](const nlohmann::json& j, const TForm1& f) {
        r.Frames.push_back(j);
        if (look) look(j, f);
      },
      err);
  r.Errors = err.str();
  EXPECT_EQ(r.Result.Status, 0) << r.Errors;
}

}  // namespace orv::test
