// The integer pre-test of the pilots' angle rules must never contradict the
// extended-precision formula it stands in for: whenever it answers, the
// answer is the formula's; near the boundary it must say "unsure".
#include "battle/AngleFilter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <random>
#include <utility>
#include <vector>

#include "GameFixture.h"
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

// ---- how a difference of two arc tangents compares with a whole angle ----

namespace {

using ai::AngleDiffVersus;
using ai::TAngleOrder;

// The formula: atan(n1/d1) - atan(n2/d2) in degrees against t.
TAngleOrder OrderByFormula(int64_t n1, int64_t d1, int64_t n2, int64_t d2, int32_t t) {
  const long double v =
      ai::AtanDeg((long double)(n1), (long double)(d1)) - ai::AtanDeg((long double)(n2), (long double)(d2));
  return v > t ? TAngleOrder::Above : (v < t ? TAngleOrder::Below : TAngleOrder::Unsure);
}

// Checks one case; returns whether the quick test answered.
bool OrderAgrees(int64_t n1, int64_t d1, int64_t n2, int64_t d2, int32_t t) {
  if (!ai::QuickTestable(n1, d1, n2, d2)) return false;
  const TAngleOrder r = AngleDiffVersus(n1, d1, n2, d2, t);
  if (r == TAngleOrder::Unsure) return false;
  EXPECT_EQ(int(r), int(OrderByFormula(n1, d1, n2, d2, t)))
      << n1 << "/" << d1 << " against " << n2 << "/" << d2 << ", " << t << " degrees";
  return true;
}

// Ratios n / d ever closer to tan(t degrees), t in 1..80, with n and d below
// 2^29: the continued fraction's convergents, alternately below and above.
std::vector<std::pair<int64_t, int64_t>> TangentConvergents(int32_t t) {
  const long double pi = 3.141592653589793238462643383279502884L;
  long double x = std::tan((long double)(t)*pi / 180.0L);
  std::vector<std::pair<int64_t, int64_t>> out;
  int64_t h0 = 1, h1 = 0, k0 = 0, k1 = 1;  // h/k of the last two convergents
  for (int n = 0; n < 40; ++n) {
    const long double a = std::floor(x);
    const int64_t h = int64_t(a) * h0 + h1, k = int64_t(a) * k0 + k1;
    if (h >= (int64_t(1) << 29) || k >= (int64_t(1) << 29)) break;
    out.emplace_back(h, k);
    h1 = h0, h0 = h, k1 = k0, k0 = k;
    if (x - a < 1e-12L) break;
    x = 1 / (x - a);
  }
  return out;
}

}  // namespace

TEST(AngleOrderTest, PlainCases) {
  struct Case {
    const char* what;
    int64_t n1, d1, n2, d2;
    int32_t t;
    TAngleOrder expect;
  };
  const Case cases[] = {
      {"10 degrees up against level, above 9", 17633, 100000, 0, 100, 9, TAngleOrder::Above},
      {"10 degrees up against level, below 11", 17633, 100000, 0, 100, 11, TAngleOrder::Below},
      {"level against 10 degrees up, below -9", 0, 100, 17633, 100000, -9, TAngleOrder::Below},
      {"level against 10 degrees up, above -11", 0, 100, 17633, 100000, -11, TAngleOrder::Above},
      {"a hair above the same angle", 536870913, 536870912, 1, 1, 0, TAngleOrder::Unsure},
      {"a millionth above the same angle", 1000001, 1000000, 1, 1, 0, TAngleOrder::Above},
      {"a clear degree above the same angle", 1, 1, 1, 1, -1, TAngleOrder::Above},
      {"the same angle, other divisors", 3, 7, -6, -14, 0, TAngleOrder::Unsure},
      {"divisors of opposite signs", 5, -100, -5, 100, 1, TAngleOrder::Below},
      {"exactly 45 degrees apart, against 45", 1, 1, 0, 1, 45, TAngleOrder::Unsure},
      {"right angle apart (1 + pq = 0), upwards", 1, 1, -1, 1, 80, TAngleOrder::Above},
      {"right angle apart (1 + pq = 0), downwards", -1, 1, 1, 1, -80, TAngleOrder::Below},
      {"more than a right angle apart", -3, 1, 3, 1, 0, TAngleOrder::Below},
      {"steeply down against steeply up", -1000, 1, 1000, 1, -80, TAngleOrder::Below},
      {"beyond 80 degrees is left to the formula", 1, 1, 0, 1, 81, TAngleOrder::Unsure},
      {"beyond -80 degrees is left to the formula", 1, 1, 0, 1, -81, TAngleOrder::Unsure},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(ai::QuickTestable(c.n1, c.d1, c.n2, c.d2));
    EXPECT_EQ(int(AngleDiffVersus(c.n1, c.d1, c.n2, c.d2, c.t)), int(c.expect));
    if (c.expect != TAngleOrder::Unsure) OrderAgrees(c.n1, c.d1, c.n2, c.d2, c.t);
  }
  // What the quick tests may not take.
  EXPECT_FALSE(ai::QuickTestable(1, 0, 1, 1));
  EXPECT_FALSE(ai::QuickTestable(1, 1, 1, 0));
  EXPECT_FALSE(ai::QuickTestable(int64_t(1) << 30, 1, 1, 1));
  EXPECT_FALSE(ai::QuickTestable(1, 1, 1, -(int64_t(1) << 30)));
  EXPECT_TRUE(ai::QuickTestable((int64_t(1) << 30) - 1, 1, 1, -((int64_t(1) << 30) - 1)));
}

// The pilots' ranges: a target's offset against the bullets' climb in eighths
// (as AimCheck keeps them), against the whole angles the pilots compare with.
TEST(AngleOrderTest, AgreesWithTheFormulaOverTheBattleRanges) {
  std::mt19937_64 rng(2718);
  auto in = [&](int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(rng); };
  const int32_t angles[] = {-80, -19, -17, -11, -9, -1, 0, 1, 9, 11, 17, 19, 45, 80};
  int answered = 0;
  const int total = 400000;
  for (int k = 0; k < total; ++k) {
    const int64_t d1 = in(1, 3000) * (in(0, 1) ? 1 : -1);
    const int64_t n1 = in(-1200, 1200);
    const int64_t muzzle = in(4, 15);
    const int64_t n2 = in(-2000, 2000) * muzzle - 8 * in(-1500, 1500);
    const int64_t d2 = 800 * muzzle * (in(0, 1) ? 1 : -1);
    const int32_t t = angles[size_t(in(0, std::size(angles) - 1))];
    // Either way round: the gap and its opposite.
    if (in(0, 1) ? OrderAgrees(n1, d1, n2, d2, t) : OrderAgrees(n2, d2, n1, d1, t)) ++answered;
  }
  EXPECT_GT(answered, total - total / 1000);  // the formula is needed only rarely
}

// Gaps right at the whole angle: a target t degrees off level bullets (and
// off bullets 30 degrees down), every height over every distance, and angles
// exactly the same; none may be answered wrongly.
TEST(AngleOrderTest, AgreesWithTheFormulaAtTheBoundary) {
  const double rad = 3.14159265358979323846 / 180;
  for (int32_t t : {-80, -45, -19, -11, -9, -1, 0, 1, 9, 11, 19, 45, 80})
    for (int64_t d1 = 1; d1 < 400; ++d1) {
      const int64_t level = std::llround(std::tan(t * rad) * double(d1));
      const int64_t fromDown = std::llround(std::tan((t - 30) * rad) * double(d1));
      for (int64_t dn = -1; dn <= 1; ++dn) {
        OrderAgrees(level + dn, d1, 0, 16000, t);
        OrderAgrees(-(level + dn), -d1, 0, -16000, t);
        OrderAgrees(0, 8000, -(level + dn), d1, t);
        OrderAgrees(fromDown + dn, d1, -4619, 8000, t);  // tan 30 degrees is 0.57735
      }
    }
  // Within 10^-9 degrees of the whole angle, either way: left to the formula.
  for (int32_t t : {1, 9, 11, 19, 44, 80}) {
    const auto near = TangentConvergents(t);
    ASSERT_GT(near.size(), 4u);
    for (const auto& [n, d] : near) {
      OrderAgrees(n, d, 0, 1, t);
      OrderAgrees(0, 1, n, d, -t);
      OrderAgrees(-n, d, 0, -1, -t);
    }
    const auto& [n, d] = near.back();
    EXPECT_EQ(int(AngleDiffVersus(n, d, 0, 1, t)), int(TAngleOrder::Unsure)) << n << "/" << d;
  }
  // The same angle: the formula's difference is 0, so only the formula may say.
  for (int64_t d = 1; d < 200; ++d)
    for (int64_t n = -300; n <= 300; n += 7) {
      EXPECT_EQ(int(AngleDiffVersus(n, d, 8 * n, 8 * d, 0)), int(TAngleOrder::Unsure));
      EXPECT_EQ(int(AngleDiffVersus(n, d, -3 * n, -3 * d, 0)), int(TAngleOrder::Unsure));
      OrderAgrees(n, d, 8 * n, 8 * d, 1);
      OrderAgrees(n, d, 8 * n, 8 * d, -1);
    }
}

// ---- the kept angles and the pilots' rules on them ----

namespace {

// An angle as AimCheck keeps it (the target's height + 8 over its distance)
// and as the pilots' formula computes it.
struct TAimCase {
  int32_t RelX, RelY, Facing;
};
// The bullets' angle: climb (muzzle x own vertical speed / 8, or -1200 for
// upward guns) less the target's vertical speed, over the direction of flight
// x muzzle x 100.
struct TGunCase {
  int32_t Muzzle, SpeedY, TargetSpeedY, Dir, Facing;
  bool Upward;
};

TTangentAngle Kept(const TAimCase& c) {
  TTangentAngle a;
  a.Set(int64_t(c.RelY) + 8, c.RelX, 1, int8_t(c.Facing));
  return a;
}
TTangentAngle Kept(const TGunCase& c) {
  TTangentAngle a;
  const int64_t climb8 = c.Upward ? -9600 : int64_t(c.Muzzle) * c.SpeedY;
  a.Set(climb8 - 8 * int64_t(c.TargetSpeedY), int64_t(c.Dir) * c.Muzzle * 800, 8, int8_t(c.Facing));
  return a;
}
long double ByFormula(const TAimCase& c) {
  return ai::AtanDeg((long double)(c.RelY) + 8.0L, (long double)(c.RelX)) * int8_t(c.Facing);
}
long double ByFormula(const TGunCase& c) {
  const long double climb = c.Upward ? -1200.0L : (long double)(c.Muzzle) * (long double)(c.SpeedY) / 8.0L;
  return ai::AtanDeg(climb - c.TargetSpeedY, (long double)(c.Dir) * c.Muzzle * 100.0L) * int8_t(c.Facing);
}
// The same number to the last bit, the sign of a zero included.
bool SameBits(long double a, long double b) {
  unsigned char x[10], y[10];
  std::memcpy(x, &a, 10);
  std::memcpy(y, &b, 10);
  return std::memcmp(x, y, 10) == 0;
}

TAimCase RandomAim(std::mt19937_64& rng) {
  auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  // Small offsets often, so that zeros and equal angles come up.
  const int span = in(0, 3) == 0 ? 12 : 3000;
  return {in(-span, span), in(-span, span) - 8, in(0, 1) ? 1 : -1};
}
TGunCase RandomGun(std::mt19937_64& rng) {
  auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const int span = in(0, 3) == 0 ? 3 : 1500;
  return {in(0, 3) == 0 ? in(0, 1) * 8 : in(4, 15),
          in(-span, span),
          in(-span, span),
          in(-1, 1),
          in(0, 1) ? 1 : -1,
          in(0, 9) == 0};
}

}  // namespace

TEST(TangentAngleTest, DegreesAreTheFormulasToTheLastBit) {
  const TAimCase aims[] = {{200, 14, 1}, {200, 14, -1}, {-350, -8, 1}, {350, -8, -1},
                           {0, 100, 1},  {0, -8, 1},    {1, -9, -1}};
  const TGunCase guns[] = {{10, 0, 0, 1, 1, false},   {10, 0, 0, -1, 1, false},   {10, 0, 0, 1, -1, false},
                           {8, 3, 3, 1, 1, false},    {8, 16, 16, -1, -1, false}, {0, 5, 2, 1, 1, false},
                           {12, -40, 7, 0, 1, false}, {15, 0, -1200, 1, 1, true}, {15, 9, 9, -1, -1, true}};
  for (const TAimCase& c : aims)
    EXPECT_TRUE(SameBits(Kept(c).Degrees(), ByFormula(c))) << c.RelX << " " << c.RelY << " " << c.Facing;
  for (const TGunCase& c : guns)
    EXPECT_TRUE(SameBits(Kept(c).Degrees(), ByFormula(c))) << c.Muzzle << " " << c.SpeedY << " " << c.TargetSpeedY;
  std::mt19937_64 rng(31415);
  for (int k = 0; k < 200000; ++k) {
    const TAimCase a = RandomAim(rng);
    const TGunCase g = RandomGun(rng);
    ASSERT_TRUE(SameBits(Kept(a).Degrees(), ByFormula(a))) << a.RelX << " " << a.RelY << " " << a.Facing;
    ASSERT_TRUE(SameBits(Kept(g).Degrees(), ByFormula(g))) << g.Muzzle << " " << g.SpeedY << " " << g.TargetSpeedY;
  }
  EXPECT_TRUE(SameBits(TTangentAngle{}.Degrees(), 0.0L)) << "a fresh actor's angles are +0";
}

// The kept angles leave out the one case their whole numbers cannot hold.
TEST(TangentAngleTest, NoWeaponHasAMuzzleSpeedBelowZero) {
  test::TTestGame g;
  for (const TBulS& w : g.F.Bul) EXPECT_GE(w.MuzzleSpeed, 0) << w.Name;
}

// The pilots' rules on the kept angles: the sign of the lead (aim - gun + 1),
// whether it is more than k degrees, the sign of aim - gun and whether the
// two are less than k degrees apart, for angles taken at different times
// (other facings) too; every answer the formula's.
TEST(TangentAngleTest, GapRulesAreTheFormulas) {
  std::mt19937_64 rng(1618);
  auto check = [](const TTangentAngle& aim, const TTangentAngle& gun, int32_t k) {
    const long double a = aim.Degrees(), g = gun.Degrees();
    ASSERT_EQ(ai::GapBelow(aim, gun, k), std::fabs(a - g) < k) << a << " " << g << " k " << k;
    for (int32_t bias : {0, 1}) {
      const long double lead = a - g + bias;
      ASSERT_EQ(ai::GapSign(aim, gun, bias), (lead > 0) - (lead < 0)) << a << " " << g << " bias " << bias;
      ASSERT_EQ(ai::GapBeyond(aim, gun, bias, k), std::fabs(lead) > k) << a << " " << g << " k " << k;
    }
  };
  for (int n = 0; n < 300000; ++n) {
    const TAimCase a = RandomAim(rng);
    const TGunCase g = RandomGun(rng);
    const int32_t k = std::uniform_int_distribution<int32_t>(-2, 20)(rng);
    check(Kept(a), Kept(g), k);
  }
  // At the boundaries: the gap exactly 0, and a hair off 1, 9 and 11 degrees
  // either way.
  for (int32_t d = 1; d < 300; ++d) {
    TTangentAngle aim, gun;
    aim.Set(d, 3 * d, 1, 1);
    gun.Set(8 * d, 24 * d, 8, 1);
    check(aim, gun, 10);
    gun.Sign = -1;
    gun.N = -gun.N;  // the same angle taken facing the other way
    check(aim, gun, 10);
    for (int32_t t : {1, 9, 11})
      for (int dn = -1; dn <= 1; ++dn) {
        const double rad = 3.14159265358979323846 / 180;
        aim.Set(std::llround(std::tan(t * rad) * 1000 * d) + dn, 1000 * d, 1, int8_t(d % 2 ? 1 : -1));
        gun.Set(0, 800 * d, 8, aim.Sign);
        check(aim, gun, t - 1);
        check(aim, gun, t + 1);
        check(gun, aim, t - 1);
      }
  }
  // Gaps within 10^-9 degrees of a whole angle, either way, which only the
  // formula can tell.
  for (int32_t t : {1, 2, 9, 10, 11, 12, 17, 19})
    for (const auto& [n, d] : TangentConvergents(t))
      for (int8_t sign : {1, -1}) {
        TTangentAngle aim, gun;
        aim.Set(n, d, 1, sign);
        gun.Set(0, 800, 8, sign);
        check(aim, gun, t - 1);
        check(aim, gun, t);
        check(gun, aim, t - 1);
        check(gun, aim, t);
      }
}

}  // namespace
}  // namespace orv
