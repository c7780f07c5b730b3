// The weapon table, the hit matrix and the unit-type table as start-up leaves them.
#include "data/FigDefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "orvtool/Tool.h"

namespace orv {
namespace {

using test::TTestGame;

// Eight dashes fill the whole second armament line. A line with one weapon, such as row 0's, has
// four dashes in front of it instead, so the length of this string matters to the comparisons
// below.
const std::string kDashes = "――――――――";

// ---- weapon table ----

TEST(WeaponTable, CopiedRowsDifferFromTheirSourceInOneValue) {
  TTestGame g;
  const auto& B = g.F.Bul;
  // Takes the row by value, so the table itself stays as start-up left it. TBulS is compared as a
  // whole record, so a copied row that differs from its source in anything besides the reload
  // fails.
  auto withReload = [](TBulS b, int32_t reload) {
    b.Reload = reload;
    return b;
  };
  TBulS upward = B[3];
  // The flags are replaced, not added to, so row 20 must carry this one flag and no other. Row 29
  // is built from this copy and so differs from row 3 in two values, the flag and the reload.
  upward.Flags = kBulFlagFiresUp;
  EXPECT_EQ(B[20], upward);
  EXPECT_EQ(B[29], withReload(upward, 30));
  EXPECT_EQ(B[23], withReload(B[3], 30));
  EXPECT_EQ(B[21], withReload(B[1], 20));
  EXPECT_EQ(B[22], withReload(B[2], 24));
  EXPECT_EQ(B[24], withReload(B[4], 34));
  EXPECT_EQ(B[25], withReload(B[5], 40));
  EXPECT_EQ(B[33], withReload(B[13], 26));
  EXPECT_EQ(B[34], withReload(B[14], 24));
  // The comparisons above would also hold if source and copy shared a wrong name, so two names are
  // checked as text.
  EXPECT_EQ(B[23].Name, "20.0mm");
  EXPECT_EQ(B[33].Name, "20.0改");
}

TEST(WeaponTable, EmptyRowsStayZero) {
  TTestGame g;
  for (int r : {0, 19, 26, 27, 28, 32, 35}) EXPECT_EQ(g.F.Bul[size_t(r)], TBulS{}) << "row " << r;
}

TEST(WeaponTable, SampleRows) {
  TTestGame g;
  const auto& B = g.F.Bul;
  // 40.0cm shell: the longest-reaching gun.
  EXPECT_EQ(B[11].Name, "40.0cm");
  EXPECT_EQ(B[11].Kind, bkShell);
  EXPECT_EQ(B[11].ArcClimb, 24);
  EXPECT_EQ(B[11].NearRange, 600);
  EXPECT_EQ(B[11].MaxRange, 960);
  EXPECT_EQ(B[11].Falls, 1);
  EXPECT_EQ(B[11].TrailColor1, 0x22999999u);
  // Bombs.
  EXPECT_EQ(B[30].Name, "APBomb");
  EXPECT_EQ(B[30].Kind, bkBomb);
  // Equality rather than a mask: an extra flag fails as surely as a missing one. The two bombs
  // differ here, as row 30 has the fall damage flag and Power 0, while row 31 lacks the flag and
  // has Power 60.
  EXPECT_EQ(B[30].Flags, kBulFlagFallDamage | kBulFlagNoTracer);
  EXPECT_EQ(B[30].Power, 0);
  EXPECT_EQ(B[31].Name, "NBomb");
  EXPECT_EQ(B[31].Flags, kBulFlagNoTracer);
  EXPECT_EQ(B[31].Power, 60);
  EXPECT_EQ(B[31].Life, 150);
  // Turret guns and a fixed gun.
  EXPECT_EQ(B[16].Name, "12.7旋");
  EXPECT_EQ(B[16].Kind, bkAimedGun);
  EXPECT_EQ(B[14].TrailColor2, 0x22220022u);
  EXPECT_EQ(B[1].TrailWidth, 0);
  for (const TBulS& b : B) EXPECT_EQ(b.IconNo, 0);
}

// ---- hit matrix ----

struct THitCase {
  // Together these find one entry of the flat matrix: Kind picks a block of kHitColumns entries,
  // Relation the first of two neighbouring columns in it, and Ground steps from the aircraft
  // column (0) to the ground unit column (1).
  int Kind, Relation, Ground;
  bool CanHit;
};

TEST(HitMatrix, WhichKindsHitWhichTargets) {
  TTestGame g;
  constexpr int O = kHitOwn, E = kHitEnemy, N = kHitNeutral;
  // Each kind is listed with each relation, for aircraft and for ground targets: 4 * 3 * 2 = 24
  // cases.
  const THitCase cases[] = {
      // fixed gun: anything, its own camp included
      {bkFixedGun, O, 0, true},
      {bkFixedGun, O, 1, true},
      {bkFixedGun, E, 0, true},
      {bkFixedGun, E, 1, true},
      {bkFixedGun, N, 0, true},
      {bkFixedGun, N, 1, true},
      // aimed gun: never its own camp
      {bkAimedGun, O, 0, false},
      {bkAimedGun, O, 1, false},
      {bkAimedGun, E, 0, true},
      {bkAimedGun, E, 1, true},
      {bkAimedGun, N, 0, true},
      {bkAimedGun, N, 1, true},
      // shell: enemy ground units only
      {bkShell, O, 0, false},
      {bkShell, O, 1, false},
      {bkShell, E, 0, false},
      {bkShell, E, 1, true},
      {bkShell, N, 0, false},
      {bkShell, N, 1, false},
      // bomb: any ground unit, never an aircraft
      {bkBomb, O, 0, false},
      {bkBomb, O, 1, true},
      {bkBomb, E, 0, false},
      {bkBomb, E, 1, true},
      {bkBomb, N, 0, false},
      {bkBomb, N, 1, true},
  };
  for (const THitCase& c : cases) {
    const int32_t v = g.F.HitMatrix[size_t(c.Kind * kHitColumns + c.Relation + c.Ground)];
    // Any entry of 1 or more counts as a hit, so this loop does not notice a changed strength. The
    // checks after it pin some strengths down.
    EXPECT_EQ(v >= 1, c.CanHit) << "kind " << c.Kind << " relation " << c.Relation << " ground " << c.Ground;
  }
  // The strengths of the entries that hit.
  EXPECT_EQ(g.F.HitMatrix[bkFixedGun * kHitColumns + E], 3);
  // Against an enemy the fixed gun's entry falls from 3 for an aircraft to 2 for a ground unit, so
  // the two columns cannot be swapped unnoticed.
  EXPECT_EQ(g.F.HitMatrix[bkFixedGun * kHitColumns + E + 1], 2);
  EXPECT_EQ(g.F.HitMatrix[bkShell * kHitColumns + E + 1], 3);
  EXPECT_EQ(g.F.HitMatrix[bkBomb * kHitColumns + E + 1], 3);
}

// ---- unit-type table: derived columns ----

struct TFieldCase {
  int Row;
  const char* Field;
  // Widens the column to 64 bits, so that columns of different integer types fit one table of
  // cases.
  std::function<int64_t(const TFig&)> Get;
  int64_t Want;
};

// Expands to two initialisers, the column's name as text and the function that reads it, so a case
// written with three items fills all four members of TFieldCase.
#define FIELD(name) #name, [](const TFig& f) { return int64_t(f.name); }
// Each weapon's share is cut to a whole number before the shares are added. For row 11, 3800/15
// gives 253 and 3800/30 gives 126, together 379, where the exact sum would be 380. A share may
// also be negative: in row 0 at index 9 the second gun takes 40 from 133, leaving 93.
#define FIRE(k) "FirePower[" #k "]", [](const TFig& f) { return int64_t(f.FirePower[k]); }

// The order of the integer steps shows in the results. For row 0's AltitudeLoss, 533*4 = 2132,
// divided by 20 is 106, which leaves 427; dividing 4 by 20 first would give 0 and leave 533.
// PullUpHeight keeps its fractions until the end: for row 102, (5/7 + 1) * 74 * 74 * 5 / 2 / 100
// is 234.69, cut to 234, while a whole-number 5/7 would be 0 and give 136. The 74 is that row's
// PullUpTime.
TEST(FigTable, DerivedColumns) {
  TTestGame g;
  // Each expected value is worked out by hand from the row's constants and
  // the weapon table.
  const TFieldCase cases[] = {
      // ZERO21: 20.0mm (Power 12, Reload 15) and 7.7mm (6, 10)
      {0, FIELD(AltitudeLoss), 427},  // 533 - 533*4/20
      {0, FIELD(HalfWidth), 17},
      {0, FIELD(HalfHeight), 17},
      {0, FIELD(MaxPower), 12},
      {0, FIELD(GunRange), 345},    // 15 * 23
      {0, FIRE(0), 393},            // 19*200/15 + 7*200/10
      {0, FIRE(9), 93},             // 10*200/15 + (-2)*200/10
      {0, FIELD(PullUpTime), 28},   // 364 / 13
      {0, FIELD(PullUpExtra), 10},  // 140 / 13
      {0, FIELD(PullUpHeight), 27},
      {0, FIELD(ClimbAccel), 13},
      {0, FIELD(RecoveryAccel), 13},
      {0, FIELD(SubWeapon), 30},
      {0, FIELD(Layer), 8},
      {0, FIELD(Category), 0},
      {0, FIELD(AIClass), 0},
      {0, FIELD(DiveOK), 0},
      {0, FIELD(IsAircraft), 1},
      // Ju87G, an attacker: 7.7 turret (6, 20) and 40.0mm (23, 20)
      {16, FIELD(RecoveryAccel), 16},
      {16, FIELD(AIClass), 3},
      {16, FIELD(SubWeapon), 30},
      {16, FIELD(DiveOK), 1},
      {16, FIELD(AltitudeLoss), 301},  // 376 - 1504/20
      {16, FIELD(PullUpTime), 40},
      {16, FIELD(PullUpExtra), 12},   // 200 / 16
      {16, FIELD(PullUpHeight), 52},  // (5/16 + 1) * 1600 * 5 / 2 / 100 = 52.5
      {16, FIRE(0), 480},             // 7*200/20 + 41*200/20
      {16, FIRE(9), 300},             // -2*200/20 + 32*200/20
      {16, FIELD(MaxPower), 23},
      {16, FIELD(GunRange), 225},  // max(8*22, 9*25)
      // GEKKO: upward cannon 20 (12, 15) and its slow copy 29 (12, 30)
      {11, FIRE(0), 379},  // 3800/15 + 3800/30
      {11, FIELD(Traits), kTraitUpwardGuns},
      {11, FIELD(AIClass), 0},
      // MEIRYU: no stall speed, so no pull-out figures
      {40, FIELD(PullUpTime), 0},
      {40, FIELD(PullUpExtra), 0},
      {40, FIELD(PullUpHeight), 0},
      {40, FIELD(AltitudeLoss), 50},  // 990 - 990*19/20
      // B29, a heavy bomber: no gun figures, no dive
      {102, FIELD(HalfWidth), 58},
      {102, FIELD(HalfHeight), 29},
      {102, FIELD(Category), 1},
      {102, FIELD(SubWeapon), 31},
      {102, FIELD(AIClass), 3},
      {102, FIELD(Traits), kTraitAttacker},
      {102, FIELD(DiveOK), 0},
      {102, FIELD(RecoveryAccel), 7},
      {102, FIELD(AltitudeLoss), 29},   // 574 - 10906/20
      {102, FIELD(PullUpTime), 74},     // 518 / 7
      {102, FIELD(PullUpExtra), 52},    // 370 / 7
      {102, FIELD(PullUpHeight), 234},  // (5/7 + 1) * 5476 * 5 / 2 / 100 = 234.69
      {102, FIELD(MaxPower), 0},
      {102, FIRE(0), 0},
      {102, FIELD(Layer), 8},
      // Surface units
      {200, FIELD(Layer), 4},  // airfield
      {200, FIELD(HalfWidth), 96},
      {200, FIELD(HalfHeight), 16},
      {200, FIELD(IsAircraft), 0},
      {201, FIELD(Layer), 6},  // vehicle
      {214, FIELD(Layer), 6},  // ship
      {214, FIELD(HalfWidth), 64},
      {214, FIELD(HalfHeight), 16},
      {206, FIELD(Layer), 6},  // torpedo boat is a ship
      {207, FIELD(Layer), 4},  // buoy: water craft, but neither vehicle nor ship
      {300, FIELD(Layer), 4},
      {300, FIELD(HalfWidth), 19},
      {300, FIELD(PullUpTime), 0},  // no flight figures for surface units
      {300, FIELD(AltitudeLoss), 0},
      // Empty rows still get the band's derived values
      {70, FIELD(IsAircraft), 1},
      {70, FIELD(SubWeapon), 30},
      {70, FIELD(Layer), 8},
      {150, FIELD(Category), 1},
      {150, FIELD(SubWeapon), 31},
      {150, FIELD(Traits), kTraitAttacker},
      {260, FIELD(Layer), 4},
      {350, FIELD(Layer), 0},
  };
  // The empty rows show that some columns follow from the row number alone: rows 70 and 150 get
  // different SubWeapon values, and rows 260 and 350 different layers, 4 and 0.
  for (const TFieldCase& c : cases)
    EXPECT_EQ(c.Get(g.F.Fig[size_t(c.Row)]), c.Want) << "row " << c.Row << " " << c.Field;
}

#undef FIELD
#undef FIRE

TEST(FigTable, AttackersAndUpwardGunsAmongAircraft) {
  TTestGame g;
  // These are the rows in the class B lists of the aircraft catalogue, plus row 39, whose code
  // ZZZ00 has no class letter and so keeps it out of those lists.
  const std::vector<int> attackers = {16, 36, 37, 38, 39, 52, 63, 64, 65, 66};
  // Stops at 68 because rows 68 to 99 have no name and hold only derived values.
  for (int r = 0; r < 68; ++r) {
    const TFig& f = g.F.Fig[size_t(r)];
    const bool attacker = std::find(attackers.begin(), attackers.end(), r) != attackers.end();
    EXPECT_EQ(f.DiveOK, attacker) << r;
    EXPECT_EQ(f.AIClass, attacker ? 3 : 0) << r;
    // Row 16 has RecoveryAccel 16, so its Accel is 8. The doubling does not reach every row with
    // kTraitAttacker: the heavy bomber in row 102 has the trait, yet its value is the odd number
    // 7.
    EXPECT_EQ(f.RecoveryAccel, attacker ? 2 * f.Accel : f.Accel) << r;
    EXPECT_EQ((f.Traits & kTraitUpwardGuns) != 0, r == 11 || r == 67) << r;
  }
}

TEST(FigTable, SecondArmamentLine) {
  TTestGame g;
  const auto& F = g.F.Fig;
  EXPECT_EQ(F[0].WeaponText[0], "20.0mmx2");
  // The line has room for two weapons. Row 0 has one to show, so dashes take the first place; row
  // 23 below fills both.
  EXPECT_EQ(F[0].WeaponText[1], "――――7.7mmx2");
  EXPECT_EQ(F[2].WeaponText[1], kDashes);
  EXPECT_EQ(F[23].WeaponText[1], "12.7mmx2 7.7mmx2");
  EXPECT_EQ(F[70].WeaponText[1], kDashes);
  // Heavy bombers are not given the dashes.
  EXPECT_EQ(F[100].WeaponText[1], "7.7自x2");
  EXPECT_EQ(F[101].WeaponText[1], "");
}

TEST(FigTable, SurfaceConstants) {
  TTestGame g;
  const TFig& carrier = g.F.Fig[217];
  EXPECT_EQ(carrier.Name, "Carrier");
  EXPECT_EQ(carrier.PicWidth, 160);
  EXPECT_EQ(carrier.Width, 208);
  EXPECT_EQ(carrier.Height, 48);
  EXPECT_EQ(carrier.GraphicKind, 2);
  EXPECT_EQ(carrier.Category, fcVehicle);
  // The carrier is a ship by its Traits while its Category is fcVehicle, so the category alone
  // does not tell a ship from a land vehicle.
  EXPECT_EQ(carrier.Traits, kTraitShip | kTraitAirBase | kTraitHead | kTraitCargo | kTraitArmed);
  EXPECT_EQ(carrier.Guns, (std::array<int32_t, 4>{18, 0, 0, 0}));
  const TFig& aa = g.F.Fig[203];
  EXPECT_EQ(aa.GraphicKind, 7);
  EXPECT_EQ(aa.AIClass, acAAGun);
  EXPECT_EQ(aa.Category, fcAAGun);
  EXPECT_EQ(g.F.Fig[212].Traits, kTraitNoRadar | kTraitNeutral);
  EXPECT_EQ(g.F.Fig[219].Traits, kTraitShip | kTraitCargo | kTraitTransport);
}

TEST(FigTable, CodesAfterStartUp) {
  TTestGame g;
  for (int r = 68; r <= 100; ++r) {
    EXPECT_EQ(g.F.Fig[size_t(r)].Code, "ZZZ99") << r;
    // Row 100 shares the filler code ZZZ99 but is a named type, so it is left out of the check for
    // empty names.
    if (r < 100) {
      EXPECT_EQ(g.F.Fig[size_t(r)].Name, "") << r;
    }
  }
  EXPECT_EQ(g.F.Fig[100].Name, "Betty");
  for (int r = 101; r < kFigRows; ++r) EXPECT_EQ(g.F.Fig[size_t(r)].Code, "") << r;
  EXPECT_EQ(g.F.Fig[0].Code, "JFC11");
  EXPECT_EQ(g.F.Fig[39].Code, "ZZZ00");
  EXPECT_EQ(g.F.Fig[67].Code, "GFC31");
}

// ---- the top-speed report ----

TEST(FigTable, TopSpeedNotAMultipleOfAccelerationIsReportedPerRow) {
  TTestGame g;
  // No row of the built-in table triggers it.
  EXPECT_TRUE(g.F.MissionErrors.empty());
  EXPECT_TRUE(g.H.MessageBoxes().empty());

  // 611 leaves a remainder of 1 when divided by 10, and row 150 below leaves 2 (100 by 7). Row 250
  // would leave 2 as well (7 by 5), so its absence from the report shows that the check passes
  // over surface units.
  g.F.Fig[5].MaxSpeed = 611;    // Accel 10
  g.F.Fig[150].MaxSpeed = 100;  // an empty bomber row given a speed
  g.F.Fig[150].Accel = 7;
  g.F.Fig[250].MaxSpeed = 7;  // surface units are not checked
  g.F.Fig[250].Accel = 5;
  // Changing a row reports nothing by itself; the check is part of deriving the columns, which
  // start-up has already done once.
  g.F.DeriveFigColumns();
  const std::vector<std::string> want = {"5番の機体の最高速度が加速度で割り切れません",
                                         "150番の機体の最高速度が加速度で割り切れません"};
  // Compares the whole list, so the reports must come in row order with nothing between or after
  // them.
  EXPECT_EQ(g.F.MissionErrors, want);
  // Stops the test here if the count is wrong, because the next check reads the first box.
  ASSERT_EQ(g.H.MessageBoxes().size(), 2u);
  EXPECT_EQ(g.H.MessageBoxes()[0].Text, want[0]);
  // The rest of the table is still derived, and a second pass does not add up.
  EXPECT_EQ(g.F.Fig[5].AltitudeLoss, 611 - 611 * 16 / 20);
  // A pass that added to the old figure instead of starting afresh would give 786.
  EXPECT_EQ(g.F.Fig[0].FirePower[0], 393);
  EXPECT_EQ(g.F.Fig[0].MaxPower, 12);
}

TEST(FigTable, ZeroAccelerationSkipsTheFlightFigures) {
  TTestGame g;
  // The pull-up times and the top-speed check divide by the acceleration, so a zero must be dealt
  // with before either. Such a row is not reported as an error.
  g.F.Fig[3].Accel = 0;
  g.F.DeriveFigColumns();
  EXPECT_TRUE(g.F.MissionErrors.empty());
  EXPECT_EQ(g.F.Fig[3].ClimbAccel, 0);
  EXPECT_EQ(g.F.Fig[3].RecoveryAccel, 0);
}

// ---- lookup by name ----

TEST(FindFig, IgnoresLetterCaseAndNeverMatchesTheLastRow) {
  TTestGame g;
  const std::pair<const char*, int32_t> cases[] = {
      {"ZERO21", 0}, {"zero21", 0}, {"Zero21", 0},       {"Watchtower", 208}, {"WATCHTOWER2", 244}, {"ksCAR", 300},
      {"b29", 102},  {"Ju87g", 16}, {"NoSuchPlane", -1}, {"ZERO2", -1},       {"ZERO21 ", -1},      {"", -1},
  };
  // A name must match in full: "ZERO2" and "ZERO21 " with its trailing space both give -1. The
  // empty text gives -1 too, although rows 68 to 99 have empty names.
  for (auto [name, row] : cases) EXPECT_EQ(g.F.FindFig(name), row) << name;

  g.F.Fig[400].Name = "Phantom";
  EXPECT_EQ(g.F.FindFig("phantom"), -1);
  // The same name one row earlier is found, so the -1 above comes from the row's place in the
  // table and not from the name.
  g.F.Fig[399].Name = "Phantom";
  EXPECT_EQ(g.F.FindFig("PHANTOM"), 399);
  // The first of two rows with the same name wins.
  g.F.Fig[250].Name = "zero21";
  EXPECT_EQ(g.F.FindFig("Zero21"), 0);
}

// ---- the tables as orvtool prints them ----

TEST(DumpTables, RecordFieldsByName) {
  TTestGame g;
  const nlohmann::json types = tool::DumpTables(g.F, "types");
  // Stops before the reads by index below, since nlohmann::json does not check an index into a
  // constant array.
  ASSERT_EQ(types.size(), size_t(kFigRows));
  EXPECT_EQ(types[0]["row"], 0);
  EXPECT_EQ(types[0]["Name"], "ZERO21");
  EXPECT_EQ(types[0]["AltitudeLoss"], 427);
  EXPECT_EQ(types[0]["FirePower"][0], 393);
  EXPECT_EQ(types[0]["Guns"], nlohmann::json({0, 3, 1, 0}));
  EXPECT_EQ(types[16]["SubWeapon"], 30);
  EXPECT_EQ(types[102]["HalfHeight"], 29);
  // The same value that SurfaceConstants checks by its named flags, here as a plain number and, on
  // the next line, as the list of names.
  EXPECT_EQ(types[217]["Traits"], 0x0568);
  EXPECT_EQ(types[217]["TraitNames"], nlohmann::json({"ship", "airbase", "head", "cargo", "armed"}));
  // The last row is printed like the others, although FindFig never returns it.
  EXPECT_EQ(types[400]["row"], 400);
  EXPECT_EQ(types[400]["Code"], "");

  const nlohmann::json weapons = tool::DumpTables(g.F, "weapons");
  ASSERT_EQ(weapons.size(), size_t(kBulRows));
  EXPECT_EQ(weapons[30]["Name"], "APBomb");
  EXPECT_EQ(weapons[30]["FlagNames"], nlohmann::json({"falldamage", "notracer"}));
  EXPECT_EQ(weapons[29]["Reload"], 30);

  const nlohmann::json hits = tool::DumpTables(g.F, "hitmatrix");
  // The cells come in pairs, aircraft then ground unit. The zeros in each first place and the 3
  // against enemy ground units agree with the bomb cases of the HitMatrix test.
  EXPECT_EQ(hits["rows"][3]["cells"], nlohmann::json({0, 1, 0, 3, 0, 1}));

  const nlohmann::json cat = tool::DumpTables(g.F, "catalogue");
  // Seven nations with two classes each. A list's place is nation * 2 + class: place 5 is 2 * 2 +
  // 1, nation G and class B, and place 12 is 6 * 2 + 0, nation Z and class F.
  ASSERT_EQ(cat["lists"].size(), 14u);
  // Row 66 stands before row 16 because the lists follow the number in the code, not the row.
  EXPECT_EQ(cat["lists"][5]["rows"], nlohmann::json({66, 16}));
  EXPECT_EQ(cat["lists"][5]["nation"], "G");
  EXPECT_EQ(cat["lists"][5]["class"], "B");
  EXPECT_EQ(cat["lists"][12]["names"], nlohmann::json({"MEIRYU"}));
}

}  // namespace
}  // namespace orv
