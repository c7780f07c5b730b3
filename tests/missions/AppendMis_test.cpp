// Mission files: keyword lists, the folder list, the header of a chosen file
// and the builder of mission 899 with its defaults, ranges and reports.
#include "missions/AppendMis.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "orvtool/Tool.h"
#include "platform/Text.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using A = TActFactorM;
using C = TcampFactorM;
using E = TCampEscFactorM;

// ---- keyword lists ----

TEST(KeywordListTest, EveryFactorKeywordSetsItsMember) {
  // The file's spelling and the member's name can differ in letter case, as in "NoBomb" for
  // Nobomb, "Lessfuel" for LessFuel and "NoShot" for Noshot. The table therefore holds both
  // instead of deriving one from the other.
  const std::pair<const char*, A> cases[] = {
      {"Embark", A::Embark},
      {"NoBomb", A::Nobomb},
      {"NoGun", A::Nogun},
      {"Lessfuel", A::LessFuel},
      {"HalfHP", A::HalfHP},
      {"InitOnBase", A::InitOnBase},
      {"StandInLine", A::StandInLine},
      {"Destination", A::Destination},
      {"GoDestined", A::GoDestined},
      {"freeze", A::freeze},
      {"target", A::Target},
      {"EID", A::EID},
      {"PreferDF", A::PreferDF},
      {"ICOnly", A::ICOnly},
      {"NoTargNoMove", A::NoTargNoMove},
      {"NoStrafe", A::NoStrafe},
      {"Escaper", A::Escaper},
      {"ZoneDefense", A::ZoneDefense},
      {"PinPointBomb", A::PinPointBomb},
      {"BombAbout", A::BombAbout},
      {"NoShot", A::Noshot},
  };
  for (auto [word, member] : cases) {
    std::string report;
    // Comparing with a set of exactly one member also catches a keyword that is found inside a
    // longer one and sets a second member.
    EXPECT_EQ(ReadFactorList("S", word, report), TActFactor{member}) << word;
    EXPECT_EQ(report, "") << word;
  }
}

TEST(KeywordListTest, EveryWinCondAndEscapeKeywordSetsItsMember) {
  // "Splash50per" is written here with a small p and as "Splash50Per" further down; both have to
  // set the same member.
  const std::pair<const char*, C> win[] = {
      {"NoEnemyFighter", C::NoEnemyFighter},
      {"NoEnemyBomber", C::NoEnemyBomber},
      {"NoEnemyFleet", C::NoEnemyFleet},
      {"NoEnemyTank", C::NoEnemyTank},
      {"NoEnemyHead", C::NoEnemyHead},
      {"NoEnemyEmbark", C::NoEnemyEmbark},
      {"SplashOne", C::SplashOne},
      {"Splash80Per", C::Splash80Per},
      {"Splash50per", C::Splash50Per},
      {"PassDestined", C::PassDestined},
      {"TargetEscape", C::TargetEscape},
      {"NoEnemyUnrelease", C::NoEnemyUnrelease},
      {"SplashAllTarget", C::SplashAllTarget},
      {"OrCheck", C::OrCheck},
  };
  for (auto [word, member] : win) {
    std::string report;
    EXPECT_EQ(ReadWinCondList("S", word, report), TcampFactor{member}) << word;
    EXPECT_EQ(report, "") << word;
  }
  const std::pair<const char*, E> esc[] = {
      {"NoL", E::NoL}, {"NoR", E::NoR}, {"Succeed", E::Succeed}, {"fail", E::fail}, {"HTF", E::HTF}};
  for (auto [word, member] : esc) {
    std::string report;
    EXPECT_EQ(ReadEscapeList("S", word, report), TCampEscFactor{member}) << word;
    EXPECT_EQ(report, "") << word;
  }
}

// A list passes when it has one recognised keyword more than it has commas. "NoGun,Typo" has one
// comma and one keyword where two are needed, so it is reported, but the keyword that was
// recognised stays in the result.
TEST(KeywordListTest, FactorListsAreReadAndCheckedByCommas) {
  struct TCase {
    const char* value;
    TActFactor set;
    // The first digit is the number of commas, the second the number of keywords recognised:
    // "NoGun,,StandInLine" gives 2 and 2, "NoGunfreeze" gives 0 and 2.
    const char* prefix;  // the counts before "セクション:[", "" for no report
  };
  const TCase cases[] = {
      {"[NoGun, StandInLine]", {A::Nogun, A::StandInLine}, ""},
      {"NoGun,StandInLine", {A::Nogun, A::StandInLine}, ""},
      {"nogun", {A::Nogun}, ""},
      {"StandInLine,", {A::StandInLine}, ""},  // the last character is not counted
      {"NoGun,,StandInLine", {A::Nogun, A::StandInLine}, "22"},
      {"NoGunfreeze", {A::Nogun, A::freeze}, "02"},
      {"NoGun,NoGun", {A::Nogun}, "11"},  // each keyword counts once
      {"NoGun,Typo", {A::Nogun}, "11"},
      {"Typo", {}, "00"},
      {"", {}, ""},  // an empty Factor is not checked
  };
  for (const TCase& c : cases) {
    std::string report;
    EXPECT_EQ(ReadFactorList("UnitSet1", c.value, report), c.set) << c.value;
    if (*c.prefix == 0) {
      EXPECT_EQ(report, "") << c.value;
    } else {
      // The end of the expected text comes from FactorListText, whose own format is pinned in
      // MemberListsUseTheSetTypesNamesInOrder. A change to that format shows up there first.
      EXPECT_EQ(report, std::string(c.prefix) +
                            "セクション:[UnitSet1]のFactorに、スペルミスまたは余分な記述があります\r" +
                            "ファイルの記述内容:" + c.value + "\r\r識別できたファクター:" + FactorListText(c.set))
          << c.value;
    }
  }
}

TEST(KeywordListTest, ReportsQuoteTheValueAndTheRecognisedMembers) {
  std::string report;
  // Empty brackets hold no comma and no keyword, so 0 recognised is not the required 1. Escape and
  // WinCond reports start directly with the section, without the two digits a Factor report has in
  // front.
  EXPECT_EQ(ReadEscapeList("Camp1", "[]", report), TCampEscFactor{});
  EXPECT_EQ(report,
            "セクション:[Camp1]のEscapeファクターに、スペルミスまたは余分な記述があります\r"
            "ファイルの記述内容:[]\r\r識別できたファクター:]");

  // "SplashOn" is one letter short of SplashOne and is not matched. One comma against one keyword
  // then makes the report, which quotes the value with its space and letter case unchanged.
  EXPECT_EQ(ReadWinCondList("Camp2", "NoEnemyFighter, SplashOn", report), TcampFactor{C::NoEnemyFighter});
  EXPECT_EQ(report,
            "セクション:[Camp2]のWinCondファクターに、スペルミスまたは余分な記述があります\r"
            "ファイルの記述内容:NoEnemyFighter, SplashOn\r\r識別できたファクター:[NoEnemyFighter]");

  // Unlike Factor, an empty WinCond or Escape is checked.
  ReadWinCondList("Camp1", "", report);
  EXPECT_NE(report, "");
  // The string still holds the report of the read before. That it is empty afterwards shows that a
  // reader clears an old report when the value is in order, so callers can reuse one string.
  EXPECT_EQ(ReadWinCondList("Camp1", "Splash50Per", report), TcampFactor{C::Splash50Per});
  EXPECT_EQ(report, "");
  EXPECT_EQ(ReadEscapeList("Camp1", "[NoL,NoR]", report), (TCampEscFactor{E::NoL, E::NoR}));
  EXPECT_EQ(report, "");
}

TEST(KeywordListTest, MemberListsUseTheSetTypesNamesInOrder) {
  // An empty set gives just the closing bracket. The reports above and the mission reports further
  // down end in that lone "]", so the two must change together.
  EXPECT_EQ(FactorListText({}), "]");
  // The order follows the set type and not the order in which the members were given: StandInLine
  // is passed first and printed second.
  EXPECT_EQ(FactorListText({A::StandInLine, A::Nogun}), "[Nogun, StandInLine]");
  EXPECT_EQ(CampFactorListText({C::Splash50Per, C::NoEnemyFighter}), "[NoEnemyFighter, Splash50Per]");
  EXPECT_EQ(CampEscFactorListText({E::HTF}), "[HTF]");
}

// ---- files ----

constexpr const char* kHeader =
    "[Mission]\r\nName=Test\r\nMap=陸陸陸陸陸陸\r\n"
    "[Camp1]\r\nWinCond=NoEnemyFighter\r\nEscape=Succeed\r\n"
    "[Camp2]\r\nWinCond=NoEnemyFighter\r\nEscape=Succeed\r\n"
    "[PlayerUnit]\r\nBlock=2\r\n";

// Each test works in a temporary folder of its own. Select writes a file, scans the folder and
// picks the file, which reads its header; Build then runs the mission builder on it. Neither of
// them empties the battle tables, so a test that builds repeatedly and looks at slots calls
// ResetBattleTables in between.
class AppendFileTest : public ::testing::Test {
 protected:
  // Paths are made by plain concatenation, so this string has to end with a separator for Append
  // to lie inside the folder.
  std::string Dir = test::MakeTempDir();
  std::unique_ptr<test::TTestGame> G;
  // Borrowed from G, and so valid only between SetUp and the reset in TearDown.
  TForm1* F = nullptr;

  void SetUp() override {
    fs::create_directories(Dir + "Append");
    G = std::make_unique<test::TTestGame>(Dir);
    F = &G->F;
  }
  void TearDown() override {
    // The game is destroyed before its folder is deleted, so no object that works with these files
    // outlives them.
    G.reset();
    // With an error code remove_all does not throw when something cannot be deleted, so cleaning
    // up does not fail a test that has passed.
    std::error_code ec;
    fs::remove_all(Dir, ec);
  }

  void Write(const std::string& name, const std::string& bytes) { test::WriteFile(Dir + "Append/" + name, bytes); }

  // Lists the folder and picks the file, as the menu does.
  void Select(const std::string& text, const std::string& name = "m.apm") {
    // Files from earlier calls stay in the folder and keep their rows. After "a.apm", a file
    // "b.apm" lands in row 2, while reusing the default name overwrites the file and keeps its
    // row.
    Write(name, text);
    F->ScanAppendFolder();
    // Files are listed from row 1 on; row 0 holds none, so the search starts after it.
    for (int row = 1; row < kAppendRows; ++row)
      if (F->AppendList[size_t(row)].FileName == name) {
        F->SelectAppendFile(row);
        return;
      }
    // This does not stop the test, so the checks after it run on whatever was selected before.
    // Look at this failure first when several appear together.
    ADD_FAILURE() << name << " was not listed";
  }

  // The mission part of battle setup without the sky: map, then the builder.
  void Build() {
    F->MissionNo = 899;
    // The state matters to the placement code: unknown unit names are reported, and embarked units
    // are placed, during battle setup but not in the title state.
    F->GameState = gsBattleSetup;
    // The map text comes from the entry that selecting the file has filled, so Select has to run
    // before Build.
    F->ReadMap(F->MissionData[899]);
    F->BuildTerrainRuns();
    // Reports made while selecting the file or reading the map are dropped here. What a test finds
    // afterwards comes from the builder alone, and a test that wants the earlier reports has to
    // copy them before Build.
    F->MissionErrors.clear();
    F->DispatchMission();
  }

  void SelectAndBuild(const std::string& text) {
    Select(text);
    Build();
  }

  int Placed() const {
    // Whatever is not amGone counts, including the player in slot 0 and units held aboard a ship.
    // Expected totals are therefore one higher than the units of the sets.
    int n = 0;
    for (const TAct& a : F->Act) n += a.Mode != amGone;
    return n;
  }

  // What orvtool check makes of the mission file apm, on a game of its own.
  nlohmann::json ToolDump(const std::string& apm) const {
    tool::TToolGame t(Dir);
    t.F.ProgramDir = Dir;
    // Set before Randomize is called, so that call already finds the flag.
    t.F.SeedFixed = true;
    t.F.Randomize();
    t.F.InitGameTables();
    tool::TDumpOptions o;
    o.Apm = apm;
    // A failed dump is recognised by an "error" key in the result, which callers check before they
    // read other keys.
    return tool::DumpMission(t, o);
  }
};

TEST_F(AppendFileTest, TheSmallestFileLoadsWithTheTwoEscapeReports) {
  SelectAndBuild(
      "[Mission]\r\nName=Edge\r\n[Camp1]\r\nWinCond=NoEnemyFighter\r\n[Camp2]\r\nWinCond=NoEnemyFighter\r\n"
      "[PlayerUnit]\r\nBlock=2\r\n");
  const std::string tail =
      "]のEscapeファクターに、スペルミスまたは余分な記述があります\rファイルの記述内容:[]\r\r識別できたファクター:]";
  // Both camps lack Escape. The absent key is quoted as "[]", which holds no keyword and so is
  // reported once for each camp, in camp order. WinCond is given and adds nothing.
  EXPECT_EQ(F->MissionErrors, (std::vector<std::string>{"セクション:[Camp1" + tail, "セクション:[Camp2" + tail}));
  EXPECT_EQ(F->MissionData[899].Map, "陸陸陸");
  EXPECT_EQ(F->Act[0].Name, "Zero21");
  // Block is 2 and Sector is absent, so its default 5 applies. This is the place the later tests
  // write as BlockSectorToX(2, 5).
  EXPECT_EQ(F->Act[0].X, 2560);
  EXPECT_EQ(F->Act[0].Camp, 1);
  EXPECT_EQ(Placed(), 1);
}

TEST_F(AppendFileTest, HeaderKeysHaveTheirDefaultsAndRanges) {
  struct TCase {
    const char* keys;
    int rank, reward, sky, type;
    int16_t flags;
    const char* dfPlane;
    const char* map;
  };
  // A value outside its range gives the default, not the nearest limit: Rank=10 and Rank=-1 both
  // become 9, and Sky=4 becomes 0 although 3 is accepted. Both "$" and "0x" introduce hexadecimal
  // digits, so reward=$10 is 16.
  const TCase cases[] = {
      {"", 9, 1000, 0, 0, 0, "Zero21", "陸陸陸"},
      {"Rank=3\r\nreward=2500\r\nSky=2\r\ntype=1\r\nPlaneSelectable=1\r\nDfPlane=P40\r\nMap=海陸海\r\n", 3, 2500, 2, 1,
       PlaneSelectable, "P40", "海陸海"},
      {"Rank=10\r\nSky=4\r\nPlaneSelectable=2\r\n", 9, 1000, 0, 0, 0, "Zero21", "陸陸陸"},
      {"Rank=-1\r\nSky=-1\r\nreward=$10\r\ntype=3\r\n", 9, 16, 0, 3, 0, "Zero21", "陸陸陸"},
      {"Rank=0x7\r\nreward=abc\r\nSky=3\r\n", 7, 1000, 3, 0, 0, "Zero21", "陸陸陸"},
      {"RANK=4\r\nREWARD=5\r\nmap=陸港海\r\n", 4, 5, 0, 0, 0, "Zero21", "陸港海"},  // key names ignore case
  };
  for (const TCase& c : cases) {
    // An out-of-range type leaves the old value in the entry, so without this reset a row could
    // inherit what an earlier row had set.
    F->MissionData[899] = TMissionData{};
    // The header is read when the file is picked, so no Build is needed here. Each row's keys end
    // with a line break, which lets the two common keys follow directly.
    Select(std::string("[Mission]\r\n") + c.keys + "Capt_Win=勝つ\r\nAuthor=誰か\r\n");
    const TMissionData& m = F->MissionData[899];
    EXPECT_EQ(m.Rank, c.rank) << c.keys;
    EXPECT_EQ(m.Reward, c.reward) << c.keys;
    EXPECT_EQ(m.SkyIndex, c.sky) << c.keys;
    EXPECT_EQ(m.MissionType, c.type) << c.keys;
    EXPECT_EQ(m.MissionFlags, c.flags) << c.keys;
    EXPECT_EQ(m.DfPlane, c.dfPlane) << c.keys;
    EXPECT_EQ(m.Map, c.map) << c.keys;
    EXPECT_EQ(m.CaptWin, "勝つ");
    EXPECT_EQ(m.CaptLose, "");
    EXPECT_EQ(m.Author, "誰か");
  }
}

TEST_F(AppendFileTest, SelectingFillsTheChosenEntry) {
  Select("[Mission]\r\nMessage=本文\r\n", "a.apm");
  EXPECT_EQ(F->AppendList[1].Name, "*無題*");
  EXPECT_EQ(F->MissionData[899].Title, "*無題*");
  // The comment is stored with a "#" in front of the text, and the substitute for an absent
  // Message gets one as well.
  EXPECT_EQ(F->SelectedAppend.Comment, "#本文");
  EXPECT_EQ(F->SelectedAppend.Index, 1);
  EXPECT_EQ(F->SelectedAppend.Exists, 1);
  // The chosen entry carries the full path, whereas the rows of AppendList hold the bare file
  // name, which is what Select compares.
  EXPECT_EQ(F->SelectedAppend.FileName, Dir + "Append/a.apm");

  Select("[Mission]\r\nName=Two\r\n", "b.apm");
  EXPECT_EQ(F->SelectedAppend.Comment, "#*No Comment*");
  EXPECT_EQ(F->SelectedAppend.Index, 2);
  EXPECT_EQ(F->MissionData[899].Title, "Two");
}

TEST_F(AppendFileTest, ATypeOutsideTheFourKeepsThePreviousOne) {
  Select("[Mission]\r\ntype=2\r\n", "a.apm");
  // The entry is not cleared between the two files. Type 5 is refused without writing anything, so
  // the 2 read from the first file remains.
  Select("[Mission]\r\ntype=5\r\n", "b.apm");
  EXPECT_EQ(F->MissionData[899].MissionType, 2);
}

TEST_F(AppendFileTest, TheListTakesNinetyNineFiles) {
  for (int i = 0; i < 120; ++i) {
    char name[24];
    // The zero padding makes name order equal number order, so row r has to show file r - 1 and
    // the files from m099 on find no row.
    std::snprintf(name, sizeof name, "m%03d.apm", i);
    Write(name, "[Mission]\r\nName=" + std::to_string(i) + "\r\n");
  }
  // The first scan fills its 99 rows with mission files. It is the second scan, with two mission
  // files left, that shows this file is skipped: row 3 stays empty.
  Write("notes.txt", "[Mission]\r\nName=not a mission\r\n");
  F->ScanAppendFolder();
  for (int row = 1; row <= 99; ++row) {
    const TAppend& a = F->AppendList[size_t(row)];
    EXPECT_EQ(a.Exists, 1) << row;
    EXPECT_EQ(a.Index, row);
    EXPECT_EQ(a.Name, std::to_string(row - 1));
  }
  EXPECT_EQ(F->AppendList[99].FileName, "m098.apm");

  // A later scan of a smaller folder empties the rows it no longer fills.
  for (int i = 1; i < 120; ++i) {
    char name[24];
    std::snprintf(name, sizeof name, "m%03d.apm", i);
    fs::remove(Dir + "Append/" + name);
  }
  Write("UPPER.APM", "[Mission]\r\nName=Loud\r\n");
  F->ScanAppendFolder();
  // A capital extension is accepted too. The capital U sorts before the small m, so the names are
  // ordered by character value and not alphabetically without regard to case.
  EXPECT_EQ(F->AppendList[1].FileName, "UPPER.APM");
  EXPECT_EQ(F->AppendList[2].FileName, "m000.apm");
  for (int row = 3; row <= 99; ++row) {
    EXPECT_EQ(F->AppendList[size_t(row)].Exists, 0) << row;
    EXPECT_EQ(F->AppendList[size_t(row)].Name, "<No File>") << row;
  }
}

TEST_F(AppendFileTest, ShiftJisUtf8AndMarkedUtf8FilesReadTheSame) {
  const std::string body = "[Mission]\r\nName=真珠湾\r\nMap=海陸海\r\nMessage=説明\r\n[Camp1]\r\nName=味方\r\n";
  // The same text as code page 932, as plain UTF-8 and as UTF-8 behind its three-byte mark. If the
  // mark were kept as text, it would stand in front of [Mission] and spoil the first section name.
  const std::string files[] = {Utf8ToCp932(body), body, "\xEF\xBB\xBF" + body};
  for (const std::string& bytes : files) {
    Select(bytes);
    EXPECT_EQ(F->AppendList[1].Name, "真珠湾");
    EXPECT_EQ(F->MissionData[899].Map, "海陸海");
    EXPECT_EQ(F->SelectedAppend.Comment, "#説明");
    // The camp name comes from the builder's reading of the file and not from the header, so the
    // encoding has to be recognised on both paths.
    Build();
    EXPECT_EQ(F->Camp[1].Name, "味方");
  }
}

TEST_F(AppendFileTest, MissingSectionsAreReportedInOrderAndTheFileStillLoads) {
  // [PlayerUnit] has no key, so it counts as missing; [Camp2] is absent and
  // reads its defaults.
  SelectAndBuild("[Mission]\r\nName=X\r\n[Camp1]\r\nWinCond=NoEnemyFighter\r\nEscape=Succeed\r\n[PlayerUnit]\r\n");
  const std::string missing = "]が見当たりません。F5キーでメニューに戻り、後でミッションファイルを確認してください。";
  // The order is part of the check: absent sections come first, then the camp's Escape, its
  // WinCond and last the lack of a win condition. [Camp1] is complete and adds nothing.
  EXPECT_EQ(
      F->MissionErrors,
      (std::vector<std::string>{
          "必須セクション[Camp2" + missing,
          "必須セクション[PlayerUnit" + missing,
          "セクション:[Camp2]のEscapeファクターに、スペルミスまたは余分な記述があります\rファイルの記述内容:[]\r\r"
          "識別できたファクター:]",
          "セクション:[Camp2]のWinCondファクターに、スペルミスまたは余分な記述があります\rファイルの記述内容:[]\r\r"
          "識別できたファクター:]",
          "[Camp2]の勝利条件が設定されていません",
      }));
  EXPECT_EQ(F->Act[0].Name, "Zero21");
  EXPECT_EQ(F->Camp[2].Name, "敵軍");
}

TEST_F(AppendFileTest, UnitSetKeysHaveTheirDefaultsAndRanges) {
  struct TCase {
    const char* keys;
    int camp, skill, wave, x, count;
  };
  const int x25 = BlockSectorToX(2, 5);
  // A refused value gives that key's default and leaves the other keys alone. For wave the limit
  // is one more than the camp's own number of waves: with two waves 3 is taken and 4 becomes 1,
  // with one wave 2 is taken and 3 becomes 1.
  const TCase cases[] = {
      {"", 1, 3, 1, x25, 1},
      {"Num=51\r\n", 1, 3, 1, x25, 51},
      {"Num=52\r\n", 1, 3, 1, x25, 1},
      {"Num=0\r\n", 1, 3, 1, x25, 1},
      {"Block=8\r\n", 1, 3, 1, BlockSectorToX(8, 5), 1},  // six letters: 0..8
      {"Block=9\r\n", 1, 3, 1, x25, 1},
      {"Block=0\r\n", 1, 3, 1, BlockSectorToX(0, 5), 1},
      {"Block=-1\r\n", 1, 3, 1, x25, 1},
      {"Block=$3\r\nSector=1\r\n", 1, 3, 1, BlockSectorToX(3, 1), 1},
      {"Block=three\r\n", 1, 3, 1, x25, 1},
      {"Sector=13\r\n", 1, 3, 1, BlockSectorToX(2, 13), 1},
      {"Sector=14\r\n", 1, 3, 1, x25, 1},
      {"Sector=0\r\n", 1, 3, 1, x25, 1},
      {"level=6\r\n", 1, 6, 1, x25, 1},
      {"level=7\r\n", 1, 3, 1, x25, 1},
      {"level=0\r\n", 1, 3, 1, x25, 1},
      {"Camp=2\r\n", 2, 3, 1, x25, 1},
      {"Camp=0\r\n", 0, 3, 1, x25, 1},
      {"Camp=3\r\n", 3, 3, 1, x25, 1},
      {"Camp=4\r\n", 1, 3, 1, x25, 1},
      {"Camp=-1\r\n", 1, 3, 1, x25, 1},
      {"wave=2\r\n", 1, 3, 2, x25, 1},
      {"wave=3\r\n", 1, 3, 3, x25, 1},  // camp 1 has two waves: up to 3 is taken
      {"wave=4\r\n", 1, 3, 1, x25, 1},
      {"wave=0\r\n", 1, 3, 1, x25, 1},
      {"Camp=2\r\nwave=2\r\n", 2, 3, 2, x25, 1},  // camp 2 has one wave
      {"Camp=2\r\nwave=3\r\n", 2, 3, 1, x25, 1},
  };
  // Wave2_time gives camp 1 its second wave, on which the wave rows above depend. The map has six
  // letters because the upper limit of Block depends on the map's length.
  const std::string header =
      "[Mission]\r\nMap=陸陸陸陸陸陸\r\n[Camp1]\r\nWinCond=NoEnemyFighter\r\nEscape=Succeed\r\nWave2_time=10\r\n"
      "[Camp2]\r\nWinCond=NoEnemyFighter\r\nEscape=Succeed\r\n[PlayerUnit]\r\nBlock=1\r\n";
  for (const TCase& c : cases) {
    // Without this the units of earlier rows would keep their slots, and neither slot 1 nor the
    // total would belong to this row.
    F->ResetBattleTables();
    SelectAndBuild(header + "[UnitSet1]\r\nUnitName=P40\r\n" + c.keys);
    // The player takes slot 0, so the first unit of the first set is in slot 1.
    const TAct& a = F->Act[1];
    EXPECT_EQ(a.Name, "P40") << c.keys;
    EXPECT_EQ(a.Camp, c.camp) << c.keys;
    EXPECT_EQ(a.Skill, c.skill) << c.keys;
    EXPECT_EQ(a.Wave, c.wave) << c.keys;
    EXPECT_EQ(a.X, c.x) << c.keys;
    EXPECT_EQ(Placed(), 1 + c.count) << c.keys;
  }
}

TEST_F(AppendFileTest, UnitSetsInheritThePreviousContextAndSkipGaps) {
  // [UnitSet2] is left out on purpose. The sets after the gap are still read, and their units take
  // the next slots without leaving one free: set 3 goes to slot 2 and set 4 to slot 3.
  SelectAndBuild(std::string(kHeader) +
                 "[UnitSet1]\r\nCamp=2\r\nlevel=5\r\nUnitName=P40\r\n"
                 "[UnitSet3]\r\nUnitName=F6F3\r\n"
                 "[UnitSet4]\r\nCamp=1\r\n");
  EXPECT_EQ(F->Act[2].Name, "F6F3");
  EXPECT_EQ(F->Act[2].Camp, 2);
  EXPECT_EQ(F->Act[2].Skill, 5);
  // Camp and level carry over from set to set, but the unit name does not: set 4 gets the default
  // type and not the F6F3 of the set before it.
  EXPECT_EQ(F->Act[3].Name, "Zero21");  // UnitName's default
  EXPECT_EQ(F->Act[3].Camp, 1);
  EXPECT_EQ(F->Act[3].Skill, 5);
  EXPECT_TRUE(F->MissionErrors.empty());
}

TEST_F(AppendFileTest, ThePlayerComesFirstWithItsType) {
  struct TCase {
    const char* mission;
    const char* player;
    const char* chosen;
    const char* name;
    int x;
  };
  // The three rows give the order of choice: where the mission lets the player select, the chosen
  // plane replaces UnitName; otherwise UnitName counts, and DfPlane fills in when it is absent.
  // Block 9 and Sector 14 are out of range and give 2 and 5.
  const TCase cases[] = {
      {"", "UnitName=P40\r\nBlock=3\r\nSector=1\r\n", "", "P40", BlockSectorToX(3, 1)},
      {"DfPlane=Hien\r\n", "Block=9\r\nSector=14\r\n", "", "Hien", BlockSectorToX(2, 5)},  // three letters
      {"PlaneSelectable=1\r\n", "UnitName=P40\r\n", "SPIT1", "SPIT1", BlockSectorToX(2, 5)},
  };
  for (const TCase& c : cases) {
    F->ResetBattleTables();
    // Set after the reset and before the build, because the builder reads the chosen plane when it
    // places the player.
    if (*c.chosen) F->PlayerFig = F->FindFig(c.chosen);
    SelectAndBuild(std::string("[Mission]\r\n") + c.mission +
                   "[Camp1]\r\nWinCond=NoEnemyFighter\r\nEscape=Succeed\r\n[Camp2]\r\nWinCond=NoEnemyFighter\r\n"
                   "Escape=Succeed\r\n[PlayerUnit]\r\nFactor=HalfHP\r\n" +
                   c.player + "[UnitSet1]\r\nCamp=2\r\nUnitName=P40\r\n");
    EXPECT_EQ(F->Act[0].Name, c.name) << c.mission;
    EXPECT_EQ(F->Act[0].X, c.x) << c.mission;
    EXPECT_EQ(F->Act[0].Camp, 1);
    EXPECT_EQ(F->Act[0].Factors, TActFactor{A::HalfHP});
    // The set's unit stands in slot 1, which shows that the player was placed before it.
    EXPECT_EQ(F->Act[1].Camp, 2);
  }
}

TEST_F(AppendFileTest, WavesAreReadCheckedAndCutToTheUnitsThatUseThem) {
  // Wave 3 without wave 2, and no unit of wave 3.
  SelectAndBuild(
      "[Mission]\r\nName=W\r\n[Camp1]\r\nWinCond=NoEnemyFighter\r\nEscape=Succeed\r\nWave1_comment=go\r\nWave3_time="
      "30\r\n"
      "Wave3_comment=late\r\n[Camp2]\r\nWinCond=NoEnemyFighter\r\nEscape=Succeed\r\n[PlayerUnit]\r\nBlock=2\r\n");
  EXPECT_EQ(F->MissionErrors,
            (std::vector<std::string>{"[CAMP1]のwave設定は3ですが、ユニットが第1派までしか設定されていません"}));
  // The highest wave key sets the number to 3, and it is then cut to the last wave that has a
  // unit. Here that is wave 1, the player's own.
  EXPECT_EQ(F->Camp[1].WaveCount, 1);
  EXPECT_EQ(F->Camp[1].Waves[0].Comment, "go");
  // Waves counts from zero, so [2] is wave 3. The cut lowers WaveCount only; what was read for the
  // later waves stays.
  EXPECT_EQ(F->Camp[1].Waves[2].Time, 30);
  EXPECT_EQ(F->Camp[1].Waves[2].Comment, "late");

  // A wave launched before the one ahead of it takes that one's time.
  F->ResetBattleTables();
  SelectAndBuild(
      "[Mission]\r\nName=W\r\n[Camp1]\r\nWinCond=NoEnemyFighter\r\nEscape=Succeed\r\n[Camp2]\r\nWinCond="
      "NoEnemyFighter\r\n"
      "Escape=Succeed\r\nWave2_time=50\r\nWave3_time=20\r\n[PlayerUnit]\r\nBlock=2\r\n"
      "[UnitSet1]\r\nCamp=2\r\nwave=2\r\n[UnitSet2]\r\nwave=3\r\n");
  EXPECT_EQ(F->MissionErrors, (std::vector<std::string>{"[Camp2]の第3派発進タイミングが第2派より前です"}));
  EXPECT_EQ(F->Camp[2].WaveCount, 3);
  EXPECT_EQ(F->Camp[2].Waves[1].Time, 50);
  // Wave 3 asks for time 20 while wave 2 leaves at 50, so it is raised to 50. Times therefore do
  // not fall from one wave to the next here.
  EXPECT_EQ(F->Camp[2].Waves[2].Time, 50);
  EXPECT_EQ(F->Act[2].Wave, 3);
}

TEST_F(AppendFileTest, WinConditionsAreRequired) {
  SelectAndBuild(
      "[Mission]\r\nName=W\r\n[Camp1]\r\nWinCond=Nothing\r\nEscape=Succeed\r\n[Camp2]\r\nWinCond=splash50per\r\nEscape="
      "fail\r\n"
      "[PlayerUnit]\r\nBlock=2\r\n");
  // Stops the test when the number differs, since the next line indexes the second report. The
  // first one is about the unknown word "Nothing".
  ASSERT_EQ(F->MissionErrors.size(), 2u);
  EXPECT_EQ(F->MissionErrors[1], "[Camp1]の勝利条件が設定されていません");
  EXPECT_TRUE(F->Camp[1].Factors.Empty());
  EXPECT_EQ(F->Camp[2].Factors, TcampFactor{C::Splash50Per});
  EXPECT_EQ(F->Camp[2].EscFactors, TCampEscFactor{E::fail});
}

TEST_F(AppendFileTest, SetNamesPlaceTheirSetsAndUnknownOnesAreReported) {
  SelectAndBuild(std::string(kHeader) +
                 "[UnitSet1]\r\nCamp=2\r\nSetName=MiniBase\r\nBlock=4\r\nSector=1\r\n"
                 "[UnitSet2]\r\nSetName=Castle\r\nUnitName=P40\r\nNum=2\r\n"
                 "[UnitSet3]\r\nSetName=\r\nUnitName=F6F3\r\n");
  // Set 1 alone gives a place, and this is where its base has to stand.
  const int x = BlockSectorToX(4, 1);
  EXPECT_EQ(F->Act[1].Name, "AirPort");
  EXPECT_EQ(F->Act[1].X, x);
  EXPECT_EQ(F->Act[2].Name, "WatchTower");
  EXPECT_EQ(F->Act[2].X, x - 70);
  EXPECT_EQ(F->Act[3].Name, "Hanger");
  EXPECT_EQ(F->Act[3].Camp, 2);
  // An unknown set name does not cancel the section: its UnitName and Num still place two P40s
  // behind the three units of the base.
  EXPECT_EQ(F->Act[4].Name, "P40");
  EXPECT_EQ(F->Act[5].Name, "P40");
  // An empty SetName counts as none, so it places the unit and adds no report.
  EXPECT_EQ(F->Act[6].Name, "F6F3");
  // The name is quoted in small letters although the file says "Castle". It is lowered before the
  // comparison, which is also why "MiniBase" is found.
  EXPECT_EQ(F->MissionErrors, (std::vector<std::string>{"セット名認識エラー:castle\rスペルを確認してください。"}));
}

TEST_F(AppendFileTest, EmbarkedUnitsGoAboardTheCampsTransports) {
  SelectAndBuild(
      "[Mission]\r\nMap=海海海\r\n[Camp1]\r\nWinCond=NoEnemyFighter\r\nEscape=Succeed\r\n[Camp2]\r\n"
      "WinCond=NoEnemyFighter\r\nEscape=Succeed\r\n[PlayerUnit]\r\nBlock=2\r\n"
      "[UnitSet1]\r\nUnitName=TroopShip\r\n[UnitSet2]\r\nUnitName=CHIHA\r\nNum=2\r\nFactor=Embark\r\n");
  EXPECT_EQ(F->Act[1].Name, "TroopShip");
  for (int k : {2, 3}) {
    EXPECT_EQ(F->Act[size_t(k)].Name, "CHIHA");
    // Units aboard keep slots of their own but are held and not deployed; the ship refers to them
    // by slot number in Aboard.
    EXPECT_EQ(F->Act[size_t(k)].Mode, amHeld);
    EXPECT_TRUE(F->Act[1].Aboard.Has(k));
  }
  EXPECT_TRUE(F->MissionErrors.empty());
}

TEST_F(AppendFileTest, BattleSetupNamesTheCampsAgain) {
  Select(std::string(kHeader) + "[Camp1]\r\nName=Alpha\r\n");
  Build();
  // The first [Camp1] counts; a second one is not read.
  EXPECT_EQ(F->Camp[1].Name, "友軍");
  Select(
      "[Mission]\r\nName=W\r\n[Camp1]\r\nName=Alpha\r\nWinCond=NoEnemyFighter\r\n[Camp2]\r\nName=Beta\r\n[PlayerUnit]"
      "\r\nBlock=1\r\n");
  Build();
  EXPECT_EQ(F->Camp[1].Name, "Alpha");
  EXPECT_EQ(F->Camp[2].Name, "Beta");
  F->PlaneSel[30] = 899;
  // Names taken from a file do not survive this call: both camps are back at their defaults
  // afterwards, although the file that named them is still selected.
  F->PrepareBattle();
  EXPECT_EQ(F->Camp[1].Name, "友軍");
  EXPECT_EQ(F->Camp[2].Name, "敵軍");
}

TEST_F(AppendFileTest, AFileThatIsGoneStillGivesAMission) {
  Select(kHeader);
  // The header was read while the file existed and stays in the entry. The builder opens the file
  // again, and that is the read which fails here.
  fs::remove(Dir + "Append/m.apm");
  Build();
  // The file that is gone is said once (not as four missing sections), then each camp's three reports.
  ASSERT_EQ(F->MissionErrors.size(), 1u + 6u);
  EXPECT_EQ(F->MissionErrors[0], Dir + "Append/m.apm を読み込めません（ファイルがありません）");
  EXPECT_EQ(F->Act[0].Name, "Zero21");
}

// A number beyond 32 bits was taken silently as the default; it is said now
// (the default is still used). Text that is no number stays silent, as the
// framework's reader always had it.
TEST_F(AppendFileTest, IntegersBeyondThirtyTwoBitsAreReported) {
  struct TCase {
    const char* Line;     // added to [Mission] or [UnitSet1]
    bool InUnitSet;
    std::string Report;   // "" none
    int Sky, Camp, Num;   // as taken
  };
  const std::string range = "は整数の範囲（-2147483648～2147483647）を超えています。既定値";
  // The bounds are tested from both sides: -2147483648 still fits and is silent, one less is
  // reported. Hexadecimal text may use all 32 bits, so $FFFFFFFF is read as -1 without a report,
  // while 0x1FFFFFFFF needs 33 bits.
  const TCase cases[] = {
      {"Sky=-2147483649", false, "[Mission]のSkyの値-2147483649" + range + "0を使います", 0, 1, 1},
      {"Sky=99999999999999999999", false, "[Mission]のSkyの値99999999999999999999" + range + "0を使います", 0, 1, 1},
      {"Sky=-2147483648", false, "", 0, 1, 1},  // a number, only no sky: the default sky
      {"Sky=2", false, "", 2, 1, 1},
      {"Camp=99999999999999999999", true, "[UnitSet1]のCampの値99999999999999999999" + range + "1を使います", 0, 1, 1},
      {"Camp=2", true, "", 0, 2, 1},
      {"Num=0x1FFFFFFFF", true, "[UnitSet1]のNumの値0x1FFFFFFFF" + range + "1を使います", 0, 1, 1},
      {"Num=$FFFFFFFF", true, "", 0, 1, 1},  // -1 in 32 bits: no count of units, so one
      {"Num=two", true, "", 0, 1, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Line);
    const std::string unitSet = std::string("[UnitSet1]\r\nUnitName=P40\r\n") + (c.InUnitSet ? c.Line : "") + "\r\n";
    std::string text = kHeader;
    // Inserting in front of [Camp1] puts the line at the end of the [Mission] section.
    if (!c.InUnitSet) text.insert(text.find("[Camp1]"), std::string(c.Line) + "\r\n");
    F->MissionErrors.clear();
    Select(text + unitSet);
    // A header key is reported when the file is picked and a unit key when the mission is built.
    // Build clears the list, so the first part is copied here and joined with the second below.
    std::vector<std::string> reports = F->MissionErrors;
    F->ResetBattleTables();
    Build();
    reports.insert(reports.end(), F->MissionErrors.begin(), F->MissionErrors.end());
    // Comparing the joined list also shows that a number is reported once, and not a second time
    // by the other reader.
    EXPECT_EQ(reports, c.Report.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.Report});
    EXPECT_EQ(F->MissionData[899].SkyIndex, c.Sky);
    int units = 0, camp = 0;
    // Slot 0 is the player and is left out; P40 then identifies the units of the set.
    for (int k = 1; k < kActors; ++k)
      if (F->Act[size_t(k)].Name == "P40") {
        ++units;
        camp = F->Act[size_t(k)].Camp;
      }
    EXPECT_EQ(units, c.Num);
    EXPECT_EQ(camp, c.Camp);

    // orvtool check plays the file the same way and gives the same report.
    const std::string checked = Dir + "checked.apm";  // the tool puts its own copy into Append/
    fs::copy_file(Dir + "Append/m.apm", checked, fs::copy_options::overwrite_existing);
    const nlohmann::json j = ToolDump(checked);
    ASSERT_FALSE(j.contains("error")) << j.dump();
    EXPECT_EQ(j["Reports"].get<std::vector<std::string>>(), reports);
  }
}

// Binary garbage in a mission file (another file's bytes after it, zeros
// after a crash) is passed over like any line that is no key, but said once
// when the file is picked; a note written without a semicolon is no damage.
TEST_F(AppendFileTest, BinaryGarbageInAFileIsSaidOnce) {
  struct TCase {
    const char* Name;
    std::string Tail;
    std::string Report;  // "" none
  };
  const std::string path = Dir + "Append/m.apm";
  const TCase cases[] = {
      {"a note", "\r\nthis mission is hard\r\n", ""},
      {"another file's bytes", std::string("\r\n\x01\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 20),
       path + " の 13 行目から、テキストではないバイトを含む行が 3 行あります。その行は読み飛ばします"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    F->MissionErrors.clear();
    Select(std::string(kHeader) + c.Tail);
    EXPECT_EQ(F->MissionErrors, c.Report.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.Report});
    Build();
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(F->MissionErrors.empty()) << F->MissionErrors.front();
    EXPECT_EQ(F->Act[0].Name, "Zero21") << "the file still gives its mission";
  }
}

TEST_F(AppendFileTest, TheToolPlaysAFileAsTheGameDoes) {
  const std::string file = Dir + "edge.apm";
  test::WriteFile(file,
                  "[Mission]\r\nName=Edge\r\n[Camp1]\r\nWinCond=NoEnemyFighter\r\n[Camp2]\r\nWinCond=NoEnemyFighter\r\n"
                  "[PlayerUnit]\r\nBlock=2\r\n");
  const nlohmann::json j = ToolDump(file);
  ASSERT_FALSE(j.contains("error")) << j.dump();
  EXPECT_EQ(j["Mission"]["Number"], 899);
  EXPECT_EQ(j["Mission"]["Map"], "陸陸陸");
  ASSERT_EQ(j["Reports"].size(), 2u);
  // The second report has to name camp 2, which shows that the tool keeps the game's order of
  // reports.
  EXPECT_NE(j["Reports"][1].get<std::string>().find("[Camp2]のEscape"), std::string::npos);
  ASSERT_EQ(j["Actors"].size(), 1u);
  EXPECT_EQ(j["Actors"][0]["Name"], "Zero21");
  EXPECT_EQ(j["Actors"][0]["X"], 2560);
  EXPECT_EQ(j["Actors"][0]["ModeName"], "amFlying");
  EXPECT_EQ(j["Camps"]["1"]["FightersCommitted"], 1);
  // The list holds slot numbers: the only fighter that camp 2 faces is the player in slot 0.
  EXPECT_EQ(j["Camps"]["2"]["EnemyFighters"], nlohmann::json::array({0}));
}

}  // namespace
}  // namespace orv
