// The number for the whole battle state (orvtool sim --state-hashes) is what
// speed work is held to: it must change with any field of the battle, down
// to a small change of an angle and the sign of a zero, and with nothing else.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "orvtool/Tool.h"

namespace orv {
namespace {

std::string GameDir() { return std::string(ORV_GAME_DIR) + "/"; }

TEST(StateHash, EveryKindOfRecordCounts) {
  tool::TToolGame g(GameDir());
  tool::TSimOptions o;
  o.Mission = 905;
  o.Seed = 2;
  o.Autopilot = true;
  ASSERT_EQ(tool::PrepareSimBattle(g, o), "");
  TForm1& f = g.F;
  for (int n = 0; n < 400; ++n) f.RunFrame();
  const uint64_t before = tool::BattleStateHash(f);
  EXPECT_EQ(tool::BattleStateHash(f), before) << "the number depends on the state alone";

  TAct& a = f.Act[7];
  // An aiming angle and one a part in 2^29 steeper.
  a.AimAngle.Set(int64_t(1) << 29, int64_t(3) << 28, 1, 1);
  const TTangentAngle aim = a.AimAngle;
  TTangentAngle steeper = aim;
  steeper.N += 1;
  ASSERT_NE(steeper.Degrees(), aim.Degrees());
  // Each change is made and then undone; done, the number must differ, and
  // undone, be the same again.
  const struct {
    const char* What;
    std::function<void(int)> Change;  // +1 makes it, -1 undoes it
  } changes[] = {
      {"random generator", [&](int d) { f.RandSeed += uint32_t(d); }},
      {"an actor's position", [&](int d) { a.X += d; }},
      {"an offset far in an actor's table", [&](int d) { a.RelY[250] += d; }},
      {"a cooldown", [&](int d) { a.Cooldown[4] += d; }},
      {"a flag", [&](int) { a.JettisonReq = !a.JettisonReq; }},
      {"an actor factor", [&](int) { a.Factors = TActFactor::FromBits(a.Factors.Bits() ^ (1u << 24)); }},
      {"an angle by a part in 2^29", [&](int d) { a.AimAngle = d > 0 ? steeper : aim; }},
      {"the sign of a zero angle", [&](int d) { a.GunAngle.D = d > 0 ? -800 : 800; }},
      {"the last actor slot", [&](int d) { f.Act[255].Skill += d; }},
      {"cargo", [&](int) { a.Aboard.Has(3) ? a.Aboard.Exclude(3) : a.Aboard.Include(3); }},
      {"a camp's tally", [&](int d) { f.Camp[2].BombersEscaped += d; }},
      {"a camp's set",
       [&](int) {
         TActorSet& s = f.Camp[1].EnemyHeld;
         s.Has(200) ? s.Exclude(200) : s.Include(200);
       }},
      {"a wave's time", [&](int d) { f.Camp[1].Waves[8].Time += d; }},
      {"a message line",
       [&](int d) {
         std::string& t = f.Combat.Messages[7].Text;
         d > 0 ? t.push_back('x') : t.pop_back();
       }},
      {"the last lost actor", [&](int d) { f.Combat.LastLost.HP += d; }},
      {"a shot", [&](int d) { f.Shot[299].VY += d; }},
      {"a tracer's corner", [&](int d) { f.Shot[0].Trail[3].tv += 0.25f * float(d); }},
      {"a smoke puff", [&](int d) { f.Smoke[299].Life += d; }},
      {"an effect", [&](int d) { f.Effect[1199].DriftX += d; }},
      {"a cloud", [&](int d) { f.Cloud[15].Phase += d; }},
      {"a speed line", [&](int d) { f.SpeedLines[29].X += d; }},
      {"a sprite register", [&](int d) { f.Sprite.Reg(4199).Z += d; }},
      {"the result screen's time", [&](int d) { f.ResultTick += d; }},
  };
  a.GunAngle.Set(0, 800, 8, 1);  // 0 degrees; with the divisor's sign turned, -0
  const uint64_t base = tool::BattleStateHash(f);
  for (const auto& c : changes) {
    SCOPED_TRACE(c.What);
    c.Change(+1);
    EXPECT_NE(tool::BattleStateHash(f), base);
    c.Change(-1);
    EXPECT_EQ(tool::BattleStateHash(f), base);
  }
}

}  // namespace
}  // namespace orv
