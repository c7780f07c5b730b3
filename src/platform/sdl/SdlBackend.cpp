// The real backend: one SDL2 window with an aspect-kept 640 x 480 picture,
// keyboard and the first joystick merged, SDL2_mixer for the eight effect
// channels and the MIDI music, and the screen-mode dialog in a window of its own.
#include "platform/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>

#include "platform/DeviceReports.h"
#include "platform/MidiCheck.h"
#include "platform/sdl/ReportBox.h"

namespace orv {

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr int kChannels = 8;
constexpr int kFadeMs = 300;  // the short fade-out of the music

// Window key codes for the keys a form can receive; 0 for the others.
int VirtualKey(SDL_Keycode k) {
  switch (k) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_F1: return VK_F1;
    case SDLK_F2: return VK_F2;
    case SDLK_F3: return VK_F3;
    case SDLK_F4: return VK_F4;
    case SDLK_F5: return VK_F5;
    case SDLK_TAB: return 0x09;
    case SDLK_LEFT: return 0x25;
    case SDLK_UP: return 0x26;
    case SDLK_RIGHT: return 0x27;
    case SDLK_DOWN: return 0x28;
    default: break;
  }
  if (k >= SDLK_a && k <= SDLK_z) return 'A' + int(k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return '0' + int(k - SDLK_0);
  return 0;
}

// The keys the game window handles; everything else never reaches the game.
bool IsGameWindowKey(int vk) {
  return vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_SPACE || (vk >= VK_F1 && vk <= VK_F5);
}

// The latch bits of a key that maps to a button or a direction; the keys of Poll.
uint32_t KeyTapBits(SDL_Scancode k) {
  switch (k) {
    case SDL_SCANCODE_Z:
    case SDL_SCANCODE_SPACE: return 1u << 0;
    case SDL_SCANCODE_X:
    case SDL_SCANCODE_ESCAPE: return 1u << 1;
    case SDL_SCANCODE_C: return 1u << 2;
    case SDL_SCANCODE_A: return 1u << 3;
    case SDL_SCANCODE_S: return 1u << 4;
    case SDL_SCANCODE_UP:
    case SDL_SCANCODE_KP_8: return kTapUp;
    case SDL_SCANCODE_DOWN:
    case SDL_SCANCODE_KP_2: return kTapDown;
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_KP_4: return kTapLeft;
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_KP_6: return kTapRight;
    case SDL_SCANCODE_KP_7: return kTapUp | kTapLeft;
    case SDL_SCANCODE_KP_9: return kTapUp | kTapRight;
    case SDL_SCANCODE_KP_1: return kTapDown | kTapLeft;
    case SDL_SCANCODE_KP_3: return kTapDown | kTapRight;
    default: return 0;
  }
}

uint32_t PadTapBits(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return 1u << 0;
    case SDL_CONTROLLER_BUTTON_B: return 1u << 1;
    case SDL_CONTROLLER_BUTTON_X: return 1u << 2;
    case SDL_CONTROLLER_BUTTON_Y: return 1u << 3;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return 1u << 4;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return kTapUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return kTapDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return kTapLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return kTapRight;
    default: return 0;
  }
}

uint32_t HatTapBits(Uint8 hat) {
  return ((hat & SDL_HAT_UP) ? kTapUp : 0u) | ((hat & SDL_HAT_DOWN) ? kTapDown : 0u) |
         ((hat & SDL_HAT_LEFT) ? kTapLeft : 0u) | ((hat & SDL_HAT_RIGHT) ? kTapRight : 0u);
}

// A latched press older than this when the game next polls is dropped: the
// game was not reading its input then (the menu's pause after a redraw, its
// launch countdown, a screen wipe), and a press from then must not act later.
constexpr Uint32 kLatchMs = 100;

// Colour depth as Windows counts it: 32 for the 24-bit formats padded to four bytes.
int FormatBpp(Uint32 format) { return SDL_BYTESPERPIXEL(format) * 8; }

int AxisDirection(int value, int deadZonePercent) {
  int limit = std::clamp(deadZonePercent, 0, 100) * 32767 / 100;
  if (value > limit) return 1;
  if (value < -limit) return -1;
  return 0;
}

// Whether the renderer draws through an OpenGL that rasterises on the processor
// (llvmpipe and its kind, on machines without a graphics driver).
bool OnSoftwareGl(SDL_Renderer* r) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using TGetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<TGetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString != nullptr ? getString(0x1F01) : nullptr;  // GL_RENDERER
  if (name == nullptr) return false;
  std::string s = LowerAscii(reinterpret_cast<const char*>(name));
  for (const char* soft : {"llvmpipe", "softpipe", "software", "swrast"})
    if (s.find(soft) != std::string::npos) return true;
  return false;
}

// A renderer with vsync, falling back to SDL's software renderer. A software
// OpenGL is passed over: it spends a dozen threads and a good part of the
// game's own on every present, where the software renderer writes the
// picture to a shared-memory window in a fraction of that time.
SDL_Renderer* MakeRenderer(SDL_Window* w) {
  SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (r != nullptr && OnSoftwareGl(r)) {
    SDL_DestroyRenderer(r);
    r = nullptr;
  }
  if (r == nullptr) {
    // Without this the window's framebuffer would go through OpenGL again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
  }
  return r;
}

void ShowSurface(SDL_Renderer* ren, SDL_Texture* tex, const TDDDDSurface& s, int texW, int texH) {
  if (ren == nullptr || tex == nullptr) return;
  if (!s.Empty()) {
    SDL_Rect area{0, 0, std::min(s.Width(), texW), std::min(s.Height(), texH)};
    SDL_UpdateTexture(tex, &area, s.Pixels(), s.Width() * 4);
  }
  SDL_SetRenderDrawColor(ren, 0, 0, 0, 255);
  SDL_RenderClear(ren);
  SDL_RenderCopy(ren, tex, nullptr, nullptr);
  SDL_RenderPresent(ren);
}

}  // namespace

struct TSdlBackend::Impl : IDisplay, IInput, ISound, IMusic, ISystem, IDialogs {
  bool VideoOk = false, AudioOk = false, PadsOk = false;
  SDL_Window* Win = nullptr;
  SDL_Renderer* Ren = nullptr;
  SDL_Texture* Tex = nullptr;
  bool WinShown = false;
  SDL_Joystick* Joy = nullptr;
  SDL_GameController* Pad = nullptr;  // set instead of Joy when SDL knows the device's layout
  SDL_JoystickID PadId = -1;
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
  Uint32 MainWinId = 0;
  static int SDLCALL WatchEvent(void* self, SDL_Event* e);
  void Latch(uint32_t bits, Uint32 when);
  uint32_t TakeLatched();

  struct Channel {
    int Slot = -1;
    int Pan = 0;
    int Volume = 0;
  };
  std::array<Channel, kChannels> Channels{};
  std::map<int, Mix_Chunk*> Waves;  // a loaded slot; nullptr when there is no audio device
  // A loaded piece and the bytes the mixer reads it from.
  struct Piece {
    Mix_Music* Music = nullptr;
    std::vector<uint8_t> Bytes;
  };
  std::map<std::string, Piece> Pieces;  // by lower-case name
  std::vector<std::string> Refused;     // damaged pieces, lower case: reported once, never played
  Mix_Music* Pending = nullptr;         // asked for during a fade-out

  int Cursor = 0;
  std::string BaseDir;

  ~Impl() override { Close(); }

  std::string Open(const std::string& title);
  void Close();
  void OpenFirstController();
  void CloseController();
  void ShowMainWindow();
  void StartPendingMusic();

  // IDisplay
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
  // ISound
  std::string LoadWave(int slot, const std::string& path) override;
  bool HasWave(int slot) const override { return Waves.count(slot) != 0; }
  int ChannelCount() const override { return kChannels; }
  bool IsPlaying(int ch) override { return AudioOk && ch >= 0 && ch < kChannels && Mix_Playing(ch) != 0; }
  void AssignWave(int ch, int slot) override;
  void SetPan(int ch, int pan) override;
  int Pan(int ch) const override { return ch >= 0 && ch < kChannels ? Channels[ch].Pan : 0; }
  void SetVolume(int ch, int vol) override;
  int Volume(int ch) const override { return ch >= 0 && ch < kChannels ? Channels[ch].Volume : 0; }
  void Play(int ch) override;
  void Stop(int ch) override {
    if (AudioOk && ch >= 0 && ch < kChannels) Mix_HaltChannel(ch);
  }
  // IMusic
  std::vector<std::string> LoadPieces(const std::string& dir, const std::vector<std::string>& names) override;
  bool HasPiece(const std::string& name) const override { return Pieces.count(LowerAscii(name)) != 0; }
  void Play(const std::string& name) override;
  void Stop(bool fade) override;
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
  // IDialogs
  int ShowModal(IModalForm& form) override;
};

// ---- opening and closing ----

std::string TSdlBackend::Impl::Open(const std::string& title) {
  if (Tex != nullptr) return "";
  Close();  // whatever a failed attempt left behind
  Title = title;
  auto fail = [this](const char* what) {
    std::string message = std::string(what) + ": " + SDL_GetError();
    Close();
    return message;
  };
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) return fail("SDL_Init");
  VideoOk = true;
  PadsOk = SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) == 0;

  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // Hidden until the first frame, so the screen-mode dialog comes up alone.
  Win = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (Win == nullptr) return fail("SDL_CreateWindow");
  MainWinId = SDL_GetWindowID(Win);
  SDL_AddEventWatch(WatchEvent, this);
  Ren = MakeRenderer(Win);
  if (Ren == nullptr) return fail("SDL_CreateRenderer");
  SDL_RenderSetLogicalSize(Ren, kWidth, kHeight);
  Tex = SDL_CreateTexture(Ren, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
  if (Tex == nullptr) return fail("SDL_CreateTexture");
  if (PadsOk) OpenFirstController();

  // Without sound the game still runs; the effect and music calls then do nothing.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "orvanta: no audio device (%s); playing without sound\n", SDL_GetError());
  } else if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    std::fprintf(stderr, "orvanta: cannot open the audio device (%s); playing without sound\n", Mix_GetError());
  } else {
    AudioOk = true;
    Mix_AllocateChannels(kChannels);
    Mix_Init(MIX_INIT_MID);
    std::string fonts;
    for (const char* f : {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2"}) {
      if (!FileExists(f)) continue;
      if (!fonts.empty()) fonts += ';';
      fonts += f;
    }
    if (!fonts.empty()) Mix_SetSoundFonts(fonts.c_str());
  }
  return "";
}

void TSdlBackend::Impl::Close() {
  if (AudioOk) {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [slot, chunk] : Waves)
      if (chunk != nullptr) Mix_FreeChunk(chunk);
    for (auto& [name, piece] : Pieces) Mix_FreeMusic(piece.Music);
    Mix_CloseAudio();
    Mix_Quit();
    AudioOk = false;
  }
  Waves.clear();
  Pieces.clear();
  Refused.clear();
  Pending = nullptr;
  CloseController();
  if (Tex != nullptr) SDL_DestroyTexture(Tex);
  if (Ren != nullptr) SDL_DestroyRenderer(Ren);
  if (Win != nullptr) SDL_DestroyWindow(Win);
  Tex = nullptr;
  Ren = nullptr;
  Win = nullptr;
  WinShown = false;
  if (VideoOk) {
    SDL_DelEventWatch(WatchEvent, this);
    SDL_Quit();
  }
  Latched = 0;
  MainWinId = 0;
  VideoOk = PadsOk = false;
}

void TSdlBackend::Impl::OpenFirstController() {
  if (SDL_NumJoysticks() < 1) return;
  if (SDL_IsGameController(0)) {
    Pad = SDL_GameControllerOpen(0);
    if (Pad != nullptr) PadId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(Pad));
  }
  if (Pad == nullptr) {
    Joy = SDL_JoystickOpen(0);
    if (Joy != nullptr) PadId = SDL_JoystickInstanceID(Joy);
  }
}

void TSdlBackend::Impl::CloseController() {
  if (Pad != nullptr) SDL_GameControllerClose(Pad);
  if (Joy != nullptr) SDL_JoystickClose(Joy);
  Pad = nullptr;
  Joy = nullptr;
  PadId = -1;
}

void TSdlBackend::Impl::ShowMainWindow() {
  if (Win == nullptr || WinShown) return;
  SDL_ShowWindow(Win);
  SDL_RaiseWindow(Win);
  WinShown = true;
}

// ---- display ----

void TSdlBackend::Impl::Present(const TDDDDSurface& back) {
  StartPendingMusic();
  if (Win == nullptr) return;
  ShowMainWindow();
  ShowSurface(Ren, Tex, back, kWidth, kHeight);
}

std::string TSdlBackend::Impl::SetMode(TScreenMode mode) {
  if (Win == nullptr) return "SDL: no window";
  ShowMainWindow();
  switch (mode) {
    case TScreenMode::Window:
      if (SDL_SetWindowFullscreen(Win, 0) != 0) return SDL_GetError();
      SDL_SetWindowSize(Win, kWidth, kHeight);
      SDL_SetWindowPosition(Win, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
      return "";
    case TScreenMode::FullScreen:
      if (SDL_SetWindowFullscreen(Win, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return SDL_GetError();
      return "";
    case TScreenMode::FullScreen60: {
      int display = std::max(SDL_GetWindowDisplayIndex(Win), 0);
      for (int i = 0, n = SDL_GetNumDisplayModes(display); i < n; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(display, i, &m) != 0) continue;
        if (m.w != kWidth || m.h != kHeight || m.refresh_rate != 60) continue;
        // Leave desktop full screen first: the new mode applies on entering exclusive full screen.
        SDL_SetWindowFullscreen(Win, 0);
        if (SDL_SetWindowDisplayMode(Win, &m) != 0) return SDL_GetError();
        if (SDL_SetWindowFullscreen(Win, SDL_WINDOW_FULLSCREEN) != 0) return SDL_GetError();
        return "";
      }
      return "640 x 480 60Hz の画面モードがありません";
    }
  }
  return "";
}

// A 16-bit request matches any depth: displays of today list only 24 or 32 bits,
// and the picture is converted on the way to the screen anyway.
bool TSdlBackend::Impl::HasMode(int w, int h, int bpp, int refresh) {
  if (!VideoOk) return false;
  int display = Win != nullptr ? std::max(SDL_GetWindowDisplayIndex(Win), 0) : 0;
  for (int i = 0, n = SDL_GetNumDisplayModes(display); i < n; ++i) {
    SDL_DisplayMode m;
    if (SDL_GetDisplayMode(display, i, &m) != 0) continue;
    if (m.w != w || m.h != h) continue;
    if (bpp != 16 && FormatBpp(m.format) != bpp) continue;
    if (refresh != 0 && m.refresh_rate * 100 != refresh) continue;
    return true;
  }
  return false;
}

int TSdlBackend::Impl::DesktopBpp() {
  SDL_DisplayMode m;
  if (!VideoOk || SDL_GetDesktopDisplayMode(0, &m) != 0) return 32;
  return FormatBpp(m.format);
}

void TSdlBackend::Impl::ProcessMessages(IEventSink& sink) {
  // Whatever the last frame reported comes up as one box, at most once a frame.
  FlushReports();
  StartPendingMusic();
  if (!VideoOk) return;
  SDL_Event e;
  bool closed = false;  // SDL reports a closed last window twice (window event and quit)
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: closed = true; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE && Win != nullptr && e.window.windowID == SDL_GetWindowID(Win))
          closed = true;
        break;
      case SDL_KEYDOWN: {
        // Keys left over from the dialog's window are not the game's.
        if (e.key.repeat != 0 || (Win != nullptr && e.key.windowID != 0 && e.key.windowID != SDL_GetWindowID(Win)))
          break;
        int vk = VirtualKey(e.key.keysym.sym);
        if (IsGameWindowKey(vk)) sink.FormKeyDown(vk, (e.key.keysym.mod & KMOD_CTRL) != 0);
        break;
      }
      case SDL_JOYDEVICEADDED:
        if (PadsOk && Pad == nullptr && Joy == nullptr) OpenFirstController();
        break;
      case SDL_JOYDEVICEREMOVED:
        if (e.jdevice.which == PadId) {
          CloseController();
          OpenFirstController();
        }
        break;
      default: break;
    }
  }
  if (closed || CloseSeen) {
    Quit = true;
    sink.FormClose();
  }
}

// ---- input ----

int SDLCALL TSdlBackend::Impl::WatchEvent(void* self, SDL_Event* e) {
  auto* p = static_cast<Impl*>(self);
  switch (e->type) {
    case SDL_KEYDOWN:
      // Keys of the dialog's window are not the game's.
      if (e->key.repeat == 0 && (e->key.windowID == 0 || e->key.windowID == p->MainWinId))
        p->Latch(KeyTapBits(e->key.keysym.scancode), e->key.timestamp);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      if (p->Pad != nullptr && e->cbutton.which == p->PadId)
        p->Latch(PadTapBits(e->cbutton.button), e->cbutton.timestamp);
      break;
    case SDL_JOYBUTTONDOWN:
      if (p->Joy != nullptr && e->jbutton.which == p->PadId && e->jbutton.button < 5)
        p->Latch(1u << e->jbutton.button, e->jbutton.timestamp);
      break;
    case SDL_JOYHATMOTION:
      if (p->Joy != nullptr && e->jhat.which == p->PadId && e->jhat.hat == 0)
        p->Latch(HatTapBits(e->jhat.value), e->jhat.timestamp);
      break;
    default: break;
  }
  return 0;
}

void TSdlBackend::Impl::Latch(uint32_t bits, Uint32 when) {
  if (bits == 0) return;
  std::lock_guard<std::mutex> lock(LatchLock);
  Latched |= bits;
  for (size_t b = 0; b < LatchedAt.size(); ++b)
    if (bits & (1u << b)) LatchedAt[b] = when;
}

uint32_t TSdlBackend::Impl::TakeLatched() {
  const Uint32 now = SDL_GetTicks();
  std::lock_guard<std::mutex> lock(LatchLock);
  uint32_t fresh = 0;
  for (size_t b = 0; b < LatchedAt.size(); ++b)
    if ((Latched & (1u << b)) && now - LatchedAt[b] <= kLatchMs) fresh |= 1u << b;
  Latched = 0;
  return fresh;
}

void TSdlBackend::Impl::Poll() {
  TInputState joy;
  if (VideoOk) SDL_PumpEvents();
  if (Pad != nullptr) {
    SDL_GameControllerUpdate();
    static constexpr SDL_GameControllerButton kButtons[5] = {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B,
                                                             SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y,
                                                             SDL_CONTROLLER_BUTTON_LEFTSHOULDER};
    for (int b = 0; b < 5; ++b) joy.Buttons[b] = SDL_GameControllerGetButton(Pad, kButtons[b]) != 0;
    joy.X = AxisDirection(SDL_GameControllerGetAxis(Pad, SDL_CONTROLLER_AXIS_LEFTX), DeadZone_);
    joy.Y = AxisDirection(SDL_GameControllerGetAxis(Pad, SDL_CONTROLLER_AXIS_LEFTY), DeadZone_);
    if (joy.X == 0)
      joy.X = SDL_GameControllerGetButton(Pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) -
              SDL_GameControllerGetButton(Pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    if (joy.Y == 0)
      joy.Y = SDL_GameControllerGetButton(Pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN) -
              SDL_GameControllerGetButton(Pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
  } else if (Joy != nullptr) {
    SDL_JoystickUpdate();
    for (int b = 0; b < 5 && b < SDL_JoystickNumButtons(Joy); ++b) joy.Buttons[b] = SDL_JoystickGetButton(Joy, b) != 0;
    if (SDL_JoystickNumAxes(Joy) >= 2) {
      joy.X = AxisDirection(SDL_JoystickGetAxis(Joy, 0), DeadZone_);
      joy.Y = AxisDirection(SDL_JoystickGetAxis(Joy, 1), DeadZone_);
    }
    if (SDL_JoystickNumHats(Joy) >= 1) {
      Uint8 hat = SDL_JoystickGetHat(Joy, 0);
      if (joy.X == 0) joy.X = ((hat & SDL_HAT_RIGHT) ? 1 : 0) - ((hat & SDL_HAT_LEFT) ? 1 : 0);
      if (joy.Y == 0) joy.Y = ((hat & SDL_HAT_DOWN) ? 1 : 0) - ((hat & SDL_HAT_UP) ? 1 : 0);
    }
  }

  TInputState key;
  if (VideoOk) {
    const Uint8* k = SDL_GetKeyboardState(nullptr);
    key.Buttons[0] = k[SDL_SCANCODE_Z] || k[SDL_SCANCODE_SPACE];
    key.Buttons[1] = k[SDL_SCANCODE_X] || k[SDL_SCANCODE_ESCAPE];
    key.Buttons[2] = k[SDL_SCANCODE_C];
    key.Buttons[3] = k[SDL_SCANCODE_A];
    key.Buttons[4] = k[SDL_SCANCODE_S];
    bool up = k[SDL_SCANCODE_UP] || k[SDL_SCANCODE_KP_8] || k[SDL_SCANCODE_KP_7] || k[SDL_SCANCODE_KP_9];
    bool down = k[SDL_SCANCODE_DOWN] || k[SDL_SCANCODE_KP_2] || k[SDL_SCANCODE_KP_1] || k[SDL_SCANCODE_KP_3];
    bool left = k[SDL_SCANCODE_LEFT] || k[SDL_SCANCODE_KP_4] || k[SDL_SCANCODE_KP_7] || k[SDL_SCANCODE_KP_1];
    bool right = k[SDL_SCANCODE_RIGHT] || k[SDL_SCANCODE_KP_6] || k[SDL_SCANCODE_KP_9] || k[SDL_SCANCODE_KP_3];
    key.X = int(right) - int(left);  // both held cancel out
    key.Y = int(down) - int(up);
    // The menus act on the control key alone; with Shift or Alt it does not count.
    const bool shiftOrAlt =
        k[SDL_SCANCODE_LSHIFT] || k[SDL_SCANCODE_RSHIFT] || k[SDL_SCANCODE_LALT] || k[SDL_SCANCODE_RALT];
    key.Ctrl = (k[SDL_SCANCODE_LCTRL] || k[SDL_SCANCODE_RCTRL]) && !shiftOrAlt;
  }

  State_.X = key.X != 0 ? key.X : joy.X;
  State_.Y = key.Y != 0 ? key.Y : joy.Y;
  for (int b = 0; b < 5; ++b) State_.Buttons[b] = key.Buttons[b] || joy.Buttons[b];
  State_.Ctrl = key.Ctrl;
  // The pump above has run the event watch over whatever came since the last poll.
  MergeTaps(State_, TakeLatched());
}

// ---- sound ----

std::string TSdlBackend::Impl::LoadWave(int slot, const std::string& path) {
  auto old = Waves.find(slot);
  if (old != Waves.end()) {
    if (old->second != nullptr) {
      for (int ch = 0; ch < kChannels; ++ch)
        if (Channels[ch].Slot == slot) {
          Mix_HaltChannel(ch);
          Channels[ch].Slot = -1;
        }
      Mix_FreeChunk(old->second);
    }
    Waves.erase(old);
  }
  std::string file = LocateDeviceFile(ProgramDir(), path);
  Mix_Chunk* chunk = nullptr;
  if (AudioOk) {
    chunk = Mix_LoadWAV(file.c_str());
  } else {
    // No device to convert for: still check the file, so a broken one is reported all the same.
    SDL_AudioSpec fmt;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    bool ok = rw != nullptr && SDL_LoadWAV_RW(rw, 1, &fmt, &buf, &len) != nullptr;
    if (ok) {
      SDL_FreeWAV(buf);
      Waves[slot] = nullptr;
      return "";
    }
  }
  if (chunk == nullptr) {
    std::string report = WaveLoadReport(path);
    Report(report);
    return report;
  }
  Waves[slot] = chunk;
  return "";
}

// Assigning replaces the channel's buffer, which ends whatever it was playing.
void TSdlBackend::Impl::AssignWave(int ch, int slot) {
  if (ch < 0 || ch >= kChannels) return;
  if (AudioOk) Mix_HaltChannel(ch);
  Channels[ch].Slot = HasWave(slot) ? slot : -1;
}

// The far side is attenuated by |pan| hundredths of a decibel, the near side keeps full level.
void TSdlBackend::Impl::SetPan(int ch, int pan) {
  if (ch < 0 || ch >= kChannels) return;
  Channels[ch].Pan = pan;
  if (!AudioOk) return;
  int p = std::clamp(pan, -10000, 10000);
  auto level = [](int hundredthsDb) { return Uint8(std::lround(255.0 * std::pow(10.0, -hundredthsDb / 2000.0))); };
  Uint8 left = p > 0 ? level(p) : 255;
  Uint8 right = p < 0 ? level(-p) : 255;
  Mix_SetPanning(ch, left, right);
}

void TSdlBackend::Impl::SetVolume(int ch, int vol) {
  if (ch < 0 || ch >= kChannels) return;
  Channels[ch].Volume = vol;
  if (!AudioOk) return;
  int v = std::clamp(vol, -10000, 0);
  Mix_Volume(ch, int(std::lround(MIX_MAX_VOLUME * std::pow(10.0, v / 2000.0))));
}

void TSdlBackend::Impl::Play(int ch) {
  if (!AudioOk || ch < 0 || ch >= kChannels) return;
  auto wave = Waves.find(Channels[ch].Slot);
  if (wave == Waves.end() || wave->second == nullptr) return;
  Mix_PlayChannel(ch, wave->second, 0);
}

// ---- music ----

// Every piece is checked before the mixer sees it: the synthesiser's reader
// loops forever on its audio thread over a damaged file, and then even closing
// the window cannot end the game.
std::vector<std::string> TSdlBackend::Impl::LoadPieces(const std::string& dir, const std::vector<std::string>& names) {
  std::vector<std::string> reports;
  auto report = [&](const std::string& text) {
    reports.push_back(text);
    Report(text);
  };
  for (const std::string& name : names) {
    std::string key = LowerAscii(name);
    std::string file = LocatePieceFile(ProgramDir(), dir, name);
    if (!FileExists(file)) {
      report(MissingPieceReport(name));
      continue;
    }
    if (Pieces.count(key) != 0) continue;
    Piece piece;
    if (!ReadFileBytes(file, piece.Bytes)) {
      report(PieceLoadReport(name));
      continue;
    }
    std::string damage = CheckMidiFile(piece.Bytes.data(), piece.Bytes.size());
    if (!damage.empty()) {
      if (std::find(Refused.begin(), Refused.end(), key) == Refused.end()) Refused.push_back(key);
      report(DamagedPieceReport(name, damage));
      continue;
    }
    if (!AudioOk) continue;
    SDL_RWops* rw = SDL_RWFromConstMem(piece.Bytes.data(), int(piece.Bytes.size()));
    piece.Music = rw != nullptr ? Mix_LoadMUSType_RW(rw, MUS_MID, 1) : nullptr;
    if (piece.Music == nullptr) {
      std::fprintf(stderr, "orvanta: %s: %s\n", file.c_str(), Mix_GetError());
      report(PieceLoadReport(name));
      continue;
    }
    std::erase(Refused, key);
    Pieces[key] = std::move(piece);
  }
  return reports;
}

void TSdlBackend::Impl::Play(const std::string& name) {
  const std::string key = LowerAscii(name);
  auto it = Pieces.find(key);
  if (it == Pieces.end()) {
    // Without an audio device nothing was loaded; the music is then just
    // silent. A damaged piece was reported when it was refused.
    if (AudioOk && std::find(Refused.begin(), Refused.end(), key) == Refused.end()) Report(UnloadedPieceReport(name));
    return;
  }
  if (Mix_FadingMusic() == MIX_FADING_OUT) {
    Pending = it->second.Music;
    return;
  }
  Pending = nullptr;
  Mix_PlayMusic(it->second.Music, -1);
}

void TSdlBackend::Impl::Stop(bool fade) {
  Pending = nullptr;
  if (!AudioOk) return;
  if (fade && Mix_PlayingMusic() && Mix_FadingMusic() != MIX_FADING_OUT)
    Mix_FadeOutMusic(kFadeMs);
  else if (!fade)
    Mix_HaltMusic();
}

// A piece asked for during a fade-out starts once the fade has ended.
void TSdlBackend::Impl::StartPendingMusic() {
  if (Pending == nullptr || !AudioOk || Mix_FadingMusic() == MIX_FADING_OUT) return;
  Mix_PlayMusic(Pending, -1);
  Pending = nullptr;
}

// ---- system ----

ISystem::TTimeOfDay TSdlBackend::Impl::TimeOfDayUtc() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm tm{};
  gmtime_r(&ts.tv_sec, &tm);
  return {tm.tm_hour, tm.tm_min, tm.tm_sec, int(ts.tv_nsec / 1000000)};
}

// The pointer keeps a display count as on Windows: visible while it is 0 or more.
int TSdlBackend::Impl::ShowCursor(bool show) {
  Cursor += show ? 1 : -1;
  if (VideoOk) SDL_ShowCursor(Cursor >= 0 ? SDL_ENABLE : SDL_DISABLE);
  return Cursor;
}

// A mission fault's box: one per fault, after the reports that came before it.
void TSdlBackend::Impl::MessageBox(const std::string& text, const std::string& caption) {
  FlushReports();
  ShowBox(caption, text, SDL_MESSAGEBOX_INFORMATION);
}

// The components' failures go to stderr at once and are shown together at the
// end of the loading step (or of the frame) that made them, each text once.
void TSdlBackend::Impl::Report(const std::string& text) {
  std::fprintf(stderr, "orvanta: %s\n", text.c_str());
  Book.Add(text);
}

void TSdlBackend::Impl::FlushReports() {
  if (!Book.HasPending()) return;
  const std::string text = Book.Take();
  ShowBox(Title, text, SDL_MESSAGEBOX_ERROR);
}

void TSdlBackend::Impl::ShowBox(const std::string& caption, const std::string& text, Uint32 flags) {
  // Once the window has been closed, the game is ending: no more boxes.
  if (Quit || CloseSeen || !VideoOk) {
    if (flags != SDL_MESSAGEBOX_ERROR) std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return;
  }
  TBoxEnd end = ShowReportBox(caption, text, MainWinId);
  if (end == TBoxEnd::Failed) {
    // The system's box is modal to everything; a close made meanwhile is still in the queue after it.
    SDL_Window* owner = WinShown ? Win : nullptr;
    if (SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), owner) != 0 && flags != SDL_MESSAGEBOX_ERROR)
      std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    SDL_PumpEvents();
    if (SDL_HasEvent(SDL_QUIT)) end = TBoxEnd::Quit;
  }
  if (end == TBoxEnd::Quit) CloseSeen = true;
}

std::string TSdlBackend::Impl::ProgramDir() {
  if (BaseDir.empty()) {
    char* base = SDL_GetBasePath();
    BaseDir = base != nullptr ? base : "./";
    SDL_free(base);
    if (BaseDir.back() != '/') BaseDir += '/';
  }
  return BaseDir;
}

// ---- the modal dialog ----

int TSdlBackend::Impl::ShowModal(IModalForm& form) {
  if (!VideoOk) return 2;
  int w = std::max(form.ClientWidth(), 1), h = std::max(form.ClientHeight(), 1);
  SDL_Window* dlg =
      SDL_CreateWindow(form.Caption().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_SHOWN);
  if (dlg == nullptr) {
    Report(std::string("SDL_CreateWindow: ") + SDL_GetError());
    return 2;
  }
  SDL_Renderer* ren = MakeRenderer(dlg);
  SDL_Texture* tex =
      ren != nullptr ? SDL_CreateTexture(ren, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h) : nullptr;
  bool mainWasShown = WinShown;
  if (mainWasShown) SDL_HideWindow(Win);
  SDL_RaiseWindow(dlg);
  const Uint32 dlgId = SDL_GetWindowID(dlg);

  form.Activate(DesktopBpp());
  std::string caption = form.Caption();
  SDL_SetWindowTitle(dlg, caption.c_str());
  TDDDDSurface surface(w, h);
  int result = 0;
  while (result == 0) {
    if (form.Caption() != caption) {
      caption = form.Caption();
      SDL_SetWindowTitle(dlg, caption.c_str());
    }
    form.Paint(surface);
    ShowSurface(ren, tex, surface, w, h);
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, 16)) continue;
    do {
      // Only the dialog's own events count; the main window waits.
      switch (e.type) {
        case SDL_QUIT:
          Quit = true;
          result = 2;
          break;
        case SDL_WINDOWEVENT:
          if (e.window.windowID == dlgId && e.window.event == SDL_WINDOWEVENT_CLOSE) result = 2;
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (e.button.windowID == dlgId && e.button.button == SDL_BUTTON_LEFT)
            result = form.MouseDown(e.button.x, e.button.y);
          break;
        case SDL_KEYDOWN:
          if (e.key.windowID == dlgId) {
            int vk = VirtualKey(e.key.keysym.sym);
            if (vk != 0) result = form.KeyDown(vk);
          }
          break;
        default: break;
      }
    } while (result == 0 && SDL_PollEvent(&e));
  }

  if (tex != nullptr) SDL_DestroyTexture(tex);
  if (ren != nullptr) SDL_DestroyRenderer(ren);
  SDL_DestroyWindow(dlg);
  if (mainWasShown) {
    SDL_ShowWindow(Win);
    SDL_RaiseWindow(Win);
  }
  return result;
}

// ---- the backend object ----

TSdlBackend::TSdlBackend() : P_(std::make_unique<Impl>()) {}
TSdlBackend::~TSdlBackend() = default;

std::string TSdlBackend::Open(const std::string& title) { return P_->Open(title); }

TDevices TSdlBackend::Devices() {
  TDevices d;
  d.Display = P_.get();
  d.Input = P_.get();
  d.Sound = P_.get();
  d.Music = P_.get();
  d.System = P_.get();
  d.Dialogs = P_.get();
  return d;
}

bool TSdlBackend::QuitRequested() const { return P_->Quit; }

}  // namespace orv
