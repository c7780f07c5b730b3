// Where the 640 x 480 picture goes in a window of any size, and whether a
// remembered window position can still be reached on the displays present.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/Surface.h"

namespace orv {

constexpr int kPictureW = 640, kPictureH = 480;

// The picture's rectangle in a window (or screen) of winW x winH pixels, the
// rest left black. Sharp: the largest whole multiple that fits, so every game
// pixel is a square block; a window smaller than the picture shrinks it to fit
// instead of cropping. Smooth: as large as fits with the 4:3 shape kept, black
// bars only on the long side. Always centred (odd leftovers go right and down).
inline TRect PictureRect(int winW, int winH, bool smooth) {
  if (winW <= 0 || winH <= 0) return {};
  int w = 0, h = 0;
  const int scale = std::min(winW / kPictureW, winH / kPictureH);
  if (!smooth && scale >= 1) {
    w = kPictureW * scale;
    h = kPictureH * scale;
  } else if (int64_t{winW} * kPictureH >= int64_t{winH} * kPictureW) {
    // Wider than 4:3: the height fills.
    h = winH;
    w = int(int64_t{winH} * kPictureW / kPictureH);
  } else {
    w = winW;
    h = int(int64_t{winW} * kPictureH / kPictureW);
  }
  const int x = (winW - w) / 2, y = (winH - h) / 2;
  return {x, y, x + w, y + h};
}

// Whether a window at win can be grabbed on one of the displays: its top edge
// lies on a display and it shows there at least a corner the size of a title
// bar's grip (or the whole window, when it is smaller). A window remembered on
// a monitor since unplugged fails and is centred instead.
inline bool PlacementReachable(const TRect& win, const std::vector<TRect>& displays) {
  constexpr int kGripW = 64, kGripH = 32;
  const int needW = std::min(kGripW, win.Width()), needH = std::min(kGripH, win.Height());
  if (needW <= 0 || needH <= 0) return false;
  for (const TRect& d : displays) {
    if (win.Top < d.Top || win.Top >= d.Bottom) continue;
    const int w = std::min(win.Right, d.Right) - std::max(win.Left, d.Left);
    const int h = std::min(win.Bottom, d.Bottom) - std::max(win.Top, d.Top);
    if (w >= needW && h >= needH) return true;
  }
  return false;
}

}  // namespace orv
