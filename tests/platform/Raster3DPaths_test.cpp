// The rasteriser's wide paths (SSE2, AVX2) against its plain one: the same
// pixels, bit for bit, for random triangles, textures, colours and blends,
// and for every texel x colour and source x destination pair of the
// channel arithmetic.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/Raster3D.h"

namespace orv {
namespace {

// A small generator of our own, so the cases are the same with any library.
struct TRng {
  uint64_t S;
  explicit TRng(uint64_t seed) : S(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint32_t Next() {
    S ^= S << 13;
    S ^= S >> 7;
    S ^= S << 17;
    return static_cast<uint32_t>(S >> 16);
  }
  int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo + 1)); }
  float Real(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Next() % 1000001u) / 1000000.0f; }
  bool Chance(int percent) { return Int(0, 99) < percent; }
};

// The paths this processor runs, the plain one first.
std::vector<TPixelPath> Paths() {
  std::vector<TPixelPath> v{TPixelPath::Plain};
  for (TPixelPath p : {TPixelPath::Sse2, TPixelPath::Avx2})
    if (SupportedPixelPath(p) == p) v.push_back(p);
  return v;
}

struct TState {
  const TDDDDTexture* Tex = nullptr;
  TStageOp Op = TStageOp::Modulate;
  bool Blend = false;
  TBlend Src = TBlend::One, Dest = TBlend::Zero;
};

struct TDraw {
  TPrimitive Prim = TPrimitive::TriangleStrip;
  std::vector<TD3DTLVertex> V;
};

// Draws the same thing on every path onto copies of start; every copy must
// match the plain one. Returns false after reporting the first difference.
bool SamePixelsOnEveryPath(const TDDDDSurface& start, const TState& st, const std::vector<TDraw>& draws,
                           const std::string& what) {
  std::vector<TDDDDSurface> out;
  for (TPixelPath p : Paths()) {
    TDDDDSurface s = start;
    TD3DDevice dev;
    dev.SetPixelPath(p);
    EXPECT_EQ(dev.PixelPath(), p);
    dev.SetTarget(&s);
    dev.SetTexture(st.Tex);
    dev.SetColorOp(st.Op);
    dev.SetAlphaBlendEnable(st.Blend);
    dev.SetSrcBlend(st.Src);
    dev.SetDestBlend(st.Dest);
    for (const TDraw& d : draws) dev.DrawPrimitive(d.Prim, d.V.data(), static_cast<int>(d.V.size()));
    out.push_back(std::move(s));
  }
  for (size_t k = 1; k < out.size(); ++k)
    for (int y = 0; y < start.Height(); ++y)
      for (int x = 0; x < start.Width(); ++x)
        if (out[k].Pixel(x, y) != out[0].Pixel(x, y)) {
          ADD_FAILURE() << what << ": path " << PixelPathName(Paths()[k]) << " differs from plain at " << x << "," << y
                        << ": " << std::hex << out[k].Pixel(x, y) << " instead of " << out[0].Pixel(x, y);
          return false;
        }
  return true;
}

void RandomPixels(TDDDDSurface& s, TRng& rng, bool withAlpha) {
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) s.SetPixel(x, y, withAlpha ? rng.Next() : rng.Next() & 0xFFFFFF);
}

const TBlend kBlends[] = {TBlend::Zero,        TBlend::One,      TBlend::SrcColor,
                          TBlend::InvSrcColor, TBlend::SrcAlpha, TBlend::InvSrcAlpha};

TEST(RasterPaths, RandomTrianglesDrawTheSamePixels) {
  TRng rng(11);
  const int sizes[] = {1, 2, 8, 32, 128, 256, 3, 100};  // the last two are not powers of two
  for (int n = 0; n < 1500; ++n) {
    TDDDDSurface target(rng.Int(1, 90), rng.Int(1, 70));
    RandomPixels(target, rng, rng.Chance(20));
    TDDDDTexture tex(sizes[rng.Int(0, rng.Chance(80) ? 5 : 7)], sizes[rng.Int(0, rng.Chance(80) ? 5 : 7)]);
    RandomPixels(tex, rng, rng.Chance(30));
    TState st;
    st.Tex = rng.Chance(85) ? &tex : nullptr;
    st.Op = rng.Chance(90) ? TStageOp::Modulate : TStageOp::SelectDiffuse;
    // The game's states most of the time: opaque, additive, darkening.
    switch (rng.Int(0, 4)) {
      case 0: st.Blend = false; break;
      case 1:
        st.Blend = true;
        st.Src = TBlend::One;
        st.Dest = TBlend::One;
        break;
      case 2:
        st.Blend = true;
        st.Src = TBlend::Zero;
        st.Dest = TBlend::InvSrcColor;
        break;
      case 3:
        st.Blend = true;
        st.Src = TBlend::One;
        st.Dest = TBlend::Zero;
        break;
      default:
        st.Blend = rng.Chance(80);
        st.Src = kBlends[rng.Int(0, 5)];
        st.Dest = kBlends[rng.Int(0, 5)];
    }
    // One colour for the whole draw (as clouds and smoke), one per vertex
    // row (as the ground), or any.
    const uint32_t flat = rng.Next();
    const int colourKind = rng.Int(0, 2);
    const float span = rng.Chance(10) ? 4000.0f : 120.0f;
    const float tspan = rng.Chance(10) ? 300.0f : 3.0f;
    TDraw d;
    d.Prim = rng.Chance(50) ? TPrimitive::TriangleStrip : TPrimitive::TriangleFan;
    const int count = rng.Int(3, 7);
    for (int i = 0; i < count; ++i) {
      TD3DTLVertex v{};
      v.sx = rng.Real(-span / 4, span);
      v.sy = rng.Real(-span / 4, span * 0.7f);
      if (rng.Chance(20)) v.sx = static_cast<float>(rng.Int(-10, 100));  // whole pixels, as the game sends
      if (rng.Chance(20)) v.sy = static_cast<float>(rng.Int(-10, 80));
      v.sz = 0.5f;
      v.rhw = 0.2f;
      v.color = colourKind == 0 ? flat : colourKind == 1 ? (i % 2 ? flat : rng.Next()) : rng.Next();
      v.tu = rng.Real(-tspan, tspan);
      v.tv = rng.Real(-tspan, tspan);
      d.V.push_back(v);
    }
    if (!SamePixelsOnEveryPath(target, st, {d}, "case " + std::to_string(n))) return;
  }
}

// Quads and strips whose texture rows run along the screen rows, as clouds
// and the ground are drawn: long spans along one texture row, stretched or
// squeezed, mirrored or not, repeating the texture, starting and ending at
// any column.
TEST(RasterPaths, SpansAlongOneTextureRowDrawTheSamePixels) {
  TRng rng(5);
  const int widths[] = {1, 2, 4, 8, 16, 128, 256};
  for (int n = 0; n < 400; ++n) {
    TDDDDTexture tex(widths[rng.Int(0, 6)], widths[rng.Int(0, 6)]);
    RandomPixels(tex, rng, false);
    TDDDDSurface target(rng.Int(40, 200), rng.Int(10, 60));
    RandomPixels(target, rng, false);
    const float l = rng.Int(-300, 100), t = rng.Int(-60, 40);
    const float r = l + rng.Int(1, 700), b = t + rng.Int(1, 300);
    // Mostly one texture across (magnified, as the clouds), sometimes repeats.
    float u0 = 0, u1 = 1;
    if (rng.Chance(30)) {
      u0 = rng.Real(-3, 3);
      u1 = rng.Real(-3, 3);
    }
    if (rng.Chance(40)) std::swap(u0, u1);  // mirrored
    const uint32_t g = rng.Chance(70) ? static_cast<uint32_t>(rng.Int(0, 255)) * 0x010101u : rng.Next();
    TDraw d;
    if (rng.Chance(70)) {
      d.V = {{l, t, 0.5f, 0.2f, g, 0, u0, 0},
             {r, t, 0.5f, 0.2f, g, 0, u1, 0},
             {l, b, 0.5f, 0.2f, g, 0, u0, 1},
             {r, b, 0.5f, 0.2f, g, 0, u1, 1}};
    } else {  // the ground's tilted strip: bottom vertices spread wider than the top ones
      const float spread = rng.Int(0, 400);
      const uint32_t top = 0xFF666666u;
      d.V = {{l - spread, b, 0.5f, 0.2f, g, 0, u0, 1},
             {l, t, 0.5f, 0.2f, top, 0, u0, 0},
             {(l + r) / 2, b, 0.5f, 0.2f, g, 0, (u0 + u1) / 2, 1},
             {(l + r) / 2, t, 0.5f, 0.2f, top, 0, (u0 + u1) / 2, 0},
             {r + spread, b, 0.5f, 0.2f, g, 0, u1, 1},
             {r, t, 0.5f, 0.2f, top, 0, u1, 0}};
    }
    TState st;
    st.Tex = &tex;
    st.Blend = true;
    const int kind = rng.Int(0, 2);
    st.Src = kind == 2 ? TBlend::Zero : TBlend::One;
    st.Dest = kind == 0 ? TBlend::Zero : kind == 1 ? TBlend::One : TBlend::InvSrcColor;
    if (!SamePixelsOnEveryPath(target, st, {d}, "span case " + std::to_string(n))) return;
  }
}

// Texture x diffuse for every texel value under every diffuse value, and the
// blends for every source value over every destination value.
TEST(RasterPaths, EveryChannelValueCombinesAlike) {
  // Texel x carries x, 255 - x and x * 7 in its three channels.
  TDDDDTexture tex(256, 1);
  for (int x = 0; x < 256; ++x)
    tex.SetPixel(x, 0, (uint32_t(x) << 16) | (uint32_t(255 - x) << 8) | uint32_t((x * 7) & 0xFF));
  // Row y of the target holds y in every channel.
  TDDDDSurface target(256, 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) target.SetPixel(x, y, uint32_t(y) * 0x010101u);
  auto quad = [](uint32_t colour, int rows) {
    TDraw d;
    const float h = static_cast<float>(rows);
    d.V = {{0, 0, 0.5f, 0.2f, colour, 0, 0, 0},
           {256, 0, 0.5f, 0.2f, colour, 0, 1, 0},
           {0, h, 0.5f, 0.2f, colour, 0, 0, 1},
           {256, h, 0.5f, 0.2f, colour, 0, 1, 1}};
    return d;
  };
  TState opaque;
  opaque.Tex = &tex;
  for (uint32_t c = 0; c < 256; ++c) {
    const uint32_t colour = 0xFF000000u | (c << 16) | ((255 - c) << 8) | ((c * 3) & 0xFF);
    if (!SamePixelsOnEveryPath(target, opaque, {quad(colour, 1)}, "diffuse " + std::to_string(c))) return;
  }
  struct Case {
    const char* Name;
    TBlend Src, Dest;
  };
  for (const Case& k :
       {Case{"additive", TBlend::One, TBlend::One}, Case{"darkening", TBlend::Zero, TBlend::InvSrcColor}})
    for (uint32_t colour : {0xFFFFFFFFu, 0x00808080u, 0x4013C7FEu}) {
      TState st = opaque;
      st.Blend = true;
      st.Src = k.Src;
      st.Dest = k.Dest;
      if (!SamePixelsOnEveryPath(target, st, {quad(colour, 256)}, k.Name)) return;
    }
}

TEST(RasterPaths, PathIsKeptWithinWhatTheProcessorRuns) {
  EXPECT_EQ(SupportedPixelPath(TPixelPath::Plain), TPixelPath::Plain);
  EXPECT_LE(SupportedPixelPath(TPixelPath::Sse2), TPixelPath::Sse2);
  EXPECT_GE(SupportedPixelPath(TPixelPath::Avx2), SupportedPixelPath(TPixelPath::Sse2));
#if defined(__x86_64__)
  EXPECT_EQ(SupportedPixelPath(TPixelPath::Sse2), TPixelPath::Sse2);  // every x86-64 processor has it
#endif
  TD3DDevice dev;
  EXPECT_EQ(dev.PixelPath(), BestPixelPath());
  dev.SetPixelPath(TPixelPath::Avx2);
  EXPECT_EQ(dev.PixelPath(), SupportedPixelPath(TPixelPath::Avx2));
  dev.SetPixelPath(TPixelPath::Plain);
  EXPECT_EQ(dev.PixelPath(), TPixelPath::Plain);
}

}  // namespace
}  // namespace orv
