// The map reader: repairs of map strings, skins, terrain strip, silhouettes,
// the solid-ground count and the terrain runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "orvtool/Tool.h"

namespace orv {
namespace {

using test::TTestGame;

// A mission number no builder uses.
constexpr int32_t kMission = 997;

struct MapReader : ::testing::Test {
  TTestGame g;
  TMissionData& M() { return g.F.MissionData[size_t(kMission)]; }
  // Reads map as battle setup does.
  void Read(const std::string& map) {
    g.F.MissionNo = kMission;
    g.F.GameState = gsBattleSetup;
    M().Map = map;
    g.F.MissionErrors.clear();
    g.F.ReadMap(M());
    g.F.BuildTerrainRuns();
  }
  int Blocks() const { return g.F.MissionData[size_t(kMission)].MapWidth / kBlockWidth; }
  // "skin" or "skin~" (mirrored) for blocks -3 .. N+2.
  std::vector<std::string> Skins() {
    std::vector<std::string> out;
    for (int k = -3; k <= Blocks() + 2; ++k) {
      const TSkinEntry& e = M().Skins[size_t(k + 3)];
      out.push_back(std::to_string(e.Skin) + (e.Mirrored ? "~" : ""));
    }
    return out;
  }
  std::string Sectors(int block) {
    std::string s;
    for (int j = 0; j < 12; ++j) s += char('0' + g.F.Combat.SectorTerrain[size_t(kSectorOffset + 12 * block + j)]);
    return s;
  }
  int Strip(int p) const { return g.F.Combat.TerrainStrip[size_t(p + kStripOffset)]; }
  int Slot(int s) const { return g.F.Combat.SilhouetteMap[size_t(s + kSilhouetteOffset)]; }
};

const std::string kIslandMsg = "「島」の両隣は「海」でなければなりません";

// Skins are listed for blocks -3 .. N+2; "~" marks a mirrored skin.
TEST_F(MapReader, RepairsAndSkins) {
  struct TCase {
    std::string Map, Letters;
    std::vector<std::string> Skins;
    std::vector<std::string> Reports;
  };
  const TCase cases[] = {
      // Sea ends give sea margins; the port has sea on its left, the last land sea on its right.
      {"海海港陸陸海", "海海港陸陸海", {"0", "0", "0", "0", "0", "3", "1", "6~", "0", "0", "0", "0"}, {}},
      {"陸陸陸", "陸陸陸", {"1", "1", "1", "1", "1", "1", "1", "1", "1"}, {}},
      {"海陸島陸海", "海陸陸陸海", {"0", "0", "0", "0", "6", "1", "6~", "0", "0", "0", "0"}, {kIslandMsg}},
      // The island copies its left neighbour; the right margins copy the last letter as written.
      {"海島陸", "海海陸", {"0", "0", "0", "0", "0", "6", "1", "1", "1"}, {kIslandMsg}},
      // A port without sea beside it turns its right neighbour into sea.
      {"陸港陸",
       "陸港海",
       {"1", "1", "1", "1", "3~", "0", "6", "1", "1"},
       {"港の左右どちらかの隣は「海」でなければなりません陸港陸"}},
      // A port between two seas turns the right one into land.
      {"海港海", "海港陸", {"0", "0", "0", "0", "3", "6~", "0", "0", "0"}, {"港の両側が「海」になっています"}},
      // Coast reads as land and faces open sea beyond the map's end.
      {"岸陸", "陸陸", {"0", "0", "0", "6", "1", "1", "1", "1"}, {}},
      {"海陸岸", "海陸陸", {"0", "0", "0", "0", "6", "6~", "0", "0", "0"}, {}},
      {"港陸", "港陸", {"0", "0", "0", "3", "1", "1", "1", "1"}, {}},
      // A lone port gets sea margins on both sides, so its right margin becomes land.
      {"港", "港", {"0", "0", "0", "3", "6~", "0", "0"}, {"港の両側が「海」になっています"}},
      {"海島海", "海島海", {"0", "0", "0", "0", "11", "0", "0", "0", "0"}, {}},
      {"海AB陸", "海海陸", {"0", "0", "0", "0", "0", "6", "1", "1", "1"}, {"不正なマップ文字データです：AB"}},
      // An invalid end letter gives margins without a skin: read as sea.
      {"陸AB", "陸海", {"1", "1", "1", "6~", "0", "0", "0", "0"}, {"不正なマップ文字データです：AB"}},
      {"海砂陸", "海陸陸", {"0", "0", "0", "0", "6", "1", "1", "1", "1"}, {"「砂」は「海」と隣接できません"}},
      {"陸市海", "陸陸海", {"1", "1", "1", "1", "6~", "0", "0", "0", "0"}, {"「市」は「海」と隣接できません"}},
      // Town and desert edges: the transition skin has the town or desert on its right unless mirrored.
      {"市市市", "市市市", {"9", "4", "4", "4", "4", "4", "4", "4", "9~"}, {}},
      {"陸市陸", "陸市陸", {"1", "1", "1", "1", "7", "1", "1", "1", "1"}, {}},
      {"陸砂砂陸", "陸砂砂陸", {"1", "1", "1", "1", "10", "10~", "1", "1", "1", "1"}, {}},
      {"陸砂陸", "陸砂陸", {"1", "1", "1", "1", "8", "1", "1", "1", "1"}, {}},
      // Several faults: each is reported in reading order.
      {"市海島陸",
       "陸海海陸",
       {"9", "4", "9~", "6~", "0", "0", "6", "1", "1", "1"},
       {"「市」は「海」と隣接できません", kIslandMsg}},
      // An odd last byte is ignored.
      {"陸陸A", "陸陸", {"1", "1", "1", "1", "1", "1", "1", "1"}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Map);
    Read(c.Map);
    EXPECT_EQ(g.F.MapLetters, c.Letters);
    EXPECT_EQ(Skins(), c.Skins);
    EXPECT_EQ(g.F.MissionErrors, c.Reports);
    EXPECT_EQ(M().MapWidth, 1920 * int(c.Letters.size() / 3));
  }
}

TEST_F(MapReader, WidthCountsTwoBytesPerLetterOfTheCodePage) {
  Read("海陸港");  // nine UTF-8 bytes, six in the code page
  EXPECT_EQ(M().MapWidth, 5760);
  EXPECT_TRUE(g.F.MissionErrors.empty());
}

TEST_F(MapReader, LongMapIsCutToTwentyLetters) {
  std::string map;
  for (int i = 0; i < 25; ++i) map += (i < 20 ? "陸" : "海");
  Read(map);
  EXPECT_EQ(M().MapWidth, 20 * 1920);
  ASSERT_EQ(g.F.MissionErrors.size(), 1u);
  EXPECT_EQ(g.F.MissionErrors[0], "マップが長すぎます。21文字目以降は無視されます");
  // The margins follow the twentieth letter.
  EXPECT_EQ(M().Skins[size_t(20 + 3)].Skin, 1);
  EXPECT_EQ(M().Skins[size_t(22 + 3)].Skin, 1);
  EXPECT_EQ(Strip(20 * 1920 + 5759), 3);
  EXPECT_EQ(g.F.TerrainRunAt(20 * 1920 + 1321).End, 20 * 1920 + 1321);
}

TEST_F(MapReader, EmptyMapIsSeaAllRound) {
  Read("陸陸陸");
  Read("");
  EXPECT_EQ(M().MapWidth, 0);
  EXPECT_TRUE(g.F.MissionErrors.empty());
  for (int k = -3; k <= 2; ++k) EXPECT_EQ(Sectors(k), "000000000000") << k;
  EXPECT_EQ(g.F.Combat.LandSectorCount, 0);
  EXPECT_EQ(Strip(1920 * 3 + 100), 0) << "a longer earlier map is cleared";
  const TTerrainRun r = g.F.TerrainRunAt(0);
  EXPECT_EQ(r.Start, -1320);
  EXPECT_EQ(r.End, 1321);
}

TEST_F(MapReader, SectorsAndStripFollowTheSkins) {
  Read("海陸港");
  EXPECT_EQ(Sectors(-1), "000000000000");
  EXPECT_EQ(Sectors(0), "000000000000");
  EXPECT_EQ(Sectors(1), "000023333333");  // coast, sea to the left
  EXPECT_EQ(Sectors(2), "321111111000");  // mirrored port: sea to the right
  EXPECT_EQ(Sectors(3), "000000000000");  // margins after a port are sea
  // Every pixel of a sector carries its class.
  for (int m : {0, 1, 80, 159}) {
    EXPECT_EQ(Strip(1920 + 3 * 160 + m), 0);
    EXPECT_EQ(Strip(1920 + 4 * 160 + m), 2);
    EXPECT_EQ(Strip(2 * 1920 + 1 * 160 + m), 2);
    EXPECT_EQ(Strip(2 * 1920 + 2 * 160 + m), 1);
  }
  EXPECT_EQ(Strip(-5760), 0);
  EXPECT_EQ(Strip(5760 + 5759), 0);
}

TEST_F(MapReader, LandSectorCountCoversTheMapAndTheFirstRightMargin) {
  const std::pair<const char*, int> cases[] = {
      {"陸陸陸", 48},  // 36 + the first right margin block's 12
      {"海陸港", 8},   // coast 7, mirrored port 1, sea margin 0
      {"陸港", 13},    // land 12, mirrored port 1, sea margin 0
      {"市市砂", 46},  // the town-to-land and land-to-desert skins each have one shore sector
      {"海海海", 0},
  };
  for (auto [map, count] : cases) {
    SCOPED_TRACE(map);
    Read(map);
    EXPECT_EQ(g.F.Combat.LandSectorCount, count);
  }
  // Reading again does not add to the count.
  Read("陸陸陸");
  Read("陸陸陸");
  EXPECT_EQ(g.F.Combat.LandSectorCount, 48);
}

TEST_F(MapReader, TerrainAtReadsEightyPixelsToTheLeft) {
  g.F.Combat.TerrainStrip.fill(0);
  g.F.Combat.TerrainStrip[size_t(kStripOffset - 80)] = 4;
  g.F.Combat.TerrainStrip[size_t(kStripOffset)] = 2;
  EXPECT_EQ(g.F.TerrainAt(0), 4);
  EXPECT_EQ(g.F.TerrainAt(80), 2);

  Read("港陸陸");
  EXPECT_EQ(g.F.TerrainAt(80), Sectors(0)[0] - '0');
  EXPECT_EQ(g.F.TerrainAt(0), Sectors(-1)[11] - '0');
  EXPECT_EQ(g.F.TerrainAt(1679), 1);  // strip 1599: the port's last harbour sector
  EXPECT_EQ(g.F.TerrainAt(1680), 2);  // strip 1600: its shore sector
  EXPECT_EQ(g.F.TerrainAt(1840), 3);
}

TEST_F(MapReader, TerrainAtOutsideTheStripIsSea) {
  Read("陸陸陸");
  for (int x : {INT_MIN, -5760 + 79, -1000000, 5760 + 5760 + 80, 1000000, INT_MAX}) EXPECT_EQ(g.F.TerrainAt(x), 0) << x;
  EXPECT_EQ(g.F.TerrainAt(-5760 + 80), 3);  // the first strip pixel
  EXPECT_EQ(g.F.TerrainAt(5760 + 5759 + 80), 3);  // the last one of this map
}

TEST_F(MapReader, TerrainRuns) {
  struct TCase {
    const char* Map;
    std::vector<std::pair<int, int>> Runs;  // distinct runs from -1320 to W + 1321
  };
  const TCase cases[] = {
      // The water run takes the first dry position (strip 1600, the port's shore).
      {"港陸陸", {{-1320, 1680}, {1681, 7081}}},
      // Land, coast mirrored, sea, coast, land.
      {"陸海陸", {{-1320, 1360}, {1361, 4560}, {4561, 7081}}},
      {"陸陸陸", {{-1320, 7081}}},
      {"海海", {{-1320, 5161}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Map);
    Read(c.Map);
    std::vector<std::pair<int, int>> runs;
    for (int x = -1320; x <= M().MapWidth + 1321; ++x) {
      const TTerrainRun r = g.F.TerrainRunAt(x);
      ASSERT_TRUE(r.Start <= x && x <= r.End) << x;
      if (runs.empty() || runs.back() != std::make_pair(r.Start, r.End)) runs.emplace_back(r.Start, r.End);
    }
    EXPECT_EQ(runs, c.Runs);
    // Outside the table the nearest run is given.
    EXPECT_EQ(g.F.TerrainRunAt(INT_MIN).Start, c.Runs.front().first);
    EXPECT_EQ(g.F.TerrainRunAt(INT_MAX).End, c.Runs.back().second);
  }
}

TEST_F(MapReader, SilhouettesFollowTheSectors) {
  // A port has harbour silhouettes on its even slots whose neighbours are harbour water.
  Read("海港陸");
  std::string port;
  for (int j = 0; j < 6; ++j) port += char('0' + Slot(6 + j));
  EXPECT_EQ(port, "002020");

  // Land draws one random number per slot whose neighbours are solid; the
  // outermost slot's left neighbour is outside the world (sea).
  struct TCase {
    const char* Map;
    std::set<int> Kinds;
  };
  const TCase cases[] = {{"陸陸陸", {0, 1, 5}}, {"市市市", {6, 7}}, {"砂砂砂", {3, 4}}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Map);
    Read(c.Map);
    EXPECT_EQ(Slot(-18), 0);
    std::set<int> seen;
    for (int s = 0; s < 6 * 3; ++s) seen.insert(Slot(s));
    EXPECT_TRUE(std::includes(c.Kinds.begin(), c.Kinds.end(), seen.begin(), seen.end()));
    EXPECT_GT(seen.size(), 1u);
  }
}

TEST_F(MapReader, SilhouettesDrawRandomNumbersOnlyWhereNeeded) {
  g.F.RandSeed = 0;
  Read("海海海");
  EXPECT_EQ(g.F.RandSeed, 0u);
  TRandom model;
  model.Seed(123);
  g.F.RandSeed = 123;
  Read("陸陸陸");
  for (int i = 0; i < 6 * 9 - 1; ++i) model.Random(5);
  EXPECT_EQ(g.F.RandSeed, model.RandSeed);
}

TEST(SkinShapes, TableOfTwelve) {
  TTestGame g;
  const std::pair<const char*, const char*> expected[12] = {
      {"海", "000000000000"},     {"陸", "333333333333"},     {"島", "023333333320"},   {"港", "000111111123"},
      {"市街", "444444444444"},   {"砂漠", "555555555555"},   {"海岸", "000023333333"}, {"小市街", "324444444423"},
      {"小砂漠", "325555555523"}, {"市街→陸", "333324444444"}, {"砂漠→陸", "333325555555"}, {"小島", "000023320000"},
  };
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(g.F.SkinShapes[size_t(i)].Index, i);
    EXPECT_EQ(g.F.SkinShapes[size_t(i)].Name, expected[i].first);
    EXPECT_EQ(g.F.SkinShapes[size_t(i)].Pattern, expected[i].second);
  }
}

TEST(SkinShapes, MissingPatternIsReportedAndReadAsSea) {
  TTestGame g;
  g.F.SkinShapes[1].Pattern.clear();
  g.F.MissionNo = kMission;
  g.F.MissionData[size_t(kMission)].Map = "陸";
  g.F.ReadMap(g.F.MissionData[size_t(kMission)]);
  ASSERT_FALSE(g.F.MissionErrors.empty());
  EXPECT_EQ(g.F.MissionErrors[0], "スキンシェイプ1はデータ化されていません");
  EXPECT_EQ(g.F.TerrainAt(500), 0);
}

// The map dump of the tool shows what battle setup makes of each map.
TEST(MapDump, ShowsRepairsSkinsAndRuns) {
  struct TCase {
    const char* Map;
    const char* Letters;
    std::vector<std::string> Skins;  // blocks -3 .. N+2, "~" when mirrored
    std::vector<std::string> Reports;
    int Land;                               // -1: not checked
    std::vector<std::pair<int, int>> Runs;  // empty: not checked
  };
  const TCase cases[] = {
      {"海海港陸陸海",
       "海海港陸陸海",
       {"海", "海", "海", "海", "海", "港", "陸", "海岸~", "海", "海", "海", "海"},
       {},
       -1,
       {}},
      {"陸陸陸", "陸陸陸", {"陸", "陸", "陸", "陸", "陸", "陸", "陸", "陸", "陸"}, {}, 48, {{-1320, 7081}}},
      {"海陸島陸海",
       "海陸陸陸海",
       {"海", "海", "海", "海", "海岸", "陸", "海岸~", "海", "海", "海", "海"},
       {kIslandMsg},
       -1,
       {}},
      {"海島陸", "海海陸", {"海", "海", "海", "海", "海", "海岸", "陸", "陸", "陸"}, {kIslandMsg}, -1, {}},
      {"陸港陸",
       "陸港海",
       {"陸", "陸", "陸", "陸", "港~", "海", "海岸", "陸", "陸"},
       {"港の左右どちらかの隣は「海」でなければなりません陸港陸"},
       -1,
       {}},
      {"海港海", "海港陸", {"海", "海", "海", "海", "港", "海岸~", "海", "海", "海"}, {"港の両側が「海」になっています"}, -1, {}},
      {"岸陸", "陸陸", {"海", "海", "海", "海岸", "陸", "陸", "陸", "陸"}, {}, -1, {}},
      {"港陸", "港陸", {"海", "海", "海", "港", "陸", "陸", "陸", "陸"}, {}, -1, {}},
      {"港陸陸", "港陸陸", {"海", "海", "海", "港", "陸", "陸", "陸", "陸", "陸"}, {}, -1, {{-1320, 1680}, {1681, 7081}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Map);
    tool::TToolGame t("/nonexistent/");
    t.F.InitGameTables();
    const nlohmann::json j = tool::DumpMap(t, c.Map);
    EXPECT_EQ(j["Letters"], c.Letters);
    EXPECT_EQ(j["MapWidth"], 1920 * int(std::string(c.Letters).size() / 3));
    std::vector<std::string> skins;
    for (const auto& e : j["Skins"]) skins.push_back(e["Name"].get<std::string>() + (e["Mirrored"] == 1 ? "~" : ""));
    EXPECT_EQ(skins, c.Skins);
    EXPECT_EQ(j["Reports"].get<std::vector<std::string>>(), c.Reports);
    if (c.Land >= 0) {
      EXPECT_EQ(j["LandSectorCount"], c.Land);
    }
    if (!c.Runs.empty()) {
      using TRuns = std::vector<std::pair<int, int>>;
      EXPECT_EQ(j["TerrainRuns"].get<TRuns>(), c.Runs);
    }
  }
}

}  // namespace
}  // namespace orv
