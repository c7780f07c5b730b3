// The menu page machine: edge-triggered input, cursor and value ranges, the
// pages and where their entries lead, the exit page and the screen guide.
#include <gtest/gtest.h>

#include <set>

#include "MenuFixture.h"
#include "platform/Ini.h"

namespace orv {
namespace {

using test::Button;
using test::Edges;
using test::Held;
using test::kCancel;
using test::kCancelSound;
using test::kConfirm;
using test::kCursorSound;
using test::kDown;
using test::kLeft;
using test::kRight;
using test::kSelectSound;
using test::kSkill;
using test::kUp;
using test::MenuDirTest;
using test::MenuTest;
using test::TMenuGame;

using Sounds = std::vector<int>;

// ---- edge-triggered input ----

TEST_F(MenuTest, HeldDirectionMovesTheCursorOncePerPress) {
  // Frame keeps the key down from one frame to the next; Press would release it each time and give
  // five edges instead of one.
  for (int i = 0; i < 5; ++i) m.Frame(kDown);
  EXPECT_EQ(F.Menu.Cursor, 1);
  EXPECT_EQ(m.Sounds(), Sounds{kCursorSound});
  m.Frame();  // release: no step
  EXPECT_EQ(F.Menu.Cursor, 1);
  m.Frame(kDown);
  EXPECT_EQ(F.Menu.Cursor, 2);
  // A change of direction without a release is a new edge too.
  m.Frame(kUp);
  EXPECT_EQ(F.Menu.Cursor, 1);
}

TEST_F(MenuTest, HeldButtonCountsOncePerPress) {
  F.ChosenMission = 999;
  m.Open(mpDemo);
  // A known start. The skill runs from 0 to 4, so the two presses expected to count end on 2
  // without wrapping.
  F.PlaneSel[20] = 0;
  for (int i = 0; i < 5; ++i) m.Frame(Button(kSkill));
  EXPECT_EQ(F.PlaneSel[20], 1);
  m.Frame();
  m.Frame(Button(kSkill));
  EXPECT_EQ(F.PlaneSel[20], 2);
}

TEST_F(MenuTest, HeldSideStepCountsOncePerPress) {
  m.Open(mpOptions);
  m.Row(2);  // item 15, SeVol 0..3
  // Starts at the top so that both counted steps have room below: 3 to 2 for the first hold, 2 to
  // 1 after the release.
  F.SeVol = 3;
  for (int i = 0; i < 4; ++i) m.Frame(kLeft);
  EXPECT_EQ(F.SeVol, 2);
  m.Frame();
  m.Frame(kLeft);
  EXPECT_EQ(F.SeVol, 1);
}

// Cancel wins over confirm when both edges fall in one frame. The rows are picked so that a
// confirm would have had a visible effect: tutorial row 3, for example, would have chosen mission
// 3 and opened the briefing.
TEST_F(MenuTest, CancelAndConfirmInOneFrameOnlyCancelActs) {
  struct Case {
    const char* Name;
    int32_t Page, Row, PageAfter;
    Sounds Heard;
  };
  const Case cases[] = {
      {"game mode, user missions row", mpGameMode, 2, mpMain, {kCancelSound}},
      {"tutorials", mpTutorials, 3, mpGameMode, {kCancelSound}},
      // Cancel does nothing on the main page; the dropped confirm does not enter the game mode page.
      {"main menu", mpMain, 0, mpMain, {}},
  };
  for (const Case& c : cases) {
    TMenuGame g;
    g.Open(c.Page);
    g.Row(c.Row);
    // A mark that none of these rows would store. It is set after the cursor has moved, so a
    // change can come from the tested frame alone.
    g.F.ChosenMission = 77;
    g.Frame(Held(0, 0, {kConfirm, kCancel}));
    EXPECT_EQ(g.F.Menu.Page, c.PageAfter) << c.Name;
    EXPECT_EQ(g.F.ChosenMission, 77) << c.Name;
    EXPECT_EQ(g.Sounds(), c.Heard) << c.Name;
  }
  // The dropped confirm still took its sample: holding it on does not confirm later.
  m.Frame(Held(0, 0, {kConfirm, kCancel}));
  // There is no released frame in between. The previous sample already had confirm down, so this
  // frame has no new edge although cancel is now up.
  m.Frame(Button(kConfirm));
  EXPECT_EQ(F.Menu.Page, mpMain);
}

TEST_F(MenuTest, InputIsNotReadDuringThePauseAfterARedraw) {
  // Frame rather than Press, since the released frames of Press would use up the pause that is
  // being tested.
  m.Frame(Button(kConfirm));  // main row 0: game mode page, redrawn
  ASSERT_EQ(F.Menu.Page, mpGameMode);
  // Confirm has been down since before the pause, while down is new. With no sample taken during
  // the pause, the first frame after it compares against the frame that confirmed: down is an
  // edge, confirm is not.
  for (int i = 0; i < TForm1::kMenuPauseFrames; ++i) m.Frame(Held(0, 1, {kConfirm}));
  EXPECT_EQ(F.Menu.Cursor, 0) << "the pause reads no input";
  // What is held when the pause ends is seen as an edge then; the confirm held all along is not.
  m.Frame(Held(0, 1, {kConfirm}));
  EXPECT_EQ(F.Menu.Cursor, 1);
  EXPECT_EQ(F.Menu.Page, mpGameMode);
}

TEST_F(MenuTest, APressWithinThePauseIsLost) {
  m.Frame(Button(kConfirm));
  // Drops the select sound of the page switch, so that the last check hears just what the lost
  // press might have caused.
  m.Sounds();
  for (int i = 0; i < 3; ++i) m.Frame(kDown);
  // Together with the three held frames this fills the pause exactly. The frame after the loop is
  // the first to read input, and by then the key is up.
  for (int i = 3; i < TForm1::kMenuPauseFrames; ++i) m.Frame();
  m.Frame();
  EXPECT_EQ(F.Menu.Cursor, 0);
  EXPECT_TRUE(m.Sounds().empty());
}

TEST_F(MenuTest, InputIsNotPolledWhileTheLaunchTimerRuns) {
  // Set by hand while Launch stays 0, which separates the timer's effect on input from the launch
  // itself. Ten frames bring it to 0, and the game must stay in the menu.
  F.LaunchTimer = 10;
  for (int i = 0; i < 10; ++i) m.Frame(kDown);
  EXPECT_EQ(F.Menu.Cursor, 0);
  EXPECT_EQ(F.LaunchTimer, 0);
  // Down has been held throughout, yet it counts as a new edge here, because no sample was taken
  // while the timer ran.
  m.Frame(kDown);  // the timer has run out: polled again
  EXPECT_EQ(F.Menu.Cursor, 1);
  EXPECT_EQ(F.GameState, gsMenu) << "no launch without Launch";
}

// ---- cursor range ----

TEST_F(MenuTest, CursorStaysWithinTheRowsOfEachPage) {
  // Count is the number of rows, so the cursor runs from 0 to Count - 1. Steps beyond either end
  // must neither move it nor sound.
  struct Case {
    int32_t Page, Count;
  };
  const Case cases[] = {{mpMain, 6}, {mpGameMode, 6}, {mpOptions, 9}, {mpTutorials, 7}, {mpPacks, 7}};
  for (const Case& c : cases) {
    TMenuGame g;
    g.Open(c.Page);
    g.Press(kUp);
    EXPECT_EQ(g.F.Menu.Cursor, 0) << c.Page;
    EXPECT_TRUE(g.Sounds().empty()) << c.Page;
    // Three presses more than there are steps. On the main page 8 presses give 5 moves, so 5
    // sounds, and the cursor picture ends at y 120 + 30 * 5 = 270.
    g.Press(kDown, c.Count + 2);
    EXPECT_EQ(g.F.Menu.Cursor, c.Count - 1) << c.Page;
    // The parentheses matter: they build a list of Count - 1 equal sounds, where braces would mean
    // a list of these two numbers.
    EXPECT_EQ(g.Sounds(), Sounds(size_t(c.Count - 1), kCursorSound)) << c.Page;
    EXPECT_EQ(g.F.Sprite.Reg(0).Y, 120 + 30 * (c.Count - 1)) << c.Page;
  }
}

TEST_F(MenuTest, FooterShowsTheHelpLinesOfTheHighlightedEntry) {
  m.Row(1);  // item 2, the replay
  EXPECT_EQ(F.Menu.Footer[0], "ドッグファイトシーンの保存データをリプレイできます");
  // Replays are played: no "not implemented" line.
  EXPECT_EQ(F.Menu.Footer[1], "");
  m.Row(3);  // item 12
  EXPECT_EQ(F.Menu.Footer[0], "操作可能な戦闘機・爆撃機のデータを閲覧できます");
  EXPECT_EQ(F.Menu.Footer[1], "");
}

// ---- main menu and game mode ----

TEST_F(MenuTest, MainMenuRowsLeadToTheirPages) {
  struct Case {
    int32_t Row, Page;
  };
  // Rows: items 1, 2, 11, 12, 3, 4.
  const Case cases[] = {{0, mpGameMode}, {1, mpReplays}, {2, mpGuide}, {3, mpPlaneData}, {4, mpOptions}, {5, mpExit}};
  for (const Case& c : cases) {
    TMenuGame g;
    g.Row(c.Row);
    // A mark that shows whether the row touches the chosen mission. The aircraft data row must
    // clear it to 0, so that the catalogue opens without a mission.
    g.F.ChosenMission = 7;
    g.Frame(Button(kConfirm));
    EXPECT_EQ(g.F.Menu.Page, c.Page) << c.Row;
    EXPECT_EQ(g.Sounds(), Sounds{kSelectSound}) << c.Row;
    if (c.Page == mpPlaneData) {
      EXPECT_EQ(g.F.ChosenMission, 0);
    }
  }
}

// Rows 0 and 1 share the pilots page, so the page alone doesn't tell them apart. The demonstration
// is the one row here that sets a mission, 999; after the others the mark 7 must still stand.
TEST_F(MenuTest, GameModeRowsLeadToTheirPages) {
  struct Case {
    int32_t Row, Page;
  };
  // Rows: items 5, 6, 7, 8, 9, 10.
  const Case cases[] = {{0, mpPilots},   {1, mpPilots}, {2, mpUserMissions},
                        {3, mpTutorials}, {4, mpDemo},   {5, mpPacks}};
  for (const Case& c : cases) {
    TMenuGame g;
    g.Open(mpGameMode);
    g.Row(c.Row);
    g.F.ChosenMission = 7;
    g.Frame(Button(kConfirm));
    EXPECT_EQ(g.F.Menu.Page, c.Page) << c.Row;
    EXPECT_EQ(g.F.ChosenMission, c.Page == mpDemo ? 999 : 7) << c.Row;
  }
}

TEST_F(MenuTest, GameModeClearsTheListPageEveryFrameAndCancelReturnsToTheMainMenu) {
  m.Open(mpGameMode);
  // A value left over from a list page. An idle frame is enough to clear it, so a list entered
  // from here starts at its first page.
  F.ListPage = 2;
  m.Frame();
  EXPECT_EQ(F.ListPage, 0);
  m.Frame(Button(kCancel));
  EXPECT_EQ(F.Menu.Page, mpMain);
  EXPECT_EQ(m.Sounds(), Sounds{kCancelSound});
}

// The default program folder of TMenuGame is /nonexistent/, so the lists find no files and row 1
// is disabled. Nothing may change: page, cursor, mission or sound.
TEST_F(MenuTest, ConfirmOnADisabledEntryDoesNothingAndIsSilent) {
  struct Case {
    const char* Name;
    int32_t Page, Row;
  };
  const Case cases[] = {{"replays: a row without a file", mpReplays, 1},
                        {"user missions: a row without a file", mpUserMissions, 1}};
  for (const Case& c : cases) {
    TMenuGame g;
    g.Open(c.Page);
    g.Row(c.Row);
    g.F.ChosenMission = 7;
    g.Press(Button(kConfirm));
    EXPECT_EQ(g.F.Menu.Page, c.Page) << c.Name;
    EXPECT_EQ(g.F.Menu.Cursor, c.Row) << c.Name << ": no redraw";
    EXPECT_EQ(g.F.ChosenMission, 7) << c.Name;
    EXPECT_TRUE(g.Sounds().empty()) << c.Name;
  }
}

// ---- options ----

TEST_F(MenuTest, OptionMarkersSitOnTheirStripsByValue) {
  // A mix of low and high values set before the page is built, so that a marker placed from the
  // wrong setting would stand in the wrong column.
  F.ABLEND = 1;
  F.BGMVol = 0;
  F.SeVol = 3;
  F.Force60Loop = 0;
  F.EasyMode = 1;
  F.RevControl = 1;
  F.AutoRec = 0;
  m.Open(mpOptions);
  // Strip x = two thirds of the row picture's width + 260; the settings' pictures
  // are all 310 wide, so every strip starts at 466 and the choices stand in columns.
  const int32_t value[7] = {1, 0, 3, 0, 1, 1, 0};
  // Menu.Items[10 + r] keeps the strip's x, registers 3211 on show the strips and 3221 on the
  // markers. Each value moves a marker by 40: SeVol 3 stands at 466 + 120 = 586, BGMVol 0 at 466.
  for (int r = 0; r < 7; ++r) {
    EXPECT_EQ(F.Menu.Items[size_t(10 + r)], 466) << r;
    EXPECT_EQ(F.Sprite.Reg(3211 + r).X, 466) << r;
    const TDDDDSprReg& mk = F.Sprite.Reg(3221 + r);
    EXPECT_EQ(mk.X, 466 + 40 * value[r]) << r;
    EXPECT_EQ(mk.Y, 122 + 30 * r) << r;
    EXPECT_TRUE(mk.Visible) << r;
  }
}

TEST_F(MenuTest, OptionValuesStayInTheirRangesSilently) {
  struct Case {
    const char* Name;
    int32_t Row;
    // A pointer to member, so that one loop body can read and write a different setting of the
    // form for each case.
    int32_t TForm1::*Value;
    int32_t Top;
  };
  const Case cases[] = {{"ABLEND", 0, &TForm1::ABLEND, 1},     {"BGMVol", 1, &TForm1::BGMVol, 1},
                        {"SeVol", 2, &TForm1::SeVol, 3},       {"Force60Loop", 3, &TForm1::Force60Loop, 1},
                        {"EasyMode", 4, &TForm1::EasyMode, 1}, {"RevControl", 5, &TForm1::RevControl, 1}};
  for (const Case& c : cases) {
    TMenuGame g;
    g.Open(mpOptions);
    g.Row(c.Row);
    // Read once the page is built, because building it works out the strip's position for this
    // row.
    const int32_t strip = g.F.Menu.Items[size_t(10 + c.Row)];
    g.F.*c.Value = 0;
    g.Press(kLeft);
    EXPECT_EQ(g.F.*c.Value, 0) << c.Name;
    EXPECT_TRUE(g.Sounds().empty()) << c.Name;  // (SeVol 0 would silence it anyway)
    // One press for each value up to the top, each with its sound. For SeVol that is three, the
    // step from 0 to 1 included, so the new volume must already hold when that step's sound is
    // played.
    g.Press(kRight, c.Top);
    EXPECT_EQ(g.F.*c.Value, c.Top) << c.Name;
    EXPECT_EQ(g.Sounds(), Sounds(size_t(c.Top), kCursorSound)) << c.Name;
    g.Press(kRight);
    EXPECT_EQ(g.F.*c.Value, c.Top) << c.Name;
    EXPECT_TRUE(g.Sounds().empty()) << c.Name;
    EXPECT_EQ(g.F.Sprite.Reg(3221 + c.Row).X, strip + 40 * c.Top) << c.Name;
    // One step back from the top shows that the extra press to the right was not stored up: SeVol
    // goes from 3 to 2 at once, and its marker moves back by 40.
    g.Press(kLeft);
    EXPECT_EQ(g.F.*c.Value, c.Top - 1) << c.Name;
    EXPECT_EQ(g.F.Sprite.Reg(3221 + c.Row).X, strip + 40 * (c.Top - 1)) << c.Name;
    // Up and down move the cursor, never a value.
    EXPECT_EQ(g.F.Menu.Page, mpOptions) << c.Name;
  }
}

TEST_F(MenuTest, OptionsConfirmDoesNothingAndCancelReturnsToTheMainMenu) {
  m.Open(mpOptions);
  m.Press(Button(kConfirm));
  EXPECT_EQ(F.Menu.Page, mpOptions);
  EXPECT_TRUE(m.Sounds().empty());
  m.Frame(Button(kCancel));
  EXPECT_EQ(F.Menu.Page, mpMain);
  EXPECT_EQ(m.Sounds(), Sounds{kCancelSound});
}

// BGMVol counts the other way round from a volume: 0 plays the music and 1 stops it. The piece is
// written to disk and loaded first, so the headless device has something to restart.
TEST_F(MenuDirTest, BgmSettingStopsAndRestartsTheMusic) {
  std::filesystem::create_directories(Dir + "wav");
  test::WriteFile(Dir + "wav/Bgm3.mid", test::MinimalMidi());
  H.LoadPieces(Dir + "wav", {"Bgm3"});
  // The name that switching the music back on must play; the last check on the call compares
  // against it.
  F.CurrentBgm = "Bgm3";
  F.BGMVol = 0;
  m.Open(mpOptions);
  m.Row(1);
  m.Press(kRight);  // to 1: off
  // Taking the calls also empties the log, so each check sees just the calls made since the one
  // before.
  auto music = H.TakeMusic();
  ASSERT_EQ(music.size(), 1u);
  EXPECT_EQ(music[0].Op, "stop");
  m.Press(kRight);  // out of range: nothing
  EXPECT_TRUE(H.TakeMusic().empty());
  m.Press(kLeft);  // to 0: on again
  music = H.TakeMusic();
  ASSERT_EQ(music.size(), 1u);
  EXPECT_EQ(music[0].Op, "play");
  EXPECT_EQ(music[0].Name, "Bgm3");
  m.Row(2);  // another setting leaves the music alone
  m.Press(kLeft);
  EXPECT_TRUE(H.TakeMusic().empty());
}

// ---- exit page ----

TEST_F(MenuDirTest, ExitRightHandChoiceReturnsToTheMainMenuWithoutWriting) {
  m.Row(5);
  m.Press(Button(kConfirm));
  ASSERT_EQ(F.Menu.Page, mpExit);
  // Row has already dropped the sounds of the cursor moves, which leaves the confirm's sound
  // alone.
  EXPECT_EQ(m.Sounds(), Sounds{kSelectSound});
  EXPECT_EQ(F.ExitChoice, 0);
  EXPECT_EQ(F.Sprite.Reg(3221).X, 255);
  // The left choice is 0 and already picked, so this press has nowhere to go and stays silent. The
  // choice stops at both ends instead of wrapping.
  m.Press(kLeft);
  EXPECT_EQ(F.ExitChoice, 0);
  EXPECT_TRUE(m.Sounds().empty());
  m.Press(kRight);
  EXPECT_EQ(F.ExitChoice, 1);
  // One choice is 70 wide: the marker goes from 255 to 325.
  EXPECT_EQ(F.Sprite.Reg(3221).X, 255 + 70);
  EXPECT_EQ(m.Sounds(), Sounds{kCursorSound});
  m.Press(kRight);
  EXPECT_EQ(F.ExitChoice, 1);
  EXPECT_TRUE(m.Sounds().empty());
  m.Frame(Button(kConfirm));
  EXPECT_EQ(F.Menu.Page, mpMain);
  EXPECT_FALSE(F.Terminated);
  // The folder is fresh and temporary, so a file with this name could come from this exit alone.
  EXPECT_FALSE(std::filesystem::exists(Dir + "Options.orv"));
}

// Cancel must act as the right-hand choice does, although the left-hand one, which writes and
// ends, is picked when the page opens.
TEST_F(MenuDirTest, ExitCancelReturnsToTheMainMenuWithoutWriting) {
  m.Open(mpExit);
  m.Frame(Button(kCancel));
  EXPECT_EQ(F.Menu.Page, mpMain);
  EXPECT_FALSE(F.Terminated);
  EXPECT_FALSE(std::filesystem::exists(Dir + "Options.orv"));
}

TEST_F(MenuDirTest, ExitLeftHandChoiceWritesTheSevenSettingsAndEnds) {
  // Values are set before the page opens, with SeVol at 3 where the rest are 0 or 1, so a value
  // stored under the wrong key is more likely to show.
  F.ABLEND = 1;
  F.SeVol = 3;
  F.BGMVol = 1;
  F.AutoRec = 0;
  F.Force60Loop = 1;
  F.EasyMode = 0;
  F.RevControl = 0;
  m.Open(mpExit);
  // The page opens with ExitChoice 0, the left-hand choice, so a confirm without any step takes
  // it.
  m.Frame(Button(kConfirm));
  EXPECT_TRUE(F.Terminated);
  const std::string path = Dir + "Options.orv";
  ASSERT_TRUE(std::filesystem::exists(path));
  // Looks at the raw text as well, since reading back through TIniFile alone would not show how
  // the section header is spelled in the file.
  EXPECT_NE(test::ReadFile(path).find("[OPTION]"), std::string::npos);
  TIniFile ini(path);
  const std::pair<const char*, int> keys[] = {{"ABLEND", 1},      {"SeVol", 3},    {"BGMVol", 1},    {"AutoRec", 0},
                                              {"Force60Loop", 1}, {"EasyMode", 0}, {"RevControl", 0}};
  std::set<std::string> expected;
  for (auto [key, value] : keys) {
    // The default of -99 lies outside the range of each setting, so a missing key can't pass for a
    // stored value.
    EXPECT_EQ(ini.ReadInteger("OPTION", key, -99), value) << key;
    expected.insert(key);
  }
  const std::vector<std::string> written = ini.ReadSection("OPTION");
  // Compared as sets, so the order in the file doesn't matter, but a missing key and an additional
  // one both fail.
  EXPECT_EQ(std::set<std::string>(written.begin(), written.end()), expected);
  bool stopped = false;
  // One stop among the calls is enough; other music calls before or after it are allowed.
  for (const auto& c : H.TakeMusic()) stopped |= c.Op == "stop";
  EXPECT_TRUE(stopped) << "the music stops";
}

// ---- screen guide ----

TEST_F(MenuTest, ScreenGuideNeedsTwoConfirmPressesAndIgnoresCancel) {
  m.Row(2);  // item 11
  m.Press(Button(kConfirm));
  ASSERT_EQ(F.Menu.Page, mpGuide);
  m.Sounds();
  m.Press(Button(kCancel));
  EXPECT_EQ(F.Menu.Page, mpGuide);
  EXPECT_TRUE(m.Sounds().empty());
  m.Press(Button(kConfirm));
  EXPECT_EQ(F.Menu.Page, mpGuide);
  EXPECT_EQ(F.Menu.Cursor, 1);
  EXPECT_EQ(m.Sounds(), Sounds{kSelectSound});
  // Cancel and down between the two confirms must neither reset the count to 0 nor finish it.
  m.Press(Button(kCancel));
  m.Press(kDown);
  EXPECT_EQ(F.Menu.Page, mpGuide);
  EXPECT_EQ(F.Menu.Cursor, 1);
  m.Press(Button(kConfirm));
  EXPECT_EQ(F.Menu.Page, mpMain);
  EXPECT_EQ(F.Menu.TextPage, 0);
  // The main page's own row count must be back, or the cursor would run in the wrong range after
  // the guide.
  EXPECT_EQ(F.Menu.Count, 6);
}

// ---- user missions, tutorials and mission packs ----

TEST_F(MenuTest, UserMissionListTurnsThroughSevenPages) {
  m.Open(mpUserMissions);
  EXPECT_EQ(F.Menu.Count, 8);
  // Eight turns over seven pages: the last round expects page 0 again, which proves the wrap. Its
  // confirm then turns to page 1, so the ListPage check after the cancel starts from a value other
  // than 0.
  for (int32_t page = 0; page < 8; ++page) {
    EXPECT_EQ(F.ListPage, page % 7);
    EXPECT_EQ(F.Menu.Lines[0], "<次のミッション一覧>(" + std::to_string(page % 7 + 1) + "/7)");
    m.Press(Button(kConfirm));
  }
  m.Frame(Button(kCancel));
  EXPECT_EQ(F.ListPage, 0);
  EXPECT_EQ(F.Menu.Page, mpGameMode);
}

TEST_F(MenuTest, EachTutorialRowChoosesItsMissionAndTheBriefing) {
  m.Open(mpTutorials);
  EXPECT_EQ(F.Menu.Lines[0], "ﾁｭｰﾄﾘｱﾙ①～操縦・着陸訓練");
  EXPECT_EQ(F.Menu.Lines[6], "ﾁｭｰﾄﾘｱﾙ⑦～対戦闘機空戦II");
  EXPECT_EQ(F.Menu.Footer[0], "　　　ミッションを選択してください");
  // Each row gets its own game, because choosing one leaves the list. The outer game stays on the
  // tutorials page for the cancel at the end.
  for (int32_t row = 0; row < 7; ++row) {
    TMenuGame g;
    g.Open(mpTutorials);
    g.Row(row);
    g.Frame(Button(kConfirm));
    EXPECT_EQ(g.F.ChosenMission, row);
    EXPECT_EQ(g.F.Menu.Page, mpBriefing) << row;
  }
  m.Frame(Button(kCancel));
  EXPECT_EQ(F.Menu.Page, mpGameMode);
}

TEST_F(MenuTest, MissionPackRowsChooseTheirMissions) {
  struct Case {
    int32_t Pack, Row, Mission;
  };
  // The mission is 900 + 6 * pack + row - 1, as row 0 turns the page. Pack 1, row 5 gives 900 + 6
  // + 4 = 910. That pack ends there, so 911 is not offered, and pack 2 starts at 912.
  const Case cases[] = {{0, 1, 900}, {0, 6, 905}, {1, 1, 906}, {1, 5, 910}, {2, 1, 912}, {2, 3, 914}};
  for (const Case& c : cases) {
    TMenuGame g;
    g.Open(mpPacks);
    g.Press(Button(kConfirm), c.Pack);  // row 0 turns to the next pack
    ASSERT_EQ(g.F.ListPage, c.Pack);
    g.Row(c.Row);
    g.Frame(Button(kConfirm));
    EXPECT_EQ(g.F.ChosenMission, c.Mission) << c.Pack << "/" << c.Row;
    EXPECT_EQ(g.F.Menu.Page, mpBriefing) << c.Pack << "/" << c.Row;
    // Choosing a mission clears the list page, so the number of the pack does not carry over to
    // the briefing.
    EXPECT_EQ(g.F.ListPage, 0);
  }
}

// Count includes row 0, the entry that turns to the next pack, so a count of 7 means six missions.
// The fourth round sees pack 0 again after pack 2.
TEST_F(MenuTest, MissionPacksCycleAndRowsBeyondTheirCountAreUnreachable) {
  struct Pack {
    int32_t Count;
    const char* Hint;
    const char* Head;
    const char* LastRow;
  };
  const Pack packs[3] = {
      {7, "　　＜日本サイドの史実ミッションです＞", "＜次のミッションパック＞", "本土防空作戦"},
      {6, "　＜米・英・独サイドの史実ミッションです＞", "＜次のミッションパック＞", "最後のルフトバッフェ"},
      {4, "　　　＜仮想ミッションです＞", "＜最初のミッションパック＞", "九十九里浜の死闘"}};
  m.Open(mpPacks);
  for (int round = 0; round < 4; ++round) {
    const int32_t p = round % 3;
    EXPECT_EQ(F.ListPage, p);
    EXPECT_EQ(F.Menu.Count, packs[p].Count) << p;
    EXPECT_EQ(F.Menu.Footer[2], packs[p].Hint) << p;
    EXPECT_EQ(F.Menu.Footer[3], "　　　ミッションを選択してください") << p;
    EXPECT_EQ(F.Menu.Lines[0], packs[p].Head) << p;
    EXPECT_EQ(F.Menu.Lines[size_t(packs[p].Count - 1)], packs[p].LastRow) << p;
    // Eight presses are more than the longest pack has rows, so the cursor must stop at the last
    // row of this one.
    m.Press(kDown, 8);
    EXPECT_EQ(F.Menu.Cursor, packs[p].Count - 1) << p;
    // Back to the turning entry: a confirm on another row would choose a mission and leave the
    // page.
    m.Row(0);
    m.Press(Button(kConfirm));
  }
  m.Frame(Button(kCancel));
  EXPECT_EQ(F.Menu.Page, mpGameMode);
}

// ---- aircraft pages: the catalogue walk ----

struct PlaneTest : MenuTest {
  void SetUp() override {
    F.ChosenMission = 0;
    m.Open(mpPlaneData);
    // Roll steps fall on frames that are multiples of 3. Frame 1 is none, so a walk can be checked
    // with RollAnim still at its full 8.
    F.FrameCount = 1;  // no roll step in the browsing frame
  }
  // A category number packs two indexes: cat / 2 is the nation and cat % 2 the list within it.
  // Category 7 is nation 3, list 1; category 12 is nation 6, list 0.
  int32_t Count(int32_t cat) const { return F.PlaneCatalogueCount[size_t(cat / 2)][size_t(cat % 2)]; }
  int32_t Entry(int32_t cat, int32_t idx) const {
    return F.PlaneCatalogue[size_t(cat / 2)][size_t(cat % 2)][size_t(idx)];
  }
  // Replaces the catalogue by these lists; every other category is empty.
  void Catalogue(std::initializer_list<std::pair<int32_t, std::vector<int32_t>>> lists) {
    // Lists and counts describe the same thing twice and have to agree, so both are emptied before
    // the given categories are filled in. No list may be longer than its catalogue row.
    for (auto& nation : F.PlaneCatalogue)
      for (auto& list : nation) list.fill(TForm1::kCatalogueEnd);
    for (auto& nation : F.PlaneCatalogueCount) nation.fill(0);
    for (const auto& [cat, rows] : lists) {
      for (size_t i = 0; i < rows.size(); ++i) F.PlaneCatalogue[size_t(cat / 2)][size_t(cat % 2)][i] = rows[i];
      F.PlaneCatalogueCount[size_t(cat / 2)][size_t(cat % 2)] = int32_t(rows.size());
    }
  }
  // Puts the form on one type and makes a single browsing call. idx must be below Count(cat),
  // since PickFig is read from that entry.
  void Browse(int32_t cat, int32_t idx, const TMenuInput& in, bool ctrl) {
    F.PickCat = cat;
    F.PickIdx = idx;
    F.PickFig = Entry(cat, idx);
    F.RollAnim = 0;
    // The edges carry no control key, so its state has to reach BrowsePlanes through the input
    // device.
    m.Report(Held(0, 0, {}, ctrl));
    H.TakeSounds();
    F.BrowsePlanes(in);
  }
};

// One step of the walk: where it starts, the edges and the control key, and the category, index
// and type it must end on.
struct WalkCase {
  const char* Name;
  int32_t Cat, Idx;
  TMenuInput In;
  bool Ctrl;
  int32_t WantCat, WantIdx, WantFig;
};

// Checks a step that changes the type, together with what goes with it: one cursor sound, a roll
// restarted at 8, the pictures and the saved position. For category 7, type 63, the shapes are
// 2863, 2633 and 2641.
void ExpectWalk(PlaneTest& t, const WalkCase& c) {
  TForm1& F = t.F;
  t.Browse(c.Cat, c.Idx, c.In, c.Ctrl);
  EXPECT_EQ(F.PickCat, c.WantCat) << c.Name;
  EXPECT_EQ(F.PickIdx, c.WantIdx) << c.Name;
  EXPECT_EQ(F.PickFig, c.WantFig) << c.Name;
  EXPECT_EQ(t.m.Sounds(), Sounds{kCursorSound}) << c.Name;
  EXPECT_EQ(F.RollAnim, 8) << c.Name;
  EXPECT_EQ(F.Sprite.Reg(3201).Shape, 2800 + c.WantFig) << c.Name;
  EXPECT_EQ(F.Sprite.Reg(3216).Shape, 2630 + c.WantCat / 2) << c.Name;
  EXPECT_EQ(F.Sprite.Reg(3217).Shape, 2640 + c.WantCat % 2) << c.Name;
  // Remembered for the next visit.
  EXPECT_EQ(F.SavedPickCat, c.WantCat) << c.Name;
  EXPECT_EQ(F.SavedPickIdx, c.WantIdx) << c.Name;
}

TEST_F(PlaneTest, WalkSkipsEmptyCategoriesAndReachesTwelveOnlyWithControl) {
  // Four non-empty categories with gaps between them. Type 0 stands last in category 0 on purpose:
  // it is a real type and must not be taken for the end of a list.
  Catalogue({{0, {2, 3, 0}}, {2, {20, 21}}, {7, {63}}, {12, {40}}});
  const TMenuInput right = Edges(1, 0), left = Edges(-1, 0), category = Edges(0, 0, {test::kCategory});
  const WalkCase cases[] = {
      {"right within a category", 0, 0, right, false, 0, 1, 3},
      {"left within a category", 0, 2, left, false, 0, 1, 3},
      {"right on the last: first of the next non-empty category", 0, 2, right, false, 2, 0, 20},
      {"left on the first: last of the previous non-empty category", 2, 0, left, false, 0, 2, 0},
      {"left from category 0 goes to 11 and down past the empty ones", 0, 0, left, false, 7, 0, 63},
      {"left from category 0 with control held does not reach 12", 0, 0, left, true, 7, 0, 63},
      {"right past the last category without control wraps to 0", 7, 0, right, false, 0, 0, 2},
      {"right with control held reaches 12", 7, 0, right, true, 12, 0, 40},
      {"right from 12 with control held wraps to 0", 12, 0, right, true, 0, 0, 2},
      {"the category button steps one category, to its first type", 0, 1, category, false, 2, 0, 20},
      {"the category button skips empty categories", 2, 1, category, false, 7, 0, 63},
      {"the category button with control held reaches 12", 7, 0, category, true, 12, 0, 40},
  };
  for (const WalkCase& c : cases) ExpectWalk(*this, c);
}

// Here 11 has entries, so going back from 0 stops there, on its last type. Control opens category
// 12 in the forward direction alone; backwards, it changes nothing.
TEST_F(PlaneTest, BackwardsFromCategoryZeroLandsOnElevenEvenWithControl) {
  Catalogue({{0, {2, 3, 0}}, {11, {38, 52}}, {12, {40}}});
  const WalkCase cases[] = {
      {"left from 0 with control", 0, 0, Edges(-1, 0), true, 11, 1, 52},
      {"left from 0 without control", 0, 0, Edges(-1, 0), false, 11, 1, 52},
      {"right from 11 without control wraps to 0", 11, 1, Edges(1, 0), false, 0, 0, 2},
      {"right from 11 with control gives 12", 11, 1, Edges(1, 0), true, 12, 0, 40},
  };
  for (const WalkCase& c : cases) ExpectWalk(*this, c);
}

TEST_F(PlaneTest, WalkOverTheRealCatalogueVisitsEveryNonEmptyCategoryInTurn) {
  // Works out the expected category independently of the form. mod is 12 without control and 13
  // with it: from 11 the next one tried is 0 or 12. k runs up to mod, so a lone non-empty category
  // finds itself.
  auto next = [&](int32_t cat, int32_t mod) {
    for (int32_t k = 1; k <= mod; ++k)
      if (Count((cat + k) % mod) > 0) return (cat + k) % mod;
    return -1;
  };
  auto prev = [&](int32_t cat) {  // backwards over 0..11 only
    // Adding 12 before the remainder keeps the operand from going negative, since % in C++ would
    // then give a negative index. From 0 the first one tried is (0 - 1 + 12) % 12 = 11.
    for (int32_t k = 1; k <= 12; ++k)
      if (Count((cat - k + 12) % 12) > 0) return (cat - k + 12) % 12;
    return -1;
  };
  // With category 0 filled, both searches find something, and their -1 is never used as an index.
  ASSERT_GT(Count(0), 0) << "nation J fighters are never empty";
  for (int32_t cat = 0; cat < 13; ++cat) {
    if (Count(cat) == 0) continue;
    const std::string name = "category " + std::to_string(cat);
    // Right leaves a category from its last type and left from its first, so these are the two
    // starting points that cross over.
    const int32_t last = Count(cat) - 1;
    // Category 12 is left out here: it belongs to the walk with control held, which is checked
    // below for each non-empty category.
    if (cat < 12) {
      const int32_t n = next(cat, 12), p = prev(cat);
      // The joined name is a temporary, but it lives until the whole call has ended, so the
      // pointer kept in the case stays valid while ExpectWalk uses it.
      ExpectWalk(*this, {(name + " right").c_str(), cat, last, Edges(1, 0), false, n, 0, Entry(n, 0)});
      ExpectWalk(*this,
                 {(name + " left").c_str(), cat, 0, Edges(-1, 0), false, p, Count(p) - 1, Entry(p, Count(p) - 1)});
    }
    const int32_t n = next(cat, 13);
    ExpectWalk(*this, {(name + " right, control").c_str(), cat, last, Edges(1, 0), true, n, 0, Entry(n, 0)});
  }
}

TEST_F(PlaneTest, NoStepNoChangeAndNothingWhileLaunched) {
  Browse(0, 1, Edges(0, 0), false);
  EXPECT_EQ(F.PickIdx, 1);
  EXPECT_TRUE(m.Sounds().empty());
  EXPECT_EQ(F.RollAnim, 0);
  // The edges given next would change both the index and the category if they were read. After the
  // launch, the picked type has to stay as it is.
  F.Launch = 1;
  Browse(0, 1, Edges(1, 0, {test::kCategory}), false);
  EXPECT_EQ(F.PickCat, 0);
  EXPECT_EQ(F.PickIdx, 1);
  EXPECT_TRUE(m.Sounds().empty());
}

TEST_F(PlaneTest, NewTypeSlidesInRollingForEightAnimationSteps) {
  Browse(0, 0, Edges(1, 0), false);  // frame 1: no roll step
  // The step that brings in the type also makes the first move of 2, so the picture is at 312 at
  // once.
  EXPECT_EQ(F.Sprite.Reg(3202).X, 314 - 2);
  EXPECT_EQ(F.Sprite.Reg(3202).Shape, 16 * F.PickFig + 8);
  // One roll step at every frame that is a multiple of 3: the eighth at frame 24.
  for (F.FrameCount = 2; F.FrameCount <= 23; ++F.FrameCount) {
    F.BrowsePlanes(Edges(0, 0));
    ASSERT_GT(F.RollAnim, 0) << F.FrameCount;
  }
  // The counter stands at 24 here, which gives the eighth step. It is also the 24th browsing call
  // since the change of type, each moving the picture by 2: 314 - 48 = 266.
  F.BrowsePlanes(Edges(0, 0));
  EXPECT_EQ(F.RollAnim, 0);
  EXPECT_EQ(F.Sprite.Reg(3202).X, 314 - 2 * 24);
  ++F.FrameCount;
  F.BrowsePlanes(Edges(0, 0));
  EXPECT_EQ(F.Sprite.Reg(3202).X, 314 - 2 * 24) << "still once the roll is over";
}

TEST_F(PlaneTest, CounterShowsPositionAndCountOfTheCategory) {
  // Index 11 is used below, so the category must hold at least twelve types.
  ASSERT_GE(Count(0), 12);
  Browse(0, 11, Edges(0, 0), false);
  const int32_t n = Count(0);
  // A digit d has shape 2499 + d, and 2509 stands between position and count. Index 11 is shown
  // counted from one, as 12, hence digits 1 and 2. The count has two places, so 7 would read 07.
  const int shapes[5] = {2499 + 1, 2499 + 2, 2509, 2499 + n / 10, 2499 + n % 10};
  for (int i = 0; i < 5; ++i) {
    const TDDDDSprReg& r = F.Sprite.Reg(3220 + i);
    EXPECT_EQ(r.Shape, shapes[i]) << i;
    EXPECT_EQ(r.X, 142 + 9 * i) << i;
    EXPECT_EQ(r.Y, 226) << i;
    EXPECT_TRUE(r.Visible) << i;
  }
}

TEST_F(PlaneTest, DataPageShowsTheTypeAndLeavesOnConfirmOrCancel) {
  const TFig& t = F.Fig[size_t(F.PickFig)];
  EXPECT_EQ(F.Menu.Lines[3], "最高速：" + std::to_string(t.MaxSpeed) + "km/h");
  EXPECT_EQ(F.Menu.Lines[4], "主武装：" + t.WeaponText[0]);
  EXPECT_EQ(F.Menu.Lines[5], t.WeaponText[1]);
  EXPECT_EQ(F.Menu.Footer[4], "　　　※左右キーで機体を選択できます");
  EXPECT_EQ(F.PreviewOn, 1);
  for (int b : {kConfirm, kCancel}) {
    // Opened anew for each button, because the one before has already led away from the page.
    m.Open(mpPlaneData);
    m.Frame(Button(b));
    EXPECT_EQ(F.Menu.Page, mpMain) << b;
  }
}

// The mission names its aircraft by text in DfPlane. The saved position points to category 0, so
// landing on category 2, index 3 shows that the mission's type goes before the remembered one.
TEST_F(PlaneTest, MissionsDefaultAircraftIsShownFirst) {
  const int32_t type = Entry(2, 3);
  F.ChosenMission = 900;
  F.MissionData[900].DfPlane = F.Fig[size_t(type)].Name;
  F.SavedPickCat = 0;
  F.SavedPickIdx = 0;
  m.Open(mpPlaneChoice);
  EXPECT_EQ(F.PickCat, 2);
  EXPECT_EQ(F.PickIdx, 3);
  EXPECT_EQ(F.PickFig, type);
}

// ---- ratings ----

void SetSource(TFig& f, int rating, int32_t v) {
  // Maps a rating number to the field RatePlane derives it from, so the tables below can set any
  // source by number. Fire power is an array, and rating 6 takes its element 3.
  switch (rating) {
    case 1: f.MaxSpeed = v; break;
    case 2: f.AltClass = v; break;
    case 3: f.Accel = v; break;
    case 4: f.StallSpeed = v; break;
    case 5: f.FuelCapacity = v; break;
    case 6: f.FirePower[3] = v; break;
    case 7: f.SubCount = v; break;
    case 8: f.Armor = v; break;
    case 9: f.RepairUnit = v; break;
    case 10: f.Tier = v; break;
    default: break;
  }
}

constexpr int kScratchRow = 399;  // a row without data

TEST_F(MenuTest, RatePlaneBoundaries) {
  struct Case {
    int Rating;
    std::vector<std::pair<int32_t, int32_t>> Bands;  // source value, rating
  };
  // clang-format off
  const Case cases[] = {
      {1, {{0, 0}, {399, 0}, {400, 1}, {549, 1}, {550, 2}, {599, 2}, {600, 3}, {649, 3}, {650, 4}, {719, 4},
           {720, 5}, {1100, 5}}},
      {2, {{0, 0}, {3, 3}, {5, 5}}},  // copied unchanged
      {3, {{0, 0}, {7, 0}, {8, 1}, {9, 2}, {10, 3}, {11, 3}, {12, 4}, {13, 4}, {14, 5}, {99, 5}}},
      {4, {{0, 5}, {185, 5}, {186, 4}, {200, 4}, {201, 3}, {215, 3}, {216, 2}, {230, 2}, {231, 1}, {245, 1},
           {246, 0}, {500, 0}}},
      // Fuel is rated by a tenth of it, truncated.
      {5, {{0, 0}, {9999, 0}, {10000, 1}, {12999, 1}, {13000, 2}, {16999, 2}, {17000, 3}, {20999, 3}, {21000, 4},
           {24999, 4}, {25000, 5}, {50009, 5}}},
      {6, {{-1, 0}, {198, 0}, {199, 1}, {278, 1}, {279, 2}, {338, 2}, {339, 3}, {398, 3}, {399, 4}, {478, 4},
           {479, 5}, {9998, 5}}},
      {7, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {9, 5}}},
      {8, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {10, 5}}},
      {9, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 3}, {7, 4}, {8, 4}, {9, 5}}},
      {10, {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 3}, {5, 3}, {6, 4}, {7, 4}, {8, 5}, {9, 5}}},
  };
  // clang-format on
  for (const Case& c : cases)
    for (auto [value, want] : c.Bands) {
      // A fresh record for each value, so nothing from the previous one is left in the sources.
      F.Fig[kScratchRow] = TFig{};
      SetSource(F.Fig[kScratchRow], c.Rating, value);
      // RatePlane leaves a rating alone when its source is in no band. Starting from -1, which no
      // band gives, such a gap shows up instead of repeating the last result.
      F.Ratings.fill(-1);
      F.RatePlane(kScratchRow);
      EXPECT_EQ(F.Ratings[size_t(c.Rating)], want) << "rating " << c.Rating << " of " << value;
      EXPECT_EQ(F.Ratings[0], 0);
    }
}

TEST_F(MenuTest, RatePlaneKeepsThePreviousRatingForAValueOutsideEveryRange) {
  // Sources of ratings 1..10 and what they rate.
  const int32_t base[11] = {0, 600, 4, 12, 190, 17000, 300, 4, 2, 6, 7};
  const int32_t rated[11] = {0, 3, 4, 4, 4, 3, 2, 3, 2, 3, 4};
  // The nearest values outside the bands. Fuel is divided by ten with truncation, so -9 would
  // still count as 0 and -10 is the first one below; above, 50009 gives 5000 and 50010 gives 5001.
  const int32_t below[11] = {0, -1, 1, -1, -1, -10, -2, -1, -1, -1, -1};
  const int32_t above[11] = {0, 1101, 2, 100, 501, 50010, 9999, 10, 11, 10, 10};
  for (const int32_t* outside : {below, above}) {
    TFig& f = F.Fig[kScratchRow];
    f = TFig{};
    // Rated from the base again in each round, so the values kept afterwards come from this round
    // and not from the one before.
    for (int r = 1; r <= 10; ++r) SetSource(f, r, base[r]);
    F.RatePlane(kScratchRow);
    for (int r = 1; r <= 10; ++r) ASSERT_EQ(F.Ratings[size_t(r)], rated[r]) << r;
    for (int r = 1; r <= 10; ++r) SetSource(f, r, outside[r]);
    F.RatePlane(kScratchRow);
    for (int r = 1; r <= 10; ++r)
      EXPECT_EQ(F.Ratings[size_t(r)], r == 2 ? outside[2] : rated[r])
          << "rating " << r << " of " << outside[r] << (r == 2 ? " (copied)" : " (kept)");
  }
}

// ---- the restriction label ----

struct RestrictionTest : MenuTest {
  int32_t First = 0, Second = 0;
  void SetUp() override {
    // Takes the first two types of category 0. With the saved position at 0, 0 the aircraft page
    // opens on First, and one step to the right shows Second.
    First = F.PlaneCatalogue[0][0][0];
    Second = F.PlaneCatalogue[0][0][1];
    F.ChosenMission = 903;
    F.SavedPickCat = 0;
    F.SavedPickIdx = 0;
  }
  // Rank and grade are set before Open, so that the page is built from them. The ASSERT leaves
  // just this helper when it fails; the calling test goes on.
  void Enter(int32_t rank, int32_t grade) {
    F.MissionData[903].Rank = rank;
    F.Fig[size_t(First)].Tier = grade;
    m.Open(mpPlaneChoice);
    ASSERT_EQ(F.PickFig, First);
  }
  bool Label() const { return F.Sprite.Reg(3219).Visible; }
};

TEST_F(RestrictionTest, LabelShowsWhenTheRankIsBelowTheGrade) {
  struct Case {
    int32_t Rank, Grade;
    bool Visible;
  };
  // Rank 0 means no restriction, so even grade 5 shows no label. Otherwise the label needs a grade
  // above the rank: 3 against 3 is allowed, 3 against 4 is not.
  const Case cases[] = {{0, 5, false}, {0, 0, false}, {3, 3, false}, {3, 4, true},
                        {1, 2, true},  {8, 9, true},  {9, 8, false}, {4, 0, false}};
  for (const Case& c : cases) {
    Enter(c.Rank, c.Grade);
    EXPECT_EQ(Label(), c.Visible) << "rank " << c.Rank << ", grade " << c.Grade;
  }
}

TEST_F(RestrictionTest, PlusSignShowsForTheGradesWrittenWithOne) {
  for (int32_t grade = 0; grade <= 9; ++grade) {
    // Rank 0 lifts the restriction, so the grade is the one thing that varies between rounds.
    Enter(0, grade);
    EXPECT_EQ(F.Sprite.Reg(3215).Visible, grade == 3 || grade == 5 || grade == 7 || grade == 9) << grade;
  }
}

TEST_F(RestrictionTest, LabelFollowsTheShownType) {
  // Second gets grade 2, within rank 3, while First gets 5 and is over it. The label must go when
  // the step to the right changes the type.
  F.Fig[size_t(Second)].Tier = 2;
  Enter(3, 5);
  EXPECT_TRUE(Label());
  m.Press(kRight);
  ASSERT_EQ(F.PickFig, Second);
  EXPECT_FALSE(Label());
}

TEST_F(RestrictionTest, ConfirmWhileTheLabelShowsDoesNothing) {
  Enter(3, 5);
  ASSERT_TRUE(Label());
  // A mark that shows whether the refused confirm stored a type all the same.
  F.PlayerFig = 77;
  m.Press(Button(kConfirm));
  EXPECT_EQ(F.Launch, 0);
  EXPECT_EQ(F.PlayerFig, 77);
  EXPECT_TRUE(m.Sounds().empty());
  EXPECT_EQ(F.Menu.Page, mpPlaneChoice);
}

TEST_F(RestrictionTest, ConfirmWithoutTheLabelChoosesTheTypeAndLaunches) {
  Enter(5, 5);
  ASSERT_FALSE(Label());
  // Calls the handler directly, without a menu frame, so the timer is read at its full 115 before
  // any countdown frame has run.
  F.PagePlaneChoice(Edges(0, 0, {kConfirm}));
  EXPECT_EQ(F.PlayerFig, First);
  EXPECT_EQ(F.Launch, 1);
  EXPECT_EQ(F.LaunchTimer, 115);
  EXPECT_EQ(m.Sounds(), Sounds{test::kEngineSound});
}

TEST_F(RestrictionTest, CancelReturnsToTheGameModePage) {
  Enter(0, 0);
  m.Frame(Button(kCancel));
  EXPECT_EQ(F.Menu.Page, mpGameMode);
  EXPECT_EQ(F.Launch, 0);
}

// ---- the demonstration picker ----

struct DemoTest : MenuTest {
  void SetUp() override {
    F.ChosenMission = 999;
    // ListPage is the side being picked, 0 or 1. The page is built for that side, so it is set
    // before Open.
    F.ListPage = 0;
    m.Open(mpDemo);
  }
};

TEST_F(DemoTest, CountsStepThroughTheListedSizes) {
  struct Case {
    int32_t Side, From, Y, To;
  };
  // Up (y -1) raises the count, down lowers it.
  const Case cases[] = {{0, 1, 1, 1},    {0, 120, -1, 120}, {0, 96, -1, 120}, {0, 48, 1, 40},  {0, 1, -1, 2},
                        {0, 2, 1, 1},    {0, 4, -1, 6},     {0, 12, -1, 16},  {0, 120, 1, 96}, {0, 25, 1, 20},
                        {0, 75, -1, 96}, {1, 96, -1, 120},  {1, 1, 1, 1},     {1, 60, 1, 48}};
  for (const Case& c : cases) {
    F.ListPage = c.Side;
    // Counts off the list are allowed as a start: 25 goes down to 20 and 75 up to 96, the nearest
    // listed size in that direction. At 1 and 120 the count stays and is silent.
    F.PlaneSel[size_t(c.Side)] = c.From;
    // The other side gets a fixed count, which must survive the step.
    F.PlaneSel[size_t(1 - c.Side)] = 3;
    H.TakeSounds();
    F.PageDemo(Edges(0, c.Y));
    EXPECT_EQ(F.PlaneSel[size_t(c.Side)], c.To) << c.Side << ": " << c.From << " by " << c.Y;
    EXPECT_EQ(F.PlaneSel[size_t(1 - c.Side)], 3);
    EXPECT_EQ(m.Sounds(), c.To == c.From ? Sounds{} : Sounds{kCursorSound}) << c.From << " by " << c.Y;
    // A call without edges, so that the text is read after a further pass through the page and has
    // to show the new count without changing it.
    F.PageDemo(Edges(0, 0));
    EXPECT_EQ(F.Menu.Lines[3], "　機 数 ：" + std::to_string(c.To));
  }
}

TEST_F(DemoTest, CountOfZeroBecomesTwoOnEntry) {
  for (int32_t side : {0, 1}) {
    TMenuGame g;
    // Set before Open, because it is the entry to the page that turns 0 into 2. Each side has its
    // own title, 22 or 23.
    g.F.PlaneSel[size_t(side)] = 0;
    g.F.ListPage = side;
    g.Open(mpDemo);
    EXPECT_EQ(g.F.PlaneSel[size_t(side)], 2) << side;
    EXPECT_EQ(g.F.Menu.TitleId, 22 + side) << side;
  }
}

TEST_F(DemoTest, PlacementTogglesAndSkillCycles) {
  // PlaneSel keeps three values for each side: the count at the side's number, the placement at 10
  // + side and the skill at 20 + side. The buttons must change those of side 0 alone.
  F.PlaneSel[10] = 0;
  F.PlaneSel[20] = 0;
  const char* placements[2] = {"初期配置：編隊", "初期配置：ﾗﾝﾀﾞﾑ"};
  for (int32_t want : {1, 0, 1}) {
    m.Press(Button(test::kPlacement));
    EXPECT_EQ(F.PlaneSel[10], want);
    EXPECT_EQ(F.Menu.Lines[4], placements[want]);
  }
  const char* skills[5] = {"　練 度 ：訓練生", "　練 度 ：新兵", "　練 度 ：中堅", "　練 度 ：ﾍﾞﾃﾗﾝ",
                           "　練 度 ：エース"};
  // Five skills from 0 to 4. The press after 4 comes round to 0, and one more shows that the cycle
  // goes on.
  for (int32_t want : {1, 2, 3, 4, 0, 1}) {
    m.Press(Button(kSkill));
    EXPECT_EQ(F.PlaneSel[20], want);
    EXPECT_EQ(F.Menu.Lines[5], skills[want]);
  }
  EXPECT_EQ(F.PlaneSel[11], 0) << "side 1 untouched";
  EXPECT_EQ(F.PlaneSel[21], 0) << "side 1 untouched";
}

TEST_F(DemoTest, ConfirmOnSideZeroTakesTheTypeAndTurnsToSideOne) {
  struct Case {
    bool Ctrl;
    uint8_t Variant;
    Sounds Heard;
  };
  // Without control: only the redraw's select sound; with it also the engine.
  const Case cases[] = {{false, 0, {kSelectSound}}, {true, 1, {test::kEngineSound, kSelectSound}}};
  for (const Case& c : cases) {
    TMenuGame g;
    g.F.ChosenMission = 999;
    g.Open(mpDemo);
    // Moves off the opening type, so that PlayerFig is seen to take the type shown now.
    g.Press(kRight);
    g.F.PlaneSel[0] = 16;
    // Different from side 0's 16, so the copy of the count to side 1 is visible.
    g.F.PlaneSel[1] = 3;
    const int32_t fig = g.F.PickFig;
    g.Sounds();
    // One frame, to see the state right after the confirm. The pause of the redraw is run later by
    // Settle, which is where DemoVariant could be lost.
    g.Frame(Button(kConfirm, c.Ctrl));
    EXPECT_EQ(g.F.PlayerFig, fig) << c.Ctrl;
    EXPECT_EQ(g.F.PlaneSel[1], 16) << c.Ctrl;
    EXPECT_EQ(g.F.ListPage, 1) << c.Ctrl;
    EXPECT_EQ(g.F.Menu.TitleId, 23) << c.Ctrl;
    EXPECT_EQ(g.F.Menu.Page, mpDemo) << c.Ctrl;
    EXPECT_EQ(g.F.Launch, 0) << c.Ctrl;
    EXPECT_EQ(g.Sounds(), c.Heard) << c.Ctrl;
    g.Settle();
    EXPECT_EQ(g.F.DemoVariant, c.Variant) << c.Ctrl << ": kept over the redraw";
  }
}

TEST_F(DemoTest, ConfirmOnSideOneLaunchesAndHandsOverAfter115Frames) {
  m.Press(Button(kConfirm));
  ASSERT_EQ(F.ListPage, 1);
  m.Press(kRight);
  const int32_t fig = F.PickFig;
  m.Sounds();
  // Launches with a single frame, so the countdown below can be counted exactly. This frame sets
  // the timer and is not one of the 115.
  m.Frame(Button(kConfirm));
  EXPECT_EQ(F.Side2Fig, fig);
  EXPECT_EQ(F.Launch, 1);
  EXPECT_EQ(m.Sounds(), Sounds{test::kEngineSound});
  // The countdown ignores the input: neither cancel nor a side step act.
  for (int i = 1; i < 115; ++i) {
    // Odd frames hold cancel and right, even frames release them, so each odd frame would be a new
    // edge if the input were read.
    m.Frame(i % 2 ? Held(1, 0, {kCancel}) : TInputState{});
    ASSERT_EQ(F.GameState, gsMenu) << "frame " << i;
  }
  EXPECT_EQ(F.Menu.Page, mpDemo);
  EXPECT_EQ(F.ListPage, 1);
  EXPECT_EQ(F.PickFig, fig);
  // Frame 115 after the launch: 114 in the loop and this one. The hand-over also hides the menu's
  // sprites, registers 3200 to 3230, so none of them stays on the screen during the battle.
  m.Frame();
  EXPECT_EQ(F.GameState, gsBattleSetup);
  for (int r = 3200; r <= 3230; ++r) EXPECT_FALSE(F.Sprite.Reg(r).Visible) << r;
}

// From side 1, cancel leaves the picker altogether instead of going back to side 0, and it clears
// ListPage so that the next visit starts with side 0.
TEST_F(DemoTest, CancelReturnsToTheGameModePage) {
  m.Press(Button(kConfirm));
  ASSERT_EQ(F.ListPage, 1);
  m.Frame(Button(kCancel));
  EXPECT_EQ(F.ListPage, 0);
  EXPECT_EQ(F.Menu.Page, mpGameMode);
}

}  // namespace
}  // namespace orv
