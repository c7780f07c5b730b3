// The window's place kept between runs: the frame's outer corner is what is
// kept and what a new window is put back at, under window systems that read a
// move differently; and sizes out of reach cut to the displays.
#include "platform/WindowPlace.h"

#include <gtest/gtest.h>

#include <string>

namespace orv {
namespace {

// A desktop's window manager as the game's window calls meet it: the frame's
// corner and size, whether the frame's size has been told yet, and how a move
// is read. Until the window is shown nothing has a frame.
class TFakeDesktop : public IWindowCalls {
 public:
  enum class TMoves {
    FramePlaced,   // the corner asked for, less the frame as far as told, is the frame's (X11 managers)
    ClientPlaced,  // the corner asked for is the client area's, frame or not
  };
  TFakeDesktop(TMoves moves, TFrameSize frame, bool toldAtOnce)
      : Moves_(moves), Deco_(frame), ToldAtOnce_(toldAtOnce) {}

  // A reparenting manager frames the window only once it is shown; before
  // that its corner is the one asked for.
  void ClientPosition(int& x, int& y) override {
    const bool framed = Shown_ || Moves_ == TMoves::ClientPlaced;
    x = FrameX_ + (framed ? Deco_.Left : 0);
    y = FrameY_ + (framed ? Deco_.Top : 0);
  }
  TFrameSize Frame() override { return Told() ? Deco_ : TFrameSize{}; }
  void MoveClient(int x, int y) override {
    // FramePlaced: the window calls take off the frame they know of.
    const TFrameSize off = Moves_ == TMoves::FramePlaced ? Frame() : Deco_;
    FrameX_ = x - off.Left;
    FrameY_ = y - off.Top;
  }
  // The window comes up; its frame's size is told a little later (or at once).
  void Show() { Shown_ = true; }
  void Answer() { Answered_ = Shown_; }
  // The player drags the window by its title bar.
  void Drag(int frameX, int frameY) {
    FrameX_ = frameX;
    FrameY_ = frameY;
  }
  int FrameX() const { return FrameX_; }
  int FrameY() const { return FrameY_; }

 private:
  bool Told() const { return Shown_ && (ToldAtOnce_ || Answered_); }
  TMoves Moves_;
  TFrameSize Deco_;
  bool ToldAtOnce_;
  bool Shown_ = false, Answered_ = false;
  int FrameX_ = 300, FrameY_ = 250;  // where a new window comes up unplaced
};

struct TDesktopCase {
  const char* What;
  TFakeDesktop::TMoves Moves;
  TFrameSize Frame;
  bool ToldAtOnce;
};
const TDesktopCase kDesktops[] = {
    {"a reparenting manager, frame told after showing", TFakeDesktop::TMoves::FramePlaced, {20, 1, 1, 1}, false},
    {"a reparenting manager, frame told at once", TFakeDesktop::TMoves::FramePlaced, {24, 4, 4, 4}, true},
    {"no window manager", TFakeDesktop::TMoves::FramePlaced, {0, 0, 0, 0}, false},
    {"client placed, frame told after showing", TFakeDesktop::TMoves::ClientPlaced, {30, 8, 8, 8}, false},
    {"client placed, frame told at once", TFakeDesktop::TMoves::ClientPlaced, {30, 8, 8, 8}, true},
};

// One run of the game: a window placed at the kept corner before it is shown
// (as the game places its hidden window), shown, the window system's answers
// read over a few passes of the event loop, and the corner kept at the end.
void PlayRun(TFakeDesktop& d, bool placed, int x, int y, int& keptX, int& keptY) {
  TWindowPlacer placer(d);
  if (placed) placer.PlaceOuter(x, y);
  d.Show();
  for (int pass = 0; pass < 3; ++pass) {
    placer.Settle();
    d.Answer();
  }
  placer.Outer(keptX, keptY);
}

TEST(WindowPlacer, TheWindowComesBackWhereItWasClosedRunAfterRun) {
  for (const TDesktopCase& c : kDesktops) {
    SCOPED_TRACE(c.What);
    int x = 0, y = 0;
    {
      TFakeDesktop first(c.Moves, c.Frame, c.ToldAtOnce);
      PlayRun(first, false, 0, 0, x, y);  // a first run: nothing kept, the window system's own place
      EXPECT_EQ(x, 300);
      EXPECT_EQ(y, 250);
      first.Drag(100, 100);
      TWindowPlacer closing(first);
      closing.Outer(x, y);
      EXPECT_EQ(x, 100);
      EXPECT_EQ(y, 100);
    }
    for (int run = 2; run <= 4; ++run) {
      SCOPED_TRACE("run " + std::to_string(run));
      TFakeDesktop next(c.Moves, c.Frame, c.ToldAtOnce);
      int keptX = 0, keptY = 0;
      PlayRun(next, true, x, y, keptX, keptY);
      EXPECT_EQ(next.FrameX(), 100);  // the frame where the player left it
      EXPECT_EQ(next.FrameY(), 100);
      EXPECT_EQ(keptX, 100);
      EXPECT_EQ(keptY, 100);
      x = keptX;
      y = keptY;
    }
  }
}

// A window shown without a frame ever told (no window manager) is left where
// the move put it; Settle keeps waiting and the caller gives up.
TEST(WindowPlacer, WaitsForTheFrameOnlyWhileNoneIsTold) {
  TFakeDesktop bare(TFakeDesktop::TMoves::FramePlaced, {}, false);
  TWindowPlacer placer(bare);
  placer.PlaceOuter(40, 50);
  bare.Show();
  EXPECT_TRUE(placer.Settle());
  EXPECT_EQ(bare.FrameX(), 40);
  placer.Forget();
  EXPECT_FALSE(placer.Settle());

  // Placed before the frame's size was told: the client area went to the
  // frame's corner, so the frame came up higher; put right once told.
  TFakeDesktop framed(TFakeDesktop::TMoves::ClientPlaced, {20, 2, 2, 2}, false);
  TWindowPlacer late(framed);
  late.PlaceOuter(40, 50);
  framed.Show();
  EXPECT_EQ(framed.FrameY(), 30);
  EXPECT_TRUE(late.Settle());
  framed.Answer();
  EXPECT_FALSE(late.Settle());  // moved once more, and done
  EXPECT_EQ(framed.FrameX(), 40);
  EXPECT_EQ(framed.FrameY(), 50);
}

TEST(FitPlacement, CutsSizesToTheDisplayTheWindowIsOn) {
  const std::vector<TRect> one{{0, 0, 1280, 1024}};
  const std::vector<TRect> two{{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}};
  const std::vector<TRect> none;
  const struct {
    const char* What;
    TWindowPlacement In;
    const std::vector<TRect>& Displays;
    int W, H, X, Y;
  } cases[] = {
      {"a size that fits is kept", {true, 10, 20, 800, 600}, one, 800, 600, 10, 20},
      {"Width=100000 is cut to the display", {true, 10, 20, 100000, 600}, one, 1280, 600, 10, 20},
      {"both sides out of reach", {true, 0, 0, 100000, 100000}, one, 1280, 1024, 0, 0},
      {"the second display's size counts there", {true, 2000, 10, 3000, 3000}, two, 1280, 1024, 2000, 10},
      {"a corner on no display: the first display", {true, -5000, 10, 3000, 3000}, two, 1920, 1080, -5000, 10},
      {"too small to read", {true, 0, 0, 10, -4}, one, kMinWindowW, kMinWindowH, 0, 0},
      {"no display known: sane bounds only", {true, 0, 0, 100000, 1000}, none, 16384, 1000, 0, 0},
      {"a corner far off is brought within bounds",
       {true, -99999999, 99999999, 640, 480},
       none,
       640,
       480,
       -16384,
       16384},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const TWindowPlacement p = FitPlacement(c.In, c.Displays);
    EXPECT_EQ(p.W, c.W);
    EXPECT_EQ(p.H, c.H);
    EXPECT_EQ(p.X, c.X);
    EXPECT_EQ(p.Y, c.Y);
  }
}

}  // namespace
}  // namespace orv
