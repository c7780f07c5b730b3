// The real backend: one SDL2 window with the 640 x 480 picture scaled by whole
// multiples (or smoothly, to fill), keyboard and one pad merged, SDL2_mixer for the eight effect
// channels and the MIDI music, and the screen-mode dialog in a window of its own.
// This file: opening, the window and its messages, the system services and the
// dialog; the input is in SdlInput.cpp, the sound in SdlAudio.cpp.
#include "platform/sdl/SdlBackend.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/Language.h"
#include "platform/ReportLayout.h"
#include "platform/WindowPlace.h"
#include "platform/WindowScale.h"
#include "platform/sdl/ReportBox.h"
#include "platform/sdl/SdlGpu.h"
#include "platform/sdl/SdlImpl.h"
#include "platform/sdl/SdlKeys.h"

namespace orv {

namespace {

constexpr int kWidth = 640, kHeight = 480;

// The smallest window the player can make; the picture shrinks to fit below 640 x 480.
constexpr int kMinW = kMinWindowW, kMinH = kMinWindowH;
// Passes of the event loop (about two seconds) in which a window placed on
// its way up may still be moved once its frame has come in.
constexpr int kSettlePasses = 120;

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
  SDL_Renderer* r =
      WindowMayHaveGpu(w) ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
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

// Draws s into dst (nullptr: the whole output), black around it.
void ShowSurface(SDL_Renderer* ren, SDL_Texture* tex, const TDDDDSurface& s, int texW, int texH,
                 const SDL_Rect* dst = nullptr) {
  if (ren == nullptr || tex == nullptr) return;
  if (!s.Empty()) {
    SDL_Rect area{0, 0, std::min(s.Width(), texW), std::min(s.Height(), texH)};
    SDL_UpdateTexture(tex, &area, s.Pixels(), s.Width() * 4);
  }
  SDL_SetRenderDrawColor(ren, 0, 0, 0, 255);
  SDL_RenderClear(ren);
  SDL_RenderCopy(ren, tex, nullptr, dst);
  SDL_RenderPresent(ren);
}

std::vector<TRect> DisplayBounds(bool usable = false) {
  std::vector<TRect> all;
  for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
    SDL_Rect b;
    if ((usable ? SDL_GetDisplayUsableBounds(i, &b) : SDL_GetDisplayBounds(i, &b)) == 0)
      all.push_back({b.x, b.y, b.x + b.w, b.y + b.h});
  }
  return all;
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

  // Hidden until the first frame, so the screen-mode dialog comes up alone.
  // On a high-density screen the renderer gets the real pixels.
  Win = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
  if (Win == nullptr) return fail("SDL_CreateWindow");
  Calls.Win = Win;
  SDL_SetWindowMinimumSize(Win, kMinW, kMinH);
  SDL_StopTextInput();  // typed text only while the game asks for it
  MainWinId = SDL_GetWindowID(Win);
  SDL_AddEventWatch(WatchEvent, this);
  Ren = MakeRenderer(Win);
  if (Ren == nullptr) return fail("SDL_CreateRenderer");
  Tex = SDL_CreateTexture(Ren, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
  if (Tex == nullptr) return fail("SDL_CreateTexture");
  ApplyScaleMode();
  if (PadsOk) RefreshPads();

  // Without sound the game still runs; the effect and music calls then do nothing.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "orvanta: no audio device (%s); playing without sound\n", SDL_GetError());
  } else if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
    std::fprintf(stderr, "orvanta: cannot open the audio device (%s); playing without sound\n", Mix_GetError());
  } else {
    AudioOk = true;
    OpenMixer();
  }
  return "";
}

void TSdlBackend::Impl::Close() {
  CloseMixer();
  CloseController();
  if (Tex != nullptr) SDL_DestroyTexture(Tex);
  if (Ren != nullptr) SDL_DestroyRenderer(Ren);
  if (Win != nullptr) SDL_DestroyWindow(Win);
  Tex = nullptr;
  Ren = nullptr;
  Win = nullptr;
  Calls.Win = nullptr;
  Placer.Forget();
  SettlePasses = 0;
  WinShown = false;
  if (VideoOk) {
    SDL_DelEventWatch(WatchEvent, this);
    SDL_Quit();
  }
  Latched = 0;
  MainWinId = 0;
  VideoOk = PadsOk = false;
  Pads = {};
}

// ---- pads ----

// Lines the choice up with the devices present and opens the one it wants,
// closing the one in use when it went away. A closed pad holds nothing down:
// Poll reads only the device open.
void TSdlBackend::Impl::RefreshPads() {
  if (!PadsOk) return;
  std::vector<int> present;
  for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
    if (id >= 0) present.push_back(int(id));
  }
  Pads.Sync(present);
  for (;;) {
    const int want = Pads.Wanted();
    if (want == PadId) return;
    CloseController();
    if (want == TPadChoice::kNone) return;
    if (OpenPad(want)) {
      Pads.Opened(want);
      return;
    }
    Pads.Refused(want);
  }
}

bool TSdlBackend::Impl::OpenPad(SDL_JoystickID id) {
  for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) != id) continue;
    // The controller's layout names its buttons; a plain joystick is read by number.
    if (SDL_IsGameController(i)) Pad = SDL_GameControllerOpen(i);
    if (Pad == nullptr) Joy = SDL_JoystickOpen(i);
    if (Pad == nullptr && Joy == nullptr) return false;
    PadId = id;
    return true;
  }
  return false;
}

// A pad came or went; true when e was such an event.
bool TSdlBackend::Impl::DeviceEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_JOYDEVICEREMOVED: Pads.Disconnected(e.jdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: Pads.Disconnected(e.cdevice.which); break;
    case SDL_JOYDEVICEADDED:
    case SDL_CONTROLLERDEVICEADDED: break;
    default: return false;
  }
  RefreshPads();
  return true;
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
  WinShown = EverShown = true;
}

// ---- placement and scaling ----

void TSdlBackend::Impl::SetPlacement(const TWindowPlacement& p) {
  if (ForcedSmooth < 0) Place.Smooth = p.Smooth;
  ApplyScaleMode();
  if (!p.Known) return;
  // A size no display can show (a hand-edited file) is cut to the display.
  const TWindowPlacement fit = FitPlacement(p, VideoOk ? DisplayBounds(true) : std::vector<TRect>{});
  Place.Known = true;
  Place.W = fit.W;
  Place.H = fit.H;
  Place.X = fit.X;
  Place.Y = fit.Y;
  Place.Maximized = p.Maximized;
  Place.FullScreen = p.FullScreen;
  PosKnown = VideoOk && PlacementReachable({Place.X, Place.Y, Place.X + Place.W, Place.Y + Place.H}, DisplayBounds());
  // The hidden window takes it now, so it comes up there whatever mode comes first.
  if (Win != nullptr && (SDL_GetWindowFlags(Win) & SDL_WINDOW_FULLSCREEN) == 0) ApplyNormalPlacement();
}

TWindowPlacement TSdlBackend::Impl::Placement() {
  NoteWindowChange();  // a move whose event has not been read yet
  TWindowPlacement p = Place;
  p.Known = Place.Known || EverShown;
  if (!PosKnown && Win != nullptr) {
    // Never placed by the player: where the window system centred it.
    Placer.Outer(p.X, p.Y);
  }
  p.FullScreen = Win != nullptr && WinShown ? (SDL_GetWindowFlags(Win) & SDL_WINDOW_FULLSCREEN) != 0 : Place.FullScreen;
  return p;
}

void TSdlBackend::Impl::SetSmooth(bool smooth) {
  ForcedSmooth = smooth ? 1 : 0;
  Place.Smooth = smooth;
  ApplyScaleMode();
}

void TSdlBackend::Impl::ApplyScaleMode() {
  if (Tex != nullptr) SDL_SetTextureScaleMode(Tex, Place.Smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

// The window's normal size and place, then maximized if it was.
void TSdlBackend::Impl::ApplyNormalPlacement() {
  if (Win == nullptr) return;
  if (SDL_GetWindowFlags(Win) & SDL_WINDOW_MAXIMIZED) SDL_RestoreWindow(Win);
  SDL_SetWindowSize(Win, Place.W, Place.H);
  if (PosKnown) {
    Placer.PlaceOuter(Place.X, Place.Y);
    SettlePasses = kSettlePasses;
  } else {
    SDL_SetWindowPosition(Win, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  if (Place.Maximized) SDL_MaximizeWindow(Win);
}

// Keeps the window's place and size as the player leaves it; the full-screen,
// maximized and minimized shapes are not its normal one.
void TSdlBackend::Impl::NoteWindowChange() {
  if (Win == nullptr || !WinShown) return;
  const Uint32 flags = SDL_GetWindowFlags(Win);
  if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) return;
  Place.Maximized = (flags & SDL_WINDOW_MAXIMIZED) != 0;
  if (Place.Maximized) return;
  Placer.Outer(Place.X, Place.Y);  // the frame's corner: the window manager puts the frame there again
  SDL_GetWindowSize(Win, &Place.W, &Place.H);
  PosKnown = true;
}

void TSdlBackend::Impl::TSdlWindowCalls::ClientPosition(int& x, int& y) { SDL_GetWindowPosition(Win, &x, &y); }

TFrameSize TSdlBackend::Impl::TSdlWindowCalls::Frame() {
  TFrameSize f;
  if (SDL_GetWindowBordersSize(Win, &f.Top, &f.Left, &f.Bottom, &f.Right) != 0) f = TFrameSize{};
  return f;
}

void TSdlBackend::Impl::TSdlWindowCalls::MoveClient(int x, int y) { SDL_SetWindowPosition(Win, x, y); }

// ---- display ----

void TSdlBackend::Impl::Present(const TDDDDSurface& back) {
  if (Win == nullptr) return;
  ShowMainWindow();
  // The output's own pixels: on a high-density screen more than the window's size.
  int ow = 0, oh = 0;
  if (SDL_GetRendererOutputSize(Ren, &ow, &oh) != 0) SDL_GetWindowSize(Win, &ow, &oh);
  const TRect r = PictureRect(ow, oh, Place.Smooth);
  const SDL_Rect dst{r.Left, r.Top, r.Width(), r.Height()};
  ShowSurface(Ren, Tex, back, kWidth, kHeight, &dst);
}

std::string TSdlBackend::Impl::SetMode(TScreenMode mode) {
  if (Win == nullptr) return Tr("ウィンドウがありません");
  ShowMainWindow();
  switch (mode) {
    case TScreenMode::Window:
      if (SDL_SetWindowFullscreen(Win, 0) != 0) return SDL_GetError();
      // Back where the player left it (640 x 480 in the middle the first time).
      ApplyNormalPlacement();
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
      return Tr("640 x 480 60Hz の画面モードがありません");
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
  if (!VideoOk) return;
  SDL_Event e;
  bool closed = false;  // SDL reports a closed last window twice (window event and quit)
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: closed = true; break;
      case SDL_WINDOWEVENT:
        if (Win == nullptr || e.window.windowID != SDL_GetWindowID(Win)) break;
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: closed = true; break;
          case SDL_WINDOWEVENT_MOVED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_RESTORED: NoteWindowChange(); break;
          case SDL_WINDOWEVENT_FOCUS_LOST: sink.FormFocus(false); break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: sink.FormFocus(true); break;
          default: break;
        }
        break;
      case SDL_TEXTINPUT:
        if (TextOn && (Win == nullptr || e.text.windowID == 0 || e.text.windowID == SDL_GetWindowID(Win)))
          Typed += e.text.text;
        break;
      case SDL_KEYDOWN: {
        // Keys left over from the dialog's window are not the game's.
        if (Win != nullptr && e.key.windowID != 0 && e.key.windowID != SDL_GetWindowID(Win)) break;
        if (TextOn) {
          if (const char c = TextKey(e.key)) Typed += c;
        }
        if (e.key.repeat != 0) break;
        const int vk = GameWindowKey(e.key.keysym.sym, e.key.keysym.mod);
        if (vk != 0) sink.FormKeyDown(vk, vk != kKeyToggleFullScreen && (e.key.keysym.mod & KMOD_CTRL) != 0);
        break;
      }
      case SDL_CONTROLLERBUTTONDOWN:
        // The pad's Start is its pause key.
        if (Pad != nullptr && e.cbutton.which == PadId && e.cbutton.button == SDL_CONTROLLER_BUTTON_START)
          sink.FormKeyDown(VK_PAUSE, false);
        break;
      default: DeviceEvent(e); break;
    }
  }
  // A window placed on its way up is put right once its frame has come in.
  if (SettlePasses > 0 && WinShown) {
    if (!Placer.Settle() || --SettlePasses == 0) {
      Placer.Forget();
      SettlePasses = 0;
    }
  }
  if (closed || CloseSeen) {
    Quit = true;
    sink.FormClose();
  }
}

void TSdlBackend::Impl::SetTextEntry(bool on) {
  if (on == TextOn) return;
  TextOn = on;
  Typed.clear();
  if (!VideoOk) return;
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

char TSdlBackend::Impl::TextKey(const SDL_KeyboardEvent& k) {
  switch (k.keysym.sym) {
    case SDLK_BACKSPACE: return kTextErase;  // held, it repeats
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return k.repeat == 0 && !IsFullScreenToggle(k.keysym.sym, k.keysym.mod) ? kTextDone : 0;
    case SDLK_ESCAPE: return k.repeat == 0 ? kTextCancel : 0;
    default: return 0;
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
    // The system's box breaks lines at line feeds only; reports may end them with a carriage return.
    std::string lf;
    for (const std::string& l : SplitReportLines(text)) lf += (lf.empty() ? "" : "\n") + l;
    if (SDL_ShowSimpleMessageBox(flags, caption.c_str(), lf.c_str(), owner) != 0 && flags != SDL_MESSAGEBOX_ERROR)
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
    // SDL's own words (English) to the terminal; the player reads the game's.
    std::fprintf(stderr, "orvanta: SDL_CreateWindow: %s\n", SDL_GetError());
    Report(Tr("画面モード選択のウィンドウを作れません"));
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
          // Alt+Return is not the dialog's Return: it would choose the focused mode unasked.
          if (e.key.windowID == dlgId && !IsFullScreenToggle(e.key.keysym.sym, e.key.keysym.mod)) {
            int vk = VirtualKey(e.key.keysym.sym);
            if (vk != 0) result = form.KeyDown(vk);
          }
          break;
        default: DeviceEvent(e); break;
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

void TSdlBackend::SetSmooth(bool smooth) { P_->SetSmooth(smooth); }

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

void TSdlBackend::SetInputClock(uint32_t (*ticks)()) { P_->Ticks = ticks != nullptr ? ticks : SDL_GetTicks; }

}  // namespace orv
