// Rounding a quotient in integers must give what the flight model's 80-bit
// formula gives, and must leave exact halves (which that formula may round
// either way) undecided.
#include <gtest/gtest.h>

#include <cmath>

#include "data/Functions.h"

namespace orv {
namespace {

TEST(RoundQuotient, NearestAndUndecidedHalves) {
  struct Case {
    int64_t num, den;
    bool decided;
    int32_t expect;
  };
  const Case cases[] = {
      {7, 3, true, 2},
      {8, 3, true, 3},
      {-7, 3, true, -2},
      {-8, 3, true, -3},
      {7, -3, true, -2},
      {-8, -3, true, 3},
      {0, 5, true, 0},
      {10, 5, true, 2},
      {-10, 5, true, -2},
      {5, 2, false, 0},
      {-5, 2, false, 0},
      {7, -2, false, 0},
      {1, 2, false, 0},
      {1, 3, true, 0},
      {-1, 3, true, 0},
      {3, 0, false, 0},
      {int64_t(1) << 40, 1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.num << " / " << c.den);
    int32_t out = -99;
    EXPECT_EQ(RoundQuotient(c.num, c.den, out), c.decided);
    if (c.decided) {
      EXPECT_EQ(out, c.expect);
    }
  }
}

// The altitude loss of the flight model: (-y / 480) x loss x v / maxSpeed in
// 80-bit reals, rounded ties to even. Every height above y 0 and speeds in
// both directions, for losses and top speeds of the unit table's range.
TEST(RoundQuotient, AgreesWithTheAltitudeLossFormula) {
  struct Type {
    int32_t loss, maxSpeed;
  };
  int64_t halves = 0, cases = 0;
  for (Type t : {Type{427, 533}, Type{364, 560}, Type{250, 300}, Type{600, 720}, Type{1, 1}}) {
    for (int32_t y = -480; y < 0; ++y)
      for (int32_t v = -1300; v <= 1300; v += 3) {
        const long double f = (-static_cast<long double>(y) / 480.0L) * t.loss;
        const int32_t formula = int32_t(std::nearbyint(f * v / t.maxSpeed));
        int32_t r;
        ++cases;
        if (RoundQuotient(-int64_t(y) * t.loss * v, int64_t(480) * t.maxSpeed, r)) {
          ASSERT_EQ(r, formula) << "y " << y << " v " << v << " loss " << t.loss << " top " << t.maxSpeed;
        } else {
          ++halves;
        }
      }
  }
  EXPECT_LT(halves, cases / 100);  // halves are rare; the formula is kept for them
}

}  // namespace
}  // namespace orv
