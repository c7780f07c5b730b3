// The dogfight decision, gunnery solution, line of fire, the player's threat,
// altitude keeping and the decision to leave.
#include <cmath>
#include <vector>

#include "AIFixture.h"

namespace orv {
namespace {

using A = TActFactorM;
using E = TCampEscFactorM;

// Actor 1 (camp 1, a ZERO21 at x 2000, height 100, flying right) and its
// target, actor 2 (camp 2).
class DogfightTest : public test::AIScene {
 protected:
  // Puts the pilot in level flight at full speed the way it faces. Requests are cleared last, so
  // any request seen later was made by the code under test.
  TAct& Pilot(int32_t facing = 1, int skill = 3) {
    TAct& a = Place(1, "ZERO21", 1, 2000, facing, skill);
    Fly(1, 100, facing * Fig(a).MaxSpeed);
    ClearRequests(1);
    return a;
  }
  // Offsets are taken from the pilot's start at x 2000 and height 100; a positive dy is lower on
  // the screen. Call Pilot first, because this also makes actor 1 engage the new target.
  TAct& Bandit(int32_t dx, int32_t dy, int32_t facing, const std::string& type = "ZERO21") {
    TAct& t = Place(2, type, 2, 2000 + dx, facing);
    Fly(2, 100 + dy, facing * Fig(t).MaxSpeed);
    Engage(1, 2);
    return t;
  }
  // One whole decision of actor 1. It can be called again to see how the state left by one
  // decision affects the next.
  void Decide() {
    OnSlot(1, 30, false);
    Prepare(1);
    F.FighterAI();
  }
};

TEST_F(DogfightTest, ChaseSteersAfterTheTarget) {
  struct Case {
    int32_t facing;
    int32_t dx, dy;
    int32_t stickX, stickY;
  };
  // Each situation is tried flying right and flying left. Y grows downwards, so a target at dy 100
  // asks for StickY 1, stick down, and one at dy -100 for StickY -1.
  const Case cases[] = {
      {1, 200, 100, 1, 1},    {1, 200, -100, 1, -1},    {1, 200, 0, 1, 0},
      {-1, -200, 100, -1, 1}, {-1, -200, -100, -1, -1}, {-1, -200, 0, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "facing " << c.facing << " dx " << c.dx << " dy " << c.dy);
    UseMap("陸陸陸");
    TAct& a = Pilot(c.facing);
    Bandit(c.dx, c.dy, c.facing);
    a.PassFlag = 1;  // a head-on pass is over once the situation is a chase
    Decide();
    EXPECT_EQ(a.StickX, c.stickX);
    EXPECT_EQ(a.StickY, c.stickY);
    EXPECT_EQ(a.PassFlag, 0);
    // Level behind the target the guns bear; above or below they do not.
    EXPECT_EQ(a.FireReq, c.dy == 0);
  }
}

TEST_F(DogfightTest, FarTargetBehindStartsATurnAbout) {
  TAct& a = Pilot();
  // The target is at x 500 and flies the same way, so it is behind the pilot and far off.
  Bandit(-1500, 0, 1);
  Decide();
  EXPECT_EQ(a.BreakOff, 1);
  Decide();
  EXPECT_EQ(a.StickX, -1);  // stick against the motion until the speed passes zero

  // Without room to dive under it, it climbs instead.
  UseMap("陸陸陸");
  TAct& b = Pilot();
  Bandit(-1500, 0, 1);
  // Changed only after both aircraft are placed, since placing the pilot sets its height and
  // speed. It is now low and still sinking, which leaves no room for the dive.
  b.Y = 300;
  b.VY = b.SpeedY = 200;
  Decide();
  EXPECT_EQ(b.BreakOff, 0);
  EXPECT_EQ(b.StickY, -1);
}

TEST_F(DogfightTest, FarTargetAheadIsApproached) {
  for (int32_t facing : {1, -1}) {
    SCOPED_TRACE(facing);
    UseMap("陸陸陸");
    TAct& a = Pilot(facing);
    // Multiplying by the facing puts the target ahead in both passes, and the opposite facing
    // makes it come towards the pilot.
    Bandit(1500 * facing, 0, -facing);
    Decide();
    EXPECT_EQ(a.StickX, facing);
    EXPECT_EQ(a.BreakOff, 0);
  }
}

TEST_F(DogfightTest, DeadOrMissingTargetEndsTheEngagement) {
  TAct& a = Pilot();
  // The target is killed after the engagement has been set up, so the decision meets a dead actor
  // it still aims at.
  Bandit(300, 0, 1).HP = 0;
  Decide();
  EXPECT_FALSE(a.Engaged);

  // With no target at all the decision still runs and touches no actor slot.
  UseMap("陸陸陸");
  TAct& b = Pilot();
  // Set by hand with nobody to aim at, so the false expected below must come from the decision
  // itself.
  b.Engaged = true;
  // A copy, not a reference: a reference would compare the slot with itself and never show a
  // change.
  const TAct before = F.Act[255];
  Decide();
  EXPECT_FALSE(b.Engaged);
  EXPECT_EQ(F.Act[255].Threat, before.Threat);
  EXPECT_EQ(F.Act[255].Attackers, before.Attackers);
}

TEST_F(DogfightTest, GroundAvoidance) {
  struct Case {
    int32_t height;  // above the ground line
    int32_t vy;
    bool bombs;
    bool pull, jettison, roll;
  };
  // At 54 px the pilot pulls up in every case. Between a sinking speed of 300 and 400 it also
  // starts to get rid of its load, or rolls if it has none.
  const Case cases[] = {
      {54, 300, true, true, false, false},  // must pull out
      {54, 400, true, true, true, false},   // diving too fast: bombs go
      {54, 400, false, true, false, true},  // nothing to drop: roll
      {334, 0, true, false, false, false},  // cruising
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "height " << c.height << " vy " << c.vy);
    UseMap("陸陸陸");
    TAct& a = Pilot();
    Bandit(1500, 0, 1);
    // Y grows downwards, so a height above the ground is subtracted from the ground line.
    a.Y = a.GroundY - c.height;
    a.VY = a.SpeedY = c.vy;
    if (!c.bombs) a.SubCount = 0;
    Decide();
    // Checked only where a pull-out is wanted. When cruising, the stick is free to follow the
    // chase, so no value is demanded.
    if (c.pull) {
      EXPECT_EQ(a.StickY, -1);
    }
    EXPECT_EQ(a.JettisonReq, c.jettison);
    EXPECT_EQ(a.RollReq, c.roll);
  }
}

TEST_F(DogfightTest, RetreatTurnsTowardsTheEdge) {
  TAct& a = Pilot(1);
  Bandit(300, 0, 1);
  // The edge to the left is behind the pilot while the target is 300 px ahead. The stick to the
  // left shows that leaving comes before the chase.
  a.RetreatDir = -1;
  Decide();
  EXPECT_EQ(a.BreakOff, 1);
  EXPECT_EQ(a.StickX, -1);
  EXPECT_EQ(a.StickY, -1);

  UseMap("陸陸陸");
  TAct& b = Pilot(-1);
  Bandit(-300, 0, -1);
  b.RetreatDir = -1;
  Decide();
  // Already flying towards its edge, the pilot needs no turn-about.
  EXPECT_EQ(b.BreakOff, 0);
  EXPECT_EQ(b.StickX, -1);
  EXPECT_EQ(b.RetreatDir, -1);  // a retreat for good is never cancelled here
}

TEST_F(DogfightTest, IdleRetreatIsCancelledOnlyWhileEnemyAircraftRemain) {
  TAct& a = Pilot();
  Bandit(300, 0, 1);
  a.RetreatDir = 1;
  // Marks the retreat as one that may be called off. With an enemy aircraft still flying, the
  // decision clears both fields and the pilot fights again.
  a.RetreatFree = 1;
  Decide();
  EXPECT_EQ(a.RetreatDir, 0);
  EXPECT_EQ(a.RetreatFree, 0);

  // Only a ground target left: it keeps flying to the edge.
  UseMap("陸陸陸");
  TAct& b = Pilot();
  // The only enemy is now a target on the surface. It is engaged, but it is no reason to call the
  // retreat off.
  Place(2, "Box", 2, 2600);
  Engage(1, 2);
  b.TargetOnSurface = true;
  b.RetreatDir = 1;
  b.RetreatFree = 1;
  Decide();
  EXPECT_EQ(b.RetreatDir, 1);
  EXPECT_EQ(b.RetreatFree, 1);
}

TEST_F(DogfightTest, ThreatDecaysAndFlipsWhileRolling) {
  TAct& a = Pilot();
  Bandit(1500, 0, 1);
  // The target is far ahead and nobody threatens the pilot, so the only change is the one point
  // each decision takes away.
  a.Threat = 5;
  Decide();
  EXPECT_EQ(a.Threat, 4);

  a.Threat = 0;
  // While the roll lasts the threat switches between 0 and 1: three decisions starting from 0 give
  // 1, 0 and 1.
  a.RollTimer = 20;
  Decide();
  EXPECT_EQ(a.Threat, 1);
  Decide();
  EXPECT_EQ(a.Threat, 0);
  Decide();
  EXPECT_EQ(a.Threat, 1);
}

TEST_F(DogfightTest, StandstillEndsTheTurnAbout) {
  TAct& a = Pilot();
  Bandit(-1500, 0, 1);
  a.BreakOff = 1;
  // The speed has reached zero in the middle of a turn-about, the point at which the turn counts
  // as done.
  a.Speed = 0;
  Decide();
  EXPECT_EQ(a.BreakOff, 0);
  EXPECT_EQ(a.StickX, -1);  // far situation: towards the target
}

class AimTest : public DogfightTest {
 protected:
  // Runs the gunnery check alone, without the rest of the decision, so the trigger and the
  // target's threat can only come from it.
  void Aim() {
    Prepare(1);
    F.AimCheck();
  }
};

TEST_F(AimTest, FiresInsideTheConeOnly) {
  struct Case {
    int32_t dx, dy;        // target position relative to the pilot (dy > 0: lower)
    int32_t targetSpeedY;  // moves the bullets' angle relative to the target
    bool fire;
  };
  // The angle is taken from the sight, 8 px below the nose. A target at dy 30 gives 22 / 200, or
  // 6.3 degrees, and is shot at; dy 40 gives 32 / 200, or 9.1 degrees, and is not. Above, dy -20
  // gives 28 / 200, or 8 degrees, already outside.
  const Case cases[] = {
      {200, 8, 0, true},         // dead ahead (the sight is 8 px below the nose)
      {200, 30, 0, true},        // 6.3 degrees
      {200, 40, 0, false},       // 9.1 degrees
      {200, -20, 0, false},      // 8 degrees above
      {10, 8, 0, false},         // too close to aim
      {230, 238, -1200, true},   // 45 degrees down on a target climbing steeply
      {250, 258, -1200, false},  // the same angle, but 240 px or more below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy);
    UseMap("陸陸陸");
    Pilot();
    TAct& t = Bandit(c.dx, c.dy, 1);
    // The vertical speed alone is changed, after the target is placed. Its position stays as the
    // table says while the bullets' angle relative to it moves.
    t.SpeedY = c.targetSpeedY;
    Aim();
    EXPECT_EQ(F.Act[1].FireReq, c.fire);
    // A target that is not fired at must feel nothing, so the threat goes with the trigger.
    EXPECT_EQ(t.Threat, c.fire ? 3 : 0);  // from behind: 3
  }
}

TEST_F(AimTest, AnglesAndHeadOnThreat) {
  TAct& a = Pilot();
  TAct& t = Bandit(200, 30, -1);
  Aim();
  // The target is 30 px lower and the sight 8 px below the nose, which leaves 22 over 200, about
  // 6.28 degrees. Downwards counts as positive.
  EXPECT_NEAR(double(a.AimAngle.Degrees()), std::atan(22.0 / 200.0) * 180.0 / M_PI, 1e-9);
  // Both aircraft fly level, so the bullets have no vertical motion relative to the target.
  EXPECT_NEAR(double(a.GunAngle.Degrees()), 0.0, 1e-12);
  EXPECT_TRUE(a.FireReq);
  EXPECT_EQ(t.Threat, 1);  // head-on: 1
}

TEST_F(AimTest, UpwardGunsAimAbove) {
  // The first two targets lie close to 45 degrees up and are hit. At 300 across and 100 up the
  // angle is only about 18 degrees, too flat, and 10 px across is too close to aim.
  struct Case {
    int32_t dx, dy;
    bool fire;
  };
  // Upward guns fire at 45 degrees with this type's muzzle speed.
  const Case cases[] = {{200, -208, true}, {300, -308, true}, {300, -100, false}, {10, -18, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy);
    UseMap("陸陸陸");
    // Placed by hand because Pilot always uses a type whose guns fire forwards. The slot, position
    // and cleared requests are otherwise the same.
    TAct& a = Place(1, "GEKKO", 1, 2000, 1);
    Fly(1, 100, Fig(a).MaxSpeed);
    ClearRequests(1);
    Bandit(c.dx, c.dy, 1);
    Aim();
    EXPECT_EQ(a.FireReq, c.fire);
  }
}

TEST_F(AimTest, ZeroDivisorsGiveLimits) {
  TAct& a = Pilot();
  // Straight above the pilot the horizontal distance is zero, which is the divisor of the aiming
  // angle. The speed set to zero below is the divisor of the other angle.
  Bandit(0, -100, 1);
  a.VX = 0;  // no horizontal motion: bullets' angle is the limit
  Aim();
  EXPECT_TRUE(std::isfinite(double(a.AimAngle.Degrees())));
  EXPECT_TRUE(std::isfinite(double(a.GunAngle.Degrees())));
  // Only the size is compared, so either sign of the right angle is accepted.
  EXPECT_EQ(std::fabs(double(a.AimAngle.Degrees())), 90.0);
  EXPECT_FALSE(a.FireReq);
}

class FireLineTest : public DogfightTest {
 protected:
  // Position relative to the pilot, and the side: 1 is the pilot's own, 2 the enemy, 0 neutral.
  struct Unit {
    int32_t dx, dy;
    int camp;
  };
  // Pilot at slot 1 firing or not; units from slot 2 on, all flying left.
  void Scene(const std::vector<Unit>& units, bool firing, int skill = 3) {
    UseMap("陸陸陸");
    TAct& a = Pilot(1, skill);
    // Slots follow the order of the list, so the first unit is actor 2. Flying left, a unit ahead
    // of the pilot comes towards it.
    int k = 2;
    for (const Unit& u : units) {
      TAct& o = Place(k, "ZERO21", u.camp, 2000 + u.dx, -1);
      Fly(k, 100 + u.dy, -Fig(o).MaxSpeed);
      ++k;
    }
    // Set beforehand as the gunnery check would leave it. The line check may then set it, clear it
    // or leave it alone, and the cases tell these apart.
    a.FireReq = firing;
    F.CurAct = 1;
    F.FireLineCheck();
  }
};

TEST_F(FireLineTest, WhoIsInTheLineDecidesTheTrigger) {
  struct Case {
    const char* what;
    std::vector<Unit> units;
    bool firing;
    int skill;
    bool fire;
    int ownThreat;
  };
  // The nearest actor in the line decides. A friend there holds the fire; an enemy there opens it
  // unless friends outnumber enemies, so one of each fires and two friends to one enemy do not.
  // The pilot's own threat drops by 2 exactly when a trigger already set is taken back.
  const Case cases[] = {
      {"a friend in front of the enemy", {{100, 0, 1}, {200, 0, 2}}, true, 3, false, -2},
      {"a friend in front, not firing", {{100, 0, 1}, {200, 0, 2}}, false, 3, false, 0},
      {"the enemy nearest, one friend behind", {{100, 0, 2}, {200, 0, 1}}, false, 3, true, 0},
      {"more friends than enemies", {{100, 0, 2}, {200, 0, 1}, {250, 0, 1}}, true, 3, false, -2},
      {"a neutral nearest leaves it set", {{100, 0, 0}, {200, 0, 2}}, true, 3, true, 0},
      {"a neutral nearest leaves it clear", {{100, 0, 0}, {200, 0, 2}}, false, 3, false, 0},
      {"a novice never opens fire here", {{100, 0, 2}}, false, 1, false, 0},
      {"behind does not count", {{-100, 0, 1}}, true, 3, true, 0},
      {"beyond 350 does not count", {{400, 0, 2}}, false, 3, false, 0},
      {"above the line of fire", {{100, -50, 1}}, true, 3, true, 0},
      {"very close counts whatever the angle", {{90, -20, 1}}, true, 3, false, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene(c.units, c.firing, c.skill);
    EXPECT_EQ(F.Act[1].FireReq, c.fire);
    EXPECT_EQ(F.Act[1].Threat, c.ownThreat);
  }
}

TEST_F(FireLineTest, EnemyInLineFeelsTheThreat) {
  Scene({{100, 0, 2}}, false);
  EXPECT_EQ(F.Act[2].Threat, 1);  // flying towards the pilot
  UseMap("陸陸陸");
  TAct& a = Pilot();
  // Placed by hand to fly right, away from the pilot, since Scene makes everyone fly left. The
  // threat is then 3 instead of 1, the same values the gunnery check gives.
  TAct& o = Place(2, "ZERO21", 2, 2100, 1);
  Fly(2, 100, Fig(o).MaxSpeed);
  F.CurAct = 1;
  F.FireLineCheck();
  EXPECT_TRUE(a.FireReq);
  EXPECT_EQ(o.Threat, 3);  // sitting behind it
}

TEST_F(FireLineTest, SwitchesToAnEnemyCrossingTheSightsWhenTheTargetIsFar) {
  // One distance on each side of the 640 px limit: beyond it the pilot takes the nearer enemy,
  // within it the pilot stays with its target.
  for (int32_t targetDx : {1000, 500}) {
    SCOPED_TRACE(targetDx);
    UseMap("陸陸陸");
    TAct& a = Pilot();
    TAct& far = Place(2, "ZERO21", 2, 2000 + targetDx, 1);
    Fly(2, 100, Fig(far).MaxSpeed);
    Engage(1, 2);
    TAct& crossing = Place(3, "ZERO21", 2, 2150, 1);
    Fly(3, 100, Fig(crossing).MaxSpeed);
    F.CurAct = 1;
    F.FireLineCheck();
    const bool switched = targetDx > 640;
    EXPECT_EQ(a.Target, switched ? 3 : 2);
    // The count of attackers must move along with the target: the old one gives one back and the
    // new one gains it. A switch that forgot either would leave the books wrong for the rest of
    // the battle.
    EXPECT_EQ(far.Attackers, switched ? 0 : 1);
    EXPECT_EQ(crossing.Attackers, switched ? 1 : 0);
  }
}

class PlayerThreatTest : public DogfightTest {};

TEST_F(PlayerThreatTest, RaisedWhileThePlayerHasItInTheSights) {
  struct Case {
    const char* what;
    int camp;
    int32_t enemyDx, enemyDy;
    int32_t enemyFacing;
    int32_t playerFacing;
    int32_t cooldown;
    int32_t playerVy;
    int threat;
  };
  // A running cooldown stands for the player firing. The threat is twice what a computer pilot
  // causes: 2 head-on and 6 from behind. An enemy 200 px away is in range, one at 330 is not.
  const Case cases[] = {
      {"head-on", 2, 200, 0, -1, 1, 5, 0, 2},
      {"from behind", 2, 200, 0, 1, 1, 5, 0, 6},
      {"not firing", 2, 200, 0, 1, 1, 0, 0, 0},
      {"out of range", 2, 330, 0, 1, 1, 5, 0, 0},
      {"the player faces away", 2, 200, 0, 1, -1, 5, 0, 0},
      {"well below the sights", 2, 200, 100, 1, 1, 5, 0, 0},
      {"climbing apart", 2, 200, 0, 1, 1, 5, 300, 0},
      {"a friend of the player", 1, 200, 0, 1, 1, 5, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseMap("陸陸陸");
    TAct& pl = Place(0, "ZERO21", 1, 1000, c.playerFacing);
    Fly(0, 100, c.playerFacing * Fig(pl).MaxSpeed, c.playerVy);
    pl.Cooldown[1] = c.cooldown;
    TAct& e = Place(1, "ZERO21", c.camp, 1000 + c.enemyDx, c.enemyFacing);
    Fly(1, 100 + c.enemyDy, c.enemyFacing * Fig(e).MaxSpeed);
    // The check runs in the enemy's turn and raises that enemy's own threat; the player in slot 0
    // is only looked at.
    Prepare(1);
    F.PlayerThreat();
    EXPECT_EQ(e.Threat, c.threat);
  }
}

class RetreatTest : public test::AIScene {};

TEST_F(RetreatTest, DecidesWhetherAndWhereToLeave) {
  struct Case {
    const char* what;
    const char* type;
    int32_t x;
    bool damaged, eid, engaged;
    int32_t rounds, subCount;
    TCampEscFactor esc;
    int32_t mode;
    int32_t dir, free;
    bool jettison;
  };
  const TCampEscFactor htf{E::Succeed, E::fail, E::HTF};
  // A map of 5760 px has its middle at 2880, so x 1000 leaves to the left (-1) and x 4000 to the
  // right (1). A barred side turns the direction round; with both barred it turns once from either
  // half. Five rounds are few enough to leave, six are not. The load is dropped only in a retreat
  // for good, where free is 0.
  const Case cases[] = {
      {"badly damaged with EID", "Bf109e", 1000, true, true, true, 75, 0, htf, amFlying, -1, 0, true},
      {"damaged without EID fights on", "Bf109e", 1000, true, false, true, 75, 0, htf, amFlying, 0, 0, false},
      {"five rounds left", "Bf109e", 4000, false, false, true, 5, 0, htf, amFlying, 1, 0, true},
      {"six rounds left", "Bf109e", 4000, false, false, true, 6, 0, htf, amFlying, 0, 0, false},
      {"attacker without bombs", "Ju87G", 4000, false, false, true, 30, 0, htf, amFlying, 1, 0, true},
      {"attacker with a bomb and no rounds", "Ju87G", 4000, false, false, true, 0, 1, htf, amFlying, 0, 0, false},
      {"bomber without bombs", "B17E", 1000, false, false, true, 99, 0, htf, amFlying, -1, 0, true},
      {"idle: leaves, but freely", "Bf109e", 1000, false, false, false, 75, 0, htf, amFlying, -1, 1, false},
      {"idle on the airfield stays", "Bf109e", 1000, false, false, false, 75, 0, htf, amOnField, 0, 0, false},
      {"no HTF: empty guns fight on", "Bf109e", 1000, false, false, true, 0, 0, {}, amFlying, 0, 0, false},
      {"NoL turns a left retreat right",
       "Bf109e",
       1000,
       false,
       false,
       false,
       75,
       0,
       {E::HTF, E::NoL},
       amFlying,
       1,
       1,
       false},
      {"NoR turns a right retreat left",
       "Bf109e",
       4000,
       false,
       false,
       false,
       75,
       0,
       {E::HTF, E::NoR},
       amFlying,
       -1,
       1,
       false},
      {"NoL and NoR on the left", "Bf109e", 1000, false, false, false, 75, 0, {E::NoL, E::NoR}, amFlying, 1, 1, false},
      {"NoL and NoR on the right",
       "Bf109e",
       4000,
       false,
       false,
       false,
       75,
       0,
       {E::NoL, E::NoR},
       amFlying,
       -1,
       1,
       false},
      {"in the middle: the way it faces", "Bf109e", 2880, false, false, false, 75, 0, htf, amFlying, -1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseMap("陸陸陸");
    // The table's positions are chosen for this width. On another map the halves would shift, so
    // the case stops here.
    ASSERT_EQ(MapWidth(), 5760);
    TAct& a = Place(1, c.type, 1, c.x, -1, 3, c.eid ? TActFactor{A::EID} : TActFactor{});
    a.Mode = c.mode;
    a.Facing = -1;
    // A tenth of the full strength counts as badly damaged, yet only the pilot with EID leaves
    // because of it.
    if (c.damaged) a.HP = a.MaxHP / 10;
    a.Engaged = c.engaged;
    a.Idle = !c.engaged;
    a.Rounds = c.rounds;
    a.SubCount = c.subCount;
    // Cleared so that a request seen afterwards was made by the decision.
    a.JettisonReq = false;
    // These factors belong to the whole side, while EID above is given to the single actor.
    F.Camp[1].EscFactors = c.esc;
    F.CurAct = 1;
    F.DecideRetreat();
    EXPECT_EQ(a.RetreatDir, c.dir);
    EXPECT_EQ(a.RetreatFree, c.free);
    EXPECT_EQ(a.JettisonReq, c.jettison);
  }
}

TEST_F(RetreatTest, FreeRetreatBecomesFinalWhenNoLongerIdle) {
  TAct& a = Place(1, "Bf109e", 1, 4000, 1);
  a.RetreatDir = 1;
  a.RetreatFree = 1;
  a.Engaged = true;
  a.Idle = false;
  F.CurAct = 1;
  F.DecideRetreat();
  EXPECT_EQ(a.RetreatDir, 1);
  // The direction is kept and only the freedom to call it off is lost, so a later cancel for idle
  // pilots no longer applies.
  EXPECT_EQ(a.RetreatFree, 0);
}

TEST_F(RetreatTest, CancelOnlyWhenEngaged) {
  for (bool engaged : {true, false}) {
    // Both passes use the same slot, so every field the check depends on is set again before it
    // runs.
    TAct& a = Place(1, "Bf109e", 1, 4000, 1);
    a.RetreatDir = 1;
    a.RetreatFree = 1;
    a.Engaged = engaged;
    F.CurAct = 1;
    F.CancelRetreat();
    EXPECT_EQ(a.RetreatDir, engaged ? 0 : 1);
    EXPECT_EQ(a.RetreatFree, engaged ? 0 : 1);
  }
}

class HoldAltitudeTest : public test::AIScene {};

TEST_F(HoldAltitudeTest, StaysInTheCruiseBand) {
  struct Case {
    const char* type;
    int32_t y;
    int32_t stickBefore;
    int32_t speedY;
    int32_t stick;
  };
  // Y grows downwards: 260 is too low and asks for a climb, -60 is too high for class 0, and -95
  // is just past the -90 of class 4. Inside the band a stick pushing along with a speed of 300 is
  // centred, while one already working against it is left alone.
  const Case cases[] = {
      {"ZERO21", 260, 0, 0, -1},                                   // below the band: climb (whatever the pilot's quirk)
      {"ZERO21", 260, 1, 0, -1},    {"ZERO21", -60, 0, 0, 1},      // above the band of altitude class 0
      {"Bf109e", -95, -1, 0, 1},                                   // class 4 may go to -90
      {"ZERO21", 100, 1, 300, 0},                                  // stop a steep dive
      {"ZERO21", 100, -1, -300, 0}, {"ZERO21", 100, -1, 300, -1},  // already pulling against it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " y " << c.y << " speedY " << c.speedY);
    UseMap("陸陸陸");
    TAct& a = Place(1, c.type, 1, 2000, 1);
    Fly(1, c.y, Fig(a).MaxSpeed, c.speedY);
    // Set after the aircraft is placed, because the result inside the band depends on where the
    // stick already was.
    a.StickY = c.stickBefore;
    F.CurAct = 1;
    F.HoldAltitude();
    EXPECT_EQ(a.StickY, c.stick);
  }
}

}  // namespace
}  // namespace orv
