// Win and lose evaluation, the destination pass and the free-aircraft recount.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GameFixture.h"

namespace orv {
namespace {

using C = TcampFactorM;
using A = TActFactorM;

// Each test gives a camp its victory factors, arranges the counts and sets they look at, and calls
// CheckOutcome directly. Outcome is seen from camp 1: 1 is a win, -1 a loss and 0 undecided. Tests
// with several cases call SetUp again between them, because an outcome once set is not cleared by
// the evaluation.
class OutcomeTest : public ::testing::Test {
 protected:
  test::TTestGame g;
  TForm1& F = g.F;

  void SetUp() override {
    F.ResetBattleTables();
    F.Outcome = 0;
    F.Combat.DestinationPassed = false;
  }
  // A type row of the table with the given AI class among the aircraft.
  int AircraftRow(int aiClass) const {
    for (int r = 0; r < 200; ++r)
      if (!F.Fig[size_t(r)].Name.empty() && F.Fig[size_t(r)].Category == fcFighter &&
          F.Fig[size_t(r)].AIClass == aiClass)
        return r;
    return -1;
  }
};

// One condition, and how to make it hold or fail for camp 1 (enemy camp 2).
struct TCondition {
  const char* Name;
  C Factor;
  // Called on freshly reset tables. The enemy sets are empty then, so the NoEnemy conditions
  // already hold and the function has work to do only for the unmet case.
  std::function<void(TForm1&, bool)> Arrange;
};

const TCondition kConditions[] = {
    {"NoEnemyTank", C::NoEnemyTank,
     [](TForm1& f, bool met) {
       // Any index will do here: the condition looks at whether the set is empty, and no unit
       // needs to exist in slot 40.
       if (!met) f.Camp[1].EnemyVehicles.Include(40);
     }},
    {"NoEnemyFleet", C::NoEnemyFleet,
     [](TForm1& f, bool met) {
       if (!met) f.Camp[1].EnemyShips.Include(41);
     }},
    {"NoEnemyHead", C::NoEnemyHead,
     [](TForm1& f, bool met) {
       if (!met) f.Camp[1].EnemyHeads.Include(42);
     }},
    {"NoEnemyFighter", C::NoEnemyFighter,
     [](TForm1& f, bool met) {
       if (!met) f.Camp[1].EnemyFighters.Include(3);
     }},
    {"NoEnemyBomber", C::NoEnemyBomber,
     [](TForm1& f, bool met) {
       if (!met) f.Camp[1].EnemyBombers.Include(4);
     }},
    {"PassDestined", C::PassDestined, [](TForm1& f, bool met) { f.Combat.DestinationPassed = met; }},
    {"SplashOne", C::SplashOne, [](TForm1& f, bool met) { f.Camp[2].UnitsDestroyed = met ? 1 : 0; }},
    {"NoEnemyEmbark", C::NoEnemyEmbark,
     [](TForm1& f, bool met) {
       if (!met) f.Camp[1].EnemyEmbarked.Include(77);
     }},
    {"Splash80Per", C::Splash80Per,
     [](TForm1& f, bool met) {
       f.Camp[2].UnitsTotal = 10;
       // 8 of 10 is exactly 80 percent and must count. 7 of 10 is the nearest miss.
       f.Camp[2].UnitsDestroyed = met ? 8 : 7;
     }},
    {"Splash50Per", C::Splash50Per,
     [](TForm1& f, bool met) {
       f.Camp[2].UnitsTotal = 9;
       // An odd total tests the rounding: 5 of 9 is about 56 percent and 4 of 9 about 44, so half
       // of 9 must not be cut down to 4.
       f.Camp[2].UnitsDestroyed = met ? 5 : 4;
     }},
    {"TargetEscape", C::TargetEscape, [](TForm1& f, bool met) { f.Camp[1].TargetsEscaped = met ? 1 : 0; }},
    {"TargetEscape by a head", C::TargetEscape, [](TForm1& f, bool met) { f.Camp[1].HeadsEscaped = met ? 1 : 0; }},
    {"NoEnemyUnrelease", C::NoEnemyUnrelease,
     [](TForm1& f, bool met) {
       if (!met) f.Camp[1].EnemyHeld.Include(9);
     }},
    {"SplashAllTarget", C::SplashAllTarget,
     [](TForm1& f, bool met) {
       if (!met) f.Camp[1].EnemyTargets.Include(12);
     }},
    {"SplashAllTarget after an escape", C::SplashAllTarget,
     [](TForm1& f, bool met) { f.Camp[2].TargetsEscaped = met ? 0 : 1; }},
};

TEST_F(OutcomeTest, EachConditionDecidesForCampOne) {
  for (const TCondition& c : kConditions) {
    for (bool met : {true, false}) {
      SCOPED_TRACE(std::string(c.Name) + (met ? " met" : " unmet"));
      // Clears the sets and the outcome left by the previous pass. Without it an earlier win would
      // stay and hide a condition that fails.
      SetUp();
      F.Camp[1].Factors = TcampFactor{c.Factor};
      c.Arrange(F, met);
      F.CheckOutcome();
      EXPECT_EQ(F.Outcome, met ? 1 : 0);
    }
  }
}

TEST_F(OutcomeTest, EachConditionDecidesForCampTwoAsALoss) {
  // The same conditions seen from camp 2: mirror the arrangement.
  SetUp();
  F.Camp[2].Factors = TcampFactor{C::NoEnemyFighter};
  // Slot 0 stands in the set as one remaining enemy of camp 2. Taking it out again meets the
  // condition, and a victory of camp 2 is written as -1.
  F.Camp[2].EnemyFighters.Include(0);
  F.CheckOutcome();
  EXPECT_EQ(F.Outcome, 0);
  F.Camp[2].EnemyFighters.Exclude(0);
  F.CheckOutcome();
  EXPECT_EQ(F.Outcome, -1);
}

TEST_F(OutcomeTest, AllConditionsMustHoldWithoutOrCheck) {
  F.Camp[1].Factors = TcampFactor{C::NoEnemyFighter, C::SplashOne};
  // NoEnemyFighter holds from the start because the set is empty, so the missing kill is the one
  // thing in the way of the win.
  F.Camp[2].UnitsDestroyed = 0;
  F.CheckOutcome();
  EXPECT_EQ(F.Outcome, 0) << "one of two conditions is not enough";
  F.Camp[2].UnitsDestroyed = 1;
  F.CheckOutcome();
  EXPECT_EQ(F.Outcome, 1);
}

TEST_F(OutcomeTest, OrCheckNeedsOnlyOne) {
  F.Camp[1].Factors = TcampFactor{C::OrCheck, C::NoEnemyFighter, C::NoEnemyFleet, C::SplashOne};
  // These two entries make the NoEnemy conditions fail. The kill below then meets one condition of
  // three, which is enough with OrCheck.
  F.Camp[1].EnemyFighters.Include(5);
  F.Camp[1].EnemyShips.Include(6);
  F.CheckOutcome();
  EXPECT_EQ(F.Outcome, 0) << "none met";
  F.Camp[2].UnitsDestroyed = 1;
  F.CheckOutcome();
  EXPECT_EQ(F.Outcome, 1);
}

TEST_F(OutcomeTest, CampsThatNeverWin) {
  struct Case {
    const char* Name;
    TcampFactor Factors;
  } cases[] = {
      {"empty", TcampFactor{}},
      {"OrCheck alone", TcampFactor{C::OrCheck}},
      {"only factors that take no part", TcampFactor{C::MoreHead, C::PCheckEnable}},
      {"TemporaryVoid with a met condition", TcampFactor{C::TemporaryVoid, C::NoEnemyFighter}},
      {"TemporaryVoid with OrCheck", TcampFactor{C::TemporaryVoid, C::OrCheck, C::NoEnemyBomber}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    // Camp 1 has no enemies in its sets, so NoEnemyFighter and NoEnemyBomber are met here.
    // TemporaryVoid has to hold the victory back in spite of that, with or without OrCheck.
    F.Camp[1].Factors = c.Factors;
    F.CheckOutcome();
    EXPECT_EQ(F.Outcome, 0);
  }
}

TEST_F(OutcomeTest, SplashSharesOfAnEmptyCampAreMetAtOnce) {
  for (C f : {C::Splash50Per, C::Splash80Per}) {
    SetUp();
    F.Camp[1].Factors = TcampFactor{f};
    // UnitsTotal is 0 and so is UnitsDestroyed. None of none counts as a sufficient share, so a
    // camp without units gives its enemy the win on the first evaluation.
    F.CheckOutcome();
    EXPECT_EQ(F.Outcome, 1);
  }
}

TEST_F(OutcomeTest, BothCampsMetInOneEvaluationIsALoss) {
  F.Camp[1].Factors = TcampFactor{C::NoEnemyBomber};
  F.Camp[2].Factors = TcampFactor{C::NoEnemyBomber};
  F.CheckOutcome();
  // When both sides meet their conditions in the same call, camp 2's result is the one that
  // stands.
  EXPECT_EQ(F.Outcome, -1);
}

TEST_F(OutcomeTest, AWinCanTurnIntoALossButALossStays) {
  F.Camp[1].Factors = TcampFactor{C::SplashOne};
  F.Camp[2].Factors = TcampFactor{C::SplashOne};
  F.Camp[2].UnitsDestroyed = 1;
  F.CheckOutcome();
  ASSERT_EQ(F.Outcome, 1);
  F.Camp[1].UnitsDestroyed = 1;
  F.CheckOutcome();
  ASSERT_EQ(F.Outcome, -1);
  // Whatever happens afterwards, the battle stays lost.
  F.Camp[2].Factors = TcampFactor{};
  F.CheckOutcome();
  EXPECT_EQ(F.Outcome, -1);
}

TEST_F(OutcomeTest, UndecidedCampLeavesAWonOutcome) {
  F.Outcome = 1;
  F.CheckOutcome();  // no camp meets anything now
  EXPECT_EQ(F.Outcome, 1) << "the evaluation only ever sets, it does not clear";
}

TEST_F(OutcomeTest, DestinationPassedDuringThisFrame) {
  const int destType = F.FindFig("AirPort");
  ASSERT_GE(destType, 0);
  // The centre of the destination is its X plus this half width, so the cases can state the centre
  // and have X worked out from it.
  const int half = F.Fig[size_t(destType)].HalfWidth;
  struct Case {
    int X, VX, Centre;
    // Passed means that the centre lies on the stretch just flown, ends included. VX 500 is 5
    // pixels, so at X 1000 the centres 995 to 1000 count and 994 does not. Flying left, the
    // stretch is 1000 to 1005. VX 50 is less than a pixel, which leaves only 1000 itself.
    bool Passed;
  } cases[] = {
      {1000, 500, 995, true},   {1000, 500, 1000, true},   {1000, 500, 994, false}, {1000, 500, 1001, false},
      {1000, -500, 1005, true}, {1000, -500, 1006, false}, {1000, 50, 1000, true},  {1000, 50, 999, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "X " << c.X << " VX " << c.VX << " centre " << c.Centre);
    SetUp();
    F.Camp[1].Factors = TcampFactor{C::PassDestined};
    // The destination sits in slot 3, so MaxAct must reach it for the search to find it.
    F.MaxAct = 3;
    TAct& a = F.Act[1];
    a.X = c.X;
    a.VX = c.VX;
    a.Camp = 1;
    a.Factors = TActFactor{A::GoDestined};
    TAct& d = F.Act[3];
    d.FigIndex = destType;
    d.X = c.Centre - half;
    d.Factors = TActFactor{A::Destination};
    F.CurAct = 1;
    F.CheckDestination();
    EXPECT_EQ(F.Combat.DestinationPassed, c.Passed);
    // CheckOutcome is not called here. Camp 1's win has to come from CheckDestination itself, in
    // the same call that notes the passing.
    EXPECT_EQ(F.Outcome, c.Passed ? 1 : 0) << "passing the destination evaluates the outcome";
  }
}

TEST_F(OutcomeTest, RecountLeavesOutRetreatingAircraft) {
  const int fighter = AircraftRow(0), attacker = AircraftRow(3);
  ASSERT_GE(fighter, 0);
  ASSERT_GE(attacker, 0);
  // The recount starts from these numbers and takes off the aircraft that are retreating. They are
  // set by hand and need not match the six rows below.
  F.Camp[1].FightersPresent = 5;
  F.Camp[1].BombersPresent = 3;
  F.Camp[2].FightersPresent = 4;
  struct Row {
    int Fig, Camp, Mode, RetreatDir, RetreatFree;
  } rows[] = {
      {fighter, 1, amFlying, -1, 0},   // counted out
      {fighter, 1, amFlying, 1, 1},    // retreating for lack of targets only: still free
      {fighter, 1, amOnField, -1, 0},  // not flying
      {attacker, 1, amFlying, 1, 0},   // counted out of the bombers
      {fighter, 2, amFlying, 1, 0},    // counted out of camp 2
      {fighter, 2, amFlying, 0, 0},    // not retreating
  };
  // The rows go into slots 1 to 6 and slot 0 is left as it is. MaxAct is the highest slot in use,
  // so the number of rows is the right value.
  F.MaxAct = int(std::size(rows));
  for (int k = 0; k < int(std::size(rows)); ++k) {
    TAct& a = F.Act[size_t(k + 1)];
    a.FigIndex = rows[k].Fig;
    a.Camp = rows[k].Camp;
    a.Mode = rows[k].Mode;
    a.RetreatDir = rows[k].RetreatDir;
    a.RetreatFree = rows[k].RetreatFree;
  }
  F.RecountCamps();
  // Of camp 1's fighters only the first row is taken off, 5 - 1 = 4. The attacker makes the
  // bombers 3 - 1 = 2, and camp 2 goes from 4 to 3.
  EXPECT_EQ(F.Camp[1].FightersFree, 4);
  EXPECT_EQ(F.Camp[1].BombersFree, 2);
  EXPECT_EQ(F.Camp[2].FightersFree, 3);
  EXPECT_EQ(F.Camp[2].BombersFree, 0);
}

}  // namespace
}  // namespace orv
