// The window backend opened for a test on SDL's dummy video and audio
// drivers: events pushed into SDL's queue as the system would deliver them,
// a clock of the test's own for the age of a latched press, and virtual pads.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <string>
#include <utility>

#include "platform/sdl/SdlBackend.h"

namespace orv::test {

// The clock the backend ages latched presses by; each pushed event sets it
// to the event's own stamp, so that no wall clock decides a test.
inline uint32_t gNow = 0;
inline uint32_t TestClock() { return gNow; }

// The backend with its window of the given title; Sink takes what the
// window system reports.
template <class TSink>
class TSdlFixture : public ::testing::Test {
 protected:
  explicit TSdlFixture(std::string title) : Title(std::move(title)) {}
  void SetUp() override {
    // Never a real window or sound device, whatever the machine has.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The hidden window never has the focus; pads report to it all the same.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(B.Open(Title), "");
    B.SetInputClock(TestClock);
    D = B.Devices();
    Messages();  // what opening the window queued
    Sink = {};
  }
  void Push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    gNow = e.common.timestamp;
  }
  void Messages() { D.Display->ProcessMessages(Sink); }

  const std::string Title;
  TSdlBackend B;
  TDevices D;
  TSink Sink;
};

// A virtual pad that SDL knows the layout of (or, of another type, a
// joystick without one), and a handle of the test's own to move its sticks
// and press its buttons.
struct TVirtualPad {
  explicit TVirtualPad(SDL_JoystickType type = SDL_JOYSTICK_TYPE_GAMECONTROLLER) {
    const int index = SDL_JoystickAttachVirtual(type, 6, 15, 1);
    if (index < 0) return;
    Id = SDL_JoystickGetDeviceInstanceID(index);
    Joy = SDL_JoystickOpen(index);
  }
  ~TVirtualPad() { Detach(); }
  void Detach() {
    if (!Joy) return;
    SDL_JoystickClose(Joy);
    Joy = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == Id) SDL_JoystickDetachVirtual(i);
  }
  void Button(int b, bool down) { SDL_JoystickSetVirtualButton(Joy, b, down ? 1 : 0); }
  void Axis(int a, int value) { SDL_JoystickSetVirtualAxis(Joy, a, Sint16(value)); }
  void Hat(Uint8 value) { SDL_JoystickSetVirtualHat(Joy, 0, value); }
  SDL_Joystick* Joy = nullptr;
  SDL_JoystickID Id = -1;
};

}  // namespace orv::test
