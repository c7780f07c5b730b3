// The integer pre-test of the pilots' angle rules must never contradict the
// extended-precision formula it stands in for: whenever it answers, the
// answer is the formula's; near the boundary it must say "unsure".
#include "battle/AngleFilter.h"

#include <gtest/gtest.h>

#include <random>

#include "battle/AICommon.h"

namespace orv {
namespace {

using ai::AngleGapBelow;
using ai::TAngleCmp;

// The rule as the pilots state it: |atan(n1/d1) - atan(n2/d2)| in degrees below tol.
bool Formula(int64_t n1, int64_t d1, int64_t n2, int64_t d2, int32_t tol) {
  return std::fabs(ai::AtanDeg((long double)(n1), (long double)(d1)) -
                   ai::AtanDeg((long double)(n2), (long double)(d2))) < tol;
}

// Checks one case; returns whether the pre-test answered.
bool Agrees(int64_t n1, int64_t d1, int64_t n2, int64_t d2, int32_t tol) {
  const TAngleCmp r = AngleGapBelow(n1, d1, n2, d2, tol);
  if (r == TAngleCmp::Unsure) return false;
  EXPECT_EQ(r == TAngleCmp::Below, Formula(n1, d1, n2, d2, tol))
      << n1 << "/" << d1 << " against " << n2 << "/" << d2 << ", tol " << tol;
  return true;
}

TEST(AngleFilterTest, PlainCases) {
  struct Case {
    const char* what;
    int64_t n1, d1, n2, d2;
    int32_t tol;
    TAngleCmp expect;
  };
  const Case cases[] = {
      {"same direction", 3, 7, 6, 14, 1, TAngleCmp::Below},
      {"level against 10 degrees up, tolerance 11", 0, 100, 17633, 100000, 11, TAngleCmp::Below},
      {"level against 10 degrees up, tolerance 9", 0, 100, 17633, 100000, 9, TAngleCmp::NotBelow},
      {"opposite signs of the divisors", 5, -100, -5, 100, 5, TAngleCmp::Below},
      {"right angle apart (1 + pq = 0)", 1, 1, -1, 1, 80, TAngleCmp::NotBelow},
      {"more than a right angle apart", 3, 1, -3, 1, 80, TAngleCmp::NotBelow},
      {"exactly 45 degrees apart, tolerance 45", 1, 1, 0, 1, 45, TAngleCmp::Unsure},
      {"tolerance 0 is left to the formula", 1, 1, 1, 1, 0, TAngleCmp::Unsure},
      {"tolerance beyond 80 is left to the formula", 1, 1, 0, 1, 85, TAngleCmp::Unsure},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(AngleGapBelow(c.n1, c.d1, c.n2, c.d2, c.tol), c.expect);
    if (c.expect != TAngleCmp::Unsure) Agrees(c.n1, c.d1, c.n2, c.d2, c.tol);
  }
}

// The ranges of the line-of-fire test: the target's offset (height + 8 over a
// horizontal distance below 350) against the bullets' climb in eighths over
// eight times the muzzle speed times 100.
TEST(AngleFilterTest, AgreesWithTheFormulaOverTheBattleRanges) {
  std::mt19937_64 rng(12345);
  auto in = [&](int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(rng); };
  int answered = 0;
  const int total = 400000;
  for (int k = 0; k < total; ++k) {
    int64_t d1 = in(1, 349) * (in(0, 1) ? 1 : -1);
    const int64_t n1 = in(-1000, 1000);
    const int64_t muzzle = in(5, 40);
    const int64_t n2 = in(-2000, 2000) * muzzle - 8 * in(-1500, 1500);
    const int64_t d2 = 800 * muzzle * (in(0, 1) ? 1 : -1);
    if (Agrees(n1, d1, n2, d2, int32_t(in(1, 25)))) ++answered;
  }
  EXPECT_GT(answered, total - total / 1000);  // the formula is needed only rarely
}

// Offsets right at the boundary: level bullets and a target tol degrees off,
// every height over every distance; none may be answered wrongly.
TEST(AngleFilterTest, AgreesWithTheFormulaAtTheBoundary) {
  for (int32_t tol : {1, 5, 9, 15, 19, 30, 45, 60, 80})
    for (int64_t d1 = 1; d1 < 350; ++d1) {
      const double rad = 3.14159265358979323846 / 180;
      const int64_t level = std::llround(std::tan(tol * rad) * double(d1));
      const int64_t fromDown = std::llround(std::tan((tol - 45) * rad) * double(d1));  // bullets 45 degrees down
      for (int64_t dn = -1; dn <= 1; ++dn) {
        Agrees(level + dn, d1, 0, 16000, tol);
        Agrees(-(level + dn), -d1, 0, -16000, tol);
        Agrees(fromDown + dn, d1, -8000, 8000, tol);
      }
    }
}

}  // namespace
}  // namespace orv
