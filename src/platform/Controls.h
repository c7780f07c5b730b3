// The player's controls: which keyboard keys and pad inputs give the game's
// five buttons and four directions, how a new key is assigned, how the table
// is named in the options file and on screen, and how the inputs held read as
// the game's input state. The backends read their devices through it.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/Devices.h"

namespace orv {

// An input the player can press. Keyboard keys are counted by their USB usage
// number (as SDL's scancodes count them), so a key is the same key in every
// keyboard layout; pads by button or by axis and direction.
using TInputCode = uint16_t;
constexpr TInputCode kNoInput = 0;
constexpr TInputCode kKeyLast = 0x1FF;     // keys 1..kKeyLast
constexpr TInputCode kPadButton = 0x200;   // + button of a pad with a known layout (SDL game controller, 0..20)
constexpr TInputCode kPadAxis = 0x240;     // + 2 axis + 1 for the positive side, axes 0..5
constexpr TInputCode kJoyButton = 0x280;   // + button of a joystick read by number (0..63)
constexpr TInputCode kJoyAxis = 0x300;     // + 2 axis + 1 for the positive side, axes 0..15
constexpr TInputCode kJoyHat = 0x340;      // + direction of its first hat: 0 up, 1 down, 2 left, 3 right
constexpr TInputCode kInputCodes = 0x344;  // codes are below this

// Keys the game itself names.
constexpr TInputCode kKeyEscape = 41;
constexpr TInputCode kKeyP = 19;

enum class TInputKind { None, Key, Pad, Joystick };
TInputKind KindOf(TInputCode c);
// Whether an input is an axis direction (read against the dead zone) rather than a button or key.
bool IsAxis(TInputCode c);

// The device a pad input is read from.
enum class TPadKind { None, Pad, Joystick };

// Rows of the table: the five buttons (0..4), then the four directions.
enum TControl : int { ctConfirm, ctCancel, ctCategory, ctPlacement, ctSkill, ctUp, ctDown, ctLeft, ctRight, kControls };
constexpr int kKeySlots = 2;

struct TControlRow {
  std::array<TInputCode, kKeySlots> Keys{};  // keyboard keys; kNoInput for an empty slot
  TInputCode Pad = kNoInput;                 // on a pad with a known layout
  TInputCode Joystick = kNoInput;            // on a joystick read by number
  bool operator==(const TControlRow&) const = default;
};

struct TControlTable {
  std::array<TControlRow, kControls> Rows{};
  bool operator==(const TControlTable&) const = default;
};

// The keys and buttons the game has always had: Z / Space, X / Escape, C, A,
// S, the cursor keys and keypad 8 / 2 / 4 / 6; a pad's A, B, X, Y and left
// shoulder and its left stick; a joystick's buttons 1 to 5 and first two axes.
// Beside the table, and while no row takes them, keypad 7 / 9 / 1 / 3 give
// the diagonals, a pad's D-pad and a joystick's first hat the directions.
const TControlTable& DefaultControls();

// Inputs no row can take: the function keys F1 to F5 and P / Pause, which
// keep their own work; Alt (Alt+Return), the system keys and the lock keys;
// a pad's Start (the pause) and its guide button.
bool ReservedInput(TInputCode c);

// ---- names ----
// The name in the options file: "Z", "Space", "Keypad8", a pad's "A" or
// "LeftY-", a joystick's "Button3" or "Axis2+"; "" for kNoInput.
std::string InputName(TInputCode c);
// The input of a name of that kind (letter case ignored); kNoInput when unknown.
TInputCode ParseInputName(const std::string& name, TInputKind kind);
// The label on the assignment page: "Z", "テンキー8", "左スティック↑", "ボタン3"; "－" for kNoInput.
std::string InputLabel(TInputCode c);
// The row's key in the options file ("Confirm", "Up", ...).
const char* ControlKeyName(int row);

// ---- assignment ----
struct TAssignResult {
  enum TKind {
    Assigned,  // the input is the row's now
    Same,      // it already was, in that place
    Reserved,  // the input is one no row can take
    Only,      // it is the only key of another row, and nothing can go back there
    WrongKind  // a key for a pad slot or the other way round
  } Kind = Assigned;
  int MovedFrom = -1;              // the row the input was taken from, or -1
  TInputCode Returned = kNoInput;  // what that row got back in its place
};
// Puts key into slot (0 or 1) of row. A key another row has is moved, not
// doubled; the row it leaves takes the key it replaces when it would
// otherwise have none. Within the row the two slots swap.
TAssignResult AssignKey(TControlTable& t, int row, int slot, TInputCode key);
// Puts a pad or joystick input into the row's slot of that kind; taken from
// another row, that row gets the row's old input in exchange.
TAssignResult AssignPad(TControlTable& t, int row, TInputCode input);

// ---- the options file ----
// The section's keys and values for t, in row order: "Confirm" = "Z,Space",
// "ConfirmPad" = "A", "ConfirmJoystick" = "Button1", ...
std::vector<std::pair<std::string, std::string>> ControlValues(const TControlTable& t);
// The keys ControlValues writes.
std::vector<std::string> ControlValueKeys();
// Reads a section's values (look up a key; false when absent). A row that is
// absent keeps its default. Returns "" and sets out, or what is wrong (in
// Japanese) and leaves out as it was: an unknown or reserved name, a key on
// two rows, a row without keys, too many keys.
template <class TLookup>
std::string ReadControlValues(TLookup lookup, TControlTable& out);
std::string ParseControlValues(const std::vector<std::pair<std::string, std::string>>& present, TControlTable& out);

// ---- reading the devices ----
// How far each input is pressed, as a device reads it now: 0 up, up to 32767
// (a key or button down reads 32767; an axis direction its deflection that way).
class IInputLevels {
 public:
  virtual ~IInputLevels() = default;
  virtual int Level(TInputCode c) const = 0;
};

// The table turned round: which buttons and directions each input latches
// (bits 0..4 the buttons, then kTapLeft, kTapRight, kTapUp, kTapDown), for the
// presses seen between two polls.
struct TControlLookup {
  std::array<uint32_t, kInputCodes> Bits{};
  uint32_t Of(TInputCode c) const { return c < kInputCodes ? Bits[c] : 0u; }
};
TControlLookup MakeControlLookup(const TControlTable& t);

// The game's input state from the keyboard and the pad of kind pad: the
// keyboard's buttons and directions, the pad's (its stick before its D-pad
// or hat), merged as one device: a button is down when it is down on either,
// a direction the keyboard's unless it gives none. Ctrl is left clear.
TInputState ReadControls(const TControlTable& t, TPadKind pad, const IInputLevels& levels, int deadZonePercent);

template <class TLookup>
std::string ReadControlValues(TLookup lookup, TControlTable& out) {
  std::vector<std::pair<std::string, std::string>> present;
  for (const std::string& key : ControlValueKeys()) {
    std::string value;
    if (lookup(key, value)) present.emplace_back(key, value);
  }
  return ParseControlValues(present, out);
}

}  // namespace orv
