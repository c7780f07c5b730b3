/*
 * Tests how the text language is chosen, how patterns take their arguments, and how texts are
 * looked up in compiled catalogues. MoBytes builds a catalogue in memory, TLocaleDir puts it on
 * disk in the folder layout the loader expects, and TLanguageScope then switches to it. The
 * current language is state shared by Tr, TrC and TrF, which take no language of their own. The
 * tests expect to start in "ja", so a language set by one must be back to "ja" when it ends.
 */
#include "platform/Language.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace orv {
namespace {

// A compiled catalogue as msgfmt writes it (little-endian, no hash table):
// the header entry first, then the ids in byte order.
std::vector<uint8_t> MoBytes(std::vector<std::pair<std::string, std::string>> pairs) {
  pairs.insert(pairs.begin(), {"", "Content-Type: text/plain; charset=UTF-8\n"});
  // Strings compare as unsigned bytes, so the empty id of the header stays first and ASCII ids
  // come before Japanese ones.
  std::sort(pairs.begin(), pairs.end());
  const uint32_t n = uint32_t(pairs.size());
  std::vector<uint8_t> b;
  auto word = [&b](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  // Seven header words take 28 bytes, then come two tables of 8 bytes an entry. With one pair and
  // the header n is 2: ids at 28, texts at 44, strings from 60.
  const uint32_t orig = 28, trans = orig + 8 * n;
  uint32_t at = trans + 8 * n;
  word(0x950412DE);
  word(0);
  word(n);
  word(orig);
  word(trans);
  word(0);
  word(at);
  std::string strings;
  std::vector<uint32_t> offsets;
  // All ids are laid out before the first text, so offsets holds n id positions followed by n text
  // positions.
  for (int pass = 0; pass < 2; ++pass)
    for (const auto& [id, text] : pairs) {
      const std::string& s = pass == 0 ? id : text;
      // Taken before the string is appended, so it is the position of its first byte counted from
      // the start of the file.
      offsets.push_back(at + uint32_t(strings.size()));
      strings += s;
      strings += '\0';
    }
  for (uint32_t i = 0; i < 2 * n; ++i) {
    const auto& [id, text] = pairs[i % n];
    // The length leaves out the closing NUL, though the NUL is written. With n = 2, i = 3
    // describes the text of pairs[1].
    word(uint32_t((i < n ? id : text).size()));
    word(offsets[i]);
  }
  b.insert(b.end(), strings.begin(), strings.end());
  return b;
}

// A locale folder with one language's catalogue, removed afterwards.
struct TLocaleDir {
  std::string Dir;
  TLocaleDir(const std::string& lang, const std::vector<std::pair<std::string, std::string>>& pairs) {
    // The process id and test name keep tests running side by side apart. It needs a running test,
    // and two of these in one test would share a folder. The closing slash lets callers append the
    // language directly.
    Dir = std::filesystem::temp_directory_path().string() + "/orv-locale-" + std::to_string(::getpid()) + "-" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    std::filesystem::create_directories(Dir + lang + "/LC_MESSAGES");
    const std::vector<uint8_t> mo = MoBytes(pairs);
    // The temporary stream closes at the end of this statement, so the file is complete before
    // anything loads it.
    std::ofstream(Dir + lang + "/LC_MESSAGES/orvanta.mo", std::ios::binary)
        .write(reinterpret_cast<const char*>(mo.data()), std::streamsize(mo.size()));
  }
  ~TLocaleDir() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
  }
};

TEST(Language, ChoosesJapaneseEnglishOrACatalogueFromTheEnvironmentAndTheChoice) {
  const std::vector<std::string> enOnly = {"en"}, enFr = {"en", "fr"};
  struct TCase {
    const char* Chosen;
    TLanguageEnv Env;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
    // Null stands for an empty list, which is passed as none below.
    const std::vector<std::string>* Available;
    const char* Want;
  } cases[] = {
      {"", {"", "", "", ""}, &enOnly, "ja"},                          // nothing set: the game's own
      {"", {"", "", "", "C"}, &enOnly, "ja"},                         // the C locale
      {"", {"", "", "", "POSIX"}, &enOnly, "ja"},
      {"", {"", "", "", "C.UTF-8"}, &enOnly, "ja"},
      {"", {"", "", "", "ja_JP.UTF-8"}, &enOnly, "ja"},
      {"", {"", "", "", "en_GB.UTF-8"}, &enOnly, "en"},
      {"", {"", "", "", "de_DE.UTF-8@euro"}, &enOnly, "en"},          // another language: English
      {"", {"", "", "", "fr_FR.UTF-8"}, &enFr, "fr"},                 // ... unless it has a catalogue
      {"", {"", "ja_JP.UTF-8", "", "en_US.UTF-8"}, &enOnly, "ja"},    // LC_ALL before LANG
      {"", {"", "", "en_US.UTF-8", "ja_JP.UTF-8"}, &enOnly, "en"},    // LC_MESSAGES before LANG
      {"", {"", "C", "", "en_US.UTF-8"}, &enOnly, "ja"},              // LC_ALL=C wins
      {"", {"de:fr:en", "", "", "ja_JP.UTF-8"}, &enFr, "fr"},         // LANGUAGE's first known one
      {"", {"de:ja", "", "", "en_US.UTF-8"}, &enOnly, "ja"},
      {"", {"de", "", "", ""}, &enOnly, "en"},                        // names a language, none known
      {"en", {"", "", "", "ja_JP.UTF-8"}, &enOnly, "en"},             // the player's choice wins
      {"ja", {"en", "", "", "en_US.UTF-8"}, &enOnly, "ja"},
      {"xx", {"", "", "", "ja_JP.UTF-8"}, &enOnly, "ja"},             // an unknown choice is ignored
      {"", {"", "", "", "en_US.UTF-8"}, nullptr, "ja"},               // no catalogue at all
  };
  const std::vector<std::string> none;
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string("chosen ") + c.Chosen + " LANGUAGE=" + c.Env.Language + " LC_ALL=" + c.Env.All +
                 " LC_MESSAGES=" + c.Env.Messages + " LANG=" + c.Env.Lang);
    EXPECT_EQ(ChooseLanguage(c.Chosen, c.Env, c.Available ? *c.Available : none), c.Want);
  }
}

TEST(Language, PatternsTakeTheirArgumentsInOrderOrByNumber) {
  struct TCase {
    const char* Pattern;
    std::vector<std::string_view> Args;
    const char* Want;
  } cases[] = {
      {"%s fighter down!", {"Allied"}, "Allied fighter down!"},
      {"%s of %s", {"3", "7"}, "3 of 7"},
      {"%2$s of %1$s", {"3", "7"}, "7 of 3"},
      {"100%%, %d kills", {"4"}, "100%, 4 kills"},
      {"%s and %s", {"one"}, "one and "},        // a missing argument is left out
      {"50% off", {}, "50% off"},                 // not a directive
      {"%5 rounds", {}, "%5 rounds"},
      {"end %", {}, "end %"},
  };
  for (const TCase& c : cases) {
    // Old content shows that the result replaces the string and is not appended to it.
    std::string out = "old";
    FormatInto(out, c.Pattern, c.Args);
    EXPECT_EQ(out, c.Want) << c.Pattern;
  }
  // Numbers are accepted for %s too, and a pattern without a translation is filled in as it
  // stands.
  EXPECT_EQ(TrF("%s：生還%s機", "自軍機", 3), "自軍機：生還3機");
}

TEST(Language, TextsComeFromTheCatalogueAndFallBackToTheGamesOwn) {
  TLocaleDir dir("en", {{"燃料が切れました", "Out of fuel"},
                        {"menu\x04終了", "Exit"},
                        {"%s戦闘機一機、墜落！", "%s fighter shot down!"},
                        {"未訳", ""}});
  EXPECT_TRUE(JapaneseTexts());
  EXPECT_EQ(Tr("燃料が切れました"), "燃料が切れました");
  {
    TLanguageScope english("en", dir.Dir);
    ASSERT_EQ(english.Error, "");
    EXPECT_EQ(TextLanguage(), "en");
    EXPECT_FALSE(JapaneseTexts());
    EXPECT_EQ(Tr("燃料が切れました"), "Out of fuel");
    // Context and text are joined by the byte 4 to form the catalogue's id, here "menu\x04終了".
    EXPECT_EQ(TrC("menu", "終了"), "Exit");
    EXPECT_EQ(Tr("終了"), "終了");              // the context is part of the key
    EXPECT_EQ(Tr("未訳"), "未訳");              // an empty translation is none
    EXPECT_EQ(Tr("どこにもない"), "どこにもない");
    // The pattern is looked up with its %s still in place, and the argument goes into the
    // translation.
    EXPECT_EQ(TrF("%s戦闘機一機、墜落！", "Allied"), "Allied fighter shot down!");
    // Each lookup of one text gives the same string, which outlives a change
    // of language.
    const std::string& a = Tr("燃料が切れました");
    // Compares addresses, not contents: a caller may hold the reference.
    EXPECT_EQ(&a, &Tr("燃料が切れました"));
    SetTextLanguage("ja", "");
    EXPECT_EQ(a, "Out of fuel");
    EXPECT_EQ(Tr("燃料が切れました"), "燃料が切れました");
    // Back to English, so that the check after the block sees the scope's end restore Japanese.
    EXPECT_EQ(SetTextLanguage("en", dir.Dir), "");
  }
  EXPECT_EQ(TextLanguage(), "ja");
  EXPECT_EQ(TrF("%s戦闘機一機、墜落！", "友軍"), "友軍戦闘機一機、墜落！");
}

TEST(Language, FindsTheCompiledCataloguesOfAFolder) {
  TLocaleDir dir("fr", {{"a", "b"}});
  std::filesystem::create_directories(dir.Dir + "de/LC_MESSAGES");  // a folder without a catalogue
  std::filesystem::create_directories(dir.Dir + "en/LC_MESSAGES");
  // One byte is no valid catalogue, yet "en" is listed: the search goes by the file's presence,
  // not its content.
  std::ofstream(dir.Dir + "en/LC_MESSAGES/orvanta.mo") << "x";
  EXPECT_EQ(AvailableLanguages(dir.Dir), (std::vector<std::string>{"en", "fr"}));
  EXPECT_TRUE(AvailableLanguages(dir.Dir + "missing/").empty());
}

TEST(Language, ADamagedCatalogueIsRefusedAndTheTextsStayJapanese) {
  std::vector<TCatalogueEntry> out;
  const std::vector<uint8_t> good = MoBytes({{"空母", "carrier"}, {"ctx\x04終了", "Exit"}});
  ASSERT_EQ(ReadCatalogue(good, out), "");
  // Three entries were written, but the header with the empty id is not handed out.
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].Id, "ctx\x04終了");
  EXPECT_EQ(out[1].Text, "carrier");

  // Loses all of "carrier" and most of "Exit", so the tables point past the end of the data.
  std::vector<uint8_t> cut(good.begin(), good.end() - 12);
  EXPECT_NE(ReadCatalogue(cut, out), "");
  std::vector<uint8_t> magic = good;
  magic[0] ^= 0xFF;
  EXPECT_NE(ReadCatalogue(magic, out), "");
  std::vector<uint8_t> table = good;
  // Byte 12 is the low byte of the id table's offset: 28 becomes 240, while the whole file has 149
  // bytes.
  table[12] = 0xF0;  // the table of ids far past the end
  EXPECT_NE(ReadCatalogue(table, out), "");
  EXPECT_NE(ReadCatalogue({1, 2, 3}, out), "");

  TLocaleDir dir("en", {});
  {
    // Overwrites the valid catalogue just made by TLocaleDir, so the same damage is met through
    // the loading path as well.
    std::ofstream(dir.Dir + "en/LC_MESSAGES/orvanta.mo", std::ios::binary)
        .write(reinterpret_cast<const char*>(cut.data()), std::streamsize(cut.size()));
  }
  TLanguageScope english("en", dir.Dir);
  EXPECT_NE(english.Error, "");
  EXPECT_EQ(TextLanguage(), "ja");
  EXPECT_TRUE(JapaneseTexts());
}

}  // namespace
}  // namespace orv
