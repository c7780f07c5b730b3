/*
 * Converts between the frame's outer corner and the client area's corner, and limits a stored
 * placement to usable values. PlaceOuter records the target and whether the frame was known;
 * Settle, called afterwards until it returns false, compares the result and corrects it at most
 * once.
 */
#include "platform/WindowPlace.h"

#include <algorithm>

namespace orv {

namespace {

bool Known(const TFrameSize& f) { return f.Top != 0 || f.Left != 0 || f.Bottom != 0 || f.Right != 0; }

// Far enough for any desktop of several screens.
constexpr int kFarthest = 16384;

}  // namespace

void TWindowPlacer::Outer(int& x, int& y) {
  W_.ClientPosition(x, y);
  const TFrameSize f = W_.Frame();
  x -= f.Left;
  y -= f.Top;
}

void TWindowPlacer::PlaceOuter(int x, int y) {
  const TFrameSize f = W_.Frame();
  W_.MoveClient(x + f.Left, y + f.Top);
  X_ = x;
  Y_ = y;
  FrameKnownThen_ = Known(f);
  Pending_ = true;
}

bool TWindowPlacer::Settle() {
  if (!Pending_) return false;
  const TFrameSize f = W_.Frame();
  // A frame already known when the move was asked for needs no waiting, even if it now reads as
  // all 0.
  if (!Known(f) && !FrameKnownThen_) return true;  // the frame has not come in yet
  Pending_ = false;
  int x = 0, y = 0;
  Outer(x, y);
  if (x != X_ || y != Y_) W_.MoveClient(X_ + f.Left, Y_ + f.Top);
  return false;
}

TWindowPlacement FitPlacement(TWindowPlacement p, const std::vector<TRect>& displays) {
  p.X = std::clamp(p.X, -kFarthest, kFarthest);
  p.Y = std::clamp(p.Y, -kFarthest, kFarthest);
  int maxW = kFarthest, maxH = kFarthest;
  if (!displays.empty()) {
    const TRect* on = &displays.front();
    for (const TRect& d : displays)
      if (p.X >= d.Left && p.X < d.Right && p.Y >= d.Top && p.Y < d.Bottom) {
        on = &d;
        break;
      }
    // A display 300 wide still gives 320 here, because std::clamp needs its upper bound not below
    // its lower.
    maxW = std::max(kMinWindowW, on->Width());
    maxH = std::max(kMinWindowH, on->Height());
  }
  p.W = std::clamp(p.W, kMinWindowW, maxW);
  p.H = std::clamp(p.H, kMinWindowH, maxH);
  return p;
}

}  // namespace orv
