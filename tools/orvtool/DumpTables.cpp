// orvtool dump weapons | types | hitmatrix | catalogue: the start-up tables as JSON.
#include <utility>

#include "orvtool/MissionSetup.h"

namespace orv::tool {

namespace {

using nlohmann::json;

// NamesOfBits walks these pairs from first to last, so TraitNames follows this order and not the
// order of the bit values. A bit that has no pair here gets no name, yet it still counts in the
// raw Traits number that Type prints next to the names.
constexpr std::pair<uint32_t, const char*> kTraitNames[] = {
    {kTraitAttacker, "attacker"},     {kTraitVehicle, "vehicle"},     {kTraitShip, "ship"},
    {kTraitWaterCraft, "watercraft"}, {kTraitAirBase, "airbase"},     {kTraitHead, "head"},
    {kTraitUpwardGuns, "upwardguns"}, {kTraitCargo, "cargo"},         {kTraitArmed, "armed"},
    {kTraitNoRadar, "noradar"},       {kTraitTransport, "transport"}, {kTraitNeutral, "neutral"}};

constexpr std::pair<uint32_t, const char*> kBulFlagNames[] = {
    {kBulFlagFallDamage, "falldamage"}, {kBulFlagNoTracer, "notracer"}, {kBulFlagFiresUp, "firesup"}};

// Indexed by the weapon kind, 0 to 3, which is also the row number of the hit matrix; the loop
// bound of 4 in HitMatrixJson has to match the length of this list.
const char* const kKindNames[] = {"fixed gun", "aimed gun", "shell", "bomb"};

// Keys repeat the field names of TBulS, so a value in the output can be traced straight to its
// field. Flags appears twice, as the number and as names, because bits outside kBulFlagNames would
// otherwise vanish from the dump.
json Weapon(int row, const TBulS& b) {
  return json{{"row", row},
              {"Name", b.Name},
              {"ShapeNo", b.ShapeNo},
              {"IconNo", b.IconNo},
              {"SoundNo", b.SoundNo},
              {"MuzzleSpeed", b.MuzzleSpeed},
              {"ArcClimb", b.ArcClimb},
              {"ArcClimbNear", b.ArcClimbNear},
              {"Reload", b.Reload},
              {"Power", b.Power},
              {"Life", b.Life},
              {"TrailWidth", b.TrailWidth},
              {"SizeUnit", b.SizeUnit},
              {"Kind", b.Kind},
              {"Falls", b.Falls},
              {"TrailColor1", b.TrailColor1},
              {"TrailColor2", b.TrailColor2},
              {"NearRange", b.NearRange},
              {"MaxRange", b.MaxRange},
              {"Flags", b.Flags},
              {"FlagNames", NamesOfBits(b.Flags, kBulFlagNames)}};
}

json Type(int row, const TFig& f) {
  return json{{"row", row},
              {"Name", f.Name},
              {"Code", f.Code},
              {"PicRow", f.PicRow},
              {"MaxSpeed", f.MaxSpeed},
              {"StallSpeed", f.StallSpeed},
              {"AltitudeLoss", f.AltitudeLoss},
              {"AltClass", f.AltClass},
              {"PicWidth", f.PicWidth},
              {"Width", f.Width},
              {"Height", f.Height},
              {"Accel", f.Accel},
              {"ClimbAccel", f.ClimbAccel},
              {"RecoveryAccel", f.RecoveryAccel},
              {"HP", f.HP},
              {"SmokeHP", f.SmokeHP},
              {"FuelCapacity", f.FuelCapacity},
              {"Armor", f.Armor},
              {"RepairUnit", f.RepairUnit},
              {"Tier", f.Tier},
              {"Guns", f.Guns},
              {"Rounds", f.Rounds},
              {"SubCount", f.SubCount},
              {"WeaponText", f.WeaponText},
              {"FirePower", f.FirePower},
              {"GraphicKind", f.GraphicKind},
              {"AIClass", f.AIClass},
              {"DiveOK", f.DiveOK},
              {"IsAircraft", f.IsAircraft},
              {"Category", f.Category},
              {"HalfWidth", f.HalfWidth},
              {"HalfHeight", f.HalfHeight},
              {"Traits", f.Traits},
              {"TraitNames", NamesOfBits(f.Traits, kTraitNames)},
              {"SubWeapon", f.SubWeapon},
              {"MaxPower", f.MaxPower},
              {"GunRange", f.GunRange},
              {"PullUpTime", f.PullUpTime},
              {"PullUpExtra", f.PullUpExtra},
              {"PullUpHeight", f.PullUpHeight},
              {"Layer", f.Layer}};
}

// The matrix is one flat array stored row by row, kHitColumns cells to a kind. With the six
// columns labelled below, kind 2 and column 3 sit at 2 * 6 + 3 = 15. The flat array is printed as
// well as the split rows, so both views can be compared.
json HitMatrixJson(const TForm1& f) {
  json rows = json::array();
  for (int kind = 0; kind < 4; ++kind) {
    json cells = json::array();
    for (int c = 0; c < kHitColumns; ++c) cells.push_back(f.HitMatrix[size_t(kind * kHitColumns + c)]);
    rows.push_back({{"Kind", kind}, {"KindName", kKindNames[kind]}, {"cells", cells}});
  }
  return json{{"HitMatrix", f.HitMatrix},
              {"columns", {"own air", "own ground", "enemy air", "enemy ground", "neutral air", "neutral ground"}},
              {"rows", rows}};
}

// Gives one entry per nation and class, with the stored list next to the same list resolved to
// type names and codes.
json CatalogueJson(const TForm1& f) {
  json lists = json::array();
  for (size_t n = 0; n < f.PlaneCatalogue.size(); ++n) {
    for (size_t c = 0; c < f.PlaneCatalogue[n].size(); ++c) {
      const auto& list = f.PlaneCatalogue[n][c];
      json rows = json::array(), names = json::array(), codes = json::array();
      // The stored count is not relied on alone: the length of the list also ends the walk, so a
      // count larger than the list cannot read past its end.
      for (int32_t i = 0; i < f.PlaneCatalogueCount[n][c] && i < int32_t(list.size()); ++i) {
        const int32_t r = list[size_t(i)];
        // A row outside the type table ends the list instead of being skipped, which also keeps
        // the two Fig lookups below in range. The untouched list is still printed under
        // PlaneCatalogue, so rows after the stop can be seen there.
        if (r < 0 || r >= kFigRows) break;
        rows.push_back(r);
        names.push_back(f.Fig[size_t(r)].Name);
        codes.push_back(f.Fig[size_t(r)].Code);
      }
      // Numbers the lists across nations, two classes to a nation: n = 3 and c = 1 give category
      // 7. The factor 2 must follow the number of classes, or two lists would share a number.
      lists.push_back({{"category", n * 2 + c},
                       {"nation", std::string(1, TForm1::kCatalogueNations[n])},
                       {"class", std::string(1, TForm1::kCatalogueClasses[c])},
                       {"PlaneCatalogueCount", f.PlaneCatalogueCount[n][c]},
                       {"rows", rows},
                       {"names", names},
                       {"codes", codes},
                       {"PlaneCatalogue", list}});
    }
  }
  return json{{"nations", TForm1::kCatalogueNations}, {"classes", TForm1::kCatalogueClasses}, {"lists", lists}};
}

}  // namespace

// Only reads f, so the tables have to be set up before the call. Names are matched exactly, letter
// case included. The first two tables come back as arrays and the other two as objects; an unknown
// name gives an object with an "error" key and no exception, so the caller has to look for that
// key.
json DumpTables(TForm1& f, const std::string& what) {
  if (what == "weapons") {
    json out = json::array();
    for (int r = 0; r < kBulRows; ++r) out.push_back(Weapon(r, f.Bul[size_t(r)]));
    return out;
  }
  if (what == "types") {
    json out = json::array();
    for (int r = 0; r < kFigRows; ++r) out.push_back(Type(r, f.Fig[size_t(r)]));
    return out;
  }
  if (what == "hitmatrix") return HitMatrixJson(f);
  if (what == "catalogue") return CatalogueJson(f);
  return json{{"error", "unknown table: " + what}};
}

}  // namespace orv::tool
