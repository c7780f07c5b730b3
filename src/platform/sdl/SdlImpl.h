// The window backend's state, shared by its files: SdlBackend.cpp (window,
// display, system, dialog), SdlInput.cpp (keyboard and pad) and SdlAudio.cpp
// (effects and music).
#pragma once
#include <cstdlib>
#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/Controls.h"
#include "platform/DeviceReports.h"
#include "platform/OutputLimiter.h"
#include "platform/PadChoice.h"
#include "platform/PieceShelf.h"
#include "platform/WindowPlace.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/synth/MusicSynth.h"

namespace orv {

constexpr int kSdlChannels = 8;
// The mixer's channels: the game's eight, and spares on which a sound whose
// channel was given to another fades out.
constexpr int kMixerChannels = 24;

// A mixer channel's sound fading out: frames left of the fade, touched only
// under the audio lock.
struct TMixerFade {
  int Left = 0, Total = 1;
};

struct TSdlBackend::Impl : IDisplay, IInput, ISound, IMusic, ISystem, IDialogs {
  bool VideoOk = false, AudioOk = false, PadsOk = false;
  SDL_Window* Win = nullptr;
  SDL_Renderer* Ren = nullptr;
  SDL_Texture* Tex = nullptr;
  bool WinShown = false;
  SDL_Joystick* Joy = nullptr;
  SDL_GameController* Pad = nullptr;  // set instead of Joy when SDL knows the device's layout
  SDL_JoystickID PadId = -1;
  TPadChoice Pads;
  // The window's normal (not full-screen, not maximized) place and size, whether
  // it is maximized, and the scaling; PosKnown: X and Y are to be used.
  TWindowPlacement Place;
  bool PosKnown = false, EverShown = false;
  struct TSdlWindowCalls : IWindowCalls {
    SDL_Window* Win = nullptr;
    void ClientPosition(int& x, int& y) override;
    TFrameSize Frame() override;
    void MoveClient(int x, int y) override;
  } Calls;
  TWindowPlacer Placer{Calls};
  int SettlePasses = 0;  // passes of the event loop left for Placer.Settle
  int ForcedSmooth = -1;  // the command line's choice, over the options file's
  bool Quit = false;
  // The window was closed while a box was up; the next ProcessMessages ends the game.
  bool CloseSeen = false;
  std::string Title;
  TReportBook Book;

  TInputState State_;
  int DeadZone_ = 5;
  // Presses seen since the last poll and when each came (SDL ticks). Filled by
  // an event watch, so a press is seen whoever takes its event from the queue.
  std::mutex LatchLock;
  uint32_t Latched = 0;
  std::array<Uint32, 9> LatchedAt{};
  // The clock a latched press is aged by at the poll: SDL's ticks, the clock
  // of the events' stamps (a test gives its own, to age them as it likes).
  Uint32 (*Ticks)() = SDL_GetTicks;
  Uint32 MainWinId = 0;
  // The player's table, read by Poll; its lookup, read by the event watch
  // under LatchLock.
  TControlTable Controls = DefaultControls();
  TControlLookup Lookup = MakeControlLookup(DefaultControls());
  // The assignment page's listening (under LatchLock): the inputs gone down
  // while it is on, and where each axis stood, so that only a push out past
  // half way counts.
  bool Capturing = false;
  std::vector<TInputCode> Captured;
  std::array<int, SDL_CONTROLLER_AXIS_MAX> PadAxisAt{};
  std::array<int, 16> JoyAxisAt{};
  static int SDLCALL WatchEvent(void* self, SDL_Event* e);
  void Latch(uint32_t bits, Uint32 when);
  // A key or pad input went down: latched by the table, kept while listening.
  void Pressed(TInputCode code, Uint32 when);
  void AxisMoved(TInputCode negative, int& at, int value);
  uint32_t TakeLatched();
  int InputLevel(TInputCode c) const;
  TPadKind PadInUse() const {
    return Pad != nullptr ? TPadKind::Pad : Joy != nullptr ? TPadKind::Joystick : TPadKind::None;
  }

  // A game channel plays on one mixer channel at a time; when it is given a
  // new sound, the old one fades out where it was and the new one starts on a
  // free mixer channel.
  struct Channel {
    int Slot = -1;
    int Pan = 0;
    int Volume = 0;
    int Mixer = -1;          // the mixer channel of its sound, -1 none
    uint64_t StartedAt = 0;  // performance counter at Play
    bool Twin = false;       // playing along with another channel's same sound
  };
  std::array<Channel, kSdlChannels> Channels{};
  std::array<TMixerFade, kMixerChannels> Fades{};
  std::map<int, Mix_Chunk*> Waves;  // a loaded slot; nullptr when there is no audio device
  TPieceShelf Shelf;
  std::unique_ptr<TMusicSynth> Synth;
  std::unique_ptr<TOutputLimiter> Limiter;
  std::vector<float> MusicL, MusicR;
  int MixRate = 44100;

  void OpenMixer();
  void CloseMixer();
  int FreeMixerChannel() const;
  void FadeOut(int mixer);
  void ApplyChannel(int ch);
  static void SDLCALL MixMusic(void* self, Uint8* stream, int len);
  static void SDLCALL MixOutput(void* self, Uint8* stream, int len);

  int Cursor = 0;
  std::string BaseDir;

  ~Impl() override { Close(); }

  std::string Open(const std::string& title);
  void Close();
  void RefreshPads();
  bool OpenPad(SDL_JoystickID id);
  void CloseController();
  bool DeviceEvent(const SDL_Event& e);
  void ShowMainWindow();
  void ApplyNormalPlacement();
  void NoteWindowChange();
  void ApplyScaleMode();
  void SetSmooth(bool smooth);

  // IDisplay
  void SetPlacement(const TWindowPlacement& p) override;
  TWindowPlacement Placement() override;
  void Present(const TDDDDSurface& back) override;
  std::string SetMode(TScreenMode mode) override;
  bool HasMode(int w, int h, int bpp, int refresh) override;
  int DesktopBpp() override;
  void ProcessMessages(IEventSink& sink) override;
  void SetCaption(const std::string& utf8) override {
    Title = utf8;
    if (Win != nullptr) SDL_SetWindowTitle(Win, utf8.c_str());
  }
  // IInput
  void Poll() override;
  const TInputState& State() const override { return State_; }
  void SetDeadZone(int percent) override { DeadZone_ = percent; }
  int DeadZone() const override { return DeadZone_; }
  void SetControls(const TControlTable& table) override;
  void SetCapture(bool on) override;
  std::vector<TInputCode> TakePresses() override;
  bool InputHeld(TInputCode code) const override;
  TPadKind PadKind() const override { return PadInUse(); }
  void SetTextEntry(bool on) override;
  std::string TakeText() override { return std::exchange(Typed, {}); }
  bool TextOn = false;
  std::string Typed;
  // A key while text entry is on: its character of TakeText, or 0.
  static char TextKey(const SDL_KeyboardEvent& k);
  // ISound
  std::string LoadWave(int slot, const std::string& path) override;
  bool HasWave(int slot) const override { return Waves.count(slot) != 0; }
  int ChannelCount() const override { return kSdlChannels; }
  bool IsPlaying(int ch) override;
  void AssignWave(int ch, int slot) override;
  void SetPan(int ch, int pan) override;
  int Pan(int ch) const override { return ch >= 0 && ch < kSdlChannels ? Channels[ch].Pan : 0; }
  void SetVolume(int ch, int vol) override;
  int Volume(int ch) const override { return ch >= 0 && ch < kSdlChannels ? Channels[ch].Volume : 0; }
  void Play(int ch) override;
  void Stop(int ch) override;
  void PauseChannels(bool paused) override {
    if (!AudioOk) return;
    if (paused)
      Mix_Pause(-1);
    else
      Mix_Resume(-1);
  }
  // IMusic
  std::vector<std::string> LoadPieces(const std::string& dir, const std::vector<std::string>& names) override;
  bool HasPiece(const std::string& name) const override { return Shelf.Loaded(name); }
  void Play(const std::string& name) override;
  void Stop(bool fade) override;
  void Pause() override;
  void Resume() override;
  // ISystem
  int64_t Counter() override { return int64_t(SDL_GetPerformanceCounter()); }
  int64_t Frequency() override { return int64_t(SDL_GetPerformanceFrequency()); }
  TTimeOfDay TimeOfDayUtc() override;
  void Sleep(int ms) override {
    if (ms > 0) SDL_Delay(Uint32(ms));
  }
  // The system beep has no portable counterpart; it stays silent.
  void Beep() override {}
  int ShowCursor(bool show) override;
  void MessageBox(const std::string& text, const std::string& caption) override;
  void Report(const std::string& text) override;
  void FlushReports() override;
  void ShowBox(const std::string& caption, const std::string& text, Uint32 flags);
  std::string ProgramDir() override;
  std::string Environment(const std::string& name) override {
    const char* v = std::getenv(name.c_str());
    return v ? v : "";
  }
  // IDialogs
  int ShowModal(IModalForm& form) override;
};

}  // namespace orv
