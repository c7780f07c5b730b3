// Developer scenes: the two benchmark scenes (10, 13), the test scene (998)
// and the free battle assembled on the plane picker (999).
#include "app/ORVmain.h"
#include "missions/MissionPlan.h"
#include "platform/Language.h"

namespace orv {

namespace {

using namespace plan;
using A = TActFactorM;
using E = TCampEscFactorM;
using K = TPlaceKind;

// ---- test scene (998): no code and no title ----
constexpr TPlacement kTestSceneRows[] = {
    Chosen(1, 1, 4, 1, 6, {A::Nogun}),
    SetAt(1, 1, 4, K::minibase, 2, 7),
    Unit(1, 1, 4, "P47D", 12, 1, 6, {A::Nobomb, A::InitOnBase, A::freeze}),
    SetAt(1, 1, 4, K::taskforce2, 1, 6, {A::ZoneDefense}),
    Town(2, 1, 4, K::ehouse, 12, 3, 0),
};
constexpr TMissionPlan kTestScene = Plan({.CodeName = "",
                                          .Map = "海陸島陸海",
                                          .Flags = PlaneSelectable,
                                          .Rank = 0,
                                          .Reward = 0,
                                          .MissionType = 0,
                                          .SkyIndex = 2},
                                         CampEscOnly({E::HTF}), CampUntouched(), kTestSceneRows);

const TFig* FigAt(const TForm1& f, int32_t row) {
  if (row < 0 || row >= kFigRows) return nullptr;
  return &f.Fig[size_t(row)];
}

// Writes one benchmark actor straight into slot k, bypassing the placement
// toolkit. A type that is not in the table leaves the slot alone.
TAct* WriteActor(TForm1& f, int k, const std::string& name, int32_t mode, int32_t x, int32_t camp) {
  const int32_t row = name.empty() ? -1 : f.FindFig(name);
  if (row < 0) return nullptr;
  TAct& a = f.Act[size_t(k)];
  a.Name = name;
  a.FigIndex = row;
  a.PicRow = f.Fig[size_t(row)].PicRow;
  a.Mode = mode;
  a.X = x;
  a.Camp = camp;
  return &a;
}

int32_t MaxSpeedOf(const TForm1& f, const TAct& a) { return f.Fig[size_t(a.FigIndex)].MaxSpeed; }

// One side of the free battle: camp, type row, aircraft count, random-start
// switch and skill choice from the plane picker, then the side's airfield.
struct TFreeSide {
  int32_t Camp, Fig, Count, RandomStart, SkillChoice;
  int32_t Block, Sector;            // the formation
  int32_t SplitBlock, SplitSector;  // the second half of a large formation
  int32_t BaseBlock, BaseSector;    // modbase
};

void PlaceFreeSide(TForm1& f, const TFreeSide& s) {
  f.CurCamp = s.Camp;
  f.CurLevel = s.SkillChoice + 1;
  const TFig* fig = FigAt(f, s.Fig);
  const std::string type = fig ? fig->Name : std::string();
  // Only bombers keep their bombs.
  const TActFactor factors = (fig && fig->AIClass == 3) ? TActFactor{A::EID} : TActFactor{A::Nobomb, A::EID};
  if (s.RandomStart != 0) {
    for (int32_t i = 0; i < s.Count; ++i) {
      const int32_t sector = 1 + f.Random(12);
      const int32_t block = 1 + f.Random(5);
      f.PlaceUnits(type, 1, BlockSectorToX(block, sector), factors);
    }
  } else if (s.Count >= 60) {
    f.PlaceUnits(type, s.Count / 2, BlockSectorToX(s.Block, s.Sector), factors);
    f.PlaceUnits(type, s.Count - s.Count / 2, BlockSectorToX(s.SplitBlock, s.SplitSector), factors);
  } else {
    f.PlaceUnits(type, s.Count, BlockSectorToX(s.Block, s.Sector), factors);
  }
  f.modbase(BlockSectorToX(s.BaseBlock, s.BaseSector));
}

}  // namespace

void TForm1::TestScene() { plan::BuildFromPlan(*this, kTestScene); }

void TForm1::BenchmarkA() {
  TMissionData& m = MissionData[size_t(MissionNo)];
  m.SkyIndex = 1;
  m.Map = "00020202000";  // deliberately not map letters: read as sea
  struct TRow {
    const char* Type;                           // nullptr: the player's chosen type
    int32_t Mode, X, Camp, Skill, Target, Dir;  // Skill/Target -1: not written; Dir: VX = Dir x MaxSpeed
  };
  static constexpr TRow kRows[] = {
      {nullptr, amFlying, 500, 2, -1, -1, 0}, {"F6F3", amFlying, 2000, 1, 5, 0, +1},
      {"TYPE1", amFlying, 350, 2, 5, 1, -1},  {"F6F3", amFlying, 2200, 1, 5, -1, 0},
      {"AAC", amSurface, 500, -1, -1, -1, 0}, {"HAYATE", amFlying, 1920, 2, 5, -1, 0},
      {"F6F3", amFlying, 1840, 1, 5, -1, 0},  {"ZERO52", amFlying, 1120, 2, 5, -1, 0},
  };
  for (int k = 0; k < int(std::size(kRows)); ++k) {
    const TRow& r = kRows[k];
    TAct& slot = Act[size_t(k)];
    TAct* a = WriteActor(*this, k, r.Type ? std::string(r.Type) : ChosenPlaneName(), r.Mode, r.X,
                         r.Camp >= 0 ? r.Camp : slot.Camp);
    if (!a) continue;
    a->AIClass = 0;
    if (r.Skill >= 0) a->Skill = r.Skill;
    if (r.Target >= 0) a->Target = r.Target;
    if (r.Dir != 0) a->VX = r.Dir * MaxSpeedOf(*this, *a);
  }
}

void TForm1::BenchmarkB() {
  // The map string stays empty; the width is written after the map reader ran.
  MissionData[size_t(MissionNo)].MapWidth = 9600;
  WriteActor(*this, 0, "P47D", amFlying, 2064, 1);
  if (TAct* a = WriteActor(*this, 1, "AirPort", amSurface, 2064, 0)) a->VX = -MaxSpeedOf(*this, *a);
  for (int i = 2; i <= 10; ++i)
    if (TAct* a = WriteActor(*this, i, "CHIHA", amSurface, 2000 + 50 * i, 1)) {
      a->Target = i + 9;
      a->VX = -MaxSpeedOf(*this, *a);
    }
  for (int i = 11; i <= 19; ++i)
    if (TAct* a = WriteActor(*this, i, "M4", amSurface, 4800 - 50 * i, 2)) {
      a->Target = i - 9;
      a->VX = -MaxSpeedOf(*this, *a);
    }
  if (TAct* a = WriteActor(*this, 20, "CHIHA", amSurface, 6500, 1)) {
    a->Target = 19;
    a->VX = -MaxSpeedOf(*this, *a);
  }
}

void TForm1::FreeBattle() {
  TMissionData& m = MissionData[size_t(MissionNo)];
  m.Map = "陸陸陸陸陸";
  m.MissionFlags = ExerciseCamps;
  Camp[0].EscFactors = {};
  for (int c = 1; c <= 2; ++c) {
    Camp[size_t(c)].EscFactors = {E::HTF};
    Camp[size_t(c)].Factors = {};
  }
  if (!DemoVariant) {
    // The player watches from an unarmed neutral aircraft in slot 0.
    CurCamp = 0;
    PlaceUnits("Meiryu", 1, BlockSectorToX(3, 5), {A::Nogun, A::Nobomb});
    CurCamp = 1;
  }
  PlaceFreeSide(*this, {1, PlayerFig, PlaneSel[0], PlaneSel[10], PlaneSel[20], 2, 7, 2, 4, 1, 6});
  PlaceFreeSide(*this, {2, Side2Fig, PlaneSel[1], PlaneSel[11], PlaneSel[21], 4, 2, 4, 5, 5, 5});
}

}  // namespace orv
