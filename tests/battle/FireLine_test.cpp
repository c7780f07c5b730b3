// The line-of-fire classification decides without arc tangents only what the
// pilots' extended-precision rule would decide the same way, and every wide
// path answers exactly as the plain one; the offsets pass writes what the
// rule says on every path.
#include "battle/FireLine.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <vector>

#include "battle/AICommon.h"
#include "battle/AngleFilter.h"

namespace orv {
namespace {

using ai::TFireLine;
using ai::TFireLinePath;
using ai::TFireLineVerdict;

constexpr TFireLinePath kPaths[] = {TFireLinePath::Plain, TFireLinePath::Sse2, TFireLinePath::Avx2};

const char* Name(TFireLinePath p) {
  return p == TFireLinePath::Plain ? "plain" : (p == TFireLinePath::Sse2 ? "sse2" : "avx2");
}

// A shooter as the line-of-fire check sees it: muzzle speed, its own vertical
// speed, its direction and its tolerance in degrees.
struct TShooter {
  int32_t Muzzle, SpeedY, Dir, Tol;
  int64_t Climb8() const { return int64_t(Muzzle) * SpeedY; }
  int64_t GunDen8() const { return int64_t(Dir) * Muzzle * 800; }
  TFireLine Line() const {
    TFireLine l;
    l.GunDen = double(GunDen8());
    l.Climb = double(Climb8());
    l.Flip = Muzzle > 0 ? -1.0 : 1.0;
    l.TanTol = ai::TanOfDegrees()[size_t(Tol)];
    return l;
  }
  // The rule itself: close by, or the line to the actor and the bullets'
  // path less than Tol degrees apart.
  bool InLine(int32_t rx, int32_t ry, int32_t sy) const {
    if (ai::Abs(rx) < 100 && ai::Abs(ry) < 32) return true;
    const long double ang = ai::AtanDeg((long double)(ry) + 8.0L, (long double)(rx));
    const long double c = (long double)(Muzzle) * (long double)(SpeedY) / 8.0L;
    const long double gun = ai::AtanDeg(c - sy, (long double)(Dir)*Muzzle * 100.0L);
    return std::fabs(ang - gun) < Tol;
  }
};

bool Bit(const std::array<uint64_t, 4>& w, int32_t n) { return (w[size_t(n >> 6)] >> (n & 63)) & 1; }

// Offsets of the actors listed: actor i at list position n.
struct TScene {
  std::array<int32_t, 256> RelX{}, RelY{}, SpeedY{};
  std::vector<uint8_t> List;
  void Add(int32_t rx, int32_t ry, int32_t sy) {
    const size_t i = List.empty() ? 3 : size_t(List.back()) + 2;  // not every slot listed
    RelX[i] = rx;
    RelY[i] = ry;
    SpeedY[i] = sy;
    List.push_back(uint8_t(i));
  }
  TFireLineVerdict Classify(const TShooter& s, TFireLinePath p) const {
    return ai::ClassifyFireLine(s.Line(), List.data(), int32_t(List.size()), RelX.data(), RelY.data(), SpeedY.data(),
                                p);
  }
};

enum class TWant { In, Out, Unsure };

TEST(FireLinePathTest, Cases) {
  const TShooter right{20, 0, 1, 5};  // level bullets, flying right: actors ahead have rx < 0
  const TShooter left{20, 0, -1, 5};
  const TShooter climbing{20, 40, 1, 5};  // the bullets' tangent 100 / 2000: 2.9 degrees
  const TShooter wide{20, 0, 1, 45};
  struct Case {
    const char* what;
    TShooter s;
    int32_t rx, ry, sy;
    TWant want;
  };
  const Case cases[] = {
      {"close by, whatever the angle", right, -99, 31, 900, TWant::In},
      {"close by flying left", left, 99, -31, -900, TWant::In},
      {"level and dead ahead", right, -300, -8, 0, TWant::In},
      {"level, 4 degrees high", right, -300, -8 - 21, 0, TWant::In},
      {"level, 6 degrees high", right, -300, -8 - 32, 0, TWant::Out},
      {"level, 6 degrees low, flying left", left, 300, -8 - 32, 0, TWant::Out},
      {"straight above", right, -150, -300, 0, TWant::Out},
      {"the bullets climb with the shooter", climbing, -300, -8 - 15, 0, TWant::In},
      {"the actor's vertical speed turns the bullets' path 8 degrees", climbing, -300, -8 - 15, -300, TWant::Out},
      {"exactly 45 degrees off at tolerance 45", wide, -200, -208, 0, TWant::Unsure},
      {"height beyond 2^20 is left to the caller", right, -300, 1 << 20, 0, TWant::Unsure},
      {"vertical speed beyond 2^21 is left to the caller", right, -300, -8, 1 << 21, TWant::Unsure},
      {"height just inside the exact range", right, -300, -(1 << 20), 0, TWant::Out},
  };
  for (TFireLinePath p : kPaths) {
    if (!ai::FireLinePathRuns(p)) continue;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(Name(p)) + ": " + c.what);
      TScene scene;
      scene.Add(c.rx, c.ry, c.sy);
      const TFireLineVerdict v = scene.Classify(c.s, p);
      EXPECT_EQ(Bit(v.Unsure, 0), c.want == TWant::Unsure);
      EXPECT_EQ(Bit(v.In, 0), c.want == TWant::In);
      if (c.want != TWant::Unsure) {
        EXPECT_EQ(c.s.InLine(c.rx, c.ry, c.sy), c.want == TWant::In);
      }
    }
  }
}

// Lists of every length up to a few hundred of random actors ahead: every path
// answers bit for bit as the plain one, nothing past the list is marked, and
// every answer given is the rule's.
TEST(FireLinePathTest, PathsAgreeWithThePlainOneAndTheRule) {
  std::mt19937 rng(2024);
  auto in = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); };
  int64_t decided = 0, total = 0;
  for (int32_t count : {0, 1, 2, 3, 4, 5, 7, 8, 9, 31, 63, 64, 65, 100, 127, 128, 129, 200, 253, 256}) {
    for (int round = 0; round < 20; ++round) {
      const TShooter s{in(-40, 40) | 1, in(-300, 300), in(0, 1) ? 1 : -1, in(4, 20)};
      TScene scene;
      std::vector<uint8_t> slots(256);
      std::iota(slots.begin(), slots.end(), 0);
      std::shuffle(slots.begin(), slots.end(), rng);
      slots.resize(size_t(count));
      std::sort(slots.begin(), slots.end());
      for (uint8_t i : slots) {
        const int32_t rx = -s.Dir * in(1, 349);
        // Mostly near the bullets' path, so both answers come up often.
        const int32_t ry = in(0, 3) == 0 ? in(-600, 600) : -8 + rx * in(-100, 100) / 400;
        scene.RelX[i] = rx;
        scene.RelY[i] = ry;
        scene.SpeedY[i] = in(-400, 400);
      }
      scene.List = slots;
      const TFireLineVerdict plain = scene.Classify(s, TFireLinePath::Plain);
      for (int32_t n = 0; n < 256; ++n) {
        const uint8_t i = n < count ? slots[size_t(n)] : 0;
        if (n >= count) {
          ASSERT_FALSE(Bit(plain.In, n) || Bit(plain.Unsure, n)) << "past the list at " << n;
          continue;
        }
        ASSERT_FALSE(Bit(plain.In, n) && Bit(plain.Unsure, n));
        ++total;
        if (Bit(plain.Unsure, n)) continue;
        ++decided;
        ASSERT_EQ(Bit(plain.In, n), s.InLine(scene.RelX[i], scene.RelY[i], scene.SpeedY[i]))
            << "rx " << scene.RelX[i] << " ry " << scene.RelY[i] << " sy " << scene.SpeedY[i];
      }
      for (TFireLinePath p : kPaths) {
        if (p == TFireLinePath::Plain || !ai::FireLinePathRuns(p)) continue;
        const TFireLineVerdict v = scene.Classify(s, p);
        ASSERT_EQ(v.In, plain.In) << Name(p) << ", " << count << " listed";
        ASSERT_EQ(v.Unsure, plain.Unsure) << Name(p) << ", " << count << " listed";
      }
    }
  }
  EXPECT_GT(decided, total - total / 1000);  // the rule's arc tangents are needed only rarely
}

// The offsets pass on every path, with and without actors out of play, for
// counts that end inside and on the wide paths' steps and the 64-bit words.
TEST(FireLinePathTest, OffsetsFollowTheRuleOnEveryPath) {
  std::mt19937 rng(7);
  auto in = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); };
  for (TFireLinePath p : kPaths) {
    if (!ai::FireLinePathRuns(p)) continue;
    for (int32_t n : {0, 1, 3, 4, 5, 7, 8, 9, 31, 33, 60, 63, 64, 65, 100, 127, 128, 200, 253, 255, 256})
      for (int32_t shift = 0; shift < 8; ++shift)  // where the offsets start within a 32-byte line
        for (bool withModes : {false, true}) {
          SCOPED_TRACE(std::string(Name(p)) + ", " + std::to_string(n) + ", shifted by " + std::to_string(shift) +
                       (withModes ? ", with modes" : ""));
          std::array<int32_t, 256> px, py, mode;
          alignas(32) int32_t bufX[256 + 8], bufY[256 + 8];
          int32_t* relX = bufX + shift;
          int32_t* relY = bufY + shift;
          for (size_t i = 0; i < 256; ++i) {
            px[i] = in(-5000, 5000);
            py[i] = in(-900, 900);
            mode[i] = in(0, 3) == 0 ? in(-2, 0) : in(1, 5);
            relX[i] = -1000000 - int32_t(i);  // old offsets
            relY[i] = 2000000 + int32_t(i);
          }
          const int32_t ax = in(-3000, 3000), ay = in(-500, 500);
          // Ahead flying right (-349 .. -1) or left (1 .. 349); most of a
          // crowd of 256 in 10,000 px is, so every word has bits.
          const int32_t from = in(0, 1) ? -349 : 1;
          const uint32_t span = 349;
          for (size_t i = 0; i < 256; i += 3) px[i] = ax - from - in(0, 348);
          ai::TAheadBits ahead;
          ahead.fill(~uint64_t(0));
          ai::LineOffsets(px.data(), py.data(), withModes ? mode.data() : nullptr, n, ax, ay, from, span, relX, relY,
                          ahead, p);
          int32_t aheadCount = 0;
          for (int32_t i = 0; i < 256; ++i) {
            const bool written = i < n && (!withModes || mode[size_t(i)] > 0);
            const int32_t rx = written ? ax - px[size_t(i)] : -1000000 - i;
            const int32_t ry = written ? ay - py[size_t(i)] : 2000000 + i;
            const bool isAhead = written && rx >= from && rx < from + int32_t(span);
            aheadCount += isAhead;
            ASSERT_EQ(relX[i], rx) << "actor " << i;
            ASSERT_EQ(relY[i], ry) << "actor " << i;
            ASSERT_EQ(Bit(ahead, i), isAhead) << "actor " << i;
          }
          if (n >= 64) {
            EXPECT_GT(aheadCount, n / 8);
          }
        }
  }
}

}  // namespace
}  // namespace orv
