// Start-up filling of the weapon table, the hit matrix and the unit-type table.
#include "data/FigDefs.h"

#include <algorithm>

#include "app/ORVmain.h"
#include "platform/Language.h"

namespace orv {

namespace {

// Rows of the hit matrix by weapon kind; columns own air, own ground, enemy
// air, enemy ground, neutral air, neutral ground.
constexpr std::array<int32_t, 24> kHitMatrix = {
    1, 1, 3, 2, 1, 1,  // fixed gun
    0, 0, 3, 2, 1, 1,  // aimed gun
    0, 0, 0, 3, 0, 0,  // shell
    0, 1, 0, 3, 0, 1,  // bomb
};

// Shown where an aircraft has a single line of armament.
constexpr const char* kNoSecondLine = "――――――――";

TBulS MakeBul(const TBulRowData& d) {
  TBulS b;
  b.Name = d.Name;
  b.ShapeNo = d.ShapeNo;
  b.SoundNo = d.SoundNo;
  b.MuzzleSpeed = d.MuzzleSpeed;
  b.ArcClimb = d.ArcClimb;
  b.ArcClimbNear = d.ArcClimbNear;
  b.Reload = d.Reload;
  b.Power = d.Power;
  b.Life = d.Life;
  b.TrailWidth = d.TrailWidth;
  b.SizeUnit = d.SizeUnit;
  b.Kind = d.Kind;
  b.Falls = d.Falls;
  b.TrailColor1 = d.TrailColor1;
  b.TrailColor2 = d.TrailColor2;
  b.NearRange = d.NearRange;
  b.MaxRange = d.MaxRange;
  b.Flags = d.Flags;
  return b;
}

TFig MakeAircraft(const TFigRowData& d) {
  TFig f;
  f.Name = d.Name;
  f.Code = d.Code;
  f.PicRow = d.PicRow;
  f.MaxSpeed = d.MaxSpeed;
  f.StallSpeed = d.StallSpeed;
  f.AltClass = d.AltClass;
  f.Width = d.Width;
  f.Accel = d.Accel;
  f.HP = d.HP;
  f.FuelCapacity = d.FuelCapacity;
  f.Armor = d.Armor;
  f.RepairUnit = d.RepairUnit;
  f.Tier = d.Tier;
  f.Guns = d.Guns;
  f.Rounds = d.Rounds;
  f.SubCount = d.SubCount;
  f.WeaponText = {d.WeaponText1, d.WeaponText2};
  f.Traits = d.Traits;
  return f;
}

TFig MakeSurface(const TSurfaceRowData& d) {
  TFig f;
  f.Name = d.Name;
  f.PicRow = d.PicRow;
  f.MaxSpeed = d.MaxSpeed;
  f.StallSpeed = d.StallSpeed;
  f.PicWidth = d.PicWidth;
  f.Width = d.Width;
  f.Height = d.Height;
  f.Accel = d.Accel;
  f.HP = d.HP;
  f.Armor = d.Armor;
  f.Guns = d.Guns;
  f.Rounds = d.Rounds;
  f.GraphicKind = d.GraphicKind;
  f.AIClass = d.AIClass;
  f.Category = d.Category;
  f.Traits = d.Traits;
  return f;
}

}  // namespace

void TForm1::InitWeaponTable() {
  HitMatrix = kHitMatrix;
  Bul.fill(TBulS{});
  for (const TBulRowData& d : kWeaponRowData)
    if (d.Row >= 1 && d.Row <= 18) Bul[size_t(d.Row)] = MakeBul(d);

  // The upward-firing cannon and the slow-firing second guns are copies of
  // the plain guns.
  Bul[20] = Bul[3];
  Bul[20].Flags = kBulFlagFiresUp;
  Bul[29] = Bul[20];
  Bul[29].Reload = 2 * Bul[20].Reload;
  for (int r = 1; r <= 5; ++r) {
    Bul[size_t(20 + r)] = Bul[size_t(r)];
    Bul[size_t(20 + r)].Reload *= 2;
  }
  Bul[33] = Bul[13];
  Bul[33].Reload *= 2;
  Bul[34] = Bul[14];
  Bul[34].Reload *= 2;

  for (const TBulRowData& d : kWeaponRowData)
    if (d.Row == kAircraftBombRow || d.Row == kBomberBombRow) Bul[size_t(d.Row)] = MakeBul(d);
}

void TForm1::InitFigTable() {
  Fig.fill(TFig{});
  for (const TFigRowData& d : kAircraftRowData) Fig[size_t(d.Row)] = MakeAircraft(d);
  for (const TSurfaceRowData& d : kSurfaceRowData) Fig[size_t(d.Row)] = MakeSurface(d);
  DeriveFigColumns();
}

void TForm1::DeriveFigColumns() {
  // Aircraft: hit box, dive ability, bombs and the gun figures.
  for (int r = 0; r < kFirstBomberRow; ++r) {
    TFig& f = Fig[size_t(r)];
    f.IsAircraft = true;
    f.Category = fcFighter;
    f.HalfWidth = f.Width / 2;
    f.HalfHeight = f.Width / 2;
    if (f.WeaponText[1].empty()) f.WeaponText[1] = kNoSecondLine;
    if (f.Traits & kTraitAttacker) {
      f.DiveOK = true;
      f.AIClass = acAttacker;
    }
    f.SubWeapon = kAircraftBombRow;
    f.FirePower.fill(0);
    f.MaxPower = 0;
    f.GunRange = 0;
    for (int k = 0; k < 10; ++k) {
      for (int32_t gun : f.Guns) {
        if (gun < 0 || gun >= kBulRows) continue;  // not a weapon row
        const TBulS& w = Bul[size_t(gun)];
        if (w.Power <= 0) continue;
        f.FirePower[size_t(k)] += ((2 * w.Power - (k + 5)) * 200) / w.Reload;
        f.MaxPower = std::max(f.MaxPower, w.Power);
        f.GunRange = std::max(f.GunRange, w.MuzzleSpeed * w.Life);
      }
    }
  }

  // Heavy bombers.
  for (int r = kFirstBomberRow; r < kFirstSurfaceRow; ++r) {
    TFig& f = Fig[size_t(r)];
    f.Traits |= kTraitAttacker;
    f.IsAircraft = true;
    f.Category = fcBomber;
    f.AIClass = acAttacker;
    f.HalfWidth = f.Width / 2;
    f.HalfHeight = f.Width / 4;
    f.SubWeapon = kBomberBombRow;
  }

  // Flight figures of everything that flies.
  for (int r = 0; r < kFirstSurfaceRow; ++r) {
    TFig& f = Fig[size_t(r)];
    f.Layer = 8;
    f.AltitudeLoss = f.MaxSpeed - (f.MaxSpeed * (3 * f.AltClass + 4)) / 20;
    f.ClimbAccel = f.Accel;
    f.RecoveryAccel = f.DiveOK ? 2 * f.Accel : f.Accel;
    if (f.Accel > 0) {
      f.PullUpTime = (2 * f.StallSpeed) / f.Accel;
      f.PullUpExtra = (5 * f.PullUpTime) / f.RecoveryAccel;
      const long double t = f.PullUpTime;
      f.PullUpHeight = int32_t((5.0L / f.RecoveryAccel + 1.0L) * t * t * 5.0L / 2.0L / 100.0L);
      if (f.MaxSpeed % f.Accel != 0) ShowMissionError(TrF("%s番の機体の最高速度が加速度で割り切れません", r));
    }
  }

  // Surface and special units.
  for (int r = kFirstSurfaceRow; r <= kFirstSpecialRow; ++r) {
    TFig& f = Fig[size_t(r)];
    f.Layer = (f.Traits & (kTraitVehicle | kTraitShip)) ? 6 : 4;
    f.IsAircraft = false;
    f.HalfWidth = f.Width / 2;
    f.HalfHeight = f.Height / 2;
  }
}

int32_t TForm1::FindFig(const std::string& name) const {
  // Empty rows have no name; an empty name finds nothing rather than the
  // first unassigned row.
  if (name.empty()) return -1;
  for (int r = 0; r < kFigRows - 1; ++r)
    if (SameTextIgnoreCase(Fig[size_t(r)].Name, name)) return r;
  return -1;
}

}  // namespace orv
