// The window backend's input: keyboard and the pad in use merged, and the
// presses latched between two polls.
#include <algorithm>
#include <utility>

#include "platform/sdl/SdlImpl.h"
#include "platform/sdl/SdlKeys.h"

namespace orv {

namespace {

// A latched press older than this when the game next polls is dropped: the
// game was not reading its input then (the menu's pause after a redraw, its
// launch countdown, a screen wipe), and a press from then must not act later.
constexpr Uint32 kLatchMs = 100;

// A key or button down, an axis pushed all the way.
constexpr int kFull = 32767;
// Half way out: an axis pushed this far, either side, is pressed for the
// controls page (a press while listening, an input held).
constexpr int kHalf = 16384;

}  // namespace

// ---- input ----

int SDLCALL TSdlBackend::Impl::WatchEvent(void* self, SDL_Event* e) {
  auto* p = static_cast<Impl*>(self);
  switch (e->type) {
    case SDL_KEYDOWN:
      // Keys of the dialog's window are not the game's.
      // Alt+Return switches the screen; it is no button press, whatever Return may mean.
      if (e->key.repeat == 0 && (e->key.windowID == 0 || e->key.windowID == p->MainWinId) &&
          !IsFullScreenToggle(e->key.keysym.sym, e->key.keysym.mod))
        p->Pressed(KeyCode(e->key.keysym.scancode), e->key.timestamp);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      if (p->Pad != nullptr && e->cbutton.which == p->PadId)
        p->Pressed(PadButtonCode(e->cbutton.button), e->cbutton.timestamp);
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (p->Pad != nullptr && e->caxis.which == p->PadId && e->caxis.axis < SDL_CONTROLLER_AXIS_MAX)
        p->AxisMoved(TInputCode(kPadAxis + 2 * e->caxis.axis), p->PadAxisAt[e->caxis.axis], e->caxis.value);
      break;
    case SDL_JOYBUTTONDOWN:
      if (p->Joy != nullptr && e->jbutton.which == p->PadId)
        p->Pressed(JoyButtonCode(e->jbutton.button), e->jbutton.timestamp);
      break;
    case SDL_JOYAXISMOTION:
      if (p->Joy != nullptr && e->jaxis.which == p->PadId && e->jaxis.axis < p->JoyAxisAt.size())
        p->AxisMoved(TInputCode(kJoyAxis + 2 * e->jaxis.axis), p->JoyAxisAt[e->jaxis.axis], e->jaxis.value);
      break;
    case SDL_JOYHATMOTION:
      if (p->Joy != nullptr && e->jhat.which == p->PadId && e->jhat.hat == 0)
        for (TInputCode c : HatCodes(e->jhat.value))
          if (c != kNoInput) p->Pressed(c, e->jhat.timestamp);
      break;
    default: break;
  }
  return 0;
}

void TSdlBackend::Impl::Latch(uint32_t bits, Uint32 when) {
  if (bits == 0) return;
  Latched |= bits;
  for (size_t b = 0; b < LatchedAt.size(); ++b)
    if (bits & (1u << b)) LatchedAt[b] = when;
}

void TSdlBackend::Impl::Pressed(TInputCode code, Uint32 when) {
  if (code == kNoInput) return;
  std::lock_guard<std::mutex> lock(LatchLock);
  Latch(Lookup.Of(code), when);
  if (Capturing && Captured.size() < 64) Captured.push_back(code);
}

// An axis pushed out past half way, either side, is a press of that side
// while listening; the game reads axes by their position, so nothing is latched.
void TSdlBackend::Impl::AxisMoved(TInputCode negative, int& at, int value) {
  std::lock_guard<std::mutex> lock(LatchLock);
  const bool wasOut = at >= kHalf || at <= -kHalf, isOut = value >= kHalf || value <= -kHalf;
  if (Capturing && isOut && (!wasOut || (at > 0) != (value > 0)) && Captured.size() < 64)
    Captured.push_back(TInputCode(negative + (value > 0 ? 1 : 0)));
  at = value;
}

uint32_t TSdlBackend::Impl::TakeLatched() {
  const Uint32 now = Ticks();
  std::lock_guard<std::mutex> lock(LatchLock);
  uint32_t fresh = 0;
  for (size_t b = 0; b < LatchedAt.size(); ++b)
    if ((Latched & (1u << b)) && now - LatchedAt[b] <= kLatchMs) fresh |= 1u << b;
  Latched = 0;
  return fresh;
}

void TSdlBackend::Impl::SetControls(const TControlTable& table) {
  const TControlLookup lookup = MakeControlLookup(table);
  std::lock_guard<std::mutex> lock(LatchLock);
  Controls = table;
  Lookup = lookup;
  // What was latched under the old table means nothing under the new one.
  Latched = 0;
}

void TSdlBackend::Impl::SetCapture(bool on) {
  std::lock_guard<std::mutex> lock(LatchLock);
  Capturing = on;
  Captured.clear();
}

std::vector<TInputCode> TSdlBackend::Impl::TakePresses() {
  if (VideoOk) SDL_PumpEvents();
  std::lock_guard<std::mutex> lock(LatchLock);
  return std::exchange(Captured, {});
}

// How far an input is pressed now, 0..32767.
int TSdlBackend::Impl::InputLevel(TInputCode c) const {
  auto side = [](int value, bool positive) { return std::min(kFull, std::max(0, positive ? value : -value)); };
  switch (KindOf(c)) {
    case TInputKind::Key: return VideoOk && SDL_GetKeyboardState(nullptr)[c] ? kFull : 0;
    case TInputKind::Pad:
      if (Pad == nullptr) return 0;
      if (c < kPadAxis) return SDL_GameControllerGetButton(Pad, SDL_GameControllerButton(c - kPadButton)) ? kFull : 0;
      return side(SDL_GameControllerGetAxis(Pad, SDL_GameControllerAxis((c - kPadAxis) / 2)), (c - kPadAxis) % 2 == 1);
    case TInputKind::Joystick:
      if (Joy == nullptr) return 0;
      if (c < kJoyAxis) {
        const int b = c - kJoyButton;
        return b < SDL_JoystickNumButtons(Joy) && SDL_JoystickGetButton(Joy, b) ? kFull : 0;
      }
      if (c < kJoyHat) {
        const int a = (c - kJoyAxis) / 2;
        return a < SDL_JoystickNumAxes(Joy) ? side(SDL_JoystickGetAxis(Joy, a), (c - kJoyAxis) % 2 == 1) : 0;
      }
      if (SDL_JoystickNumHats(Joy) < 1) return 0;
      for (TInputCode h : HatCodes(SDL_JoystickGetHat(Joy, 0)))
        if (h == c) return kFull;
      return 0;
    case TInputKind::None: break;
  }
  return 0;
}

bool TSdlBackend::Impl::InputHeld(TInputCode code) const {
  return IsAxis(code) ? InputLevel(code) >= kHalf : InputLevel(code) > 0;
}

void TSdlBackend::Impl::Poll() {
  if (VideoOk) SDL_PumpEvents();
  // A pad pulled out while its removal went to another loop (a box, the dialog).
  if ((Pad != nullptr && !SDL_GameControllerGetAttached(Pad)) || (Joy != nullptr && !SDL_JoystickGetAttached(Joy)))
    RefreshPads();
  if (Pad != nullptr)
    SDL_GameControllerUpdate();
  else if (Joy != nullptr)
    SDL_JoystickUpdate();

  struct TLevels : IInputLevels {
    const Impl* P;
    int Level(TInputCode c) const override { return P->InputLevel(c); }
  } levels;
  levels.P = this;
  State_ = ReadControls(Controls, PadInUse(), levels, DeadZone_);  // Ctrl clear
  if (VideoOk) {
    const Uint8* k = SDL_GetKeyboardState(nullptr);
    // The menus act on the control key alone; with Shift or Alt it does not count.
    const bool shiftOrAlt =
        k[SDL_SCANCODE_LSHIFT] || k[SDL_SCANCODE_RSHIFT] || k[SDL_SCANCODE_LALT] || k[SDL_SCANCODE_RALT];
    State_.Ctrl = (k[SDL_SCANCODE_LCTRL] || k[SDL_SCANCODE_RCTRL]) && !shiftOrAlt;
  }
  // The pump above has run the event watch over whatever came since the last poll.
  MergeTaps(State_, TakeLatched());
}

}  // namespace orv
