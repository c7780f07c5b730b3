// Surface units: ships and vehicles patrolling their zone, anti-aircraft guns,
// turret guns of any armed actor, ground movement and the landing of troops.
#include <algorithm>

#include "battle/AICommon.h"
#include "battle/Positions.h"
#include "battle/SurfaceSteps.h"
#include "platform/Language.h"

namespace orv {

using ai::Abs;
using ai::Sign;

void TForm1::PickShipTarget() {
  TAct& a = Act[size_t(CurAct)];
  const TFig& type = ai::TypeOf(*this, a);
  const TCamp& camp = ai::CampOf(*this, a.Camp);
  const int32_t reach = ai::MainGun(*this, type).MaxRange;
  a.Engaged = false;
  int32_t best = 100000;
  int32_t pick = kNoTarget;
  // Support units (carriers, tankers, troop ships, supply trucks) never pick a target.
  if (camp.EnemySurface.Empty() || ai::HasTrait(type, kTraitCargo)) return;
  const bool escaper = a.Factors.Has(TActFactorM::Escaper);
  for (int32_t i = 0; i < kNoTarget; ++i) {
    if (!camp.EnemySurface.Has(i)) continue;
    const TAct& s = Act[size_t(i)];
    a.RelX[size_t(i)] = a.X - s.X;
    const int32_t rel = a.RelX[size_t(i)];
    const int32_t centre = s.X + ai::TypeOf(*this, s).HalfWidth;
    if (Abs(rel) < best && InRange(centre, a.ZoneLeft - reach, a.ZoneRight + reach) &&
        (!escaper || -Sign(int64_t(rel)) == a.StickX)) {
      best = Abs(rel);
      pick = i;
    }
  }
  if (pick != kNoTarget) {
    if (TAct* old = ai::TargetPtr(*this, a.Target)) old->Attackers -= 1;
    Act[size_t(pick)].Attackers += 1;
    a.Target = pick;
    a.Engaged = true;
  }
}

void TForm1::SurfaceAI() { surface::Think(*this); }

void TForm1::AAGunAI() {
  TAct& a = Act[size_t(CurAct)];
  const TCamp& camp = ai::CampOf(*this, a.Camp);
  const int32_t last = std::min(ai::ScanEnd(*this), kNoTarget - 1);
  const ai::TActorPositions* pos = ai::PositionsOf(*this);
  const ai::TActorBits aircraft = ai::Union(camp.EnemyFighters, camp.EnemyBombers);
  // Every aircraft in the box takes the gun's aim in turn, so the barrel ends
  // up on the last one: its angle is worked out once, after the scan.
  int32_t aimX = 0, aimY = 0;
  bool aimed = false;
  aircraft.ForEachUpTo(last, [&](int32_t j) {
    const bool copy = pos && j != CurAct;
    a.RelX[size_t(j)] = a.X - (copy ? pos->X[size_t(j)] : Act[size_t(j)].X);
    a.RelY[size_t(j)] = a.Y - (copy ? pos->Y[size_t(j)] : Act[size_t(j)].Y);
    const int32_t rx = a.RelX[size_t(j)], ry = a.RelY[size_t(j)];
    if (Abs(rx) >= 320 || Abs(ry) >= 360) return true;
    a.Target = j;  // no Attackers bookkeeping for guns
    if (Random(10) == 0) a.FireReq = true;
    // Barrel elevation with a lead on the aircraft's motion.
    aimX = rx - Act[size_t(j)].VX / (3 + Random(5));
    aimY = Abs(ry);
    aimed = true;
    return true;
  });
  if (!aimed) return;
  // Straight overhead is the limit of +/-90 degrees.
  const long double ang = ai::AtanDeg((long double)(aimX), (long double)(aimY));
  const int32_t k = int32_t(std::trunc(ang + 90.0L));
  int32_t frame;
  if (k < 26)
    frame = 6;
  else if (k <= 50)
    frame = 5;
  else if (k <= 76)
    frame = 4;
  else if (k <= 103)
    frame = 3;
  else if (k <= 129)
    frame = 2;
  else if (k <= 155)
    frame = 1;
  else
    frame = 0;
  Sprite.Reg(CurAct).Frame = frame;
}

void TForm1::ShipAI() {
  TAct& a = Act[size_t(CurAct)];
  const TFig& type = ai::TypeOf(*this, a);
  const int32_t T = a.Target;
  const int32_t relX = a.RelX[ai::RelIndex(T)];
  const int32_t dirX = -Sign(int64_t(relX));
  const int32_t far = type.Width / 2 + ai::MainGun(*this, type).MaxRange * a.Facing;
  // A carrier with aircraft on deck stays put.
  const bool hold = ai::HasTrait(type, kTraitAirBase) && !a.Aboard.Empty();
  const int32_t farEnd = FarEnd(a.X, a.ZoneLeft, a.ZoneRight);

  if (a.Engaged) {
    a.StickX = dirX;
    if (InRange(-relX, 0, far)) {
      a.FireReq = true;
      // Slow down to stall speed while firing.
      if (Abs(a.VX) > type.StallSpeed) a.StickX = -Sign(int64_t(a.VX));
    }
  } else if (a.Factors.Has(TActFactorM::NoTargNoMove)) {
    a.StickX = -Sign(int64_t(a.VX));
  } else if (a.VX != 0) {
    a.StickX = Sign(int64_t(a.VX));
  } else {
    // Standing without a target: patrol towards the far end of the zone.
    a.StickX = Sign(int64_t(farEnd) - a.X);
    if (a.Factors.Has(TActFactorM::Escaper)) {
      a.StickX = -a.StickX;
      if (a.ZoneLeft > 0) a.StickX = 1;
    } else if (ai::HasTrait(type, kTraitTransport) && !a.Aboard.Empty()) {
      // A loaded transport does not head for a zone end beyond the map.
      const int32_t mapWidth = ai::MapWidthOf(*this);
      if ((a.ZoneLeft < 0 && a.StickX == -1) || (a.ZoneRight > mapWidth && a.StickX == 1)) a.StickX = -a.StickX;
    }
  }
  if (!InRange(a.X, a.ZoneLeft, a.ZoneRight)) {
    a.StickX = Sign(int64_t(farEnd) - a.X);  // back into the zone
    if (a.FireReq) a.StickX = -Sign(int64_t(a.VX));
  }
  if (a.Factors.Has(TActFactorM::freeze)) {
    // Turns to face its target or zone but never moves. A unit that has no
    // direction to turn to keeps its facing.
    if (a.StickX != 0) a.Facing = int8_t(a.StickX);
    a.StickX = 0;
    a.VX = 0;
  }
  if (hold) {
    a.StickX = 0;
    a.VX = 0;
  }
}

void TForm1::TurretCheck() {
  TAct& a = Act[size_t(CurAct)];
  // The gun picks a target only on its slot of six frames: the rest of the
  // time there is no need to ask whether a gun is ready.
  if (ai::OnSlot(*this, 6)) {
    const TFig& type = ai::TypeOf(*this, a);
    bool ready = false;
    for (size_t slot = 0; slot < 4 && !ready; ++slot)
      ready = ai::Weapon(*this, type.Guns[slot]).Kind == bkAimedGun && type.Guns[slot] > 0 && a.Cooldown[slot] == 0;
    if (ready) PickGunTarget();
  }
  if (FireMode > 0) a.FireReq = true;
}

void TForm1::PickGunTarget() {
  if (!ai::OnSlot(*this, 6)) return;
  TAct& a = Act[size_t(CurAct)];
  const TFig& type = ai::TypeOf(*this, a);
  const TCamp& camp = ai::CampOf(*this, a.Camp);
  const bool wasFiring = a.FireReq;
  a.GunTarget = kNoTarget;
  const int32_t last = std::min(ai::ScanEnd(*this), kNoTarget - 1);
  const ai::TActorPositions* pos = ai::PositionsOf(*this);
  const ai::TActorBits aircraft = ai::Union(camp.EnemyFighters, camp.EnemyBombers);
  aircraft.ForEachUpTo(last, [&](int32_t j) {
    const bool copy = pos && j != CurAct;
    a.RelX[size_t(j)] = a.X - (copy ? pos->X[size_t(j)] : Act[size_t(j)].X);
    a.RelY[size_t(j)] = a.Y - (copy ? pos->Y[size_t(j)] : Act[size_t(j)].Y);
    const int32_t ry = a.RelY[size_t(j)];
    // The turret covers aircraft 30 to 300 px above it.
    if (Abs(type.HalfWidth + a.RelX[size_t(j)]) < 280 && ry >= 30 && ry <= 300) {
      a.GunTarget = j;
      FireMode = wasFiring ? 2 : 1;
    }
    return true;
  });
}

void TForm1::SurfaceMove() { surface::Move(*this); }

void TForm1::UnloadTroops() {
  const int32_t self = CurAct;
  TAct& a = Act[size_t(self)];
  NewMessage(TrF("%s輸送船、陸上部隊を揚陸!", ai::CampOf(*this, a.Camp).Name), 0x00FF00, true);
  TCamp& enemy = ai::EnemyCampOf(*this, a.Camp);
  int32_t n = 0;
  for (int32_t j = 0; j < kActors; ++j) {
    if (!a.Aboard.Has(j)) continue;
    a.Aboard.Exclude(j);
    enemy.EnemyEmbarked.Exclude(j);
    TAct& u = Act[size_t(j)];
    u.Mode = amSurface;
    u.X = a.X + a.Facing * (ai::TypeOf(*this, u).Width * n + 100);
    Deploy(j);
    CurAct = self;  // deployment works on its own index; keep ours
    ++n;
  }
  ai::RetakePositions(*this);
}

}  // namespace orv
