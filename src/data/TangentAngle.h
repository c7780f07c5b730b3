// The pilots' aiming angles: degrees of an arc tangent, computed in extended
// precision. Most of those the pilots work out are never read (a line-of-fire
// check leaves one behind on every run), and those read are mostly compared
// with a whole number of degrees, which the ratio itself decides without the
// arc tangent (battle/AngleFilter.h). So an angle is kept as the ratio it is
// the arc tangent of, and its degrees are worked out only when asked for:
// always the same value, to the last bit, as working them out at once.
#pragma once
#include <cmath>
#include <cstdint>

namespace orv {

// Degrees of arctan(num / den), in -90..+90. A zero divisor gives the limit
// (+90 or -90 by the sign of the dividend, 0 when both are 0), so an aircraft
// straight above or level with its target still gets a usable angle.
inline long double AtanDeg(long double num, long double den) {
  if (den == 0) return num > 0 ? 90.0L : (num < 0 ? -90.0L : 0.0L);
  constexpr long double kPi = 3.141592653589793238462643383279502884L;
  return std::atan(num / den) * 180.0L / kPi;
}

// AtanDeg(N / Scale, D / Scale) * Sign, kept as its parts: N and D are whole
// numbers (D a multiple of Scale), Scale is 1 or 8 (an angle of the bullets,
// whose climb is a whole number of eighths), Sign the actor's facing.
//
// The pilots' rules compute the same quotients from the same whole numbers in
// extended precision, where every step is exact (products below 2^63, a
// division by 8, a subtraction of whole eighths), so N / Scale and D / Scale
// are the very numbers they divide, and the degrees the same to the last bit.
// The one value those steps can give that a whole number cannot is a
// numerator of -0, from a muzzle speed below 0 times a climb of 0; no weapon
// of the table has one (a test holds the table to that).
struct TTangentAngle {
  int64_t N = 0, D = 0;
  int8_t Scale = 1;
  int8_t Sign = 1;

  void Set(int64_t n, int64_t d, int8_t scale, int8_t sign) {
    N = n;
    D = d;
    Scale = scale;
    Sign = sign;
  }
  long double Degrees() const { return AtanDeg((long double)(N) / Scale, (long double)(D / Scale)) * Sign; }
};

}  // namespace orv
