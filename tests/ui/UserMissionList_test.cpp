// The user-mission list: names written in Shift-JIS, one replacement for what
// cannot be shown (list and briefing alike), long rows cut to the screen, and
// each file's header read once per visit of the page, from the top of the file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "MenuFixture.h"
#include "platform/Text.h"

namespace orv {
namespace {

using test::Button;
using test::kCancel;
using test::kConfirm;
using test::kDown;

std::string MissionFile(const std::string& nameCp932, const std::string& messageCp932 = "") {
  return "[Mission]\r\nName=" + nameCp932 + "\r\nMessage=" + messageCp932 +
         "\r\n[Camp1]\r\nWinCond=NoEnemyFighter\r\n[Camp2]\r\nWinCond=NoEnemyFighter\r\n[PlayerUnit]\r\n"
         "Block=2\r\n";
}

struct UserListTest : ::testing::Test {
  std::string Dir = test::MakeTempDir();
  std::unique_ptr<test::TMenuGame> M;
  void TearDown() override {
    M.reset();
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
  }
  void Put(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(Dir + "Append");
    test::WriteFile(Dir + "Append/" + name, bytes);
  }
  TForm1& Open() {
    M = std::make_unique<test::TMenuGame>(Dir);
    M->Open(mpGameMode);
    M->Row(2);  // 追加ミッション
    M->Press(Button(kConfirm));
    EXPECT_EQ(M->F.Menu.Page, mpUserMissions);
    return M->F;
  }
  // The width the list's font gives a row's text.
  int Width(const std::string& text) {
    TDDDDSurface probe(1, 1);
    TCanvas c(probe);
    c.Font = LanguageFont(TForm1::MenuLineFont());
    return c.TextWidth(text);
  }
};

TEST_F(UserListTest, NamesInShiftJisAreListedAsTheyRead) {
  Put(Utf8ToCp932("テスト.apm"), MissionFile(Utf8ToCp932("試験飛行")));
  Put("日本語.apm", MissionFile(Utf8ToCp932("二番目")));
  TForm1& f = Open();
  EXPECT_EQ(f.Menu.Lines[1], "テスト.apm:試験飛行");
  EXPECT_EQ(f.Menu.Lines[2], "日本語.apm:二番目");
  EXPECT_EQ(f.Menu.Lines[3], ":<No File>");
  // The file is opened by its own bytes.
  M->Row(1);
  M->Press(Button(kConfirm));
  EXPECT_EQ(f.Menu.Page, mpBriefing);
  EXPECT_EQ(f.MissionData[899].Title, "試験飛行");
}

TEST_F(UserListTest, ABadBytePairShowsOneReplacementInTheListAndTheBriefing) {
  const std::string bad = "\x85\x40";  // a pair in an empty row of the chart
  Put("a" + bad + ".apm", MissionFile(Utf8ToCp932("試") + bad + Utf8ToCp932("験"),
                                      Utf8ToCp932("説明") + bad + Utf8ToCp932("文")));
  TForm1& f = Open();
  EXPECT_EQ(f.Menu.Lines[1], "a〓.apm:試〓験");
  M->Row(1);
  M->Press(Button(kConfirm));
  ASSERT_EQ(f.Menu.Page, mpBriefing);
  EXPECT_EQ(f.Menu.Lines[0], "　説明〓文");
  EXPECT_EQ(f.MissionData[899].Title, "試〓験");
}

TEST_F(UserListTest, LongRowsAreCutToTheScreenWithAnEllipsis) {
  const std::string longName = "太平洋戦域における長距離護衛戦闘機隊の作戦行動とその戦訓についての記録";
  Put("long.apm", MissionFile(Utf8ToCp932(longName)));
  Put("short.apm", MissionFile(Utf8ToCp932("短い")));
  TForm1& f = Open();
  const std::string& row = f.Menu.Lines[1];
  const std::string full = "long.apm:" + longName;
  ASSERT_GT(Width(full), 632 - 220) << "the case must be too long for the row";
  EXPECT_EQ(row.substr(row.size() - 3), "…");
  EXPECT_EQ(full.rfind(row.substr(0, row.size() - 3), 0), 0u) << row;
  EXPECT_LE(Width(row), 632 - 220 - 1);
  EXPECT_GT(Width(row), 632 - 220 - 30) << "no more is cut than needed";
  EXPECT_EQ(f.Menu.Lines[2], "short.apm:短い");
  // The mission keeps its whole name.
  M->Row(1);
  M->Press(Button(kConfirm));
  EXPECT_EQ(f.MissionData[899].Title, longName);
}

TEST_F(UserListTest, TheFilesAreReadOncePerVisitOfThePage) {
  Put("a.apm", MissionFile("First"));
  TForm1& f = Open();
  ASSERT_EQ(f.Menu.Lines[1], "a.apm:First");
  Put("a.apm", MissionFile("Second"));
  Put("b.apm", MissionFile("Added"));
  for (int page = 0; page < 7; ++page) M->Press(Button(kConfirm));  // all seven pages, back to the first
  EXPECT_EQ(f.ListPage, 0);
  EXPECT_EQ(f.Menu.Lines[1], "a.apm:First") << "turning the pages reads no file";
  EXPECT_EQ(f.Menu.Lines[2], ":<No File>");
  M->Press(Button(kCancel));
  ASSERT_EQ(f.Menu.Page, mpGameMode);
  M->Row(2);
  M->Press(Button(kConfirm));
  EXPECT_EQ(f.Menu.Lines[1], "a.apm:Second") << "a new visit reads the folder again";
  EXPECT_EQ(f.Menu.Lines[2], "b.apm:Added");
}

TEST_F(UserListTest, OnlyTheTopOfAFileIsReadForTheList) {
  // Larger than any file the game reads whole; holes cost no disk.
  const std::string path = Dir + "Append/huge.apm";
  Put("huge.apm", "[Mission]\r\nName=Huge\r\n[Camp1]\r\nWinCond=NoEnemyFighter\r\n");
  ASSERT_EQ(truncate(path.c_str(), off_t(300) << 20), 0);
  Put("quoted.apm", "; a comment\r\n[other]\r\nName=Wrong\r\n[MISSION]\r\nname = \"Quoted\" \r\n[Mission]\r\nName=Late\r\n");
  Put("none.apm", "[Mission]\r\nMap=陸\r\n[Mission]\r\nName=Second section\r\n");
  Put("utf8.apm", "\xEF\xBB\xBF[Mission]\r\nName=零戦隊\r\n");
  TForm1& f = Open();
  EXPECT_EQ(f.Menu.Lines[1], "huge.apm:Huge");
  EXPECT_EQ(f.Menu.Lines[2], "none.apm:*無題*") << "only the section's first appearance counts, as in the game";
  EXPECT_EQ(f.Menu.Lines[3], "quoted.apm:Quoted");
  EXPECT_EQ(f.Menu.Lines[4], "utf8.apm:零戦隊");
}

}  // namespace
}  // namespace orv
