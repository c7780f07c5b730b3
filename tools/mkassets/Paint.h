// Drawing helpers of the asset generator: colours, deterministic noise, a
// supersampled vector canvas and text stamping. Everything here is a pure
// function of its inputs, so two runs of the generator give the same bytes.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Surface.h"

namespace orv::gen {

// A colour with channels 0..255 as floats, so that shading can overshoot
// before it is clamped.
struct TRGB {
  float R = 0, G = 0, B = 0;
};
constexpr TRGB Hex(uint32_t rrggbb) {
  return {float((rrggbb >> 16) & 0xFF), float((rrggbb >> 8) & 0xFF), float(rrggbb & 0xFF)};
}
TRGB Mix(TRGB a, TRGB b, float t);
TRGB Scale(TRGB c, float k);
TRGB Add(TRGB a, TRGB b);
// 0x00RRGGBB, clamped.
uint32_t Pixel(TRGB c);
// As Pixel, but never pure black: black is the transparent colour of the sheets.
uint32_t OpaquePixel(TRGB c);
TRGB FromPixel(uint32_t p);

// Deterministic noise in 0..1.
float Hash01(int x, int y, uint32_t seed);
float ValueNoise(float x, float y, uint32_t seed);
// Value noise that repeats every period cells in x (period > 0).
float ValueNoiseX(float x, float y, int period, uint32_t seed);
float Fbm(float x, float y, int octaves, uint32_t seed);
float FbmX(float x, float y, int period, int octaves, uint32_t seed);
float Smooth(float e0, float e1, float x);
float Clamp01(float x);

struct TPt {
  float X = 0, Y = 0;
};

// A canvas of W x H pixels, each made of S x S samples. Shapes cover samples
// whose centres fall inside them; Resolve averages the samples of a pixel.
class TPaint {
 public:
  using Shader = std::function<TRGB(float x, float y)>;
  TPaint(int w, int h, int ss = 4);
  int W, H, S;

  void Poly(const std::vector<TPt>& pts, TRGB c) { Poly(pts, Flat(c)); }
  void Poly(const std::vector<TPt>& pts, const Shader& sh);
  void Rect(float x0, float y0, float x1, float y1, TRGB c) { Rect(x0, y0, x1, y1, Flat(c)); }
  void Rect(float x0, float y0, float x1, float y1, const Shader& sh);
  void Ellipse(float cx, float cy, float rx, float ry, TRGB c) { Ellipse(cx, cy, rx, ry, Flat(c)); }
  void Ellipse(float cx, float cy, float rx, float ry, const Shader& sh);
  // A thick segment with round ends.
  void Line(float x0, float y0, float x1, float y1, float width, TRGB c);
  // Every sample inside the polygon becomes uncovered again.
  void ErasePoly(const std::vector<TPt>& pts);
  // Recolours already covered samples (inside the polygon only when pts is not empty).
  void Tint(const std::vector<TPt>& pts, const std::function<TRGB(float x, float y, TRGB old)>& f);
  void TintAll(const std::function<TRGB(float x, float y, TRGB old)>& f) { Tint({}, f); }

  // Pixels covered to at least threshold get the mean colour of their
  // covered samples; the rest stay transparent (black).
  void ResolveInto(TDDDDSurface& dst, int dx, int dy, float threshold = 0.5f) const;
  TDDDDSurface Resolve(float threshold = 0.5f) const;
  // Fraction of covered samples of pixel (x, y).
  float Coverage(int x, int y) const;

  // Direct access to one sample (sx, sy in sample units).
  void Put(int sx, int sy, TRGB c) {
    if (sx < 0 || sy < 0 || sx >= W * S || sy >= H * S) return;
    size_t i = size_t(sy) * size_t(W * S) + size_t(sx);
    C_[i] = c;
    Cov_[i] = 1;
  }
  bool Covered(int sx, int sy) const {
    if (sx < 0 || sy < 0 || sx >= W * S || sy >= H * S) return false;
    return Cov_[size_t(sy) * size_t(W * S) + size_t(sx)] != 0;
  }
  TRGB At(int sx, int sy) const { return C_[size_t(sy) * size_t(W * S) + size_t(sx)]; }

  static Shader Flat(TRGB c) {
    return [c](float, float) { return c; };
  }

 private:
  template <class F>
  void Scan(const std::vector<TPt>& pts, F&& f);
  std::vector<TRGB> C_;
  std::vector<uint8_t> Cov_;
};

// Straight-forward shape helpers.
std::vector<TPt> RectPts(float x0, float y0, float x1, float y1);
std::vector<TPt> Translate(std::vector<TPt> p, float dx, float dy);
std::vector<TPt> MirrorX(std::vector<TPt> p, float axis);

// Text: a white-on-black coverage mask of the text, padded on every side.
TDDDDSurface TextMask(const std::string& utf8, const TFont& font, int pad = 2);
int TextWidth(const std::string& utf8, const TFont& font);
// Draws mask onto dst at (x, y), colouring each pixel by shade (mask coordinates).
void StampMask(TDDDDSurface& dst, const TDDDDSurface& mask, int x, int y,
               const std::function<TRGB(int mx, int my)>& shade);
// Mask grown by r pixels (an outline of width r around the text).
TDDDDSurface DilateMask(const TDDDDSurface& mask, int r);
// Text with an outline: the dilated mask in outline, then the text shaded by fill.
void OutlinedText(TDDDDSurface& dst, int x, int y, const std::string& utf8, const TFont& font, TRGB outline,
                  int outlineWidth, const std::function<TRGB(int mx, int my)>& fill);
void OutlinedText(TDDDDSurface& dst, int x, int y, const std::string& utf8, const TFont& font, TRGB outline,
                  int outlineWidth, TRGB fill);
// Text of at most maxWidth pixels: the size shrinks from font.Size until it fits.
TFont FitFont(const std::string& utf8, TFont font, int maxWidth);
// Texts of pictures that are wider than their room: every generator checks
// the words it draws; the generator fails with all of them at the end.
void CheckFit(const std::string& text, const TFont& font, int room, const std::string& where);
void NoteFitFailure(const std::string& text, int room, const std::string& why);
std::vector<std::string> TakeFitFailures();
// Plain text with a clear brush.
void PlainText(TDDDDSurface& dst, int x, int y, const std::string& utf8, const TFont& font);

// Copies src into dst at (x, y), skipping black pixels when keyed.
void Paste(TDDDDSurface& dst, const TDDDDSurface& src, int x, int y, bool keyed = false);
TDDDDSurface MirrorSurface(const TDDDDSurface& s);
// Box filter by an integer factor.
TDDDDSurface Downsample(const TDDDDSurface& s, int factor);
// Darkens opaque pixels that touch transparent ones (a soft rim for sprites).
void DarkenRim(TDDDDSurface& s, const TRect& r, float k);

// Runs f(0) .. f(n - 1) on the machine's cores. Each call must write only its
// own results, so the output does not depend on the order of the calls.
void ParallelFor(int n, const std::function<void(int)>& f);

TFont MakeFont(const char* face, int size, TRGB color = Hex(0xFFFFFF), bool bold = false, bool italic = false);

constexpr const char* kGothic = "ＭＳ ゴシック";
constexpr const char* kPGothic = "ＭＳ Ｐゴシック";
constexpr const char* kMincho = "ＭＳ 明朝";
constexpr const char* kBrush = "HG正楷書体";
constexpr const char* kBrushRunning = "HG行書体";
constexpr const char* kLatinSerif = "DejaVu Serif";
constexpr const char* kLatinSans = "DejaVu Sans";

}  // namespace orv::gen
