// Recorded battles played again: a battle recorded in a game that already
// flew another one verifies in a fresh game; a changed start, input or key is
// found at the check that follows it; the playback's own rules (the
// recording's settings, the player's settings back afterwards, cancel, four
// times speed, the player's F5, one notice on a mismatch); and the files a
// battle's exit leaves in the replay folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "GameFixture.h"
#include "orvtool/MissionSetup.h"
#include "orvtool/Tool.h"
#include "platform/Language.h"
#include "ui/MenuFixture.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using test::Held;

const std::string kGame = std::string(ORV_GAME_DIR) + "/";

using TInputScript = std::function<TInputState(int frame)>;

// Climb firing, a roll, a turn, a dive, another roll and a climbing turn
// (frames count from the battle's set-up).
TInputState Flying(int n) {
  if (n < 150) return {};
  if (n < 300) return Held(0, -1, {0});
  if (n < 310) return Held(0, 0, {1});
  if (n < 500) return Held(-1, 0, {0});
  if (n < 560) return Held(0, 1);
  if (n < 570) return Held(0, 0, {1});
  return Held(1, -1, {0});
}

// A headless game with the built game's tables and shapes, flying battles
// one after another as the menu would hand them over.
struct TBattleGame {
  TBattleGame() : G(kGame) { tool::PrepareToolGame(G, false); }
  tool::TToolGame G;
  TForm1& F = G.F;

  void Frame(const TInputState& held = {}) {
    G.H.SetHeld(held);
    G.H.ProcessMessages(F);
    F.RunFrame();
  }
  // The menu's choices for mission, then frames whole frames from the set-up on.
  void Start(int mission, int frames, const TInputScript& input = {}) {
    EXPECT_EQ(tool::ChoosePlayerFig(F, mission, ""), "");
    if (mission == 999) tool::SetFreeBattleLineUp(F);
    F.PlaneSel[30] = mission;
    F.GameState = gsBattleSetup;
    for (int n = 0; n < frames; ++n) Frame(input ? input(n) : TInputState{});
  }
  // F5 and the exit frame.
  void Leave() {
    G.H.QueueKey(VK_F5);
    Frame();
  }
  TReplay Fly(int mission, int frames, const TInputScript& input = {}) {
    Start(mission, frames, input);
    Leave();
    TReplay r;
    EXPECT_TRUE(F.TakeRecording(r));
    return r;
  }
  // Plays r as it stands; returns the number of RunFrame calls.
  int PlayToTheEnd(const TReplay& r, const TInputScript& input = {}) {
    F.StartReplay(r);
    F.GameState = gsBattleSetup;
    int n = 0;
    for (; n < r.Frames + 10 && F.ReplayPlaying(); ++n) Frame(input ? input(n) : TInputState{});
    return n;
  }
};

nlohmann::json Play(const TReplay& r) {
  tool::TReplayRunOptions o;
  o.Dir = kGame;
  return tool::PlayReplay(r, o);
}

TEST(ReplayBattle, RecordedAfterAnotherBattleVerifiesInAFreshGame) {
  struct Case {
    const char* Name;
    int First, Second, Ablend;
    bool Autopilot;
  };
  const Case cases[] = {
      {"free battle after a tutorial", 0, 999, 0, false},
      {"tutorial after the free battle, opaque clouds", 999, 1, 1, false},
      {"campaign missions on the autopilot", 903, 906, 0, true},
      {"hypothetical pack after Midway, opaque clouds", 908, 914, 1, false},
  };
  for (const Case& c : cases) {
    TBattleGame g;
    g.F.ABLEND = c.Ablend;
    g.F.PlayerAutopilot = c.Autopilot;
    g.F.RandSeed = 77;
    const TReplay first = g.Fly(c.First, 900, Flying);
    const TReplay r = g.Fly(c.Second, 1500, Flying);
    // What the first battle left behind is part of the second one's start.
    const TReplayStart fresh = [] {
      TBattleGame f;
      TReplayStart s;
      s.Camera = {f.F.CamOffsetY, f.F.ViewOriginY, f.F.ViewDeltaY, f.F.GroundShift};
      s.Button1Held = f.F.Button1Held;
      return s;
    }();
    EXPECT_TRUE(r.Start.Camera != fresh.Camera || r.Start.Button1Held != fresh.Button1Held) << c.Name;
    EXPECT_EQ(r.Start.ABLEND, c.Ablend) << c.Name;
    EXPECT_EQ(r.Mission, c.Second) << c.Name;
    EXPECT_NE(r.End, TReplayEnd::Cut) << c.Name;  // F5, or the result screen
    const nlohmann::json j = Play(r);
    EXPECT_EQ(j["verified"], true) << c.Name << "\n" << j.dump(1);
    EXPECT_EQ(j["checked"], r.Checks.size()) << c.Name;
    EXPECT_EQ(j["frames"], r.Frames) << c.Name;
    // A check after frames 0, 60, 120, ... below the exit, and one at the exit.
    ASSERT_GE(r.Checks.size(), 2u) << c.Name;
    for (size_t i = 0; i + 1 < r.Checks.size(); ++i) EXPECT_EQ(r.Checks[i].Frame, 60 * int32_t(i)) << c.Name;
    EXPECT_EQ(r.Checks.back().Frame, r.Frames) << c.Name;
    const int32_t lastBefore = r.Checks[r.Checks.size() - 2].Frame;
    EXPECT_GE(lastBefore, r.Frames - 60) << c.Name << ": no check left out before the exit";
    EXPECT_LT(lastBefore, r.Frames) << c.Name;
    EXPECT_EQ(Play(first)["verified"], true) << c.Name << ": the first battle";
  }
}

// The language shows in the texts only: a battle flown in English (its loss
// reports and wave comments in English) verifies in Japanese and the other
// way round, with the same messages' colours and times.
TEST(ReplayBattle, ABattleFlownInOneLanguageVerifiesInTheOther) {
  const std::string locale = kGame + "locale/";
  for (const char* flown : {"en", "ja"}) {
    SCOPED_TRACE(flown);
    TLanguageScope lang(flown, locale);
    ASSERT_EQ(lang.Error, "");
    TBattleGame g;
    g.F.RandSeed = 5;
    const TReplay r = g.Fly(904, 1500, Flying);  // Zuikaku: wave comments and losses
    std::vector<std::pair<int32_t, int32_t>> posted;  // frame and colour of each message
    std::string texts;
    for (int64_t i = 0; i < std::min<int64_t>(g.F.MessagesLogged, TForm1::kMessageLogSize); ++i) {
      posted.emplace_back(g.F.MessageLog[size_t(i)].Frame, g.F.MessageLog[size_t(i)].Color);
      texts += g.F.MessageLog[size_t(i)].Text.data();
    }
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(texts.find("Enemy") != std::string::npos, std::string(flown) == "en") << texts;

    SetTextLanguage(std::string(flown) == "en" ? "ja" : "en", locale);
    const nlohmann::json j = Play(r);
    EXPECT_EQ(j["verified"], true) << j.dump(1);
    TBattleGame again;
    again.F.RandSeed = 5;
    again.Fly(904, 1500, Flying);
    std::vector<std::pair<int32_t, int32_t>> postedAgain;
    for (int64_t i = 0; i < std::min<int64_t>(again.F.MessagesLogged, TForm1::kMessageLogSize); ++i)
      postedAgain.emplace_back(again.F.MessageLog[size_t(i)].Frame, again.F.MessageLog[size_t(i)].Color);
    EXPECT_EQ(postedAgain, posted);
  }
}

TEST(ReplayBattle, AChangedStartInputOrKeyIsFoundAtTheCheckThatFollows) {
  TBattleGame g;
  g.F.RandSeed = 5;
  const TReplay r = g.Fly(999, 1200, Flying);
  ASSERT_EQ(r.Frames, 1200);
  // Checks after frames 0, 60, ..., 1140 and at the exit, frame 1200.
  std::vector<int32_t> checked, want;
  for (const TReplayCheck& k : r.Checks) checked.push_back(k.Frame);
  for (int32_t f = 0; f <= 1140; f += 60) want.push_back(f);
  want.push_back(1200);
  EXPECT_EQ(checked, want);
  ASSERT_EQ(Play(r)["verified"], true);
  const uint16_t climbing = EncodeInput(Held(0, -1, {0}));
  struct Case {
    const char* Name;
    std::function<void(TReplay&)> Change;
    int FirstMismatch;
  };
  const Case cases[] = {
      {"the seed", [](TReplay& x) { x.Start.Seed ^= 1; }, 0},
      {"the control setting", [](TReplay& x) { x.Start.RevControl = 0; }, 180},
      // The climb from frame 150 on becomes a dive.
      {"the input",
       [&](TReplay& x) {
         for (TReplayRun& run : x.Input)
           if (run.Code == climbing) {
             run.Code = EncodeInput(Held(0, 1, {0}));
             break;
           }
       },
       180},
      {"F5 earlier", [](TReplay& x) { x.Keys[0].Frame = 1000; }, 1020},
  };
  for (const Case& c : cases) {
    TReplay x = r;
    c.Change(x);
    const nlohmann::json j = Play(x);
    EXPECT_EQ(j["verified"], false) << c.Name;
    EXPECT_EQ(j["firstMismatch"], c.FirstMismatch) << c.Name;
  }
}

TEST(ReplayBattle, DrawnOrNotThePlaybackIsTheSame) {
  TBattleGame g;
  g.F.ABLEND = 1;  // the speed lines draw their numbers as they are drawn
  const TReplay r = g.Fly(999, 700, Flying);
  const std::string dir = test::MakeTempDir();
  tool::TReplayRunOptions o;
  o.Dir = kGame;
  o.Shots = {{400, dir + "a.png"}};  // a shot draws every frame
  const nlohmann::json j = tool::PlayReplay(r, o);
  EXPECT_EQ(j["verified"], true) << j.dump(1);
  EXPECT_TRUE(fs::exists(dir + "a.png"));
  fs::remove_all(dir);
}

// ---- playback in the game ----

TEST(ReplayPlayback, RunsOnTheRecordingsSettingsAndGivesThePlayersBack) {
  TBattleGame rec;
  const TReplay r = rec.Fly(0, 800);
  ASSERT_EQ(r.Frames, 800);
  ASSERT_EQ(r.Start.EasyMode, 1);

  TBattleGame g;
  const std::string dir = test::MakeTempDir();
  g.F.ProgramDir = dir;
  g.F.SaveReplays = true;
  g.F.AutoRec = 0;
  g.F.EasyMode = 0;
  g.F.RevControl = 0;
  g.F.ABLEND = 1;
  g.F.PlayerFig = 5;
  g.F.PlaneSel[30] = 3;
  g.F.PlaneSel[0] = 40;
  g.F.StartReplay(r);
  g.F.GameState = gsBattleSetup;
  for (int n = 0; n < 200; ++n) g.Frame(Flying(n + 300));  // the player's stick does nothing
  EXPECT_EQ(g.F.EasyMode, 1);
  EXPECT_EQ(g.F.RevControl, 1);
  EXPECT_EQ(g.F.ABLEND, 0);
  EXPECT_EQ(g.F.MissionNo, 0);
  while (g.F.ReplayPlaying()) g.Frame();
  EXPECT_EQ(g.F.GameState, gsMenuSetup);  // left as the recording was, to the menu
  const TReplaySession::TResult& p = g.F.ReplayState.LastPlayback;
  EXPECT_EQ(p.Frames, r.Frames);
  EXPECT_EQ(p.FirstMismatch, -1);
  EXPECT_EQ(p.Checked, int32_t(r.Checks.size()));
  EXPECT_EQ(g.F.EasyMode, 0);
  EXPECT_EQ(g.F.RevControl, 0);
  EXPECT_EQ(g.F.ABLEND, 1);
  EXPECT_EQ(g.F.PlayerFig, 5);
  EXPECT_EQ(g.F.PlaneSel[30], 3);
  EXPECT_EQ(g.F.PlaneSel[0], 40);
  EXPECT_EQ(g.F.Dev.Input, static_cast<IInput*>(&g.G.H));
  // A playback is no battle of the player's: nothing recorded, nothing written.
  TReplay none;
  EXPECT_FALSE(g.F.TakeRecording(none));
  EXPECT_FALSE(fs::exists(dir + "replay"));
  fs::remove_all(dir);
}

// Whatever the game holds when a playback starts, its set-up frame sees the
// recorded start: every value is back before the set-up runs, the drawing
// state (the speed lines' places, depths and colours) included, and a
// recording taken at that moment reads the same start.
TEST(ReplayPlayback, TheSetUpFrameSeesEveryValueOfTheRecordedStart) {
  for (const int32_t mission : {999, 899}) {
    TBattleGame g;
    TForm1& F = g.F;
    TReplay r;
    r.Mission = mission;
    r.Frames = 60;
    TReplayStart& s = r.Start;
    s.Seed = 0x9E3779B9u;
    s.MissionNo = mission == 899 ? 899 : 914;
    for (size_t i = 0; i < s.PlaneSel.size(); ++i) s.PlaneSel[i] = 3 + 7 * int32_t(i);
    s.PlaneSel[30] = mission;
    s.PlayerFig = 17;
    s.Side2Fig = 23;
    s.DemoVariant = 1;
    s.EasyMode = 0;
    s.RevControl = 0;
    s.ABLEND = 1;
    s.Autopilot = 1;
    s.Button1Held = 1;
    s.Camera = {-37, 512, 9, -14};
    s.Camps = {11, 12, 13, 14, 21, 22, 23, 24};
    for (size_t i = 0; i < s.SpeedLines.size(); ++i)
      s.SpeedLines[i] = {37 * int32_t(i) - 500, 250 - 13 * int32_t(i), 2 + int32_t(i % 3), 4 - int32_t(i % 3)};
    if (mission == 899) {
      s.ApmName = "mine.apm";
      s.Apm = test::ReadFile(kGame + "Append/sample1.apm");
      ASSERT_FALSE(s.Apm.empty());
    }
    // The game holds other values beforehand, so that a value left alone shows.
    for (TForm1::TSpeedLine& l : F.SpeedLines) {
      l.X = l.Y = 9999;
      l.Depth = l.ColorIndex = 1;
    }
    ASSERT_NE(F.RandSeed, s.Seed);
    ASSERT_NE(F.EasyMode, s.EasyMode);
    ASSERT_NE(F.RevControl, s.RevControl);
    ASSERT_NE(F.ABLEND, s.ABLEND);
    ASSERT_NE(F.Button1Held, s.Button1Held);
    for (size_t i = 0; i < s.SpeedLines.size(); ++i) {
      ASSERT_NE(F.SpeedLines[i].Depth, s.SpeedLines[i][2]) << i;
      ASSERT_NE(F.SpeedLines[i].ColorIndex, s.SpeedLines[i][3]) << i;
    }

    F.StartReplay(r);
    F.GameState = gsBattleSetup;
    F.ReplayFrameStart(true);
    ASSERT_EQ(F.ReplayState.Mode, TReplaySession::TMode::Playing) << mission;
    EXPECT_EQ(F.RandSeed, s.Seed) << mission;
    EXPECT_EQ(F.MissionNo, s.MissionNo) << mission;
    EXPECT_EQ(F.PlaneSel, s.PlaneSel) << mission;
    EXPECT_EQ(F.PlayerFig, 17) << mission;
    EXPECT_EQ(F.Side2Fig, 23) << mission;
    EXPECT_EQ(F.DemoVariant, 1) << mission;
    EXPECT_EQ(F.EasyMode, 0) << mission;
    EXPECT_EQ(F.RevControl, 0) << mission;
    EXPECT_EQ(F.ABLEND, 1) << mission;
    EXPECT_TRUE(F.PlayerAutopilot) << mission;
    EXPECT_EQ(F.Button1Held, 1) << mission;
    EXPECT_EQ(F.CamOffsetY, -37) << mission;
    EXPECT_EQ(F.ViewOriginY, 512) << mission;
    EXPECT_EQ(F.ViewDeltaY, 9) << mission;
    EXPECT_EQ(F.GroundShift, -14) << mission;
    for (int c = 1; c <= 2; ++c) {
      const TCamp& k = F.Camp[size_t(c)];
      EXPECT_EQ(k.FighterQuota, 10 * c + 1) << mission << ", camp " << c;
      EXPECT_EQ(k.BomberQuota, 10 * c + 2) << mission << ", camp " << c;
      EXPECT_EQ(k.FightersFree, 10 * c + 3) << mission << ", camp " << c;
      EXPECT_EQ(k.BombersFree, 10 * c + 4) << mission << ", camp " << c;
    }
    for (size_t i = 0; i < s.SpeedLines.size(); ++i) {
      EXPECT_EQ(F.SpeedLines[i].X, s.SpeedLines[i][0]) << mission << ", speed line " << i;
      EXPECT_EQ(F.SpeedLines[i].Y, s.SpeedLines[i][1]) << mission << ", speed line " << i;
      EXPECT_EQ(F.SpeedLines[i].Depth, s.SpeedLines[i][2]) << mission << ", speed line " << i;
      EXPECT_EQ(F.SpeedLines[i].ColorIndex, s.SpeedLines[i][3]) << mission << ", speed line " << i;
    }
    if (mission == 899) {
      EXPECT_EQ(fs::path(F.SelectedAppend.FileName).filename(), "mine.apm");
      EXPECT_EQ(test::ReadFile(F.SelectedAppend.FileName), s.Apm);
    }
    // A recording taken now reads the start back whole, whatever fields it has.
    F.BeginRecording();
    EXPECT_EQ(F.ReplayState.Data.Start, s) << mission;
  }
}

TEST(ReplayPlayback, ConfirmHeldRunsFourFramesAFrameAndCancelLeaves) {
  TBattleGame rec;
  const TReplay r = rec.Fly(999, 1200, Flying);
  TBattleGame g;
  // Held as the playback starts: it counts once it has been let go.
  g.F.StartReplay(r);
  g.F.GameState = gsBattleSetup;
  const TInputState confirm = test::Button(test::kConfirm);
  for (int n = 0; n < 100; ++n) g.Frame(n < 50 ? confirm : TInputState{});
  EXPECT_EQ(g.F.ReplayState.Frame, 100);
  for (int n = 0; n < 10; ++n) g.Frame(confirm);
  EXPECT_EQ(g.F.ReplayState.Frame, 100 + 1 + 9 * 4);
  g.Frame();
  g.Frame();
  EXPECT_EQ(g.F.ReplayState.Frame, 137 + 4 + 1);
  EXPECT_EQ(g.F.GameState, gsBattle);
  g.Frame(test::Button(test::kCancel));
  EXPECT_FALSE(g.F.ReplayPlaying());
  EXPECT_EQ(g.F.GameState, gsMenuSetup);
  const TReplaySession::TResult& p = g.F.ReplayState.LastPlayback;
  EXPECT_TRUE(p.Cancelled);
  EXPECT_EQ(p.FirstMismatch, -1);  // the frames run unseen kept to the recording
  EXPECT_EQ(p.Frames, 142);
  EXPECT_EQ(p.Checked, 3);  // frames 0, 60 and 120
}

TEST(ReplayPlayback, ThePlayersF5DoesNothingAndTheRecordingsLeaves) {
  TBattleGame rec;
  const TReplay r = rec.Fly(1, 900);
  TBattleGame g;
  g.F.StartReplay(r);
  g.F.GameState = gsBattleSetup;
  for (int n = 0; n < 300; ++n) g.Frame();
  g.G.H.QueueKey(VK_F5);
  g.Frame();
  EXPECT_EQ(g.F.GameState, gsBattle);
  g.F.FormKeyDown(VK_F1, false);  // the tags switch as in any battle
  EXPECT_FALSE(g.F.TagsOn);
  while (g.F.ReplayPlaying()) g.Frame();
  const TReplaySession::TResult& p = g.F.ReplayState.LastPlayback;
  EXPECT_EQ(p.Frames, r.Frames);
  EXPECT_FALSE(p.Forced);  // the recorded F5 left the battle
  EXPECT_EQ(p.FirstMismatch, -1);
}

TEST(ReplayPlayback, AMismatchPostsOneNoticeAndPlaysOn) {
  TBattleGame rec;
  TReplay r = rec.Fly(999, 1000);
  r.Start.Seed += 1;
  TBattleGame g;
  g.PlayToTheEnd(r);
  const TReplaySession::TResult& p = g.F.ReplayState.LastPlayback;
  EXPECT_EQ(p.FirstMismatch, 0);
  EXPECT_EQ(p.Frames, r.Frames);  // played on to the recording's end
  int notices = 0;
  for (int64_t i = 0; i < g.F.MessagesLogged && i < TForm1::kMessageLogSize; ++i)
    notices +=
        std::string(g.F.MessageLog[size_t(i)].Text.data()) == "リプレイの記録と食い違いがあります（古い版の記録です）";
  EXPECT_EQ(notices, 1);
}

TEST(ReplayPlayback, AMissionFileReplayPlaysFromACopyOfItsOwn) {
  const std::string dir = test::MakeTempDir();
  fs::create_directories(dir + "Append");
  const std::string apm = dir + "mine.apm";
  fs::copy_file(kGame + "Append/sample1.apm", apm);
  TBattleGame rec;
  rec.F.ProgramDir = dir;
  ASSERT_EQ(tool::SelectMissionFile(rec.F, apm), "");
  const TReplay r = rec.Fly(899, 600);
  EXPECT_EQ(r.Start.ApmName, "mine.apm");
  EXPECT_EQ(r.Start.Apm, test::ReadFile(apm));
  EXPECT_EQ(r.Title, rec.F.MissionData[899].Title);
  // The player's file changes or goes: the replay keeps its own.
  test::WriteFile(dir + "Append/mine.apm", "[Mission]\r\nMap=海\r\n");
  EXPECT_EQ(Play(r)["verified"], true);

  auto g = std::make_unique<TBattleGame>();
  g->F.SelectedAppend.FileName = dir + "Append/mine.apm";
  g->F.StartReplay(r);
  g->F.GameState = gsBattleSetup;
  for (int n = 0; n < 100; ++n) g->Frame();
  const std::string copy = g->F.ReplayState.TempDir;
  ASSERT_FALSE(copy.empty());
  EXPECT_EQ(g->F.SelectedAppend.FileName, copy + "Append/mine.apm");
  EXPECT_EQ(test::ReadFile(copy + "Append/mine.apm"), r.Start.Apm);
  while (g->F.ReplayPlaying()) g->Frame();
  EXPECT_FALSE(fs::exists(copy));  // gone with the playback
  EXPECT_EQ(g->F.SelectedAppend.FileName, dir + "Append/mine.apm");
  // A game that goes away in the middle of one leaves no copy either.
  g->F.StartReplay(r);
  g->F.GameState = gsBattleSetup;
  for (int n = 0; n < 100; ++n) g->Frame();
  const std::string second = g->F.ReplayState.TempDir;
  ASSERT_TRUE(fs::exists(second));
  g.reset();
  EXPECT_FALSE(fs::exists(second));
  fs::remove_all(dir);
}

// ---- files at the battle's exit ----

TEST(ReplayFiles, TheLastBattleAlwaysAndEachOneWhileAutomaticRecordingIsOn) {
  struct Case {
    int32_t AutoRec;
    int Battles;
    size_t Autos;
  };
  const Case cases[] = {{1, 2, 0}, {0, 2, 2}, {5, 1, 0}};  // only 0 is on
  for (const Case& c : cases) {
    TBattleGame g;
    const std::string dir = test::MakeTempDir();
    g.F.ProgramDir = dir;
    g.F.SaveReplays = true;
    g.F.AutoRec = c.AutoRec;
    TReplay last;
    for (int b = 0; b < c.Battles; ++b) last = g.Fly(b == 0 ? 2 : 999, 300, Flying);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir + "replay")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), c.Autos + 1) << "AutoRec " << c.AutoRec;
    EXPECT_EQ(names.back(), "last.orvrep");
    const std::string text = test::ReadFile(dir + "replay/last.orvrep");
    EXPECT_EQ(text, ReplayText(last));
    for (size_t i = 0; i < c.Autos; ++i) EXPECT_EQ(names[i].substr(0, 5), "auto-") << names[i];
    // The newest automatic file is the last battle (two in one second take "-2").
    if (c.Autos > 0) {
      EXPECT_TRUE(std::any_of(names.begin(), names.end() - 1,
                              [&](const std::string& n) { return test::ReadFile(dir + "replay/" + n) == text; }));
    }
    for (const std::string& e : g.G.H.TakeReports()) EXPECT_EQ(e.find("リプレイ"), std::string::npos) << e;
    fs::remove_all(dir);
  }
}

TEST(ReplayFiles, AFolderThatCannotBeWrittenIsReportedOnce) {
  TBattleGame g;
  const std::string dir = test::MakeTempDir();
  g.F.ProgramDir = dir;
  g.F.SaveReplays = true;
  test::WriteFile(dir + "replay", "a file where the folder would be");
  g.G.H.TakeReports();
  g.Fly(2, 200);
  g.Fly(2, 200);
  // (The tool's game has no music loaded; those reports are not counted.)
  auto replayReports = [](THeadless& h) {
    int n = 0;
    for (const std::string& e : h.TakeReports()) n += e.find("リプレイを保存できません") != std::string::npos;
    return n;
  };
  EXPECT_EQ(replayReports(g.G.H), 1);
  // Without a program folder at all (no options file could be there) nothing is tried.
  TBattleGame h;
  h.F.ProgramDir = dir + "missing/";
  h.F.SaveReplays = true;
  h.Fly(2, 200);
  EXPECT_EQ(replayReports(h.G.H), 0);
  EXPECT_FALSE(fs::exists(dir + "missing"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace orv
