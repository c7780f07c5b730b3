// The line-of-fire test of the actors ahead of a shooter, many at a time.
//
// The pilots' rule compares two arc tangents in degrees (the shooter's line
// to an actor against its bullets' path) with the shooter's tolerance. For
// an actor close by, or one whose tangents give a clear answer in doubles
// (see AngleGapBelow), the answer is decided here without an arc tangent;
// the rest are marked unsure and the caller keeps the extended-precision
// formula for them. The wide paths give the same answers as the plain one.
#pragma once
#include <array>
#include <cstdint>

namespace orv::ai {

// The shooter's side of the test, for one call of the line-of-fire check.
// The quick test is exact only while |GunDen| < 2^26 and |Climb| < 2^25.
struct TFireLine {
  double GunDen = 0;  // the bullets' divisor in eighths: direction x muzzle speed x 800, not 0
  double Climb = 0;   // the bullets' climb in eighths before the actor's own vertical speed
  double Flip = 0;    // -1 for a positive muzzle speed, else 1: the sign of rx x GunDen ahead
  double TanTol = 0;  // tan of the tolerance, 1 to 80 degrees
};

// Bit n of In: the n-th actor listed is in the line; of Unsure: the caller
// must decide (then its bit of In is clear). Bits from count on are clear.
struct TFireLineVerdict {
  std::array<uint64_t, 4> In{};
  std::array<uint64_t, 4> Unsure{};
};

enum class TFireLinePath : uint8_t { Plain, Sse2, Avx2 };

// The widest path this processor runs.
TFireLinePath BestFireLinePath();
bool FireLinePathRuns(TFireLinePath p);

// For n = 0..count-1 (count at most 256) and i = list[n], an actor ahead with
// offsets relX[i], relY[i] (shooter minus actor) and vertical speed
// speedY[i]. A path this processor does not run is taken as the widest below it.
TFireLineVerdict ClassifyFireLine(const TFireLine& s, const uint8_t* list, int32_t count, const int32_t* relX,
                                  const int32_t* relY, const int32_t* speedY, TFireLinePath path = BestFireLinePath());

// Bit i: actor i is ahead.
using TAheadBits = std::array<uint64_t, 4>;

// The shooter's offsets from actors 0..n-1 (n at most 256) at px, py:
// relX = ax - px, relY = ay - py; actor i is ahead when relX - from,
// unsigned, is below span. With mode given, an actor whose mode is 0 or below
// keeps its old offsets and is not ahead. Bits from n on are clear.
void LineOffsets(const int32_t* px, const int32_t* py, const int32_t* mode, int32_t n, int32_t ax, int32_t ay,
                 int32_t from, uint32_t span, int32_t* relX, int32_t* relY, TAheadBits& ahead,
                 TFireLinePath path = BestFireLinePath());

}  // namespace orv::ai
