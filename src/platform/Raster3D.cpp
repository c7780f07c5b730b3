// A small scan-line rasteriser for pre-transformed lit vertices.
//
// Pixel centres lie at (x + 0.5, y + 0.5). Vertex positions are snapped to
// 1/256 pixel and coverage is decided with exact integer edge functions and
// a top-left fill rule, so triangles sharing an edge neither overlap nor
// leave a gap. Colour and texture coordinates are interpolated affinely (the
// game's rhw is constant). Both windings are drawn.
//
// The plain row loop below is the reference. The wide one (SSE2 / AVX2
// spans, edges stepped without a division per row, rounding inlined) gives
// the same pixels and is what the game runs where the processor has it.
#include "platform/Raster3D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/Raster3DSpans.h"

namespace orv {

namespace {

using raster::BlendPixel;
using raster::Modulate;
using raster::Pack;
using raster::TBlendKind;
using raster::TBlendState;

constexpr int64_t kSub = 256;              // subpixel steps per pixel
constexpr double kMaxCoord = 1 << 20;      // keeps the edge arithmetic inside 64 bits
constexpr double kMaxTexSpread = 1 << 20;  // texture repeats across one triangle, at most

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  const int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }  // b > 0

double ClampCoord(float v) { return std::clamp(static_cast<double>(v), -kMaxCoord, kMaxCoord); }

bool Finite(const TD3DTLVertex& v) {
  return std::isfinite(v.sx) && std::isfinite(v.sy) && std::isfinite(v.tu) && std::isfinite(v.tv);
}

int Clamp255(double v) {
  if (!(v > 0.0)) return 0;
  if (v >= 255.0) return 255;
  return static_cast<int>(v + 0.5);
}

// Per-draw constants of the texture stage.
struct TStage {
  const uint32_t* Tex = nullptr;  // nullptr: diffuse only
  int W = 0, H = 0;
  bool Pow2 = false;
};

TStage MakeStage(const TDDDDTexture* tex, TStageOp op) {
  TStage s;
  if (op != TStageOp::Modulate || !tex || tex->Empty()) return s;
  s.Tex = tex->Pixels();
  s.W = tex->Width();
  s.H = tex->Height();
  s.Pow2 = (s.W & (s.W - 1)) == 0 && (s.H & (s.H - 1)) == 0;
  return s;
}

// Attribute planes over the triangle, in pixel units.
struct TPlane {
  double A0 = 0, Dx = 0, Dy = 0;
  double At(double x, double y) const { return A0 + Dx * x + Dy * y; }
};

// Start values and steps of one span in 16.16 fixed point; colours carry
// +1/2 so that a shift rounds them.
struct TSpan {
  int64_t A, R, G, B, U, V;
  int64_t DA, DR, DG, DB, DU, DV;
};

// Steps wrap instead of overflowing: only a degenerate sliver with an absurd
// gradient can get that far, and it may show garbage but must not misbehave.
inline void Step(int64_t& v, int64_t d) {
  v = static_cast<int64_t>(static_cast<uint64_t>(v) + static_cast<uint64_t>(d));
}

inline int Channel(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v >> 16, 0, 255)); }

// Texel of a repeating texture; a power-of-two size wraps with a mask.
template <bool Pow2>
inline uint32_t Texel(const TStage& st, int64_t u, int64_t v) {
  int64_t tx = u >> 16, ty = v >> 16;
  if constexpr (Pow2) {
    tx &= st.W - 1;
    ty &= st.H - 1;
  } else {
    tx %= st.W;
    if (tx < 0) tx += st.W;
    ty %= st.H;
    if (ty < 0) ty += st.H;
  }
  return st.Tex[static_cast<size_t>(ty) * static_cast<size_t>(st.W) + static_cast<size_t>(tx)];
}

// Diffuse (a, r, g, b in 0..255) at texture position (u, v) in 16.16 texels, combined with the stage: ARGB.
inline uint32_t StageColour(const TStage& st, int a, int r, int g, int b, int64_t u, int64_t v) {
  if (st.Tex) return Modulate(a, r, g, b, st.Pow2 ? Texel<true>(st, u, v) : Texel<false>(st, u, v));
  return Pack(a, r, g, b);
}

// One span of a triangle. Tex: 0 untextured, 1 any texture size, 2 power of
// two. Flat: the colour does not change along the span (the usual case).
template <int Tex, bool Flat, TBlendKind K>
void DrawSpan(uint32_t* row, int64_t xl, int64_t xr, TSpan s, const TStage& st, const TBlendState& bs) {
  int a = Channel(s.A), r = Channel(s.R), g = Channel(s.G), b = Channel(s.B);
  const uint32_t flatSrc = Pack(a, r, g, b);
  for (int64_t x = xl; x <= xr; ++x) {
    if constexpr (!Flat) {
      a = Channel(s.A);
      r = Channel(s.R);
      g = Channel(s.G);
      b = Channel(s.B);
      Step(s.A, s.DA);
      Step(s.R, s.DR);
      Step(s.G, s.DG);
      Step(s.B, s.DB);
    }
    uint32_t src;
    if constexpr (Tex != 0) {
      src = Modulate(a, r, g, b, Texel<Tex == 2>(st, s.U, s.V));
      Step(s.U, s.DU);
      Step(s.V, s.DV);
    } else if constexpr (Flat) {
      src = flatSrc;
    } else {
      src = Pack(a, r, g, b);
    }
    row[x] = BlendPixel<K>(bs, src, row[x]);
  }
}

using TSpanFn = void (*)(uint32_t*, int64_t, int64_t, TSpan, const TStage&, const TBlendState&);

template <int Tex, bool Flat>
TSpanFn PickSpan(TBlendKind k) {
  switch (k) {
    case TBlendKind::Replace: return &DrawSpan<Tex, Flat, TBlendKind::Replace>;
    case TBlendKind::Add: return &DrawSpan<Tex, Flat, TBlendKind::Add>;
    case TBlendKind::Darken: return &DrawSpan<Tex, Flat, TBlendKind::Darken>;
    case TBlendKind::Generic: break;
  }
  return &DrawSpan<Tex, Flat, TBlendKind::Generic>;
}

TSpanFn PickSpan(const TStage& st, bool flat, TBlendKind k) {
  if (!st.Tex) return flat ? PickSpan<0, true>(k) : PickSpan<0, false>(k);
  if (st.Pow2) return flat ? PickSpan<2, true>(k) : PickSpan<2, false>(k);
  return flat ? PickSpan<1, true>(k) : PickSpan<1, false>(k);
}

TBlendState MakeBlend(bool on, TBlend src, TBlend dest) {
  TBlendState b;
  b.Src = src;
  b.Dest = dest;
  if (!on || (src == TBlend::One && dest == TBlend::Zero))
    b.Kind = TBlendKind::Replace;
  else if (src == TBlend::One && dest == TBlend::One)
    b.Kind = TBlendKind::Add;
  else if (src == TBlend::Zero && dest == TBlend::InvSrcColor)
    b.Kind = TBlendKind::Darken;
  else
    b.Kind = TBlendKind::Generic;
  return b;
}

int64_t ToFixed(double v) { return std::llround(std::clamp(v, -1e12, 1e12) * 65536.0); }

}  // namespace

void TD3DDevice::Clear(uint32_t pixel) {
  if (Target_) Target_->Fill(pixel);
}

void TD3DDevice::DrawPrimitive(TPrimitive prim, const TD3DTLVertex* v, int count) {
  if (!Target_ || Target_->Empty() || !v || count < 2) return;
  switch (prim) {
    case TPrimitive::LineStrip:
      for (int i = 0; i + 1 < count; ++i) DrawLine(v[i], v[i + 1]);
      break;
    case TPrimitive::TriangleStrip:
      for (int i = 0; i + 2 < count; ++i) DrawTriangle(v[i], v[i + 1], v[i + 2]);
      break;
    case TPrimitive::TriangleFan:
      for (int i = 1; i + 1 < count; ++i) DrawTriangle(v[0], v[i], v[i + 1]);
      break;
  }
}

void TD3DDevice::PutPixel(int x, int y, uint32_t src) {
  if (!Target_ || x < 0 || y < 0 || x >= Target_->Width() || y >= Target_->Height()) return;
  uint32_t& dst =
      Target_->Pixels()[static_cast<size_t>(y) * static_cast<size_t>(Target_->Width()) + static_cast<size_t>(x)];
  const TBlendState bs = MakeBlend(Blend_, Src_, Dest_);
  switch (bs.Kind) {
    case TBlendKind::Replace: dst = BlendPixel<TBlendKind::Replace>(bs, src, dst); break;
    case TBlendKind::Add: dst = BlendPixel<TBlendKind::Add>(bs, src, dst); break;
    case TBlendKind::Darken: dst = BlendPixel<TBlendKind::Darken>(bs, src, dst); break;
    case TBlendKind::Generic: dst = BlendPixel<TBlendKind::Generic>(bs, src, dst); break;
  }
}

namespace {

// Edge i runs from vertex i to vertex i + 1. A pixel exactly on an edge
// belongs to the triangle only if that is a top edge or a left edge.
struct TEdge {
  int64_t Ax, Ay, Dx, Dy, Bias;
};

// A triangle snapped, clipped and ready for its rows.
struct TTriangle {
  TEdge E[3];
  int64_t Y0, Y1, BX0, BX1;  // rows and columns of the target it may touch
  TStage Stage;
  TPlane PA, PR, PG, PB, PU, PV;
  TBlendState Blend;
  bool Flat = false;
};

// false when the triangle covers no pixel centre of a w x h target.
bool PrepareTriangle(const TD3DTLVertex& a, const TD3DTLVertex& b, const TD3DTLVertex& c, const TStage& stage,
                     const TBlendState& blend, int W, int H, TTriangle& t) {
  if (!Finite(a) || !Finite(b) || !Finite(c)) return false;
  const TD3DTLVertex* vs[3] = {&a, &b, &c};
  int64_t X[3], Y[3];
  for (int i = 0; i < 3; ++i) {
    X[i] = std::llround(ClampCoord(vs[i]->sx) * kSub);
    Y[i] = std::llround(ClampCoord(vs[i]->sy) * kSub);
  }
  int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
  if (area == 0) return false;
  if (area < 0) {  // make the interior the positive side of every edge
    std::swap(vs[1], vs[2]);
    std::swap(X[1], X[2]);
    std::swap(Y[1], Y[2]);
    area = -area;
  }

  // Rows whose centres lie inside the vertical extent, clipped to the target.
  const int64_t minY = std::min({Y[0], Y[1], Y[2]}), maxY = std::max({Y[0], Y[1], Y[2]});
  const int64_t minX = std::min({X[0], X[1], X[2]}), maxX = std::max({X[0], X[1], X[2]});
  t.Y0 = std::max<int64_t>(0, CeilDiv(minY - kSub / 2, kSub));
  t.Y1 = std::min<int64_t>(H - 1, FloorDiv(maxY - kSub / 2, kSub));
  t.BX0 = std::max<int64_t>(0, CeilDiv(minX - kSub / 2, kSub));
  t.BX1 = std::min<int64_t>(W - 1, FloorDiv(maxX - kSub / 2, kSub));
  if (t.Y0 > t.Y1 || t.BX0 > t.BX1) return false;

  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    TEdge& e = t.E[i];
    e.Ax = X[i];
    e.Ay = Y[i];
    e.Dx = X[j] - X[i];
    e.Dy = Y[j] - Y[i];
    const bool topLeft = e.Dy < 0 || (e.Dy == 0 && e.Dx > 0);
    e.Bias = topLeft ? 0 : 1;
  }

  // Attribute planes over the snapped positions.
  t.Stage = stage;
  const double px[3] = {X[0] / double(kSub), X[1] / double(kSub), X[2] / double(kSub)};
  const double py[3] = {Y[0] / double(kSub), Y[1] / double(kSub), Y[2] / double(kSub)};
  const double det = static_cast<double>(area) / double(kSub * kSub);
  auto plane = [&](double v0, double v1, double v2) {
    TPlane p;
    p.Dx = ((v1 - v0) * (py[2] - py[0]) - (v2 - v0) * (py[1] - py[0])) / det;
    p.Dy = ((v2 - v0) * (px[1] - px[0]) - (v1 - v0) * (px[2] - px[0])) / det;
    p.A0 = v0 - p.Dx * px[0] - p.Dy * py[0];
    return p;
  };
  auto channel = [&](int shift) {
    return plane((vs[0]->color >> shift) & 0xFF, (vs[1]->color >> shift) & 0xFF, (vs[2]->color >> shift) & 0xFF);
  };
  t.PA = channel(24);
  t.PR = channel(16);
  t.PG = channel(8);
  t.PB = channel(0);
  if (stage.Tex) {
    // Shifting every coordinate by the same whole number of repeats changes
    // nothing on screen and keeps the numbers small.
    const double su = std::floor(vs[0]->tu), sv = std::floor(vs[0]->tv);
    double u[3], tv[3];
    for (int i = 0; i < 3; ++i) {
      u[i] = std::clamp(static_cast<double>(vs[i]->tu) - su, -kMaxTexSpread, kMaxTexSpread) * stage.W;
      tv[i] = std::clamp(static_cast<double>(vs[i]->tv) - sv, -kMaxTexSpread, kMaxTexSpread) * stage.H;
    }
    t.PU = plane(u[0], u[1], u[2]);
    t.PV = plane(tv[0], tv[1], tv[2]);
  }

  t.Blend = blend;
  // Colour that only changes from row to row (flat shading, the ground's
  // vertical shade) needs no per-pixel stepping.
  t.Flat = ToFixed(t.PA.Dx) == 0 && ToFixed(t.PR.Dx) == 0 && ToFixed(t.PG.Dx) == 0 && ToFixed(t.PB.Dx) == 0;
  return true;
}

// The reference row loop: every row solves its edges and its start values afresh.
void PlainRows(const TTriangle& t, uint32_t* pixels, int W) {
  const TSpanFn span = PickSpan(t.Stage, t.Flat, t.Blend.Kind);
  for (int64_t y = t.Y0; y <= t.Y1; ++y) {
    // Inside edge i where Dx (cy - Ay) - Dy (cx - Ax) >= Bias, with the pixel
    // centre (cx, cy) = (256 x + 128, 256 y + 128); solved for x per edge.
    const int64_t cy = y * kSub + kSub / 2;
    int64_t xl = t.BX0, xr = t.BX1;
    for (const TEdge& ed : t.E) {
      const int64_t C = ed.Dx * (cy - ed.Ay) - ed.Dy * (kSub / 2 - ed.Ax);
      if (ed.Dy == 0) {
        if (C < ed.Bias) xr = -1;
      } else if (ed.Dy > 0) {
        xr = std::min(xr, FloorDiv(C - ed.Bias, ed.Dy * kSub));
      } else {
        xl = std::max(xl, CeilDiv(ed.Bias - C, -ed.Dy * kSub));
      }
    }
    if (xl > xr) continue;
    const double fy = static_cast<double>(y) + 0.5, fx = static_cast<double>(xl) + 0.5;
    TSpan sp{};
    sp.A = ToFixed(t.PA.At(fx, fy)) + 0x8000;
    sp.R = ToFixed(t.PR.At(fx, fy)) + 0x8000;
    sp.G = ToFixed(t.PG.At(fx, fy)) + 0x8000;
    sp.B = ToFixed(t.PB.At(fx, fy)) + 0x8000;
    sp.DA = ToFixed(t.PA.Dx);
    sp.DR = ToFixed(t.PR.Dx);
    sp.DG = ToFixed(t.PG.Dx);
    sp.DB = ToFixed(t.PB.Dx);
    if (t.Stage.Tex) {
      sp.U = ToFixed(t.PU.At(fx, fy));
      sp.V = ToFixed(t.PV.At(fx, fy));
      sp.DU = ToFixed(t.PU.Dx);
      sp.DV = ToFixed(t.PV.Dx);
    }
    span(pixels + static_cast<size_t>(y) * static_cast<size_t>(W), xl, xr, sp, t.Stage, t.Blend);
  }
}

// ToFixed without the library call: the same clamp, and rounding half away
// from zero as llround does. A double minus its truncation is exact, and
// beyond 2^52 every double is a whole number already.
inline int64_t ToFixedInline(double v) {
  const double x = std::clamp(v, -1e12, 1e12) * 65536.0;
  int64_t i = static_cast<int64_t>(x);
  const double frac = x - static_cast<double>(i);
  if (frac >= 0.5)
    ++i;
  else if (frac <= -0.5)
    --i;
  return i;
}

// One edge's bound on the columns of a row, stepped from row to row: the
// floor of N / D (N = C - Bias, D = 256 |Dy|) is carried as quotient and
// remainder, so a row costs an addition instead of a division.
struct TEdgeWalk {
  int Side = 0;  // 0 horizontal, 1 bounds xr, -1 bounds xl
  int64_t C = 0, StepC = 0, Bias = 0;
  int64_t Q = 0, R = 0, D = 1, StepQ = 0, StepR = 0;
};

TEdgeWalk StartWalk(const TEdge& e, int64_t y0) {
  TEdgeWalk w;
  const int64_t cy = y0 * kSub + kSub / 2;
  const int64_t C = e.Dx * (cy - e.Ay) - e.Dy * (kSub / 2 - e.Ax);
  const int64_t step = e.Dx * kSub;  // change of C from one row to the next
  if (e.Dy == 0) {
    w.C = C;
    w.StepC = step;
    w.Bias = e.Bias;
    return w;
  }
  w.Side = e.Dy > 0 ? 1 : -1;
  w.D = (e.Dy > 0 ? e.Dy : -e.Dy) * kSub;
  w.Q = FloorDiv(C - e.Bias, w.D);
  w.R = (C - e.Bias) - w.Q * w.D;
  w.StepQ = FloorDiv(step, w.D);
  w.StepR = step - w.StepQ * w.D;
  return w;
}

// Applies the edge to this row's columns and steps it to the next row.
inline void WalkRow(TEdgeWalk& w, int64_t& xl, int64_t& xr) {
  if (w.Side == 0) {
    if (w.C < w.Bias) xr = -1;
    w.C += w.StepC;
    return;
  }
  if (w.Side > 0)
    xr = std::min(xr, w.Q);
  else
    xl = std::max(xl, -w.Q);  // ceil((Bias - C) / D)
  w.Q += w.StepQ;
  w.R += w.StepR;
  if (w.R >= w.D) {
    w.R -= w.D;
    ++w.Q;
  }
}

// The fast row loop: the same spans as PlainRows, found incrementally, and a
// wide loop for flat-coloured power-of-two textures under the game's blends.
void WideRows(const TTriangle& t, uint32_t* pixels, int W, TPixelPath path) {
  const TStage& st = t.Stage;
  const bool wide =
      st.Tex && st.Pow2 && t.Flat && t.Blend.Kind != TBlendKind::Generic && st.W <= 65536 && st.H <= 65536;
  const TSpanFn span = PickSpan(st, t.Flat, t.Blend.Kind);
  raster::TFlatTexSpan fs;
  if (wide) {
    fs.Tex = st.Tex;
    fs.WMask = static_cast<uint32_t>(st.W - 1);
    fs.HMask = static_cast<uint32_t>(st.H - 1);
    while ((1 << fs.WShift) < st.W) ++fs.WShift;
  }
  TSpan steps{};
  steps.DA = ToFixedInline(t.PA.Dx);
  steps.DR = ToFixedInline(t.PR.Dx);
  steps.DG = ToFixedInline(t.PG.Dx);
  steps.DB = ToFixedInline(t.PB.Dx);
  if (st.Tex) {
    steps.DU = ToFixedInline(t.PU.Dx);
    steps.DV = ToFixedInline(t.PV.Dx);
  }
  // A plane without slope (one colour for the whole triangle, as clouds and
  // smoke have) gives the same start value on every row: pixel centres are
  // positive, so its zero slopes add nothing whatever the row.
  const TPlane* colour[4] = {&t.PA, &t.PR, &t.PG, &t.PB};
  int64_t fixedStart[4];
  bool constant[4];
  for (int k = 0; k < 4; ++k) {
    constant[k] = colour[k]->Dx == 0.0 && colour[k]->Dy == 0.0;
    fixedStart[k] = ToFixedInline(colour[k]->At(0.5, 0.5)) + 0x8000;
  }
  TEdgeWalk walk[3] = {StartWalk(t.E[0], t.Y0), StartWalk(t.E[1], t.Y0), StartWalk(t.E[2], t.Y0)};
  for (int64_t y = t.Y0; y <= t.Y1; ++y) {
    int64_t xl = t.BX0, xr = t.BX1;
    for (TEdgeWalk& w : walk) WalkRow(w, xl, xr);
    if (xl > xr) continue;
    const double fy = static_cast<double>(y) + 0.5, fx = static_cast<double>(xl) + 0.5;
    TSpan sp = steps;
    auto start = [&](int k) { return constant[k] ? fixedStart[k] : ToFixedInline(colour[k]->At(fx, fy)) + 0x8000; };
    sp.A = start(0);
    sp.R = start(1);
    sp.G = start(2);
    sp.B = start(3);
    if (st.Tex) {
      sp.U = ToFixedInline(t.PU.At(fx, fy));
      sp.V = ToFixedInline(t.PV.At(fx, fy));
    }
    uint32_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(W);
    if (!wide) {
      span(row, xl, xr, sp, st, t.Blend);
      continue;
    }
    fs.Dst = row + xl;
    fs.Count = xr - xl + 1;
    fs.U = static_cast<uint32_t>(sp.U);
    fs.V = static_cast<uint32_t>(sp.V);
    fs.DU = static_cast<uint32_t>(sp.DU);
    fs.DV = static_cast<uint32_t>(sp.DV);
    fs.A = Channel(sp.A);
    fs.R = Channel(sp.R);
    fs.G = Channel(sp.G);
    fs.B = Channel(sp.B);
    if (path == TPixelPath::Avx2)
      raster::FlatTexSpanAvx2(t.Blend.Kind, fs);
    else
      raster::FlatTexSpanSse2(t.Blend.Kind, fs);
  }
}

}  // namespace

void TD3DDevice::DrawTriangle(const TD3DTLVertex& a, const TD3DTLVertex& b, const TD3DTLVertex& c) {
  const int W = Target_->Width(), H = Target_->Height();
  TTriangle t;
  if (!PrepareTriangle(a, b, c, MakeStage(Texture_, ColorOp_), MakeBlend(Blend_, Src_, Dest_), W, H, t)) return;
  if (Path_ == TPixelPath::Plain)
    PlainRows(t, Target_->Pixels(), W);
  else
    WideRows(t, Target_->Pixels(), W, Path_);
}

void TD3DDevice::DrawLine(const TD3DTLVertex& a, const TD3DTLVertex& b) {
  if (!Finite(a) || !Finite(b)) return;
  // A vertex lights the pixel that contains it; the end pixel is left out so
  // the segments of a strip meet without drawing their joints twice.
  const int64_t x0 = static_cast<int64_t>(std::floor(ClampCoord(a.sx)));
  const int64_t y0 = static_cast<int64_t>(std::floor(ClampCoord(a.sy)));
  const int64_t dx = static_cast<int64_t>(std::floor(ClampCoord(b.sx))) - x0;
  const int64_t dy = static_cast<int64_t>(std::floor(ClampCoord(b.sy))) - y0;
  const int64_t n = std::max(std::llabs(dx), std::llabs(dy));
  if (n == 0) return;
  const int W = Target_->Width(), H = Target_->Height();

  // Steps whose pixel can lie inside the target (one step of slack each side).
  int64_t i0 = 0, i1 = n - 1;
  auto limit = [&](int64_t start, int64_t d, int size) {
    if (d == 0) {
      if (start < 0 || start >= size) i1 = -1;
      return;
    }
    double t0 = static_cast<double>(-1 - start) * n / d, t1 = static_cast<double>(size - start) * n / d;
    if (t0 > t1) std::swap(t0, t1);
    i0 = std::max(i0, static_cast<int64_t>(std::floor(t0)) - 1);
    i1 = std::min(i1, static_cast<int64_t>(std::ceil(t1)) + 1);
  };
  limit(x0, dx, W);
  limit(y0, dy, H);
  if (i0 > i1) return;

  const TStage stage = MakeStage(Texture_, ColorOp_);
  const double su = std::floor(a.tu), sv = std::floor(a.tv);
  const double ua = (a.tu - su) * stage.W, va = (a.tv - sv) * stage.H;
  const double ub = std::clamp(static_cast<double>(b.tu) - su, -kMaxTexSpread, kMaxTexSpread) * stage.W;
  const double vb = std::clamp(static_cast<double>(b.tv) - sv, -kMaxTexSpread, kMaxTexSpread) * stage.H;
  for (int64_t i = i0; i <= i1; ++i) {
    // The minor axis rounds to the nearest pixel; the major one steps by one.
    const int64_t x = x0 + FloorDiv(2 * i * dx + n, 2 * n);
    const int64_t y = y0 + FloorDiv(2 * i * dy + n, 2 * n);
    if (x < 0 || y < 0 || x >= W || y >= H) continue;
    const double t = static_cast<double>(i) / static_cast<double>(n);
    auto lerp = [t](double p, double q) { return p + (q - p) * t; };
    auto ch = [&](int shift) { return Clamp255(lerp((a.color >> shift) & 0xFF, (b.color >> shift) & 0xFF)); };
    const uint32_t src = StageColour(stage, ch(24), ch(16), ch(8), ch(0), ToFixed(lerp(ua, ub)), ToFixed(lerp(va, vb)));
    PutPixel(static_cast<int>(x), static_cast<int>(y), src);
  }
}

}  // namespace orv
