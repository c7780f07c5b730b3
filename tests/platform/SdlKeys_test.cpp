// The window's key and pad maps: Alt+Return goes to the game as the
// full-screen toggle and is never a Return or a button press; the keys and pad
// buttons latch the game's buttons 1 to 5 and the four directions, as the
// player's table says.
#include "platform/sdl/SdlKeys.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// The latch bits a key, pad button or hat position gives under the table's
// lookup, as the backend's event watch finds them.
uint32_t KeyTapBits(const TControlLookup& l, SDL_Scancode k) { return l.Of(KeyCode(k)); }
uint32_t PadTapBits(const TControlLookup& l, Uint8 button) { return l.Of(PadButtonCode(button)); }
uint32_t HatTapBits(const TControlLookup& l, Uint8 hat) {
  uint32_t bits = 0;
  for (TInputCode c : HatCodes(hat)) bits |= l.Of(c);
  return bits;
}

// Mod is the whole modifier mask, so Shift or Num Lock may be set beside Alt and the toggle must
// still be recognised; comparing the mask with one Alt value would fail those rows. Alt changes
// the result for the two Return keys, while F4 and Space keep their codes. A result of 0 means
// that the key is not passed on.
TEST(SdlKeys, GameWindowKeysAndTheFullScreenToggle) {
  const struct {
    const char* What;
    SDL_Keycode Key;
    Uint16 Mod;
    int Want;
  } cases[] = {
      {"Return", SDLK_RETURN, KMOD_NONE, VK_RETURN},
      {"keypad Enter", SDLK_KP_ENTER, KMOD_NONE, VK_RETURN},
      {"left Alt+Return", SDLK_RETURN, KMOD_LALT, kKeyToggleFullScreen},
      {"right Alt+Return", SDLK_RETURN, KMOD_RALT, kKeyToggleFullScreen},
      {"Alt+keypad Enter", SDLK_KP_ENTER, KMOD_LALT, kKeyToggleFullScreen},
      {"Shift+Alt+Return", SDLK_RETURN, KMOD_LALT | KMOD_LSHIFT, kKeyToggleFullScreen},
      {"Alt+Return with Num Lock on", SDLK_RETURN, KMOD_LALT | KMOD_NUM, kKeyToggleFullScreen},
      {"Ctrl+Return", SDLK_RETURN, KMOD_LCTRL, VK_RETURN},
      {"Shift+Return", SDLK_RETURN, KMOD_LSHIFT, VK_RETURN},
      {"F4", SDLK_F4, KMOD_NONE, VK_F4},
      {"Alt+F4 is still F4", SDLK_F4, KMOD_LALT, VK_F4},
      {"Alt+Space is Space", SDLK_SPACE, KMOD_LALT, VK_SPACE},
      {"F1", SDLK_F1, KMOD_NONE, VK_F1},
      {"F5", SDLK_F5, KMOD_NONE, VK_F5},
      {"Escape", SDLK_ESCAPE, KMOD_NONE, VK_ESCAPE},
      {"F6 is not the game's", SDLK_F6, KMOD_NONE, 0},
      {"Z is read by polling, not sent", SDLK_z, KMOD_NONE, 0},
      {"Tab is the dialog's", SDLK_TAB, KMOD_NONE, 0},
      {"Alt alone", SDLK_LALT, KMOD_LALT, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(GameWindowKey(c.Key, c.Mod), c.Want) << c.What;
}

TEST(SdlKeys, KeysLatchTheGamesButtonsAndDirections) {
  const struct {
    SDL_Scancode Key;
    uint32_t Want;
  } cases[] = {
      {SDL_SCANCODE_Z, 1u << 0},
      {SDL_SCANCODE_SPACE, 1u << 0},
      {SDL_SCANCODE_X, 1u << 1},
      {SDL_SCANCODE_ESCAPE, 1u << 1},
      {SDL_SCANCODE_C, 1u << 2},
      {SDL_SCANCODE_A, 1u << 3},
      {SDL_SCANCODE_S, 1u << 4},
      {SDL_SCANCODE_UP, kTapUp},
      {SDL_SCANCODE_KP_2, kTapDown},
      {SDL_SCANCODE_LEFT, kTapLeft},
      {SDL_SCANCODE_KP_6, kTapRight},
      {SDL_SCANCODE_KP_7, kTapUp | kTapLeft},
      {SDL_SCANCODE_KP_3, kTapDown | kTapRight},
      // Return is no button: with Alt it switches the screen and must confirm nothing.
      {SDL_SCANCODE_RETURN, 0u},
      {SDL_SCANCODE_KP_ENTER, 0u},
      {SDL_SCANCODE_LALT, 0u},
      {SDL_SCANCODE_F4, 0u},
  };
  const TControlLookup l = MakeControlLookup(DefaultControls());
  for (const auto& c : cases) EXPECT_EQ(KeyTapBits(l, c.Key), c.Want) << SDL_GetScancodeName(c.Key);
}

TEST(SdlKeys, PadButtonsInThePadsOwnNames) {
  const struct {
    SDL_GameControllerButton Button;
    uint32_t Want;
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_A, 1u << 0},
      {SDL_CONTROLLER_BUTTON_B, 1u << 1},
      {SDL_CONTROLLER_BUTTON_X, 1u << 2},
      {SDL_CONTROLLER_BUTTON_Y, 1u << 3},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 1u << 4},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0u},
      {SDL_CONTROLLER_BUTTON_START, 0u},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, kTapUp},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kTapDown},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kTapLeft},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kTapRight},
  };
  const TControlLookup l = MakeControlLookup(DefaultControls());
  for (const auto& c : cases) EXPECT_EQ(PadTapBits(l, Uint8(c.Button)), c.Want) << int(c.Button);
  const struct {
    Uint8 Hat;
    uint32_t Want;
  } hats[] = {
      {SDL_HAT_CENTERED, 0u},
      {SDL_HAT_UP, kTapUp},
      {SDL_HAT_RIGHTDOWN, kTapRight | kTapDown},
      {SDL_HAT_LEFTUP, kTapLeft | kTapUp},
      {SDL_HAT_LEFT, kTapLeft},
  };
  for (const auto& c : hats) EXPECT_EQ(HatTapBits(l, c.Hat), c.Want) << int(c.Hat);
}

// A table of the player's own: the keys and buttons it names latch, the
// ones it took away latch nothing, and a keypad diagonal given to a button
// is no diagonal any more.
TEST(SdlKeys, AnAssignedTableLatchesItsOwnKeys) {
  TControlTable t = DefaultControls();
  ASSERT_EQ(AssignKey(t, ctConfirm, 0, KeyCode(SDL_SCANCODE_J)).Kind, TAssignResult::Assigned);
  ASSERT_EQ(AssignKey(t, ctCancel, 1, KeyCode(SDL_SCANCODE_KP_7)).Kind, TAssignResult::Assigned);
  ASSERT_EQ(AssignPad(t, ctConfirm, PadButtonCode(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)).Kind, TAssignResult::Assigned);
  const TControlLookup l = MakeControlLookup(t);
  EXPECT_EQ(KeyTapBits(l, SDL_SCANCODE_J), 1u << 0);
  EXPECT_EQ(KeyTapBits(l, SDL_SCANCODE_Z), 0u);
  EXPECT_EQ(KeyTapBits(l, SDL_SCANCODE_SPACE), 1u << 0);
  EXPECT_EQ(KeyTapBits(l, SDL_SCANCODE_KP_7), 1u << 1);
  EXPECT_EQ(KeyTapBits(l, SDL_SCANCODE_ESCAPE), 0u);
  EXPECT_EQ(KeyTapBits(l, SDL_SCANCODE_KP_9), kTapUp | kTapRight);
  EXPECT_EQ(PadTapBits(l, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), 1u << 0);
  EXPECT_EQ(PadTapBits(l, SDL_CONTROLLER_BUTTON_A), 0u);
}

}  // namespace
}  // namespace orv
