// Whole games from the title on, driven by the input scripts beside this file
// through the code of "orvtool run": menus, briefing, aircraft pages, launch,
// battle, result screen, back to the menu, and the exit page.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

#include "GameFixture.h"
#include "ScriptRun.h"
#include "orvtool/Tool.h"
#include "platform/Ini.h"
#include "platform/Language.h"

namespace orv {
namespace {

using nlohmann::json;

struct TRun : test::TScriptRun {
  // Index of the first frame at or after from that satisfies p, or -1.
  int Find(const std::function<bool(const json&)>& p, int from = 0) const {
    for (int i = std::max(from, 0); i < int(Frames.size()); ++i)
      if (p(Frames[size_t(i)])) return i;
    return -1;
  }
  bool Held(int frame, int button) const {
    std::vector<int> keys;
    return tool::HeldAt(Script, frame, keys).Buttons[button];
  }
};

bool InState(const json& j, const char* state) { return j["GameState"] == state; }
auto State(const char* state) {
  return [state](const json& j) { return InState(j, state); };
}
auto OnPage(int page) {
  return [page](const json& j) { return j.contains("menu") && j["menu"]["Page"] == page; };
}

// Runs a script of this folder as "orvtool run --seed 1 --frames N --input FILE" would.
TRun RunScript(const std::string& script, int frames, const std::function<void(tool::TRunOptions&)>& tweak = {},
               const tool::TFrameSink& look = {}) {
  TRun r;
  test::RunScriptInto(r, script, frames, tweak, look);
  return r;
}

// The frame a launch was made on: Launch set, LaunchTimer one frame down from 115.
int LaunchFrame(const TRun& r) {
  return r.Find([](const json& j) { return j.contains("menu") && j["menu"]["Launch"] == 1; });
}

// Checks the launch countdown and the battle it leads to; returns the first battle frame.
int ExpectLaunchIntoBattle(const TRun& r, int mission) {
  const int launch = LaunchFrame(r);
  EXPECT_GE(launch, 0) << "no launch";
  if (launch < 0) return -1;
  EXPECT_EQ(r.Frames[size_t(launch)]["menu"]["LaunchTimer"], 114);
  // 115 frames later the menu hands over to battle set-up.
  const int setup = r.Find(State("gsBattleSetup"), launch);
  EXPECT_EQ(setup - launch, 115);
  const int battle = r.Find(State("gsBattle"), launch);
  EXPECT_GT(battle, setup);
  if (battle < 0) return -1;
  EXPECT_EQ(r.Frames[size_t(battle)]["MissionNo"], mission);
  EXPECT_EQ(r.Frames[size_t(battle)]["battle"]["MissionNo"], mission);
  return battle;
}

TEST(RunScripts, TutorialOneThroughBriefingAndAircraftChoiceThenF5BackToTheMenu) {
  bool playerChooses = false;
  const TRun r = RunScript("tutorial1.txt", 650, {}, [&](const json&, const TForm1& f) {
    playerChooses = (f.MissionData[0].MissionFlags & PlaneSelectable) != 0;
  });
  const int tutorials = r.Find(OnPage(mpTutorials));
  ASSERT_GE(tutorials, 0);
  const int text = r.Find([](const json& j) { return j.contains("menu") && j["menu"]["Lines"][0] != ""; }, tutorials);
  ASSERT_GE(text, 0);
  EXPECT_EQ(r.Frames[size_t(text)]["menu"]["Lines"][0], "ﾁｭｰﾄﾘｱﾙ①～操縦・着陸訓練");
  const int briefing = r.Find(OnPage(mpBriefing), tutorials);
  ASSERT_GE(briefing, 0);
  EXPECT_EQ(r.Frames[size_t(briefing)]["menu"]["ChosenMission"], 0);
  EXPECT_EQ(r.Frames[size_t(briefing)]["menu"]["Layout"], mlText);

  // Tutorial 1 lets the player choose the aircraft, so confirm on the
  // briefing leads to the aircraft page and confirm there launches.
  ASSERT_TRUE(playerChooses);
  const int choice = r.Find(OnPage(mpPlaneChoice), briefing);
  ASSERT_GE(choice, 0);
  const int launch = LaunchFrame(r);
  ASSERT_GT(launch, choice);
  const json& m = r.Frames[size_t(launch)]["menu"];
  EXPECT_EQ(m["Page"], mpPlaneChoice);
  EXPECT_EQ(m["PlayerFig"], m["PickFig"]);

  const int battle = ExpectLaunchIntoBattle(r, 0);
  ASSERT_GE(battle, 0);
  EXPECT_EQ(r.Frames[size_t(battle)]["battle"]["FigIndex"], m["PlayerFig"]);
  // F5 abandons the battle; the wipe leads back to the main menu.
  const int back = r.Find(State("gsMenu"), battle);
  ASSERT_GE(back, 0);
  EXPECT_EQ(r.Frames[size_t(back)]["menu"]["Page"], mpMain);
  EXPECT_FALSE(r.Frames[size_t(back)].contains("result"));
}

TEST(RunScripts, MissionPackTwoRowThreeIsMission914) {
  const TRun r = RunScript("pack914.txt", 500, [](tool::TRunOptions& o) { o.Draw = false; });
  // Row 0 turns the pack: 0, 1, 2.
  for (int pack = 0; pack <= 2; ++pack)
    EXPECT_GE(r.Find([pack](const json& j) { return OnPage(mpPacks)(j) && j["menu"]["ListPage"] == pack; }), 0) << pack;
  const int confirmOn = r.Find(
      [](const json& j) { return OnPage(mpPacks)(j) && j["menu"]["ListPage"] == 2 && j["menu"]["Cursor"] == 3; });
  ASSERT_GE(confirmOn, 0);
  const json& pack = r.Frames[size_t(confirmOn)]["menu"];
  EXPECT_EQ(pack["Count"], 4);
  EXPECT_EQ(pack["Lines"][0], "＜最初のミッションパック＞");
  EXPECT_EQ(pack["Lines"][3], "九十九里浜の死闘");
  const int briefing = r.Find(OnPage(mpBriefing), confirmOn);
  ASSERT_GE(briefing, 0);
  EXPECT_EQ(r.Frames[size_t(briefing)]["menu"]["ChosenMission"], 914);
  EXPECT_EQ(r.Frames[size_t(briefing)]["menu"]["ListPage"], 0);
  ASSERT_GE(r.Find(OnPage(mpPlaneChoice), briefing), 0);
  const int launch = LaunchFrame(r);
  const int battle = ExpectLaunchIntoBattle(r, 914);
  ASSERT_GE(battle, 0);
  EXPECT_EQ(r.Frames[size_t(battle)]["battle"]["FigIndex"], r.Frames[size_t(launch)]["menu"]["PlayerFig"]);
}

// Side A with Ctrl alone on its confirm or without: the player watches from a
// neutral aircraft, or flies one of side A's.
class DemoRun : public ::testing::TestWithParam<std::pair<const char*, int>> {};

TEST_P(DemoRun, PickerChoicesMakeTheFreeBattle) {
  const auto [script, variant] = GetParam();
  struct TSide {
    int Count = 0, Fig = -1;
  };
  std::array<TSide, 3> seen{};
  int playerCamp = -1, playerFig = -1;
  bool firstBattle = true;
  const TRun r = RunScript(
      script, 480, [](tool::TRunOptions& o) { o.Draw = false; },
      [&](const json& j, const TForm1& f) {
        if (!InState(j, "gsBattle") || !firstBattle) return;
        firstBattle = false;
        playerCamp = f.Act[0].Camp;
        playerFig = f.Act[0].FigIndex;
        for (int i = 0; i <= f.MaxAct; ++i) {
          const TAct& a = f.Act[size_t(i)];
          // Each side's base is placed too; only the aircraft fly.
          if (a.Mode != amFlying || !InRange(a.Camp, 1, 2)) continue;
          TSide& s = seen[size_t(a.Camp)];
          ++s.Count;
          if (s.Fig == -1) s.Fig = a.FigIndex;
          if (s.Fig != a.FigIndex) s.Fig = -2;  // mixed types
        }
      });
  const int sideA = r.Find(OnPage(mpDemo));
  ASSERT_GE(sideA, 0);
  const json& a0 = r.Frames[size_t(sideA)]["menu"];
  EXPECT_EQ(a0["ChosenMission"], 999);
  EXPECT_EQ(a0["ListPage"], 0);
  EXPECT_EQ(a0["TitleId"], 22);
  EXPECT_EQ(a0["PlaneSel"][0], 2);  // a count of 0 becomes 2
  // The script: right, up, up, confirm.
  const int moved = r.Find([&](const json& j) { return OnPage(mpDemo)(j) && j["menu"]["PickFig"] != a0["PickFig"]; });
  ASSERT_GE(moved, 0);
  const int four = r.Find([](const json& j) { return OnPage(mpDemo)(j) && j["menu"]["PlaneSel"][0] == 4; });
  ASSERT_GE(four, 0);
  const json pickA = r.Frames[size_t(four)]["menu"]["PickFig"];
  EXPECT_NE(pickA, a0["PickFig"]);
  const int sideB = r.Find([](const json& j) { return OnPage(mpDemo)(j) && j["menu"]["ListPage"] == 1; });
  ASSERT_GT(sideB, four);
  const json& b0 = r.Frames[size_t(sideB)]["menu"];
  EXPECT_EQ(b0["PlayerFig"], pickA);
  EXPECT_EQ(b0["TitleId"], 23);
  EXPECT_EQ(b0["PlaneSel"][1], 4);  // side B starts with side A's count
  EXPECT_EQ(b0["DemoVariant"], variant);
  const int launch = LaunchFrame(r);
  ASSERT_GT(launch, sideB);
  const json& l = r.Frames[size_t(launch)]["menu"];
  EXPECT_EQ(l["Side2Fig"], l["PickFig"]);
  EXPECT_NE(l["Side2Fig"], b0["PickFig"]);  // two steps right of where side B started
  EXPECT_EQ(l["PlaneSel"][0], 4);
  EXPECT_EQ(l["PlaneSel"][1], 3);  // one step down from 4

  const int battle = ExpectLaunchIntoBattle(r, 999);
  ASSERT_GE(battle, 0);
  EXPECT_EQ(seen[1].Count, 4);
  EXPECT_EQ(seen[1].Fig, l["PlayerFig"]);
  EXPECT_EQ(seen[2].Count, 3);
  EXPECT_EQ(seen[2].Fig, l["Side2Fig"]);
  if (variant == 1) {
    EXPECT_EQ(playerCamp, 1);
    EXPECT_EQ(playerFig, l["PlayerFig"]);
  } else {
    EXPECT_EQ(playerCamp, 0);  // the watcher
  }
}

INSTANTIATE_TEST_SUITE_P(Sides, DemoRun, ::testing::Values(std::pair{"demo.txt", 0}, std::pair{"demo_ctrl.txt", 1}));

// Tutorial 4, whose idle player is soon shot down: confirm held through the
// battle closes the result screen at its first chance, none closes it after 20 s.
struct TResultCase {
  const char* Script;
  int ClosingTick;
};
class ResultRun : public ::testing::TestWithParam<TResultCase> {};

TEST_P(ResultRun, ResultScreenOverTheBattleThenTheMenu) {
  const TResultCase c = GetParam();
  const TRun r = RunScript(c.Script, 4000, [](tool::TRunOptions& o) { o.Draw = false; });
  const int battle = ExpectLaunchIntoBattle(r, 3);
  ASSERT_GE(battle, 0);
  const int first = r.Find([](const json& j) { return j.contains("result"); });
  ASSERT_GT(first, battle) << "the battle did not end within the run";
  const int exit = r.Find(State("gsBattleExit"), first);
  ASSERT_GT(exit, first);
  EXPECT_EQ(exit - first + 1, c.ClosingTick);
  for (int i = first; i <= exit; ++i) {
    const json& j = r.Frames[size_t(i)];
    ASSERT_TRUE(j.contains("result")) << "frame " << i;
    const json& res = j["result"];
    EXPECT_EQ(res["ResultTick"], i - first + 1) << "frame " << i;
    if (i < exit) {
      EXPECT_TRUE(InState(j, "gsBattle")) << "frame " << i;
      EXPECT_EQ(j["battle"]["BattleOver"], 1);
      // The battle goes on underneath; the title follows its outcome.
      EXPECT_EQ(res["Title"], j["battle"]["Outcome"] == 1 ? "任務成功" : "任務失敗");
    }
    EXPECT_EQ(res["Exercise"], false);
    EXPECT_EQ(res["Camps"].size(), 2u);
    EXPECT_EQ(res["LossPenalty"],
              -50 * (res["Camps"][0]["AircraftCommitted"].get<int>() - res["Camps"][0]["AircraftBack"].get<int>()));
    EXPECT_EQ(res["KillBonus"], 100 * res["SoloKills"].get<int>() + 50 * res["SharedKills"].get<int>());
    EXPECT_EQ(res["Total"], res["BaseReward"].get<int>() + res["KillBonus"].get<int>() + res["GroundBonus"].get<int>() +
                                res["LossPenalty"].get<int>() + res["FriendlyFirePenalty"].get<int>());
  }
  // A lost mission earns no base reward.
  if (r.Frames[size_t(first)]["battle"]["Outcome"] != 1) {
    EXPECT_EQ(r.Frames[size_t(first)]["result"]["BaseReward"], 0);
  }
  if (c.ClosingTick == 91) {
    // Held all the while: the first 90 frames of the screen ignore it.
    for (int i = first; i <= exit; ++i) EXPECT_TRUE(r.Held(i, 0)) << "frame " << i;
  } else {
    for (int i = first; i <= exit; ++i) EXPECT_FALSE(r.Held(i, 0)) << "frame " << i;
  }
  // The exit clears the battle-over flag and returns to the menu.
  const int menu = r.Find(State("gsMenu"), exit);
  ASSERT_GT(menu, exit);
  for (int i = exit + 1; i <= menu; ++i) EXPECT_FALSE(r.Frames[size_t(i)].contains("result")) << "frame " << i;
  EXPECT_EQ(r.Frames[size_t(menu)]["MissionNo"], 3);
}

INSTANTIATE_TEST_SUITE_P(Closing, ResultRun,
                         ::testing::Values(TResultCase{"result.txt", 91}, TResultCase{"result_idle.txt", 1201}));

// The exit page: はい saves the settings and ends the program, いいえ goes back
// to the main menu and saves nothing. Options set through --options are read
// by the game (music off: no piece is ever played) and written back by it.
struct TExitCase {
  const char* Script;
  bool Leaves;
};
class ExitRun : public ::testing::TestWithParam<TExitCase> {};

TEST_P(ExitRun, ExitPageAndTheOptionsFile) {
  const TExitCase c = GetParam();
  const std::string work = test::MakeTempDir();
  ASSERT_FALSE(work.empty());
  const TRun r = RunScript(c.Script, 400, [&](tool::TRunOptions& o) {
    o.Work = work;
    o.Options = {"SeVol=3,bgmvol=1", "FSkipThresh=40"};
  });
  // The saved file is read the way the game reads it.
  std::map<std::string, int> file;
  for (const std::string& key : tool::OptionKeys())
    file[key] = TIniFile(work + "Options.orv").ReadInteger("OPTION", key, -99);
  std::filesystem::remove_all(work);
  auto read = [&](const char* key) { return file[key]; };

  const int exitPage = r.Find(OnPage(mpExit));
  ASSERT_GE(exitPage, 0);
  EXPECT_EQ(r.Frames[size_t(exitPage)]["menu"]["Layout"], mlExit);
  for (const json& j : r.Frames)
    for (const json& m : j["music"]) EXPECT_NE(m["op"], "play") << "frame " << j["frame"];

  EXPECT_EQ(read("FSkipThresh"), 40);  // the game never writes it
  if (c.Leaves) {
    EXPECT_EQ(r.Result.Summary.value("terminated", false), true);
    EXPECT_EQ(r.Result.Summary["frames"], int(r.Frames.size()));
    EXPECT_LT(int(r.Frames.size()), 400);
    // The seven settings the game saves, with what it had read.
    const std::pair<const char*, int> saved[] = {{"ABLEND", 0},      {"SeVol", 3},    {"BGMVol", 1},    {"AutoRec", 1},
                                                 {"Force60Loop", 0}, {"EasyMode", 1}, {"RevControl", 1}};
    for (auto [key, value] : saved) EXPECT_EQ(read(key), value) << key;
  } else {
    EXPECT_FALSE(r.Result.Summary.contains("terminated"));
    EXPECT_EQ(r.Frames.back()["menu"]["Page"], mpMain);
    EXPECT_EQ(read("ABLEND"), -99);  // nothing written by the game
    EXPECT_EQ(read("SeVol"), 3);     // as --options left it
  }
}

INSTANTIATE_TEST_SUITE_P(Choices, ExitRun,
                         ::testing::Values(TExitCase{"exit.txt", true}, TExitCase{"exit_no.txt", false}));

// The options page changes the settings at once (music off stops the piece
// in that frame); only the exit page writes them to the file.
TEST(RunScripts, OptionsPageActsAtOnceAndOnlyTheExitSaves) {
  const std::string work = test::MakeTempDir();
  ASSERT_FALSE(work.empty());
  std::vector<std::string> fileSeen;  // the options file after every frame
  const TRun r = RunScript(
      "options.txt", 400, [&](tool::TRunOptions& o) { o.Work = work; },
      [&](const json&, const TForm1& f) { fileSeen.push_back(test::ReadFile(f.OptionsPath())); });
  std::filesystem::remove_all(work);
  ASSERT_EQ(fileSeen.size(), r.Frames.size());
  auto option = [](const json& j, const char* key) { return j["menu"]["Options"][key].get<int>(); };

  const int page = r.Find(OnPage(mpOptions));
  ASSERT_GE(page, 0);
  EXPECT_EQ(option(r.Frames[size_t(page)], "BGMVol"), 0);
  EXPECT_EQ(option(r.Frames[size_t(page)], "SeVol"), 2);
  const int musicOff = r.Find([&](const json& j) { return OnPage(mpOptions)(j) && option(j, "BGMVol") == 1; });
  ASSERT_GT(musicOff, page);
  EXPECT_EQ(r.Frames[size_t(musicOff)]["menu"]["Cursor"], 1);
  ASSERT_FALSE(r.Frames[size_t(musicOff)]["music"].empty());
  EXPECT_EQ(r.Frames[size_t(musicOff)]["music"][0]["op"], "stop");
  const int quieter = r.Find([&](const json& j) { return OnPage(mpOptions)(j) && option(j, "SeVol") == 1; });
  ASSERT_GT(quieter, musicOff);
  EXPECT_EQ(r.Frames[size_t(quieter)]["menu"]["Cursor"], 2);
  const int back = r.Find(OnPage(mpMain), quieter);
  ASSERT_GT(back, quieter);
  EXPECT_EQ(option(r.Frames[size_t(back)], "SeVol"), 1);
  EXPECT_EQ(option(r.Frames[size_t(back)], "BGMVol"), 1);
  // Nothing reaches the file until the program is left through the exit page.
  const int exitPage = r.Find(OnPage(mpExit), back);
  ASSERT_GT(exitPage, back);
  for (int i = 0; i <= exitPage; ++i) EXPECT_EQ(fileSeen[size_t(i)].find("SeVol"), std::string::npos) << i;
  EXPECT_EQ(r.Result.Summary.value("terminated", false), true);
  const std::string saved = fileSeen.back();
  EXPECT_NE(saved.find("SeVol=1"), std::string::npos) << saved;
  EXPECT_NE(saved.find("BGMVol=1"), std::string::npos) << saved;
}

// ---- the options and scripts of "orvtool run" ----

// The language changes at once on the options page: its help lines, the
// main menu's after it, and the pictures; the choice is kept on leaving.
TEST(RunScripts, TheLanguageRowShowsTheGameInEnglishAtOnceAndTheExitKeepsIt) {
  const std::string work = test::MakeTempDir() + "work/";
  std::vector<std::string> language, file;
  TRun r = RunScript(
      "language.txt", 400, [&](tool::TRunOptions& o) { o.Work = work; },
      [&](const json&, const TForm1& f) {
        language.push_back(f.Language);
        file.push_back(test::ReadFile(f.OptionsPath()));
      });
  std::filesystem::remove_all(work);
  ASSERT_EQ(language.size(), r.Frames.size());
  auto footer = [&](int i) { return r.Frames[size_t(i)]["menu"]["Footer"][0].get<std::string>(); };

  const int page = r.Find(OnPage(mpOptions));
  ASSERT_GE(page, 0);
  EXPECT_EQ(language[size_t(page)], "ja");
  // The ninth row, 言語, with its own help line.
  const int row = r.Find([](const json& j) { return OnPage(mpOptions)(j) && j["menu"]["Cursor"] == 8; });
  ASSERT_GT(row, page);
  EXPECT_EQ(footer(row), "ゲームの文字を表示する言語を切り替えます");
  const int english = r.Find([&](const json& j) { return OnPage(mpOptions)(j) && j["menu"]["Footer"][0] != footer(row); }, row);
  ASSERT_GT(english, row);
  EXPECT_EQ(footer(english), "The language the game's texts are shown in");
  EXPECT_EQ(language[size_t(english)], "en");
  const int main =
      r.Find([](const json& j) { return OnPage(mpMain)(j) && !j["menu"]["Footer"][0].get<std::string>().empty(); },
             english);
  ASSERT_GT(main, english);
  EXPECT_EQ(footer(main), "Choose how to play");
  EXPECT_EQ(r.Result.Summary.value("terminated", false), true);
  EXPECT_EQ(file[size_t(english)].find("Language"), std::string::npos);
  EXPECT_NE(file.back().find("Language=en"), std::string::npos) << file.back();
  EXPECT_EQ(TextLanguage(), "en");
  SetTextLanguage(kGameLanguage, "");
}

TEST(RunOptions, OptionItemsTakeKnownKeysAndIntegers) {
  std::vector<std::pair<std::string, int>> got;
  ASSERT_EQ(tool::ParseOptionItems({"seVOL=1, BGMVol = 0", "FSkipThresh=-3", "EasyMode=+1"}, got), "");
  const std::vector<std::pair<std::string, int>> want = {
      {"SeVol", 1}, {"BGMVol", 0}, {"FSkipThresh", -3}, {"EasyMode", 1}};
  EXPECT_EQ(got, want);
  struct TBad {
    const char* Item;
    const char* Says;
  };
  for (const TBad& b : {TBad{"Volume=1", "unknown option key \"Volume\""}, TBad{"SeVol=x", "decimal integer"},
                        TBad{"SeVol=1.5", "decimal integer"}, TBad{"SeVol=", "decimal integer"},
                        TBad{"SeVol=0x10", "decimal integer"}, TBad{"SeVol", "KEY=VALUE"},
                        TBad{"SeVol=1,,BGMVol=0", "KEY=VALUE"}, TBad{"SeVol=99999999999", "decimal integer"}}) {
    std::vector<std::pair<std::string, int>> out;
    const std::string e = tool::ParseOptionItems({b.Item}, out);
    EXPECT_NE(e.find(b.Says), std::string::npos) << b.Item << ": " << e;
  }
}

TEST(RunOptions, BadArgumentsStopBeforeAnythingIsWritten) {
  // A copy stands in for the player's game folder.
  const std::string game = test::MakeTempDir();
  ASSERT_FALSE(game.empty());
  std::filesystem::copy(ORV_GAME_DIR, game, std::filesystem::copy_options::recursive);
  std::filesystem::remove(game + "Options.orv");
  struct TCase {
    std::function<void(tool::TRunOptions&)> Set;
    const char* Says;
  };
  const TCase cases[] = {
      {[](tool::TRunOptions& o) { o.Options = {"Loud=1"}; }, "unknown option key"},
      {[](tool::TRunOptions& o) { o.Options = {"SeVol=two"}; }, "decimal integer"},
      {[&](tool::TRunOptions& o) { o.Work = game; }, "lies in the game folder"},
      {[&](tool::TRunOptions& o) { o.Work = game + "sub/"; }, "lies in the game folder"},
      {[&](tool::TRunOptions& o) { o.Work = std::filesystem::path(game).parent_path().parent_path().string(); },
       "lies in the work folder"},
      {[](tool::TRunOptions& o) {
         o.Draw = false;
         o.Shots = {"3:x.png"};
       },
       "--no-draw"},
  };
  for (const TCase& c : cases) {
    tool::TRunOptions o;
    o.Dir = game;
    o.Options = {"SeVol=1"};
    c.Set(o);
    std::ostringstream err;
    const tool::TRunResult r = tool::RunGame(o, {}, err);
    EXPECT_EQ(r.Status, 2) << c.Says;
    EXPECT_NE(err.str().find(c.Says), std::string::npos) << err.str();
  }
  EXPECT_FALSE(std::filesystem::exists(game + "Options.orv"));
  EXPECT_FALSE(std::filesystem::exists(game + "sub"));
  std::filesystem::remove_all(game);
}

// A work folder named relative to where the tool was started is the same
// folder after the tool has gone into it: the game finds all its files.
TEST(RunOptions, ARelativeWorkFolderIsTheOneMeant) {
  const std::string base = test::MakeTempDir();
  char was[4096] = {};
  ASSERT_NE(getcwd(was, sizeof was), nullptr);
  ASSERT_EQ(chdir(base.c_str()), 0);
  tool::TRunOptions o;
  o.Dir = ORV_GAME_DIR;
  o.Work = "copy";
  o.Frames = 2;
  std::ostringstream err;
  const tool::TRunResult r = tool::RunGame(o, {}, err);
  ASSERT_EQ(chdir(was), 0);
  EXPECT_EQ(r.Status, 0) << err.str();
  EXPECT_EQ(r.Summary["startupReports"], nlohmann::json::array()) << r.Summary.dump();
  EXPECT_EQ(r.Summary["workDir"], base + "copy/");
  EXPECT_TRUE(std::filesystem::exists(base + "copy/orv.qda"));
  std::filesystem::remove_all(base);
}

// --in-place runs the game in the folder as it is: a file removed from it
// stays removed (a copy would bring it back) and what the game writes lands
// there.
TEST(RunOptions, InPlaceRunsTheFolderAsItIs) {
  tool::TWorkDir copy;
  ASSERT_EQ(copy.Make(ORV_GAME_DIR, ""), "");
  std::filesystem::remove(copy.Path() + "bmp/Sk_Sea.bmp");
  tool::TRunOptions o;
  o.Dir = copy.Path();
  o.InPlace = true;
  o.Frames = 2;
  std::ostringstream err;
  const tool::TRunResult r = tool::RunGame(o, {}, err);
  EXPECT_EQ(r.Status, 0) << err.str();
  const std::string reports = r.Summary["startupReports"].dump();
  EXPECT_NE(reports.find("Sk_Sea.bmp"), std::string::npos) << reports;
  EXPECT_TRUE(std::filesystem::exists(copy.Path() + "Options.orv")) << "written in the folder itself";
  EXPECT_FALSE(std::filesystem::exists(copy.Path() + "bmp/Sk_Sea.bmp"));
  o.Work = copy.Path() + "../elsewhere";
  EXPECT_EQ(tool::RunGame(o, {}, err).Status, 2) << "--in-place takes no --work";
}

TEST(RunOptions, ScriptLinesCountFromTheLineBeforeWithAPlus) {
  std::vector<tool::TInputRange> s;
  ASSERT_EQ(tool::ParseInputScript("+4 z\n10 down\n+5 up\n+3-6 z ctrl\n40-42 x\n+0 F5\n", s), "");
  const std::vector<std::pair<int, int>> want = {{4, 4}, {10, 10}, {15, 15}, {18, 21}, {40, 42}, {42, 42}};
  ASSERT_EQ(s.size(), want.size());
  for (size_t i = 0; i < s.size(); ++i) EXPECT_EQ(std::pair(s[i].From, s[i].To), want[i]) << i;
  EXPECT_TRUE(s[3].Held.Ctrl && s[3].Held.Buttons[0]);
  EXPECT_EQ(s[5].Keys, std::vector<int>{VK_F5});
  for (const char* bad : {"+x z\n", "+ z\n", "+5-2 z\n", "+-3 z\n", "5-+6 z\n"}) {
    std::vector<tool::TInputRange> out;
    EXPECT_NE(tool::ParseInputScript(bad, out), "") << bad;
  }
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// ---- the campaign ----

TEST(CampaignRun, APilotWinsTheFirstMissionAndTheNextOpensAndIsFoundAgain) {
  const std::string work = test::MakeTempDir() + "game/";
  auto inWork = [&](tool::TRunOptions& o) {
    o.Work = work;
    o.Draw = false;
    o.Autopilot = true;
  };
  const TRun first = RunScript("campaign.txt", 9000, inWork);
  const int battle = first.Find([](const json& j) { return InState(j, "gsBattle") && j["MissionNo"] == 900; });
  ASSERT_GE(battle, 0);
  ASSERT_TRUE(first.Frames[size_t(battle)].contains("campaign"));
  EXPECT_EQ(first.Frames[size_t(battle)]["campaign"]["CampaignPlay"], 1);
  const int result = first.Find([](const json& j) { return j.contains("result"); }, battle);
  ASSERT_GE(result, 0);
  EXPECT_EQ(first.Frames[size_t(result)]["result"]["Title"], "任務成功");
  const json& shown = first.Frames[size_t(result)]["campaign"];
  const int back = first.Find(State("gsMenu"), result);
  ASSERT_GE(back, 0) << "the result screen closes by itself and the menu comes back";

  TPilotRecord rec;
  ASSERT_EQ(ReadPilotRecord(work + "Pilot.orv", rec), "");
  const TPilot& p = rec.Pilots[0];
  ASSERT_TRUE(p.Used);
  EXPECT_EQ(p.Name, PilotCallSigns()[0]);
  EXPECT_EQ(p.Flown, 1);
  EXPECT_EQ(p.Won, 1);
  EXPECT_EQ(p.Credits, shown["CreditsAfter"]) << "the balance on the result screen is what was kept";
  EXPECT_EQ(p.Missions.at(900).Best, first.Frames[size_t(result)]["result"]["Total"]);
  EXPECT_EQ(p.Missions.at(900).Wins, 1);
  EXPECT_EQ(MissionStateFor(p, 0, 1), TMissionState::Open);

  const TRun again = RunScript("campaign_again.txt", 200, inWork);
  const json& last = again.Frames.back();
  ASSERT_TRUE(last.contains("menu"));
  EXPECT_EQ(last["menu"]["Page"], mpCampaignMissions);
  EXPECT_EQ(last["campaign"]["Pilot"]["Credits"], p.Credits);
  const std::string row0 = last["menu"]["Lines"][0], row1 = last["menu"]["Lines"][1];
  EXPECT_EQ(row0.rfind("済", 0), 0u) << row0;
  EXPECT_EQ(row1.rfind("次", 0), 0u) << row1;
  std::error_code ec;
  std::filesystem::remove_all(work, ec);
}

// A name typed through the headless keyboard: the tokens enter, backspace and type:TEXT.
TEST(CampaignRun, APilotsTypedNameIsKept) {
  const std::string work = test::MakeTempDir() + "game/";
  const TRun r = RunScript("pilot_name.txt", 240, [&](tool::TRunOptions& o) {
    o.Work = work;
    o.Draw = false;
  });
  const int typed = r.Find([](const json& j) {
    return j.contains("menu") && j["menu"]["Page"] == mpPilots && j["frame"] == 220;
  });
  ASSERT_GE(typed, 0);
  const std::string row = r.Frames[size_t(typed)]["menu"]["Lines"][0];
  EXPECT_NE(row.find("坂井三郎Ace12345"), std::string::npos) << row;
  EXPECT_EQ(row.find("坂井三郎Ace123456"), std::string::npos) << row;
  const int next = r.Find(OnPage(mpCampaigns), typed);
  ASSERT_GE(next, 0);
  EXPECT_GE(int(r.Frames[size_t(next)]["frame"]), 225) << "Return took the name, the buttons did not";
  TPilotRecord rec;
  ASSERT_EQ(ReadPilotRecord(work + "Pilot.orv", rec), "");
  EXPECT_EQ(rec.Pilots[0].Name, "坂井三郎Ace12345");
  std::error_code ec;
  std::filesystem::remove_all(work, ec);
}

}  // namespace
}  // namespace orv
