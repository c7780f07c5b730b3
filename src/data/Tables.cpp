/*
 * Puts the actor and camp tables back to their starting values in place, row by row, so that units
 * and camp settings are written over one known state.
 */
#include "app/ORVmain.h"

namespace orv {

void TForm1::ResetBattleTables() {
  for (TAct& a : Act) {
    a.Name.clear();
    a.DeathTimer = a.Mode = a.KillScore = a.VX = a.StepX = a.VY = a.StickX = a.StickY = a.RollTimer = a.SubCount = 0;
    a.Wreck = 0;
    a.Factors = {};
    a.Target = kNoTarget;
    a.Attackers = 0;
    a.PlayerDamage = 0;
    a.Engaged = a.FireReq = a.DropReq = false;
    a.EscapeScore = 0;
    a.BreakOff = a.Threat = a.AttackPhase = a.RetreatDir = a.RetreatFree = 0;
    a.Speed = a.SpeedY = 0;
    a.Idle = false;
    a.Aboard.Clear();
    a.Wave = 1;
  }
  for (TCamp& c : Camp) {
    c.FightersCommitted = c.FightersPresent = c.FightersEscaped = c.BombersCommitted = c.BombersPresent = 0;
    c.BombersEscaped = c.SurfaceCommitted = c.SurfacePresent = c.SurfaceEscaped = 0;
    c.VehiclesCommitted = c.VehiclesPresent = c.VehiclesEscaped = 0;
    c.ShipsCommitted = c.ShipsPresent = c.ShipsEscaped = 0;
    c.HeadsCommitted = c.HeadsPresent = c.HeadsEscaped = 0;
    c.TargetsEscaped = 0;
    for (TActorSet* s : {&c.EnemyFighters, &c.EnemyBombers, &c.EnemySurface, &c.EnemyVehicles, &c.EnemyShips,
                         &c.EnemyHeads, &c.EnemyEmbarked, &c.EnemyHeld, &c.EnemyTargets})
      s->Clear();
    c.Factors = {};
    // A camp starts with three escape members set, not with an empty set; LoadAppendMission
    // replaces them with what the file's Escape key gives.
    c.EscFactors = TCampEscFactor{TCampEscFactorM::Succeed, TCampEscFactorM::fail, TCampEscFactorM::HTF};
    c.UnitsTotal = c.UnitsDestroyed = 0;
    c.NextWave = 1;
    c.WaveCount = 1;
    // Only the first wave entry is cleared, since WaveCount is 1; LoadAppendMission writes entries
    // 2 to 9 itself, including those a file skips.
    c.Waves[0].Time = 0;
    c.Waves[0].Comment.clear();
  }
  MaxAct = 0;
}

}  // namespace orv
