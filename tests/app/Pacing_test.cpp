#include <gtest/gtest.h>

#include "GameFixture.h"

namespace orv {
namespace {

using test::TTestGame;

// Runs one pacing step whose frame took `ms` milliseconds, after a previous
// frame of `prevMs`.
struct Pacer {
  TTestGame g{"/nonexistent/", false};
  Pacer() {
    g.H.SetCounterStep(0);
    g.F.TicksPerMs = 1000;  // the headless counter runs at 1 MHz
  }
  int Step(int prevMs, int ms) {
    g.F.PacePrevElapsed = prevMs;
    g.F.PaceLast = g.H.Counter();
    g.H.AdvanceClock(int64_t(ms) * 1000);
    g.F.PaceFrame();
    return g.F.FrameSkip;
  }
};

TEST(Pacing, SkipTwoThresholdFromOption) {
  struct Case { int opt, threshold; };
  for (Case c : {Case{55, 18}, {0, 18}, {-7, 18}, {1000, 1}, {2000, 0}, {40, 25}}) {
    Pacer p;
    p.g.F.FSkipThresh = c.opt;
    p.g.F.SetSkipThreshold();
    EXPECT_EQ(p.g.F.PaceTable[0][1], c.threshold) << "FSkipThresh " << c.opt;
    EXPECT_EQ(p.g.F.PaceTable[1][1], 25);
  }
}

TEST(Pacing, SlowFramesChooseSkipOnThisFrameAlone) {
  struct Case { int force60, prev, ms, skip; };
  for (Case c : {Case{0, 20, 20, 2}, {1, 20, 20, 1}, {0, 60, 60, 2}, {0, 61, 61, 3}, {1, 61, 61, 3},
                 {0, 30, 18, 1}, {0, 30, 19, 2}, {1, 30, 26, 2}}) {
    Pacer p;
    p.g.F.Force60Loop = c.force60;
    p.g.F.SetSkipThreshold();
    EXPECT_EQ(p.Step(c.prev, c.ms), c.skip) << c.force60 << " " << c.prev << " " << c.ms;
  }
}

TEST(Pacing, FastFramesWaitUntilSixteenMilliseconds) {
  Pacer p;
  p.g.H.SetCounterStep(250);  // the wait reads the counter until it has moved on
  p.g.F.SetSkipThreshold();
  int64_t start = p.g.H.Counter();
  p.g.F.PacePrevElapsed = 10;
  p.g.F.PaceLast = start;
  p.g.H.AdvanceClock(5000);  // 5 ms of work
  p.g.F.PaceFrame();
  EXPECT_EQ(p.g.F.FrameSkip, 1);
  EXPECT_GE(p.g.F.PaceElapsed, 16);
  EXPECT_LE(p.g.F.PaceElapsed, 17);
  EXPECT_EQ(p.g.F.PaceSmoothed, (p.g.F.PaceElapsed + 10) / 2);
  EXPECT_EQ(p.g.F.PaceLast, p.g.F.PaceNow);
  EXPECT_EQ(p.g.F.PacePrevElapsed, p.g.F.PaceElapsed);
}

TEST(Pacing, AlreadyLateFrameAfterFastOnesDoesNotWait) {
  Pacer p;
  p.g.F.SetSkipThreshold();
  int64_t before = p.g.H.Counter();
  EXPECT_EQ(p.Step(14, 16), 1);  // smoothed 15: wait branch, but nothing to wait for
  EXPECT_EQ(p.g.H.Counter() - before, 16000);
  EXPECT_EQ(p.g.F.PaceElapsed, 16);
}

TEST(Pacing, NoFrameSkipNeitherWaitsNorSkips) {
  Pacer p;
  p.g.F.NoFrameSkip = true;
  p.g.F.SetSkipThreshold();
  EXPECT_EQ(p.Step(100, 100), 1);
  EXPECT_EQ(p.g.F.ShownFps, 10);
  int64_t before = p.g.H.Counter();
  EXPECT_EQ(p.Step(0, 0), 1);
  EXPECT_EQ(p.g.H.Counter(), before);
  EXPECT_EQ(p.g.F.ShownFps, 1000);  // two instant frames: a defined value, no division by zero
}

TEST(Pacing, FirstFrameAfterLongStartUpIsSkipThreeButPresented) {
  Pacer p;
  p.g.F.SetSkipThreshold();
  p.g.H.AdvanceClock(5'000'000);
  p.g.F.PaceFrame();
  EXPECT_EQ(p.g.F.FrameSkip, 3);
  EXPECT_EQ(p.g.F.FrameCount % p.g.F.FrameSkip, 0);
}

}  // namespace
}  // namespace orv
