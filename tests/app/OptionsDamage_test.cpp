// A damaged options file: what is wrong is said once, naming the file; the
// game goes on with what it could read and the defaults; the next write
// leaves the garbage out and mends the values that were no integers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "GameFixture.h"
#include "platform/Ini.h"

namespace orv {
namespace {

using test::MakeTempDir;
using test::ReadFile;
using test::TTestGame;
using test::WriteFile;

struct TCase {
  const char* Name;
  std::string Text;
  std::string Wrong;    // what the report says is wrong; "" no report
  int SeVol;            // as read
  std::string Written;  // the file after the dialog wrote NoFrameSkip
};

TEST(OptionsDamage, IsReportedOnceAndItsGarbageIsNotWrittenBack) {
  const std::string mend = "。既定の値を使い、次に保存するときに直します）";
  const TCase cases[] = {
      {"good", "; mine\r\n[OPTION]\r\nSeVol=3\r\n\r\n[OTHER]\r\nA=b c\r\n", "", 3,
       "; mine\r\n[OPTION]\r\nSeVol=3\r\nNoFrameSkip=0\r\n\r\n[OTHER]\r\nA=b c\r\n"},
      {"zeros after a crash", std::string(600, '\0'), "1 行目から読めない行が 1 行あります", 2,
       "[OPTION]\r\nNoFrameSkip=0\r\n"},
      {"binary garbage between good lines", "[OPTION]\r\nSeVol=3\r\n\x01\xff\xfe\x7f=\x03\r\nBGMVol=1\r\n",
       "3 行目から読めない行が 1 行あります", 3, "[OPTION]\r\nSeVol=3\r\nBGMVol=1\r\nNoFrameSkip=0\r\n"},
      {"lines that are no keys", "[OPTION]\r\nSeVol 3\r\nRevControl=0\r\n[OPTI\r\n",
       "2 行目から読めない行が 2 行あります", 2, "[OPTION]\r\nRevControl=0\r\nNoFrameSkip=0\r\n"},
      // Not even a header that looks right counts when it holds control
      // bytes: reading and writing both pass over it, so what was read is
      // what the mended file says.
      {"a binary line like a section header", "[OPTION]\rjunk\r\nSeVol=1\r\n[OPTION]\r\nSeVol=3\r\n",
       "1 行目から読めない行が 1 行あります", 3, "SeVol=1\r\n[OPTION]\r\nSeVol=3\r\nNoFrameSkip=0\r\n"},
      {"values that are no integers", "[OPTION]\r\nSeVol=loud\r\nFSkipThresh=fast\r\nEasyMode=0\r\n",
       "[OPTION] SeVol、[OPTION] FSkipThresh の値が整数ではありません", 2,
       "[OPTION]\r\nSeVol=2\r\nFSkipThresh=55\r\nEasyMode=0\r\nNoFrameSkip=0\r\n"},
  };
  for (const TCase& c : cases) {
    const std::string dir = MakeTempDir();
    const std::string path = dir + "Options.orv";
    WriteFile(path, c.Text);
    TTestGame g(dir, false);
    g.F.ReadOptions();
    EXPECT_EQ(g.F.SeVol, c.SeVol) << c.Name;
    const std::vector<std::string> reports = g.H.TakeReports();
    if (c.Wrong.empty()) {
      EXPECT_TRUE(reports.empty()) << c.Name << ": " << reports.front();
    } else {
      ASSERT_EQ(reports.size(), 1u) << c.Name;
      EXPECT_EQ(reports[0], path + " が壊れています（" + c.Wrong + mend) << c.Name;
    }
    g.F.WriteNoFrameSkip();
    EXPECT_TRUE(g.H.TakeReports().empty()) << c.Name;
    EXPECT_EQ(ReadFile(path), c.Written) << c.Name;
    // Mended: the next start reads it without a word.
    TTestGame again(dir, false);
    again.F.ReadOptions();
    EXPECT_TRUE(again.H.TakeReports().empty()) << c.Name;
    std::filesystem::remove_all(dir);
  }
}

// An options file that is no file is reported and left alone: a FIFO is not
// waited on, a folder is not written into.
TEST(OptionsDamage, ANonFileIsReportedAndLeftAlone) {
  struct TOdd {
    const char* Name;
    std::function<void(const std::string&)> Make;
    const char* Reason;
  };
  const TOdd odd[] = {
      {"FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "通常のファイルではありません"},
      {"folder", [](const std::string& p) { std::filesystem::create_directory(p); }, "フォルダです"},
  };
  for (const TOdd& o : odd) {
    const std::string dir = MakeTempDir();
    const std::string path = dir + "Options.orv";
    o.Make(path);
    TTestGame g(dir, false);
    g.F.ReadOptions();
    EXPECT_EQ(g.F.SeVol, 2) << o.Name;
    EXPECT_EQ(g.H.TakeReports(),
              std::vector<std::string>{path + " を読み込めません（" + o.Reason + "）。既定の設定で始めます"})
        << o.Name;
    g.F.WriteNoFrameSkip();
    EXPECT_EQ(g.H.TakeReports(),
              std::vector<std::string>{"設定を保存できません: " + path + " を読み込めません（" + o.Reason + "）"})
        << o.Name;
    struct stat st;
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_FALSE(S_ISREG(st.st_mode)) << o.Name << " is still there as it was";
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
}  // namespace orv
