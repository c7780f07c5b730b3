/*
 * Checks two stages of the start-up options separately: turning an argument list into a
 * TCommandLine, and start-up acting on answers already set on the game object. The parsing tests
 * run tables of argument lists through ParseCommandLine and compare the result. The start-up tests
 * bypass the parser: they write the preset fields themselves, call DDDD1Init, then look at the
 * dialog count and the resulting state. They need MakeGameDir first, which changes the working
 * folder of the whole process and doesn't restore it.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "GameFixture.h"

namespace orv {
namespace {

using test::MakeTempDir;
using test::TTestGame;
using test::WriteFile;

struct ParseCase {
  std::vector<std::string> Args;
  TCommandLine::TAction Action;
  // -1 when neither screen option is given, 0 for --window, 1 for --fullscreen.
  int ScreenMode;
  bool SmoothScroll;
  // -1 when neither scaling option is given, 0 for --sharp, 1 for --smooth. The default lets rows
  // that stop after four values expect no scaling answer.
  int SmoothScale = -1;
};

TEST(CommandLine, LangTakesALanguageForTheRun) {
  struct TCase {
    std::vector<std::string> Args;
    // False accepts any action other than Run; Language is then not compared.
    bool Ok;
    const char* Language;
  } cases[] = {
      {{}, true, ""},
      {{"--lang", "en"}, true, "en"},
      {{"--lang=ja"}, true, "ja"},
      {{"--window", "--lang", "en_GB"}, true, "en_GB"},
      {{"--lang"}, false, ""},                  // no language after it
      {{"--lang="}, false, ""},
      {{"--lang", "../../etc"}, false, ""},     // a language is letters, not a path
      {{"--lang", "--window"}, false, ""},
  };
  for (const TCase& c : cases) {
    std::string label;
    for (const std::string& a : c.Args) label += a + " ";
    SCOPED_TRACE(label);
    const TCommandLine r = ParseCommandLine(c.Args);
    EXPECT_EQ(r.Action == TCommandLine::Run, c.Ok) << r.Message;
    if (c.Ok) {
      EXPECT_EQ(r.Language, c.Language);
    }
  }
  EXPECT_NE(UsageText().find("--lang"), std::string::npos);
}

TEST(CommandLine, ParsesEachOptionAndRejectsTheRest) {
  const ParseCase cases[] = {
      {{}, TCommandLine::Run, -1, false},
      {{"--window"}, TCommandLine::Run, 0, false},
      {{"--fullscreen"}, TCommandLine::Run, 1, false},
      {{"--smooth-scroll"}, TCommandLine::Run, -1, true},
      {{"--smooth-scroll", "--window"}, TCommandLine::Run, 0, true},
      {{"--fullscreen", "--fullscreen"}, TCommandLine::Run, 1, false},
      {{"--help"}, TCommandLine::Help, -1, false},
      {{"-h"}, TCommandLine::Help, -1, false},
      {{"--version"}, TCommandLine::Version, -1, false},
      // Help wins over the version wherever it stands.
      {{"--version", "--help"}, TCommandLine::Help, -1, false},
      {{"--window", "--fullscreen"}, TCommandLine::Error, 0, false},
      {{"--windowed"}, TCommandLine::Error, -1, false},
      {{"-w"}, TCommandLine::Error, -1, false},
      {{"--window", "mission.orv"}, TCommandLine::Error, 0, false},
      // An unknown option is an error even beside --help.
      {{"--help", "--bogus"}, TCommandLine::Error, -1, false},
      // The scaling: its own pair of answers, apart from the scroll option of a like name.
      {{"--smooth"}, TCommandLine::Run, -1, false, 1},
      {{"--sharp"}, TCommandLine::Run, -1, false, 0},
      {{"--smooth-scroll", "--sharp"}, TCommandLine::Run, -1, true, 0},
      {{"--smooth", "--smooth-scroll", "--fullscreen"}, TCommandLine::Run, 1, true, 1},
      {{"--sharp", "--sharp"}, TCommandLine::Run, -1, false, 0},
      {{"--sharp", "--smooth"}, TCommandLine::Error, -1, false},
      {{"--smooth", "--sharp"}, TCommandLine::Error, -1, false},
      {{"--smoothe"}, TCommandLine::Error, -1, false},
      {{"--smooth=1"}, TCommandLine::Error, -1, false},
  };
  for (const ParseCase& c : cases) {
    std::string label;
    for (const std::string& a : c.Args) label += a + " ";
    SCOPED_TRACE(label);
    TCommandLine r = ParseCommandLine(c.Args);
    EXPECT_EQ(r.Action, c.Action);
    // A refused command line has to carry a message and nothing more: the option fields of an
    // Error row are not compared, whatever the table holds there.
    if (c.Action == TCommandLine::Error) {
      EXPECT_FALSE(r.Message.empty());
      continue;
    }
    EXPECT_EQ(r.ScreenMode, c.ScreenMode);
    EXPECT_EQ(r.SmoothScroll, c.SmoothScroll);
    EXPECT_EQ(r.SmoothScale, c.SmoothScale);
  }
}

TEST(CommandLine, UsageNamesEveryOptionAndVersionIsTheGamesNumber) {
  std::string u = UsageText();
  // The space after "--smooth " matters: without it the search would be satisfied by
  // "--smooth-scroll" alone.
  for (const char* o : {"--window", "--fullscreen", "--smooth-scroll", "--sharp", "--smooth ", "--help", "--version"})
    EXPECT_NE(u.find(o), std::string::npos) << o;
  EXPECT_EQ(VersionLine(), "orvanta 0.70\n");
}

// A game folder the start-up can run in, with the working folder there.
std::string MakeGameDir() {
  std::string dir = MakeTempDir();
  WriteFile(dir + "brief.orv", "A\r\n");
  std::filesystem::create_directories(dir + "wav");
  for (const char* n : {"Bgm1", "Bgm2", "Bgm3", "Bgm4"}) WriteFile(dir + "wav/" + n + ".mid", "MThd");
  // ADD_FAILURE instead of an ASSERT, which can't be used in a function returning a value; the
  // test is marked failed but carries on.
  if (chdir(dir.c_str()) != 0) ADD_FAILURE() << "chdir " << dir;
  return dir;
}

struct PresetCase {
  // Both the preset put in and the DisplayMode expected back; Screen is what the host must then
  // report.
  int Mode;
  bool Smooth;
  TScreenMode Screen;
};

TEST(StartUpPreset, GivenAnswerSkipsTheDialogAndIsTaken) {
  const PresetCase cases[] = {
      {0, false, TScreenMode::Window},
      {0, true, TScreenMode::Window},
      {1, false, TScreenMode::FullScreen},
      {1, true, TScreenMode::FullScreen},
  };
  for (const PresetCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Mode) + (c.Smooth ? " smooth" : ""));
    // A new folder and game for each row, so no screen mode or dialog count carries over from the
    // row before.
    std::string dir = MakeGameDir();
    TTestGame g(dir, false);
    // The dialog would close without a choice: start-up goes on only if it is not asked.
    g.H.SetDialogAnswer(2);
    // The presets must be in place before DDDD1Init, which decides there whether to ask.
    g.F.PresetScreenMode = c.Mode;
    g.F.PresetSmoothScroll = c.Smooth;
    ASSERT_TRUE(g.F.DDDD1Init());
    EXPECT_EQ(g.H.DialogsShown(), 0);
    EXPECT_EQ(g.F.GameState, gsTitle);
    EXPECT_EQ(g.F.DisplayMode, c.Mode);
    EXPECT_EQ(g.H.Mode(), c.Screen);
    EXPECT_EQ(g.F.NoFrameSkip, c.Smooth);
  }
}

TEST(StartUpPreset, SmoothScrollAloneTicksTheBoxOfTheDialogStillAsked) {
  std::string dir = MakeGameDir();
  TTestGame g(dir, false);
  // Unlike the 2 used above, this answer lets start-up go on.
  g.H.SetDialogAnswer(7);
  // PresetScreenMode is left alone, so the screen question is still open and the dialog appears
  // once.
  g.F.PresetSmoothScroll = true;
  ASSERT_TRUE(g.F.DDDD1Init());
  EXPECT_EQ(g.H.DialogsShown(), 1);
  EXPECT_TRUE(g.F.NoFrameSkip);
}

}  // namespace
}  // namespace orv
