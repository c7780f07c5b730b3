// Keeping the window's place between runs. A window system reports and takes
// the corner of the window's client area, while the window manager draws its
// frame around it; until the frame's size is known, a move places the frame
// at the point asked for instead of the client area. So the place kept is the
// frame's outer corner, a move asks for the client area's corner by the
// frame's size as far as it is known, and once the frame's size has come in a
// window that ended up elsewhere is moved once more.
#pragma once
#include <vector>

#include "platform/Devices.h"
#include "platform/Surface.h"

namespace orv {

struct TFrameSize {
  int Top = 0, Left = 0, Bottom = 0, Right = 0;
};

// The window calls the keeping of the place goes through.
class IWindowCalls {
 public:
  virtual ~IWindowCalls() = default;
  // The client area's top-left corner on the desktop.
  virtual void ClientPosition(int& x, int& y) = 0;
  // The frame around the client area; all 0 while the window system has not told.
  virtual TFrameSize Frame() = 0;
  // Asks for the client area's top-left corner at (x, y).
  virtual void MoveClient(int x, int y) = 0;
};

class TWindowPlacer {
 public:
  explicit TWindowPlacer(IWindowCalls& w) : W_(w) {}
  // The frame's outer top-left corner as the window stands.
  void Outer(int& x, int& y);
  // Moves the window so that its outer corner goes to (x, y).
  void PlaceOuter(int x, int y);
  // Called after the window system has answered (events processed): while a
  // placement is pending and the frame's size has become known since it was
  // asked for, a window that is not where it was asked to be is moved once
  // more. Returns true while it still waits.
  bool Settle();
  void Forget() { Pending_ = false; }

 private:
  IWindowCalls& W_;
  bool Pending_ = false;
  bool FrameKnownThen_ = false;
  int X_ = 0, Y_ = 0;
};

// The smallest window the player can make.
constexpr int kMinWindowW = 320, kMinWindowH = 240;

// A placement read from the options file, made to fit the displays present
// (their usable areas): a window no larger than the display it is on (the
// first display when its corner is on none), no smaller than the minimum.
// Without any display known, sizes are only kept within sane bounds.
TWindowPlacement FitPlacement(TWindowPlacement p, const std::vector<TRect>& displays);

}  // namespace orv
