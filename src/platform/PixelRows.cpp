// Copy and stretch loops, plain and wide (SSE2, AVX2).
#include "platform/PixelRows.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Copies, stretches and blends rows of 32-bit pixels, choosing a plain or a wide loop by the path
// it is given. The surface functions clip first and work out source positions, then pass bare
// pointers, strides and sizes to the rectangle functions, which check no bounds themselves. A
// stretch is described by two tables, one source pointer per row and one source index per column,
// where null and negative entries leave the target alone. The path must be one the processor runs,
// since it is not checked again here.
#define ORV_X86 1
#include <immintrin.h>
// Turns on AVX2 for single functions, so the rest of the file still runs on processors without it.
#define ORV_AVX2 __attribute__((target("avx2")))
#endif

namespace orv {

namespace {

// Colour keys are compared on these 24 bits only; the top byte is ignored in the test but copied
// along with the pixel.
constexpr uint32_t kRgb = 0x00FFFFFFu;

// The most columns and rows a stretch covers on the target through the row
// loops; a larger target goes through the surface's own loop.
constexpr int64_t kMaxStretch = 2048;

// The plain loops, which the wide ones finish their rows with.
inline void KeyedRowPlain(uint32_t* d, const uint32_t* s, int64_t from, int64_t n, uint32_t key) {
  for (int64_t i = from; i < n; ++i)
    if ((s[i] & kRgb) != key) d[i] = s[i];
}

// cols[i] is the index in s for target pixel i, and a negative one skips the pixel. The from
// argument lets a wide loop hand over the pixels it has left.
inline void StretchRowPlain(uint32_t* d, const uint32_t* s, const int32_t* cols, int64_t from, int64_t n, bool keyed,
                            uint32_t key) {
  for (int64_t i = from; i < n; ++i) {
    const int32_t c = cols[i];
    if (c < 0) continue;
    const uint32_t p = s[c];
    if (!keyed || (p & kRgb) != key) d[i] = p;
  }
}

// One text pixel: the plain formula (signed, truncating division).
inline uint32_t CoverPixel(uint32_t dst, uint32_t src, unsigned a) {
  if (a >= 255) return src;
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    int d = static_cast<int>((dst >> shift) & 0xFF), s = static_cast<int>((src >> shift) & 0xFF);
    // The 127 takes the sign of the difference, so truncation rounds to the nearest value both
    // ways. With a = 128, going from 100 to 200 adds 12927 / 255 = 50, and from 200 to 100
    // subtracts 50: both give 150.
    int v = d + ((s - d) * static_cast<int>(a) + (s > d ? 127 : -127)) / 255;
    out |= static_cast<uint32_t>(v) << shift;
  }
  return out;
}

inline void CoverRowPlain(uint32_t* row, const uint8_t* cov, int64_t from, int64_t n, uint32_t fg) {
  // Zero coverage has to be skipped, not blended: CoverPixel would keep the colour but clear the
  // target's top byte.
  for (int64_t i = from; i < n; ++i)
    if (cov[i]) row[i] = CoverPixel(row[i], fg, cov[i]);
}

#ifdef ORV_X86

// floor(x / 255) in every 16-bit lane, exact for x = 0..65535.
inline __m128i Div255(__m128i x) { return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(short(0x8081))), 7); }

// Four text pixels. The truncated signed quotient of the plain formula is
// d + floor(((s - d) a + 127) / 255) when s > d and d - floor(((d - s) a + 127) / 255)
// otherwise: both steps are taken, one of them is 0.
inline __m128i Cover4(__m128i d, __m128i s, uint32_t cov4) {
  const __m128i zero = _mm_setzero_si128();
  __m128i c = _mm_cvtsi32_si128(static_cast<int>(cov4));
  c = _mm_unpacklo_epi8(c, c);
  c = _mm_unpacklo_epi16(c, c);  // each pixel's coverage in all four of its bytes
  // Widened to 16 bits for the multiplication: alo serves pixels 0 and 1, ahi pixels 2 and 3.
  const __m128i alo = _mm_unpacklo_epi8(c, zero), ahi = _mm_unpackhi_epi8(c, zero);
  const __m128i half = _mm_set1_epi16(127);
  // Saturating subtraction leaves the positive difference in one of the two and 0 in the other, so
  // no signed arithmetic is needed.
  const __m128i up = _mm_subs_epu8(s, d), dn = _mm_subs_epu8(d, s);
  auto step = [&](__m128i diff) {
    // The largest sum is 255 * 255 + 127 = 65152, which still fits an unsigned 16-bit lane and the
    // range of Div255. A difference of 0 gives 127 / 255 = 0, so the idle direction adds nothing.
    const __m128i lo = Div255(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(diff, zero), alo), half));
    const __m128i hi = Div255(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(diff, zero), ahi), half));
    return _mm_packus_epi16(lo, hi);
  };
  // Each result lies between d and s, so the byte additions cannot wrap. The mask clears the top
  // byte, as CoverPixel does.
  const __m128i v = _mm_and_si128(_mm_sub_epi8(_mm_add_epi8(d, step(up)), step(dn)), _mm_set1_epi32(0x00FFFFFF));
  // Pixels without coverage take d back whole, including the top byte the mask has just cleared.
  const __m128i untouched = _mm_cmpeq_epi32(c, zero);
  return _mm_or_si128(_mm_and_si128(untouched, d), _mm_andnot_si128(untouched, v));
}

void CoverRowSse2(uint32_t* row, const uint8_t* cov, int64_t n, uint32_t fg) {
  const __m128i s = _mm_set1_epi32(static_cast<int>(fg));
  int64_t i = 0;
  for (; i + 4 <= n; i += 4) {
    uint32_t c4;
    // Copied through memcpy because cov + i need not be aligned for a 32-bit read.
    std::memcpy(&c4, cov + i, 4);
    if (c4 == 0) continue;  // the gaps between strokes
    auto* p = reinterpret_cast<__m128i*>(row + i);
    _mm_storeu_si128(p, Cover4(_mm_loadu_si128(p), s, c4));
  }
  // With n = 10 the wide loop ends at i = 8, and pixels 8 and 9 are blended here.
  CoverRowPlain(row, cov, i, n, fg);
}

inline void KeyedRowSse2(uint32_t* d, const uint32_t* s, int64_t n, uint32_t key) {
  const __m128i rgb = _mm_set1_epi32(int(kRgb)), k = _mm_set1_epi32(int(key));
  int64_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i keep = _mm_cmpeq_epi32(_mm_and_si128(sv, rgb), k);  // all ones: leave the target pixel
    auto* dp = reinterpret_cast<__m128i*>(d + i);
    // SSE2 has no blend instruction, so the choice is made with and, andnot and or. Kept target
    // pixels are read and written back unchanged.
    _mm_storeu_si128(dp, _mm_or_si128(_mm_and_si128(keep, _mm_loadu_si128(dp)), _mm_andnot_si128(keep, sv)));
  }
  KeyedRowPlain(d, s, i, n, key);
}

ORV_AVX2 inline __m256i FirstLanes(int64_t n) {  // lanes below n all ones
  // With n = 3 the comparison holds for lanes 0, 1 and 2 and fails for the other five.
  return _mm256_cmpgt_epi32(_mm256_set1_epi32(int(n)), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

ORV_AVX2 inline void KeyedRowAvx2(uint32_t* d, const uint32_t* s, int64_t n, uint32_t key) {
  const __m256i rgb = _mm256_set1_epi32(int(kRgb)), k = _mm256_set1_epi32(int(key));
  int64_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const __m256i keep = _mm256_cmpeq_epi32(_mm256_and_si256(sv, rgb), k);
    auto* dp = reinterpret_cast<__m256i*>(d + i);
    // Takes the target's pixel where keep is set and the source's elsewhere.
    _mm256_storeu_si256(dp, _mm256_blendv_epi8(sv, _mm256_loadu_si256(dp), keep));
  }
  if (i < n) {  // the last few: masked, so nothing past either row is touched
    const __m256i lanes = FirstLanes(n - i);
    const __m256i sv = _mm256_maskload_epi32(reinterpret_cast<const int*>(s + i), lanes);
    // A lane is stored only if it lies within the row and its pixel is not the key colour.
    const __m256i put = _mm256_andnot_si256(_mm256_cmpeq_epi32(_mm256_and_si256(sv, rgb), k), lanes);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(d + i), put, sv);
  }
}

inline void StretchRowSse2(uint32_t* d, const uint32_t* s, const int32_t* cols, int64_t n, bool keyed, uint32_t key) {
  const __m128i rgb = _mm_set1_epi32(int(kRgb)), k = _mm_set1_epi32(int(key));
  int64_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cols + i));
    const int32_t c0 = cols[i], c1 = cols[i + 1], c2 = cols[i + 2], c3 = cols[i + 3];
    // SSE2 cannot gather, so the four pixels are fetched one by one. A negative column must not
    // index s; the 0 put in its place is never stored, because keep covers that lane.
    const __m128i sv = _mm_setr_epi32(int(c0 >= 0 ? s[c0] : 0), int(c1 >= 0 ? s[c1] : 0), int(c2 >= 0 ? s[c2] : 0),
                                      int(c3 >= 0 ? s[c3] : 0));
    __m128i keep = _mm_cmpgt_epi32(_mm_setzero_si128(), c);  // no source column
    if (keyed) keep = _mm_or_si128(keep, _mm_cmpeq_epi32(_mm_and_si128(sv, rgb), k));
    auto* dp = reinterpret_cast<__m128i*>(d + i);
    _mm_storeu_si128(dp, _mm_or_si128(_mm_and_si128(keep, _mm_loadu_si128(dp)), _mm_andnot_si128(keep, sv)));
  }
  StretchRowPlain(d, s, cols, i, n, keyed, key);
}

ORV_AVX2 inline void StretchRowAvx2(uint32_t* d, const uint32_t* s, const int32_t* cols, int64_t n, bool keyed,
                                    uint32_t key) {
  const __m256i rgb = _mm256_set1_epi32(int(kRgb)), k = _mm256_set1_epi32(int(key));
  const __m256i zero = _mm256_setzero_si256();
  const int* src = reinterpret_cast<const int*>(s);
  // The last, partial block is handled in the same loop by masks: n = 20 runs two full blocks and
  // then four lanes at i = 16.
  for (int64_t i = 0; i < n; i += 8) {
    const __m256i lanes = i + 8 <= n ? _mm256_set1_epi32(-1) : FirstLanes(n - i);
    // Lanes past the row load as 0, which would pass for source column 0; that is why the next
    // mask is limited to lanes as well.
    const __m256i c = _mm256_maskload_epi32(cols + i, lanes);
    // Lanes with a source column, within the row.
    const __m256i have = _mm256_andnot_si256(_mm256_cmpgt_epi32(zero, c), lanes);
    // Only lanes set in have read memory, so negative columns are never followed. The scale of 4
    // turns pixel indices into byte offsets.
    const __m256i sv = _mm256_mask_i32gather_epi32(zero, src, c, have, 4);
    __m256i put = have;
    if (keyed) put = _mm256_andnot_si256(_mm256_cmpeq_epi32(_mm256_and_si256(sv, rgb), k), put);
    if (i + 8 <= n) {
      auto* dp = reinterpret_cast<__m256i*>(d + i);
      _mm256_storeu_si256(dp, _mm256_blendv_epi8(_mm256_loadu_si256(dp), sv, put));
    } else {
      _mm256_maskstore_epi32(reinterpret_cast<int*>(d + i), put, sv);
    }
  }
}

// Whole rectangles, so that a narrow one (a sky chip is 16 pixels wide)
// pays for one call, not one per row.
void KeyedRectSse2(uint32_t* d, ptrdiff_t ds, const uint32_t* s, ptrdiff_t ss, int w, int h, uint32_t key) {
  // Strides count pixels, not bytes, since they are added to uint32_t pointers.
  for (int y = 0; y < h; ++y) KeyedRowSse2(d + y * ds, s + y * ss, w, key);
}

ORV_AVX2 void KeyedRectAvx2(uint32_t* d, ptrdiff_t ds, const uint32_t* s, ptrdiff_t ss, int w, int h, uint32_t key) {
  for (int y = 0; y < h; ++y) KeyedRowAvx2(d + y * ds, s + y * ss, w, key);
}

void StretchRectSse2(uint32_t* d, ptrdiff_t ds, int w, int h, const uint32_t* const* rows, const int32_t* cols,
                     bool keyed, uint32_t key) {
  for (int y = 0; y < h; ++y)
    if (rows[y]) StretchRowSse2(d + y * ds, rows[y], cols, w, keyed, key);
}

ORV_AVX2 void StretchRectAvx2(uint32_t* d, ptrdiff_t ds, int w, int h, const uint32_t* const* rows, const int32_t* cols,
                              bool keyed, uint32_t key) {
  for (int y = 0; y < h; ++y)
    if (rows[y]) StretchRowAvx2(d + y * ds, rows[y], cols, w, keyed, key);
}

#endif

}  // namespace

// Both rectangles must already lie inside their buffers, and source and target must not overlap:
// unkeyed rows go through memcpy.
void CopyRect(uint32_t* dst, ptrdiff_t dstStride, const uint32_t* src, ptrdiff_t srcStride, int w, int h, bool keyed,
              uint32_t key, TPixelPath path) {
  if (w <= 0 || h <= 0) return;
  // The row loops mask only the source pixel, so a key with anything in its top byte would never
  // match.
  key &= kRgb;
  if (!keyed) {
    for (int y = 0; y < h; ++y)
      std::memcpy(dst + y * dstStride, src + y * srcStride, static_cast<size_t>(w) * sizeof(uint32_t));
    return;
  }
  switch (path) {
#ifdef ORV_X86
    case TPixelPath::Avx2: KeyedRectAvx2(dst, dstStride, src, srcStride, w, h, key); return;
    case TPixelPath::Sse2: KeyedRectSse2(dst, dstStride, src, srcStride, w, h, key); return;
#endif
    default: break;
  }
  for (int y = 0; y < h; ++y) KeyedRowPlain(dst + y * dstStride, src + y * srcStride, 0, w, key);
}

void CoverRow(uint32_t* row, const uint8_t* coverage, int n, uint32_t fg, TPixelPath path) {
  // Fully covered pixels take fg as it is in the plain loop; clearing its top byte here makes them
  // equal to the wide loop's masked result.
  fg &= kRgb;
#ifdef ORV_X86
  if (path != TPixelPath::Plain) {  // four pixels suit a glyph's width better than eight
    CoverRowSse2(row, coverage, n, fg);
    return;
  }
#else
  (void)path;
#endif
  CoverRowPlain(row, coverage, 0, n, fg);
}

// srcRows needs h entries and cols needs w. Non-negative columns must lie inside every non-null
// row, as they are used without a check.
void StretchRect(uint32_t* dst, ptrdiff_t dstStride, int w, int h, const uint32_t* const* srcRows, const int32_t* cols,
                 bool keyed, uint32_t key, TPixelPath path) {
  if (w <= 0 || h <= 0) return;
  key &= kRgb;
  switch (path) {
#ifdef ORV_X86
    case TPixelPath::Avx2: StretchRectAvx2(dst, dstStride, w, h, srcRows, cols, keyed, key); return;
    case TPixelPath::Sse2: StretchRectSse2(dst, dstStride, w, h, srcRows, cols, keyed, key); return;
#endif
    default: break;
  }
  for (int y = 0; y < h; ++y)
    if (srcRows[y]) StretchRowPlain(dst + y * dstStride, srcRows[y], cols, 0, w, keyed, key);
}

// As TDDDDSurface::Blit of src's srcRect to (x, y), with its clipping, through the row loops.
void BlitSurface(TDDDDSurface& dst, int x, int y, const TDDDDSurface& src, const TRect& srcRect, bool keyed,
                 TPixelPath path) {
  if (dst.Empty() || src.Empty()) return;
  if (&src == &dst) {  // overlapping: the surface's own blit copies first
    dst.Blit(x, y, src, srcRect, keyed);
    return;
  }
  const TBlitClip c = ClipBlit(x, y, srcRect, src.Width(), src.Height(), dst.Width(), dst.Height());
  if (c.W <= 0 || c.H <= 0) return;
  // The surface width serves as the stride. The key counts only when the caller asks for it and
  // the source has one.
  CopyRect(dst.Pixels() + c.DstY * dst.Width() + c.DstX, dst.Width(), src.Pixels() + c.SrcY * src.Width() + c.SrcX,
           src.Width(), static_cast<int>(c.W), static_cast<int>(c.H), keyed && src.HasColorKey, src.ColorKey & kRgb,
           path);
}

// TDDDDSurface::StretchBlit of src's srcRect onto dstRect: destination pixel
// i samples source index floor((i + 1/2) s / d), per column and per row.
void StretchSurface(TDDDDSurface& dst, const TRect& dstRect, const TDDDDSurface& src, const TRect& srcRect, bool keyed,
                    TPixelPath path) {
  if (dst.Empty() || src.Empty()) return;
  // Widened before subtracting, so that far-apart coordinates cannot overflow an int.
  const int64_t dw = int64_t{dstRect.Right} - dstRect.Left, dh = int64_t{dstRect.Bottom} - dstRect.Top;
  const int64_t sw = int64_t{srcRect.Right} - srcRect.Left, sh = int64_t{srcRect.Bottom} - srcRect.Top;
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  const int64_t x0 = std::max<int64_t>(dstRect.Left, 0), x1 = std::min<int64_t>(dstRect.Right, dst.Width());
  const int64_t y0 = std::max<int64_t>(dstRect.Top, 0), y1 = std::min<int64_t>(dstRect.Bottom, dst.Height());
  if (x0 >= x1 || y0 >= y1) return;
  // The limit applies to the visible part, as the tables below have kMaxStretch entries each. A
  // surface stretched onto itself also takes the surface's own loop.
  if (&src == &dst || x1 - x0 > kMaxStretch || y1 - y0 > kMaxStretch) {
    dst.StretchBlit(dstRect, src, srcRect, keyed);
    return;
  }
  std::array<int32_t, kMaxStretch> cols;
  // Counted from the unclipped left edge, so cutting off columns does not shift which source
  // pixels the others sample.
  const int64_t i0 = x0 - dstRect.Left;
  const int64_t den = 2 * dw;
  // The sampling formula is (2i + 1) sw / (2 dw), stepped as a whole part and a remainder to avoid
  // a division per column. For sw = 3 and dw = 5, den is 10, the step is 0 remainder 6 and the
  // start is 0 remainder 3, giving columns 0, 0, 1, 2, 2.
  const int64_t stepWhole = (2 * sw) / den, stepRem = (2 * sw) % den;
  const int64_t startNum = (2 * i0 + 1) * sw;
  int64_t sx = startNum / den, rem = startNum % den;
  for (int64_t x = x0; x < x1; ++x) {
    const int64_t px = srcRect.Left + sx;
    // srcRect may reach outside the source; such columns are marked -1 and leave the target as it
    // is.
    cols[static_cast<size_t>(x - x0)] = px >= 0 && px < src.Width() ? static_cast<int32_t>(px) : -1;
    sx += stepWhole;
    rem += stepRem;
    // Both remainders are below den, so their sum is below 2 den and one carry is enough.
    if (rem >= den) {
      rem -= den;
      ++sx;
    }
  }
  std::array<const uint32_t*, kMaxStretch> rows;
  for (int64_t y = y0; y < y1; ++y) {
    // Rows use the same formula with a direct division. The numerator is never negative, so
    // truncation equals floor; only srcRect.Top can make sy negative.
    const int64_t sy = srcRect.Top + ((2 * (y - dstRect.Top) + 1) * sh) / (2 * dh);
    rows[static_cast<size_t>(y - y0)] = sy < 0 || sy >= src.Height() ? nullptr : src.Pixels() + sy * src.Width();
  }
  StretchRect(dst.Pixels() + y0 * dst.Width() + x0, dst.Width(), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0),
              rows.data(), cols.data(), keyed && src.HasColorKey, src.ColorKey & kRgb, path);
}

}  // namespace orv
