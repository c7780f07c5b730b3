/*
 * Runs the game headless and checks start-up, the state changes of the frame loop, the function
 * keys, the battle table reset and the drifting streaks. Most tests build a temporary folder with
 * MakeGameDir, start in it through StartedGame and then step the loop with Frame or Key. Results
 * are read from the fields of g.F and from what g.H recorded, where a Take call hands over what
 * has gathered since the last one. The tests of single functions skip start-up and use a bare
 * TTestGame. The working folder belongs to the whole process, and no test here puts it back.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include "GameFixture.h"

namespace orv {
namespace {

using test::MakeTempDir;
using test::TTestGame;
using test::WriteFile;

// A minimal game folder: brief file, music pieces, snapshot folder.
std::string MakeGameDir(bool snapshots = true) {
  // File names are appended directly to dir, so it has to end in a slash.
  std::string dir = MakeTempDir();
  WriteFile(dir + "brief.orv", "A\r\nB\r\nC\r\n");
  std::filesystem::create_directories(dir + "wav");
  for (const char* n : {"Bgm1", "Bgm2", "Bgm3", "Bgm4"}) WriteFile(dir + "wav/" + n + ".mid", test::MinimalMidi());
  if (snapshots) std::filesystem::create_directories(dir + "snapshot");
  return dir;
}

// Starts a game in dir with the working folder there too.
struct StartedGame {
  explicit StartedGame(const std::string& dir) : g(dir, false) {
    // A fatal assertion cannot be used in a constructor, so a failed chdir is only recorded and
    // start-up still runs.
    if (chdir(dir.c_str()) != 0) ADD_FAILURE() << "chdir " << dir;
    // The answer must be set before DDDD1Init, which asks for it: 7 lets start-up go on, 2 ends
    // the program.
    g.H.SetDialogAnswer(7);
    ok = g.F.DDDD1Init();
    // Drops what start-up itself played and reported, so that a test's first Take call holds only
    // what the test caused.
    g.H.TakeMusic();
    g.H.TakeReports();
  }
  // Input and messages go in before the frame runs, so it already sees them. A call without an
  // argument releases whatever the previous frame held.
  void Frame(const TInputState& held = {}) {
    g.H.SetHeld(held);
    g.H.ProcessMessages(g.F);
    g.F.RunFrame();
  }
  // The key is handled in ProcessMessages and a whole game frame follows. Tests that want the key
  // alone call FormKeyDown directly.
  void Key(int k) {
    g.H.QueueKey(k);
    Frame();
  }
  TTestGame g;
  bool ok = false;
};

TInputState Confirm() {
  TInputState s;
  s.Buttons[0] = true;
  return s;
}

TEST(StartUp, JoinsBriefLinesAndReachesTheTitle) {
  StartedGame s(MakeGameDir());
  ASSERT_TRUE(s.ok);
  EXPECT_EQ(s.g.F.BriefText, "ABC");
  EXPECT_EQ(s.g.F.GameState, gsTitle);
  EXPECT_EQ(s.g.H.Caption(), "Orvanta  -Version 0.70-");
  EXPECT_TRUE(s.g.F.TagsOn);
  EXPECT_FALSE(s.g.F.DebugOverlay);
  EXPECT_EQ(s.g.H.DialogsShown(), 1);
}

TEST(StartUp, BriefFileIsFoundBesideTheProgramWhenTheWorkingFolderLacksIt) {
  std::string game = MakeGameDir();
  std::string elsewhere = MakeTempDir();
  TTestGame g(game, false);
  // The working folder is empty, so the brief file can only come from the folder given to the
  // game.
  ASSERT_EQ(chdir(elsewhere.c_str()), 0);
  g.H.SetDialogAnswer(7);
  EXPECT_TRUE(g.F.DDDD1Init());
  EXPECT_EQ(g.F.BriefText, "ABC");
}

TEST(StartUp, MissingBriefFileStopsStartUp) {
  std::string game = MakeTempDir();
  TTestGame g(game, false);
  ASSERT_EQ(chdir(game.c_str()), 0);
  EXPECT_FALSE(g.F.DDDD1Init());
  EXPECT_TRUE(g.F.Terminated);
  ASSERT_EQ(g.H.MessageBoxes().size(), 1u);
  EXPECT_NE(g.H.MessageBoxes()[0].Text.find("brief.orv"), std::string::npos);
  // The brief file is checked before the dialog, which is why no answer is set here.
  EXPECT_EQ(g.H.DialogsShown(), 0);
}

TEST(StartUp, ClosedDialogEndsTheProgramWithoutWriting) {
  std::string game = MakeGameDir();
  TTestGame g(game, false);
  ASSERT_EQ(chdir(game.c_str()), 0);
  g.H.SetDialogAnswer(2);
  EXPECT_FALSE(g.F.DDDD1Init());
  EXPECT_TRUE(g.F.Terminated);
  EXPECT_FALSE(std::filesystem::exists(game + "Options.orv"));
}

TEST(StateMachine, TitleToMenuThroughTheWipeWithMusicAtItsFirstFrame) {
  StartedGame s(MakeGameDir());
  ASSERT_TRUE(s.ok);
  for (int i = 0; i < 5; ++i) s.Frame();
  EXPECT_EQ(s.g.F.GameState, gsTitle);
  EXPECT_EQ(s.g.F.FrameCount, 0);  // the title does not advance the clock
  s.Frame(Confirm());
  EXPECT_EQ(s.g.F.GameState, gsMenuSetup);
  s.Frame();
  EXPECT_EQ(s.g.F.GameState, gsTransition);
  EXPECT_EQ(s.g.F.NextState, gsMenu);
  EXPECT_EQ(s.g.F.TransitionTick, 1);
  auto music = s.g.H.TakeMusic();
  ASSERT_EQ(music.size(), 2u);
  EXPECT_EQ(music[1].Op, "play");
  EXPECT_EQ(music[1].Name, "bgm2");
  // The set-up frame was already the wipe's first tick, so the count starts at 1 and 89 more
  // frames make 90. The limit of 200 keeps a wipe that never ends from hanging the test.
  int frames = 1;
  while (s.g.F.GameState == gsTransition && frames < 200) {
    s.Frame();
    ++frames;
    EXPECT_TRUE(s.g.H.TakeMusic().empty());
  }
  EXPECT_EQ(frames, 90);
  EXPECT_EQ(s.g.F.GameState, gsMenu);
  for (int i = 3300; i < 3540; ++i) ASSERT_FALSE(s.g.F.Sprite.Reg(i).Visible) << i;
}

TEST(StateMachine, WipeWithMusicAtTheEndPlaysItOnTheLastFrame) {
  StartedGame s(MakeGameDir());
  // With 0 as the last argument the music waits for the end of the wipe: 89 silent frames, then
  // the 90th both enters the menu and plays.
  s.g.F.StartTransition("bgm4", gsMenu, 0);
  s.g.F.GameState = gsTransition;
  for (int i = 0; i < 89; ++i) {
    s.Frame();
    EXPECT_TRUE(s.g.H.TakeMusic().empty());
  }
  s.Frame();
  EXPECT_EQ(s.g.F.GameState, gsMenu);
  auto music = s.g.H.TakeMusic();
  ASSERT_EQ(music.size(), 2u);
  EXPECT_EQ(music[1].Name, "bgm4");
}

// The music is read when it is first asked for: start-up and the title read
// no piece, the wipe into the menu reads the menu's, the wipe into a battle
// the battle's; with the music off none is ever read.
TEST(StateMachine, MusicPiecesAreReadWhenFirstPlayed) {
  struct TCase {
    // 0 plays the music, 1 turns it off.
    int BgmVol;
    std::vector<std::string> AtMenu, AtBattle;
  };
  for (const TCase& c : {TCase{0, {"bgm2"}, {"bgm2", "bgm4"}}, TCase{1, {}, {}}}) {
    const std::string dir = MakeGameDir();
    // Must be written before StartedGame is built, because start-up reads the options.
    WriteFile(dir + "Options.orv", "[OPTION]\r\nBGMVol=" + std::to_string(c.BgmVol) + "\r\n");
    StartedGame s(dir);
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.g.F.BGMVol, c.BgmVol);
    for (int i = 0; i < 5; ++i) s.Frame();
    EXPECT_TRUE(s.g.H.PiecesRead().empty()) << "BGMVol " << c.BgmVol;
    s.Frame(Confirm());
    s.Frame();
    EXPECT_EQ(s.g.H.PiecesRead(), c.AtMenu) << "BGMVol " << c.BgmVol;
    while (s.g.F.GameState == gsTransition) s.Frame();
    // The target state is still the menu; the battle's piece is what matters here. PiecesRead
    // accumulates, so AtBattle lists bgm2 again.
    s.g.F.StartTransition("bgm4", gsMenu, 0);
    s.g.F.GameState = gsTransition;
    for (int i = 0; i < 89; ++i) s.Frame();
    EXPECT_EQ(s.g.H.PiecesRead(), c.AtMenu) << "BGMVol " << c.BgmVol << ": read before the wipe ends";
    s.Frame();
    EXPECT_EQ(s.g.H.PiecesRead(), c.AtBattle) << "BGMVol " << c.BgmVol;
    for (const std::string& r : s.g.H.AllReports()) EXPECT_EQ(r.find(".mid"), std::string::npos) << r;
  }
}

TEST(StateMachine, WipeStripesShrinkAndDisappear) {
  StartedGame s(MakeGameDir());
  s.g.F.StartTransition("bgm2", gsMenu, 1);
  // 240 stripes, each 2 rows below the last, cover the 480 rows: the last one starts at 478.
  for (int i = 0; i < 240; ++i) {
    const TDDDDSprReg& r = s.g.F.Sprite.Reg(3300 + i);
    ASSERT_EQ(r.Y, 2 * i);
    ASSERT_EQ(r.DispWidth, 640);
    ASSERT_EQ(r.Z, 16);
    ASSERT_TRUE(r.Visible);
  }
  s.g.F.GameState = gsTransition;
  // Stops at 60 of the wipe's 90 frames, while the stripes are still shrinking.
  for (int f = 0; f < 60; ++f) s.Frame();
  int shrunk = 0;
  for (int i = 0; i < 240; ++i) {
    int w = s.g.F.Sprite.Reg(3300 + i).DispWidth;
    EXPECT_EQ((640 - w) % 12, 0);
    EXPECT_LT(w, 640);
    shrunk += 640 - w;
  }
  // Each stripe loses 12 pixels with probability 3/5 per frame.
  double mean = shrunk / 240.0 / 12.0;
  // 60 frames at 3/5 give 36 steps on average. The mean over 240 stripes strays by only about
  // 0.25, so a tolerance of 3 does not fail by chance.
  EXPECT_NEAR(mean, 36.0, 3.0);
}

TEST(StateMachine, SkippedFramesAreDrawnButNotPresented) {
  StartedGame s(MakeGameDir());
  // The title would not do, since FrameCount stands still there and the presented frames are told
  // by its parity.
  s.g.F.GameState = gsMenu;
  s.g.F.NoFrameSkip = false;
  // The counter now moves only through AdvanceClock, so each frame measures exactly 40 ms.
  s.g.H.SetCounterStep(0);
  int presentsBefore = s.g.H.Presents();
  // Slow frames of 40 ms: skip 2.
  for (int i = 0; i < 4; ++i) {
    s.g.H.AdvanceClock(40000);
    s.Frame();
    EXPECT_EQ(s.g.F.FrameSkip, 2);
    EXPECT_EQ(s.g.F.PresentedThisFrame, s.g.F.FrameCount % 2 == 0);
  }
  EXPECT_EQ(s.g.H.Presents() - presentsBefore, 2);
}

TEST(Keys, FunctionKeysByState) {
  StartedGame s(MakeGameDir());
  s.Key(VK_F1);
  EXPECT_TRUE(s.g.F.TagsOn);  // outside a battle nothing changes
  s.Key(VK_F2);
  EXPECT_TRUE(s.g.F.DebugOverlay);
  s.Key(VK_F5);
  EXPECT_EQ(s.g.F.GameState, gsTitle);
  s.g.F.GameState = gsTransition;
  s.g.F.NextState = gsBattle;
  s.g.F.TransitionTick = 10;
  // Called directly, without a frame: these states are set by hand and no battle has been set up
  // to run.
  s.g.F.FormKeyDown(VK_F5, false);
  EXPECT_EQ(s.g.F.GameState, gsTransition);
  s.g.F.GameState = gsBattle;
  s.g.F.FormKeyDown(VK_F1, false);
  EXPECT_FALSE(s.g.F.TagsOn);
  s.g.F.FormKeyDown(VK_F5, false);
  EXPECT_EQ(s.g.F.GameState, gsBattleExit);
}

TEST(Keys, F4CyclesDisplayModes) {
  StartedGame s(MakeGameDir());
  // F4 goes from 0, window, to 1, full screen, to 2, full screen at 60 Hz, and back to 0.
  // DisplayMode advances even when the screen cannot follow.
  ASSERT_EQ(s.g.F.DisplayMode, 0);
  s.g.H.SetListsMode60(false);
  s.g.F.FormKeyDown(VK_F4, false);
  EXPECT_EQ(s.g.H.Mode(), TScreenMode::FullScreen);
  s.g.F.FormKeyDown(VK_F4, false);
  EXPECT_EQ(s.g.F.DisplayMode, 2);
  EXPECT_EQ(s.g.H.Mode(), TScreenMode::FullScreen);  // no listed 60 Hz mode: nothing changes
  s.g.F.FormKeyDown(VK_F4, false);
  EXPECT_EQ(s.g.F.DisplayMode, 0);
  EXPECT_EQ(s.g.H.Mode(), TScreenMode::Window);
  s.g.H.SetListsMode60(true);
  s.g.F.FormKeyDown(VK_F4, false);
  s.g.F.FormKeyDown(VK_F4, false);
  EXPECT_EQ(s.g.H.Mode(), TScreenMode::FullScreen60);
}

TEST(Keys, SnapshotsNumberFromTheFirstFreeName) {
  std::string dir = MakeGameDir();
  StartedGame s(dir);
  // Only the names count, so the contents need not be pictures.
  WriteFile(dir + "snapshot/snap0.bmp", "x");
  WriteFile(dir + "snapshot/snap1.bmp", "x");
  s.g.F.BackBuffer.Fill(0x123456);
  s.g.F.PresentBackBuffer();  // a snapshot is the picture on screen
  EXPECT_EQ(s.g.F.SaveSnapshot(), dir + "snapshot/snap2.bmp");
  s.Key(VK_F3);
  EXPECT_TRUE(std::filesystem::exists(dir + "snapshot/snap3.bmp"));
  TDDDDSurface back;
  ASSERT_EQ(back.LoadBMPFromFile(dir + "snapshot/snap2.bmp"), "");
  EXPECT_EQ(back.Width(), 640);
  EXPECT_EQ(back.Pixel(10, 10), 0x123456u);
  std::string bytes = test::ReadFile(dir + "snapshot/snap2.bmp");
  ASSERT_GT(bytes.size(), 30u);
  // Offset 28 is the low byte of the bit count in a BMP header: 14 bytes of file header, then 14
  // into the info header.
  EXPECT_EQ(uint8_t(bytes[28]), 24);  // bits per pixel
}

TEST(Keys, SnapshotWithoutItsFolderIsReportedAndTheGameGoesOn) {
  StartedGame s(MakeGameDir(false));
  s.Key(VK_F3);
  auto reports = s.g.H.TakeReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("snapshot"), std::string::npos);
  s.Frame();
  EXPECT_EQ(s.g.F.GameState, gsTitle);
}

TEST(BattleTables, ResetEmptiesActorsAndCamps) {
  TTestGame g("/nonexistent/", false);
  g.F.Act[7].Name = "Zero21";
  g.F.Act[7].Mode = amFlying;
  g.F.Act[7].Target = 3;
  g.F.Act[7].Wave = 4;
  g.F.Act[7].Aboard.Include(9);
  g.F.Act[7].FigIndex = 12;  // not listed: kept
  g.F.Camp[2].NextWave = 5;
  g.F.Camp[2].WaveCount = 3;
  g.F.Camp[2].EnemyShips.Include(4);
  g.F.Camp[2].FightersFree = 6;  // not listed: kept
  g.F.MaxAct = 40;
  g.F.ResetBattleTables();
  // Goes over the whole table, not just the entry changed above, since the reset must reach every
  // one.
  for (const TAct& a : g.F.Act) {
    EXPECT_EQ(a.Target, 255);
    EXPECT_EQ(a.Wave, 1);
    EXPECT_EQ(a.Mode, 0);
    EXPECT_TRUE(a.Name.empty());
    EXPECT_TRUE(a.Aboard.Empty());
  }
  EXPECT_EQ(g.F.Act[7].FigIndex, 12);
  for (const TCamp& c : g.F.Camp) {
    EXPECT_EQ(c.NextWave, 1);
    EXPECT_EQ(c.WaveCount, 1);
    EXPECT_EQ(c.EscFactors,
              (TCampEscFactor{TCampEscFactorM::Succeed, TCampEscFactorM::fail, TCampEscFactorM::HTF}));
    EXPECT_TRUE(c.EnemyShips.Empty());
  }
  EXPECT_EQ(g.F.Camp[2].FightersFree, 6);
  EXPECT_EQ(g.F.MaxAct, 0);
}

TEST(Streaks, DriftBySpeedAndDepth) {
  TTestGame g("/nonexistent/", false);
  struct Case { int depth, dx, width; };
  // The figures fit a shift of 500 / 20 / depth and a width of 500 / 50 / depth, rounded toward
  // zero: depth 3 gives 8 and 3.
  for (Case c : {Case{1, -25, 10}, {4, -6, 2}, {3, -8, 3}, {2, -12, 5}}) {
    std::array<int32_t, 101> depths{};
    depths.fill(c.depth);
    // The drift adds up in the same registers, so each case starts again from 300.
    for (int i = 0; i < 30; ++i) g.F.Sprite.Reg(3100 + i).X = 300;
    g.F.DriftStreaks(500, depths);
    EXPECT_EQ(g.F.Sprite.Reg(3100).X, 300 + c.dx) << "depth " << c.depth;
    EXPECT_EQ(g.F.Sprite.DisplayWidth(3100), c.width) << "depth " << c.depth;
  }
  std::array<int32_t, 101> depths{};
  depths.fill(1);
  g.F.DriftStreaks(0, depths);
  EXPECT_EQ(g.F.Sprite.DisplayWidth(3100), 0);
}

TEST(Streaks, LeavingStreaksReappearOnTheOtherSide) {
  TTestGame g("/nonexistent/", false);
  std::array<int32_t, 101> depths{};
  depths.fill(1);
  // Just past the left edge, the side the streaks drift towards.
  for (int i = 0; i < 30; ++i) g.F.Sprite.Reg(3100 + i).X = -5;
  std::array<int, 30> highest{};
  highest.fill(-1000);
  // At 25 pixels a frame a crossing takes under 30 frames, so each streak wraps several times.
  for (int f = 0; f < 200; ++f) {
    g.F.DriftStreaks(500, depths);
    for (int i = 0; i < 30; ++i) {
      const TDDDDSprReg& r = g.F.Sprite.Reg(3100 + i);
      highest[size_t(i)] = std::max(highest[size_t(i)], r.X);
      ASSERT_LT(r.Y, 400);
      ASSERT_GE(r.Y, 0);
    }
  }
  // A streak comes back at exactly 640, the right edge, and is not moved again in the same call.
  for (int i = 0; i < 30; ++i) EXPECT_EQ(highest[size_t(i)], 640) << "streak " << i;
}

}  // namespace
}  // namespace orv
