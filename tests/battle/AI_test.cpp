// The fighter pilot: target choice, noticing enemy fighters, gunnery, the
// line of fire, the player's threat and the decision to leave.
#include <cmath>

#include "AIFixture.h"

namespace orv {
namespace {

using A = TActFactorM;
using E = TCampEscFactorM;

// Checks which target a computer pilot picks and whether it notices enemy fighters close by. Each
// case puts the deciding pilot in slot 1, places candidates at measured distances, sets quotas,
// health or rounds, and runs one decision. The choice is read from Target, AIClass and the facts
// stored with it, while the Attackers count on each candidate acts as shared state that limits how
// many pilots gather on one aircraft. Candidates must be placed before the decision, and UseMap
// clears the scene between cases.
class FighterTargetTest : public test::AIScene {
 protected:
  // Actor 1 of camp 1, a fighter without bombs unless asked, flying right at x.
  TAct& Hunter(int32_t x, const std::string& type = "Bf109e", TActFactor f = {}) {
    TAct& a = Place(1, type, 1, x, 1, 3, f);
    // Deployment draws the height, so height and speed are fixed here to keep the choice
    // repeatable.
    Fly(1, 100, Fig(a).MaxSpeed);
    return a;
  }
  void Pick() {
    F.CurAct = 1;
    F.PickFighterTarget();
  }
};

// Slots 3 and 4 are both 300 away, one behind and one ahead. The tie goes to the lower slot, and
// direction plays no part.
TEST_F(FighterTargetTest, NearestEnemyFighterIsChosenAndBooked) {
  Hunter(2000);
  Place(2, "ZERO21", 2, 2600, -1);  // 600 away
  Place(3, "ZERO21", 2, 1700, 1);   // 300 away
  Place(4, "ZERO21", 2, 2300, -1);  // also 300 away, but a later index
  Pick();
  const TAct& a = F.Act[1];
  EXPECT_EQ(a.Target, 3);
  EXPECT_TRUE(a.Engaged);
  EXPECT_FALSE(a.Idle);
  EXPECT_EQ(a.AIClass, 0);
  EXPECT_EQ(F.Act[3].Attackers, 1);
  EXPECT_EQ(F.Act[4].Attackers, 0);
  EXPECT_EQ(a.RelX[2], -600);  // every candidate's offset is refreshed
}

// The count that matters is that of other pilots. With a quota of 2, two others are accepted and a
// third sends the pilot to the farther bandit in slot 3. While no enemy is near, a quota of 5 is
// cut to three others.
TEST_F(FighterTargetTest, CommitLimitFollowsQuotaDamageAndEnemyNear) {
  struct Case {
    const char* what;
    int quota;
    bool enemyNear;
    bool damaged;
    int nearAttackers;  // pilots already on the nearer bandit (slot 2)
    bool nearIsOld;     // the nearer bandit is the actor's previous target
    int expect;
  };
  const Case cases[] = {
      {"quota 0: only a bandit nobody attacks", 0, false, false, 1, false, 3},
      {"quota 0: the previous target may keep one more", 0, false, false, 1, true, 2},
      {"quota 2 allows two others", 2, false, false, 2, false, 2},
      {"quota 2 but three already", 2, false, false, 3, false, 3},
      {"idle: at most three others", 5, false, false, 3, false, 2},
      {"idle: not a fourth", 5, false, false, 4, false, 3},
      {"a damaged pilot commits like a single", 5, false, true, 2, false, 3},
      {"enemy near: the full quota plus one", 5, true, false, 5, false, 2},
      {"enemy near: beyond it", 5, true, false, 6, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseMap("陸陸陸");
    TAct& a = Hunter(2000);
    Place(2, "ZERO21", 2, 2200, -1);
    Place(3, "ZERO21", 2, 2500, -1);
    F.Camp[1].FighterQuota = c.quota;
    a.EnemyNear = c.enemyNear;
    // Just under half of the full hit points.
    if (c.damaged) a.HP = a.MaxHP / 2 - 1;
    F.Act[2].Attackers = c.nearAttackers;
    // Target is written directly because Engage would raise the count again. With a count of 1
    // that includes this pilot, there are no others, so even a quota of 0 lets it stay.
    if (c.nearIsOld) a.Target = 2;  // its count already includes this actor
    Pick();
    EXPECT_EQ(a.Target, c.expect);
  }
}

TEST_F(FighterTargetTest, LowOnRoundsIgnoresAircraftWhileBombersArePresent) {
  TAct& a = Hunter(2000);
  Place(2, "ZERO21", 2, 2200, -1);
  Place(3, "He111H", 2, 2400, -1);
  // With this few rounds left the pilot takes neither the fighter nor the bomber. The second scene
  // differs only in having no bomber, and there the fighter is accepted.
  a.Rounds = 4;
  Pick();
  EXPECT_EQ(a.Target, kNoTarget);
  EXPECT_FALSE(a.Engaged);
  EXPECT_TRUE(a.Idle);

  // Without bombers in play the same pilot still chases fighters.
  UseMap("陸陸陸");
  TAct& b = Hunter(2000);
  Place(2, "ZERO21", 2, 2200, -1);
  b.Rounds = 4;
  Pick();
  EXPECT_EQ(b.Target, 2);
}

TEST_F(FighterTargetTest, BombersComeFirstUnlessPreferDF) {
  TAct& a = Hunter(2000);
  Place(2, "ZERO21", 2, 2100, -1);  // nearer fighter
  // Six times as far away as the fighter, so being chosen shows that the kind of target outranks
  // distance.
  Place(3, "He111H", 2, 2600, -1);
  F.Camp[1].FighterQuota = 3;
  Pick();
  EXPECT_EQ(a.Target, 3);

  UseMap("陸陸陸");
  TAct& b = Hunter(2000, "Bf109e", TActFactor{A::PreferDF});
  Place(2, "ZERO21", 2, 2100, -1);
  Place(3, "He111H", 2, 2600, -1);
  F.Camp[1].FighterQuota = 3;
  Pick();
  EXPECT_EQ(b.Target, 2);

  // ICOnly pilots look at bombers only.
  UseMap("陸陸陸");
  TAct& c = Hunter(2000, "Bf109e", TActFactor{A::ICOnly});
  Place(2, "ZERO21", 2, 2100, -1);
  Pick();
  EXPECT_EQ(c.Target, kNoTarget);
}

// Distance, direction and speed are weighed together. Three of the far cases share the same 1500
// px gap and leftward retreat; only the faster hunter or a set RetreatFree turns the refusal into
// a chase. In the map edge case the gap is also 1500, but the bomber has just 1000 px left to fly.
TEST_F(FighterTargetTest, RetreatingBomberIsChasedOnlyWhenWorthIt) {
  struct Case {
    const char* what;
    const char* hunter;
    int32_t hunterX;
    int32_t bomberX;
    int32_t retreatDir;
    int32_t retreatFree;
    bool chosen;
  };
  const Case cases[] = {
      {"close enough", "Bf109e", 2000, 2450, 1, 0, true},
      {"far and heading away at nearly equal speed", "ZERO21", 3500, 2000, -1, 0, false},
      {"far but heading towards the hunter", "ZERO21", 3500, 2000, 1, 0, true},
      {"far, heading away, but a much faster hunter", "Me262A", 3500, 2000, -1, 0, true},
      {"too near its map edge to catch", "Me262A", 2500, 1000, -1, 0, false},
      {"leaving only for lack of targets counts as present", "ZERO21", 3500, 2000, -1, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseMap("陸陸陸");
    // A ZERO21 carries two bombs by default; the factor keeps them out of this choice.
    TAct& a = Hunter(c.hunterX, c.hunter, TActFactor{A::Nobomb});
    TAct& bomber = Place(2, "B17E", 2, c.bomberX, c.retreatDir);
    bomber.RetreatDir = c.retreatDir;
    bomber.RetreatFree = c.retreatFree;
    F.Camp[1].FighterQuota = 3;
    Pick();
    EXPECT_EQ(a.Target, c.chosen ? 2 : kNoTarget);
  }
}

TEST_F(FighterTargetTest, RetreatingBomberIsLeftAloneWithZeroQuota) {
  TAct& a = Hunter(2000);
  TAct& bomber = Place(2, "B17E", 2, 2100, 1);
  bomber.RetreatDir = 1;
  // At 100 px the bomber is well within easy reach, so the refusal comes from the quota.
  F.Camp[1].FighterQuota = 0;
  Pick();
  EXPECT_EQ(a.Target, kNoTarget);
}

// A ground target within 640 wins even over a nearer fighter, as 600 does against 400. One at 300
// is too close to bomb and loses to a fighter at 700. AIClass 3 goes with the ground attack and 0
// with the fighter.
TEST_F(FighterTargetTest, PilotWithBombsPrefersGroundTargetsWithin640) {
  struct Case {
    const char* what;
    int32_t fighterDist;  // 0: no enemy fighter
    int32_t boxDist;
    int expect;
    int aiClass;
  };
  const Case cases[] = {
      {"ground target nearer than the fighter", 700, 500, 3, 3},
      {"ground target farther, but within 640", 400, 600, 3, 3},
      {"ground target beyond 640 and the fighter nearer", 400, 700, 2, 0},
      {"ground target too close to bomb", 700, 300, 2, 0},
      {"ground target alone", 0, 1500, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseMap("陸陸陸");
    TAct& a = Hunter(2000, "ZERO21");  // carries 2 bombs
    // Without bombs the pilot would be judged by the strafing rules instead.
    ASSERT_GT(a.SubCount, 0);
    if (c.fighterDist) Place(2, "F4F3", 2, 2000 + c.fighterDist, -1);
    Place(3, "Box", 2, 2000 + c.boxDist);
    F.Camp[1].FighterQuota = 3;
    F.Camp[1].BomberQuota = 0;
    Pick();
    EXPECT_EQ(a.Target, c.expect);
    EXPECT_EQ(a.AIClass, c.aiClass);
    EXPECT_EQ(a.TargetOnSurface, c.expect == 3);
  }
}

TEST_F(FighterTargetTest, BomberQuotaLimitsGroundAttackers) {
  TAct& a = Hunter(2000, "ZERO21");
  Place(3, "Box", 2, 2500);
  // One pilot is already booked, which fills the limit of 1 that a quota of 0 gives. The bold
  // factor raises the limit to 3, so the same Box is accepted afterwards.
  F.Act[3].Attackers = 1;
  F.Camp[1].BomberQuota = 0;  // limit 1
  Pick();
  EXPECT_EQ(a.Target, kNoTarget);

  a.Factors.Include(A::BombAbout);  // bold attackers share a target up to 3
  Pick();
  EXPECT_EQ(a.Target, 3);
}

// The comparison is strict: TYPE97 reaches 16 against the tank's 16 and is refused, while Bf109e
// has 24 against 21 for the Tiger.
TEST_F(FighterTargetTest, StrafingNeedsGunsAboveArmourAndHealthForArmedUnits) {
  struct Case {
    const char* hunter;
    const char* target;
    bool damaged;
    bool chosen;
  };
  // Bf109e hits with 12 (2 x 12 = 24), TYPE97 with 8 (16).
  const Case cases[] = {
      {"Bf109e", "Box", false, true},    {"Bf109e", "Tiger", false, true},  // 15 + 6 < 24
      {"TYPE97", "CHIHA", false, false},                                    // 10 + 6 = 16
      {"TYPE97", "LRC", false, true},    {"Bf109e", "AAC", false, true},    // armed, but healthy
      {"Bf109e", "AAC", true, false},                                       // damaged pilots leave armed units alone
      {"Bf109e", "Box", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.hunter) + " on " + c.target + (c.damaged ? " damaged" : ""));
    UseMap("陸陸陸");
    TAct& a = Hunter(2000, c.hunter);
    // No bombs may be carried, or the target could be accepted for bombing instead.
    ASSERT_EQ(a.SubCount, 0);
    // Exactly half already counts as damaged for attacks on armed units.
    if (c.damaged) a.HP = a.MaxHP / 2;
    Place(3, c.target, 2, 2400);
    Pick();
    EXPECT_EQ(a.Target, c.chosen ? 3 : kNoTarget);
    EXPECT_EQ(a.AIClass, 0);
  }

  UseMap("陸陸陸");
  TAct& a = Hunter(2000, "Bf109e", TActFactor{A::NoStrafe});
  Place(3, "Box", 2, 2400);
  Pick();
  EXPECT_EQ(a.Target, kNoTarget);
}

// These facts are stored when the target is taken and compare the two aircraft. Acceleration gets
// a bonus of 1: 10 + 1 against 15 fails, but the same pair the other way round passes. The catch
// test includes a random draw, and even the worst one, 99, leaves 450 + 50 - 99 = 401, above 376.
TEST_F(FighterTargetTest, TargetFactsAtCommit) {
  TAct& a = Hunter(2000, "JINPU", TActFactor{A::Nobomb});
  Place(2, "TYPE97", 2, 2300, -1);
  Pick();
  ASSERT_EQ(a.Target, 2);
  EXPECT_TRUE(a.CanOutgun);     // three cannon against one gun
  EXPECT_FALSE(a.CanOutAccel);  // 10 + 1 < 15
  EXPECT_FALSE(a.TargetOnSurface);
  EXPECT_FALSE(a.TargetIsAttacker);

  UseMap("陸陸陸");
  TAct& b = Hunter(2000, "TYPE97");
  Place(2, "JINPU", 2, 2300, -1);
  Place(3, "Ju87G", 2, 3000, -1);
  Pick();
  ASSERT_EQ(b.Target, 3);  // the attacker is in the bomber set and comes first
  EXPECT_TRUE(b.TargetIsAttacker);
  EXPECT_TRUE(b.CanOutAccel);  // 15 + 1 >= 8
  EXPECT_TRUE(b.CanCatch);     // 450 + 50 - r >= 376 for every draw r < 100

  b.Factors.Include(A::PreferDF);
  // The old booking is removed by hand on both sides, target and count, so the second decision
  // starts as if the first had not happened.
  b.Target = kNoTarget;
  F.Act[3].Attackers = 0;
  Pick();
  ASSERT_EQ(b.Target, 2);
  EXPECT_FALSE(b.CanOutgun);
  EXPECT_TRUE(b.CanOutAccel);  // 15 + 1 >= 10
}

TEST_F(FighterTargetTest, ChangingTargetMovesTheAttackerCount) {
  TAct& a = Hunter(2000);
  Place(2, "ZERO21", 2, 2300, -1);
  Place(3, "ZERO21", 2, 3500, -1);
  Engage(1, 3);
  Pick();
  EXPECT_EQ(a.Target, 2);
  EXPECT_EQ(F.Act[2].Attackers, 1);
  EXPECT_EQ(F.Act[3].Attackers, 0);
}

TEST_F(FighterTargetTest, NothingFoundKeepsTargetAndEngaged) {
  TAct& a = Hunter(2000);
  Place(2, "ZERO21", 2, 2300, -1);
  Engage(1, 2);
  // The slot stays filled, but zero hit points rule it out. Finding nothing leaves the earlier
  // booking intact, in contrast to a pilot without any target, who ends up idle.
  F.Act[2].HP = 0;  // shot down: no longer a candidate
  Pick();
  EXPECT_EQ(a.Target, 2);
  EXPECT_TRUE(a.Engaged);
  EXPECT_FALSE(a.Idle);
  EXPECT_EQ(F.Act[2].Attackers, 1);
}

class EnemyNearTest : public test::AIScene {};

// The distance limit is strict, so 349 counts and 350 doesn't, on either side. The scan stops
// short of MaxAct: an enemy only 100 away in slot 9 goes unnoticed because 9 is the highest slot
// in use.
TEST_F(EnemyNearTest, Within350AndNeverTheLastActor) {
  struct Case {
    int32_t dist;
    int slot;
    bool near;
  };
  const Case cases[] = {{349, 2, true}, {350, 2, false}, {-349, 2, true}, {100, 9, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dist << " at slot " << c.slot);
    UseMap("陸陸陸");
    TAct& a = Place(1, "ZERO21", 1, 2000, 1);
    Place(c.slot, "ZERO21", 2, 2000 + c.dist, -1);
    Place(8, "Box", 2, 200);  // slot 8 in use keeps slot 2 below MaxAct
    ASSERT_EQ(F.MaxAct, std::max(8, c.slot));
    F.CurAct = 1;
    F.CheckEnemyNear();
    EXPECT_EQ(a.EnemyNear, c.near);
  }
}

TEST_F(EnemyNearTest, OwnFightersAndBombersDoNotCount) {
  TAct& a = Place(1, "ZERO21", 1, 2000, 1);
  Place(2, "ZERO21", 1, 2100, 1);
  Place(3, "He111H", 2, 2100, 1);
  // Occupies the last slot, which the scan leaves out. Otherwise the bomber in slot 3 would be
  // passed over for its position and not for its kind.
  Place(4, "Box", 2, 5000);
  F.CurAct = 1;
  F.CheckEnemyNear();
  EXPECT_FALSE(a.EnemyNear);
}

}  // namespace
}  // namespace orv
