// Ground attack: the strike-target chooser, the attack run of fighter-bombers
// (level release, dive and pull-out) and the heavy bombers' run.
#include "AIFixture.h"

namespace orv {
namespace {

using A = TActFactorM;

// Each test places its own targets around one armed attacker and then runs the chooser alone. No
// attack run or battle frame follows, so Target, Engaged, Idle and the Attackers counts show
// exactly what the choice changed.
class StrikeTargetTest : public test::AIScene {
 protected:
  TAct& Attacker(int32_t x, TActFactor f = {}) {
    TAct& a = Place(1, "Ju87G", 1, x, 1, 3, f);
    Fly(1, 100, 300);
    return a;
  }
  void Pick() {
    F.CurAct = 1;
    F.PickStrikeTarget();
  }
};

// With the attacker at x 1000, a Box at distance 350 is refused and the one at 900 is taken
// instead, while 351 is accepted. The minimum distance does not bind the previous target: slot 3
// is kept at 200.
TEST_F(StrikeTargetTest, NearestSurfaceTargetBeyond350) {
  struct Case {
    const char* what;
    int32_t boxA, boxB;  // distances of two Boxes (slots 2, 3)
    int oldT;
    int bombs;
    int expect;
  };
  const Case cases[] = {
      {"the nearer one", 900, 500, kNoTarget, 5, 3},
      {"too close to bomb", 900, 350, kNoTarget, 5, 2},
      {"just far enough", 900, 351, kNoTarget, 5, 3},
      {"the previous target may be close", 900, 200, 3, 5, 3},
      {"no bombs, no target", 900, 500, kNoTarget, 0, kNoTarget},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseMap("陸陸陸");
    TAct& a = Attacker(1000);
    Place(2, "Box", 2, 1000 + c.boxA);
    Place(3, "Box", 2, 1000 + c.boxB);
    F.Camp[1].BomberQuota = 0;
    if (c.oldT != kNoTarget) Engage(1, c.oldT);
    // Cleared after Engage, so that a true value below can only come from the chooser.
    a.Engaged = false;
    a.SubCount = c.bombs;
    Pick();
    EXPECT_EQ(a.Target, c.expect == kNoTarget && c.oldT != kNoTarget ? c.oldT : c.expect);
    EXPECT_EQ(a.Engaged, c.expect != kNoTarget);
    EXPECT_EQ(a.Idle, c.expect == kNoTarget);
  }
}

// Two attackers already fill the limit of 2, so a newcomer is turned away. For the previous target
// the limit is 3 and the same count of 2 still passes.
TEST_F(StrikeTargetTest, QuotaAndPreviousTarget) {
  TAct& a = Attacker(1000);
  Place(2, "Box", 2, 1500);
  F.Camp[1].BomberQuota = 1;  // limit 2
  F.Act[2].Attackers = 2;
  Pick();
  EXPECT_EQ(a.Target, kNoTarget);

  a.Target = 2;  // as its previous target the limit is one higher
  Pick();
  EXPECT_EQ(a.Target, 2);
  EXPECT_EQ(F.Act[2].Attackers, 2);  // -1 for the old, +1 for the new: the same
}

TEST_F(StrikeTargetTest, PinPointBombersGoForHeadsFirst) {
  struct Case {
    const char* what;
    int32_t hqDist;
    int hqAttackers;
    int expect;
  };
  // slot 2: HQ; slot 3: a Box 500 px away.
  const Case cases[] = {
      {"headquarters preferred though farther", 1500, 0, 2},
      {"headquarters within 200: any ground target", 150, 0, 3},
      {"headquarters over-subscribed", 1500, 4, 3},
      {"headquarters just under its limit", 1500, 3, 2},
  };
  // With a quota of 0 the headquarters accepts a bomber while 3 others aim at it and refuses at 4.
  // At 150 px it is too close, and the Box at 500 px wins although it is not the preferred kind.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseMap("陸陸陸");
    TAct& a = Attacker(1000, TActFactor{A::PinPointBomb});
    Place(2, "HQ", 2, 1000 + c.hqDist);
    Place(3, "Box", 2, 1500);
    F.Camp[1].BomberQuota = 0;
    F.Act[2].Attackers = c.hqAttackers;
    Pick();
    EXPECT_EQ(a.Target, c.expect);
  }
}

class AttackRunTest : public test::AIScene {
 protected:
  // An attacker at (2000, y) diving at vy, 300 forward, with a Box target d px ahead.
  TAct& Run(const std::string& type, int32_t y, int32_t vy, int32_t d, TActFactor f = {}) {
    UseMap("陸陸陸");
    TAct& a = Place(1, type, 1, 2000, 1, 3, f);
    a.AIClass = 3;
    Fly(1, y, 300, vy);
    // Requests are cleared before the brain runs, so a DropReq seen afterwards was raised by that
    // one decision.
    ClearRequests(1);
    Place(2, "Box", 2, 2000 + d);
    Engage(1, 2);
    OnSlot(1, 30, false);
    Prepare(1);
    return a;
  }
};

// From 100 px up, diving at 100 with 300 forward, a bomb is 70 frames in the
// air and travels 4 px per frame relative to the target: 280 px, plus 10.
TEST_F(AttackRunTest, ReleaseWindowOfTheLevelRun) {
  // The aim point is 290 px ahead. A timid pilot starts the dive from 210 to 338, which is 80
  // short of it and 48 beyond. A bold one releases without diving, already from 190 on, and his
  // window has closed by 359.
  struct Case {
    const char* what;
    bool bold;
    int32_t d;
    bool drop;
    int phase;
  };
  const Case cases[] = {
      {"bold: level release", true, 300, true, 0},      {"bold: near edge of the window", true, 190, true, 0},
      {"bold: before the window", true, 359, false, 0}, {"bold: past the window", true, 189, false, 0},
      {"timid: starts the dive", false, 300, false, 1}, {"timid: window edge", false, 338, false, 1},
      {"timid: too early", false, 339, false, 0},       {"timid: window start", false, 210, false, 1},
      {"timid: too late", false, 209, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TAct& a = Run("Ju87G", 100, 100, c.d, c.bold ? TActFactor{A::BombAbout} : TActFactor{});
    F.FighterBomberAI();
    EXPECT_EQ(a.DropReq, c.drop);
    EXPECT_EQ(a.AttackPhase, c.phase);
    EXPECT_EQ(a.BreakOff, 0);
    // The two cases past the window come here as well: having missed the moment, the pilot flies
    // on ahead and does not turn back at once.
    if (!c.drop && c.phase == 0) {
      EXPECT_EQ(a.StickX, 1);  // not yet: keep going
    }
  }
}

// From 340, diving at 100: 32 frames, 128 px plus 10; in the dive the window
// shrinks to the target's own width for a timid pilot.
TEST_F(AttackRunTest, DiveReleaseAndPullOut) {
  // The aim point is 138 px ahead and the window reaches 32 px short of it: 106 still releases,
  // 105 and 139 do not. y grows downward, so 361 is lower than 340 and past the pull-out line of
  // the Ju87G, while the ZERO21 has to pull out at 340 already.
  struct Case {
    const char* what;
    const char* type;
    int32_t y;
    int32_t d;
    bool drop;
    int phase;
  };
  const Case cases[] = {
      {"on target in the dive", "Ju87G", 340, 120, true, 1},
      {"window start", "Ju87G", 340, 106, true, 1},
      {"before it", "Ju87G", 340, 139, false, 1},
      {"past it", "Ju87G", 340, 105, false, 1},
      {"below the pull-out line", "Ju87G", 361, 120, false, 2},
      {"a type without dive brakes pulls out higher", "ZERO21", 340, 120, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TAct& a = Run(c.type, c.y, 100, c.d);
    // Phase 1 is set by hand to enter the run in mid-dive, without first flying the level part
    // that leads to it.
    a.AttackPhase = 1;
    F.FighterBomberAI();
    EXPECT_EQ(a.DropReq, c.drop);
    EXPECT_EQ(a.AttackPhase, c.phase);
    // Releasing does not end the dive in the same decision: the phase stays 1 and the stick stays
    // forward until the pull-out line is crossed.
    if (c.phase == 1) {
      EXPECT_EQ(a.StickY, 1);
    }
    if (c.phase == 2) {
      EXPECT_EQ(a.StickY, -1);
    }
  }
}

// Phase 2 outlasts the dive itself: at y 380 the machine is already climbing at 50, yet near the
// target it keeps pulling. The phase goes back to 0 once the target is far off, here at 1500 px,
// which makes a new run possible.
TEST_F(AttackRunTest, PullingOutThenLeavingResetsThePhase) {
  TAct& a = Run("Ju87G", 380, -50, 120);
  a.AttackPhase = 2;
  F.FighterBomberAI();
  EXPECT_EQ(a.StickY, -1);
  EXPECT_EQ(a.StickX, 1);
  EXPECT_EQ(a.AttackPhase, 2);

  TAct& b = Run("Ju87G", 100, 0, 1500);  // far again
  b.AttackPhase = 2;
  F.FighterBomberAI();
  EXPECT_EQ(b.AttackPhase, 0);
  EXPECT_EQ(b.StickX, 1);
}

// Both brains must let go of an aircraft as a target. The scenes are built by hand because Run and
// Bomber always supply a Box.
TEST_F(AttackRunTest, TargetThatIsNoGroundUnitEndsTheEngagement) {
  UseMap("陸陸陸");
  TAct& a = Place(1, "Ju87G", 1, 2000, 1);
  Fly(1, 100, 300);
  Place(2, "ZERO21", 2, 2500, -1);
  Engage(1, 2);
  Prepare(1);
  F.FighterBomberAI();
  EXPECT_FALSE(a.Engaged);

  UseMap("陸陸陸");
  TAct& b = Place(1, "B17E", 1, 2000, 1);
  Fly(1, 100, 300);
  Place(2, "ZERO21", 2, 2500, -1);
  Engage(1, 2);
  Prepare(1);
  F.BomberAI();
  EXPECT_FALSE(b.Engaged);
}

// RetreatFree decides: 1 marks a retreat that may be called off, 0 one that stands even though the
// attacker is engaged. The target is 1500 px away, well outside the release windows.
TEST_F(AttackRunTest, IdleRetreatOfAnAttackerIsCancelledWhenEngaged) {
  TAct& a = Run("Ju87G", 100, 0, 1500);
  a.RetreatDir = 1;
  a.RetreatFree = 1;
  F.FighterBomberAI();
  EXPECT_EQ(a.RetreatDir, 0);

  TAct& b = Run("Ju87G", 100, 0, 1500);
  b.RetreatDir = 1;
  b.RetreatFree = 0;  // for good
  F.FighterBomberAI();
  EXPECT_EQ(b.RetreatDir, 1);
}

class BomberTest : public test::AIScene {
 protected:
  TAct& Bomber(int32_t y, int32_t vx, int32_t vy, int32_t d, TActFactor f = {}) {
    UseMap("陸陸陸");
    // The facing follows the sign of vx, so the bomber is never set up flying backwards.
    TAct& a = Place(1, "B17E", 1, 2000, vx > 0 ? 1 : -1, 3, f);
    Fly(1, y, vx, vy);
    ClearRequests(1);
    Place(2, "Box", 2, 2000 + d);
    Engage(1, 2);
    OnSlot(1, 30, false);
    Prepare(1);
    return a;
  }
};

// Same figures as the level run, without the extra 10 px: 280 px of lead.
TEST_F(BomberTest, ReleasesOverTheTarget) {
  // Around the lead of 280 the window runs from 200 to 328, again 80 short and 48 beyond. These
  // are the timid fighter-bomber's limits moved by the missing 10 px.
  struct Case {
    int32_t d;
    bool drop;
  };
  const Case cases[] = {{300, true}, {328, true}, {329, false}, {200, true}, {199, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d);
    TAct& a = Bomber(100, 300, 100, c.d);
    F.BomberAI();
    EXPECT_EQ(a.DropReq, c.drop);
  }
  // Climbing it never releases.
  TAct& a = Bomber(100, 300, -100, 300);
  F.BomberAI();
  EXPECT_FALSE(a.DropReq);
}

// Four things must come together: heavy damage, EID, bombs on board and no target close ahead. At
// 600 px ahead the bomber keeps its load for the target, at 1500 ahead or 300 behind it lets go.
TEST_F(BomberTest, DamagedBomberJettisonsUnlessOnItsApproach) {
  struct Case {
    const char* what;
    int32_t d;
    int32_t vx;
    bool damaged, eid;
    int bombs;
    bool jettison;
  };
  const Case cases[] = {
      {"far", 1500, 300, true, true, 5, true},
      {"passed", -300, 300, true, true, 5, true},
      {"on its approach", 600, 300, true, true, 5, false},
      {"without EID", 1500, 300, true, false, 5, false},
      {"not badly damaged", 1500, 300, false, true, 5, false},
      {"nothing left to drop", 1500, 300, true, true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TAct& a = Bomber(100, c.vx, 0, c.d, c.eid ? TActFactor{A::EID} : TActFactor{});
    // Just under a third of the full hit points, the nearest whole value below that fraction.
    if (c.damaged) a.HP = a.MaxHP / 3 - 1;
    a.SubCount = c.bombs;
    F.BomberAI();
    EXPECT_EQ(a.JettisonReq, c.jettison);
  }
}

// a, b and c all refer to slot 1, so each result has to be checked before the next Bomber call
// sets the slot up again. The distance of 1500 keeps the bomb release out of the picture.
TEST_F(BomberTest, StaysHighAndLevel) {
  TAct& a = Bomber(150, 300, 0, 1500);  // below its band: climb
  F.BomberAI();
  EXPECT_EQ(a.StickY, -1);
  TAct& b = Bomber(50, 300, 250, 1500);  // diving steeply: pull up
  F.BomberAI();
  EXPECT_EQ(b.StickY, -1);
  TAct& c = Bomber(-300, 300, -50, 1500);  // above its band: descend
  F.BomberAI();
  EXPECT_EQ(c.StickY, 1);
}

}  // namespace
}  // namespace orv
