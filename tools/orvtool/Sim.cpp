// orvtool sim: one battle on the headless backend, from battle set-up until
// the battle is left or a number of battle frames has run.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "orvtool/MissionSetup.h"

namespace orv::tool {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The result screen closes by itself after this many frames, or on the
// confirm button once this many have passed.
constexpr int kResultTimeout = 1200;
// Both limits are compared with ">", so the confirm button first counts on the 91st result frame
// counted, and the screen closes by itself on the 1201st.
constexpr int kResultButtonDelay = 90;

// Keeps only the low 24 bits, so 0x02FF8000 becomes "$FF8000" and a negative colour still gives
// six digits.
std::string Hex(int32_t colour) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "$%06X", unsigned(colour) & 0xFFFFFFu);
  return buf;
}

// The player's position, motion, damage and stores, as both the summary and
// the trace give them.
json PlayerFlight(const TAct& a) {
  return {{"X", a.X},   {"Y", a.Y},       {"VX", a.VX},     {"VY", a.VY},         {"Speed", a.Speed},
          {"HP", a.HP}, {"Mode", a.Mode}, {"Fuel", a.Fuel}, {"Rounds", a.Rounds}, {"SubCount", a.SubCount}};
}

// Builds on PlayerFlight and merges in the fields that only the summary gives. Slot 0 of Act is
// the player throughout this tool.
json PlayerState(const TForm1& f) {
  const TAct& a = f.Act[0];
  json j = PlayerFlight(a);
  j.update(json{{"Type", FigName(f, a.FigIndex)},
                {"Camp", a.Camp},
                {"MaxHP", a.MaxHP},
                {"RollPower", a.RollPower},
                {"Facing", a.Facing}});
  return j;
}

// "frame" is the caller's loop index, counted from the first battle frame, while FrameCount is the
// game's own counter. RunSim calls this after RunFrame, so the values are those at the end of that
// frame.
json TraceRecord(const TForm1& f, int frame) {
  json j = PlayerFlight(f.Act[0]);
  j.update(json{{"frame", frame}, {"FrameCount", f.FrameCount}, {"Outcome", f.Outcome}, {"BattleOver", f.BattleOver}});
  return j;
}

// MessageLog is a ring: MessagesLogged counts every message posted, and message i sits in slot i
// modulo the ring size. With a ring of 64 and 70 messages posted, for example, the loop would list
// messages 6 to 69, and message 64 would be read from slot 0. The list therefore runs from oldest
// to newest and holds no more than the ring does; the summary's "messagesPosted" shows whether
// earlier ones were overwritten.
json MessageLogJson(const TForm1& f) {
  json list = json::array();
  const int64_t n = f.MessagesLogged;
  const int64_t first = n > TForm1::kMessageLogSize ? n - TForm1::kMessageLogSize : 0;
  for (int64_t i = first; i < n; ++i) {
    const auto& e = f.MessageLog[size_t(i % TForm1::kMessageLogSize)];
    list.push_back({{"FrameCount", e.Frame},  // the battle clock when it was posted
                    {"text", std::string(e.Text.data())},
                    {"color", Hex(e.Color)},
                    {"blink", e.Blink},
                    {"line", e.Announcement ? "announcement" : "list"}});
  }
  return list;
}

// TYPE[:COUNT[:SKILL[:random]]] of a free-battle side.
std::string ParseSide(TForm1& f, const std::string& sideText, int side) {
  // A trailing colon adds no part, so "X:" counts as a type alone. An empty part in the middle, as
  // in "X::3", is kept and then refused by number().
  std::vector<std::string> parts;
  std::stringstream ss(sideText);
  for (std::string p; std::getline(ss, p, ':');) parts.push_back(p);
  if (parts.empty() || parts.size() > 4 || parts[0].empty())
    return "--side" + std::to_string(side + 1) + ": TYPE[:COUNT[:SKILL[:random]]] expected";
  // Only rows below kFirstSurfaceRow are accepted, which keeps surface units out of a free-battle
  // side.
  const int row = f.FindFig(parts[0]);
  if (row < 0 || row >= kFirstSurfaceRow) return "unknown aircraft type \"" + parts[0] + "\"";
  (side == 0 ? f.PlayerFig : f.Side2Fig) = row;
  // Accepts a number only if the whole text is used and it lies in lo..hi, so "12a" and "" fail.
  // On failure out is left untouched.
  auto number = [](const std::string& s, int lo, int hi, int& out) {
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end != '\0' || v < lo || v > hi) return false;
    out = int(v);
    return true;
  };
  // Parts that are left out keep what SetFreeBattleLineUp put in PlaneSel. Each side has its slots
  // there: count at 0 and 1, the random flag at 10 and 11, skill at 20 and 21. Values are stored
  // as they are parsed, so an error in a later part leaves the earlier ones set; the caller then
  // gives up the battle.
  if (parts.size() > 1) {
    int count = 0;
    if (!number(parts[1], 1, 120, count)) return "aircraft count 1..120 expected, not \"" + parts[1] + "\"";
    f.PlaneSel[size_t(side)] = count;
  }
  if (parts.size() > 2) {
    int skill = 0;
    if (!number(parts[2], 1, 5, skill)) return "skill 1..5 expected, not \"" + parts[2] + "\"";
    // The option counts skill from 1 and the table from 0: "--side2 TYPE:4:3" stores 2 in
    // PlaneSel[21].
    f.PlaneSel[size_t(20 + side)] = skill - 1;
  }
  if (parts.size() > 3) {
    if (parts[3] != "random") return "\"random\" expected, not \"" + parts[3] + "\"";
    f.PlaneSel[size_t(10 + side)] = 1;
  }
  return {};
}

// The menu's choices for the mission: the player's aircraft and, for the
// free battle, the two sides as the plane picker leaves them.
std::string ChooseForMission(TForm1& f, const TSimOptions& o) {
  // This runs first, and ParseSide for side 1 writes PlayerFig again, so in the free battle the
  // type in --side1 wins over an earlier choice.
  if (std::string e = ChoosePlayerFig(f, o.Mission, o.Plane); !e.empty()) return e;
  // 999 is the free battle; in other missions the side and demo options have no effect.
  if (o.Mission == 999) {
    SetFreeBattleLineUp(f);
    if (!o.Side1.empty()) {
      std::string e = ParseSide(f, o.Side1, 0);
      if (!e.empty()) return e;
    }
    if (!o.Side2.empty()) {
      std::string e = ParseSide(f, o.Side2, 1);
      if (!e.empty()) return e;
    }
    f.DemoVariant = o.Demo ? 1 : 0;
  }
  return {};
}

}  // namespace

// Returns the first broken rule as text, or an empty string when all hold. It changes nothing in
// the game, so it can run between any two frames without altering the battle.
std::string CheckBattleInvariants(const TForm1& f) {
  auto problem = [](const std::string& s) { return s; };
  if (!InRange(f.MaxAct, 0, kActors - 1)) return problem("MaxAct " + std::to_string(f.MaxAct) + " outside 0..255");
  if (!InRange(f.CurAct, 0, kActors - 1)) return problem("CurAct " + std::to_string(f.CurAct) + " outside 0..255");
  // Goes over all slots, not just those up to MaxAct, because a slot beyond MaxAct must be amGone;
  // an actor in play there breaks the rule.
  for (int k = 0; k < kActors; ++k) {
    const TAct& a = f.Act[size_t(k)];
    const std::string who = "actor " + std::to_string(k);
    if (!InRange(a.Mode, amHeld, amLeaving)) return who + " has mode " + std::to_string(a.Mode);
    if (!InRange(a.FigIndex, 0, kFigRows - 1)) return who + " has type row " + std::to_string(a.FigIndex);
    if (!InRange(a.Camp, 0, kCamps - 1)) return who + " has camp " + std::to_string(a.Camp);
    if (!InRange(a.Target, 0, kActors - 1)) return who + " has target " + std::to_string(a.Target);
    if (!InRange(a.GunTarget, 0, kActors - 1)) return who + " has gun target " + std::to_string(a.GunTarget);
    if (k > f.MaxAct && a.Mode != amGone)
      return who + " is in play (mode " + std::to_string(a.Mode) + ") beyond MaxAct";
  }
  // Weapon 0 marks a free record. Records from kShotSlots on must stay free, and the number found
  // in use must equal LiveShots, so code that adds or frees a shot has to keep that counter in
  // step.
  int shots = 0;
  for (int s = 0; s < kShots; ++s) {
    const TShot& p = f.Shot[size_t(s)];
    if (p.Weapon == 0) continue;
    if (s >= kShotSlots) return "shot record " + std::to_string(s) + " is in use";
    if (!InRange(p.Weapon, 0, kBulRows - 1))
      return "shot " + std::to_string(s) + " has weapon " + std::to_string(p.Weapon);
    if (!InRange(p.Owner, 0, kActors - 1)) return "shot " + std::to_string(s) + " has owner " + std::to_string(p.Owner);
    ++shots;
  }
  if (shots > kShotSlots || f.LiveShots != shots)
    return "shots in use " + std::to_string(shots) + ", LiveShots " + std::to_string(f.LiveShots);
  // Same rule as for shots: Kind 0 is free, and LiveEffects must match the records in use exactly.
  int effects = 0;
  for (const TEffect& e : f.Effect)
    if (e.Kind != 0) ++effects;
  if (effects > kEffects || f.LiveEffects != effects)
    return "effects in use " + std::to_string(effects) + ", LiveEffects " + std::to_string(f.LiveEffects);
  // For smoke only the limit is tested; there is no running count to compare with here.
  int puffs = 0;
  for (const TSmoke& p : f.Smoke)
    if (p.Active != 0) ++puffs;
  if (puffs > kSmokes) return "smoke puffs in use " + std::to_string(puffs);

  // Each of the two camps keeps sets of its opponents, so a member's camp must be 3 - c: the sets
  // of camp 1 may hold only actors of camp 2, and the other way round.
  for (int c = 1; c <= 2; ++c) {
    const TCamp& camp = f.Camp[size_t(c)];
    const struct {
      const char* Name;
      const TActorSet* Set;
      bool InPlay;  // members must be units in play, not cargo
    } sets[] = {{"EnemyFighters", &camp.EnemyFighters, true}, {"EnemyBombers", &camp.EnemyBombers, true},
                {"EnemySurface", &camp.EnemySurface, true},   {"EnemyVehicles", &camp.EnemyVehicles, true},
                {"EnemyShips", &camp.EnemyShips, true},       {"EnemyHeads", &camp.EnemyHeads, true},
                {"EnemyHeld", &camp.EnemyHeld, true},         {"EnemyTargets", &camp.EnemyTargets, true},
                {"EnemyEmbarked", &camp.EnemyEmbarked, false}};
    for (const auto& s : sets)
      for (int k = 0; k < kActors; ++k) {
        if (!s.Set->Has(k)) continue;
        // EnemyEmbarked is exempt from the mode tests only; its members must still be of the
        // opposing camp and have a name, since an empty name marks an unused slot.
        const TAct& a = f.Act[size_t(k)];
        const std::string where = "camp " + std::to_string(c) + " " + s.Name + " holds actor " + std::to_string(k);
        if (a.Camp != 3 - c) return where + " of camp " + std::to_string(a.Camp);
        if (a.Name.empty()) return where + ", an empty slot";
        if (s.InPlay && a.Mode == amGone) return where + ", which is gone";
        // The player's own departure ends the battle without a loss report.
        if (s.InPlay && k > 0 && (a.Mode == amExploding || a.Mode == amLeaving))
          return where + ", which is " + (a.Mode == amExploding ? "exploding" : "leaving");
      }
  }
  return {};
}

void PrepareToolGame(TToolGame& g, bool draw) {
  TForm1& f = g.F;
  f.ProgramDir = f.Dev.System->ProgramDir();
  // The battle is recorded in memory; a file is written only when asked for.
  f.SaveReplays = false;
  f.InitGameTables();
  // Shapes are defined as in the game: the battle reads their sizes.
  f.LoadStartupAssets();
  // The menu leaves the drifting streaks of the title at no width; a battle
  // started here must not show them as dots over the sky.
  f.DriftStreaks(0, f.CloudDepth);
  f.DrawPixels = draw;
  f.BuildCatalogue();
  // Cleared last, so that anything reported during loading is not counted among the reports of the
  // battle's set-up.
  f.MissionErrors.clear();
}

// Takes the game from loading to the first battle frame, for both RunSim and SweepBattle. An empty
// result means that GameState is gsBattle; otherwise the text says why no battle could be started,
// and the game should not be run further.
std::string PrepareSimBattle(TToolGame& g, const TSimOptions& o) {
  TForm1& f = g.F;
  if (!InRange(o.Mission, 0, kMissions - 1)) return "the mission number must be 0..999";
  // Screenshots need drawn pixels, so either kind of shot turns drawing on even without --draw.
  PrepareToolGame(g, o.Draw || !o.Shots.empty() || o.ShotEvery > 0);
  if (o.Mission == kAppendMission) {
    if (o.Apm.empty()) return "mission 899 is the mission file: give it with --apm";
    std::string e = SelectMissionFile(f, o.Apm);
    if (!e.empty()) return e;
  }
  if (std::string e = ChooseForMission(f, o); !e.empty()) return e;

  f.MissionNo = o.Mission;
  f.PlaneSel[30] = o.Mission;
  // The seed is put in place before Randomize is called, so that the same options start from the
  // same random numbers.
  f.SeedFixed = true;
  f.FixedSeed = o.Seed;
  f.Randomize();
  f.PlayerAutopilot = o.Autopilot;
  g.H.TakeReports();

  // Battle set-up and the wipe into the battle, as real game frames.
  f.GameState = gsBattleSetup;
  // These frames are not counted as battle frames and receive no script input, so frame 0 of a
  // script is the first frame in gsBattle. The limit of 1000 keeps a set-up that never reaches the
  // battle from looping for ever.
  for (int n = 0; n < 1000 && f.GameState != gsBattle; ++n) {
    g.H.ProcessMessages(f);
    f.RunFrame();
  }
  return f.GameState == gsBattle ? std::string() : "the battle did not start";
}

// Runs the battle frame by frame and returns the summary, or an object with only "error" if the
// battle did not start. In each frame the script input comes first, then the messages, the game
// frame, the trace and hash, the screenshots, the table check, and last the test for leaving.
// Either stream may be null, which turns that output off.
json RunSim(TToolGame& g, const TSimOptions& o, std::ostream* trace, std::ostream* stateHashes) {
  TForm1& f = g.F;
  if (std::string e = PrepareSimBattle(g, o); !e.empty()) return {{"error", e}};
  // Copied before the first battle frame, so reports made later in the battle do not appear under
  // "setupReports".
  json setupReports = f.MissionErrors;

  // An explicit --frames wins, and 0 is allowed. Otherwise --until-over only raises the limit: at
  // the 3600 frames a minute the defaults imply, 216000 frames are one hour against three minutes
  // for 10800.
  const int limit = o.Frames >= 0 ? o.Frames : (o.UntilOver ? 216000 : 10800);
  int n = 0, overFrame = -1, leftFrame = -1, toolResultTick = 0;
  std::string leftBy, invariant, shotErrors;
  for (; n < limit; ++n) {
    DeliverScriptFrame(g.H, o.Input, n);
    // Keys first, as the frame's pacer delivers them before the battle runs:
    // F5 leaves the battle before this frame.
    g.H.ProcessMessages(f);
    // Frame n has not run yet, so n already is the number of frames run and is not raised. Leaving
    // here at 300 gives "frames" 300, while leaving after the frame further down gives 301, both
    // with "leftFrame" 300.
    if (f.GameState != gsBattle) {
      leftBy = "F5";
      leftFrame = n;
      break;
    }
    // If RunFrame moves ResultTick, the game is timing its result screen itself and the tool's own
    // counter must stand still, or the time would be counted twice. Without o.ResultScreen the
    // counter stays 0 and the tool never closes the screen.
    const int tickBefore = f.ResultTick;
    f.RunFrame();  // one whole game frame: pacing, battle, drawing, result screen
    if (f.BattleOver == 1 && o.ResultScreen && f.ResultTick == tickBefore) ++toolResultTick;
    // Keeps the first frame on which the battle was over; later frames do not move it.
    if (overFrame < 0 && f.BattleOver == 1) overFrame = n;
    if (trace) *trace << TraceRecord(f, n).dump() << "\n";
    if (stateHashes) {
      char line[40];
      std::snprintf(line, sizeof line, "%d %016llx\n", n, static_cast<unsigned long long>(BattleStateHash(f)));
      *stateHashes << line;
    }
    // A frame number beyond the end of the run is simply never reached. Errors from writing are
    // gathered and reported in the summary; they do not stop the battle.
    for (const auto& [at, path] : o.Shots)
      if (at == n) shotErrors += WritePng(f.BackBuffer, path);
    // Frame 0 is included: with N = 100 the files are frame000000.png, frame000100.png and so on.
    if (o.ShotEvery > 0 && n % o.ShotEvery == 0) {
      char name[32];
      std::snprintf(name, sizeof name, "frame%06d.png", n);
      shotErrors += WritePng(f.BackBuffer, (fs::path(o.ShotDir) / name).string());
    }
    // Comes after the trace, hash and screenshots, so the frame with the fault is still recorded
    // in them. That frame has run, hence the ++n: a fault in frame 41 gives "frames" 42.
    if (o.CheckInvariants) {
      invariant = CheckBattleInvariants(f);
      if (!invariant.empty()) {
        ++n;
        break;
      }
    }
    // The result screen's time, counted here while its handler does not count it.
    auto buttonHeld = [&] {
      std::vector<int> pressed;
      return HeldAt(o.Input, n, pressed).Buttons[0];
    };
    if (toolResultTick > kResultTimeout || (toolResultTick > kResultButtonDelay && buttonHeld()))
      f.GameState = gsBattleExit;
    // Reached both when the lines above set gsBattleExit and when RunFrame itself left the battle.
    if (f.GameState != gsBattle) {
      leftBy = "result screen";
      leftFrame = n;
      ++n;
      break;
    }
  }

  json camps = {{"1", CampTallies(f.Camp[1])}, {"2", CampTallies(f.Camp[2])}};
  json j = {{"mission", o.Mission},
            {"seed", o.Seed},
            {"frames", n},
            {"battleOverFrame", overFrame >= 0 ? json(overFrame) : json(nullptr)},
            {"leftFrame", leftFrame >= 0 ? json(leftFrame) : json(nullptr)},
            {"leftBy", leftBy.empty() ? json(nullptr) : json(leftBy)},
            {"Outcome", f.Outcome},
            {"SoloKills", f.SoloKills},
            {"SharedKills", f.SharedKills},
            {"SurfaceDamage", f.Combat.SurfaceDamage},
            {"FriendlyDamage", f.Combat.FriendlyDamage},
            {"camps", camps},
            {"messages", MessageLogJson(f)},
            {"messagesPosted", f.MessagesLogged},
            {"player", PlayerState(f)},
            {"setupReports", setupReports}};
  // The key is there only when the check was asked for; null then means that no rule was broken.
  if (o.CheckInvariants) j["invariant"] = invariant.empty() ? json(nullptr) : json(invariant);
  if (!shotErrors.empty()) j["shotErrors"] = shotErrors;
  return j;
}

const std::vector<int>& MissionsWithBuilders() {
  static const std::vector<int> list = {0,   1,   2,   3,   4,   5,   6,   10,  13,  900, 901, 902, 903,
                                        904, 905, 906, 907, 908, 909, 910, 912, 913, 914, 998, 999};
  return list;
}

// Plays one battle in a game object of its own, so nothing carries over from the run before. It
// calls BattleFrame directly instead of RunFrame and does not stop when the battle is over: it
// runs all frames unless a fault comes first. The result is empty or names the first fault with
// its frame. If set-up fails, stateHash is not written, so the caller must give it a value
// beforehand.
std::string SweepBattle(const std::string& gameDir, int mission, bool autopilot, uint32_t seed, int frames,
                        uint64_t* stateHash) {
  TToolGame g(gameDir);
  TSimOptions o;
  o.Mission = mission;
  o.Seed = seed;
  o.Autopilot = autopilot;
  o.ResultScreen = false;
  if (std::string e = PrepareSimBattle(g, o); !e.empty()) return e;
  // Reports made during set-up are tolerated; only a change in their number during the battle
  // counts as a fault.
  const size_t reportsAtStart = g.F.MissionErrors.size();
  // Drops what the platform reported while the battle was being set up, so that a report found in
  // the loop belongs to the frame just run.
  g.H.TakeReports();
  for (int n = 0; n < frames; ++n) {
    g.F.BattleFrame();
    std::string e = CheckBattleInvariants(g.F);
    // One fault is given per frame, in this order: broken tables, mission report, platform report.
    if (e.empty() && g.F.MissionErrors.size() != reportsAtStart) e = "mission report: " + g.F.MissionErrors.back();
    if (e.empty()) {
      std::vector<std::string> reports = g.H.TakeReports();
      if (!reports.empty()) e = "platform report: " + reports.front();
    }
    if (!e.empty()) {
      if (stateHash) *stateHash = BattleStateHash(g.F);
      return "frame " + std::to_string(n) + ": " + e;
    }
  }
  if (stateHash) *stateHash = BattleStateHash(g.F);
  return {};
}

namespace {

// Holds what the command line gives. The option parser writes straight into these fields, so the
// object must outlive the parsing.
struct TSimCli {
  TSimOptions O;
  bool Sweep = false;
  int Seeds = 3;
  std::string InputFile, TraceFile, StateHashFile, Dir, Record;
  std::vector<std::string> Options;  // settings the battle reads, KEY=VALUE
  std::vector<std::string> ShotItems;
  bool SeedGiven = false;
};

// Every mission with a builder, idle and on the autopilot, a few seeds each,
// with the tables checked after every frame.
int SweepMain(const TSimCli& c) {
  std::string dir = c.Dir.empty() ? DefaultGameDir() : c.Dir;
  if (dir.back() != '/') dir += '/';
  // With the default three seeds this makes 25 missions x 2 x 3 = 150 battles of 18000 frames
  // each.
  const int frames = c.O.Frames >= 0 ? c.O.Frames : 18000;
  json runs = json::array();
  int faults = 0;
  for (int mission : MissionsWithBuilders())
    for (bool autopilot : {false, true})
      for (int seed = 1; seed <= c.Seeds; ++seed) {
        // Stays 0 in the output for a battle that could not be set up.
        uint64_t hash = 0;
        const std::string e = SweepBattle(dir, mission, autopilot, uint32_t(seed), frames, &hash);
        if (!e.empty()) ++faults;
        char hex[17];
        // Written as text because many JSON readers hold numbers as doubles and would round a hash
        // above 2^53.
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
        runs.push_back({{"mission", mission},
                        {"autopilot", autopilot},
                        {"seed", seed},
                        {"frames", frames},
                        {"fault", e.empty() ? json(nullptr) : json(e)},
                        {"stateHash", hex}});
      }
  std::cout << json({{"runs", runs}, {"faults", faults}}).dump(2) << "\n";
  return faults == 0 ? 0 : 1;
}

// Checks the options, runs the battle and prints the summary. The exit code is 2 for an unusable
// option, file or recording, 1 when the battle could not be started, and 0 otherwise, whatever the
// outcome of the battle.
int SimMain(TSimCli& c) {
  if (c.Sweep) return SweepMain(c);
  TSimOptions& o = c.O;
  // AddSimCommand presets -1, so a negative number here usually means that none was given.
  if (o.Mission < 0) {
    std::cerr << "orvtool sim: a mission number is needed (or --sweep)\n";
    return 2;
  }
  if (!c.InputFile.empty()) {
    std::ifstream in(c.InputFile, std::ios::binary);
    if (!in) {
      std::cerr << "orvtool sim: cannot read " << c.InputFile << "\n";
      return 2;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string e = ParseInputScript(ss.str(), o.Input);
    if (!e.empty()) {
      std::cerr << "orvtool sim: " << c.InputFile << ": " << e << "\n";
      return 2;
    }
  }
  if (std::string e = ParseShotItems(c.ShotItems, o.Shots); !e.empty()) {
    std::cerr << "orvtool sim: " << e << "\n";
    return 2;
  }
  if (o.ShotEvery < 0 || (o.ShotEvery > 0 && o.ShotDir.empty())) {
    std::cerr << "orvtool sim: --shot-every wants a positive N and --shot-dir DIR\n";
    return 2;
  }
  // The folder is made before the battle, so a bad path shows at once and not after a long run. A
  // folder that already exists is no error.
  if (o.ShotEvery > 0) {
    std::error_code ec;
    fs::create_directories(o.ShotDir, ec);
    if (ec) {
      std::cerr << "orvtool sim: cannot create " << o.ShotDir << ": " << ec.message() << "\n";
      return 2;
    }
  }
  // The files written per frame, opened when asked for (and left closed otherwise).
  auto openOutput = [](std::ofstream& out, const std::string& path) {
    // An empty path counts as success and leaves the stream closed; is_open() later decides
    // whether RunSim gets the stream or a null pointer.
    if (path.empty()) return true;
    out.open(path, std::ios::binary);
    if (!out) std::cerr << "orvtool sim: cannot write " << path << "\n";
    return bool(out);
  };
  std::ofstream trace, stateHashes;
  if (!openOutput(trace, c.TraceFile) || !openOutput(stateHashes, c.StateHashFile)) return 2;
  // A mission file is copied into a scratch copy of the game folder, so the
  // player's own Append folder is never touched.
  const std::string gameDir = c.Dir.empty() ? DefaultGameDir() : c.Dir;
  // Declared before the game object, so it is destroyed after it and outlives the game that reads
  // from its folder.
  TWorkDir work;
  std::string dir = gameDir;
  if (!o.Apm.empty()) {
    std::error_code ec;
    // Made absolute so that the path no longer depends on the current folder.
    o.Apm = fs::absolute(o.Apm, ec).string();
    std::string e = work.Make(gameDir, "");
    if (!e.empty()) {
      std::cerr << "orvtool sim: " << e << "\n";
      return 2;
    }
    dir = work.Path();
  }
  if (!dir.empty() && dir.back() != '/') dir += '/';
  auto g = std::make_unique<TToolGame>(dir);
  std::vector<std::pair<std::string, int>> settings;
  if (std::string e = ParseOptionItems(c.Options, settings); !e.empty()) {
    std::cerr << "orvtool sim: " << e << "\n";
    return 2;
  }
  // Set before RunSim, so the values are in place when battle set-up begins. An unknown key is an
  // error and not ignored, so a misspelt setting cannot pass unnoticed.
  for (const auto& [key, value] : settings) {
    if (key == "ABLEND")
      g->F.ABLEND = value;
    else if (key == "EasyMode")
      g->F.EasyMode = value;
    else if (key == "RevControl")
      g->F.RevControl = value;
    else {
      std::cerr << "orvtool sim: --options: the battle does not read " << key << " (ABLEND EasyMode RevControl)\n";
      return 2;
    }
  }
  json j = RunSim(*g, o, trace.is_open() ? &trace : nullptr, stateHashes.is_open() ? &stateHashes : nullptr);
  // The recording can only be taken once the battle has run. If it cannot be taken or written, the
  // command ends here without printing the summary.
  if (!c.Record.empty() && !j.contains("error")) {
    TReplay r;
    std::string e = g->F.TakeRecording(r) ? WriteReplay(r, c.Record) : "no battle was recorded";
    if (!e.empty()) {
      std::cerr << "orvtool sim: " << e << "\n";
      return 2;
    }
    j["record"] = {
        {"file", c.Record}, {"frames", r.Frames}, {"checks", r.Checks.size()}, {"bytes", ReplayText(r).size()}};
  }
  std::cout << j.dump(2) << "\n";
  return j.contains("error") ? 1 : 0;
}

}  // namespace

void AddSimCommand(CLI::App& app) {
  // The options keep references into this object and are filled in after this function has
  // returned. The callback holds a shared pointer to it, which keeps it alive that long.
  auto c = std::make_shared<TSimCli>();
  CLI::App* sim = app.add_subcommand("sim", "run one battle headless from battle set-up and report its result");
  // Set before the option is added, so that SimMain can tell a missing number from mission 0.
  c->O.Mission = -1;
  sim->add_option("MISSION", c->O.Mission, "mission number 0..999 (899: the file given with --apm)");
  sim->add_option("--seed", c->O.Seed, "random seed")->capture_default_str();
  sim->add_option("--frames", c->O.Frames, "battle frames to run (default 10800, three minutes)");
  sim->add_option("--plane", c->O.Plane, "the player's aircraft type, where the mission lets the player choose");
  sim->add_option("--apm", c->O.Apm, "mission file for mission 899");
  sim->add_option("--input", c->InputFile,
                  "input script, the format of orvtool run; frame 0 is the first battle frame");
  sim->add_flag("--autopilot", c->O.Autopilot, "the player's aircraft is flown by the computer's fighter logic");
  sim->add_flag("--until-over", c->O.UntilOver, "run until the battle is over and the result screen has closed");
  sim->add_option("--trace", c->TraceFile, "write the player's state and the outcome per frame (JSON lines)");
  sim->add_option("--state-hashes", c->StateHashFile,
                  "write a number for the whole battle state after every frame (frame and 16 hex digits a line)");
  sim->add_option("--side1", c->O.Side1, "free battle side 1: TYPE[:COUNT[:SKILL[:random]]], skill 1..5");
  sim->add_option("--side2", c->O.Side2, "free battle side 2: TYPE[:COUNT[:SKILL[:random]]]");
  sim->add_flag("--demo", c->O.Demo, "free battle: the player flies the first aircraft of side 1");
  sim->add_flag("--draw", c->O.Draw,
                "draw the pixels of every frame as well (slower; the battle is the same either way)");
  sim->add_option("--shot", c->ShotItems, "F:FILE.png, a screenshot of the drawn frame after battle frame F (repeatable)");
  sim->add_option("--shot-every", c->O.ShotEvery, "a screenshot every N battle frames, into --shot-dir");
  sim->add_option("--shot-dir", c->O.ShotDir, "folder of the --shot-every screenshots (created when missing)");
  sim->add_flag("--check", c->O.CheckInvariants, "check the battle tables after every frame; stop at the first fault");
  sim->add_flag("--sweep", c->Sweep,
                "run every mission with a builder, idle and on the autopilot, with --check; "
                "--frames each (default 18000, five minutes)");
  sim->add_option("--seeds", c->Seeds, "seeds 1..N per mission in --sweep")->capture_default_str();
  sim->add_option("--options", c->Options,
                  "KEY=VALUE[,KEY=VALUE...]: the settings the battle reads, ABLEND EasyMode RevControl "
                  "(default: as with no options file)");
  sim->add_option("--record", c->Record,
                  "write a replay of the battle to FILE (the set-up frame to the last frame run; "
                  "orvtool replay plays it)");
  sim->add_option("--dir", c->Dir, "game folder (default: the built one)");
  // The exit code leaves the parser inside the exception, which is thrown for 0 as well, so
  // whoever calls the parser must take the code from it.
  sim->callback([c] { throw CLI::RuntimeError(SimMain(*c)); });
}

}  // namespace orv::tool
