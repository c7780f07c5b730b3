// Recording and playback of battles. Every battle is recorded from its set-up
// frame to its exit: the start it reads, the input of every poll, F5, and a
// checksum every 60 frames. A replay puts the same start back at the set-up
// frame and hands the battle the recorded input instead of the device's.
#include <stdlib.h>

#include <ctime>
#include <filesystem>

#include "app/ORVmain.h"
#include "platform/FileReports.h"
#include "platform/Files.h"
#include "platform/Language.h"

namespace orv {

namespace {

namespace fs = std::filesystem;

constexpr const char* kMismatchNotice = TrMark("リプレイの記録と食い違いがあります（古い版の記録です）");
constexpr int32_t kNoticeColour = 0x00FFFF;  // yellow ($00BBGGRR)

// Local date and time for the file's header and the name of its file.
std::string NowText() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

// The mission a set-up builds, as PrepareBattle picks it.
int32_t SetUpMission(const TForm1& f) {
  // An in-range PlaneSel[30] wins over MissionNo; when both are out of range the result is 0, so
  // it can always index MissionData.
  if (InRange(f.PlaneSel[30], 0, kMissions - 1)) return f.PlaneSel[30];
  return InRange(f.MissionNo, 0, kMissions - 1) ? f.MissionNo : 0;
}

// A plain file name for the mission file of a playback.
std::string ApmFileName(const std::string& name) {
  // The name is read from the replay and joined to a temporary folder, so a name with a separator,
  // or a dot name, would lead out of that folder. "a/b.apm" becomes "replay.apm", and "x" becomes
  // "x.apm".
  if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." || name == "..")
    return "replay.apm";
  if (name.size() < 4 || !SameTextIgnoreCase(name.substr(name.size() - 4), ".apm")) return name + ".apm";
  return name;
}

}  // namespace

// Empty when there is no write folder, which SaveBattleReplay takes as "keep nothing". The parts
// are joined without a separator, so WriteFolder has to end in one.
std::string TForm1::ReplayFolder() const {
  const std::string dir = WriteFolder();
  return dir.empty() ? std::string() : dir + "replay/";
}

// Only queues the replay. Playback begins when ReplayFrameStart next sees the set-up state,
// because the start values must be in place before the battle is built.
void TForm1::StartReplay(const TReplay& r) {
  ReplayState.Data = r;
  ReplayState.Pending = true;
}

// Already true while a replay is queued, before its first frame has run.
bool TForm1::ReplayPlaying() const { return ReplayState.Pending || ReplayState.Mode == TReplaySession::TMode::Playing; }

bool TForm1::ReplayFastForward() const {
  return ReplayState.Mode == TReplaySession::TMode::Playing && ReplayState.Fast &&
         (GameState == gsBattle || GameState == gsTransition);
}

// Playback ignores the player's own F5 but must let the recorded one through; ReplayFrameStart
// raises Delivering around that call to tell them apart.
bool TForm1::ReplayIgnoresKey(int key) const {
  return key == VK_F5 && ReplayState.Mode == TReplaySession::TMode::Playing && !ReplayState.Delivering;
}

// The key is stamped with the frame counter as it stands, and playback delivers it at the start of
// the frame with the same number.
void TForm1::ReplayLogKey(int key) {
  if (ReplayState.Mode == TReplaySession::TMode::Recording) ReplayState.Data.Keys.push_back({ReplayState.Frame, key});
}

// A recording still running is closed first, so one taken in mid-battle ends there. The result is
// copied out and kept, and a second call returns it again.
bool TForm1::TakeRecording(TReplay& out) {
  if (ReplayState.Mode == TReplaySession::TMode::Recording) FinishRecording();
  if (!ReplayState.HasRecording) return false;
  out = ReplayState.LastRecording;
  return true;
}

// ---- the frame hooks ----

void TForm1::ReplayFrameStart(bool shown) {
  TReplaySession& s = ReplayState;
  if (GameState == gsBattleSetup) {
    // A session still on here never passed its exit. It has to be closed first: it puts the device
    // back in Dev.Input, which the new session is about to save as RealInput.
    if (s.Mode != TReplaySession::TMode::Off) AbandonReplay();
    if (s.Pending)
      BeginPlayback();
    else
      BeginRecording();
  }
  if (s.Mode != TReplaySession::TMode::Playing) return;
  const std::vector<TReplayKey>& keys = s.Data.Keys;
  // Keys are expected in ascending frame order. Those of frames already gone are stepped over
  // undelivered, and several keys of one frame go out in the order they were pressed.
  for (; s.NextKey < keys.size() && keys[s.NextKey].Frame <= s.Frame; ++s.NextKey) {
    if (keys[s.NextKey].Frame != s.Frame) continue;
    s.Delivering = true;
    FormKeyDown(keys[s.NextKey].Key, false);
    s.Delivering = false;
  }
  // The player's own controls: cancel leaves, confirm held plays faster.
  if (shown) {
    // Polled on the device itself, since Dev.Input is handing out the recorded input during
    // playback.
    s.RealInput->Poll();
    const TInputState& in = s.RealInput->State();
    // Cancel counts on the press, not while held. PrevCancel starts true, so a button held since
    // before the playback must be let go first.
    if (in.Buttons[1] && !s.PrevCancel) s.Cancelled = true;
    s.PrevCancel = in.Buttons[1];
    if (!in.Buttons[0]) s.ConfirmReleased = true;
    s.Fast = in.Buttons[0] && s.ConfirmReleased;
  }
  // Cancelled stays set until the state is gsBattle, so a cancel pressed during a transition takes
  // effect once the battle resumes.
  if (s.Cancelled && GameState == gsBattle) GameState = gsBattleExit;
}

void TForm1::ReplayBeforeHandler() {
  TReplaySession& s = ReplayState;
  if (s.Mode == TReplaySession::TMode::Off) return;
  // A session lives only in these four states. Finding another one means the battle was left
  // without its exit being seen, so the session is dropped, not finished.
  const bool outside =
      GameState != gsBattleSetup && GameState != gsBattle && GameState != gsTransition && GameState != gsBattleExit;
  if (outside) {
    AbandonReplay();
    return;
  }
  if (s.Mode == TReplaySession::TMode::Recording) {
    if (GameState == gsBattleExit) FinishRecording();
  } else if (GameState == gsBattleExit || s.Frame >= s.Data.Frames) {
    // Frames is the number of completed frames. With 600, frames 0 to 599 are played and the
    // playback ends when the counter reaches 600, even if the battle itself has not come to its
    // exit.
    FinishPlayback();
  }
}

void TForm1::ReplayFrameEnd() {
  TReplaySession& s = ReplayState;
  if (s.Mode == TReplaySession::TMode::Off) return;
  // Recording and playback hash at the same point of the frame, after the battle has moved; a hash
  // taken elsewhere would differ without any real divergence.
  if (s.Frame % kReplayCheckEvery == 0) {
    const uint64_t h = BattleChecksum(*this);
    if (s.Mode == TReplaySession::TMode::Recording) {
      s.Data.Checks.push_back({s.Frame, h});
    } else {
      const std::vector<TReplayCheck>& checks = s.Data.Checks;
      while (s.NextCheck < checks.size() && checks[s.NextCheck].Frame < s.Frame) ++s.NextCheck;
      if (s.NextCheck < checks.size() && checks[s.NextCheck].Frame == s.Frame) {
        ++s.Checked;
        if (checks[s.NextCheck].Hash != h) ReplayMismatch(s.Frame);
        ++s.NextCheck;
      }
    }
  }
  // Counted last, so that the keys and the checksum of one frame carry the same number.
  ++s.Frame;
  // A battle left running for hours is not kept.
  if (s.Mode == TReplaySession::TMode::Recording && s.Frame >= kReplayMaxFrames) AbandonReplay();
}

void TForm1::ReplayMismatch(int32_t frame) {
  if (ReplayState.FirstMismatch >= 0) return;
  ReplayState.FirstMismatch = frame;
  NewMessage(Tr(kMismatchNotice), kNoticeColour, false);
}

// ---- recording ----

void TForm1::BeginRecording() {
  TReplaySession& s = ReplayState;
  s.Data = TReplay{};
  s.Data.Date = NowText();
  s.Data.Mission = SetUpMission(*this);
  TReplayStart& st = s.Data.Start;
  st.Seed = RandSeed;
  st.MissionNo = InRange(MissionNo, 0, kMissions - 1) ? MissionNo : 0;
  st.PlaneSel = PlaneSel;
  st.PlayerFig = PlayerFig;
  st.Side2Fig = Side2Fig;
  st.DemoVariant = DemoVariant;
  st.EasyMode = EasyMode;
  st.RevControl = RevControl;
  st.ABLEND = ABLEND;
  st.Autopilot = PlayerAutopilot ? 1 : 0;
  st.Button1Held = Button1Held;
  st.Camera = {CamOffsetY, ViewOriginY, ViewDeltaY, GroundShift};
  for (int c = 1; c <= 2; ++c) {
    const TCamp& k = Camp[size_t(c)];
    int32_t* v = &st.Camps[size_t(4 * (c - 1))];
    v[0] = k.FighterQuota;
    v[1] = k.BomberQuota;
    v[2] = k.FightersFree;
    v[3] = k.BombersFree;
  }
  for (size_t i = 0; i < SpeedLines.size(); ++i)
    st.SpeedLines[i] = {SpeedLines[i].X, SpeedLines[i].Y, SpeedLines[i].Depth, SpeedLines[i].ColorIndex};
  if (s.Data.Mission == kAppendMission) {
    std::vector<uint8_t> bytes;
    if (ReadFileBytes(SelectedAppend.FileName, bytes)) st.Apm.assign(bytes.begin(), bytes.end());
    st.ApmName = fs::path(SelectedAppend.FileName).filename().string();
  }
  s.Data.Input.reserve(4096);
  s.Data.Checks.reserve(512);
  s.RealInput = Dev.Input;
  s.Input.Record(s.RealInput, &s.Data.Input);
  Dev.Input = &s.Input;
  s.Frame = 0;
  s.Mode = TReplaySession::TMode::Recording;
}

void TForm1::FinishRecording() {
  TReplaySession& s = ReplayState;
  TReplay& r = s.Data;
  r.Frames = s.Frame;
  // A closing checksum at the final count, before the exit handler runs. With 600 frames the last
  // regular one is from frame 540, and this one at 600 covers the rest.
  r.Checks.push_back({s.Frame, BattleChecksum(*this)});
  r.Outcome = Outcome > 0 ? 1 : Outcome < 0 ? -1 : 0;
  // F5 ended the battle only if it is the last key and was logged in the current frame; an earlier
  // F5 does not count.
  const bool byF5 = !r.Keys.empty() && r.Keys.back().Key == VK_F5 && r.Keys.back().Frame == s.Frame;
  r.End = byF5 ? TReplayEnd::F5 : GameState == gsBattleExit ? TReplayEnd::Result : TReplayEnd::Cut;
  const TMissionData& m = MissionData[size_t(r.Mission)];
  r.Code = m.CodeName;
  r.Title = m.Title;
  r.Plane = InRange(Act[0].FigIndex, 0, kFigRows - 1) ? Fig[size_t(Act[0].FigIndex)].Name : "";
  Dev.Input = s.RealInput;
  s.Mode = TReplaySession::TMode::Off;
  // r refers to s.Data and is empty of meaning after this move, so the code below uses
  // LastRecording.
  s.LastRecording = std::move(r);
  s.Data = TReplay{};
  s.HasRecording = true;
  // Only a battle that reached its exit is written to disk; one cut short by TakeRecording stays
  // in memory.
  if (SaveReplays && GameState == gsBattleExit && s.LastRecording.Frames > 0) SaveBattleReplay(s.LastRecording);
}

void TForm1::SaveBattleReplay(const TReplay& r) {
  const std::string folder = ReplayFolder();
  if (folder.empty()) return;
  std::string e = MakeWriteFolder();
  // Where the options file cannot be (a made-up folder of a tool), no replay
  // is kept either; a player's folder that cannot be made is reported.
  if (e.empty() && !DirectoryExists(WriteFolder())) return;
  if (e.empty()) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string text = ReplayText(r);
    if (text.size() > kReplayMaxBytes) {
      e = WriteFailure(folder + kLastReplayName, ReasonTooLarge(kReplayMaxBytes));
    } else {
      e = WriteFileWhole(folder + kLastReplayName, text);
      // Automatic recording on is the left-hand choice, 0.
      if (e.empty() && AutoRec == 0) {
        // A name of its own, never another game's file of the same second.
        std::string taken;
        e = WriteNewFile([&](int n) { return folder + AutoReplayName(r.Date, n); }, kAutoReplayNames, text, taken);
        PruneAutoReplays(folder, kReplayAutoKeep);
      }
    }
  }
  // Reported once: a folder that cannot be written stays so.
  if (!e.empty() && !ReplayState.WriteFailReported) {
    ReplayState.WriteFailReported = true;
    Dev.System->Report(TrF("リプレイを保存できません: %s", e));
  }
}

// ---- playback ----

void TForm1::BeginPlayback() {
  TReplaySession& s = ReplayState;
  s.Pending = false;
  const TReplayStart& st = s.Data.Start;
  TReplaySession::TSaved& k = s.Saved;
  k.MissionNo = MissionNo;
  k.PlayerFig = PlayerFig;
  k.Side2Fig = Side2Fig;
  k.EasyMode = EasyMode;
  k.RevControl = RevControl;
  k.ABLEND = ABLEND;
  k.DemoVariant = DemoVariant;
  k.Autopilot = PlayerAutopilot;
  k.PlaneSel = PlaneSel;
  k.SelectedAppend = SelectedAppend;
  k.FileMission = MissionData[kAppendMission];

  MissionNo = st.MissionNo;
  PlaneSel = st.PlaneSel;
  PlayerFig = st.PlayerFig;
  Side2Fig = st.Side2Fig;
  DemoVariant = uint8_t(st.DemoVariant);
  EasyMode = st.EasyMode;
  RevControl = st.RevControl;
  ABLEND = st.ABLEND;
  PlayerAutopilot = st.Autopilot != 0;
  Button1Held = uint8_t(st.Button1Held);
  CamOffsetY = st.Camera[0];
  ViewOriginY = st.Camera[1];
  ViewDeltaY = st.Camera[2];
  GroundShift = st.Camera[3];
  for (int c = 1; c <= 2; ++c) {
    TCamp& k = Camp[size_t(c)];
    const int32_t* v = &st.Camps[size_t(4 * (c - 1))];
    k.FighterQuota = v[0];
    k.BomberQuota = v[1];
    k.FightersFree = v[2];
    k.BombersFree = v[3];
  }
  for (size_t i = 0; i < SpeedLines.size(); ++i) {
    SpeedLines[i].X = st.SpeedLines[i][0];
    SpeedLines[i].Y = st.SpeedLines[i][1];
    SpeedLines[i].Depth = st.SpeedLines[i][2];
    SpeedLines[i].ColorIndex = st.SpeedLines[i][3];
  }
  // A replay counts for no pilot.
  CampaignPlay = 0;
  if (s.Data.Mission == kAppendMission) SelectReplayMissionFile();
  RandSeed = st.Seed;  // last: nothing above may draw a number

  s.RealInput = Dev.Input;
  s.Input.Play(s.RealInput, &s.Data.Input);
  Dev.Input = &s.Input;
  s.Frame = 0;
  s.NextKey = s.NextCheck = 0;
  s.Checked = 0;
  s.FirstMismatch = -1;
  s.Cancelled = false;
  // What is held as the playback starts counts once it has been let go.
  s.PrevCancel = true;
  s.ConfirmReleased = false;
  s.Fast = false;
  s.LastPlayback = {};
  s.Mode = TReplaySession::TMode::Playing;
}

void TForm1::SelectReplayMissionFile() {
  TReplaySession& s = ReplayState;
  std::error_code ec;
  std::string t = (fs::temp_directory_path(ec) / "orvanta-replay-XXXXXX").string();
  if (ec || !mkdtemp(t.data())) return;
  // Noted as soon as the folder exists, so EndPlayback removes it even when a later step here
  // returns early.
  s.TempDir = t + "/";
  const std::string name = ApmFileName(s.Data.Start.ApmName);
  fs::create_directories(s.TempDir + "Append", ec);
  const std::string& bytes = s.Data.Start.Apm;
  if (!WriteFileBytes(s.TempDir + "Append/" + name, bytes.data(), bytes.size())) return;
  // The file is listed and selected as the menu would, from a folder of its own.
  // The player's own mission files stay out of that list.
  const auto list = AppendList;
  // Both folders point at the temporary one during the scan, so only the replay's file is found.
  // Nothing may return before they and the list are put back; only the selection is meant to
  // remain.
  const std::string dir = ProgramDir, writeDir = WriteDir;
  ProgramDir = WriteDir = s.TempDir;
  ScanAppendFolder();
  for (int row = 1; row <= kAppendMaxFiles; ++row)
    if (AppendList[size_t(row)].Exists && AppendList[size_t(row)].FileName == name) {
      SelectAppendFile(row);
      break;
    }
  ProgramDir = dir;
  WriteDir = writeDir;
  AppendList = list;
}

void TForm1::FinishPlayback() {
  TReplaySession& s = ReplayState;
  const std::vector<TReplayCheck>& checks = s.Data.Checks;
  // The closing checksum is compared only when playback stopped at the very frame where the
  // recording did.
  if (s.Frame == s.Data.Frames && !checks.empty() && checks.back().Frame == s.Frame) {
    ++s.Checked;
    if (checks.back().Hash != BattleChecksum(*this)) ReplayMismatch(s.Frame);
  } else if (!s.Cancelled && s.FirstMismatch < 0) {
    // Left before the recording was: the first check not reached is the first to differ.
    while (s.NextCheck < checks.size() && checks[s.NextCheck].Frame < s.Frame) ++s.NextCheck;
    // Stopped at frame 130 with checks at 120 and 180, this gives 180. With no check left, the
    // current frame is used.
    s.FirstMismatch = s.NextCheck < checks.size() ? checks[s.NextCheck].Frame : s.Frame;
  }
  s.LastPlayback.Done = true;
  s.LastPlayback.Frames = s.Frame;
  s.LastPlayback.Checks = int32_t(checks.size());
  s.LastPlayback.Checked = s.Checked;
  s.LastPlayback.FirstMismatch = s.FirstMismatch;
  s.LastPlayback.Cancelled = s.Cancelled;
  // Must be read before the state is forced to the exit below. A cancelled playback is already at
  // its exit and does not count as forced.
  s.LastPlayback.Forced = GameState != gsBattleExit;
  // The recording ends here; the battle is left as the recording left it.
  if (GameState != gsBattleExit) GameState = gsBattleExit;
  EndPlayback();
}

void TForm1::EndPlayback() {
  TReplaySession& s = ReplayState;
  const TReplaySession::TSaved& k = s.Saved;
  MissionNo = k.MissionNo;
  PlayerFig = k.PlayerFig;
  Side2Fig = k.Side2Fig;
  EasyMode = k.EasyMode;
  RevControl = k.RevControl;
  ABLEND = k.ABLEND;
  DemoVariant = k.DemoVariant;
  PlayerAutopilot = k.Autopilot;
  PlaneSel = k.PlaneSel;
  SelectedAppend = k.SelectedAppend;
  MissionData[kAppendMission] = k.FileMission;
  if (!s.TempDir.empty()) {
    std::error_code ec;
    fs::remove_all(s.TempDir, ec);
    s.TempDir.clear();
  }
  Dev.Input = s.RealInput;
  s.Mode = TReplaySession::TMode::Off;
  s.Fast = false;
}

// A dropped playback still reports how far it came and restores the player's settings through
// EndPlayback. A dropped recording is thrown away, and an earlier LastRecording stays available.
void TForm1::AbandonReplay() {
  TReplaySession& s = ReplayState;
  if (s.Mode == TReplaySession::TMode::Playing) {
    s.LastPlayback.Done = true;
    s.LastPlayback.Frames = s.Frame;
    s.LastPlayback.FirstMismatch = s.FirstMismatch;
    EndPlayback();
  } else if (s.Mode == TReplaySession::TMode::Recording) {
    Dev.Input = s.RealInput;
    s.Mode = TReplaySession::TMode::Off;
    s.Data = TReplay{};
  }
}

}  // namespace orv
