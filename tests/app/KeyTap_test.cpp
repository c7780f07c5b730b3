// A key tapped between two frames acts once, on the title and in the menu.
#include <gtest/gtest.h>

#include "ui/MenuFixture.h"

namespace orv {
namespace {

using test::kConfirm;
using test::kCursorSound;
using test::kSelectSound;
using test::MenuTest;
using test::TTestGame;

TEST(KeyTap, TapOfConfirmLeavesTheTitle) {
  const struct {
    int button;
    bool leaves;
  } cases[] = {{0, true}, {1, false}, {4, false}};
  for (const auto& c : cases) {
    TTestGame g;
    g.F.GameState = gsTitle;
    g.F.TitleHandler();
    ASSERT_EQ(g.F.GameState, gsTitle);
    g.H.Tap(c.button);  // pressed and released before the next frame's poll
    g.F.TitleHandler();
    EXPECT_EQ(g.F.GameState, c.leaves ? gsMenuSetup : gsTitle) << "button " << c.button;
  }
}

TEST_F(MenuTest, TapOfADirectionMovesTheCursorOnce) {
  H.TapDirection(0, 1);
  m.Frame();
  EXPECT_EQ(F.Menu.Cursor, 1);
  for (int i = 0; i < 5; ++i) m.Frame();
  EXPECT_EQ(F.Menu.Cursor, 1);
  EXPECT_EQ(m.Sounds(), std::vector<int>{kCursorSound});
  H.TapDirection(0, 1);
  m.Frame();
  EXPECT_EQ(F.Menu.Cursor, 2);
}

TEST_F(MenuTest, TapOfConfirmChoosesOnce) {
  H.Tap(kConfirm);  // main row 0: the game mode page
  m.Frame();
  EXPECT_EQ(F.Menu.Page, mpGameMode);
  m.Settle();
  EXPECT_EQ(F.Menu.Page, mpGameMode);
  EXPECT_EQ(F.Menu.Cursor, 0);
  EXPECT_EQ(m.Sounds(), std::vector<int>{kSelectSound});
}

}  // namespace
}  // namespace orv
