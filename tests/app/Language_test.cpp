#include <gtest/gtest.h>
#include <unistd.h>

#include "GameFixture.h"
#include "platform/Ini.h"
#include "platform/Language.h"

namespace orv {
namespace {

using test::MakeTempDir;
using test::ReadFile;
using test::TTestGame;
using test::WriteFile;

// The files start-up needs in the game folder data, and the built English
// catalogue in the catalogue folder locale.
void PutGameFiles(const std::string& data, const std::string& locale) {
  std::filesystem::create_directories(data + "wav");
  std::filesystem::create_directories(locale + "en/LC_MESSAGES");
  WriteFile(data + "brief.orv", "A\r\n");
  for (const char* n : {"Bgm1", "Bgm2", "Bgm3", "Bgm4"}) WriteFile(data + "wav/" + n + ".mid", "MThd");
  std::filesystem::copy_file(std::string(ORV_GAME_DIR) + "/locale/en/LC_MESSAGES/orvanta.mo",
                             locale + "en/LC_MESSAGES/orvanta.mo");
}

// A game folder with the files start-up needs and the built English catalogue.
std::string LanguageFolder(const std::string& options) {
  std::string dir = MakeTempDir();
  PutGameFiles(dir, dir + "locale/");
  if (!options.empty()) WriteFile(dir + "Options.orv", options);
  return dir;
}

TEST(TextLanguage, StartUpTakesTheCommandLineThenTheOptionsThenTheEnvironment) {
  struct TCase {
    const char* Name;
    const char* Options;  // the options file, "" none
    const char* Preset;   // --lang
    const char* Lang;     // LANG of the environment
    const char* Want;
    const char* Written;  // the Language key after leaving through the exit page, "" none
  } cases[] = {
      {"no language anywhere", "", "", "", "ja", ""},
      {"the C locale", "", "", "C.UTF-8", "ja", ""},
      {"an English environment", "", "", "en_US.UTF-8", "en", ""},
      {"a German environment: English", "", "", "de_DE.UTF-8", "en", ""},
      {"the options file over the environment", "[OPTION]\r\nLanguage=ja\r\n", "", "en_US.UTF-8", "ja", "ja"},
      {"the options file in a Japanese environment", "[OPTION]\r\nLanguage=en\r\n", "", "ja_JP.UTF-8", "en", "en"},
      {"the command line over the file, which keeps its own", "[OPTION]\r\nLanguage=ja\r\n", "en", "", "en", "ja"},
      {"an unknown language in the file", "[OPTION]\r\nLanguage=xx\r\n", "", "", "ja", "xx"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string dir = LanguageFolder(c.Options);
    ASSERT_EQ(chdir(MakeTempDir().c_str()), 0);
    TTestGame g(dir, false);
    g.F.PresetScreenMode = 0;
    g.F.PresetLanguage = c.Preset;
    if (*c.Lang) g.H.Env["LANG"] = c.Lang;
    ASSERT_TRUE(g.F.DDDD1Init());
    EXPECT_EQ(g.F.Language, c.Want);
    EXPECT_EQ(TextLanguage(), c.Want);
    g.F.WriteOptions();
    EXPECT_EQ(TIniFile(dir + "Options.orv").ReadString("OPTION", "Language", ""), c.Written);
    SetTextLanguage(kGameLanguage, "");
  }
}

// A damaged options file is said in the language it chose, so start-up
// chooses the language early as well: the catalogue is still opened once, and
// a damaged one is said once.
TEST(TextLanguage, ADamagedCatalogueIsSaidOnceWhenTheOptionsFileIsDamagedToo) {
  const std::string dir = LanguageFolder("[OPTION]\r\nLanguage=en\r\nSeVol=loud\r\n");
  WriteFile(dir + "locale/en/LC_MESSAGES/orvanta.mo", std::string(64, 'x'));
  ASSERT_EQ(chdir(MakeTempDir().c_str()), 0);
  TTestGame g(dir, false);
  g.F.PresetScreenMode = 0;
  ASSERT_TRUE(g.F.DDDD1Init());
  EXPECT_EQ(g.F.Language, "ja");
  int catalogue = 0, options = 0;
  for (const std::string& r : g.H.AllReports()) {
    catalogue += r.find("orvanta.mo") != std::string::npos;
    options += r.find("Options.orv") != std::string::npos;
  }
  EXPECT_EQ(catalogue, 1);
  EXPECT_EQ(options, 1);
  SetTextLanguage(kGameLanguage, "");
}

// An installed game keeps its catalogues where the desktop keeps them,
// share/locale/LANG/LC_MESSAGES, beside its data in share/orvanta.
TEST(TextLanguage, AnInstalledGameFindsItsCataloguesInShareLocale) {
  const std::string prefix = MakeTempDir();
  const std::string data = prefix + "share/orvanta/";
  PutGameFiles(data, prefix + "share/locale/");
  WriteFile(data + "orv.qda", "");
  std::filesystem::create_directories(prefix + "bin");
  ASSERT_EQ(chdir(MakeTempDir().c_str()), 0);
  TTestGame g(prefix + "bin/", false);
  g.F.PresetScreenMode = 0;
  g.H.Env["LANG"] = "en_GB.UTF-8";
  ASSERT_TRUE(g.F.DDDD1Init());
  EXPECT_EQ(g.F.ProgramDir, data);
  EXPECT_EQ(g.F.Language, "en");
  EXPECT_EQ(Tr("燃料が切れました"), "Out of fuel");
  SetTextLanguage(kGameLanguage, "");
}

}  // namespace
}  // namespace orv
