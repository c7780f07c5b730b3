// A press and release between two polls reads as held at the next poll only,
// and leaves what held keys do alone.
#include <gtest/gtest.h>

#include "platform/headless/Headless.h"

namespace orv {
namespace {

TInputState Held(int x, int y, int button = -1) {
  TInputState s;
  s.X = x;
  s.Y = y;
  if (button >= 0) s.Buttons[button] = true;
  return s;
}

struct TPolled {
  int X, Y;
  int Buttons;  // bit b: button b down
};

TPolled Read(const TInputState& s) {
  int bits = 0;
  for (int b = 0; b < 5; ++b)
    if (s.Buttons[b]) bits |= 1 << b;
  return {s.X, s.Y, bits};
}

TEST(InputLatch, TapsReadAsHeldAtTheNextPollOnly) {
  const struct {
    const char* what;
    TInputState held;  // held through both polls
    int tapButton;     // -1 none
    int tapX, tapY;
    TPolled first, second;
  } cases[] = {
      {"a confirm tap", {}, 0, 0, 0, {0, 0, 1}, {0, 0, 0}},
      {"a tap of the fifth button", {}, 4, 0, 0, {0, 0, 16}, {0, 0, 0}},
      {"a tap of a held button", Held(0, 0, 1), 1, 0, 0, {0, 0, 2}, {0, 0, 2}},
      {"a tap beside a held button", Held(0, 0, 1), 0, 0, 0, {0, 0, 3}, {0, 0, 2}},
      {"a down tap", {}, -1, 0, 1, {0, 1, 0}, {0, 0, 0}},
      {"a diagonal tap", {}, -1, -1, -1, {-1, -1, 0}, {0, 0, 0}},
      {"a right tap while left is held", Held(-1, 0), -1, 1, 0, {-1, 0, 0}, {-1, 0, 0}},
      {"an up tap while left is held", Held(-1, 0), -1, 0, -1, {-1, -1, 0}, {-1, 0, 0}},
      {"no tap: the held state as it is", Held(1, 1, 2), -1, 0, 0, {1, 1, 4}, {1, 1, 4}},
  };
  for (const auto& c : cases) {
    THeadless h("/nonexistent/");
    h.SetHeld(c.held);
    if (c.tapButton >= 0) h.Tap(c.tapButton);
    if (c.tapX != 0 || c.tapY != 0) h.TapDirection(c.tapX, c.tapY);
    h.Poll();
    const TPolled first = Read(h.State());
    h.Poll();
    const TPolled second = Read(h.State());
    EXPECT_EQ(first.X, c.first.X) << c.what;
    EXPECT_EQ(first.Y, c.first.Y) << c.what;
    EXPECT_EQ(first.Buttons, c.first.Buttons) << c.what;
    EXPECT_EQ(second.X, c.second.X) << c.what;
    EXPECT_EQ(second.Y, c.second.Y) << c.what;
    EXPECT_EQ(second.Buttons, c.second.Buttons) << c.what;
  }
}

// Left and right tapped between the same two polls cancel out, as when both are held.
TEST(InputLatch, OppositeTapsCancelOut) {
  TInputState s;
  MergeTaps(s, kTapLeft | kTapRight | kTapUp);
  EXPECT_EQ(s.X, 0);
  EXPECT_EQ(s.Y, -1);
}

}  // namespace
}  // namespace orv
