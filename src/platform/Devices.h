// The device services the game reaches: display, input, sound, music and system.
// Two implementations: platform/sdl (the real game) and platform/headless
// (deterministic, for tests and orvtool).
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/Language.h"
#include "platform/Surface.h"

namespace orv {

// The player's table of keys and pad inputs (platform/Controls.h).
struct TControlTable;
using TInputCode = uint16_t;
enum class TPadKind;

// Window key codes delivered to the game's key handler.
enum TKeyCode : int {
  VK_RETURN = 0x0D,
  VK_ESCAPE = 0x1B,
  VK_PAUSE = 0x13,
  VK_SPACE = 0x20,
  VK_P = 0x50,
  VK_F1 = 0x70,
  VK_F2 = 0x71,
  VK_F3 = 0x72,
  VK_F4 = 0x73,
  VK_F5 = 0x74,
  // Not a key of its own: Alt+Return, the desktop's usual full-screen toggle.
  kKeyToggleFullScreen = 0x1000,
};

// Receives window events while messages are processed.
class IEventSink {
 public:
  virtual ~IEventSink() = default;
  virtual void FormKeyDown(int key, bool ctrl) = 0;
  virtual void FormClose() = 0;  // the window was closed
  // The window became the one the keyboard goes to (true) or stopped being it.
  virtual void FormFocus(bool /*active*/) {}
};

// Display modes the game switches between.
enum class TScreenMode { Window, FullScreen, FullScreen60 };

// Where the game window sits and how it scales the 640 x 480 picture; kept
// between runs in a section of its own in the options file.
struct TWindowPlacement {
  bool Known = false;       // false: nothing stored yet, the display's defaults apply
  int X = 0, Y = 0;         // top-left corner of the window on the desktop
  int W = 640, H = 480;     // the window's client size
  bool Maximized = false;
  bool FullScreen = false;  // the window was last in full screen
  bool Smooth = false;      // smooth scaling to fill instead of whole multiples
};

class IDisplay {
 public:
  // The placement to use when the window is made (called before SetMode), and
  // the present one (for writing at exit). Displays without windows keep none.
  virtual void SetPlacement(const TWindowPlacement&) {}
  virtual TWindowPlacement Placement() { return {}; }
  virtual ~IDisplay() = default;
  // Shows a finished 640 x 480 back buffer.
  virtual void Present(const TDDDDSurface& back) = 0;
  // Returns "" or the display's own report of the failure.
  virtual std::string SetMode(TScreenMode mode) = 0;
  // Whether the display lists exactly w x h at bpp bits and refresh (in 1/100 Hz).
  virtual bool HasMode(int w, int h, int bpp, int refresh) = 0;
  virtual int DesktopBpp() = 0;
  // Runs pending window messages, delivering key and close events to sink.
  virtual void ProcessMessages(IEventSink& sink) = 0;
  virtual void SetCaption(const std::string& utf8) = 0;
};

struct TInputState {
  int X = 0, Y = 0;  // -1, 0, +1
  bool Buttons[5] = {false, false, false, false, false};
  bool Ctrl = false;  // the control key alone (no Shift or Alt with it)
};

// Presses latched between two polls, one bit each: buttons 0..4, then the
// four directions.
enum : uint32_t { kTapLeft = 1u << 5, kTapRight = 1u << 6, kTapUp = 1u << 7, kTapDown = 1u << 8 };

// Adds latched presses to a polled state: a latched button reads as down, a
// latched direction counts on an axis that is not held.
inline void MergeTaps(TInputState& s, uint32_t taps) {
  for (int b = 0; b < 5; ++b)
    if (taps & (1u << b)) s.Buttons[b] = true;
  if (s.X == 0) s.X = int((taps & kTapRight) != 0) - int((taps & kTapLeft) != 0);
  if (s.Y == 0) s.Y = int((taps & kTapDown) != 0) - int((taps & kTapUp) != 0);
}

class IInput {
 public:
  virtual ~IInput() = default;
  // Reads the joystick, then the keyboard, and merges them. A press that came
  // and went since the last poll reads as held once, so a tap shorter than a
  // frame is not lost.
  virtual void Poll() = 0;
  virtual const TInputState& State() const = 0;
  virtual void SetDeadZone(int percent) = 0;
  virtual int DeadZone() const = 0;
  // The keys and pad inputs that give the buttons and directions from the next poll on.
  virtual void SetControls(const TControlTable& /*table*/) {}
  // The assignment page's listening: while on, every key and pad input that
  // goes down is kept (turning it on forgets what was kept before), and
  // TakePresses hands them over in order.
  virtual void SetCapture(bool /*on*/) {}
  virtual std::vector<TInputCode> TakePresses() { return {}; }
  // Whether a key or pad input is held now.
  virtual bool InputHeld(TInputCode /*code*/) const { return false; }
  // The kind of pad read, if any: the page shows that pad's column.
  virtual TPadKind PadKind() const;
  // Typed text, read only while asked for (a pilot's name): TakeText returns
  // what was typed since the last call, UTF-8, with kTextErase for the key
  // that erases a character, kTextDone for Return and kTextCancel for Escape.
  // Without text entry nothing is kept.
  virtual void SetTextEntry(bool /*on*/) {}
  virtual std::string TakeText() { return {}; }
};

constexpr char kTextErase = '\b', kTextDone = '\r', kTextCancel = '\x1b';

class ISound {
 public:
  virtual ~ISound() = default;
  // Loads a wave file into a slot; returns "" or the sound component's report.
  virtual std::string LoadWave(int slot, const std::string& path) = 0;
  virtual bool HasWave(int slot) const = 0;
  virtual int ChannelCount() const = 0;
  virtual bool IsPlaying(int ch) = 0;
  virtual void AssignWave(int ch, int slot) = 0;
  virtual void SetPan(int ch, int pan) = 0;  // 1/100 dB, -10000..10000
  virtual int Pan(int ch) const = 0;
  virtual void SetVolume(int ch, int vol) = 0;  // 1/100 dB, 0 = full
  virtual int Volume(int ch) const = 0;
  virtual void Play(int ch) = 0;  // once, from the start
  virtual void Stop(int ch) = 0;
  // Holds every channel where it is (true) and lets them go on (false).
  virtual void PauseChannels(bool /*paused*/) {}
};

class IMusic {
 public:
  virtual ~IMusic() = default;
  // Names the pieces "name.mid" in dir (the names ignore letter case). Each
  // is read when it is first played; returns the reports of this step.
  virtual std::vector<std::string> LoadPieces(const std::string& dir, const std::vector<std::string>& names) = 0;
  // Whether the piece has been read and taken.
  virtual bool HasPiece(const std::string& name) const = 0;
  // Plays a piece looping, without fade-in; during a fade-out it starts when
  // the fade has ended. A piece that cannot be played is reported.
  virtual void Play(const std::string& name) = 0;
  virtual void Stop(bool fade) = 0;
  // Holds the piece playing where it is, and lets it go on from there.
  virtual void Pause() {}
  virtual void Resume() {}
};

class ISystem {
 public:
  virtual ~ISystem() = default;
  virtual int64_t Counter() = 0;
  virtual int64_t Frequency() = 0;
  struct TTimeOfDay {
    int Hour, Minute, Second, Milli;
  };
  virtual TTimeOfDay TimeOfDayUtc() = 0;
  virtual void Sleep(int ms) = 0;
  virtual void Beep() = 0;
  // Raises or lowers the pointer display count; returns the new count.
  virtual int ShowCursor(bool show) = 0;
  virtual void MessageBox(const std::string& text, const std::string& caption) = 0;
  // Platform components' own failure reports (missing picture, wave, ...):
  // each is printed as it comes and kept for the next FlushReports.
  virtual void Report(const std::string& text) = 0;
  // Shows the reports since the last flush in one box, each text once in a
  // run (see TReportBook); nothing when there are none.
  virtual void FlushReports() = 0;
  virtual std::string ProgramDir() = 0;  // with a trailing separator
  // A variable of the player's environment, "" when unset (the language is
  // taken from it). The headless system has an environment of its own, empty
  // unless a test fills it, so that tools do not follow the shell's language.
  virtual std::string Environment(const std::string& name) {
    (void)name;
    return {};
  }
};

// The reports of one loading step gathered for one box: a text already
// reported in this run is not shown again, and past a screenful of lines the
// rest is only counted.
class TReportBook {
 public:
  static constexpr size_t kLines = 20;
  void Add(const std::string& text) {
    if (Seen_.insert(text).second) Pending_.push_back(text);
  }
  bool HasPending() const { return !Pending_.empty(); }
  // The box's text for the reports since the last Take ("" when there are none).
  std::string Take() {
    std::string box;
    const size_t shown = Pending_.size() <= kLines ? Pending_.size() : kLines - 1;
    for (size_t i = 0; i < shown; ++i) box += (i > 0 ? "\n" : "") + Pending_[i];
    if (shown < Pending_.size()) {
      box += '\n';
      box += TrF("ほか %s 件", Pending_.size() - shown);
    }
    Pending_.clear();
    return box;
  }

 private:
  std::set<std::string> Seen_;
  std::vector<std::string> Pending_;
};

// The screen-mode dialog as the backend runs it: the game draws it and
// answers clicks; the backend shows it modally.
class IModalForm {
 public:
  virtual ~IModalForm() = default;
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
  virtual std::string Caption() const = 0;
  virtual void Activate(int desktopBpp) = 0;
  virtual void Paint(TDDDDSurface& surface) = 0;
  // Returns a modal result (non-zero closes the dialog).
  virtual int MouseDown(int x, int y) = 0;
  virtual int KeyDown(int key) = 0;
};

class IDialogs {
 public:
  virtual ~IDialogs() = default;
  // Runs form modally; returns its modal result, or 2 when it was closed otherwise.
  virtual int ShowModal(IModalForm& form) = 0;
};

// The set of services a game is given.
struct TDevices {
  IDisplay* Display = nullptr;
  IInput* Input = nullptr;
  ISound* Sound = nullptr;
  IMusic* Music = nullptr;
  ISystem* System = nullptr;
  IDialogs* Dialogs = nullptr;
};

}  // namespace orv
