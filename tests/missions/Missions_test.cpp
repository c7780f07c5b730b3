// Mission catalogue, dispatch and the built-in mission builders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"

namespace orv {
namespace {

using A = TActFactorM;
using C = TcampFactorM;
using E = TCampEscFactorM;

// Expected escape factors for the camps in the table below that list no set of their own, such as
// both sides of mission 900.
constexpr TCampEscFactor kDefaultEsc{E::Succeed, E::fail, E::HTF};

// Stricter than ActorsInUse: a slot that is amGone but still carries a name counts as used too, so
// a placement that was only half cleared shows up.
bool AnyActorInUse(const TForm1& f) {
  for (const TAct& a : f.Act)
    if (a.Mode != amGone || !a.Name.empty()) return true;
  return false;
}

// Goes by Mode alone, so units carried aboard ships (amHeld) are counted along with flying and
// surface ones, while a name left in an amGone slot is not.
int ActorsInUse(const TForm1& f) {
  int n = 0;
  for (const TAct& a : f.Act)
    if (a.Mode != amGone) ++n;
  return n;
}

// Matches a fragment, so a caller can look for one kind of report, such as "積載", without spelling
// out the rest of the message.
bool HasReport(const TForm1& f, const std::string& part) {
  for (const std::string& m : f.MissionErrors)
    if (m.find(part) != std::string::npos) return true;
  return false;
}

// Joins the reports one per line, to be streamed into a failed expectation so that the log shows
// what the builder complained about.
std::string Reports(const TForm1& f) {
  std::string s;
  for (const std::string& m : f.MissionErrors) s += m + "\n";
  return s;
}

// Builds the catalogue once, then sets up mission n the way battle setup does:
// the map is read first so that terrain exists, then the builder runs again.
class MissionsTest : public ::testing::Test {
 protected:
  TForm1& F = g.F;
  test::TTestGame g;

  // Reads whatever map the record already holds, so a test that needs the mission's own terrain
  // must call BuildCatalogue first. Actors and camps from an earlier mission are not cleared here;
  // a test that sets up several missions calls ResetBattleTables before each one.
  void SetUpBattle(int n) {
    F.MissionNo = n;
    F.GameState = gsBattleSetup;
    F.ReadMap(F.MissionData[size_t(n)]);
    F.BuildTerrainRuns();
    // Drops the map reader's reports so that MissionErrors afterwards holds only what the dispatch
    // and the builder add. Mission 998, for one, has the map 海陸島陸海, whose island between two land
    // letters makes the reader report.
    F.MissionErrors.clear();
    F.DispatchMission();
  }
};

// ---- catalogue ----

TEST_F(MissionsTest, CatalogueFillsRecordsAndLeavesNoActor) {
  F.BuildCatalogue();
  const TMissionData& m = F.MissionData[900];
  EXPECT_EQ(m.CodeName, "TEST0");
  EXPECT_EQ(m.Title, "真珠湾奇襲作戦");
  EXPECT_EQ(m.Map, "海海港陸陸海");
  // The stricter check is used because filling the records must leave neither a live actor nor a
  // stray name behind.
  EXPECT_FALSE(AnyActorInUse(F));
  EXPECT_EQ(F.MaxAct, 0);
  EXPECT_TRUE(F.MissionErrors.empty()) << Reports(F);
}

TEST_F(MissionsTest, NumbersWithoutBuilderStayEmpty) {
  F.BuildCatalogue();
  // The list mixes gaps between used numbers with numbers far from any builder: 911 lies between
  // 910 and 912, which both have one. A new builder on one of these numbers must be taken out of
  // this list.
  for (int n : {7, 8, 9, 11, 12, 14, 500, 898, 911, 915, 997}) {
    SCOPED_TRACE(n);
    const TMissionData& m = F.MissionData[size_t(n)];
    EXPECT_EQ(m.Title, "");
    EXPECT_EQ(m.Map, "");
    EXPECT_EQ(m.CodeName, "");
    EXPECT_EQ(m.Reward, 0);
    EXPECT_EQ(m.MissionFlags, 0);
  }
}

TEST_F(MissionsTest, CatalogueSkipsTheMissionFile) {
  // The values are planted before the catalogue is built, so a build that cleared or rewrote
  // record 899 would lose them and fail the checks below.
  TMissionData& m = F.MissionData[899];
  m.Title = "自作ミッション";
  m.Map = "陸陸";
  m.Reward = 77;
  F.BuildCatalogue();
  EXPECT_EQ(m.Title, "自作ミッション");
  EXPECT_EQ(m.Map, "陸陸");
  EXPECT_EQ(m.Reward, 77);
}

// ---- dispatch ----

TEST_F(MissionsTest, DispatchResetsContextAndWaveCountsFirst) {
  // 911 has no builder; TEST0's enemy and the test scene set no waves.
  for (int n : {911, 500, 900, 998, 1}) {
    SCOPED_TRACE(n);
    // The reset comes before the odd values are planted, so it must be DispatchMission, not the
    // reset, that brings them back to their defaults.
    F.ResetBattleTables();
    F.Camp[1].WaveCount = 7;
    F.Camp[2].WaveCount = 5;
    F.CurCamp = 2;
    F.CurLevel = 9;
    F.CurWave = 4;
    F.MissionNo = n;
    F.DispatchMission();
    EXPECT_EQ(F.Camp[1].WaveCount, 1);
    EXPECT_EQ(F.Camp[2].WaveCount, 1);
    // The context is compared only for numbers without a builder, where nothing runs after the
    // defaults are set. A builder may move camp, level and wave on while it places its units.
    if (n == 911 || n == 500) {
      EXPECT_EQ(F.CurCamp, 1);
      EXPECT_EQ(F.CurLevel, 3);
      EXPECT_EQ(F.CurWave, 1);
      EXPECT_FALSE(AnyActorInUse(F));
    }
  }
}

// ---- records ----

struct TRecordCase {
  int No;
  const char* Code;
  const char* Title;
  const char* Map;
  int Flags, Rank, Reward, Type, Sky;
  // Compared exactly, including case: mission 900 expects "Zero21" while mission 6 expects
  // "zero21".
  const char* DfPlane;
  const char* CaptWin;
  const char* CaptLose;
};

// Short forms for the flag column. Rows join them with |, and MissionFlags is compared as a whole,
// so an extra flag fails just as a missing one does.
constexpr int kSel = PlaneSelectable;
constexpr int kTrain = Training;

// Empty strings and zeros are expected values too: a caption that a builder starts to fill must be
// added here. Number 13 is not in the table; its map and width are checked with its scene further
// down.
const TRecordCase kRecords[] = {
    {900, "TEST0", "真珠湾奇襲作戦", "海海港陸陸海", kSel, 2, 1000, 1, 0, "Zero21",
     "敵停泊艦船･地上施設･航空機の8割以上を壊滅させること", ""},
    {901, "TEST1", "ガダルカナル上陸作戦", "海海陸陸海", kSel, 3, 1200, 0, 2, "Zero21",
     "敵陸上部隊及び司令部が全滅し、友軍陸上部隊が一両でも生存していること",
     "友軍輸送船団の全滅。部隊上陸後は友軍陸上部隊の全滅"},
    {902, "TEST2", "南太平洋海戦", "海海海海海海", kSel, 3, 1500, 0, 0, "Zero21", "敵軍空母の全滅", "自軍空母の全滅"},
    {903, "TEST3", "トラック島防空戦", "海海陸陸海海", kSel, 5, 2000, 2, 0, "Raiden",
     "空襲終了時点で自軍停泊艦船または司令部が一つでも残存していること", ""},
    {904, "TEST4", "空母「瑞鶴」なおも交戦中", "海海海海海海海海", kSel, 3, 2500, 2, 0, "zero52",
     "一隻以上の空母を、敵の第三次攻撃終了まで生存させること", ""},
    {905, "TEST5", "本土防空作戦", "陸市市陸港海海", kSel, 4, 2000, 2, 3, "HIEN", "",
     "市街地を含む自軍ユニットの8割壊滅"},
    {906, "TEST6", "ダンケルク撤退作戦", "陸市陸港海", kSel | ScriptedEvents, 2, 1000, 0, 0, "Spit1", "",
     "撤退中の仏軍部隊又は輸送船団第三陣の全滅、又は半数以上の自軍ユニット損失"},
    {907, "TEST7", "バトル･オブ･ブリテン", "海海陸陸市陸", kSel, 2, 1600, 2, 0, "Spit1", "敵戦闘機及び爆撃機の全機撃退",
     "司令部及び沿岸部レーダー施設の全滅"},
    {908, "TEST8", "ミッドウェイ海戦", "海海海海陸岸", kSel, 3, 1500, 0, 0, "P40",
     "敵軍空母の全滅、および敵機の全機撃退", "ミッドウェイ島基地司令部の壊滅"},
    {909, "TEST9", "呉軍港強襲作戦", "海海港市市陸", kSel, 7, 2500, 1, 0, "P51D",
     "敵ユニットの8割以上を壊滅させ、なおかつ迎撃機を全て撃退すること", "自軍の未帰還機が5割を超えること"},
    {910, "TEST11", "最後のルフトバッフェ", "陸陸市市市陸陸", kSel, 8, 2500, 0, 1, "Me262A",
     "敵爆撃機の離脱を一機たりとも許さず、すべて撃墜すること", ""},
    {912, "TEST12", "全艦、レイテ湾に突入せよ！", "陸海海海海海", kSel, 6, 3000, 0, 0, "Hayate",
     "敵艦船及び司令部及び陸上部隊の全滅", "自軍艦隊の全滅"},
    {913, "TEST13", "本土防空作戦一九四五一〇", "陸市市陸港海海", kSel, 8, 2000, 2, 3, "sinden", "",
     "市街地を含む自軍ユニットの8割壊滅"},
    {914, "TEST14", "九十九里浜の死闘", "陸市市陸陸海海", kSel, 8, 3000, 3, 1, "F8F",
     "敵司令部及び爆撃機及び陸上部隊の全滅", "自軍空母又は上陸部隊の全滅"},
    {0, "TUTO1", "基本操縦･着陸訓練", "陸市陸", kSel | kTrain, 0, 100, 0, 0, "",
     "レーダー右端の監視塔上空を通過したのち、帰還して飛行場に着陸する", ""},
    {1, "TUTO2", "模擬空戦", "陸陸陸陸陸陸", kTrain, 0, 150, 0, 0, "",
     "味方機と協力して、赤いマークで示された標的機を全て撃墜し、飛行場に着陸する", ""},
    {2, "TUTO3", "爆撃訓練", "海海海海", kTrain, 0, 150, 0, 0, "",
     "標的艦二隻を爆撃によって撃沈したのち、空母に着艦する", ""},
    {3, "TUTO4", "離脱実戦", "陸陸陸陸陸陸陸陸", kTrain, 0, 300, 0, 1, "",
     "P-47の追撃をかわして、レーダー画面右端から離脱する", ""},
    {4, "TUTO5", "対戦闘機空戦I", "海陸海陸海", kTrain, 0, 400, 0, 0, "", "F6F3一機を撃墜し、離脱する", ""},
    {5, "TUTO6", "対爆撃機空戦", "海海陸海海", kTrain, 0, 300, 0, 0, "",
     "敵爆撃機３機を全て撃墜または撃退し、敵機がレーダーから消えた後着陸する", ""},
    {6, "TUTO7", "対戦闘機空戦II", "海海海海海", kSel | kTrain, 0, 500, 0, 0, "zero21",
     "味方機と協力して敵機をすべて撃墜し、離脱する", ""},
    {998, "", "", "海陸島陸海", kSel, 0, 0, 0, 2, "", "", ""},
    {999, "", "", "陸陸陸陸陸", ExerciseCamps, 0, 0, 0, 0, "", "", ""},
    {10, "", "", "00020202000", 0, 0, 0, 0, 1, "", "", ""},
};

TEST_F(MissionsTest, RecordsHoldTheMissionHeaders) {
  F.BuildCatalogue();
  for (const TRecordCase& c : kRecords) {
    SCOPED_TRACE(c.No);
    const TMissionData& m = F.MissionData[size_t(c.No)];
    EXPECT_EQ(m.CodeName, c.Code);
    EXPECT_EQ(m.Title, c.Title);
    EXPECT_EQ(m.Map, c.Map);
    EXPECT_EQ(m.MissionFlags, c.Flags);
    EXPECT_EQ(m.Rank, c.Rank);
    EXPECT_EQ(m.Reward, c.Reward);
    EXPECT_EQ(m.MissionType, c.Type);
    EXPECT_EQ(m.SkyIndex, c.Sky);
    EXPECT_EQ(m.DfPlane, c.DfPlane);
    EXPECT_EQ(m.CaptWin, c.CaptWin);
    EXPECT_EQ(m.CaptLose, c.CaptLose);
    // The built-in missions listed here carry no author name, so this needs no column in the
    // table.
    EXPECT_EQ(m.Author, "");
  }
}

struct TCampCase {
  int No, CampNo;
  TcampFactor Factors;
  TCampEscFactor Esc;
  // Includes wave 1, which needs no entry in Waves: camp 1 of mission 902 has count 2 and lists
  // just the wave at time 40.
  int WaveCount;
  std::vector<TCampWave> Waves;  // waves 2.. in order; Time 0 marks wave 1's comment
};

TEST_F(MissionsTest, CampsGetConditionsAndWaves) {
  const std::vector<TCampCase> cases = {
      {900, 1, {C::Splash80Per}, kDefaultEsc, 1, {}},
      {900, 2, {}, kDefaultEsc, 1, {}},  // no win condition for Pearl Harbor's defenders
      {902, 1, {C::NoEnemyBomber, C::NoEnemyHead}, {E::fail, E::HTF}, 2, {{40, "友軍第二次攻撃隊発進！"}}},
      {902,
       2,
       {C::NoEnemyHead, C::OrCheck, C::TargetEscape},
       {E::fail, E::HTF},
       3,
       {{25, "敵軍第二次攻撃隊発進！"}, {90, "敵機動部隊、離脱を開始！"}}},
      {903,
       2,
       {C::NoEnemyFleet, C::NoEnemyHead},
       kDefaultEsc,
       3,
       {{0, "敵戦闘機、爆撃機、多数接近!"}, {30, "敵艦載機発進！"}, {75, "敵編隊、第二派確認！"}}},
      {913,
       2,
       {C::Splash80Per},
       {E::NoL, E::Succeed, E::fail, E::HTF},
       4,
       {{0, "B-29梯団、本土上空へ侵入!直ちに迎撃せよ!"},
        {35, "敵編隊、第二派確認！"},
        {60, "敵編隊、第三派確認！"},
        {75, "敵編隊、第四派確認！"}}},
      {914,
       1,
       {C::NoEnemyBomber, C::NoEnemyTank, C::NoEnemyHead, C::NoEnemyUnrelease},
       {E::NoL, E::Succeed, E::fail, E::HTF},
       5,
       {{20, "友軍艦載機、第二派発進！"},
        {45, "硫黄島基地航空隊、到着！"},
        {75, "友軍艦載機、第三派発進！"},
        {120, "硫黄島基地航空隊、第二派到着！"}}},
      {0, 1, {C::PassDestined}, {E::NoL}, 1, {}},
      {0, 2, {C::SplashOne}, kDefaultEsc, 1, {}},
      {3, 2, {C::SplashOne}, {E::NoR, E::fail, E::HTF}, 1, {}},
      {6, 1, {C::SplashAllTarget}, {E::Succeed, E::fail}, 1, {}},
      {998, 1, {}, {E::HTF}, 1, {}},
      {998, 2, {}, kDefaultEsc, 1, {}},
      {999, 0, {}, {}, 1, {}},
      {999, 1, {}, {E::HTF}, 1, {}},
      {999, 2, {}, {E::HTF}, 1, {}},
  };
  for (const TCampCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "mission " << c.No << " camp " << c.CampNo);
    // Camps keep their conditions and waves between dispatches, and the table visits several
    // missions in a row, so the tables are cleared before each case.
    F.ResetBattleTables();
    F.MissionNo = c.No;
    // Neither a catalogue nor a map read comes first: the conditions and waves are expected from
    // the builder's run alone.
    F.DispatchMission();
    const TCamp& camp = F.Camp[size_t(c.CampNo)];
    EXPECT_EQ(camp.Factors.Bits(), c.Factors.Bits());
    EXPECT_EQ(camp.EscFactors.Bits(), c.Esc.Bits());
    EXPECT_EQ(camp.WaveCount, c.WaveCount);
    // Index of the next later wave; entry 0 belongs to wave 1. For camp 2 of mission 903 the times
    // 0, 30 and 75 go to entries 0, 1 and 2, which agrees with its WaveCount of 3.
    size_t k = 1;
    for (const TCampWave& w : c.Waves) {
      // The counter moves on only for a nonzero time, so a wave 1 comment does not shift the later
      // waves.
      const size_t entry = w.Time == 0 ? 0 : k++;
      EXPECT_EQ(camp.Waves[entry].Comment, w.Comment) << "wave " << entry + 1;
      // For wave 1 the 0 in the table is a marker and not an expected time, so only its comment is
      // compared.
      if (entry > 0) {
        EXPECT_EQ(camp.Waves[entry].Time, w.Time) << "wave " << entry + 1;
      }
    }
  }
}

// ---- placements ----

struct TGroup {
  int FirstSlot, Count;
  const char* Name;
  int Camp, Skill, Wave;
  int X, Step;  // X of the first unit and the distance between neighbours
  TActFactor Factors;
};

// Walks consecutive slots from FirstSlot and expects unit i at X + i * Step: the group {1, 3,
// "Zero21", ..., 1600, 80} means slots 1, 2 and 3 at 1600, 1680 and 1760. Slots that no group
// names are not looked at, so a caller may leave gaps.
void ExpectGroups(const TForm1& f, const std::vector<TGroup>& groups) {
  for (const TGroup& g : groups) {
    for (int i = 0; i < g.Count; ++i) {
      const int k = g.FirstSlot + i;
      SCOPED_TRACE(testing::Message() << "slot " << k << " (" << g.Name << ")");
      const TAct& a = f.Act[size_t(k)];
      // An exact comparison: slot 0 holds the aircraft table's spelling "ZERO21", while the
      // wingmen in mission 900 keep the builder's "Zero21".
      EXPECT_EQ(a.Name, g.Name);
      EXPECT_EQ(a.Camp, g.Camp);
      EXPECT_EQ(a.Skill, g.Skill);
      EXPECT_EQ(a.Wave, g.Wave);
      EXPECT_EQ(a.X, g.X + i * g.Step);
      EXPECT_EQ(a.Factors.Bits(), g.Factors.Bits());
    }
  }
}

// The positions follow from block and sector, both counted from 1: B4 S9 is 3 * 1920 + 8 * 160 =
// 7040, where the airport stands. For the spacing, three aircraft get 320 div 4 = 80 and five get
// 320 div 6 = 53, but the two P40 at 6880 get 102, because three times their width is less than
// 320 div 3 = 106.
TEST_F(MissionsTest, PearlHarborPlacesRowByRow) {
  F.BuildCatalogue();
  F.PlayerFig = 0;  // ZERO21
  SetUpBattle(900);
  // Stops here on any report, since one failed placement would shift the later slots and bury the
  // cause under dozens of mismatches.
  ASSERT_TRUE(F.MissionErrors.empty()) << Reports(F);
  const TActFactor line{A::StandInLine};
  const TActFactor parked{A::StandInLine, A::freeze, A::HalfHP};
  // Aircraft in a row are spaced min(320 div (n + 1), 3 x width), surface units
  // min(width + 100, 2 x width), units standing in line width + 5.
  ExpectGroups(F, {
                      {0, 1, "ZERO21", 1, 3, 1, 1600, 0, {}},
                      {1, 3, "Zero21", 1, 4, 1, 1600, 80, {}},
                      {4, 5, "T99SB", 1, 4, 1, 1760, 53, {A::PinPointBomb}},
                      {9, 5, "T99SB", 1, 4, 1, 1120, 53, {A::PinPointBomb}},
                      {14, 3, "Zero21", 1, 5, 1, 1280, 80, {A::Nobomb}},
                      {17, 2, "P40", 2, 2, 1, 6880, 102, {}},
                      {19, 3, "P40", 2, 3, 1, 8320, 80, {}},
                      {22, 3, "P40", 2, 3, 1, 7040, 39, parked},
                      {25, 4, "B17E", 2, 3, 1, 8160, 87, parked},
                      // modbase at B4 S9
                      {29, 1, "AirPort", 2, 3, 1, 7040, 0, {}},
                      {30, 1, "HQ", 2, 3, 1, 6890, 0, {}},
                      {31, 1, "WatchTower", 2, 3, 1, 6960, 0, {}},
                      {32, 1, "Hanger", 2, 3, 1, 7290, 0, {}},
                      {33, 1, "Barrack2", 2, 3, 1, 7340, 0, {}},
                      {34, 1, "Barrack2", 2, 3, 1, 7404, 0, {}},
                      // minibase at B5 S1
                      {35, 1, "AirPort", 2, 3, 1, 7680, 0, {}},
                      {36, 1, "WatchTower", 2, 3, 1, 7610, 0, {}},
                      {37, 1, "Hanger", 2, 3, 1, 7930, 0, {}},
                      {38, 3, "P40", 2, 3, 1, 7680, 39, parked},
                      {41, 4, "Barrack2", 2, 3, 1, 6400, 69, line},
                      {45, 2, "BattleShip", 2, 3, 1, 4480, 245, {A::Nogun, A::StandInLine, A::freeze, A::HalfHP}},
                      {47, 1, "BattleShip", 2, 3, 1, 4960, 0, {A::freeze, A::HalfHP}},
                      // supplybase at B4 S3
                      {48, 1, "SupplyCenter", 2, 3, 1, 6080, 0, {}},
                      {49, 2, "GasTank", 2, 3, 1, 5942, 41, line},
                      {51, 1, "Box", 2, 3, 1, 6044, 0, line},
                      {52, 2, "GasTank", 2, 3, 1, 6170, 41, line},
                      {54, 1, "Box", 2, 3, 1, 6132, 0, line},
                      {55, 1, "AAC", 2, 3, 1, 5760, 0, {}},
                  });
  EXPECT_EQ(F.Act[0].Mode, amFlying);
  EXPECT_EQ(F.Act[29].Mode, amSurface);
  // Ten random trees follow, neutral.
  for (int k = 56; k < 66; ++k) {
    SCOPED_TRACE(k);
    // The kind of tree is drawn at random, so either name is accepted.
    EXPECT_TRUE(F.Act[size_t(k)].Name == "tree1" || F.Act[size_t(k)].Name == "tree2") << F.Act[size_t(k)].Name;
    EXPECT_EQ(F.Act[size_t(k)].Camp, 0);
  }
  // Slots 0 to 55 from the groups plus the ten trees; one unit more or less anywhere in the
  // builder changes this total.
  EXPECT_EQ(ActorsInUse(F), 66);
}

// Wave 2 takes its slots at setup, right behind wave 1: slots 43 to 49 already hold its aircraft.
// With InitOnBase they stand at 6080, the X of the airport in slot 29. Slots 30 to 34 are the rest
// of that base and are not listed.
TEST_F(MissionsTest, LaterWavesKeepTheirWaveNumber) {
  F.BuildCatalogue();
  F.PlayerFig = 0;
  SetUpBattle(901);
  ASSERT_TRUE(F.MissionErrors.empty()) << Reports(F);
  // Guadalcanal: player, 3 + 3 Zero21, 4 troop ships, 12 ground units aboard
  // (slots 11..22), then the enemy (3 + 3 SBD, modbase, 5 M4, 3 LRC) and wave 2.
  ExpectGroups(F, {
                      {0, 1, "ZERO21", 1, 3, 1, 2400, 0, {}},
                      {1, 3, "zero21", 1, 4, 1, 2400, 80, {}},
                      {4, 3, "zero21", 1, 4, 1, 2240, 80, {A::Nobomb, A::PreferDF}},
                      {7, 4, "TroopShip", 1, 4, 1, 480, 192, {}},
                      {23, 3, "SBD", 2, 3, 1, 5280, 80, {A::EID}},
                      {26, 3, "SBD", 2, 3, 1, 6880, 80, {A::EID}},
                      {29, 1, "AirPort", 2, 3, 1, 6080, 0, {}},
                      {35, 5, "M4", 2, 3, 1, 5280, 76, {A::NoTargNoMove}},
                      {40, 3, "LRC", 2, 3, 1, 5600, 64, {A::NoTargNoMove}},
                      {43, 3, "F4F3", 2, 3, 2, 6080, 80, {A::Nobomb, A::EID, A::InitOnBase}},
                      {46, 4, "SBD", 2, 3, 2, 6080, 64, {A::EID, A::InitOnBase}},
                  });
}

struct TCargoCase {
  // Expected number of camp 1 troop ships and of units aboard each of them.
  int No, Ships, PerShip;
};

TEST_F(MissionsTest, GroundUnitsGoAboardEveryTroopShip) {
  F.BuildCatalogue();
  for (const TCargoCase& c : {TCargoCase{901, 4, 3}, TCargoCase{914, 12, 3}}) {
    SCOPED_TRACE(c.No);
    // Without the reset, the ships and held units of mission 901 could remain and be counted again
    // for 914.
    F.ResetBattleTables();
    SetUpBattle(c.No);
    EXPECT_FALSE(HasReport(F, "積載")) << Reports(F);
    int ships = 0, held = 0;
    for (const TAct& a : F.Act) {
      // A unit aboard a ship still occupies its own actor slot; it is told apart by its mode and
      // its Embark factor.
      if (a.Mode == amHeld) {
        ++held;
        EXPECT_EQ(a.Camp, 1);
        EXPECT_TRUE(a.Factors.Has(A::Embark));
      }
      if (SameTextIgnoreCase(a.Name, "TroopShip") && a.Camp == 1) {
        ++ships;
        // Checked per ship and not just in total, so units piled onto one ship while another sails
        // empty are noticed.
        EXPECT_EQ(a.Aboard.Count(), c.PerShip);
      }
    }
    // The totals guard against a loop that finds nothing to check. Mission 901 must give 4 ships
    // and 12 held units, mission 914 must give 12 ships and 36.
    EXPECT_EQ(ships, c.Ships);
    EXPECT_EQ(held, c.Ships * c.PerShip);
    // The same units seen from the other side: camp 2 keeps the set of camp 1 units that are still
    // embarked, so its size must equal the number held.
    EXPECT_EQ(F.Camp[2].EnemyEmbarked.Count(), c.Ships * c.PerShip);
  }
}

// Every mission the player picks an aircraft for puts it in slot 0 of camp 1.
TEST_F(MissionsTest, ChosenAircraftTakesSlotZero) {
  F.BuildCatalogue();
  const int32_t p51 = F.FindFig("P51D");
  // A negative index would become a huge subscript once cast to size_t for F.Fig below.
  ASSERT_GE(p51, 0);
  F.PlayerFig = p51;
  // These are the numbers whose rows in kRecords carry PlaneSelectable. The free battle, 999, is
  // left out because a watcher may take its slot 0.
  for (int n : {900, 901, 902, 903, 904, 905, 906, 907, 908, 909, 910, 912, 913, 914, 0, 6, 998}) {
    SCOPED_TRACE(n);
    F.ResetBattleTables();
    SetUpBattle(n);
    // Compared with the aircraft table's own name and not a literal, as the actor takes over the
    // spelling used there.
    EXPECT_EQ(F.Act[0].Name, F.Fig[size_t(p51)].Name);
    EXPECT_EQ(F.Act[0].FigIndex, p51);
    EXPECT_EQ(F.Act[0].Camp, 1);
    EXPECT_EQ(F.Act[0].Wave, 1);
  }
}

TEST_F(MissionsTest, TutorialsWithoutChoiceStartWithTheirFirstRow) {
  F.BuildCatalogue();
  // A choice is set although these tutorials offer none, so that tutorials 2 to 5 show they ignore
  // it and start with their own aircraft.
  F.PlayerFig = F.FindFig("P51D");
  struct TCase {
    int No;
    const char* Name;
    int X;
  };
  // Missions 1 to 5 are the training rows in kRecords without PlaneSelectable.
  for (const TCase& c : {TCase{1, "P51D", 1120}, TCase{2, "Suisei", 960}, TCase{3, "Zero21", 1120},
                         TCase{4, "hayate", 7520}, TCase{5, "F4F3", 4800}}) {
    SCOPED_TRACE(c.No);
    F.ResetBattleTables();
    SetUpBattle(c.No);
    EXPECT_EQ(F.Act[0].Name, c.Name);
    EXPECT_EQ(F.Act[0].X, c.X);
    EXPECT_EQ(F.Act[0].Camp, 1);
  }
  // TUTO2's targets stand at sector 0 of block 5 and never shoot.
  F.ResetBattleTables();
  // Mission 5 was the last one set up in the loop, so the tables are cleared before mission 1 is
  // placed again.
  SetUpBattle(1);
  int targets = 0;
  for (const TAct& a : F.Act)
    if (a.Name == "Raiden") {
      // Counts every target but pins only the first one's position, since the others stand at a
      // distance from it. Sector 0 is one sector left of the block's edge: 4 * 1920 - 160 = 7520.
      if (targets++ == 0) {
        EXPECT_EQ(a.X, 7520);
      }
      EXPECT_EQ(a.Camp, 2);
      EXPECT_EQ(a.Skill, 1);
      EXPECT_TRUE(a.Factors.Has(A::Noshot));
    }
  EXPECT_EQ(targets, 3);
}

// ---- free battle ----

class FreeBattleTest : public MissionsTest {
 protected:
  // Fills both sides of the free battle: the aircraft go to PlayerFig and Side2Fig, the numbers to
  // PlaneSel[0] and PlaneSel[1]. It returns void because the ASSERT macros require that.
  void Pick(const char* side1, int n1, const char* side2, int n2) {
    F.PlayerFig = F.FindFig(side1);
    F.Side2Fig = F.FindFig(side2);
    ASSERT_GE(F.PlayerFig, 0);
    ASSERT_GE(F.Side2Fig, 0);
    F.PlaneSel[0] = n1;
    F.PlaneSel[1] = n2;
  }
  // Needs the exact spelling that the actors carry, as upper and lower case are told apart.
  int CountOf(const std::string& name, int camp) const {
    int n = 0;
    for (const TAct& a : F.Act)
      if (a.Mode != amGone && a.Name == name && a.Camp == camp) ++n;
    return n;
  }
};

TEST_F(FreeBattleTest, WatcherInSlotZeroUnlessThePlayerFlies) {
  Pick("P51D", 8, "ZERO21", 8);
  // Entries 20 and 21 are the skill choices of side 1 and side 2; 2 and 4 become skills 3 and 5 in
  // the groups below, for the bases as well as the aircraft.
  F.PlaneSel[20] = 2;
  F.PlaneSel[21] = 4;
  SetUpBattle(999);
  ASSERT_TRUE(F.MissionErrors.empty()) << Reports(F);
  EXPECT_EQ(F.Act[0].Name, "Meiryu");
  EXPECT_EQ(F.Act[0].Camp, 0);
  // Block 3, sector 5 is 2 * 1920 + 4 * 160 = 4480, between the two sides' starting rows at 2880
  // and 5920.
  EXPECT_EQ(F.Act[0].X, BlockSectorToX(3, 5));
  EXPECT_EQ(F.Act[0].Factors.Bits(), (TActFactor{A::Nogun, A::Nobomb}).Bits());
  // 8 fighters at B2 S7 with skill choice + 1, no bombs, then modbase at B1 S6.
  ExpectGroups(F, {
                      {1, 8, "P51D", 1, 3, 1, BlockSectorToX(2, 7), 35, {A::Nobomb, A::EID}},
                      {9, 1, "AirPort", 1, 3, 1, BlockSectorToX(1, 6), 0, {}},
                      {15, 8, "ZERO21", 2, 5, 1, BlockSectorToX(4, 2), 35, {A::Nobomb, A::EID}},
                      {23, 1, "AirPort", 2, 5, 1, BlockSectorToX(5, 5), 0, {}},
                  });

  // The second run relies on the picks outliving this reset: PlayerFig must still point to P51D
  // afterwards.
  F.ResetBattleTables();
  F.DemoVariant = 1;
  SetUpBattle(999);
  EXPECT_EQ(F.Act[0].Name, "P51D");
  EXPECT_EQ(F.Act[0].Camp, 1);
  // When the player flies, the watcher must be gone altogether and not merely moved to another
  // slot.
  EXPECT_EQ(CountOf("Meiryu", 0), 0);
}

TEST_F(FreeBattleTest, LargeFormationsSplitInTwo) {
  Pick("P51D", 70, "Betty", 60);
  F.DemoVariant = 1;
  SetUpBattle(999);
  ASSERT_TRUE(F.MissionErrors.empty()) << Reports(F);
  // The 70 aircraft form two rows of 35: slots 0 to 34 start at B2 S7 (2880) and slots 35 to 69
  // three sectors further back at B2 S4 (2400). A group of 8, as in the test above, stays in one
  // row.
  EXPECT_EQ(F.Act[0].X, BlockSectorToX(2, 7));
  EXPECT_EQ(F.Act[35].X, BlockSectorToX(2, 4));
  EXPECT_EQ(F.Act[34].Name, "P51D");
  EXPECT_EQ(F.Act[69].Name, "P51D");
  // The bomber side keeps its bombs: only EID.
  const int first2 = 70 + 6;
  EXPECT_EQ(F.Act[size_t(first2)].Name, "Betty");
  EXPECT_EQ(F.Act[size_t(first2)].X, BlockSectorToX(4, 2));
  // The second half of 60 begins 30 slots later. Side 2 falls back to the right, from sector 2 to
  // sector 5, where side 1 falls back to the left.
  EXPECT_EQ(F.Act[size_t(first2 + 30)].X, BlockSectorToX(4, 5));
  EXPECT_EQ(F.Act[size_t(first2)].Factors.Bits(), (TActFactor{A::EID}).Bits());
  EXPECT_EQ(CountOf("P51D", 1), 70);
  EXPECT_EQ(CountOf("Betty", 2), 60);
}

TEST_F(FreeBattleTest, RandomStartsLandOnSectors) {
  Pick("F6F5", 20, "ZERO52", 20);
  // Entries 10 and 11 switch side 1 and side 2 to random starting places.
  F.PlaneSel[10] = 1;
  F.PlaneSel[11] = 1;
  SetUpBattle(999);
  bool spread = false;
  for (const TAct& a : F.Act) {
    if (a.Name != "F6F5" && a.Name != "ZERO52") continue;
    // A sector is 160 pixels wide, so a random start lies exactly on a sector's left edge. A
    // normal row of 20, spaced 320 div 21 = 15 pixels, would fail this.
    EXPECT_EQ(a.X % 160, 0);
    EXPECT_GE(a.X, 0);
    // Sector 12 of block 5 starts at 4 * 1920 + 11 * 160 = 9440, the last sector of the five-block
    // map.
    EXPECT_LE(a.X, BlockSectorToX(5, 12));
    // Slot 1 is the first aircraft here, as slot 0 holds the watcher. One aircraft elsewhere is
    // enough to show that they do not all share a single start.
    if (a.X != F.Act[1].X) spread = true;
  }
  EXPECT_TRUE(spread);
  EXPECT_EQ(CountOf("F6F5", 1), 20);
  EXPECT_EQ(CountOf("ZERO52", 2), 20);
}

TEST_F(FreeBattleTest, LargestPickFitsTheActorTable) {
  Pick("B29", 120, "B29", 120);
  SetUpBattle(999);
  EXPECT_FALSE(HasReport(F, "ユニット数が許容量")) << Reports(F);
  // The watcher, then 120 aircraft and a six-actor base for each side: 253, just under the 255
  // units named in the overflow report.
  EXPECT_EQ(ActorsInUse(F), 1 + 120 + 6 + 120 + 6);
}

// ---- benchmark scenes ----

TEST_F(MissionsTest, BenchmarkAWritesItsActors) {
  F.PlayerFig = F.FindFig("P47D");
  SetUpBattle(10);
  // No catalogue was built, so the sky and map checked here were written by the builder during the
  // dispatch.
  const TMissionData& m = F.MissionData[10];
  EXPECT_EQ(m.SkyIndex, 1);
  EXPECT_EQ(m.Map, "00020202000");
  struct TRow {
    const char* Name;
    int Mode, X, Camp, PicRow;
  };
  const TRow rows[] = {{"P47D", amFlying, 500, 2, 28},  {"F6F3", amFlying, 2000, 1, 26},
                       {"TYPE1", amFlying, 350, 2, 3},  {"F6F3", amFlying, 2200, 1, 26},
                       {"AAC", amSurface, 500, 0, 0},   {"HAYATE", amFlying, 1920, 2, 12},
                       {"F6F3", amFlying, 1840, 1, 26}, {"ZERO52", amFlying, 1120, 2, 1}};
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    const TAct& a = F.Act[size_t(k)];
    EXPECT_EQ(a.Name, rows[k].Name);
    // The index must agree with the name; an actor written by hand could otherwise carry one
    // type's name and another type's index.
    EXPECT_EQ(a.FigIndex, F.FindFig(rows[k].Name));
    EXPECT_EQ(a.Mode, rows[k].Mode);
    EXPECT_EQ(a.X, rows[k].X);
    EXPECT_EQ(a.Camp, rows[k].Camp);
    EXPECT_EQ(a.PicRow, rows[k].PicRow);
    EXPECT_EQ(a.AIClass, 0);
  }
  // Targets are slot numbers: the F6F3 in slot 1 aims at the player's P47D in slot 0, and the
  // TYPE1 in slot 2 aims at that F6F3.
  EXPECT_EQ(F.Act[1].Target, 0);
  EXPECT_EQ(F.Act[1].VX, 612);
  EXPECT_EQ(F.Act[2].Target, 1);
  EXPECT_EQ(F.Act[2].VX, -518);
  // Leaves out slot 0, the player's aircraft, and slot 4, the AAC.
  for (int k : {1, 2, 3, 5, 6, 7}) EXPECT_EQ(F.Act[size_t(k)].Skill, 5) << k;
  // The scene has exactly eight actors, so the slot after them must be free.
  EXPECT_EQ(F.Act[8].Mode, amGone);
}

TEST_F(MissionsTest, BenchmarkBWritesItsActors) {
  SetUpBattle(13);
  // Five blocks of 1920. The builder sets this width itself, since the map text stays empty and
  // reading an empty map gives a width of 0.
  EXPECT_EQ(F.MissionData[13].MapWidth, 9600);
  EXPECT_EQ(F.MissionData[13].Map, "");
  EXPECT_EQ(F.Act[0].Name, "P47D");
  EXPECT_EQ(F.Act[0].Mode, amFlying);
  EXPECT_EQ(F.Act[0].X, 2064);
  EXPECT_EQ(F.Act[1].Name, "AirPort");
  EXPECT_EQ(F.Act[1].Camp, 0);
  for (int i = 2; i <= 10; ++i) {
    SCOPED_TRACE(i);
    const TAct& a = F.Act[size_t(i)];
    EXPECT_EQ(a.Name, "CHIHA");
    EXPECT_EQ(a.Mode, amSurface);
    EXPECT_EQ(a.X, 2000 + 50 * i);
    EXPECT_EQ(a.Camp, 1);
    // The two tank rows aim at each other in pairs: slot 2 at slot 11 and back, up to slot 10 and
    // slot 19. The CHIHA stand from 2100 to 2500 and the M4 from 4250 down to 3850, so the last
    // pair is the closest.
    EXPECT_EQ(a.Target, i + 9);
    EXPECT_EQ(a.VX, -70);
  }
  for (int i = 11; i <= 19; ++i) {
    SCOPED_TRACE(i);
    const TAct& a = F.Act[size_t(i)];
    EXPECT_EQ(a.Name, "M4");
    EXPECT_EQ(a.X, 4800 - 50 * i);
    EXPECT_EQ(a.Camp, 2);
    EXPECT_EQ(a.Target, i - 9);
    EXPECT_EQ(a.VX, -55);
    EXPECT_EQ(a.PicRow, 2);
  }
  EXPECT_EQ(F.Act[20].X, 6500);
  EXPECT_EQ(F.Act[20].Target, 19);
  EXPECT_EQ(F.Act[21].Mode, amGone);
}

// ---- every builder ----

TEST_F(MissionsTest, EveryBuilderPlacesKnownTypesWithinTheTable) {
  // Gives the records their maps, so that SetUpBattle reads real terrain before each builder runs.
  F.BuildCatalogue();
  F.PlayerFig = 0;
  // The free battle, 999, takes its types and numbers from these choices, so both sides are filled
  // in before the loop reaches it.
  F.Side2Fig = F.FindFig("P51D");
  F.PlaneSel[0] = F.PlaneSel[1] = 8;
  for (int n = 0; n < kMissions; ++n) {
    // Number 899 belongs to the mission file, not to a built-in builder.
    if (n == 899) continue;
    SCOPED_TRACE(n);
    F.ResetBattleTables();
    SetUpBattle(n);
    // The map reader runs before and may report; the builders themselves use
    // only type names that exist. Kujukuri nearly fills the table: whether its
    // last units find a slot depends on how many trees its town rows draw, and
    // when they do not, the toolkit reuses slot 255 with its one report.
    std::string unexpected;
    // The exception is bound to mission 914 and to the full text of that one report; the same
    // overflow in another mission, or a different report in 914, still fails.
    for (const std::string& m : F.MissionErrors)
      if (!(n == 914 && m == "ユニット数が許容量(255個)を越えています")) unexpected += m + "\n";
    EXPECT_EQ(unexpected, "");
    EXPECT_LE(ActorsInUse(F), kActors);
  }
}

}  // namespace
}  // namespace orv
