// The computer pilots and surface units inside the running battle: a hand-made
// dogfight and the built-in campaign missions, frame by frame, with the
// bookkeeping the brains must keep exact.
#include <array>
#include <string>
#include <vector>

#include "AIFixture.h"

namespace orv {
namespace {

// Checks what every decision must leave intact; returns "" when all holds.
std::string BrokenRule(const TForm1& f) {
  // Attackers(i) counts the actors in play that aim at i. A lost actor gave
  // its count back when it was reported. Anti-aircraft guns aim without
  // booking, yet give one back when they are lost.
  std::array<int, kActors> expected{};
  for (int j = 0; j < kActors; ++j) {
    const TAct& a = f.Act[size_t(j)];
    const bool aaGun = f.Fig[size_t(a.FigIndex)].Category == fcAAGun;
    const bool lost = a.Mode == amExploding || a.Mode == amLeaving || (a.Mode == amGone && a.Wreck == 1);
    if (a.Target != kNoTarget && a.Target >= 0 && a.Target < kActors) {
      if (lost && aaGun) --expected[size_t(a.Target)];
      if (!lost && !aaGun && a.Mode != amGone && a.Mode != amHeld) ++expected[size_t(a.Target)];
    }
    if (a.Mode == amGone || a.Mode == amHeld) continue;
    const std::string who = "actor " + std::to_string(j) + ": ";
    if (a.Target < 0 || a.Target > 255) return who + "target " + std::to_string(a.Target);
    if (a.GunTarget < 0 || a.GunTarget > 255) return who + "gun target " + std::to_string(a.GunTarget);
    if (a.StickX < -1 || a.StickX > 1 || a.StickY < -1 || a.StickY > 1) return who + "stick out of range";
    if (a.Facing != 1 && a.Facing != -1) return who + "facing " + std::to_string(a.Facing);
    if (a.AttackPhase < 0 || a.AttackPhase > 2) return who + "attack phase";
    if (a.RetreatDir < -1 || a.RetreatDir > 1) return who + "retreat direction";
  }
  // The player's count is clamped at 0 by its controls.
  for (int i = 1; i < kActors; ++i)
    if (f.Act[size_t(i)].Attackers != expected[size_t(i)])
      return "actor " + std::to_string(i) + " has " + std::to_string(f.Act[size_t(i)].Attackers) +
             " attackers, expected " + std::to_string(expected[size_t(i)]);
  return "";
}

// Three against three, each side with an attacker or bomber, a tank and a gun.
void Dogfight(TForm1& F) {
  test::UseMapOn(F, "陸陸陸");
  F.GameState = gsBattleSetup;
  test::PlaceOn(F, 0, "ZERO21", 1, 800, 1);
  const char* mine[] = {"ZERO21", "ZERO52", "HAYATE"};
  const char* theirs[] = {"F4F3", "P40", "F6F3"};
  for (int i = 0; i < 3; ++i) {
    test::PlaceOn(F, 1 + i, mine[i], 1, 1000 + 100 * i, 1, 2 + i);
    test::PlaceOn(F, 4 + i, theirs[i], 2, 4600 - 100 * i, -1, 2 + i);
  }
  test::PlaceOn(F, 7, "Ju87G", 1, 900, 1);
  test::PlaceOn(F, 8, "B17E", 2, 4800, -1);
  test::PlaceOn(F, 9, "CHIHA", 1, 600);
  test::PlaceOn(F, 10, "M4", 2, 5000);
  test::PlaceOn(F, 11, "AAC", 1, 300);
  test::PlaceOn(F, 12, "AAC", 2, 5300);
  F.GameState = gsBattle;
  F.FrameCount = 0;
}

class AIBattleTest : public test::AIScene {
 protected:
  int computerShots = 0;  // frames with a computer actor's shot in flight
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      F.BattleFrame();
      const std::string broken = BrokenRule(F);
      ASSERT_EQ(broken, "") << "frame " << i;
      for (const TShot& s : F.Shot)
        if (s.Weapon > 0 && s.Owner > 0) {
          ++computerShots;
          break;
        }
    }
  }
};

TEST_F(AIBattleTest, DogfightKeepsTheBooksAndFightsItOut) {
  Dogfight(F);
  ASSERT_EQ(BrokenRule(F), "");
  Run(3600);
  EXPECT_GT(computerShots, 100);
  int lost = 0;
  for (int k = 1; k <= 8; ++k) lost += F.Act[size_t(k)].HP <= 0 ? 1 : 0;
  EXPECT_GT(lost, 0);
}

TEST(AIBattleDeterminism, SameSeedSameBattle) {
  std::vector<int32_t> states[2];
  for (auto& state : states) {
    test::TTestGame g;
    g.F.RandSeed = 12345;
    Dogfight(g.F);
    for (int i = 0; i < 1200; ++i) g.F.BattleFrame();
    for (const TAct& a : g.F.Act) state.insert(state.end(), {a.X, a.Y, a.HP, a.Target, a.StickX, a.StickY});
    state.push_back(int32_t(g.F.RandSeed));
  }
  EXPECT_EQ(states[0], states[1]);
}

class CampaignAITest : public ::testing::TestWithParam<int> {};

TEST_P(CampaignAITest, BrainsKeepTheirBooksThroughTheBattle) {
  test::TTestGame g;
  TForm1& F = g.F;
  F.BuildCatalogue();
  F.PlaneSel[30] = GetParam();
  F.MissionNo = GetParam();
  F.GameState = gsBattleSetup;
  F.BattleSetupState();
  F.GameState = gsBattle;
  for (int i = 0; i < 1800; ++i) {
    F.BattleFrame();
    const std::string broken = BrokenRule(F);
    ASSERT_EQ(broken, "") << "mission " << GetParam() << " frame " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Missions, CampaignAITest,
                         ::testing::Values(900, 901, 902, 903, 904, 905, 906, 907, 908, 909, 910, 912, 913, 914));

}  // namespace
}  // namespace orv
