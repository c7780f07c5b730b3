// The picture's place in windows of every shape: sharp whole multiples with
// black borders, shrunk to fit in small windows, or smooth to fill with 4:3 kept;
// and which remembered window positions are still on a display.
#include "platform/WindowScale.h"

#include <gtest/gtest.h>

#include <string>

namespace orv {
namespace {

std::string Show(const TRect& r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + " " + std::to_string(r.Width()) + "x" +
         std::to_string(r.Height());
}

TEST(PictureRect, PlacesThePictureInWindowsOfEveryShape) {
  const struct {
    int W, H;
    bool Smooth;
    TRect Want;
  } cases[] = {
      {640, 480, false, {0, 0, 640, 480}},
      {1280, 960, false, {0, 0, 1280, 960}},        // 2x, exactly the window
      {1000, 700, false, {180, 110, 820, 590}},     // 1x in black borders
      {1920, 1080, false, {320, 60, 1600, 1020}},   // the height allows 2x only
      {2560, 1440, false, {320, 0, 2240, 1440}},    // 3x
      {1920, 1440, false, {0, 0, 1920, 1440}},      // 3x exactly
      {1919, 1439, false, {319, 239, 1599, 1199}},  // one short of 3x: 2x, odd borders
      {640, 1000, false, {0, 260, 640, 740}},       // tall: bars above and below
      {320, 240, false, {0, 0, 320, 240}},          // below 1x: shrunk to fit
      {500, 480, false, {0, 52, 500, 427}},         // narrower than 640: the width fits
      {639, 480, false, {0, 0, 639, 479}},          // one pixel short: shrunk, not cropped
      {1000, 700, true, {33, 0, 966, 700}},         // smooth: the height fills
      {1280, 960, true, {0, 0, 1280, 960}},
      {1920, 1080, true, {240, 0, 1680, 1080}},
      {800, 900, true, {0, 150, 800, 750}},  // smooth, tall: the width fills
      {640, 480, true, {0, 0, 640, 480}},
      {320, 240, true, {0, 0, 320, 240}},
      {0, 0, false, {0, 0, 0, 0}},  // no window yet: nothing drawn
      {-5, 100, true, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H) + (c.Smooth ? " smooth" : " sharp"));
    EXPECT_EQ(Show(PictureRect(c.W, c.H, c.Smooth)), Show(c.Want));
  }
}

// Over a sweep of window sizes: the picture lies inside, centred to the pixel,
// 4:3 to the pixel; sharp pictures at 640 x 480 or more are the largest whole
// multiple that fits.
TEST(PictureRect, KeepsItsShapeInsideAndCentredInAnyWindow) {
  for (int w = 100; w <= 4000; w += 37) {
    for (int h = 100; h <= 3000; h += 41) {
      for (bool smooth : {false, true}) {
        const TRect r = PictureRect(w, h, smooth);
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + (smooth ? " smooth" : " sharp") + ": " + Show(r));
        ASSERT_GE(r.Left, 0);
        ASSERT_GE(r.Top, 0);
        ASSERT_LE(r.Right, w);
        ASSERT_LE(r.Bottom, h);
        ASSERT_LE(std::abs(r.Left - (w - r.Right)), 1);
        ASSERT_LE(std::abs(r.Top - (h - r.Bottom)), 1);
        ASSERT_LE(std::abs(r.Width() * 3 - r.Height() * 4), 4);
        // It touches the window on one side at least, unless whole multiples leave room.
        const int k = std::min(w / 640, h / 480);
        if (!smooth && k >= 1) {
          ASSERT_EQ(r.Width(), 640 * k);
          ASSERT_EQ(r.Height(), 480 * k);
        } else {
          ASSERT_TRUE(r.Width() == w || r.Height() == h);
        }
      }
    }
  }
}

TEST(PlacementReachable, APositionCountsOnlyWhereTheWindowCanBeGrabbed) {
  const std::vector<TRect> two = {{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}};
  const std::vector<TRect> one = {{0, 0, 1920, 1080}};
  const struct {
    const char* What;
    TRect Win;
    const std::vector<TRect>* Displays;
    bool Want;
  } cases[] = {
      {"on the first display", {100, 100, 740, 580}, &two, true},
      {"on the second display", {2000, 50, 2640, 530}, &two, true},
      {"on a display since unplugged", {2000, 50, 2640, 530}, &one, false},
      {"far away", {5000, 5000, 5640, 5480}, &two, false},
      {"top edge above the screen", {100, -10, 740, 470}, &two, false},
      {"mostly off the left edge, a grip's width showing", {-500, 100, 140, 580}, &two, true},
      {"off the left edge but a sliver", {-600, 100, 40, 580}, &two, false},
      {"near the bottom, a grip's height showing", {100, 1040, 740, 1520}, &two, true},
      {"near the bottom, less than a grip", {100, 1060, 740, 1540}, &two, false},
      {"across both displays", {1900, 100, 2540, 580}, &two, true},
      {"below the shorter second display", {2000, 1030, 2640, 1510}, &two, false},
      {"a window smaller than a grip, whole on screen", {10, 10, 50, 30}, &one, true},
      {"no displays", {100, 100, 740, 580}, nullptr, false},
      {"an empty window", {100, 100, 100, 580}, &two, false},
  };
  const std::vector<TRect> none;
  for (const auto& c : cases)
    EXPECT_EQ(PlacementReachable(c.Win, c.Displays != nullptr ? *c.Displays : none), c.Want) << c.What;
}

}  // namespace
}  // namespace orv
