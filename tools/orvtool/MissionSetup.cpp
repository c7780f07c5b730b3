/*
 * Prepares a game for one battle without going through its menus, and turns camp and actor records
 * into JSON. OpenWorkGame comes first, since the others need a game whose program folder and
 * tables are in place. SelectMissionFile then brings in a mission from outside, ChoosePlayerFig
 * settles the player's type row, and SetFreeBattleLineUp picks the opponent from that row, so it
 * has to run last. The steps that can fail return an empty string on success and a message
 * otherwise, and they pass their results on through the fields of TForm1.
 */
#include "orvtool/MissionSetup.h"

#include <filesystem>

#include "platform/Files.h"

namespace orv::tool {

namespace fs = std::filesystem;
using nlohmann::json;

json ActorIndices(const TActorSet& s) {
  json j = json::array();
  for (int k = 0; k < kActors; ++k)
    if (s.Has(k)) j.push_back(k);
  return j;
}

// A negative row is accepted, so the result of a failed FindFig can be passed in directly and
// gives the empty name.
std::string FigName(const TForm1& f, int32_t row) {
  return InRange(row, 0, kFigRows - 1) ? f.Fig[size_t(row)].Name : "";
}

json CampTallies(const TCamp& c) {
  return {{"Name", c.Name},
          {"FightersCommitted", c.FightersCommitted},
          {"FightersPresent", c.FightersPresent},
          {"FightersFree", c.FightersFree},
          {"FightersEscaped", c.FightersEscaped},
          {"BombersCommitted", c.BombersCommitted},
          {"BombersPresent", c.BombersPresent},
          {"BombersFree", c.BombersFree},
          {"BombersEscaped", c.BombersEscaped},
          {"SurfaceCommitted", c.SurfaceCommitted},
          {"SurfacePresent", c.SurfacePresent},
          {"SurfaceEscaped", c.SurfaceEscaped},
          {"VehiclesCommitted", c.VehiclesCommitted},
          {"VehiclesPresent", c.VehiclesPresent},
          {"VehiclesEscaped", c.VehiclesEscaped},
          {"ShipsCommitted", c.ShipsCommitted},
          {"ShipsPresent", c.ShipsPresent},
          {"ShipsEscaped", c.ShipsEscaped},
          {"HeadsCommitted", c.HeadsCommitted},
          {"HeadsPresent", c.HeadsPresent},
          {"HeadsEscaped", c.HeadsEscaped},
          {"TargetsEscaped", c.TargetsEscaped},
          {"UnitsTotal", c.UnitsTotal},
          {"UnitsDestroyed", c.UnitsDestroyed},
          {"FighterQuota", c.FighterQuota},
          {"BomberQuota", c.BomberQuota},
          {"NextWave", c.NextWave}};
}

json CampJson(const TCamp& c) {
  json waves = json::array();
  // Waves count from 1 in the output but are stored from 0, so wave 3 is Waves[2]. At most nine
  // are listed even if WaveCount is larger; WaveCount itself is printed uncapped.
  for (int w = 1; w <= IMin(c.WaveCount, 9); ++w)
    waves.push_back({{"Wave", w}, {"Time", c.Waves[size_t(w - 1)].Time}, {"Comment", c.Waves[size_t(w - 1)].Comment}});
  // Starts from the tallies and merges the rest in. A key used in both parts would take the later
  // value, so new keys here must not reuse a tally's name.
  json j = CampTallies(c);
  j.update(json{{"Color", c.Color},
                {"Factors", MemberNames(c.Factors, kCampFactorNames)},
                {"EscFactors", MemberNames(c.EscFactors, kCampEscFactorNames)},
                {"WaveCount", c.WaveCount},
                {"Waves", waves},
                {"EnemyFighters", ActorIndices(c.EnemyFighters)},
                {"EnemyBombers", ActorIndices(c.EnemyBombers)},
                {"EnemySurface", ActorIndices(c.EnemySurface)},
                {"EnemyVehicles", ActorIndices(c.EnemyVehicles)},
                {"EnemyShips", ActorIndices(c.EnemyShips)},
                {"EnemyHeads", ActorIndices(c.EnemyHeads)},
                {"EnemyEmbarked", ActorIndices(c.EnemyEmbarked)},
                {"EnemyHeld", ActorIndices(c.EnemyHeld)},
                {"EnemyTargets", ActorIndices(c.EnemyTargets)}});
  return j;
}

// On failure game is left as it was, because the folder is made before the game that runs on it.
// The seed fields are filled in ahead of Randomize, and the tables are set up after it.
std::string OpenWorkGame(TWorkDir& work, const std::string& dir, uint32_t seed, std::unique_ptr<TToolGame>& game) {
  if (std::string e = work.Make(dir.empty() ? DefaultGameDir() : dir, ""); !e.empty()) return e;
  game = std::make_unique<TToolGame>(work.Path());
  TForm1& f = game->F;
  f.ProgramDir = work.Path();
  f.SeedFixed = true;
  f.FixedSeed = seed;
  f.Randomize();
  f.InitGameTables();
  return {};
}

std::string SelectMissionFile(TForm1& f, const std::string& apm) {
  std::error_code ec;
  if (!fs::is_regular_file(apm, ec)) return "cannot read the mission file " + apm;
  const fs::path folder = ResolvePath(f.ProgramDir, "Append");
  // An error here is not looked at: if the folder could not be made, the copy below fails and
  // reports it.
  fs::create_directories(folder, ec);
  for (const std::string& old : ListFiles(folder.string(), "*.apm")) fs::remove(folder / old, ec);
  std::string name = fs::path(apm).filename().string();
  // The length test comes first because size() - 4 would wrap around for a shorter name and make
  // substr throw. "RAID.APM" stays as it is, while "raid.txt" becomes "raid.txt.apm" so that the
  // *.apm pattern finds it.
  if (name.size() < 4 || !SameTextIgnoreCase(name.substr(name.size() - 4), ".apm")) name += ".apm";
  fs::copy_file(apm, folder / name, fs::copy_options::overwrite_existing, ec);
  if (ec) return "cannot copy " + apm + ": " + ec.message();
  f.ScanAppendFolder();
  for (int row = 1; row < kAppendRows; ++row)
    if (f.AppendList[size_t(row)].Exists && f.AppendList[size_t(row)].FileName == name) {
      f.SelectAppendFile(row);
      return {};
    }
  return "the mission file was not listed: " + name;
}

std::string ChoosePlayerFig(TForm1& f, int mission, const std::string& plane) {
  const TMissionData& m = f.MissionData[size_t(mission)];
  // Mission 999 always lets the player choose, whatever its flags say. In a mission without the
  // choice, a given plane is passed over silently and is not an error.
  const bool selectable = (m.MissionFlags & PlaneSelectable) || mission == 999;
  const std::string type = selectable && !plane.empty() ? plane : m.DfPlane;
  // With neither a given plane nor one in the mission, PlayerFig keeps its value and the call
  // still counts as a success.
  if (type.empty()) return {};
  const int row = f.FindFig(type);
  if (row < 0) return "unknown aircraft type \"" + type + "\"";
  f.PlayerFig = row;
  return {};
}

// Both entries of each pair get the same value, so the two sides start even. The opponent depends
// on PlayerFig: a player in the F6F3 meets the ZERO21, and a player in anything else meets the
// F6F3.
void SetFreeBattleLineUp(TForm1& f) {
  f.PlaneSel[0] = f.PlaneSel[1] = 8;
  f.PlaneSel[10] = f.PlaneSel[11] = 0;
  f.PlaneSel[20] = f.PlaneSel[21] = 2;
  f.Side2Fig = f.FindFig(f.PlayerFig == f.FindFig("F6F3") ? "ZERO21" : "F6F3");
}

}  // namespace orv::tool
