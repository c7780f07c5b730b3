// The blit loops of the sprite engine and the chip background on every pixel
// path: the same pixels as the surface's own Blit and StretchBlit, for random
// rectangles (clipped at every edge, reaching outside their pictures), key
// colours and stretch factors.
#include "platform/PixelRows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/ChipBG.h"
#include "platform/Sprite.h"

namespace orv {
namespace {

// A xorshift generator with fixed seeds, so the cases repeat from run to run. A state of 0 would
// give zeros for ever; the added 7 keeps the small seeds used here away from it.
struct TRng {
  uint64_t S;
  explicit TRng(uint64_t seed) : S(seed * 0x9E3779B97F4A7C15ull + 7) {}
  uint32_t Next() {
    S ^= S << 13;
    S ^= S >> 7;
    S ^= S << 17;
    return static_cast<uint32_t>(S >> 16);
  }
  // Both ends are included, so Int(0, 99) has 100 outcomes. hi must not be below lo: a range of 0
  // would divide by zero.
  int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo + 1)); }
  bool Chance(int percent) { return Int(0, 99) < percent; }
};

// A path is listed only if SupportedPixelPath gives it back unchanged, so no path is run that the
// processor lacks. Plain comes first, which makes index 0 the reference in the tests that compare
// frames.
std::vector<TPixelPath> Paths() {
  std::vector<TPixelPath> v{TPixelPath::Plain};
  for (TPixelPath p : {TPixelPath::Sse2, TPixelPath::Avx2})
    if (SupportedPixelPath(p) == p) v.push_back(p);
  return v;
}

// A picture of a few colours, one of them its key, some pixels with alpha
// bits set (the key test leaves alpha out).
TDDDDSurface Picture(TRng& rng, int w, int h) {
  TDDDDSurface s(w, h);
  // The top byte is cleared, so alpha bits come only from the two steps below that add them.
  const uint32_t colours[3] = {rng.Next() & 0xFFFFFF, rng.Next() & 0xFFFFFF, rng.Next() & 0xFFFFFF};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t p = colours[rng.Int(0, 2)];
      if (rng.Chance(10)) p |= rng.Next() << 24;
      if (rng.Chance(5)) p = rng.Next();
      s.SetPixel(x, y, p);
    }
  s.HasColorKey = rng.Chance(85);
  // Half the keys carry alpha bits that the plain pixels of that colour lack. A comparison of all
  // 32 bits would then miss the key.
  s.ColorKey = colours[0] | (rng.Chance(50) ? 0xAB000000u : 0);
  return s;
}

// Random alpha as well as colour, so a pixel wrongly touched, or one whose alpha is wrongly kept
// or cleared, shows up in Same.
void Noise(TDDDDSurface& s, TRng& rng) {
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) s.SetPixel(x, y, rng.Next());
}

::testing::AssertionResult Same(const TDDDDSurface& got, const TDDDDSurface& want) {
  // The size is taken from want, so got must be at least as large. All 32 bits are compared, alpha
  // included.
  for (int y = 0; y < want.Height(); ++y)
    for (int x = 0; x < want.Width(); ++x)
      if (got.Pixel(x, y) != want.Pixel(x, y))
        return ::testing::AssertionFailure() << "differs at " << x << "," << y << ": " << std::hex << got.Pixel(x, y)
                                             << " instead of " << want.Pixel(x, y);
  return ::testing::AssertionSuccess();
}

// For a width of 40, Left -8 and the largest width of 50 give Right 42, which reaches past both
// sides. Left may also start at the right edge, and a width of 0 to -2 gives an empty or reversed
// rectangle.
TRect RandomRect(TRng& rng, int w, int h) {
  TRect r;
  r.Left = rng.Int(-8, w);
  r.Top = rng.Int(-8, h);
  r.Right = r.Left + rng.Int(-2, w + 10);
  r.Bottom = r.Top + rng.Int(-2, h + 10);
  return r;
}

TEST(PixelRows, BlitsMatchTheSurfaceBlitOnEveryPath) {
  TRng rng(3);
  for (int n = 0; n < 800; ++n) {
    const TDDDDSurface src = Picture(rng, rng.Int(1, 70), rng.Int(1, 40));
    TDDDDSurface start(rng.Int(1, 90), rng.Int(1, 60));
    Noise(start, rng);
    const TRect rect = RandomRect(rng, src.Width(), src.Height());
    // The widest rectangle is 80 pixels, so -80 can put it wholly off the left edge, and Width() +
    // 4 lies past the right one.
    const int x = rng.Int(-80, start.Width() + 4), y = rng.Int(-50, start.Height() + 4);
    const bool keyed = rng.Chance(80);
    TDDDDSurface want = start;
    want.Blit(x, y, src, rect, keyed);
    for (TPixelPath p : Paths()) {
      // Each path starts from a fresh copy of the noise; otherwise it would draw over the result
      // of the path before.
      TDDDDSurface got = start;
      BlitSurface(got, x, y, src, rect, keyed, p);
      ASSERT_TRUE(Same(got, want)) << "case " << n << " path " << PixelPathName(p);
    }
  }
}

TEST(PixelRows, StretchesMatchTheSurfaceStretchOnEveryPath) {
  TRng rng(4);
  for (int n = 0; n < 800; ++n) {
    const TDDDDSurface src = Picture(rng, rng.Int(1, 64), rng.Int(1, 48));
    TDDDDSurface start(rng.Int(1, 120), rng.Int(1, 70));
    Noise(start, rng);
    const TRect srcRect = RandomRect(rng, src.Width(), src.Height());
    TRect dst;
    dst.Left = rng.Int(-100, start.Width());
    dst.Top = rng.Int(-60, start.Height());
    // Sources are at most 74 wide and targets up to 300, so pictures are both enlarged and
    // squeezed. A width of 0 or -1 must leave the same pixels as StretchBlit does.
    dst.Right = dst.Left + rng.Int(-1, 300);
    dst.Bottom = dst.Top + rng.Int(-1, 150);
    const bool keyed = rng.Chance(80);
    TDDDDSurface want = start;
    want.StretchBlit(dst, src, srcRect, keyed);
    for (TPixelPath p : Paths()) {
      TDDDDSurface got = start;
      StretchSurface(got, dst, src, srcRect, keyed, p);
      ASSERT_TRUE(Same(got, want)) << "case " << n << " path " << PixelPathName(p);
    }
  }
}

// A surface blitted onto itself goes through a copy first, on every path.
TEST(PixelRows, OverlappingSelfBlitsMatchTheSurface) {
  TRng rng(8);
  for (int n = 0; n < 40; ++n) {
    TDDDDSurface start = Picture(rng, 40, 30);
    const TRect rect = RandomRect(rng, 40, 30);
    const int x = rng.Int(-10, 30), y = rng.Int(-10, 20);
    TDDDDSurface want = start;
    want.Blit(x, y, want, rect, true);
    TDDDDSurface wantStretch = start;
    const TRect dst{x, y, x + 25, y + 17};
    wantStretch.StretchBlit(dst, wantStretch, rect, true);
    for (TPixelPath p : Paths()) {
      TDDDDSurface got = start;
      // got is passed as both target and source. Reading from start instead would give no overlap
      // and test nothing new.
      BlitSurface(got, x, y, got, rect, true, p);
      ASSERT_TRUE(Same(got, want)) << "case " << n << " path " << PixelPathName(p);
      TDDDDSurface gotStretch = start;
      StretchSurface(gotStretch, dst, gotStretch, rect, true, p);
      ASSERT_TRUE(Same(gotStretch, wantStretch)) << "stretch case " << n << " path " << PixelPathName(p);
    }
  }
}

// The sprite engine and the chip background give the same frame on every
// path: many overlapping registers, stretched and not, keyed and not.
TEST(PixelRows, SpritesAndChipsDrawTheSameFrameOnEveryPath) {
  TRng rng(9);
  std::vector<TDDDDSurface> pictures;
  // All pictures are made before any address is taken below, because a growing vector may move its
  // elements.
  for (int i = 0; i < 4; ++i) pictures.push_back(Picture(rng, rng.Int(8, 80), rng.Int(8, 60)));
  TDDDDSprite sprites;
  for (int s = 0; s < 40; ++s) {
    const TDDDDSurface& pic = pictures[size_t(rng.Int(0, 3))];
    sprites.DefineShape(s, &pic, RandomRect(rng, pic.Width(), pic.Height()));
  }
  for (int i = 0; i < 300; ++i) {
    TDDDDSprReg& r = sprites.Reg(rng.Int(0, kSpriteRegisters - 1));
    r.Shape = rng.Int(0, 39);
    r.X = rng.Int(-60, 200);
    r.Y = rng.Int(-60, 150);
    // Only 17 depths, so registers can share one, and the order among equals must then be the same
    // on every path.
    r.Z = rng.Int(0, 16);
    r.Visible = true;
    if (rng.Chance(50)) r.SetDisplaySize(rng.Int(1, 120), rng.Int(1, 90));
  }
  TDDDDBG bg;
  bg.Create(5, 3, 16, 40);
  for (int c = 0; c < 3; ++c) bg.DefineChip(c, &pictures[size_t(c)], rng.Int(-4, 20), rng.Int(-4, 20), rng.Chance(70));
  // Cells get -1 to 3 although only chips 0 to 2 are defined, so cells without a chip are covered
  // too.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 5; ++col) bg.SetCell(col, row, rng.Int(-1, 3));
  bg.SetScroll(-37, 1001);
  TDDDDSurface start(190, 140);
  Noise(start, rng);
  std::vector<TDDDDSurface> frames;
  for (TPixelPath p : Paths()) {
    TDDDDSurface f = start;
    bg.SetPixelPath(p);
    sprites.SetPixelPath(p);
    // Without these checks, a path that was silently replaced by another would be compared with
    // itself and pass.
    EXPECT_EQ(bg.PixelPath(), p);
    EXPECT_EQ(sprites.PixelPath(), p);
    bg.Draw(f);
    sprites.Draw(f);
    frames.push_back(std::move(f));
  }
  // Frames left empty on every path would also be equal, so the first must differ from the
  // untouched noise.
  EXPECT_FALSE(Same(frames[0], start)) << "nothing was drawn";
  for (size_t k = 1; k < frames.size(); ++k) EXPECT_TRUE(Same(frames[k], frames[0])) << PixelPathName(Paths()[k]);
}

// Text pixels: each channel moves from the pixel's value d towards the text
// colour s by round((s - d) c / 255), for every s, d and coverage c; pixels of
// coverage 0 keep everything, alpha included, the others get alpha 0.
TEST(PixelRows, TextCoverageBlendsByTheRoundedFractionOnEveryPath) {
  std::vector<uint32_t> row(256), start(256);
  std::vector<uint8_t> cov(256);
  // Pixel i has the value i in all three channels, so one row covers every d. Its alpha varies
  // too, to show whether coverage 0 keeps it.
  for (int i = 0; i < 256; ++i) start[size_t(i)] = uint32_t(i) * 0x010101u | (uint32_t(i * 37 & 0xFF) << 24);
  // For d 10, s 200 and c 128 this is 190 * 128 / 255 = 95.37, so 10 + 95 = 105. As 255 is odd, an
  // exact half cannot occur, and the direction in which halves round does not matter.
  auto expect = [](int d, int s, int c) { return d + static_cast<int>(std::lround((s - d) * c / 255.0)); };
  std::vector<uint32_t> want(256);
  for (int s = 0; s < 256; ++s) {
    // The channels differ so that swapped ones are noticed: s 10 gives 0x46F50A. Each channel
    // still takes all 256 values as s runs, since 7 is odd.
    const uint32_t fg = uint32_t(s) | (uint32_t(255 - s) << 8) | (uint32_t(s * 7 & 0xFF) << 16);
    for (int c = 0; c < 256; ++c) {
      for (int i = 0; i < 256; ++i)
        want[size_t(i)] = c == 0 ? start[size_t(i)]
                                 : uint32_t(expect(i, s, c)) | (uint32_t(expect(i, 255 - s, c)) << 8) |
                                       (uint32_t(expect(i, s * 7 & 0xFF, c)) << 16);
      std::fill(cov.begin(), cov.end(), uint8_t(c));
      for (TPixelPath p : Paths()) {
        // CoverRow works in place, so the row is set back before each path.
        row = start;
        CoverRow(row.data(), cov.data(), 256, fg, p);
        if (row != want) {
          // The rows are known to differ, so the search below needs no bound. The index found is
          // also the value d of that pixel.
          size_t i = 0;
          while (row[i] == want[i]) ++i;
          FAIL() << PixelPathName(p) << " s " << s << " d " << i << " c " << c << ": " << std::hex << row[i]
                 << " instead of " << want[i];
        }
      }
    }
  }
}

// Whole strings through the canvas, on rows of every length and offset.
TEST(PixelRows, TextDrawsTheSamePixelsOnEveryPath) {
  TRng rng(12);
  TDDDDSurface start(200, 60);
  Noise(start, rng);
  struct TLine {
    int X, Y;
    uint32_t Colour;
  };
  std::vector<TLine> lines;
  // Chosen once, before the paths, so that all of them draw the same lines. The positions let text
  // cross the edges of the 200 by 60 surface.
  for (int i = 0; i < 12; ++i) lines.push_back({rng.Int(-30, 150), rng.Int(-10, 50), rng.Next() & 0xFFFFFF});
  std::vector<TDDDDSurface> out;
  for (TPixelPath p : Paths()) {
    TDDDDSurface s = start;
    TCanvas c(s);
    c.SetPixelPath(p);
    EXPECT_EQ(c.PixelPath(), p);
    c.BrushStyle = TBrushStyle::Clear;
    for (int i = 0; i < 12; ++i) {
      c.Font.Size = 8 + i;
      c.Font.Bold = i % 2 == 1;
      c.Font.Italic = i % 3 == 2;
      c.Font.Color = lines[size_t(i)].Colour;
      c.TextOut(lines[size_t(i)].X, lines[size_t(i)].Y, "Wing-B 撃墜! 0123 ABCxyz");
    }
    // The canvas still refers to s, so it must not be used after this move.
    out.push_back(std::move(s));
  }
  EXPECT_FALSE(Same(out[0], start)) << "no text was drawn";
  for (size_t k = 1; k < out.size(); ++k) EXPECT_TRUE(Same(out[k], out[0])) << PixelPathName(Paths()[k]);
}

}  // namespace
}  // namespace orv
