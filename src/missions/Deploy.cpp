// Battle setup: the chosen mission's map, sky and units, and the deployment
// that turns the builders' actor slots into live actors.
#include "app/ORVmain.h"
#include "platform/Language.h"

namespace orv {

namespace {

constexpr uint32_t kCampColour1 = 0x00FF00FF;  // $00BBGGRR: magenta
constexpr uint32_t kCampColour2 = 0x00FFFF00;  // aqua

int32_t Sign(int32_t v) { return (v > 0) - (v < 0); }

// The unit type of an actor; an index outside the table reads the last row,
// which is always empty.
const TFig& TypeOf(const TForm1& f, const TAct& a) {
  return f.Fig[size_t(InRange(a.FigIndex, 0, kFigRows - 1) ? a.FigIndex : kFigRows - 1)];
}

// The camp record of camp c, or nullptr for a number outside the table.
TCamp* CampOf(TForm1& f, int32_t c) { return InRange(c, 0, kCamps - 1) ? &f.Camp[size_t(c)] : nullptr; }

}  // namespace

void TForm1::PrepareBattle() {
  // An out-of-range menu value leaves MissionNo as it was; only if that is also out of range does
  // mission 0 stand in.
  if (InRange(PlaneSel[30], 0, kMissions - 1)) MissionNo = PlaneSel[30];  // the menu's ChosenMission
  if (!InRange(MissionNo, 0, kMissions - 1)) MissionNo = 0;
  TMissionData& m = MissionData[size_t(MissionNo)];

  // These three calls depend on order. ReadMap uses the map text already in the record and fills
  // MapWidth and the terrain strip, which BuildTerrainRuns then scans. The builder runs last, with
  // both in place.
  ReadMap(m);
  BuildTerrainRuns();
  DispatchMission();

  // The sky: 40 columns of one 16 x 960 chip, shown from its middle.
  if (!InRange(m.SkyIndex, 0, 3)) m.SkyIndex = 0;
  // The surface is created once and kept; later battles only load another image into it.
  if (SkySurface.Empty()) SkySurface.Create(16, 960);
  LoadArchiveImage(SkySurface, SkyNames[size_t(m.SkyIndex)]);
  SkySurface.SetColorKeyFromPixel00();
  BG.Create(40, 1, 16, 960);
  BG.DefineChip(1, &SkySurface, 0, 0, true);
  for (int col = 0; col < 40; ++col) BG.SetCell(col, 0, 1);
  BG.SetScroll(0, -480);

  const bool exercise = (m.MissionFlags & ExerciseCamps) != 0;
  Camp[1].Name = exercise ? "Wing-A" : Tr("友軍");
  Camp[2].Name = exercise ? "Wing-B" : Tr("敵軍");
  Camp[1].Color = int32_t(kCampColour1);
  Camp[2].Color = int32_t(kCampColour2);
  // Deploy adds each slot that goes live, so the set has to start empty or slots of an earlier
  // battle would remain in it.
  DeployedSet.Clear();
}

void TForm1::DeployAll() {
  for (int k = 0; k < kActors; ++k) Deploy(k);
  // Seating waits until every slot has been through Deploy, because a base may have a higher slot
  // number than its aircraft.
  SeatAircraftOnBases();
}

int32_t TForm1::MissionMusicType() { return MissionData[size_t(MissionNo)].MissionType; }

bool TForm1::MissionDisablesEasy() {
  const TMissionData& m = MissionData[size_t(MissionNo)];
  return (m.MissionFlags & Training) || (m.MissionFlags & ExerciseCamps) || m.MissionType == 3;
}

// Sets FigIndex by looking up the actor's name. An unknown name leaves FigIndex unchanged and is
// reported only during battle setup.
void TForm1::NameToHimself(int32_t k) {
  if (!InRange(k, 0, kActors - 1)) return;
  TAct& a = Act[size_t(k)];
  const int32_t row = FindFig(a.Name);
  if (row >= 0)
    a.FigIndex = row;
  else if (InBattleSetup())
    ShowMissionError(TrF("ID%s:ユニット名「%s」は存在しません", k, a.Name));
}

void TForm1::Deploy(int32_t k) {
  if (!InRange(k, 0, kActors - 1)) return;
  TAct& a = Act[size_t(k)];
  const TFig& t = TypeOf(*this, a);
  TCamp* own = CampOf(*this, a.Camp);
  TCamp* enemy = CampOf(*this, 3 - a.Camp);
  const int32_t playerCamp = Act[0].Camp;
  const TMissionData& mission = MissionData[size_t(InRange(MissionNo, 0, kMissions - 1) ? MissionNo : 0)];
  const int32_t mapWidth = mission.MapWidth;
  // Easy rules apply when the field is 0: slot 0 gets half as much HP again, and aircraft outside
  // the player's camp lose a skill level.
  const bool easy = Combat.Easy == 0;

  a.ArrowFlag = 0;
  // Counted before the early return below, so held cargo is part of the total although it does not
  // go live here.
  if (a.Mode != amGone && a.Camp > 0 && t.Name != "AirPort" && own) ++own->UnitsTotal;
  if (a.Mode == amGone || a.Mode == amHeld) {
    // Cargo is deployed when it is unloaded; until then only HP and mode change.
    a.HP = 0;
    a.Mode = amGone;
    a.Facing = 1;
    return;
  }
  DeployedSet.Include(k);
  a.Quirk = uint8_t(Random(10));
  MaxAct = IMax(MaxAct, k);

  TActFactor& fs = a.Factors;
  // Must precede the SubCount assignment, which reads Nobomb. A freeze added further down for a
  // later wave comes too late to empty the load in this call.
  if (fs.Has(TActFactorM::freeze)) fs.Include(TActFactorM::Nobomb);
  if (t.IsAircraft) {
    const bool attacker = (t.Traits & kTraitAttacker) != 0;
    switch (mission.MissionType) {
      case 1:
        if (a.Camp == 1) fs.Include(TActFactorM::LessFuel);
        if (a.Camp == 2 && !attacker) fs.Include(TActFactorM::Nobomb);
        break;
      case 2:
        if (a.Camp == 1 && !attacker) fs.Include(TActFactorM::Nobomb);
        if (a.Camp == 2) fs.Include(TActFactorM::LessFuel);
        break;
      default: break;
    }
  }

  // A type with 100 HP starts at 200, or 100 with HalfHP; on easy, slot 0 turns 200 into 300.
  // MaxHP is taken after both steps, so the default SmokeHP is then 120.
  a.HP = fs.Has(TActFactorM::HalfHP) ? t.HP : 2 * t.HP;
  if (easy && k == 0) a.HP = a.HP * 3 / 2;
  a.MaxHP = a.HP;
  a.SmokeHP = t.SmokeHP != 0 ? t.SmokeHP : 2 * a.MaxHP / 5;
  a.RollPower = 260;
  a.RollPowerMax = 260;
  a.Fuel = fs.Has(TActFactorM::LessFuel) ? t.FuelCapacity : t.FuelCapacity + 5000;
  a.AIClass = t.AIClass;
  a.SubWeapon = t.SubWeapon;
  a.Rounds = fs.Has(TActFactorM::Nogun) ? 0 : t.Rounds;
  a.SubCount = fs.Has(TActFactorM::Nobomb) ? 0 : t.SubCount;
  a.PicRow = t.PicRow;

  TDDDDSprReg& body = Sprite.Reg(k);
  // Each actor owns three sprites: k for the body, 300 + k for the tag and 600 + k for the radar
  // dot. The ranges stay apart only while there are at most 300 actors.
  TDDDDSprReg& tag = Sprite.Reg(300 + k);
  if (k == 0) {
    body.X = 304;
    body.Y = 304;
  }
  if (fs.Has(TActFactorM::Target) && enemy) enemy->EnemyTargets.Include(k);
  const bool outside = !InRange(a.X, 0, mapWidth - 1);

  if (!t.IsAircraft) {
    FixWaterLand(k);
    const TTerrainRun run = TerrainRunAt(a.X);
    a.ZoneLeft = run.Start;
    // The unit's width is taken off so that its right side stays within the run. A run from 640 to
    // 1600 and a width of 80 give 640 to 1520; ZoneDefense at X 1000 narrows that to 680 to 1320.
    a.ZoneRight = run.End - t.Width;
    if (fs.Has(TActFactorM::ZoneDefense)) {
      a.ZoneLeft = IMax(a.ZoneLeft, a.X - 320);
      a.ZoneRight = IMin(a.ZoneRight, a.X + 320);
    }
    if (own && own->EscFactors.Has(TCampEscFactorM::NoL)) a.ZoneLeft = IMax(a.ZoneLeft, 1);
    if (own && own->EscFactors.Has(TCampEscFactorM::NoR)) a.ZoneRight = IMin(a.ZoneRight, mapWidth - 1);
    a.Y = 461 - t.Height;
    // Needs SubCount from above, as each carried item costs Accel in speed: 300 with Accel 5 and
    // four items gives 280. A unit placed with VX 0 stays still.
    a.VX = Sign(a.VX) * (t.MaxSpeed - t.Accel * a.SubCount);

    // The first intact frame of the unit's picture family.
    switch (t.GraphicKind) {
      case 1: body.Shape = 1701 + 2 * t.PicRow; break;
      case 2: body.Shape = 1801 + 3 * t.PicRow; break;
      case 7: body.Shape = 1921 + 8 * t.PicRow; break;
      default: break;
    }
    body.SetDisplaySize(t.Width, t.Height);
    tag.Shape = a.Camp == playerCamp ? 2237 : 2236;
    tag.Z = 11;

    if (t.Category == fcAirfield) {
      a.Y = 458;
    } else if (enemy && own) {
      // The sets belong to the enemy camp as its targets, while the counters belong to the unit's
      // own camp. The trait tests are independent, so one unit can enter several sets.
      enemy->EnemySurface.Include(k);
      ++own->SurfaceCommitted;
      ++own->SurfacePresent;
      if (t.Traits & kTraitVehicle) {
        enemy->EnemyVehicles.Include(k);
        ++own->VehiclesCommitted;
        ++own->VehiclesPresent;
      }
      if (t.Traits & kTraitShip) {
        enemy->EnemyShips.Include(k);
        ++own->ShipsCommitted;
        ++own->ShipsPresent;
      }
      if (t.Traits & kTraitHead) {
        enemy->EnemyHeads.Include(k);
        ++own->HeadsCommitted;
        ++own->HeadsPresent;
      }
    }
    a.Mode = amSurface;
    // Later waves are already counted above. Off the map they wait as amHeld; on the map they
    // stand frozen in view.
    if (a.Wave > 1) {
      if (enemy) enemy->EnemyHeld.Include(k);
      if (!InRange(a.X, 0, mapWidth - 1))
        a.Mode = amHeld;
      else
        fs.Include(TActFactorM::freeze);
    }
  } else {
    // Without a speed the aircraft faces the middle of the map: width 9600 and X 1000 give 1.
    // Exactly in the middle gives 0, which the next line replaces because flying speed is
    // multiplied by Facing.
    a.Facing = int8_t(a.VX != 0 ? Sign(a.VX) : Sign(mapWidth / 2 - a.X));
    if (a.Facing == 0) a.Facing = 1;
    if (t.Traits & kTraitUpwardGuns) {
      fs.Include(TActFactorM::NoStrafe);
      fs.Include(TActFactorM::ICOnly);
    }
    if (easy && a.Camp != playerCamp) a.Skill = IMax(a.Skill - 1, 1);
    a.RollCost = t.MaxSpeed / 10;

    if (t.Category == fcBomber) {
      body.Shape = 1600 + 2 * t.PicRow;
      body.SetDisplaySize(t.Width, t.Width / 2);
    } else {
      body.Shape = 16 * t.PicRow;
      body.SetDisplaySize(t.Width, t.Width);
    }
    // Read after the display size is set, since bombers are half as high as wide. A bomber 60 wide
    // has half 15 and stands on the field at Y 436.
    const int32_t half = body.DispHeight / 2;

    if (a.Wave > 1) {
      if (enemy) enemy->EnemyHeld.Include(k);
      a.Y = 100 + Random(200);
      if (outside) {
        a.Mode = amHeld;
        fs.Exclude(TActFactorM::InitOnBase);
      } else {
        fs.Include(TActFactorM::freeze);
      }
    }
    switch (a.Mode) {
      case amFlying:
        a.Y = 100 + Random(200);
        a.VX = (t.MaxSpeed - t.Accel * a.SubCount) * a.Facing;
        break;
      case amOnField: a.Y = 451 - half; break;
      case amOnDeck: a.Y = 439 - half; break;
      default: break;
    }
    // Tested after the mode switch so that it overrides the height and speed set there. A frozen
    // aircraft counts as a surface unit, not as a fighter or bomber.
    if (fs.Has(TActFactorM::freeze)) {
      // A parked aircraft is a ground target.
      a.Mode = amSurface;
      a.VX = 0;
      a.Y = 451 - half;
      if (enemy && own) {
        enemy->EnemySurface.Include(k);
        ++own->SurfaceCommitted;
        ++own->SurfacePresent;
      }
    } else if (a.Mode > 0 && enemy && own) {
      if (a.AIClass == acFighter) {
        enemy->EnemyFighters.Include(k);
        ++own->FightersCommitted;
        ++own->FightersPresent;
      } else if (a.AIClass == acAttacker) {
        enemy->EnemyBombers.Include(k);
        ++own->BombersCommitted;
        ++own->BombersPresent;
      }
    }
    a.GroundY = 451 - half;
    tag.Shape = 2000 + a.FigIndex;
    tag.Z = 11;
    a.ArrowFlag = uint8_t(a.Camp > 0 && a.Camp != playerCamp);
  }

  // Common end: body layer and visibility, radar mark.
  body.DispWidth = t.Width;
  body.Z = t.Layer;
  body.Visible = !(t.Category == fcAirfield || a.Mode == amHeld);

  int dot;
  if (playerCamp < 1)
    dot = a.Camp == 1 ? 2211 : 2212;
  else
    dot = a.Camp == playerCamp ? 2211 : 2212;
  // The offsets add up: a ground vehicle of the other camp gets 2212 + 2 + 5 = 2219. The sums
  // never give 2215 or 2210, and the two overrides must come last, with slot 0 winning over both.
  if (!t.IsAircraft) dot += 2;
  if (t.Traits & (kTraitAttacker | kTraitVehicle | kTraitShip)) dot += 5;
  if (a.Camp == 0 || (t.Traits & kTraitNoRadar)) dot = 2215;
  if (k == 0) dot = 2210;
  TDDDDSprReg& radar = Sprite.Reg(600 + k);
  radar.Shape = dot;
  radar.SetDisplaySize(3, 3);
  radar.Z = 11;
}

}  // namespace orv
