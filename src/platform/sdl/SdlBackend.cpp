// The real backend: one SDL2 window with an aspect-kept 640 x 480 picture,
// keyboard and the first joystick merged, SDL2_mixer for the eight effect
// channels and the MIDI music, and the screen-mode dialog in a window of its own.
// This file: opening, the window and its messages, the system services and the
// dialog; the input is in SdlInput.cpp, the sound in SdlAudio.cpp.
#include "platform/sdl/SdlBackend.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/sdl/ReportBox.h"
#include "platform/sdl/SdlImpl.h"

namespace orv {

namespace {

constexpr int kWidth = 640, kHeight = 480;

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

// Colour depth as Windows counts it: 32 for the 24-bit formats padded to four bytes.
int FormatBpp(Uint32 format) { return SDL_BYTESPERPIXEL(format) * 8; }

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
    Mix_AllocateChannels(kSdlChannels);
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
