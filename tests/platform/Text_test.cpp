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
  const std::string fffd = "\xEF\xBF\xBD";
  const TRepair cases[] = {
      {"A\x80"
       "B",
       "A" + fffd + "B"},
      {"\xFF", fffd},
      {"\x81", fffd},                                // lead byte cut off at the end
      {"\x81\x20Z", fffd + " Z"},                    // lead byte without a trail byte
      {"\x97\xEB\x80\x90\xED", "零" + fffd + "戦"},  // decoding goes on after the bad byte
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const TRepair& c : cases) EXPECT_EQ(Cp932ToUtf8(c.In), c.Out) << "input bytes: " << c.In.size();
}

TEST(Cp932, UnencodableCharactersBecomeQuestionMarks) {
  const TRepair cases[] = {
      {"A😀B", "A?B"},  // one '?' for the whole four-byte character
      {"é零", "?\x97\xEB"},
      {"\xC3(", "?("},      // malformed UTF-8
      {"x\xE9\x9B", "x?"},  // truncated UTF-8 at the end
      {"\xED\xA0\x80"
       "A",
       "???A"},  // a surrogate is no character: three ill-formed bytes
      {"\xF0\x9F\x98"
       "B",
       "?B"},  // a cut four-byte sequence is one
  };
  for (const TRepair& c : cases) EXPECT_EQ(Utf8ToCp932(c.In), c.Out) << c.In;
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
