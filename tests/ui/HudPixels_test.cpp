// The instruments as the player sees them: drawn battle frames of the built
// game folder, read back from the back buffer, and the generated panel and
// status pictures against the places where the game draws into them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "DrawnBattle.h"

namespace orv {
namespace {

using test::TDrawnBattle;

// The digit 0..9 whose cell of the number sheet is drawn with its top-left
// at (x, y): its ink exactly, and the dark plate behind the instruments where
// the cell is clear. Columns 1..9 of a cell belong to it alone (the cells
// stand 10 pixels apart and their digits are drawn in columns 1..10).
// -1 when no digit or more than one matches.
int ReadDigit(const TDrawnBattle& b, int x, int y) {
  const uint32_t back = b.F.DustSheet.Pixel(0, 0);
  int found = -1;
  for (int d = 0; d <= 9; ++d) {
    bool match = true;
    for (int r = 0; r < 14 && match; ++r)
      for (int c = 1; c <= 9 && match; ++c) {
        const uint32_t ink = b.F.NumberSheet.Pixel(16 * d + c, r);
        match = b.Screen(x + c, y + r) == (ink != 0 ? ink : back);
      }
    if (match) {
      if (found >= 0) return -1;
      found = d;
    }
  }
  return found;
}

std::string ReadDigits(const TDrawnBattle& b, const std::vector<int>& xs, int y) {
  std::string s;
  for (int x : xs) {
    const int d = ReadDigit(b, x, y);
    s += d < 0 ? '?' : char('0' + d);
  }
  return s;
}

// Pixels of row y from x0 on that show the gauge's colour of that row, before
// the first that does not; the rest of the window up to x1 must show the dark
// plate behind the instruments.
int LitLength(const TDrawnBattle& b, int x0, int x1, int y) {
  const uint32_t back = b.F.DustSheet.Pixel(0, 0);
  const uint32_t lit = b.Screen(x0, y);
  if (lit == back) return 0;
  int x = x0;
  while (x < x1 && b.Screen(x, y) == lit) ++x;
  for (int e = x; e < x1; ++e)
    if (b.Screen(e, y) != back) return -1;
  return x - x0;
}

std::string Digits(const char* format, int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

TEST(HudPixels, TakeOffRollShowsSpeedCountersAndGauges) {
  TDrawnBattle b(0);
  ASSERT_EQ(b.Error, "");
  TInputState throttle;
  throttle.X = 1;
  // Along the runway of tutorial 1 the speed grows by 13 a frame.
  std::vector<std::string> speeds;
  for (int n = 0; n < 20; ++n) {
    b.Frame(throttle);
    const TAct& p = b.F.Act[0];
    if (n % 4 != 3) continue;
    SCOPED_TRACE(n);
    ASSERT_EQ(p.Mode, amOnField) << "still on the runway";
    speeds.push_back(ReadDigits(b, {280, 290, 300, 310}, 25));
    EXPECT_EQ(speeds.back(), Digits("0%03d", std::abs(p.Speed)));
    const TFig& t = b.F.Fig[size_t(p.FigIndex)];
    EXPECT_EQ(ReadDigits(b, {47, 57, 77, 87}, 42), Digits("%02d", p.Rounds) + Digits("%02d", t.Rounds));
    EXPECT_EQ(ReadDigits(b, {153, 172}, 42), Digits("%d", p.SubCount) + Digits("%d", t.SubCount));
    EXPECT_EQ(LitLength(b, 72, 212, 16), (b.F.Combat.Easy + 2) * p.HP / 6);
    EXPECT_EQ(LitLength(b, 72, 212, 31), p.RollPower / 2);
    EXPECT_EQ(LitLength(b, 263, 357, 16), p.Fuel / 320);
  }
  // The reading really moved.
  ASSERT_EQ(speeds.size(), 5u);
  EXPECT_NE(speeds.front(), speeds.back());
}

TEST(HudPixels, HitPointGaugeShortensWhenHitPointsFall) {
  TDrawnBattle b(0);
  ASSERT_EQ(b.Error, "");
  b.Frame();
  TAct& p = b.F.Act[0];
  const int full = (b.F.Combat.Easy + 2) * p.HP / 6;
  ASSERT_GT(full, 20);
  EXPECT_EQ(LitLength(b, 72, 212, 16), full);
  std::vector<uint32_t> before;
  for (int x = 72; x < 212; ++x) before.push_back(b.Screen(x, 16));

  for (int hp : {p.HP / 2, 7, 0}) {
    SCOPED_TRACE(hp);
    p.HP = hp;
    b.Frame();
    const int w = (b.F.Combat.Easy + 2) * hp / 6;
    EXPECT_EQ(LitLength(b, 72, 212, 16), w);
    EXPECT_EQ(LitLength(b, 72, 212, 9), w) << "top row";
    EXPECT_EQ(LitLength(b, 72, 212, 22), w) << "bottom row";
    int changed = 0;
    for (int x = 72; x < 212; ++x) changed += b.Screen(x, 16) != before[size_t(x - 72)];
    EXPECT_EQ(changed, full - w);
  }
}

TEST(HudPixels, HeavyBomberCountersShowTwoDigitsAndItsGaugeFitsTheWindow) {
  TDrawnBattle b(999, "LCaster:1");
  ASSERT_EQ(b.Error, "");
  b.Frame();
  TAct& p = b.F.Act[0];
  ASSERT_EQ(b.F.Fig[size_t(p.FigIndex)].SubCount, 16);
  EXPECT_EQ(ReadDigits(b, {143, 153, 172, 182}, 42), "1616");
  // A full gauge of 225 hit points would run 85 pixels past its window.
  EXPECT_EQ(LitLength(b, 72, 212, 16), 140);
  p.SubCount = 7;
  p.HP = p.HP / 2;
  b.Frame();
  EXPECT_EQ(ReadDigits(b, {143, 153, 172, 182}, 42), "0716");
  EXPECT_EQ(LitLength(b, 72, 212, 16), 70);
}

// At the ceiling the camera puts the player's aircraft among the instruments.
// At every height the aircraft can fly, the instruments draw nothing on what
// the aircraft, its tag and its ordnance icon cover, nor on a rim of a pixel
// around it: the sprites drawn over one ground with and without the
// instruments agree there. Elsewhere the instruments still draw. A fighter
// (rolling too), and a heavy bomber of the demonstration.
TEST(HudPixels, ThePlayersAircraftIsNeverUnderTheInstruments) {
  for (const char* side : {"", "LCaster:1"}) {
    SCOPED_TRACE(*side ? side : "tutorial 1's fighter");
    TDrawnBattle b(*side ? 999 : 0, side);
    ASSERT_EQ(b.Error, "");
    b.Frame();
    TForm1& f = b.F;
    TAct& p = f.Act[0];
    // Which registers the HUD shows, to show them again after each look without it.
    std::vector<int> hudRegs;
    for (int r = 1400; r <= 1445; ++r)
      if (f.Sprite.Reg(r).Visible) hudRegs.push_back(r);
    ASSERT_FALSE(hudRegs.empty());
    const TDDDDSurface ground = [] {
      TDDDDSurface g(640, 480);
      g.Fill(0x00406080);
      return g;
    }();
    int looked = 0;
    for (int y = -480; y <= -300; y += 3) {
      for (int roll : {0, 30}) {
        p.Y = y;
        p.VY = 0;
        p.RollTimer = roll;
        f.CurAct = 0;
        f.UpdateCameraY();
        f.SetFighterFrame(0);
        f.PlaceTag();
        f.Sprite.Reg(3900).Visible = true;  // the ordnance icon blinking on
        for (int r : hudRegs) f.Sprite.Reg(r).Visible = true;
        f.BackBuffer = ground;
        f.DrawSprites();
        const TDDDDSurface with = f.BackBuffer;
        for (int r : hudRegs) f.Sprite.Reg(r).Visible = false;
        f.BackBuffer = ground;
        f.DrawSprites();
        const TDDDDSurface without = f.BackBuffer;
        for (int r : hudRegs) f.Sprite.Reg(r).Visible = true;
        // What the aircraft and its marks cover: drawn alone over two grounds.
        TDDDDSurface a(640, 480), c(640, 480);
        a.Fill(0x00010203);
        c.Fill(0x00FFFEFD);
        for (int reg : {0, 300, 3900}) {
          f.Sprite.DrawRegister(a, reg);
          f.Sprite.DrawRegister(c, reg);
        }
        auto covered = [&](int x, int yy) {
          return x >= 0 && yy >= 0 && x < 640 && yy < 480 && (a.Pixel(x, yy) != 0x00010203 || c.Pixel(x, yy) != 0x00FFFEFD);
        };
        const int sy = f.Sprite.Reg(0).Y;
        ASSERT_EQ(sy, y + 480) << "the high band: the aircraft's row is its height";
        int bad = 0, instruments = 0;
        for (int yy = 0; yy < 480; ++yy)
          for (int x = 0; x < 640; ++x) {
            bool nearAircraft = false;
            for (int dy = -1; dy <= 1; ++dy)
              for (int dx = -1; dx <= 1; ++dx) nearAircraft = nearAircraft || covered(x + dx, yy + dy);
            const bool differ = with.Pixel(x, yy) != without.Pixel(x, yy);
            bad += nearAircraft && differ;
            instruments += !nearAircraft && differ;
          }
        EXPECT_EQ(bad, 0) << "aircraft at row " << sy << ", roll " << roll;
        // Away from the aircraft the panel (640 x 64) and the status box still draw.
        EXPECT_GT(instruments, 20000) << "aircraft at row " << sy;
        ++looked;
      }
    }
    EXPECT_GT(looked, 100);
  }
}

// Every pixel that an instrument register draws, at the longest reading of
// every aircraft type, falls on a clear pixel of the panel picture, so the
// panel (drawn over them) never hides a reading; and the status box below
// the radar is not covered either.
TEST(HudPixels, PanelWindowsClearWhereverTheInstrumentsDraw) {
  TDrawnBattle b(0);
  ASSERT_EQ(b.Error, "");
  TForm1& f = b.F;
  const TDDDDSurface& panel = f.HudPanel;
  ASSERT_TRUE(panel.HasColorKey);
  auto clear = [&](int x, int y) {
    return !InRange(x - 7, 0, 639) || !InRange(y - 7, 0, 63) || panel.Pixel(x - 7, y - 7) == panel.ColorKey;
  };
  std::vector<int> regs;
  for (int r = 1401; r <= 1415; ++r) regs.push_back(r);
  for (int r = 1421; r <= 1438; ++r) regs.push_back(r);

  for (int row = 0; row < kFigRows; ++row) {
    const TFig& t = f.Fig[size_t(row)];
    if (!t.IsAircraft || t.Name.empty()) continue;
    SCOPED_TRACE(t.Name);
    TAct& p = f.Act[0];
    p.FigIndex = row;
    p.HP = 2 * t.HP;
    p.RollPower = 260;
    p.Fuel = t.FuelCapacity + 5000;
    p.Speed = t.MaxSpeed;
    p.Rounds = t.Rounds;
    p.SubCount = t.SubCount;
    f.SetUpHud();
    f.UpdateHud();
    for (int r : regs) {
      const TDDDDSprReg& reg = f.Sprite.Reg(r);
      if (!reg.Visible) continue;
      const TSpriteShape& sh = f.Sprite.Shape(reg.IShape());
      ASSERT_NE(sh.Surface, nullptr) << r;
      const int w = f.Sprite.DisplayWidth(r), h = f.Sprite.DisplayHeight(r);
      int hidden = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          // The source pixel of a stretched shape (nearest); digits are not stretched.
          const int sx = sh.Rect.Left + x * sh.Rect.Width() / w, sy = sh.Rect.Top + y * sh.Rect.Height() / h;
          const uint32_t px = sh.Surface->Pixel(sx, sy);
          if (sh.Surface->HasColorKey && px == sh.Surface->ColorKey) continue;
          hidden += !clear(reg.X + x, reg.Y + y);
        }
      EXPECT_EQ(hidden, 0) << "register " << r << " at " << reg.X << ", " << reg.Y << " size " << w << " x " << h;
    }
  }

  const TDDDDSprReg& status = f.Sprite.Reg(1445);
  int covered = 0;
  for (int y = status.Y; y < status.Y + f.Sprite.DisplayHeight(1445); ++y)
    for (int x = status.X; x < status.X + f.Sprite.DisplayWidth(1445); ++x) covered += !clear(x, y);
  EXPECT_EQ(covered, 0) << "the radar plate covers the status box";
}

// Light pixels of the status frame's pictogram band, as runs of columns.
std::vector<std::pair<int, int>> PictogramColumns(const TForm1& f, int x0) {
  const TDDDDSurface& s = f.StatusFrame;
  const TSpriteShape& sh = f.Sprite.Shape(3000);
  std::vector<std::pair<int, int>> runs;
  for (int x = 1; x < sh.Rect.Width() - 1; ++x) {
    bool ink = false;
    for (int y = 18; y < 30 && !ink; ++y) {
      const uint32_t p = s.Pixel(sh.Rect.Left + x, sh.Rect.Top + y);
      ink = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 3 * 128;
    }
    if (!ink) continue;
    if (!runs.empty() && runs.back().second == x0 + x - 1)
      runs.back().second = x0 + x;
    else
      runs.push_back({x0 + x, x0 + x});
  }
  return runs;
}

// Columns of the status text's ink on the counts' row.
std::vector<std::pair<int, int>> CountColumns(const TForm1& f) {
  std::vector<std::pair<int, int>> runs;
  for (int x = 520; x < 640; ++x) {
    bool ink = false;
    for (int y = 86; y < 102 && !ink; ++y) {
      // Aqua letters, smoothed at their edges, over a black buffer.
      const uint32_t p = f.BackBuffer.Pixel(x, y);
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, bl = p & 0xFF;
      ink = r == 0 && g > 80 && g == bl;
    }
    if (!ink) continue;
    if (!runs.empty() && runs.back().second >= x - 5)  // the digits of one count
      runs.back().second = x;
    else
      runs.push_back({x, x});
  }
  return runs;
}

TEST(HudPixels, StatusBoxLabelsEachOfItsFiveColumns) {
  TDrawnBattle b(904);
  ASSERT_EQ(b.Error, "");
  TForm1& f = b.F;
  const TDDDDSprReg& frame = f.Sprite.Reg(1445);
  const auto pictograms = PictogramColumns(f, frame.X);
  ASSERT_EQ(pictograms.size(), 5u);
  struct TCase {
    int Fighters, Bombers, Vehicles, Ships, Surface;
  };
  const TCase cases[] = {{1, 2, 3, 4, 3 + 4 + 5}, {8, 0, 0, 7, 7 + 0}, {12, 3, 0, 5, 5 + 29}, {0, 16, 2, 9, 11 + 9}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Fighters << " " << c.Bombers << " " << c.Vehicles << " " << c.Ships);
    TCamp& camp = f.Camp[1];
    camp.FightersPresent = c.Fighters;
    camp.BombersPresent = c.Bombers;
    camp.VehiclesPresent = c.Vehicles;
    camp.ShipsPresent = c.Ships;
    camp.SurfacePresent = c.Surface;
    camp.UnitsTotal = 0;
    f.FrameCount = 0;  // camp 1 shown
    f.BackBuffer.Fill(0);
    f.DrawStatus();
    const auto counts = CountColumns(f);
    ASSERT_EQ(counts.size(), 5u) << testing::PrintToString(counts);
    // Each count lies under its own pictogram: their middles are closer to
    // each other than to any other column's.
    for (size_t k = 0; k < 5; ++k) {
      const int mid = (counts[k].first + counts[k].second) / 2;
      const int pic = (pictograms[k].first + pictograms[k].second) / 2;
      EXPECT_LE(std::abs(mid - pic), 4) << "column " << k << ": count at " << mid << ", pictogram at " << pic;
      EXPECT_GE(mid, pictograms[k].first) << k;
      EXPECT_LE(mid, pictograms[k].second) << k;
    }
  }
}

}  // namespace
}  // namespace orv
