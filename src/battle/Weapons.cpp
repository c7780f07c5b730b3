// Guns, shells and bombs in flight. Shots live in screen coordinates: each is
// moved on screen and shifted to follow the player's scrolling, and hits are
// tested between sprite boxes.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/ORVmain.h"
#include "battle/AICommon.h"
#include "platform/Language.h"

namespace orv {

namespace {

int32_t Sign(int32_t v) { return (v > 0) - (v < 0); }

const TFig& TypeOf(const TForm1& f, const TAct& a) {
  return f.Fig[size_t(InRange(a.FigIndex, 0, kFigRows - 1) ? a.FigIndex : kFigRows - 1)];
}

const TBulS& WeaponOf(const TForm1& f, int32_t w) { return f.Bul[size_t(InRange(w, 0, kBulRows - 1) ? w : 0)]; }

// Actor index that may come from a record; "no target" (255) is a valid slot.
size_t ActorIndex(int32_t k) { return size_t(k) & 255u; }

// The angle of an aimed gun, arctan(n / d) in radians; level with the target
// (d = 0) the limit of +/-90 degrees keeps the aim meaningful.
long double AimAngle(long double n, long double d) {
  constexpr long double kHalfPi = 1.570796326794896619231321691639751442L;
  if (d == 0) return n > 0 ? kHalfPi : (n < 0 ? -kHalfPi : 0.0L);
  return std::atan(n / d);
}

// The screen columns an actor's hit box covers: a shot whose sprite is at x
// can only hit it when Left < x + 4 < Right.
struct THitBox {
  int32_t Left, Right, Index;  // left without initialisers: the index's tables are filled as needed
};

// The actors in play, by the columns of their hit boxes, for one pass of the
// shots. Nothing in that pass moves an actor, changes its mode or its type
// (a hit only costs hit points), so the columns hold for the whole pass.
struct THitIndex {
  bool Built = false;
  // For a few shots the boxes are not sorted: all of them are in Narrow by
  // actor index, and each shot looks at every one.
  bool Sorted = true;
  int32_t Last = -1;                    // highest actor index tested, as the scan has it
  std::array<THitBox, kActors> Narrow;  // by Left; none wider than NarrowSpan
  int32_t NarrowCount = 0, NarrowSpan = 0;
  std::array<THitBox, kActors> Wide;  // ships, bases and other big boxes: looked at one by one
  int32_t WideCount = 0;
};

constexpr int32_t kNarrowBox = 128;

// One actor of the hit test: the shot is spent on it when it hits.
void TryShotHit(TForm1& f, int32_t k, int32_t i) {
  const TShot& s = f.Shot[size_t(k)];
  const TAct& a = f.Act[size_t(i)];
  if (a.Mode < amFlying || i == s.Owner) return;
  const TForm1::TTargetAttribute attr = f.CheckTargetAttribute(k, i);
  if (!attr.CanHit) return;
  const int32_t n = attr.Divisor + (i == 0 ? 1 : 0);
  if (a.RollTimer > 0) return;  // a rolling aircraft is untouchable

  const TFig& t = TypeOf(f, a);
  const TDDDDSprReg& ar = f.Sprite.Reg(i);
  const TDDDDSprReg& sr = f.Sprite.Reg(kShotRegister + k);
  const bool inX = std::abs(ar.X - sr.X - 4 + t.HalfWidth) < t.HalfWidth;
  const bool inY = std::abs(ar.Y - sr.Y - 4 + t.HalfHeight) < t.HalfHeight * 6 / n;
  if (inX && inY) f.ApplyHit(k, i);
}

// Below this many shots to test, sorting the boxes costs more than it saves.
constexpr int32_t kShotsWorthSorting = 9;

void BuildHitIndex(const TForm1& f, THitIndex& ix, int32_t shots) {
  ix.Built = true;
  ix.Sorted = shots >= kShotsWorthSorting;
  ix.Last = IMin(f.MaxAct, kActors - 1);
  for (int32_t i = 0; i <= ix.Last; ++i) {
    const TAct& a = f.Act[size_t(i)];
    if (a.Mode < amFlying) continue;
    const int32_t hw = TypeOf(f, a).HalfWidth;
    if (hw <= 0) continue;  // a box without width is never hit
    const int32_t left = f.Sprite.Reg(i).X;
    const THitBox b{left, left + 2 * hw, i};
    if (!ix.Sorted || 2 * hw <= kNarrowBox) {
      ix.Narrow[size_t(ix.NarrowCount++)] = b;
      ix.NarrowSpan = IMax(ix.NarrowSpan, 2 * hw);
    } else {
      ix.Wide[size_t(ix.WideCount++)] = b;
    }
  }
  if (ix.Sorted)
    std::sort(ix.Narrow.begin(), ix.Narrow.begin() + ix.NarrowCount,
              [](const THitBox& p, const THitBox& q) { return p.Left < q.Left; });
}

// The actors near[0..count-1] (ascending) in the scan's order of this frame,
// until the shot hits one.
void TryShotHitsInOrder(TForm1& f, int32_t k, const int32_t* near, int32_t count) {
  const bool upwards = (f.FrameCount / 2) % 2 == 0;
  const TShot& s = f.Shot[size_t(k)];
  for (int32_t step = 0; step < count && s.Weapon != 0; ++step)
    TryShotHit(f, k, near[upwards ? step : count - 1 - step]);
}

// The hit test of ResolveShotHits, looking only at the actors whose columns
// hold the shot, in the same order.
void ResolveShotHitsIndexed(TForm1& f, int32_t k, const THitIndex& ix) {
  const int32_t x = f.Sprite.Reg(kShotRegister + k).X + 4;
  std::array<int32_t, kActors> near;
  int32_t count = 0;
  if (!ix.Sorted) {
    // By actor index already: every box holding the shot, in order.
    for (int32_t n = 0; n < ix.NarrowCount; ++n) {
      const THitBox& b = ix.Narrow[size_t(n)];
      near[size_t(count)] = b.Index;
      count += (b.Left < x) & (b.Right > x);
    }
    TryShotHitsInOrder(f, k, near.data(), count);
    return;
  }
  const THitBox* first = ix.Narrow.data();
  const THitBox* end =
      std::partition_point(first, first + ix.NarrowCount, [x](const THitBox& b) { return b.Left < x; });
  for (const THitBox* b = end; b != first && (b - 1)->Left > x - ix.NarrowSpan;) {
    --b;
    if (b->Right > x) near[size_t(count++)] = b->Index;
  }
  for (int32_t w = 0; w < ix.WideCount; ++w) {
    const THitBox& b = ix.Wide[size_t(w)];
    if (b.Left < x && b.Right > x) near[size_t(count++)] = b.Index;
  }
  if (count == 0) return;
  std::sort(near.begin(), near.begin() + count);
  TryShotHitsInOrder(f, k, near.data(), count);
}

}  // namespace

int32_t TForm1::FindFreeShot() const {
  for (int32_t k = 0; k < kShotSlots; ++k)
    if (Shot[size_t(k)].Weapon == 0) return k;
  return -1;
}

void TForm1::FreeShot(int32_t k) {
  if (!InRange(k, 0, kShots - 1)) return;
  TShot& s = Shot[size_t(k)];
  if (s.Weapon != 0 && LiveShots > 0) --LiveShots;
  s.Weapon = 0;
  Sprite.Reg(kShotRegister + k).Visible = false;
}

void TForm1::BattleSound(int32_t slot, int32_t sourceX, bool quiet, bool freeOnly) {
  AssignWav(slot, (sourceX - Sprite.Reg(0).X) * 10, quiet, freeOnly);
}

void TForm1::TickCooldowns() { ai::TickCooldownsOf(Act[size_t(CurAct & 255)]); }

void TForm1::FireGuns(int32_t mode) {
  const int32_t me = CurAct & 255;
  TAct& a = Act[size_t(me)];
  const TFig& t = TypeOf(*this, a);
  const TDDDDSprReg& body = Sprite.Reg(me);
  const int32_t sx = body.X, sy = body.Y;
  const bool computer = me != 0;

  for (int32_t j = 0; j < 4; ++j) {
    const int32_t w = t.Guns[size_t(j)];
    if (!InRange(w, 1, kBulRows - 1)) continue;
    const TBulS& W = Bul[size_t(w)];
    if (W.Kind == bkAimedGun && mode == 0) continue;
    if (a.Cooldown[size_t(j)] != 0) continue;
    if (W.Kind != bkAimedGun && mode == 1) continue;
    // A fighter type needs rounds; bombers and surface units never run out.
    if (!(a.Rounds > 0 || t.Category > 0)) continue;
    const int32_t k = FindFreeShot();
    if (k < 0) continue;

    if (j == 1) --a.Rounds;  // only the main slot counts rounds
    TShot& p = Shot[size_t(k)];
    p.Camp = a.Camp;
    p.Owner = me;
    p.Weapon = w;
    ++LiveShots;
    if (me == 0) ++DebugVar.ShotsFired;
    a.Cooldown[size_t(j)] = Random(3) + W.Reload;

    TDDDDSprReg& r = Sprite.Reg(kShotRegister + k);
    switch (W.Kind) {
      case bkFixedGun: {
        if (j == 1 || j == 2) BattleSound(W.SoundNo, sx, computer, computer);
        p.VX = a.Facing * W.MuzzleSpeed;
        // Slot 0 aims slightly up, slot 1 straight, slots 2 and 3 slightly
        // down; the aircraft's own climb or dive is carried into the shot.
        p.VY = int32_t((int64_t(Sign(j - 1)) * 50 * 8 + int64_t(a.SpeedY) * W.MuzzleSpeed) / 8);
        r.X = sx + t.HalfWidth + Sign(p.VX) * (t.HalfWidth + 8) - 4;
        r.Y = sy + 19 - 6 * j;
        if (W.Flags & kBulFlagFiresUp) {
          p.VY = -1200;
          r.X = sx + t.HalfWidth - 4;
        }
        break;
      }
      case bkAimedGun: {
        if (j == 0) BattleSound(W.SoundNo, sx, computer, computer);
        const int32_t ti = t.Category == fcAAGun ? a.Target : a.GunTarget;
        const TAct& target = Act[ActorIndex(ti)];
        const int32_t lead = 3 + Random(7);
        const int32_t c = t.HalfWidth - TypeOf(*this, target).HalfWidth + 16;
        const int32_t n = a.RelX[ActorIndex(ti)] + c - target.VX / lead;
        const int32_t d = std::abs(a.RelY[ActorIndex(ti)]);
        const long double theta = AimAngle(n, d);
        p.VX = -int32_t(std::trunc(std::sin(theta) * W.MuzzleSpeed));
        p.VY = -int32_t(std::trunc(std::cos(theta) * W.MuzzleSpeed * 100));
        r.X = sx + t.HalfWidth;
        r.Y = sy + 16;
        break;
      }
      case bkShell: {
        BattleSound(W.SoundNo, sx, computer, false);
        p.VX = a.Facing * W.MuzzleSpeed;
        p.VY = -10 * W.ArcClimb;
        // A near target gets the flatter arc.
        if (W.NearRange - Random(100) > std::abs(a.RelX[ActorIndex(a.Target)]))
          p.VY = -10 * (Random(3) + W.ArcClimbNear);
        const int32_t spread = Random(t.HalfWidth + 8);
        r.X = sx + t.HalfWidth - 4 * W.SizeUnit + Sign(p.VX) * spread;
        r.Y = sy + 19 - 6 * j;
        break;
      }
      default: break;  // a bomb in a gun slot gets no sound, speed or place
    }
    p.Life = W.Life;
    r.Shape = 2270 + W.ShapeNo;
    r.Frame = 0;
    r.SetDisplaySize(8 * W.SizeUnit, 8);
    r.Visible = true;
  }
}

void TForm1::ReleaseSecondary() {
  const int32_t me = CurAct & 255;
  TAct& a = Act[size_t(me)];
  const TFig& t = TypeOf(*this, a);
  const TDDDDSprReg& body = Sprite.Reg(me);
  const bool computer = me != 0;

  // On the ground, or asked to, everything is dropped unarmed.
  if (a.Mode == amOnField || a.Mode == amOnDeck || a.JettisonReq) {
    BattleSound(30, body.X, computer, false);
    a.SubCount = 0;
    if (me == 0) NewMessage(Tr("副武装を全て放棄しました"), 0xF0FBFF, false);
    return;
  }
  if (a.Cooldown[4] != 0) return;
  // Surface units' secondary weapons are unlimited (the count may go negative).
  if (!(a.SubCount > 0 && a.VX != 0) && (t.Category == fcFighter || t.Category == fcBomber)) return;
  const int32_t w = a.SubWeapon;
  if (!InRange(w, 1, kBulRows - 1)) return;  // no secondary weapon to release
  const TBulS& W = Bul[size_t(w)];
  // Bombs leave only in a descent at flying speed.
  if (!(a.VY > 0 && std::abs(a.VX) >= t.StallSpeed) && W.Kind == bkBomb) return;
  const int32_t k = FindFreeShot();
  if (k < 0) return;

  --a.SubCount;
  TShot& p = Shot[size_t(k)];
  p.Camp = a.Camp;
  p.Owner = me;
  p.Weapon = w;
  ++LiveShots;
  if (me == 0) ++DebugVar.ShotsFired;
  a.Cooldown[4] = Random(3) + W.Reload;

  TDDDDSprReg& r = Sprite.Reg(kShotRegister + k);
  if (W.Kind == bkBomb) {
    p.VX = Sign(a.VX) + a.VX / 100;  // the aircraft's own speed in px
    p.VY = a.VY + 50;
    r.X = body.X + t.HalfWidth - 4;
    r.Y = body.Y + BodyHeight(me);
    BattleSound(10, body.X, computer, false);
  }
  p.Life = W.Life;
  r.Shape = 2270 + W.ShapeNo;
  r.Frame = 0;
  r.SetDisplaySize(8, 8 * W.SizeUnit);  // a bomb is drawn upright
  r.Visible = true;
}

void TForm1::MoveShots() {
  const TAct& player = Act[0];
  const int32_t scroll = player.VX / 100;
  THitIndex hitIndex;
  // LiveShots counts the records in use (none is taken during this walk), so
  // the walk ends after the last of them instead of at the end of the table.
  int32_t unseen = LiveShots;
  for (int32_t k = 0; k < kShots && unseen > 0; ++k) {
    TShot& s = Shot[size_t(k)];
    if (s.Weapon == 0) continue;
    --unseen;
    if (s.Weapon < 0) continue;
    const TBulS& W = WeaponOf(*this, s.Weapon);
    TDDDDSprReg& r = Sprite.Reg(kShotRegister + k);

    r.X += s.VX;
    if (W.Falls == 1) {
      s.VY += 7;  // gravity; a falling shot stays put in the world
      r.X -= scroll;
    } else if (Sign(s.VX) != Sign(player.VX)) {
      // A bullet flying the same way as the player keeps its screen speed.
      r.X -= scroll;
    }
    r.Y += s.VY / 100 + ViewDeltaY;
    if (Random(100) < std::abs(s.VY % 100)) r.Y += Sign(s.VY);

    if (!(W.Flags & kBulFlagNoTracer)) UpdateTracer(k);
    if (FrameCount % 2 != 0) {
      if (!hitIndex.Built) BuildHitIndex(*this, hitIndex, unseen + 1);  // this one and those after it
      ResolveShotHitsIndexed(*this, k, hitIndex);
      if (s.Weapon == 0) continue;  // it hit something
    }
    if (--s.Life <= 0) {
      FreeShot(k);
      continue;
    }

    // Below the ground line on screen: it bursts there and damages nothing.
    if (r.Y > ViewOriginY + 451) {
      const bool own = s.Owner == 0;
      if (W.Kind == bkBomb) {
        for (int32_t i = 0; i < s.VY / 20 + 1; ++i) EmitSmoke(true, r.X - 16, r.Y - 16);
        if (s.VY >= 400) SpawnEffect(5, r.X, s.VY / 20, s.VX, r.Y);
        BattleSound(12, r.X, true, false);
      } else if (W.Kind == bkShell) {
        for (int32_t i = 0; i < 11; ++i) EmitSmoke(true, r.X - 16, r.Y - 16);
        SpawnEffect(5, r.X, 5 * s.VX, s.VX, r.Y);
        BattleSound(12, r.X, true, false);
      } else if (own) {
        BattleSound(18, r.X, false, false);
      }
      const int32_t x = r.X, y = r.Y;
      FreeShot(k);
      SpawnEffect(1, x - 4, 0, 0, y - 8);
    }
  }
}

void TForm1::ResolveShotHits(int32_t k) {
  if (!InRange(k, 0, kShots - 1)) return;
  const TShot& s = Shot[size_t(k)];
  const int32_t last = IMin(MaxAct, kActors - 1);
  const bool upwards = (FrameCount / 2) % 2 == 0;
  for (int32_t step = 0; step <= last; ++step) {
    if (s.Weapon == 0) return;  // freed by a hit
    TryShotHit(*this, k, upwards ? step : last - step);
  }
}

TForm1::TTargetAttribute TForm1::CheckTargetAttribute(int32_t shot, int32_t target) {
  TTargetAttribute r;
  r.Divisor = 6;
  if (!InRange(shot, 0, kShots - 1) || !InRange(target, 0, kActors - 1)) return r;
  const TShot& s = Shot[size_t(shot)];
  const TAct& a = Act[size_t(target)];
  const int32_t kind = WeaponOf(*this, s.Weapon).Kind;
  const int32_t group = a.Camp == s.Camp ? kHitOwn : (a.Camp > 0 ? kHitEnemy : kHitNeutral);
  const int32_t surface = (a.Mode == amFlying || a.Mode == amFalling) ? 0 : 1;
  const int32_t column = group + surface;
  if (InRange(kind, 0, 3)) r.CanHit = HitMatrix[size_t(kind * kHitColumns + column)] >= 1;
  if (kind == bkFixedGun) {
    if (column == 0)
      r.Divisor = 12;  // a friend in the air: half the box height
    else if (s.Owner == 0)
      r.Divisor = 4;  // the player's guns: a taller box
    else if (target == 0)
      r.Divisor = 9;  // aimed at the player: two thirds
  }
  return r;
}

}  // namespace orv
