// The window backend's input: keyboard and the pad in use merged, and the
// presses latched between two polls.
#include <algorithm>

#include "platform/sdl/SdlImpl.h"
#include "platform/sdl/SdlKeys.h"

namespace orv {

namespace {

// A latched press older than this when the game next polls is dropped: the
// game was not reading its input then (the menu's pause after a redraw, its
// launch countdown, a screen wipe), and a press from then must not act later.
constexpr Uint32 kLatchMs = 100;

int AxisDirection(int value, int deadZonePercent) {
  int limit = std::clamp(deadZonePercent, 0, 100) * 32767 / 100;
  if (value > limit) return 1;
  if (value < -limit) return -1;
  return 0;
}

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
  const Uint32 now = Ticks();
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
  // A pad pulled out while its removal went to another loop (a box, the dialog).
  if ((Pad != nullptr && !SDL_GameControllerGetAttached(Pad)) || (Joy != nullptr && !SDL_JoystickGetAttached(Joy)))
    RefreshPads();
  if (Pad != nullptr) {
    SDL_GameControllerUpdate();
    for (int b = 0; b < 5; ++b) joy.Buttons[b] = SDL_GameControllerGetButton(Pad, kPadButtons[b]) != 0;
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

}  // namespace orv
