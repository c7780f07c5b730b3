// Where every actor is (position, mode, vertical speed, and in frames that
// recount the camps whether it is leaving the battle for good), kept in plain
// arrays while BattleFrame walks
// the actor table, so the routines that look at every actor (the line of
// fire above all) read a few KB in order instead of lines of each 2.4 KB
// record.
//
// The copy is exact, not an estimate: BattleFrame takes it at the start of
// its actor walk (actors 0..MaxAct) and again after each actor's turn for
// that actor, and the
// few steps that move or bring into play actors other than the one taking
// its turn (wave release, troop landing, the scattering of a carrier's deck)
// take it whole again. Outside the actor walk there is none, and the routines
// read the actor table itself.
#pragma once
#include <array>
#include <cstdint>

#include "app/ORVmain.h"

namespace orv::ai {

// How an actor counts in the camps' recount of free aircraft: 0 not at all,
// else 1 + 2 (camp - 1) + (1 for a type of attack class 3, 0 for class 0)
// for an aircraft in flight that is leaving for good.
inline uint8_t LeavingKind(const TForm1& f, const TAct& a) {
  if (a.Mode != amFlying || a.RetreatDir == 0 || a.RetreatFree != 0 || (a.Camp != 1 && a.Camp != 2)) return 0;
  const int32_t aiClass = f.Fig[size_t(a.FigIndex >= 0 && a.FigIndex < kFigRows ? a.FigIndex : kFigRows - 1)].AIClass;
  if (aiClass != 0 && aiClass != 3) return 0;
  return uint8_t(1 + 2 * (a.Camp - 1) + (aiClass == 3 ? 1 : 0));
}

struct TActorPositions {
  // Entries 0..HighestTaken hold the actors' values; those above were never
  // taken and are left uninitialised.
  alignas(16) std::array<int32_t, kActors> X;
  alignas(16) std::array<int32_t, kActors> Y;
  alignas(16) std::array<int32_t, kActors> Mode;
  alignas(16) std::array<int32_t, kActors> SpeedY;
  int32_t HighestTaken = -1;
  std::array<uint64_t, 4> OutOfPlay{};  // bit k: Mode[k] <= 0, or entry k never taken
  int32_t OutOfPlayTaken = 0;           // how many taken entries are out of play

  // Whether entry k is the actor's own, for any actor but the one taking its turn.
  bool Holds(int32_t k, int32_t turn) const { return k >= 0 && k <= HighestTaken && k != turn; }

  // Only the walks of frames that recount (every 30th) keep these.
  bool KeepsLeaving = false;
  std::array<uint8_t, kActors> Leaving{};  // LeavingKind of each actor
  std::array<int32_t, 5> LeavingCount{};   // how many of each kind

  explicit TActorPositions(bool keepsLeaving = false) : KeepsLeaving(keepsLeaving) {}

  // Actor i after its turn.
  void Take(const TForm1& f, int32_t i) {
    if (i > HighestTaken) {
      TakeUpTo(f, i);
      return;
    }
    const TAct& a = f.Act[size_t(i)];
    if ((a.Mode <= 0) != (Mode[size_t(i)] <= 0)) {
      OutOfPlay[size_t(i >> 6)] ^= uint64_t(1) << (i & 63);
      OutOfPlayTaken += a.Mode <= 0 ? 1 : -1;
    }
    Copy(f, i, a);
  }
  // Actors 0..last (and any taken before).
  void TakeUpTo(const TForm1& f, int32_t last) {
    last = last > HighestTaken ? last : HighestTaken;
    HighestTaken = last;
    OutOfPlay.fill(~uint64_t(0));
    OutOfPlayTaken = 0;
    uint64_t word = 0;
    for (int32_t i = 0; i <= last; ++i) {
      const TAct& a = f.Act[size_t(i)];
      Copy(f, i, a);
      word |= uint64_t(a.Mode <= 0) << (i & 63);
      OutOfPlayTaken += a.Mode <= 0;
      if ((i & 63) == 63 || i == last) {
        // Entries above last in the same word stay set: never taken.
        OutOfPlay[size_t(i >> 6)] = (i & 63) == 63 ? word : word | (~uint64_t(0) << ((i & 63) + 1));
        word = 0;
      }
    }
  }
  void TakeAll(const TForm1& f) { TakeUpTo(f, kActors - 1); }

 private:
  void Copy(const TForm1& f, int32_t i, const TAct& a) {
    X[size_t(i)] = a.X;
    Y[size_t(i)] = a.Y;
    Mode[size_t(i)] = a.Mode;
    SpeedY[size_t(i)] = a.SpeedY;
    if (KeepsLeaving) {
      const uint8_t leaving = LeavingKind(f, a);
      if (leaving != Leaving[size_t(i)]) {
        --LeavingCount[Leaving[size_t(i)]];
        ++LeavingCount[leaving];
        Leaving[size_t(i)] = leaving;
      }
    }
  }
};

// The copy of the actor walk f is in, or nullptr.
TActorPositions* PositionsOf(const TForm1& f);

// Makes a copy current for f's actor walk while it lives.
class TPositionsScope {
 public:
  TPositionsScope(const TForm1& f, TActorPositions& p);
  ~TPositionsScope();
  TPositionsScope(const TPositionsScope&) = delete;
  TPositionsScope& operator=(const TPositionsScope&) = delete;

 private:
  const TForm1* PrevOwner_;
  TActorPositions* Prev_;
};

// After a step that changed actors other than the current one.
inline void RetakePositions(const TForm1& f) {
  if (TActorPositions* p = PositionsOf(f)) p->TakeAll(f);
}

}  // namespace orv::ai
