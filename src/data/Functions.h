// Small integer, random-number and string helpers shared by the whole game.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

// The game's one pseudo-random generator.
struct TRandom {
  uint32_t RandSeed = 0;
  // 0 .. n-1; n below 1 gives 0 without advancing the generator.
  int32_t Random(int32_t n) {
    if (n < 1) return 0;
    RandSeed = RandSeed * 134775813u + 1u;
    return int32_t((uint64_t(RandSeed) * uint64_t(uint32_t(n))) >> 32);
  }
  void Seed(uint32_t s) { RandSeed = s; }
};

// Seed from a UTC time of day.
inline uint32_t SeedFromTime(int h, int m, int s, int ms) { return uint32_t(((h * 60 + m) * 60 + s) * 1000 + ms); }

inline bool InRange(int32_t v, int32_t a, int32_t b) { return a <= b ? (v >= a && v <= b) : (v >= b && v <= a); }
inline int32_t NearEnd(int32_t v, int32_t a, int32_t b) { return v < (a + b) / 2 ? a : b; }
inline int32_t FarEnd(int32_t v, int32_t a, int32_t b) { return v > (a + b) / 2 ? a : b; }
inline int32_t IMax(int32_t a, int32_t b) { return a > b ? a : b; }
inline int32_t IMin(int32_t a, int32_t b) { return a < b ? a : b; }
inline void SwapInt(int32_t& a, int32_t& b) {
  int32_t t = a;
  a = b;
  b = t;
}
inline int32_t BoolSign(bool f) { return f ? 1 : -1; }
inline int32_t BlockSectorToX(int32_t block, int32_t sector) { return (block - 1) * 1920 + (sector - 1) * 160; }

// num / den rounded to the nearest integer, in integers alone. A result that
// is exactly halfway, or too large for int32_t, is not decided here (false):
// a caller that rounds an extended-precision product ties to even must then
// keep its own formula, since the real computation may land either side of
// the half. Any other quotient lies at least 1/(2 |den|) from a half, far
// beyond the rounding of an 80-bit real while |num| < 2^60.
inline bool RoundQuotient(int64_t num, int64_t den, int32_t& out) {
  if (den == 0) return false;
  const int64_t q = num / den, r = num % den;
  const uint64_t twice = 2 * uint64_t(r < 0 ? -r : r), whole = uint64_t(den < 0 ? -den : den);
  if (twice == whole) return false;
  const int64_t v = twice < whole ? q : q + ((num < 0) == (den < 0) ? 1 : -1);
  if (v < -(int64_t(1) << 30) || v > (int64_t(1) << 30)) return false;
  out = int32_t(v);
  return true;
}

// Characters start .. start+count-1 (1-based bytes); parts beyond the end are left out.
std::string SubStr(std::string_view text, int start, int count);
// Letter case significant.
bool Contains(std::string_view text, std::string_view part);
// Both upper-cased first (ASCII letters only; double-byte letters kept).
bool ContainsIgnoreCase(std::string_view text, std::string_view part);
// Byte by byte.
std::string Reverse(std::string_view text);
bool SameTextIgnoreCase(std::string_view a, std::string_view b);

}  // namespace orv
