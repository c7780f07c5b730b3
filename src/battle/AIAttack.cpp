// Ground-attack pilots: the strike-target chooser, the dive and level-release
// attack of fighter-bombers, and the heavy bombers' level run.
#include <algorithm>

#include "battle/AICommon.h"

namespace orv {

using ai::Abs;
using ai::Sign;

// Takes the nearest enemy surface target that still has room for another attacker. When none
// qualifies, the old target, its attacker count and Engaged all stay as they were.
void TForm1::PickStrikeTarget() {
  TAct& a = Act[size_t(CurAct)];
  const TCamp& camp = ai::CampOf(*this, a.Camp);
  const int32_t oldT = a.Target;
  int32_t best = 100000;
  int32_t pick = kNoTarget;
  bool found = false;

  if (!camp.EnemySurface.Empty() && a.SubCount > 0) {
    // Precision bombers go for headquarters and capital ships first.
    if (a.Factors.Has(TActFactorM::PinPointBomb)) {
      for (int32_t i = 0; i < kNoTarget; ++i) {
        if (!camp.EnemyHeads.Has(i)) continue;
        const TAct& s = Act[size_t(i)];
        a.RelX[size_t(i)] = a.X - s.X;
        const int32_t dist = Abs(a.RelX[size_t(i)]);
        // The current target gets one more place because this plane is already among its
        // attackers. With a quota of 2, a new target is taken below 6 attackers and the old one
        // below 7.
        const int32_t limit = camp.BomberQuota + 4 + (i == oldT ? 1 : 0);
        if (dist < best && dist > 200 && s.Attackers < limit) {
          best = dist;
          pick = i;
          found = true;
        }
      }
    }
    if (!found) {
      for (int32_t i = 0; i < kNoTarget; ++i) {
        if (!camp.EnemySurface.Has(i)) continue;
        const TAct& s = Act[size_t(i)];
        a.RelX[size_t(i)] = a.X - s.X;
        const int32_t dist = Abs(a.RelX[size_t(i)]);
        const int32_t limit = camp.BomberQuota + 1 + (i == oldT ? 1 : 0);
        // A new target must be more than 350 away, which leaves room for a run-up; the current one
        // may be kept at closer range.
        if (dist < best && (dist > 350 || i == oldT) && s.Attackers < limit) {
          best = dist;
          pick = i;
          found = true;
        }
      }
    }
  }
  if (found) {
    // The plane moves from one attacker count to the other. Picking the same target again takes
    // one off and adds it back, so the count stays right.
    if (TAct* old = ai::TargetPtr(*this, oldT)) old->Attackers -= 1;
    Act[size_t(pick)].Attackers += 1;
    a.Target = pick;
    a.Engaged = true;
  }
  a.Idle = !a.Engaged;
}

namespace {

// Horizontal pixels a bomb released now travels relative to the target
// before it reaches the ground line.
int64_t BombLead(const TAct& a, const TAct& t) {
  // With Y 255 and VY 50 the height is 200 and v is 100. The root is 529, the fall 3.645 a frame,
  // and the flight 54 whole frames. At Speed 300, Facing 1 and a still target, the lead is (3 + 1)
  // * 54 = 216.
  const int64_t hh = 455 - int64_t(a.Y);
  const int64_t v = int64_t(a.VY) + 50;
  const int64_t root = std::max<int64_t>(0, hh * 14 * 100 + v);
  const int64_t s = int64_t(std::sqrt((long double)(root)));
  const long double perFrame = ((long double)(v) + (long double)(s) / 2.0L) / 100.0L;
  // A bomb that never falls never lands: an endless flight misses everything.
  long double frames = perFrame != 0 ? (long double)(hh) / perFrame : 1.0e9L;
  // Clamped before the conversion to an integer, which is undefined for a value out of range.
  frames = std::clamp(frames, -1.0e9L, 1.0e9L);
  const int64_t tf = int64_t(std::trunc(frames));
  return ((int64_t(a.Speed) - t.VX) / 100 + a.Facing) * tf;
}

// Whether a bomb with that lead lands on the target, with margin m on each side.
bool LandsOn(int32_t relX, int32_t targetWidth, int64_t lead, int32_t m) {
  // relX is attacker minus target, so the target begins at -relX. With relX -200, width 40 and
  // margin 10, leads from 190 to 250 hit.
  return lead >= -int64_t(relX) - m && lead <= -int64_t(relX) + targetWidth + m;
}

}  // namespace

// Sets the stick for one frame. The situation s is chosen afresh on each call, while AttackPhase
// carries the attack run from frame to frame: 0 lining up, 1 diving, 2 pulling out. Later stick
// settings override earlier ones, so the order of the steps matters.
void TForm1::FighterBomberAI() {
  TAct& a = Act[size_t(CurAct)];
  const TFig& type = ai::TypeOf(*this, a);
  const TCamp& camp = ai::CampOf(*this, a.Camp);
  const int32_t T = a.Target;
  const TAct& t = ai::TargetView(*this, T);
  const TFig& ttype = ai::TypeOf(*this, t);
  const size_t ti = ai::RelIndex(T);
  const int32_t relX = a.RelX[ti];
  int32_t dirX = -Sign(int64_t(relX));

  // Boldness from 0 to 3. It widens the release margins and lets the dive release start higher and
  // at a smaller sink rate.
  const int32_t b = (a.Factors.Has(TActFactorM::BombAbout) ? 2 : 0) + (a.EnemyNear ? 1 : 0);
  if (!camp.EnemySurface.Has(T)) a.Engaged = false;
  const ai::TPullOut po = ai::PullOutOf(a, type);
  const bool roomToDive = po.Drop < po.H && po.H > 150 && !a.Stalled;
  const bool mustPull = po.MustPull;

  int32_t s;
  // Beyond one and a half times MaxSpeed is far. Nearer, a plane heading for the target at Speed
  // 400 approaches until 500 away and then starts its attack run.
  if (Abs(relX) > (3 * type.MaxSpeed) / 2)
    s = 0;
  else if (Sign(int64_t(a.VX)) == dirX || a.VX == 0)
    s = Abs(relX) > Abs(a.Speed) / 2 + 300 ? 1 : 2;
  else
    s = 3;
  // A retreat overrides whatever the distance gave.
  if (a.RetreatDir != 0) s = 4;

  switch (s) {
    case 0:  // far
      a.AttackPhase = 0;
      a.StickX = a.BreakOff == 1 ? -a.Facing : dirX;
      if (a.EnemyNear) {
        if (a.VY == 0)
          a.StickY = Random(3) - 1;
        else if (Abs(a.SpeedY) < 100 * a.Skill)
          a.StickY = Sign(int64_t(a.VY));
        if (a.Y > 200) a.StickY = -1;
        if (a.Skill > 3 && a.BreakOff == 0 && !a.Stalled && Random(300) < 5 && roomToDive) a.BreakOff = 1;
      } else {
        HoldAltitude();
      }
      if (Sign(int64_t(a.Speed)) != a.StickX) a.StickY = -1;
      break;

    case 1:  // approach: climb gently and slow to just above stall speed
      a.StickX = dirX;
      // Y grows downwards, so this steers towards a VY of -100, a gentle climb.
      a.StickY = -Sign(int64_t(a.VY) + 100);
      if (b == 0 && a.Y > 10 * int32_t(a.Quirk) - 30 * a.Skill - 100) a.StickY = -1;
      if (Abs(a.Speed) > type.StallSpeed + type.Accel) a.StickX = -dirX;
      break;

    case 2:  // attack run
      a.BreakOff = 0;
      if (a.AttackPhase == 2) {
        a.StickY = -1;
        a.StickX = Sign(int64_t(a.VX));
      } else {
        a.StickX = 0;
        // Steers towards a slight sink of 50, because the lead is only worked out while VY is
        // positive.
        a.StickY = -Sign(int64_t(a.VY) - 50);
        if (a.VY > 0) {
          const int64_t lead = BombLead(a, t) + 10;
          if (a.AttackPhase == 0) {
            const int32_t m = 10 * b + 64 - ttype.HalfWidth;
            if (LandsOn(relX, ttype.Width, lead, m)) {
              if (b > 1 && a.Y > 0)
                a.DropReq = true;  // a bold attacker low down releases level
              else
                a.AttackPhase = 1;  // start the dive
            } else {
              a.StickX = dirX;
            }
          } else if (a.AttackPhase == 1) {
            a.StickX = 0;
            a.StickY = 1;
            // A type without DiveOK pulls out earlier by its PullUpTime: with 60, at Y 300 instead
            // of 360.
            const int32_t pullOutLine = type.DiveOK ? 360 : 360 - type.PullUpTime;
            if (a.Y > pullOutLine) {
              a.AttackPhase = 2;
            } else if (a.Y > 100 - 30 * b && a.VY > 15 - 45 * b) {
              // The margin is 0, 10, 40 or 90 for b from 0 to 3. While the bomb would miss, the
              // plane keeps steering at the target.
              a.DropReq = LandsOn(relX, ttype.Width, lead, 10 * b * b);
              if (!a.DropReq) a.StickX = dirX;
            }
          }
        }
      }
      if (a.Y > 250 && a.AttackPhase != 1) a.StickY = -1;
      break;

    case 3:  // passed
      a.AttackPhase = 0;
      a.StickX = Sign(int64_t(a.VX));
      a.StickY = Random(3) - 1;
      break;

    case 4:  // retreating
      a.AttackPhase = 0;
      dirX = a.RetreatDir;
      a.StickX = a.Facing;
      if (a.Facing != dirX && dirX != 0 && roomToDive) a.BreakOff = 1;
      if (a.EnemyNear) {
        a.StickY = Sign(int64_t(Random(300)) - a.Y);
        if (Abs(a.VY) < 100 * a.Skill + 100) a.StickY = Sign(int64_t(a.VY));
        if (a.Skill > 2 && a.BreakOff == 0 && a.RollTimer == 0 && !a.Stalled && Random(500) < 5 && roomToDive)
          a.BreakOff = 1;
        if (a.BreakOff == 0 && !a.Stalled && a.Facing == dirX && Random(500) < 3 * a.Skill + 10) a.RollReq = true;
      }
      HoldAltitude();
      // Comes after HoldAltitude so that a turn under way keeps its own stick.
      if (a.BreakOff == 1) {
        a.StickX = -a.Facing;
        a.StickY = -1;
      }
      if (a.RetreatFree > 0) CancelRetreat();
      break;
  }

  // Tail.
  if (a.Y < 50 - 20 * type.AltClass - 10 * int32_t(a.Quirk) && a.VY < 0) a.StickY = 1;
  if (a.EnemyNear) FireLineCheck();
  // Near the end so that pulling out of a dive beats the wishes above, including a turn begun when
  // there was still room.
  if (mustPull || (a.BreakOff == 1 && !roomToDive)) a.StickY = -1;
  if (a.Speed == 0) {
    a.BreakOff = 0;
    a.StickX = dirX;
  }
  a.Threat = std::max(0, a.Threat - 1);
  // The retreat is not reconsidered during an attack run.
  if (s != 2 && ai::OnSlot(*this, 30)) DecideRetreat();
}

// Works like FighterBomberAI but has no dive phases: the bomber flies a level run and releases
// during the approach.
void TForm1::BomberAI() {
  TAct& a = Act[size_t(CurAct)];
  const TFig& type = ai::TypeOf(*this, a);
  const TCamp& camp = ai::CampOf(*this, a.Camp);
  const int32_t T = a.Target;
  const TAct& t = ai::TargetView(*this, T);
  const TFig& ttype = ai::TypeOf(*this, t);
  const int32_t relX = a.RelX[ai::RelIndex(T)];
  int32_t dirX = -Sign(int64_t(relX));

  if (!camp.EnemySurface.Has(T)) a.Engaged = false;
  const ai::TPullOut po = ai::PullOutOf(a, type);
  const bool roomToDive = po.Drop < po.H && po.H > 50 && !a.Stalled;
  const bool mustPull = po.MustPull;

  int32_t s;
  if (Abs(relX) > 900)
    s = 0;
  else
    s = (Sign(int64_t(a.VX)) == dirX || a.VX == 0) ? 1 : 2;
  if (a.RetreatDir != 0) s = 4;

  // Evasive weaving of a bomber with enemy fighters about, else cruise.
  auto weaveOrCruise = [&]() {
    if (a.EnemyNear) {
      if (Abs(a.VY) < type.Accel) a.StickY = Random(3) - 1;
      if (Abs(a.SpeedY) > 150 || Sign(int64_t(a.VY)) != a.StickY) a.StickY = Random(3) - 1;
      if (a.Y > 100 - 30 * type.AltClass) a.StickY = -1;
    } else {
      HoldAltitude();
    }
  };
  // dirX is captured by reference, so the retreat case must set it before calling this.
  auto turnAbout = [&]() {
    if (a.Facing != dirX && dirX != 0) {
      if (roomToDive)
        a.BreakOff = 1;
      else
        a.StickY = -1;
    }
    if (a.BreakOff == 1) {
      a.StickX = -a.Facing;
      a.StickY = -1;
    }
  };

  a.StickY = -Sign(int64_t(a.VY));  // level off
  switch (s) {
    case 0:  // far
      a.StickX = a.Facing;
      weaveOrCruise();
      turnAbout();
      break;
    case 1:  // approach
      a.StickX = dirX;
      if (Random(4) == 0) a.StickY = -1;
      if (Abs(relX) < 500 && Abs(a.Speed) > type.StallSpeed + type.Accel) {
        a.StickX = -dirX;
        // A slight sink of 30 is sought here, since the release below needs a positive VY.
        a.StickY = -Sign(int64_t(a.VY) - 30);
      }
      if (a.VY > 0) a.DropReq = LandsOn(relX, ttype.Width, BombLead(a, t), 64 - ttype.HalfWidth);
      break;
    case 2:  // passed
      a.StickX = Sign(int64_t(a.VX));
      a.StickY = Random(3) - 1;
      break;
    case 4:  // retreating
      dirX = a.RetreatDir;
      a.StickX = a.Facing;
      weaveOrCruise();
      if (a.RetreatFree > 0) CancelRetreat();
      turnAbout();
      break;
  }

  // Tail.
  if (a.Y < -70 * type.AltClass - 5 * int32_t(a.Quirk) && a.VY < 0) a.StickY = 1;
  // Overrides the cases above: a bomber sinking fast or below the Y 100 line climbs.
  if (a.VY > 200 || a.Y > 100) a.StickY = -1;
  if (mustPull || (a.BreakOff == 1 && !roomToDive)) a.StickY = -1;
  if (a.Speed == 0) {
    a.BreakOff = 0;
    a.StickX = dirX;
  }
  if (ai::OnSlot(*this, 30)) DecideRetreat();
  // Below a third of MaxHP, such as 99 of 300 but not 100, the load is given up, except on the
  // approach, where it may still be dropped on the target.
  if (3 * a.HP < a.MaxHP && s != 1 && a.SubCount > 0 && a.Factors.Has(TActFactorM::EID)) a.JettisonReq = true;
}

}  // namespace orv
