/*
 * Carries out a mission plan in three stages: the mission record, the two camps, then the
 * placement rows in order. Optional fields are skipped, so values already in the record or camp
 * survive. The rows reach the placement toolkit through the game's CurCamp, CurWave and CurLevel,
 * which stay set from one row to the next.
 */
#include "missions/MissionPlan.h"

#include "app/ORVmain.h"

namespace orv::plan {

namespace {

void WriteHeader(TMissionData& m, const TMissionHeader& h) {
  m.CodeName = h.CodeName;
  if (h.Title) m.Title = h.Title;
  m.Map = h.Map;
  m.MissionFlags = h.Flags;
  m.Rank = h.Rank;
  m.Reward = h.Reward;
  if (h.MissionType >= 0) m.MissionType = uint8_t(h.MissionType);
  if (h.SkyIndex >= 0) m.SkyIndex = h.SkyIndex;
  if (h.DfPlane) m.DfPlane = h.DfPlane;
  // A caption must be non-null and non-empty to replace the one in the record.
  if (h.CaptWin && *h.CaptWin) m.CaptWin = h.CaptWin;
  if (h.CaptLose && *h.CaptLose) m.CaptLose = h.CaptLose;
}

void WriteCamp(TCamp& c, const TCampPlan& p) {
  if (p.WritesFactors) c.Factors = p.Factors;
  if (p.WritesEsc) c.EscFactors = p.Esc;
  if (p.WaveCount > 0) c.WaveCount = uint8_t(p.WaveCount);
  for (const TWaveLine& w : p.Waves) {
    // Unused entries have wave 0, so the first number out of range ends the list. Wave 3 goes to
    // Waves[2].
    if (w.Wave < 1 || w.Wave > int(c.Waves.size())) break;
    TCampWave& entry = c.Waves[size_t(w.Wave - 1)];
    // Wave 1 is present from the start: only its comment is used.
    if (w.Wave > 1) entry.Time = w.Time;
    entry.Comment = w.Comment;
  }
}

// Embark and RandomTrees ignore x; town rows use Count as their number of buildings.
void Place(TForm1& f, const TPlacement& r) {
  const int32_t x = BlockSectorToX(r.Block, r.Sector) + r.Offset;
  switch (r.Kind) {
    case TPlaceKind::Unit: f.PlaceUnits(r.Name, r.Count, x, r.Factors); break;
    case TPlaceKind::ChosenPlane: f.PlaceUnits(f.ChosenPlaneName(), 1, x, r.Factors); break;
    case TPlaceKind::Embark: f.EmbarkUnits(r.Name, r.Count, r.Factors); break;
    case TPlaceKind::RandomTrees: f.PlaceRandomTrees(r.Count); break;
    case TPlaceKind::minibase: f.minibase(x); break;
    case TPlaceKind::minibase2: f.minibase2(x); break;
    case TPlaceKind::modbase: f.modbase(x); break;
    case TPlaceKind::modbase2: f.modbase2(x); break;
    case TPlaceKind::largebase: f.largebase(x); break;
    case TPlaceKind::supplybase: f.supplybase(x); break;
    case TPlaceKind::armybase: f.armybase(x); break;
    case TPlaceKind::armybase2: f.armybase2(x); break;
    case TPlaceKind::jhouse: f.jhouse(r.Count, x); break;
    case TPlaceKind::ehouse: f.ehouse(r.Count, x); break;
    case TPlaceKind::city: f.city(r.Count, x); break;
    case TPlaceKind::taskforce1: f.taskforce1(x, r.Factors); break;
    case TPlaceKind::taskforce2: f.taskforce2(x, r.Factors); break;
    case TPlaceKind::taskforce3: f.taskforce3(x, r.Factors); break;
  }
}

}  // namespace

void BuildFromPlan(TForm1& f, const TMissionPlan& plan) {
  // With no valid record to write, nothing is changed, the camps included.
  if (f.MissionNo < 0 || f.MissionNo >= kMissions) return;
  WriteHeader(f.MissionData[size_t(f.MissionNo)], plan.Header);
  WriteCamp(f.Camp[1], plan.Camp1);
  WriteCamp(f.Camp[2], plan.Camp2);
  for (size_t i = 0; i < plan.RowCount; ++i) {
    const TPlacement& r = plan.Rows[i];
    // Set before Place, which passes on no camp, wave or skill itself. A row with camp -1, such as
    // one from Trees, inherits all three from the row before.
    if (r.Camp >= 0) {
      f.CurCamp = r.Camp;
      f.CurWave = r.Wave;
      f.CurLevel = r.Skill;
    }
    Place(f, r);
  }
}

}  // namespace orv::plan
