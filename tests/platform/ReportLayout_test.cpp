// The report box's layout: line ends of every kind, long lines wrapped to the
// box, and a box taller than the screen that scrolls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ReportLayout.h"

namespace orv {
namespace {

using Lines = std::vector<std::string>;

// Line ends separate lines rather than close them, so n of them give n + 1 lines: "a\r" has an
// empty second line and empty text has one line. CR LF must be matched as a pair first, or
// "a\r\nb" would gain a blank line.
TEST(ReportLayout, LinesEndAtCarriageReturnLineFeedAndBoth) {
  struct Case {
    const char* Text;
    Lines Want;
  };
  const Case cases[] = {
      {"one line", {"one line"}},
      {"a\rb", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},
      {"a\r\rb", {"a", "", "b"}},  // the blank line before "識別できたファクター:"
      {"a\n\nb", {"a", "", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},  // LF then CR is two line ends
      {"a\r", {"a", ""}},
      {"", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitReportLines(c.Text), c.Want) << c.Text;
}

// Every character 10 pixels wide.
int Tens(std::string_view s) {
  int n = 0;
  // Counts every byte except UTF-8 continuation bytes (10xxxxxx), hence one per character: あ is
  // three bytes but 10 pixels.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return 10 * n;
}

// At 10 pixels a character, width 100 holds ten. A comma or space is used as the break only if it
// lies far enough along: the comma after "a" would leave a two-character line, so that piece is
// cut at ten instead. A character wider than the box still gets a line of its own, otherwise
// wrapping could not advance.
TEST(ReportLayout, LongLinesWrapWithoutLosingOrSplittingCharacters) {
  struct Case {
    const char* Name;
    std::string Line;
    int Width;
    Lines Want;
  };
  const Case cases[] = {
      {"fits", "NoGun,StandInLine", 200, {"NoGun,StandInLine"}},
      {"after the last comma in the second half", "NoGun,StandInLine,freeze", 200, {"NoGun,StandInLine,", "freeze"}},
      {"after a space", "ab cdefghi jk", 100, {"ab cdefghi ", "jk"}},  // the space hangs past the edge
      {"a comma early in the piece is not taken", "a,bcdefghijkl", 100, {"a,bcdefghi", "jkl"}},
      {"no break: where the width ends", "abcdefghijklmnopqrstuvwxy", 100, {"abcdefghij", "klmnopqrst", "uvwxy"}},
      {"Japanese: by characters", "識別できたファクター:ありません", 60, {"識別できたフ", "ァクター:あ", "りません"}},
      {"a character wider than the box", "あい", 5, {"あ", "い"}},
      {"empty", "", 100, {""}},
  };
  for (const Case& c : cases) {
    const Lines got = WrapReportLine(c.Line, c.Width, Tens);
    EXPECT_EQ(got, c.Want) << c.Name;
    std::string joined;
    for (const std::string& p : got) {
      joined += p;
      // Trailing spaces may hang past the edge: "ab cdefghi " measures 110 but shows 100. For an
      // empty piece npos + 1 wraps to 0 and shown is empty.
      const std::string shown = p.substr(0, p.find_last_not_of(' ') + 1);
      // Pieces of up to three bytes are exempt, which lets あ stand in a box 5 pixels wide.
      if (shown.size() > 3) {
        EXPECT_LE(Tens(shown), c.Width) << c.Name << ": " << p;
      }
    }
    EXPECT_EQ(joined, c.Line) << c.Name;
  }
}

// The Factor report of a file whose value is far wider than any box.
std::string FactorReport(const std::string& value) {
  // The CRs fix the line numbers used below: headline at 0, the value from 1 on, then a blank line
  // and the list as the last two.
  return "01セクション:[UnitSet1]のFactorに、スペルミスまたは余分な記述があります\rファイルの記述内容:" + value +
         "\r\r識別できたファクター:[Nogun]";
}

TEST(ReportLayout, ALongValueWrapsInsideTheBoxAndTheListKeepsItsLine) {
  std::string value = "NoGun";
  for (int i = 0; i < 40; ++i) value += ",Unknown" + std::to_string(i);
  const TReportBoxLayout lay = LayoutReportBox(FactorReport(value), 1280, 1024);
  EXPECT_LE(lay.Width, 800);
  EXPECT_EQ(lay.MaxScroll, 0);
  EXPECT_GT(lay.Lines.size(), 5u) << "the value takes several lines";
  EXPECT_EQ(lay.Lines.back(), "識別できたファクター:[Nogun]");
  EXPECT_EQ(lay.Lines[lay.Lines.size() - 2], "") << "the blank line before the list";
  EXPECT_EQ(lay.Lines[1].rfind("ファイルの記述内容:", 0), 0u);
  // Only gives the canvas something to measure on; the widths come from the box's real font, not
  // from Tens.
  TDDDDSurface probe(1, 1);
  TCanvas c(probe);
  c.Font = ReportBoxFont();
  std::string joined;
  // Skips the headline and the last two lines. Adding 2 to i, rather than subtracting from the
  // unsigned size, cannot wrap on a short list.
  for (size_t i = 1; i + 2 < lay.Lines.size(); ++i) {
    EXPECT_LE(c.TextWidth(lay.Lines[i]), lay.Text.Width()) << lay.Lines[i];
    joined += lay.Lines[i];
  }
  EXPECT_EQ(joined, "ファイルの記述内容:" + value);
  EXPECT_LE(lay.Text.Right, lay.Width);
  EXPECT_LE(lay.Button.Bottom, lay.Height);
}

TEST(ReportLayout, ABoxTallerThanTheScreenScrolls) {
  struct Case {
    int Lines, ScreenH;
    bool Scrolls;
  };
  const Case cases[] = {{3, 1024, false}, {40, 1024, false}, {200, 1024, true}, {40, 480, true}, {1, 100, false}};
  for (const Case& c : cases) {
    std::string text;
    // The separator goes between lines only; one at the end would add an empty line and upset the
    // count.
    for (int i = 0; i < c.Lines; ++i) text += (i ? "\r\n" : "") + std::string("行") + std::to_string(i);
    const TReportBoxLayout lay = LayoutReportBox(text, 1280, c.ScreenH);
    ASSERT_EQ(int(lay.Lines.size()), c.Lines);
    EXPECT_EQ(lay.MaxScroll > 0, c.Scrolls) << c.Lines << " lines on " << c.ScreenH;
    // At the furthest scroll the last line is just in view, and without scrolling every line is
    // visible.
    EXPECT_EQ(lay.Visible + lay.MaxScroll, c.Lines);
    // The 100-pixel screen is left out: the 40-pixel margin is not demanded of a box on so low a
    // screen.
    if (c.ScreenH >= 200) {
      EXPECT_LE(lay.Height, c.ScreenH - 40) << c.Lines << " lines on " << c.ScreenH;
    }
    EXPECT_EQ(lay.Track.Width() > 0, c.Scrolls);
    EXPECT_EQ(ClampReportScroll(lay, -5), 0);
    EXPECT_EQ(ClampReportScroll(lay, 10000), lay.MaxScroll);
  }
}

// Paints the same layout at both ends of its scroll range. The final "\n" makes an empty 121st
// line.
TEST(ReportLayout, ScrollingShowsTheLaterLines) {
  std::string text;
  for (int i = 0; i < 120; ++i) text += "行" + std::to_string(i) + "\n";
  const TReportBoxLayout lay = LayoutReportBox(text, 1280, 600);
  ASSERT_GT(lay.MaxScroll, 0);
  TDDDDSurface top, end;
  PaintReportBox(top, lay, 0);
  PaintReportBox(end, lay, lay.MaxScroll);
  // Painting gives the surface the layout's size; this must hold before differs reads pixels by
  // the layout's rectangles.
  ASSERT_EQ(top.Width(), lay.Width);
  ASSERT_EQ(top.Height(), lay.Height);
  // The text area differs, the button does not.
  auto differs = [&](const TRect& r) {
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x)
        if (top.Pixel(x, y) != end.Pixel(x, y)) return true;
    return false;
  };
  EXPECT_TRUE(differs(lay.Text));
  EXPECT_TRUE(differs(lay.Track)) << "the thumb moves";
  EXPECT_FALSE(differs(lay.Button));
}

}  // namespace
}  // namespace orv
