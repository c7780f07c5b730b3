// Shared pieces of the orvtool subcommands.
#pragma once
#include <functional>
#include <iosfwd>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/ORVmain.h"
#include "platform/headless/Headless.h"

namespace CLI {
class App;
}

namespace orv::tool {

// The built game folder: beside the tool ("game/"), else the build's.
std::string DefaultGameDir();

// A copy of a game folder in a temporary (or named) folder, removed at the end
// unless it was named, so the game never writes into a player's files.
class TWorkDir {
 public:
  // Returns "" or a message.
  std::string Make(const std::string& gameDir, const std::string& named);
  // The game folder itself, without a copy (kept, of course).
  std::string Use(const std::string& gameDir);
  ~TWorkDir();
  const std::string& Path() const { return Path_; }

 private:
  std::string Path_;
  bool Keep_ = false;
};

// A game on the headless backend.
struct TToolGame {
  explicit TToolGame(const std::string& dir) : H(dir), F(H.Devices()) {}
  THeadless H;
  TForm1 F;
};

// One scripted input line: frames FROM..TO hold the state; keys pressed at FROM.
// A line may also start "+D" or "+D-E": D (to E) frames after the last frame of
// the line before.
struct TInputRange {
  int From = 0, To = 0;
  TInputState Held;
  std::vector<int> Keys;           // window keys, and the window losing or getting back the keyboard
  std::vector<TInputCode> Inputs;  // keys and pad inputs held by name, read through the player's table
  std::string Text;  // typed at FROM (type:TEXT, backspace, enter, escape), as IInput::TakeText gives it
};
// The window's focus in a script's keys.
constexpr int kScriptUnfocus = -1, kScriptFocus = -2;
// Parses the input file format. Returns "" or a message with the line number.
std::string ParseInputScript(const std::string& text, std::vector<TInputRange>& out);
// The held state at frame n and the keys pressed then.
TInputState HeldAt(const std::vector<TInputRange>& script, int frame, std::vector<int>& keys);
// The keys and pad inputs held by name at frame n.
std::vector<TInputCode> HeldInputsAt(const std::vector<TInputRange>& script, int frame);
// Hands the backend what the script holds and presses at frame n (keys,
// focus and typed text at its next ProcessMessages).
void DeliverScriptFrame(THeadless& h, const std::vector<TInputRange>& script, int frame);

// Writes a surface as a PNG. Returns "" or a message.
std::string WritePng(const TDDDDSurface& s, const std::string& path);

const char* StateName(int32_t state);

void AddRunCommand(CLI::App& app);

// "orvtool run" (Run.cpp): the real game, start-up included, in a copy of the game folder.
struct TRunOptions {
  uint32_t Seed = 0;
  bool SeedGiven = false;
  int Frames = 200;
  bool Draw = true;  // false: every frame's work without its pixels (much faster, nothing presented)
  std::string Input, Dialog = "window", Dir, Work;
  std::vector<std::string> Shots;    // FRAME:FILE.png
  std::vector<std::string> BoxShots;  // N:FILE.png, the N-th message box of the run (from 1)
  std::vector<std::string> Options;  // KEY=VALUE items, each may hold several separated by commas
  bool Autopilot = false;            // the player's aircraft is flown by the computer in every battle
  bool InPlace = false;              // the game runs in Dir itself, which it writes to, as it finds it
};
// The keys of the options file's section [OPTION], spelt as the game writes them.
const std::vector<std::string>& OptionKeys();
// KEY=VALUE items (comma-separated lists allowed) as (key in the game's
// spelling, value) pairs; keys are matched without regard to letter case.
// Returns "" or a message naming the first bad item.
// With keys given, rows of [KEYS] ("Confirm", "UpPad", ...) are taken too, their
// values as written ("/" between two keys standing for the file's ",").
std::string ParseOptionItems(const std::vector<std::string>& items, std::vector<std::pair<std::string, int>>& out,
                             std::vector<std::pair<std::string, std::string>>* keys = nullptr);
struct TRunResult {
  int Status = 0;  // exit status: 0 ran, 1 the game did not start, 2 bad arguments or files
  nlohmann::json Summary;
};
// Called after every frame with its trace record and the game.
using TFrameSink = std::function<void(const nlohmann::json& record, const TForm1& game)>;
// Runs the game as "orvtool run" does; onFrame (when set) gets every frame.
// Messages about bad arguments go to err.
TRunResult RunGame(const TRunOptions& o, const TFrameSink& onFrame, std::ostream& err);
void AddDumpCommand(CLI::App& app);
void AddSimCommand(CLI::App& app);    // Sim.cpp
void AddBenchCommand(CLI::App& app);  // Bench.cpp

// One headless battle (Sim.cpp).
struct TSimOptions {
  int Mission = 0;
  uint32_t Seed = 0;
  int Frames = -1;                       // battle frames; -1: three minutes, or an hour with UntilOver
  std::string Plane, Apm, Side1, Side2;  // sides: TYPE[:COUNT[:SKILL[:random]]]
  std::vector<TInputRange> Input;        // frame 0 is the first battle frame
  bool Autopilot = false, UntilOver = false, Demo = false;
  bool Draw = false;         // true: whole game frames (drawing too, as the game runs them)
  bool ResultScreen = true;  // false: the battle runs on, the result screen never closes it
  bool CheckInvariants = false;
  // Screenshots of the drawn back buffer after battle frames (they imply drawing).
  std::vector<std::pair<int, std::string>> Shots;  // frame, PNG path
  int ShotEvery = 0;                               // > 0: every N battle frames into ShotDir
  std::string ShotDir;
};
// The tables and shapes a headless battle needs, as start-up makes them;
// replays are recorded in memory only.
void PrepareToolGame(TToolGame& g, bool draw);
// Battle set-up of the options' mission in g (whose devices' folder is the
// game folder), as far as the first battle frame. Returns "" or a message.
std::string PrepareSimBattle(TToolGame& g, const TSimOptions& o);
// Sets up the battle in g and runs it.
// The summary, or {"error": message}. trace gets one JSON line per battle frame.
// stateHashes gets the frame number and BattleStateHash after every battle frame.
nlohmann::json RunSim(TToolGame& g, const TSimOptions& o, std::ostream* trace, std::ostream* stateHashes = nullptr);
// Every field of the battle's records, shots, puffs, effects, clouds, sprite
// registers, messages and the random generator, as one number (StateHash.cpp).
uint64_t BattleStateHash(const TForm1& f);
// The first fault in the battle tables (indices, pools, camp sets), or "".
std::string CheckBattleInvariants(const TForm1& f);
// Mission numbers the dispatcher builds (the mission file 899 left out).
const std::vector<int>& MissionsWithBuilders();
// A battle of frames battle frames with the tables checked after each, the
// result screen left out; "" or the first fault (with its frame). stateHash,
// when given, gets BattleStateHash after the last frame run.
std::string SweepBattle(const std::string& gameDir, int mission, bool autopilot, uint32_t seed, int frames,
                        uint64_t* stateHash = nullptr);
// The heaviest scenes, timed by "bench" and bench/ (Bench.cpp).
struct TBenchScene {
  std::string Name;
  TSimOptions Options;
  int Frames = 0;  // frames a run; 0: as many as the bench is asked for
};
const std::vector<TBenchScene>& BenchScenes();
void AddReplayCommand(CLI::App& app);  // Replay.cpp
// Writes a replay file whole (temporary name, then renamed). "" or a message.
std::string WriteReplay(const TReplay& r, const std::string& path);
// How a replay played headless went (Replay.cpp).
struct TReplayRunOptions {
  std::string Dir;                                 // game folder; "" the built one
  std::vector<std::pair<int, std::string>> Shots;  // frame from the set-up, PNG path
  std::ostream* Trace = nullptr;                   // one JSON line per frame
};
// Plays r on a fresh headless game. The summary: frames, checks, the first
// differing frame (null when all matched), outcome; {"error": ...} when the
// game folder cannot be used.
nlohmann::json PlayReplay(const TReplay& r, const TReplayRunOptions& o);
void AddCheckCommand(CLI::App& app);   // Check.cpp
void AddSheetsCommand(CLI::App& app);  // Sheets.cpp
void AddPilotCommand(CLI::App& app);   // Pilot.cpp
// FRAME:FILE.png items of --shot as (frame, absolute path) pairs; "" or a message naming the bad item.
std::string ParseShotItems(const std::vector<std::string>& items, std::vector<std::pair<int, std::string>>& out);
// The pilot record as JSON (the pilots, their tallies, credits, ranks and missions).
nlohmann::json PilotRecordJson(const TPilotRecord& r);

// Options of "dump" that some subjects read.
struct TDumpOptions {
  std::string Subject, Arg, Plane, Apm;
  uint32_t Seed = 0;
  bool SeedGiven = false;
  int Easy = -1;  // -1: the options file's value
};
// weapons | types | hitmatrix | catalogue (DumpTables.cpp)
nlohmann::json DumpTables(TForm1& f, const std::string& what);
// skins (DumpMap.cpp)
nlohmann::json DumpSkins(TForm1& f);
// map STRING (DumpMap.cpp): what the map reader makes of a map string
nlohmann::json DumpMap(TToolGame& g, const std::string& map);
// mission N (DumpMission.cpp): battle setup of mission N up to the seating of aircraft
nlohmann::json DumpMission(TToolGame& g, const TDumpOptions& o);

}  // namespace orv::tool
