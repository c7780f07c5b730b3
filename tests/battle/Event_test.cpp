// The scripted event of the Dunkirk evacuation and its once-a-second tick.
#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"

namespace orv {
namespace {

using A = TActFactorM;

constexpr const char* kEmbark = "仏軍後衛部隊、乗船開始！";
constexpr const char* kConvoyLost = "輸送船団第三陣、全滅！";

class DunkirkTest : public ::testing::Test {
 protected:
  test::TTestGame g;
  TForm1& F = g.F;

  void SetUp() override {
    F.ResetBattleTables();
    F.MissionNo = 906;
    F.Combat.EventState = 0;
    // Two troop ships of the third convoy are still afloat.
    F.Camp[2].EnemyTargets.Include(20);
    F.Camp[2].EnemyTargets.Include(21);
  }
  // A rear-guard truck in slot k, moving (vx != 0) or stopped at the quay.
  TAct& Truck(int k, int x, int vx) {
    TAct& a = F.Act[size_t(k)];
    a.Name = "Track";
    a.Camp = 1;
    a.Mode = amSurface;
    a.X = x;
    a.VX = vx;
    a.ZoneLeft = 0;
    a.ZoneRight = 9000;
    a.Factors = TActFactor{A::UnDoneUE, A::Escaper};
    F.Camp[2].EnemySurface.Include(k);
    for (int r : {k, 300 + k, 600 + k}) F.Sprite.Reg(r).Visible = true;
    F.MaxAct = std::max(F.MaxAct, k);
    return a;
  }
  int Posted(const std::string& text) const {
    int n = 0;
    for (int i = 0; i < 7; ++i)
      if (F.Combat.Messages[size_t(i)].Text == text) ++n;
    return n;
  }
  void LoseConvoy() { F.Camp[2].EnemyTargets.Clear(); }
};

TEST_F(DunkirkTest, AStoppedTruckEmbarks) {
  TAct& moving = Truck(3, 4000, -120);
  TAct& stopped = Truck(4, 5000, 0);
  F.DunkirkEvent();

  EXPECT_EQ(F.Combat.EventState, 1);
  EXPECT_EQ(stopped.Mode, amHeld);
  EXPECT_FALSE(stopped.Factors.Has(A::UnDoneUE));
  EXPECT_TRUE(stopped.Factors.Has(A::Escaper));
  for (int r : {4, 304, 604}) EXPECT_FALSE(F.Sprite.Reg(r).Visible) << "register " << r;
  EXPECT_FALSE(F.Camp[2].EnemySurface.Has(4));

  EXPECT_EQ(moving.Mode, amSurface);
  EXPECT_TRUE(moving.Factors.Has(A::UnDoneUE));
  EXPECT_TRUE(F.Camp[2].EnemySurface.Has(3));

  ASSERT_EQ(Posted(kEmbark), 1);
  EXPECT_EQ(F.Combat.Messages[1].Color, 65280);
  EXPECT_TRUE(F.Combat.Messages[1].Blink);
}

TEST_F(DunkirkTest, TheEmbarkMessageIsPostedOncePerBattle) {
  Truck(3, 4000, 0);
  F.FrameCount = 60;
  F.DunkirkEvent();
  TAct& later = Truck(5, 4200, 0);
  F.FrameCount = 600;  // far beyond the repeat suppression of the message line
  F.DunkirkEvent();
  EXPECT_EQ(later.Mode, amHeld) << "a later truck still embarks";
  EXPECT_EQ(Posted(kEmbark), 1);
  EXPECT_EQ(F.Combat.EventState, 1);
}

TEST_F(DunkirkTest, LosingTheConvoyStrandsTheTrucksAshore) {
  TAct& embarked = Truck(3, 4000, 0);
  F.DunkirkEvent();
  ASSERT_EQ(embarked.Mode, amHeld);

  TAct& driving = Truck(6, 3000, -120);
  TAct& stoppedNow = Truck(7, 3500, 0);  // would embark, but the convoy is lost first
  LoseConvoy();
  F.FrameCount = 120;
  F.DunkirkEvent();

  EXPECT_EQ(F.Combat.EventState, 2);
  EXPECT_EQ(Posted(kConvoyLost), 1);
  EXPECT_EQ(embarked.Mode, amHeld) << "a truck already aboard stays aboard";
  for (TAct* t : {&driving, &stoppedNow}) {
    EXPECT_EQ(t->Mode, amSurface);
    EXPECT_FALSE(t->Factors.Has(A::UnDoneUE));
    EXPECT_FALSE(t->Factors.Has(A::Escaper));
    EXPECT_EQ(t->ZoneLeft, t->X - 320);
    EXPECT_EQ(t->ZoneRight, t->X + 10);
  }
  EXPECT_TRUE(F.Camp[2].EnemySurface.Has(7));
}

TEST_F(DunkirkTest, FinalStateDoesNothingMore) {
  LoseConvoy();
  F.DunkirkEvent();
  ASSERT_EQ(F.Combat.EventState, 2);
  TAct& t = Truck(3, 4000, 0);  // a truck that still carries the factor
  F.FrameCount = 1000;
  F.DunkirkEvent();
  EXPECT_EQ(Posted(kConvoyLost), 1);
  EXPECT_TRUE(t.Factors.Has(A::UnDoneUE));
  EXPECT_EQ(t.Mode, amSurface);
}

TEST_F(DunkirkTest, AnEscapedTroopShipMeansTheConvoyWasNotLost) {
  Truck(3, 4000, -120);
  LoseConvoy();
  F.Camp[1].TargetsEscaped = 1;
  F.DunkirkEvent();
  EXPECT_EQ(F.Combat.EventState, 0);
  EXPECT_EQ(Posted(kConvoyLost), 0);
}

TEST_F(DunkirkTest, OnlyMission906RunsTheEvent) {
  TAct& t = Truck(3, 4000, 0);
  F.MissionNo = 905;
  F.RunScriptedEvent();
  EXPECT_EQ(t.Mode, amSurface);
  EXPECT_EQ(F.Combat.EventState, 0);
  F.MissionNo = 906;
  F.RunScriptedEvent();
  EXPECT_EQ(t.Mode, amHeld);
}

// The battle frame runs the event in frames whose clock is a multiple of 60,
// and only for missions flagged with scripted events.
TEST_F(DunkirkTest, BattleFrameTicksOnceASecond) {
  for (bool flagged : {true, false}) {
    SCOPED_TRACE(flagged ? "flagged" : "not flagged");
    SetUp();
    F.MissionData[906].MissionFlags = flagged ? ScriptedEvents : 0;
    F.MissionData[906].MapWidth = 9600;
    // A stopped truck that the frame itself leaves alone (an empty slot's mode).
    TAct& t = Truck(3, 4000, 0);
    t.Mode = amGone;
    F.Act[0].Mode = amHeld;
    F.GameState = gsBattle;
    F.FrameCount = 1;
    for (int n = 1; n < 60; ++n) F.BattleFrame();
    EXPECT_TRUE(t.Factors.Has(A::UnDoneUE)) << "nothing before frame 60";
    ASSERT_EQ(F.FrameCount, 60);
    F.BattleFrame();
    EXPECT_EQ(t.Factors.Has(A::UnDoneUE), !flagged);
    EXPECT_EQ(F.FrameCount, 61);
  }
}

}  // namespace
}  // namespace orv
