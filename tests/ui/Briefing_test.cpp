// The briefing page: the section of a mission cut from the brief text or a
// mission file's message, its split into lines of the Shift-JIS form, the
// scrolling and what confirm and cancel lead to.
#include <gtest/gtest.h>

#include <filesystem>

#include "MenuFixture.h"
#include "platform/Text.h"

namespace orv {
namespace {

using test::Button;
using test::Edges;
using test::kCancel;
using test::kConfirm;
using test::MenuDirTest;
using test::MenuTest;

const std::string kSp = "　";  // the full-width space that starts every shown line

std::string Repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// Seventy Japanese characters (kana and kanji), one string each.
std::vector<std::string> Kana70() {
  // Every third character is a kanji, chosen by i / 10, which reaches 6 at i = 69 and so stays
  // inside the seven. The rest are kana chosen by i % 10. No two neighbours are equal, so a line
  // cut one character early or late fails the comparison.
  const char* kana[10] = {"あ", "い", "う", "え", "お", "か", "き", "く", "け", "こ"};
  const char* kanji[7] = {"日", "本", "空", "戦", "艦", "機", "隊"};
  std::vector<std::string> chars;
  for (int i = 0; i < 70; ++i) chars.push_back(i % 3 == 0 ? kanji[i / 10] : kana[i % 10]);
  return chars;
}

// Joins the half-open range from `from` up to but not including `to`, so adjacent ranges such as
// 0-30 and 30-61 neither share nor lose a character. There is no bounds check: `to` must not
// exceed chars.size().
std::string Join(const std::vector<std::string>& chars, size_t from, size_t to) {
  std::string r;
  for (size_t i = from; i < to; ++i) r += chars[i];
  return r;
}

// ---- splitting a section ----

TEST(BriefSplit, LinesOfTheShiftJisForm) {
  // Each of these characters takes two bytes in CP932. The # and 30 of them fill 61 bytes. The
  // next line has no #, so its 31st character starts at byte 61 and is kept whole, for 62 bytes.
  // That leaves 70 - 61 = 9 for the last line.
  const std::vector<std::string> k = Kana70();
  const std::string a60 = Repeat("a", 60);
  struct Case {
    const char* Name;
    std::string Section;  // UTF-8, split in its CP932 form
    int32_t Count;
    std::vector<std::string> Lines;
  };
  const Case cases[] = {
      {"the header is line 0 and starts with its first byte twice", "ab#cd", 2, {"aab", kSp + "cd"}},
      {"a section starting with #: both first positions address it", "#x", 2, {kSp, kSp + "x"}},
      {"two consecutive # give a line of the space alone", "h#ab##cd", 4, {"hh", kSp + "ab", kSp, kSp + "cd"}},
      {"70 Japanese characters after one #: 30, 31 and 9",
       "h#" + Join(k, 0, 70),
       4,
       {"hh", kSp + Join(k, 0, 30), Join(k, 30, 61), Join(k, 61, 70)}},
      {"the same with trail bytes in the lead-byte range",
       "h#" + Repeat("丁", 70),
       4,
       {"hh", kSp + Repeat("丁", 30), Repeat("丁", 31), Repeat("丁", 9)}},
      {"half-width letters: 61 bytes a line, the # counting as one",
       "h#" + Repeat("a", 130),
       4,
       {"hh", kSp + a60, Repeat("a", 61), Repeat("a", 9)}},
      {"half-width katakana are one byte each",
       "h#" + Repeat("ｱ", 70),
       3,
       {"hh", kSp + Repeat("ｱ", 60), Repeat("ｱ", 10)}},
      {"a character starting at the 61st byte is kept whole",
       "h#" + Repeat("a", 59) + "あい",
       3,
       {"hh", kSp + Repeat("a", 59) + "あ", "い"}},
      {"a character after 61 bytes starts the next line", "h#" + a60 + "あ", 3, {"hh", kSp + a60, "あ"}},
      {"the section's last byte after a full line is kept", "h#" + a60 + "b", 3, {"hh", kSp + a60, "b"}},
      {"a # as the section's last byte starts an empty line", "h#ab#", 3, {"hh", kSp + "ab", kSp}},
      {"an empty section gives one empty line", "", 1, {""}},
  };
  for (const Case& c : cases) {
    std::array<std::string, kBriefLines> lines;
    // The width is counted in CP932 bytes, two for a full-width character and one for a half-width
    // one, so the section is converted first. The lines come back in UTF-8 and compare directly
    // with the literals.
    const int32_t n = SplitBriefSection(Utf8ToCp932(c.Section), lines);
    EXPECT_EQ(n, c.Count) << c.Name;
    // Goes over the whole record and not just the first n lines, so anything the split writes past
    // its own count fails too.
    for (size_t i = 0; i < size_t(kBriefLines); ++i)
      EXPECT_EQ(lines[i], i < c.Lines.size() ? c.Lines[i] : "") << c.Name << ", line " << i;
  }
}

// A double-byte character at the end of a line, for lead bytes from both
// ranges of the code page (0x81-0x9F and 0xE0-0xFC, the user-defined and the
// extension rows included). Given as its bytes and as what they read as.
TEST(BriefSplit, EveryLeadByteRangeKeepsItsCharacterWholeAtTheLineEnd) {
  struct TChar {
    const char* Bytes;
    const char* Utf8;
  };
  // Several second bytes, such as 0x40, 0x41 and 0x4B, are also ASCII codes, and others, such as
  // 0x9F and 0xFC, are also lead bytes. A second byte therefore can't be told by its value alone.
  // The user-defined rows F0 to F9 hold 10 * 188 = 1880 characters, which run from U+E000 to
  // U+E757.
  const TChar chars[] = {
      {"\x81\x41", "、"},     {"\x88\x9F", "亜"},     {"\x8E\xE3", "弱"}, {"\x9F\x40", "檗"}, {"\x9F\xFC", "滌"},
      {"\xE0\x40", "漾"},     {"\xE9\xF5", "鵄"},     {"\xEA\xA4", "熙"}, {"\xED\x40", "纊"}, {"\xEE\xFC", "＂"},
      {"\xF0\x40", "\uE000"}, {"\xF9\xFC", "\uE757"}, {"\xFA\x40", "ⅰ"},  {"\xFB\xFC", "髙"}, {"\xFC\x4B", "黑"},
  };
  const std::string a59 = Repeat("a", 59), a58 = Repeat("a", 58);
  for (const TChar& c : chars) {
    const std::string ch = c.Bytes;
    // The byte counts in the cases below hold only for a two-byte character.
    ASSERT_EQ(ch.size(), 2u);
    struct Case {
      const char* Name;
      std::string Section;  // CP932 bytes
      std::vector<std::string> Lines;
    };
    // The "bc" after the character shows that the next line starts right behind its second byte,
    // with nothing skipped or repeated.
    const Case cases[] = {
        // The # and 59 letters fill 60 bytes: the 61st starts the character, kept whole (62 bytes).
        {"starting at the 61st byte", "h#" + a59 + ch + "bc", {"hh", kSp + a59 + c.Utf8, "bc"}},
        // Bytes 60 and 61: the line ends after its second byte.
        {"ending at the 61st byte", "h#" + a58 + ch + "bc", {"hh", kSp + a58 + c.Utf8, "bc"}},
        // Two of them: the second starts at the 61st byte.
        {"after another", "h#" + a58.substr(1) + ch + ch + "bc", {"hh", kSp + a58.substr(1) + c.Utf8 + c.Utf8, "bc"}},
        // The first line of a section that starts with # and ends at the section's end.
        {"at the section's end", "#" + a59 + ch, {kSp, kSp + a59 + c.Utf8}},
    };
    for (const Case& k : cases) {
      std::array<std::string, kBriefLines> lines;
      // The section is already in CP932 here, so it goes in without conversion.
      const int32_t n = SplitBriefSection(k.Section, lines);
      // Where char is signed, a lead byte such as 0x81 would print as -127 without the cast to
      // uint8_t.
      const std::string name = std::string(k.Name) + ", lead byte " + std::to_string(uint8_t(ch[0]));
      EXPECT_EQ(n, int32_t(k.Lines.size())) << name;
      for (size_t i = 0; i < size_t(kBriefLines); ++i)
        EXPECT_EQ(lines[i], i < k.Lines.size() ? k.Lines[i] : "") << name << ", line " << i;
    }
  }
}

TEST(BriefSplit, SectionOfMoreThanAHundredLinesIsNeverStoredPastTheRecord) {
  std::array<std::string, kBriefLines> lines;
  // Uncut, this section would make 151 lines: the header and 150 of one letter. The returned count
  // may be kBriefLines or one less, but either way every slot of the record must be filled.
  const int32_t n = SplitBriefSection(Utf8ToCp932("h" + Repeat("#x", 150)), lines);
  EXPECT_LE(n, kBriefLines);
  EXPECT_GE(n, kBriefLines - 1);
  EXPECT_EQ(lines[0], "hh");
  for (int i = 1; i < kBriefLines; ++i) EXPECT_EQ(lines[size_t(i)], kSp + "x") << i;
}

// ---- loading a mission's section ----

struct LoadTest : ::testing::Test {
  // g must be declared before F: members are initialised in declaration order, and F refers into
  // g.
  test::TTestGame g;
  TForm1& F = g.F;
  // The loaded section is kept in CP932, so it is converted back before it is compared with UTF-8
  // literals.
  std::string Section() const { return Cp932ToUtf8(F.Brief.Section); }
  // Checks every slot of the record, so a line left over from an earlier load is caught as well.
  void ExpectLines(const std::vector<std::string>& want) {
    for (size_t i = 0; i < size_t(kBriefLines); ++i)
      EXPECT_EQ(F.Brief.BriefLines[i], i < want.size() ? want[i] : "") << "line " << i;
  }
};

TEST_F(LoadTest, SectionRunsFromOpeningCodeToJustBeforeClosingCode) {
  F.BriefText = "[A1見出し#出撃せよ#敵を撃てA1][B2zz#threeB2]";
  F.ChosenMission = 3;
  F.Brief.Scroll = 6;
  F.LoadBriefing("B2");
  EXPECT_EQ(Section(), "[B2zz#three");
  EXPECT_EQ(F.Brief.LineCount, 2);
  EXPECT_EQ(F.Brief.Scroll, 0);
  ExpectLines({"[[B2zz", kSp + "three"});
  F.LoadBriefing("A1");
  EXPECT_EQ(Section(), "[A1見出し#出撃せよ#敵を撃て");
  EXPECT_EQ(F.Brief.LineCount, 3);
  ExpectLines({"[[A1見出し", kSp + "出撃せよ", kSp + "敵を撃て"});
}

TEST_F(LoadTest, MissingSectionLeavesTheLinesEmptyAndTheCountAsItWas) {
  F.BriefText = "[A1hdr#oneA1]";
  F.Brief.LineCount = 7;
  F.Brief.Scroll = 5;
  F.Brief.BriefLines[1] = "old";
  F.LoadBriefing("Q9");
  EXPECT_EQ(F.Brief.LineCount, 7);
  EXPECT_EQ(F.Brief.Scroll, 0);
  ExpectLines({});
}

// Unlike a code that is missing altogether, an opening marker without its closing one still leads
// to a split, so the count is written.
TEST_F(LoadTest, OnlyTheOpeningMarkerGivesAnEmptySection) {
  F.BriefText = "[C3hdr#text";
  F.Brief.BriefLines[1] = "old";
  F.LoadBriefing("C3");
  EXPECT_EQ(Section(), "");
  EXPECT_EQ(F.Brief.LineCount, 1);  // the split of an empty section
  ExpectLines({});
}

TEST_F(LoadTest, OnlyTheClosingMarkerTakesTheTextFromTheStart) {
  // "hdr#abc" takes positions 1 to 7 and the C of the marker is at 8, so the eight bytes taken end
  // in that C.
  F.BriefText = "hdr#abcC3]";
  F.LoadBriefing("C3");
  // Length = position of "C3]" (8) counted from position 1: the code's first byte is included.
  EXPECT_EQ(Section(), "hdr#abcC");
  EXPECT_EQ(F.Brief.LineCount, 2);
  ExpectLines({"hhdr", kSp + "abcC"});
}

TEST_F(LoadTest, UserMissionSplitsTheFilesMessageWithItsFirstLineShown) {
  struct Case {
    std::string Message;
    std::vector<std::string> Lines;
  };
  const Case cases[] = {{"出撃せよ#敵を撃て", {kSp, kSp + "出撃せよ", kSp + "敵を撃て"}},
                        {"hello", {kSp, kSp + "hello"}}};
  for (const Case& c : cases) {
    // The brief text holds a valid X1 section on purpose: for mission 899 the lines must come from
    // the file's message instead.
    F.BriefText = "[X1#from the brief fileX1]";
    F.ChosenMission = 899;
    F.SelectedAppend.Comment = "#" + c.Message;
    F.LoadBriefing("X1");
    EXPECT_EQ(F.Brief.LineCount, int32_t(c.Lines.size())) << c.Message;
    ExpectLines(c.Lines);
  }
}

// ---- the page ----

std::string LineName(int i) {
  // Gives "L0", "L1" and so on, so each row on the page tells which line of the record it came
  // from.
  std::string s = std::to_string(i);
  s.insert(s.begin(), 'L');
  return s;
}

struct PageTest : MenuTest {
  void Lines(int32_t count) {
    // Slots from count on are cleared, so a shorter briefing shows nothing of a longer one set
    // before it.
    for (int i = 0; i < kBriefLines; ++i) F.Brief.BriefLines[size_t(i)] = i < count ? LineName(i) : std::string();
    F.Brief.LineCount = count;
    F.Brief.Scroll = 0;
  }
};

TEST_F(PageTest, ShowsFourteenLinesFromTheScrollPositionPlusOne) {
  F.Menu.Drawn = 1;
  Lines(30);
  F.Brief.Scroll = 4;
  // Both sprites are made visible first, so that the checks at the end prove the page hides them.
  F.Sprite.Reg(0).Visible = true;
  F.Sprite.Reg(3200).Visible = true;
  F.Briefing(Edges(0, 0));
  for (int i = 0; i < 14; ++i) EXPECT_EQ(F.Menu.Lines[size_t(i)], LineName(5 + i)) << i;
  EXPECT_EQ(F.Menu.TextX, 40);
  EXPECT_EQ(F.Menu.TextY, 120);
  EXPECT_EQ(F.Menu.TextStep, 23);
  EXPECT_EQ(F.Menu.Page, mpBriefing);
  EXPECT_EQ(F.Menu.TitleId, 21);
  EXPECT_EQ(F.Menu.Layout, mlText);
  EXPECT_EQ(F.Menu.Count, 0);
  EXPECT_EQ(F.Menu.Footer[0], kSp);
  EXPECT_EQ(F.Menu.Footer[4], "　　上下キーで説明文をスクロールできます");
  EXPECT_EQ(F.Menu.Footer[5], "　　読み終わったらボタンを押してください");
  EXPECT_FALSE(F.Sprite.Reg(0).Visible);
  EXPECT_FALSE(F.Sprite.Reg(3200).Visible);
}

TEST_F(PageTest, ScrollsTwoLinesAPressUpToLineCountLessTen) {
  struct Case {
    int32_t Count;
    std::vector<int> Steps, Scroll;
  };
  // A press that would pass the limit is ignored, not shortened: 15 lines give a limit of 5, so
  // the scroll stops at 4 because 6 is too far. Thirteen lines would give a limit of 3 but fall
  // under the 14-line minimum, so even the first step is refused.
  const Case cases[] = {
      {13, {1, 1}, {0, 0}},  // fewer than 14 lines cannot scroll
      {14, {1, 1, 1, -1, -1, -1}, {2, 4, 4, 2, 0, 0}},
      {15, {1, 1, 1}, {2, 4, 4}},
      {20, {1, 1, 1, 1, 1, 1}, {2, 4, 6, 8, 10, 10}},
      {60, {-1}, {0}},
  };
  for (const Case& c : cases) {
    F.Menu.Drawn = 1;
    Lines(c.Count);
    for (size_t i = 0; i < c.Steps.size(); ++i) {
      F.Briefing(Edges(0, c.Steps[i]));
      EXPECT_EQ(F.Brief.Scroll, c.Scroll[i]) << c.Count << " lines, step " << i;
    }
  }
}

TEST_F(PageTest, ALongBriefingScrolledToItsEndShowsNothingPastTheRecord) {
  F.BriefText = "[L1h" + Repeat("#x", 150) + "L1]";
  F.ChosenMission = 4;
  // The code name ties mission 4 to the L1 section, which is loaded when the page is switched to.
  F.MissionData[4].CodeName = "L1";
  F.SwitchPage(mpBriefing);
  const int32_t count = F.Brief.LineCount;
  ASSERT_GE(count, 14);
  F.Menu.Drawn = 1;
  for (int i = 0; i < 60; ++i) F.Briefing(Edges(0, 1));
  // Sixty presses ask for 120 lines, enough to reach the end. The integer division rounds the
  // limit down to an even number, as the scroll moves in twos: a count of 101 would give 91 / 2 *
  // 2 = 90.
  EXPECT_EQ(F.Brief.Scroll, (count - 10) / 2 * 2);
  F.Briefing(Edges(0, 0));
  for (int i = 0; i < 14; ++i) {
    const int32_t k = F.Brief.Scroll + 1 + i;
    EXPECT_EQ(F.Menu.Lines[size_t(i)], k < kBriefLines ? kSp + "x" : "") << "row " << i << ", line " << k;
  }
}

TEST_F(PageTest, ConfirmLaunchesOrOpensTheAircraftChoice) {
  struct Case {
    int16_t Flags;
    int32_t Page;
    int32_t Launch;
  };
  const Case cases[] = {{0, mpBriefing, 1},
                        {Training, mpBriefing, 1},
                        {PlaneSelectable, mpPlaneChoice, 0},
                        {PlaneSelectable | Training, mpPlaneChoice, 0}};
  for (const Case& c : cases) {
    // Each case gets its own game, since a confirm leaves the page, the launch flag and the timer
    // changed.
    test::TMenuGame g;
    g.F.ChosenMission = 903;
    g.F.MissionData[903].MissionFlags = c.Flags;
    g.Open(mpBriefing);
    g.F.Briefing(Edges(0, 0, {kConfirm}));
    EXPECT_EQ(g.F.Menu.Page, c.Page) << c.Flags;
    EXPECT_EQ(g.F.Launch, c.Launch) << c.Flags;
    // A launch sets the timer and plays just the engine sound. PlaneSelectable alone decides
    // against it; Training makes no difference with or without that flag.
    if (c.Launch == 1) {
      EXPECT_EQ(g.F.LaunchTimer, 115);
      EXPECT_EQ(g.Sounds(), std::vector<int>{test::kEngineSound});
    }
  }
}

TEST_F(PageTest, CancelReturnsToTheGameModePage) {
  F.ChosenMission = 2;
  m.Open(mpBriefing);
  m.Frame(Button(kCancel));
  EXPECT_EQ(F.Menu.Page, mpGameMode);
  EXPECT_EQ(F.Launch, 0);
}

TEST_F(PageTest, TutorialOpensItsBriefing) {
  F.MissionData[2].CodeName = "T3";
  // The T1 section comes first in the text, so opening the wrong tutorial's briefing would show a
  // different line.
  F.BriefText = "[T1見出し#別の説明T1][T3見出し#訓練を始めるT3]";
  m.Open(mpTutorials);
  m.Row(2);
  m.Press(Button(kConfirm));
  ASSERT_EQ(F.Menu.Page, mpBriefing);
  // The count includes the header, so two lines leave a single one to show, and the second row
  // stays empty.
  EXPECT_EQ(F.Brief.LineCount, 2);
  EXPECT_EQ(F.Menu.Lines[0], kSp + "訓練を始める");
  EXPECT_EQ(F.Menu.Lines[1], "");
}

TEST_F(MenuDirTest, UserMissionRowOpensTheBriefingOfItsFile) {
  std::filesystem::create_directories(Dir + "Append");
  // The mission file is written in CP932 with CRLF line ends, and its Message has no leading #.
  test::WriteFile(Dir + "Append/first.apm", Utf8ToCp932("[Mission]\r\nName=試験\r\nMessage=出撃せよ#敵を撃て\r\n"));
  m.Open(mpUserMissions);
  m.Row(1);
  m.Frame(Button(kConfirm));
  EXPECT_EQ(F.ChosenMission, 899);
  EXPECT_EQ(F.Menu.Page, mpBriefing);
  EXPECT_EQ(F.ListPage, 0);
  EXPECT_EQ(F.Brief.LineCount, 3);
  EXPECT_EQ(F.Brief.BriefLines[1], kSp + "出撃せよ");
  EXPECT_EQ(F.Brief.BriefLines[2], kSp + "敵を撃て");
}

}  // namespace
}  // namespace orv
