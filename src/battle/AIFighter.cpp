// The fighter pilot: target choice, dogfighting, gunnery and the decision to
// go home. Every routine flies the current actor through its sticks and
// requests only; the flight model and the guns carry them out.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "battle/AICommon.h"
#include "battle/AngleFilter.h"
#include "battle/FireLine.h"
#include "battle/Positions.h"

namespace orv {

using ai::Abs;
using ai::Sign;

void TForm1::CheckEnemyNear() {
  TAct& a = Act[size_t(CurAct)];
  const TCamp& camp = ai::CampOf(*this, a.Camp);
  a.EnemyNear = false;
  // The last actor in use is deliberately not examined (j < MaxAct).
  const ai::TActorPositions* pos = ai::PositionsOf(*this);
  const int32_t last = std::min(MaxAct, kActors) - 1;
  ai::BitsOf(camp.EnemyFighters).ForEachUpTo(last, [&](int32_t j) {
    a.EnemyNear = Abs(a.X - (pos && j != CurAct ? pos->X[size_t(j)] : Act[size_t(j)].X)) < 350;
    return !a.EnemyNear;
  });
}

void TForm1::PickFighterTarget() {
  TAct& a = Act[size_t(CurAct)];
  const TFig& type = ai::TypeOf(*this, a);
  const TCamp& camp = ai::CampOf(*this, a.Camp);
  const int32_t mapWidth = ai::MapWidthOf(*this);

  a.AIClass = 0;
  const int32_t oldT = a.Target;
  int32_t best = 100000;
  int32_t pick = kNoTarget;
  bool found = false;

  // How many pilots may already be on a candidate.
  int32_t q = camp.FighterQuota;
  if (!a.EnemyNear) q = std::min(camp.FighterQuota, (a.SubCount > 0 || 2 * a.HP < a.MaxHP) ? 1 : 3);

  // The members of a set below kNoTarget, in ascending order (none of the
  // scans below changes a set).
  auto forEachIn = [](const TActorSet& set, auto&& f) {
    ai::BitsOf(set).ForEachUpTo(kNoTarget - 1, [&](int32_t i) {
      f(i);
      return true;
    });
  };
  // Enemy aircraft of one class; nearChase is the distance under which a
  // bandit heading home is still worth the chase.
  auto scanAir = [&](const TActorSet& set, int32_t nearChase) {
    forEachIn(set, [&](int32_t i) {
      const TAct& e = Act[size_t(i)];
      a.RelX[size_t(i)] = a.X - e.X;
      const int32_t rel = a.RelX[size_t(i)];
      const int32_t dist = Abs(rel);
      int32_t limit;
      if (e.RetreatDir != 0 && e.RetreatFree == 0) {
        const TFig& et = ai::TypeOf(*this, e);
        const int32_t edge = e.X < mapWidth / 2 ? 0 : mapWidth;
        bool worth = dist < nearChase || Sign(int64_t(rel)) == e.RetreatDir;
        if (!worth && Abs(e.X - edge) > dist && type.MaxSpeed > et.MaxSpeed)
          worth = (int64_t(dist) * 100) / (type.MaxSpeed - et.MaxSpeed) < 600;
        limit = (worth && q != 0) ? 1 : 0;
      } else {
        limit = q + 1;
      }
      if (i == oldT) ++limit;
      if (dist < best && e.HP > 0 && e.Attackers < limit) {
        best = dist;
        pick = i;
        found = true;
      }
    });
  };

  // With under 5 rounds a pilot leaves the enemy's aircraft alone while the
  // enemy has bombers in play: it only looks at ground targets.
  if (camp.EnemyBombers.Empty() || a.Rounds >= 5) {
    if (!camp.EnemyBombers.Empty()) scanAir(camp.EnemyBombers, 500);
    const bool skipFighters = a.Factors.Has(TActFactorM::ICOnly) || (found && !a.Factors.Has(TActFactorM::PreferDF));
    if (!skipFighters && !camp.EnemyFighters.Empty()) scanAir(camp.EnemyFighters, 600);
  }

  const bool commitNow = found && q < (a.SubCount > 0 ? 0 : 2);
  if (!commitNow && !camp.EnemySurface.Empty()) {
    if (a.SubCount > 0) {
      // An airborne candidate counts as at least 640 px away for a pilot with bombs.
      best = std::max(best, 640);
      forEachIn(camp.EnemySurface, [&](int32_t i) {
        const TAct& s = Act[size_t(i)];
        a.RelX[size_t(i)] = a.X - s.X;
        const int32_t dist = Abs(a.RelX[size_t(i)]);
        int32_t limit = camp.BomberQuota + 1;
        if (a.Factors.Has(TActFactorM::BombAbout)) limit = std::max(limit, 3);
        if (i == oldT) ++limit;
        if (dist < best && dist > 350 && s.Attackers < limit) {
          best = dist;
          pick = i;
          found = true;
          a.AIClass = 3;
        }
      });
    } else if (!a.Factors.Has(TActFactorM::NoStrafe)) {
      const bool healthy = 2 * a.HP > a.MaxHP;
      forEachIn(camp.EnemySurface, [&](int32_t i) {
        const TAct& s = Act[size_t(i)];
        const TFig& st = ai::TypeOf(*this, s);
        a.RelX[size_t(i)] = a.X - s.X;
        const int32_t dist = Abs(a.RelX[size_t(i)]);
        int32_t limit = 3;
        if (i == oldT) ++limit;
        if (dist < best && s.Attackers < limit && 2 * type.MaxPower > st.Armor + 6 &&
            (healthy || !ai::HasTrait(st, kTraitArmed))) {
          best = dist;
          pick = i;
          found = true;
        }
      });
    }
  }

  if (found) {
    if (TAct* old = ai::TargetPtr(*this, oldT)) old->Attackers -= 1;
    TAct& t = Act[size_t(pick)];
    t.Attackers += 1;
    a.Target = pick;
    a.Engaged = true;
    const TFig& tt = ai::TypeOf(*this, t);
    a.CanCatch = type.MaxSpeed + 50 - Random(100) >= tt.MaxSpeed;
    a.CanOutgun = tt.Armor >= 0 && tt.Armor <= 9 && type.Armor >= 0 && type.Armor <= 9 &&
                  type.FirePower[size_t(tt.Armor)] + 50 - 9 * int32_t(a.Quirk) > tt.FirePower[size_t(type.Armor)];
    a.CanOutAccel = type.Accel + 1 >= tt.Accel;
    a.TargetOnSurface = camp.EnemySurface.Has(pick);
    a.TargetIsAttacker = t.AIClass == 3;
  }
  a.Idle = !a.Engaged;
}

void TForm1::HoldAltitude() {
  TAct& a = Act[size_t(CurAct)];
  const TFig& type = ai::TypeOf(*this, a);
  if (a.StickY == 0 && Random(30) == 0) a.StickY = Random(3) - 1;
  if (Abs(a.SpeedY) <= type.Accel && Random(10) > 0) a.StickY = 0;
  if (Abs(a.SpeedY) > 200 && Sign(int64_t(a.SpeedY)) == a.StickY) a.StickY = 0;
  if (a.Y > 250 - 10 * int32_t(a.Quirk)) a.StickY = -1;
  if (a.Y < -50 - 10 * type.AltClass) a.StickY = 1;
}

namespace {

// Climb of the actor's own bullets: straight up for upward-firing guns, else
// the aircraft's vertical motion carried into the shot.
long double BulletClimb(const TFig& type, int32_t muzzle, int32_t speedY) {
  if (ai::HasTrait(type, kTraitUpwardGuns)) return -1200.0L;
  return (long double)(muzzle) * (long double)(speedY) / 8.0L;
}

// Lists the actors whose bits are set, in ascending order; returns how many.
int32_t ListAhead(const ai::TAheadBits& ahead, uint8_t* list) {
  int32_t count = 0;
  for (size_t w = 0; w < ahead.size(); ++w)
    for (uint64_t bits = ahead[w]; bits != 0; bits &= bits - 1)
      list[count++] = uint8_t(w * 64 + size_t(std::countr_zero(bits)));
  return count;
}

// For each pattern of eight bits, the places of the set ones in ascending
// order, packed one per byte from the lowest, and how many there are (the
// x86-64 baseline has no population count instruction).
struct TBitPlaces {
  std::array<uint64_t, 256> Places{};
  std::array<uint8_t, 256> Count{};
};
constexpr TBitPlaces kBitPlaces = [] {
  TBitPlaces t;
  for (int m = 0; m < 256; ++m) {
    int c = 0;
    for (int k = 0; k < 8; ++k)
      if ((m >> k) & 1) t.Places[size_t(m)] |= uint64_t(k) << (8 * c++);
    t.Count[size_t(m)] = uint8_t(c);
  }
  return t;
}();

// ListAhead for many bits, with none set from n on: eight at a time and
// without a branch that depends on them. list needs room for n + 8.
int32_t ListAheadUpTo(const ai::TAheadBits& ahead, int32_t n, uint8_t* list) {
  int32_t count = 0;
  uint64_t base = 0;  // the first index of the byte, in every byte
  for (int32_t w = 0; w * 64 < n; ++w) {
    uint64_t word = ahead[size_t(w)];
    for (int32_t b = 0; b < 8; ++b) {
      const uint32_t mask = uint32_t(word) & 0xFFu;
      const uint64_t places = kBitPlaces.Places[mask] + base;
      std::memcpy(list + count, &places, 8);
      count += kBitPlaces.Count[mask];
      word >>= 8;
      base += 0x0808080808080808ull;
    }
  }
  return count;
}

// The line-of-fire offsets of every actor in play but the shooter from the
// walk's copy of the positions: an actor out of play keeps its old offsets;
// bit i of ahead says whether actor i is in play and its horizontal offset
// lies in from .. from + span - 1.
inline void OffsetsFromPositions(const ai::TActorPositions& pos, int32_t self, int32_t last, int32_t ax, int32_t ay,
                                 int32_t from, uint32_t span, int32_t* relX, int32_t* relY, ai::TAheadBits& ahead) {
  const int32_t n = last + 1;
  // The actors out of play and the shooter keep their old offsets and are
  // not ahead: their bits, 0..n-1 only.
  ai::TAheadBits keepBits{};
  const bool few = pos.OutOfPlayTaken <= n / 8;
  if (few)
    for (int32_t w = 0; w < 4 && w * 64 < n; ++w)
      keepBits[size_t(w)] =
          n - w * 64 >= 64 ? pos.OutOfPlay[size_t(w)] : pos.OutOfPlay[size_t(w)] & ((uint64_t(1) << (n - w * 64)) - 1);
  if (self >= 0 && self < n) keepBits[size_t(self >> 6)] |= uint64_t(1) << (self & 63);
  std::array<uint8_t, kActors> keep;
  const int32_t kept = ListAhead(keepBits, keep.data());
  std::array<int32_t, kActors> keepX, keepY;
  for (int32_t j = 0; j < kept; ++j) {
    keepX[size_t(j)] = relX[keep[size_t(j)]];
    keepY[size_t(j)] = relY[keep[size_t(j)]];
  }
  if (few) {
    // Few out of play: kept aside, written over by a plain pass, put back after it.
    ai::LineOffsets(pos.X.data(), pos.Y.data(), nullptr, n, ax, ay, from, span, relX, relY, ahead);
  } else {
    // Many (units held back for later waves): only the shooter's own are put
    // back; those out of play are left by a blend.
    ai::LineOffsets(pos.X.data(), pos.Y.data(), pos.Mode.data(), n, ax, ay, from, span, relX, relY, ahead);
  }
  for (int32_t j = 0; j < kept; ++j) {
    relX[keep[size_t(j)]] = keepX[size_t(j)];
    relY[keep[size_t(j)]] = keepY[size_t(j)];
  }
  for (size_t w = 0; w < ahead.size(); ++w) ahead[w] &= ~keepBits[w];
}

}  // namespace

void TForm1::AimCheck() {
  TAct& a = Act[size_t(CurAct)];
  const TFig& type = ai::TypeOf(*this, a);
  const int32_t T = a.Target;
  const TAct& t = ai::TargetView(*this, T);
  const int32_t muzzle = ai::MainGun(*this, type).MuzzleSpeed;
  const bool upward = ai::HasTrait(type, kTraitUpwardGuns);
  const int32_t relX = a.RelX[ai::RelIndex(T)], relY = a.RelY[ai::RelIndex(T)];

  const int32_t dirV = Sign(int64_t(a.VX));
  // The bullets' tangent in eighths, as in FireLineCheck.
  const int64_t climb8 = upward ? -9600 : int64_t(muzzle) * a.SpeedY;
  a.AimAngle.Set(int64_t(relY) + 8, relX, 1, a.Facing);
  a.GunAngle.Set(climb8 - 8 * int64_t(t.SpeedY), int64_t(dirV) * muzzle * 800, 8, a.Facing);
  a.FireReq = Abs(relX) > 15 && (upward || Abs(relY) < 240) && ai::GapBelow(a.AimAngle, a.GunAngle, upward ? 15 : 7);
  if (a.FireReq)
    if (TAct* tp = ai::TargetPtr(*this, T)) tp->Threat += (tp->Facing == a.Facing) ? 3 : 1;
}

void TForm1::FireLineCheck() {
  TAct& a = Act[size_t(CurAct)];
  const TFig& type = ai::TypeOf(*this, a);
  const int32_t muzzle = ai::MainGun(*this, type).MuzzleSpeed;
  const bool upward = ai::HasTrait(type, kTraitUpwardGuns);
  const int32_t dirV = Sign(int64_t(a.VX));
  const int32_t tolerance = a.Skill + (upward ? 14 : 4);
  // The bullets' tangent in eighths: their climb is a whole number of eighths.
  const int64_t climb8 = upward ? -9600 : int64_t(muzzle) * a.SpeedY;
  const int64_t gunDen8 = int64_t(dirV) * muzzle * 800;
  const bool quickTest = gunDen8 != 0 && (a.Facing == 1 || a.Facing == -1);

  // First every actor in play gets its offsets; then those ahead within
  // 350 px are looked at in index order.
  const int32_t last = ai::ScanEnd(*this);
  const int32_t ax = a.X, ay = a.Y;
  // Ahead within 350 px: rx in -349..-1 flying right, 1..349 flying left, 0 standing.
  const int32_t aheadFrom = dirV > 0 ? -349 : (dirV < 0 ? 1 : 0);
  const uint32_t aheadSpan = dirV != 0 ? 349 : 1;
  int32_t* relX = a.RelX.data();
  int32_t* relY = a.RelY.data();
  const double tanTol = tolerance >= 1 && tolerance <= 80 ? ai::TanOfDegrees()[size_t(tolerance)] : 0;

  int32_t best = 100000;
  int32_t pick = -1;
  int32_t balance = 0;
  bool seen = false;
  int32_t lastSpeedY = 0;  // of the last actor looked at: GunAngle keeps its value
  auto consider = [&](int32_t i, int32_t speedY, int32_t camp) {
    const int32_t rx = relX[i], ry = relY[i];
    bool inLine = Abs(rx) < 100 && Abs(ry) < 32;
    if (!inLine) {
      ai::TAngleCmp r = ai::TAngleCmp::Unsure;
      if (quickTest)
        r = ai::AngleGapBelow(int64_t(ry) + 8, rx, climb8 - 8 * int64_t(speedY), gunDen8, tolerance, tanTol);
      if (r == ai::TAngleCmp::Unsure) [[unlikely]] {
        const long double ang = ai::AtanDeg((long double)(ry) + 8.0L, (long double)(rx)) * a.Facing;
        const long double c = BulletClimb(type, muzzle, a.SpeedY);
        const long double gun = ai::AtanDeg(c - speedY, (long double)(dirV)*muzzle * 100.0L) * a.Facing;
        inLine = std::fabs(ang - gun) < tolerance;
      } else {
        inLine = r == ai::TAngleCmp::Below;
      }
    }
    // The nearest in the line, and how many friends and foes it holds.
    const bool nearer = inLine & (Abs(rx) < best);
    best = nearer ? Abs(rx) : best;
    pick = nearer ? i : pick;
    balance += inLine ? (camp == a.Camp ? -1 : 1) : 0;
    seen = true;
    lastSpeedY = speedY;
  };

  const ai::TActorPositions* walk = ai::PositionsOf(*this);
  const ai::TActorPositions* pos = walk && walk->HighestTaken >= last ? walk : nullptr;
  // The quick test in doubles is exact while every product stays below 2^53.
  const bool exactInDoubles =
      quickTest && std::abs(gunDen8) < (int64_t(1) << 26) && std::abs(climb8) < (int64_t(1) << 25);
  if (pos && exactInDoubles) {
    ai::TAheadBits ahead;
    OffsetsFromPositions(*pos, CurAct, last, ax, ay, aheadFrom, aheadSpan, relX, relY, ahead);
    std::array<uint8_t, kActors + 8> list;
    const int32_t count = ListAheadUpTo(ahead, last + 1, list.data());
    // Every actor ahead has rx of the sign -dirV, so the sign of rx times the
    // bullets' divisor is that of -muzzle for all of them.
    ai::TFireLine line;
    line.GunDen = double(gunDen8);
    line.Climb = double(climb8);
    line.Flip = muzzle > 0 ? -1.0 : 1.0;
    line.TanTol = tanTol;
    ai::TFireLineVerdict verdict = ai::ClassifyFireLine(line, list.data(), count, relX, relY, pos->SpeedY.data());
    // The few the quick test leaves open go by the extended-precision formula.
    for (size_t w = 0; w < verdict.Unsure.size(); ++w)
      for (uint64_t bits = verdict.Unsure[w]; bits != 0; bits &= bits - 1) {
        const int32_t n = int32_t(w * 64) + std::countr_zero(bits);
        const int32_t i = list[size_t(n)];
        const long double ang = ai::AtanDeg((long double)(relY[i]) + 8.0L, (long double)(relX[i])) * a.Facing;
        const long double c = BulletClimb(type, muzzle, a.SpeedY);
        const long double gun = ai::AtanDeg(c - pos->SpeedY[size_t(i)], (long double)(dirV)*muzzle * 100.0L) * a.Facing;
        if (std::fabs(ang - gun) < tolerance) verdict.In[w] |= uint64_t(1) << (n & 63);
      }
    // The nearest in the line (the first of equals in index order), and how
    // many friends and foes it holds.
    for (size_t w = 0; w < verdict.In.size(); ++w)
      for (uint64_t bits = verdict.In[w]; bits != 0; bits &= bits - 1) {
        const int32_t i = list[w * 64 + size_t(std::countr_zero(bits))];
        const bool nearer = Abs(relX[i]) < best;
        best = nearer ? Abs(relX[i]) : best;
        pick = nearer ? i : pick;
        balance += Act[size_t(i)].Camp == a.Camp ? -1 : 1;
      }
    if (count > 0) {
      seen = true;
      lastSpeedY = pos->SpeedY[list[size_t(count - 1)]];
    }
  } else if (pos) {
    ai::TAheadBits ahead;
    OffsetsFromPositions(*pos, CurAct, last, ax, ay, aheadFrom, aheadSpan, relX, relY, ahead);
    std::array<uint8_t, kActors> list;
    const int32_t count = ListAhead(ahead, list.data());
    for (int32_t n = 0; n < count; ++n) {
      const int32_t i = list[size_t(n)];
      consider(i, pos->SpeedY[size_t(i)], Act[size_t(i)].Camp);
    }
  } else {
    for (int32_t i = 0; i <= last; ++i) {
      const TAct& o = Act[size_t(i)];
      if (o.Mode <= 0 || i == CurAct) continue;
      relX[i] = ax - o.X;
      relY[i] = ay - o.Y;
      if (uint32_t(relX[i] - aheadFrom) < aheadSpan) consider(i, o.SpeedY, o.Camp);
    }
  }
  if (seen) a.GunAngle.Set(climb8 - 8 * int64_t(lastSpeedY), gunDen8, 8, a.Facing);
  if (pick < 0) return;
  TAct& p = Act[size_t(pick)];
  if (p.Camp == 0) return;  // a neutral in front: leave the trigger as it is
  if (p.Camp == a.Camp || balance < 0) {
    if (a.FireReq) a.Threat -= 2;
    a.FireReq = false;
    return;
  }
  if (a.Skill > 1) {
    a.FireReq = true;
    p.Threat += (p.Facing == a.Facing) ? 3 : 1;
  }
  // Switch to an enemy crossing the sights when the present target is far.
  const int32_t T = a.Target;
  const TAct& t = ai::TargetView(*this, T);
  if (pick != kNoTarget && Sign(int64_t(p.VX)) == dirV && Abs(a.RelX[ai::RelIndex(T)]) > 640 && a.AIClass == 0 &&
      !a.Factors.Has(TActFactorM::ICOnly) && (t.AIClass == p.AIClass || Random(15) < int32_t(a.Quirk))) {
    if (TAct* tp = ai::TargetPtr(*this, T)) tp->Attackers -= 1;
    p.Attackers += 1;
    a.Target = pick;
  }
}

void TForm1::PlayerThreat() {
  TAct& a = Act[size_t(CurAct)];
  const TAct& pl = Act[0];
  if (!a.ArrowFlag || Abs(a.RelX[0]) >= 330 || Sign(int64_t(a.RelX[0])) != pl.Facing) return;
  if (Abs(a.VY - pl.VY) >= 300 || pl.Cooldown[1] <= 0) return;
  const TFig& type = ai::TypeOf(*this, a);
  const TFig& ptype = ai::TypeOf(*this, pl);
  const bool upward = ai::HasTrait(ptype, kTraitUpwardGuns);
  const int32_t ownMuzzle = ai::MainGun(*this, type).MuzzleSpeed;
  const int32_t playerMuzzle = ai::MainGun(*this, ptype).MuzzleSpeed;
  // Both angles are taken with the actor's facing, so |ang + g| is
  // |atan p1 + atan p2|, the gap between atan p1 and atan(-p2), the arc
  // tangent being odd (p2 the bullets' tangent in eighths, as in AimCheck).
  const int64_t n1 = int64_t(a.RelY[0]) + 8, d1 = a.RelX[0];
  const int64_t n2 = -((upward ? -9600 : int64_t(ownMuzzle) * a.SpeedY) - 8 * int64_t(pl.SpeedY));
  const int64_t d2 = int64_t(playerMuzzle) * a.Facing * 800;
  ai::TAngleCmp r = ai::TAngleCmp::Unsure;
  if (ai::QuickTestable(n1, d1, n2, d2)) r = ai::AngleGapBelow(n1, d1, n2, d2, 10);
  bool aimed = r == ai::TAngleCmp::Below;
  if (r == ai::TAngleCmp::Unsure) [[unlikely]] {
    const long double ang = ai::AtanDeg((long double)(a.RelY[0]) + 8.0L, (long double)(a.RelX[0])) * a.Facing;
    const long double c = upward ? -1200.0L : (long double)(ownMuzzle)*a.SpeedY / 8.0L;
    const long double g = ai::AtanDeg(c - pl.SpeedY, (long double)(playerMuzzle)*a.Facing * 100.0L) * a.Facing;
    aimed = std::fabs(ang + g) < 10;
  }
  if (aimed) a.Threat += (pl.Facing == a.Facing) ? 6 : 2;
}

void TForm1::DecideRetreat() {
  TAct& a = Act[size_t(CurAct)];
  const TFig& type = ai::TypeOf(*this, a);
  const TCamp& camp = ai::CampOf(*this, a.Camp);
  const bool htf = camp.EscFactors.Has(TCampEscFactorM::HTF);
  a.RetreatFree = 0;
  bool leave = false;
  if (a.Mode == amFlying && int64_t(a.HP) < (int64_t(a.MaxHP) * (2 * int32_t(a.Quirk) + 20)) / 100 &&
      a.Factors.Has(TActFactorM::EID) && htf) {
    leave = true;
  } else if (htf) {
    if (type.Category == fcFighter)
      leave = (type.AIClass == 0 && a.Rounds <= 5) || (type.AIClass == 3 && a.SubCount <= 0);
    else if (type.Category == fcBomber)
      leave = a.SubCount <= 0;
  }
  if (leave) {
    a.JettisonReq = true;
    a.RetreatFree = 0;
  } else if (a.Mode == amFlying && a.Idle) {
    a.RetreatFree = 1;
  } else {
    return;
  }
  a.RetreatDir = Sign(int64_t(a.X) - ai::MapWidthOf(*this) / 2);
  if (a.RetreatDir == 0) a.RetreatDir = a.Facing;
  if (camp.EscFactors.Has(TCampEscFactorM::NoL) && a.RetreatDir == -1)
    a.RetreatDir = 1;
  else if (camp.EscFactors.Has(TCampEscFactorM::NoR) && a.RetreatDir == 1)
    a.RetreatDir = -1;
}

void TForm1::CancelRetreat() {
  TAct& a = Act[size_t(CurAct)];
  if (a.Engaged) {
    a.RetreatDir = 0;
    a.RetreatFree = 0;
  }
}

}  // namespace orv
