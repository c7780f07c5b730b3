// Whole games through "orvtool run" on the roads a player found unreadable:
// back from a list to a page whose rows must show, and a mission file whose
// thousands of identical reports must not mean thousands of boxes.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "GameFixture.h"
#include "orvtool/Tool.h"
#include "platform/Text.h"

namespace orv {
namespace {

using nlohmann::json;

struct TScriptRun {
  tool::TRunResult Result;
  std::vector<json> Frames;
  TDDDDSurface Shot;  // the back buffer after the frame asked for
};

TScriptRun RunRoad(const std::string& script, int frames, int shotFrame, const std::string& dir = ORV_GAME_DIR) {
  TScriptRun r;
  const std::string input = test::MakeTempDir() + "script.txt";
  test::WriteFile(input, script);
  tool::TRunOptions o;
  o.Seed = 1;
  o.SeedGiven = true;
  o.Frames = frames;
  o.Input = input;
  o.Dir = dir;
  std::ostringstream err;
  r.Result = tool::RunGame(
      o,
      [&](const json& j, const TForm1& f) {
        if (int(r.Frames.size()) == shotFrame) r.Shot = f.BackBuffer;
        r.Frames.push_back(j);
      },
      err);
  EXPECT_EQ(r.Result.Status, 0) << err.str();
  std::filesystem::remove_all(std::filesystem::path(input).parent_path());
  return r;
}

TEST(ReadableRoads, TheGameModePageAfterCancellingOutOfTheTutorialsShowsItsRows) {
  // The road as it was found, and the game-mode page reached straight, drawn at the same frame.
  const TScriptRun back = RunRoad("30 z\n140 z\n150 down\n160 down\n170 down\n180 z\n200 x\n", 226, 225);
  const TScriptRun straight = RunRoad("30 z\n140 z\n", 226, 225);
  ASSERT_EQ(back.Frames[225]["menu"]["Page"], mpGameMode);
  ASSERT_EQ(back.Frames[190]["menu"]["Page"], mpTutorials) << "the road went through the list";
  ASSERT_EQ(straight.Frames[225]["menu"]["Page"], mpGameMode);
  ASSERT_EQ(back.Frames[225]["menu"]["Cursor"], straight.Frames[225]["menu"]["Cursor"]);
  int differing = 0, rowInk = 0;
  for (int y = 120; y < 300; ++y)
    for (int x = 220; x < 440; ++x) {
      differing += back.Shot.Pixel(x, y) != straight.Shot.Pixel(x, y);
      const uint32_t p = back.Shot.Pixel(x, y);
      rowInk += ((p >> 16) & 0xFF) > 160 && ((p >> 8) & 0xFF) > 160 && (p & 0xFF) > 160;  // the rows' light letters
    }
  EXPECT_EQ(differing, 0) << "the rows of x 220-439, y 120-299 are drawn as on a fresh visit";
  EXPECT_GT(rowInk, 500);
}

TEST(ReadableRoads, ThousandsOfIdenticalReportsOfAMissionFileAreOneBox) {
  const std::string dir = test::MakeTempDir();
  std::filesystem::copy(ORV_GAME_DIR, dir, std::filesystem::copy_options::recursive);
  for (const auto& e : std::filesystem::directory_iterator(dir + "Append")) std::filesystem::remove(e.path());
  std::string file =
      "[Mission]\r\nName=限界試験\r\nMap=海陸陸陸海\r\n[Camp1]\r\nWinCond=NoEnemyFighter\r\nEscape=Succeed\r\n"
      "[Camp2]\r\nWinCond=NoEnemyFighter\r\nEscape=Succeed\r\n[PlayerUnit]\r\nBlock=2\r\n";
  for (int i = 1; i <= 99; ++i)
    file += "[UnitSet" + std::to_string(i) + "]\r\nCamp=" + std::to_string(i % 2 + 1) +
            "\r\nUnitName=Zero21\r\nBlock=3\r\nNum=" + (i <= 29 ? "45" : "44") + "\r\n";
  test::WriteFile(dir + "Append/stress.apm", Utf8ToCp932(file));
  // Game mode, the user missions, the first file, its briefing, launch.
  const TScriptRun r =
      RunRoad("30 z\n140 z\n150 down\n160 down\n170 z\n185 down\n200 z\n220 z\n", 400, -1, dir);
  std::filesystem::remove_all(dir);
  std::vector<std::string> shown;
  int setup = -1;
  for (const json& j : r.Frames) {
    for (const auto& t : j["reports"]) shown.push_back(t);
    if (setup < 0 && j["GameState"] == "gsBattleSetup") setup = j["frame"];
  }
  ASSERT_GE(setup, 0) << "the mission was launched";
  EXPECT_EQ(shown, std::vector<std::string>{"エラー: ユニット数が許容量(255個)を越えています\n×4130"});
  EXPECT_EQ(r.Result.Summary["messageBoxes"], 1);
}

}  // namespace
}  // namespace orv
