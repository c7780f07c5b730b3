// Bookkeeping of the battle view that runs inside the battle frame: sprite
// placement, the vertical camera, body shapes, tags, smoke puffs, effect
// slots, tracer quads, silhouettes and clouds. None of it depends on whether
// a frame is presented, so a battle draws the same random numbers either way.
#include <cstdlib>

#include "app/ORVmain.h"
#include "battle/Placement.h"

namespace orv {

namespace {

int32_t Sign(int32_t v) { return (v > 0) - (v < 0); }

// The unit type of an actor; an index outside the table reads the last row,
// which is always empty.
const TFig& TypeOf(const TForm1& f, const TAct& a) {
  return f.Fig[size_t(InRange(a.FigIndex, 0, kFigRows - 1) ? a.FigIndex : kFigRows - 1)];
}

// Row 0 stands in for an index outside the table. A shot slot with Weapon 0 may still get a trail
// from UpdateTracer; DrawTracers passes it over.
const TBulS& WeaponOf(const TForm1& f, int32_t w) { return f.Bul[size_t(InRange(w, 0, kBulRows - 1) ? w : 0)]; }

}  // namespace

// ---- placement and camera ----

void TForm1::GetRX(int32_t k) { place::RelativeTo(*this, CurAct, k); }

void TForm1::UpdateCameraY() {
  if (!InRange(CurAct, 0, kActors - 1)) return;
  const TAct& a = Act[size_t(CurAct)];
  if (CurAct != 0) {
    place::FollowCamera(*this, CurAct);
    return;
  }

  // Three bands: pinned to the ceiling, following the player with a
  // look-ahead against its vertical speed, or pinned to the ground.
  const int32_t start = CamOffsetY;
  // The look-ahead is a third of the speed, at most 200 pixels: VY 90 gives 30, VY 900 gives 300
  // and is cut to 200.
  int32_t look = a.VY / 3;
  if (std::abs(look) > 200) look = 200 * Sign(look);
  const int32_t d = a.Y + look;
  TDDDDSprReg& body = Sprite.Reg(0);
  // The bands join without a jump: at d = -280 the middle one yields CamOffsetY 0, the ceiling's
  // value, and at d = 200 it yields -480, the ground's. With Y 0 and no look-ahead the body sits
  // at row 200 and the offset is -280. A d outside -999..999 leaves body and offset as they were.
  if (d >= -999 && d < -280) {
    body.Y = a.Y + 480;
    CamOffsetY = 0;
    BG.SetScroll(BG.ScrollX(), 0);
  } else if (d >= -280 && d < 201) {
    body.Y = 200 - look;
    CamOffsetY = -(a.Y + 280 + look);
    BG.SetScroll(BG.ScrollX(), a.Y + 280 + look);
  } else if (d >= 201 && d < 1000) {
    body.Y = a.Y;
    CamOffsetY = -480;
    BG.SetScroll(BG.ScrollX(), 480);
  }
  // Holds only the change made by this call, so start has to be read before the bands.
  // UpdateEffects and the drawing code add it to screen rows to keep their items in step with the
  // scene.
  ViewDeltaY = CamOffsetY - start;
  // This is 480 at the ceiling and 0 at the ground: the strip drawn from ViewOriginY + 430 then
  // starts at row 910 or at row 430.
  ViewOriginY = CamOffsetY + 480;
}

// ---- body shapes ----

void TForm1::SetFighterFrame(int32_t k) {
  if (!InRange(k, 0, kActors - 1)) return;
  const TAct& a = Act[size_t(k)];
  if (a.Facing == 0) return;
  // The roll counter runs 42 down to 0: frames 7 .. 0, frame 0 level flight.
  const int32_t frame = IMax(0, IMin(7, (a.RollTimer + 5) / 6));
  // Each row has sixteen shapes, those for a negative Facing 8 further on: PicRow 3, Facing -1 and
  // RollTimer 13 give frame 3 and shape 48 + 3 + 8 = 59.
  Sprite.Reg(k).Shape = 16 * a.PicRow + frame + (a.Facing < 0 ? 8 : 0);
}

void TForm1::SetHeavyFrame(int32_t k) {
  if (!InRange(k, 0, kActors - 1)) return;
  const TAct& a = Act[size_t(k)];
  if (a.Facing == 0) return;
  Sprite.Reg(k).Shape = 1600 + 2 * a.PicRow + (a.Facing < 0 ? 1 : 0);
}

void TForm1::SetVehicleFrame(int32_t k) {
  if (!InRange(k, 0, kActors - 1)) return;
  const TAct& a = Act[size_t(k)];
  if (a.Facing == 0) return;
  // Counting starts one past 1800, as the first shape of each group of three is the wreck's.
  // PicRow 2 gives 1807 or 1808 here and 1806 in SetWreckFrame.
  Sprite.Reg(k).Shape = 1801 + 3 * a.PicRow + (a.Facing < 0 ? 1 : 0);
}

// Hides a fighter or bomber altogether, but gives other units the first shape of their group and
// sets them one layer lower. A GraphicKind outside the cases keeps its shape and still changes
// layer.
void TForm1::SetWreckFrame(int32_t k) {
  if (!InRange(k, 0, kActors - 1)) return;
  const TAct& a = Act[size_t(k)];
  const TFig& t = TypeOf(*this, a);
  TDDDDSprReg& body = Sprite.Reg(k);
  if (t.Category == fcFighter || t.Category == fcBomber) {
    body.Visible = false;
  } else {
    switch (t.GraphicKind) {
      case 1:
        body.Shape = 1700 + 2 * a.PicRow;
        body.Frame = 0;
        break;
      case 2:
        body.Shape = 1800 + 3 * a.PicRow;
        body.Frame = 0;
        break;
      case 7:
        body.Shape = 1920 + 8 * a.PicRow;
        body.Frame = 0;
        break;
      default: break;
    }
    body.Z = IMax(0, t.Layer - 1);
  }
  // These lines stand outside the branch, so the three marker registers are hidden for every
  // category.
  Sprite.Reg(kTagRegister + k).Visible = false;
  Sprite.Reg(kRadarRegister + k).Visible = false;
  Sprite.Reg(kArrowRegister + k).Visible = false;
}

// ---- tags ----

void TForm1::PlaceTag() {
  if (!InRange(CurAct, 0, kActors - 1)) return;
  place::AirTag(*this, CurAct);
}

void TForm1::PlaceGroundTag() {
  if (!InRange(CurAct, 0, kActors - 1)) return;
  place::GroundTag(*this, CurAct);
}

// ---- smoke puffs ----

void TForm1::EmitSmoke(bool atPoint, int32_t x, int32_t y) {
  // The free slot is sought before the random draw, so a full pool uses no random number. Swapping
  // the two would shift every later draw.
  int32_t i = 0;
  while (i < kSmokes && Smoke[size_t(i)].Active != 0) ++i;
  if (i >= kSmokes) return;
  // Emission is thinned to one request in four.
  if (Random(20) < 15) return;

  TSmoke& s = Smoke[size_t(i)];
  s.Active = 1;
  s.Life = 60;
  if (atPoint) {
    s.X = x + Random(32) - 16;
    s.Y = y + Random(32) - 16;
    s.DriftY = -2;
  } else {
    const int32_t k = InRange(CurAct, 0, kActors - 1) ? CurAct : 0;
    const TDDDDSprReg& body = Sprite.Reg(k);
    s.X = body.X + Random(IMax(1, Sprite.DisplayWidth(k))) - 16;
    s.Y = body.Y;
    const int32_t mode = Act[size_t(k)].Mode;
    // Smoke of a flying or leaving actor gets no drift of its own; otherwise it rises two rows a
    // frame.
    s.DriftY = (mode == amFlying || mode == amLeaving) ? 0 : -2;
  }

  // A puff takes one of two forms. Here DrawSmoke moves the four corners, which are in
  // triangle-strip order; in the other form it moves and grows the sprite register. X and Y keep
  // the starting point in both.
  if (ABLEND == 0) {
    const float x0 = float(s.X), y0 = float(s.Y);
    s.V[0] = MakeTLVertex(kSmokeVertexColor, 0, x0, y0, kSceneZ, kSceneRhw, 0, 0);
    s.V[1] = MakeTLVertex(kSmokeVertexColor, 0, x0 + 32, y0, kSceneZ, kSceneRhw, 1, 0);
    s.V[2] = MakeTLVertex(kSmokeVertexColor, 0, x0, y0 + 32, kSceneZ, kSceneRhw, 0, 1);
    s.V[3] = MakeTLVertex(kSmokeVertexColor, 0, x0 + 32, y0 + 32, kSceneZ, kSceneRhw, 1, 1);
  } else {
    TDDDDSprReg& r = Sprite.Reg(kSmokeRegister + i);
    r.Shape = 2305;
    r.Frame = 0;
    r.FirstFrame = r.LastFrame = 0;
    r.X = s.X;
    r.Y = s.Y;
    r.SetDisplaySize(24, 24);
    r.Z = 7 + Random(3);
    r.Visible = true;
  }
}

// ---- effect slots ----

void TForm1::SpawnEffect(int32_t kind, int32_t x, int32_t size, int32_t side, int32_t baseY) {
  if (x < -320 || x > 960) return;
  if (kind != ekGroundBurst && kind != ekDebris && kind != ekSmokeCloud && kind != ekExplosion) return;
  int32_t i = 0;
  while (i < kEffects && Effect[size_t(i)].Kind != ekFree) ++i;
  if (i >= kEffects) return;

  TEffect& e = Effect[size_t(i)];
  TDDDDSprReg& r = Sprite.Reg(kEffectRegister + i);
  e.Kind = kind;
  e.DriftX = e.DriftY = 0;
  r.X = x;
  r.Z = 12;
  r.Visible = true;
  r.Frame = 0;
  r.FirstFrame = 0;
  r.LastFrame = 0;
  r.PingPong = false;
  switch (kind) {
    case ekGroundBurst:
      r.Shape = 2300;
      r.LastFrame = 4;
      e.Life = 20;
      r.SetDisplaySize(16, 16);
      r.Y = ViewOriginY + 455 - 16;
      break;
    case ekDebris:
      // Sparks run on through shapes without a picture, so they flicker.
      r.Shape = 2200 + Random(5);
      r.LastFrame = 4;
      e.Life = 30;
      e.DriftX = Random(7) * Sign(side);
      e.DriftY = Random(4) - 2;
      r.SetDisplaySize(2, 2);
      r.Y = baseY - 2;
      break;
    case ekSmokeCloud: {
      r.Shape = 2330 + Random(3);
      // Lives run from 24 to 59, and UpdateEffects hides a slot while its life is 40 or more, so a
      // cloud may appear up to 20 frames late.
      e.Life = Random(36) + 24;
      const int32_t w = Random(16) + 8;
      r.SetDisplaySize(w, w);
      r.Y = ViewOriginY + 467 - w - Random(24);
      break;
    }
    case ekExplosion: {
      const int32_t s = std::abs(size);
      r.Shape = 2330 + Random(3);
      // The centre is x and the bottom edge baseY: size -40 at x 100 gives a 40-pixel square that
      // starts at 80.
      r.X = x - s / 2;
      e.Life = 40;
      r.SetDisplaySize(s, s);
      r.Y = baseY - s;
      break;
    }
    default: break;
  }
  // The count has to rise with every slot taken, or UpdateEffects would stop before it reached the
  // last one.
  ++LiveEffects;
}

void TForm1::UpdateEffects() {
  const int32_t stepX = Act[0].StepX;
  // LiveEffects counts the slots in use (it may count more, never fewer), so
  // the walk ends after the last of them instead of at the end of the table.
  int32_t unseen = LiveEffects;
  for (int32_t i = 0; i < kEffects && unseen > 0; ++i) {
    TEffect& e = Effect[size_t(i)];
    if (e.Kind == ekFree) continue;
    --unseen;
    const int32_t reg = kEffectRegister + i;
    TDDDDSprReg& r = Sprite.Reg(reg);
    const int32_t life = e.Life;
    r.X += e.DriftX - stepX;
    r.Y += e.DriftY + ViewDeltaY;
    if (life >= 40) {
      r.Visible = false;
    } else {
      // The flicker is a cycle of four lives: remainders 3 and 2 show the slot, 1 hides all but
      // smoke clouds, 0 steps the picture. Clouds and explosions also grow 4 pixels at 0, and the
      // shift of 2 keeps their centre. An explosion starts at life 40 and grows at 36, 32 and so
      // on down to 4, nine times or 36 pixels in all.
      switch (life % 4) {
        case 0:
          r.Visible = true;
          Sprite.Animate(reg);
          if (e.Kind == ekSmokeCloud || e.Kind == ekExplosion) {
            r.SetDisplaySize(r.DispWidth + 4, r.DispHeight + 4);
            r.X -= 2;
            r.Y -= 2;
          }
          break;
        case 1: r.Visible = e.Kind == ekSmokeCloud; break;
        default: r.Visible = true; break;
      }
    }
    if (--e.Life <= 0) {
      e.Kind = ekFree;
      e.Life = 0;
      r.Visible = false;
      if (LiveEffects > 0) --LiveEffects;
    }
  }
}

// ---- tracers ----

void TForm1::UpdateTracer(int32_t i) {
  if (!InRange(i, 0, kShots - 1)) return;
  TShot& shot = Shot[size_t(i)];
  const TBulS& w = WeaponOf(*this, shot.Weapon);
  const TDDDDSprReg& r = Sprite.Reg(kShotRegister + i);
  const int32_t x = r.X, y = r.Y;
  const int32_t vx = shot.VX, vy = shot.VY;
  const int32_t o = w.TrailWidth;
  // The tail is set back against the flight: SizeUnit 2 and VX 20 give -32, VX -20 gives 48.
  const int32_t dx = w.SizeUnit * (4 - vx);
  const int32_t dy = Sign(vy) + vy / 100;
  const uint32_t head = w.TrailColor1, tail = w.TrailColor2;
  auto vert = [](uint32_t c, int32_t px, int32_t py, float tu, float tv) {
    return MakeTLVertex(c, 0, float(px), float(py), kSceneZ, kSceneRhw, tu, tv);
  };
  shot.Trail[0] = vert(tail, x + dx, y + 2 - dy, 0, 0);
  // The head is a small diamond turned across the direction of flight.
  if (int64_t(vx) * int64_t(vy) > 0) {
    shot.Trail[1] = vert(head, x + 3 - o, y + 4 + o, 1, 0);
    shot.Trail[2] = vert(head, x + 4 + o, y + 3 - o, 0, 1);
  } else {
    shot.Trail[1] = vert(head, x + 3 - o, y + 3 - o, 1, 0);
    shot.Trail[2] = vert(head, x + 4 + o, y + 4 + o, 0, 1);
  }
  shot.Trail[3] = vert(tail, x + dx, y + 4 - dy, 1, 1);
}

// ---- silhouettes, clouds, tables ----

void TForm1::PlaceSilhouettes() {
  const int32_t px = Act[0].X;
  const int32_t s = px / 320;
  for (int32_t i = -3; i <= 3; ++i) {
    TDDDDSprReg& r = Sprite.Reg(kSilhouetteRegister + i);
    const int32_t slot = s + i + kSilhouetteOffset;
    const int32_t v = InRange(slot, 0, kSilhouetteCount - 1) ? Combat.SilhouetteMap[size_t(slot)] : 0;
    if (!InRange(v, 1, 7)) {
      r.Visible = false;
      continue;
    }
    // Four fifths of the player's speed: far hills lag behind the ground.
    r.Shape = 2409 + v;
    r.Frame = 0;
    // Blocks of 320 end up 256 pixels apart: px 1000 gives s 3, so i = 0 lands at -32 + 304 = 272
    // and i = 1 at 528. The 288-pixel display width makes neighbours overlap by 32.
    r.X = ((s + i) * 320 - px) * 4 / 5 + 304;
    r.Y = ViewOriginY + 391;
    r.SetDisplaySize(288, 48);
    r.Z = 0;
    r.Visible = true;
  }
}

// With viewOriginY 0 a cloud at y 90 gets 350 / 7 = 50, which is 0x323232; at y 454 the quotient
// is -2 and wraps to 254.
uint32_t CloudGrey(int32_t viewOriginY, int32_t y) {
  // Lower clouds are lit less; the value wraps as a byte does.
  const uint32_t g = uint8_t((viewOriginY + 440 - y) / 7);
  return (g << 16) | (g << 8) | g;
}

void TForm1::InitClouds() {
  const int32_t k = ViewOriginY < 280 ? ViewOriginY + 230 : 530;
  for (TCloud& c : Cloud) {
    c.X = Random(640);
    c.Y = Random(IMax(1, k)) - 100;
    c.Depth = Random(10) + 1;
    // Farther clouds are smaller: a width of 384 becomes 349 at depth 1 and 192 at depth 10.
    // DrawClouds scrolls them with the same divisor.
    c.Width = (Random(384) + 384) * 10 / (c.Depth + 10);
    c.Height = (Random(192) + 192) * 10 / (c.Depth + 10);
    c.Phase = Random(90);
    c.Texture = Random(2);
    const uint32_t grey = CloudGrey(ViewOriginY, c.Y);
    const float x0 = float(c.X), y0 = float(c.Y), x1 = float(c.X + c.Width), y1 = float(c.Y + c.Height);
    c.V[0] = MakeTLVertex(grey, 0, x0, y0, kSceneZ, kSceneRhw, 0, 0);
    c.V[1] = MakeTLVertex(grey, 0, x1, y0, kSceneZ, kSceneRhw, 1, 0);
    c.V[2] = MakeTLVertex(grey, 0, x0, y1, kSceneZ, kSceneRhw, 0, 1);
    c.V[3] = MakeTLVertex(grey, 0, x1, y1, kSceneZ, kSceneRhw, 1, 1);
  }
}

// Each loop clears the field by which other code knows a free slot and hides the slot's register,
// which would otherwise go on showing its last picture.
void TForm1::ClearEffectTables() {
  for (int i = 0; i < kShots; ++i) {
    Shot[size_t(i)].Weapon = 0;
    Sprite.Reg(kShotRegister + i).Visible = false;
  }
  for (int i = 0; i < kSmokes; ++i) {
    Smoke[size_t(i)].Active = 0;
    Smoke[size_t(i)].Life = 0;
    Sprite.Reg(kSmokeRegister + i).Visible = false;
  }
  for (int i = 0; i < kEffects; ++i) {
    Effect[size_t(i)].Kind = ekFree;
    Effect[size_t(i)].Life = 0;
    Sprite.Reg(kEffectRegister + i).Visible = false;
  }
  LiveShots = 0;
  LiveEffects = 0;
}

}  // namespace orv
