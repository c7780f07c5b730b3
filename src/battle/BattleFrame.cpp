// One frame of battle: every actor thinks and moves by its mode, then the
// shared steps (projectiles, effects, HUD), the outcome banner, the scripted
// event tick and the battle clock. Expensive work is spread over the actors
// by index: actor i takes its turn of period n when FrameCount mod n = i mod n.
#include <cstdlib>

#include "app/ORVmain.h"
#include "battle/AICommon.h"
#include "battle/Placement.h"
#include "battle/Positions.h"
#include "battle/SurfaceSteps.h"
#include "platform/Language.h"

namespace orv {

namespace {

// The unit type of a row; a row outside the table reads the last, empty one.
const TFig& TypeOf(const std::array<TFig, kFigRows>& fig, int32_t row) {
  return fig[size_t(InRange(row, 0, kFigRows - 1) ? row : kFigRows - 1)];
}

int32_t Sign(int32_t v) { return (v > 0) - (v < 0); }

// An index that may come from a record kept within the actor table.
size_t ActorIndex(int32_t k) { return size_t(InRange(k, 0, kActors - 1) ? k : kNoTarget); }

constexpr int32_t kWaveCommentGreen = 65280;

// The map's width while a frame's actor walk runs (it does not change
// within a battle), so that the shared step does not ask for it once per
// actor; -1 outside the walk.
thread_local int32_t tWalkMapWidth = -1;

struct TWalkMapWidth {
  explicit TWalkMapWidth(int32_t w) : Prev(tWalkMapWidth) { tWalkMapWidth = w; }
  ~TWalkMapWidth() { tWalkMapWidth = Prev; }
  TWalkMapWidth(const TWalkMapWidth&) = delete;
  TWalkMapWidth& operator=(const TWalkMapWidth&) = delete;
  int32_t Prev;
};

int16_t MissionFlagsNow(const TForm1& f) {
  return InRange(f.MissionNo, 0, kMissions - 1) ? f.MissionData[size_t(f.MissionNo)].MissionFlags : 0;
}

// PilotStep, built into the actor walk for the computer's aircraft.
[[gnu::always_inline]] inline void PilotTurn(TForm1& f, int32_t i) {
  TAct& a = f.Act[size_t(i)];
  const TFig& t = TypeOf(f.Fig, a.FigIndex);
  auto chooseTarget = [&] {
    if (t.AIClass == 0)
      f.PickFighterTarget();
    else if (InRange(t.AIClass, 1, 3))
      f.PickStrikeTarget();
  };

  // The target's place from the walk's copy (any actor but this one).
  const ai::TActorPositions* pos = ai::PositionsOf(f);
  auto targetX = [&](size_t t) { return pos && pos->Holds(int32_t(t), i) ? pos->X[t] : f.Act[t].X; };
  auto targetY = [&](size_t t) { return pos && pos->Holds(int32_t(t), i) ? pos->Y[t] : f.Act[t].Y; };
  a.RelX[ActorIndex(a.Target)] = a.X - targetX(ActorIndex(a.Target));
  if (!a.Engaged) {
    f.CheckEnemyNear();
    chooseTarget();
  } else if (f.FrameCount % 30 == i % 30) {
    f.CheckEnemyNear();
    if (std::abs(a.VX) >= a.TopSpeed) {
      const int32_t rel = a.RelX[ActorIndex(a.Target)];
      bool unsuitable = false;
      if (a.AIClass == 0)
        unsuitable = std::abs(rel) > 500;
      else if (InRange(a.AIClass, 1, 3))
        unsuitable = Sign(rel) != -Sign(a.VX);  // no longer flying towards it
      if (unsuitable) chooseTarget();
    }
  }

  if (f.FrameCount % 2 == i % 2 || a.VX == 0) {
    a.RelY[ActorIndex(a.Target)] = a.Y - targetY(ActorIndex(a.Target));
    if (t.Category == fcFighter) {
      if (a.AIClass == 0)
        f.FighterAI();
      else if (a.AIClass == 3)
        f.FighterBomberAI();
      if (a.VX == 0 && a.StickX == 0) a.StickX = f.Random(2) == 0 ? -1 : 1;
    } else if (t.Category == fcBomber) {
      f.BomberAI();
    }
  }
}

}  // namespace

void TForm1::BattleFrame() {
  // Attack quotas: how many attackers each camp allows per enemy aircraft and
  // per enemy surface unit. A quota without a divisor keeps its value.
  {
    TCamp& c1 = Camp[1];
    TCamp& c2 = Camp[2];
    const int32_t air2 = c2.FightersFree + c2.BombersFree;
    const int32_t air1 = c1.FightersFree + c1.BombersFree;
    if (air2 > 0) c1.FighterQuota = c1.FightersFree / air2;
    if (air1 > 0) c2.FighterQuota = c2.FightersFree / air1;
    if (c2.SurfacePresent > 0) c1.BomberQuota = c1.BombersFree / c2.SurfacePresent;
    if (c1.SurfacePresent > 0) c2.BomberQuota = c2.BombersFree / c1.SurfacePresent;
  }

  TrafficNear = 0;
  const int32_t last = IMin(MaxAct, kActors - 1);
  {
    ai::TActorPositions positions(FrameCount % 30 == 0);  // the frames whose common steps recount
    const ai::TPositionsScope scope(*this, positions);
    const TWalkMapWidth mapWidth(CurMapWidth());
    positions.TakeUpTo(*this, last);
    for (int32_t i = 0; i <= last; ++i) {
      FireMode = 0;
      CurAct = i;
      TAct& a = Act[size_t(i)];
      if (a.VX != 0) a.Facing = int8_t(Sign(a.VX));
      // The mode at the start of the turn decides both steps, even when the
      // mode step changes it (an explosion that ends this frame).
      const int32_t mode = a.Mode;
      ActorModeStep(i);
      if (InRange(mode, amFlying, amLeaving)) ActorCommonStep(i);
      positions.Take(*this, i);
    }
  }

  if (Act[0].HP < 0) Act[0].HP = 0;

  MoveShots();
  UpdateEffects();
  UpdateHud();

  // The outcome banner blinks with a period of 40 frames until the battle is over.
  {
    TDDDDSprReg& banner = Sprite.Reg(3180);
    if ((FrameCount / 20) % 2 == 0 && BattleOver == 0 && Outcome != 0) {
      banner.Shape = Outcome == 1 ? 2240 : 2241;
      banner.Frame = 0;
      banner.Visible = true;
    } else {
      banner.Visible = false;
    }
  }

  if (FrameCount % 60 == 0) {
    if (MissionFlagsNow(*this) & ScriptedEvents) RunScriptedEvent();
    if (!DeployQueue.Empty()) {
      for (int k = 0; k < kActors; ++k) {
        if (!DeployQueue.Has(k)) continue;
        Deploy(k);
        DeployQueue.Exclude(k);
      }
    }
  }

  ++FrameCount;
}

// The two steps are used by the actor walk only and are built into it: as
// calls, each of a few hundred actors a frame paid twice for saving and
// restoring the registers. (Only this file may call them.)
[[gnu::always_inline]] inline void TForm1::ActorModeStep(int32_t i) {
  TAct& a = Act[size_t(i)];
  const TFig& t = TypeOf(Fig, a.FigIndex);
  switch (a.Mode) {
    case amHeld: return;
    case amGone:
      // A surface wreck stays on the ground and keeps smoking.
      if (a.Wreck == 1 && t.Category >= 2) {
        GetRX(0);
        UpdateCameraY();
        if (FrameCount % 3 == i % 3) EmitSmoke(false, 0, 0);
      }
      return;
    case amFlying:
    case amOnField:
    case amOnDeck:
      if (i > 0) {
        PilotTurn(*this, i);
      } else {
        const bool frozen = BattleOver == 1 && !(MissionFlagsNow(*this) & ExerciseCamps);
        if (!frozen) {
          if (PlayerAutopilot)
            PilotStep(0);
          else
            ReadPlayerInput();
        }
      }
      FlyStep();
      return;
    case amSurface:
      if (i > 0 || PlayerAutopilot) {
        if (t.Category == fcVehicle && FrameCount % 30 == i % 30) PickShipTarget();
        if (a.VX == 0 || FrameCount % 6 == i % 6) surface::Think(*this);  // a unit standing still thinks every frame
      } else {
        ReadPlayerInput();
      }
      surface::Move(*this);
      return;
    case amFalling: FlyStep(); return;
    case amExploding:
      ++a.DeathTimer;
      EmitSmoke(false, 0, 0);
      if (a.DeathTimer >= 12) FinishExplosion(i);
      return;
    case amLeaving: {
      // Keeps going away from the nearer map edge; vertical speed dies away.
      const int32_t mapWidth = CurMapWidth();
      a.Facing = int8_t(Sign(a.X - mapWidth / 2));
      a.VX = IMin(300, t.MaxSpeed) * a.Facing;
      a.VY = a.VY - a.VY / 5 - Sign(a.VY);
      a.StickX = 0;
      a.StickY = 0;
      if (t.Category == fcFighter || t.Category == fcBomber)
        FlyStep();
      else
        SurfaceMove();
      return;
    }
    default: return;
  }
}

// Target choice and behaviour of a computer-flown aircraft (and of the
// player's aircraft on the tools' autopilot).
void TForm1::PilotStep(int32_t i) { PilotTurn(*this, i); }

void TForm1::FinishExplosion(int32_t i) {
  TAct& a = Act[size_t(i)];
  if (InRange(a.Camp, 0, kCamps - 1)) ++Camp[size_t(a.Camp)].UnitsDestroyed;
  CheckOutcome();

  a.Mode = amGone;
  a.Wreck = 1;
  SetWreckFrame(i);  // wreck picture, or hidden for an aircraft; tag, radar dot and arrow hidden
  if (i == 0) BattleOver = 1;
}

// Built into the actor walk, as ActorModeStep.
[[gnu::always_inline]] inline void TForm1::ActorCommonStep(int32_t i) {
  TAct& a = Act[size_t(i)];
  const TFig& t = TypeOf(Fig, a.FigIndex);
  const int32_t mapWidth = tWalkMapWidth >= 0 ? tWalkMapWidth : CurMapWidth();
  const bool aircraft = t.Category == fcFighter || t.Category == fcBomber;

  if (a.X < 0 || a.X > mapWidth) CheckMapEdge();
  if (a.Factors.Has(TActFactorM::GoDestined) && !Combat.DestinationPassed) CheckDestination();
  if (aircraft && a.Mode == amFlying && FrameCount % 6 == i % 6) TurretCheck();

  if (BattleOver == 0) {
    if (a.FireReq && !a.Factors.Has(TActFactorM::Noshot)) {
      a.FireReq = false;
      FireGuns(FireMode);
    }
    if (a.DropReq) {
      a.DropReq = false;
      ReleaseSecondary();
    }
  }
  if (a.JettisonReq && a.SubCount > 0) ReleaseSecondary();
  a.JettisonReq = false;

  if (FrameCount % 30 == 0) {
    PlaceRadarDot();
    if (a.RollPower < a.RollPowerMax) a.RollPower += i == 0 ? 3 - Combat.Easy : 2;
    ReleaseWaves();
    RecountCamps();
  }

  // GetRX(0), UpdateCameraY and the tag, inline: the turn's actor is
  // normally i, but a step may have left another one current.
  const int32_t cur = CurAct;
  place::RelativeTo(*this, cur, 0);
  if (cur > 0 && cur < kActors)
    place::FollowCamera(*this, cur);
  else
    UpdateCameraY();
  if (cur >= 0 && cur < kActors) {
    if (aircraft)
      place::AirTag(*this, cur);
    else
      place::GroundTag(*this, cur);
  }
  if (i > 0 && std::abs(a.RelX[0]) < 200 && a.Mode == amFlying) TrafficNear = 1;
  if ((InRange(a.Mode, amFlying, amOnDeck) || a.Mode == amFalling) && Act[0].Camp > 0) PlaceArrow();
  ai::TickCooldownsOf(a);  // TickCooldowns

  if (a.HP < a.SmokeHP && std::abs(a.RelX[0]) < 900) {
    const bool puff = Random(2 * a.SmokeHP) < a.SmokeHP - a.HP + 10;
    if (puff || a.HP <= 0) EmitSmoke(false, 0, 0);
  }
}

void TForm1::ReleaseWaves() {
  for (int c = 1; c <= 2; ++c) {
    TCamp& camp = Camp[size_t(c)];
    TCamp& enemy = Camp[size_t(3 - c)];
    const int wave = camp.NextWave;
    if (wave > camp.WaveCount || wave < 1 || wave > int(camp.Waves.size())) continue;
    if (FrameCount / 60 < camp.Waves[size_t(wave - 1)].Time) continue;

    bool released = false;
    if (wave > 1) {
      for (int j = 0; j <= MaxAct && j < kActors; ++j) {
        TAct& u = Act[size_t(j)];
        if (u.Wave != wave || u.Camp != c || u.Mode == amGone) continue;
        const TFig& t = TypeOf(Fig, u.FigIndex);
        Sprite.Reg(j).Visible = true;
        u.Factors.Exclude(TActFactorM::freeze);
        enemy.EnemyHeld.Exclude(j);
        if (t.Category == fcFighter || t.Category == fcBomber) {
          if (u.Mode >= amOnField) {
            // Parked until now: no longer a ground target.
            enemy.EnemySurface.Exclude(j);
            --camp.SurfacePresent;
            --camp.SurfaceCommitted;
            u.Mode = u.Y == u.GroundY ? amOnField : amOnDeck;
          } else {
            u.Mode = amFlying;
          }
          if (t.Category == fcBomber || (t.Traits & kTraitAttacker)) {
            enemy.EnemyBombers.Include(j);
            ++camp.BombersPresent;
            ++camp.BombersCommitted;
          } else {
            enemy.EnemyFighters.Include(j);
            ++camp.FightersPresent;
            ++camp.FightersCommitted;
          }
        } else if (t.Category == fcVehicle && u.Mode == amHeld) {
          u.Mode = amSurface;
          enemy.EnemySurface.Include(j);
          ++camp.SurfacePresent;
          ++camp.SurfaceCommitted;
        }
        released = true;
      }
    }
    if (released) {
      ai::RetakePositions(*this);
      AssignWav(35, 0, false, false);
    }
    const std::string& comment = camp.Waves[size_t(wave - 1)].Comment;
    // A mission file's comments are shown as their author wrote them.
    if ((released || wave == 1) && !comment.empty())
      NewMessage2(MissionNo == kAppendMission ? comment : Tr(comment), kWaveCommentGreen, true);
    camp.NextWave = uint8_t(wave + 1);
  }
}

}  // namespace orv
