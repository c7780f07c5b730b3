// The brief file at start-up: a damaged one is said, naming the file and the
// fault, instead of showing as blank briefings; one that is no file is not
// waited on; a huge one is read as far as a limit and converted once.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "GameFixture.h"
#include "platform/FileReports.h"
#include "platform/Text.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using test::MakeTempDir;
using test::TTestGame;
using test::WriteFile;

const std::string kGame = std::string(ORV_GAME_DIR) + "/";

// A program folder, and an empty working folder to start from.
struct TBriefFolder {
  TBriefFolder() : Dir(MakeTempDir()), Work(MakeTempDir()) {
    getcwd(Was, sizeof Was);
    chdir(Work.c_str());
  }
  ~TBriefFolder() {
    chdir(Was);
    fs::remove_all(Dir);
    fs::remove_all(Work);
  }
  std::string Dir, Work;
  char Was[4096] = {};
};

struct TCase {
  const char* Name;
  std::string Bytes;
  std::string Reason;  // "" no report
  std::string Text;    // BriefText
};

TEST(BriefFile, DamageIsReportedOnceNamingTheFile) {
  const std::string shown = "。ブリーフィングが正しく出ないことがあります";
  const TCase cases[] = {
      {"good", Utf8ToCp932("[TUTO1 見出し#本文\r\nTUTO1]\r\n"), "", "[TUTO1 見出し#本文TUTO1]"},
      {"zero-length", "", ReasonEmpty(), ""},
      {"zeros after a crash", std::string(300, '\0'), ReasonNotText(), std::string(300, '\0')},
      {"binary garbage", "[TUTO1 \x01\x02\x03\r\n", ReasonNotText(), "[TUTO1 \x01\x02\x03"},
      {"not Shift-JIS", "[TUTO1 \x81\x20\xFF#text TUTO1]\r\n", ReasonBadCp932(),
       "[TUTO1 " + std::string(kReplacementChar) + " " + kReplacementChar + "#text TUTO1]"},
      // The replacement character is a character of its own too.
      {"geta marks of its own", "[TUTO1 \x81\xAC#text TUTO1]\r\n", "",
       "[TUTO1 " + std::string(kReplacementChar) + "#text TUTO1]"},
  };
  for (const TCase& c : cases) {
    TBriefFolder f;
    WriteFile(f.Dir + "brief.orv", c.Bytes);
    TTestGame g(f.Dir, false);
    ASSERT_TRUE(g.F.ReadBriefFile()) << c.Name;
    EXPECT_EQ(g.F.BriefText, c.Text) << c.Name;
    g.F.CheckBriefSections();  // what is wrong is said once the language is known
    const std::vector<std::string> reports = g.H.TakeReports();
    if (c.Reason.empty()) {
      EXPECT_TRUE(reports.empty()) << c.Name << ": " << reports.front();
    } else {
      EXPECT_EQ(reports, std::vector<std::string>{DamagedFile(f.Dir + "brief.orv", c.Reason) + shown}) << c.Name;
    }
  }
}

// A file cut short or missing a mission's text shows blank briefings: the
// missions without a text are said at start-up.
TEST(BriefFile, MissionsWithoutTheirTextAreReported) {
  std::string full = test::ReadFile(kGame + "brief.orv");
  const size_t a = full.find("[TUTO3"), b = full.find("TUTO3]");
  ASSERT_NE(a, std::string::npos);
  ASSERT_NE(b, std::string::npos);
  struct TCut {
    const char* Name;
    std::string Bytes;
    std::string Missing;  // "" none
  };
  const TCut cuts[] = {
      {"whole", full, ""},
      {"one section gone", full.substr(0, a) + full.substr(b + 6), "TUTO3 の説明がありません"},
  };
  for (const TCut& c : cuts) {
    TBriefFolder f;
    WriteFile(f.Dir + "brief.orv", c.Bytes);
    TTestGame g(f.Dir, false);
    ASSERT_TRUE(g.F.ReadBriefFile());
    g.F.BuildCatalogue();
    g.F.CheckBriefSections();
    const std::vector<std::string> reports = g.H.TakeReports();
    if (c.Missing.empty()) {
      EXPECT_TRUE(reports.empty()) << c.Name << ": " << reports.front();
    } else {
      EXPECT_EQ(reports,
                std::vector<std::string>{DamagedFile(f.Dir + "brief.orv", c.Missing) + "。その説明は空になります"})
          << c.Name;
    }
  }
  // Cut in the middle (at a line end): everything after the cut is missing.
  TBriefFolder f;
  WriteFile(f.Dir + "brief.orv", full.substr(0, full.find("\r\n", full.size() / 2) + 2));
  TTestGame g(f.Dir, false);
  ASSERT_TRUE(g.F.ReadBriefFile());
  g.F.BuildCatalogue();
  g.F.CheckBriefSections();
  const std::vector<std::string> reports = g.H.TakeReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find(" 件のミッションの説明がありません"), std::string::npos) << reports[0];
}

// A brief file that is no file stops start-up as a missing one does, saying
// what it is, at once; one in the working folder that is no file is said,
// and the program's own is read instead.
TEST(BriefFile, ANonFileIsSaidAndNotWaitedOn) {
  struct TOdd {
    const char* Name;
    std::function<void(const std::string&)> Make;
    std::string Reason;
  };
  const TOdd odd[] = {
      {"FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, ReasonNotAFile()},
      {"folder", [](const std::string& p) { fs::create_directory(p); }, ReasonFolder()},
  };
  for (const TOdd& o : odd) {
    {
      TBriefFolder f;
      o.Make(f.Dir + "brief.orv");
      TTestGame g(f.Dir, false);
      EXPECT_FALSE(g.F.DDDD1Init()) << o.Name;
      ASSERT_EQ(g.H.MessageBoxes().size(), 1u) << o.Name;
      EXPECT_EQ(g.H.MessageBoxes()[0].Text,
                "ファイル brief.orv を読み込めません。\n" + ReadFailure(f.Dir + "brief.orv", o.Reason))
          << o.Name;
    }
    TBriefFolder f;
    o.Make(f.Work + "brief.orv");
    WriteFile(f.Dir + "brief.orv", "[TUTO1 x#yTUTO1]");
    TTestGame g(f.Dir, false);
    ASSERT_TRUE(g.F.ReadBriefFile()) << o.Name;
    EXPECT_EQ(g.F.BriefText, "[TUTO1 x#yTUTO1]") << o.Name;
    g.F.CheckBriefSections();
    EXPECT_EQ(g.H.TakeReports(),
              std::vector<std::string>{ReadFailure("brief.orv", o.Reason) + "。" + f.Dir + "brief.orv を使います"})
        << o.Name;
  }
}

// A brief file of more than 4 MB is read as far as the last line end within
// them, and said; its text is converted once for all briefings.
TEST(BriefFile, AHugeFileIsCutAtTheLimitAndConvertedOnce) {
  TBriefFolder f;
  const std::string section = Utf8ToCp932("[TUTO1 見出し#長い説明の行です。TUTO1]") + "\r\n";
  std::string big = section;
  const std::string filler = "#" + std::string(98, 'x') + "\r\n";  // 101 bytes a line
  while (big.size() < (5u << 20)) big += filler;
  WriteFile(f.Dir + "brief.orv", big);
  TTestGame g(f.Dir, false);
  ASSERT_TRUE(g.F.ReadBriefFile());
  g.F.CheckBriefSections();
  EXPECT_EQ(g.H.TakeReports(), std::vector<std::string>{ReadFailure(f.Dir + "brief.orv", ReasonTooLarge(4u << 20)) +
                                                        "。初めの 4 MB だけを使います"});
  // The whole lines within the first 4 MB, joined.
  const size_t lines = ((4u << 20) - section.size()) / filler.size();
  std::string expected = Cp932ToUtf8(section.substr(0, section.size() - 2));
  for (size_t i = 0; i < lines; ++i) expected += filler.substr(0, filler.size() - 2);
  EXPECT_EQ(g.F.BriefText, expected);

  g.F.ChosenMission = 0;
  const char* converted = g.F.BriefBytes().data();
  for (int i = 0; i < 3; ++i) g.F.LoadBriefing("TUTO1");
  EXPECT_EQ(g.F.Brief.BriefLines[1], "　長い説明の行です。");
  EXPECT_EQ(g.F.BriefBytes().data(), converted) << "not converted again";
  g.F.BriefText = "[TUTO1 h#otherTUTO1]";
  g.F.LoadBriefing("TUTO1");
  EXPECT_EQ(g.F.Brief.BriefLines[1], "　other") << "a new text is converted anew";
}

}  // namespace
}  // namespace orv
