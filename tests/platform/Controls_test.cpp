// The player's table of keys and pad inputs: the defaults read as the fixed
// keys always did, a key taken by another row is moved and never doubled, the
// names in the options file, and a damaged section.
#include "platform/Controls.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <set>

namespace orv {
namespace {

// USB usage numbers of the keys the cases use.
enum : TInputCode {
  // Letter codes run in alphabetical order, so Z is 4 + 25 = 29.
  kA = 4,
  kC = 6,
  kJ = 13,
  kS = 22,
  kX = 27,
  kZ = 29,
  kSpace = 44,
  kF3 = 60,
  kF6 = 63,
  kRight = 79,
  kLeft = 80,
  kDown = 81,
  kUp = 82,
  kKp1 = 89,
  kKp2 = 90,
  kKp3 = 91,
  kKp4 = 92,
  kKp6 = 94,
  kKp7 = 95,
  kKp8 = 96,
  kKp9 = 97,
  kLeftAlt = 226,
  kLeftCtrl = 224,
};
// A pad input is a base plus an offset, so keys, pad and joystick inputs share one code type and
// KindOf can tell them apart from the code alone.
constexpr TInputCode kPadA = kPadButton + 0, kPadB = kPadButton + 1, kPadStart = kPadButton + 6,
                     kPadRB = kPadButton + 10, kDpadUp = kPadButton + 11, kDpadLeft = kPadButton + 13;
// An axis takes two codes, the negative half first: offset 0 is left X negative, 1 is left X
// positive, 2 is left Y negative. The trigger's offset 11 = 2 * 5 + 1 is therefore the positive
// half of axis 5.
constexpr TInputCode kLeftXNeg = kPadAxis + 0, kLeftXPos = kPadAxis + 1, kLeftYNeg = kPadAxis + 2;
constexpr TInputCode kRT = kPadAxis + 11;

// Inputs held at given levels.
struct TLevels : IInputLevels {
  std::map<TInputCode, int> Held;
  // An input that is not in the map reads as 0, so a case lists just what is held. The lookup uses
  // find because operator[] would insert and cannot be called in a const method.
  int Level(TInputCode c) const override {
    auto it = Held.find(c);
    return it == Held.end() ? 0 : it->second;
  }
};

// Builds a fresh level source for each call, so nothing held in one read carries over into the
// next. With the default dead zone of 33, the cases place levels of 5000 and 9000 inside it and
// 20000 outside.
TInputState Read(const TControlTable& t, TPadKind pad, std::map<TInputCode, int> held, int deadZone = 33) {
  TLevels l;
  l.Held = std::move(held);
  return ReadControls(t, pad, l, deadZone);
}

// Turns the state into one line, so a failed comparison shows both directions and all five buttons
// at once. Y is negative for up. The longest text for directions of -1 to 1, "x-1 y-1 b11111", is
// 14 characters and fits the buffer.
std::string Describe(const TInputState& s) {
  char d[32];
  std::snprintf(d, sizeof d, "x%d y%d b%d%d%d%d%d", s.X, s.Y, s.Buttons[0], s.Buttons[1], s.Buttons[2], s.Buttons[3],
                s.Buttons[4]);
  return d;
}

TEST(Controls, TheDefaultsReadAsTheFixedKeysAlwaysDid) {
  constexpr int kFull = 32767;
  const struct {
    const char* What;
    // The kind of device present decides which codes count: a held pad A gives button 0 with Pad,
    // but nothing with None or Joystick. Keys are read whatever the device.
    TPadKind Pad;
    std::map<TInputCode, int> Held;
    const char* Want;
  } cases[] = {
      {"nothing", TPadKind::Pad, {}, "x0 y0 b00000"},
      {"Z", TPadKind::None, {{kZ, kFull}}, "x0 y0 b10000"},
      {"Space", TPadKind::None, {{kSpace, kFull}}, "x0 y0 b10000"},
      {"Escape", TPadKind::None, {{kKeyEscape, kFull}}, "x0 y0 b01000"},
      {"C, A and S", TPadKind::None, {{kC, kFull}, {kA, kFull}, {kS, kFull}}, "x0 y0 b00111"},
      {"cursor up", TPadKind::None, {{kUp, kFull}}, "x0 y-1 b00000"},
      {"keypad 2", TPadKind::None, {{kKp2, kFull}}, "x0 y1 b00000"},
      {"keypad 4 and 6 cancel out", TPadKind::None, {{kKp4, kFull}, {kKp6, kFull}}, "x0 y0 b00000"},
      {"keypad 7", TPadKind::None, {{kKp7, kFull}}, "x-1 y-1 b00000"},
      {"keypad 9", TPadKind::None, {{kKp9, kFull}}, "x1 y-1 b00000"},
      {"keypad 1", TPadKind::None, {{kKp1, kFull}}, "x-1 y1 b00000"},
      {"keypad 3", TPadKind::None, {{kKp3, kFull}}, "x1 y1 b00000"},
      {"Return is no button", TPadKind::None, {{40, kFull}}, "x0 y0 b00000"},
      {"pad A and the shoulder", TPadKind::Pad, {{kPadA, kFull}, {kPadButton + 9, kFull}}, "x0 y0 b10001"},
      {"pad right shoulder does nothing", TPadKind::Pad, {{kPadRB, kFull}}, "x0 y0 b00000"},
      {"stick beyond the dead zone", TPadKind::Pad, {{kLeftXNeg, 20000}}, "x-1 y0 b00000"},
      {"stick within the dead zone", TPadKind::Pad, {{kLeftXNeg, 9000}}, "x0 y0 b00000"},
      {"D-pad where the stick is centred", TPadKind::Pad, {{kDpadUp, kFull}}, "x0 y-1 b00000"},
      {"the stick over the D-pad", TPadKind::Pad, {{kLeftXPos, kFull}, {kDpadLeft, kFull}}, "x1 y0 b00000"},
      {"keyboard over the pad", TPadKind::Pad, {{kLeft, kFull}, {kLeftXPos, kFull}}, "x-1 y0 b00000"},
      {"buttons of both", TPadKind::Pad, {{kX, kFull}, {kPadA, kFull}}, "x0 y0 b11000"},
      {"a pad's inputs without a pad", TPadKind::None, {{kPadA, kFull}, {kLeftYNeg, kFull}}, "x0 y0 b00000"},
      {"joystick buttons 1 and 5",
       TPadKind::Joystick,
       {{kJoyButton + 0, kFull}, {kJoyButton + 4, kFull}},
       "x0 y0 b10001"},
      {"joystick button 6 does nothing", TPadKind::Joystick, {{kJoyButton + 5, kFull}}, "x0 y0 b00000"},
      {"joystick second axis down", TPadKind::Joystick, {{kJoyAxis + 3, kFull}}, "x0 y1 b00000"},
      {"joystick hat", TPadKind::Joystick, {{kJoyHat + 3, kFull}}, "x1 y0 b00000"},
      {"a controller's inputs on a joystick", TPadKind::Joystick, {{kPadA, kFull}}, "x0 y0 b00000"},
  };
  for (const auto& c : cases) EXPECT_EQ(Describe(Read(DefaultControls(), c.Pad, c.Held)), c.Want) << c.What;
}

TEST(Controls, AnAssignedTableReadsItsOwnInputs) {
  TControlTable t = DefaultControls();
  // Confirm starts with Z and Space. J replaces Z in slot 0, so Z must read nothing further down.
  // These are ASSERTs because the reads below mean nothing if an assignment was refused.
  ASSERT_EQ(AssignKey(t, ctConfirm, 0, kJ).Kind, TAssignResult::Assigned);
  // In the defaults keypad 7 sits on no row but reads as the up-left diagonal. Giving it to Up
  // must end that, while keypad 9, which is left alone, stays a diagonal.
  ASSERT_EQ(AssignKey(t, ctUp, 1, kKp7).Kind, TAssignResult::Assigned);
  ASSERT_EQ(AssignPad(t, ctConfirm, kRT).Kind, TAssignResult::Assigned);
  ASSERT_EQ(AssignPad(t, ctLeft, kDpadLeft).Kind, TAssignResult::Assigned);
  EXPECT_EQ(Describe(Read(t, TPadKind::None, {{kJ, 32767}})), "x0 y0 b10000");
  EXPECT_EQ(Describe(Read(t, TPadKind::None, {{kZ, 32767}})), "x0 y0 b00000");
  EXPECT_EQ(Describe(Read(t, TPadKind::None, {{kKp8, 32767}})), "x0 y0 b00000");   // replaced by keypad 7
  EXPECT_EQ(Describe(Read(t, TPadKind::None, {{kKp7, 32767}})), "x0 y-1 b00000");  // no diagonal any more
  // The trigger is analogue, so its level is held against the dead zone as a stick's is: 20000
  // counts as pressed and 5000 does not.
  EXPECT_EQ(Describe(Read(t, TPadKind::Pad, {{kRT, 20000}})), "x0 y0 b10000");     // a trigger past the dead zone
  EXPECT_EQ(Describe(Read(t, TPadKind::Pad, {{kRT, 5000}})), "x0 y0 b00000");
  EXPECT_EQ(Describe(Read(t, TPadKind::Pad, {{kPadA, 32767}})), "x0 y0 b00000");
  EXPECT_EQ(Describe(Read(t, TPadKind::Pad, {{kDpadLeft, 32767}})), "x-1 y0 b00000");
  // The left stick left gave its place to the D-pad: it reads nothing now.
  EXPECT_EQ(Describe(Read(t, TPadKind::Pad, {{kLeftXNeg, 32767}})), "x0 y0 b00000");

  // The lookup gives a set of bits for a code: bit 0 for the first button, the kTap flags for
  // directions, both flags together for a diagonal, and 0 for a code with no use left, such as Z
  // here.
  const TControlLookup l = MakeControlLookup(t);
  EXPECT_EQ(l.Of(kJ), 1u << 0);
  EXPECT_EQ(l.Of(kZ), 0u);
  EXPECT_EQ(l.Of(kKp7), kTapUp);
  EXPECT_EQ(l.Of(kKp9), kTapUp | kTapRight);
  EXPECT_EQ(l.Of(kDpadLeft), kTapLeft);
  // Up still has the left stick as its pad input, and the D-pad goes on standing in for it; the
  // change to Left did not touch this.
  EXPECT_EQ(l.Of(kDpadUp), kTapUp);
}

// ---- assignment ----

std::string Keys(const TControlTable& t, int row) {
  const TControlRow& r = t.Rows[size_t(row)];
  // An empty slot has an empty name, so "A," means a first key and no second one.
  return InputName(r.Keys[0]) + "," + InputName(r.Keys[1]);
}

TEST(Controls, AKeyIsMovedNotDoubled) {
  const struct {
    const char* What;
    int Row, Slot;
    TInputCode Key;
    TAssignResult::TKind Kind;
    // The row that held the key before, or -1 if no other row did. It is also filled in when the
    // answer is Only, where the key stays on that row. Taking Z from Confirm moves Space up to its
    // first slot. Taking C, the sole key of Category, is possible for Confirm because the Space it
    // replaces goes back in exchange; Placement's second slot is empty, so there the request is
    // refused.
    int MovedFrom;
    // Keys of the changed rows afterwards: row, "first,second".
    std::vector<std::pair<int, std::string>> After;
  } cases[] = {
      {"a free key", ctConfirm, 0, kJ, TAssignResult::Assigned, -1, {{ctConfirm, "J,Space"}}},
      {"Z taken from confirm",
       ctUp,
       0,
       kZ,
       TAssignResult::Assigned,
       ctConfirm,
       {{ctUp, "Z,Keypad8"}, {ctConfirm, "Space,"}}},
      {"the only key of a row gets the replaced one back",
       ctConfirm,
       1,
       kC,
       TAssignResult::Assigned,
       ctCategory,
       {{ctConfirm, "Z,C"}, {ctCategory, "Space,"}}},
      {"the only key, with nothing to give back",
       ctPlacement,
       1,
       kC,
       TAssignResult::Only,
       ctCategory,
       {{ctPlacement, "A,"}, {ctCategory, "C,"}}},
      {"within the row the slots swap", ctConfirm, 0, kSpace, TAssignResult::Assigned, -1, {{ctConfirm, "Space,Z"}}},
      {"already there", ctConfirm, 0, kZ, TAssignResult::Same, -1, {{ctConfirm, "Z,Space"}}},
      {"F3 stays a function key", ctConfirm, 0, kF3, TAssignResult::Reserved, -1, {{ctConfirm, "Z,Space"}}},
      {"P stays the pause", ctConfirm, 0, kKeyP, TAssignResult::Reserved, -1, {{ctConfirm, "Z,Space"}}},
      {"Alt belongs to Alt+Return", ctSkill, 1, kLeftAlt, TAssignResult::Reserved, -1, {{ctSkill, "S,"}}},
      {"F6 is free", ctSkill, 1, kF6, TAssignResult::Assigned, -1, {{ctSkill, "S,F6"}}},
      {"Ctrl is a key like others", ctConfirm, 1, kLeftCtrl, TAssignResult::Assigned, -1, {{ctConfirm, "Z,LeftCtrl"}}},
      {"a pad button in a key slot", ctConfirm, 0, kPadA, TAssignResult::WrongKind, -1, {{ctConfirm, "Z,Space"}}},
  };
  for (const auto& c : cases) {
    // A fresh table for each case keeps one case's moves from changing the starting keys of the
    // next.
    TControlTable t = DefaultControls();
    const TAssignResult r = AssignKey(t, c.Row, c.Slot, c.Key);
    EXPECT_EQ(r.Kind, c.Kind) << c.What;
    EXPECT_EQ(r.MovedFrom, c.MovedFrom) << c.What;
    for (const auto& [row, keys] : c.After) EXPECT_EQ(Keys(t, row), keys) << c.What << ", row " << row;
    // Rows not named keep their keys.
    for (int row = 0; row < kControls; ++row) {
      // Comparing the unnamed rows with the defaults catches an assignment that takes a key from
      // the wrong row or disturbs one that had no part in it.
      bool named = false;
      for (const auto& a : c.After) named = named || a.first == row;
      if (!named) {
        EXPECT_EQ(t.Rows[size_t(row)].Keys, DefaultControls().Rows[size_t(row)].Keys) << c.What;
      }
    }
  }
}

TEST(Controls, PadInputsAreExchanged) {
  TControlTable t = DefaultControls();
  // A row has one pad slot, so the two rows trade: Confirm gets B and Cancel gets back the A that
  // Confirm gave up. The result names both the other row and the returned input.
  TAssignResult r = AssignPad(t, ctConfirm, kPadB);
  EXPECT_EQ(r.Kind, TAssignResult::Assigned);
  EXPECT_EQ(r.MovedFrom, ctCancel);
  EXPECT_EQ(r.Returned, kPadA);
  EXPECT_EQ(t.Rows[ctConfirm].Pad, kPadB);
  EXPECT_EQ(t.Rows[ctCancel].Pad, kPadA);
  // A joystick's input goes to the joystick's slot, the pad's stays.
  r = AssignPad(t, ctUp, kJoyButton + 7);
  EXPECT_EQ(r.MovedFrom, -1);
  EXPECT_EQ(t.Rows[ctUp].Joystick, kJoyButton + 7);
  EXPECT_EQ(t.Rows[ctUp].Pad, kLeftYNeg);
  EXPECT_EQ(AssignPad(t, ctConfirm, kPadStart).Kind, TAssignResult::Reserved);
  EXPECT_EQ(AssignPad(t, ctConfirm, kZ).Kind, TAssignResult::WrongKind);
  // B has been on Confirm since the first call of this test, so asking for it again changes
  // nothing and answers Same.
  EXPECT_EQ(AssignPad(t, ctConfirm, kPadB).Kind, TAssignResult::Same);
}

// Whatever is pressed in whatever order, no input is on two rows and every
// row keeps a key.
TEST(Controls, NoSequenceOfAssignmentsDoublesAKeyOrEmptiesARow) {
  // The fixed seed makes mt19937 give the same numbers in each run, so the step number in a
  // failure message leads back to the same state.
  std::mt19937 rng(20240521u);
  // The pool mixes keys, pad and joystick inputs, and includes the reserved F3 and P so that
  // refused assignments are part of the sequence too.
  const std::vector<TInputCode> pool = {
      kA,   kC,   kJ,   kS,  kX,    kZ,    kSpace, kKeyEscape, kUp,     kDown,     kLeft, kRight,         kKp2,
      kKp4, kKp7, kKp8, kF3, kKeyP, kPadA, kPadB,  kPadRB,     kDpadUp, kLeftXNeg, kRT,   kJoyButton + 2, kJoyHat + 1};
  // The table is kept across the steps, so later assignments meet states that single calls on the
  // defaults do not reach.
  TControlTable t = DefaultControls();
  for (int step = 0; step < 5000; ++step) {
    const TInputCode c = pool[rng() % pool.size()];
    const int row = int(rng() % kControls);
    // The call must match the kind of input, since AssignKey answers WrongKind for a pad button
    // and AssignPad does so for a key. Such a step would test nothing.
    if (KindOf(c) == TInputKind::Key)
      AssignKey(t, row, int(rng() % 2), c);
    else
      AssignPad(t, row, c);
    // A multiset keeps duplicates, which a set would swallow, so a count above 1 reveals a doubled
    // input.
    std::multiset<TInputCode> seen;
    for (const TControlRow& r : t.Rows) {
      // Checking the first slot is enough because a row's keys are kept packed: when the first is
      // taken away, the second moves up.
      ASSERT_TRUE(r.Keys[0] != kNoInput) << "a row without a key, step " << step;
      // Empty slots share the value kNoInput and have to be left out, or two rows with a free slot
      // would count as a doubled input.
      for (TInputCode k : {r.Keys[0], r.Keys[1], r.Pad, r.Joystick})
        if (k != kNoInput) seen.insert(k);
    }
    for (TInputCode k : seen) ASSERT_EQ(seen.count(k), 1u) << InputName(k) << " doubled, step " << step;
  }
}

// ---- names and the options file ----

TEST(Controls, NamesInTheFileAndOnScreen) {
  const struct {
    TInputCode Code;
    // The kind is needed to read a name back, because names repeat between devices: "A" is a key
    // as well as a pad button.
    TInputKind Kind;
    // Numbers in joystick names count from 1, so kJoyButton + 2 is "Button3" and kJoyAxis + 3, the
    // positive half of the second axis, is "Axis2+". A key without a name of its own is written
    // with its code, as in "Key140".
    const char* Name;
    const char* Label;
  } cases[] = {
      {kZ, TInputKind::Key, "Z", "Z"},
      {kSpace, TInputKind::Key, "Space", "Space"},
      {kKeyEscape, TInputKind::Key, "Escape", "Esc"},
      {30, TInputKind::Key, "1", "1"},
      {39, TInputKind::Key, "0", "0"},
      {kF6, TInputKind::Key, "F6", "F6"},
      {kKp8, TInputKind::Key, "Keypad8", "テンキー8"},
      {kUp, TInputKind::Key, "Up", "↑"},
      {137, TInputKind::Key, "International3", "￥"},
      {140, TInputKind::Key, "Key140", "キー140"},
      {kPadA, TInputKind::Pad, "A", "A"},
      {kPadRB, TInputKind::Pad, "RB", "RB"},
      {kDpadUp, TInputKind::Pad, "DpadUp", "十字↑"},
      {kLeftYNeg, TInputKind::Pad, "LeftY-", "左スティック↑"},
      {kRT, TInputKind::Pad, "RT", "RT"},
      {kJoyButton + 2, TInputKind::Joystick, "Button3", "ボタン3"},
      {kJoyAxis + 3, TInputKind::Joystick, "Axis2+", "軸2＋"},
      {kJoyHat + 0, TInputKind::Joystick, "HatUp", "ハット↑"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KindOf(c.Code), c.Kind) << c.Name;
    EXPECT_EQ(InputName(c.Code), c.Name);
    EXPECT_EQ(InputLabel(c.Code), c.Label) << c.Name;
    EXPECT_EQ(ParseInputName(c.Name, c.Kind), c.Code) << c.Name;
  }
  EXPECT_EQ(ParseInputName("keypad8", TInputKind::Key), kKp8);  // letter case ignored
  // The name is valid for a joystick, but the caller asked for a key, so the answer is kNoInput.
  EXPECT_EQ(ParseInputName("Button3", TInputKind::Key), kNoInput);
  EXPECT_EQ(ParseInputName("Button65", TInputKind::Joystick), kNoInput);
  EXPECT_EQ(ParseInputName("Q9", TInputKind::Key), kNoInput);
  // Every input has a name that reads back as itself.
  for (TInputCode c = 1; c < kInputCodes; ++c) {
    // The code range has gaps that belong to no device; they have no name to read back.
    if (KindOf(c) == TInputKind::None) continue;
    EXPECT_EQ(ParseInputName(InputName(c), KindOf(c)), c) << InputName(c);
  }
}

TEST(Controls, TheSectionWrittenReadsBack) {
  TControlTable t = DefaultControls();
  // J goes first, which frees Z, so giving Z to Up takes nothing from Confirm. The other way
  // round, Space would move up into slot 0 and J would then replace it.
  AssignKey(t, ctConfirm, 0, kJ);
  AssignKey(t, ctUp, 0, kZ);
  AssignPad(t, ctConfirm, kRT);
  AssignPad(t, ctDown, kJoyHat + 1);
  const auto values = ControlValues(t);
  ASSERT_EQ(values.size(), ControlValueKeys().size());
  EXPECT_EQ(values[0], (std::pair<std::string, std::string>{"Confirm", "J,Space"}));
  EXPECT_EQ(values[1], (std::pair<std::string, std::string>{"ConfirmPad", "RT"}));
  EXPECT_EQ(values[2], (std::pair<std::string, std::string>{"ConfirmJoystick", "Button1"}));
  TControlTable back;
  // An empty string means success; otherwise the text is the reason for the refusal.
  EXPECT_EQ(ParseControlValues(values, back), "");
  // Comparing whole tables also covers the rows whose written values are not looked at above.
  EXPECT_EQ(back, t);
}

TEST(Controls, ADamagedSectionLeavesTheTable) {
  const struct {
    // Rows that a section leaves out count with their default inputs when doubles are sought. That
    // is why "Up" = "Z" alone already clashes with Confirm, and "CancelPad" = "A" with Confirm's
    // pad button.
    std::vector<std::pair<std::string, std::string>> Values;
    const char* Says;  // part of the reason
  } cases[] = {
      {{{"Confirm", "Q9"}}, "「Q9」はキーの名前ではありません"},
      {{{"Confirm", "Z,Space,J"}}, "多すぎます"},
      {{{"Confirm", ""}}, "Confirm にキーがありません"},
      {{{"Confirm", "F1"}}, "「F1」は割り当てられません"},
      {{{"Up", "Z"}}, "「Z」が Confirm と Up の両方にあります"},
      {{{"Confirm", "Z,z"}}, "Confirm に二度あります"},
      {{{"CancelPad", "A"}}, "Confirm と Cancel"},
      {{{"UpPad", "Start"}}, "割り当てられません"},
      {{{"LeftJoystick", "Axis99-"}}, "ボタンの名前ではありません"},
  };
  for (const auto& c : cases) {
    TControlTable t = DefaultControls();
    // The extra key makes the table differ from the defaults, so a failed parse that reset it to
    // them would be noticed.
    AssignKey(t, ctSkill, 1, kJ);  // something to keep
    const TControlTable before = t;
    const std::string e = ParseControlValues(c.Values, t);
    EXPECT_NE(e.find(c.Says), std::string::npos) << c.Values[0].first << "=" << c.Values[0].second << ": " << e;
    EXPECT_EQ(t, before) << c.Values[0].first;
  }
  // What a section leaves out keeps the defaults; names ignore case and spaces.
  TControlTable t;
  // An empty value is accepted for a pad input and clears it, whereas an empty key list is an
  // error, as the cases above show: a row must keep a key but can do without a pad.
  EXPECT_EQ(ParseControlValues({{"confirm", " j , space "}, {"UpPad", ""}}, t), "");
  EXPECT_EQ(Keys(t, ctConfirm), "J,Space");
  EXPECT_EQ(t.Rows[ctUp].Pad, kNoInput);
  EXPECT_EQ(t.Rows[ctCancel], DefaultControls().Rows[ctCancel]);
}

}  // namespace
}  // namespace orv
