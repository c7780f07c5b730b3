// Inside the battle frame's actor walk the line-of-fire check and the
// enemy-near check read the walk's copy of the positions; they must leave
// every actor exactly as the same checks do on the actor table itself.
#include "battle/Positions.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

#include "AIFixture.h"

namespace orv {
namespace {

class PositionsTest : public test::AIScene {
 protected:
  // A crowd of fighters of both camps around x 3000, some out of play, with
  // old offsets that an out-of-play actor must keep.
  void Crowd(uint32_t seed) {
    UseMap("陸陸陸陸");
    std::mt19937 rng(seed);
    auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int k = 1; k <= 60; ++k) {
      TAct& a = Place(k, k % 3 ? "ZERO21" : "F6F3", 1 + k % 2, 3000 + in(-500, 500), in(0, 1) ? 500 : -500, in(1, 5));
      Fly(k, in(-300, 300), a.VX, in(-600, 600));
      a.Mode = in(0, 9) == 0 ? amGone : (in(0, 9) == 0 ? amHeld : amFlying);
      a.FireReq = in(0, 1);
      Engage(k, in(1, 60));
      for (int j = 0; j < kActors; ++j) a.RelX[size_t(j)] = a.RelY[size_t(j)] = 77777;
    }
    F.MaxAct = 60;
  }

  void Check(int k, bool inWalk, bool enemyNear) {
    F.CurAct = k;
    if (!inWalk) {
      enemyNear ? F.CheckEnemyNear() : F.FireLineCheck();
      return;
    }
    ai::TActorPositions positions;
    const ai::TPositionsScope scope(F, positions);
    positions.TakeAll(F);
    enemyNear ? F.CheckEnemyNear() : F.FireLineCheck();
  }
};

TEST_F(PositionsTest, ChecksInTheWalkLeaveTheActorsAsOnTheTable) {
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    Crowd(seed);
    for (bool enemyNear : {false, true}) {
      const std::array<TAct, kActors> before = F.Act;
      const uint32_t seedBefore = F.RandSeed;
      for (int k = 1; k <= 60; ++k) Check(k, false, enemyNear);
      const std::array<TAct, kActors> onTable = F.Act;
      const uint32_t seedOnTable = F.RandSeed;
      F.Act = before;
      F.RandSeed = seedBefore;
      for (int k = 1; k <= 60; ++k) Check(k, true, enemyNear);
      EXPECT_EQ(F.RandSeed, seedOnTable);
      for (int k = 0; k <= 60; ++k) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << (enemyNear ? " enemy near" : " line of fire")
                                        << ", actor " << k);
        const TAct &a = F.Act[size_t(k)], &b = onTable[size_t(k)];
        EXPECT_EQ(a.RelX, b.RelX);
        EXPECT_EQ(a.RelY, b.RelY);
        EXPECT_EQ(a.FireReq, b.FireReq);
        EXPECT_EQ(a.Threat, b.Threat);
        EXPECT_EQ(a.Target, b.Target);
        EXPECT_EQ(a.Attackers, b.Attackers);
        EXPECT_EQ(a.EnemyNear, b.EnemyNear);
        EXPECT_TRUE(a.GunAngle.Degrees() == b.GunAngle.Degrees());
      }
    }
  }
}

TEST_F(PositionsTest, OnlyTheWalkOfTheSameGameHasACopy) {
  EXPECT_EQ(ai::PositionsOf(F), nullptr);
  test::TTestGame other;
  ai::TActorPositions positions;
  {
    const ai::TPositionsScope scope(F, positions);
    EXPECT_EQ(ai::PositionsOf(F), &positions);
    EXPECT_EQ(ai::PositionsOf(other.F), nullptr);
  }
  EXPECT_EQ(ai::PositionsOf(F), nullptr);
}

}  // namespace
}  // namespace orv
