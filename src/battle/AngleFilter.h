// A quick, exact pre-test for the pilots' angle rules, which compare the
// difference of two arc tangents in degrees with a whole number of degrees.
// Working on the tangents in integers avoids both arc tangents whenever the
// answer is clear; near the boundary it answers "unsure" and the caller keeps
// the game's own extended-precision formula, so no decision ever changes.
#pragma once
#include <array>
#include <cmath>
#include <cstdint>

#include "data/TangentAngle.h"

namespace orv::ai {

enum class TAngleCmp : uint8_t { Below, NotBelow, Unsure };

// The relative margin left to the extended-precision formula (see AngleGapBelow).
constexpr double kAngleMargin = 1e-9;

// tan(k degrees) for k = 0..89, to double precision.
inline const std::array<double, 90>& TanOfDegrees() {
  static const std::array<double, 90> table = [] {
    std::array<double, 90> t{};
    for (int k = 0; k < 90; ++k) t[size_t(k)] = std::tan(double(k) * 3.14159265358979323846 / 180.0);
    return t;
  }();
  return table;
}

// Is |atan(n1 / d1) - atan(n2 / d2)|, in degrees, below tol? d1 and d2 must
// not be 0 and every argument must lie within +/-2^30.
//
// With p = n1/d1 and q = n2/d2 the difference of the two arc tangents is
// atan((p - q) / (1 + pq)) when 1 + pq > 0, and at least 90 degrees otherwise.
// Multiplied out: (p - q) / (1 + pq) = (n1 d2 - n2 d1) / (d1 d2 + n1 n2), all
// in integers. Only the product with tan(tol) is inexact; a relative margin
// far wider than its rounding (and than the rounding of the extended-precision
// formula) leaves every doubtful case to the caller.
// tanTol is TanOfDegrees()[tol], for callers that test many pairs against one tolerance.
inline TAngleCmp AngleGapBelow(int64_t n1, int64_t d1, int64_t n2, int64_t d2, int32_t tol, double tanTol) {
  if (tol < 1 || tol > 80) return TAngleCmp::Unsure;
  const int64_t cross = n1 * d2 - n2 * d1;
  int64_t sum = d1 * d2 + n1 * n2;
  sum = (d1 < 0) != (d2 < 0) ? -sum : sum;  // the sign of 1 + pq
  const double lhs = double(cross < 0 ? -cross : cross);
  const double rhs = tanTol * double(sum);
  // Worked out without branches: which way it goes is hard to foresee. With
  // 1 + pq <= 0 the two are 90 degrees apart or more.
  const bool below = (sum > 0) & (lhs < rhs * (1 - kAngleMargin));
  const bool notBelow = (sum <= 0) | (lhs > rhs * (1 + kAngleMargin));
  return below ? TAngleCmp::Below : (notBelow ? TAngleCmp::NotBelow : TAngleCmp::Unsure);
}

inline TAngleCmp AngleGapBelow(int64_t n1, int64_t d1, int64_t n2, int64_t d2, int32_t tol) {
  return tol < 1 || tol > 80 ? TAngleCmp::Unsure : AngleGapBelow(n1, d1, n2, d2, tol, TanOfDegrees()[size_t(tol)]);
}

// Whether the quick tests may take these ratios: no zero divisor, and every
// part within +/-2^30, so that the products below are exact in 64 bits.
inline bool QuickTestable(int64_t n1, int64_t d1, int64_t n2, int64_t d2) {
  constexpr uint64_t kLimit = uint64_t(1) << 30;
  auto fits = [](int64_t v) { return uint64_t(v < 0 ? -v : v) < kLimit; };
  return d1 != 0 && d2 != 0 && fits(n1) && fits(d1) && fits(n2) && fits(d2);
}

enum class TAngleOrder : int8_t { Below = -1, Unsure = 0, Above = 1 };

// The absolute margin, in tangent units, left to the extended-precision
// formula by AngleDiffVersus (see there).
constexpr double kTangentMargin = 1e-9;

// Is atan(n1 / d1) - atan(n2 / d2), in degrees, above or below t degrees?
// The ratios must pass QuickTestable; t must lie in -80..80, or the answer is
// "unsure".
//
// With p = n1/d1, q = n2/d2 and the difference δ of the two arc tangents:
// 1 + pq > 0 exactly when |δ| < 90 degrees, and then tan δ = (p - q) / (1 + pq),
// which grows with δ; with 1 + pq <= 0, |δ| is 90 degrees or more, so δ lies
// beyond any t of -80..80 on the side of the sign of p - q. Multiplied out by
// d1 d2 (and by its sign, which keeps the sides): (p - q) / (1 + pq) =
// cross / sum with cross = n1 d2 - n2 d1 and sum = d1 d2 + n1 n2, exact in
// 64 bits. Only the comparison with tan t is inexact. An answer is given only
// when tan δ is at least kTangentMargin from tan t: within -80..80 degrees that
// keeps δ more than 10^-9 degrees from t, far more than the rounding of the
// doubles here (below 10^-13 in tangent units) and of the extended-precision
// formula (below 10^-15 degrees); every case closer than that is left to the
// formula, so no answer can differ from it.
inline TAngleOrder AngleDiffVersus(int64_t n1, int64_t d1, int64_t n2, int64_t d2, int32_t t) {
  if (t < -80 || t > 80) return TAngleOrder::Unsure;
  const bool flip = (d1 < 0) != (d2 < 0);
  int64_t cross = n1 * d2 - n2 * d1;
  int64_t sum = d1 * d2 + n1 * n2;
  if (flip) {
    cross = -cross;
    sum = -sum;
  }
  if (sum <= 0) return cross > 0 ? TAngleOrder::Above : (cross < 0 ? TAngleOrder::Below : TAngleOrder::Unsure);
  const double tanT = t < 0 ? -TanOfDegrees()[size_t(-t)] : TanOfDegrees()[size_t(t)];
  const double c = double(cross), s = double(sum);
  if (c > (tanT + kTangentMargin) * s) return TAngleOrder::Above;
  if (c < (tanT - kTangentMargin) * s) return TAngleOrder::Below;
  return TAngleOrder::Unsure;
}

// The same for two kept angles: how a.Degrees() - g.Degrees() compares with t.
// With a = sa atan(pa) and g = sg atan(pg) (sa, sg = +/-1), a - g is
// sa (atan(pa) - atan(sa sg pg)), the arc tangent being odd.
inline TAngleOrder AngleDiffVersus(const TTangentAngle& a, const TTangentAngle& g, int32_t t) {
  if ((a.Sign != 1 && a.Sign != -1) || (g.Sign != 1 && g.Sign != -1)) return TAngleOrder::Unsure;
  const int64_t n2 = a.Sign == g.Sign ? g.N : -g.N;
  if (!QuickTestable(a.N, a.D, n2, g.D)) return TAngleOrder::Unsure;
  if (a.Sign == 1) return AngleDiffVersus(a.N, a.D, n2, g.D, t);
  return TAngleOrder(-int(AngleDiffVersus(a.N, a.D, n2, g.D, -t)));
}

// The sign of aim - gun + bias, in degrees: from the ratios when they tell,
// else from the degrees themselves.
inline int32_t GapSign(const TTangentAngle& aim, const TTangentAngle& gun, int32_t bias) {
  switch (AngleDiffVersus(aim, gun, -bias)) {
    case TAngleOrder::Above: return 1;
    case TAngleOrder::Below: return -1;
    default: {
      const long double v = aim.Degrees() - gun.Degrees() + bias;
      return (v > 0) - (v < 0);
    }
  }
}

// Whether |aim - gun| is below tol degrees: from the ratios when they tell,
// else from the degrees themselves. Taken with the same facing, the two are
// as far apart as their arc tangents.
inline bool GapBelow(const TTangentAngle& aim, const TTangentAngle& gun, int32_t tol) {
  if (aim.Sign == gun.Sign && (aim.Sign == 1 || aim.Sign == -1) && QuickTestable(aim.N, aim.D, gun.N, gun.D)) {
    const TAngleCmp r = AngleGapBelow(aim.N, aim.D, gun.N, gun.D, tol);
    if (r != TAngleCmp::Unsure) return r == TAngleCmp::Below;
  }
  return std::fabs(aim.Degrees() - gun.Degrees()) < tol;
}

// Whether |aim - gun + bias| exceeds k degrees: whether aim - gun lies above
// k - bias or below -k - bias.
inline bool GapBeyond(const TTangentAngle& aim, const TTangentAngle& gun, int32_t bias, int32_t k) {
  const TAngleOrder over = AngleDiffVersus(aim, gun, k - bias);
  if (over == TAngleOrder::Above) return true;
  const TAngleOrder under = AngleDiffVersus(aim, gun, -k - bias);
  if (under == TAngleOrder::Below) return true;
  if (over == TAngleOrder::Below && under == TAngleOrder::Above) return false;
  return std::fabs(aim.Degrees() - gun.Degrees() + bias) > k;
}

}  // namespace orv::ai
