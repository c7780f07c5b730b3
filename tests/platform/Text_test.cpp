#include "platform/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace orv {
namespace {

struct TCodePair {
  const char* Utf8;
  const char* Cp932;
};

// Pairs taken from the CP932 code chart.
const TCodePair kPairs[] = {
    {"ABC xyz 09", "ABC xyz 09"},
    {"ﾏｼﾝ", "\xCF\xBC\xDD"},  // half-width katakana, one byte each
    {"零戦", "\x97\xEB\x90\xED"},
    {"①②", "\x87\x40\x87\x41"},  // NEC special characters
    {"ⅰ", "\xFA\x40"},           // IBM extension
    {"髙", "\xFB\xFC"},
    {"～", "\x81\x60"},  // full-width tilde, the CP932 reading of 0x8160
    {"\\", "\x5C"},      // CP932 keeps the backslash (no yen sign)
    {"ア", "\x83\x41"},  // trail byte in the ASCII letter range
    {"*無題*", "*\x96\xB3\x91\xE8*"},
};

class Cp932Pairs : public ::testing::TestWithParam<TCodePair> {};

TEST_P(Cp932Pairs, DecodesAndEncodesBothWays) {
  const TCodePair& p = GetParam();
  EXPECT_EQ(Cp932ToUtf8(p.Cp932), p.Utf8);
  EXPECT_EQ(Utf8ToCp932(p.Utf8), p.Cp932);
  EXPECT_EQ(Cp932ToUtf8(Utf8ToCp932(p.Utf8)), p.Utf8);
}

INSTANTIATE_TEST_SUITE_P(Chart, Cp932Pairs, ::testing::ValuesIn(kPairs));

struct TRepair {
  std::string In;
  std::string Out;
};

TEST(Cp932, UndecodableBytesBecomeReplacementCharacters) {
  const std::string r = "〓";  // the geta mark: U+3013, in CP932 as 0x81 0xAC
  ASSERT_EQ(std::string(kReplacementChar), r);
  ASSERT_EQ(Cp932ToUtf8(kReplacementCp932), r);
  const TRepair cases[] = {
      {"A\x80"
       "B",
       "A" + r + "B"},
      {"\xFF", r},
      {"\x81", r},                             // lead byte cut off at the end
      {"\x81\x20Z", r + " Z"},                 // lead byte without a trail byte
      {"\x97\xEB\x80\x90\xED", "零" + r + "戦"},  // decoding goes on after the bad byte
      {"\x85\x40", r},                         // a pair in an empty row of the chart is one character
      {"\x86\x9F\x41", r + "A"},
      {"\x85\x7F", r + "\x7F"},                // 0x7F is no trail byte
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const TRepair& c : cases) EXPECT_EQ(Cp932ToUtf8(c.In), c.Out) << "input bytes: " << c.In.size();
}

TEST(Cp932, UnencodableCharactersBecomeTheReplacementToo) {
  const std::string r = kReplacementCp932;
  const TRepair cases[] = {
      {"A😀B", "A" + r + "B"},  // one for the whole four-byte character
      {"é零", r + "\x97\xEB"},
      {"\xC3(", r + "("},      // malformed UTF-8
      {"x\xE9\x9B", "x" + r},  // truncated UTF-8 at the end
      {"\xED\xA0\x80"
       "A",
       r + r + r + "A"},  // a surrogate is no character: three ill-formed bytes
      {"\xF0\x9F\x98"
       "B",
       r + "B"},  // a cut four-byte sequence is one
  };
  for (const TRepair& c : cases) EXPECT_EQ(Utf8ToCp932(c.In), c.Out) << c.In;
}

TEST(Cp932, TheReplacementSurvivesTheWayThroughShiftJisAndBack) {
  // A mission file's bad pair reaches the briefing, which splits the text on its CP932 form.
  const std::string shown = Cp932ToUtf8("\x83\x65\x85\x40\x83\x58");
  EXPECT_EQ(shown, "テ〓ス");
  EXPECT_EQ(Cp932ToUtf8(Utf8ToCp932(shown)), shown);
}

TEST(Utf8, SanitisingReplacesEachIllFormedPart) {
  const TRepair cases[] = {
      {"plain", "plain"},
      {"零\x80戦", "零〓戦"},
      {"\xE9\x9B", "〓"},  // a cut character is one
      {"a\xFF\xFE"
       "b",
       "a〓〓b"},
  };
  for (const TRepair& c : cases) EXPECT_EQ(SanitiseUtf8(c.In), c.Out) << c.In;
}

TEST(FileNames, NamesThatAreNotUtf8AreReadAsShiftJis) {
  const TRepair cases[] = {
      {"mission.apm", "mission.apm"},
      {"日本語.apm", "日本語.apm"},                         // already UTF-8
      {"\x83\x65\x83\x58\x83\x67.apm", "テスト.apm"},  // CP932 bytes
      {"\x83\x65\x85\x40.apm", "テ〓.apm"},
  };
  for (const TRepair& c : cases) EXPECT_EQ(FileNameToUtf8(c.In), c.Out) << c.In;
}

TEST(Utf8, ValidityFollowsTheEncodingRules) {
  const std::pair<std::string, bool> cases[] = {
      {"", true},
      {"plain", true},
      {"零式 ﾏｼﾝ ①", true},
      {"\xF0\x9F\x98\x80", true},
      {"\xF4\x8F\xBF\xBF", true},   // U+10FFFF
      {"\xC0\xAF", false},          // overlong
      {"\xE0\x80\xAF", false},      // overlong
      {"\xED\xA0\x80", false},      // surrogate
      {"\xF4\x90\x80\x80", false},  // beyond U+10FFFF
      {"\xE9\x9B", false},          // truncated
      {"\x80", false},              // stray continuation byte
      {"\x97\xEB", false},          // CP932 bytes are not UTF-8
  };
  for (const auto& [s, valid] : cases) EXPECT_EQ(IsValidUtf8(s), valid) << s;
}

TEST(AsciiUpper, ChangesOnlyAsciiLetters) {
  EXPECT_EQ(AsciiUpper("abc.apm"), "ABC.APM");
  EXPECT_EQ(AsciiUpper("Mixed_09-z"), "MIXED_09-Z");
  EXPECT_EQ(AsciiUpper("零式ｱａ"), "零式ｱａ");  // full-width letters stay as they are
  EXPECT_EQ(AsciiUpper(""), "");
}

}  // namespace
}  // namespace orv
