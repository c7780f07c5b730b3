// The player's keys in the options file, section [KEYS]: without it the game
// keeps its own keys and writes no section; a section read reaches the input;
// a damaged one means the defaults and is reported once; the exit page writes
// the table with the other options.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "platform/Ini.h"

namespace orv {
namespace {

using test::MakeTempDir;
using test::ReadFile;
using test::TTestGame;
using test::WriteFile;

constexpr TInputCode kJ = 13, kZ = 29;

int KeysReports(const THeadless& h) {
  int n = 0;
  for (const std::string& r : h.AllReports()) n += r.find("[KEYS]") != std::string::npos;
  return n;
}

TEST(KeyOptions, WithoutASectionTheKeysAndTheFileStayAsTheyWere) {
  const std::string dir = MakeTempDir();
  const std::string before = "[OPTION]\r\nSeVol=3\r\n";
  WriteFile(dir + "Options.orv", before);
  TTestGame g(dir, false);
  g.F.ReadOptions();
  EXPECT_EQ(g.F.Controls, DefaultControls());
  EXPECT_EQ(g.H.Controls(), DefaultControls());
  EXPECT_EQ(KeysReports(g.H), 0);
  g.F.WriteOptions();
  const TIniFile ini(dir + "Options.orv");
  EXPECT_TRUE(ini.ReadSection("KEYS").empty());
  EXPECT_EQ(ini.ReadSection("OPTION").size(), 7u);
  // An empty section header is no section either.
  WriteFile(dir + "Options.orv", "[KEYS]\r\n");
  TTestGame e(dir, false);
  e.F.ReadOptions();
  EXPECT_EQ(e.F.Controls, DefaultControls());
  EXPECT_EQ(KeysReports(e.H), 0);
}

TEST(KeyOptions, ASectionReachesTheInput) {
  const std::string dir = MakeTempDir();
  WriteFile(dir + "Options.orv", "[KEYS]\r\nConfirm=J,Space\r\nupjoystick=Button7\r\n");
  TTestGame g(dir, false);
  g.F.ReadOptions();
  EXPECT_EQ(KeysReports(g.H), 0);
  EXPECT_EQ(g.F.Controls.Rows[ctConfirm].Keys[0], kJ);
  EXPECT_EQ(g.F.Controls.Rows[ctUp].Joystick, kJoyButton + 6);
  EXPECT_EQ(g.H.Controls(), g.F.Controls);
  // J fires now, Z does nothing.
  g.H.SetHeldInputs({kJ});
  g.F.Dev.Input->Poll();
  EXPECT_TRUE(g.F.Dev.Input->State().Buttons[0]);
  g.H.SetHeldInputs({kZ});
  g.F.Dev.Input->Poll();
  EXPECT_FALSE(g.F.Dev.Input->State().Buttons[0]);
}

TEST(KeyOptions, ADamagedSectionMeansTheDefaultsReportedOnce) {
  const std::string dir = MakeTempDir();
  WriteFile(dir + "Options.orv", "[OPTION]\r\nSeVol=1\r\n[KEYS]\r\nConfirm=J\r\nUp=Nonsense\r\n");
  TTestGame g(dir, false);
  g.F.ReadOptions();
  EXPECT_EQ(g.F.SeVol, 1);  // the other options are read as ever
  EXPECT_EQ(g.F.Controls, DefaultControls());
  EXPECT_EQ(g.H.Controls(), DefaultControls());
  ASSERT_EQ(KeysReports(g.H), 1);
  for (const std::string& r : g.H.AllReports())
    if (r.find("[KEYS]") != std::string::npos) {
      EXPECT_NE(r.find("Up の「Nonsense」はキーの名前ではありません"), std::string::npos) << r;
    }
  g.F.Dev.System->FlushReports();
  EXPECT_EQ(g.H.ReportBoxes().size(), 1u);
  // The exit page writes the table in force, which mends the section.
  g.F.WriteOptions();
  TTestGame again(dir, false);
  again.F.ReadOptions();
  EXPECT_EQ(KeysReports(again.H), 0);
  EXPECT_EQ(again.F.Controls, DefaultControls());
}

TEST(KeyOptions, TheExitPageWritesTheTableWithTheOtherOptions) {
  const std::string dir = MakeTempDir();
  WriteFile(dir + "Options.orv", "; mine\r\n[OPTION]\r\nFSkipThresh=40\r\n[KEYS]\r\nMine=1\r\n");
  TTestGame g(dir, false);
  g.F.ReadOptions();
  ASSERT_EQ(AssignKey(g.F.Controls, ctConfirm, 0, kJ).Kind, TAssignResult::Assigned);
  ASSERT_EQ(AssignKey(g.F.Controls, ctUp, 0, kZ).Kind, TAssignResult::Assigned);
  g.F.SeVol = 0;
  g.F.WriteOptions();
  const TIniFile ini(dir + "Options.orv");
  EXPECT_EQ(ini.ReadString("KEYS", "Confirm", ""), "J,Space");
  EXPECT_EQ(ini.ReadString("KEYS", "Up", ""), "Z,Keypad8");
  EXPECT_EQ(ini.ReadString("KEYS", "UpPad", ""), "LeftY-");
  EXPECT_EQ(ini.ReadString("KEYS", "Mine", ""), "1");  // a line of the player's own stays
  EXPECT_EQ(ini.ReadInteger("OPTION", "SeVol", -1), 0);
  EXPECT_EQ(ini.ReadInteger("OPTION", "FSkipThresh", -1), 40);
  EXPECT_EQ(ReadFile(dir + "Options.orv").rfind("; mine\r\n", 0), 0u);
  TTestGame next(dir, false);
  next.F.ReadOptions();
  EXPECT_EQ(next.F.Controls, g.F.Controls);
}

}  // namespace
}  // namespace orv
