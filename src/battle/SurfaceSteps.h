// The surface units' brain and motion of one frame, inline: the actor walk
// runs them for every ship, vehicle, gun and fixed target each frame (a unit
// standing still thinks every frame), and for the many fixed ones a frame's
// work is a few tests. TForm1's SurfaceAI and SurfaceMove are these same
// routines.
#pragma once
#include <cstdint>

#include "battle/AICommon.h"

namespace orv::surface {

// SurfaceAI for the current actor.
inline void Think(TForm1& f) {
  TAct& a = f.Act[size_t(f.CurAct)];
  switch (ai::TypeOf(f, a).Category) {
    case fcStatic:
      if (a.Rounds > 0) f.TurretCheck();
      break;
    case fcAAGun:
      f.AAGunAI();
      f.FireMode = 1;
      break;
    case fcVehicle:
      f.ShipAI();
      f.FireMode = 0;
      if (a.Rounds > 0) f.TurretCheck();
      break;
    default: break;
  }
  if (a.HP <= 0) f.TouchGround();  // destroys the unit
}

// SurfaceMove for the current actor.
inline void Move(TForm1& f) {
  TAct& a = f.Act[size_t(f.CurAct)];
  const TFig& type = ai::TypeOf(f, a);
  a.VX += type.Accel * a.StickX;
  if (ai::Abs(a.VX) > type.MaxSpeed) a.VX -= type.Accel * a.StickX;
  if (type.Category != fcVehicle) return;

  TDDDDSprReg& body = f.Sprite.Reg(f.CurAct);
  if (a.Facing > 0)
    body.Shape = 1801 + 3 * a.PicRow;
  else if (a.Facing < 0)
    body.Shape = 1802 + 3 * a.PicRow;

  const int32_t dir = ai::Sign(int64_t(a.VX));
  if (!InRange(a.X + dir, a.ZoneLeft, a.ZoneRight) && a.Mode != amLeaving) {
    a.VX = 0;
    // A loaded transport at the end of its zone lands its troops on the shore ahead.
    if (ai::HasTrait(type, kTraitTransport) && !a.Aboard.Empty() && f.TerrainAt(a.X + 100 * a.Facing) > 1)
      f.UnloadTroops();
  }
  a.StepX = a.VX / 100;
  a.X += a.StepX;
  if (f.Random(100) < ai::Abs(a.VX % 100)) {
    a.X += ai::Sign(int64_t(a.VX));
    a.StepX += ai::Sign(int64_t(a.VX));
  }
}

}  // namespace orv::surface
