// The controls page of the options: which keys and pad buttons give the five
// buttons and the four directions. Its page and layout numbers sit beside the
// menu's own.
#pragma once
#include <cstdint>
#include <string>

#include "platform/Controls.h"

namespace orv {

constexpr int32_t mpKeys = 70;
constexpr uint8_t mlKeys = 7;
// The options page's row that leads here; its picture is also the page's title.
constexpr int32_t kMenuKeysItem = 40;
constexpr int32_t kMenuKeysWidth = 130;
// The nine controls, then the row that puts the defaults back.
constexpr int32_t kKeysResetRow = kControls;
constexpr int32_t kKeysRows = kControls + 1;
// Columns: the two keyboard keys, then the pad.
constexpr int32_t kKeysColumns = 3;
constexpr int32_t kKeysPadColumn = 2;

// Frames of listening for the new key before giving up, and of Escape held
// alone that give up at once.
constexpr int32_t kKeysListenFrames = 5 * 60;
constexpr int32_t kKeysEscapeFrames = 60;

struct TKeysPage {
  int32_t Column = 0;
  bool Listening = false;     // waiting for the new key or button of the cursor's row
  int32_t ListenFrames = 0;   // frames listened so far
  int32_t EscapeFrames = -1;  // frames Escape has been held alone while listening; -1: it is not
  // After listening the page reads no input until everything has been let
  // go: the key just pressed must not act as a menu button as well.
  bool WaitRelease = false;
  std::string Notice;  // what the last press did, shown under the help lines
};

}  // namespace orv
