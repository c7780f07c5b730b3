// The line-of-fire classification: plain, SSE2 (two doubles at a time) and
// AVX2 (four). Every path works out the same products in the same order, so
// their answers are bit for bit alike; none of them uses a fused
// multiply-add.
#include "battle/FireLine.h"

#include <cmath>
#include <cstdint>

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

// The answers four at a time (bits 0..3 of in and unsure for actors n..n+3,
// n a multiple of 4, in order) into the verdict, one word at a time. The
// padding past the count is answered too; Finish clears those bits.
struct TVerdictWriter {
  TFireLineVerdict& V;
  int32_t Count;
  uint64_t In = 0, Unsure = 0;
  void Put(int32_t n, uint32_t in, uint32_t unsure) {
    In |= uint64_t(in) << (n & 63);
    Unsure |= uint64_t(unsure) << (n & 63);
    if ((n & 63) == 60) {
      V.In[size_t(n >> 6)] = In;
      V.Unsure[size_t(n >> 6)] = Unsure;
      In = Unsure = 0;
    }
  }
  // After the last four, padded = count rounded up to a multiple of 4.
  void Finish(int32_t padded) {
    if ((padded & 63) != 0) {
      V.In[size_t(padded >> 6)] = In;
      V.Unsure[size_t(padded >> 6)] = Unsure;
    }
    // The padding lies in the word of the count, below the next word.
    if ((Count & 63) != 0) {
      const uint64_t below = (uint64_t(1) << (Count & 63)) - 1;
      V.In[size_t(Count >> 6)] &= below;
      V.Unsure[size_t(Count >> 6)] &= below;
    }
  }
};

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

inline void Combine(TVerdictWriter& out, int32_t n, uint32_t close, uint32_t small, uint32_t below, uint32_t notBelow) {
  const uint32_t in = close | (small & below);
  const uint32_t decided = close | (small & (below | notBelow));
  out.Put(n, in, ~decided & 0xFu);
}

TFireLineVerdict ClassifySse2(const TFireLine& s, const uint8_t* list, int32_t count, const int32_t* relX,
                              const int32_t* relY, const int32_t* speedY) {
  TGathered g;
  Gather(list, count, relX, relY, speedY, g);
  TFireLineVerdict v;
  TVerdictWriter out{v, count};
  for (int32_t n = 0; n < g.Padded; n += 4) {
    const __m128i x = _mm_load_si128(reinterpret_cast<const __m128i*>(g.X + n));
    const __m128i y = _mm_load_si128(reinterpret_cast<const __m128i*>(g.Y + n));
    const __m128i sy = _mm_load_si128(reinterpret_cast<const __m128i*>(g.V + n));
    uint32_t belowLo, notLo, belowHi, notHi;
    TestPair(s, x, y, sy, belowLo, notLo);
    TestPair(s, _mm_srli_si128(x, 8), _mm_srli_si128(y, 8), _mm_srli_si128(sy, 8), belowHi, notHi);
    Combine(out, n, CloseBits(x, y), SmallBits(y, sy), belowLo | belowHi << 2, notLo | notHi << 2);
  }
  out.Finish(g.Padded);
  return v;
}

ORV_AVX2 TFireLineVerdict ClassifyAvx2(const TFireLine& s, const uint8_t* list, int32_t count, const int32_t* relX,
                                       const int32_t* relY, const int32_t* speedY) {
  TGathered g;
  Gather(list, count, relX, relY, speedY, g);
  TFireLineVerdict v;
  TVerdictWriter out{v, count};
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
    Combine(out, n, CloseBits(x, y), SmallBits(y, sy), below, notBelow);
  }
  out.Finish(g.Padded);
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

// The offsets pass. Each path writes the same offsets and the same bits; the
// wide ones take 4 or 8 actors a step and finish with the plain loop.
struct TOffsetsArgs {
  const int32_t* Px;
  const int32_t* Py;
  const int32_t* Mode;  // or nullptr: every actor in play
  int32_t N, Ax, Ay, From;
  uint32_t Span;
  int32_t* RelX;
  int32_t* RelY;
};

// Actors from..to-1, one at a time; acc holds the bits of the word from is
// in so far, and the bits of the word to is in are returned.
inline uint64_t OffsetsPlainRange(const TOffsetsArgs& g, int32_t from, int32_t to, uint64_t acc, TAheadBits& ahead) {
  for (int32_t i = from; i < to; ++i) {
    const bool inPlay = !g.Mode || g.Mode[i] > 0;
    const int32_t rx = g.Ax - g.Px[i];
    if (inPlay) {
      g.RelX[i] = rx;
      g.RelY[i] = g.Ay - g.Py[i];
    }
    acc |= uint64_t(inPlay && uint32_t(rx - g.From) < g.Span) << (i & 63);
    if ((i & 63) == 63) {
      ahead[size_t(i >> 6)] = acc;
      acc = 0;
    }
  }
  return acc;
}

// Actors from..n-1, and the last word, partly filled.
inline void OffsetsPlainFrom(const TOffsetsArgs& g, int32_t from, uint64_t acc, TAheadBits& ahead) {
  acc = OffsetsPlainRange(g, from, g.N, acc, ahead);
  if ((g.N & 63) != 0) ahead[size_t(g.N >> 6)] = acc;
}

#ifdef ORV_FIRELINE_X86

void OffsetsSse2(const TOffsetsArgs& g, TAheadBits& ahead) {
  const __m128i ax = _mm_set1_epi32(g.Ax), ay = _mm_set1_epi32(g.Ay), from = _mm_set1_epi32(g.From);
  // Unsigned "below span" as a signed comparison with both sides' top bits flipped.
  const __m128i flip = _mm_set1_epi32(int32_t(0x80000000u));
  const __m128i span = _mm_set1_epi32(int32_t(g.Span ^ 0x80000000u));
  uint64_t acc = 0;
  int32_t i = 0;
  for (; i + 4 <= g.N; i += 4) {
    __m128i rx = _mm_sub_epi32(ax, _mm_loadu_si128(reinterpret_cast<const __m128i*>(g.Px + i)));
    __m128i ry = _mm_sub_epi32(ay, _mm_loadu_si128(reinterpret_cast<const __m128i*>(g.Py + i)));
    __m128i isAhead = _mm_cmplt_epi32(_mm_xor_si128(_mm_sub_epi32(rx, from), flip), span);
    if (g.Mode) {
      const __m128i inPlay =
          _mm_cmpgt_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(g.Mode + i)), _mm_setzero_si128());
      const __m128i oldX = _mm_loadu_si128(reinterpret_cast<const __m128i*>(g.RelX + i));
      const __m128i oldY = _mm_loadu_si128(reinterpret_cast<const __m128i*>(g.RelY + i));
      isAhead = _mm_and_si128(isAhead, inPlay);
      ry = _mm_or_si128(_mm_and_si128(inPlay, ry), _mm_andnot_si128(inPlay, oldY));
      const __m128i keptX = _mm_or_si128(_mm_and_si128(inPlay, rx), _mm_andnot_si128(inPlay, oldX));
      rx = keptX;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(g.RelX + i), rx);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(g.RelY + i), ry);
    acc |= uint64_t(uint32_t(_mm_movemask_ps(_mm_castsi128_ps(isAhead)))) << (i & 63);
    if ((i & 63) == 60) {
      ahead[size_t(i >> 6)] = acc;
      acc = 0;
    }
  }
  OffsetsPlainFrom(g, i, acc, ahead);
}

// Eight a step, the offsets stored on whole 32-byte lines (the few before
// the first such line one at a time); kBlend: actors out of play keep theirs.
template <bool kBlend>
ORV_AVX2 void OffsetsAvx2Run(const TOffsetsArgs& g, TAheadBits& ahead) {
  const int32_t* __restrict px = g.Px;
  const int32_t* __restrict py = g.Py;
  const int32_t* __restrict pm = g.Mode;
  int32_t* __restrict relX = g.RelX;
  int32_t* __restrict relY = g.RelY;  // the same distance from a line as relX
  const int32_t n = g.N;
  const __m256i ax = _mm256_set1_epi32(g.Ax), ay = _mm256_set1_epi32(g.Ay), from = _mm256_set1_epi32(g.From);
  const __m256i flip = _mm256_set1_epi32(int32_t(0x80000000u));
  const __m256i span = _mm256_set1_epi32(int32_t(g.Span ^ 0x80000000u));
  int32_t i = int32_t(((32 - (reinterpret_cast<uintptr_t>(relX) & 31)) & 31) / 4);
  i = i < n ? i : n;
  uint64_t acc = OffsetsPlainRange(g, 0, i, 0, ahead);
  for (; i + 8 <= n; i += 8) {
    __m256i rx = _mm256_sub_epi32(ax, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(px + i)));
    __m256i ry = _mm256_sub_epi32(ay, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(py + i)));
    __m256i isAhead = _mm256_cmpgt_epi32(span, _mm256_xor_si256(_mm256_sub_epi32(rx, from), flip));
    if constexpr (kBlend) {
      const __m256i inPlay =
          _mm256_cmpgt_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(pm + i)), _mm256_setzero_si256());
      isAhead = _mm256_and_si256(isAhead, inPlay);
      rx = _mm256_blendv_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(relX + i)), rx, inPlay);
      ry = _mm256_blendv_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(relY + i)), ry, inPlay);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(relX + i), rx);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(relY + i), ry);
    const uint64_t bits = uint32_t(_mm256_movemask_ps(_mm256_castsi256_ps(isAhead)));
    const int32_t at = i & 63;
    acc |= bits << at;
    if (at >= 56) {  // this word is full; past its end the rest starts the next
      ahead[size_t(i >> 6)] = acc;
      acc = at > 56 ? bits >> (64 - at) : 0;
    }
  }
  OffsetsPlainFrom(g, i, acc, ahead);
}

ORV_AVX2 void OffsetsAvx2(const TOffsetsArgs& g, TAheadBits& ahead) {
  if (g.Mode)
    OffsetsAvx2Run<true>(g, ahead);
  else
    OffsetsAvx2Run<false>(g, ahead);
}

#endif

}  // namespace

void LineOffsets(const int32_t* px, const int32_t* py, const int32_t* mode, int32_t n, int32_t ax, int32_t ay,
                 int32_t from, uint32_t span, int32_t* relX, int32_t* relY, TAheadBits& ahead, TFireLinePath path) {
  ahead.fill(0);
  const TOffsetsArgs g{px, py, mode, n, ax, ay, from, span, relX, relY};
#ifdef ORV_FIRELINE_X86
  if (path == TFireLinePath::Avx2 && HasAvx2()) {
    OffsetsAvx2(g, ahead);
    return;
  }
  if (path != TFireLinePath::Plain) {
    OffsetsSse2(g, ahead);
    return;
  }
#else
  (void)path;
#endif
  OffsetsPlainFrom(g, 0, 0, ahead);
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
