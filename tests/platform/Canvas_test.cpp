/*
 * Draws text, lines and rectangles through a TCanvas onto a small TDDDDSurface, then reads the
 * pixels back to see where they changed and to what colour. The fixtures paint the surface with
 * kBackground and build the canvas over it; a test then sets the font, brush or pen, draws, and
 * measures with InkOf or Row, which take a pixel as drawn when it differs from the background.
 * Measuring the same area again needs a refill first. Canvas colours are $00BBGGRR and surface
 * pixels 0x00RRGGBB, so red goes in as 0x0000FF and is read back as 0xFF0000.
 */
#include "platform/Canvas.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace orv {
namespace {

constexpr uint32_t kBackground = 0x123456;  // a pixel value no test draws

// Box of the pixels that differ from the background; Count 0 when none.
struct TInk {
  // The box starts inside out so that the first drawn pixel sets all four edges through min and
  // max. With no ink Top stays 1 << 30, a value the line test compares against.
  int Count = 0, Left = 1 << 30, Top = 1 << 30, Right = -1, Bottom = -1;  // right/bottom inclusive
};

// Scans the whole surface. A test that fills with another colour must pass it as the background,
// or the untouched pixels count as ink.
TInk InkOf(const TDDDDSurface& s, uint32_t background = kBackground) {
  TInk ink;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      if (s.Pixel(x, y) != background) {
        ++ink.Count;
        ink.Left = std::min(ink.Left, x);
        ink.Right = std::max(ink.Right, x);
        ink.Top = std::min(ink.Top, y);
        ink.Bottom = std::max(ink.Bottom, y);
      }
  return ink;
}

// Points to pixels at 96 dots per inch, rounded to nearest: 9 points give 12 pixels, 10 give 13
// (13.33), 11 give 15 (14.67).
int PixelSizeOf(int points) { return static_cast<int>(std::lround(points * 96.0 / 72.0)); }

// Asks fontconfig for the family names stored in the file's first face; a file it cannot read
// gives an empty list. One face may carry several names, for instance one per language.
std::vector<std::string> FamiliesOfFile(const std::string& file) {
  std::vector<std::string> out;
  int count = 0;
  FcPattern* p = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file.c_str()), 0, nullptr, &count);
  if (!p) return out;
  FcChar8* fam = nullptr;
  for (int i = 0; FcPatternGetString(p, FC_FAMILY, i, &fam) == FcResultMatch; ++i)
    out.emplace_back(reinterpret_cast<const char*>(fam));
  // The strings belong to the pattern, so they are copied into the result before it is destroyed.
  FcPatternDestroy(p);
  return out;
}

TEST(FontSubstitution, WindowsFacesMapToInstalledFamilies) {
  struct TCase {
    const char *Face, *Family;
  };
  const TCase cases[] = {
      {"ＭＳ ゴシック", "IPAGothic"},         {"MS Gothic", "IPAGothic"},
      {"ＭＳ Ｐゴシック", "IPAPGothic"},      {"ＭＳ 明朝", "IPAMincho"},
      {"ＭＳ Ｐ明朝", "IPAPMincho"},          {"HG正楷書体", "KouzanBrushFont"},
      {"HG行書体", "KouzanBrushFontGyousyo"}, {"HGP祥南行書体", "KouzanBrushFontGyousyo"},
      {"HG草書体", "KouzanBrushFontSousyo"},  {"IPAMincho", "IPAMincho"},
      {"No Such Face 7", "IPAPGothic"},       {"", "IPAPGothic"},
  };
  for (const TCase& c : cases) {
    const std::string file = ResolveFontFile(c.Face, false, false);
    ASSERT_FALSE(file.empty()) << c.Face;
    const auto fams = FamiliesOfFile(file);
    // The wanted family may be any of the file's names, not just the first.
    EXPECT_NE(std::find(fams.begin(), fams.end(), c.Family), fams.end()) << c.Face << " -> " << file;
    // Asking for bold and italic must return the very same file, because the canvas makes those
    // styles from the regular face.
    EXPECT_EQ(ResolveFontFile(c.Face, true, true), file) << "styles are synthesised: " << c.Face;
  }
}

struct TTextCase {
  const char* Face;
  int Size;
  bool Bold, Italic;
};

class CanvasText : public ::testing::TestWithParam<TTextCase> {
 protected:
  // Canvas is built on Surface, so Surface must stay declared before it. The width suits the
  // largest case: at 24 points an em is 32 pixels, and eleven full-width glyphs plus three
  // half-width ones take 12.5 ems, 400 pixels, which from x = 17 end at 417 of 420.
  CanvasText() : Surface(420, 90), Canvas(Surface) {
    Surface.Fill(kBackground);
    const TTextCase& c = GetParam();
    Canvas.Font.Name = c.Face;
    Canvas.Font.Size = c.Size;
    Canvas.Font.Bold = c.Bold;
    Canvas.Font.Italic = c.Italic;
    Canvas.Font.Color = 0xFFFFFF;
  }
  TDDDDSurface Surface;
  TCanvas Canvas;
};

// Mixes kanji, half-width katakana and full-width punctuation, so one string exercises both glyph
// widths.
const char kJapanese[] = "零式艦上戦闘機ﾏｼﾝ、発進！";

TEST_P(CanvasText, DrawsInsideItsMeasuredCellOnly) {
  const int x = 17, y = 9;
  const int w = Canvas.TextWidth(kJapanese), h = Canvas.TextHeight(kJapanese);
  const int px = PixelSizeOf(GetParam().Size);
  ASSERT_GT(w, 0);
  EXPECT_GE(h, px);
  // The cell may exceed the pixel size by a quarter plus one for rounding: 17 pixels allow up to
  // 17 * 5 / 4 + 1 = 22.
  EXPECT_LE(h, px * 5 / 4 + 1);
  // With a clear brush only the glyphs change pixels, so the ink box is that of the text and not
  // of the cell.
  Canvas.BrushStyle = TBrushStyle::Clear;
  Canvas.TextOut(x, y, kJapanese);

  const TInk ink = InkOf(Surface);
  ASSERT_GT(ink.Count, w * h / 20) << "too little of the text was drawn";
  EXPECT_GE(ink.Left, x);
  EXPECT_GE(ink.Top, y);
  EXPECT_LT(ink.Right, x + w);
  EXPECT_LT(ink.Bottom, y + h);
  // The cell is no larger than the text: the ink reaches near its edges.
  EXPECT_LE(ink.Left, x + px / 3);
  EXPECT_GE(ink.Right, x + w - px);  // the last glyph is a full-width "！"
  EXPECT_LE(ink.Top, y + h / 3);
  EXPECT_GE(ink.Bottom, y + h / 2);
}

TEST_P(CanvasText, SolidBrushFillsTheCellFirst) {
  const int x = 5, y = 3;
  Canvas.BrushStyle = TBrushStyle::Solid;
  Canvas.BrushColor = 0x0000FF;  // red as $00BBGGRR
  Canvas.TextOut(x, y, kJapanese);
  const int w = Canvas.TextWidth(kJapanese), h = Canvas.TextHeight(kJapanese);
  int text = 0, brush = 0;
  for (int yy = 0; yy < Surface.Height(); ++yy)
    for (int xx = 0; xx < Surface.Width(); ++xx) {
      const uint32_t p = Surface.Pixel(xx, yy);
      const bool inside = xx >= x && xx < x + w && yy >= y && yy < y + h;
      // Neither the brush nor a glyph may touch anything beyond the measured cell.
      if (!inside) {
        ASSERT_EQ(p, kBackground) << xx << "," << yy;
      } else if (p == 0xFF0000) {
        ++brush;
      } else {
        // White text and the red brush both have a full red byte, so any blend of the two keeps it
        // at 0xFF. Blending with the background, whose red is 0x12, would lower it at the glyph
        // edges.
        ASSERT_EQ(p & 0xFF0000, 0xFF0000u) << "text blends over the brush, not the background";
        ++text;
      }
    }
  EXPECT_GT(text, w * h / 20);
  EXPECT_GT(brush, w * h / 4);
}

const TTextCase kTextCases[] = {
    {"ＭＳ ゴシック", 10, false, false}, {"ＭＳ ゴシック", 13, true, false}, {"ＭＳ Ｐゴシック", 9, false, false},
    {"ＭＳ Ｐゴシック", 11, true, true}, {"ＭＳ 明朝", 12, false, true},     {"HG正楷書体", 13, true, true},
    {"HGP祥南行書体", 24, false, false}, {"HG行書体", 16, false, true},
};
// Runs each CanvasText test once per row of the table.
INSTANTIATE_TEST_SUITE_P(Faces, CanvasText, ::testing::ValuesIn(kTextCases));

class CanvasTest : public ::testing::Test {
 protected:
  CanvasTest() : Surface(120, 60), Canvas(Surface) { Surface.Fill(kBackground); }
  TDDDDSurface Surface;
  TCanvas Canvas;
};

TEST_F(CanvasTest, PointSizesBecomePixelsAt96Dpi) {
  Canvas.Font.Name = "ＭＳ ゴシック";  // a fixed-pitch face: full-width glyphs are one em wide
  for (int size : {9, 10, 11, 13, 24}) {
    Canvas.Font.Size = size;
    const int px = PixelSizeOf(size);
    EXPECT_EQ(Canvas.TextWidth("零"), px) << size;
    EXPECT_EQ(Canvas.TextWidth("零零零"), 3 * px) << size;
    // Half an em need not be a whole pixel. At 13 pixels the expected value is 39 / 2 = 19, while
    // three advances of 6 or 7 give 18 or 21; the tolerance of 2 admits both.
    EXPECT_NEAR(Canvas.TextWidth("ﾏｼﾝ"), 3 * px / 2, 2) << size;
  }
  Canvas.Font.Size = 13;
  const int regular = Canvas.TextWidth("零式");
  Canvas.Font.Bold = true;
  EXPECT_GT(Canvas.TextWidth("零式"), regular) << "bold strokes need room";
}

TEST_F(CanvasTest, ColourIsTheFontColourBlendedOverTheTarget) {
  Surface.Fill(0);
  Canvas.BrushStyle = TBrushStyle::Clear;
  Canvas.Font.Name = "ＭＳ ゴシック";
  Canvas.Font.Size = 24;
  Canvas.Font.Color = 0x0000FF;  // $00BBGGRR red -> pixel 0xFF0000
  Canvas.TextOut(2, 2, "田");
  // The surface was filled with black here, so black is the background to compare with.
  const TInk ink = InkOf(Surface, 0);
  ASSERT_GT(ink.Count, 0);
  bool solid = false;
  for (int y = 0; y < Surface.Height(); ++y)
    for (int x = 0; x < Surface.Width(); ++x) {
      const uint32_t p = Surface.Pixel(x, y);
      // Red over black leaves green and blue at zero whatever the coverage; a nonzero value there
      // would mean swapped channels or a wrong blend.
      EXPECT_EQ(p & 0x00FFFF, 0u) << "only the red channel may change";
      solid = solid || p == 0xFF0000;
    }
  EXPECT_TRUE(solid) << "the inside of a stroke is the full colour";
}

TEST_F(CanvasTest, ItalicLeansToTheRight) {
  Canvas.BrushStyle = TBrushStyle::Clear;
  Canvas.Font.Name = "ＭＳ ゴシック";
  Canvas.Font.Size = 30;
  // Draws a vertical bar and returns how far its top lies to the right of its bottom, in pixels;
  // upright text gives about 0.
  auto lean = [&](bool italic) {
    Surface.Fill(kBackground);
    Canvas.Font.Italic = italic;
    Canvas.TextOut(10, 5, "｜");
    const TInk ink = InkOf(Surface);
    auto meanX = [&](int row) {
      double sum = 0;
      int n = 0;
      for (int x = 0; x < Surface.Width(); ++x)
        if (Surface.Pixel(x, row) != kBackground) sum += x, ++n;
      return n ? sum / n : 0.0;
    };
    // A short mark would make the lean meaningless, so the bar must span more than 20 rows.
    EXPECT_GT(ink.Bottom - ink.Top, 20);
    return meanX(ink.Top + 1) - meanX(ink.Bottom - 1);
  };
  EXPECT_NEAR(lean(false), 0.0, 0.5);
  EXPECT_GT(lean(true), 3.0);
}

TEST_F(CanvasTest, FacesDrawDifferently) {
  Canvas.BrushStyle = TBrushStyle::Clear;
  Canvas.Font.Size = 20;
  auto draw = [&](const char* face) {
    Surface.Fill(kBackground);
    Canvas.Font.Name = face;
    Canvas.TextOut(0, 0, "戦闘");
    // The pixels are copied out because the next call paints over the same surface.
    return std::vector<uint32_t>(Surface.Pixels(), Surface.Pixels() + Surface.Width() * Surface.Height());
  };
  const auto gothic = draw("ＭＳ ゴシック"), mincho = draw("ＭＳ 明朝"), brush = draw("HG正楷書体");
  EXPECT_NE(gothic, mincho);
  EXPECT_NE(gothic, brush);
  EXPECT_NE(mincho, brush);
}

TEST_F(CanvasTest, TextIsClippedToTheSurface) {
  Canvas.BrushStyle = TBrushStyle::Solid;
  // The solid brush fills the whole cell, so the ink box equals the visible part of the cell and
  // its edges can be checked exactly.
  Canvas.BrushColor = 0x00FF00;
  Canvas.Font.Size = 24;
  const int w = Canvas.TextWidth("零式"), h = Canvas.TextHeight("零式");
  // The positions cover the top-left corner, the bottom-right corner, and three places wholly
  // outside. The last x is only 648 above the smallest int, so clipping that subtracts more than
  // that from it would overflow.
  for (auto [x, y] : {std::pair{-w / 2, -h / 2}, std::pair{120 - w / 2, 60 - h / 2}, std::pair{-1000, 20},
                      std::pair{20, 1000}, std::pair{-2147483000, 5}}) {
    Surface.Fill(kBackground);
    Canvas.TextOut(x, y, "零式");
    const TInk ink = InkOf(Surface);
    // The cell and the surface overlap only if they do so on both axes, with right and bottom
    // edges excluded.
    const bool visible = x < 120 && y < 60 && x + w > 0 && y + h > 0;
    EXPECT_EQ(ink.Count > 0, visible) << x << "," << y;
    if (!visible) continue;
    EXPECT_EQ(ink.Left, std::max(0, x));
    EXPECT_EQ(ink.Top, std::max(0, y));
    // If w is 64, x is 120 - 32 = 88 and the cell would end at 151, so the ink stops at column
    // 119.
    EXPECT_EQ(ink.Right, std::min(119, x + w - 1));
    EXPECT_EQ(ink.Bottom, std::min(59, y + h - 1));
  }
}

TEST_F(CanvasTest, EmptyTextDrawsNothingAndPenFollowsText) {
  Canvas.BrushStyle = TBrushStyle::Solid;
  Canvas.TextOut(3, 3, "");
  EXPECT_EQ(InkOf(Surface).Count, 0);
  EXPECT_EQ(Canvas.TextWidth(""), 0);
  // The height comes from the font and not from the characters, so an empty string still has one.
  EXPECT_GT(Canvas.TextHeight(""), 0);

  Canvas.BrushStyle = TBrushStyle::Clear;
  Canvas.Font.Color = 0xFFFFFF;
  Canvas.TextOut(4, 20, "ab");
  const int w = Canvas.TextWidth("ab");
  Canvas.PenColor = 0x0000FF;
  Canvas.LineTo(100, 20);  // from where the text ended
  EXPECT_NE(Surface.Pixel(4 + w - 1, 20), 0xFF0000u);
  // TextOut leaves the pen at x plus the text width, on the top row of the cell, so the first red
  // pixel is at 4 + w and the one before it still belongs to the text.
  EXPECT_EQ(Surface.Pixel(4 + w, 20), 0xFF0000u);
}

TEST(CanvasNoFont, DrawsNothingWhenNoFontIsInstalled) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process with its own font cache
  const std::string dir = ::testing::TempDir();
  // The configuration names a cache directory but no font directory, so no face can be found. It
  // must be in the environment before the first font lookup, and setting it in the child leaves
  // the other tests' fonts alone. The child exits with 0 only if nothing is drawn, the width is 0
  // and no file is resolved.
  EXPECT_EXIT(
      {
        const std::string conf = dir + "/orv_nofonts.conf";
        std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" << dir
                            << "/orv_nofonts_cache</cachedir></fontconfig>\n";
        ::setenv("FONTCONFIG_FILE", conf.c_str(), 1);
        TDDDDSurface s(50, 30);
        s.Fill(kBackground);
        TCanvas c(s);
        c.TextOut(2, 2, "零式");
        const bool ok =
            InkOf(s).Count == 0 && c.TextWidth("零式") == 0 && ResolveFontFile("ＭＳ ゴシック", 0, 0).empty();
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// ---------------------------------------------------------------------------
// Lines and rectangles

std::string Row(const TDDDDSurface& s, int y, int x0, int x1) {
  // Column x1 is excluded, and any colour but the background shows as '#', so the string tells
  // coverage and not colour.
  std::string r;
  for (int x = x0; x < x1; ++x) r += s.Pixel(x, y) == kBackground ? '.' : '#';
  return r;
}

TEST_F(CanvasTest, LinesExcludeTheEndPointAndDotsAlternate) {
  struct TCase {
    TPenStyle Style;
    int X0, X1;
    const char* Expected;  // columns 0..11 of row 5
  };
  // Dots start with a drawn pixel at the starting point, whichever way the line runs: from 10 to 0
  // columns 10, 8, 6, 4 and 2 are set. A line from -5 to 3 keeps just its visible columns 0 to 2.
  const TCase cases[] = {
      {TPenStyle::Solid, 1, 9, ".########..."},
      {TPenStyle::Solid, 9, 1, "..########.."},  // drawn right to left: 9 down to 2
      {TPenStyle::Dot, 1, 10, ".#.#.#.#.#.."},
      {TPenStyle::Dot, 10, 0, "..#.#.#.#.#."},
      {TPenStyle::Solid, 4, 4, "............"},
      {TPenStyle::Solid, -5, 3, "###........."},
  };
  for (const TCase& c : cases) {
    Surface.Fill(kBackground);
    Canvas.PenStyle = c.Style;
    Canvas.PenColor = 0x00FFFF;
    Canvas.MoveTo(c.X0, 5);
    Canvas.LineTo(c.X1, 5);
    EXPECT_EQ(Row(Surface, 5, 0, 12), c.Expected) << c.X0 << "->" << c.X1;
    // A line of no length leaves no ink, so Top keeps its starting value.
    EXPECT_EQ(InkOf(Surface).Top, c.X0 == c.X1 ? 1 << 30 : 5);
  }
  // Reads what the last case left behind, so that case must draw column 0.
  EXPECT_EQ(Surface.Pixel(0, 5), 0xFFFF00u) << "$00BBGGRR yellow is pixel 0xFFFF00";
}

TEST_F(CanvasTest, DiagonalLineTakesOnePixelPerStep) {
  Canvas.PenColor = 0xFFFFFF;
  Canvas.MoveTo(2, 3);
  Canvas.LineTo(22, 13);  // 20 across, 10 down
  EXPECT_EQ(InkOf(Surface).Count, 20);
  for (int x = 2; x < 22; ++x) {
    int hits = 0, row = -1;
    for (int y = 0; y < Surface.Height(); ++y)
      if (Surface.Pixel(x, y) != kBackground) ++hits, row = y;
    EXPECT_EQ(hits, 1) << x;
    // Both sides are doubled to stay in integers, so the limit of 1 means half a pixel. At x = 5
    // the ideal row is 4.5, and rows 4 and 5 both pass.
    EXPECT_LE(std::abs(2 * (row - 3) - (x - 2)), 1) << "off the ideal line at x=" << x;
  }
  EXPECT_EQ(Surface.Pixel(22, 13), kBackground);
  // Steep and upward lines too.
  Surface.Fill(kBackground);
  Canvas.MoveTo(50, 40);
  // Here the longer axis is vertical: 30 steps give 30 pixels, from row 40 up to row 11, with the
  // end row 10 left out.
  Canvas.LineTo(45, 10);
  const TInk ink = InkOf(Surface);
  EXPECT_EQ(ink.Count, 30);
  EXPECT_EQ(ink.Top, 11);
  EXPECT_EQ(ink.Bottom, 40);
}

TEST_F(CanvasTest, DotPatternRunsOnThroughAPolylineAndRestartsOnMove) {
  Canvas.PenStyle = TPenStyle::Dot;
  Canvas.PenColor = 0xFFFFFF;
  Canvas.MoveTo(0, 2);
  Canvas.LineTo(5, 2);
  Canvas.LineTo(11, 2);
  // The second LineTo carries on the count: the first used columns 0 to 4, so column 5 is a gap
  // and 6 is drawn.
  EXPECT_EQ(Row(Surface, 2, 0, 12), "#.#.#.#.#.#.");
  Canvas.MoveTo(1, 4);
  Canvas.LineTo(6, 4);
  // Moving to where the pen already stands still restarts the pattern, so columns 5 and 6 are both
  // drawn.
  Canvas.MoveTo(6, 4);
  Canvas.LineTo(11, 4);
  EXPECT_EQ(Row(Surface, 4, 0, 12), ".#.#.##.#.#.");
}

TEST_F(CanvasTest, RectangleOutlinesAndFillsWithRightAndBottomExcluded) {
  struct TCase {
    TPenStyle Pen;
    TBrushStyle Brush;
    std::vector<std::string> Rows;  // rows 1..6, columns 1..8
  };
  // The rectangle covers columns 2 to 7 and rows 2 to 5. Its dotted outline is one run of 16
  // pixels around the edge, alternating from the top-left corner, and does not restart at each
  // side.
  const TCase cases[] = {
      {TPenStyle::Solid, TBrushStyle::Solid, {"........", ".######.", ".#oooo#.", ".#oooo#.", ".######.", "........"}},
      {TPenStyle::Solid, TBrushStyle::Clear, {"........", ".######.", ".#....#.", ".#....#.", ".######.", "........"}},
      {TPenStyle::Dot, TBrushStyle::Clear, {"........", ".#.#.#..", "......#.", ".#......", "..#.#.#.", "........"}},
  };
  for (const TCase& c : cases) {
    Surface.Fill(kBackground);
    Canvas.PenStyle = c.Pen;
    Canvas.BrushStyle = c.Brush;
    Canvas.PenColor = 0xFFFFFF;
    Canvas.BrushColor = 0x00FF00;
    Canvas.Rectangle(2, 2, 8, 6);
    for (int y = 1; y <= 6; ++y) {
      std::string r;
      for (int x = 1; x <= 8; ++x) {
        const uint32_t p = Surface.Pixel(x, y);
        // An unexpected colour becomes '?', which no expected row contains.
        r += p == kBackground ? '.' : p == 0xFFFFFF ? '#' : p == 0x00FF00 ? 'o' : '?';
      }
      EXPECT_EQ(r, c.Rows[static_cast<size_t>(y - 1)]) << "row " << y;
    }
  }
}

TEST_F(CanvasTest, RectangleCornersMayComeInAnyOrderAndClip) {
  Canvas.PenColor = 0xFFFFFF;
  Canvas.BrushColor = 0x00FF00;
  Canvas.Rectangle(8, 6, 2, 2);
  const TInk ink = InkOf(Surface);
  EXPECT_EQ(ink.Left, 2);
  EXPECT_EQ(ink.Top, 2);
  EXPECT_EQ(ink.Right, 7);
  EXPECT_EQ(ink.Bottom, 5);
  // The count includes the inside, so this relies on a new canvas having a solid brush and a solid
  // pen.
  EXPECT_EQ(ink.Count, 6 * 4);

  Surface.Fill(kBackground);
  Canvas.Rectangle(5, 5, 5, 20);  // no width: nothing
  EXPECT_EQ(InkOf(Surface).Count, 0);
  Canvas.Rectangle(-10, -10, 500, 500);  // only the fill is on the surface
  EXPECT_EQ(Surface.Pixel(0, 0), 0x00FF00u);
  EXPECT_EQ(Surface.Pixel(119, 59), 0x00FF00u);
}

}  // namespace
}  // namespace orv
