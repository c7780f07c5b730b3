// The generated briefing file: every section well formed and found by its
// mission's code, and every shown line short enough for one row of the
// briefing page (which wraps after 60 bytes of CP932 following the "#").
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "platform/Files.h"
#include "platform/Text.h"

namespace orv {
namespace {

using test::TTestGame;

const std::string kGame = std::string(ORV_GAME_DIR) + "/";

// Bytes of CP932 text that fit after a line's "#": the splitter ends a line
// after 61 bytes and the "#" counts as the first of them.
constexpr size_t kLineBytes = 60;
// The briefing record holds 100 lines, the header line included.
constexpr size_t kRecordLines = 100;

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool IsCodeChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

struct TSection {
  std::string Code;
  size_t Begin = 0, End = 0;       // "[" + code .. just before code + "]", in bytes of the joined text
  std::string Header;              // the text before the first "#", "[" + code included
  std::vector<std::string> Lines;  // the shown lines, each without its "#"
};

struct TBriefFile {
  bool Read = false;
  std::string Text;  // CP932, the file's lines joined without separators, as the game joins them
  std::string Utf8;  // the same as the game keeps it (BriefText)
  std::vector<TSection> Sections;
  std::vector<std::string> Faults;  // what breaks the section structure
};

// Splits the joined text into "[code ... code]" sections, walking whole
// characters so that a trail byte that looks like "[" is never taken for one.
TBriefFile ReadBrief() {
  TBriefFile f;
  std::vector<std::string> lines;
  f.Read = ReadLines(kGame + "brief.orv", lines);
  for (const std::string& l : lines) {
    f.Text += l;
    f.Utf8 += Cp932ToUtf8(l);
  }
  const std::string& t = f.Text;
  auto next = [&](size_t i) { return i + (IsLeadByte(static_cast<unsigned char>(t[i])) && i + 1 < t.size() ? 2 : 1); };
  size_t pos = 0;
  while (pos < t.size()) {
    if (t[pos] != '[') {
      f.Faults.push_back("text outside any section: \"" + Cp932ToUtf8(t.substr(pos, 40)) + "\"");
      break;
    }
    size_t i = pos + 1;
    while (i < t.size() && IsCodeChar(t[i])) ++i;
    TSection s;
    s.Code = t.substr(pos + 1, i - pos - 1);
    s.Begin = pos;
    if (s.Code.empty()) {
      f.Faults.push_back("a \"[\" without a mission code: \"" + Cp932ToUtf8(t.substr(pos, 40)) + "\"");
      break;
    }
    const std::string closing = s.Code + "]";
    bool closed = false;
    for (; i < t.size(); i = next(i)) {
      if (t.compare(i, closing.size(), closing) == 0) {
        closed = true;
        break;
      }
      if (t[i] == '[' || t[i] == ']') break;
    }
    if (!closed) {
      f.Faults.push_back("section " + s.Code + " has no closing \"" + closing + "\" before the next bracket");
      break;
    }
    s.End = i;
    // "#" (0x23) is never the trail byte of a double-byte character.
    std::string body = t.substr(s.Begin, s.End - s.Begin);
    size_t hash = body.find('#');
    s.Header = body.substr(0, hash);
    while (hash != std::string::npos) {
      const size_t from = hash + 1;
      hash = body.find('#', from);
      s.Lines.push_back(body.substr(from, hash == std::string::npos ? std::string::npos : hash - from));
    }
    f.Sections.push_back(s);
    pos = s.End + closing.size();
  }
  return f;
}

TEST(BriefText, SectionsAreWellFormed) {
  const TBriefFile f = ReadBrief();
  ASSERT_TRUE(f.Read) << kGame << "brief.orv";
  for (const std::string& fault : f.Faults) ADD_FAILURE() << fault;
  EXPECT_FALSE(f.Sections.empty());
  for (const TSection& s : f.Sections) {
    EXPECT_EQ(f.Text.compare(s.Begin, s.Code.size() + 1, "[" + s.Code), 0) << "section " << s.Code;
    EXPECT_EQ(f.Text.compare(s.End, s.Code.size() + 1, s.Code + "]"), 0) << "section " << s.Code;
  }
}

TEST(BriefText, ShownLinesFitOneRowOfThePage) {
  const TBriefFile f = ReadBrief();
  ASSERT_TRUE(f.Read) << kGame << "brief.orv";
  for (const TSection& s : f.Sections) {
    // The header line takes its first byte twice; past 60 bytes its rest
    // would wrap onto a shown line.
    EXPECT_LE(s.Header.size(), kLineBytes)
        << "section " << s.Code << ": the header spills into a shown line: \"" << Cp932ToUtf8(s.Header) << "\"";
    bool shown = false;
    for (size_t k = 0; k < s.Lines.size(); ++k) {
      const std::string& l = s.Lines[k];
      if (!l.empty()) shown = true;
      EXPECT_LE(l.size(), kLineBytes) << "section " << s.Code << ", line " << k + 1 << " is " << l.size()
                                      << " bytes and wraps: \"" << Cp932ToUtf8(l) << "\"";
    }
    EXPECT_TRUE(shown) << "section " << s.Code << " shows no text";
    EXPECT_LE(s.Lines.size() + 1, kRecordLines) << "section " << s.Code << " has more lines than the briefing holds";
  }
}

// Each mission with a code finds exactly its own section, the way the
// briefing looks it up: the first "[" + code and the first code + "]".
TEST(BriefText, EveryMissionWithACodeHasItsOwnSection) {
  const TBriefFile f = ReadBrief();
  ASSERT_TRUE(f.Read) << kGame << "brief.orv";
  TTestGame g(kGame);
  g.F.BuildCatalogue();
  std::set<std::string> codes;
  for (const TMissionData& m : g.F.MissionData)
    if (!m.CodeName.empty()) codes.insert(m.CodeName);
  for (const char* tuto : {"TUTO1", "TUTO2", "TUTO3", "TUTO4", "TUTO5", "TUTO6", "TUTO7"})
    EXPECT_EQ(codes.count(tuto), 1u) << tuto << " is missing from the mission table";

  for (const std::string& code : codes) {
    const TSection* own = nullptr;
    int count = 0;
    for (const TSection& s : f.Sections)
      if (s.Code == code) {
        ++count;
        own = &s;
      }
    EXPECT_EQ(count, 1) << "mission " << code << " has " << count << " sections";
    if (!own) continue;
    EXPECT_EQ(f.Text.find("[" + code), own->Begin) << "\"[" << code << "\" first finds another section";
    EXPECT_EQ(f.Text.find(code + "]"), own->End) << "\"" << code << "]\" first ends another section";
    const size_t a = f.Utf8.find("[" + code), b = f.Utf8.find(code + "]");
    ASSERT_NE(a, std::string::npos) << code;
    ASSERT_NE(b, std::string::npos) << code;
    ASSERT_LT(a, b) << code;
    EXPECT_EQ(Utf8ToCp932(f.Utf8.substr(a, b - a)), f.Text.substr(own->Begin, own->End - own->Begin))
        << "in the game's brief text, mission " << code << " finds another section";
  }
  for (const TSection& s : f.Sections) EXPECT_EQ(codes.count(s.Code), 1u) << "section " << s.Code << " has no mission";
}

}  // namespace
}  // namespace orv
