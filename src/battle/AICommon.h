// Small helpers shared by the computer pilots and the surface-unit brains.
#pragma once
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "app/ORVmain.h"

namespace orv::ai {

inline int32_t Sign(int64_t v) { return (v > 0) - (v < 0); }
inline int32_t Sign(long double v) { return (v > 0) - (v < 0); }
inline int32_t Abs(int32_t v) { return v < 0 ? -v : v; }

using ::orv::AtanDeg;

// Target 255 is "none"; it never reads or writes the actor table. Actor slot
// 255 can therefore not be chosen as a target either.
inline bool IsTarget(int32_t t) { return t >= 0 && t < kNoTarget; }

// What the brains see when they look at "no target": an empty slot.
inline const TAct& NoActor() {
  static const TAct kNone{};
  return kNone;
}

inline const TAct& TargetView(const TForm1& f, int32_t t) { return IsTarget(t) ? f.Act[size_t(t)] : NoActor(); }
inline TAct* TargetPtr(TForm1& f, int32_t t) { return IsTarget(t) ? &f.Act[size_t(t)] : nullptr; }

// Index into the actor's own RelX / RelY arrays (always 0..255).
inline size_t RelIndex(int32_t t) { return size_t(t) & 255u; }

inline const TFig& TypeOf(const TForm1& f, const TAct& a) {
  return f.Fig[(a.FigIndex >= 0 && a.FigIndex < kFigRows) ? size_t(a.FigIndex) : size_t(kFigRows - 1)];
}

inline const TBulS& Weapon(const TForm1& f, int32_t w) { return f.Bul[(w >= 0 && w < kBulRows) ? size_t(w) : 0]; }

// The main gun (slot 1) of a type.
inline const TBulS& MainGun(const TForm1& f, const TFig& t) { return Weapon(f, t.Guns[1]); }

inline bool HasTrait(const TFig& t, uint16_t trait) { return (t.Traits & trait) != 0; }

// The members of either of two actor sets, as bits (one per actor index).
struct TActorBits {
  std::array<uint8_t, 32> Bytes{};
  bool Has(int32_t k) const { return (Bytes[size_t(k >> 3) & 31] >> (k & 7)) & 1; }
  // Members 64 w .. 64 w + 63 as the bits of one word.
  uint64_t Word(int32_t w) const {
    uint64_t bits = 0;
    for (int32_t b = 0; b < 8; ++b) bits |= uint64_t(Bytes[size_t(w * 8 + b)]) << (8 * b);
    return bits;
  }
  // Calls f(k) for every member k from 0 to last in ascending order, as a
  // scan of every index testing Has would, until f returns false.
  template <class F>
  void ForEachUpTo(int32_t last, F&& f) const {
    for (int32_t w = 0; w < 4 && w * 64 <= last; ++w) {
      uint64_t bits = Word(w);
      if (last - w * 64 < 63) bits &= (uint64_t(1) << (last - w * 64 + 1)) - 1;
      for (; bits != 0; bits &= bits - 1)
        if (!f(w * 64 + std::countr_zero(bits))) return;
    }
  }
};
inline TActorBits BitsOf(const TActorSet& p) {
  TActorBits u;
  u.Bytes = p.Bytes();
  return u;
}
inline TActorBits Union(const TActorSet& p, const TActorSet& q) {
  TActorBits u;
  for (size_t i = 0; i < 32; ++i) u.Bytes[i] = uint8_t(p.Bytes()[i] | q.Bytes()[i]);
  return u;
}

inline TCamp& CampOf(TForm1& f, int32_t c) { return f.Camp[(c >= 0 && c < kCamps) ? size_t(c) : 0]; }
// Camp 3 - c holds the sets in which camp c's units are listed.
inline TCamp& EnemyCampOf(TForm1& f, int32_t c) { return CampOf(f, 3 - c); }

inline int32_t MapWidthOf(const TForm1& f) {
  return f.MissionData[(f.MissionNo >= 0 && f.MissionNo < kMissions) ? size_t(f.MissionNo) : 0].MapWidth;
}

// Highest actor index a scan may visit.
inline int32_t ScanEnd(const TForm1& f) { return f.MaxAct < 0 ? -1 : (f.MaxAct > 255 ? 255 : f.MaxAct); }

// The actor's own pull-out estimate.
struct TPullOut {
  int32_t H = 0;     // height above its ground line
  int64_t Drop = 0;  // height needed to pull out of the present dive
  bool MustPull = false;
  bool DiveTooFast = false;
};

inline TPullOut PullOutOf(const TAct& a, const TFig& t) {
  TPullOut p;
  const int64_t rec = t.RecoveryAccel > 0 ? t.RecoveryAccel : 1;
  const int64_t vy = a.VY;
  p.H = a.GroundY - a.Y;
  p.Drop = ((vy / rec + t.PullUpTime + t.PullUpExtra) * vy) / (95 - 2 * int64_t(a.Quirk)) + t.PullUpHeight;
  p.MustPull = (170 - 2 * int64_t(a.Quirk)) * (int64_t(p.H) - 30) * rec <= vy * vy;
  p.DiveTooFast = vy > 0 && vy * vy >= int64_t(p.H) * rec * 200;
  return p;
}

// Each of the five cooldowns one frame nearer to 0.
inline void TickCooldownsOf(TAct& a) {
  for (int32_t& c : a.Cooldown) c -= c > 0;
}

inline bool OnSlot(const TForm1& f, int32_t period) { return f.FrameCount % period == f.CurAct % period; }

}  // namespace orv::ai
