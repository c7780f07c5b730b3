// The flight model and the player's controls: take-off, landing with re-arming
// and the one field repair, rolls, stall, the altitude band, fuel and the map
// edges, on a small scene placed with the toolkit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "FlightFixture.h"

namespace orv {
namespace {

using A = TActFactorM;
using E = TCampEscFactorM;

// The message texts as the log stores them. CountPosted compares whole strings, so a reworded
// message in the game has to be changed here as well.
const std::string kRepaired = "機体を応急修理しました";
const std::string kNoFuel = "燃料が切れました";
const std::string kTurnedBack = "作戦空域を離脱できません";

// ---- take-off and landing ----

class FieldTest : public test::FlightScene {
 protected:
  // Slot of the airport, set in SetUp. It stays a valid index for the whole test because slots are
  // taken in placement order.
  int field = -1;
  void SetUp() override {
    UseMap("陸陸陸陸");
    // The aircraft goes first so that it gets slot 0 and is the player. Both units must be placed
    // before Start, which deploys the slots and then seats aircraft on their bases once.
    Place("ZERO21", 1, 1000, TActFactor{A::InitOnBase});
    field = Place("AirPort", 1, 1000);
    Start();
  }
  // The player just above the runway, gliding in.
  void Approach(int32_t vx, int32_t vy) {
    TAct& p = F.Act[0];
    // One pixel above the ground height, so a single flight step with a sink of 150 is enough to
    // touch down.
    Fly(0, p.GroundY - 1, vx, vy);
    p.X = F.Act[size_t(field)].X + 60;
  }
};

TEST_F(FieldTest, AircraftIsSeatedOnTheField) {
  const TAct& p = F.Act[0];
  EXPECT_EQ(p.Mode, amOnField);
  // 451 - 17 gives 434. The landing tests reach the same height as 455 - 17 - 4.
  EXPECT_EQ(p.GroundY, 451 - 34 / 2);
  EXPECT_EQ(p.Y, p.GroundY);
  EXPECT_EQ(p.Base, field);
}

TEST_F(FieldTest, PullingUpBelowStallSpeedKeepsTheAircraftOnTheField) {
  // The stick is pulled up but never pushed sideways, so no speed builds up and the lift-off is
  // refused.
  for (int i = 0; i < 10; ++i) PlayerFrame(0, -1);
  const TAct& p = F.Act[0];
  EXPECT_EQ(p.Mode, amOnField);
  EXPECT_EQ(p.Y, p.GroundY);
  EXPECT_EQ(p.VY, 0);
}

TEST_F(FieldTest, TakeOffByPullingUpAtFlyingSpeed) {
  const TAct& p = F.Act[0];
  // The count caps the loop at 100 frames, so an aircraft that never gains speed fails the checks
  // below instead of hanging the test.
  int frames = 0;
  while (p.Speed < Fig(0).StallSpeed && frames++ < 100) PlayerFrame(1, 0);
  // Reaching stall speed is not enough to leave the ground. The pull on the stick in the next
  // frame makes the difference.
  EXPECT_EQ(p.Mode, amOnField);
  PlayerFrame(1, -1);
  EXPECT_EQ(p.Mode, amFlying);
  // Lift-off raises the aircraft by one pixel. World y grows downwards, so climbing means a
  // smaller Y and a negative VY.
  EXPECT_EQ(p.Y, p.GroundY - 1);
  for (int i = 0; i < 60; ++i) PlayerFrame(1, -1);
  EXPECT_EQ(p.Mode, amFlying);
  EXPECT_LT(p.Y, p.GroundY - 20);
  EXPECT_LT(p.VY, 0);
}

// The stick is never pulled up here, so speed alone lifts the aircraft off once it passes 320.
TEST_F(FieldTest, RollingFasterThan320LeavesTheField) {
  const TAct& p = F.Act[0];
  int frames = 0;
  while (p.Mode == amOnField && frames++ < 100) PlayerFrame(1, 0);
  EXPECT_EQ(p.Mode, amFlying);
  EXPECT_GT(std::abs(p.VX), 320);
  // Aboard holds the slots of the aircraft on a base. Leaving has to take slot 0 out again, or the
  // field would still count it as parked.
  EXPECT_FALSE(F.Act[size_t(field)].Aboard.Has(0));
}

TEST_F(FieldTest, LandingRearmsRefuelsAndRepairsOnlyOnce) {
  TAct& p = F.Act[0];
  const TFig& t = Fig(0);
  Approach(250, 150);
  // Hit points, rounds, bombs, fuel and the runout mark are all spoiled first, so each restored
  // value below must come from the landing.
  p.HP = 100;
  p.Rounds = 3;
  p.SubCount = 0;
  p.Fuel = 100;
  p.Factors.Include(A::runout);
  // FlyStep works on the actor in CurAct, so it has to be set before the call. Step would do this
  // too, but it also overwrites the stick and advances the clock.
  F.CurAct = 0;
  F.FlyStep();

  EXPECT_EQ(p.Mode, amOnField);
  EXPECT_EQ(p.Base, field);
  EXPECT_TRUE(F.Act[size_t(field)].Aboard.Has(0));
  EXPECT_EQ(p.Y, 455 - 34 / 2 - 4);
  EXPECT_EQ(p.Rounds, t.Rounds);
  EXPECT_EQ(p.SubCount, t.SubCount);
  // Refuelling fills the tank 5000 beyond the type's capacity, so the capacity is not an upper
  // limit for Fuel.
  EXPECT_EQ(p.Fuel, t.FuelCapacity + 5000);
  EXPECT_FALSE(p.Factors.Has(A::runout));
  EXPECT_EQ(p.HP, 100 + 8 * (t.RepairUnit + 1));
  // This mark on the aircraft records that the one repair is spent. Approach leaves the factors
  // alone, so the mark is still there at the second landing.
  EXPECT_TRUE(p.Factors.Has(A::Repaired));
  EXPECT_EQ(p.VX, 0);
  EXPECT_EQ(p.VY, 0);
  EXPECT_EQ(p.Speed, 0);
  // An ASSERT, because Posted().back() in the next lines needs a list that is not empty.
  ASSERT_EQ(CountPosted(kRepaired), 1);
  EXPECT_EQ(Posted().back().Color, 0x800080);
  EXPECT_FALSE(Posted().back().Blink);
  // Start emptied the sound record, so slot 15 is the one sound of this landing. Reading the list
  // also clears it.
  EXPECT_EQ(Sounds(), std::vector<int>{15});
  EXPECT_EQ(F.BattleOver, 0);

  // Off again and down a second time: re-armed, but no second repair.
  Approach(250, 150);
  p.HP = 100;
  p.Rounds = 0;
  F.FrameCount += 100;
  F.FlyStep();
  EXPECT_EQ(p.Mode, amOnField);
  EXPECT_EQ(p.Rounds, t.Rounds);
  // Without the Repaired mark this landing would have added 8 * (RepairUnit + 1) points again.
  EXPECT_EQ(p.HP, 100);
  EXPECT_EQ(CountPosted(kRepaired), 1);
}

TEST_F(FieldTest, RepairNeverExceedsMaxHP) {
  TAct& p = F.Act[0];
  Approach(250, 150);
  // Five points short of full, which is less than the smallest step of 8 that the repair formula
  // gives for a RepairUnit of zero or more, so the cap has to act.
  p.HP = p.MaxHP - 5;
  F.CurAct = 0;
  F.FlyStep();
  EXPECT_EQ(p.HP, p.MaxHP);
}

TEST_F(FieldTest, LandingAfterTheOutcomeIsDecidedEndsTheBattle) {
  // An outcome of 1 is a win for camp 1, the player's side. With the outcome still 0 a landing
  // leaves BattleOver at 0, as the re-arming test checks.
  F.Outcome = 1;
  Approach(250, 150);
  F.CurAct = 0;
  F.FlyStep();
  EXPECT_EQ(F.Act[0].Mode, amOnField);
  EXPECT_EQ(F.BattleOver, 1);
}

TEST_F(FieldTest, TooFastTooSteepOrRollingIsNoLanding) {
  struct Case {
    int32_t vx, vy, roll;
  };
  // Each case breaks one condition: speed to the right, speed to the left, sink rate, and a roll
  // in progress. The limits are strict, as a speed of exactly 320 is already refused.
  for (Case c : {Case{320, 100, 0}, Case{-330, 100, 0}, Case{200, 200, 0}, Case{250, 100, 10}}) {
    SCOPED_TRACE(testing::Message() << "vx " << c.vx << " vy " << c.vy << " roll " << c.roll);
    TAct& p = F.Act[0];
    Approach(c.vx, c.vy);
    p.X = F.Act[size_t(field)].X + 96;
    // The bounce costs hit points in each case, so they are refilled to keep the cases
    // independent.
    p.HP = p.MaxHP;
    p.RollTimer = c.roll;
    p.RollStep = 1;
    F.CurAct = 0;
    F.FlyStep();
    // The ground throws it back up instead.
    EXPECT_EQ(p.Mode, amFlying);
    // Integer division: a sink of 100 costs 33 points and one of 200 costs 66. The minimum of 30
    // would show only below a sink of 90.
    EXPECT_EQ(p.HP, p.MaxHP - std::max(c.vy / 3, 30));
    // The rebound is half the sink, but at least ten times the type's Accel. Negative means
    // upwards.
    EXPECT_EQ(p.VY, -std::max(c.vy / 2, 10 * Fig(0).Accel));
    EXPECT_EQ(p.Y, 455 - 34 / 2 - 4);
  }
  EXPECT_EQ(CountPosted(kRepaired), 0);
}

// The runway is the field's width (192) centred on its x, as it is drawn:
// an aircraft whose centre is over it lands, one beside it meets the ground.
TEST_F(FieldTest, TheRunwayIsTheFieldsWidthCentredOnItsX) {
  // The cases sit on both sides of each edge: a distance of 95 lands and 96 does not, on the left
  // as on the right. The carrier deck differs, as it includes its left edge.
  const struct {
    int32_t Rel;
    bool Lands;
  } cases[] = {{-150, false}, {-96, false}, {-95, true}, {0, true}, {95, true}, {96, false}, {150, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Rel);
    TAct& p = F.Act[0];
    Approach(250, 150);
    p.X = F.Act[size_t(field)].X + c.Rel;
    // The aircraft is put on the ground and TouchGround is called directly, so no movement in a
    // flight step shifts it off the pixel under test.
    p.Y = p.GroundY;
    p.HP = p.MaxHP;
    F.CurAct = 0;
    F.TouchGround();  // the ground reached, where the flight step calls it
    EXPECT_EQ(p.Mode == amOnField, c.Lands);
    if (!c.Lands) {
      EXPECT_LT(p.HP, p.MaxHP);  // beside the runway the ground throws it back
    }
  }
}

TEST_F(FieldTest, AnotherCampsFieldDoesNotTakeTheAircraft) {
  // The camp is changed after Start, so the seating at the beginning is not affected and just the
  // landing check sees a foreign field.
  F.Act[size_t(field)].Camp = 2;
  Approach(250, 150);
  F.CurAct = 0;
  F.FlyStep();
  EXPECT_NE(F.Act[0].Mode, amOnField);
}

// ---- carrier decks ----

class DeckTest : public test::FlightScene {
 protected:
  int carrier = -1;
  void SetUp() override {
    UseMap("海海海海");
    Place("ZERO21", 1, 1000);
    carrier = Place("Carrier", 1, 1000);
    Start();
  }
  void Approach(int32_t vx, int32_t vy) {
    // 439 - 17 - 1 is 421, one pixel above 422, the height at which a landed aircraft stands (443
    // - 17 - 4).
    Fly(0, 439 - 34 / 2 - 1, vx, vy);
    F.Act[0].X = F.Act[size_t(carrier)].X + 50;
  }
};

TEST_F(DeckTest, ASlowDescentOntoTheDeckIsALanding) {
  TAct& p = F.Act[0];
  Approach(250, 150);
  p.Rounds = 0;
  Step(0, 0, 0);
  EXPECT_EQ(p.Mode, amOnDeck);
  EXPECT_EQ(p.Base, carrier);
  EXPECT_TRUE(F.Act[size_t(carrier)].Aboard.Has(0));
  EXPECT_EQ(p.Y, 443 - 34 / 2 - 4);
  EXPECT_EQ(p.Rounds, Fig(0).Rounds);
  // Nothing in this test lowers the hit points, so the repair and its message come with the first
  // landing and not with damage.
  EXPECT_EQ(CountPosted(kRepaired), 1);

  // Stalled over the deck it stays there.
  for (int i = 0; i < 30; ++i) Step(0, 0, 0);
  EXPECT_EQ(p.Mode, amOnDeck);
  EXPECT_EQ(p.Y, 443 - 34 / 2 - 4);

  // Above stall speed it is flying again.
  int frames = 0;
  while (p.Mode == amOnDeck && frames++ < 100) Step(0, 1, 0);
  EXPECT_EQ(p.Mode, amFlying);
  // Speed carries a sign for its direction, hence the absolute value.
  EXPECT_GE(std::abs(p.Speed), Fig(0).StallSpeed);
  EXPECT_FALSE(F.Act[size_t(carrier)].Aboard.Has(0));
}

// The deck is the carrier's width (208) centred on its x, as its picture is
// drawn: pixels -104 to 103 from its x.
TEST_F(DeckTest, TheDeckIsTheCarriersWidthCentredOnItsX) {
  const struct {
    int32_t Rel;
    bool Lands;
  } cases[] = {{-150, false}, {-105, false}, {-104, true}, {0, true}, {103, true}, {104, false}, {150, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Rel);
    TAct& p = F.Act[0];
    // Approach sets the mode back to flying, so a landing in one case does not count for the next.
    Approach(250, 150);
    p.X = F.Act[size_t(carrier)].X + c.Rel;
    // 443 - 17 is 426, four pixels below the standing height of 422. TryDeckLanding is called
    // directly so that x stays exactly on the tested pixel.
    p.Y = 443 - 34 / 2;
    F.CurAct = 0;
    F.TryDeckLanding();  // down at the deck's height, where the flight step tries it
    EXPECT_EQ(p.Mode == amOnDeck, c.Lands);
    if (c.Lands) {
      Step(0, 0, 0);  // standing there, it stays aboard
      EXPECT_EQ(p.Mode, amOnDeck);
    }
  }
}

TEST_F(DeckTest, ASteepApproachHitsTheDeck) {
  TAct& p = F.Act[0];
  Approach(200, 250);
  Step(0, 0, 0);
  EXPECT_EQ(p.Mode, amFlying);
  // 250 / 3 is 83 in integers, the same damage rule as on the ground.
  EXPECT_EQ(p.HP, p.MaxHP - 250 / 3);
  // Half the sink would be 125. The result of 130 fits the minimum of ten times Accel that the
  // ground bounce uses.
  EXPECT_EQ(p.VY, -130);
  EXPECT_EQ(p.Y, 443 - 34 / 2 - 4);
}

TEST_F(DeckTest, NoLandingOnAnotherCampsOrASunkCarrier) {
  for (int variant = 0; variant < 2; ++variant) {
    SCOPED_TRACE(variant);
    TAct& c = F.Act[size_t(carrier)];
    // Variant 0 is an intact carrier of camp 2, variant 1 a wreck of the player's own camp, so
    // each variant breaks a single condition.
    c.Camp = variant == 0 ? 2 : 1;
    c.Wreck = variant == 1 ? 1 : 0;
    Approach(250, 150);
    Step(0, 0, 0);
    EXPECT_EQ(F.Act[0].Mode, amFlying);
    // Full hit points show that the aircraft passes such a ship without a collision, unlike the
    // steep approach to its own deck.
    EXPECT_EQ(F.Act[0].HP, F.Act[0].MaxHP);
  }
}

TEST_F(DeckTest, ComputerAircraftNeverLandOnCarriers) {
  // Placed after Start, so it must be deployed by hand. The approach is the one that lands the
  // player, which leaves the slot as the difference.
  const int k = Place("ZERO21", 1, 1050);
  F.Deploy(k);
  Fly(k, 439 - 34 / 2 - 1, 250, 150);
  F.Act[size_t(k)].X = F.Act[size_t(carrier)].X + 50;
  Step(k, 0, 0);
  EXPECT_EQ(F.Act[size_t(k)].Mode, amFlying);
  EXPECT_FALSE(F.Act[size_t(carrier)].Aboard.Has(k));
}

// ---- rolls ----

class RollTest : public test::FlightScene {
 protected:
  void SetUp() override {
    UseMap("陸陸陸陸");
    Place("ZERO21", 1, 2000);
    Start();
    Fly(0, 100, 400);
    // With bombs aboard button one asks for a drop instead of a roll.
    F.Act[0].SubCount = 0;
  }
  // Each picture row holds sixteen shapes: 0 to 7 facing right and 8 to 15 facing left. Taking off
  // the row's start leaves the frame within the row.
  int Frame() const { return F.Sprite.Reg(0).Shape - 16 * F.Act[0].PicRow; }
};

TEST_F(RollTest, ButtonOneRollsOncePerPress) {
  TAct& p = F.Act[0];
  const int32_t power = p.RollPower;
  PlayerFrame(0, 0, false, true);
  EXPECT_EQ(p.RollTimer, 41);
  EXPECT_EQ(p.RollPower, power - p.RollCost);
  EXPECT_EQ(Frame(), 7);
  EXPECT_EQ(Sounds(), std::vector<int>{14});

  // Holding the button, and even firing, does nothing during the roll.
  for (int i = 0; i < 41; ++i) PlayerFrame(0, 0, true, true);
  EXPECT_EQ(p.RollTimer, 0);
  EXPECT_EQ(Frame(), 0);
  EXPECT_EQ(F.LiveShots, 0);
  // The button has been down since the first press. A roll needs a fresh press, so nothing starts
  // although the last roll is over.
  for (int i = 0; i < 10; ++i) PlayerFrame(0, 0, false, true);
  EXPECT_EQ(p.RollTimer, 0);
  EXPECT_EQ(p.RollPower, power - p.RollCost);

  // A new press rolls again.
  PlayerFrame(0, 0);
  PlayerFrame(0, 0, false, true);
  EXPECT_EQ(p.RollTimer, 41);
  EXPECT_EQ(p.RollPower, power - 2 * p.RollCost);
}

TEST_F(RollTest, FacingLeftUsesTheSecondEightFrames) {
  Fly(0, 100, -400);
  PlayerFrame(0, 0, false, true);
  EXPECT_EQ(Frame(), 8 + 7);
}

TEST_F(RollTest, RollBoostGoesPastTopSpeedAndBleedsOffAfterwards) {
  TAct& p = F.Act[0];
  const int32_t top = Fig(0).MaxSpeed;
  Fly(0, 100, top);
  PlayerFrame(1, 0, false, true);
  for (int i = 0; i < 41; ++i) PlayerFrame(1, 0);
  EXPECT_GT(p.VX, top);
  // Taken when the roll has just ended. From here the excess speed falls by one Accel per frame,
  // even with the stick still pushed forward.
  const int32_t after = p.VX;
  PlayerFrame(1, 0);
  EXPECT_EQ(p.RollTimer, 0);
  EXPECT_EQ(p.VX, after - Fig(0).Accel);
}

TEST_F(RollTest, CarryingBombsButtonOneDropsInsteadOfRolling) {
  TAct& p = F.Act[0];
  p.SubCount = 2;
  PlayerFrame(0, 0, false, true);  // level flight: the bomb stays aboard
  EXPECT_EQ(p.RollTimer, 0);
  EXPECT_EQ(p.SubCount, 2);
  EXPECT_FALSE(p.RollReq);
  // A frame with the button up, so that the next one counts as a new press.
  PlayerFrame(0, 0);
  Fly(0, 100, 400, 100);
  PlayerFrame(0, 0, false, true);
  EXPECT_EQ(p.RollTimer, 0);
  EXPECT_EQ(p.SubCount, 1);
  // A released bomb takes a place in the shot table and is counted with the live shots.
  EXPECT_EQ(F.LiveShots, 1);
}

TEST_F(RollTest, ConditionsThatRefuseARoll) {
  struct Case {
    const char* name;
    std::function<void(TAct&)> set;
  };
  const Case cases[] = {
      {"carrying a bomb", [](TAct& a) { a.SubCount = 1; }},
      {"too little roll power", [](TAct& a) { a.RollPower = a.RollCost - 1; }},
      {"above top speed", [](TAct& a) { a.VX = a.Speed = 600; }},
      {"already rolling",
       [](TAct& a) {
         a.RollTimer = 20;
         a.RollStep = 1;
       }},
      {"on the field",
       [](TAct& a) {
         a.Mode = amOnField;
         a.Y = a.GroundY;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fly(0, 100, 400);
    TAct& p = F.Act[0];
    p.SubCount = 0;
    p.RollTimer = 0;
    // Set anew for each case, because the roll power case lowers it.
    p.RollPower = 260;
    c.set(p);
    const int32_t timer = p.RollTimer, power = p.RollPower;
    // The request is set directly, past the input code, which would turn the button into a bomb
    // drop in the case with a bomb aboard.
    p.RollReq = true;
    Step(0, 0, 0);
    // A refused request is dropped, not kept, so it cannot start a roll later when the condition
    // has passed.
    EXPECT_FALSE(p.RollReq);
    EXPECT_EQ(p.RollPower, power);
    // Not an equality, because the roll already running may count down from 20. A new roll would
    // set the timer higher.
    EXPECT_LE(p.RollTimer, timer);
  }
}

// ---- stall, the altitude band and vertical motion ----

class AirTest : public test::FlightScene {
 protected:
  void SetUp() override {
    UseMap("陸陸陸陸");
    Place("ZERO21", 1, 2000);
    Start();
    F.Act[0].SubCount = 0;
  }
};

TEST_F(AirTest, StalledAircraftCannotClimbAndSinks) {
  TAct& p = F.Act[0];
  Fly(0, 100, 150);
  Step(0, 0, -1);
  EXPECT_TRUE(p.Stalled);
  EXPECT_EQ(p.VY, 5);  // the climb is refused and the sink begins
  for (int i = 0; i < 9; ++i) Step(0, 0, 0);
  // The sink grows by 5 a step: 5 + 9 * 5 = 50, and twenty more steps give 150.
  EXPECT_EQ(p.VY, 50);
  for (int i = 0; i < 20; ++i) Step(0, 0, 0);
  EXPECT_EQ(p.VY, 150);
  EXPECT_GT(p.Y, 100);

  Fly(0, 100, 400);
  Step(0, 0, -1);
  EXPECT_FALSE(p.Stalled);
  EXPECT_EQ(p.VY, -Fig(0).ClimbAccel);
}

TEST_F(AirTest, AltitudeLossGrowsWithHeight) {
  const TFig& t = Fig(0);  // ZERO21: top speed 533, loss 427 at the ceiling
  struct Case {
    int32_t y, vx, vy, speed, speedY;
  };
  // The loss is in proportion to height above y 0 and to speed. At -480 a speed of 400 loses 400 *
  // 427 / 533, about 320, and at -240 full speed loses 213.5, rounded to 214. At y 0 and below
  // there is no loss.
  for (Case c : {Case{0, 533, 0, 533, 0}, Case{200, 533, 0, 533, 0}, Case{-480, 533, 0, 533 - 427, 0},
                 Case{-240, 533, 0, 533 - 214, 0}, Case{-480, 400, 200, 400 - 320, 200 - 160}}) {
    SCOPED_TRACE(c.y);
    Fly(0, c.y, c.vx, c.vy);
    Step(0, 0, 0);
    const TAct& p = F.Act[0];
    EXPECT_EQ(p.Speed, c.speed);
    EXPECT_EQ(p.SpeedY, c.speedY);
    EXPECT_EQ(p.VX, c.vx);  // the commanded speed is kept
  }
  EXPECT_EQ(t.AltitudeLoss, 427);
}

TEST_F(AirTest, AltitudeLossRoundsHalvesToEven) {
  // A type whose loss at half height is n + 0.5 with n even.
  int row = -1;
  // A loss of 4m + 1 halves to 2m + 0.5, which rounds to the even 2m, while rounding halves up
  // would give 2m + 1. The ZERO21's 427 cannot tell the two apart, as 213.5 becomes 214 either
  // way.
  for (int r = 0; r < 100 && row < 0; ++r)
    if (F.Fig[size_t(r)].IsAircraft && F.Fig[size_t(r)].AltitudeLoss % 4 == 1) row = r;
  ASSERT_GE(row, 0);
  const TFig& t = F.Fig[size_t(row)];
  TAct& p = F.Act[0];
  p.FigIndex = row;
  // At top speed the speed share is one, so the height alone halves the loss.
  Fly(0, -240, t.MaxSpeed);
  Step(0, 0, 0);
  EXPECT_EQ(p.Speed, t.MaxSpeed - (t.AltitudeLoss - 1) / 2) << t.Name;
}

TEST_F(AirTest, SmallVerticalSpeedsNeverMoveTheAircraft) {
  // A frame moves the aircraft by VY / 100 whole pixels and the remainder is not carried over. If
  // it were, 30 would add up to 12 pixels in 40 frames.
  for (int32_t vy : {30, -30, 0}) {
    SCOPED_TRACE(vy);
    Fly(0, 100, 400, vy);
    for (int i = 0; i < 40; ++i) Step(0, 0, 0);
    EXPECT_EQ(F.Act[0].Y, 100);
  }
  Fly(0, 100, 400, 200);
  for (int i = 0; i < 5; ++i) Step(0, 0, 0);
  EXPECT_EQ(F.Act[0].Y, 110);
}

TEST_F(AirTest, TheCeilingStopsTheClimb) {
  // Two pixels below the ceiling with a huge climb, so the step would overshoot. Y is held at -480
  // and the climb is cleared.
  Fly(0, -478, 400, -5000);
  Step(0, 0, 0);
  EXPECT_EQ(F.Act[0].Y, -480);
  EXPECT_EQ(F.Act[0].VY, 0);
}

TEST_F(AirTest, DivingFasterThanTopSpeedIsRefusedWithoutDiveBrakes) {
  const TFig& t = Fig(0);
  Fly(0, 100, 400, t.MaxSpeed + 1);
  Step(0, 0, 1);
  // The push on the stick adds nothing, but the excess speed is not cut back either.
  EXPECT_EQ(F.Act[0].VY, t.MaxSpeed + 1);
}

TEST_F(AirTest, ShotDownAircraftFallsAndSpins) {
  TAct& p = F.Act[0];
  Fly(0, 100, 400);
  p.HP = 0;
  p.StickX = 1;
  Step(0, 1, 0);
  EXPECT_EQ(p.Mode, amFalling);
  EXPECT_EQ(p.StickX, 0);
  // The spin may take one of three values, so the test accepts each of them.
  EXPECT_TRUE(p.RollStep == 0 || p.RollStep == 2 || p.RollStep == 4);
  // The falling wreck sinks every frame until it meets the ground.
  for (int i = 0; i < 400 && p.Mode == amFalling; ++i) Step(0, 0, 0);
  EXPECT_EQ(p.Mode, amExploding);
}

// ---- fuel ----

TEST_F(AirTest, RunningOutOfFuelEmptiesGunsAndBombs) {
  TAct& p = F.Act[0];
  Fly(0, 100, 500);
  // At speed 500 a step burns 5: 12, 7, 2, and then 0 instead of -3.
  p.Fuel = 12;
  p.Rounds = 50;
  p.SubCount = 2;
  Step(0, 0, 0);
  EXPECT_EQ(p.Fuel, 7);
  Step(0, 0, 0);
  Step(0, 0, 0);
  EXPECT_TRUE(p.Factors.Has(A::runout));
  EXPECT_EQ(p.Fuel, 0);
  EXPECT_EQ(p.Rounds, 0);
  EXPECT_EQ(p.SubCount, 0);
  for (int i = 0; i < 100; ++i) Step(0, 0, 0);
  EXPECT_EQ(p.Fuel, 0);
  EXPECT_EQ(p.Mode, amFlying);  // it keeps flying
  ASSERT_EQ(CountPosted(kNoFuel), 1);
  EXPECT_EQ(Posted().back().Color, 0xF0FBFF);

  F.CurAct = 0;
  // The cooldowns are cleared so that a gun still waiting cannot be the reason why no shot
  // appears.
  p.Cooldown = {};
  F.FireGuns(0);
  EXPECT_EQ(F.LiveShots, 0);
}

TEST_F(AirTest, FuelIsSpentOnlyAt320AndAbove) {
  TAct& p = F.Act[0];
  Fly(0, 100, 319);
  p.Fuel = 1000;
  for (int i = 0; i < 10; ++i) Step(0, 0, 0);
  EXPECT_EQ(p.Fuel, 1000);
  Fly(0, 100, -320);
  Step(0, 0, 0);
  // 320 / 100 gives 3 whole units. The sign of the speed does not matter, but 319 burns nothing at
  // all.
  EXPECT_EQ(p.Fuel, 997);
}

TEST_F(AirTest, AComputerAircraftRunsOutSilently) {
  const int k = Place("ZERO21", 2, 3000);
  F.Deploy(k);
  Fly(k, 100, 500);
  F.Act[size_t(k)].Fuel = 1;
  Step(k, 0, 0);
  EXPECT_TRUE(F.Act[size_t(k)].Factors.Has(A::runout));
  EXPECT_EQ(CountPosted(kNoFuel), 0);
}

// ---- the map edges ----

class EdgeTest : public test::FlightScene {
 protected:
  int enemy = -1;
  void SetUp() override {
    UseMap("陸陸陸陸");
    Place("ZERO21", 1, 3000);
    enemy = Place("ZERO21", 2, 4000);
    Start();
  }
  void Check(int k) {
    // The check runs without a flight step, so the position set by the test is the one judged.
    F.CurAct = k;
    F.CheckMapEdge();
  }
};

TEST_F(EdgeTest, PlayerIsTurnedBackWithTheMessageAtMostOnceIn30Frames) {
  TAct& p = F.Act[0];
  for (int frame = 0; frame < 60; ++frame) {
    // The check turns VX round, so the aircraft is pointed outwards again in each frame. The
    // warnings fall in frames 0 and 30.
    Fly(0, 100, -400);
    p.X = -10;
    Check(0);
    EXPECT_EQ(p.VX, 400);
    ++F.FrameCount;
  }
  EXPECT_EQ(CountPosted(kTurnedBack), 2);
  EXPECT_EQ(Posted().back().Color, 0xF0FBFF);
  EXPECT_EQ(p.Mode, amFlying);
}

TEST_F(EdgeTest, PermissionsToLeave) {
  struct Case {
    const char* name;
    std::function<void(TForm1&, TAct&)> set;
    bool leaves;
  };
  // Each case changes the neutral state that the loop below sets up: an engaged, healthy and armed
  // fighter whose camp has Succeed, fail and HTF.
  const Case cases[] = {
      {"engaged, armed and healthy", [](TForm1&, TAct&) {}, false},
      {"retreating", [](TForm1&, TAct& a) { a.RetreatDir = 1; }, true},
      {"not engaged", [](TForm1&, TAct& a) { a.Engaged = false; }, true},
      {"badly damaged", [](TForm1&, TAct& a) { a.HP = a.MaxHP / 4 - 1; }, true},
      {"a quarter of its hit points", [](TForm1&, TAct& a) { a.HP = a.MaxHP / 4; }, false},
      {"out of rounds", [](TForm1&, TAct& a) { a.Rounds = 5; }, true},
      {"six rounds left", [](TForm1&, TAct& a) { a.Rounds = 6; }, false},
      // The type's class decides, not the class the fighter flies under on a bombing run.
      {"out of rounds while on a bombing run",
       [](TForm1&, TAct& a) {
         a.Rounds = 5;
         a.AIClass = acAttacker;
         a.SubCount = 1;
       },
       true},
      {"no bombs left, but a fighter type with rounds",
       [](TForm1&, TAct& a) {
         a.AIClass = acAttacker;
         a.SubCount = 0;
       },
       false},
      {"not engaged, camp without HTF",
       [](TForm1& f, TAct& a) {
         a.Engaged = false;
         f.Camp[2].EscFactors.Exclude(E::HTF);
       },
       false},
      {"its side has won", [](TForm1& f, TAct&) { f.Outcome = -1; }, true},
      {"its side has won, camp without Succeed",
       [](TForm1& f, TAct&) {
         // An outcome of -1 is a win for camp 2, the enemy's side. Leaving after a win also needs
         // the camp's Succeed factor.
         f.Outcome = -1;
         f.Camp[2].EscFactors.Exclude(E::Succeed);
       },
       false},
      {"its side has lost", [](TForm1& f, TAct&) { f.Outcome = 1; }, true},
      {"escaper", [](TForm1&, TAct& a) { a.Factors.Include(A::Escaper); }, true},
      {"escaper but the right edge is closed",
       [](TForm1& f, TAct& a) {
         // A closed edge outranks the aircraft's own permission. NoR counts here because the
         // aircraft stands beyond the right edge.
         a.Factors.Include(A::Escaper);
         f.Camp[2].EscFactors.Include(E::NoR);
       },
       false},
      {"the left edge closed does not matter on the right",
       [](TForm1& f, TAct& a) {
         a.Factors.Include(A::Escaper);
         f.Camp[2].EscFactors.Include(E::NoL);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TAct& a = F.Act[size_t(enemy)];
    Fly(enemy, 100, 400);
    // Ten pixels outside is enough for the edge check to act, but not far enough for the aircraft
    // to leave the battle.
    a.X = MapWidth() + 10;
    a.Engaged = true;
    a.RetreatDir = 0;
    a.HP = a.MaxHP;
    a.Rounds = 50;
    a.AIClass = acFighter;
    a.SubCount = 2;
    a.Factors = {};
    // Some cases remove or add camp factors, so the set is rebuilt before each one.
    F.Camp[2].EscFactors = TCampEscFactor{E::Succeed, E::fail, E::HTF};
    F.Outcome = 0;
    c.set(F, a);
    Check(enemy);
    // Permission shows in the heading alone: 400 is kept when the aircraft may go and reversed
    // when it may not.
    EXPECT_EQ(a.VX, c.leaves ? 400 : -400);
    EXPECT_EQ(a.Mode, amFlying);
  }
  EXPECT_EQ(CountPosted(kTurnedBack), 0);  // only the player is told
}

TEST_F(EdgeTest, NothingHappensWhenHeadingBackFallingOrStill) {
  TAct& a = F.Act[size_t(enemy)];
  for (int32_t vx : {-400, 0}) {
    Fly(enemy, 100, vx);
    a.X = MapWidth() + 10;
    Check(enemy);
    EXPECT_EQ(a.VX, vx);
  }
  Fly(enemy, 100, 400);
  a.X = MapWidth() + 10;
  a.Mode = amFalling;
  Check(enemy);
  EXPECT_EQ(a.VX, 400);
}

TEST_F(EdgeTest, FarOutsideTheMapAComputerAircraftLeavesAndIsBooked) {
  TAct& a = F.Act[size_t(enemy)];
  Fly(enemy, 100, 400);
  a.X = MapWidth() + 961;
  // As an escaper it may leave, so its heading is kept and the distance alone decides the change
  // of mode.
  a.Factors.Include(A::Escaper);
  // Switched on by hand, so the check below can see that leaving hides it.
  F.Sprite.Reg(1500 + enemy).Visible = true;
  const int32_t present = F.Camp[2].FightersPresent;
  Check(enemy);
  EXPECT_EQ(a.Mode, amLeaving);
  EXPECT_EQ(a.VX, 400);
  EXPECT_EQ(F.Camp[2].FightersPresent, present - 1);
  EXPECT_EQ(F.Camp[2].FightersEscaped, 1);
  EXPECT_FALSE(F.Camp[1].EnemyFighters.Has(enemy));
  EXPECT_FALSE(F.Sprite.Reg(1500 + enemy).Visible);
  ASSERT_FALSE(Posted().empty());
  EXPECT_EQ(Posted().back().Text, "敵軍戦闘機一機、戦闘エリアを離脱！");
  EXPECT_EQ(Posted().back().Color, kCamp2Colour);
  EXPECT_EQ(F.BattleOver, 0);

  // Once leaving, the edge is not checked again.
  Check(enemy);
  // A second booking would raise the escape count to 2 and take the fighter off the camp's
  // strength twice.
  EXPECT_EQ(F.Camp[2].FightersEscaped, 1);
}

TEST_F(EdgeTest, TurnedBackTooLateStillLeaves) {
  TAct& a = F.Act[size_t(enemy)];
  Fly(enemy, 100, 400);
  a.X = MapWidth() + 961;
  a.Engaged = true;
  Check(enemy);
  // Both rules act in the same call: the refused aircraft is turned round, yet at this distance it
  // leaves all the same.
  EXPECT_EQ(a.VX, -400);
  EXPECT_EQ(a.Mode, amLeaving);
}

TEST_F(EdgeTest, ThePlayerLeavingEndsTheBattleWithoutAReport) {
  TAct& p = F.Act[0];
  Fly(0, 100, -400);
  p.X = -961;
  p.Factors.Include(A::Escaper);
  Check(0);
  EXPECT_EQ(p.Mode, amLeaving);
  // An enemy's exit is reported and the battle goes on. The player's exit ends it and posts
  // nothing.
  EXPECT_EQ(F.BattleOver, 1);
  EXPECT_TRUE(Posted().empty());
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// ---- whole battle frames ----

class FlightFrameTest : public test::FlightScene {
 protected:
  void Frames(int n, int x, int y, bool b0 = false, bool b1 = false) {
    TInputState in;
    in.X = x;
    in.Y = y;
    in.Buttons[0] = b0;
    in.Buttons[1] = b1;
    // The held input stays in force for all n frames. Unlike PlayerFrame, this runs the real
    // battle frame with all its parts.
    g.H.SetHeld(in);
    for (int i = 0; i < n; ++i) F.BattleFrame();
  }
};

TEST_F(FlightFrameTest, PushingAgainstTheEdgeTurnsThePlayerBackEveryTime) {
  Place("ZERO21", 1, 200);
  Start();
  Fly(0, 200, -400);
  int flips = 0;
  for (int i = 0; i < 400; ++i) {
    const int32_t before = F.Act[0].VX;
    Frames(1, -1, -1);  // full left, climbing
    // A flip counts only while the aircraft is still outside the left edge, which tells a forced
    // turn from one made inside the map.
    if (F.Act[0].X < 0 && before < 0 && F.Act[0].VX > 0) ++flips;
    ASSERT_EQ(F.Act[0].Mode, amFlying) << "frame " << i;
    ASSERT_GT(F.Act[0].X, -960);
  }
  EXPECT_EQ(F.BattleOver, 0);
  EXPECT_GE(flips, 3);
  // One message per flip holds here because the player needs at least 30 frames to come back to
  // the edge.
  EXPECT_EQ(CountPosted(kTurnedBack), flips);
  // However often it happens, the warning shows at most once in 30 frames.
  int32_t last = -1000;
  for (int64_t n = 0; n < F.MessagesLogged; ++n) {
    const auto& e = F.MessageLog[size_t(n)];
    if (std::string(e.Text.data()) != kTurnedBack) continue;
    // The starting value of -1000 lets the first warning pass.
    EXPECT_GE(e.Frame - last, 30);
    last = e.Frame;
  }
}

TEST_F(FlightFrameTest, ALandingDuringTheBattleFrame) {
  Place("ZERO21", 1, 1000, TActFactor{A::InitOnBase});
  const int field = Place("AirPort", 1, 1000);
  Start();
  TAct& p = F.Act[0];
  Fly(0, p.GroundY - 1, 250, 150);
  p.X = F.Act[size_t(field)].X + 60;
  p.HP = 100;
  p.Rounds = 0;
  Frames(1, 0, 0);
  EXPECT_EQ(p.Mode, amOnField);
  EXPECT_EQ(p.Rounds, Fig(0).Rounds);
  EXPECT_GT(p.HP, 100);
  EXPECT_EQ(CountPosted(kRepaired), 1);
  // Standing on the field with the stick neutral it stays there.
  Frames(30, 0, 0);
  EXPECT_EQ(p.Mode, amOnField);
  EXPECT_EQ(p.Y, p.GroundY);
}

TEST_F(FlightFrameTest, HoldingTheTriggerFiresUntilTheRoundsRunOut) {
  Place("ZERO21", 1, 3000);
  Start();
  TAct& p = F.Act[0];
  Fly(0, 100, 400);
  p.Rounds = 5;
  // A shot fired in a frame has already lived one frame of its life at its end.
  int main = 0, second = 0;
  for (int i = 0; i < 200; ++i) {
    Frames(1, 0, 0, true);
    for (const TShot& s : F.Shot) {
      // One frame below full life marks a shot fired in this very frame, so each shot is counted
      // once although it stays in the table for many frames.
      if (s.Weapon == 3 && s.Life == F.Bul[3].Life - 1) ++main;
      if (s.Weapon == 1 && s.Life == F.Bul[1].Life - 1) ++second;
    }
  }
  EXPECT_EQ(p.Rounds, 0);
  EXPECT_EQ(main, 5);       // only the main slot spends rounds
  EXPECT_GE(second, main);  // the faster gun fires as long as rounds last
  // The game's own counter must agree with the shots seen in the table, so none was missed or
  // counted twice.
  EXPECT_EQ(F.DebugVar.ShotsFired, main + second);
  Frames(60, 0, 0);
  // Every shot lives out its life and the table empties.
  EXPECT_EQ(F.LiveShots, 0);
  // A weapon number of 0 marks a free place in the shot table.
  for (const TShot& s : F.Shot) EXPECT_EQ(s.Weapon, 0);
}

}  // namespace
}  // namespace orv
