// Where the battle lets an aircraft land is where the runway or the deck is
// drawn: for every airfield and carrier of every mission, each place the
// flight model takes as a landing (found by trying it, a pixel at a time) has
// the drawn runway under the aircraft's centre on the ground line, or the
// carrier's picture in the aircraft's column; and the aircraft seated on a
// base at the start stand there too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrawnBattle.h"

namespace orv {
namespace {

using test::TDrawnBattle;

bool IsAirfield(const TForm1& f, const TAct& a) { return f.Fig[size_t(a.FigIndex)].Category == fcAirfield; }
bool IsCarrier(const TForm1& f, const TAct& a) {
  const uint16_t t = f.Fig[size_t(a.FigIndex)].Traits;
  return (t & kTraitAirBase) && (t & kTraitShip);
}

// The low camera band, as with the player on the ground: world y is the screen row.
void GroundCamera(TForm1& f) {
  f.CamOffsetY = -480;
  f.ViewOriginY = 0;
}

// Whether the player at offset rel from base j, gliding in slowly and
// flatter than 45 degrees, lands on it. The actors the try touches are put back.
bool LandsAt(TForm1& f, int j, int32_t rel) {
  const TAct player = f.Act[0], base = f.Act[size_t(j)];
  TAct& p = f.Act[0];
  p.Camp = base.Camp;
  p.X = base.X + rel;
  p.Mode = amFlying;
  p.VX = 250;
  p.VY = 150;
  p.RollTimer = 0;
  p.HP = p.MaxHP;
  f.CurAct = 0;
  const bool carrier = IsCarrier(f, base);
  if (carrier) {
    p.Y = 443;
    f.TryDeckLanding();
  } else {
    p.Y = p.GroundY;
    f.TouchGround();
  }
  const bool landed = (p.Mode == amOnField || p.Mode == amOnDeck) && p.Base == j;
  f.Act[0] = player;
  f.Act[size_t(j)] = base;
  return landed;
}

// Whether the drawn base is under the centre of an aircraft at world x.
bool DrawnUnder(TForm1& f, int j, int32_t x) {
  const TAct& base = f.Act[size_t(j)];
  const int32_t w = f.Fig[size_t(base.FigIndex)].Width;
  const TAct player = f.Act[0];
  f.Act[0].X = x;
  TDDDDSprReg& r = f.Sprite.Reg(j);
  const TDDDDSprReg kept = r;
  r.X = base.X - x + 320 - w / 2;  // as the battle places every sprite
  r.Y = base.Y + f.ViewOriginY;
  f.BackBuffer.Fill(0);
  bool under = false;
  if (IsCarrier(f, base)) {
    TDDDDSurface a(640, 480), b(640, 480);
    a.Fill(0x000000);
    b.Fill(0xFFFFFF);
    f.Sprite.DrawRegister(a, j);
    f.Sprite.DrawRegister(b, j);
    for (int y = 0; y < 480 && !under; ++y) under = a.Pixel(320, y) != 0 || b.Pixel(320, y) != 0xFFFFFF;
  } else {
    f.D3D.SetTarget(&f.BackBuffer);
    f.D3D.BeginScene();
    f.DrawRunways();
    f.D3D.EndScene();
    under = f.BackBuffer.Pixel(320, 455) != 0;  // the ground line the aircraft roll on
  }
  r = kept;
  f.Act[0] = player;
  return under;
}

TEST(Runways, EveryLandingIsOnTheDrawnRunwayOrDeck) {
  int bases = 0, landings = 0;
  for (int mission : tool::MissionsWithBuilders()) {
    TDrawnBattle b(mission);
    ASSERT_EQ(b.Error, "") << mission;
    TForm1& f = b.F;
    GroundCamera(f);
    for (int j = 1; j <= f.MaxAct; ++j) {
      const TAct& base = f.Act[size_t(j)];
      if (base.Mode <= 0 || !(IsAirfield(f, base) || IsCarrier(f, base))) continue;
      ++bases;
      SCOPED_TRACE("mission " + std::to_string(mission) + ", " + base.Name + " " + std::to_string(j) + " at " +
                   std::to_string(base.X));
      int here = 0;
      for (int32_t rel = -400; rel <= 400; ++rel) {
        if (!LandsAt(f, j, rel)) continue;
        ++here;
        EXPECT_TRUE(DrawnUnder(f, j, base.X + rel)) << "lands at " << rel << " from the base's x off the drawn base";
      }
      EXPECT_GT(here, 100) << "the base takes landings";
      landings += here;
      // The aircraft seated on it at the start.
      for (int k = 0; k <= f.MaxAct; ++k) {
        const TAct& a = f.Act[size_t(k)];
        if ((a.Mode == amOnField || a.Mode == amOnDeck) && a.Base == j) {
          EXPECT_TRUE(DrawnUnder(f, j, a.X)) << "actor " << k << " seated at " << a.X - base.X << " from the base's x";
        }
      }
    }
  }
  EXPECT_GT(bases, 40);
  EXPECT_GT(landings, 40 * 100);
}

}  // namespace
}  // namespace orv
