// orvtool dump skins | map STRING: the terrain-skin table, and what the map
// reader makes of a map string (repairs, skins, terrain, silhouettes, runs).
#include "orvtool/Tool.h"
#include "platform/Text.h"

namespace orv::tool {

namespace {
// A mission number without a builder, so the scratch record disturbs nothing.
constexpr int32_t kScratchMission = 997;
}  // namespace

nlohmann::json DumpSkins(TForm1& f) {
  nlohmann::json list = nlohmann::json::array();
  for (const TGRShape& s : f.SkinShapes) list.push_back({{"Index", s.Index}, {"Name", s.Name}, {"Pattern", s.Pattern}});
  return {{"SkinShapes", list}};
}

nlohmann::json DumpMap(TToolGame& g, const std::string& map) {
  TForm1& f = g.F;
  f.MissionNo = kScratchMission;
  TMissionData& m = f.MissionData[size_t(kScratchMission)];
  m = TMissionData{};
  m.Map = map;
  f.MissionErrors.clear();
  f.GameState = gsBattleSetup;
  f.ReadMap(m);
  f.BuildTerrainRuns();

  const int32_t n = m.MapWidth / kBlockWidth;
  nlohmann::json skins = nlohmann::json::array(), sectors = nlohmann::json::array(),
                 silhouettes = nlohmann::json::array(), runs = nlohmann::json::array();
  for (int32_t k = -3; k <= n + 2; ++k) {
    const TSkinEntry& e = m.Skins[size_t(k + 3)];
    const std::string name = (e.Skin >= 0 && e.Skin < int32_t(f.SkinShapes.size())) ? f.SkinShapes[size_t(e.Skin)].Name : "";
    skins.push_back({{"Block", k}, {"Skin", e.Skin}, {"Name", name}, {"Mirrored", e.Mirrored}});
    std::string digits, slots;
    for (int j = 0; j < 12; ++j) digits += char('0' + f.Combat.SectorTerrain[size_t(kSectorOffset + 12 * k + j)]);
    for (int j = 0; j < 6; ++j) slots += char('0' + f.Combat.SilhouetteMap[size_t(kSilhouetteOffset + 6 * k + j)]);
    sectors.push_back({{"Block", k}, {"Sectors", digits}});
    silhouettes.push_back({{"Block", k}, {"Slots", slots}});
  }
  // Every position of a run holds the same pair; list each run once.
  TTerrainRun prev{0, -1};
  for (int32_t x = -1320; x <= m.MapWidth + 1321; ++x) {
    const TTerrainRun r = f.TerrainRunAt(x);
    if (r.Start != prev.Start || r.End != prev.End) runs.push_back({r.Start, r.End});
    prev = r;
  }
  // The argument comes from the shell; JSON needs it well-formed.
  const std::string shown = IsValidUtf8(map) ? map : Cp932ToUtf8(Utf8ToCp932(map));
  return {{"Map", shown},
          {"MapWidth", m.MapWidth},
          {"Letters", f.MapLetters},
          {"Skins", skins},
          {"SectorTerrain", sectors},
          {"SilhouetteMap", silhouettes},
          {"LandSectorCount", f.Combat.LandSectorCount},
          {"TerrainRuns", runs},
          {"Reports", f.MissionErrors}};
}

}  // namespace orv::tool
