#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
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
  // The names are stored in the game's code page, quoted.
  EXPECT_NE(ReadFile(dir + "Pilot.orv").find(Utf8ToCp932("Name=\"紫電\"")), std::string::npos);
  TPilotRecord back;
  EXPECT_EQ(ReadPilotRecord(dir + "Pilot.orv", back), "");
  EXPECT_EQ(back, r);
}

// Typed names go into the Shift-JIS file and come back as they were, the
// letters that trouble such a file (a second byte of 0x5C, a quote, an equals
// sign, a bracket first) included.
TEST(PilotRecord, TypedNamesComeBackAsTheyWere) {
  const std::string dir = test::MakeTempDir();
  const char* const names[] = {"坂井三郎",         "ソ表能予",   "ｻｶｲ ｻﾌﾞﾛｳ", "\"Ace\"", "'x'",     "=1=",
                               "[Pilot2]",         "a;b#c",      " 前後 ",      "～①Ⅱ",    "Ace12345", "\"",
                               "坂井三郎Ace12345", "1234567890123456"};
  for (const char* name : names) {
    TPilotRecord r;
    r.Pilots[1].Used = true;
    r.Pilots[1].Name = name;
    r.Pilots[1].Credits = 77;
    ASSERT_EQ(WritePilotRecord(dir + "Pilot.orv", r), "") << name;
    TPilotRecord back;
    ASSERT_EQ(ReadPilotRecord(dir + "Pilot.orv", back), "") << name;
    EXPECT_EQ(back.Pilots[1].Name, name);
    EXPECT_EQ(back, r) << name;
  }
}

// What a name may be: 16 columns (a full-width letter two, a half-width one)
// of letters the record's code page holds; the erase key takes off a letter.
TEST(PilotName, TypedLettersGoInWhileTheyFit) {
  const struct {
    const char* Name;
    int Columns;
  } widths[] = {{"", 0},           {"隼", 2},       {"Ace", 3},          {"ｻｶｲ", 3}, {"坂井三郎Ace12345", 16},
                {"😀", -1},        {"a\tb", -1},    {"\xC3\xA9", -1} /* é: not in the code page */,
                {"\xFF", -1}};
  for (const auto& w : widths) EXPECT_EQ(PilotNameColumns(w.Name), w.Columns) << w.Name;

  const struct {
    const char* Before;
    const char* Typed;
    const char* After;
  } typing[] = {
      {"", "Ace", "Ace"},
      {"隼", "\b", ""},
      {"", "\b\b", ""},
      {"abc", "\b\bx", "ax"},
      {"坂井", "\b三郎", "坂三郎"},
      {"坂井三郎Ace1234", "56", "坂井三郎Ace12345"},  // the 16th column, and no 17th
      {"123456789012345", "隼", "123456789012345"},   // a full-width letter needs two
      {"123456789012345", "隼ｶ", "123456789012345ｶ"},  // a half-width one still fits after it
      {"a", "\x01\r\x1b" "b", "ab"},                   // control codes are no letters
      {"a", "😀é", "a"},
      {"a", "\xFF\xFE", "a"},
      {"", "紫電改　", "紫電改　"},  // spaces go in; they are trimmed when the name is taken
  };
  for (const auto& t : typing)
    EXPECT_EQ(TypeIntoPilotName(t.Before, t.Typed), t.After) << t.Before << " + " << t.Typed;

  EXPECT_EQ(TrimPilotName("  隼 "), "隼");
  EXPECT_EQ(TrimPilotName("　隼　 "), "隼");
  EXPECT_EQ(TrimPilotName("坂井 三郎"), "坂井 三郎");
  EXPECT_EQ(TrimPilotName(" 　 "), "");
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

TEST(PilotRecord, AFailedWriteLeavesTheOldFileWhole) {
  const std::string dir = test::MakeTempDir();
  TPilotRecord r;
  r.Pilots[0] = PilotWithWins({900});
  ASSERT_EQ(WritePilotRecord(dir + "Pilot.orv", r), "");
  const std::string before = ReadFile(dir + "Pilot.orv");
  // A full disk: the write stops half-way.
  struct TDiskFull : TFileCalls {
    long Write(int, const void*, size_t) override {
      errno = ENOSPC;
      return -1;
    }
  } full;
  r.Pilots[0].Credits = 999;
  {
    TFileCallsScope scope(full);
    EXPECT_NE(WritePilotRecord(dir + "Pilot.orv", r), "");
  }
  EXPECT_EQ(ReadFile(dir + "Pilot.orv"), before);
  // An interrupted write leaves at most a temporary file; the record reads as before.
  WriteFile(dir + "Pilot.orv.1-1.tmp", PilotRecordText(r).substr(0, 20));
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

// Ranks E, D, C, C+, B, B+, A, A+, S from 0, 1000, 3000, 6000, 10000, 15000,
// 22000, 30000 and 40000 credits; a pilot flies types up to two grades above
// the rank. Each step at n - 1 and n.
TEST(Campaign, RankRisesWithCredits) {
  struct Case {
    int32_t Credits, Rank, GradeLimit;
  };
  const Case cases[] = {{0, 0, 2},     {999, 0, 2},   {1000, 1, 3},  {2999, 1, 3},  {3000, 2, 4},   {5999, 2, 4},
                        {6000, 3, 5},  {9999, 3, 5},  {10000, 4, 6}, {14999, 4, 6}, {15000, 5, 7},  {21999, 5, 7},
                        {22000, 6, 8}, {29999, 6, 8}, {30000, 7, 9}, {39999, 7, 9}, {40000, 8, 10}, {1000000, 8, 10}};
  for (const Case& c : cases) {
    EXPECT_EQ(PilotRank(c.Credits), c.Rank) << c.Credits;
    EXPECT_EQ(PilotGradeLimit(c.Credits), c.GradeLimit) << c.Credits;
  }
  const int32_t needs[9] = {0, 1000, 3000, 6000, 10000, 15000, 22000, 30000, 40000};
  for (int32_t r = 0; r < 9; ++r) EXPECT_EQ(RankCredits(r), needs[r]) << r;
  EXPECT_EQ(RankCredits(-1), 0);
  EXPECT_EQ(RankCredits(9), 40000);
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

// What a battle's exit keeps for the pilot, by the rules: the total reward
// (the mission's reward when won, 100 a solo and 50 a shared kill, -4 a point
// of friendly damage) added to the credits but never below 0; the tallies;
// the aircraft lost when the player ends at 0 hit points or below (a crash
// into the ground leaves exactly 0); the mission's attempts, its wins for the
// campaign only, and its best total. A single mission counts in the bests but
// not in the campaign's progress; any other battle leaves the record alone.
TEST_F(CampaignPages, ABattlesExitKeepsWhatTheRulesSay) {
  constexpr int32_t kReward = 1000;  // mission 900's reward in this table
  struct TBefore {
    int32_t Credits;
    TPilotMission Mission;  // Attempts 0: never flown
  };
  struct Case {
    const char* Name;
    std::array<int32_t, 6> Battle;  // CampaignPlay, outcome, HP of 100, solo kills, shared kills, friendly damage
    TBefore Before;
    std::array<int32_t, 6> After;  // credits, flown, won, aircraft lost, solo kills, shared kills
    TPilotMission Mission;
    bool NewBest;        // "自己ベスト更新" on the result screen
    TMissionState Next;  // the campaign's second mission afterwards
  };
  using S = TMissionState;
  const Case cases[] = {
      // Flown 3, won 1, lost 2, kills 5 and 4 before every case. A crash into the ground leaves 0 HP.
      // A first flight sets the mission's best but shows none: there was none to beat.
      {"won in the campaign", {1, 1, 100, 2, 1, 0}, {0, {}}, {1250, 4, 2, 2, 7, 5}, {1, 1, 1250}, false, S::Open},
      {"lost, shot down", {1, -1, -5, 2, 0, 0}, {0, {}}, {200, 4, 1, 3, 7, 4}, {1, 0, 200}, false, S::Locked},
      {"lost at 0 HP", {1, -1, 0, 0, 1, 0}, {0, {}}, {50, 4, 1, 3, 5, 5}, {1, 0, 50}, false, S::Locked},
      {"won, crashed at 0 HP", {1, 1, 0, 0, 0, 0}, {0, {}}, {1000, 4, 2, 3, 5, 4}, {1, 1, 1000}, false, S::Open},
      {"1 HP left: not lost", {1, -1, 1, 1, 0, 0}, {0, {}}, {100, 4, 1, 2, 6, 4}, {1, 0, 100}, false, S::Locked},
      {"not decided", {1, 0, 100, 0, 0, 0}, {0, {}}, {0, 4, 1, 2, 5, 4}, {1, 0, 0}, false, S::Locked},
      {"single mission won", {2, 1, 100, 1, 0, 0}, {0, {}}, {1100, 4, 2, 2, 6, 4}, {1, 0, 1100}, false, S::Locked},
      {"another battle", {0, 1, 0, 3, 3, 0}, {500, {}}, {500, 3, 1, 2, 5, 4}, {}, false, S::Locked},
      // The credits stop at 0: a total of -400 from 399, 400 and 401.
      {"credits below 0", {1, -1, 100, 0, 0, 100}, {399, {}}, {0, 4, 1, 2, 5, 4}, {1, 0, -400}, false, S::Locked},
      {"credits to 0", {1, -1, 100, 0, 0, 100}, {400, {}}, {0, 4, 1, 2, 5, 4}, {1, 0, -400}, false, S::Locked},
      {"credits to 1", {1, -1, 100, 0, 0, 100}, {401, {}}, {1, 4, 1, 2, 5, 4}, {1, 0, -400}, false, S::Locked},
      // The best: the same total does not beat it, 50 more does; a lower one leaves it.
      {"best equalled", {1, -1, 100, 2, 0, 0}, {0, {2, 0, 200}}, {200, 4, 1, 2, 7, 4}, {3, 0, 200}, false, S::Locked},
      {"best beaten", {1, -1, 100, 2, 1, 0}, {0, {2, 0, 200}}, {250, 4, 1, 2, 7, 5}, {3, 0, 250}, true, S::Locked},
      {"below the best", {1, -1, 100, 1, 0, 0}, {0, {2, 0, 200}}, {100, 4, 1, 2, 6, 4}, {3, 0, 200}, false, S::Locked},
      {"won again", {1, 1, 100, 0, 0, 0}, {0, {1, 1, 1200}}, {1000, 4, 2, 2, 5, 4}, {2, 2, 1200}, false, S::Open},
      // Only a gain is shown as a best: a first loss of -100 Cr keeps -100 as the
      // best, a smaller loss after a worse one is kept but not shown, a gain is shown.
      {"first loss of -100", {1, -1, 100, 0, 0, 25}, {0, {}}, {0, 4, 1, 2, 5, 4}, {1, 0, -100}, false, S::Locked},
      {"smaller loss", {1, -1, 100, 0, 0, 25}, {0, {1, 0, -400}}, {0, 4, 1, 2, 5, 4}, {2, 0, -100}, false, S::Locked},
      {"gain after a loss", {1, -1, 100, 1, 0, 0}, {0, {1, 0, -100}}, {100, 4, 1, 2, 6, 4}, {2, 0, 100}, true, S::Locked},
      {"nothing after a loss", {1, -1, 100, 0, 0, 0}, {0, {1, 0, -100}}, {0, 4, 1, 2, 5, 4}, {2, 0, 0}, false, S::Locked},
  };
  for (const Case& c : cases) {
    TPilot before;
    before.Used = true;
    before.Name = "隼";
    before.Credits = c.Before.Credits;
    before.Flown = 3;
    before.Won = 1;
    before.Lost = 2;
    before.SoloKills = 5;
    before.SharedKills = 4;
    if (c.Before.Mission.Attempts > 0) before.Missions[900] = c.Before.Mission;
    F.Pilots = TPilotRecord{};
    F.Pilots.Pilots[0] = before;
    // The record on the disk is the one the battle is added to.
    ASSERT_EQ(WritePilotRecord(F.PilotPath(), F.Pilots), "");
    F.PilotSlot = 0;
    F.CampaignPlay = c.Battle[0];
    F.MissionData[900].Reward = kReward;
    F.MissionNo = 900;
    F.Outcome = c.Battle[1];
    F.Act[0].MaxHP = 100;
    F.Act[0].HP = c.Battle[2];
    F.SoloKills = c.Battle[3];
    F.SharedKills = c.Battle[4];
    F.Combat.FriendlyDamage = c.Battle[5];
    F.Combat.SurfaceDamage = 0;
    // The result screen, drawn before the exit: the balance beside the total and the new best.
    std::vector<TForm1::TDrawnText> drawn;
    F.DrawnTexts = &drawn;
    F.DrawResultScreen();
    F.DrawnTexts = nullptr;
    std::vector<std::string> pilotLines;
    for (const TForm1::TDrawnText& t : drawn)
      if (t.Text.starts_with("所持：") || t.Text == "自己ベスト更新") pilotLines.push_back(t.Text);
    std::vector<std::string> want;
    if (c.Battle[0] != 0) want.push_back("所持：" + std::to_string(c.After[0]) + "Cr");
    if (c.NewBest) want.push_back("自己ベスト更新");
    EXPECT_EQ(pilotLines, want) << c.Name;
    F.RecordPilotBattle();
    EXPECT_EQ(F.CampaignPlay, 0) << c.Name;
    const TPilot& p = F.Pilots.Pilots[0];
    const std::array<int32_t, 6> after = {p.Credits, p.Flown, p.Won, p.Lost, p.SoloKills, p.SharedKills};
    EXPECT_EQ(after, c.After) << c.Name;
    const auto m = p.Missions.find(900);
    EXPECT_EQ(m != p.Missions.end() ? m->second : TPilotMission{}, c.Mission) << c.Name;
    EXPECT_EQ(MissionStateFor(p, 0, 0), c.Mission.Wins > 0 ? S::Won : S::Open) << c.Name;
    EXPECT_EQ(MissionStateFor(p, 0, 1), c.Next) << c.Name;
    if (c.Battle[0] == 0) {
      EXPECT_EQ(p, before) << c.Name;
    } else {
      // Written at once, as it stands.
      TPilotRecord onDisk;
      ASSERT_EQ(ReadPilotRecord(F.PilotPath(), onDisk), "") << c.Name;
      EXPECT_EQ(onDisk.Pilots[0], p) << c.Name;
    }
  }
}

// Return on an empty slot starts a name (the call sign offered), typed
// letters change it, the menu's buttons are letters meanwhile, and Return
// takes it; Escape leaves the call signs as they were.
TEST_F(CampaignPages, APilotsNameIsTypedOnTheKeyboard) {
  StartPilot();
  ASSERT_EQ(F.Menu.Page, mpPilots);
  EXPECT_EQ(F.Menu.TitleId, kMenuPilotsTitle);
  auto returnKey = [&] {
    H.QueueText(std::string(1, kTextDone));
    F.FormKeyDown(VK_RETURN, false);
    m.Frame();
  };
  returnKey();
  ASSERT_TRUE(H.TextEntryOn());
  EXPECT_EQ(F.NameEntry, PilotCallSigns()[0]);
  H.QueueText("\b坂井");
  m.Frame();
  EXPECT_EQ(F.NameEntry, "坂井");
  EXPECT_NE(F.Menu.Lines[0].find("坂井"), std::string::npos) << F.Menu.Lines[0];
  m.Press(Button(kConfirm));  // a letter now
  m.Press(Button(kCancel));
  m.Press(kDown);  // the slot being named keeps the cursor
  EXPECT_EQ(F.Menu.Page, mpPilots);
  EXPECT_EQ(F.Menu.Cursor, 0);
  EXPECT_FALSE(F.Pilots.Pilots[0].Used);
  m.Press(kRight);  // a call sign replaces the name
  EXPECT_EQ(F.NameEntry, PilotCallSigns()[1]);
  H.QueueText("\b\b\b  ");
  returnKey();  // a blank name is not taken
  EXPECT_EQ(F.Menu.Page, mpPilots);
  H.QueueText("三郎 ");
  returnKey();
  ASSERT_EQ(F.Menu.Page, mpCampaigns);
  EXPECT_EQ(F.Menu.TitleId, kMenuCampaignsTitle);
  EXPECT_FALSE(H.TextEntryOn());
  ASSERT_NE(F.CurrentPilot(), nullptr);
  EXPECT_EQ(F.CurrentPilot()->Name, "三郎");
  TPilotRecord onDisk;
  ASSERT_EQ(ReadPilotRecord(F.PilotPath(), onDisk), "");
  EXPECT_EQ(onDisk.Pilots[0].Name, "三郎");
  m.Settle();
  Confirm();
  EXPECT_EQ(F.Menu.Page, mpCampaignMissions);
  EXPECT_EQ(F.Menu.TitleId, 6);  // ミッション選択

  // Escape gives the slot its call sign back and the buttons their meaning.
  m.Open(mpPilots);
  m.Row(1);
  returnKey();
  ASSERT_TRUE(H.TextEntryOn());
  H.QueueText("x" + std::string(1, kTextCancel));
  m.Frame();
  EXPECT_FALSE(H.TextEntryOn());
  EXPECT_EQ(F.NameEntrySlot, -1);
  m.Settle();
  Confirm();  // a pad's way: the call sign offered
  ASSERT_EQ(F.Menu.Page, mpCampaigns);
  EXPECT_EQ(F.Pilots.Pilots[1].Name, PilotCallSigns()[1]);
  // Return on a pilot's slot starts no name.
  m.Open(mpPilots);
  returnKey();
  EXPECT_FALSE(H.TextEntryOn());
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
  F.Pilots.Pilots[0].Credits = 5999;  // rank C: grades up to 4
  F.ShowRestriction();
  EXPECT_TRUE(F.Sprite.Reg(3219).Visible);
  F.Pilots.Pilots[0].Credits = 6000;  // rank C+: grades up to 5
  F.ShowRestriction();
  EXPECT_FALSE(F.Sprite.Reg(3219).Visible);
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
  TForm1::TPilotOutlook o = F.PilotOutlook(F.ComputeResults());
  EXPECT_EQ(o.Credits, 100);
  EXPECT_FALSE(o.NewBest);  // the first flight sets the best, and there was none to beat
  F.RecordPilotBattle();
  F.CampaignPlay = 1;
  o = F.PilotOutlook(F.ComputeResults());
  EXPECT_EQ(o.Credits, 200);
  EXPECT_FALSE(o.NewBest);  // the same total does not beat it
  F.SoloKills = 2;
  o = F.PilotOutlook(F.ComputeResults());
  EXPECT_TRUE(o.NewBest);  // 200 beats 100
  F.SoloKills = 0;
  F.Combat.FriendlyDamage = 100;  // a total of -400
  o = F.PilotOutlook(F.ComputeResults());
  EXPECT_EQ(o.Credits, 0);  // credits never fall below zero
}

}  // namespace
}  // namespace orv
