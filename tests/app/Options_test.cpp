/*
 * Checks how Options.orv is read into the game form, limited to usable values and written back by
 * the screen-mode dialog and at exit. Each test works in its own temporary directory, with or
 * without a file in it, builds a game there and calls ReadOptions first. Results are then read
 * from the form's fields, or from the file through a new TIniFile, which shows what reached the
 * disk.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "app/SubForm.h"
#include "platform/Ini.h"

namespace orv {
namespace {

using test::MakeTempDir;
using test::ReadFile;
using test::TTestGame;
using test::WriteFile;

TEST(Options, DefaultsWithoutAFile) {
  std::string dir = MakeTempDir();
  TTestGame g(dir, false);
  g.F.ReadOptions();
  EXPECT_EQ(g.F.ABLEND, 0);
  EXPECT_EQ(g.F.SeVol, 2);
  EXPECT_EQ(g.F.BGMVol, 0);
  EXPECT_EQ(g.F.AutoRec, 1);
  EXPECT_EQ(g.F.Force60Loop, 0);
  EXPECT_EQ(g.F.EasyMode, 1);
  EXPECT_EQ(g.F.RevControl, 1);
  EXPECT_FALSE(g.F.NoFrameSkip);
  EXPECT_EQ(g.F.FSkipThresh, 55);
}

// Force60Loop is limited to 0 and 1, so 7 becomes 1 and -2 becomes 0. FSkipThresh falls back to 55
// when it is 0 or -1. Of the NoFrameSkip values here 1 alone gives true; 2 and the unreadable x
// give false. Hexadecimal is accepted with $ or 0x, so 0x10 reads as 16.
TEST(Options, ValuesAsReadAndLimits) {
  struct Case {
    std::string text;
    int force60, thresh;
    bool noSkip;
  };
  for (const Case& c : {Case{"Force60Loop=1\nFSkipThresh=30\nNoFrameSkip=1\n", 1, 30, true},
                        Case{"Force60Loop=7\nFSkipThresh=0\nNoFrameSkip=2\n", 1, 55, false},
                        Case{"force60loop=-2\nfskipthresh=-1\nnoframeskip=0\n", 0, 55, false},
                        Case{"Force60Loop=$1\nFSkipThresh=0x10\nNoFrameSkip=x\n", 1, 16, false}}) {
    std::string dir = MakeTempDir();
    // The lower-case section name, and the third case's lower-case keys, show that names match
    // whatever their case.
    WriteFile(dir + "Options.orv", "[option]\r\n" + c.text);
    TTestGame g(dir, false);
    g.F.ReadOptions();
    EXPECT_EQ(g.F.Force60Loop, c.force60) << c.text;
    EXPECT_EQ(g.F.FSkipThresh, c.thresh) << c.text;
    EXPECT_EQ(g.F.NoFrameSkip, c.noSkip) << c.text;
  }
}

TEST(Options, DialogWritesOnlyNoFrameSkip) {
  std::string dir = MakeTempDir();
  TTestGame g(dir, false);
  g.F.ReadOptions();
  g.H.SetDialogAnswer(7);
  ASSERT_TRUE(g.F.RunScreenModeDialog());
  EXPECT_EQ(g.F.DisplayMode, 0);
  TIniFile ini(dir + "Options.orv");
  // A single key shows that the dialog leaves the other options out of the file, although they
  // have been read.
  EXPECT_EQ(ini.ReadSection("OPTION"), std::vector<std::string>{"NoFrameSkip"});
  EXPECT_EQ(ini.ReadInteger("OPTION", "NoFrameSkip", -1), 0);
}

// The 2 counts as false on reading, and the dialog saves that result, not the file's number. SeVol
// must come through the rewrite unchanged.
TEST(Options, NoFrameSkipTwoIsWrittenBackAsZero) {
  std::string dir = MakeTempDir();
  WriteFile(dir + "Options.orv", "[OPTION]\r\nNoFrameSkip=2\r\nSeVol=3\r\n");
  TTestGame g(dir, false);
  g.F.ReadOptions();
  EXPECT_FALSE(g.F.NoFrameSkip);
  g.H.SetDialogAnswer(6);
  ASSERT_TRUE(g.F.RunScreenModeDialog());
  EXPECT_EQ(g.F.DisplayMode, 1);
  EXPECT_EQ(g.H.Mode(), TScreenMode::FullScreen);
  TIniFile ini(dir + "Options.orv");
  EXPECT_EQ(ini.ReadInteger("OPTION", "NoFrameSkip", -1), 0);
  EXPECT_EQ(ini.ReadInteger("OPTION", "SeVol", -1), 3);
}

TEST(Options, CheckBoxSetsNoFrameSkip) {
  std::string dir = MakeTempDir();
  TTestGame g(dir, false);
  g.F.ReadOptions();
  g.H.SetDialogAnswer(7, true);
  ASSERT_TRUE(g.F.RunScreenModeDialog());
  EXPECT_TRUE(g.F.NoFrameSkip);
  EXPECT_EQ(TIniFile(dir + "Options.orv").ReadInteger("OPTION", "NoFrameSkip", -1), 1);
}

TEST(Options, ClosingTheDialogWritesNothing) {
  std::string dir = MakeTempDir();
  TTestGame g(dir, false);
  g.F.ReadOptions();
  g.H.SetDialogAnswer(2);
  EXPECT_FALSE(g.F.RunScreenModeDialog());
  // This also shows that ReadOptions does not create a file to hold the defaults.
  EXPECT_FALSE(std::filesystem::exists(dir + "Options.orv"));
}

TEST(Options, ExitWritesSevenKeysAndKeepsTheRest) {
  std::string dir = MakeTempDir();
  WriteFile(dir + "Options.orv",
            "; player's settings\r\n[OPTION]\r\nFSkipThresh=40\r\nNoFrameSkip=1\r\n[OTHER]\r\nA=1\r\n");
  TTestGame g(dir, false);
  g.F.ReadOptions();
  g.F.SeVol = 0;
  g.F.ABLEND = 1;
  g.F.WriteOptions();
  TIniFile ini(dir + "Options.orv");
  std::vector<std::string> keys = ini.ReadSection("OPTION");
  for (const char* k : {"ABLEND", "SeVol", "BGMVol", "AutoRec", "Force60Loop", "EasyMode", "RevControl"})
    EXPECT_NE(std::find(keys.begin(), keys.end(), k), keys.end()) << k;
  // The seven keys written here, plus FSkipThresh and NoFrameSkip from the old file, make nine.
  EXPECT_EQ(keys.size(), 9u);
  EXPECT_EQ(ini.ReadInteger("OPTION", "FSkipThresh", -1), 40);
  EXPECT_EQ(ini.ReadInteger("OPTION", "SeVol", -1), 0);
  EXPECT_EQ(ini.ReadInteger("OPTION", "ABLEND", -1), 1);
  EXPECT_EQ(ini.ReadInteger("OTHER", "A", -1), 1);
  EXPECT_EQ(ReadFile(dir + "Options.orv").rfind("; player's settings\r\n", 0), 0u);
}

// The screen-mode dialog's Return repeats how the game last ended: the window
// when the window section says so, full screen otherwise (and when nothing is kept).
TEST(Options, DialogOffersHowTheGameLastEnded) {
  struct Case {
    std::string text;
    bool window;
  };
  for (const Case& c : {Case{"", false}, Case{"[OPTION]\r\nSeVol=1\r\n", false},
                        Case{"[WINDOW]\r\nWidth=1000\r\nFullScreen=0\r\n", true},
                        Case{"[WINDOW]\r\nWidth=1000\r\n", true}, Case{"[WINDOW]\r\nFullScreen=1\r\n", false}}) {
    std::string dir = MakeTempDir();
    // Without text no file is made, so the first case tests a missing file, not an empty one.
    if (!c.text.empty()) WriteFile(dir + "Options.orv", c.text);
    TTestGame g(dir, false);
    g.F.ReadOptions();
    EXPECT_EQ(g.F.LastEndedInWindow, c.window) << c.text;
    // The form starts on the full-screen button; the focus has to be moved before Return is
    // pressed.
    TForm2 form(false, nullptr);
    if (g.F.LastEndedInWindow) form.FocusWindowButton();
    EXPECT_EQ(form.KeyDown(VK_RETURN), c.window ? TForm2::kWindow : TForm2::kFullScreen) << c.text;
    form.KeyDown(0x09);  // Tab reaches the other one
    EXPECT_EQ(form.KeyDown(VK_RETURN), c.window ? TForm2::kFullScreen : TForm2::kWindow) << c.text;
  }
}

}  // namespace
}  // namespace orv
