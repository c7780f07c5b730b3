// The pacer's wait on a fast machine: one sleep that ends about a millisecond
// before the deadline, then a short spin that processes window messages.
#include <gtest/gtest.h>

#include "GameFixture.h"

namespace orv {
namespace {

using test::TTestGame;

TEST(IdleWait, OneSleepToAboutAMillisecondBeforeTheDeadlineThenAShortSpin) {
  // Work already done this frame (microseconds) and the sleep that must follow it.
  struct Case {
    int64_t workUs;
    int sleepMs;
  };
  for (Case c : {Case{0, 15}, {5000, 10}, {5300, 10}, {5900, 9}, {14000, 1}, {14100, 1}, {15000, 0}, {15600, 0}}) {
    TTestGame g{"/nonexistent/", false};
    g.H.SetCounterStep(250);  // every counter read takes a quarter of a millisecond
    g.F.TicksPerMs = 1000;
    g.F.SetSkipThreshold();
    g.F.PacePrevElapsed = 10;
    g.F.PaceLast = g.H.Counter();
    const int64_t deadline = g.F.PaceLast + 16000;
    g.H.AdvanceClock(c.workUs);
    g.F.PaceFrame();
    const auto sleeps = g.H.TakeSleeps();
    ASSERT_EQ(sleeps.size(), c.sleepMs > 0 ? 1u : 0u) << "work " << c.workUs;
    if (c.sleepMs > 0) {
      EXPECT_EQ(sleeps[0].Ms, c.sleepMs) << "work " << c.workUs;
      // Woken before the deadline, at most a millisecond and a counter read early.
      EXPECT_LT(sleeps[0].WokeAt, deadline) << "work " << c.workUs;
      EXPECT_GE(sleeps[0].WokeAt, deadline - 1250) << "work " << c.workUs;
    }
    // The frame still starts once 16 ms have passed, and not much later.
    EXPECT_GE(g.F.PaceElapsed, 16) << "work " << c.workUs;
    EXPECT_LE(g.F.PaceNow, deadline + 500) << "work " << c.workUs;
    EXPECT_EQ(g.F.FrameSkip, 1);
  }
}

// Window messages keep being processed while the pacer spins: a key pressed
// during the wait reaches the key handler before the frame goes on.
TEST(IdleWait, KeysArriveDuringTheWait) {
  TTestGame g{"/nonexistent/", false};
  g.H.SetCounterStep(250);
  g.F.TicksPerMs = 1000;
  g.F.SetSkipThreshold();
  g.F.PacePrevElapsed = 10;
  g.F.PaceLast = g.H.Counter();
  g.H.QueueKey(VK_F2);
  const bool before = g.F.DebugOverlay;
  g.F.PaceFrame();
  EXPECT_NE(g.F.DebugOverlay, before);
}

}  // namespace
}  // namespace orv
