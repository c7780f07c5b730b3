/*
 * Checks a pilot's career from the record file up to the menu pages. Plain records are written,
 * damaged and read back first, then the rules that open missions and derive a rank from credits
 * are tried on pilots built by hand. The page tests go through the menus to take a pilot, set the
 * result of a battle and let RecordPilotBattle book it into the pilot and the file. That booking
 * depends on CampaignPlay, which says what kind of battle is flown and is back at 0 afterwards, so
 * it must be set before each battle.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "MenuFixture.h"
#include "platform/Text.h"

namespace orv {
namespace {

using test::Button;
using test::kCancel;
using test::kConfirm;
using test::kDown;
using test::kRight;
using test::MenuDirTest;
using test::ReadFile;
using test::WriteFile;

// Gives each won mission one attempt, one win and a best of 500, but leaves the pilot's own totals
// and credits at their defaults. Tests that need those set them afterwards.
TPilot PilotWithWins(std::initializer_list<int32_t> won) {
  TPilot p;
  p.Used = true;
  p.Name = "隼";
  for (int32_t m : won) p.Missions[m] = TPilotMission{1, 1, 500};
  return p;
}

// ---- the record file ----

TEST(PilotRecord, WritesAndReadsBackEveryField) {
  // Slot 1 stays unused between two used ones, so the file has to keep each pilot's slot and
  // cannot just list the pilots in turn.
  const std::string dir = test::MakeTempDir();
  TPilotRecord r;
  r.Pilots[0] = PilotWithWins({900, 901});
  r.Pilots[0].Credits = 4321;
  r.Pilots[0].Flown = 5;
  r.Pilots[0].Won = 2;
  r.Pilots[0].SoloKills = 7;
  r.Pilots[0].SharedKills = 3;
  r.Pilots[0].Lost = 1;
  r.Pilots[0].Missions[902] = TPilotMission{3, 0, -150};  // a negative best survives
  r.Pilots[2].Used = true;
  r.Pilots[2].Name = "紫電";
  ASSERT_EQ(WritePilotRecord(dir + "Pilot.orv", r), "");
  EXPECT_FALSE(std::filesystem::exists(dir + "Pilot.orv.tmp"));
  // The names are stored in the game's code page.
  EXPECT_NE(ReadFile(dir + "Pilot.orv").find(Utf8ToCp932("Name=紫電")), std::string::npos);
  TPilotRecord back;
  EXPECT_EQ(ReadPilotRecord(dir + "Pilot.orv", back), "");
  EXPECT_EQ(back, r);
}

// The slot marked as used beforehand shows that the reader clears the record it is given, and does
// not merely leave it alone.
TEST(PilotRecord, AMissingFileIsAnEmptyRecordWithoutAReport) {
  TPilotRecord r;
  r.Pilots[1].Used = true;
  EXPECT_EQ(ReadPilotRecord(test::MakeTempDir() + "Pilot.orv", r), "");
  EXPECT_EQ(r, TPilotRecord{});
}

TEST(PilotRecord, DamagedFilesAreRefused) {
  TPilotRecord good;
  good.Pilots[0] = PilotWithWins({900});
  const std::string text = PilotRecordText(good);
  std::string flipped = text;
  // The digit stands 8 characters after the start of "Credits=0". Changing it keeps the length and
  // the form of the file, so only the check line can reveal the change.
  flipped[flipped.find("Credits=0") + 8] = '9';
  // The garbage contains zero bytes, so its length of 33 is passed explicitly; without it the
  // string would end at the first of them. It closes with a check section that has no sum, so
  // finding that section is not enough to accept a file.
  const std::pair<const char*, std::string> cases[] = {
      {"truncated in the middle", text.substr(0, text.size() / 2)},
      {"truncated in the check line", text.substr(0, text.size() - 3)},
      {"a changed value", flipped},
      {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0 garbage [Check]\r\nSum=", 33)},
      {"empty", ""},
  };
  const std::string dir = test::MakeTempDir();
  for (const auto& [name, bytes] : cases) {
    WriteFile(dir + "Pilot.orv", bytes);
    TPilotRecord r;
    // A refused file must leave an empty record too, with nothing of the earlier content or of a
    // half-read file in it.
    r.Pilots[2].Used = true;
    EXPECT_NE(ReadPilotRecord(dir + "Pilot.orv", r), "") << name;
    EXPECT_EQ(r, TPilotRecord{}) << name;
  }
}

// The record goes to a temporary file first, and the old file is replaced only once that has
// succeeded. Both ways of failing are tried: one where the temporary file cannot be opened and one
// where it was left incomplete.
TEST(PilotRecord, AFailedWriteLeavesTheOldFileWhole) {
  const std::string dir = test::MakeTempDir();
  TPilotRecord r;
  r.Pilots[0] = PilotWithWins({900});
  ASSERT_EQ(WritePilotRecord(dir + "Pilot.orv", r), "");
  const std::string before = ReadFile(dir + "Pilot.orv");
  // A folder in the way of the temporary file: the write cannot start.
  std::filesystem::create_directory(dir + "Pilot.orv.tmp");
  // The changed credits make the new record differ from the stored one, so an overwritten file
  // would show.
  r.Pilots[0].Credits = 999;
  EXPECT_NE(WritePilotRecord(dir + "Pilot.orv", r), "");
  EXPECT_EQ(ReadFile(dir + "Pilot.orv"), before);
  // An interrupted write leaves at most the temporary file; the record reads as before.
  std::filesystem::remove(dir + "Pilot.orv.tmp");
  WriteFile(dir + "Pilot.orv.tmp", PilotRecordText(r).substr(0, 20));
  TPilotRecord back;
  EXPECT_EQ(ReadPilotRecord(dir + "Pilot.orv", back), "");
  EXPECT_EQ(back.Pilots[0].Credits, 0);
}

// ---- progress and rank ----

TEST(Campaign, MissionsOpenOneByOneAndThePackOpensAfterBothSides) {
  using S = TMissionState;
  struct Case {
    const char* Name;
    std::initializer_list<int32_t> Won;
    int32_t Campaign;
    std::vector<S> States;
  };
  const Case cases[] = {
      {"new pilot", {}, 0, {S::Open, S::Locked, S::Locked, S::Locked, S::Locked, S::Locked}},
      {"first won", {900}, 0, {S::Won, S::Open, S::Locked, S::Locked, S::Locked, S::Locked}},
      {"the other side is its own road", {900}, 1, {S::Open, S::Locked, S::Locked, S::Locked, S::Locked}},
      {"hypothetical pack before both sides", {900, 901, 902, 903, 904, 905}, 2, {S::Locked, S::Locked, S::Locked}},
      {"hypothetical pack after both sides",
       {900, 901, 902, 903, 904, 905, 906, 907, 908, 909, 910},
       2,
       {S::Open, S::Locked, S::Locked}},
  };
  // Row i of a campaign is open when the row before it is won. The third campaign also needs both
  // sides complete: wins in 900 to 905 leave all its rows locked, and adding 906 to 910 opens the
  // first row only.
  for (const Case& c : cases) {
    const TPilot p = PilotWithWins(c.Won);
    for (size_t i = 0; i < c.States.size(); ++i)
      EXPECT_EQ(MissionStateFor(p, c.Campaign, int32_t(i)), c.States[i]) << c.Name << ", row " << i;
  }
  EXPECT_FALSE(CampaignUnlocked(PilotWithWins({900, 901, 902, 903, 904, 905}), 2));
}

// The pairs sit on both sides of a threshold: 999 credits are still rank 0 and 1000 are rank 1.
// Rank 8 is the highest, so a million credits give no more than 40000 do. The loop checks that
// RankCredits and PilotRank agree for each rank.
TEST(Campaign, RankRisesWithCredits) {
  const std::pair<int32_t, int32_t> cases[] = {{0, 0},    {999, 0},   {1000, 1},  {2999, 1},
                                               {3000, 2}, {39999, 7}, {40000, 8}, {1000000, 8}};
  for (auto [credits, rank] : cases) EXPECT_EQ(PilotRank(credits), rank) << credits;
  for (int r = 0; r <= 8; ++r) EXPECT_EQ(PilotRank(RankCredits(r)), r);
}

// ---- the pages and the battle's record ----

struct CampaignPages : MenuDirTest {
  void Confirm() { m.Press(Button(kConfirm)); }
  // Stops on the pilot page with no pilot taken yet; the caller's next Confirm takes the call sign
  // that is shown.
  void StartPilot() {
    m.Open(mpGameMode);
    m.Row(0);
    Confirm();  // campaign -> pilot choice
  }
  // What the battle exit does for a battle of mission with the given outcome and reward.
  void FlyAndLeave(int32_t mission, int32_t outcome) {
    // CampaignPlay is left to the caller, since it decides what is booked. A lost battle also
    // leaves the player's hit points below zero, which counts as an aircraft lost. The two solo
    // kills are worth 100 credits each.
    F.MissionNo = mission;
    F.Outcome = outcome;
    F.Act[0].MaxHP = 100;
    F.Act[0].HP = outcome == 1 ? 100 : -5;
    F.SoloKills = 2;
    F.RecordPilotBattle();
  }
};

// Goes the whole way through the menus, so CampaignPlay is set by the pages here and not by hand.
TEST_F(CampaignPages, ANewPilotFliesTheFirstMissionAndTheNextOneOpens) {
  StartPilot();
  ASSERT_EQ(F.Menu.Page, mpPilots);
  m.Press(kRight);  // the second call sign
  Confirm();
  ASSERT_EQ(F.Menu.Page, mpCampaigns);
  ASSERT_NE(F.CurrentPilot(), nullptr);
  EXPECT_EQ(F.CurrentPilot()->Name, PilotCallSigns()[1]);
  Confirm();  // the Japanese side
  ASSERT_EQ(F.Menu.Page, mpCampaignMissions);
  m.Press(kDown);
  Confirm();  // the second mission is locked
  EXPECT_EQ(F.Menu.Page, mpCampaignMissions);
  m.Row(0);
  Confirm();
  ASSERT_EQ(F.Menu.Page, mpBriefing);
  EXPECT_EQ(F.ChosenMission, 900);
  EXPECT_EQ(F.CampaignPlay, 1);

  // Read from the mission table, so the expected credits follow when the reward there is changed.
  const int32_t reward = F.MissionData[900].Reward;
  FlyAndLeave(900, 1);
  EXPECT_EQ(F.CampaignPlay, 0);
  const TPilot& p = *F.CurrentPilot();
  EXPECT_EQ(p.Credits, reward + 200);  // base reward + two solo kills
  EXPECT_EQ(p.Flown, 1);
  EXPECT_EQ(p.Won, 1);
  EXPECT_EQ(p.SoloKills, 2);
  EXPECT_EQ(p.Missions.at(900), (TPilotMission{1, 1, reward + 200}));
  EXPECT_EQ(MissionStateFor(p, 0, 1), TMissionState::Open);

  // A second run in the same folder finds the pilot again.
  test::TMenuGame again(Dir);
  // Opening the pilot page is what reads the file, so the switch has to come before the look at
  // the record.
  again.F.SwitchPage(mpPilots);
  ASSERT_TRUE(again.F.Pilots.Pilots[0].Used);
  EXPECT_EQ(again.F.Pilots.Pilots[0], p);
}

// The mission was never won, so its row stays Open and the next one Locked, though the kills still
// earn credits. The file is compared as well, because a defeat must be saved just like a victory.
TEST_F(CampaignPages, ALostMissionCountsTheAttemptAndLeavesTheCampaignWhereItWas) {
  StartPilot();
  Confirm();
  F.CampaignPlay = 1;
  FlyAndLeave(900, -1);
  const TPilot& p = *F.CurrentPilot();
  const int32_t total = 200 - 50 * 0;  // kills count; the player's own camp lost nothing in the tallies
  EXPECT_EQ(p.Missions.at(900).Attempts, 1);
  EXPECT_EQ(p.Missions.at(900).Wins, 0);
  EXPECT_EQ(p.Missions.at(900).Best, total);
  EXPECT_EQ(p.Lost, 1);
  EXPECT_EQ(MissionStateFor(p, 0, 0), TMissionState::Open);
  EXPECT_EQ(MissionStateFor(p, 0, 1), TMissionState::Locked);
  TPilotRecord onDisk;
  ASSERT_EQ(ReadPilotRecord(F.PilotPath(), onDisk), "");
  EXPECT_EQ(onDisk.Pilots[0], p);
}

// A CampaignPlay of 2 marks a battle flown as a single mission: the attempt and the best are
// booked, but even a victory does not open the next row.
TEST_F(CampaignPages, ASingleMissionCountsItsBestButNotTheCampaign) {
  StartPilot();
  Confirm();
  F.CampaignPlay = 2;
  FlyAndLeave(900, 1);
  const TPilot& p = *F.CurrentPilot();
  EXPECT_EQ(p.Missions.at(900).Attempts, 1);
  EXPECT_GT(p.Missions.at(900).Best, 0);
  EXPECT_EQ(MissionStateFor(p, 0, 1), TMissionState::Locked);
}

TEST_F(CampaignPages, OtherBattlesLeaveTheRecordAlone) {
  StartPilot();
  Confirm();
  // A copy, not a reference, so that it keeps the state from before the battle.
  const TPilotRecord before = F.Pilots;
  m.Open(mpGameMode);  // the game mode page forgets any pilot's battle
  EXPECT_EQ(F.CampaignPlay, 0);
  FlyAndLeave(900, 1);
  EXPECT_EQ(F.Pilots, before);
}

TEST_F(CampaignPages, ADamagedRecordIsReportedOnceAndSetAside) {
  // Has to be in place before StartPilot, as the record is read on the way to the pilot page.
  WriteFile(F.PilotPath(), "[Pilot1]\r\nName=x\r\nCred");
  StartPilot();
  const auto reports = H.TakeReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Pilot.orv"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(F.PilotPath() + ".bad"));
  EXPECT_FALSE(F.Pilots.Pilots[0].Used);
  // Taking a pilot writes a good file in place of the one set aside, so the second visit has
  // nothing to report.
  Confirm();  // a new pilot in the fresh record
  m.Open(mpGameMode);
  m.Row(0);
  m.Press(Button(kConfirm));
  EXPECT_TRUE(H.TakeReports().empty());
  TPilotRecord onDisk;
  EXPECT_EQ(ReadPilotRecord(F.PilotPath(), onDisk), "");
  EXPECT_TRUE(onDisk.Pilots[0].Used);
}

TEST_F(CampaignPages, ThePilotsRankBarsBetterAircraft) {
  StartPilot();
  Confirm();
  F.CampaignPlay = 1;
  F.ChosenMission = 0;  // a mission without a rank of its own
  // A new pilot flies the grade-2 types of the first missions; grade 5 needs rank C+ (rank 3, grade limit 3 + 2).
  auto firstOfGrade = [&](int32_t tier) {
    for (int32_t cat = 0; cat < 12; ++cat)
      for (int32_t i = 0; F.CatalogueEntry(cat, i) != TForm1::kCatalogueEnd; ++i)
        if (F.Fig[size_t(F.CatalogueEntry(cat, i))].Tier == tier) return F.CatalogueEntry(cat, i);
    return -1;
  };
  F.PickFig = firstOfGrade(2);
  ASSERT_GE(F.PickFig, 0);
  F.ShowRestriction();
  EXPECT_FALSE(F.Sprite.Reg(3219).Visible);
  F.PickFig = firstOfGrade(5);
  ASSERT_GE(F.PickFig, 0);
  // One credit short of rank 2 is rank 1, whose grade limit of 1 + 2 = 3 bars the grade-5
  // aircraft; sprite 3219 is the sign of that.
  F.Pilots.Pilots[0].Credits = RankCredits(2) - 1;
  F.ShowRestriction();
  EXPECT_TRUE(F.Sprite.Reg(3219).Visible);
  F.Pilots.Pilots[0].Credits = RankCredits(3);
  F.ShowRestriction();
  EXPECT_FALSE(F.Sprite.Reg(3219).Visible);
  // Outside a pilot's battle the rank does not count, so even a pilot with no credits may take the
  // same aircraft.
  F.CampaignPlay = 0;
  F.Pilots.Pilots[0].Credits = 0;
  F.ShowRestriction();
  EXPECT_FALSE(F.Sprite.Reg(3219).Visible);
}

TEST_F(CampaignPages, TheResultScreenShowsTheNewBalanceAndANewBest) {
  StartPilot();
  Confirm();
  F.CampaignPlay = 1;
  F.MissionNo = 900;
  F.Outcome = -1;
  F.SoloKills = 1;
  F.Act[0].MaxHP = 100;
  F.Act[0].HP = 100;
  // PilotOutlook only computes what the battle would bring and books nothing. The outcome is no
  // victory, so the 100 credits come from the one solo kill alone.
  TForm1::TPilotOutlook o = F.PilotOutlook(F.ComputeResults());
  EXPECT_EQ(o.Credits, 100);
  EXPECT_TRUE(o.NewBest);  // the first flight sets the best
  F.RecordPilotBattle();
  // The booking has set this back to 0. The pilot now holds 100 credits, so the same battle again
  // gives 200, while its total of 100 only equals the best.
  F.CampaignPlay = 1;
  o = F.PilotOutlook(F.ComputeResults());
  EXPECT_EQ(o.Credits, 200);
  EXPECT_FALSE(o.NewBest);  // the same total does not beat it
  F.SoloKills = 0;
  F.Combat.FriendlyDamage = 100;  // a total of -400
  o = F.PilotOutlook(F.ComputeResults());
  // The stored 100 less 400 would be -300.
  EXPECT_EQ(o.Credits, 0);  // credits never fall below zero
}

}  // namespace
}  // namespace orv
