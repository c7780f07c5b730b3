// The result screen: the reward terms and tallies of a finished battle, when
// the screen closes, and what it does to the player's aircraft meanwhile.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "GameFixture.h"

namespace orv {
namespace {

using test::TTestGame;

// Exercises the result screen from two ends. Two tests fill in the mission, the player's aircraft
// and the camps, then check the values ComputeResults returns without drawing anything. The others
// call DrawResultScreen once per simulated frame and look at what it leaves behind: ResultTick,
// GameState, the target sets, the stick and the back buffer. ResultTick carries over from call to
// call, so the number of calls made in a test decides when the screen closes.
constexpr int kMission = 904;

// Googletest builds a new fixture for each test, so ticks and tallies don't leak between tests,
// though they do between the cases looped over inside one. F refers into g and must stay declared
// after it, because members are initialised in declaration order. The player is Act[0], in camp 1
// unless a test changes it.
struct ResultTest : ::testing::Test {
  TTestGame g;
  TForm1& F = g.F;
  void SetUp() override {
    F.MissionNo = kMission;
    F.MissionData[kMission] = TMissionData{};
    F.Act[0].Camp = 1;
    F.Act[0].MaxHP = 200;
    F.Act[0].HP = 200;
    F.BattleOver = 1;
    F.GameState = gsBattle;
  }
};

// ---- reward terms ----

TEST_F(ResultTest, RewardTermsAndTitle) {
  struct Case {
    const char* Name;
    std::array<int32_t, 3> Mission;  // flags, outcome, reward
    std::array<int32_t, 6> Player;   // solo kills, shared kills, surface damage, friendly damage, HP, MaxHP
    std::array<int32_t, 6> Own;      // fighters committed, present, escaped; bombers committed, present, escaped
    const char* Title;
    std::array<int32_t, 7> Want;  // base, kill bonus, ground bonus, loss, friendly fire, total, damage rate
  };
  // The expected values follow from 100 per solo kill, 50 per shared kill, 2 per point of surface
  // damage, minus 4 per point of friendly damage and 50 per own aircraft neither present nor
  // escaped. In the first case 4-1-1 fighters and 2-0-1 bombers make 3 lost, so -150; with 150, 20
  // and -120 the total is -100, not clamped at zero. Damage rate is the lost share of MaxHP in
  // percent, rounded down: 199 of 300 left gives 10100/300 = 33, and -30 of 200 gives 115.
  const Case cases[] = {
      {"lost, with a negative total",
       {0, 2, 3000},
       {1, 1, 10, 30, 50, 200},
       {4, 1, 1, 2, 0, 1},
       "任務失敗",
       {0, 150, 20, -150, -120, -100, 75}},
      {"not decided counts as not won", {0, 0, 3000}, {0, 0, 0, 0, 200, 200}, {}, "任務失敗", {0, 0, 0, 0, 0, 0, 0}},
      {"any outcome but 1 is not won",
       {0, 3, 3000},
       {0, 2, 0, 0, 100, 200},
       {2, 2, 0, 0, 0, 0},
       "任務失敗",
       {0, 100, 0, 0, 0, 100, 50}},
      {"won: the mission's reward",
       {0, 1, 3000},
       {2, 1, 7, 0, 200, 200},
       {4, 4, 0, 0, 0, 0},
       "任務成功",
       {3000, 250, 14, 0, 0, 3264, 0}},
      {"won with losses and friendly fire",
       {0, 1, 1500},
       {0, 0, 0, 5, 199, 300},
       {3, 1, 0, 1, 1, 0},
       "任務成功",
       {1500, 0, 0, -100, -20, 1380, 33}},
      {"exercise: its own title whatever the outcome",
       {ExerciseCamps, 2, 800},
       {1, 0, 0, 0, 200, 200},
       {2, 1, 1, 0, 0, 0},
       "空戦終了",
       {0, 100, 0, 0, 0, 100, 0}},
      {"exercise won", {ExerciseCamps, 1, 800}, {0, 0, 0, 0, 200, 200}, {}, "空戦終了", {800, 0, 0, 0, 0, 800, 0}},
      {"negative hit points: damage rate above 100",
       {0, 2, 3000},
       {0, 0, 0, 0, -30, 200},
       {1, 0, 0, 0, 0, 0},
       "任務失敗",
       {0, 0, 0, -50, 0, -50, 115}},
  };
  // All cases share one fixture, so each pass must set every input in the table again; a value
  // left out would carry over from the case before.
  for (const Case& c : cases) {
    F.MissionData[kMission].MissionFlags = int16_t(c.Mission[0]);
    F.Outcome = c.Mission[1];
    F.MissionData[kMission].Reward = c.Mission[2];
    F.SoloKills = c.Player[0];
    F.SharedKills = c.Player[1];
    F.Combat.SurfaceDamage = c.Player[2];
    F.Combat.FriendlyDamage = c.Player[3];
    F.Act[0].HP = c.Player[4];
    F.Act[0].MaxHP = c.Player[5];
    TCamp& own = F.Camp[1];
    own = TCamp{};
    own.FightersCommitted = c.Own[0];
    own.FightersPresent = c.Own[1];
    own.FightersEscaped = c.Own[2];
    own.BombersCommitted = c.Own[3];
    own.BombersPresent = c.Own[4];
    own.BombersEscaped = c.Own[5];
    // The enemy's losses cost the player nothing.
    F.Camp[2] = TCamp{};
    // Nine enemy fighters with none present or escaped would add -450 if the penalty counted both
    // camps.
    F.Camp[2].FightersCommitted = 9;
    const TResultValues r = F.ComputeResults();
    EXPECT_EQ(r.Exercise, (c.Mission[0] & ExerciseCamps) != 0) << c.Name;
    EXPECT_EQ(r.Title, c.Title) << c.Name;
    const std::array<int32_t, 7> got = {r.BaseReward,          r.KillBonus, r.GroundBonus, r.LossPenalty,
                                        r.FriendlyFirePenalty, r.Total,     r.DamageRate};
    const char* terms[7] = {"base", "kill bonus", "ground bonus", "loss", "friendly fire", "total", "damage rate"};
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(got[i], c.Want[i]) << c.Name << ": " << terms[i];
  }
}

// Back and left mean present plus escaped: the enemy's aircraft give 2+1 fighters and 1+0 bombers,
// so 4 of 15. Destroyed and sunk are what remains of the committed number: vehicles 5-2-1 = 2,
// ships 3-1-0 = 2.
TEST_F(ResultTest, CampTalliesOfBothSides) {
  TCamp& foe = F.Camp[2];
  foe.FightersCommitted = 10;
  foe.FightersPresent = 2;
  foe.FightersEscaped = 1;
  foe.BombersCommitted = 5;
  foe.BombersPresent = 1;
  foe.SurfaceCommitted = 8;
  foe.SurfacePresent = 3;
  foe.SurfaceEscaped = 1;
  foe.VehiclesCommitted = 5;
  foe.VehiclesPresent = 2;
  foe.VehiclesEscaped = 1;
  foe.ShipsCommitted = 3;
  foe.ShipsPresent = 1;
  TCamp& own = F.Camp[1];
  own.BombersCommitted = 2;
  own.BombersEscaped = 2;
  own.ShipsCommitted = 1;
  own.ShipsEscaped = 1;
  const TResultValues r = F.ComputeResults();
  // The result's camps count from 0 while F.Camp is indexed by camp number, so the values set on
  // F.Camp[1] come back in Camps[0].
  const TResultCamp& o = r.Camps[0];
  EXPECT_EQ(o.AircraftCommitted, 2);
  EXPECT_EQ(o.AircraftBack, 2);
  EXPECT_EQ(o.SurfaceCommitted, 0);
  EXPECT_EQ(o.SurfaceLeft, 0);
  EXPECT_EQ(o.ShipsSunk, 0);
  const TResultCamp& e = r.Camps[1];
  EXPECT_EQ(e.AircraftCommitted, 15);
  EXPECT_EQ(e.AircraftBack, 4);
  EXPECT_EQ(e.SurfaceCommitted, 8);
  EXPECT_EQ(e.SurfaceLeft, 4);
  EXPECT_EQ(e.VehiclesDestroyed, 2);
  EXPECT_EQ(e.ShipsSunk, 2);
  EXPECT_EQ(r.LossPenalty, 0) << "only the own camp's losses are a penalty";
}

// ---- closing the screen ----

TInputState Confirm() {
  TInputState s;
  s.Buttons[0] = true;
  return s;
}

TEST_F(ResultTest, ConfirmHeldIsIgnoredForTheFirst90Frames) {
  // Ticks and state changes go on with pixel drawing off, which is all the long frame loops need.
  F.DrawPixels = false;
  // The button is down from the first frame and never released, so the close on call 91 shows that
  // a held button is enough; no new press is needed.
  g.H.SetHeld(Confirm());
  for (int i = 1; i <= 90; ++i) {
    F.DrawResultScreen();
    ASSERT_EQ(F.GameState, gsBattle) << "frame " << i;
  }
  EXPECT_EQ(F.ResultTick, 90);
  F.DrawResultScreen();
  EXPECT_EQ(F.GameState, gsBattleExit);
}

TEST_F(ResultTest, ScreenClosesByItselfAfter1200Frames) {
  F.DrawPixels = false;
  // A press released within the first 90 frames does not count later.
  for (int i = 1; i <= 1200; ++i) {
    // Held for calls 1 to 49 only. Were that press remembered, the screen would close at call 91
    // instead of at call 1201.
    g.H.SetHeld(i < 50 ? Confirm() : TInputState{});
    F.DrawResultScreen();
    ASSERT_EQ(F.GameState, gsBattle) << "frame " << i;
  }
  F.DrawResultScreen();
  EXPECT_EQ(F.GameState, gsBattleExit);
}

TEST_F(ResultTest, PlayerLeavesTheOpposingCampsTargetsAndItsStickIsCentred) {
  F.DrawPixels = false;
  for (int32_t camp : {1, 2}) {
    // Maps camp 1 to 2 and 2 to 1.
    const int32_t foe = 3 - camp;
    F.Act[0].Camp = camp;
    F.Act[0].StickX = 1;
    F.Act[0].StickY = -1;
    for (int32_t c : {1, 2}) {
      F.Camp[size_t(c)].EnemyFighters.Clear();
      // Index 0 is the player, the entry that must go; 5 is another aircraft, there to show that
      // the set is not simply emptied.
      F.Camp[size_t(c)].EnemyFighters.Include(0);
      F.Camp[size_t(c)].EnemyFighters.Include(5);
    }
    F.DrawResultScreen();
    EXPECT_FALSE(F.Camp[size_t(foe)].EnemyFighters.Has(0)) << camp;
    EXPECT_TRUE(F.Camp[size_t(foe)].EnemyFighters.Has(5)) << camp;
    EXPECT_TRUE(F.Camp[size_t(camp)].EnemyFighters.Has(0)) << camp << ": the own camp is left alone";
    EXPECT_EQ(F.Act[0].StickX, 0);
    EXPECT_EQ(F.Act[0].StickY, 0);
  }
}

// ---- what is drawn ----

// The lines the screen draws, read back as drawn: each expected line is the
// one text that starts with its label, and no other line of the screen is
// drawn. Lines 7 to 18 belong to missions only; the breakdown in parentheses
// only to a camp that committed surface units.
TEST_F(ResultTest, EveryLineReadsWhatTheBattleGave) {
  struct Case {
    const char* Name;
    std::array<int32_t, 8> Battle;   // flags, outcome, reward, solo, shared, surface damage, friendly damage, HP of 200
    std::array<int32_t, 6> Own;      // fighters committed, present, escaped; bombers committed, present, escaped
    std::array<int32_t, 9> OwnLand;  // surface committed, present, escaped; vehicles ...; ships ...
    std::array<int32_t, 9> FoeLand;
    std::vector<std::string> Lines;
  };
  const Case cases[] = {
      {"lost, with a negative total",
       {0, 2, 3000, 1, 1, 10, 30, 50},
       {4, 1, 1, 2, 0, 1},
       {},
       {8, 3, 1, 5, 2, 1, 3, 1, 0},
       {"任務失敗", "自機被害率：75％", "単独撃墜数：1", "共同撃墜数：1", "自軍機：生還3機　未帰還3機",
        "敵軍機：生還0機　未帰還9機", "自軍地上物･艦船被害数：0／0", "敵軍地上物･艦船被害数：4／8",
        "（うち車両破壊2　艦船沈没2）", "任務成功報酬：0", "ボーナス", "敵機撃墜:150", "対地攻撃:20", "ペナルティ",
        "友軍機損失:-150", "誤爆・誤射:-120", "獲得報酬合計：-100Cr", "ボタンを押してください"}},
      {"won, every term at work",
       {0, 1, 2500, 3, 2, 45, 6, 120},
       {5, 3, 1, 0, 0, 0},
       {3, 1, 0, 2, 1, 0, 1, 0, 0},
       {},
       {"任務成功", "自機被害率：40％", "単独撃墜数：3", "共同撃墜数：2", "自軍機：生還4機　未帰還1機",
        "敵軍機：生還0機　未帰還9機", "自軍地上物･艦船被害数：2／3", "（うち車両破壊1　艦船沈没1）",
        "敵軍地上物･艦船被害数：0／0", "任務成功報酬：2500", "ボーナス", "敵機撃墜:400", "対地攻撃:90", "ペナルティ",
        "友軍機損失:-50", "誤爆・誤射:-24", "獲得報酬合計：2916Cr", "ボタンを押してください"}},
      {"exercise: the tallies only",
       {ExerciseCamps, 1, 800, 2, 0, 30, 0, 200},
       {2, 2, 0, 0, 0, 0},
       {4, 1, 0, 4, 1, 0, 0, 0, 0},
       {4, 1, 0, 4, 1, 0, 0, 0, 0},
       {"空戦終了", "自機被害率：0％", "単独撃墜数：2", "共同撃墜数：0", "Wing-A：生還2機　未帰還0機",
        "Wing-B：生還0機　未帰還9機", "ボタンを押してください"}},
  };
  for (const Case& c : cases) {
    F.MissionData[kMission].MissionFlags = int16_t(c.Battle[0]);
    F.MissionData[kMission].Reward = c.Battle[2];
    F.Outcome = c.Battle[1];
    F.SoloKills = c.Battle[3];
    F.SharedKills = c.Battle[4];
    F.Combat.SurfaceDamage = c.Battle[5];
    F.Combat.FriendlyDamage = c.Battle[6];
    F.Act[0].HP = c.Battle[7];
    F.Act[0].MaxHP = 200;
    TCamp& own = F.Camp[1];
    own = TCamp{};
    own.FightersCommitted = c.Own[0];
    own.FightersPresent = c.Own[1];
    own.FightersEscaped = c.Own[2];
    own.BombersCommitted = c.Own[3];
    own.BombersPresent = c.Own[4];
    own.BombersEscaped = c.Own[5];
    own.SurfaceCommitted = c.OwnLand[0];
    own.SurfacePresent = c.OwnLand[1];
    own.SurfaceEscaped = c.OwnLand[2];
    own.VehiclesCommitted = c.OwnLand[3];
    own.VehiclesPresent = c.OwnLand[4];
    own.VehiclesEscaped = c.OwnLand[5];
    own.ShipsCommitted = c.OwnLand[6];
    own.ShipsPresent = c.OwnLand[7];
    own.ShipsEscaped = c.OwnLand[8];
    TCamp& foe = F.Camp[2];
    foe = TCamp{};
    foe.FightersCommitted = 9;
    foe.SurfaceCommitted = c.FoeLand[0];
    foe.SurfacePresent = c.FoeLand[1];
    foe.SurfaceEscaped = c.FoeLand[2];
    foe.VehiclesCommitted = c.FoeLand[3];
    foe.VehiclesPresent = c.FoeLand[4];
    foe.VehiclesEscaped = c.FoeLand[5];
    foe.ShipsCommitted = c.FoeLand[6];
    foe.ShipsPresent = c.FoeLand[7];
    foe.ShipsEscaped = c.FoeLand[8];
    F.FrameCount = 0;  // the prompt's frame of its blink
    F.ResultTick = 0;
    std::vector<TForm1::TDrawnText> drawn;
    F.DrawnTexts = &drawn;
    F.DrawResultScreen();
    F.DrawnTexts = nullptr;
    std::vector<std::string> got;
    for (const TForm1::TDrawnText& t : drawn) got.push_back(t.Text);
    std::vector<std::string> want = c.Lines;
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want) << c.Name;
  }
}

// Pixels of letters in rows y0..y1-1: every line's colour has a channel at
// full strength, the dark plate behind the lines and its edge have none above 128.
int Ink(const TDDDDSurface& s, int y0, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < 640; ++x) {
      const uint32_t p = s.Pixel(x, y);
      n += ((p >> 16) & 0xFF) > 128 || ((p >> 8) & 0xFF) > 128 || (p & 0xFF) > 128;
    }
  return n;
}

TEST_F(ResultTest, PromptBlinksAndSitsLowerForAMissionThanForAnExercise) {
  struct Case {
    int16_t Flags;
    int32_t Frame;
    bool Prompt;
    int PromptY;
  };
  // The prompt's row is 460 - top: top 60 for a mission, 130 for an exercise.
  const Case cases[] = {{0, 0, true, 400},
                        {0, 19, true, 400},
                        {0, 20, false, 400},
                        {0, 40, true, 400},
                        {ExerciseCamps, 0, true, 330},
                        {ExerciseCamps, 20, false, 330}};
  for (const Case& c : cases) {
    F.MissionData[kMission].MissionFlags = c.Flags;
    F.FrameCount = c.Frame;
    // Puts each case back on the screen's first frame, so the prompt is seen to depend on
    // FrameCount and not on how long the screen has been up.
    F.ResultTick = 0;
    F.BackBuffer.Fill(0);
    F.DrawResultScreen();
    EXPECT_EQ(Ink(F.BackBuffer, c.PromptY, c.PromptY + 16) > 0, c.Prompt) << c.Flags << " at frame " << c.Frame;
    if (c.Flags & ExerciseCamps) {
      // Lines 7 to 18 (from y 280 on) are not drawn; below the last camp line only the prompt.
      EXPECT_EQ(Ink(F.BackBuffer, 275, c.PromptY), 0) << c.Frame;
      EXPECT_EQ(Ink(F.BackBuffer, c.PromptY + 20, 480), 0) << c.Frame;
    } else {
      // With top at 60 the total's row starts at 60 + 310 = 370, clear of the prompt at 400.
      EXPECT_GT(Ink(F.BackBuffer, 370, 388), 0) << "the total at top + 310";
    }
  }
}

}  // namespace
}  // namespace orv
