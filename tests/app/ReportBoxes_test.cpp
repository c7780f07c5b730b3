// Start-up with damaged or missing files: one box for each loading step that
// failed, no report shown twice, and a menu that reports no more than it did.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "GameFixture.h"
#include "orvtool/Tool.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
const std::string kGame = std::string(ORV_GAME_DIR) + "/";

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

// Runs start-up in a copy of the built game folder after damage() has changed it.
struct TDamagedStart {
  template <class F>
  explicit TDamagedStart(F damage) {
    if (std::string e = work.Make(kGame, ""); !e.empty()) ADD_FAILURE() << e;
    damage(work.Path());
    g = std::make_unique<test::TTestGame>(work.Path(), false);
    if (chdir(work.Path().c_str()) != 0) ADD_FAILURE() << "chdir";
    g->H.SetDialogAnswer(7);
    started = g->F.DDDD1Init();
  }
  const std::vector<std::string>& Boxes() const { return g->H.ReportBoxes(); }
  // Every line of every box, checking that none comes twice.
  std::vector<std::string> AllLines() const {
    std::vector<std::string> all;
    std::set<std::string> seen;
    for (const std::string& b : Boxes())
      for (const std::string& l : Lines(b)) {
        EXPECT_TRUE(seen.insert(l).second) << "shown twice: " << l;
        all.push_back(l);
      }
    return all;
  }
  tool::TWorkDir work;
  std::unique_ptr<test::TTestGame> g;
  bool started = false;
};

TEST(ReportBoxes, EmptyArchiveGivesOneLineInOneBox) {
  TDamagedStart s([](const std::string& dir) { test::WriteFile(dir + "orv.qda", ""); });
  ASSERT_TRUE(s.started);
  // Every picture of the archive fails to load at start-up, all with the
  // archive's one fault, which is said once.
  const std::vector<std::string>& all = s.g->H.AllReports();
  ASSERT_EQ(all.size(), 1u);
  ASSERT_EQ(s.Boxes().size(), 1u);
  EXPECT_EQ(s.Boxes()[0], all[0]);
  EXPECT_NE(s.Boxes()[0].find("orv.qda"), std::string::npos) << s.Boxes()[0];
  // The menu's pictures fail the same way: nothing new to show.
  s.g->F.CreateMenuAssets();
  s.g->H.FlushReports();
  EXPECT_EQ(s.Boxes().size(), 1u);
}

TEST(ReportBoxes, TwentyDamagedWavesGiveOneBox) {
  int damaged = 0;
  TDamagedStart s([&](const std::string& dir) {
    for (const auto& f : fs::directory_iterator(dir + "wav"))
      if (f.path().extension() == ".wav") {
        test::WriteFile(f.path().string(), "RIFF\x10\0\0\0WAVEjunkjunk");
        ++damaged;
      }
  });
  ASSERT_TRUE(s.started);
  ASSERT_GE(damaged, 19);
  ASSERT_EQ(s.Boxes().size(), 1u);
  const std::vector<std::string> lines = s.AllLines();
  EXPECT_EQ(lines.size(), 19u);  // one line for each wave the game loads
  for (const std::string& l : lines) EXPECT_NE(l.find(".wav"), std::string::npos) << l;
}

// A bare folder: every step fails, each gives one box, and one cause is
// said once: the missing picture and wave folders are one line each, not a
// line for every file in them.
TEST(ReportBoxes, EveryFailingStepGivesItsOwnBox) {
  std::string dir = test::MakeTempDir();
  test::WriteFile(dir + "orv.qda", "");
  fs::copy_file(kGame + "brief.orv", dir + "brief.orv");
  test::TTestGame g(dir, false);
  ASSERT_EQ(chdir(dir.c_str()), 0);
  g.H.SetDialogAnswer(7);
  ASSERT_TRUE(g.F.DDDD1Init());
  const auto& boxes = g.H.ReportBoxes();
  // The dialog's picture (its folder), the pictures and textures (the
  // archive; their folder was said), the waves (their folder); the title
  // picture's fault (the archive) was shown already. The music is not read
  // at start-up: a piece without its folder is reported when it is asked for.
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0], "フォルダ " + dir + "bmp のファイルを読み込めません（フォルダがありません）");
  EXPECT_NE(boxes[1].find("orv.qda"), std::string::npos) << boxes[1];
  EXPECT_EQ(Lines(boxes[1]).size(), 1u) << boxes[1];
  EXPECT_EQ(boxes[2], "フォルダ " + dir + "wav のファイルを読み込めません（フォルダがありません）");
  g.F.CurrentBgm = "bgm2";
  g.F.PlayCurrentBgm();
  g.H.FlushReports();
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_NE(boxes[3].find("bgm2.mid"), std::string::npos) << boxes[3];
  fs::remove_all(dir);
}

// A folder of pictures or waves replaced by a file is one cause: one line.
TEST(ReportBoxes, AFolderReplacedByAFileIsSaidOnce) {
  for (const char* folder : {"bmp", "wav"}) {
    SCOPED_TRACE(folder);
    TDamagedStart s([&](const std::string& dir) {
      fs::remove_all(dir + folder);
      test::WriteFile(dir + folder, "x");
    });
    ASSERT_TRUE(s.started);
    const std::vector<std::string> lines = s.AllLines();
    EXPECT_EQ(lines, std::vector<std::string>{"フォルダ " + s.work.Path() + folder +
                                              " のファイルを読み込めません（フォルダではありません）"});
  }
}

// A window closed while a start-up box is up ends start-up at the end of that step.
TEST(ReportBoxes, ClosingDuringStartUpEndsIt) {
  std::string dir = test::MakeTempDir();
  test::WriteFile(dir + "brief.orv", "[TUTO1 x#y TUTO1]\r\n");
  test::TTestGame g(dir, false);
  ASSERT_EQ(chdir(dir.c_str()), 0);
  g.H.QueueClose();  // arrives at the end of the first step
  EXPECT_FALSE(g.F.DDDD1Init());
  EXPECT_TRUE(g.F.Terminated);
  EXPECT_EQ(g.H.DialogsShown(), 0);
  EXPECT_TRUE(g.H.ReportBoxes().empty());
  fs::remove_all(dir);
}

}  // namespace
}  // namespace orv
