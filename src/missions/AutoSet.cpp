// The placement toolkit: missions put units into the actor table by type
// name, in rows, as ready-made installations, as cargo or as a random forest;
// at battle setup misplaced surface units are moved and aircraft that start on
// the ground are seated on airfields and carriers.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/ORVmain.h"
#include "platform/Language.h"

namespace orv {

namespace {

using A = TActFactorM;

// An index outside the type table is read as its last row, so callers may pass an actor whose
// FigIndex was never set properly without reading past the array.
const TFig& FigOf(const TForm1& f, const TAct& a) {
  const int32_t row = (a.FigIndex >= 0 && a.FigIndex < kFigRows) ? a.FigIndex : kFigRows - 1;
  return f.Fig[size_t(row)];
}

// With several bits in trait, one of them being set is enough.
bool HasTrait(const TForm1& f, const TAct& a, uint16_t trait) { return (FigOf(f, a).Traits & trait) != 0; }

// The first free slot without a report; 255 when the table is full.
int32_t FirstFreeSlot(const TForm1& f) {
  // A slot is free only when both tests hold: a unit that is gone but whose Wreck is not 0 still
  // keeps its slot.
  for (int32_t i = 0; i < kActors; ++i)
    if (f.Act[size_t(i)].Mode == amGone && f.Act[size_t(i)].Wreck == 0) return i;
  return kActors - 1;
}

// Fills slot s with a unit of type row.
void FillSlot(TForm1& f, int32_t s, int32_t row, const std::string& typeName) {
  // Only the type, name and mode are set. Camp, wave, skill, factors and position keep whatever
  // the slot held before, so the callers fill in those they need. The row must be valid, since it
  // indexes the type table unchecked.
  TAct& a = f.Act[size_t(s)];
  a.FigIndex = row;
  a.Name = typeName;
  a.Mode = f.Fig[size_t(row)].Category >= 2 ? amSurface : amFlying;
}

// The type row for a placement, or -1 with the battle-setup report.
int32_t TypeRow(TForm1& f, const std::string& typeName) {
  // An empty name counts as unknown without a lookup. The report appears only during battle setup;
  // at other times the caller just gets -1.
  const int32_t row = typeName.empty() ? -1 : f.FindFig(typeName);
  if (row < 0 && f.InBattleSetup()) f.ShowMissionError(TrF("自動配置エラー:ユニット名「%s」は存在しません", typeName));
  return row;
}

TActFactor Line() { return TActFactor{A::StandInLine}; }

// Offset is added to the x of the whole set and gives the place of the entry's first unit; further
// units of the same entry follow to the right of it.
struct TSetEntry {
  const char* Type;
  int32_t Count;
  int32_t Offset;
  bool InLine;
};

template <size_t N>
void PlaceSet(TForm1& f, int32_t x, const TSetEntry (&entries)[N]) {
  // Going through PlaceUnits gives the parts the current camp, wave and level, as for a single
  // unit.
  for (const TSetEntry& e : entries) f.PlaceUnits(e.Type, e.Count, x + e.Offset, e.InLine ? Line() : TActFactor{});
}

struct TShipEntry {
  const char* Type;
  int32_t Count;
  int32_t Offset;
};

// Unlike the installations, a fleet has no spacing flag per entry: the mission's factors go to
// every ship, so StandInLine there closes up the entries with more than one ship.
template <size_t N>
void PlaceTaskForce(TForm1& f, int32_t x, TActFactor factors, const TShipEntry (&entries)[N]) {
  for (const TShipEntry& e : entries) f.PlaceUnits(e.Type, e.Count, x + e.Offset, factors);
}

// A gap in a town row is as wide as a tree.
constexpr int32_t kTownGapWidth = 32;

// A town row of count buildings with trees and gaps between them; picks
// 0 .. buildings-1 are the buildings, then the two trees, then the gap.
void TownRow(TForm1& f, int32_t count, int32_t x, const char* const* buildings, int32_t buildingCount) {
  // Keeps two fillers from standing next to each other.
  bool afterFiller = false;
  int32_t placed = 0;
  while (placed < count) {
    // With 3 buildings the draw is 0..5: 0..2 a building, 3 and 4 the trees, 5 the gap. Right
    // after a filler it is only 0..2.
    const int32_t r = f.Random(afterFiller ? buildingCount : buildingCount + 3);
    // PlaceUnits does not say which slot it used, so the slot is found beforehand with the same
    // search; the two must keep the same rule for a free slot, or the width below is read from the
    // wrong unit.
    const int32_t slot = FirstFreeSlot(f);
    int32_t width = kTownGapWidth;
    if (r < buildingCount + 2) {
      f.PlaceUnits(r < buildingCount ? buildings[r] : (r == buildingCount ? "tree1" : "tree2"), 1, x, {});
      width = FigOf(f, f.Act[size_t(slot)]).Width;
    }
    afterFiller = r >= buildingCount;
    // Trees and gaps do not count, so count is the number of buildings and a row ends with one,
    // though it may begin with a filler.
    if (!afterFiller) ++placed;
    x += 2 + width;
  }
}

}  // namespace

// The slot is not reserved: until its Mode is set, the next call returns the same one. A full
// table is reported and still yields a valid index, the last slot, so callers need no test for
// failure.
int32_t TForm1::FindFreeActor() {
  for (int32_t i = 0; i < kActors; ++i)
    if (Act[size_t(i)].Mode == amGone && Act[size_t(i)].Wreck == 0) return i;
  ShowMissionError(Tr("ユニット数が許容量(255個)を越えています"));
  return kActors - 1;
}

// Returns the slot filled, or -1 for an unknown type, in which case no slot is touched. The caller
// still has to set camp and position.
int32_t TForm1::PlaceUnitByName(const std::string& typeName) {
  const int32_t row = TypeRow(*this, typeName);
  if (row < 0) return -1;
  const int32_t s = FindFreeActor();
  FillSlot(*this, s, row, typeName);
  return s;
}

// Reads CurCamp, CurWave and CurLevel, so these must be set before the call. A count of 0 or less
// places nothing.
void TForm1::PlaceUnits(const std::string& typeName, int32_t count, int32_t x, TActFactor factors) {
  for (int32_t i = 0; i < count; ++i) {
    const int32_t s = PlaceUnitByName(typeName);
    if (s < 0) continue;  // reported (during battle setup); nothing placed
    TAct& a = Act[size_t(s)];
    const TFig& t = Fig[size_t(a.FigIndex)];
    // Neutral types belong to camp 0 whichever side the mission is placing.
    a.Camp = (t.Traits & kTraitNeutral) ? 0 : CurCamp;
    a.Wave = uint8_t(CurWave);
    a.Skill = CurLevel;
    // Aircraft share out 320, but stand no more than three widths apart: 3 aircraft of width 40
    // get min(80, 120) = 80. Surface units stand two widths apart up to width 100, and beyond that
    // leave a fixed 100 between them: width 150 gives 250.
    int32_t d = a.Mode == amFlying ? IMin(320 / (count + 1), 3 * t.Width) : IMin(t.Width + 100, 2 * t.Width);
    a.Factors = factors;
    if (factors.Has(A::StandInLine)) d = t.Width + 5;
    a.X = x + i * d;
  }
}

// The offsets are taken from the runway's x, so a base at 1000 has its tower at 930 and its hangar
// at 1250.
void TForm1::minibase(int32_t x) {
  static constexpr TSetEntry k[] = {{"AirPort", 1, 0, false}, {"WatchTower", 1, -70, false}, {"Hanger", 1, 250, false}};
  PlaceSet(*this, x, k);
}

void TForm1::minibase2(int32_t x) {
  static constexpr TSetEntry k[] = {{"AirPort", 1, 0, false},
                                    {"WatchTower", 1, -70, false},
                                    {"Hanger", 1, -130, false},
                                    {"Barrack", 3, 250, true}};
  PlaceSet(*this, x, k);
}

void TForm1::modbase(int32_t x) {
  // The two Barrack2 have entries of their own, which fixes them 64 apart whatever their width.
  static constexpr TSetEntry k[] = {{"AirPort", 1, 0, false},    {"HQ", 1, -150, false},
                                    {"WatchTower", 1, -80, false}, {"Hanger", 1, 250, false},
                                    {"Barrack2", 1, 300, false},  {"Barrack2", 1, 364, false}};
  PlaceSet(*this, x, k);
}

void TForm1::modbase2(int32_t x) {
  static constexpr TSetEntry k[] = {{"AirPort", 1, 0, false},
                                    {"HQ", 1, 250, false},
                                    {"WatchTower2", 1, -65, false},
                                    {"Hanger", 2, -165, true},
                                    {"Barrack2", 2, 320, true}};
  PlaceSet(*this, x, k);
}

void TForm1::largebase(int32_t x) {
  // Entries in line grow to the right, so the three Barrack2 at -330 run towards the runway, not
  // away from it.
  static constexpr TSetEntry k[] = {
      {"AirPort", 1, 0, false},        {"Hanger", 2, 250, true}, {"Barrack2", 2, 400, true},
      {"AAC", 1, 360, true},           {"WatchTower2", 1, 560, false}, {"HQ2", 1, -120, false},
      {"Barrack2", 3, -330, true},     {"WatchTower2", 1, -380, false}};
  PlaceSet(*this, x, k);
}

void TForm1::supplybase(int32_t x) {
  static constexpr TSetEntry k[] = {{"SupplyCenter", 1, 0, false},
                                    {"GasTank", 2, -138, true},
                                    {"Box", 1, -36, true},
                                    {"GasTank", 2, 90, true},
                                    {"Box", 1, 52, true}};
  PlaceSet(*this, x, k);
}

void TForm1::armybase(int32_t x) {
  static constexpr TSetEntry k[] = {{"HQ", 1, 0, false},
                                    {"Box", 2, -80, true},
                                    {"Barrack", 2, -190, true},
                                    {"Barrack", 3, 75, true},
                                    {"Box", 1, 235, false}};
  PlaceSet(*this, x, k);
}

void TForm1::armybase2(int32_t x) {
  static constexpr TSetEntry k[] = {{"HQ", 1, 0, false},        {"Watchtower", 1, 80, false},
                                    {"Box", 2, 130, true},       {"SupplyCenter", 1, 210, false},
                                    {"GasTank", 1, 268, false},  {"Barrack2", 2, 310, true},
                                    {"AAC", 1, -50, false},      {"Barrack2", 3, -270, true}};
  PlaceSet(*this, x, k);
}

// x is the left end of the row; its length varies with the picks.
void TForm1::jhouse(int32_t count, int32_t x) {
  static constexpr const char* k[] = {"Jhouse1", "Jhouse2", "Jhouse3"};
  TownRow(*this, count, x, k, 3);
}

void TForm1::ehouse(int32_t count, int32_t x) {
  static constexpr const char* k[] = {"Ehouse1", "Ehouse2", "Ehouse3"};
  TownRow(*this, count, x, k, 3);
}

void TForm1::city(int32_t count, int32_t x) {
  static constexpr const char* k[] = {"Building1", "Building2", "Building3", "Building4", "Building5", "Building6"};
  TownRow(*this, count, x, k, 6);
}

void TForm1::taskforce1(int32_t x, TActFactor factors) {
  static constexpr TShipEntry k[] = {{"Carrier", 1, 0}, {"Destroyer", 1, -180}, {"Destroyer", 1, 330}};
  PlaceTaskForce(*this, x, factors, k);
}

void TForm1::taskforce2(int32_t x, TActFactor factors) {
  // The second carrier's place follows from the carrier's width through PlaceUnits, while the
  // destroyers have fixed offsets.
  static constexpr TShipEntry k[] = {{"Carrier", 2, 0}, {"Destroyer", 1, -200}, {"Destroyer", 1, 700}};
  PlaceTaskForce(*this, x, factors, k);
}

void TForm1::taskforce3(int32_t x, TActFactor factors) {
  static constexpr TShipEntry k[] = {{"AACruiser", 1, 0},  {"Carrier", 1, -250},  {"Carrier", 1, 210},
                                     {"LCarrier", 1, -480}, {"LCarrier", 1, 470}, {"Destroyer", 2, -870},
                                     {"Destroyer", 2, 720}};
  PlaceTaskForce(*this, x, factors, k);
}

// The transports must have been placed before this call, since only those already in the table are
// loaded. The count is for each of them: 4 with 3 transports makes 12 units.
void TForm1::EmbarkUnits(const std::string& typeName, int32_t countPerTransport, TActFactor factors) {
  if (countPerTransport <= 0 || !InBattleSetup()) return;
  std::vector<int32_t> transports;
  for (int32_t i = 0; i < kActors; ++i) {
    const TAct& a = Act[size_t(i)];
    if (a.Mode > 0 && HasTrait(*this, a, kTraitTransport) && a.Camp == CurCamp) transports.push_back(i);
  }
  if (transports.empty()) {
    ShowMissionError(Tr("積載指定ユニットがありましたが、輸送船が設定されていません"));
    return;
  }
  // Camps 1 and 2 are each other's enemy, so 3 minus one gives the other. Camps 0 and 3 can be
  // current too, hence the range check before the result is used as an index.
  const int32_t enemy = 3 - CurCamp;
  for (int32_t t : transports) {
    for (int32_t n = 0; n < countPerTransport; ++n) {
      const int32_t e = PlaceUnitByName(typeName);
      if (e < 0) continue;  // reported; nothing placed
      TAct& cargo = Act[size_t(e)];
      // The trait can be read only once the slot holds its type, so a unit that may not be carried
      // is placed first and then removed by freeing its slot.
      if (!HasTrait(*this, cargo, kTraitVehicle)) {
        ShowMissionError(Tr("積載指定できるのは車両または歩兵ユニットのみです"));
        cargo.Mode = amGone;
        continue;
      }
      cargo.Camp = CurCamp;
      // Cargo does not follow CurWave, and it gets no x of its own here.
      cargo.Wave = 1;
      cargo.Mode = amHeld;
      cargo.Factors = factors + TActFactor{A::Embark};
      // Each cargo unit is entered twice, by slot number: with its transport, and in the opposing
      // camp's EnemyEmbarked.
      Act[size_t(t)].Aboard.Include(e);
      if (enemy >= 0 && enemy < kCamps) Camp[size_t(enemy)].EnemyEmbarked.Include(e);
    }
  }
}

void TForm1::PlaceRandomTrees(int32_t count) {
  if (!InBattleSetup()) return;
  // A count of 0 asks for one tree per land sector.
  if (count == 0) count = Combat.LandSectorCount;
  const int32_t w = CurMapWidth();

  // Positions taken by surface units, with room in front of the runways.
  std::vector<uint8_t> taken(size_t(w), 0);
  // Marks from..to with both ends included, cut to the map. The 64-bit bounds keep the sums from
  // overflowing for units near the limits.
  const auto mark = [&](int64_t from, int64_t to) {
    for (int64_t p = std::max<int64_t>(from, 0); p <= std::min<int64_t>(to, int64_t(w) - 1); ++p) taken[size_t(p)] = 1;
  };
  const auto isTaken = [&](int32_t p) { return p >= 0 && p < w && taken[size_t(p)]; };
  for (const TAct& a : Act) {
    if (a.Mode == amGone || a.X < 0 || a.X > w) continue;
    const int64_t width = FigOf(*this, a).Width;
    if (a.Mode > 1) mark(a.X, a.X + width + 16);
    // A runway's x is its middle, unlike the left edge used above. At x 1000 and width 400 the
    // span kept clear is 736..1284: 64 before its left end and 84 past its right.
    if (a.Name == "AirPort") mark(int64_t(a.X) - width / 2 - 64, a.X - width / 2 + width + 84);
  }

  // Counted over all trees together, so a crowded map ends the whole call after 10000 tries
  // instead of looping for ever.
  int32_t attempts = 0;
  for (int32_t n = 0; n < count; ++n) {
    const int32_t s = FindFreeActor();
    int32_t x = 0;
    bool fits = false;
    do {
      ++attempts;
      // Rounds down to a multiple of 32, so 100 becomes 96 and trees stand on a common grid.
      x = Random(w) / 32 * 32;
      Act[size_t(s)].X = x;
      // Both ends of the tree need terrain of class 3 or more and an unmarked position.
      fits = TerrainAt(x) >= 3 && TerrainAt(x + 32) >= 3 && !isTaken(x) && !isTaken(x + 32);
    } while (!fits && attempts <= 10000);
    if (attempts > 10000) {
      ShowMissionError(Tr("木のランダム配置を強制終了しました"));
      return;
    }
    // Two draws in five give tree2, the other three tree1.
    const char* type = Random(5) <= 1 ? "tree2" : "tree1";
    const int32_t row = TypeRow(*this, type);
    if (row < 0) return;
    FillSlot(*this, s, row, type);
    // Set outright, whatever category the type table gives the tree.
    Act[size_t(s)].Mode = amSurface;
    Act[size_t(s)].Camp = 0;
    // A tree at 96 marks 96..127. A later one may stand at 128, but not at 64, because its right
    // end would test 96.
    mark(x, x + 31);
  }
}

// Moves a unit standing on the wrong kind of terrain to a fitting place on either side, found by
// searching outwards. Only the two ends of its width are tested, not the ground between them.
void TForm1::FixWaterLand(int32_t actor) {
  if (actor < 0 || actor >= kActors) return;
  TAct& a = Act[size_t(actor)];
  const int64_t w = FigOf(*this, a).Width;
  const int64_t mapWidth = CurMapWidth();
  const int64_t x = a.X;
  const bool waterUnit = HasTrait(*this, a, kTraitShip) || HasTrait(*this, a, kTraitWaterCraft);
  const auto at = [&](int64_t p) { return TerrainAt(int32_t(std::clamp<int64_t>(p, INT32_MIN, INT32_MAX))); };
  // Water is classes 0 and 1; a water unit must not touch dry ground and the others must not touch water.
  const auto right = [&](int64_t p) { return (at(p) <= 1) == waterUnit; };
  if (right(x) && right(x + w)) return;
  ShowMissionError(waterUnit ? Tr("水上ユニットが陸上に配置されているので移動します")
                             : Tr("陸上ユニットが水上に配置されているので移動します"));

  // A type without width still has to step on, or the search would never end.
  const int64_t step = std::max<int64_t>(w, 1);
  int64_t d = 0;
  while (true) {
    // Each round goes out by one to nearly five widths, so units moved from the same spot tend to
    // land apart. The bound on the random part keeps it within 32 bits.
    d += step + Random(int32_t(std::min<int64_t>(4 * step, INT32_MAX)));
    const bool leftOut = x - d - w < 0;
    const bool rightOut = x + d > mapWidth;
    int64_t answer = 0;
    bool found = false;
    if (!leftOut && right(x - d) && right(x - d + w)) {
      answer = x - d;
      found = true;
    }
    // Tested after the left side at the same distance, so when both fit the right one wins.
    if (!rightOut && right(x + d) && right(x + d + w)) {
      answer = x + d;
      found = true;
    }
    if (found) {
      a.X = int32_t(answer);
      return;
    }
    // The distance grows in every round, so both sides leave the map in the end; the unit then
    // stays where it was and this is reported.
    if (leftOut && rightOut) break;
  }
  ShowMissionError(Tr("移動できませんでした"));
}

// Works in two passes: the first picks a base for each aircraft marked InitOnBase, the second
// spaces them out, which needs the final number on each base. Without a base in the table, nothing
// is changed or reported.
void TForm1::SeatAircraftOnBases() {
  struct TBase {
    int32_t Actor, Left, Right, Camp;
    bool Carrier;
    int32_t Assigned = 0, Seated = 0;
  };
  const int32_t last = std::clamp(MaxAct, 0, kActors - 1);
  std::vector<TBase> bases;
  for (int32_t i = 0; i <= last; ++i) {
    const TAct& a = Act[size_t(i)];
    if (a.Mode == amGone || !HasTrait(*this, a, kTraitAirBase)) continue;
    const bool carrier = HasTrait(*this, a, kTraitShip);
    // Along the runway or the deck as drawn (the base's width centred on its
    // x), the aircraft's half width in from either end.
    const int32_t width = FigOf(*this, a).Width, left = a.X - width / 2;
    // A base at x 1000 of width 400 offers 816..1184.
    bases.push_back(TBase{i, left + 16, left + width - 16, a.Camp, carrier});
  }
  if (bases.empty()) return;

  std::vector<std::pair<int32_t, size_t>> seated;  // actor, base
  for (int32_t j = 0; j <= last; ++j) {
    TAct& a = Act[size_t(j)];
    if (a.Mode == amGone || !a.Factors.Has(A::InitOnBase)) continue;
    a.VX = 0;
    const int32_t halfHeight = Sprite.DisplayHeight(j) / 2;
    // A base must score below this to be picked, and on a tie the earlier base stays.
    int64_t best = 100000;
    size_t pick = bases.size();
    for (size_t b = 0; b < bases.size(); ++b) {
      if (bases[b].Camp != a.Camp) continue;
      const int64_t assigned = bases[b].Assigned;
      // The score is the larger of the distance to the base's left end and twice the cube of the
      // aircraft already assigned, so a near base fills first and then overflows. With bases 300
      // and 900 away, eight aircraft take the near one; for the ninth it scores 1024, so the far
      // one wins. No base gets more than 37, as 2 * 37³ exceeds the limit.
      const int64_t score = std::max<int64_t>(std::llabs(int64_t(a.X) - bases[b].Left), 2 * assigned * assigned * assigned);
      if (score < best) {
        best = score;
        pick = b;
      }
    }
    // No base of its own camp qualified: the aircraft keeps its x and is put on the ground as a
    // surface unit.
    if (pick == bases.size()) {
      ShowMissionError(Tr("飛行機を配置する適切な飛行場または空母がありません"));
      a.Mode = amSurface;
      a.Y = 451 - halfHeight;
      continue;
    }
    TBase& base = bases[pick];
    ++base.Assigned;
    Act[size_t(base.Actor)].Aboard.Include(j);
    a.Base = uint8_t(base.Actor);
    a.Mode = base.Carrier ? amOnDeck : amOnField;
    // Decks lie at 439 and fields at 451; taking off half the drawn height sets aircraft of
    // different sizes on the same line.
    a.Y = (base.Carrier ? 439 : 451) - halfHeight;
    // A frozen aircraft still counts as aboard and takes its place in the row. Slot 0, the player,
    // is exempt.
    if (a.Factors.Has(A::freeze) && j != 0) a.Mode = amSurface;
    seated.emplace_back(j, pick);
  }
  // The aircraft of one base are spread evenly along it.
  for (auto [j, b] : seated) {
    TBase& base = bases[b];
    ++base.Seated;
    // Dividing by one more than the number assigned leaves room at both ends: 3 aircraft on
    // 816..1184 are 92 apart, at 908, 1000 and 1092.
    Act[size_t(j)].X = base.Left + ((base.Right - base.Left) / (base.Assigned + 1)) * base.Seated;
  }
}

}  // namespace orv
