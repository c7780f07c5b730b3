/*
 * Reads pixels back to check how text effects and the mission error screen are drawn. Draw renders
 * one fixed text on a fresh grey surface, and the helpers reduce the picture to a bounding box or
 * a pixel count; comparing an effect's box with that of effect 0 shows where its extra pixels
 * fall. Other tests watch what drawing leaves behind: the state of the random generator, the
 * canvas settings, and the counts of frames, cursor changes and message boxes.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"

namespace orv {
namespace {

using test::TTestGame;

// Starts inside out, so the first matching pixel sets all four edges; with no match count is 0 and
// the edges mean nothing.
struct Box { int minX = 9999, minY = 9999, maxX = -1, maxY = -1, count = 0; };

// Matches one exact value, so blended edge pixels are left out; Changed counts those too.
Box PixelsOf(const TDDDDSurface& s, uint32_t pixel) {
  Box b;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      if (s.Pixel(x, y) == pixel) {
        b.minX = std::min(b.minX, x);
        b.minY = std::min(b.minY, y);
        b.maxX = std::max(b.maxX, x);
        b.maxY = std::max(b.maxY, y);
        ++b.count;
      }
  return b;
}

// Bounding box of the pixels that differ from the background.
Box Changed(const TDDDDSurface& s, uint32_t background) {
  Box b;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      if (s.Pixel(x, y) != background) {
        b.minX = std::min(b.minX, x);
        b.minY = std::min(b.minY, y);
        b.maxX = std::max(b.maxX, x);
        b.maxY = std::max(b.maxY, y);
        ++b.count;
      }
  return b;
}

// Pixels whose red channel dominates: the effect colour used below, blended or not.
int Reddish(const TDDDDSurface& s) {
  int n = 0;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) {
      uint32_t p = s.Pixel(x, y);
      // The green limit excludes the yellow text, whose green is full, and the red limit excludes
      // the grey background at 0x20.
      if (((p >> 16) & 0xFF) > 0x60 && ((p >> 8) & 0xFF) < 0x40) ++n;
    }
  return n;
}

TFont Yellow() {
  TFont f;
  f.Name = "ＭＳ ゴシック";
  f.Size = 13;
  // TColor keeps red in the low byte, so this is yellow; ColorToPixel turns it into the surface's
  // order.
  f.Color = 0x00FFFF;
  return f;
}

const char* kText = "零戦出撃";

// Draws kText with an effect on a grey surface and returns it.
TDDDDSurface Draw(TTestGame& g, int effect, TColor effectColour) {
  TDDDDSurface s(200, 60);
  s.Fill(0x202020);
  TCanvas c(s);
  g.F.DrawTextFx(effect, 50, 20, c, effectColour, Yellow(), kText);
  return s;
}

TEST(DrawTextFx, JapaneseTextIsDrawnInTheFontColour) {
  TTestGame g("/nonexistent/", false);
  TDDDDSurface s = Draw(g, 0, 0);
  Box text = PixelsOf(s, ColorToPixel(0x00FFFF));
  EXPECT_GT(text.count, 40);
  EXPECT_GE(text.minX, 50);
  EXPECT_GE(text.minY, 20);
  EXPECT_LT(text.maxY, 20 + 30);
}

TEST(DrawTextFx, ShadowOutlineAndEmbossPlaceTheEffectColour) {
  TTestGame g("/nonexistent/", false);
  const uint32_t bg = 0x202020;
  Box plain = Changed(Draw(g, 0, 0x0000FF), bg);
  EXPECT_EQ(Reddish(Draw(g, 0, 0x0000FF)), 0);
  struct Case { int effect, left, top, right, bottom; };
  // How far each edge of the box moves against plain text: effect 2 adds a pixel right and below,
  // 6 left and above, 1 on all sides.
  for (Case c : {Case{2, 0, 0, 1, 1}, Case{6, -1, -1, 0, 0}, Case{1, -1, -1, 1, 1}}) {
    TDDDDSurface s = Draw(g, c.effect, 0x0000FF);
    Box fx = Changed(s, bg);
    EXPECT_GT(Reddish(s), 10) << "effect " << c.effect;
    EXPECT_EQ(fx.minX, plain.minX + c.left) << "effect " << c.effect;
    EXPECT_EQ(fx.minY, plain.minY + c.top) << "effect " << c.effect;
    EXPECT_EQ(fx.maxX, plain.maxX + c.right) << "effect " << c.effect;
    EXPECT_EQ(fx.maxY, plain.maxY + c.bottom) << "effect " << c.effect;
    // The text itself is drawn last, in the font colour, at (x, y).
    EXPECT_EQ(PixelsOf(s, ColorToPixel(0x00FFFF)).minX, PixelsOf(Draw(g, 0, 0), ColorToPixel(0x00FFFF)).minX);
  }
}

TEST(DrawTextFx, JitterDrawsFromTheGameGenerator) {
  TTestGame g("/nonexistent/", false);
  for (int effect : {0, 1, 2, 6}) {
    uint32_t before = g.F.RandSeed;
    Draw(g, effect, 0);
    EXPECT_EQ(g.F.RandSeed, before) << "effect " << effect;
  }
  struct Case { int effect, draws; };
  for (Case c : {Case{3, 1}, Case{4, 1}, Case{5, 2}}) {
    TRandom expect{g.F.RandSeed};
    // The limit is a third of the font size 13, that is 4; the copy must end on the same seed as
    // the game.
    for (int i = 0; i < c.draws; ++i) expect.Random(13 / 3);
    Draw(g, c.effect, 0);
    EXPECT_EQ(g.F.RandSeed, expect.RandSeed) << "effect " << c.effect;
  }
}

TEST(DrawTextFx, CanvasFontAndBrushAreRestored) {
  TTestGame g("/nonexistent/", false);
  TDDDDSurface s(100, 40);
  TCanvas c(s);
  c.Font.Name = "ＭＳ Ｐゴシック";
  c.Font.Size = 9;
  c.BrushStyle = TBrushStyle::Solid;
  // The font passed in differs from the canvas's own in face and size, so a missing restore would
  // show.
  g.F.DrawTextFx(2, 0, 0, c, 0, Yellow(), "ABC");
  EXPECT_EQ(c.Font.Size, 9);
  EXPECT_EQ(c.Font.Name, "ＭＳ Ｐゴシック");
  EXPECT_EQ(c.BrushStyle, TBrushStyle::Solid);
}

TEST(MissionError, FourLinesThenAModalBoxEachTime) {
  TTestGame g("/nonexistent/", false);
  int presents = g.H.Presents();
  int cursor = g.H.CursorCount();
  g.F.ShowMissionError("first");
  g.F.ShowMissionError("second");
  ASSERT_EQ(g.H.MessageBoxes().size(), 2u);
  EXPECT_EQ(g.H.MessageBoxes()[1].Text, "second");
  EXPECT_EQ(g.H.MessageBoxes()[0].Caption, "エラー");
  EXPECT_EQ(g.H.Presents() - presents, 2);
  EXPECT_EQ(g.H.CursorCount() - cursor, 2);  // raised on every call, never lowered here
  Box lines = PixelsOf(g.H.LastFrame(), ColorToPixel(0x00FFFF));
  EXPECT_GT(lines.count, 100);
  // Checked after the second call: its lines must not be stacked below the first ones.
  EXPECT_LT(lines.maxY, 64 + 8);
}

}  // namespace
}  // namespace orv
