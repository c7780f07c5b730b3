// The deterministic backend: a virtual clock, scripted input, recorded output.
#pragma once
#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/Controls.h"
#include "platform/Devices.h"
#include "platform/PieceShelf.h"

namespace orv {

// What the game asked of the devices during one frame (or since the last Take).
struct TSoundCall {
  int Slot, Pan, Volume, Channel;
};
struct TMusicCall {
  std::string Op;
  std::string Name;
};  // "play" | "stop"

class THeadless : public IDisplay, public IInput, public ISound, public IMusic, public ISystem, public IDialogs {
 public:
  explicit THeadless(std::string programDir);
  TDevices Devices();

  // --- script ---
  // Held inputs for the coming frames are set by the driver before each frame.
  void SetHeld(const TInputState& s) { Held_ = s; }
  // A press and release between two polls: the next Poll reports the button
  // (0..4) or the direction down once, though it is not held.
  void Tap(int button) {
    if (button >= 0 && button < 5) Taps_ |= 1u << button;
  }
  void TapDirection(int x, int y) {
    if (x < 0) Taps_ |= kTapLeft;
    if (x > 0) Taps_ |= kTapRight;
    if (y < 0) Taps_ |= kTapUp;
    if (y > 0) Taps_ |= kTapDown;
  }
  // Key presses delivered at the next ProcessMessages.
  void QueueKey(int key, bool ctrl = false) { Keys_.push_back({key, ctrl}); }
  // Keys and pad inputs held from now on, as the player's table names them:
  // polls read them through the table (beside SetHeld's buttons), and each
  // one newly held is a press for the assignment page. The first pad or
  // joystick input held plugs in a pad of that kind.
  void SetHeldInputs(const std::vector<TInputCode>& codes);
  // The window loses (false) or gets back (true) the keyboard at the next ProcessMessages.
  void QueueFocus(bool active) { Focus_.push_back(active); }
  // Text typed on the keyboard (with kTextErase, kTextDone, kTextCancel for
  // those keys): kept for TakeText while text entry is on, lost otherwise.
  void QueueText(const std::string& utf8) {
    if (TextOn_) Typed_ += utf8;
  }
  bool TextEntryOn() const { return TextOn_; }
  // Answer of the screen-mode dialog: 6 full screen, 7 window, 2 closed; and
  // whether to click its check box first.
  void SetDialogAnswer(int result, bool clickCheckBox = false) {
    DialogResult_ = result;
    DialogClick_ = clickCheckBox;
  }
  // Virtual time added by every counter read (ticks at 1 MHz).
  void SetCounterStep(int64_t ticks) { CounterStep_ = ticks; }
  void AdvanceClock(int64_t ticks) { Clock_ += ticks; }
  void SetTimeOfDay(TTimeOfDay t) { Tod_ = t; }
  void SetDesktopBpp(int bpp) { DesktopBpp_ = bpp; }
  void SetWaveLengthMs(int slot, int ms) { WaveMs_[slot] = ms; }
  // Whether the display lists 640 x 480 x 16 at 60 Hz (the third F4 mode).
  void SetListsMode60(bool listed) { ListsMode60_ = listed; }
  // The window is closed at the next ProcessMessages (the sink's FormClose).
  void QueueClose() { CloseQueued_ = true; }

  // --- records ---
  int Presents() const { return Presents_; }
  const TDDDDSurface& LastFrame() const { return Last_; }
  std::vector<TSoundCall> TakeSounds() { return std::exchange(Sounds_, {}); }
  std::vector<TMusicCall> TakeMusic() { return std::exchange(MusicCalls_, {}); }
  std::vector<std::string> TakeReports() { return std::exchange(Reports_, {}); }
  // The sleeps asked for since the last Take, with the virtual time each one ended at.
  struct TSleep {
    int Ms;
    int64_t WokeAt;
  };
  std::vector<TSleep> TakeSleeps() { return std::exchange(Sleeps_, {}); }
  const std::vector<std::string>& AllReports() const { return AllReports_; }
  struct TBox {
    std::string Text, Caption;
  };
  const std::vector<TBox>& MessageBoxes() const { return Boxes_; }
  // The boxes of collected reports shown so far, one text per FlushReports that had any.
  const std::vector<std::string>& ReportBoxes() const { return ReportBoxes_; }
  TScreenMode Mode() const { return Mode_; }
  int CursorCount() const { return Cursor_; }
  int Beeps() const { return Beeps_; }
  std::string Caption() const { return Caption_; }
  bool Quit() const { return Quit_; }
  const std::string& PlayingMusic() const { return Playing_; }
  bool MusicPaused() const { return MusicPaused_; }
  bool ChannelsPaused() const { return ChannelsPaused_; }
  const TControlTable& Controls() const { return Controls_; }
  // The music pieces read from their files so far, lower case, in order.
  const std::vector<std::string>& PiecesRead() const { return Shelf_.LoadOrder(); }
  int DialogsShown() const { return DialogsShown_; }
  // The screen-mode dialog as it was last painted.
  const TDDDDSurface& DialogFrame() const { return DialogFrame_; }

  // IDisplay
  void Present(const TDDDDSurface& back) override;
  std::string SetMode(TScreenMode mode) override;
  bool HasMode(int w, int h, int bpp, int refresh) override;
  int DesktopBpp() override { return DesktopBpp_; }
  void ProcessMessages(IEventSink& sink) override;
  void SetCaption(const std::string& utf8) override { Caption_ = utf8; }
  // IInput
  void Poll() override;
  const TInputState& State() const override { return State_; }
  void SetDeadZone(int percent) override { DeadZone_ = percent; }
  int DeadZone() const override { return DeadZone_; }
  void SetControls(const TControlTable& table) override { Controls_ = table; }
  void SetCapture(bool on) override {
    Capturing_ = on;
    Presses_.clear();
  }
  std::vector<TInputCode> TakePresses() override { return std::exchange(Presses_, {}); }
  bool InputHeld(TInputCode code) const override;
  TPadKind PadKind() const override { return PadKind_; }
  void SetTextEntry(bool on) override {
    TextOn_ = on;
    if (!on) Typed_.clear();
  }
  std::string TakeText() override { return std::exchange(Typed_, {}); }
  // ISound
  std::string LoadWave(int slot, const std::string& path) override;
  bool HasWave(int slot) const override;
  int ChannelCount() const override { return 8; }
  bool IsPlaying(int ch) override;
  void AssignWave(int ch, int slot) override;
  void SetPan(int ch, int pan) override;
  int Pan(int ch) const override;
  void SetVolume(int ch, int vol) override;
  int Volume(int ch) const override;
  void Play(int ch) override;
  void Stop(int ch) override;
  void PauseChannels(bool paused) override;
  // IMusic
  std::vector<std::string> LoadPieces(const std::string& dir, const std::vector<std::string>& names) override;
  bool HasPiece(const std::string& name) const override;
  void Play(const std::string& name) override;
  void Stop(bool fade) override;
  void Pause() override;
  void Resume() override;
  // ISystem
  int64_t Counter() override;
  int64_t Frequency() override { return 1000000; }
  TTimeOfDay TimeOfDayUtc() override { return Tod_; }
  void Sleep(int ms) override;
  void Beep() override { ++Beeps_; }
  int ShowCursor(bool show) override { return Cursor_ += show ? 1 : -1; }
  void MessageBox(const std::string& text, const std::string& caption) override;
  void Report(const std::string& text) override;
  void FlushReports() override {
    if (Book_.HasPending()) ReportBoxes_.push_back(Book_.Take());
  }
  std::string ProgramDir() override { return Dir_; }
  std::map<std::string, std::string> Env;  // the environment the game sees
  std::string Environment(const std::string& name) override {
    auto it = Env.find(name);
    return it == Env.end() ? std::string() : it->second;
  }
  // IDialogs
  int ShowModal(IModalForm& form) override;

 private:
  struct Channel {
    int Slot = -1;
    int Pan = 0;
    int Volume = 0;
    int64_t EndsAt = 0;
  };
  std::string Dir_;
  int64_t Clock_ = 0, CounterStep_ = 250;
  TTimeOfDay Tod_{12, 0, 0, 0};
  TInputState Held_, State_;
  uint32_t Taps_ = 0;
  bool TextOn_ = false;
  std::string Typed_;
  struct Key {
    int Code;
    bool Ctrl;
  };
  std::vector<Key> Keys_;
  std::vector<bool> Focus_;
  TControlTable Controls_ = DefaultControls();
  std::vector<TInputCode> HeldInputs_, Presses_;
  bool Capturing_ = false;
  TPadKind PadKind_ = TPadKind::None;
  bool MusicPaused_ = false, ChannelsPaused_ = false;
  int64_t PausedAt_ = 0;
  int DeadZone_ = 5;
  int DialogResult_ = 7;
  bool DialogClick_ = false;
  int DialogsShown_ = 0;
  int DesktopBpp_ = 32;
  TScreenMode Mode_ = TScreenMode::Window;
  int Presents_ = 0;
  TDDDDSurface Last_;
  std::array<Channel, 8> Channels_;
  std::map<int, int> WaveMs_;        // loaded waves and their lengths
  TPieceShelf Shelf_;
  std::string Playing_;
  std::vector<TSoundCall> Sounds_;
  std::vector<TMusicCall> MusicCalls_;
  std::vector<TSleep> Sleeps_;
  std::vector<std::string> Reports_, AllReports_;
  std::vector<TBox> Boxes_;
  TReportBook Book_;
  std::vector<std::string> ReportBoxes_;
  std::string Caption_;
  int Cursor_ = 0;
  int Beeps_ = 0;
  bool Quit_ = false;
  bool CloseQueued_ = false;
  bool ListsMode60_ = true;
  TDDDDSurface DialogFrame_;
};

}  // namespace orv
