// A quick, exact pre-test for the pilots' angle rules, which compare the
// difference of two arc tangents in degrees with a whole number of degrees.
// Working on the tangents in integers avoids both arc tangents whenever the
// answer is clear; near the boundary it answers "unsure" and the caller keeps
// the game's own extended-precision formula, so no decision ever changes.
#pragma once
#include <array>
#include <cmath>
#include <cstdint>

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

}  // namespace orv::ai
