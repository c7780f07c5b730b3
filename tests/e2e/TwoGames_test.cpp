// Two games in one folder at once, frame for frame: the second is told of the
// first, and both campaign battles count in the pilot's record.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "GameFixture.h"
#include "ScriptRun.h"
#include "orvtool/Tool.h"
#include "platform/FileReports.h"

namespace orv {
namespace {

struct TGame {
  TGame(const std::string& dir, uint32_t seed) : G(dir) {
    G.F.SeedFixed = true;
    G.F.FixedSeed = seed;
    G.F.PlayerAutopilot = true;
    G.H.SetDialogAnswer(7);
  }
  tool::TToolGame G;
  bool Started = false;
  int Battles = 0, Wins = 0;  // battles of the pilot left, and won
  int32_t LastPlay = 0;
  int Order = 0;  // when its battle was recorded, counted over both games
};

TEST(TwoGames, InOneFolderBothBattlesCountAndTheSecondIsTold) {
  tool::TWorkDir work;
  ASSERT_EQ(work.Make(ORV_GAME_DIR, ""), "");
  std::vector<tool::TInputRange> script;
  ASSERT_EQ(tool::ParseInputScript(test::ReadFile(test::kScripts + "campaign.txt"), script), "");

  // Different seeds: two different battles.
  TGame a(work.Path(), 1), b(work.Path(), 2);
  for (TGame* g : {&a, &b}) {
    g->Started = g->G.F.DDDD1Init();
    ASSERT_TRUE(g->Started);
    g->G.F.DrawPixels = false;
  }
  const std::string told = OtherGameReport(work.Path().substr(0, work.Path().size() - 1));
  EXPECT_TRUE(a.G.H.ReportBoxes().empty()) << a.G.H.ReportBoxes().front();
  EXPECT_EQ(b.G.H.ReportBoxes(), std::vector<std::string>{told}) << "the second game, once, in a box of its own";

  // Both run the same script: both make the first slot's pilot (the second
  // finds it made) and fly the first mission on the autopilot to its end.
  int recorded = 0;
  for (int n = 0; n < 9000 && (a.Battles == 0 || b.Battles == 0); ++n)
    for (TGame* g : {&a, &b}) {
      tool::DeliverScriptFrame(g->G.H, script, n);
      g->G.H.ProcessMessages(g->G.F);
      const bool won = g->G.F.Outcome == 1;
      g->G.F.RunFrame();
      // The battle is recorded when the pilot's battle is left.
      if (g->LastPlay != 0 && g->G.F.CampaignPlay == 0) {
        ++g->Battles;
        g->Wins += won;
        g->Order = ++recorded;
      }
      g->LastPlay = g->G.F.CampaignPlay;
    }
  ASSERT_EQ(a.Battles, 1);
  ASSERT_EQ(b.Battles, 1);

  TPilotRecord rec;
  ASSERT_EQ(ReadPilotRecord(work.Path() + "Pilot.orv", rec), "");
  const TPilot& p = rec.Pilots[0];
  EXPECT_EQ(p.Flown, 2) << "neither battle is lost";
  EXPECT_EQ(p.Won, a.Wins + b.Wins);
  EXPECT_EQ(p.Missions.at(900).Attempts, 2);
  EXPECT_FALSE(rec.Pilots[1].Used) << "one pilot, made once";
  // The game that recorded last shows the record as written, the other's battle included.
  EXPECT_EQ((a.Order > b.Order ? a : b).G.F.Pilots, rec);
  for (const auto& e : std::filesystem::directory_iterator(work.Path()))
    EXPECT_FALSE(IsGameTemporary(e.path().filename().string())) << e.path();
  EXPECT_TRUE(a.G.H.ReportBoxes().empty()) << a.G.H.ReportBoxes().front();
}

// Temporaries of writes that were killed half-way (a file and its name of
// their own) are removed when the next game starts; anything else stays.
TEST(TwoGames, StaleTemporariesGoAtStart) {
  tool::TWorkDir work;
  ASSERT_EQ(work.Make(ORV_GAME_DIR, ""), "");
  const std::string dir = work.Path();
  std::filesystem::create_directories(dir + "replay");
  const std::vector<std::string> stale = {"Pilot.orv.tmp", "Options.orv.812-3.tmp",
                                          "replay/auto-20250101-120000.orvrep.tmp", "snapshot/snap3.bmp.77-1.tmp"};
  const std::vector<std::string> kept = {"notes.tmp", "replay/mine.orvrep", "Pilot.orv.9-1.tmp"};
  for (const std::string& n : stale) {
    test::WriteFile(dir + n, "half");
    const timespec old[2] = {{1000, 0}, {1000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir + n).c_str(), old, 0), 0) << n;
  }
  for (const std::string& n : kept) test::WriteFile(dir + n, "x");  // the last one only just made
  tool::TToolGame g(dir);
  g.H.SetDialogAnswer(7);
  ASSERT_TRUE(g.F.DDDD1Init());
  for (const std::string& n : stale) EXPECT_FALSE(std::filesystem::exists(dir + n)) << n;
  for (const std::string& n : kept) EXPECT_TRUE(std::filesystem::exists(dir + n)) << n;
}

}  // namespace
}  // namespace orv
