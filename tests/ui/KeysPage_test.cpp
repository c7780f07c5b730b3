// The controls page: reached from the options, a row and column chosen,
// confirm listens for the new key or pad button; a key of another row is
// moved; Escape tapped is a key, held a second (or five seconds of nothing)
// gives up; reserved keys are refused; the key just pressed does not act as a
// menu button; the last row puts the defaults back.
#include <gtest/gtest.h>

#include "ui/MenuFixture.h"

namespace orv {
namespace {

using test::Button;
using test::kCancel;
using test::kCancelSound;
using test::kConfirm;
using test::kCursorSound;
using test::kDown;
using test::kRight;
using test::kSelectSound;

constexpr TInputCode kC = 6, kJ = 13, kX = 27, kZ = 29, kF1 = 58, kDownKey = 81;
constexpr TInputCode kPadRB = kPadButton + 10;

struct KeysPageTest : test::MenuTest {
  void SetUp() override {
    m.Open(mpOptions);
    m.Row(7);
    m.Press(Button(kConfirm));
    ASSERT_EQ(F.Menu.Page, mpKeys);
    m.Sounds();
  }
  // Row and column, then confirm: the page listens.
  void Listen(int row, int column) {
    m.Row(row);
    while (F.KeysPage.Column < column) m.Press(kRight);
    while (F.KeysPage.Column > column) m.Press(test::kLeft);
    m.Press(Button(kConfirm));
    ASSERT_TRUE(F.KeysPage.Listening);
    m.Sounds();
  }
  // Keys or pad inputs held for frames, then let go until the menu reads again.
  void Hold(std::vector<TInputCode> codes, int frames = 1) {
    H.SetHeldInputs(codes);
    for (int i = 0; i < frames; ++i) m.Frame();
    H.SetHeldInputs({});
    m.Settle();
  }
  std::string Keys(int row) const {
    const TControlRow& r = F.Controls.Rows[size_t(row)];
    return InputName(r.Keys[0]) + "," + InputName(r.Keys[1]);
  }
};

TEST_F(KeysPageTest, ReachedFromTheOptionsAndLeftByCancel) {
  EXPECT_EQ(F.Menu.Layout, mlKeys);
  EXPECT_EQ(F.Menu.Count, kKeysRows);
  EXPECT_EQ(F.Sprite.Reg(3200).Shape, 2530 + kMenuKeysItem);  // its title: the options row's picture
  EXPECT_EQ(F.Menu.Footer[0], "　　　決定を押してから、新しいキーかパッドのボタンを押します");
  m.Row(kKeysResetRow);
  EXPECT_EQ(F.Menu.Footer[0], "　　　キーとパッドの割り当てをすべて初期設定に戻します");
  m.Press(Button(kCancel));
  EXPECT_EQ(F.Menu.Page, mpOptions);
  EXPECT_EQ(m.Sounds(), std::vector<int>{kCancelSound});
  // The options page's row carries its help line.
  m.Row(7);
  EXPECT_EQ(F.Menu.Footer[0], "キーボードのキーとパッドのボタンの割り当てを変更します");
}

TEST_F(KeysPageTest, ANewKeyActsInTheMenuAtOnce) {
  Listen(ctDown, 0);
  EXPECT_EQ(F.Menu.Footer[0], "　　　新しいキーかパッドのボタンを押してください");
  Hold({kJ});
  EXPECT_FALSE(F.KeysPage.Listening);
  EXPECT_EQ(Keys(ctDown), "J,Keypad2");
  EXPECT_EQ(H.Controls(), F.Controls);
  EXPECT_EQ(m.Sounds(), std::vector<int>{kSelectSound});
  EXPECT_EQ(F.Menu.Cursor, ctDown);
  Hold({kJ});  // J moves the cursor down now; the cursor key no more
  EXPECT_EQ(F.Menu.Cursor, ctDown + 1);
  Hold({kDownKey});
  EXPECT_EQ(F.Menu.Cursor, ctDown + 1);
}

TEST_F(KeysPageTest, AKeyOfAnotherRowIsMovedNotDoubled) {
  Listen(ctUp, 0);
  Hold({kZ});
  EXPECT_EQ(Keys(ctUp), "Z,Keypad8");
  EXPECT_EQ(Keys(ctConfirm), "Space,");
  EXPECT_EQ(F.Menu.Footer[3], "　　　「Z」を「決定・機銃」から移しました");
  // The only key of a row, with nothing to give back, stays; another can be pressed.
  Listen(ctPlacement, 1);
  Hold({kC});
  EXPECT_TRUE(F.KeysPage.Listening);
  EXPECT_EQ(F.Menu.Footer[3], "　　　「C」は「カテゴリー」のただ一つのキーなので移せません");
  EXPECT_EQ(Keys(ctCategory), "C,");
  Hold({kJ});
  EXPECT_EQ(Keys(ctPlacement), "A,J");
  // Into a taken place, the row left empty takes the key replaced.
  Listen(ctSkill, 0);
  Hold({kC});
  EXPECT_EQ(Keys(ctSkill), "C,");
  EXPECT_EQ(Keys(ctCategory), "S,");
  EXPECT_EQ(F.Menu.Footer[3], "　　　「C」を「カテゴリー」から移しました（そこへは「S」）");
}

TEST_F(KeysPageTest, EscapeTappedIsAKeyHeldASecondGivesUp) {
  Listen(ctSkill, 1);
  Hold({kKeyEscape});
  EXPECT_EQ(Keys(ctSkill), "S,Escape");
  EXPECT_EQ(Keys(ctCancel), "X,");

  const TControlTable before = F.Controls;
  Listen(ctConfirm, 0);
  H.SetHeldInputs({kKeyEscape});
  for (int i = 0; i < kKeysEscapeFrames - 1; ++i) m.Frame();
  EXPECT_TRUE(F.KeysPage.Listening);
  m.Frame();
  EXPECT_FALSE(F.KeysPage.Listening);
  EXPECT_EQ(F.Menu.Footer[3], "　　　取り消しました");
  EXPECT_EQ(m.Sounds(), std::vector<int>{kCancelSound});
  // Still held, it is no cancel of the page either.
  for (int i = 0; i < 20; ++i) m.Frame();
  EXPECT_EQ(F.Menu.Page, mpKeys);
  H.SetHeldInputs({});
  m.Settle();
  EXPECT_EQ(F.Controls, before);

  // Escape held and another key: that key.
  Listen(ctConfirm, 0);
  H.SetHeldInputs({kKeyEscape});
  m.Frame();
  Hold({kKeyEscape, kJ});
  EXPECT_EQ(Keys(ctConfirm), "J,Space");
  EXPECT_EQ(Keys(ctSkill), "S,Escape");
}

TEST_F(KeysPageTest, NothingPressedForFiveSecondsGivesUp) {
  m.Frame(Button(kConfirm));  // row 0: listening from the next frame on
  ASSERT_TRUE(F.KeysPage.Listening);
  for (int i = 0; i < kKeysListenFrames - 1; ++i) m.Frame();
  EXPECT_TRUE(F.KeysPage.Listening);
  m.Frame();
  EXPECT_FALSE(F.KeysPage.Listening);
  EXPECT_EQ(F.Menu.Footer[3], "　　　時間切れのため取り消しました");
  EXPECT_EQ(F.Controls, DefaultControls());
}

TEST_F(KeysPageTest, ReservedKeysAreRefusedAndPadButtonsGoToThePad) {
  Listen(ctConfirm, 1);
  Hold({kF1});
  EXPECT_TRUE(F.KeysPage.Listening);
  EXPECT_EQ(F.Menu.Footer[3], "　　　「F1」は割り当てられません");
  Hold({kKeyP});
  EXPECT_TRUE(F.KeysPage.Listening);
  Hold({kPadRB});  // from a key's column too
  EXPECT_FALSE(F.KeysPage.Listening);
  EXPECT_EQ(F.Controls.Rows[ctConfirm].Pad, kPadRB);
  EXPECT_EQ(Keys(ctConfirm), "Z,Space");
  Listen(ctUp, 2);
  Hold({TInputCode(kJoyButton + 6)});
  EXPECT_EQ(F.Controls.Rows[ctUp].Joystick, kJoyButton + 6);
  EXPECT_EQ(F.Controls.Rows[ctUp].Pad, DefaultControls().Rows[ctUp].Pad);
}

TEST_F(KeysPageTest, TheKeyJustPressedIsNoMenuButtonAndTheLastRowRestores) {
  Listen(ctDown, 0);
  // X is cancel now; held on after it was taken, it neither leaves the page nor moves the cursor.
  H.SetHeldInputs({kX});
  for (int i = 0; i < 30; ++i) m.Frame();
  EXPECT_EQ(Keys(ctDown), "X,Keypad2");
  EXPECT_EQ(Keys(ctCancel), "Escape,");
  EXPECT_EQ(F.Menu.Page, mpKeys);
  EXPECT_EQ(F.Menu.Cursor, ctDown);
  H.SetHeldInputs({});
  m.Settle();
  Hold({kX});
  EXPECT_EQ(F.Menu.Cursor, ctDown + 1);
  m.Row(kKeysResetRow);
  m.Press(Button(kConfirm));
  EXPECT_EQ(F.Controls, DefaultControls());
  EXPECT_EQ(H.Controls(), DefaultControls());
  EXPECT_EQ(F.Menu.Footer[3], "　　　初期設定に戻しました");
  EXPECT_FALSE(F.KeysPage.Listening);
}

TEST_F(KeysPageTest, TheColumnStaysInTheTable) {
  for (int i = 0; i < 5; ++i) m.Press(kRight);
  EXPECT_EQ(F.KeysPage.Column, kKeysPadColumn);
  EXPECT_EQ(m.Sounds(), std::vector<int>(2, kCursorSound));
  for (int i = 0; i < 5; ++i) m.Press(test::kLeft);
  EXPECT_EQ(F.KeysPage.Column, 0);
}

}  // namespace
}  // namespace orv
