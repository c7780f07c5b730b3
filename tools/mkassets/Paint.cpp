/*
 * Draws shapes, noise and text into surfaces in which black means transparent. Shapes go into the
 * sample grid of TPaint, where Scan turns a polygon into sample indices for Poly, ErasePoly and
 * Tint, and ResolveInto later averages the samples into pixels. Outlined text takes another path:
 * TextMask renders it in white, DilateMask widens it, and StampMask blends a colour through it.
 * Texts too wide for their room are noted in one list behind a mutex, which stays filled until
 * TakeFitFailures empties it.
 */
#include "Paint.h"

#include <mutex>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include "platform/Language.h"

namespace orv::gen {

TRGB Mix(TRGB a, TRGB b, float t) { return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t}; }
TRGB Scale(TRGB c, float k) { return {c.R * k, c.G * k, c.B * k}; }
TRGB Add(TRGB a, TRGB b) { return {a.R + b.R, a.G + b.G, a.B + b.B}; }

namespace {
// Rounds before clamping, so overshoot from shading is cut here: 300 becomes 255 and -5 becomes 0.
uint32_t Chan(float v) { return uint32_t(std::clamp(std::lround(v), 0L, 255L)); }
}  // namespace

uint32_t Pixel(TRGB c) { return Chan(c.R) << 16 | Chan(c.G) << 8 | Chan(c.B); }
uint32_t OpaquePixel(TRGB c) {
  uint32_t p = Pixel(c);
  // Dark colours can round to 0 as well, for example 0.4 in each channel; they too are lifted to
  // 0x010101 so that keyed pasting does not drop them.
  return p == 0 ? 0x010101u : p;
}
TRGB FromPixel(uint32_t p) { return Hex(p & 0xFFFFFFu); }

float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }
float Smooth(float e0, float e1, float x) {
  // The edges must differ, or this divides by zero. With e0 above e1 the ramp falls instead of
  // rising. Smooth(0, 10, 2.5) has t = 0.25 and gives 0.0625 * 2.5 = 0.156.
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

float Hash01(int x, int y, uint32_t seed) {
  // Unsigned arithmetic wraps, so negative coordinates hash just as well as positive ones.
  uint32_t h = uint32_t(x) * 0x8DA6B343u ^ uint32_t(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  h *= 0x27D4EB2Du;
  h ^= h >> 16;
  // A float holds 24 bits exactly, so the result can reach 0 but stays below 1.
  return float(h & 0xFFFFFFu) / float(0x1000000);
}

namespace {
// Hashes the four corners of the cell around (x, y) and blends them with smoothstep weights, so
// the slope is zero at cell borders and no creases show. A period of 0 turns wrapping off.
float NoiseCells(float x, float y, int period, uint32_t seed) {
  int ix = int(std::floor(x)), iy = int(std::floor(y));
  float fx = x - float(ix), fy = y - float(iy);
  // The second modulo handles negative cells: with period 4, cell -1 gives -1 + 4 = 3, and cell 4
  // gives 0, so the last cell blends back into the first.
  auto wrap = [period](int v) { return period > 0 ? ((v % period) + period) % period : v; };
  float a = Hash01(wrap(ix), iy, seed), b = Hash01(wrap(ix + 1), iy, seed);
  float c = Hash01(wrap(ix), iy + 1, seed), d = Hash01(wrap(ix + 1), iy + 1, seed);
  float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}
}  // namespace

float ValueNoise(float x, float y, uint32_t seed) { return NoiseCells(x, y, 0, seed); }
float ValueNoiseX(float x, float y, int period, uint32_t seed) { return NoiseCells(x, y, period, seed); }

// Each octave has twice the frequency and half the weight of the one before, with its own seed.
// Dividing by the summed weights (0.875 for three octaves) keeps the result in the range of a
// single octave. At least one octave is needed, or the division is 0 / 0.
float Fbm(float x, float y, int octaves, uint32_t seed) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * ValueNoise(x, y, seed + uint32_t(o) * 101u);
    norm += amp;
    x *= 2;
    y *= 2;
    amp *= 0.5f;
  }
  return sum / norm;
}

float FbmX(float x, float y, int period, int octaves, uint32_t seed) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * ValueNoiseX(x, y, period, seed + uint32_t(o) * 101u);
    norm += amp;
    x *= 2;
    y *= 2;
    // The period must double along with x; otherwise the finer octaves would repeat at another
    // distance than the first and the seam would show.
    period *= 2;
    amp *= 0.5f;
  }
  return sum / norm;
}

// ---------------------------------------------------------------------------

TPaint::TPaint(int w, int h, int ss) : W(w), H(h), S(ss) {
  // Both arrays are row-major with W * S samples to a row and share one index. A colour counts
  // only where its Cov_ flag is set.
  C_.assign(size_t(W * S) * size_t(H * S), TRGB{});
  Cov_.assign(C_.size(), 0);
}

// Calls f(sampleIndex, x, y) for every sample centre inside the polygon
// (non-zero winding), row by row.
template <class F>
void TPaint::Scan(const std::vector<TPt>& pts, F&& f) {
  if (pts.size() < 3) return;
  const int sw = W * S, sh = H * S;
  float minY = pts[0].Y, maxY = pts[0].Y;
  for (const TPt& p : pts) {
    minY = std::min(minY, p.Y);
    maxY = std::max(maxY, p.Y);
  }
  // Row r has its centre at (r + 0.5) / S, which this inverts. Clipping to the canvas here and at
  // c0 and c1 keeps the indices given to f in range.
  int r0 = std::max(0, int(std::floor(minY * float(S) - 0.5f)));
  int r1 = std::min(sh - 1, int(std::ceil(maxY * float(S) - 0.5f)));
  std::vector<std::pair<float, int>> xs;
  for (int r = r0; r <= r1; ++r) {
    const float y = (float(r) + 0.5f) / float(S);
    xs.clear();
    for (size_t i = 0; i < pts.size(); ++i) {
      const TPt& a = pts[i];
      const TPt& b = pts[(i + 1) % pts.size()];
      // One end of the edge is included and the other is not, so a vertex shared by two edges is
      // not counted twice. Horizontal edges never match, which keeps the division below from being
      // by zero.
      if ((a.Y <= y && b.Y > y) || (b.Y <= y && a.Y > y)) {
        float t = (y - a.Y) / (b.Y - a.Y);
        xs.push_back({a.X + t * (b.X - a.X), b.Y > a.Y ? 1 : -1});
      }
    }
    std::sort(xs.begin(), xs.end(), [](auto& p, auto& q) { return p.first < q.first; });
    int wind = 0;
    for (size_t k = 0; k + 1 < xs.size(); ++k) {
      wind += xs[k].second;
      // A zero winding number means the span lies outside. Parts that overlap in the same
      // direction reach 2 and stay filled, while an inner loop running the other way returns to 0
      // and leaves a hole.
      if (wind == 0) continue;
      // Takes centres from the left crossing up to, but not including, the right one, so shapes
      // that share an edge do not both claim a sample. With S = 4 and crossings at 1.0 and 2.0,
      // this gives columns 4 to 7, centres 1.125 to 1.875.
      int c0 = std::max(0, int(std::ceil(xs[k].first * float(S) - 0.5f)));
      int c1 = std::min(sw - 1, int(std::ceil(xs[k + 1].first * float(S) - 0.5f)) - 1);
      for (int c = c0; c <= c1; ++c) f(size_t(r) * size_t(sw) + size_t(c), (float(c) + 0.5f) / float(S), y);
    }
  }
}

void TPaint::Poly(const std::vector<TPt>& pts, const Shader& sh) {
  Scan(pts, [&](size_t i, float x, float y) {
    C_[i] = sh(x, y);
    Cov_[i] = 1;
  });
}

void TPaint::ErasePoly(const std::vector<TPt>& pts) {
  // Only the flag is cleared; the old colour stays in C_ and can still be read through At.
  Scan(pts, [&](size_t i, float, float) { Cov_[i] = 0; });
}

void TPaint::Tint(const std::vector<TPt>& pts, const std::function<TRGB(float, float, TRGB)>& f) {
  // An empty list means the whole canvas, whereas one or two points reach Scan and tint nothing.
  if (pts.empty()) {
    const int sw = W * S;
    for (size_t i = 0; i < C_.size(); ++i)
      if (Cov_[i])
        C_[i] = f((float(i % size_t(sw)) + 0.5f) / float(S), (float(i / size_t(sw)) + 0.5f) / float(S), C_[i]);
    return;
  }
  Scan(pts, [&](size_t i, float x, float y) {
    if (Cov_[i]) C_[i] = f(x, y, C_[i]);
  });
}

void TPaint::Rect(float x0, float y0, float x1, float y1, const Shader& sh) { Poly(RectPts(x0, y0, x1, y1), sh); }

void TPaint::Ellipse(float cx, float cy, float rx, float ry, const Shader& sh) {
  // The radii are divisors below, so an empty ellipse has to leave here.
  if (rx <= 0 || ry <= 0) return;
  const int sw = W * S, shh = H * S;
  int r0 = std::max(0, int(std::floor((cy - ry) * float(S))));
  int r1 = std::min(shh - 1, int(std::ceil((cy + ry) * float(S))));
  int c0 = std::max(0, int(std::floor((cx - rx) * float(S))));
  int c1 = std::min(sw - 1, int(std::ceil((cx + rx) * float(S))));
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) {
      float x = (float(c) + 0.5f) / float(S), y = (float(r) + 0.5f) / float(S);
      float dx = (x - cx) / rx, dy = (y - cy) / ry;
      if (dx * dx + dy * dy > 1) continue;
      size_t i = size_t(r) * size_t(sw) + size_t(c);
      C_[i] = sh(x, y);
      Cov_[i] = 1;
    }
}

void TPaint::Line(float x0, float y0, float x1, float y1, float width, TRGB c) {
  float dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
  float h = width / 2;
  // A segment with almost no length has no usable normal; the two discs below then draw it as a
  // dot.
  if (len > 1e-4f) {
    float nx = -dy / len * h, ny = dx / len * h;
    Poly({{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}}, c);
  }
  Ellipse(x0, y0, h, h, c);
  Ellipse(x1, y1, h, h, c);
}

float TPaint::Coverage(int x, int y) const {
  if (x < 0 || y < 0 || x >= W || y >= H) return 0;
  int n = 0;
  for (int sy = 0; sy < S; ++sy)
    for (int sx = 0; sx < S; ++sx) n += Cov_[size_t(y * S + sy) * size_t(W * S) + size_t(x * S + sx)];
  return float(n) / float(S * S);
}

void TPaint::ResolveInto(TDDDDSurface& dst, int dx, int dy, float threshold) const {
  const int sw = W * S;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      TRGB sum;
      int n = 0;
      for (int sy = 0; sy < S; ++sy)
        for (int sx = 0; sx < S; ++sx) {
          size_t i = size_t(y * S + sy) * size_t(sw) + size_t(x * S + sx);
          if (!Cov_[i]) continue;
          sum = Add(sum, C_[i]);
          ++n;
        }
      // The test for n == 0 stands apart because a threshold of 0 would let an empty pixel through
      // to the division. With S = 4 and a threshold of 0.5, a pixel needs 8 of its 16 samples.
      // Skipped pixels keep what dst already holds.
      if (n == 0 || float(n) < threshold * float(S * S)) continue;
      // Dividing by the covered samples alone keeps edge pixels at full colour instead of fading
      // them towards black.
      dst.SetPixel(dx + x, dy + y, OpaquePixel(Scale(sum, 1.0f / float(n))));
    }
}

TDDDDSurface TPaint::Resolve(float threshold) const {
  TDDDDSurface s(W, H);
  ResolveInto(s, 0, 0, threshold);
  return s;
}

std::vector<TPt> RectPts(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }
std::vector<TPt> Translate(std::vector<TPt> p, float dx, float dy) {
  for (TPt& q : p) {
    q.X += dx;
    q.Y += dy;
  }
  return p;
}
std::vector<TPt> MirrorX(std::vector<TPt> p, float axis) {
  for (TPt& q : p) q.X = 2 * axis - q.X;
  // Mirroring turns the direction of the outline round; reversing the points restores it, so
  // winding still adds up as before.
  std::reverse(p.begin(), p.end());
  return p;
}

// ---------------------------------------------------------------------------

void ParallelFor(int n, const std::function<void(int)>& f) {
  // hardware_concurrency may return 0, hence the lower bound of one worker. With n at 0 that
  // worker finds nothing to do.
  const int workers = std::max(1, std::min<int>(n, int(std::thread::hardware_concurrency())));
  std::atomic<int> next{0};
  std::vector<std::thread> pool;
  for (int w = 0; w < workers; ++w)
    pool.emplace_back([&] {
      // The shared counter hands out each index once, and a worker that finishes early simply
      // takes the next. An exception that escapes f on a worker ends the program.
      for (int i = next++; i < n; i = next++) f(i);
    });
  // The threads use next and f by reference, so they must finish before this function returns.
  for (std::thread& t : pool) t.join();
}

TFont MakeFont(const char* face, int size, TRGB color, bool bold, bool italic) {
  TFont f;
  f.Name = face;
  f.Size = size;
  f.Bold = bold;
  f.Italic = italic;
  uint32_t p = Pixel(color);
  f.Color = PixelToColor(p);
  // Pictures with words are drawn once per language, in its faces.
  return LanguageFont(f);
}

int TextWidth(const std::string& utf8, const TFont& font) {
  // The surface only gives the canvas something to measure on; nothing is drawn.
  TDDDDSurface dummy(1, 1);
  TCanvas c(dummy);
  c.Font = font;
  return c.TextWidth(utf8);
}

TDDDDSurface TextMask(const std::string& utf8, const TFont& font, int pad) {
  TDDDDSurface probe(1, 1);
  TCanvas pc(probe);
  pc.Font = font;
  int w = std::max(1, pc.TextWidth(utf8)), h = std::max(1, pc.TextHeight(utf8));
  TDDDDSurface m(w + 2 * pad, h + 2 * pad);
  TCanvas c(m);
  c.Font = font;
  // Replaces the font's own colour, since the low byte of each mask pixel is later read as
  // coverage.
  c.Font.Color = 0xFFFFFF;
  c.BrushStyle = TBrushStyle::Clear;
  c.TextOut(pad, pad, utf8);
  return m;
}

void StampMask(TDDDDSurface& dst, const TDDDDSurface& mask, int x, int y, const std::function<TRGB(int, int)>& shade) {
  for (int my = 0; my < mask.Height(); ++my)
    for (int mx = 0; mx < mask.Width(); ++mx) {
      float a = float(mask.Pixel(mx, my) & 0xFF) / 255.0f;
      if (a <= 0) continue;
      int px = x + mx, py = y + my;
      if (px < 0 || py < 0 || px >= dst.Width() || py >= dst.Height()) continue;
      TRGB under = FromPixel(dst.Pixel(px, py));
      // The mask value is the blend weight: 51 gives 51 / 255 = 0.2 of the shade over 0.8 of what
      // is there. OpaquePixel keeps black lettering from turning transparent.
      dst.SetPixel(px, py, OpaquePixel(Mix(under, shade(mx, my), a)));
    }
}

TDDDDSurface DilateMask(const TDDDDSurface& mask, int r) {
  TDDDDSurface out(mask.Width(), mask.Height());
  for (int y = 0; y < mask.Height(); ++y)
    for (int x = 0; x < mask.Width(); ++x) {
      uint32_t best = 0;
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          // r * r + r is close to (r + 0.5) squared, which gives a rounder disc. For r = 2 the
          // limit is 6, so offset (2, 1) with 5 is in and (2, 2) with 8 is out.
          if (dx * dx + dy * dy > r * r + r) continue;
          best = std::max(best, mask.Pixel(x + dx, y + dy) & 0xFF);
        }
      out.SetPixel(x, y, best * 0x010101u);
    }
  return out;
}

void OutlinedText(TDDDDSurface& dst, int x, int y, const std::string& utf8, const TFont& font, TRGB outline,
                  int outlineWidth, const std::function<TRGB(int, int)>& fill) {
  // The padding leaves room for the outline to grow. Subtracting it when stamping puts the text
  // itself, not its outline, at (x, y).
  const int pad = outlineWidth + 1;
  TDDDDSurface m = TextMask(utf8, font, pad);
  if (outlineWidth > 0) {
    TDDDDSurface d = DilateMask(m, outlineWidth);
    // The outline goes first because the widened mask also covers the letters, which are then
    // stamped on top.
    StampMask(dst, d, x - pad, y - pad, [&](int, int) { return outline; });
  }
  // Shifts the coordinates so that fill sees (0, 0) at the text's origin rather than at the corner
  // of the padded mask.
  StampMask(dst, m, x - pad, y - pad, [&](int mx, int my) { return fill(mx - pad, my - pad); });
}

void OutlinedText(TDDDDSurface& dst, int x, int y, const std::string& utf8, const TFont& font, TRGB outline,
                  int outlineWidth, TRGB fill) {
  OutlinedText(dst, x, y, utf8, font, outline, outlineWidth, [fill](int, int) { return fill; });
}

TFont FitFont(const std::string& utf8, TFont font, int maxWidth) {
  // Kept for the four-fifths test after the loop: from 20, size 16 passes (80 < 80 is false) and
  // 15 is noted.
  const int asked = font.Size;
  while (font.Size > 5 && TextWidth(utf8, font) > maxWidth) --font.Size;
  // A translation may be set smaller, to no less than four fifths of the
  // size asked for: below that it is a text that does not fit.
  if (!JapaneseTexts() && font.Size * 5 < asked * 4) NoteFitFailure(utf8, maxWidth, "set smaller than 4/5 of its size");
  // The loop stops at size 5 even if the text is still too wide, and this check records that case.
  CheckFit(utf8, font, maxWidth, "its room");
  return font;
}

namespace {
// Guards gFitFailures, so that texts may be noted from several threads at once.
std::mutex gFitMutex;
std::vector<std::string> gFitFailures;
}  // namespace

void NoteFitFailure(const std::string& text, int room, const std::string& why) {
  if (JapaneseTexts()) return;
  std::lock_guard<std::mutex> lock(gFitMutex);
  gFitFailures.push_back("\"" + text + "\" (" + TextLanguage() + ") does not fit " + std::to_string(room) +
                         " pixels: " + why);
}

void CheckFit(const std::string& text, const TFont& font, int room, const std::string& where) {
  // The game's own pictures are as they are drawn; translations must fit.
  if (JapaneseTexts()) return;
  const int w = TextWidth(text, font);
  // A text exactly as wide as its room still fits.
  if (w > room) NoteFitFailure(text, room, std::to_string(w) + " pixels wide in " + where);
}

std::vector<std::string> TakeFitFailures() {
  std::lock_guard<std::mutex> lock(gFitMutex);
  std::vector<std::string> out;
  // Swapping under the lock empties the list as it is read, so each note is handed out once.
  out.swap(gFitFailures);
  return out;
}

void PlainText(TDDDDSurface& dst, int x, int y, const std::string& utf8, const TFont& font) {
  TCanvas c(dst);
  c.Font = font;
  c.BrushStyle = TBrushStyle::Clear;
  c.TextOut(x, y, utf8);
}

void Paste(TDDDDSurface& dst, const TDDDDSurface& src, int x, int y, bool keyed) {
  for (int sy = 0; sy < src.Height(); ++sy)
    for (int sx = 0; sx < src.Width(); ++sx) {
      uint32_t p = src.Pixel(sx, sy);
      // Only the colour bits decide; the top byte is ignored here but copied along with the pixel.
      if (keyed && (p & 0xFFFFFF) == 0) continue;
      dst.SetPixel(x + sx, y + sy, p);
    }
}

TDDDDSurface MirrorSurface(const TDDDDSurface& s) {
  TDDDDSurface m(s.Width(), s.Height());
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) m.SetPixel(s.Width() - 1 - x, y, s.Pixel(x, y));
  return m;
}

TDDDDSurface Downsample(const TDDDDSurface& s, int f) {
  // Integer division drops any remainder: a width of 10 with f = 4 gives 2 pixels, and the last
  // two columns are not read.
  TDDDDSurface d(s.Width() / f, s.Height() / f);
  for (int y = 0; y < d.Height(); ++y)
    for (int x = 0; x < d.Width(); ++x) {
      TRGB sum;
      for (int j = 0; j < f; ++j)
        for (int i = 0; i < f; ++i) sum = Add(sum, FromPixel(s.Pixel(x * f + i, y * f + j)));
      // Black source pixels count in the mean, unlike uncovered samples in ResolveInto. Pixel
      // rather than OpaquePixel lets an all-black block stay transparent.
      d.SetPixel(x, y, Pixel(Scale(sum, 1.0f / float(f * f))));
    }
  return d;
}

void DarkenRim(TDDDDSurface& s, const TRect& r, float k) {
  std::vector<uint32_t> out;
  std::vector<std::pair<int, int>> rim;
  auto clear = [&](int x, int y) {
    // Everything outside r counts as transparent, so opaque pixels along its border belong to the
    // rim, and neighbours beyond r are not read.
    if (x < r.Left || y < r.Top || x >= r.Right || y >= r.Bottom) return true;
    return (s.Pixel(x, y) & 0xFFFFFF) == 0;
  };
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x)
      if (!clear(x, y) && (clear(x - 1, y) || clear(x + 1, y) || clear(x, y - 1) || clear(x, y + 1)))
        rim.push_back({x, y});
  // OpaquePixel keeps the rim opaque even when k scales a colour down to 0.
  for (auto [x, y] : rim) s.SetPixel(x, y, OpaquePixel(Scale(FromPixel(s.Pixel(x, y)), k)));
}

}  // namespace orv::gen
