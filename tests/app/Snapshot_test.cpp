// F3 snapshots show the picture on screen. The window delivers key events while
// the frame pacer waits, after the back buffer was cleared for the next frame,
// so the snapshot must come from the last presented frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "GameFixture.h"
#include "orvtool/Tool.h"

namespace orv {
namespace {

const std::string kGame = std::string(ORV_GAME_DIR) + "/";

// A started game in a copy of the built folder (real title and menu pictures).
struct TSnapGame {
  TSnapGame() {
    ok = work.Make(kGame, "") == "";
    if (!ok) return;
    std::filesystem::remove_all(work.Path() + "snapshot");
    std::filesystem::create_directories(work.Path() + "snapshot");
    g = std::make_unique<test::TTestGame>(work.Path(), false);
    g->H.SetDialogAnswer(7);
    ok = g->F.DDDD1Init();
  }
  // One frame with the keys delivered between frames, as a message pass before it.
  void Frame(const TInputState& held = {}) {
    g->H.SetHeld(held);
    g->H.ProcessMessages(g->F);
    g->F.RunFrame();
  }
  // From the title through the wipe into the menu, and a few frames of it.
  bool ToMenu() {
    TInputState confirm;
    confirm.Buttons[0] = true;
    Frame(confirm);
    for (int i = 0; i < 120 && g->F.GameState != gsMenu; ++i) Frame();
    for (int i = 0; i < 10; ++i) Frame();
    return g->F.GameState == gsMenu;
  }
  std::string Snap(int n) const { return work.Path() + "snapshot/snap" + std::to_string(n) + ".bmp"; }
  tool::TWorkDir work;
  std::unique_ptr<test::TTestGame> g;
  bool ok = false;
};

bool AllBlack(const TDDDDSurface& s) {
  for (int i = 0; i < s.Width() * s.Height(); ++i)
    if ((s.Pixels()[i] & 0xFFFFFF) != 0) return false;
  return true;
}

// The number of pixels that differ (colours compared without the unused top byte).
int Differences(const TDDDDSurface& a, const TDDDDSurface& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
  int n = 0;
  for (int i = 0; i < a.Width() * a.Height(); ++i) n += (a.Pixels()[i] & 0xFFFFFF) != (b.Pixels()[i] & 0xFFFFFF);
  return n;
}

enum class TWhen { InsidePacer, BetweenFrames };

struct TSnapCase {
  const char* Name;
  bool OnMenu;
  TWhen When;
};

class SnapshotShowsTheScreen : public ::testing::TestWithParam<TSnapCase> {};

TEST_P(SnapshotShowsTheScreen, WrittenPictureIsTheLastPresentedFrame) {
  const TSnapCase& c = GetParam();
  TSnapGame s;
  ASSERT_TRUE(s.ok);
  for (int i = 0; i < 5; ++i) s.Frame();
  if (c.OnMenu) {
    ASSERT_TRUE(s.ToMenu());
  }
  ASSERT_TRUE(s.g->F.PresentedThisFrame);
  const TDDDDSurface shown = s.g->H.LastFrame();
  ASSERT_FALSE(AllBlack(shown)) << "the screen shows a picture";

  s.g->H.QueueKey(VK_F3);
  if (c.When == TWhen::InsidePacer) {
    // No message pass before the frame: the pacer's wait delivers the key.
    s.g->F.RunFrame();
  } else {
    s.Frame();
  }
  ASSERT_TRUE(std::filesystem::exists(s.Snap(0)));
  TDDDDSurface saved;
  ASSERT_EQ(saved.LoadBMPFromFile(s.Snap(0)), "");
  EXPECT_EQ(Differences(saved, shown), 0);
}

const TSnapCase kSnapCases[] = {
    {"TitleInsidePacer", false, TWhen::InsidePacer},
    {"TitleBetweenFrames", false, TWhen::BetweenFrames},
    {"MenuInsidePacer", true, TWhen::InsidePacer},
    {"MenuBetweenFrames", true, TWhen::BetweenFrames},
};

INSTANTIATE_TEST_SUITE_P(Cases, SnapshotShowsTheScreen, ::testing::ValuesIn(kSnapCases),
                         [](const ::testing::TestParamInfo<TSnapCase>& i) { return std::string(i.param.Name); });

// A frame that is not presented (frame skipping) leaves the earlier picture on
// screen, and that is what F3 saves.
TEST(Snapshot, SkippedFrameKeepsTheEarlierPicture) {
  TSnapGame s;
  ASSERT_TRUE(s.ok);
  ASSERT_TRUE(s.ToMenu());
  // Slow frames: the pacer thins presentation to every third menu frame.
  TDDDDSurface shown;
  for (int i = 0; i < 3 && s.g->F.PresentedThisFrame; ++i) {
    shown = s.g->H.LastFrame();
    s.g->H.AdvanceClock(100000);
    s.g->F.RunFrame();
  }
  ASSERT_FALSE(s.g->F.PresentedThisFrame);
  ASSERT_FALSE(AllBlack(shown));
  s.g->H.QueueKey(VK_F3);
  s.g->H.ProcessMessages(s.g->F);
  TDDDDSurface saved;
  ASSERT_EQ(saved.LoadBMPFromFile(s.Snap(0)), "");
  EXPECT_EQ(Differences(saved, shown), 0);
}

// Saving a snapshot draws no random number and changes no picture: a game that
// presses F3 on every frame runs the same as one that never does.
TEST(Snapshot, PressingF3LeavesTheRunUnchanged) {
  TSnapGame quiet, snapping;
  ASSERT_TRUE(quiet.ok && snapping.ok);
  TInputState confirm;
  confirm.Buttons[0] = true;
  for (int i = 0; i < 40; ++i) {
    const TInputState held = i == 3 ? confirm : TInputState{};
    if (i % 4 == 0) snapping.g->H.QueueKey(VK_F3);
    quiet.Frame(held);
    snapping.Frame(held);
    ASSERT_EQ(quiet.g->F.RandSeed, snapping.g->F.RandSeed) << "frame " << i;
    ASSERT_EQ(Differences(quiet.g->H.LastFrame(), snapping.g->H.LastFrame()), 0) << "frame " << i;
  }
  EXPECT_TRUE(std::filesystem::exists(snapping.Snap(9)));
}

// With every number taken the folder is full: F3 says so and overwrites
// nothing (not even the last number).
TEST(Snapshot, AFullFolderIsReportedAndNothingIsOverwritten) {
  TSnapGame s;
  ASSERT_TRUE(s.ok);
  for (int n = 0; n < 10000; ++n) test::WriteFile(s.Snap(n), n == 9999 ? "mine" : "");
  s.g->H.TakeReports();
  s.g->H.QueueKey(VK_F3);
  s.Frame();
  const std::vector<std::string> reports = s.g->H.TakeReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "スナップショットを保存できません: " + s.work.Path() +
                            "snapshot に書き込めません（フォルダがいっぱいです。snap0.bmp から snap9999.bmp "
                            "まで使われています）");
  EXPECT_EQ(test::ReadFile(s.Snap(9999)), "mine");
  // One number freed: the next F3 takes it.
  std::filesystem::remove(s.Snap(4711));
  s.g->H.QueueKey(VK_F3);
  s.Frame();
  EXPECT_TRUE(s.g->H.TakeReports().empty());
  EXPECT_GT(std::filesystem::file_size(s.Snap(4711)), 54u);
}

}  // namespace
}  // namespace orv
