// Hits, kills and losses: damage by weapon and armour, ricochets and duds,
// solo and shared kills, bounces and crashes, loss reports with their texts,
// colours and tallies, and a carrier taking its deck down with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "FlightFixture.h"

namespace orv {
namespace {

using A = TActFactorM;

const std::string kFriendlyFire = "味方を攻撃しました";
const std::string kShared = "敵機一機、共同撃墜！";
const std::string kSolo = "敵機一機、単独撃墜！";

// The tests place units, call Start to deploy the scene and may then add more with Unit, which
// deploys them one at a time. Begin puts the player into slot 0, so an owner or target of 0 means
// the player.
class DamageTest : public test::FlightScene {
 protected:
  void SetUp() override { UseMap("海海陸陸"); }  // sea below x 3840, land above

  // The player flies at x 6000; every other unit is placed by the test.
  void Begin() { Place("ZERO21", 1, 6000); }
  int Unit(const std::string& type, int camp, int32_t x, TActFactor factors = {}) {
    const int k = Place(type, camp, x, factors);
    F.Deploy(k);
    if (Fig(k).IsAircraft) Fly(k, 100, -400);
    PlaceSprite(k);
    return k;
  }
  // A shot of weapon w fired by owner, falling at vy, strikes target.
  void Hit(int target, int w, int owner, int32_t vy = 0) {
    // Shot slot 0 is rewritten for each hit. LiveShots and the visible sprite 900 are set by hand
    // as for a shot in flight, because ApplyHit has to count the shot off and hide it again.
    TShot& s = F.Shot[0];
    s = TShot{};
    s.Weapon = w;
    s.Owner = owner;
    s.Camp = F.Act[size_t(owner)].Camp;
    s.VY = vy;
    s.Life = 10;
    ++F.LiveShots;
    F.Sprite.Reg(900).Visible = true;
    F.ApplyHit(0, target);
  }
};

// ---- damage ----

TEST_F(DamageTest, DamageByWeaponArmourAndFallSpeed) {
  Begin();
  Start();
  struct Case {
    const char* name;
    const char* type;
    int weapon;
    int32_t vy;
    int32_t damage;
    std::vector<int> sounds;
  };
  // The expected damage is written out in parts: 2 * 12 - 5 is 19 and 2 * 6 - 5 is 7. The
  // armour-piercing bomb depends on its fall speed, with 92 at 800 and 42 at 400, while 399 is
  // just too slow. Ricochet and dud both do nothing, but the ricochet is heard.
  const Case cases[] = {
      {"20 mm on a fighter", "ZERO21", 3, 0, 2 * 12 - 5, {16}},
      {"7.7 mm on a fighter", "ZERO21", 1, 0, 2 * 6 - 5, {16}},
      {"7.7 mm on a tank ricochets", "M4", 1, 0, 0, {18}},
      {"a fast armour-piercing bomb", "M4", 30, 800, 800 / 8 - 13 + 5, {13, 16}},
      {"a slow armour-piercing bomb", "M4", 30, 400, 400 / 8 - 13 + 5, {13, 16}},
      {"a dud", "M4", 30, 399, 0, {}},
      {"a heavy bomb", "M4", 31, 800, 2 * 60 - 18, {13, 16}},
      {"a shell", "M4", 7, 300, 2 * 46 - 18, {13, 16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int k = Unit(c.type, 2, 7000);
    TAct& t = F.Act[size_t(k)];
    const int32_t hp = t.HP;
    Sounds();
    Hit(k, c.weapon, 0, c.vy);
    EXPECT_EQ(hp - t.HP, c.damage);
    EXPECT_EQ(t.PlayerDamage, c.damage);
    EXPECT_EQ(F.Shot[0].Weapon, 0);
    EXPECT_FALSE(F.Sprite.Reg(900).Visible);
    EXPECT_EQ(F.LiveShots, 0);
    EXPECT_EQ(Sounds(), c.sounds);
  }
  EXPECT_EQ(F.SoloKills + F.SharedKills, 0);
}

TEST_F(DamageTest, AHitOnAComputerUnitSoundsQuietly) {
  Begin();
  Start();
  const int k = Unit("ZERO21", 2, 7000);
  Hit(k, 3, 0);
  auto calls = g.H.TakeSounds();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Volume, 400 * F.SeVol - 2200);
  // With the roles reversed, the hit on the player is 1200 louder than the one on the computer's
  // aircraft.
  Hit(0, 3, k);
  calls = g.H.TakeSounds();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Volume, 400 * F.SeVol - 1000);
}

TEST_F(DamageTest, PlayerDamageCountsOnlyWhatTheTargetHadLeft) {
  Begin();
  Start();
  const int k = Unit("ZERO21", 2, 7000);
  TAct& t = F.Act[size_t(k)];
  // Weapon 3 does 19 to this type and 5 are left, so the hit points go to -14 while the player is
  // credited with 5. Counting 19 would let overkill distort the share that CreditKill looks at.
  t.HP = 5;
  Hit(k, 3, 0);
  EXPECT_EQ(t.HP, 5 - 19);
  EXPECT_EQ(t.PlayerDamage, 5);
  // A wreck still takes the damage, but nothing more is counted or credited.
  const int solo = F.SoloKills, shared = F.SharedKills;
  Hit(k, 3, 0);
  EXPECT_EQ(t.HP, 5 - 38);
  EXPECT_EQ(t.PlayerDamage, 5);
  EXPECT_EQ(F.SoloKills + F.SharedKills, solo + shared);
}

TEST_F(DamageTest, FriendlyFireIsReportedEvenWhenItRicochets) {
  Begin();
  Start();
  const int wingman = Unit("ZERO21", 1, 7000);
  const int tank = Unit("M4", 1, 7200);
  Hit(wingman, 1, 0);
  // Weapon 1 does 7 to a fighter. The tank deflects the same weapon, so the sum stays at 7 there,
  // though the message is posted again.
  EXPECT_EQ(F.Combat.FriendlyDamage, 7);
  ASSERT_EQ(CountPosted(kFriendlyFire), 1);
  EXPECT_EQ(Posted().back().Color, 0x0000FF);
  EXPECT_FALSE(Posted().back().Blink);
  // Time has to pass, or the second, identical message would be suppressed as a repeat.
  F.FrameCount += 30;
  Hit(tank, 1, 0);
  EXPECT_EQ(F.Combat.FriendlyDamage, 7);
  EXPECT_EQ(CountPosted(kFriendlyFire), 2);
  // A computer's shot on its own side says nothing.
  F.FrameCount += 30;
  Hit(tank, 1, wingman);
  EXPECT_EQ(CountPosted(kFriendlyFire), 2);
}

// ---- kills ----

TEST_F(DamageTest, KillCreditSoloSharedOrNone) {
  Begin();
  Start();
  struct Case {
    bool byPlayer;
    int32_t playerDamage;  // of a MaxHP of 220
    int solo, shared;
  };
  // Two questions decide the credit: whether the player fired the last shot, and whether the
  // player did more than half of the 220 hit points. Both make a solo kill, one of them a shared
  // kill, neither gives nothing. Exactly 110 is not more than half, hence the cases at 110 and
  // 111.
  for (Case c : {Case{false, 0, 0, 0}, Case{true, 0, 0, 1}, Case{false, 111, 0, 1}, Case{false, 110, 0, 0},
                 Case{true, 110, 0, 1}, Case{true, 111, 1, 0}}) {
    SCOPED_TRACE(testing::Message() << "by player " << c.byPlayer << " damage " << c.playerDamage);
    F.SoloKills = F.SharedKills = 0;
    F.ClearMessageLog();
    F.FrameCount += 30;  // past the message line's repeat suppression
    const int k = Unit("ZERO21", 2, 7000);
    TAct& t = F.Act[size_t(k)];
    ASSERT_EQ(t.MaxHP, 220);
    t.PlayerDamage = c.playerDamage;
    F.CreditKill(k, c.byPlayer);
    EXPECT_EQ(F.SoloKills, c.solo);
    EXPECT_EQ(F.SharedKills, c.shared);
    if (c.solo) {
      ASSERT_EQ(CountPosted(kSolo), 1);
      EXPECT_EQ(Posted().back().Color, 0xFFFFFF);
      EXPECT_TRUE(Posted().back().Blink);
    } else if (c.shared) {
      ASSERT_EQ(CountPosted(kShared), 1);
      EXPECT_EQ(Posted().back().Color, 0x00FFFF);
      EXPECT_FALSE(Posted().back().Blink);
    } else {
      EXPECT_TRUE(Posted().empty());
    }
  }
}

TEST_F(DamageTest, OwnAndNeutralUnitsAreNeverCredited) {
  Begin();
  Start();
  const int wingman = Unit("ZERO21", 1, 7000);
  const int tree = Unit("tree1", 0, 7200);
  for (int k : {wingman, tree}) {
    // For an enemy aircraft, this much damage together with the last shot would be a solo kill, so
    // the camp alone withholds the credit.
    F.Act[size_t(k)].PlayerDamage = 1000;
    F.CreditKill(k, true);
  }
  EXPECT_EQ(F.SoloKills + F.SharedKills, 0);
  EXPECT_EQ(F.Combat.SurfaceDamage, 0);
  EXPECT_TRUE(Posted().empty());
}

TEST_F(DamageTest, ShootingDownAnEnemyAloneIsASoloKill) {
  Begin();
  Start();
  const int k = Unit("ZERO21", 2, 7000);
  TAct& t = F.Act[size_t(k)];
  int hits = 0;
  while (t.HP > 0 && hits++ < 100) Hit(k, 3, 0);
  EXPECT_EQ(F.SoloKills, 1);
  EXPECT_EQ(F.SharedKills, 0);
  EXPECT_EQ(CountPosted(kSolo), 1);
}

TEST_F(DamageTest, AKillSharedWithAWingmanOrWithLittleDamage) {
  Begin();
  Start();
  const int wingman = Unit("ZERO21", 1, 6500);
  // The player does most of the work, the wingman fires the last shot.
  const int first = Unit("ZERO21", 2, 7000);
  // The loop stops with at most 19 left, which one more hit removes. From 220, eleven hits take
  // 209 and leave 11: the player has well over half, the wingman the last shot. In the second
  // fight the roles are swapped, and the last shot alone earns the player a share.
  TAct& a = F.Act[size_t(first)];
  while (a.HP > 19) Hit(first, 3, 0);
  Hit(first, 3, wingman);
  EXPECT_LE(a.HP, 0);
  EXPECT_EQ(F.SharedKills, 1);
  F.FrameCount += 30;  // past the message line's repeat suppression
  // The player fires only the last shot.
  const int second = Unit("ZERO21", 2, 7100);
  TAct& b = F.Act[size_t(second)];
  while (b.HP > 19) Hit(second, 3, wingman);
  Hit(second, 3, 0);
  EXPECT_LE(b.HP, 0);
  EXPECT_EQ(F.SharedKills, 2);
  EXPECT_EQ(F.SoloKills, 0);
  EXPECT_EQ(CountPosted(kShared), 2);
}

TEST_F(DamageTest, SurfaceKillsAddThePlayersDamageWhoeverFinishes) {
  Begin();
  Start();
  const int wingman = Unit("ZERO21", 1, 6500);
  const int k = Unit("M4", 2, 7000);
  TAct& t = F.Act[size_t(k)];
  Hit(k, 30, 0, 800);  // 92
  // Lowered directly, so that the wingman's bomb finishes the tank while the player's recorded
  // damage stays at 92. For a surface unit that damage is added up, and no solo or shared kill is
  // counted.
  t.HP = 10;
  Hit(k, 30, wingman, 800);
  EXPECT_EQ(F.Combat.SurfaceDamage, 92);
  EXPECT_EQ(F.SoloKills + F.SharedKills, 0);
}

// ---- meeting the ground ----

TEST_F(DamageTest, BounceOrCrash) {
  Begin();
  Start();
  // A vertical speed above 320 is a crash whatever the hit points; so is a knock that takes the
  // last of them. The knock is a third of the speed but at least 30, so at speed 60 it is 30: 31
  // hit points leave 1 and bounce, 30 leave none and crash.
  struct Case {
    int32_t vy, hp;
    bool bounce;
  };
  for (Case c : {Case{300, 200, true}, Case{320, 200, true}, Case{321, 500, false}, Case{60, 31, true},
                 Case{60, 30, false}, Case{100, 0, false}}) {
    SCOPED_TRACE(testing::Message() << "vy " << c.vy << " hp " << c.hp);
    const int k = Unit("ZERO21", 2, 7000);
    TAct& a = F.Act[size_t(k)];
    Fly(k, 440, -300, c.vy);
    a.HP = c.hp;
    const int32_t present = F.Camp[2].FightersPresent;
    Sounds();
    F.ClearMessageLog();
    F.FrameCount += 30;
    // HitGround, ReportLoss and TouchGround take no actor argument and work on CurAct, so it is
    // set before each call.
    F.CurAct = k;
    F.HitGround(455);
    if (c.bounce) {
      const int32_t knock = std::max(c.vy / 3, 30);
      EXPECT_EQ(a.Mode, amFlying);
      EXPECT_EQ(a.HP, c.hp - knock);
      EXPECT_EQ(a.VY, -std::max(c.vy / 2, 10 * Fig(k).Accel));
      EXPECT_EQ(a.Y, 455 - 34 / 2 - 4);
      EXPECT_EQ(Sounds(), std::vector<int>{16});
      EXPECT_TRUE(Posted().empty());
    } else {
      EXPECT_EQ(a.Mode, amExploding);
      EXPECT_EQ(a.HP, 0);
      EXPECT_EQ(a.VX, 0);
      EXPECT_EQ(a.VY, 0);
      EXPECT_EQ(a.StepX, 0);
      EXPECT_EQ(F.Camp[2].FightersPresent, present - 1);
      ASSERT_FALSE(Posted().empty());
      EXPECT_EQ(Posted().back().Text, "敵軍戦闘機一機、墜落！");
      EXPECT_EQ(Sounds(), std::vector<int>{12});
    }
  }
}

TEST_F(DamageTest, ASlowFallWithNoHitPointsLeftIsACrash) {
  Begin();
  Start();
  const int k = Unit("ZERO21", 2, 7000);
  TAct& a = F.Act[size_t(k)];
  // A speed of 100 is well below the bounce limit, so the lack of hit points alone must decide.
  Fly(k, a.GroundY - 1, -300, 100);
  a.HP = 0;
  Step(k, 0, 0);  // turns to falling
  for (int i = 0; i < 50 && a.Mode == amFalling; ++i) Step(k, 0, 0);
  EXPECT_EQ(a.Mode, amExploding);
}

// ---- loss reports ----

TEST_F(DamageTest, LossReportsByKind) {
  struct Case {
    const char* type;
    int32_t x;
    bool escaped;
    const char* text;
    bool blink;
    // Picks the counter the case watches: a loss lowers one of the Present counters, an escape
    // raises one of the Escaped counters.
    std::function<int32_t(const TCamp&)> tally;
    int32_t change;
  };
  const Case cases[] = {
      {"ZERO21", 6500, false, "敵軍戦闘機一機、墜落！", false, [](const TCamp& c) { return c.FightersPresent; }, -1},
      {"ZERO21", 6500, true, "敵軍戦闘機一機、戦闘エリアを離脱！", false,
       [](const TCamp& c) { return c.FightersEscaped; }, 1},
      {"B17E", 6500, false, "敵軍爆撃機一機、墜落！", false, [](const TCamp& c) { return c.BombersPresent; }, -1},
      {"B17E", 6500, true, "敵軍爆撃機一機、戦闘エリアを離脱！", false, [](const TCamp& c) { return c.BombersEscaped; },
       1},
      {"M4", 6500, false, "敵軍車両、一両大破！", false, [](const TCamp& c) { return c.VehiclesPresent; }, -1},
      {"M4", 6500, true, "敵軍車両、戦闘エリアを離脱！", false, [](const TCamp& c) { return c.VehiclesEscaped; }, 1},
      {"Destroyer", 1000, false, "敵軍艦船、一隻沈没！", false, [](const TCamp& c) { return c.ShipsPresent; }, -1},
      {"Destroyer", 1000, true, "敵軍艦船、戦闘エリアを離脱！", false, [](const TCamp& c) { return c.ShipsEscaped; },
       1},
      {"Carrier", 1000, false, "敵軍空母、一隻沈没！", true, [](const TCamp& c) { return c.HeadsPresent; }, -1},
      {"BattleShip", 1000, false, "敵軍主力艦、一隻沈没！", true, [](const TCamp& c) { return c.HeadsPresent; }, -1},
      {"BattleShip", 1000, true, "敵軍主力艦、戦闘エリアを離脱！", true, [](const TCamp& c) { return c.HeadsEscaped; },
       1},
      {"TroopShip", 1000, false, "敵軍輸送船、一隻沈没！", false, [](const TCamp& c) { return c.ShipsPresent; }, -1},
      {"Hanger", 6500, false, "敵軍施設一、大破！", false, [](const TCamp& c) { return c.SurfacePresent; }, -1},
      {"HQ", 6500, false, "敵軍司令部一、大破！", true, [](const TCamp& c) { return c.HeadsPresent; }, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << (c.escaped ? " escaping" : " lost"));
    UseMap("海海陸陸");
    Begin();
    // Placed before Start, unlike the units added with Unit, so the scene's deployment has counted
    // it before the tally is read.
    const int k = Place(c.type, 2, c.x);
    Start();
    const int32_t before = c.tally(F.Camp[2]);
    const int32_t surface = F.Camp[2].SurfacePresent;
    F.CurAct = k;
    F.ReportLoss(c.escaped ? 1 : 0);
    ASSERT_EQ(Posted().size(), 1u);
    EXPECT_EQ(Posted().back().Text, c.text);
    EXPECT_EQ(Posted().back().Color, kCamp2Colour);
    EXPECT_EQ(Posted().back().Blink, c.blink);
    EXPECT_EQ(c.tally(F.Camp[2]) - before, c.change);
    // Lost or escaped, the unit must be gone from the enemy's sets, or it would remain listed as a
    // target.
    const TCamp& e = F.Camp[1];
    EXPECT_FALSE(e.EnemyFighters.Has(k) || e.EnemyBombers.Has(k) || e.EnemySurface.Has(k) || e.EnemyVehicles.Has(k) ||
                 e.EnemyShips.Has(k) || e.EnemyHeads.Has(k));
    // Ships, vehicles and buildings count in the surface total as well as under their own kind.
    if (!Fig(k).IsAircraft) {
      EXPECT_EQ(F.Camp[2].SurfacePresent, surface - 1);
      EXPECT_EQ(F.Camp[2].SurfaceEscaped, c.escaped ? 1 : 0);
    }
  }
}

TEST_F(DamageTest, ASunkTransportTakesItsTroopsDown) {
  Begin();
  // EmbarkUnits is not told the camp and takes it from CurCamp. The ship has to be placed first,
  // since the tanks go aboard it.
  F.CurCamp = 2;
  const int ship = Place("TroopShip", 2, 1000);
  F.EmbarkUnits("M4", 2, {});
  Start();
  ASSERT_EQ(F.Act[size_t(ship)].Aboard.Count(), 2);
  ASSERT_EQ(F.Camp[1].EnemyEmbarked.Count(), 2);
  F.CurAct = ship;
  F.ReportLoss(0);
  EXPECT_TRUE(F.Camp[1].EnemyEmbarked.Empty());
  EXPECT_TRUE(F.Act[size_t(ship)].Aboard.Empty());
}

TEST_F(DamageTest, TheirOwnLossesAreNotAnnouncedForThePlayerOrNeutrals) {
  Begin();
  const int tree = Place("tree1", 0, 6500);
  const int wingman = Place("ZERO21", 1, 6600);
  Start();
  // The player's loss goes without a message but is still taken out of camp 2's enemy set.
  F.CurAct = 0;
  F.ReportLoss(0);
  F.CurAct = tree;
  F.ReportLoss(0);
  EXPECT_TRUE(Posted().empty());
  EXPECT_FALSE(F.Camp[2].EnemyFighters.Has(0));
  // A friend's loss is told in the own camp's name and colour.
  F.CurAct = wingman;
  F.ReportLoss(0);
  ASSERT_EQ(Posted().size(), 1u);
  EXPECT_EQ(Posted().back().Text, "友軍戦闘機一機、墜落！");
  EXPECT_EQ(Posted().back().Color, kCamp1Colour);
}

TEST_F(DamageTest, ALossFreesItsAttackersAndItsTarget) {
  Begin();
  const int e1 = Place("ZERO21", 2, 6500, TActFactor{A::Target});
  const int e2 = Place("ZERO21", 2, 6600);
  Start();
  TAct& lost = F.Act[size_t(e1)];
  // The pairings are set by hand: the lost fighter is one of two attackers on the player, and both
  // the player and e2 are after it. The report must reduce Attackers from 2 to 1 and end both
  // engagements.
  lost.Target = 0;
  F.Act[0].Attackers = 2;
  F.Act[0].Target = e1;
  F.Act[0].Engaged = true;
  F.Act[size_t(e2)].Target = e1;
  F.Act[size_t(e2)].Engaged = true;
  ASSERT_TRUE(F.Camp[1].EnemyTargets.Has(e1));
  F.CurAct = e1;
  F.ReportLoss(1);
  EXPECT_EQ(F.Act[0].Attackers, 1);
  EXPECT_FALSE(F.Act[0].Engaged);
  EXPECT_FALSE(F.Act[size_t(e2)].Engaged);
  EXPECT_FALSE(F.Camp[1].EnemyTargets.Has(e1));
  EXPECT_EQ(F.Camp[2].TargetsEscaped, 1);
}

TEST_F(DamageTest, AnExerciseEndsWithASidesLastAircraft) {
  UseMap("海海陸陸", ExerciseCamps);
  Begin();
  const int e1 = Place("ZERO21", 2, 6500);
  const int e2 = Place("ZERO21", 2, 6600);
  Start();
  // One aircraft is left after this loss. The second goes by an escape, which must end the
  // exercise just as a crash would.
  F.CurAct = e1;
  F.ReportLoss(0);
  EXPECT_EQ(F.BattleOver, 0);
  F.CurAct = e2;
  F.ReportLoss(1);
  EXPECT_EQ(F.BattleOver, 1);
}

// ---- a carrier going down ----

TEST_F(DamageTest, ASinkingCarrierScattersItsDeck) {
  UseMap("海海海海");
  Place("ZERO21", 1, 1000, TActFactor{A::InitOnBase});
  const int carrier = Place("Carrier", 1, 1000);
  const int parked = Place("ZERO21", 1, 1000, TActFactor{A::InitOnBase});
  // A distance of 100 from the carrier is near enough to be drawn in; 400 is not.
  const int alongside = Place("Destroyer", 1, 1100);
  const int apart = Place("Destroyer", 1, 1400);
  Start();
  ASSERT_EQ(F.Act[0].Mode, amOnDeck);
  ASSERT_EQ(F.Act[size_t(parked)].Mode, amOnDeck);

  TAct& c = F.Act[size_t(carrier)];
  c.HP = 0;
  F.CurAct = carrier;
  F.TouchGround();  // what the surface logic does with a unit out of hit points
  EXPECT_EQ(c.Mode, amExploding);
  ASSERT_FALSE(Posted().empty());
  EXPECT_EQ(Posted().front().Text, "友軍空母、一隻沈没！");
  // Even the destroyer alongside is put into flying mode with no hit points, like the two
  // aircraft.
  for (int k : {0, parked, alongside}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(F.Act[size_t(k)].Mode, amFlying);
    EXPECT_EQ(F.Act[size_t(k)].HP, 0);
  }
  EXPECT_EQ(F.Act[size_t(apart)].Mode, amSurface);

  // The aircraft from the deck fall and crash.
  TAct& p = F.Act[size_t(parked)];
  // The limit of 300 steps ends the loop if the aircraft never comes down, and the check below
  // then fails.
  for (int i = 0; i < 300 && p.Mode != amExploding; ++i) Step(parked, 0, 0);
  EXPECT_EQ(p.Mode, amExploding);
}

}  // namespace
}  // namespace orv
