// The real backend: an SDL2 window, keyboard and joystick, SDL2_mixer sound and MIDI.
#pragma once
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

 private:
  struct Impl;
  std::unique_ptr<Impl> P_;
};

}  // namespace orv
