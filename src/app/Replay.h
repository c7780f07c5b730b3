// Replays: a battle is a pure function of its start and its input, so a file
// that holds the start (seed, menu choices, settings, the state a battle
// inherits from the ones before it), the input of every poll and the keys of
// the battle plays the battle again. Checksums of the battle state every 60
// frames tell whether the playback still follows the recording.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/Defs.h"
#include "missions/AppendMis.h"
#include "platform/Devices.h"

namespace orv {

class TForm1;

// The replay list page and its layout (beside the menu's own numbers).
constexpr int32_t mpReplays = 60;
constexpr uint8_t mlReplayList = 6;

constexpr int32_t kReplayVersion = 1;
constexpr int32_t kReplayCheckEvery = 60;                // frames between two checksums
constexpr size_t kReplayMaxBytes = 16u << 20;            // larger files are refused unread
constexpr int32_t kReplayMaxFrames = 60 * 60 * 60 * 10;  // ten hours
constexpr int kReplayAutoKeep = 50;                      // automatic recordings kept
constexpr int kReplayListMax = 98;                       // files the list page shows (14 pages)

// What a battle reads at its set-up besides the mission itself.
struct TReplayStart {
  uint32_t Seed = 0;  // the generator at the start of the set-up frame
  int32_t MissionNo = 0;
  std::array<int32_t, 32> PlaneSel{};
  int32_t PlayerFig = 0, Side2Fig = 0;
  int32_t DemoVariant = 0;
  int32_t EasyMode = 1, RevControl = 1, ABLEND = 0;
  int32_t Autopilot = 0;
  // Left by the battle before: the press latch of button 1, the camera, the
  // camps' attack quotas (kept while a camp has nothing to divide by) and free
  // aircraft (counted anew only later), and the speed lines.
  int32_t Button1Held = 0;
  std::array<int32_t, 4> Camera{0, 480, 0, 0};  // CamOffsetY, ViewOriginY, ViewDeltaY, GroundShift
  // For camps 1 and 2: fighter and bomber quotas, free fighters and bombers.
  std::array<int32_t, 8> Camps{};
  std::array<std::array<int32_t, 4>, 30> SpeedLines{};  // x, y, depth, colour index
  // Mission 899: the mission file's name and its bytes as they were.
  std::string ApmName, Apm;
  bool operator==(const TReplayStart&) const = default;
};

// Polls of the input, run-length packed: Count polls reading Code.
struct TReplayRun {
  uint32_t Count = 0;
  uint16_t Code = 0;
  bool operator==(const TReplayRun&) const = default;
};
struct TReplayKey {
  int32_t Frame = 0, Key = 0;
  bool operator==(const TReplayKey&) const = default;
};
struct TReplayCheck {
  int32_t Frame = 0;
  uint64_t Hash = 0;
  bool operator==(const TReplayCheck&) const = default;
};

// How a recording ended.
enum class TReplayEnd { Result, F5, Cut };

struct TReplay {
  std::string Date;  // "YYYY-MM-DD HH:MM:SS", local time
  int32_t Mission = 0;
  std::string Code, Title, Plane;  // UTF-8
  TReplayStart Start;
  std::vector<TReplayRun> Input;
  std::vector<TReplayKey> Keys;
  // Frame 0 is the set-up frame; checks after frames 0, 60, 120, ... and one
  // at Frames, the state the battle was left in.
  std::vector<TReplayCheck> Checks;
  int32_t Outcome = 0;
  int32_t Frames = 0;  // frames from the set-up to the exit
  TReplayEnd End = TReplayEnd::Cut;
  bool operator==(const TReplay&) const = default;
  int64_t PollCount() const;
};

// One poll as a code of ten bits (axes, buttons, control key) and back.
uint16_t EncodeInput(const TInputState& s);
TInputState DecodeInput(uint16_t code);
// Appends one poll to the runs.
void AppendPoll(std::vector<TReplayRun>& runs, uint16_t code);

// The file's text: a version line, "Key=value" lines and a last line with
// the CRC-32 of everything before it but the input lines (a changed input
// plays, and the checksums tell where it parts from the recording).
std::string ReplayText(const TReplay& r);
// Reads a file's bytes; "" or why they are no replay (the reason in Japanese,
// as the list shows it).
std::string ParseReplay(const std::string& bytes, TReplay& out);
// Reads a file: "" or why it cannot be played (oversized files are not read).
std::string ReadReplayFile(const std::string& path, TReplay& out);

// A hash (FNV-1a, 64 bits) of the battle state the simulation writes: every
// actor in play, live shots, both camps, the outcome, the clock and the seed.
uint64_t BattleChecksum(const TForm1& f);

// ---- files in the replay folder ----
constexpr const char* kLastReplayName = "last.orvrep";
// "auto-YYYYMMDD-HHMMSS.orvrep" for date (n 0), or with "-2", "-3" ... (n 1, 2 ...).
std::string AutoReplayName(const std::string& date, int n);
constexpr int kAutoReplayNames = 100000;  // names tried for one second
// The first of them that names no file in folder.
std::string NewAutoReplayName(const std::string& folder, const std::string& date);
// Deletes the oldest "auto-YYYYMMDD-HHMMSS[-N].orvrep" beyond keep; other
// names are never touched. Returns the names deleted.
std::vector<std::string> PruneAutoReplays(const std::string& folder, int keep);

// One row of the replay list.
struct TReplayListEntry {
  std::string FileName;
  bool Readable = false;
  std::string Date, Title, Plane;  // as recorded: the mission's title, the player's type code
  int32_t Outcome = 0, Frames = 0;
  TReplayEnd End = TReplayEnd::Cut;
  uint32_t Sum = 0;
  int32_t Mission = 0;
  int32_t PlayerFig = 0, Side2Fig = 0, DemoVariant = 0;  // the demonstration's two sides
  // Filled by the game for the list (TForm1::LabelReplays): what the row shows.
  std::string ShownTitle, ShownPlane;
  bool Exercise = false;
};
// The replays of folder, newest first, unreadable ones last; the last-battle
// file is left out when it is a copy of another listed file.
std::vector<TReplayListEntry> ListReplays(const std::string& folder);
// How the battle ended, as the row says it: 勝利 won, 敗北 lost (decided, or
// the result screen of a battle not won), 中断 left with F5 before it was
// decided, 終了 an exercise.
const char* ReplayResultText(const TReplayListEntry& e);
// The row's text: date, mission, aircraft, outcome and length m:ss (the shown
// title and aircraft, else the recorded ones), separated by tabs.
std::string ReplayListLine(const TReplayListEntry& e);

// The input a recorded or replayed battle reads: recording forwards to the
// real device and keeps every state it polled; playback hands back the kept
// states in order and never reads the device.
class TReplayInput : public IInput {
 public:
  void Record(IInput* real, std::vector<TReplayRun>* runs);
  void Play(IInput* real, const std::vector<TReplayRun>* runs);
  void Poll() override;
  const TInputState& State() const override;
  void SetDeadZone(int percent) override { Real_->SetDeadZone(percent); }
  int DeadZone() const override { return Real_->DeadZone(); }
  // The keys themselves are the device's: what the battle reads is recorded as buttons.
  void SetControls(const TControlTable& table) override { Real_->SetControls(table); }
  void SetCapture(bool on) override { Real_->SetCapture(on); }
  std::vector<TInputCode> TakePresses() override { return Real_->TakePresses(); }
  bool InputHeld(TInputCode code) const override { return Real_->InputHeld(code); }
  TPadKind PadKind() const override { return Real_->PadKind(); }
  void SetTextEntry(bool on) override { Real_->SetTextEntry(on); }
  std::string TakeText() override { return Real_->TakeText(); }
  int64_t Polls() const { return Polls_; }
  // Playback asked for more polls than were recorded.
  bool RanOut() const { return RanOut_; }

 private:
  IInput* Real_ = nullptr;
  std::vector<TReplayRun>* Out_ = nullptr;
  const std::vector<TReplayRun>* In_ = nullptr;
  size_t Run_ = 0;
  uint32_t Used_ = 0;  // polls taken from run Run_
  int64_t Polls_ = 0;
  bool RanOut_ = false;
  TInputState Current_;
};

// The state of recording and playback.
struct TReplaySession {
  enum class TMode { Off, Recording, Playing };
  TMode Mode = TMode::Off;
  bool Pending = false;  // a replay waits for the next battle set-up
  TReplay Data;          // being recorded, or being played
  TReplayInput Input;
  IInput* RealInput = nullptr;
  int32_t Frame = 0;  // the frame running, or the next one; 0 is the set-up frame
  size_t NextKey = 0, NextCheck = 0;
  bool Delivering = false;  // a recorded key is being handed to the key handler
  // Playback: the player's own controls and what the playback found.
  bool PrevCancel = false, ConfirmReleased = false, Fast = false, Cancelled = false;
  int32_t Checked = 0, FirstMismatch = -1;
  // The player's settings and choices, put back when the playback ends.
  struct TSaved {
    int32_t MissionNo = 0, PlayerFig = 0, Side2Fig = 0, EasyMode = 1, RevControl = 1, ABLEND = 0;
    int32_t CampaignPlay = 0;
    uint8_t DemoVariant = 0;
    bool Autopilot = false;
    std::array<int32_t, 32> PlaneSel{};
    TAppend SelectedAppend;
    TMissionData FileMission;
  } Saved;
  std::string TempDir;  // the mission file of a playback lives here
  // A playback chosen on the replay list goes back to that page of it.
  bool BackToList = false;
  int32_t ListPage = 0;
  bool WriteFailReported = false;
  // What the last recording and the last playback left, for the tools.
  bool HasRecording = false;
  TReplay LastRecording;
  struct TResult {
    bool Done = false;
    int32_t Frames = 0, Checks = 0, Checked = 0, FirstMismatch = -1;
    bool Cancelled = false, Forced = false;
  } LastPlayback;
};

}  // namespace orv
