// Deployment: hit points, fuel and weapons from the unit type, easy mode,
// mission types, zones, counters and target sets, held waves, sprites; and the
// mission part of battle setup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"

namespace orv {
namespace {

using A = TActFactorM;
using E = TCampEscFactorM;

constexpr int kMission = 500;  // a number without a builder
// Six blocks of 1920 pixels make 11520. The number has to match the six letters of the map that
// SetUp loads.
constexpr int kWidth = 6 * 1920;

// Slots are filled by hand and then passed to Deploy or DeployAll, so these tests do not depend on
// the placement calls. Counters and sets in the camps build up over the calls within one test, and
// neither UseMap nor Put clears them.
class DeployTest : public ::testing::Test {
 protected:
  test::TTestGame G;
  // F refers into G, so G must be declared first: members are constructed in order of declaration.
  TForm1& F = G.F;

  void SetUp() override { UseMap("陸陸陸陸陸陸"); }

  // It may be called again within a test to change the ground under later units. The actors and
  // camps are left as they are.
  void UseMap(const std::string& map) {
    F.MissionNo = kMission;
    F.MissionData[kMission].Map = map;
    F.ReadMap(F.MissionData[kMission]);
    F.BuildTerrainRuns();
    F.GameState = gsBattleSetup;
    F.MissionErrors.clear();
  }

  // Fills slot k as a builder would.
  TAct& Put(int k, const char* type, int camp, int x, TActFactor factors = {}, int wave = 1, int skill = 3) {
    // The fields that earlier deployments may have changed, such as Factors, Skill and VX, are
    // written afresh, so one slot can serve a whole table of cases. The type name must exist,
    // since its index is used at once to choose the mode. The returned reference lets a test
    // adjust the slot before it calls Deploy.
    TAct& a = F.Act[size_t(k)];
    a.Name = type;
    a.FigIndex = F.FindFig(type);
    EXPECT_GE(a.FigIndex, 0) << type;
    a.Mode = F.Fig[size_t(a.FigIndex)].Category >= 2 ? amSurface : amFlying;
    a.Camp = camp;
    a.X = x;
    a.VX = 0;
    a.Factors = factors;
    a.Wave = uint8_t(wave);
    a.Skill = skill;
    return a;
  }
  // Expected values are read from the type table through this lookup, so those checks follow the
  // formula and not fixed numbers. The name must exist.
  const TFig& Type(const char* name) { return F.Fig[size_t(F.FindFig(name))]; }
};

TEST_F(DeployTest, HitPointsFollowHalfHPAndThePlayersEasyMode) {
  struct TCase {
    int k, easy;
    TActFactor factors;
    int hp;  // ZERO21 has 110
  };
  // Easy mode is on when the field is 0, not 1. The normal value is twice the type's points: 110
  // gives 220. For the player in slot 0 easy mode raises it to 330, and HalfHP halves the result,
  // giving 165 or 110. Slot 3 gets 220 even in easy mode.
  const TCase cases[] = {
      {0, 1, {}, 220}, {0, 0, {}, 330}, {0, 0, {A::HalfHP}, 165}, {0, 1, {A::HalfHP}, 110}, {3, 0, {}, 220},
  };
  for (const TCase& c : cases) {
    F.Combat.Easy = uint8_t(c.easy);
    TAct& a = Put(c.k, "Zero21", 1, 3000, c.factors);
    F.Deploy(c.k);
    EXPECT_EQ(a.HP, c.hp) << c.k << " easy " << c.easy;
    EXPECT_EQ(a.MaxHP, c.hp);
    // Smoke starts at two fifths of the full points in whole numbers, for example 2 x 330 div 5 =
    // 132.
    EXPECT_EQ(a.SmokeHP, 2 * c.hp / 5);
    EXPECT_EQ(a.RollPower, 260);
    EXPECT_EQ(a.RollPowerMax, 260);
  }
}

TEST_F(DeployTest, EasyModeLowersTheSkillOfOtherCampsOnly) {
  struct TCase {
    int camp, skill, easy, expected;
  };
  const TCase cases[] = {{2, 1, 0, 1}, {2, 4, 0, 3}, {0, 4, 0, 3}, {1, 4, 0, 4}, {2, 4, 1, 4}};
  // Slot 0 supplies the player's camp, against which the others are compared, so it must be filled
  // before slot 5 is deployed. Camp 0 counts as another camp too. A skill of 4 drops to 3, while 1
  // stays at 1.
  Put(0, "Zero21", 1, 3000);
  for (const TCase& c : cases) {
    F.Combat.Easy = uint8_t(c.easy);
    TAct& a = Put(5, "P40", c.camp, 4000, {}, 1, c.skill);
    F.Deploy(5);
    EXPECT_EQ(a.Skill, c.expected) << c.camp << " " << c.skill << " " << c.easy;
  }
}

TEST_F(DeployTest, MissionTypesGiveTheCampsTheirRoles) {
  struct TCase {
    int type, camp;
    const char* plane;
    bool lessFuel, noBombs;
  };
  // ZERO21 is a fighter, T99SB an attacker.
  const TCase cases[] = {
      {1, 1, "Zero21", true, false},  {1, 1, "T99SB", true, false},   {1, 2, "Zero21", false, true},
      {1, 2, "T99SB", false, false},  {2, 1, "Zero21", false, true},  {2, 1, "T99SB", false, false},
      {2, 2, "Zero21", true, false},  {2, 2, "T99SB", true, false},   {0, 1, "Zero21", false, false},
      {0, 2, "Zero21", false, false}, {3, 1, "Zero21", false, false}, {3, 2, "T99SB", false, false},
  };
  for (const TCase& c : cases) {
    F.MissionData[kMission].MissionType = uint8_t(c.type);
    TAct& a = Put(4, c.plane, c.camp, 3000);
    F.Deploy(4);
    const TFig& t = Type(c.plane);
    EXPECT_EQ(a.Fuel, t.FuelCapacity + (c.lessFuel ? 0 : 5000)) << c.type << " " << c.camp << " " << c.plane;
    EXPECT_EQ(a.SubCount, c.noBombs ? 0 : t.SubCount) << c.type << " " << c.camp << " " << c.plane;
    // Both planes must carry bombs by type, or the zero expected above would prove nothing.
    EXPECT_GT(t.SubCount, 0);
  }
}

TEST_F(DeployTest, WeaponFactorsEmptyTheGunsAndBombs) {
  TAct& a = Put(1, "Zero21", 1, 3000, {A::Nogun});
  F.Deploy(1);
  EXPECT_EQ(a.Rounds, 0);
  EXPECT_EQ(a.SubCount, Type("Zero21").SubCount);
  TAct& b = Put(2, "Zero21", 1, 3000, {A::Nobomb});
  F.Deploy(2);
  EXPECT_EQ(b.Rounds, Type("Zero21").Rounds);
  EXPECT_EQ(b.SubCount, 0);
  // A frozen unit never carries bombs.
  TAct& c = Put(3, "Zero21", 1, 3000, {A::freeze});
  F.Deploy(3);
  EXPECT_TRUE(c.Factors.Has(A::Nobomb));
  EXPECT_EQ(c.SubCount, 0);
  EXPECT_EQ(a.AIClass, Type("Zero21").AIClass);
  EXPECT_EQ(a.SubWeapon, Type("Zero21").SubWeapon);
  EXPECT_EQ(a.PicRow, Type("Zero21").PicRow);
}

TEST_F(DeployTest, AircraftFlyTowardsTheMiddleAtTopSpeedLessTheirLoad) {
  struct TCase {
    int x, vx, facing;
  };
  // Without a speed, a plane faces the middle of the map, and one exactly in the middle faces
  // right. A speed given beforehand decides the direction by its sign alone: -5 turns the plane
  // left, and its size is replaced by the computed speed.
  const TCase cases[] = {{1000, 0, 1}, {kWidth - 1000, 0, -1}, {1000, -5, -1}, {kWidth / 2, 0, 1}};
  const TFig& t = Type("Zero21");
  for (const TCase& c : cases) {
    TAct& a = Put(1, "Zero21", 1, c.x);
    a.VX = c.vx;
    F.Deploy(1);
    EXPECT_EQ(a.Facing, c.facing) << c.x;
    // Each bomb carried takes one Accel off the top speed, so SubCount must be settled before the
    // speed is worked out.
    EXPECT_EQ(a.VX, (t.MaxSpeed - t.Accel * t.SubCount) * c.facing) << c.x;
    // The height is drawn at random, so a range is all that can be checked.
    EXPECT_TRUE(InRange(a.Y, 100, 299));
    EXPECT_EQ(a.RollCost, t.MaxSpeed / 10);
    EXPECT_EQ(a.GroundY, 451 - t.Width / 2);
  }
}

TEST_F(DeployTest, CountersAndTargetSetsByKind) {
  Put(0, "Zero21", 1, 3000);
  Put(1, "P40", 2, 4000, {A::Target});
  Put(2, "T99SB", 1, 3000);
  Put(3, "CHIHA", 2, 5000);
  Put(4, "HQ", 2, 6000);
  Put(5, "AirPort", 2, 7000);
  // The Enemy sets of a camp hold slots of the other side, while its Committed and Present
  // counters count its own units. Camp 1 therefore lists the P40 in slot 1 as an enemy fighter,
  // and the same plane raises FightersCommitted of camp 2.
  F.DeployAll();
  const TCamp& c1 = F.Camp[1];
  const TCamp& c2 = F.Camp[2];
  EXPECT_TRUE(c1.EnemyFighters.Has(1));
  EXPECT_TRUE(c1.EnemyTargets.Has(1));
  EXPECT_TRUE(c2.EnemyFighters.Has(0));
  EXPECT_TRUE(c2.EnemyBombers.Has(2));
  EXPECT_EQ(c1.FightersCommitted, 1);
  EXPECT_EQ(c1.FightersPresent, 1);
  EXPECT_EQ(c1.BombersCommitted, 1);
  EXPECT_EQ(c1.BombersPresent, 1);
  EXPECT_EQ(c2.FightersCommitted, 1);
  // The tank and the headquarters are surface units; the airfield is none.
  EXPECT_TRUE(c1.EnemySurface.Has(3) && c1.EnemySurface.Has(4) && !c1.EnemySurface.Has(5));
  EXPECT_TRUE(c1.EnemyVehicles.Has(3) && !c1.EnemyVehicles.Has(4));
  EXPECT_TRUE(c1.EnemyHeads.Has(4) && !c1.EnemyHeads.Has(3));
  EXPECT_EQ(c2.SurfaceCommitted, 2);
  EXPECT_EQ(c2.SurfacePresent, 2);
  EXPECT_EQ(c2.VehiclesCommitted, 1);
  EXPECT_EQ(c2.VehiclesPresent, 1);
  EXPECT_EQ(c2.HeadsCommitted, 1);
  EXPECT_EQ(c2.HeadsPresent, 1);
  EXPECT_EQ(c2.ShipsCommitted, 0);
  // Every unit but the airfield counts toward the destroyed share.
  EXPECT_EQ(c1.UnitsTotal, 2);
  EXPECT_EQ(c2.UnitsTotal, 3);
  EXPECT_EQ(F.Act[3].Y, 461 - Type("CHIHA").Height);
  EXPECT_EQ(F.Act[5].Y, 458);
  EXPECT_EQ(F.Act[5].Mode, amSurface);
  EXPECT_EQ(F.MaxAct, 5);
  for (int k = 0; k <= 5; ++k) EXPECT_TRUE(F.DeployedSet.Has(k));
}

TEST_F(DeployTest, ShipsAreCountedAsShips) {
  // The default map is all land, so the sea has to be loaded before a ship is placed.
  UseMap("海海海");
  Put(1, "Destroyer", 1, 2000);
  F.Deploy(1);
  EXPECT_TRUE(F.Camp[2].EnemyShips.Has(1));
  EXPECT_EQ(F.Camp[1].ShipsCommitted, 1);
  EXPECT_EQ(F.Camp[1].ShipsPresent, 1);
  EXPECT_EQ(F.Camp[1].VehiclesCommitted, 0);
}

TEST_F(DeployTest, SurfaceZonesFollowTheTerrainRunAndTheCampsRules) {
  // All land, margins included: one dry run from -1320 to the width + 1321.
  const int w = Type("CHIHA").Width;
  struct TCase {
    TActFactor factors;
    TCampEscFactor esc;
    int x, left, right;
  };
  // The right limit applies to the unit's left edge, so its width is taken off the end of the run.
  // ZoneDefense narrows the zone to 320 either side of X. NoL and NoR then clamp it to the map: at
  // X = 100 the left limit would be -220 and becomes 1, while the right one stays 420.
  const TCase cases[] = {
      {{}, {}, 5000, -1320, kWidth + 1321 - w},  {{A::ZoneDefense}, {}, 5000, 5000 - 320, 5000 + 320},
      {{}, {E::NoL}, 500, 1, kWidth + 1321 - w}, {{}, {E::NoR}, 500, -1320, kWidth - 1},
      {{A::ZoneDefense}, {E::NoL}, 100, 1, 420},
  };
  for (const TCase& c : cases) {
    F.Camp[2].EscFactors = c.esc;
    TAct& a = Put(7, "CHIHA", 2, c.x, c.factors);
    F.Deploy(7);
    EXPECT_EQ(a.ZoneLeft, c.left) << c.x;
    EXPECT_EQ(a.ZoneRight, c.right) << c.x;
  }
}

TEST_F(DeployTest, SurfaceUnitsKeepStillUnlessGivenADirection) {
  const TFig& t = Type("CHIHA");
  TAct& a = Put(1, "CHIHA", 1, 3000);
  F.Deploy(1);
  EXPECT_EQ(a.VX, 0);
  TAct& b = Put(2, "CHIHA", 1, 3000);
  // Just the sign of VX matters: -1 asks for movement to the left, and Deploy replaces it with the
  // full speed less the load.
  b.VX = -1;
  F.Deploy(2);
  EXPECT_EQ(b.VX, -(t.MaxSpeed - t.Accel * t.SubCount));
}

TEST_F(DeployTest, LaterWavesAreHeldOffOrOnTheMap) {
  Put(0, "Zero21", 1, 3000);
  // Wave 2 units split by position. Those outside the map, in the margin or at -1000, wait hidden
  // in amHeld, and this one also loses its wish for a base. Those over the map stay visible but
  // frozen, aircraft standing on the ground. Both sorts enter EnemyHeld.
  Put(1, "P40", 2, BlockSectorToX(0, 5), {A::InitOnBase}, 2);  // left margin
  Put(2, "P40", 2, 4000, {}, 2);
  Put(3, "CHIHA", 2, -1000, {}, 2);
  Put(4, "CHIHA", 2, 5000, {}, 2);
  F.DeployAll();
  const TAct& off = F.Act[1];
  EXPECT_EQ(off.Mode, amHeld);
  EXPECT_FALSE(off.Factors.Has(A::InitOnBase));
  EXPECT_FALSE(F.Sprite.Reg(1).Visible);
  const TAct& parked = F.Act[2];
  EXPECT_EQ(parked.Mode, amSurface);
  EXPECT_TRUE(parked.Factors.Has(A::freeze));
  EXPECT_EQ(parked.VX, 0);
  EXPECT_EQ(parked.Y, 451 - Type("P40").Width / 2);
  EXPECT_TRUE(F.Sprite.Reg(2).Visible);
  EXPECT_EQ(F.Act[3].Mode, amHeld);
  EXPECT_EQ(F.Act[4].Mode, amSurface);
  EXPECT_TRUE(F.Act[4].Factors.Has(A::freeze));
  const TCamp& c1 = F.Camp[1];
  for (int k = 1; k <= 4; ++k) EXPECT_TRUE(c1.EnemyHeld.Has(k)) << k;
  // A parked aircraft is a ground target, not a fighter.
  EXPECT_TRUE(c1.EnemySurface.Has(2));
  EXPECT_FALSE(c1.EnemyFighters.Has(1) || c1.EnemyFighters.Has(2));
  EXPECT_EQ(F.Camp[2].FightersCommitted, 0);
}

TEST_F(DeployTest, AHeldAircraftOverTheMapIsParkedOnItsBase) {
  Put(0, "Zero21", 1, 3000);
  Put(1, "AirPort", 2, 6000);
  Put(2, "P40", 2, 6100, {A::InitOnBase}, 2);
  F.DeployAll();
  // The plane is tied to its base through Base and Aboard like a seated one, but being frozen it
  // gets amSurface and not amOnField.
  EXPECT_EQ(F.Act[2].Mode, amSurface);
  EXPECT_EQ(F.Act[2].Base, 1);
  EXPECT_TRUE(F.Act[1].Aboard.Has(2));
  EXPECT_TRUE(F.MissionErrors.empty());
}

TEST_F(DeployTest, CargoIsCountedNowAndDeployedWhenUnloaded) {
  TAct& cargo = Put(9, "CHIHA", 1, 0);
  // Held mode before the first Deploy marks the unit as cargo. That call adds it to the total and
  // sets the slot to amGone, but keeps its name and type, so unloading needs to set just a mode
  // and a position.
  cargo.Mode = amHeld;
  F.Deploy(9);
  EXPECT_EQ(F.Camp[1].UnitsTotal, 1);
  EXPECT_EQ(cargo.Mode, amGone);
  EXPECT_EQ(cargo.HP, 0);
  EXPECT_EQ(cargo.Facing, 1);
  EXPECT_EQ(cargo.Name, "CHIHA");
  EXPECT_FALSE(F.DeployedSet.Has(9));
  EXPECT_EQ(F.MaxAct, 0);
  // Unloading puts it on the map and deploys it again.
  cargo.Mode = amSurface;
  cargo.X = 3000;
  F.Deploy(9);
  // Deploy adds to the total on both calls, so it now stands at 2. Hit points, the deployed set
  // and MaxAct are filled in by the second call alone.
  EXPECT_EQ(F.Camp[1].UnitsTotal, 2);
  EXPECT_EQ(cargo.HP, 2 * Type("CHIHA").HP);
  EXPECT_TRUE(F.DeployedSet.Has(9));
  EXPECT_EQ(F.MaxAct, 9);
}

TEST_F(DeployTest, EmptySlotsStayEmpty) {
  F.DeployAll();
  for (const TAct& a : F.Act) {
    EXPECT_EQ(a.Mode, amGone);
    EXPECT_EQ(a.HP, 0);
  }
  EXPECT_TRUE(F.DeployedSet.Empty());
  EXPECT_EQ(F.Camp[1].UnitsTotal, 0);
}

TEST_F(DeployTest, UpwardFiringGunsMakeABomberHunter) {
  TAct& a = Put(1, "GEKKO", 1, 3000);
  F.Deploy(1);
  // No factors were passed to Put, so both come from Deploy itself.
  EXPECT_TRUE(a.Factors.Has(A::NoStrafe));
  EXPECT_TRUE(a.Factors.Has(A::ICOnly));
}

TEST_F(DeployTest, SpritesAreChosenByKind) {
  Put(0, "Zero21", 1, 3000);
  Put(1, "B17E", 2, 4000);
  Put(2, "CHIHA", 2, 5000);
  Put(3, "Barrack2", 1, 6000);
  Put(4, "AirPort", 1, 7000);
  F.DeployAll();
  // A slot k owns three sprites: k for the picture, 300 + k for the tag and 600 + k for the radar
  // mark. The player's picture has a fixed place on the screen, whatever its map position.
  const TDDDDSprReg& player = F.Sprite.Reg(0);
  EXPECT_EQ(player.X, 304);
  EXPECT_EQ(player.Y, 304);
  EXPECT_EQ(player.Shape, 16 * Type("Zero21").PicRow);
  EXPECT_EQ(player.DispWidth, 34);
  EXPECT_EQ(player.DispHeight, 34);
  EXPECT_EQ(player.Z, 8);
  EXPECT_TRUE(player.Visible);
  const TDDDDSprReg& bomber = F.Sprite.Reg(1);
  EXPECT_EQ(bomber.Shape, 1600 + 2 * Type("B17E").PicRow);
  EXPECT_EQ(bomber.DispWidth, 82);
  EXPECT_EQ(bomber.DispHeight, 41);
  EXPECT_EQ(F.Sprite.Reg(2).Shape, 1801 + 3 * Type("CHIHA").PicRow);
  EXPECT_EQ(F.Sprite.Reg(2).DispHeight, Type("CHIHA").Height);
  EXPECT_EQ(F.Sprite.Reg(2).Z, 6);
  EXPECT_EQ(F.Sprite.Reg(3).Shape, 1701 + 2 * Type("Barrack2").PicRow);
  EXPECT_EQ(F.Sprite.Reg(3).Z, 4);
  EXPECT_FALSE(F.Sprite.Reg(4).Visible);  // the runway quad is an airfield's picture
  // Tags: the type's tag for aircraft, friend or enemy marks for the rest.
  EXPECT_EQ(F.Sprite.Reg(300).Shape, 2000 + F.Act[0].FigIndex);
  EXPECT_EQ(F.Sprite.Reg(301).Shape, 2000 + F.Act[1].FigIndex);
  // Slot 2 belongs to the enemy and slot 3 to the player's camp, which explains the two different
  // marks.
  EXPECT_EQ(F.Sprite.Reg(302).Shape, 2236);
  EXPECT_EQ(F.Sprite.Reg(303).Shape, 2237);
  EXPECT_EQ(F.Sprite.Reg(302).Z, 11);
  EXPECT_EQ(F.Act[1].ArrowFlag, 1);
  EXPECT_EQ(F.Act[0].ArrowFlag, 0);
  EXPECT_EQ(F.Act[2].ArrowFlag, 0);  // only aircraft get arrows
}

TEST_F(DeployTest, RadarMarksByCampAndKind) {
  struct TCase {
    int playerCamp;
    const char* type;
    int camp, shape;
  };
  // Marks depend on the player's camp, not on the camp number: with the player in camp 2 the
  // shapes 2211 and 2212 change places. A player in camp 0 sees camp 1 as friendly. Units of camp
  // 0 get 2215 whatever their kind.
  const TCase cases[] = {
      {1, "P40", 1, 2211},   {1, "P40", 2, 2212},  {1, "Barrack2", 1, 2213}, {1, "Barrack2", 2, 2214},
      {1, "T99SB", 2, 2217}, {1, "B17E", 1, 2216}, {1, "CHIHA", 2, 2219},    {1, "Destroyer", 1, 2218},
      {1, "tree1", 0, 2215}, {1, "P40", 0, 2215},  {0, "P40", 1, 2211},      {0, "P40", 2, 2212},
      {2, "P40", 2, 2211},   {2, "P40", 1, 2212},
  };
  for (const TCase& c : cases) {
    // The conversion to std::string makes this a comparison of text; two char pointers would be
    // compared by address.
    UseMap(std::string(c.type) == "Destroyer" ? "海海海" : "陸陸陸陸陸陸");
    Put(0, "Zero21", c.playerCamp, 3000);
    // The player is deployed first, because the mark of slot 1 is chosen by comparison with the
    // player's camp.
    F.Deploy(0);
    Put(1, c.type, c.camp, 3000);
    F.Deploy(1);
    EXPECT_EQ(F.Sprite.Reg(601).Shape, c.shape) << c.type << " camp " << c.camp;
    EXPECT_EQ(F.Sprite.Reg(601).DispWidth, 3);
    EXPECT_EQ(F.Sprite.Reg(601).Z, 11);
    EXPECT_EQ(F.Sprite.Reg(600).Shape, 2210);
  }
}

TEST_F(DeployTest, NameToHimselfFindsTheTypeOrReports) {
  TAct& a = F.Act[7];
  a.Name = "hien";
  F.NameToHimself(7);
  EXPECT_EQ(a.FigIndex, F.FindFig("HIEN"));
  a.Name = "Hurricane";
  F.NameToHimself(7);
  // An unknown name leaves the earlier FigIndex in place, so the slot still points to a valid
  // type. The report names the slot number, and outside battle setup the same failure is silent.
  EXPECT_EQ(a.FigIndex, F.FindFig("HIEN"));
  EXPECT_EQ(F.MissionErrors, (std::vector<std::string>{"ID7:ユニット名「Hurricane」は存在しません"}));
  F.GameState = gsMenu;
  F.NameToHimself(7);
  EXPECT_EQ(F.MissionErrors.size(), 1u);
}

TEST(EasyModeTest, TrainingExercisesAndTypeThreeSwitchItOff) {
  struct TCase {
    int16_t flags;
    uint8_t type;
    bool off;
  };
  // One of three things is enough to switch easy mode off: the Training flag, the ExerciseCamps
  // flag or mission type 3. The other flags shown here have no effect on it.
  const TCase cases[] = {{0, 0, false}, {PlaneSelectable, 2, false}, {Training, 0, true}, {ExerciseCamps, 0, true},
                         {0, 3, true},  {ScriptedEvents, 1, false}};
  test::TTestGame g;
  for (const TCase& c : cases) {
    g.F.MissionNo = kMission;
    g.F.MissionData[kMission].MissionFlags = c.flags;
    g.F.MissionData[kMission].MissionType = c.type;
    EXPECT_EQ(g.F.MissionDisablesEasy(), c.off) << c.flags << " " << int(c.type);
    EXPECT_EQ(g.F.MissionMusicType(), c.type);
  }
}

TEST_F(DeployTest, PrepareBattleBuildsTheChosenMissionAndNamesTheCamps) {
  struct TCase {
    int16_t flags;
    const char* camp1;
    const char* camp2;
  };
  const TCase cases[] = {{0, "友軍", "敵軍"}, {ExerciseCamps, "Wing-A", "Wing-B"}};
  for (const TCase& c : cases) {
    // The whole record is replaced, so that nothing PrepareBattle wrote into it, such as the map
    // width, carries over from the previous case.
    F.MissionData[kMission] = TMissionData{};
    F.MissionData[kMission].Map = "海陸陸海";
    F.MissionData[kMission].MissionFlags = c.flags;
    F.MissionData[kMission].SkyIndex = 2;
    // The old camp name and the deployed slot stand for remains of an earlier battle, which
    // PrepareBattle has to overwrite or clear.
    F.Camp[1].Name = "left over";
    F.DeployedSet.Include(3);
    F.MissionNo = 0;
    // The mission number is taken from this entry: MissionNo is 0 before the call and 500 after
    // it.
    F.PlaneSel[30] = kMission;
    F.PrepareBattle();
    EXPECT_EQ(F.MissionNo, kMission);
    EXPECT_EQ(F.MissionData[kMission].MapWidth, 4 * 1920);
    EXPECT_EQ(F.Camp[1].Name, c.camp1);
    EXPECT_EQ(F.Camp[2].Name, c.camp2);
    EXPECT_EQ(F.Camp[1].Color, 0x00FF00FF);
    EXPECT_EQ(F.Camp[2].Color, 0x00FFFF00);
    EXPECT_TRUE(F.DeployedSet.Empty());
    // The sky strip: forty 16 x 960 chips of the mission's sky, from its middle.
    EXPECT_EQ(F.BG.Cols(), 40);
    EXPECT_EQ(F.BG.Rows(), 1);
    EXPECT_EQ(F.BG.Cell(39, 0), 1);
    // The scroll offset is half of the 960-pixel chip height, as a negative number.
    EXPECT_EQ(F.BG.ScrollY(), -480);
  }
}

}  // namespace
}  // namespace orv
