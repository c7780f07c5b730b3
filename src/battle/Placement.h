// The sprite bookkeeping that ends every actor's turn (its offsets from
// another actor, its place on the screen, its tag), inline so that the actor
// walk does not pay a call and the same range checks three times over for
// each of a few hundred actors. TForm1's GetRX, UpdateCameraY, PlaceTag and
// PlaceGroundTag are these same routines.
#pragma once
#include <cstdint>

#include "app/ORVmain.h"

namespace orv::place {

// The unit type of an actor; an index outside the table reads the last row,
// which is always empty.
inline const TFig& TypeOf(const TForm1& f, const TAct& a) {
  return f.Fig[size_t(InRange(a.FigIndex, 0, kFigRows - 1) ? a.FigIndex : kFigRows - 1)];
}

// GetRX(k) for actor self: its offsets from actor k, and from the player
// (k = 0) its sprite's place across the screen.
inline void RelativeTo(TForm1& f, int32_t self, int32_t k) {
  if (!InRange(k, 0, kActors - 1) || !InRange(self, 0, kActors - 1)) return;
  TAct& a = f.Act[size_t(self)];
  const TAct& other = f.Act[size_t(k)];
  a.RelX[size_t(k)] = a.X - other.X;
  a.RelY[size_t(k)] = a.Y - other.Y;
  if (k == 0) f.Sprite.Reg(self).X = (a.X - f.Act[0].X) + 320 - TypeOf(f, a).Width / 2;
}

// UpdateCameraY for any actor but the player (self in 1..255): its sprite's
// height follows the player's.
inline void FollowCamera(TForm1& f, int32_t self) {
  f.Sprite.Reg(self).Y = f.Sprite.Reg(0).Y + (f.Act[size_t(self)].Y - f.Act[0].Y);
}

// PlaceTag for actor self (0..255): the tag under an aircraft, and the
// ordnance icon that blinks over it (bombs aboard, or the fuel gone).
inline void AirTag(TForm1& f, int32_t self) {
  const TAct& a = f.Act[size_t(self)];
  const TDDDDSprReg& body = f.Sprite.Reg(self);
  const int32_t w = f.Sprite.DisplayWidth(self), h = f.Sprite.DisplayHeight(self);

  TDDDDSprReg& tag = f.Sprite.Reg(kTagRegister + self);
  tag.X = body.X + w / 2 - 16;
  tag.Y = body.Y + h;
  const bool untagged = a.Mode == amGone || a.Mode == amSurface || a.Mode == amFalling || a.Mode == amExploding;
  tag.Visible = f.TagsOn && !untagged;

  TDDDDSprReg& icon = f.Sprite.Reg(kOrdnanceRegister + self);
  if ((f.FrameCount / 10) % 2 == 1 && InRange(a.Mode, amFlying, amSurface)) {
    icon.Shape = 2450 + f.Bul[size_t(InRange(a.SubWeapon, 0, kBulRows - 1) ? a.SubWeapon : 0)].IconNo;
    icon.Frame = 0;
    icon.SetDisplaySize(8, 8);
    icon.X = body.X + w / 2 - 4;
    icon.Y = body.Y;
    if (a.Factors.Has(TActFactorM::runout)) {
      icon.Shape = 2452;
      icon.Visible = f.TagsOn;
    } else {
      icon.Visible = f.TagsOn && a.SubCount > 0;
    }
  } else {
    icon.Visible = false;
  }
}

// PlaceGroundTag for actor self (0..255).
inline void GroundTag(TForm1& f, int32_t self) {
  const TAct& a = f.Act[size_t(self)];
  if (a.Camp == 0) return;
  const TDDDDSprReg& body = f.Sprite.Reg(self);
  TDDDDSprReg& tag = f.Sprite.Reg(kTagRegister + self);
  tag.X = body.X + f.Sprite.DisplayWidth(self) / 2 - 16;
  // Units standing low on the screen keep their tag on the bottom row.
  tag.Y = InRange(body.Y - 16, 464, 720) ? 464 : body.Y - 16;
  tag.Visible = f.TagsOn && a.Mode != amExploding && a.Mode != amGone;
}

}  // namespace orv::place
