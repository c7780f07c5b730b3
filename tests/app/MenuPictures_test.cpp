// The generated menu pictures as the menu draws them: stretched by the sprite
// engine to their display sizes.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameFixture.h"

namespace orv {
namespace {

const std::string kGame = std::string(ORV_GAME_DIR) + "/";

// The option marker stops over a value strip at x 40 v, 2 rows down, 30 x 20
// pixels, the strip being shown at half width and 26 rows (options page);
// over the exit page's strip, shown at its size, it stops at x 70 v, 60 x 20.
// Each choice's word must stand inside its stop and centred in it, and no
// part of the strip may stand between or beyond the stops, or the marker
// would sit beside the choice it means.
TEST(MenuPictures, StripChoicesSitAtTheMarkerStops) {
  test::TTestGame g(kGame);
  g.F.LoadStartupAssets();
  g.F.CreateMenuAssets();
  g.F.MenuSetupShapes();
  // Only the strip under test is drawn (start-up shows the drifting streaks).
  for (int i = 0; i < kSpriteRegisters; ++i) g.F.Sprite.Reg(i).Visible = false;
  struct TCase {
    int Item, Stops, Pitch, StopW, StopH, StopY;
    bool Halved;
  };
  const TCase cases[] = {
      {kMenuStripBase + 2, 2, 40, 30, 20, 2, true},
      {kMenuStripBase + 3, 4, 40, 30, 20, 2, true},
      {kMenuExitStrip, 2, 70, 60, 20, 0, false},
  };
  for (const TCase& c : cases) {
    const TMenuS& m = g.F.MenuItems[size_t(c.Item)];
    const int w = c.Halved ? m.PicWidth / 2 : m.PicWidth, h = c.Halved ? 26 : kMenuRowHeight;
    TDDDDSprReg& r = g.F.Sprite.Reg(3211);
    r.Shape = 2530 + m.PicRow;
    r.X = 0;
    r.Y = 0;
    r.Z = 0;
    r.Visible = true;
    r.SetDisplaySize(w, h);
    TDDDDSurface screen(640, 480);
    g.F.Sprite.Draw(screen);
    auto drawn = [&](int x, int y) { return (screen.Pixel(x, y) & 0xFFFFFF) != 0; };
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int v = x / c.Pitch;
        const bool inStop = v < c.Stops && x - c.Pitch * v < c.StopW && y >= c.StopY && y < c.StopY + c.StopH;
        if (!inStop) {
          EXPECT_FALSE(drawn(x, y)) << "item " << c.Item << " draws outside its stops at " << x << ", " << y;
        }
      }
    for (int v = 0; v < c.Stops; ++v) {
      const int x0 = c.Pitch * v, x1 = std::min(x0 + c.StopW, w);
      int left = x1, right = -1, top = h, bottom = -1;
      for (int y = c.StopY; y < c.StopY + c.StopH; ++y)
        for (int x = x0; x < x1; ++x)
          if (drawn(x, y)) {
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
          }
      ASSERT_GE(right, left) << "item " << c.Item << " shows no choice at stop " << v;
      // The word's box, centred on the stop's centre within two pixels.
      EXPECT_NEAR(left + right + 1, 2 * x0 + c.StopW, 4) << "item " << c.Item << " stop " << v;
      EXPECT_NEAR(top + bottom + 1, 2 * c.StopY + c.StopH, 4) << "item " << c.Item << " stop " << v;
    }
  }
}

}  // namespace
}  // namespace orv
