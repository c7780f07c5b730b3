// What a hit does, who gets the kill, how a unit meets the ground, and how
// every loss or departure is booked in the camp tallies and announced.
#include <cstdlib>
#include <string>

#include "app/ORVmain.h"
#include "battle/Positions.h"
#include "platform/Language.h"

namespace orv {

namespace {

using A = TActFactorM;

// A FigIndex outside the table reads the last row, whereas WeaponOf below falls back to row 0.
const TFig& TypeOf(const TForm1& f, const TAct& a) {
  return f.Fig[size_t(InRange(a.FigIndex, 0, kFigRows - 1) ? a.FigIndex : kFigRows - 1)];
}

const TBulS& WeaponOf(const TForm1& f, int32_t w) { return f.Bul[size_t(InRange(w, 0, kBulRows - 1) ? w : 0)]; }

bool IsAircraftType(const TFig& t) { return t.Category == fcFighter || t.Category == fcBomber; }

// Message colours ($00BBGGRR).
constexpr int32_t kFriendlyFireRed = 0x0000FF;
constexpr int32_t kSharedKillYellow = 0x00FFFF;
constexpr int32_t kSoloKillWhite = 0xFFFFFF;

}  // namespace

void TForm1::ApplyHit(int32_t shot, int32_t target) {
  if (!InRange(shot, 0, kShots - 1) || !InRange(target, 0, kActors - 1)) return;
  TShot& s = Shot[size_t(shot)];
  const TBulS& w = WeaponOf(*this, s.Weapon);
  const TDDDDSprReg& sr = Sprite.Reg(kShotRegister + shot);
  const int32_t sx = sr.X, sy = sr.Y;
  TAct& a = Act[size_t(target)];
  const TFig& t = TypeOf(*this, a);
  const bool byPlayer = s.Owner == 0;
  if (byPlayer) ++DebugVar.ShotsHit;

  if (w.Kind == bkBomb) {
    for (int32_t i = 0; i < s.VY / 20 + 1; ++i) EmitSmoke(true, sx - 16, sy - 16);
    if (s.VY < 400) {  // too slow to go off: a dud
      FreeShot(shot);
      return;
    }
    BattleSound(13, sx, !byPlayer, false);
    SpawnEffect(5, sx, s.VY / 20, s.VX, sy + 32);
  } else if (w.Kind == bkShell) {
    for (int32_t i = 0; i < 11; ++i) EmitSmoke(true, sx - 16, sy - 16);
    BattleSound(13, sx, !byPlayer, false);
    SpawnEffect(5, sx, 5 * s.VX, s.VX, sy + 32);
  }
  for (int32_t i = 0; i < 10; ++i) {
    const int32_t dx = Random(10);
    const int32_t dy = Random(10);
    SpawnEffect(2, sx + dx, 0, s.VX, sy - dy);
  }

  // Bombs hit harder the faster they fall.
  int32_t dmg = 2 * w.Power - (t.Armor + 5);
  if (w.Flags & kBulFlagFallDamage) dmg = s.VY / 8 - t.Armor + 5;
  if (dmg >= 1) {
    const bool computer = target != 0;
    BattleSound(16, sx, computer, computer);
    if (byPlayer && a.HP > 0) a.PlayerDamage += IMin(dmg, a.HP);
    const int32_t before = a.HP;
    a.HP -= dmg;
    if (before > 0 && a.HP <= 0) CreditKill(target, byPlayer);
  } else {
    BattleSound(18, sx, false, true);  // a ricochet
    dmg = 0;
  }

  if (a.Camp == s.Camp && byPlayer) {
    NewMessage(Tr("味方を攻撃しました"), kFriendlyFireRed, false);
    Combat.FriendlyDamage += dmg;
    ++DebugVar.FriendlyHits;
  }
  FreeShot(shot);
}

void TForm1::CreditKill(int32_t target, bool byPlayer) {
  if (!InRange(target, 0, kActors - 1)) return;
  const TAct& a = Act[size_t(target)];
  if (a.Camp == Act[0].Camp || a.Camp == 0) return;
  const int32_t e = (byPlayer ? 1 : 0) + (a.MaxHP / 2 < a.PlayerDamage ? 1 : 0);
  if (IsAircraftType(TypeOf(*this, a))) {
    if (e == 1) {
      ++SharedKills;
      NewMessage(Tr("敵機一機、共同撃墜！"), kSharedKillYellow, false);
    } else if (e == 2) {
      ++SoloKills;
      NewMessage(Tr("敵機一機、単独撃墜！"), kSoloKillWhite, true);
    }
  } else {
    Combat.SurfaceDamage += a.PlayerDamage;
  }
}

void TForm1::HitGround(int32_t line) {
  const int32_t me = CurAct & 255;
  TAct& a = Act[size_t(me)];
  const TFig& t = TypeOf(*this, a);
  const bool computer = me != 0;

  // A slow enough contact with hit points to spare throws the aircraft back up.
  const int32_t knock = IMax(a.VY / 3, 30);
  // Both conditions must hold. VY 240 gives a knock of 80: with 100 HP the aircraft bounces with
  // 20 left, with 80 HP it crashes. The knock is at least 30, so an aircraft at zero HP never
  // bounces.
  if (a.VY <= 320 && knock < a.HP) {
    a.Y = line - BodyHeight(me) / 2 - 4;
    a.HP -= knock;
    // Negative VY is upwards; the 10 * Accel floor gives even a gentle touch a noticeable rebound.
    a.VY = -IMax(a.VY / 2, 10 * t.Accel);
    const TDDDDSprReg& body = Sprite.Reg(me);
    BattleSound(16, body.X, computer, false);
    for (int32_t i = 0; i < 5; ++i) {
      EmitSmoke(false, 0, 0);
      const int32_t dx = Random(20);
      const int32_t dy = Random(20);
      SpawnEffect(2, body.X + dx, 0, a.Facing, body.Y - dy);
    }
    return;
  }

  ReportLoss(0);
  if (t.Traits & kTraitAirBase) ScatterDeck();
  // From here ActorModeStep counts DeathTimer up to 12 and then calls FinishExplosion.
  a.Mode = amExploding;
  a.StepX = a.VX = a.VY = a.HP = 0;
  const TDDDDSprReg& body = Sprite.Reg(me);
  // One fire per 10 px of displayed width, spread over the middle half of the body: HalfWidth 40
  // gives offsets 20 to 59.
  const int32_t fires = Sprite.DisplayWidth(me) / 10;
  for (int32_t i = 0; i < fires; ++i) {
    const int32_t x = body.X + t.HalfWidth / 2 + Random(t.HalfWidth);
    SpawnEffect(4, x, 0, 0, body.Y);
  }
  BattleSound(12, body.X, computer, false);
}

void TForm1::ScatterDeck() {
  const TAct& carrier = Act[size_t(CurAct & 255)];
  // Every aircraft over the deck (the picture, centred on the carrier's x) or half on it.
  const int32_t deck = TypeOf(*this, carrier).Width;
  const int32_t from = carrier.X - deck / 2 - 16;
  const int32_t to = carrier.X - deck / 2 + deck + 16;
  const int32_t last = IMin(MaxAct, kActors - 1);
  for (int32_t j = 0; j <= last; ++j) {
    TAct& u = Act[size_t(j)];
    if (!InRange(u.Mode, amOnField, amSurface) || !InRange(u.X, from, to)) continue;
    u.Mode = amFlying;  // falls and crashes through the flight model
    u.HP = 0;
  }
  ai::RetakePositions(*this);
}

namespace {
// Every sentence ReportLoss makes, marked for translation; "%s" is the camp.
[[maybe_unused]] constexpr const char* kLossReports[] = {
    /* xgettext:c-format */ TrMark("%s戦闘機一機、墜落！"),
    /* xgettext:c-format */ TrMark("%s戦闘機一機、戦闘エリアを離脱！"),
    /* xgettext:c-format */ TrMark("%s爆撃機一機、墜落！"),
    /* xgettext:c-format */ TrMark("%s爆撃機一機、戦闘エリアを離脱！"),
    /* xgettext:c-format */ TrMark("%s車両、一両大破！"),
    /* xgettext:c-format */ TrMark("%s車両、戦闘エリアを離脱！"),
    /* xgettext:c-format */ TrMark("%s艦船、一隻沈没！"),
    /* xgettext:c-format */ TrMark("%s艦船、戦闘エリアを離脱！"),
    /* xgettext:c-format */ TrMark("%s空母、一隻沈没！"),
    /* xgettext:c-format */ TrMark("%s空母、戦闘エリアを離脱！"),
    /* xgettext:c-format */ TrMark("%s主力艦、一隻沈没！"),
    /* xgettext:c-format */ TrMark("%s主力艦、戦闘エリアを離脱！"),
    /* xgettext:c-format */ TrMark("%s輸送船、一隻沈没！"),
    /* xgettext:c-format */ TrMark("%s輸送船、戦闘エリアを離脱！"),
    /* xgettext:c-format */ TrMark("%s施設一、大破！"),
    /* xgettext:c-format */ TrMark("%s司令部一、大破！"),
    /* xgettext:c-format */ TrMark("%s戦闘エリアを離脱！"),
};
}  // namespace

void TForm1::ReportLoss(int32_t escaped) {
  const int32_t me = CurAct & 255;
  TAct& a = Act[size_t(me)];
  const TFig& t = TypeOf(*this, a);
  const int32_t c = a.Camp;
  const bool hasCamp = InRange(c, 0, kCamps - 1);
  const bool hasEnemy = InRange(3 - c, 0, kCamps - 1);
  TCamp dummy;  // stands in for a camp number outside the table
  TCamp& own = hasCamp ? Camp[size_t(c)] : dummy;
  TCamp& enemy = hasEnemy ? Camp[size_t(3 - c)] : dummy;

  if (InRange(a.Target, 0, kActors - 1) && a.Target != kNoTarget) --Act[size_t(a.Target)].Attackers;
  if (a.Factors.Has(A::Target)) enemy.EnemyTargets.Exclude(me);
  if (a.Wave > 1) enemy.EnemyHeld.Exclude(me);
  const int32_t last = IMin(MaxAct, kActors - 1);
  for (int32_t j = 0; j <= last; ++j)
    if (Act[size_t(j)].Target == me) Act[size_t(j)].Engaged = false;

  bool blink = false;
  const char* kind = "";
  const char* count = "";
  const char* result = "";
  if (escaped) {
    result = "戦闘エリアを離脱！";
    if (a.Factors.Has(A::Target)) ++own.TargetsEscaped;
  }

  if (enemy.EnemyFighters.Has(me)) {
    kind = "戦闘機";
    count = "一機、";
    enemy.EnemyFighters.Exclude(me);
    --own.FightersPresent;
    if (escaped)
      ++own.FightersEscaped;
    else
      result = "墜落！";
  } else if (enemy.EnemyBombers.Has(me)) {
    kind = "爆撃機";
    count = "一機、";
    enemy.EnemyBombers.Exclude(me);
    --own.BombersPresent;
    if (escaped)
      ++own.BombersEscaped;
    else
      result = "墜落！";
  } else if (enemy.EnemySurface.Has(me)) {
    if (t.Category == fcVehicle) {
      if (t.Traits & kTraitVehicle) {
        kind = "車両、";
        count = "一両";
        if (escaped) {
          count = "";
          ++own.VehiclesEscaped;
        } else {
          result = "大破！";
        }
        enemy.EnemyVehicles.Exclude(me);
        --own.VehiclesPresent;
      }
      if (t.Traits & kTraitShip) {
        kind = "艦船、";
        if (t.Traits & kTraitHead) {
          kind = (t.Traits & kTraitAirBase) ? "空母、" : "主力艦、";
          enemy.EnemyHeads.Exclude(me);
          --own.HeadsPresent;
          if (escaped) ++own.HeadsEscaped;
          blink = true;
        } else if (t.Traits & kTraitTransport) {
          // The troops go down with the ship.
          kind = "輸送船、";
          for (int32_t j = 0; j < kActors; ++j)
            if (a.Aboard.Has(j)) enemy.EnemyEmbarked.Exclude(j);
          a.Aboard.Clear();
        }
        count = "一隻";
        if (escaped) {
          count = "";
          ++own.ShipsEscaped;
        } else {
          result = "沈没！";
        }
        enemy.EnemyShips.Exclude(me);
        --own.ShipsPresent;
      }
    } else {
      kind = "施設";
      if (t.Traits & kTraitHead) {
        kind = "司令部";
        enemy.EnemyHeads.Exclude(me);
        --own.HeadsPresent;
        blink = true;
      }
      count = "一、";
      result = "大破！";
    }
    enemy.EnemySurface.Exclude(me);
    --own.SurfacePresent;
    if (escaped) ++own.SurfaceEscaped;
  }

  // The player's own losses and the neutral camp's are not announced.
  if (c > 0 && me > 0 && hasCamp) {
    // The report is one sentence of the camp's name ("%s") and its parts, so
    // that it is translated whole (kLossReports). Composed in kept buffers,
    // whose storage every report reuses (only the list of the one argument is
    // made anew).
    LossPattern.assign("%s").append(kind).append(count).append(result);
    FormatInto(LossText, Tr(LossPattern), {own.Name});
    NewMessage(LossText, own.Color, blink);
  }

  // An exercise ends as soon as one side has no aircraft left in play.
  const TMissionData& m = MissionData[size_t(InRange(MissionNo, 0, kMissions - 1) ? MissionNo : 0)];
  if ((m.MissionFlags & ExerciseCamps) && c > 0 && hasEnemy && enemy.EnemyFighters.Empty() &&
      enemy.EnemyBombers.Empty())
    BattleOver = 1;
}

}  // namespace orv
