// The line-of-fire classification: plain, SSE2 (two doubles at a time) and
// AVX2 (four). Every path works out the same products in the same order, so
// their answers are bit for bit alike; none of them uses a fused
// multiply-add.
#include "battle/FireLine.h"

#include <cmath>

#include "battle/AngleFilter.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ORV_FIRELINE_X86 1
#include <immintrin.h>
#define ORV_AVX2 __attribute__((target("avx2")))
#endif

namespace orv::ai {

namespace {

constexpr double kBelowBy = 1 - kAngleMargin;     // cross < rhs x this: below for sure
constexpr double kNotBelowBy = 1 + kAngleMargin;  // cross > rhs x this: not below for sure

// The listed actors' offsets side by side, zero from count up to a multiple of 4.
struct TGathered {
  alignas(32) int32_t X[256];
  alignas(32) int32_t Y[256];
  alignas(32) int32_t V[256];
  int32_t Padded = 0;
};

inline void Gather(const uint8_t* list, int32_t count, const int32_t* relX, const int32_t* relY, const int32_t* speedY,
                   TGathered& g) {
  for (int32_t n = 0; n < count; ++n) {
    const int32_t i = list[n];
    g.X[n] = relX[i];
    g.Y[n] = relY[i];
    g.V[n] = speedY[i];
  }
  g.Padded = (count + 3) & ~3;
  for (int32_t n = count; n < g.Padded; ++n) g.X[n] = g.Y[n] = g.V[n] = 0;
}

// Four answers (bits 0..3 of in and unsure) into the verdict at n, a multiple of 4.
inline void Put(TFireLineVerdict& v, int32_t n, int32_t count, uint32_t in, uint32_t unsure) {
  const uint32_t valid = count - n >= 4 ? 0xFu : (1u << (count - n)) - 1;
  v.In[size_t(n >> 6)] |= uint64_t(in & valid) << (n & 63);
  v.Unsure[size_t(n >> 6)] |= uint64_t(unsure & valid) << (n & 63);
}

TFireLineVerdict ClassifyPlain(const TFireLine& s, const uint8_t* list, int32_t count, const int32_t* relX,
                               const int32_t* relY, const int32_t* speedY) {
  TFireLineVerdict v;
  for (int32_t n = 0; n < count; ++n) {
    const int32_t x = relX[list[n]], y = relY[list[n]], sy = speedY[list[n]];
    const bool close = x > -100 && x < 100 && y > -32 && y < 32;
    // Every product stays below 2^53 and the test in doubles is exact.
    const bool small = y >= -(1 << 20) && y < (1 << 20) && sy >= -(1 << 21) && sy < (1 << 21);
    const double n1 = double(y) + 8.0, d1 = double(x), n2 = s.Climb - 8.0 * double(sy);
    const double cross = std::fabs(n1 * s.GunDen - n2 * d1);
    const double sum = s.Flip * (d1 * s.GunDen + n1 * n2);
    const double rhs = s.TanTol * sum;
    const bool below = sum > 0 && cross < rhs * kBelowBy;
    const bool notBelow = sum <= 0 || cross > rhs * kNotBelowBy;
    const bool in = close || (small && below);
    const bool unsure = !close && !(small && (below || notBelow));
    v.In[size_t(n >> 6)] |= uint64_t(in) << (n & 63);
    v.Unsure[size_t(n >> 6)] |= uint64_t(unsure) << (n & 63);
  }
  return v;
}

#ifdef ORV_FIRELINE_X86

// Bits 0..3: the close and the small among four offsets.
inline uint32_t CloseBits(__m128i x, __m128i y) {
  const __m128i inX = _mm_and_si128(_mm_cmpgt_epi32(x, _mm_set1_epi32(-100)), _mm_cmplt_epi32(x, _mm_set1_epi32(100)));
  const __m128i inY = _mm_and_si128(_mm_cmpgt_epi32(y, _mm_set1_epi32(-32)), _mm_cmplt_epi32(y, _mm_set1_epi32(32)));
  return uint32_t(_mm_movemask_ps(_mm_castsi128_ps(_mm_and_si128(inX, inY))));
}
inline uint32_t SmallBits(__m128i y, __m128i sy) {
  const __m128i okY =
      _mm_and_si128(_mm_cmpgt_epi32(y, _mm_set1_epi32(-(1 << 20) - 1)), _mm_cmplt_epi32(y, _mm_set1_epi32(1 << 20)));
  const __m128i okV =
      _mm_and_si128(_mm_cmpgt_epi32(sy, _mm_set1_epi32(-(1 << 21) - 1)), _mm_cmplt_epi32(sy, _mm_set1_epi32(1 << 21)));
  return uint32_t(_mm_movemask_ps(_mm_castsi128_ps(_mm_and_si128(okY, okV))));
}

// Two lanes: bits 0..1 of below and notBelow.
inline void TestPair(const TFireLine& s, __m128i x, __m128i y, __m128i sy, uint32_t& below, uint32_t& notBelow) {
  const __m128d d2 = _mm_set1_pd(s.GunDen), zero = _mm_setzero_pd();
  const __m128d n1 = _mm_add_pd(_mm_cvtepi32_pd(y), _mm_set1_pd(8.0));
  const __m128d d1 = _mm_cvtepi32_pd(x);
  const __m128d n2 = _mm_sub_pd(_mm_set1_pd(s.Climb), _mm_mul_pd(_mm_set1_pd(8.0), _mm_cvtepi32_pd(sy)));
  const __m128d cross = _mm_andnot_pd(_mm_set1_pd(-0.0), _mm_sub_pd(_mm_mul_pd(n1, d2), _mm_mul_pd(n2, d1)));
  const __m128d sum = _mm_mul_pd(_mm_set1_pd(s.Flip), _mm_add_pd(_mm_mul_pd(d1, d2), _mm_mul_pd(n1, n2)));
  const __m128d rhs = _mm_mul_pd(_mm_set1_pd(s.TanTol), sum);
  below = uint32_t(_mm_movemask_pd(
      _mm_and_pd(_mm_cmpgt_pd(sum, zero), _mm_cmplt_pd(cross, _mm_mul_pd(rhs, _mm_set1_pd(kBelowBy))))));
  notBelow = uint32_t(_mm_movemask_pd(
      _mm_or_pd(_mm_cmple_pd(sum, zero), _mm_cmpgt_pd(cross, _mm_mul_pd(rhs, _mm_set1_pd(kNotBelowBy))))));
}

inline void Combine(TFireLineVerdict& v, int32_t n, int32_t count, uint32_t close, uint32_t small, uint32_t below,
                    uint32_t notBelow) {
  const uint32_t in = close | (small & below);
  const uint32_t decided = close | (small & (below | notBelow));
  Put(v, n, count, in, ~decided & 0xFu);
}

TFireLineVerdict ClassifySse2(const TFireLine& s, const uint8_t* list, int32_t count, const int32_t* relX,
                              const int32_t* relY, const int32_t* speedY) {
  TGathered g;
  Gather(list, count, relX, relY, speedY, g);
  TFireLineVerdict v;
  for (int32_t n = 0; n < g.Padded; n += 4) {
    const __m128i x = _mm_load_si128(reinterpret_cast<const __m128i*>(g.X + n));
    const __m128i y = _mm_load_si128(reinterpret_cast<const __m128i*>(g.Y + n));
    const __m128i sy = _mm_load_si128(reinterpret_cast<const __m128i*>(g.V + n));
    uint32_t belowLo, notLo, belowHi, notHi;
    TestPair(s, x, y, sy, belowLo, notLo);
    TestPair(s, _mm_srli_si128(x, 8), _mm_srli_si128(y, 8), _mm_srli_si128(sy, 8), belowHi, notHi);
    Combine(v, n, count, CloseBits(x, y), SmallBits(y, sy), belowLo | belowHi << 2, notLo | notHi << 2);
  }
  return v;
}

ORV_AVX2 TFireLineVerdict ClassifyAvx2(const TFireLine& s, const uint8_t* list, int32_t count, const int32_t* relX,
                                       const int32_t* relY, const int32_t* speedY) {
  TGathered g;
  Gather(list, count, relX, relY, speedY, g);
  TFireLineVerdict v;
  const __m256d d2 = _mm256_set1_pd(s.GunDen), zero = _mm256_setzero_pd();
  for (int32_t n = 0; n < g.Padded; n += 4) {
    const __m128i x = _mm_load_si128(reinterpret_cast<const __m128i*>(g.X + n));
    const __m128i y = _mm_load_si128(reinterpret_cast<const __m128i*>(g.Y + n));
    const __m128i sy = _mm_load_si128(reinterpret_cast<const __m128i*>(g.V + n));
    const __m256d n1 = _mm256_add_pd(_mm256_cvtepi32_pd(y), _mm256_set1_pd(8.0));
    const __m256d d1 = _mm256_cvtepi32_pd(x);
    const __m256d n2 =
        _mm256_sub_pd(_mm256_set1_pd(s.Climb), _mm256_mul_pd(_mm256_set1_pd(8.0), _mm256_cvtepi32_pd(sy)));
    const __m256d cross =
        _mm256_andnot_pd(_mm256_set1_pd(-0.0), _mm256_sub_pd(_mm256_mul_pd(n1, d2), _mm256_mul_pd(n2, d1)));
    const __m256d sum =
        _mm256_mul_pd(_mm256_set1_pd(s.Flip), _mm256_add_pd(_mm256_mul_pd(d1, d2), _mm256_mul_pd(n1, n2)));
    const __m256d rhs = _mm256_mul_pd(_mm256_set1_pd(s.TanTol), sum);
    const uint32_t below = uint32_t(_mm256_movemask_pd(
        _mm256_and_pd(_mm256_cmp_pd(sum, zero, _CMP_GT_OQ),
                      _mm256_cmp_pd(cross, _mm256_mul_pd(rhs, _mm256_set1_pd(kBelowBy)), _CMP_LT_OQ))));
    const uint32_t notBelow = uint32_t(_mm256_movemask_pd(
        _mm256_or_pd(_mm256_cmp_pd(sum, zero, _CMP_LE_OQ),
                     _mm256_cmp_pd(cross, _mm256_mul_pd(rhs, _mm256_set1_pd(kNotBelowBy)), _CMP_GT_OQ))));
    Combine(v, n, count, CloseBits(x, y), SmallBits(y, sy), below, notBelow);
  }
  return v;
}

bool HasAvx2() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has;
}

#endif

// Both loops are plain C++ the compiler turns into vector code, built once
// for the x86-64 baseline and once for AVX2.
[[gnu::always_inline]] inline void OffsetsBody(const int32_t* __restrict px, const int32_t* __restrict py, int32_t n,
                                               int32_t ax, int32_t ay, int32_t from, uint32_t span,
                                               int32_t* __restrict relX, int32_t* __restrict relY,
                                               uint8_t* __restrict isAhead) {
  for (int32_t i = 0; i < n; ++i) {
    const int32_t rx = ax - px[i];
    relX[i] = rx;
    relY[i] = ay - py[i];
    isAhead[i] = uint8_t(uint32_t(rx - from) < span);
  }
}

[[gnu::always_inline]] inline void BlendedOffsetsBody(const int32_t* __restrict px, const int32_t* __restrict py,
                                                      const int32_t* __restrict pm, int32_t n, int32_t ax, int32_t ay,
                                                      int32_t from, uint32_t span, int32_t* __restrict relX,
                                                      int32_t* __restrict relY, uint8_t* __restrict isAhead) {
  for (int32_t i = 0; i < n; ++i) {
    const int32_t inPlay = -int32_t(pm[i] > 0);  // all ones or zero
    const int32_t rx = ax - px[i];
    relX[i] = (rx & inPlay) | (relX[i] & ~inPlay);
    relY[i] = ((ay - py[i]) & inPlay) | (relY[i] & ~inPlay);
    isAhead[i] = uint8_t(inPlay & int32_t(uint32_t(rx - from) < span));
  }
}

void OffsetsPlain(const int32_t* px, const int32_t* py, const int32_t* mode, int32_t n, int32_t ax, int32_t ay,
                  int32_t from, uint32_t span, int32_t* relX, int32_t* relY, uint8_t* isAhead) {
  if (mode)
    BlendedOffsetsBody(px, py, mode, n, ax, ay, from, span, relX, relY, isAhead);
  else
    OffsetsBody(px, py, n, ax, ay, from, span, relX, relY, isAhead);
}

#ifdef ORV_FIRELINE_X86
ORV_AVX2 void OffsetsAvx2(const int32_t* px, const int32_t* py, const int32_t* mode, int32_t n, int32_t ax, int32_t ay,
                          int32_t from, uint32_t span, int32_t* relX, int32_t* relY, uint8_t* isAhead) {
  if (mode)
    BlendedOffsetsBody(px, py, mode, n, ax, ay, from, span, relX, relY, isAhead);
  else
    OffsetsBody(px, py, n, ax, ay, from, span, relX, relY, isAhead);
}
#endif

}  // namespace

void LineOffsets(const int32_t* px, const int32_t* py, const int32_t* mode, int32_t n, int32_t ax, int32_t ay,
                 int32_t from, uint32_t span, int32_t* relX, int32_t* relY, uint8_t* isAhead, TFireLinePath path) {
#ifdef ORV_FIRELINE_X86
  if (path == TFireLinePath::Avx2 && HasAvx2()) {
    OffsetsAvx2(px, py, mode, n, ax, ay, from, span, relX, relY, isAhead);
    return;
  }
#else
  (void)path;
#endif
  OffsetsPlain(px, py, mode, n, ax, ay, from, span, relX, relY, isAhead);
}

bool FireLinePathRuns(TFireLinePath p) {
#ifdef ORV_FIRELINE_X86
  return p != TFireLinePath::Avx2 || HasAvx2();
#else
  return p == TFireLinePath::Plain;
#endif
}

TFireLinePath BestFireLinePath() {
  if (FireLinePathRuns(TFireLinePath::Avx2)) return TFireLinePath::Avx2;
  return FireLinePathRuns(TFireLinePath::Sse2) ? TFireLinePath::Sse2 : TFireLinePath::Plain;
}

TFireLineVerdict ClassifyFireLine(const TFireLine& s, const uint8_t* list, int32_t count, const int32_t* relX,
                                  const int32_t* relY, const int32_t* speedY, TFireLinePath path) {
#ifdef ORV_FIRELINE_X86
  if (path == TFireLinePath::Avx2 && HasAvx2()) return ClassifyAvx2(s, list, count, relX, relY, speedY);
  if (path != TFireLinePath::Plain) return ClassifySse2(s, list, count, relX, relY, speedY);
#else
  (void)path;
#endif
  return ClassifyPlain(s, list, count, relX, relY, speedY);
}

}  // namespace orv::ai
