// The battle pause: while it lasts no battle frame runs and nothing of the
// battle moves, the music and the effects are held; a paused battle ends as
// the same battle unpaused, and its recording plays back and verifies; the
// menus, the wipes and the result screen do not pause.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "GameFixture.h"
#include "orvtool/MissionSetup.h"
#include "orvtool/Tool.h"
#include "ui/MenuFixture.h"

namespace orv {
namespace {

using test::Held;

const std::string kGame = std::string(ORV_GAME_DIR) + "/";

// Climb firing, roll, turn, dive (frames from the battle's set-up).
TInputState Flying(int n) {
  if (n < 150) return {};
  if (n < 300) return Held(0, -1, {0});
  if (n < 310) return Held(0, 0, {1});
  if (n < 500) return Held(-1, 0, {0});
  if (n < 560) return Held(0, 1);
  return Held(1, -1, {0});
}

struct TBattleGame {
  explicit TBattleGame(bool draw = false) : G(kGame) { tool::PrepareToolGame(G, draw); }
  tool::TToolGame G;
  TForm1& F = G.F;
  THeadless& H = G.H;

  void Frame(const TInputState& held = {}) {
    H.SetHeld(held);
    H.ProcessMessages(F);
    F.RunFrame();
  }
  void Start(int mission) {
    EXPECT_EQ(tool::ChoosePlayerFig(F, mission, ""), "");
    F.PlaneSel[30] = mission;
    F.RandSeed = 4242;
    F.GameState = gsBattleSetup;
  }
  TReplay Leave() {
    H.QueueKey(VK_F5);
    Frame();
    TReplay r;
    EXPECT_TRUE(F.TakeRecording(r));
    return r;
  }
};

// What the battle is at a moment: the clock, the generator, the player and the whole state's checksum.
struct TBattleMoment {
  int32_t FrameCount;
  uint32_t Seed;
  int32_t X, Y, Rounds;
  uint64_t Sum;
  int32_t RecordedFrame;
  int64_t Polls;
  bool operator==(const TBattleMoment&) const = default;
};
TBattleMoment Moment(const TForm1& f) {
  return {f.FrameCount,    f.RandSeed,        f.Act[0].X,          f.Act[0].Y,
          f.Act[0].Rounds, BattleChecksum(f), f.ReplayState.Frame, f.ReplayState.Input.Polls()};
}

std::vector<std::string> MusicOps(THeadless& h) {
  std::vector<std::string> ops;
  for (const TMusicCall& c : h.TakeMusic()) ops.push_back(c.Op);
  return ops;
}

TEST(Pause, NoBattleFrameRunsWhilePaused) {
  TBattleGame g;
  g.Start(0);
  for (int n = 0; n < 400; ++n) g.Frame(Flying(n));
  ASSERT_EQ(g.F.GameState, gsBattle);
  g.H.TakeMusic();
  const TBattleMoment before = Moment(g.F);
  g.H.QueueKey(VK_P);
  // Everything held meanwhile, and another key, changes nothing.
  for (int n = 0; n < 120; ++n) g.Frame(Held(1, 1, {0, 1, 2}));
  EXPECT_TRUE(g.F.Paused);
  EXPECT_EQ(Moment(g.F), before);
  EXPECT_EQ(MusicOps(g.H), std::vector<std::string>{"pause"});
  EXPECT_TRUE(g.H.ChannelsPaused());
  g.H.QueueKey(VK_P);
  g.Frame(Flying(400));
  EXPECT_FALSE(g.F.Paused);
  EXPECT_EQ(MusicOps(g.H), std::vector<std::string>{"resume"});
  EXPECT_FALSE(g.H.ChannelsPaused());
  EXPECT_EQ(g.F.FrameCount, before.FrameCount + 1);
  EXPECT_EQ(g.F.ReplayState.Frame, before.RecordedFrame + 1);
}

TEST(Pause, APausedBattleEndsAsTheUnpausedOneAndItsReplayVerifies) {
  TBattleGame plain;
  plain.Start(1);
  for (int n = 0; n < 1200; ++n) plain.Frame(Flying(n));
  const TReplay unpaused = plain.Leave();

  // How the pause begins and ends, after battle frame 400.
  struct TCase {
    const char* Name;
    std::function<void(THeadless&)> Begin, Middle, End;
  };
  const TCase cases[] = {
      {"P and P", [](THeadless& h) { h.QueueKey(VK_P); }, {}, [](THeadless& h) { h.QueueKey(VK_P); }},
      {"Pause and P", [](THeadless& h) { h.QueueKey(VK_PAUSE); }, {}, [](THeadless& h) { h.QueueKey(VK_P); }},
      {"the window's focus, then P once it is back", [](THeadless& h) { h.QueueFocus(false); },
       [](THeadless& h) { h.QueueFocus(true); }, [](THeadless& h) { h.QueueKey(VK_P); }},
  };
  for (const TCase& c : cases) {
    TBattleGame g;
    g.Start(1);
    for (int n = 0, battle = 0; battle < 1200; ++n) {
      if (n == 400) c.Begin(g.H);
      if (n == 450 && c.Middle) c.Middle(g.H);
      if (n == 600) c.End(g.H);
      const bool paused = n >= 400 && n < 600;
      g.Frame(paused ? Held(-1, 1, {0, 1}) : Flying(battle));
      EXPECT_EQ(g.F.Paused, paused) << c.Name << ", frame " << n;
      if (!paused) ++battle;
    }
    const TReplay r = g.Leave();
    EXPECT_EQ(r.Checks, unpaused.Checks) << c.Name;
    EXPECT_EQ(r.Input, unpaused.Input) << c.Name;
    EXPECT_EQ(r.Frames, unpaused.Frames) << c.Name;
    EXPECT_EQ(r.Outcome, unpaused.Outcome) << c.Name;
    tool::TReplayRunOptions o;
    o.Dir = kGame;
    const nlohmann::json j = tool::PlayReplay(r, o);
    EXPECT_EQ(j["verified"], true) << c.Name << "\n" << j.dump(1);
  }
}

TEST(Pause, APausedReplayGoesOnWhereItStood) {
  TBattleGame rec;
  rec.Start(0);
  for (int n = 0; n < 700; ++n) rec.Frame(Flying(n));
  const TReplay r = rec.Leave();

  TBattleGame g;
  g.F.StartReplay(r);
  g.F.GameState = gsBattleSetup;
  for (int n = 0; n < 2000 && g.F.ReplayPlaying(); ++n) {
    if (n == 300 || n == 500) g.H.QueueKey(VK_P);
    g.Frame();
  }
  EXPECT_TRUE(g.F.ReplayState.LastPlayback.Done);
  EXPECT_EQ(g.F.ReplayState.LastPlayback.FirstMismatch, -1);
  EXPECT_EQ(g.F.ReplayState.LastPlayback.Frames, r.Frames);
}

TEST(Pause, F5LeavesAPausedBattle) {
  TBattleGame g;
  g.Start(0);
  for (int n = 0; n < 300; ++n) g.Frame();
  g.H.QueueKey(VK_P);
  g.Frame();
  ASSERT_TRUE(g.F.Paused);
  g.H.TakeMusic();
  const TReplay r = g.Leave();
  EXPECT_FALSE(g.F.Paused);
  EXPECT_EQ(g.F.GameState, gsMenuSetup);
  // The music goes on before the menu's piece takes over.
  const std::vector<std::string> ops = MusicOps(g.H);
  ASSERT_FALSE(ops.empty());
  EXPECT_EQ(ops[0], "resume");
  EXPECT_EQ(r.End, TReplayEnd::F5);
}

TEST(Pause, TheFrozenPictureIsShownEveryFrame) {
  TBattleGame g(true);
  g.Start(0);
  for (int n = 0; n < 300; ++n) g.Frame(Flying(n));
  const TDDDDSurface last = g.F.BackBuffer;
  g.H.QueueKey(VK_P);
  g.Frame();
  const int presents = g.H.Presents();
  const TDDDDSurface first = g.H.LastFrame();
  for (int n = 0; n < 5; ++n) g.Frame();
  EXPECT_EQ(g.H.Presents(), presents + 5);
  EXPECT_TRUE(std::equal(first.Pixels(), first.Pixels() + 640 * 480, g.H.LastFrame().Pixels()));
  // The battle as it was, darkened: a pixel lit before is dimmer now, and
  // none is brighter outside the words in the middle.
  int dimmer = 0, brighter = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const uint32_t a = last.Pixel(x, y) & 0xFFFFFF, b = first.Pixel(x, y) & 0xFFFFFF;
      const int la = int((a >> 16) + ((a >> 8) & 0xFF) + (a & 0xFF)),
                lb = int((b >> 16) + ((b >> 8) & 0xFF) + (b & 0xFF));
      if (lb < la) ++dimmer;
      if (lb > la && (y < 186 || y >= 282)) ++brighter;
    }
  EXPECT_GT(dimmer, 640 * 480 / 2);
  EXPECT_EQ(brighter, 0);
}

TEST(Pause, ABattleThatBeginsWhileTheWindowIsAwayWaits) {
  TBattleGame g;
  g.Start(0);
  g.Frame();
  ASSERT_EQ(g.F.GameState, gsTransition);
  g.H.QueueFocus(false);  // during the wipe, which does not pause
  for (int n = 0; n < 60; ++n) g.Frame();
  EXPECT_FALSE(g.F.Paused);
  for (int n = 0; n < 60; ++n) g.Frame();
  ASSERT_EQ(g.F.GameState, gsBattle);
  EXPECT_TRUE(g.F.Paused);
  const TBattleMoment first = Moment(g.F);
  g.H.QueueFocus(true);
  for (int n = 0; n < 30; ++n) g.Frame();
  EXPECT_TRUE(g.F.Paused);
  EXPECT_EQ(Moment(g.F), first);
  g.H.QueueKey(VK_P);
  g.Frame();
  EXPECT_FALSE(g.F.Paused);
  EXPECT_EQ(g.F.FrameCount, first.FrameCount + 1);
}

TEST(Pause, TheMenusTheWipesAndTheResultScreenDoNotPause) {
  {
    test::TMenuGame m;
    m.F.FormKeyDown(VK_P, false);
    m.F.FormFocus(false);
    EXPECT_FALSE(m.F.Paused);
    const int32_t frames = m.F.FrameCount;
    m.Frame(test::kDown);
    EXPECT_EQ(m.F.FrameCount, frames + 1);
    EXPECT_EQ(m.F.Menu.Cursor, 1);
  }
  TBattleGame g;
  g.Start(0);
  g.Frame();
  ASSERT_EQ(g.F.GameState, gsTransition);  // the wipe into the battle
  g.H.QueueKey(VK_P);
  g.H.QueueFocus(false);
  g.Frame();
  EXPECT_FALSE(g.F.Paused);
  for (int n = 0; n < 100; ++n) g.Frame();
  ASSERT_EQ(g.F.GameState, gsBattle);
  g.F.BattleOver = 1;  // the result screen is up
  const int32_t tick = g.F.ResultTick;
  g.H.QueueKey(VK_P);
  g.Frame();
  EXPECT_FALSE(g.F.Paused);
  EXPECT_GT(g.F.ResultTick, tick);
}

}  // namespace
}  // namespace orv
