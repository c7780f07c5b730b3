// One decision of a dogfighting pilot: size up the situation against its
// target, steer for it, and then apply the safety rules every pilot shares.
#include <algorithm>

#include "battle/AICommon.h"
#include "battle/AngleFilter.h"

namespace orv {

using ai::Abs;
using ai::Sign;

namespace {

// Situations of a dogfight.
enum : int32_t { sFar = 0, sChase = 1, sHeadOn = 2, sOvershot = 3, sRetreat = 4, sLeaveIdle = 5 };

}  // namespace

// Sticks and requests are written several times in one pass and the last write wins: the situation
// case proposes, the tail overrides. RelX and RelY hold own position minus target position, so
// dirX and dirY point towards the target. Y grows downward, so StickY -1 climbs and 1 dives. The
// local offsets and target view are taken once here and stay as they are even if a call below
// changes the actor.
void TForm1::FighterAI() {
  TAct& a = Act[size_t(CurAct)];
  const TFig& type = ai::TypeOf(*this, a);
  const TCamp& camp = ai::CampOf(*this, a.Camp);
  const int32_t T = a.Target;
  const TAct& t = ai::TargetView(*this, T);
  const size_t ti = ai::RelIndex(T);

  // Working values.
  const int32_t relX = a.RelX[ti];
  const int32_t relY = a.RelY[ti];
  int32_t dirX = -Sign(int64_t(relX));
  const int32_t dirY = -Sign(int64_t(relY));
  const bool upward = ai::HasTrait(type, kTraitUpwardGuns);
  const ai::TPullOut po = ai::PullOutOf(a, type);
  const int32_t h = po.H;
  const bool roomToDive = po.Drop < h && h > 50 && !a.Stalled;
  const bool mustPull = po.MustPull;
  // The roll needs a target ahead and flying the same way, more than half of the hit points left,
  // and no break-off or stall in progress.
  const bool canRoll = 2 * a.HP > a.MaxHP && !a.TargetOnSurface && a.Skill > 2 && t.Facing == a.Facing &&
                       a.Facing == dirX && a.BreakOff == 0 && !a.Stalled;
  // Used as -dirX * fast, this brakes an aircraft with speed in hand and pushes a slow one on.
  // With StallSpeed 200 and Accel 10, speed 231 gives 1 and 230 gives -1.
  const int32_t fast = Abs(a.Speed) > type.StallSpeed + 3 * type.Accel ? 1 : -1;
  const int32_t skill2 = a.Skill * a.Skill;

  if (t.HP <= 0) a.Engaged = false;  // the frame picks anew next time

  // Adds to Threat, so it has to run before the roll test near the end reads it.
  PlayerThreat();

  // Situation.
  int32_t s;
  // With PullUpTime 40 the limit is 580 px for an air target and 740 for a surface one. At relX 0,
  // dirX is 0 and matches neither facing, which leads to sOvershot.
  if (Abs(relX) > (a.TargetOnSurface ? 6 : 2) * type.PullUpTime + 500)
    s = sFar;
  else if (dirX == a.Facing)
    s = (t.Facing == a.Facing || a.TargetOnSurface) ? sChase : sHeadOn;
  else
    s = sOvershot;
  // Retreating replaces the situation found by distance. A free retreat counts as sLeaveIdle only
  // while enemy fighters or bombers are listed; otherwise it is flown as sRetreat.
  if (a.RetreatDir != 0)
    s = (a.RetreatFree != 0 && !(camp.EnemyFighters.Empty() && camp.EnemyBombers.Empty())) ? sLeaveIdle : sRetreat;
  // Clearing the flag outside head-on flight lets each new head-on approach make one pass
  // decision.
  if (s != sHeadOn) a.PassFlag = 0;

  // Rules shared by the far and retreat situations when an enemy fighter is close.
  auto weaveNearEnemy = [&]() {
    a.StickY = Sign(int64_t(Random(300)) - a.Y);
    if (a.VY != 0 && Abs(a.VY) < 100 * a.Skill + 300) a.StickY = Sign(int64_t(a.VY));
  };

  switch (s) {
    case sFar: {
      // Turning takes two steps: BreakOff is set once there is room to dive, and a later call
      // pulls the stick against the facing. Without room the pilot climbs first.
      if (a.Facing == -dirX) {
        // Flying away from the target: turn about.
        if (a.BreakOff == 1)
          a.StickX = -a.Facing;
        else if (roomToDive)
          a.BreakOff = 1;
        else
          a.StickY = -1;
      } else {
        a.StickX = dirX;
        if (Abs(relX) < 1200 && (a.CanOutgun || a.TargetOnSurface || a.TargetIsAttacker)) {
          // Steers towards the target's height, but eases off when closing too fast: with relY 50,
          // a VY of 400 exceeds 300 and reverses the stick.
          if (Sign(int64_t(a.VY)) == -dirY || a.VY == 0)
            a.StickY = dirY;
          else if (Abs(a.VY) > 6 * Abs(relY))
            a.StickY = -dirY;
          else
            a.StickY = dirY;
        } else {
          HoldAltitude();
        }
        if (a.EnemyNear) weaveNearEnemy();
      }
      if (canRoll && camp.FighterQuota >= 1) a.RollReq = true;
      if (a.EnemyNear && a.Skill > 2) a.StickY = Random(3) - 1;
      // Comes last in this case so that climbing beats the random weave above.
      if (mustPull || a.Y > 405 - type.PullUpHeight || a.Stalled) a.StickY = -1;
      break;
    }

    case sChase: {
      a.StickY = dirY;
      a.StickX = a.Facing;
      if (a.Skill > 2 || upward) AimCheck();
      // The lead is AimAngle - GunAngle + 1 degrees.
      if (a.Skill > 4) {
        // Relies on the angles AimCheck has just set, so that call must stay ahead of it.
        a.StickY = ai::GapSign(a.AimAngle, a.GunAngle, 1);
      } else if (Random(7) < a.Skill && ai::GapBeyond(a.AimAngle, a.GunAngle, 1, 18 - 2 * a.Skill)) {
        a.StickY = ai::GapSign(a.AimAngle, a.GunAngle, 1);
      }
      // Skill 3 gives 290 px unless GunRange is shorter. Beyond it, even a FireReq granted by
      // AimCheck is withdrawn.
      const int32_t range = std::min(20 * a.Skill + 230, type.GunRange);
      if (Abs(relX) > range) {
        a.FireReq = false;
        if (canRoll && (t.RollTimer > 0 || !a.CanCatch)) a.RollReq = true;
      } else {
        if (Sign(int64_t(a.VY)) == dirY && Abs(relX) > 2 * Abs(relY) && Abs(a.VY) > Abs(t.VY) && a.Skill < 4 && !upward)
          a.FireReq = true;
        // Throttle back to the target's speed unless close to stalling.
        if (a.Skill > 3 && Abs(a.Speed) >= Abs(t.Speed) && Abs(relX) > 70) a.StickX = -dirX * fast;
        if (t.AIClass == 3 && t.Mode == amFlying && a.Skill > 3 && Abs(relX) < 10 * int32_t(a.Quirk) + 50 && roomToDive)
          a.BreakOff = 1;
      }
      if (a.BreakOff == 1) a.StickX = -Sign(int64_t(a.VX));
      break;
    }

    case sHeadOn: {
      a.StickY = dirY;
      a.StickX = dirX;
      if (a.Skill > 2 || upward) AimCheck();
      // 1 steers to the target's height, -1 away from it. Only pilots of skill 4 or more who
      // cannot outgun the target evade, and not near the height limits.
      int32_t k = (a.CanOutgun || a.Y > 370 || a.Y < -400) ? 1 : -1;
      if (Abs(relY) > Abs(relX) || a.Skill < 4) k = 1;
      a.StickY = k * dirY;
      if (a.BreakOff == 1) a.StickX = -Sign(int64_t(a.VX));
      if (k == 1) {
        if (Abs(t.VY + a.VY) > (type.Accel * relY) / 2) a.StickY = -dirY;
        if (a.Skill > 2) {
          a.StickY = ai::GapSign(a.AimAngle, a.GunAngle, 0);
          a.StickX = -dirX * fast;
        }
      }
      const int32_t range = std::min(30 * a.Skill + 250, type.GunRange * 6 / 5);
      if (Abs(relX) > range)
        a.FireReq = false;
      else if (Sign(int64_t(a.VY)) == dirY && Abs(relX) > 3 * Abs(relY) && Abs(a.VY) > Abs(t.VY) && !upward)
        a.FireReq = true;
      // Decide to pass under or over the oncoming target.
      const int32_t r = a.RollTimer > 0 ? 1 : -1;
      // Keeps the division below from dividing by zero. With a speed difference of 400 and Accel
      // 10 the pass starts inside 160 px, or 80 while rolling.
      const int32_t accel = type.Accel > 0 ? type.Accel : 1;
      if (a.PassFlag == 0 && a.Skill > 3 && roomToDive && a.CanOutAccel &&
          int64_t(3 - r) * (Abs(a.VX - t.VX) / accel) > Abs(relX)) {
        a.PassFlag = 1;
        if ((Random(4) < a.Skill - 2 || a.TargetIsAttacker) && a.BreakOff == 0) a.BreakOff = 1;
      }
      break;
    }

    case sOvershot: {
      if (a.TargetOnSurface) a.Engaged = false;
      a.StickX = Sign(int64_t(a.VX));
      if (Random(10) < 2 || a.StickY == 0) a.StickY = Random(3) - 1;
      if (a.Speed == 0) a.StickX = dirX;
      if (!roomToDive && Random(50) < skill2 + 5) a.StickY = -1;
      if (a.BreakOff == 1) {
        a.StickX = -Sign(int64_t(a.Speed));
        if (a.Y > 380 || (a.VY > -100 && Random(1000) < type.PullUpTime)) a.StickY = -1;
      }
      if (!a.TargetOnSurface && roomToDive) {
        if (a.Skill > 2 && Abs(relX) < 40 && Abs(relY) < 200 && (Random(100) < skill2 || a.TargetIsAttacker) &&
            Abs(a.Speed) >= type.StallSpeed && t.Mode == amFlying)
          a.BreakOff = 1;
        else if (!a.Stalled && Random(300) < skill2)
          a.BreakOff = 1;
      }
      if (a.TargetOnSurface && a.VY < 100 && a.BreakOff == 0) a.StickY = Sign(int64_t(350) - a.Y);
      break;
    }

    case sRetreat: {
      // The tail steers a standing aircraft by dirX, so it must now mean the way home.
      dirX = a.RetreatDir;
      a.StickX = a.Facing;
      if (a.Facing != dirX && dirX != 0) {
        if (roomToDive)
          a.BreakOff = 1;
        else
          a.StickY = -1;
      }
      if (a.EnemyNear) {
        weaveNearEnemy();
        if (a.Skill > 2 && a.BreakOff == 0 && !a.Stalled && Random(500) < 5 && roomToDive) a.BreakOff = 1;
        if (a.BreakOff == 0 && !a.Stalled && a.Facing == dirX && Random(500) < 3 * a.Skill + 10) a.RollReq = true;
      } else {
        HoldAltitude();
      }
      if (a.BreakOff == 1) {
        a.StickX = -a.Facing;
        a.StickY = -1;
      }
      break;
    }

    case sLeaveIdle: {
      a.StickX = -dirX * fast;
      if (Abs(a.SpeedY) > 200) a.StickY = -Sign(int64_t(a.SpeedY));
      if (a.Y > 0) a.StickY = -1;
      if (a.BreakOff == 1) {
        a.StickX = -a.Facing;
        a.StickY = -1;
        dirX = Random(3) - 1;
      } else if (Random(180) == 0 && roomToDive) {
        a.BreakOff = 1;
      }
      // Takes effect only if the pilot is engaged; s is already chosen, so the new course starts
      // with the next decision.
      CancelRetreat();
      break;
    }
  }

  // The tail: safety rules in this order.
  if (upward && relY < 150 && a.Y < 300) a.StickY = 1;
  // May withdraw FireReq when a friend is in the line, and may switch a.Target; relX, relY and t
  // here still describe the old target.
  if (a.FireReq || a.EnemyNear) FireLineCheck();
  if (a.Y < -400 && Random(50) < skill2) a.StickY = 1;
  if (a.Y < -30 * type.AltClass - 100 - 10 * int32_t(a.Quirk) && s > sHeadOn) a.StickY = 1;
  if (a.Skill < 4 && Abs(a.SpeedY) > 100 * (a.Skill + 1) && s != sRetreat) a.StickY = -Sign(int64_t(a.SpeedY));
  if (a.BreakOff == 1 && !roomToDive) a.StickY = -1;
  // A chase is spared the pull-up only without a break-off, at 40 px or lower, with VY / 2 within
  // the height and the target not above.
  if (mustPull && (a.BreakOff == 1 || s != sChase || h > 40 || a.VY / 2 > h || relY > 0)) a.StickY = -1;
  if (po.DiveTooFast) {
    if (a.SubCount > 0)
      a.JettisonReq = true;
    else
      a.RollReq = true;
  }
  // Follows the situation cases because it replaces their StickX, including any throttling back
  // that would stall the aircraft.
  if (a.Speed == 0) {
    a.BreakOff = 0;
    if (Random(40) <= 10 - int32_t(a.Quirk) && a.Mode == amFlying && !a.TargetOnSurface && !a.TargetIsAttacker &&
        (s == sChase || s == sHeadOn))
      a.StickX = -a.Facing;
    else
      a.StickX = dirX;
  } else if (Abs(a.Speed) <= type.StallSpeed + type.Accel && a.BreakOff == 0) {
    a.StickX = a.Facing;
  }
  // Must read Threat before the next statement lowers it.
  if (a.Threat > 3 && a.Skill > 4) a.RollReq = true;
  // A rolling pilot's threat flips between 0 and 1.
  a.Threat = a.RollTimer == 0 ? std::max(0, a.Threat - 1) : std::max(0, 1 - a.Threat);
  // Spreads the work over frames by actor index: actor 7 has its turn at frames 7, 37 and 67.
  if (ai::OnSlot(*this, 30)) DecideRetreat();
}

}  // namespace orv
