/*
 * Tests the INI reader and writer by comparing them with exact file bytes. The fixture gives each
 * of its tests a new folder and a path in it; Write stores raw text there and Content reads it
 * back without going through TIniFile. Reading tests look values up in a sample full of odd lines,
 * while writing tests compare the whole file before and after one change. Number parsing is also
 * tested directly, with no file involved.
 */
#include "platform/Ini.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace orv {
namespace {

namespace fs = std::filesystem;

class IniTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = ::testing::TempDir() + "orv_ini_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    Dir = tmpl;
    // Just a name at this point: the file does not exist until Write or the writer creates it,
    // which the missing-file and creation tests rely on.
    Path = Dir + "/Options.orv";
  }
  void TearDown() override { fs::remove_all(Dir); }

  // Binary mode keeps CR LF and LF exactly as given, and the unnamed stream closes the file before
  // the call returns.
  void Write(const std::string& content) { std::ofstream(Path, std::ios::binary) << content; }
  std::string Content() const {
    std::ifstream in(Path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::string Dir, Path;
};

const char kSample[] =
    "; options\r\n"
    "[OPTION]\r\n"
    "ABLEND=1\r\n"
    "  SeVol  =  3  \r\n"
    "seVOL=0\r\n"  // a second spelling: the first one wins
    "Hex1=0x1f\r\n"
    "Hex2=$1F\r\n"
    "Hex3=$ffffffff\r\n"
    "Neg=-12\r\n"
    "Plus=+7\r\n"
    "Bad1=12abc\r\n"
    "Bad2=\r\n"
    "Bad3=2147483648\r\n"
    "Bad4=0x\r\n"
    "Bad5=$\r\n"
    "Bad6=1 2\r\n"
    "Bad7=0x100000000\r\n"
    "Min=-2147483648\r\n"
    "Text= 零式 = 艦戦 \r\n"
    "Quoted=\" a b \"\r\n"
    "Mixed=\"x'\r\n"
    ";Commented=5\r\n"
    "no equals sign here\r\n"
    "\r\n"
    "[option]\r\n"  // same section again: never consulted
    "Later=9\r\n"
    "ABLEND=7\r\n"
    "[Other]\n"
    "ablend=42\n";

TEST_F(IniTest, ReadsWithTheFrameworkRules) {
  Write(kSample);
  TIniFile ini(Path);
  struct TCase {
    const char *Section, *Key;
    int Expected;
  };
  // -5 is the default passed to each look-up and no row expects it as a stored value, so it marks
  // a missing or malformed number. Hex may use the full 32 bits, so $ffffffff gives -1, while
  // decimal 2147483648 is one above the maximum and is refused.
  const TCase ints[] = {
      {"OPTION", "ABLEND", 1},      {"option", "ablend", 1},   {"Option", "SEVOL", 3},      {"OPTION", "Hex1", 31},
      {"OPTION", "Hex2", 31},       {"OPTION", "Hex3", -1},    {"OPTION", "Neg", -12},      {"OPTION", "Plus", 7},
      {"OPTION", "Min", INT32_MIN}, {"OPTION", "Bad1", -5},    {"OPTION", "Bad2", -5},      {"OPTION", "Bad3", -5},
      {"OPTION", "Bad4", -5},       {"OPTION", "Bad5", -5},    {"OPTION", "Bad6", -5},      {"OPTION", "Bad7", -5},
      {"OPTION", "Text", -5},       {"OPTION", "Missing", -5}, {"OPTION", "Commented", -5}, {"OPTION", "Later", -5},
      {"OTHER", "ABLEND", 42},      {"Nowhere", "ABLEND", -5},
  };
  for (const TCase& c : ints) EXPECT_EQ(ini.ReadInteger(c.Section, c.Key, -5), c.Expected) << c.Section << "/" << c.Key;

  // The split is at the first equals sign, and outer spaces are trimmed; the second sign stays in
  // the value.
  EXPECT_EQ(ini.ReadString("OPTION", "Text", "-"), "零式 = 艦戦");
  EXPECT_EQ(ini.ReadString("OPTION", "Bad2", "-"), "");
  // A matching pair of quotes is removed after trimming, which keeps the spaces inside. Unlike
  // quotes, as in Mixed, stay part of the value.
  EXPECT_EQ(ini.ReadString("OPTION", "Quoted", "-"), " a b ");
  EXPECT_EQ(ini.ReadString("OPTION", "Mixed", "-"), "\"x'");
  EXPECT_EQ(ini.ReadString("OPTION", "nope", "dflt"), "dflt");
  // A key with an empty value exists, although reading it as an integer gives the default.
  EXPECT_TRUE(ini.ValueExists("option", "bad2"));
  EXPECT_FALSE(ini.ValueExists("OPTION", "no equals sign here"));
  // Keys come in file order with the spelling of their first appearance, so seVOL and the second
  // [option] section add nothing.
  EXPECT_EQ(ini.ReadSection("Option"),
            (std::vector<std::string>{"ABLEND", "SeVol", "Hex1", "Hex2", "Hex3", "Neg", "Plus", "Bad1", "Bad2", "Bad3",
                                      "Bad4", "Bad5", "Bad6", "Bad7", "Min", "Text", "Quoted", "Mixed"}));
  EXPECT_TRUE(ini.ReadSection("Nowhere").empty());
}

TEST(IniInteger, ParsesDecimalAndHexOnly) {
  // The sign comes before the hex prefix, so -$10 is -16. A leading zero does not mean octal: 007
  // is 7.
  const std::pair<const char*, int> good[] = {
      {"0", 0},
      {"55", 55},
      {"-1", -1},
      {"2147483647", INT32_MAX},
      {"0X10", 16},
      {"$7fffffff", INT32_MAX},
      {"$80000000", INT32_MIN},
      {" 8 ", 8},
      {"-$10", -16},
      {"007", 7},
  };
  for (const auto& [text, value] : good) {
    // The preset value shows that a refused text leaves the output untouched.
    int v = 12345;
    EXPECT_TRUE(ParseIniInteger(text, v)) << text;
    EXPECT_EQ(v, value) << text;
  }
  for (const char* text :
       {"", " ", "-", "+", "x10", "0x", "$", "1.5", "1e3", "--1", "0x1g", "99999999999", "-2147483649", "１２"}) {
    int v = 12345;
    EXPECT_FALSE(ParseIniInteger(text, v)) << text;
    EXPECT_EQ(v, 12345) << text;
  }
}

TEST_F(IniTest, MissingFileReadsAsEmpty) {
  TIniFile ini(Path);
  EXPECT_FALSE(ini.Exists());
  EXPECT_EQ(ini.ReadInteger("OPTION", "SeVol", 2), 2);
  EXPECT_EQ(ini.ReadString("OPTION", "SeVol", "d"), "d");
  EXPECT_TRUE(ini.ReadSection("OPTION").empty());
}

// Before and After hold complete files, so a change to any other byte also fails the case.
struct TWriteCase {
  const char* Name;
  std::string Before;
  const char *Section, *Key, *Value;
  std::string After;
};

// Adds the parameter to the file fixture, so each case runs in its own folder.
class IniWrite : public IniTest, public ::testing::WithParamInterface<TWriteCase> {};

TEST_P(IniWrite, ChangesOnlyTheKeyLine) {
  const TWriteCase& c = GetParam();
  Write(c.Before);
  TIniFile ini(Path);
  ASSERT_EQ(ini.WriteString(c.Section, c.Key, c.Value), "");
  EXPECT_EQ(Content(), c.After);
  // The reader that did the writing must also see the new value.
  EXPECT_EQ(ini.ReadString(c.Section, c.Key, "?"), c.Value);
}

// New lines take the line end the file already uses, or CR LF if it has none. An unterminated last
// line is closed first: "[A]\nk=1" plus j=2 becomes "[A]\nk=1\nj=2\n". A replaced line is written
// without spaces around the equals sign.
const TWriteCase kWrites[] = {
    {"ReplacesFirstKeyKeepingCrLf", "; top\r\n[OPTION]\r\nSeVol=2\r\nsevol=1\r\n\r\n[B]\r\nSeVol=0\r\n", "option",
     "SEVOL", "3", "; top\r\n[OPTION]\r\nSeVol=3\r\nsevol=1\r\n\r\n[B]\r\nSeVol=0\r\n"},
    {"ReplacesKeepingLf", "[A]\nx = 1\n;c\n[B]\nx=2\n", "B", "x", "5", "[A]\nx = 1\n;c\n[B]\nx=5\n"},
    {"AppendsKeyToItsSectionBeforeBlankLines", "[A]\r\nk=1\r\n\r\n[B]\r\nk=2\r\n", "a", "New", "v",
     "[A]\r\nk=1\r\nNew=v\r\n\r\n[B]\r\nk=2\r\n"},
    {"AppendsKeyToLastSectionWithoutFinalLineEnd", "[A]\nk=1", "A", "j", "2", "[A]\nk=1\nj=2\n"},
    {"AppendsKeyUnderEmptySection", "[A]\r\n[B]\r\nz=0\r\n", "A", "k", "1", "[A]\r\nk=1\r\n[B]\r\nz=0\r\n"},
    {"AppendsNewSectionAtEnd", "[A]\r\nk=1\r\n", "OPTION", "SeVol", "2", "[A]\r\nk=1\r\n[OPTION]\r\nSeVol=2\r\n"},
    {"AppendsNewSectionAfterUnterminatedLine", "; only a comment", "S", "k", "v", "; only a comment\r\n[S]\r\nk=v\r\n"},
    {"NewSectionInLfFileUsesLf", "[A]\nk=1\n", "B", "k", "2", "[A]\nk=1\n[B]\nk=2\n"},
    {"KeysBeforeAnySectionAreNotInIt", "k=1\r\n[A]\r\n", "A", "k", "2", "k=1\r\n[A]\r\nk=2\r\n"},
    {"RawBytesStayRaw", "[M]\r\nName=old\r\n", "M", "Name", "\x97\xEB\x90\xED", "[M]\r\nName=\x97\xEB\x90\xED\r\n"},
};

// The case names become test names, so they must be unique and contain just letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, IniWrite, ::testing::ValuesIn(kWrites),
                         [](const ::testing::TestParamInfo<TWriteCase>& i) { return std::string(i.param.Name); });

TEST_F(IniTest, WritingCreatesTheFileWithCrLf) {
  TIniFile ini(Path);
  ASSERT_EQ(ini.WriteInteger("OPTION", "SeVol", 3), "");
  ASSERT_EQ(ini.WriteInteger("OPTION", "FSkipThresh", -55), "");
  // Replaces the value in its own line, so SeVol stays ahead of FSkipThresh.
  ASSERT_EQ(ini.WriteInteger("OPTION", "SeVol", 1), "");
  EXPECT_EQ(Content(), "[OPTION]\r\nSeVol=1\r\nFSkipThresh=-55\r\n");
  EXPECT_TRUE(ini.Exists());
  EXPECT_EQ(ini.ReadInteger("OPTION", "FSkipThresh", 0), -55);
}

TEST_F(IniTest, WriteFailuresNameTheFile) {
  TIniFile ini(Dir + "/no/such/folder/x.ini");
  std::string msg = ini.WriteString("S", "k", "v");
  EXPECT_NE(msg.find("x.ini"), std::string::npos) << msg;
  TIniFile ok(Path);
  // Reading splits at the first equals sign, so this key could never be found again; a line feed
  // in a value would likewise start a new line. Both are refused with a message.
  EXPECT_NE(ok.WriteString("S", "k=j", "v"), "");
  EXPECT_NE(ok.WriteString("S", "k", "two\nlines"), "");
  EXPECT_FALSE(ok.Exists());  // a refused write leaves nothing behind
}

}  // namespace
}  // namespace orv
