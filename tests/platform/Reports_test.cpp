// The components' failure reports gathered into one box per flush.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/Headless.h"

namespace orv {
namespace {

std::vector<std::string> Lines(const std::string& box) {
  std::vector<std::string> out(1);
  for (char c : box) {
    if (c == '\n')
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

TEST(Reports, OneBoxPerFlushEachTextOnceInARun) {
  THeadless h("/nonexistent/");
  h.FlushReports();
  EXPECT_TRUE(h.ReportBoxes().empty()) << "nothing reported, no box";
  h.Report("a.bmp を読み込めません");
  h.Report("orv.qda: cannot open the archive");
  h.Report("a.bmp を読み込めません");
  h.Report("orv.qda: cannot open the archive");
  h.FlushReports();
  ASSERT_EQ(h.ReportBoxes().size(), 1u);
  EXPECT_EQ(Lines(h.ReportBoxes()[0]),
            (std::vector<std::string>{"a.bmp を読み込めません", "orv.qda: cannot open the archive"}));
  // The same faults again later in the run: no new box; a new one: a box of its own.
  h.Report("orv.qda: cannot open the archive");
  h.FlushReports();
  EXPECT_EQ(h.ReportBoxes().size(), 1u);
  h.Report("b.wav を読み込めません");
  h.Report("a.bmp を読み込めません");
  h.FlushReports();
  ASSERT_EQ(h.ReportBoxes().size(), 2u);
  EXPECT_EQ(h.ReportBoxes()[1], "b.wav を読み込めません");
  // Every report is still recorded as it came.
  EXPECT_EQ(h.AllReports().size(), 7u);
}

TEST(Reports, AScreenfulAtMostThenTheCountOfTheRest) {
  struct Case {
    int reports;
    std::vector<std::string> last;  // the box's last two lines
    size_t lines;
  };
  for (const Case& c : {Case{1, {"", "f0"}, 1}, Case{20, {"f18", "f19"}, 20}, Case{21, {"f18", "ほか 2 件"}, 20},
                        Case{45, {"f18", "ほか 26 件"}, 20}}) {
    THeadless h("/nonexistent/");
    for (int i = 0; i < c.reports; ++i) {
      std::string name = "f";
      name += std::to_string(i);
      h.Report(name);
    }
    h.FlushReports();
    ASSERT_EQ(h.ReportBoxes().size(), 1u);
    std::vector<std::string> lines = Lines(h.ReportBoxes()[0]);
    EXPECT_EQ(lines.size(), c.lines) << c.reports;
    EXPECT_EQ(lines.back(), c.last[1]) << c.reports;
    if (lines.size() > 1) {
      EXPECT_EQ(lines[lines.size() - 2], c.last[0]) << c.reports;
    }
  }
}

// The window's message pass shows what was reported before it, as the real window does.
TEST(Reports, MessagesShowThePendingReports) {
  struct TSink : IEventSink {
    void FormKeyDown(int, bool) override {}
    void FormClose() override {}
  } sink;
  THeadless h("/nonexistent/");
  h.Report("x.bmp を読み込めません");
  h.ProcessMessages(sink);
  h.ProcessMessages(sink);
  EXPECT_EQ(h.ReportBoxes(), std::vector<std::string>{"x.bmp を読み込めません"});
}

}  // namespace
}  // namespace orv
