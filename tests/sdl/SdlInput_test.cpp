// The window backend's input on SDL's dummy video and audio drivers: key and
// pad events pushed into SDL's queue as the system would deliver them, then
// polled as the game polls. Taps shorter than a frame read as held at the
// next poll only, and not when they are stale; the window keys reach the
// game's key handler (Alt+Return as the full-screen toggle, never a Return);
// pads are read as they come and go.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "SdlFixture.h"
#include "platform/sdl/SdlBackend.h"

namespace orv {
namespace {

using test::gNow;
using test::TVirtualPad;

struct TSink : IEventSink {
  std::vector<std::pair<int, bool>> Keys;
  int Closes = 0;
  void FormKeyDown(int key, bool ctrl) override { Keys.push_back({key, ctrl}); }
  void FormClose() override { ++Closes; }
};

struct TPolled {
  int X = 0, Y = 0;
  int Buttons = 0;  // bit b: button b down
  bool operator==(const TPolled&) const = default;
};

std::ostream& operator<<(std::ostream& o, const TPolled& p) {
  return o << "x " << p.X << ", y " << p.Y << ", buttons " << p.Buttons;
}

class SdlInput : public test::TSdlFixture<TSink> {
 protected:
  SdlInput() : TSdlFixture("Orvanta test") {}
  void Key(bool down, SDL_Scancode code, SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint32 window = 0, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.windowID = window;
    e.key.repeat = repeat;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    Push(e);
  }
  // A press and its release, both before the next poll. SDL stamps each pushed
  // event with its own clock, so the release may come a millisecond or more
  // after the press on a busy machine: the test's clock stays at the press.
  void Tap(SDL_Scancode code, SDL_Keycode sym) {
    Key(true, code, sym);
    const uint32_t pressed = gNow;
    Key(false, code, sym);
    gNow = pressed;
  }
  void PadButton(bool down, SDL_JoystickID pad, SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = Uint8(button);
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    Push(e);
  }
  TPolled Poll() {
    D.Input->Poll();
    const TInputState& s = D.Input->State();
    TPolled p{s.X, s.Y, 0};
    for (int b = 0; b < 5; ++b)
      if (s.Buttons[b]) p.Buttons |= 1 << b;
    return p;
  }
};

TEST_F(SdlInput, ATapReadsAsHeldAtTheNextPollOnly) {
  struct Case {
    const char* Name;
    SDL_Scancode Code;
    SDL_Keycode Sym;
    TPolled Want;
  };
  const Case cases[] = {
      {"Z", SDL_SCANCODE_Z, SDLK_z, {0, 0, 1 << 0}},
      {"Space", SDL_SCANCODE_SPACE, SDLK_SPACE, {0, 0, 1 << 0}},
      {"X", SDL_SCANCODE_X, SDLK_x, {0, 0, 1 << 1}},
      {"Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, {0, 0, 1 << 1}},
      {"C", SDL_SCANCODE_C, SDLK_c, {0, 0, 1 << 2}},
      {"A", SDL_SCANCODE_A, SDLK_a, {0, 0, 1 << 3}},
      {"S", SDL_SCANCODE_S, SDLK_s, {0, 0, 1 << 4}},
      {"up", SDL_SCANCODE_UP, SDLK_UP, {0, -1, 0}},
      {"down", SDL_SCANCODE_DOWN, SDLK_DOWN, {0, 1, 0}},
      {"left", SDL_SCANCODE_LEFT, SDLK_LEFT, {-1, 0, 0}},
      {"right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, {1, 0, 0}},
      {"keypad 8", SDL_SCANCODE_KP_8, SDLK_KP_8, {0, -1, 0}},
      {"keypad 2", SDL_SCANCODE_KP_2, SDLK_KP_2, {0, 1, 0}},
      {"keypad 4", SDL_SCANCODE_KP_4, SDLK_KP_4, {-1, 0, 0}},
      {"keypad 6", SDL_SCANCODE_KP_6, SDLK_KP_6, {1, 0, 0}},
      {"keypad 7", SDL_SCANCODE_KP_7, SDLK_KP_7, {-1, -1, 0}},
      {"keypad 9", SDL_SCANCODE_KP_9, SDLK_KP_9, {1, -1, 0}},
      {"keypad 1", SDL_SCANCODE_KP_1, SDLK_KP_1, {-1, 1, 0}},
      {"keypad 3", SDL_SCANCODE_KP_3, SDLK_KP_3, {1, 1, 0}},
      {"Return is no button", SDL_SCANCODE_RETURN, SDLK_RETURN, {0, 0, 0}},
      {"D is no button", SDL_SCANCODE_D, SDLK_d, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    Tap(c.Code, c.Sym);
    EXPECT_EQ(Poll(), c.Want) << c.Name;
    EXPECT_EQ(Poll(), TPolled{}) << c.Name << ": read again at the poll after";
    Messages();
  }
  // Two taps between two polls both count.
  Tap(SDL_SCANCODE_Z, SDLK_z);
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  EXPECT_EQ(Poll(), (TPolled{-1, 0, 1}));
  EXPECT_EQ(Poll(), TPolled{});
}

TEST_F(SdlInput, ATapTheGameDidNotPollForWithin100MillisecondsIsDropped) {
  struct Case {
    uint32_t Later;  // milliseconds from the press to the poll
    bool Read;
  };
  for (const Case c : {Case{0, true}, Case{99, true}, Case{100, true}, Case{101, false}, Case{5000, false}}) {
    Tap(SDL_SCANCODE_X, SDLK_x);
    gNow += c.Later;
    EXPECT_EQ(Poll(), (TPolled{0, 0, c.Read ? 1 << 1 : 0})) << c.Later << " ms";
    EXPECT_EQ(Poll(), TPolled{}) << c.Later << " ms";
  }
}

TEST_F(SdlInput, RepeatsAndKeysOfOtherWindowsAreNoTaps) {
  Key(true, SDL_SCANCODE_Z, SDLK_z, KMOD_NONE, 0, 1);  // a key held down repeating
  EXPECT_EQ(Poll(), TPolled{});
  Key(true, SDL_SCANCODE_Z, SDLK_z, KMOD_NONE, 4242);  // the screen-mode dialog's window, say
  EXPECT_EQ(Poll(), TPolled{});
  // Alt+Return is the full-screen toggle: it latches nothing, and Alt+Z is still Z.
  Key(true, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
  EXPECT_EQ(Poll(), TPolled{});
  Key(true, SDL_SCANCODE_Z, SDLK_z, KMOD_LALT);
  EXPECT_EQ(Poll(), (TPolled{0, 0, 1}));
}

TEST_F(SdlInput, WindowKeysReachTheGameAndAltReturnIsTheFullScreenToggle) {
  struct Case {
    SDL_Keycode Sym;
    Uint16 Mod;
    Uint32 Window;
    Uint8 Repeat;
  };
  const Case keys[] = {
      {SDLK_F1, KMOD_NONE, 0, 0},     {SDLK_F2, KMOD_LCTRL, 0, 0},      {SDLK_F3, KMOD_NONE, 0, 0},
      {SDLK_F4, KMOD_NONE, 0, 0},     {SDLK_F5, KMOD_NONE, 0, 0},       {SDLK_RETURN, KMOD_NONE, 0, 0},
      {SDLK_RETURN, KMOD_LALT, 0, 0}, {SDLK_KP_ENTER, KMOD_RALT, 0, 0}, {SDLK_RETURN, KMOD_LCTRL | KMOD_LALT, 0, 0},
      {SDLK_ESCAPE, KMOD_NONE, 0, 0}, {SDLK_SPACE, KMOD_NONE, 0, 0},    {SDLK_z, KMOD_NONE, 0, 0},
      {SDLK_F6, KMOD_NONE, 0, 0},     {SDLK_F1, KMOD_NONE, 4242, 0},    {SDLK_F1, KMOD_NONE, 0, 1},
  };
  for (const Case& k : keys) Key(true, SDL_GetScancodeFromKey(k.Sym), k.Sym, k.Mod, k.Window, k.Repeat);
  Messages();
  const std::vector<std::pair<int, bool>> want = {
      {VK_F1, false},
      {VK_F2, true},
      {VK_F3, false},
      {VK_F4, false},
      {VK_F5, false},
      {VK_RETURN, false},
      {kKeyToggleFullScreen, false},
      {kKeyToggleFullScreen, false},
      {kKeyToggleFullScreen, false},
      {VK_ESCAPE, false},
      {VK_SPACE, false},
  };
  EXPECT_EQ(Sink.Keys, want);
  EXPECT_EQ(Sink.Closes, 0);
  EXPECT_FALSE(B.QuitRequested());
  // Closing the window ends the game once.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  Messages();
  EXPECT_EQ(Sink.Closes, 1);
  EXPECT_TRUE(B.QuitRequested());
}

// Buttons of the virtual controller's layout: A B X Y, back, guide, start,
// the sticks, the shoulders, then the pad's four directions.
enum { kA = 0, kB = 1, kX = 2, kY = 3, kLeftShoulder = 9, kDpadUp = 11, kDpadDown = 12, kDpadLeft = 13 };

TEST_F(SdlInput, APadIsReadFromItsComingToItsGoing) {
  if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "a pad of this machine is connected; it would be read first";
  TVirtualPad pad;
  ASSERT_NE(pad.Joy, nullptr) << SDL_GetError();
  Messages();  // its arrival
  // Buttons A, B, X, Y and the left shoulder are the game's buttons 0 to 4, held for as long as they are down.
  const std::pair<int, int> buttons[] = {{kA, 0}, {kB, 1}, {kX, 2}, {kY, 3}, {kLeftShoulder, 4}};
  for (auto [b, game] : buttons) {
    pad.Button(b, true);
    EXPECT_EQ(Poll(), (TPolled{0, 0, 1 << game})) << "pad button " << b;
    EXPECT_EQ(Poll(), (TPolled{0, 0, 1 << game})) << "pad button " << b << " still down";
    pad.Button(b, false);
    EXPECT_EQ(Poll(), TPolled{}) << "pad button " << b << " let go";
  }
  // The left stick beyond the dead zone, in percent of full deflection; the
  // pad's directions while the stick is at rest.
  D.Input->SetDeadZone(33);
  struct Stick {
    int X, Y;
    TPolled Want;
  };
  const Stick sticks[] = {{9830, 0, {}},            // 30 %
                          {13107, 0, {1, 0, 0}},    // 40 %
                          {-13107, 0, {-1, 0, 0}},  //
                          {0, 32767, {0, 1, 0}},    //
                          {0, -9830, {}},           //
                          {-32768, -32768, {-1, -1, 0}}};
  for (const Stick& s : sticks) {
    pad.Axis(0, s.X);
    pad.Axis(1, s.Y);
    EXPECT_EQ(Poll(), s.Want) << s.X << ", " << s.Y;
  }
  pad.Axis(0, 0);
  pad.Axis(1, 0);
  pad.Button(kDpadUp, true);
  pad.Button(kDpadLeft, true);
  EXPECT_EQ(Poll(), (TPolled{-1, -1, 0}));
  pad.Button(kDpadUp, false);
  pad.Button(kDpadLeft, false);
  EXPECT_EQ(Poll(), TPolled{});

  // A press and release between two polls reads once, from this pad only.
  PadButton(true, pad.Id, SDL_CONTROLLER_BUTTON_B);
  PadButton(false, pad.Id, SDL_CONTROLLER_BUTTON_B);
  PadButton(true, pad.Id, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  PadButton(true, pad.Id + 77, SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(Poll(), (TPolled{0, 1, 1 << 1}));
  EXPECT_EQ(Poll(), TPolled{});
  Messages();

  // Pulled out with its button down: nothing is held any more, whether its
  // going was seen in the game's messages or first at the poll.
  pad.Button(kA, true);
  EXPECT_EQ(Poll(), (TPolled{0, 0, 1}));
  pad.Detach();
  Messages();
  EXPECT_EQ(Poll(), TPolled{});
  TVirtualPad second;
  ASSERT_NE(second.Joy, nullptr) << SDL_GetError();
  Messages();
  second.Button(kY, true);
  EXPECT_EQ(Poll(), (TPolled{0, 0, 1 << 3})) << "the pad plugged in next";
  // Swapped for another while a message box's loop took the events: the poll
  // finds the new one itself.
  second.Detach();
  TVirtualPad third;
  ASSERT_NE(third.Joy, nullptr) << SDL_GetError();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  third.Button(kDpadDown, true);
  EXPECT_EQ(Poll(), (TPolled{0, 1, 0}));
  third.Detach();
  Messages();
  EXPECT_EQ(Poll(), TPolled{});
}

// A joystick SDL knows no layout for: buttons 1 to 5 are the game's buttons,
// the first two axes and the hat the directions.
TEST_F(SdlInput, AJoystickWithoutALayoutIsReadByNumber) {
  if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "a pad of this machine is connected; it would be read first";
  TVirtualPad joy(SDL_JOYSTICK_TYPE_UNKNOWN);
  ASSERT_NE(joy.Joy, nullptr) << SDL_GetError();
  Messages();
  for (int b = 0; b < 5; ++b) {
    joy.Button(b, true);
    EXPECT_EQ(Poll(), (TPolled{0, 0, 1 << b})) << "button " << b;
    joy.Button(b, false);
  }
  joy.Button(5, true);
  EXPECT_EQ(Poll(), TPolled{}) << "a sixth button is none of the game's";
  joy.Button(5, false);
  joy.Axis(0, 20000);
  EXPECT_EQ(Poll(), (TPolled{1, 0, 0}));
  joy.Axis(0, 0);
  joy.Hat(SDL_HAT_DOWN | SDL_HAT_LEFT);
  EXPECT_EQ(Poll(), (TPolled{-1, 1, 0}));
  joy.Hat(SDL_HAT_CENTERED);
  EXPECT_EQ(Poll(), TPolled{});
}

}  // namespace
}  // namespace orv
