// The roads between the menu's pages: every way back to a picture page shows
// its rows, pages without rows have no cursor to move, and nothing the player
// does after a launch changes the launched battle.
#include <gtest/gtest.h>

#include <vector>

#include "MenuFixture.h"
#include "app/Replay.h"

namespace orv {
namespace {

using test::Button;
using test::Held;
using test::kCancel;
using test::kConfirm;
using test::kDown;
using test::kUp;
using test::TMenuGame;

// The row pictures of a picture page as drawn: visible, showing the item's picture.
void ExpectRowsDrawn(TMenuGame& g, const std::vector<int32_t>& items, const char* road) {
  // Menu.TextPage separates pages of row pictures (0) from pages of text lines (1). Register 3201
  // + i holds row i, and items[i] gives the item whose PicRow picks the shape. For kMainRows, row
  // 2 is item 11 and must stand at y 180.
  EXPECT_EQ(g.F.Menu.TextPage, 0) << road;
  for (size_t i = 0; i < items.size(); ++i) {
    const TDDDDSprReg& r = g.F.Sprite.Reg(3201 + int(i));
    EXPECT_TRUE(r.Visible) << road << ": row " << i;
    EXPECT_EQ(r.Shape, 2530 + g.F.MenuItems[size_t(items[i])].PicRow) << road << ": row " << i;
    EXPECT_EQ(r.Y, 120 + 30 * int(i)) << road << ": row " << i;
  }
}

// Item numbers in screen order, from the top row down. They are indexes into MenuItems, so they
// don't run in step with the rows.
const std::vector<int32_t> kMainRows = {1, 2, 11, 12, 3, 4};
const std::vector<int32_t> kModeRows = {5, 6, 7, 8, 9, 10};

// Each road opens a page directly, cancels and checks where it lands. Rows is a reference, so the
// lists it names must outlive the table; the two at namespace scope do.
TEST(MenuRoads, CancelBackToAPicturePageShowsItsRows) {
  struct Road {
    const char* Name;
    int32_t From;
    int32_t Chosen;  // ChosenMission while on the page (briefing, aircraft choice)
    int32_t Back;
    const std::vector<int32_t>& Rows;
  };
  const Road roads[] = {
      {"tutorials", mpTutorials, 0, mpGameMode, kModeRows},
      {"mission packs", mpPacks, 0, mpGameMode, kModeRows},
      {"user missions", mpUserMissions, 0, mpGameMode, kModeRows},
      {"pilots", mpPilots, 0, mpGameMode, kModeRows},
      {"demonstration picker", mpDemo, 999, mpGameMode, kModeRows},
      {"briefing", mpBriefing, 3, mpGameMode, kModeRows},
      {"aircraft choice", mpPlaneChoice, 0, mpGameMode, kModeRows},
      {"replay list", mpReplays, 0, mpMain, kMainRows},
      {"options", mpOptions, 0, mpMain, kMainRows},
      {"aircraft data", mpPlaneData, 0, mpMain, kMainRows},
      {"exit", mpExit, 0, mpMain, kMainRows},
  };
  for (const Road& r : roads) {
    TMenuGame g;
    // Set before Open, so that the page is built with this mission already chosen.
    g.F.ChosenMission = r.Chosen;
    g.Open(r.From);
    ASSERT_EQ(g.F.Menu.Page, r.From) << r.Name;
    // Press also runs the released frames after the cancel, so the redraw's pause is over before
    // the row pictures are checked.
    g.Press(Button(kCancel));
    ASSERT_EQ(g.F.Menu.Page, r.Back) << r.Name;
    ExpectRowsDrawn(g, r.Rows, r.Name);
    EXPECT_EQ(g.F.PreviewOn, 0) << r.Name << ": the aircraft chart is left behind";
  }
}

// Switching to the page already shown is how a list turns. The second build must keep the text
// flag and leave the row pictures of registers 3201 to 3207 hidden.
TEST(MenuRoads, TurningAListPageKeepsItATextPage) {
  TMenuGame g;
  g.Open(mpTutorials);
  g.F.SwitchPage(mpTutorials);
  g.Settle();
  EXPECT_EQ(g.F.Menu.TextPage, 1);
  for (int i = 0; i < 7; ++i) EXPECT_FALSE(g.F.Sprite.Reg(3201 + i).Visible) << i;
}

// ---- pages without rows ----

TEST(MenuRoads, PagesWithoutRowsHaveNoCursorToMove) {
  struct Page {
    const char* Name;
    int32_t Number;
    int32_t Chosen;
  };
  const Page pages[] = {
      {"screen guide", mpGuide, 0},
      {"briefing", mpBriefing, 3},
      {"aircraft choice", mpPlaneChoice, 0},
      {"aircraft data", mpPlaneData, 0},
  };
  for (const Page& p : pages) {
    TMenuGame g;
    g.F.ChosenMission = p.Chosen;
    g.Open(p.Number);
    // Starts with up, the direction that would leave the range at 0, then mixes both. The cursor
    // is checked after each press, so a step that a later one undoes is still caught.
    for (const TInputState& s : {kUp, kUp, kDown, kUp, kDown, kDown}) {
      g.Press(s);
      EXPECT_EQ(g.F.Menu.Cursor, 0) << p.Name;
    }
    EXPECT_TRUE(g.Sounds().empty()) << p.Name << ": no cursor sound without a cursor";
  }
}

// The guide counts confirms in Menu.Cursor: the first moves it to 1, the second leaves the page.
// If up could change the cursor, the number of confirms needed would change with it.
TEST(MenuRoads, ScreenGuideAfterUpStillNeedsTwoConfirms) {
  TMenuGame g;
  g.Open(mpGuide);
  g.Press(kUp);
  g.Press(Button(kConfirm));
  EXPECT_EQ(g.F.Menu.Page, mpGuide);
  g.Press(Button(kConfirm));
  EXPECT_EQ(g.F.Menu.Page, mpMain);
  ExpectRowsDrawn(g, kMainRows, "guide");
}

// On this page up and down belong to the aircraft count. A single up must change the count at
// once, sound once and leave the cursor at 0.
TEST(MenuRoads, DemonstrationCountStepsWithoutASecondClick) {
  TMenuGame g;
  g.F.ChosenMission = 999;
  g.Open(mpDemo);
  g.Press(kUp);
  EXPECT_EQ(g.F.PlaneSel[0], 3);
  EXPECT_EQ(g.F.Menu.Cursor, 0);
  EXPECT_EQ(g.Sounds(), std::vector<int>{test::kCursorSound});
}

// ---- the launch ----

// Holds s over the whole countdown, its last frame included, until the hand-over.
void HoldThroughTheCountdown(TMenuGame& g, const TInputState& s) {
  // The launch timer starts at 115, so 200 frames are enough. The bound makes a countdown that
  // never ends show up as a failed check instead of a hang.
  for (int i = 0; i < 200 && g.F.GameState == gsMenu; ++i) g.Frame(s);
}

TEST(MenuRoads, HeldKeysDuringTheCountdownDoNotChangeTheDemonstration) {
  struct Case {
    const char* Name;
    TInputState Held;
  };
  const Case cases[] = {
      {"cancel", Button(kCancel)},
      {"up", kUp},
      {"cancel and up, with Ctrl", Held(0, -1, {kCancel}, true)},
      {"confirm", Button(kConfirm)},
  };
  for (const Case& c : cases) {
    TMenuGame g;
    g.F.ChosenMission = 999;
    g.Open(mpDemo);
    g.Press(kUp);  // side A: three aircraft
    g.Press(Button(kConfirm, true));
    ASSERT_EQ(g.F.DemoVariant, 1) << c.Name;
    ASSERT_EQ(g.F.ListPage, 1) << c.Name;
    // Read after the first confirm, because that confirm stores the type shown as PlayerFig.
    const int32_t playerFig = g.F.PlayerFig;
    // Frame rather than Press: the released frames of Press would run part of the countdown with
    // nothing held, and the key under test would miss them.
    g.Frame(Button(kConfirm));
    ASSERT_EQ(g.F.Launch, 1) << c.Name;
    // The launching confirm stores side B's type, so the value to compare with exists from here
    // on.
    const int32_t side2Fig = g.F.Side2Fig;
    HoldThroughTheCountdown(g, c.Held);
    EXPECT_EQ(g.F.GameState, gsBattleSetup) << c.Name;
    EXPECT_EQ(g.F.Menu.Page, mpDemo) << c.Name;
    EXPECT_EQ(g.F.ListPage, 1) << c.Name;
    EXPECT_EQ(g.F.DemoVariant, 1) << c.Name << ": the player still flies side A";
    EXPECT_EQ(g.F.PlaneSel[0], 3) << c.Name;
    // The confirm on side A copies its count to side B, so the three aircraft set above appear
    // here too.
    EXPECT_EQ(g.F.PlaneSel[1], 3) << c.Name << ": side B has the count shown";
    EXPECT_EQ(g.F.PlayerFig, playerFig) << c.Name;
    EXPECT_EQ(g.F.Side2Fig, side2Fig) << c.Name;
    EXPECT_EQ(g.F.ChosenMission, 999) << c.Name;
  }
}

TEST(MenuRoads, HeldKeysDuringTheCountdownDoNotChangeTheChosenAircraft) {
  for (const TInputState& s : {Button(kCancel), test::kLeft, Held(1, 1, {kCancel, test::kCategory})}) {
    TMenuGame g;
    g.F.ChosenMission = 0;
    g.Open(mpPlaneChoice);
    // Steps off the type the page opened with, so a countdown that fell back to that type would be
    // noticed.
    g.Press(test::kRight);
    const int32_t fig = g.F.PickFig;
    g.Frame(Button(kConfirm));
    ASSERT_EQ(g.F.Launch, 1);
    HoldThroughTheCountdown(g, s);
    EXPECT_EQ(g.F.GameState, gsBattleSetup);
    EXPECT_EQ(g.F.Menu.Page, mpPlaneChoice);
    EXPECT_EQ(g.F.PlayerFig, fig);
    EXPECT_EQ(g.F.PickFig, fig);
    EXPECT_EQ(g.F.ChosenMission, 0);
  }
}

// Outside the countdown, cancel on the briefing leads to the game mode page. Held from the frame
// after the launch, it must change neither the page nor the mission.
TEST(MenuRoads, HeldCancelDuringTheCountdownKeepsTheBriefingsMission) {
  TMenuGame g;
  g.F.ChosenMission = 3;  // tutorial 4: launched from its briefing
  g.Open(mpBriefing);
  g.Frame(Button(kConfirm));
  ASSERT_EQ(g.F.Launch, 1);
  HoldThroughTheCountdown(g, Button(kCancel));
  EXPECT_EQ(g.F.GameState, gsBattleSetup);
  EXPECT_EQ(g.F.Menu.Page, mpBriefing);
  EXPECT_EQ(g.F.ChosenMission, 3);
}

}  // namespace
}  // namespace orv
