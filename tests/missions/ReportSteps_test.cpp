// The reports of one loading step: a mission file's identical reports are
// shown in one box with their count, the others one box each, in the order
// they came; every report is still noted.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "platform/Text.h"

namespace orv {
namespace {

using test::TTestGame;

const std::string kOverflow = "ユニット数が許容量(255個)を越えています";

// A file with the required sections and the given unit sets after them.
std::string MissionFile(const std::string& sets) {
  // The whole text, sets included, is turned from UTF-8 into CP932, so the tests can write their
  // sets as plain literals.
  return Utf8ToCp932(
      "[Mission]\r\nName=試験\r\nMap=海陸陸陸海\r\n[Camp1]\r\nWinCond=NoEnemyFighter\r\nEscape=Succeed\r\n"
      "[Camp2]\r\nWinCond=NoEnemyFighter\r\nEscape=Succeed\r\n[PlayerUnit]\r\nBlock=2\r\n" +
      sets);
}

// 99 sets of fighters, 4385 in all: 4130 more than the 255 free slots.
std::string StressSets() {
  std::string s;
  // 29 sets of 45 and 70 of 44 make 1305 + 3080 = 4385. Odd sets go to camp 2, even ones to camp
  // 1.
  for (int i = 1; i <= 99; ++i)
    s += "[UnitSet" + std::to_string(i) + "]\r\nCamp=" + std::to_string(i % 2 + 1) +
         "\r\nUnitName=Zero21\r\nBlock=3\r\nNum=" + (i <= 29 ? "45" : "44") + "\r\n";
  return s;
}

struct ReportStepTest : ::testing::Test {
  std::string Dir = test::MakeTempDir();
  std::unique_ptr<TTestGame> G;
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
  }
  // Writes file as Append/m.apm and loads it as mission 899, within a report step if step is true.
  // The returned form belongs to G, so it is gone once another Load replaces the game.
  TForm1& Load(const std::string& file, bool step) {
    // The file has to be on disk before ScanAppendFolder runs. Dir is joined without a separator,
    // so it must end in one.
    std::filesystem::create_directories(Dir + "Append");
    test::WriteFile(Dir + "Append/m.apm", file);
    G = std::make_unique<TTestGame>(Dir);
    TForm1& f = G->F;
    f.ScanAppendFolder();
    f.SelectAppendFile(1);
    f.MissionNo = 899;
    f.GameState = gsBattleSetup;
    // The step spans map, terrain and dispatch, so reports from all three are held until
    // EndReportStep.
    if (step) f.BeginReportStep();
    f.ReadMap(f.MissionData[899]);
    f.BuildTerrainRuns();
    f.DispatchMission();
    if (step) f.EndReportStep();
    return f;
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const auto& b : G->H.MessageBoxes()) {
      EXPECT_EQ(b.Caption, "エラー");
      texts.push_back(b.Text);
    }
    return texts;
  }
};

TEST_F(ReportStepTest, ThousandsOfIdenticalReportsMakeOneBoxWithTheirCount) {
  TForm1& f = Load(MissionFile(StressSets()), true);
  EXPECT_EQ(Boxes(), std::vector<std::string>{kOverflow + "\n×4130"});
  EXPECT_EQ(f.MissionErrors.size(), 4130u) << "every report is still noted";
  EXPECT_EQ(f.ReportStepDepth, 0);
  EXPECT_TRUE(f.StepReports.empty());
}

TEST_F(ReportStepTest, DifferentReportsKeepABoxEachInTheOrderTheyCame) {
  // Sets 1 and 3 give the same report, with set 2's between them. The pair is counted at the place
  // of its first, and the factor report, which came once, gets no count line.
  const std::string sets =
      "[UnitSet1]\r\nSetName=nosuchbase\r\nUnitName=Zero21\r\nBlock=3\r\n"
      "[UnitSet2]\r\nFactor=NoGnu\r\nUnitName=Zero21\r\nBlock=3\r\n"
      "[UnitSet3]\r\nSetName=nosuchbase\r\nUnitName=Zero21\r\nBlock=3\r\n";
  const std::string unknownSet = "セット名認識エラー:nosuchbase\rスペルを確認してください。";
  const std::string factor =
      "00セクション:[UnitSet2]のFactorに、スペルミスまたは余分な記述があります\rファイルの記述内容:NoGnu\r\r"
      "識別できたファクター:]";
  Load(MissionFile(sets), true);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{unknownSet + "\n×2", factor}));
}

TEST_F(ReportStepTest, OutsideAStepEveryReportIsABoxAtOnce) {
  // Five sets of 51 fill all 255 slots, so each of the 3 units of the last set gives its own
  // report. The empty std::string is there because two literals cannot be joined with +.
  const std::string sets = "[UnitSet1]\r\nUnitName=Zero21\r\nBlock=3\r\nNum=51\r\n" + std::string() +
                           "[UnitSet2]\r\nUnitName=Zero21\r\nBlock=3\r\nNum=51\r\n" +
                           "[UnitSet3]\r\nUnitName=Zero21\r\nBlock=3\r\nNum=51\r\n" +
                           "[UnitSet4]\r\nUnitName=Zero21\r\nBlock=3\r\nNum=51\r\n" +
                           "[UnitSet5]\r\nUnitName=Zero21\r\nBlock=3\r\nNum=51\r\n" +
                           "[UnitSet6]\r\nUnitName=Zero21\r\nBlock=3\r\nNum=3\r\n";
  Load(MissionFile(sets), false);
  EXPECT_EQ(Boxes(), std::vector<std::string>(3, kOverflow));  // 258 units for 255 slots
}

// Reports from both depths go into one list: a, b, a becomes a with its count, then b. The inner
// end shows nothing.
TEST_F(ReportStepTest, NestedStepsShowTheirReportsWhenTheOutermostEnds) {
  G = std::make_unique<TTestGame>(Dir);
  TForm1& f = G->F;
  f.BeginReportStep();
  f.ShowMissionError("a");
  f.BeginReportStep();
  f.ShowMissionError("b");
  f.ShowMissionError("a");
  f.EndReportStep();
  EXPECT_TRUE(Boxes().empty());
  f.EndReportStep();
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"a\n×2", "b"}));
  f.EndReportStep();  // one end too many changes nothing
  // An immediate box here shows that the surplus end left the game outside any step.
  f.ShowMissionError("c");
  EXPECT_EQ(Boxes().back(), "c");
}

}  // namespace
}  // namespace orv
