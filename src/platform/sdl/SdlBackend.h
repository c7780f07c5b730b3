// The real backend: an SDL2 window, keyboard and joystick, SDL2_mixer sound and MIDI.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Devices.h"

namespace orv {

class TSdlBackend {
 public:
  TSdlBackend();
  ~TSdlBackend();
  // Opens the window, the audio device and the first joystick. Returns "" or a message.
  std::string Open(const std::string& title);
  TDevices Devices();
  // Smooth or sharp scaling for this run and after, whatever the options file says.
  void SetSmooth(bool smooth);
  bool QuitRequested() const;
  // The clock the input ages latched presses by, in milliseconds on the
  // events' clock (SDL's ticks unless set; tests set their own).
  void SetInputClock(uint32_t (*ticks)());

 private:
  struct Impl;
  std::unique_ptr<Impl> P_;
};

}  // namespace orv
