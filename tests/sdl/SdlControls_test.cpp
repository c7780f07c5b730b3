// The window backend with a table of the player's own, on SDL's dummy video
// driver: its keys and pad inputs are read and latched, the ones it took away
// are not; the controls page's listening keeps what goes down (keys, pad
// buttons, a stick pushed past half way) and nothing else; the pause keys,
// the pad's Start and the window's focus reach the game.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "SdlFixture.h"
#include "platform/Controls.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlKeys.h"

namespace orv {
namespace {

using test::TVirtualPad;

constexpr TInputCode kJ = 13;
constexpr TInputCode kPadA = kPadButton + 0, kPadRB = kPadButton + 10;
constexpr TInputCode kRT = kPadAxis + 2 * 5 + 1, kLeftXPos = kPadAxis + 1;

struct TSink : IEventSink {
  std::vector<int> Keys;
  std::vector<bool> Focus;
  void FormKeyDown(int key, bool) override { Keys.push_back(key); }
  void FormClose() override {}
  void FormFocus(bool active) override { Focus.push_back(active); }
};

class SdlControls : public test::TSdlFixture<TSink> {
 protected:
  SdlControls() : TSdlFixture("Orvanta controls test") {}
  void Key(SDL_Scancode code, Uint32 window = 0, Uint8 repeat = 0) {
    for (bool down : {true, false}) {
      SDL_Event e{};
      e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
      e.key.windowID = window;
      e.key.repeat = repeat;
      e.key.keysym.scancode = code;
      e.key.keysym.sym = SDL_GetKeyFromScancode(code);
      Push(e);
    }
  }
  // The buttons polled, bit b for button b, and the direction.
  std::string Poll() {
    D.Input->Poll();
    const TInputState& s = D.Input->State();
    char p[32];
    std::snprintf(p, sizeof p, "x%d y%d b%d%d%d%d%d", s.X, s.Y, s.Buttons[0], s.Buttons[1], s.Buttons[2], s.Buttons[3],
                  s.Buttons[4]);
    return p;
  }
  // The backend's own window, found by its title.
  Uint32 MainWindow() {
    for (Uint32 id = 1; id < 64; ++id)
      if (SDL_Window* w = SDL_GetWindowFromID(id); w && SDL_GetWindowTitle(w) == Title) return id;
    return 0;
  }
};

TEST_F(SdlControls, TheTableDecidesWhatAKeyOrPadButtonLatches) {
  TControlTable t = DefaultControls();
  ASSERT_EQ(AssignKey(t, ctConfirm, 0, kJ).Kind, TAssignResult::Assigned);
  ASSERT_EQ(AssignKey(t, ctDown, 1, KeyCode(SDL_SCANCODE_KP_1)).Kind, TAssignResult::Assigned);
  D.Input->SetControls(t);
  Key(SDL_SCANCODE_J);
  EXPECT_EQ(Poll(), "x0 y0 b10000");
  Key(SDL_SCANCODE_Z);
  EXPECT_EQ(Poll(), "x0 y0 b00000");
  Key(SDL_SCANCODE_SPACE);
  EXPECT_EQ(Poll(), "x0 y0 b10000");
  Key(SDL_SCANCODE_KP_1);  // a diagonal no more: down only
  EXPECT_EQ(Poll(), "x0 y1 b00000");
  Key(SDL_SCANCODE_KP_2);  // replaced
  EXPECT_EQ(Poll(), "x0 y0 b00000");
  // Back to the defaults: Z again.
  D.Input->SetControls(DefaultControls());
  Key(SDL_SCANCODE_Z);
  EXPECT_EQ(Poll(), "x0 y0 b10000");
}

TEST_F(SdlControls, APadTriggerGivenToConfirmFires) {
  if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "a pad of this machine is connected; it would be read first";
  TVirtualPad pad;
  ASSERT_NE(pad.Joy, nullptr) << SDL_GetError();
  D.Display->ProcessMessages(Sink);
  EXPECT_EQ(D.Input->PadKind(), TPadKind::Pad);
  TControlTable t = DefaultControls();
  ASSERT_EQ(AssignPad(t, ctConfirm, kRT).Kind, TAssignResult::Assigned);
  D.Input->SetControls(t);
  D.Input->SetDeadZone(33);
  // The right trigger: the pad's whole axis is the trigger's way from let go to pressed.
  SDL_JoystickSetVirtualAxis(pad.Joy, 5, 20000);  // four fifths pressed
  EXPECT_EQ(Poll(), "x0 y0 b10000");
  SDL_JoystickSetVirtualAxis(pad.Joy, 5, -20000);  // a fifth: within the dead zone
  EXPECT_EQ(Poll(), "x0 y0 b00000");
  SDL_JoystickSetVirtualButton(pad.Joy, 0, 1);  // A gave its place to the trigger
  EXPECT_EQ(Poll(), "x0 y0 b00000");
  SDL_JoystickSetVirtualButton(pad.Joy, 0, 0);
}

TEST_F(SdlControls, ListeningKeepsWhatGoesDownAndNothingElse) {
  Key(SDL_SCANCODE_J);
  D.Input->SetCapture(true);
  EXPECT_TRUE(D.Input->TakePresses().empty()) << "what came before the listening";
  Key(SDL_SCANCODE_Q);
  Key(SDL_SCANCODE_Q, 4242);  // the dialog's window
  Key(SDL_SCANCODE_W, 0, 1);  // a repeat
  Key(SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(D.Input->TakePresses(), (std::vector<TInputCode>{KeyCode(SDL_SCANCODE_Q), kKeyEscape}));
  EXPECT_TRUE(D.Input->TakePresses().empty());
  if (SDL_NumJoysticks() == 0) {
    TVirtualPad pad;
    ASSERT_NE(pad.Joy, nullptr) << SDL_GetError();
    D.Display->ProcessMessages(Sink);
    D.Input->SetCapture(true);
    SDL_JoystickSetVirtualButton(pad.Joy, 10, 1);  // the right shoulder
    SDL_JoystickSetVirtualAxis(pad.Joy, 0, 8000);  // the stick a quarter of the way: no press
    SDL_JoystickSetVirtualAxis(pad.Joy, 0, 30000);
    D.Input->Poll();
    std::vector<TInputCode> presses = D.Input->TakePresses();
    std::sort(presses.begin(), presses.end());
    EXPECT_EQ(presses, (std::vector<TInputCode>{kPadRB, kLeftXPos}));
    EXPECT_TRUE(D.Input->InputHeld(kPadRB));
    EXPECT_TRUE(D.Input->InputHeld(kLeftXPos));
    EXPECT_FALSE(D.Input->InputHeld(kPadA));
    SDL_JoystickSetVirtualButton(pad.Joy, 10, 0);
    SDL_JoystickSetVirtualAxis(pad.Joy, 0, 0);
    D.Input->Poll();
  }
  D.Input->SetCapture(false);
  Key(SDL_SCANCODE_Q);
  EXPECT_TRUE(D.Input->TakePresses().empty());
}

TEST_F(SdlControls, PauseKeysStartAndTheFocusReachTheGame) {
  Key(SDL_SCANCODE_P);
  Key(SDL_SCANCODE_PAUSE);
  Key(SDL_SCANCODE_O);
  D.Display->ProcessMessages(Sink);
  EXPECT_EQ(Sink.Keys, (std::vector<int>{VK_P, VK_PAUSE}));
  const Uint32 win = MainWindow();
  ASSERT_NE(win, 0u);
  for (Uint8 what : {Uint8(SDL_WINDOWEVENT_FOCUS_LOST), Uint8(SDL_WINDOWEVENT_FOCUS_GAINED)}) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = win;
    e.window.event = what;
    Push(e);
  }
  D.Display->ProcessMessages(Sink);
  EXPECT_EQ(Sink.Focus, (std::vector<bool>{false, true}));
  if (SDL_NumJoysticks() == 0) {
    TVirtualPad pad;
    ASSERT_NE(pad.Joy, nullptr) << SDL_GetError();
    D.Display->ProcessMessages(Sink);
    Sink.Keys.clear();
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.which = pad.Id;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    e.cbutton.state = SDL_PRESSED;
    Push(e);
    D.Display->ProcessMessages(Sink);
    EXPECT_EQ(Sink.Keys, std::vector<int>{VK_PAUSE});
  }
}

}  // namespace
}  // namespace orv
