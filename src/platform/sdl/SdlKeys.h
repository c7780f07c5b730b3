// The window backend's key and button maps: which window key code a key gives
// the game's key handler and the dialog, and which input of the player's table
// a key or pad button is (the table's lookup says what that input latches).
#pragma once
#include <SDL.h>

#include <array>

#include "platform/Controls.h"
#include "platform/Devices.h"

namespace orv {

// Window key codes for the keys a form can receive; 0 for the others.
inline int VirtualKey(SDL_Keycode k) {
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
    case SDLK_PAUSE: return VK_PAUSE;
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

// Alt with Return is the desktop's full-screen toggle, not a Return.
inline bool IsFullScreenToggle(SDL_Keycode k, Uint16 mod) {
  return (mod & KMOD_ALT) != 0 && (k == SDLK_RETURN || k == SDLK_KP_ENTER);
}

// The key code a key press gives the game window's key handler; 0 for the keys
// it never sees.
inline int GameWindowKey(SDL_Keycode k, Uint16 mod) {
  if (IsFullScreenToggle(k, mod)) return kKeyToggleFullScreen;
  const int vk = VirtualKey(k);
  return vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_SPACE || (vk >= VK_F1 && vk <= VK_F5) || vk == VK_P ||
                 vk == VK_PAUSE
             ? vk
             : 0;
}

// The input codes of the player's table for what SDL reports. SDL's
// scancodes are the USB usage numbers the table counts keys by, and its pad
// buttons and axes are numbered as the table numbers them.
static_assert(SDL_SCANCODE_A == 4 && SDL_SCANCODE_ESCAPE == kKeyEscape && SDL_SCANCODE_P == kKeyP &&
              SDL_SCANCODE_KP_8 == 96 && SDL_NUM_SCANCODES == kKeyLast + 1);
static_assert(SDL_CONTROLLER_BUTTON_MAX == 21 && SDL_CONTROLLER_AXIS_MAX == 6);
inline TInputCode KeyCode(SDL_Scancode k) { return k > 0 && k <= kKeyLast ? TInputCode(k) : kNoInput; }
inline TInputCode PadButtonCode(Uint8 b) {
  return b < SDL_CONTROLLER_BUTTON_MAX ? TInputCode(kPadButton + b) : kNoInput;
}
inline TInputCode JoyButtonCode(Uint8 b) { return b < 64 ? TInputCode(kJoyButton + b) : kNoInput; }
// The directions a hat position holds: up, down, left, right.
inline std::array<TInputCode, 4> HatCodes(Uint8 hat) {
  return {TInputCode((hat & SDL_HAT_UP) ? kJoyHat + 0 : kNoInput),
          TInputCode((hat & SDL_HAT_DOWN) ? kJoyHat + 1 : kNoInput),
          TInputCode((hat & SDL_HAT_LEFT) ? kJoyHat + 2 : kNoInput),
          TInputCode((hat & SDL_HAT_RIGHT) ? kJoyHat + 3 : kNoInput)};
}

}  // namespace orv
