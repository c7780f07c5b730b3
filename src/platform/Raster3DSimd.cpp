// The rasteriser's wide span loops: a power-of-two texture under one colour,
// four pixels at a time with SSE2, eight with AVX2 (its gather fetches the
// texels). They compute exactly what the plain loop does: texture x diffuse
// as (c t + 127) / 255 per channel, then the blend, and leave the last few
// pixels of a span to the plain per-pixel code.
#include "platform/Raster3DSpans.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

namespace orv::raster {

namespace {

// floor(x / 255) in every 16-bit lane, exact for x = 0..65535: x * 0x8081 / 2^23.
inline __m128i Div255(__m128i x) { return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(short(0x8081))), 7); }

// (a b + 127) / 255 per 16-bit lane, for a, b in 0..255.
inline __m128i MulDiv255(__m128i a, __m128i b) {
  return Div255(_mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(127)));
}

// Texture x diffuse and the blend for four texels onto the four pixels at d.
template <TBlendKind K>
inline void Finish4(__m128i px, uint32_t* d, __m128i col) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
  const __m128i lo = MulDiv255(_mm_unpacklo_epi8(px, zero), col);
  const __m128i hi = MulDiv255(_mm_unpackhi_epi8(px, zero), col);
  auto* dv = reinterpret_cast<__m128i*>(d);
  if constexpr (K == TBlendKind::Replace) {
    _mm_storeu_si128(dv, _mm_packus_epi16(lo, hi));
  } else if constexpr (K == TBlendKind::Add) {
    _mm_storeu_si128(dv, _mm_and_si128(_mm_adds_epu8(_mm_packus_epi16(lo, hi), _mm_loadu_si128(dv)), rgb));
  } else {
    const __m128i c255 = _mm_set1_epi16(255);
    const __m128i dst = _mm_loadu_si128(dv);
    const __m128i dl = MulDiv255(_mm_unpacklo_epi8(dst, zero), _mm_sub_epi16(c255, lo));
    const __m128i dh = MulDiv255(_mm_unpackhi_epi8(dst, zero), _mm_sub_epi16(c255, hi));
    _mm_storeu_si128(dv, _mm_and_si128(_mm_packus_epi16(dl, dh), rgb));
  }
}

template <TBlendKind K>
void SpanSse2(const TFlatTexSpan& s) {
  // Lanes of a pixel are b, g, r, a; alpha multiplies by 0.
  const __m128i col = _mm_setr_epi16(short(s.B), short(s.G), short(s.R), 0, short(s.B), short(s.G), short(s.R), 0);
  // Locals, so that the stores cannot be taken to change them.
  const uint32_t wmask = s.WMask, du = s.DU, dv = s.DV;
  uint32_t* const dst = s.Dst;
  const int64_t count = s.Count;
  uint32_t u = s.U, v = s.V;
  int64_t i = 0;
  if (dv == 0) {  // along one texture row, as clouds and the ground are drawn
    const uint32_t* row = s.Tex + (((v >> 16) & s.HMask) << s.WShift);
    for (; i + 4 <= count; i += 4) {
      const uint32_t t0 = row[(u >> 16) & wmask], t1 = row[((u + du) >> 16) & wmask];
      const uint32_t t2 = row[((u + 2 * du) >> 16) & wmask], t3 = row[((u + 3 * du) >> 16) & wmask];
      u += 4 * du;
      Finish4<K>(_mm_setr_epi32(int(t0), int(t1), int(t2), int(t3)), dst + i, col);
    }
  } else {
    const uint32_t* tex = s.Tex;
    const uint32_t hmask = s.HMask;
    const int ws = s.WShift;
    for (; i + 4 <= count; i += 4) {
      uint32_t t[4];
      for (uint32_t& texel : t) {
        texel = tex[(((v >> 16) & hmask) << ws) | ((u >> 16) & wmask)];
        u += du;
        v += dv;
      }
      Finish4<K>(_mm_setr_epi32(int(t[0]), int(t[1]), int(t[2]), int(t[3])), dst + i, col);
    }
  }
  FlatTexSpanTail<K>(s, i);
}

#define ORV_AVX2 __attribute__((target("avx2")))

ORV_AVX2 inline __m256i Div255x8(__m256i x) {
  return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(short(0x8081))), 7);
}

ORV_AVX2 inline __m256i MulDiv255x8(__m256i a, __m256i b) {
  return Div255x8(_mm256_add_epi16(_mm256_mullo_epi16(a, b), _mm256_set1_epi16(127)));
}

// Texture x diffuse and the blend for eight texels, onto the n (1..8)
// pixels at d.
template <TBlendKind K>
ORV_AVX2 inline void Finish8(__m256i px, uint32_t* d, int64_t n, __m256i col) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i rgb = _mm256_set1_epi32(0x00FFFFFF);
  // Unpacking and packing both work within 128-bit halves, so the pixel order survives.
  const __m256i lo = MulDiv255x8(_mm256_unpacklo_epi8(px, zero), col);
  const __m256i hi = MulDiv255x8(_mm256_unpackhi_epi8(px, zero), col);
  const __m256i mask = n >= 8
                           ? _mm256_set1_epi32(-1)
                           : _mm256_cmpgt_epi32(_mm256_set1_epi32(int(n)), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  auto* dv = reinterpret_cast<__m256i*>(d);
  __m256i out;
  if constexpr (K == TBlendKind::Replace) {
    out = _mm256_packus_epi16(lo, hi);
  } else {
    const __m256i dst = n >= 8 ? _mm256_loadu_si256(dv) : _mm256_maskload_epi32(reinterpret_cast<const int*>(d), mask);
    if constexpr (K == TBlendKind::Add) {
      out = _mm256_and_si256(_mm256_adds_epu8(_mm256_packus_epi16(lo, hi), dst), rgb);
    } else {
      const __m256i c255 = _mm256_set1_epi16(255);
      const __m256i dl = MulDiv255x8(_mm256_unpacklo_epi8(dst, zero), _mm256_sub_epi16(c255, lo));
      const __m256i dh = MulDiv255x8(_mm256_unpackhi_epi8(dst, zero), _mm256_sub_epi16(c255, hi));
      out = _mm256_and_si256(_mm256_packus_epi16(dl, dh), rgb);
    }
  }
  if (n >= 8)
    _mm256_storeu_si256(dv, out);
  else
    _mm256_maskstore_epi32(reinterpret_cast<int*>(d), mask, out);
}

// A span along one texture row (DV = 0) that steps at most one texel a pixel,
// as every magnified picture does: eight pixels then use eight neighbouring
// texels, loaded at once and shuffled into place, with no gather.
template <TBlendKind K>
ORV_AVX2 void RowSpanAvx2(const TFlatTexSpan& s, __m256i col) {
  const int32_t du = static_cast<int32_t>(s.DU);
  const uint32_t* row = s.Tex + (((s.V >> 16) & s.HMask) << s.WShift);
  // Pixel k of a group lies floor((frac + k du) / 65536) texels from the first
  // one; going backwards the eight texels end at the first one instead.
  const int back = du < 0 ? 7 : 0;
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i kdu = _mm256_add_epi32(_mm256_mullo_epi32(lane, _mm256_set1_epi32(du)), _mm256_set1_epi32(back << 16));
  // Locals, so that the stores cannot be taken to change them.
  const uint32_t wmask = s.WMask, du8 = 8 * s.DU;
  uint32_t* const dst = s.Dst;
  const int64_t count = s.Count;
  uint32_t u = s.U;
  for (int64_t i = 0; i < count; i += 8) {
    const uint32_t first = ((u >> 16) - static_cast<uint32_t>(back)) & wmask;
    __m256i texels;
    if (first + 7 <= wmask) {
      texels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + first));
    } else {  // the eight wrap round the row's end
      alignas(32) uint32_t t[8];
      for (uint32_t k = 0; k < 8; ++k) t[k] = row[(first + k) & wmask];
      texels = _mm256_load_si256(reinterpret_cast<const __m256i*>(t));
    }
    const __m256i pick = _mm256_srai_epi32(_mm256_add_epi32(_mm256_set1_epi32(int(u & 0xFFFF)), kdu), 16);
    Finish8<K>(_mm256_permutevar8x32_epi32(texels, pick), dst + i, count - i, col);
    u += du8;
  }
}

template <TBlendKind K>
ORV_AVX2 void SpanAvx2(const TFlatTexSpan& s) {
  const short b = short(s.B), g = short(s.G), r = short(s.R);
  // Lanes of a pixel are b, g, r, a; alpha multiplies by 0.
  const __m256i col = _mm256_setr_epi16(b, g, r, 0, b, g, r, 0, b, g, r, 0, b, g, r, 0);
  const int32_t du = static_cast<int32_t>(s.DU);
  if (s.DV == 0 && du >= -65536 && du <= 65536) {
    RowSpanAvx2<K>(s, col);
    return;
  }
  const __m256i wm = _mm256_set1_epi32(int(s.WMask)), hm = _mm256_set1_epi32(int(s.HMask));
  const __m128i ws = _mm_cvtsi32_si128(s.WShift);
  // Lane k holds the coordinates of pixel i + k; all arithmetic wraps in 32 bits.
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  __m256i u = _mm256_add_epi32(_mm256_set1_epi32(int(s.U)), _mm256_mullo_epi32(lane, _mm256_set1_epi32(int(s.DU))));
  __m256i v = _mm256_add_epi32(_mm256_set1_epi32(int(s.V)), _mm256_mullo_epi32(lane, _mm256_set1_epi32(int(s.DV))));
  const __m256i du8 = _mm256_set1_epi32(int(s.DU * 8u)), dv8 = _mm256_set1_epi32(int(s.DV * 8u));
  const int* tex = reinterpret_cast<const int*>(s.Tex);
  for (int64_t i = 0; i < s.Count; i += 8) {
    const __m256i tx = _mm256_and_si256(_mm256_srli_epi32(u, 16), wm);
    const __m256i ty = _mm256_and_si256(_mm256_srli_epi32(v, 16), hm);
    // Every lane's index lies inside the texture, the unused ones of the last group too.
    const __m256i px = _mm256_i32gather_epi32(tex, _mm256_or_si256(_mm256_sll_epi32(ty, ws), tx), 4);
    Finish8<K>(px, s.Dst + i, s.Count - i, col);
    u = _mm256_add_epi32(u, du8);
    v = _mm256_add_epi32(v, dv8);
  }
}

}  // namespace

void FlatTexSpanSse2(TBlendKind k, const TFlatTexSpan& s) {
  switch (k) {
    case TBlendKind::Replace: SpanSse2<TBlendKind::Replace>(s); break;
    case TBlendKind::Add: SpanSse2<TBlendKind::Add>(s); break;
    case TBlendKind::Darken: SpanSse2<TBlendKind::Darken>(s); break;
    case TBlendKind::Generic: break;  // not a wide loop: the caller keeps it plain
  }
}

void FlatTexSpanAvx2(TBlendKind k, const TFlatTexSpan& s) {
  switch (k) {
    case TBlendKind::Replace: SpanAvx2<TBlendKind::Replace>(s); break;
    case TBlendKind::Add: SpanAvx2<TBlendKind::Add>(s); break;
    case TBlendKind::Darken: SpanAvx2<TBlendKind::Darken>(s); break;
    case TBlendKind::Generic: break;
  }
}

}  // namespace orv::raster

#else  // no wide loops on this processor: PixelPath never chooses them

namespace orv::raster {
void FlatTexSpanSse2(TBlendKind, const TFlatTexSpan&) {}
void FlatTexSpanAvx2(TBlendKind, const TFlatTexSpan&) {}
}  // namespace orv::raster

#endif
