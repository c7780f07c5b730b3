// The window backend's key and button maps: which window key code a key gives
// the game's key handler and the dialog, and which of the game's buttons and
// directions a key or pad button latches.
#pragma once
#include <SDL.h>

#include <cstdint>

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
  return vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_SPACE || (vk >= VK_F1 && vk <= VK_F5) ? vk : 0;
}

// The latch bits of a key that maps to a button or a direction; the keys of Poll.
inline uint32_t KeyTapBits(SDL_Scancode k) {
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

// The pad's buttons for the game's buttons 0..4, in the order Poll reads them.
inline constexpr SDL_GameControllerButton kPadButtons[5] = {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B,
                                                            SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y,
                                                            SDL_CONTROLLER_BUTTON_LEFTSHOULDER};

inline uint32_t PadTapBits(Uint8 button) {
  for (int b = 0; b < 5; ++b)
    if (button == kPadButtons[b]) return 1u << b;
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return kTapUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return kTapDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return kTapLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return kTapRight;
    default: return 0;
  }
}

inline uint32_t HatTapBits(Uint8 hat) {
  return ((hat & SDL_HAT_UP) ? kTapUp : 0u) | ((hat & SDL_HAT_DOWN) ? kTapDown : 0u) |
         ((hat & SDL_HAT_LEFT) ? kTapLeft : 0u) | ((hat & SDL_HAT_RIGHT) ? kTapRight : 0u);
}

}  // namespace orv
