// The placement toolkit: slots, spacing, sets, town rows, cargo, random trees,
// misplacement correction and the seating of aircraft on bases.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "GameFixture.h"

namespace orv {
namespace {

using test::TTestGame;
using A = TActFactorM;

constexpr int32_t kMission = 997;  // no builder uses it

struct Placement : ::testing::Test {
  TTestGame g;
  TForm1& F() { return g.F; }
  void SetUp() override {
    // Every test starts in battle setup, because unknown names, random trees and embarked units
    // are handled differently or not at all in the title state. Tests of that difference switch
    // GameState themselves.
    g.F.MissionNo = kMission;
    g.F.GameState = gsBattleSetup;
  }
  // Reads map as battle setup does and forgets the reports so far.
  void Map(const std::string& map) {
    g.F.MissionData[size_t(kMission)].Map = map;
    // The terrain runs are built from the map just read, so the order of these calls matters.
    // Units already placed are not touched, so tests that need an empty table reset it themselves.
    g.F.ReadMap(g.F.MissionData[size_t(kMission)]);
    g.F.BuildTerrainRuns();
    g.F.MissionErrors.clear();
  }
  // Expects a slot that is in use, since the type is found through the FigIndex stored there.
  const TFig& FigOf(int32_t slot) { return g.F.Fig[size_t(g.F.Act[size_t(slot)].FigIndex)]; }
  // Slots in use, in order.
  std::vector<int32_t> Used() {
    // The slots come in ascending order, and Xs and Names walk the same list, so equal positions
    // in the three results mean the same unit.
    std::vector<int32_t> v;
    for (int32_t i = 0; i < kActors; ++i)
      if (g.F.Act[size_t(i)].Mode != amGone) v.push_back(i);
    return v;
  }
  std::vector<int32_t> Xs() {
    std::vector<int32_t> v;
    for (int32_t i : Used()) v.push_back(g.F.Act[size_t(i)].X);
    return v;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> v;
    for (int32_t i : Used()) v.push_back(g.F.Act[size_t(i)].Name);
    return v;
  }
  // Takes the reports and leaves an empty list behind. Each check thus sees what was added since
  // the last one, and a second call in a row returns nothing.
  std::vector<std::string> Errors() { return std::exchange(g.F.MissionErrors, {}); }
};

const std::string kFull = "ユニット数が許容量(255個)を越えています";

// ---- slots and names ----

TEST_F(Placement, FindFreeActorSkipsUsedSlotsAndWrecks) {
  F().Act[0].Mode = amFlying;
  // Slot 1 is gone by its Mode but still holds a wreck, which is enough to keep it from being
  // reused.
  F().Act[1].Wreck = 1;
  F().Act[2].Mode = amHeld;
  EXPECT_EQ(F().FindFreeActor(), 3);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(Placement, FullTableReusesTheLastSlot) {
  for (TAct& a : F().Act) a.Mode = amSurface;
  // A full table is reported, but a valid slot is still returned. Callers can go on without a
  // special case, at the price of the unit in the last slot.
  EXPECT_EQ(F().FindFreeActor(), 255);
  EXPECT_EQ(Errors(), std::vector<std::string>{kFull});
  // A placement into a full table overwrites slot 255 and reports once.
  EXPECT_EQ(F().PlaceUnitByName("Box"), 255);
  EXPECT_EQ(F().Act[255].Name, "Box");
  EXPECT_EQ(Errors(), std::vector<std::string>{kFull});
}

TEST_F(Placement, PlaceUnitByNameIgnoresCaseAndKeepsTheCallersSpelling) {
  const int32_t s = F().PlaceUnitByName("zero21");
  ASSERT_EQ(s, 0);
  EXPECT_EQ(F().Act[0].FigIndex, 0);
  // The slot keeps the caller's spelling, while FigIndex leads to the entry with the table's own.
  // Code that compares Act names has to allow for both.
  EXPECT_EQ(F().Act[0].Name, "zero21");
  EXPECT_EQ(F().Act[0].Mode, amFlying);
  const int32_t t = F().PlaceUnitByName("WATCHTOWER");
  ASSERT_EQ(t, 1);
  EXPECT_EQ(FigOf(1).Name, "WatchTower");
  EXPECT_EQ(F().Act[1].Mode, amSurface);
  EXPECT_EQ(F().Act[size_t(F().PlaceUnitByName("B29"))].Mode, amFlying);  // heavy bombers fly
  EXPECT_TRUE(Errors().empty());
}

TEST_F(Placement, UnknownNameIsReportedOnlyDuringBattleSetup) {
  for (const char* name : {"Nope", ""}) {
    SCOPED_TRACE(name);
    // Set anew in each round, because the second half of the round before has switched to the
    // title state.
    F().GameState = gsBattleSetup;
    EXPECT_EQ(F().PlaceUnitByName(name), -1);
    EXPECT_EQ(Errors(), std::vector<std::string>{std::string("自動配置エラー:ユニット名「") + name + "」は存在しません"});
    F().GameState = gsTitle;  // the start-up scan
    EXPECT_EQ(F().PlaceUnitByName(name), -1);
    EXPECT_TRUE(Errors().empty());
    // A failed placement leaves no slot in use, in either state.
    EXPECT_TRUE(Used().empty());
  }
  F().GameState = gsBattleSetup;
  F().PlaceUnits("Nope", 2, 100, {});
  // PlaceUnits tries each unit of the row on its own, so a count of 2 with a wrong name gives two
  // reports.
  EXPECT_EQ(Errors().size(), 2u);
  EXPECT_TRUE(Used().empty());
}

// ---- rows ----

TEST_F(Placement, PlaceUnitsSpacing) {
  struct TCase {
    const char* Type;
    int32_t Count;
    TActFactor Factors;
    std::vector<int32_t> X;
  };
  // Free rows of aircraft and vehicles share 320 pixels by count + 1, up to three widths: three
  // P40s get 320 div 4 = 80, less than 3 x 34 = 102. The airfield and the buoy take the smaller of
  // width + 100 and two widths. In line it is the width + 5 for all of them.
  const TCase cases[] = {
      {"P40", 3, {}, {1000, 1080, 1160}},                      // min(320 div 4, 3 x 34)
      {"Barrack2", 3, {A::StandInLine}, {1000, 1069, 1138}},   // width + 5
      {"AirPort", 2, {}, {1000, 1292}},                        // min(192 + 100, 2 x 192)
      {"Buoy", 3, {}, {1000, 1048, 1096}},                     // min(124, 2 x 24)
      {"B29", 2, {}, {1000, 1106}},                            // min(320 div 3, 3 x 116)
      {"TYPE97", 9, {}, {1000, 1032, 1064, 1096, 1128, 1160, 1192, 1224, 1256}},  // 320 div 10
      {"P40", 2, {A::StandInLine}, {1000, 1039}},              // aircraft in line too
      {"Box", 1, {}, {1000}},
      {"Box", 0, {}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Type);
    F().ResetBattleTables();
    F().PlaceUnits(c.Type, c.Count, 1000, c.Factors);
    EXPECT_EQ(Xs(), c.X);
    for (int32_t i : Used()) EXPECT_EQ(F().Act[size_t(i)].Factors, c.Factors);
  }
}

TEST_F(Placement, PlaceUnitsTakesTheBuilderContext) {
  // The builder sets these three once, and each placement after that copies them into its units.
  F().CurCamp = 2;
  F().CurWave = 3;
  F().CurLevel = 5;
  F().PlaceUnits("CHIHA", 1, 0, {A::ZoneDefense});
  F().PlaceUnits("tree1", 1, 500, {});
  const TAct& tank = F().Act[0];
  EXPECT_EQ(tank.Camp, 2);
  EXPECT_EQ(tank.Wave, 3);
  EXPECT_EQ(tank.Skill, 5);
  EXPECT_TRUE(tank.Factors.Has(A::ZoneDefense));
  // A tree drops the camp but still takes the wave, so only the one field is an exception to the
  // builder context.
  EXPECT_EQ(F().Act[1].Camp, 0) << "trees belong to no camp";
  EXPECT_EQ(F().Act[1].Wave, 3);
}

// ---- sets ----

TEST_F(Placement, SetsPlaceTheirUnitsAroundX) {
  struct TCase {
    const char* Name;
    // A plain function pointer takes only lambdas without captures, so each one repeats 10000.
    // Those numbers and x below have to be changed together.
    void (*Build)(TForm1&);
    // Names and Offsets are in slot order and belong together by position. The spelling is the one
    // the set passes on, which is why armybase2 has "Watchtower" where others have "WatchTower".
    std::vector<std::string> Names;
    std::vector<int32_t> Offsets;
  };
  const int32_t x = 10000;
  const TCase cases[] = {
      {"minibase", [](TForm1& f) { f.minibase(10000); }, {"AirPort", "WatchTower", "Hanger"}, {0, -70, 250}},
      {"minibase2",
       [](TForm1& f) { f.minibase2(10000); },
       {"AirPort", "WatchTower", "Hanger", "Barrack", "Barrack", "Barrack"},
       {0, -70, -130, 250, 303, 356}},
      {"modbase",
       [](TForm1& f) { f.modbase(10000); },
       {"AirPort", "HQ", "WatchTower", "Hanger", "Barrack2", "Barrack2"},
       {0, -150, -80, 250, 300, 364}},
      {"modbase2",
       [](TForm1& f) { f.modbase2(10000); },
       {"AirPort", "HQ", "WatchTower2", "Hanger", "Hanger", "Barrack2", "Barrack2"},
       {0, 250, -65, -165, -112, 320, 389}},
      {"largebase",
       [](TForm1& f) { f.largebase(10000); },
       {"AirPort", "Hanger", "Hanger", "Barrack2", "Barrack2", "AAC", "WatchTower2", "HQ2", "Barrack2", "Barrack2",
        "Barrack2", "WatchTower2"},
       {0, 250, 303, 400, 469, 360, 560, -120, -330, -261, -192, -380}},
      {"armybase",
       [](TForm1& f) { f.armybase(10000); },
       {"HQ", "Box", "Box", "Barrack", "Barrack", "Barrack", "Barrack", "Barrack", "Box"},
       {0, -80, -43, -190, -137, 75, 128, 181, 235}},
      {"armybase2",
       [](TForm1& f) { f.armybase2(10000); },
       {"HQ", "Watchtower", "Box", "Box", "SupplyCenter", "GasTank", "Barrack2", "Barrack2", "AAC", "Barrack2",
        "Barrack2", "Barrack2"},
       {0, 80, 130, 167, 210, 268, 310, 379, -50, -270, -201, -132}},
      {"supplybase",
       [](TForm1& f) { f.supplybase(10000); },
       {"SupplyCenter", "GasTank", "GasTank", "Box", "GasTank", "GasTank", "Box"},
       {0, -138, -97, -36, 90, 131, 52}},
      {"taskforce1", [](TForm1& f) { f.taskforce1(10000, {}); }, {"Carrier", "Destroyer", "Destroyer"}, {0, -180, 330}},
      {"taskforce2",
       [](TForm1& f) { f.taskforce2(10000, {}); },
       {"Carrier", "Carrier", "Destroyer", "Destroyer"},
       {0, 308, -200, 700}},
      {"taskforce3",
       [](TForm1& f) { f.taskforce3(10000, {}); },
       {"AACruiser", "Carrier", "Carrier", "LCarrier", "LCarrier", "Destroyer", "Destroyer", "Destroyer", "Destroyer"},
       {0, -250, 210, -480, 470, -870, -642, 720, 948}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    F().ResetBattleTables();
    c.Build(F());
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(Names(), c.Names);
    std::vector<int32_t> offsets;
    for (int32_t v : Xs()) offsets.push_back(v - x);
    EXPECT_EQ(offsets, c.Offsets);
  }
}

TEST_F(Placement, LineEntriesOfSetsStandInLine) {
  F().minibase2(0);
  // The comparison works both ways: the barracks must have the factor, and the other units must
  // not.
  for (int32_t i : Used())
    EXPECT_EQ(F().Act[size_t(i)].Factors.Has(A::StandInLine), F().Act[size_t(i)].Name == "Barrack") << i;
}

TEST_F(Placement, TaskForcesPassTheirFactorsToEveryShip) {
  const TActFactor f{A::ZoneDefense, A::Target};
  F().taskforce3(20000, f);
  // Without the fixed count the loop below would also pass if no ship had been placed.
  ASSERT_EQ(Used().size(), 9u);
  for (int32_t i : Used()) EXPECT_EQ(F().Act[size_t(i)].Factors, f);
  // In line, the two carriers of the second task force stand 213 apart.
  F().ResetBattleTables();
  F().taskforce2(0, {A::StandInLine});
  // The carrier is 208 pixels wide, so in line the step is 208 + 5 = 213. Without the factor it is
  // 208 + 100 = 308, as in the table of sets.
  EXPECT_EQ(F().Act[1].X - F().Act[0].X, 213);
}

// ---- town rows ----

// Replays the picks of a town row with the game's generator: after a tree or
// a gap only buildings are drawn.
struct TPick {
  std::string Name;  // "" for a gap
  int32_t X;
};
// The model has to draw in the same order and with the same limits as the game. One extra or
// absent draw would shift every later pick, so a change to how the game draws needs the same
// change here.
std::vector<TPick> ModelTown(uint32_t seed, int32_t count, int32_t x, const std::vector<std::string>& buildings,
                             const TForm1& f, int32_t gapWidth) {
  TRandom rng;
  rng.Seed(seed);
  std::vector<TPick> out;
  // After a tree or a gap the limit drops to the buildings alone, so two fillers do not stand side
  // by side.
  bool afterFiller = false;
  const int32_t nb = int32_t(buildings.size());
  for (int32_t placed = 0; placed < count;) {
    const int32_t r = rng.Random(afterFiller ? nb : nb + 3);
    // For the six city buildings 0 to 5 are buildings, 6 is tree1, 7 is tree2 and 8 is a gap.
    std::string name = r < nb ? buildings[size_t(r)] : r == nb ? "tree1" : r == nb + 1 ? "tree2" : "";
    out.push_back({name, x});
    afterFiller = r >= nb;
    // Buildings alone count towards the total, so a row is longer than count when fillers are
    // drawn. It ends with a building, because the loop stops as soon as the last one is placed.
    placed += !afterFiller;
    // Two pixels stay free after each item. A gap moves on by 32 + 2 = 34 without placing
    // anything.
    x += 2 + (name.empty() ? gapWidth : f.Fig[size_t(f.FindFig(name))].Width);
  }
  return out;
}

TEST_F(Placement, TownRows) {
  struct TCase {
    const char* Name;
    void (*Build)(TForm1&, int32_t, int32_t);
    std::vector<std::string> Buildings;
  };
  const TCase cases[] = {
      {"jhouse", [](TForm1& f, int32_t n, int32_t x) { f.jhouse(n, x); }, {"Jhouse1", "Jhouse2", "Jhouse3"}},
      {"ehouse", [](TForm1& f, int32_t n, int32_t x) { f.ehouse(n, x); }, {"Ehouse1", "Ehouse2", "Ehouse3"}},
      {"city",
       [](TForm1& f, int32_t n, int32_t x) { f.city(n, x); },
       {"Building1", "Building2", "Building3", "Building4", "Building5", "Building6"}},
  };
  for (const TCase& c : cases) {
    for (uint32_t seed : {0u, 7u, 12345u}) {
      SCOPED_TRACE(std::string(c.Name) + " seed " + std::to_string(seed));
      F().ResetBattleTables();
      F().CurCamp = 2;
      // Seeded directly before the row is built, so that the row's first draw is also the first of
      // the model.
      F().RandSeed = seed;
      c.Build(F(), 12, 3000);
      std::vector<TPick> placed;
      int32_t buildings = 0;
      for (int32_t i : Used()) {
        const TAct& a = F().Act[size_t(i)];
        placed.push_back({a.Name, a.X});
        // rfind with position 0 tests only the start of the name, so this means "begins with
        // tree".
        const bool tree = a.Name.rfind("tree", 0) == 0;
        buildings += !tree;
        EXPECT_EQ(a.Camp, tree ? 0 : 2) << a.Name;
      }
      EXPECT_EQ(buildings, 12);
      // The model with 32-pixel gaps; drop its gaps, which place nothing.
      std::vector<TPick> expected;
      for (const TPick& p : ModelTown(seed, 12, 3000, c.Buildings, F(), 32))
        if (!p.Name.empty()) expected.push_back(p);
      // The loop indexes both lists together, so a difference in length has to stop the test here.
      ASSERT_EQ(placed.size(), expected.size());
      for (size_t i = 0; i < placed.size(); ++i) {
        EXPECT_EQ(placed[i].Name, expected[i].Name) << i;
        EXPECT_EQ(placed[i].X, expected[i].X) << i;
      }
    }
  }
  F().ResetBattleTables();
  F().jhouse(0, 0);
  EXPECT_TRUE(Used().empty());
}

// ---- cargo ----

TEST_F(Placement, EmbarkUnitsBoardsEveryTransportOfTheCamp) {
  F().CurCamp = 1;
  F().PlaceUnits("TroopShip", 2, 1000, {});  // slots 0, 1
  F().CurCamp = 2;
  F().PlaceUnits("TroopShip", 1, 5000, {});  // slot 2: the other camp
  F().CurCamp = 1;
  // The wave is changed after the ships are placed. The cargo is still expected in wave 1 below,
  // so it does not take the builder's current wave.
  F().CurWave = 4;
  F().EmbarkUnits("M4", 2, {A::Target});
  EXPECT_TRUE(Errors().empty());
  // The count is per transport: two ships of the camp with two tanks each make four units, in the
  // slots after the three ships.
  const std::vector<int32_t> expectedCargo{3, 4, 5, 6};
  for (int32_t e : expectedCargo) {
    const TAct& c = F().Act[size_t(e)];
    EXPECT_EQ(c.Mode, amHeld);
    EXPECT_EQ(c.Camp, 1);
    EXPECT_EQ(c.Wave, 1);
    EXPECT_EQ(c.Factors, (TActFactor{A::Target, A::Embark}));
    // Cargo of camp 1 is entered with camp 2, whose enemy it is.
    EXPECT_TRUE(F().Camp[2].EnemyEmbarked.Has(e));
  }
  // The ships are filled in slot order, each completely before the next: 3 and 4 go to the first,
  // 5 and 6 to the second.
  EXPECT_TRUE(F().Act[0].Aboard.Has(3) && F().Act[0].Aboard.Has(4));
  EXPECT_TRUE(F().Act[1].Aboard.Has(5) && F().Act[1].Aboard.Has(6));
  EXPECT_EQ(F().Act[0].Aboard.Count(), 2);
  EXPECT_TRUE(F().Act[2].Aboard.Empty());
}

TEST_F(Placement, EmbarkUnitsFaults) {
  // Nothing to do: no count, or not in battle setup.
  F().EmbarkUnits("M4", 0, {});
  F().GameState = gsTitle;
  F().EmbarkUnits("M4", 2, {});
  F().GameState = gsBattleSetup;
  EXPECT_TRUE(Errors().empty());
  // No transport of the current camp.
  F().CurCamp = 2;
  F().PlaceUnits("TroopShip", 1, 1000, {});
  F().CurCamp = 1;
  // The one transport belongs to camp 2 and does not serve camp 1, so nothing is placed and the
  // ship stays the only unit.
  F().EmbarkUnits("M4", 1, {});
  EXPECT_EQ(Errors(), std::vector<std::string>{"積載指定ユニットがありましたが、輸送船が設定されていません"});
  EXPECT_EQ(Used().size(), 1u);
  // Only vehicles and infantry can board: the unit is removed again.
  F().CurCamp = 2;
  F().EmbarkUnits("AAC", 2, {});
  // Each refused unit gives a report of its own. Its slot is freed again, so neither the table nor
  // the ship's Aboard keeps a trace of it.
  EXPECT_EQ(Errors(), std::vector<std::string>(2, "積載指定できるのは車両または歩兵ユニットのみです"));
  EXPECT_EQ(Used().size(), 1u);
  EXPECT_TRUE(F().Act[0].Aboard.Empty());
}

// ---- random trees ----

TEST_F(Placement, RandomTreesStandOnFreeSolidGround) {
  Map("陸海陸陸");
  F().PlaceUnits("AirPort", 1, 6000, {});
  F().PlaceUnits("CHIHA", 1, 4500, {});
  F().PlaceRandomTrees(30);
  EXPECT_TRUE(Errors().empty());
  const auto used = Used();
  // Two units stand first and 30 trees follow, so the trees begin at position 2 of the list.
  ASSERT_EQ(used.size(), 32u);
  for (size_t k = 2; k < used.size(); ++k) {
    const TAct& t = F().Act[size_t(used[k])];
    EXPECT_TRUE(t.Name == "tree1" || t.Name == "tree2");
    EXPECT_EQ(t.Mode, amSurface);
    EXPECT_EQ(t.Camp, 0);
    EXPECT_EQ(t.X % 32, 0);
    EXPECT_GE(F().TerrainAt(t.X), 3);
    // Both ends of the 32-pixel step have to be solid, so a tree does not hang over the edge of
    // the shore.
    EXPECT_GE(F().TerrainAt(t.X + 32), 3);
    // The airfield's area reaches from 64 before its runway (drawn from 5904 to 6096) to 84 after it.
    EXPECT_FALSE(t.X + 32 >= 5904 - 64 && t.X <= 6096 + 84) << t.X;
    // The tank is 35 pixels wide and gets a margin of 16 behind it, so the range from 4500 to 4551
    // stays free of trees.
    EXPECT_FALSE(t.X + 32 >= 4500 && t.X <= 4500 + 35 + 16) << t.X;
    for (size_t m = 2; m < k; ++m) EXPECT_NE(F().Act[size_t(used[m])].X, t.X);
  }
}

TEST_F(Placement, RandomTreesCountZeroIsOnePerSolidSector) {
  Map("陸陸陸");
  F().PlaceRandomTrees(0);
  // Three land letters give 48, which is 16 solid sectors to a letter.
  EXPECT_EQ(Used().size(), 48u);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(Placement, RandomTreesGiveUpAfterTenThousandAttempts) {
  Map("海海海");
  F().PlaceRandomTrees(5);
  // On open sea no attempt finds ground. The search ends with a single report for all five trees,
  // and not one for each.
  EXPECT_EQ(Errors(), std::vector<std::string>{"木のランダム配置を強制終了しました"});
  EXPECT_TRUE(Used().empty());
  // Outside battle setup nothing happens.
  Map("陸陸陸");
  F().GameState = gsTitle;
  F().PlaceRandomTrees(5);
  EXPECT_TRUE(Used().empty());
}

// ---- misplacement ----

TEST_F(Placement, FixWaterLand) {
  // Land, mirrored coast, sea, coast, land: water from 1360 to 4559 in TerrainAt terms.
  struct TCase {
    const char* Type;
    int32_t X;
    const char* Report;  // nullptr: stays put
  };
  const TCase cases[] = {
      {"CHIHA", 500, nullptr},
      {"Destroyer", 2000, nullptr},
      {"CHIHA", 3000, "陸上ユニットが水上に配置されているので移動します"},
      {"CHIHA", 1340, "陸上ユニットが水上に配置されているので移動します"},  // its right end is wet
      {"Destroyer", 300, "水上ユニットが陸上に配置されているので移動します"},
      {"Buoy", 5000, "水上ユニットが陸上に配置されているので移動します"},  // water craft
      {"TBoat", 4500, "水上ユニットが陸上に配置されているので移動します"},  // ship
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Type) + " at " + std::to_string(c.X));
    Map("陸海陸");
    F().ResetBattleTables();
    F().PlaceUnits(c.Type, 1, c.X, {});
    F().FixWaterLand(0);
    const TAct& a = F().Act[0];
    const int32_t w = FigOf(0).Width;
    const bool water = FigOf(0).Traits & (kTraitShip | kTraitWaterCraft);
    if (!c.Report) {
      EXPECT_TRUE(Errors().empty());
      EXPECT_EQ(a.X, c.X);
      continue;
    }
    // Exactly one report means the move worked; a failed one adds a second line, as the test of
    // both map ends shows.
    EXPECT_EQ(Errors(), std::vector<std::string>{c.Report});
    EXPECT_NE(a.X, c.X);
    // After the move both ends have to be on the unit's own side: values up to 1 count as water,
    // which ships and water craft need and land units must not have.
    for (int32_t p : {a.X, a.X + w}) EXPECT_EQ(F().TerrainAt(p) <= 1, water) << p;
  }
}

TEST_F(Placement, FixWaterLandPrefersTheRightSide) {
  // A 35-pixel tank fits on the left land up to x = 1324 and on the right
  // from x = 4560: from 2942 both sides first qualify at the same step
  // (d >= 1618), and the right one is taken.
  Map("陸海陸");
  F().PlaceUnits("CHIHA", 1, 2942, {});
  F().FixWaterLand(0);
  EXPECT_GE(F().Act[0].X, 4560);
}

TEST_F(Placement, FixWaterLandGivesUpAtBothMapEnds) {
  Map("陸陸陸");
  F().PlaceUnits("Destroyer", 1, 2000, {});
  F().FixWaterLand(0);
  EXPECT_EQ(Errors(), (std::vector<std::string>{"水上ユニットが陸上に配置されているので移動します", "移動できませんでした"}));
  // A search without result leaves the unit where it was and not at the last place tried.
  EXPECT_EQ(F().Act[0].X, 2000);
}

// ---- seating ----

struct Seating : Placement {
  int32_t Add(const char* type, int32_t camp, int32_t x, TActFactor f = {}) {
    F().CurCamp = camp;
    // The slot is looked up first because it is the one the next placement will take; PlaceUnits
    // itself is called without using a result.
    const int32_t s = F().FindFreeActor();
    F().PlaceUnits(type, 1, x, f);
    // Seating stops at MaxAct, so the new unit has to be included. A test that wants a unit left
    // out lowers the value again.
    F().MaxAct = s;
    return s;
  }
};

TEST_F(Seating, AircraftAreSpreadAlongTheirBase) {
  const int32_t field = Add("AirPort", 1, 1000);
  const int32_t a = Add("ZERO21", 1, 900, {A::InitOnBase});
  const int32_t b = Add("ZERO21", 1, 1500, {A::InitOnBase});
  F().Act[size_t(a)].VX = 500;
  // The height counts for the seat: the aircraft is raised by half of it, here 17 div 2 = 8.
  F().Sprite.Reg(b).SetDisplaySize(34, 17);
  F().SeatAircraftOnBases();
  EXPECT_TRUE(Errors().empty());
  // The runway is drawn from 904 to 1096 (192 wide, centred on the field's x);
  // the seats reach from 16 in of either end: 920 + (1080 - 920) div 3 apart.
  EXPECT_EQ(F().Act[size_t(a)].X, 973);
  EXPECT_EQ(F().Act[size_t(b)].X, 1026);
  for (int32_t j : {a, b}) {
    EXPECT_EQ(F().Act[size_t(j)].Mode, amOnField);
    EXPECT_EQ(F().Act[size_t(j)].Base, field);
    // Aircraft a was given a speed of 500 above; taking a seat has to stop it.
    EXPECT_EQ(F().Act[size_t(j)].VX, 0);
    EXPECT_TRUE(F().Act[size_t(field)].Aboard.Has(j));
  }
  EXPECT_EQ(F().Act[size_t(a)].Y, 451);
  EXPECT_EQ(F().Act[size_t(b)].Y, 451 - 8);  // half of 17, toward zero
}

TEST_F(Seating, CarrierDeck) {
  const int32_t carrier = Add("Carrier", 2, 5000);
  const int32_t a = Add("F4F3", 2, 5100, {A::InitOnBase});
  F().SeatAircraftOnBases();
  // A carrier gives a mode and a height of its own, 439 instead of the airfield's 451.
  EXPECT_EQ(F().Act[size_t(a)].Mode, amOnDeck);
  EXPECT_EQ(F().Act[size_t(a)].Y, 439);
  EXPECT_EQ(F().Act[size_t(a)].X, 5000);  // the middle of the deck, drawn from 4896 to 5104
  EXPECT_EQ(F().Act[size_t(a)].Base, carrier);
}

TEST_F(Seating, CrowdedBaseLosesToAnEmptyOne) {
  const int32_t full = Add("AirPort", 1, 1000);   // first seat 920
  const int32_t empty = Add("AirPort", 1, 1220);  // first seat 1140
  for (int i = 0; i < 4; ++i) Add("ZERO21", 1, 920, {A::InitOnBase});
  // The full field is nearer by 20 pixels, yet its four aircraft weigh more than that, so the
  // latecomer goes to the empty one. The four before it start right at the first seat of the full
  // field and all stay there.
  const int32_t late = Add("ZERO21", 1, 1020, {A::InitOnBase});  // 100 and 120 pixels away
  F().SeatAircraftOnBases();
  EXPECT_EQ(F().Act[size_t(full)].Aboard.Count(), 4);
  EXPECT_EQ(F().Act[size_t(late)].Base, empty);
}

TEST_F(Seating, NoSuitableBase) {
  Add("AirPort", 1, 1000);
  const int32_t enemy = Add("ZERO21", 2, 1000, {A::InitOnBase});  // other camp's field
  const int32_t far = Add("ZERO21", 1, 200000, {A::InitOnBase});  // scores 100000 or more
  // Height 20 lifts the parked aircraft by 10, from 451 to the 441 expected below.
  F().Sprite.Reg(enemy).SetDisplaySize(34, 20);
  F().SeatAircraftOnBases();
  EXPECT_EQ(Errors(), std::vector<std::string>(2, "飛行機を配置する適切な飛行場または空母がありません"));
  // Without a suitable base the aircraft is put on the ground where it is, instead of staying in
  // flight, and its X does not change.
  EXPECT_EQ(F().Act[size_t(enemy)].Mode, amSurface);
  EXPECT_EQ(F().Act[size_t(enemy)].Y, 441);
  EXPECT_EQ(F().Act[size_t(far)].Mode, amSurface);
  EXPECT_EQ(F().Act[size_t(far)].X, 200000);
}

TEST_F(Seating, FrozenAircraftAreParkedExceptThePlayer) {
  const int32_t player = Add("ZERO21", 1, 1000, {A::InitOnBase, A::freeze});
  Add("AirPort", 1, 1000);
  const int32_t other = Add("ZERO21", 1, 1000, {A::InitOnBase, A::freeze});
  const int32_t beyond = Add("ZERO21", 1, 1000, {A::InitOnBase});
  // The last aircraft now lies beyond MaxAct, so it is passed over and keeps flying at its old
  // place although it asks for a base.
  F().MaxAct = other;  // the last one was never deployed
  F().SeatAircraftOnBases();
  EXPECT_EQ(player, 0);
  EXPECT_EQ(F().Act[size_t(player)].Mode, amOnField);
  // The field has room, so it is the freeze factor that parks this one on the ground. The player
  // in slot 0 has the same factors and is seated all the same.
  EXPECT_EQ(F().Act[size_t(other)].Mode, amSurface);
  EXPECT_EQ(F().Act[size_t(beyond)].Mode, amFlying);
  EXPECT_EQ(F().Act[size_t(beyond)].X, 1000);
}

TEST_F(Seating, WithoutBasesNothingHappens) {
  const int32_t a = Add("ZERO21", 1, 1000, {A::InitOnBase});
  F().SeatAircraftOnBases();
  EXPECT_TRUE(Errors().empty());
  // With no base at all the aircraft keeps flying without a report. That differs from a map where
  // bases exist but none suits, which reports and parks it.
  EXPECT_EQ(F().Act[size_t(a)].Mode, amFlying);
}

}  // namespace
}  // namespace orv
