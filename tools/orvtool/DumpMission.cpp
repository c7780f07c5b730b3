// orvtool dump mission N: the battle setup of a mission, as far as the seating
// of aircraft on their bases, with the records it leaves behind.
#include <filesystem>

#include "orvtool/MissionSetup.h"

namespace orv::tool {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// NamesOfBits follows this order in its output. A bit missing here gets no name, but still shows
// in the raw MissionFlags number.
constexpr std::pair<uint32_t, const char*> kMissionFlagNames[] = {
    {ExerciseCamps, "ExerciseCamps"}, {PlaneSelectable, "PlaneSelectable"}, {ScriptedEvents, "ScriptedEvents"},
    {Training, "Training"}};

// A value outside the list gives "?"; ActorJson writes the number beside the name, so it is not
// lost.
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
          {"Flags", NamesOfBits(uint32_t(m.MissionFlags), kMissionFlagNames)},
          {"Rank", m.Rank},
          {"Reward", m.Reward},
          {"MissionType", m.MissionType},
          {"DfPlane", m.DfPlane},
          {"CaptWin", m.CaptWin},
          {"CaptLose", m.CaptLose},
          {"Author", m.Author}};
}

// One slot of the actor table. Name is the actor's own text while Type is looked up from FigIndex;
// FigName gives "" outside its table, so an odd index still yields a record.
json ActorJson(const TForm1& f, int k) {
  const TAct& a = f.Act[size_t(k)];
  return {{"Index", k},
          {"Name", a.Name},
          {"FigIndex", a.FigIndex},
          {"Type", FigName(f, a.FigIndex)},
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
          {"Aboard", ActorIndices(a.Aboard)},
          {"AIClass", a.AIClass},
          {"PicRow", a.PicRow},
          {"ArrowFlag", a.ArrowFlag},
          {"RollCost", a.RollCost},
          {"Quirk", a.Quirk}};
}

}  // namespace

// Runs the set-up on g itself and leaves it in that state. On failure the result holds only
// "error", which callers must test for before they read other members.
json DumpMission(TToolGame& g, const TDumpOptions& o) {
  TForm1& f = g.F;
  f.BuildCatalogue();
  // Emptied after the catalogue is built, so Reports holds only what is added from the choice of
  // the mission onwards.
  f.MissionErrors.clear();

  int n = 0;
  // A mission file takes precedence over the number in Arg and is played under kAppendMission.
  if (!o.Apm.empty()) {
    const std::string e = SelectMissionFile(f, o.Apm);
    if (!e.empty()) return {{"error", e}};
    n = kAppendMission;
  } else {
    try {
      size_t used = 0;
      n = std::stoi(o.Arg, &used);
      // stoi stops at the first character that is no digit: "12x" gives 12 with used at 2 of 3, so
      // it is refused. An empty Arg throws in stoi itself and ends in the same message.
      if (used != o.Arg.size()) throw std::invalid_argument(o.Arg);
    } catch (const std::exception&) {
      return {{"error", "mission: a mission number 0..999 is expected, not \"" + o.Arg + "\""}};
    }
    // n is used as a mission number from here on, so it has to be in range first; "-1" and "1000"
    // parse well and are stopped here.
    if (!InRange(n, 0, kMissions - 1)) return {{"error", "mission: the number must be 0..999"}};
  }

  // The player's aircraft: picked for missions that let the player choose,
  // otherwise the mission's own.
  if (std::string e = ChoosePlayerFig(f, n, o.Plane); !e.empty()) return {{"error", e}};
  // The free battle as the picker would leave it, unless a line-up is chosen.
  if (n == 999 && f.PlaneSel[0] == 0 && f.PlaneSel[1] == 0) SetFreeBattleLineUp(f);
  // A negative Easy leaves the game's own setting. This must come before Combat.Easy is copied
  // from EasyMode below.
  if (o.Easy >= 0) f.EasyMode = o.Easy;

  // The battle set-up state as far as the seating of aircraft; the music
  // choice is kept because it draws from the random generator.
  f.PlaneSel[30] = n;
  f.GameState = gsBattleSetup;
  f.Outcome = 0;
  if (f.MenuAssetsLoaded == 0) f.CreateBattleAssets();
  f.PrepareBattle();
  // The drawn number is dropped; only the step of the generator counts. Without it, later draws
  // would differ for missions whose music type is not 1 to 3.
  if (!InRange(f.MissionMusicType(), 1, 3)) f.Random(2);
  f.Combat.Easy = uint8_t(f.EasyMode);
  // Overrides only the battle's copy; EasyMode keeps the chosen value.
  if (f.MissionDisablesEasy()) f.Combat.Easy = 1;
  // Set after PrepareBattle and before DeployAll, so that deployment starts from wave 1 with no
  // units counted.
  for (int c : {1, 2}) {
    f.Camp[size_t(c)].NextWave = 1;
    f.Camp[size_t(c)].UnitsTotal = 0;
  }
  f.DeployAll();

  json actors = json::array();
  for (int k = 0; k < kActors; ++k) {
    const TAct& a = f.Act[size_t(k)];
    // A slot is left out only if it is gone, not deployed and nameless. Positions in the list can
    // therefore differ from slot numbers, so readers must go by Index, as check does to find the
    // player.
    if (a.Mode != amGone || f.DeployedSet.Has(k) || !a.Name.empty()) actors.push_back(ActorJson(f, k));
  }
  // The number is read back from the game rather than taken from n, so the dump shows the mission
  // the set-up really used.
  json j = {{"Mission", MissionJson(f.MissionData[size_t(f.MissionNo)], f.MissionNo)},
            {"PlayerFig", f.PlayerFig},
            {"Easy", f.Combat.Easy},
            {"Camps", {{"1", CampJson(f.Camp[1])}, {"2", CampJson(f.Camp[2])}}},
            {"MaxAct", f.MaxAct},
            {"LandSectorCount", f.Combat.LandSectorCount},
            {"Actors", actors},
            {"Reports", f.MissionErrors},
            {"PlatformReports", g.H.AllReports()}};
  // Only the file name is given, since the path would lead into the work folder.
  if (!o.Apm.empty())
    j["Append"] = {{"FileName", fs::path(f.SelectedAppend.FileName).filename().string()},
                   {"Name", f.SelectedAppend.Name},
                   {"Comment", f.SelectedAppend.Comment}};
  return j;
}

}  // namespace orv::tool
