// A battle of the built game folder, set up as orvtool does, with its frames
// drawn: for the tests that read the screen back.
#pragma once
#include <string>

#include "orvtool/Tool.h"

namespace orv::test {

inline const std::string kBuiltGame = std::string(ORV_GAME_DIR) + "/";

struct TDrawnBattle {
  // side1, when given, makes it the demonstration of that side.
  explicit TDrawnBattle(int mission, const std::string& side1 = "") : G(kBuiltGame) {
    tool::TSimOptions o;
    o.Mission = mission;
    o.Seed = 1;
    o.Draw = true;
    o.ResultScreen = false;
    if (!side1.empty()) {
      o.Demo = true;
      o.Side1 = side1;
    }
    Error = tool::PrepareSimBattle(G, o);
  }
  // One whole game frame with the given stick and buttons held.
  void Frame(const TInputState& held = {}) {
    G.H.SetHeld(held);
    G.H.ProcessMessages(F);
    F.RunFrame();
  }
  uint32_t Screen(int x, int y) const { return F.BackBuffer.Pixel(x, y); }
  tool::TToolGame G;
  TForm1& F = G.F;
  std::string Error;
};

}  // namespace orv::test
