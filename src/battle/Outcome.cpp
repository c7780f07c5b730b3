// Win and lose evaluation of the two fighting camps, the destination check and
// the free-aircraft recount.
#include <algorithm>

#include "app/ORVmain.h"
#include "battle/Positions.h"

namespace orv {

namespace {

using F = TcampFactorM;

// The unit type of a row; a row outside the table reads the last, empty one.
const TFig& TypeOf(const std::array<TFig, kFigRows>& fig, int32_t row) {
  return fig[size_t(InRange(row, 0, kFigRows - 1) ? row : kFigRows - 1)];
}

// Whether camp c (enemy e) meets its win conditions.
bool CampMeetsConditions(const TCamp& c, const TCamp& e, bool destinationPassed) {
  const TcampFactor f = c.Factors;
  const bool orCheck = f.Has(F::OrCheck);
  // The conditions in their fixed order of evaluation.
  const struct {
    F Factor;
    bool Met;
  } conditions[] = {
      {F::NoEnemyTank, c.EnemyVehicles.Empty()},
      {F::NoEnemyFleet, c.EnemyShips.Empty()},
      {F::NoEnemyHead, c.EnemyHeads.Empty()},
      {F::NoEnemyFighter, c.EnemyFighters.Empty()},
      {F::NoEnemyBomber, c.EnemyBombers.Empty()},
      {F::PassDestined, destinationPassed},
      {F::SplashOne, e.UnitsDestroyed > 0},
      {F::NoEnemyEmbark, c.EnemyEmbarked.Empty()},
      {F::Splash80Per, int64_t(5) * e.UnitsDestroyed >= int64_t(4) * e.UnitsTotal},
      {F::Splash50Per, int64_t(2) * e.UnitsDestroyed >= int64_t(e.UnitsTotal)},
      {F::TargetEscape, c.HeadsEscaped + c.TargetsEscaped > 0},
      {F::NoEnemyUnrelease, c.EnemyHeld.Empty()},
      {F::SplashAllTarget, c.EnemyTargets.Empty() && e.TargetsEscaped == 0},
  };
  int result = orCheck ? 0 : 1;
  bool any = false;
  for (const auto& cond : conditions) {
    if (!f.Has(cond.Factor)) continue;
    any = true;
    if (orCheck)
      result += cond.Met ? 1 : 0;
    else
      result *= cond.Met ? 1 : 0;
  }
  if (!any) result = 0;  // a camp without conditions never wins
  if (f.Has(F::TemporaryVoid)) result = 0;
  return result > 0;
}

}  // namespace

void TForm1::CheckOutcome() {
  if (Outcome == -1) return;  // a lost battle stays lost
  const bool passed = Combat.DestinationPassed;
  const bool camp1 = CampMeetsConditions(Camp[1], Camp[2], passed);
  const bool camp2 = CampMeetsConditions(Camp[2], Camp[1], passed);
  if (camp1) Outcome = 1;
  if (camp2) Outcome = -1;  // both at once: the battle is lost
}

void TForm1::CheckDestination() {
  const TAct& a = Act[size_t(CurAct)];
  const int32_t from = a.X;
  const int32_t to = a.X - a.VX / 100;
  const int32_t lo = std::min(from, to), hi = std::max(from, to);
  for (int d = 0; d <= MaxAct && d < kActors; ++d) {
    const TAct& dest = Act[size_t(d)];
    if (!dest.Factors.Has(TActFactorM::Destination)) continue;
    const int32_t centre = dest.X + TypeOf(Fig, dest.FigIndex).HalfWidth;
    if (centre >= lo && centre <= hi) {
      Combat.DestinationPassed = true;
      CheckOutcome();
    }
  }
}

void TForm1::RecountCamps() {
  for (int c : {1, 2}) {
    Camp[size_t(c)].FightersFree = Camp[size_t(c)].FightersPresent;
    Camp[size_t(c)].BombersFree = Camp[size_t(c)].BombersPresent;
  }
  if (const ai::TActorPositions* pos = ai::PositionsOf(*this); pos && pos->KeepsLeaving) {
    // The walk keeps the count of every kind; the actor taking its turn
    // counts as it is now, and actors beyond MaxAct not at all.
    std::array<int32_t, 5> n = pos->LeavingCount;
    for (int k = std::max(MaxAct + 1, 0); k <= pos->HighestTaken; ++k) --n[pos->Leaving[size_t(k)]];
    if (CurAct >= 0 && CurAct <= MaxAct && CurAct < kActors) {
      --n[pos->Leaving[size_t(CurAct)]];
      ++n[ai::LeavingKind(*this, Act[size_t(CurAct)])];
    }
    Camp[1].FightersFree -= n[1];
    Camp[1].BombersFree -= n[2];
    Camp[2].FightersFree -= n[3];
    Camp[2].BombersFree -= n[4];
    return;
  }
  for (int k = 0; k <= MaxAct && k < kActors; ++k) {
    const TAct& a = Act[size_t(k)];
    if (a.Mode != amFlying || a.RetreatDir == 0 || a.RetreatFree != 0) continue;
    if (a.Camp != 1 && a.Camp != 2) continue;
    switch (TypeOf(Fig, a.FigIndex).AIClass) {
      case 0: --Camp[size_t(a.Camp)].FightersFree; break;
      case 3: --Camp[size_t(a.Camp)].BombersFree; break;
      default: break;
    }
  }
}

}  // namespace orv
