/*
 * Maps raw key, pad and joystick codes to the game's controls, and converts those codes to and
 * from option file names and screen labels. One TControlTable carries the state: it starts as
 * DefaultControls, is replaced by ParseControlValues or edited by AssignKey and AssignPad, and is
 * written out through ControlValues. ReadControls polls the devices against that table, while
 * MakeControlLookup turns the same table into bits indexed by code. Both add the diagonal keypad
 * keys, the D-pad and the hat as extra directions, but only while no row of the table uses them. A
 * lookup is a snapshot, so it has to be made again after the table changes.
 */
#include "platform/Controls.h"

#include <algorithm>
#include <cctype>

#include "platform/Language.h"

namespace orv {

namespace {

// USB usage numbers of the keys named below.
enum : TInputCode {
  kA = 4,
  kC = 6,
  kS = 22,
  kX = 27,
  kZ = 29,
  kSpace = 44,
  kF1 = 58,
  kF5 = 62,
  kPause = 72,
  kRight = 79,
  kLeft = 80,
  kDown = 81,
  kUp = 82,
  // The keypad digits are consecutive, and InputName and InputLabel work out the digit by
  // subtraction: 94 - 89 + 1 = 6.
  kKeypad1 = 89,
  kKeypad2 = 90,
  kKeypad3 = 91,
  kKeypad4 = 92,
  kKeypad6 = 94,
  kKeypad7 = 95,
  kKeypad8 = 96,
  kKeypad9 = 97,
};

// Pad buttons and axes as SDL's game controller numbers them.
enum : int {
  kPadA = 0,
  kPadB = 1,
  kPadX = 2,
  kPadY = 3,
  kPadGuide = 5,
  kPadStart = 6,
  kPadLeftShoulder = 9,
  kPadDpadUp = 11,
  kPadDpadDown = 12,
  kPadDpadLeft = 13,
  kPadDpadRight = 14,
  // Sizes the name and label tables and bounds the pad button range in KindOf, so all of them have
  // to change together.
  kPadButtons = 21,
  kAxisLeftX = 0,
  kAxisLeftY = 1,
  kPadAxes = 6,
  kJoyButtons = 64,
  kJoyAxes = 16,
};

constexpr TInputCode PadButton(int b) { return TInputCode(kPadButton + b); }
// Each axis takes two neighbouring codes, the negative side first: axis 1 positive is kPadAxis +
// 3. InputName undoes this with / 2 for the axis and % 2 for the side.
constexpr TInputCode PadAxis(int a, bool positive) { return TInputCode(kPadAxis + 2 * a + (positive ? 1 : 0)); }
constexpr TInputCode JoyButton(int b) { return TInputCode(kJoyButton + b); }
constexpr TInputCode JoyAxis(int a, bool positive) { return TInputCode(kJoyAxis + 2 * a + (positive ? 1 : 0)); }
// Directions run 0 up, 1 down, 2 left, 3 right, the order shared by kHatNames, kHatLabels and
// ExtraBits.
constexpr TInputCode JoyHat(int d) { return TInputCode(kJoyHat + d); }

// Name is what the options file stores and what parsing matches, so changing one stops existing
// files from being read. Label is only shown, after passing through Tr.
struct TKeyName {
  TInputCode Code;
  const char* Name;   // in the options file
  const char* Label;  // on screen
};

// Keys with names of their own; the letters and digits are worked out. A key
// missing here is named by its number ("Key135").
constexpr TKeyName kKeyNames[] = {
    {40, "Return", "Enter"},
    {41, "Escape", "Esc"},
    {42, "Backspace", "BS"},
    {43, "Tab", "Tab"},
    {44, "Space", "Space"},
    {45, "Minus", "-"},
    {46, "Equals", "^"},
    {47, "LeftBracket", "@"},
    {48, "RightBracket", "["},
    {49, "Backslash", "\\"},
    {50, "NonUSHash", "]"},
    {51, "Semicolon", ";"},
    {52, "Apostrophe", ":"},
    {53, "Grave", TrMark("半角/全角")},
    {54, "Comma", ","},
    {55, "Period", "."},
    {56, "Slash", "/"},
    {57, "CapsLock", "CapsLock"},
    {70, "PrintScreen", "PrtSc"},
    {71, "ScrollLock", "ScrLk"},
    {72, "Pause", "Pause"},
    {73, "Insert", "Ins"},
    {74, "Home", "Home"},
    {75, "PageUp", "PgUp"},
    {76, "Delete", "Del"},
    {77, "End", "End"},
    {78, "PageDown", "PgDn"},
    {79, "Right", "→"},
    {80, "Left", "←"},
    {81, "Down", "↓"},
    {82, "Up", "↑"},
    {83, "NumLock", "NumLock"},
    {84, "KeypadDivide", TrMark("テンキー/")},
    {85, "KeypadMultiply", TrMark("テンキー*")},
    {86, "KeypadMinus", TrMark("テンキー-")},
    {87, "KeypadPlus", TrMark("テンキー+")},
    {88, "KeypadEnter", TrMark("テンキーEnter")},
    {98, "Keypad0", TrMark("テンキー0")},
    {99, "KeypadPeriod", TrMark("テンキー.")},
    {100, "NonUSBackslash", "＼"},
    {101, "Application", "App"},
    {135, "International1", TrMark("ろ")},
    {136, "International2", TrMark("カナ")},
    {137, "International3", "￥"},
    {138, "International4", TrMark("変換")},
    {139, "International5", TrMark("無変換")},
    {224, "LeftCtrl", TrMark("左Ctrl")},
    {225, "LeftShift", TrMark("左Shift")},
    {226, "LeftAlt", TrMark("左Alt")},
    {227, "LeftGUI", TrMark("左Win")},
    {228, "RightCtrl", TrMark("右Ctrl")},
    {229, "RightShift", TrMark("右Shift")},
    {230, "RightAlt", TrMark("右Alt")},
    {231, "RightGUI", TrMark("右Win")},
};

// The pad's buttons in SDL's order.
constexpr const char* kPadButtonNames[kPadButtons] = {
    "A",         "B",          "X",       "Y",       "Back",    "Guide",    "Start",
    "LeftStick", "RightStick", "LB",      "RB",      "DpadUp",  "DpadDown", "DpadLeft",
    "DpadRight", "Misc",       "Paddle1", "Paddle2", "Paddle3", "Paddle4",  "Touchpad"};
// Indexed by the same button number as kPadButtonNames, so both lists must keep the same order.
constexpr const char* kPadButtonLabels[kPadButtons] = {
    "A",     "B",     "X",     "Y",     "BACK", "GUIDE",   "START",   "L3",      "R3",      "LB",          "RB",
    TrMark("十字↑"), TrMark("十字↓"), TrMark("十字←"), TrMark("十字→"), "MISC", TrMark("パドル1"), TrMark("パドル2"),
    TrMark("パドル3"), TrMark("パドル4"), TrMark("タッチパッド")};
// Each axis's two sides: negative, positive.
constexpr const char* kPadAxisNames[kPadAxes][2] = {{"LeftX-", "LeftX+"},   {"LeftY-", "LeftY+"},
                                                    {"RightX-", "RightX+"}, {"RightY-", "RightY+"},
                                                    {"LT-", "LT"},          {"RT-", "RT"}};
// On the vertical axes the negative side is up, which is why the default Up row takes the negative
// side of the left stick.
constexpr const char* kPadAxisLabels[kPadAxes][2] = {{TrMark("左スティック←"), TrMark("左スティック→")},
                                                     {TrMark("左スティック↑"), TrMark("左スティック↓")},
                                                     {TrMark("右スティック←"), TrMark("右スティック→")},
                                                     {TrMark("右スティック↑"), TrMark("右スティック↓")},
                                                     {"LT－", "LT"},
                                                     {"RT－", "RT"}};
constexpr const char* kHatNames[4] = {"HatUp", "HatDown", "HatLeft", "HatRight"};
constexpr const char* kHatLabels[4] = {TrMark("ハット↑"), TrMark("ハット↓"), TrMark("ハット←"), TrMark("ハット→")};

// The rows' keys in the options file.
constexpr const char* kControlKeys[kControls] = {"Confirm", "Cancel", "Category", "Placement", "Skill",
                                                 "Up",      "Down",   "Left",     "Right"};

// Text and a number ("Button" 3 -> "Button3"); built by appending, which
// keeps GCC 12's false overlap warning on literal + string away.
std::string WithNumber(const char* text, int n, const char* after = "") {
  std::string s(text);
  s += std::to_string(n);
  s += after;
  return s;
}

std::string Lower(std::string s) {
  // The cast matters because std::tolower is undefined for negative values, which the bytes of
  // non-ASCII text can be where char is signed.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool SameName(const std::string& a, const char* b) { return Lower(a) == Lower(b); }

// A decimal number after prefix ("Button12" -> 12); -1 when name is not one.
int NumberAfter(const std::string& name, const char* prefix) {
  const std::string p = Lower(prefix), n = Lower(name);
  // A bare prefix with no digits after it is refused here too.
  if (n.size() <= p.size() || n.compare(0, p.size(), p) != 0) return -1;
  int v = 0;
  for (size_t i = p.size(); i < n.size(); ++i) {
    // The limit is tested before the multiplication, so v can reach at most 10 * 100000 + 9 and
    // never overflows an int; one more digit after that gives -1.
    if (!std::isdigit(static_cast<unsigned char>(n[i])) || v > 100000) return -1;
    v = 10 * v + (n[i] - '0');
  }
  return v;
}

// The direction bits each input gives beside the table while no row has it.
uint32_t ExtraBits(TInputCode c) {
  // A diagonal key carries two bits, so it answers for both of its directions. Each code handled
  // here also has to be in kExtras, or MakeControlLookup will miss it.
  switch (c) {
    case kKeypad7: return kTapUp | kTapLeft;
    case kKeypad9: return kTapUp | kTapRight;
    case kKeypad1: return kTapDown | kTapLeft;
    case kKeypad3: return kTapDown | kTapRight;
    case PadButton(kPadDpadUp): return kTapUp;
    case PadButton(kPadDpadDown): return kTapDown;
    case PadButton(kPadDpadLeft): return kTapLeft;
    case PadButton(kPadDpadRight): return kTapRight;
    case JoyHat(0): return kTapUp;
    case JoyHat(1): return kTapDown;
    case JoyHat(2): return kTapLeft;
    case JoyHat(3): return kTapRight;
    default: return 0;
  }
}

// MakeControlLookup walks this list, whereas ReadControls names the same codes in its own calls;
// an added extra input has to go into both.
constexpr TInputCode kExtras[] = {kKeypad7,
                                  kKeypad9,
                                  kKeypad1,
                                  kKeypad3,
                                  PadButton(kPadDpadUp),
                                  PadButton(kPadDpadDown),
                                  PadButton(kPadDpadLeft),
                                  PadButton(kPadDpadRight),
                                  JoyHat(0),
                                  JoyHat(1),
                                  JoyHat(2),
                                  JoyHat(3)};

// The latch bit of a row.
uint32_t RowBit(int row) {
  // Directions share the kTap bits that ExtraBits gives, so an extra input and a row's own input
  // set the same bit. Other rows use their index: row 2 gives 1u << 2 = 4.
  switch (row) {
    case ctUp: return kTapUp;
    case ctDown: return kTapDown;
    case ctLeft: return kTapLeft;
    case ctRight: return kTapRight;
    default: return 1u << row;
  }
}

bool InTable(const TControlTable& t, TInputCode c) {
  // Looks at both keys, the pad and the joystick place, so an input used by any row, even one that
  // is not a direction, loses its extra meaning.
  for (const TControlRow& r : t.Rows)
    if (r.Keys[0] == c || r.Keys[1] == c || r.Pad == c || r.Joystick == c) return true;
  return false;
}

// Returns a reference so that callers can write through it into the table. Every kind but Pad
// selects the joystick place, so the kind has to be checked beforehand.
TInputCode& PadSlot(TControlRow& r, TInputKind kind) { return kind == TInputKind::Pad ? r.Pad : r.Joystick; }

}  // namespace

// An input source that does not override this has no pad, and ReadControls given this kind skips
// the pad part altogether.
TPadKind IInput::PadKind() const { return TPadKind::None; }

TInputKind KindOf(TInputCode c) {
  // The tests run in ascending order of code and each relies on the earlier ones having returned.
  // Codes in the gaps between ranges end up as None, which keeps InputName from indexing past its
  // tables.
  if (c == kNoInput || c >= kInputCodes) return TInputKind::None;
  if (c <= kKeyLast) return TInputKind::Key;
  if (c < kPadButton + kPadButtons) return TInputKind::Pad;
  if (c >= kPadAxis && c < kPadAxis + 2 * kPadAxes) return TInputKind::Pad;
  if (c >= kJoyButton && c < kJoyButton + kJoyButtons) return TInputKind::Joystick;
  if (c >= kJoyAxis && c < kJoyAxis + 2 * kJoyAxes) return TInputKind::Joystick;
  if (c >= kJoyHat && c < kJoyHat + 4) return TInputKind::Joystick;
  return TInputKind::None;
}

bool IsAxis(TInputCode c) {
  // Hats are left out: ReadControls treats them like buttons, held at any level above zero, with
  // no dead zone.
  return (c >= kPadAxis && c < kPadAxis + 2 * kPadAxes) || (c >= kJoyAxis && c < kJoyAxis + 2 * kJoyAxes);
}

const TControlTable& DefaultControls() {
  // Built once on first use and then shared read-only; ParseControlValues copies it before making
  // changes.
  static const TControlTable t = [] {
    TControlTable d;
    auto row = [&](int r, TInputCode k1, TInputCode k2, TInputCode pad, TInputCode joy) {
      d.Rows[size_t(r)] = TControlRow{{k1, k2}, pad, joy};
    };
    row(ctConfirm, kZ, kSpace, PadButton(kPadA), JoyButton(0));
    row(ctCancel, kX, kKeyEscape, PadButton(kPadB), JoyButton(1));
    row(ctCategory, kC, kNoInput, PadButton(kPadX), JoyButton(2));
    row(ctPlacement, kA, kNoInput, PadButton(kPadY), JoyButton(3));
    row(ctSkill, kS, kNoInput, PadButton(kPadLeftShoulder), JoyButton(4));
    row(ctUp, kUp, kKeypad8, PadAxis(kAxisLeftY, false), JoyAxis(1, false));
    row(ctDown, kDown, kKeypad2, PadAxis(kAxisLeftY, true), JoyAxis(1, true));
    row(ctLeft, kLeft, kKeypad4, PadAxis(kAxisLeftX, false), JoyAxis(0, false));
    row(ctRight, kRight, kKeypad6, PadAxis(kAxisLeftX, true), JoyAxis(0, true));
    return d;
  }();
  return t;
}

bool ReservedInput(TInputCode c) {
  // F1 to F5 have consecutive codes, 58 to 62, so a range test covers them.
  if (c >= kF1 && c <= kF5) return true;
  switch (c) {
    case kKeyP:
    case kPause:
    case 57:   // Caps Lock
    case 70:   // Print Screen
    case 71:   // Scroll Lock
    case 83:   // Num Lock
    case 226:  // Alt
    case 230:
    case 227:  // the system's own keys
    case 231:
    case 101:
    case PadButton(kPadStart):
    case PadButton(kPadGuide): return true;
    default: return false;
  }
}

// ---- names ----

std::string InputName(TInputCode c) {
  switch (KindOf(c)) {
    case TInputKind::None: return "";
    case TInputKind::Key:
      // Letters run from 4 to 29, so 29 gives 'A' + 25 = 'Z'.
      if (c >= 4 && c <= 29) return std::string(1, char('A' + (c - 4)));
      // The digit row puts 0 last: 30 is '1', 38 is '9' and 39 is '0'.
      if (c >= 30 && c <= 39) return std::string(1, char(c == 39 ? '0' : '1' + (c - 30)));
      if (c >= 58 && c <= 69) return WithNumber("F", c - 57);
      if (c >= kKeypad1 && c <= kKeypad9) return WithNumber("Keypad", c - kKeypad1 + 1);
      for (const TKeyName& k : kKeyNames)
        if (k.Code == c) return k.Name;
      // A key with no name of its own still gets one that ParseInputName reads back, such as
      // "Key104".
      return WithNumber("Key", c);
    case TInputKind::Pad:
      if (c < kPadAxis) return kPadButtonNames[c - kPadButton];
      return kPadAxisNames[(c - kPadAxis) / 2][(c - kPadAxis) % 2];
    case TInputKind::Joystick:
      // Buttons and axes are counted from 1 in names but from 0 in codes: kJoyButton + 0 is
      // "Button1", and kJoyAxis + 3 is "Axis2+".
      if (c < kJoyAxis) return WithNumber("Button", c - kJoyButton + 1);
      if (c < kJoyHat) return WithNumber("Axis", (c - kJoyAxis) / 2 + 1, (c - kJoyAxis) % 2 ? "+" : "-");
      return kHatNames[c - kJoyHat];
  }
  return "";
}

TInputCode ParseInputName(const std::string& name, TInputKind kind) {
  if (name.empty()) return kNoInput;
  switch (kind) {
    case TInputKind::Key: {
      // Searching through InputName keeps reading and writing in step: whatever InputName gives
      // for a key is found here, ignoring case.
      for (TInputCode c = 1; c <= kKeyLast; ++c) {
        // Every key's name is found this way; "Key135" too, as InputName gives it.
        const std::string n = InputName(c);
        if (SameName(name, n.c_str())) return c;
      }
      // Also accepts the number form for keys that have a name: "Key135" gives the same code as
      // "International1", the name that is written back.
      const int n = NumberAfter(name, "Key");
      return n >= 1 && n <= kKeyLast ? TInputCode(n) : kNoInput;
    }
    case TInputKind::Pad:
      for (int b = 0; b < kPadButtons; ++b)
        if (SameName(name, kPadButtonNames[b])) return PadButton(b);
      for (int a = 0; a < kPadAxes; ++a)
        for (int s = 0; s < 2; ++s)
          if (SameName(name, kPadAxisNames[a][s])) return PadAxis(a, s == 1);
      return kNoInput;
    case TInputKind::Joystick: {
      // A name that is not a button gives -1 and fails the range test, so it goes on to the hats
      // and axes.
      const int b = NumberAfter(name, "Button");
      if (b >= 1 && b <= kJoyButtons) return JoyButton(b - 1);
      for (int d = 0; d < 4; ++d)
        if (SameName(name, kHatNames[d])) return JoyHat(d);
      // The shortest axis name has six characters. "Axis2-" loses its sign, gives 2 and becomes
      // JoyAxis(1, false).
      if (name.size() > 5 && (name.back() == '+' || name.back() == '-')) {
        const int a = NumberAfter(name.substr(0, name.size() - 1), "Axis");
        if (a >= 1 && a <= kJoyAxes) return JoyAxis(a - 1, name.back() == '+');
      }
      return kNoInput;
    }
    case TInputKind::None: break;
  }
  return kNoInput;
}

std::string InputLabel(TInputCode c) {
  switch (KindOf(c)) {
    case TInputKind::None: return "－";
    case TInputKind::Key:
      // Comes before the table search because the keypad digits 1 to 9 have no entries in
      // kKeyNames.
      if (c >= kKeypad1 && c <= kKeypad9) return TrF("テンキー%s", c - kKeypad1 + 1);
      for (const TKeyName& k : kKeyNames)
        if (k.Code == c) return Tr(k.Label);
      // Keys above 101 without an entry get a translated label with their number. What is left
      // below, such as letters, digits and F1 to F12, reads the same as its name in the options
      // file.
      if (c > 101) return TrF("キー%s", int(c));
      return InputName(c);
    case TInputKind::Pad:
      if (c < kPadAxis) return Tr(kPadButtonLabels[c - kPadButton]);
      return Tr(kPadAxisLabels[(c - kPadAxis) / 2][(c - kPadAxis) % 2]);
    case TInputKind::Joystick:
      if (c < kJoyAxis) return TrF("ボタン%s", c - kJoyButton + 1);
      if (c < kJoyHat) {
        const int axis = (c - kJoyAxis) / 2 + 1;
        return (c - kJoyAxis) % 2 ? TrF("軸%s＋", axis) : TrF("軸%s－", axis);
      }
      return Tr(kHatLabels[c - kJoyHat]);
  }
  return "－";
}

const char* ControlKeyName(int row) { return row >= 0 && row < kControls ? kControlKeys[row] : ""; }

// ---- assignment ----

TAssignResult AssignKey(TControlTable& t, int row, int slot, TInputCode key) {
  // r.Kind keeps its initial value when the key is placed or swapped; the other outcomes set it
  // and return with the table unchanged, as long as no key sits in two rows. The KindOf test also
  // refuses kNoInput, so this cannot be used to clear a place.
  TAssignResult r;
  if (row < 0 || row >= kControls || slot < 0 || slot >= kKeySlots || KindOf(key) != TInputKind::Key) {
    r.Kind = TAssignResult::WrongKind;
    return r;
  }
  if (ReservedInput(key)) {
    r.Kind = TAssignResult::Reserved;
    return r;
  }
  TControlRow& mine = t.Rows[size_t(row)];
  TInputCode& place = mine.Keys[size_t(slot)];
  if (place == key) {
    r.Kind = TAssignResult::Same;
    return r;
  }
  // Finding the other place as 1 - slot works only while a row has exactly two key places.
  TInputCode& other = mine.Keys[size_t(1 - slot)];
  // The key is already in this row, so the two places trade and no other row is touched: {Z,
  // Space} given Space in slot 0 becomes {Space, Z}.
  if (other == key) {
    // An empty place takes the key alone: the row's first key stays first.
    if (place == kNoInput)
      r.Kind = TAssignResult::Same;
    else
      std::swap(place, other);
    return r;
  }
  // Takes the key away from whichever other row holds it, keeping the rule of one input for one
  // row. With the defaults, giving C to Confirm's first place leaves Category with Z, since C was
  // its only key. Giving X instead leaves Cancel with Escape alone, and Z is then unassigned.
  for (int q = 0; q < kControls; ++q) {
    if (q == row) continue;
    TControlRow& from = t.Rows[size_t(q)];
    for (int s = 0; s < kKeySlots; ++s) {
      if (from.Keys[size_t(s)] != key) continue;
      const bool alone = from.Keys[size_t(1 - s)] == kNoInput;
      // A row is never left without a key: it takes the one replaced here.
      if (alone && place == kNoInput) {
        // Refused, because there is no key to hand back and the other row would end up empty.
        r.Kind = TAssignResult::Only;
        r.MovedFrom = q;
        return r;
      }
      from.Keys[size_t(s)] = alone ? place : kNoInput;
      r.MovedFrom = q;
      // Read before the swap below, which may move the returned key to the other place. It is
      // kNoInput when the other row kept a key of its own and got nothing back.
      r.Returned = from.Keys[size_t(s)];
      // The key left keeps the first place.
      if (from.Keys[0] == kNoInput) std::swap(from.Keys[0], from.Keys[1]);
    }
  }
  // Has to come after the loop, which still needs the old key to hand over to the other row.
  place = key;
  return r;
}

TAssignResult AssignPad(TControlTable& t, int row, TInputCode input) {
  TAssignResult r;
  // The input's own kind decides which column changes, so a pad button never disturbs the joystick
  // assignments, nor the reverse.
  const TInputKind kind = KindOf(input);
  if (row < 0 || row >= kControls || (kind != TInputKind::Pad && kind != TInputKind::Joystick)) {
    r.Kind = TAssignResult::WrongKind;
    return r;
  }
  if (ReservedInput(input)) {
    r.Kind = TAssignResult::Reserved;
    return r;
  }
  TInputCode& place = PadSlot(t.Rows[size_t(row)], kind);
  if (place == input) {
    r.Kind = TAssignResult::Same;
    return r;
  }
  for (int q = 0; q < kControls; ++q) {
    TInputCode& from = PadSlot(t.Rows[size_t(q)], kind);
    if (q == row || from != input) continue;
    // The two rows trade inputs: giving B to Confirm in the default table leaves Cancel with A.
    // Unlike with keys, the other row may end up with nothing if this place was empty.
    from = place;
    r.MovedFrom = q;
    r.Returned = place;
  }
  place = input;
  return r;
}

// ---- the options file ----

std::vector<std::string> ControlValueKeys() {
  // Lists the keys in the order ControlValues writes them: Confirm, ConfirmPad, ConfirmJoystick,
  // then the next row.
  std::vector<std::string> keys;
  for (const char* row : kControlKeys)
    for (const char* suffix : {"", "Pad", "Joystick"}) keys.push_back(std::string(row) + suffix);
  return keys;
}

std::vector<std::pair<std::string, std::string>> ControlValues(const TControlTable& t) {
  std::vector<std::pair<std::string, std::string>> v;
  for (int row = 0; row < kControls; ++row) {
    const TControlRow& r = t.Rows[size_t(row)];
    std::string keys;
    for (TInputCode k : r.Keys)
      if (k != kNoInput) {
        // A comma is a safe separator because the comma key itself is written as "Comma".
        if (!keys.empty()) keys += ',';
        keys += InputName(k);
      }
    v.emplace_back(kControlKeys[row], keys);
    // An empty place is written as an empty value, which ParseControlValues reads back as no
    // input.
    v.emplace_back(std::string(kControlKeys[row]) + "Pad", InputName(r.Pad));
    v.emplace_back(std::string(kControlKeys[row]) + "Joystick", InputName(r.Joystick));
  }
  return v;
}

std::string ParseControlValues(const std::vector<std::pair<std::string, std::string>>& present, TControlTable& out) {
  // Starts from the defaults, so a row not mentioned in present keeps its default inputs. All work
  // is done on this copy: on an error the message is returned and out stays as it was, while an
  // empty string means success.
  TControlTable t = DefaultControls();
  auto trim = [](std::string s) {
    // For text that is all blanks the first erase gets npos and clears everything; then npos + 1
    // wraps to 0 and the second erase has nothing to remove.
    s.erase(0, s.find_first_not_of(" \t"));
    s.erase(s.find_last_not_of(" \t") + 1);
    return s;
  };
  // Keys that match no row are passed over without an error, and when a key is repeated the later
  // value replaces the earlier one.
  for (const auto& [key, raw] : present) {
    const std::string value = trim(raw);
    for (int row = 0; row < kControls; ++row) {
      const std::string base = kControlKeys[row];
      TControlRow& r = t.Rows[size_t(row)];
      if (SameName(key, base.c_str())) {
        std::vector<std::string> names;
        size_t at = 0;
        // "Z,Space" is cut at 1 and then at its end, 7, after which at = 8 stops the loop. Empty
        // pieces, as after a trailing comma, are dropped.
        while (at <= value.size()) {
          const size_t comma = std::min(value.find(',', at), value.size());
          const std::string name = trim(value.substr(at, comma - at));
          if (!name.empty()) names.push_back(name);
          at = comma + 1;
        }
        if (names.empty()) return TrF("%s にキーがありません", base);
        if (names.size() > size_t(kKeySlots)) return TrF("%s のキーが多すぎます（2つまで）", base);
        // Clears both places first, so that a single name does not leave the default second key
        // behind.
        r.Keys = {};
        for (size_t i = 0; i < names.size(); ++i) {
          const TInputCode c = ParseInputName(names[i], TInputKind::Key);
          if (c == kNoInput) return TrF("%s の「%s」はキーの名前ではありません", base, names[i]);
          if (ReservedInput(c)) return TrF("%s の「%s」は割り当てられません", base, names[i]);
          r.Keys[i] = c;
        }
      } else {
        for (const auto& [suffix, kind] : {std::pair{"Pad", TInputKind::Pad}, {"Joystick", TInputKind::Joystick}}) {
          if (!SameName(key, (base + suffix).c_str())) continue;
          TInputCode& slot = PadSlot(r, kind);
          // An empty value is allowed here and clears the place, whereas a row's key list must
          // name at least one key.
          slot = ParseInputName(value, kind);
          if (!value.empty() && slot == kNoInput)
            return TrF("%s の「%s」はボタンの名前ではありません", base + suffix, value);
          if (ReservedInput(slot)) return TrF("%s の「%s」は割り当てられません", base + suffix, value);
        }
      }
    }
  }
  // One input, one row.
  for (int a = 0; a < kControls; ++a)
    for (int b = a; b < kControls; ++b) {
      // Defaults that were kept take part as well: a file that only sets Confirm to X is refused,
      // because Cancel still has X. When a row is compared with itself, j starts after i so that
      // no place is matched against itself.
      const TControlRow &x = t.Rows[size_t(a)], &y = t.Rows[size_t(b)];
      const TInputCode xs[] = {x.Keys[0], x.Keys[1], x.Pad, x.Joystick};
      const TInputCode ys[] = {y.Keys[0], y.Keys[1], y.Pad, y.Joystick};
      for (size_t i = 0; i < 4; ++i)
        for (size_t j = a == b ? i + 1 : 0; j < 4; ++j)
          if (xs[i] != kNoInput && xs[i] == ys[j])
            return a == b
                       ? TrF("「%s」が %s に二度あります", InputName(xs[i]), kControlKeys[a])
                       : TrF("「%s」が %s と %s の両方にあります", InputName(xs[i]), kControlKeys[a], kControlKeys[b]);
    }
  // The only write to out, reached once every value and the check for duplicates have passed.
  out = t;
  return {};
}

// ---- reading ----

TControlLookup MakeControlLookup(const TControlTable& t) {
  TControlLookup l;
  // Extras that a row has taken are skipped, so a D-pad direction assigned to Confirm no longer
  // moves as well.
  for (TInputCode c : kExtras)
    if (!InTable(t, c)) l.Bits[c] |= ExtraBits(c);
  for (int row = 0; row < kControls; ++row) {
    const TControlRow& r = t.Rows[size_t(row)];
    // The bound on c protects the Bits array from a code outside the known range.
    for (TInputCode c : {r.Keys[0], r.Keys[1], r.Pad, r.Joystick})
      if (c != kNoInput && c < kInputCodes) l.Bits[c] |= RowBit(row);
  }
  return l;
}

TInputState ReadControls(const TControlTable& t, TPadKind pad, const IInputLevels& levels, int deadZonePercent) {
  // Scales the percentage to the 16-bit axis range: 50 gives 16383. The level must exceed the
  // limit, so even at 0 percent an axis resting at 0 is not held.
  const int limit = std::clamp(deadZonePercent, 0, 100) * 32767 / 100;
  auto down = [&](TInputCode c) {
    if (c == kNoInput) return false;
    const int v = levels.Level(c);
    return IsAxis(c) ? v > limit : v > 0;
  };
  // A direction's extra inputs, while no row has them.
  auto extra = [&](uint32_t bit, std::initializer_list<TInputCode> codes) {
    // Called once per direction, so a held keypad 7 counts in the call for up and again in the
    // call for left, giving X = -1 and Y = -1.
    for (TInputCode c : codes)
      if ((ExtraBits(c) & bit) && !InTable(t, c) && down(c)) return true;
    return false;
  };

  TInputState key;
  // Reused for the keys, then the stick, then the D-pad or hat, so each result has to be turned
  // into X and Y before the next fill. The order must match bits and the rows from ctUp on.
  bool dir[4];  // up, down, left, right
  const uint32_t bits[4] = {kTapUp, kTapDown, kTapLeft, kTapRight};
  // The first five rows are the buttons, and their row index is also the index in Buttons.
  for (int b = 0; b < 5; ++b) key.Buttons[b] = down(t.Rows[size_t(b)].Keys[0]) || down(t.Rows[size_t(b)].Keys[1]);
  for (int d = 0; d < 4; ++d) {
    const TControlRow& r = t.Rows[size_t(ctUp + d)];
    dir[d] = down(r.Keys[0]) || down(r.Keys[1]) || extra(bits[d], {kKeypad7, kKeypad9, kKeypad1, kKeypad3});
  }
  key.X = int(dir[3]) - int(dir[2]);  // both held cancel out
  key.Y = int(dir[1]) - int(dir[0]);

  TInputState joy;
  if (pad != TPadKind::None) {
    const bool isPad = pad == TPadKind::Pad;
    // Only the column for the connected kind of device is read; the other one is ignored.
    auto slot = [&](int row) { return isPad ? t.Rows[size_t(row)].Pad : t.Rows[size_t(row)].Joystick; };
    for (int b = 0; b < 5; ++b) joy.Buttons[b] = down(slot(b));
    for (int d = 0; d < 4; ++d) dir[d] = down(slot(ctUp + d));
    joy.X = int(dir[3]) - int(dir[2]);
    joy.Y = int(dir[1]) - int(dir[0]);
    // The D-pad or hat counts where the stick gives no direction.
    for (int d = 0; d < 4; ++d)
      dir[d] = isPad ? extra(bits[d], {PadButton(kPadDpadUp), PadButton(kPadDpadDown), PadButton(kPadDpadLeft),
                                       PadButton(kPadDpadRight)})
                     : extra(bits[d], {JoyHat(0), JoyHat(1), JoyHat(2), JoyHat(3)});
    // Filled in for each axis separately: stick left with D-pad up gives X = -1 from the stick and
    // Y = -1 from the D-pad.
    if (joy.X == 0) joy.X = int(dir[3]) - int(dir[2]);
    if (joy.Y == 0) joy.Y = int(dir[1]) - int(dir[0]);
  }

  TInputState s;
  // The keyboard wins on each axis where it gives a direction. Left and right held together give
  // 0, so the pad decides that axis. Buttons count from either device.
  s.X = key.X != 0 ? key.X : joy.X;
  s.Y = key.Y != 0 ? key.Y : joy.Y;
  for (int b = 0; b < 5; ++b) s.Buttons[b] = key.Buttons[b] || joy.Buttons[b];
  return s;
}

}  // namespace orv
