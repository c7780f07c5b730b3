// A game object on the headless backend with the start-up tables built.
#pragma once
#include <string>

#include "app/ORVmain.h"
#include "platform/headless/Headless.h"

namespace orv::test {

struct TTestGame {
  explicit TTestGame(const std::string& dir = "/nonexistent/", bool tables = true) : H(dir), F(H.Devices()) {
    F.SeedFixed = true;
    F.FixedSeed = 0;
    F.ProgramDir = dir;
    if (tables) F.InitGameTables();
  }
  THeadless H;
  TForm1 F;
};

}  // namespace orv::test
