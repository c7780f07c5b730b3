// The polygon rasteriser: coverage and fill rule, shading, texturing, blending, lines.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/Raster3D.h"

namespace orv {
namespace {

// Every vertex gets the same third and fourth values, so the tests differ only in position, colour
// and texture coordinates. Left out, the texture coordinates are 0, which suits the untextured
// draws.
TD3DTLVertex V(float x, float y, uint32_t color, float tu = 0, float tv = 0) {
  return TD3DTLVertex{x, y, 0.5f, 0.2f, color, 0, tu, tv};
}

// Each test gets a fresh 16 x 16 target and a fresh device bound to it, so states left unset in a
// test are the device's defaults. Within one test both persist: states stay as last set and pixels
// accumulate until Target.Fill. Target is declared before Dev and so outlives it, which matters
// because the device is given its address.
class RasterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Target.Create(16, 16);
    Dev.SetTarget(&Target);
  }
  // One/one blending of a colour of 1 in every channel: a pixel's value then
  // counts how many times it was drawn.
  void CountingMode() {
    // Without a texture the diffuse colour is the source, and one/one blending adds it to the
    // target: 0x010101 drawn twice gives 0x020202. The target is not cleared here, so a test that
    // loops over cases must fill it with 0 first.
    Dev.SetTexture(nullptr);
    Dev.SetColorOp(TStageOp::Modulate);
    Dev.SetAlphaBlendEnable(true);
    Dev.SetSrcBlend(TBlend::One);
    Dev.SetDestBlend(TBlend::One);
  }
  static constexpr uint32_t kOne = 0xFF010101;
  int Count(int x, int y) const {
    const uint32_t p = Target.Pixel(x, y);
    // Multiplying the low byte by 0x010101 rebuilds a grey pixel, so this checks that the three
    // channels agree and that the top byte is 0, although kOne has alpha 0xFF. It is an EXPECT
    // because gtest's ASSERT macros need a function that returns void.
    EXPECT_EQ(p, (p & 0xFF) * 0x010101u) << "channels differ at " << x << "," << y;
    return static_cast<int>(p & 0xFF);
  }
  void Quad(float l, float t, float r, float b, uint32_t color, float u0 = 0, float v0 = 0, float u1 = 1,
            float v1 = 1) {
    // Strip order is top left, top right, bottom left, bottom right. The two triangles share the
    // edge from top right to bottom left, and (u0, v0) belongs to the top left corner.
    const TD3DTLVertex q[4] = {V(l, t, color, u0, v0), V(r, t, color, u1, v0), V(l, b, color, u0, v1),
                               V(r, b, color, u1, v1)};
    Dev.DrawPrimitive(TPrimitive::TriangleStrip, q, 4);
  }
  TDDDDSurface Target;
  TD3DDevice Dev;
};

// Draws each rectangle as two triangles and counts the hits per pixel. In a square such as
// 0,0-16,16 the shared diagonal runs exactly through pixel centres, so a wrong tie rule shows up
// as 0 or 2 along it. The rectangles beyond the target check clipping: -4,-4-5,5 leaves pixels 0
// to 4 in both directions.
TEST_F(RasterTest, QuadCoversExactlyItsPixelRectangleOnce) {
  struct Case { int L, T, R, B; };
  const Case rects[] = {{2, 3, 10, 7}, {0, 0, 16, 16}, {-4, -4, 5, 5}, {12, 12, 20, 20}, {7, 7, 8, 8}, {3, 0, 4, 16}};
  // StripZ splits the rectangle from top right to bottom left, the other three from top left to
  // bottom right. The two fans wind in opposite directions, so a device that dropped one facing
  // would fail here.
  enum Order { StripZ, StripGround, FanClockwise, FanCounter };
  for (const Case& c : rects)
    for (Order o : {StripZ, StripGround, FanClockwise, FanCounter}) {
      SCOPED_TRACE("rect " + std::to_string(c.L) + "," + std::to_string(c.T) + "-" + std::to_string(c.R) + "," +
                   std::to_string(c.B) + " order " + std::to_string(o));
      // Counts add up, so without this the previous order's pixels would be counted again.
      Target.Fill(0);
      CountingMode();
      const float l = c.L, t = c.T, r = c.R, b = c.B;
      const TD3DTLVertex tl = V(l, t, kOne), tr = V(r, t, kOne), bl = V(l, b, kOne), br = V(r, b, kOne);
      std::vector<TD3DTLVertex> v;
      TPrimitive prim = TPrimitive::TriangleStrip;
      switch (o) {
        case StripZ: v = {tl, tr, bl, br}; break;
        case StripGround: v = {bl, tl, br, tr}; break;
        case FanClockwise: v = {tl, tr, br, bl}; prim = TPrimitive::TriangleFan; break;
        case FanCounter: v = {tl, bl, br, tr}; prim = TPrimitive::TriangleFan; break;
      }
      Dev.DrawPrimitive(prim, v.data(), static_cast<int>(v.size()));
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
          // Left and top edges belong to the rectangle, right and bottom edges do not: 7,7-8,8 is
          // the single pixel (7, 7).
          const bool in = x >= c.L && x < c.R && y >= c.T && y < c.B;
          ASSERT_EQ(Count(x, y), in ? 1 : 0) << x << "," << y;
        }
    }
}

// The ground strip's layout: seven vertices alternating bottom and top edge,
// at fractional positions; the union spans the whole width from row 4 to 12.
TEST_F(RasterTest, SlantedStripLeavesNoGapAndNoOverlap) {
  CountingMode();
  // The bottom vertices fall at -3.3, 4.7, 12.7 and 20.7, the top ones at -1.2, 8.85 and 18.9.
  // Both slanted outer edges lie outside columns 0 to 15, so no row is cut short inside the
  // target.
  const float b0 = -3.3f, b3 = 20.7f, t0 = -1.2f, t2 = 18.9f;
  const TD3DTLVertex strip[7] = {V(b0, 12, kOne),   V(t0, 4, kOne), V((2 * b0 + b3) / 3, 12, kOne),
                                 V((t0 + t2) / 2, 4, kOne), V((b0 + 2 * b3) / 3, 12, kOne),
                                 V(t2, 4, kOne),    V(b3, 12, kOne)};
  // Seven vertices make five triangles, whose winding alternates along the strip; the four inner
  // edges are where a gap or a double hit would appear.
  Dev.DrawPrimitive(TPrimitive::TriangleStrip, strip, 7);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(Count(x, y), (y >= 4 && y < 12) ? 1 : 0) << x << "," << y;
}

// A fan around an off-grid centre: every pixel whose centre is clearly inside
// the polygon is drawn exactly once, every one clearly outside never.
TEST_F(RasterTest, FanOfThinTrianglesTilesItsPolygon) {
  CountingMode();
  const double cx = 8.3, cy = 7.7, rad = 6.9;
  std::vector<TD3DTLVertex> fan = {V(static_cast<float>(cx), static_cast<float>(cy), kOne)};
  std::vector<std::pair<double, double>> rim;
  // The last step repeats the angle of the first through k % 13, so the closing vertex is bit for
  // bit the same and the 13 triangles meet without a seam.
  for (int k = 0; k <= 13; ++k) {
    const double a = 2 * M_PI * (k % 13) / 13.0 + 0.1;
    // The reference rim is built from the rounded floats that are drawn, not from the exact
    // doubles, so both describe the same polygon.
    const float x = static_cast<float>(cx + rad * std::cos(a)), y = static_cast<float>(cy + rad * std::sin(a));
    fan.push_back(V(x, y, kOne));
    rim.emplace_back(x, y);
  }
  Dev.DrawPrimitive(TPrimitive::TriangleFan, fan.data(), static_cast<int>(fan.size()));
  int inside = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      double minSide = 1e9;  // signed distance-like margin to the nearest rim edge
      for (size_t k = 0; k + 1 < rim.size(); ++k) {
        const double ex = rim[k + 1].first - rim[k].first, ey = rim[k + 1].second - rim[k].second;
        // The cross product divided by the edge length is the distance of the pixel centre from
        // the edge, positive on the inner side for this direction of travel. The polygon is
        // convex, so the smallest value over the edges is positive only for a centre inside it.
        const double side = (ex * (py - rim[k].second) - ey * (px - rim[k].first)) / std::hypot(ex, ey);
        minSide = std::min(minSide, side);
      }
      const int n = Count(x, y);
      // Centres within 0.001 of the rim may go either way, but even they must not be drawn twice.
      ASSERT_LE(n, 1) << x << "," << y;
      if (minSide > 1e-3) {
        ASSERT_EQ(n, 1) << x << "," << y;
        ++inside;
      }
      if (minSide < -1e-3) {
        ASSERT_EQ(n, 0) << x << "," << y;
      }
    }
  // The polygon's area is about 144 pixels and it fits in the target, so this bound shows that the
  // loop really tested an interior.
  EXPECT_GT(inside, 100);
}

TEST_F(RasterTest, DiffuseIsInterpolatedAcrossTheQuad) {
  // One size is a power of two and the other is not, so both kinds of texture width must leave the
  // gradient unchanged.
  TDDDDTexture white2(2, 2), white3(3, 3);  // a white texture changes nothing
  white2.Fill(0x00FFFFFF);
  white3.Fill(0x00FFFFFF);
  const TDDDDTexture* const textures[] = {nullptr, &white2, &white3};
  for (const TDDDDTexture* tex : textures) {
    SCOPED_TRACE(tex ? std::to_string(tex->Width()) : std::string("untextured"));
    Target.Fill(0);
    Dev.SetTexture(tex);
    const TD3DTLVertex q[4] = {V(0, 0, 0xFF000000, 0, 0), V(16, 0, 0xFFFF0000, 1, 0), V(0, 1, 0xFF000000, 0, 1),
                               V(16, 1, 0xFFFF0000, 1, 1)};
    Dev.DrawPrimitive(TPrimitive::TriangleStrip, q, 4);
    for (int x = 0; x < 16; ++x) {
      // Colour is taken at the pixel centre: column 0 expects 0.5 / 16 * 255, about 8, and column
      // 15 about 247.
      const double want = (x + 0.5) / 16 * 255;
      // The shift has no mask, so a stray alpha byte would make the value far too large and fail
      // the comparison.
      const double got = static_cast<double>(Target.Pixel(x, 0) >> 16);
      EXPECT_NEAR(got, want, 1.0) << x;
      EXPECT_EQ(Target.Pixel(x, 0) & 0xFFFF, 0u);
    }
    // The quad is one pixel high, so row 1 must stay untouched.
    EXPECT_EQ(Target.Pixel(0, 1), 0u);
  }
}

// Modulate multiplies channel by channel: 0x80 x 0x80 is 128 * 128 / 255, about 64 or 0x40, which
// gives 0x00804000 for grey. Blending is never set here, so the test also relies on a new device
// replacing the target's pixels.
TEST_F(RasterTest, StageCombinesTextureAndDiffuse) {
  TDDDDTexture tex(2, 2);
  tex.Fill(0x00FF8000);
  struct Case { const char* What; TStageOp Op; bool Textured; uint32_t Diffuse, Want; };
  const Case cases[] = {
      {"texture x white", TStageOp::Modulate, true, 0xFFFFFFFF, 0x00FF8000},
      {"texture x grey", TStageOp::Modulate, true, 0xFF808080, 0x00804000},
      {"texture x black", TStageOp::Modulate, true, 0xFF000000, 0x00000000},
      {"alpha does not tint", TStageOp::Modulate, true, 0x00FFFFFF, 0x00FF8000},
      {"diffuse only", TStageOp::SelectDiffuse, true, 0xFF336699, 0x00336699},
      {"no texture", TStageOp::Modulate, false, 0xFF336699, 0x00336699},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // A white background tells a black result from a pixel that was not drawn.
    Target.Fill(0x00FFFFFF);
    Dev.SetColorOp(c.Op);
    Dev.SetTexture(c.Textured ? &tex : nullptr);
    Quad(2, 2, 6, 6, c.Diffuse);
    EXPECT_EQ(Target.Pixel(3, 4), c.Want);
    EXPECT_EQ(Target.Pixel(6, 6), 0x00FFFFFFu);
  }
}

TEST_F(RasterTest, BlendStatesFollowTheirFactors) {
  // Src scales the drawn colour, Dest the colour already in the target, and the sum is cut off at
  // 255. For zero/inverse source with 0x80, the target's 0xFF becomes 255 * 127 / 255 = 0x7F. The
  // alpha mix gives 128 of red and 127 of blue.
  struct Case { const char* What; bool On; TBlend Src, Dest; uint32_t Colour, Dst, Want; };
  const Case cases[] = {
      {"blending off replaces", false, TBlend::One, TBlend::One, 0xFF203040, 0x00102030, 0x00203040},
      {"one/zero is opaque", true, TBlend::One, TBlend::Zero, 0x00203040, 0x00102030, 0x00203040},
      {"additive", true, TBlend::One, TBlend::One, 0x00203040, 0x00102030, 0x00305070},
      {"additive saturates", true, TBlend::One, TBlend::One, 0xFFF0F0F0, 0x00202020, 0x00FFFFFF},
      {"zero/inverse source darkens", true, TBlend::Zero, TBlend::InvSrcColor, 0x00808080, 0x00FF8040, 0x007F4020},
      {"black source keeps the target", true, TBlend::Zero, TBlend::InvSrcColor, 0x00000000, 0x00FF8040,
       0x00FF8040},
      {"white source blackens", true, TBlend::Zero, TBlend::InvSrcColor, 0x00FFFFFF, 0x00FF8040, 0x00000000},
      {"zero/one keeps the target", true, TBlend::Zero, TBlend::One, 0xFFFFFFFF, 0x00123456, 0x00123456},
      {"source colour squares", true, TBlend::SrcColor, TBlend::Zero, 0x00808080, 0x00FFFFFF, 0x00404040},
      {"alpha mix", true, TBlend::SrcAlpha, TBlend::InvSrcAlpha, 0x80FF0000, 0x000000FF, 0x0080007F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Target.Fill(c.Dst);
    Dev.SetTexture(nullptr);
    Dev.SetAlphaBlendEnable(c.On);
    Dev.SetSrcBlend(c.Src);
    Dev.SetDestBlend(c.Dest);
    Quad(4, 4, 8, 8, c.Colour);
    const uint32_t got = Target.Pixel(5, 6);
    // Channels are compared one by one, because a tolerance of 1 for rounding means nothing on the
    // packed value.
    for (int shift : {16, 8, 0})
      EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((c.Want >> shift) & 0xFF), 1)
          << "channel " << shift << " got " << std::hex << got;
    // Whatever the source alpha was, the target's top byte stays 0.
    EXPECT_EQ(got >> 24, 0u);
    EXPECT_EQ(Target.Pixel(3, 6), c.Dst);
  }
}

TEST_F(RasterTest, TextureCoordinatesWrap) {
  const uint32_t col[4] = {0x00110000, 0x00002200, 0x00000033, 0x00440044};
  TDDDDTexture row(4, 1), column(1, 4), odd(3, 1);
  for (int i = 0; i < 4; ++i) {
    row.SetPixel(i, 0, col[i]);
    column.SetPixel(0, i, col[i]);
    if (i < 3) odd.SetPixel(i, 0, col[i]);
  }
  // U0 to U1 or V0 to V1 is spread over eight pixels so that one pixel steps one texel. Period is
  // the texture's length along that axis, and Reverse marks coordinates that run backwards.
  struct Case { const char* What; const TDDDDTexture* Tex; float U0, U1, V0, V1; bool Vertical; int Period; bool Reverse; };
  const Case cases[] = {
      {"two repeats", &row, 0, 2, 0, 1, false, 4, false},
      {"negative start", &row, -1, 1, 0, 1, false, 4, false},
      {"far from zero", &row, 1000, 1002, 0, 1, false, 4, false},
      {"mirrored", &row, 0, -2, 0, 1, false, 4, true},
      {"vertical", &column, 0, 1, 1, 3, true, 4, false},
      {"width not a power of two", &odd, 0, 8.0f / 3, 0, 1, false, 3, false},
  };
  Dev.SetColorOp(TStageOp::Modulate);
  Dev.SetAlphaBlendEnable(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Target.Fill(0);
    Dev.SetTexture(c.Tex);
    if (c.Vertical)
      Quad(0, 0, 1, 8, 0xFFFFFFFF, c.U0, c.V0, c.U1, c.V1);
    else
      Quad(0, 0, 8, 1, 0xFFFFFFFF, c.U0, c.V0, c.U1, c.V1);
    for (int i = 0; i < 8; ++i) {
      // With u from 0 to 2 on four texels, pixel i samples texel position i + 0.5, so texel i % 4.
      // Mirrored, pixel 0 samples -0.5, which must round down to -1 and wrap to texel 3; rounding
      // towards zero would give texel 0.
      const int k = c.Reverse ? (c.Period - 1 - i % c.Period) : i % c.Period;
      EXPECT_EQ(c.Vertical ? Target.Pixel(0, i) : Target.Pixel(i, 0), col[k]) << i;
    }
  }
}

// A segment lights its start pixel but not its end pixel, so a corner shared by two segments is
// hit once and the strip's last point stays dark. Fractional ends count as the pixel that holds
// them: (5.7, 1.2) is pixel (5, 1). Between the ends the row is rounded to the nearest: from (0,
// 0) to (6, 2), column 2 is at 0.67 and lights row 1.
TEST_F(RasterTest, LineStripsLightTheirPixelsOnce) {
  using Pts = std::vector<std::pair<float, float>>;
  using Pix = std::set<std::pair<int, int>>;
  struct Case { const char* What; Pts Points; Pix Want; };
  auto rowOf = [](int x0, int x1, int y) {
    Pix p;
    for (int x = x0; x <= x1; ++x) p.insert({x, y});
    return p;
  };
  const Case cases[] = {
      {"horizontal, end left out", {{2, 5}, {10, 5}}, rowOf(2, 9, 5)},
      {"leftwards", {{10, 3}, {2, 3}}, rowOf(3, 10, 3)},
      {"vertical", {{5, 2}, {5, 7}}, {{5, 2}, {5, 3}, {5, 4}, {5, 5}, {5, 6}}},
      {"diagonal", {{0, 0}, {4, 4}}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {"shallow", {{0, 0}, {6, 2}}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}}},
      {"corner drawn once", {{2, 2}, {6, 2}, {6, 6}},
       {{2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {6, 3}, {6, 4}, {6, 5}}},
      {"clipped", {{-100, 3}, {100, 3}}, rowOf(0, 15, 3)},
      {"fractional ends", {{2.4f, 1.9f}, {5.7f, 1.2f}}, rowOf(2, 4, 1)},
      {"zero length", {{4, 4}, {4, 4}}, {}},
      {"far outside", {{-50, -50}, {-10, 40}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Target.Fill(0);
    CountingMode();
    std::vector<TD3DTLVertex> v;
    for (auto [x, y] : c.Points) v.push_back(V(x, y, kOne));
    Dev.DrawPrimitive(TPrimitive::LineStrip, v.data(), static_cast<int>(v.size()));
    // Counting instead of testing for colour also catches a pixel that was lit twice.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) ASSERT_EQ(Count(x, y), c.Want.count({x, y}) ? 1 : 0) << x << "," << y;
  }
}

TEST_F(RasterTest, LineColourRunsFromStartToEnd) {
  // The line's colour depends on whole steps from its start, not on pixel centres as in a quad:
  // column 0 is exactly 0 and column 15 about 239.
  const TD3DTLVertex v[2] = {V(0, 0, 0x11000000), V(16, 0, 0x110000FF)};
  Dev.DrawPrimitive(TPrimitive::LineStrip, v, 2);
  EXPECT_EQ(Target.Pixel(0, 0), 0u);
  for (int x = 1; x < 16; ++x) {
    EXPECT_GE(Target.Pixel(x, 0), Target.Pixel(x - 1, 0));
    // The whole pixel is compared as a number, so red, green and the top byte must be 0 although
    // the vertices have alpha 0x11.
    EXPECT_NEAR(static_cast<double>(Target.Pixel(x, 0)), x * 255.0 / 16, 1.0) << x;
  }
}

TEST_F(RasterTest, HostileInputIsClippedOrIgnored) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // The triangle surrounds the whole target while its corners lie ten million pixels away, so it
  // must be clipped and still fill every pixel.
  const TD3DTLVertex huge[3] = {V(-1e7f, -1e7f, 0xFF00FF00), V(1e7f, -1e7f, 0xFF00FF00), V(0, 1e7f, 0xFF00FF00)};
  Dev.DrawPrimitive(TPrimitive::TriangleStrip, huge, 3);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(Target.Pixel(x, y), 0x0000FF00u) << x << "," << y;

  Target.Fill(0);
  // Both triangles of the strip and all three line segments contain a position that is NaN or
  // infinite, so none of them may leave a pixel.
  const TD3DTLVertex bad[4] = {V(nan, 0, 0xFFFFFFFF), V(16, 0, 0xFFFFFFFF), V(0, inf, 0xFFFFFFFF),
                               V(16, 16, 0xFFFFFFFF, nan, 0)};
  Dev.DrawPrimitive(TPrimitive::TriangleStrip, bad, 4);
  Dev.DrawPrimitive(TPrimitive::LineStrip, bad, 4);
  // A fan needs three vertices; two, a negative count and a null array must each draw nothing.
  Dev.DrawPrimitive(TPrimitive::TriangleFan, bad, 2);
  Dev.DrawPrimitive(TPrimitive::TriangleStrip, bad + 1, -3);
  Dev.DrawPrimitive(TPrimitive::TriangleStrip, nullptr, 4);
  // The three points lie on one line that passes through pixel centres. The area is zero, so not
  // even the centres on the edge may be filled.
  const TD3DTLVertex flat[3] = {V(0, 0, 0xFFFFFFFF), V(8, 8, 0xFFFFFFFF), V(16, 16, 0xFFFFFFFF)};
  Dev.DrawPrimitive(TPrimitive::TriangleFan, flat, 3);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(Target.Pixel(x, y), 0u) << x << "," << y;

  // Without a target both calls must simply return; getting past them is the whole check.
  TD3DDevice noTarget;
  noTarget.Clear(0x123456);
  noTarget.DrawPrimitive(TPrimitive::TriangleStrip, huge, 3);
}

TEST_F(RasterTest, ClearFillsTheTarget) {
  // The two opposite corners stand for the whole area, the last one catching a fill that stops
  // short.
  Dev.Clear(0x00345678);
  EXPECT_EQ(Target.Pixel(0, 0), 0x00345678u);
  EXPECT_EQ(Target.Pixel(15, 15), 0x00345678u);
}

}  // namespace
}  // namespace orv
