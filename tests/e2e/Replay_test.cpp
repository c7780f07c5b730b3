// Whole games through the code of "orvtool run": a battle flown with
// automatic recording on leaves its replay in the work folder's replay/, the
// replay verifies headless and a changed input shows where it parts; the
// replay list plays that battle back, frame for frame, to its result screen
// and returns to the list; confirm held plays it four times as fast, cancel
// leaves it for the list.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "GameFixture.h"
#include "ScriptRun.h"
#include "orvtool/Tool.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string kGame = std::string(ORV_GAME_DIR) + "/";

struct TRun {
  std::vector<json> Frames;
  std::vector<bool> FirstRowShown;  // register 3201, the first row's picture on a list page
  std::string Work;
  std::vector<std::string> ReplayFiles;  // replay/ after the run, sorted
  ~TRun() {
    std::error_code ec;
    if (!Work.empty()) fs::remove_all(Work, ec);
  }
  int Find(const std::function<bool(const json&)>& p, int from = 0) const {
    for (int i = std::max(from, 0); i < int(Frames.size()); ++i)
      if (p(Frames[size_t(i)])) return i;
    return -1;
  }
  std::string Read(const std::string& name) const { return test::ReadFile(Work + "replay/" + name); }
};

auto State(const char* s) {
  return [s](const json& j) { return j["GameState"] == s; };
}

// "orvtool run --seed 1 --frames N --input SCRIPT --options AutoRec=0 --work DIR".
void RunScript(const std::string& script, int frames, TRun& r) {
  r.Work = test::MakeTempDir();
  test::TScriptRun run;
  test::RunScriptInto(
      run, script, frames,
      [&](tool::TRunOptions& o) {
        o.Work = r.Work;
        o.Options = {"AutoRec=0"};
      },
      [&](const json&, const TForm1& f) { r.FirstRowShown.push_back(f.Sprite.Reg(3201).Visible); });
  r.Frames = std::move(run.Frames);
  ASSERT_EQ(run.Result.Status, 0);
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(r.Work + "replay", ec)) r.ReplayFiles.push_back(e.path().filename());
  std::sort(r.ReplayFiles.begin(), r.ReplayFiles.end());
}

nlohmann::json Play(const TReplay& r) {
  tool::TReplayRunOptions o;
  o.Dir = kGame;
  return tool::PlayReplay(r, o);
}

// The battle's frames of the run from a set-up on: its set-up and exit frames.
struct TSpan {
  int Setup = -1, Exit = -1;
};
TSpan BattleFrom(const TRun& r, int from) {
  TSpan s;
  s.Setup = r.Find(State("gsBattleSetup"), from);
  s.Exit = s.Setup < 0 ? -1 : r.Find(State("gsBattleExit"), s.Setup);
  return s;
}

TEST(ReplayRun, TheListPlaysTheRecordedBattleBackToItsResultScreen) {
  TRun r;
  RunScript("replay_list.txt", 2600, r);
  const TSpan rec = BattleFrom(r, 0);
  ASSERT_GT(rec.Exit, rec.Setup) << "no battle left";
  const TSpan play = BattleFrom(r, rec.Exit);
  ASSERT_GT(play.Exit, play.Setup) << "no replay played";

  // With automatic recording on: the last battle and a file of its own, the same
  // bytes; the playback added nothing.
  ASSERT_EQ(r.ReplayFiles.size(), 2u);
  EXPECT_EQ(r.ReplayFiles[0].substr(0, 5), "auto-");
  EXPECT_EQ(r.ReplayFiles[1], "last.orvrep");
  EXPECT_EQ(r.Read(r.ReplayFiles[0]), r.Read("last.orvrep"));
  TReplay replay;
  ASSERT_EQ(ParseReplay(r.Read("last.orvrep"), replay), "");
  EXPECT_EQ(replay.Mission, 3);
  EXPECT_EQ(replay.End, TReplayEnd::Result);
  EXPECT_EQ(replay.Frames, rec.Exit - rec.Setup);

  // The list showed it on its first row.
  const int list = r.Find([](const json& j) { return j.contains("menu") && j["menu"]["Page"] == mpReplays; }, rec.Exit);
  ASSERT_GT(list, 0);
  const int shown = r.Find([](const json& j) { return j.contains("menu") && j["menu"]["Lines"][1] != ""; }, list);
  ASSERT_GT(shown, 0);
  // Shot down before the mission was decided: a lost battle; the aircraft by
  // the name of the aircraft pages.
  const std::string row = r.Frames[size_t(shown)]["menu"]["Lines"][1];
  EXPECT_EQ(row.substr(0, 12), replay.Date.substr(5, 2) + "/" + replay.Date.substr(8, 2) + " " +
                                   replay.Date.substr(11, 5) + "\t");
  EXPECT_NE(row.find(replay.Title), std::string::npos) << row;
  EXPECT_NE(row.find("零式艦上戦闘機二一型"), std::string::npos) << row;
  EXPECT_NE(row.find("\t敗北\t"), std::string::npos) << row;
  EXPECT_EQ(r.Frames[size_t(shown)]["menu"]["Lines"][0], "<次のリプレイ一覧>(1/1)");

  // Frame for frame the same battle, its result screen included.
  ASSERT_EQ(play.Exit - play.Setup, rec.Exit - rec.Setup);
  int resultFrames = 0;
  for (int i = 0; i < rec.Exit - rec.Setup; ++i) {
    const json& a = r.Frames[size_t(rec.Setup + i)];
    const json& b = r.Frames[size_t(play.Setup + i)];
    ASSERT_EQ(a["GameState"], b["GameState"]) << "frame " << i;
    if (a.contains("battle")) {
      for (const char* k : {"X", "Y", "VX", "VY", "HP", "Mode", "Rounds", "Outcome", "BattleOver", "Camps"})
        EXPECT_EQ(a["battle"][k], b["battle"][k]) << k << " at frame " << i;
    }
    EXPECT_EQ(a.contains("result"), b.contains("result")) << "frame " << i;
    resultFrames += b.contains("result");
  }
  EXPECT_GE(resultFrames, 90);  // the screen ignores the held button for 90 frames
  // And back to the replay list; cancel there gives the main menu, its rows
  // shown again after the list's text rows.
  const int menu = r.Find([](const json& j) { return j["GameState"] == "gsMenu"; }, play.Exit);
  ASSERT_GT(menu, play.Exit);
  EXPECT_EQ(r.Frames[size_t(menu)]["menu"]["Page"], mpReplays);
  const int main = r.Find([](const json& j) { return j.contains("menu") && j["menu"]["Page"] == mpMain; }, menu);
  ASSERT_GT(main, menu);
  EXPECT_TRUE(r.FirstRowShown[size_t(main)]);
  EXPECT_TRUE(r.FirstRowShown[size_t(r.Find(State("gsMenu"), rec.Exit))]);
}

TEST(ReplayRun, CancelLeavesThePlaybackForTheReplayList) {
  TRun r;
  RunScript("replay_leave.txt", 2000, r);
  const TSpan rec = BattleFrom(r, 0);
  const int setup = r.Find(State("gsBattleSetup"), rec.Exit);
  ASSERT_GT(setup, rec.Exit) << "no replay played";
  // Cancel ends the battle in its own frame: the menu's set-up follows at once.
  const int left = r.Find(State("gsMenuSetup"), setup);
  ASSERT_GT(left, setup);
  EXPECT_EQ(r.Frames[size_t(left)]["frame"], 1800);
  EXPECT_LT(left - setup, rec.Exit - rec.Setup) << "left before its end";
  EXPECT_EQ(r.Find([](const json& j) { return j.contains("result"); }, setup), -1) << "no result screen";
  const int menu = r.Find(State("gsMenu"), left);
  ASSERT_GT(menu, left);
  EXPECT_EQ(r.Frames[size_t(menu)]["menu"]["Page"], mpReplays);
  EXPECT_EQ(r.ReplayFiles.size(), 2u);  // the playback recorded nothing
}

TEST(ReplayRun, TheReplayOfAScriptedRunVerifiesAndAChangedInputShowsWhereItParts) {
  TRun r;
  RunScript("replay_list.txt", 1300, r);  // the battle and its exit, nothing more
  ASSERT_EQ(r.ReplayFiles.size(), 2u);
  TReplay replay;
  ASSERT_EQ(ParseReplay(r.Read(r.ReplayFiles[0]), replay), "");
  json j = Play(replay);
  EXPECT_EQ(j["verified"], true) << j.dump(1);
  EXPECT_EQ(j["checked"], replay.Checks.size());
  EXPECT_EQ(j["outcome"], replay.Outcome);

  // One byte of the file: the run of held guns ("*15", fire) becomes no input ("*5").
  std::string text = r.Read(r.ReplayFiles[0]);
  const size_t input = text.find("\nInput=");
  ASSERT_NE(input, std::string::npos);
  const size_t fire = text.find("*15", input);
  ASSERT_NE(fire, std::string::npos) << text.substr(input, 200);
  text.erase(fire + 1, 1);
  TReplay changed;
  ASSERT_EQ(ParseReplay(text, changed), "") << "a changed input still reads";
  j = Play(changed);
  EXPECT_EQ(j["verified"], false);
  ASSERT_TRUE(j["firstMismatch"].is_number());
  EXPECT_GT(j["firstMismatch"].get<int>(), 0);
  EXPECT_LE(j["firstMismatch"].get<int>(), replay.Frames);
}

TEST(ReplayRun, ConfirmHeldPlaysFourTimesAsFast) {
  TRun r;
  RunScript("replay_fast.txt", 2000, r);
  const TSpan rec = BattleFrom(r, 0);
  const TSpan play = BattleFrom(r, rec.Exit);
  ASSERT_GT(play.Exit, play.Setup) << "no replay played";
  const int recorded = rec.Exit - rec.Setup, shown = play.Exit - play.Setup;
  // The first frames after the set-up run at the usual pace, then four a frame.
  EXPECT_LT(shown, recorded / 3);
  EXPECT_GT(shown, recorded / 4);
  EXPECT_GT(r.Find([](const json& j) { return j.contains("result"); }, play.Setup), play.Setup);
  EXPECT_GT(r.Find([](const json& j) { return j["GameState"] == "gsMenu"; }, play.Exit), play.Exit);
  EXPECT_EQ(r.ReplayFiles.size(), 2u);  // still the one battle of the player's
}

}  // namespace
}  // namespace orv
