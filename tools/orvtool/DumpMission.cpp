// orvtool dump mission N: the battle setup of a mission, as far as the seating
// of aircraft on their bases, with the records it leaves behind.
#include <filesystem>

#include "orvtool/Tool.h"
#include "platform/Files.h"

namespace orv::tool {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

template <typename S>
json MemberNames(S s, const char* const* names) {
  json j = json::array();
  for (int m = 0; m < S::Count; ++m)
    if ((s.Bits() >> m) & 1u) j.push_back(names[m]);
  return j;
}

json Indices(const TActorSet& s) {
  json j = json::array();
  for (int k = 0; k < kActors; ++k)
    if (s.Has(k)) j.push_back(k);
  return j;
}

json FlagNames(int16_t flags) {
  json j = json::array();
  if (flags & ExerciseCamps) j.push_back("ExerciseCamps");
  if (flags & PlaneSelectable) j.push_back("PlaneSelectable");
  if (flags & ScriptedEvents) j.push_back("ScriptedEvents");
  if (flags & Training) j.push_back("Training");
  return j;
}

const char* ModeName(int32_t mode) {
  switch (mode) {
    case amHeld: return "amHeld";
    case amGone: return "amGone";
    case amFlying: return "amFlying";
    case amOnField: return "amOnField";
    case amOnDeck: return "amOnDeck";
    case amSurface: return "amSurface";
    case amFalling: return "amFalling";
    case amExploding: return "amExploding";
    case amLeaving: return "amLeaving";
    default: return "?";
  }
}

json MissionJson(const TMissionData& m, int n) {
  return {{"Number", n},
          {"CodeName", m.CodeName},
          {"Title", m.Title},
          {"Map", m.Map},
          {"MapWidth", m.MapWidth},
          {"SkyIndex", m.SkyIndex},
          {"MissionFlags", m.MissionFlags},
          {"Flags", FlagNames(m.MissionFlags)},
          {"Rank", m.Rank},
          {"Reward", m.Reward},
          {"MissionType", m.MissionType},
          {"DfPlane", m.DfPlane},
          {"CaptWin", m.CaptWin},
          {"CaptLose", m.CaptLose},
          {"Author", m.Author}};
}

json CampJson(const TCamp& c) {
  json waves = json::array();
  for (int w = 1; w <= IMin(c.WaveCount, 9); ++w)
    waves.push_back({{"Wave", w}, {"Time", c.Waves[size_t(w - 1)].Time}, {"Comment", c.Waves[size_t(w - 1)].Comment}});
  return {
      {"Name", c.Name},
      {"Color", c.Color},
      {"Factors", MemberNames(c.Factors, kCampFactorNames)},
      {"EscFactors", MemberNames(c.EscFactors, kCampEscFactorNames)},
      {"WaveCount", c.WaveCount},
      {"NextWave", c.NextWave},
      {"Waves", waves},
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
      {"EnemyFighters", Indices(c.EnemyFighters)},
      {"EnemyBombers", Indices(c.EnemyBombers)},
      {"EnemySurface", Indices(c.EnemySurface)},
      {"EnemyVehicles", Indices(c.EnemyVehicles)},
      {"EnemyShips", Indices(c.EnemyShips)},
      {"EnemyHeads", Indices(c.EnemyHeads)},
      {"EnemyEmbarked", Indices(c.EnemyEmbarked)},
      {"EnemyHeld", Indices(c.EnemyHeld)},
      {"EnemyTargets", Indices(c.EnemyTargets)},
  };
}

json ActorJson(const TForm1& f, int k) {
  const TAct& a = f.Act[size_t(k)];
  const std::string type = InRange(a.FigIndex, 0, kFigRows - 1) ? f.Fig[size_t(a.FigIndex)].Name : "";
  return {{"Index", k},
          {"Name", a.Name},
          {"FigIndex", a.FigIndex},
          {"Type", type},
          {"Mode", a.Mode},
          {"ModeName", ModeName(a.Mode)},
          {"Deployed", f.DeployedSet.Has(k)},
          {"X", a.X},
          {"Y", a.Y},
          {"VX", a.VX},
          {"GroundY", a.GroundY},
          {"Camp", a.Camp},
          {"Skill", a.Skill},
          {"Factors", MemberNames(a.Factors, kActFactorNames)},
          {"Wave", a.Wave},
          {"HP", a.HP},
          {"MaxHP", a.MaxHP},
          {"SmokeHP", a.SmokeHP},
          {"Fuel", a.Fuel},
          {"Rounds", a.Rounds},
          {"SubCount", a.SubCount},
          {"SubWeapon", a.SubWeapon},
          {"Facing", a.Facing},
          {"ZoneLeft", a.ZoneLeft},
          {"ZoneRight", a.ZoneRight},
          {"Base", a.Base},
          {"Aboard", Indices(a.Aboard)},
          {"AIClass", a.AIClass},
          {"PicRow", a.PicRow},
          {"ArrowFlag", a.ArrowFlag},
          {"RollCost", a.RollCost},
          {"Quirk", a.Quirk}};
}

// Puts the mission file alone into the work folder's Append folder and
// selects it as mission 899. Returns "" or a message.
std::string SelectFile(TForm1& f, const std::string& apm) {
  std::error_code ec;
  if (!fs::is_regular_file(apm, ec)) return "cannot read the mission file " + apm;
  const fs::path folder = ResolvePath(f.ProgramDir, "Append");
  fs::create_directories(folder, ec);
  for (const std::string& old : ListFiles(folder.string(), "*.apm")) fs::remove(folder / old, ec);
  std::string name = fs::path(apm).filename().string();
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

}  // namespace

json DumpMission(TToolGame& g, const TDumpOptions& o) {
  TForm1& f = g.F;
  f.BuildCatalogue();
  f.MissionErrors.clear();

  int n = 0;
  if (!o.Apm.empty()) {
    const std::string e = SelectFile(f, o.Apm);
    if (!e.empty()) return {{"error", e}};
    n = 899;
  } else {
    try {
      size_t used = 0;
      n = std::stoi(o.Arg, &used);
      if (used != o.Arg.size()) throw std::invalid_argument(o.Arg);
    } catch (const std::exception&) {
      return {{"error", "mission: a mission number 0..999 is expected, not \"" + o.Arg + "\""}};
    }
    if (!InRange(n, 0, kMissions - 1)) return {{"error", "mission: the number must be 0..999"}};
  }

  // The player's aircraft: picked for missions that let the player choose,
  // otherwise the mission's own.
  const TMissionData& m = f.MissionData[size_t(n)];
  const bool choose = (m.MissionFlags & PlaneSelectable) || n == 999;
  const std::string plane = choose && !o.Plane.empty() ? o.Plane : m.DfPlane;
  if (!plane.empty()) {
    const int row = f.FindFig(plane);
    if (row < 0) return {{"error", "unknown aircraft type \"" + plane + "\""}};
    f.PlayerFig = row;
  }
  if (n == 999 && f.PlaneSel[0] == 0 && f.PlaneSel[1] == 0) {
    // The free battle as the picker would leave it: eight against eight in
    // formation at the middle skill.
    f.PlaneSel[0] = f.PlaneSel[1] = 8;
    f.PlaneSel[10] = f.PlaneSel[11] = 0;
    f.PlaneSel[20] = f.PlaneSel[21] = 2;
    f.Side2Fig = f.FindFig(f.PlayerFig == f.FindFig("F6F3") ? "ZERO21" : "F6F3");
  }
  if (o.Easy >= 0) f.EasyMode = o.Easy;

  // The battle set-up state as far as the seating of aircraft; the music
  // choice is kept because it draws from the random generator.
  f.PlaneSel[30] = n;
  f.GameState = gsBattleSetup;
  f.Outcome = 0;
  if (f.MenuAssetsLoaded == 0) f.CreateBattleAssets();
  f.PrepareBattle();
  if (!InRange(f.MissionMusicType(), 1, 3)) f.Random(2);
  f.Combat.Easy = uint8_t(f.EasyMode);
  if (f.MissionDisablesEasy()) f.Combat.Easy = 1;
  for (int c : {1, 2}) {
    f.Camp[size_t(c)].NextWave = 1;
    f.Camp[size_t(c)].UnitsTotal = 0;
  }
  f.DeployAll();

  json actors = json::array();
  for (int k = 0; k < kActors; ++k) {
    const TAct& a = f.Act[size_t(k)];
    if (a.Mode != amGone || f.DeployedSet.Has(k) || !a.Name.empty()) actors.push_back(ActorJson(f, k));
  }
  json j = {{"Mission", MissionJson(f.MissionData[size_t(f.MissionNo)], f.MissionNo)},
            {"PlayerFig", f.PlayerFig},
            {"Easy", f.Combat.Easy},
            {"Camps", {{"1", CampJson(f.Camp[1])}, {"2", CampJson(f.Camp[2])}}},
            {"MaxAct", f.MaxAct},
            {"LandSectorCount", f.Combat.LandSectorCount},
            {"Actors", actors},
            {"Reports", f.MissionErrors},
            {"PlatformReports", g.H.AllReports()}};
  if (!o.Apm.empty())
    j["Append"] = {{"FileName", fs::path(f.SelectedAppend.FileName).filename().string()},
                   {"Name", f.SelectedAppend.Name},
                   {"Comment", f.SelectedAppend.Comment}};
  return j;
}

}  // namespace orv::tool
