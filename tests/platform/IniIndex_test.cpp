// The INI reader's index: which section and key a look-up finds when names
// repeat, what ends a section, raw Shift-JIS names and values, files with
// many sections, and files changed after the first look-up.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Ini.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

class IniIndex : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = ::testing::TempDir() + "orv_iniindex_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    Dir = tmpl;
    Path = Dir + "/m.apm";
  }
  void TearDown() override { fs::remove_all(Dir); }
  void Write(const std::string& content) { std::ofstream(Path, std::ios::binary) << content; }
  std::string Dir, Path;
};

using Keys = std::vector<std::string>;

TEST_F(IniIndex, FirstSectionOfANameWinsEvenWhenItHoldsNoKey) {
  Write(
      "Name=before any section\r\n"
      "[Mission]\r\n"
      "[Camp1]\r\n"
      "Name=first\r\n"
      "[MISSION]\r\n"  // a later spelling of a section already seen: never consulted
      "Name=late\r\n"
      "[camp1]\r\n"
      "Name=second\r\n"
      "Extra=1\r\n"
      "[Camp2]\r\n"
      "Name=other\r\n");
  TIniFile ini(Path);
  EXPECT_TRUE(ini.ReadSection("mission").empty());
  EXPECT_FALSE(ini.ValueExists("Mission", "Name"));
  EXPECT_EQ(ini.ReadString("Mission", "Name", "-"), "-");
  EXPECT_EQ(ini.ReadString("CAMP1", "name", "-"), "first");
  EXPECT_FALSE(ini.ValueExists("Camp1", "Extra"));
  EXPECT_EQ(ini.ReadSection("Camp1"), Keys{"Name"});
  EXPECT_EQ(ini.ReadString("camp2", "NAME", "-"), "other");
  EXPECT_EQ(ini.ReadString("", "Name", "-"), "-");  // keys before the first header belong to no section
}

TEST_F(IniIndex, FirstKeyOfANameWinsAndKeepsItsSpelling) {
  Write(
      "[UnitSet1]\r\n"
      "UnitName=Zero21\r\n"
      "Num=3\r\n"
      "UNITNAME=F4F3\r\n"
      "unitname=\r\n"
      "num=x\r\n"
      "Factor=NoBomb\r\n");
  TIniFile ini(Path);
  EXPECT_EQ(ini.ReadString("unitset1", "unitNAME", "-"), "Zero21");
  EXPECT_EQ(ini.ReadInteger("UNITSET1", "NUM", -1), 3);
  EXPECT_EQ(ini.ReadSection("UnitSet1"), (Keys{"UnitName", "Num", "Factor"}));
}

TEST_F(IniIndex, OnlyAHeaderEndsASection) {
  Write(
      "[S]\r\n"
      "a=1\r\n"
      "[not a header\r\n"
      "; b=9\r\n"
      "no equals\r\n"
      "=nameless\r\n"
      "b=2\r\n"
      "  [ T ]  trailing\n"
      "c=3");
  TIniFile ini(Path);
  EXPECT_EQ(ini.ReadSection("S"), (Keys{"a", "b"}));
  EXPECT_EQ(ini.ReadInteger("s", "B", -1), 2);
  EXPECT_EQ(ini.ReadInteger("T", "c", -1), 3);  // header and last line without a line end
  EXPECT_FALSE(ini.ValueExists("S", "c"));
}

// Names and values are bytes: a Shift-JIS trail byte that is a backslash
// (ソ, 表) or a capital letter (ア) is no special character.
TEST_F(IniIndex, ShiftJisNamesAndValuesStayRaw) {
  const std::string section = "\x83\x5c\x83\x41";  // ソア
  const std::string key = "\x95\x5c";              // 表
  Write("[" + section + "]\r\n" + key + "=\x94\x5c\x83\x5c\r\nName=\x83\x41\r\n");
  TIniFile ini(Path);
  EXPECT_EQ(ini.ReadString(section, key, "-"), "\x94\x5c\x83\x5c");
  EXPECT_EQ(ini.ReadString(section, "NAME", "-"), "\x83\x41");
  EXPECT_EQ(ini.ReadSection(section), (Keys{key, "Name"}));
  EXPECT_FALSE(ini.ValueExists("\x83\x5c", key));
}

// A mission file of thousands of sections: every one is found with its own
// keys, the repeated names of the end included.
TEST_F(IniIndex, ManySections) {
  std::string text;
  for (int n = 0; n < 5000; ++n) {
    text += "[UnitSet" + std::to_string(n) + "]\r\n";
    for (int k = 0; k < 8; ++k) text += "Key" + std::to_string(k) + "=" + std::to_string(n * 10 + k) + "\r\n";
  }
  text += "[unitset0]\r\nKey0=-1\r\nLate=1\r\n";
  Write(text);
  TIniFile ini(Path);
  for (int n : {0, 1, 2500, 4998, 4999}) {
    const std::string s = "UNITSET" + std::to_string(n);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(ini.ReadInteger(s, "key" + std::to_string(k), -5), n * 10 + k) << s;
    EXPECT_EQ(ini.ReadSection(s).size(), 8u) << s;
  }
  EXPECT_FALSE(ini.ValueExists("UnitSet0", "Late"));
  EXPECT_FALSE(ini.ValueExists("UnitSet5000", "Key0"));
}

// One reader kept open sees the file as it is now: written by another
// reader, replaced, removed, created again.
TEST_F(IniIndex, LaterLookUpsSeeTheFileAsItIsNow) {
  Write("[OPTION]\r\nSeVol=1\r\n");
  TIniFile ini(Path);
  EXPECT_EQ(ini.ReadInteger("OPTION", "SeVol", -1), 1);
  ASSERT_EQ(TIniFile(Path).WriteInteger("OPTION", "SeVol", 3), "");
  ASSERT_EQ(TIniFile(Path).WriteInteger("OPTION", "BGMVol", 1), "");
  EXPECT_EQ(ini.ReadInteger("OPTION", "SeVol", -1), 3);
  EXPECT_EQ(ini.ReadSection("OPTION"), (Keys{"SeVol", "BGMVol"}));
  fs::remove(Path);
  EXPECT_EQ(ini.ReadInteger("OPTION", "SeVol", -1), -1);
  EXPECT_TRUE(ini.ReadSection("OPTION").empty());
  Write("[option]\nsevol=22\n");
  EXPECT_EQ(ini.ReadInteger("OPTION", "SeVol", -1), 22);
  ASSERT_EQ(ini.WriteInteger("OPTION", "SeVol", 0), "");
  EXPECT_EQ(ini.ReadInteger("OPTION", "SeVol", -1), 0);
}

// A reader given the text of a file read already answers from that text
// alone, the same as from the file, whatever lies at its name now.
TEST_F(IniIndex, AReaderGivenItsTextLeavesTheDisk) {
  const std::string text = "[Mission]\r\nName=Given\r\nName=later\r\n\x01junk\r\n[mission]\r\nSky=2\r\n";
  Write(text);
  const TIniFile file(Path), given(Path, text);
  Write("[Mission]\r\nName=Changed\r\n");
  EXPECT_EQ(given.ReadString("MISSION", "name", "none"), "Given");
  EXPECT_FALSE(given.ValueExists("Mission", "Sky")) << "a later section of the name is never consulted";
  EXPECT_EQ(given.ReadSection("Mission"), Keys{"Name"});
  EXPECT_EQ(given.Damage().Lines, 1);
  EXPECT_EQ(given.Damage().BinaryLines, 1);
  EXPECT_EQ(given.Damage().FirstBinaryLine, 4);
  EXPECT_EQ(given.ReadError(), "");
  EXPECT_EQ(file.ReadString("Mission", "Name", "none"), "Changed") << "a reader of the file sees it as it is now";
}

// The head of a file is read from regular files only: a FIFO (which would
// hold the open until a writer came) and a folder are no files.
TEST_F(IniIndex, AHeadValueComesFromRegularFilesOnly) {
  Write("[Mission]\r\nName=Head\r\n");
  std::string value;
  EXPECT_TRUE(ReadIniHeadValue(Path, "mission", "NAME", value));
  EXPECT_EQ(value, "Head");
  const std::string fifo = Dir + "/fifo.apm", folder = Dir + "/folder.apm";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(folder);
  for (const std::string& p : {fifo, folder}) {
    value = "kept";
    EXPECT_FALSE(ReadIniHeadValue(p, "Mission", "Name", value)) << p;
    EXPECT_EQ(value, "kept") << p;
  }
}

}  // namespace
}  // namespace orv
