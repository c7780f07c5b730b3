// The battle frame: order of the per-actor steps, waves, the explosion's end,
// the banner, quotas and the deploy queue; small scenes built by hand and
// deployed through the real deployment.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "orvtool/Tool.h"

namespace orv {
namespace {

using A = TActFactorM;
using C = TcampFactorM;

// A mission number no builder uses: the scene is written by the test.
constexpr int kSceneMission = 950;

// Fixture for battle scenes built by hand. A test calls BeginScene, writes its units with Put,
// then calls DeployScene. Units written after that are not deployed by it, so the test must queue
// them or set MaxAct itself. Slot 0 is the player's aircraft.
class BattleFrameTest : public ::testing::Test {
 protected:
  test::TTestGame g;
  TForm1& F = g.F;

  // Map, terrain and the battle set-up fields, with no units yet.
  void BeginScene(const std::string& map = "陸陸陸陸陸") {
    // The reset comes first, so that the settings below are written onto cleared tables; several
    // tests call BeginScene in a loop and rely on a fresh scene in each pass.
    F.ResetBattleTables();
    F.MissionNo = kSceneMission;
    TMissionData& m = F.MissionData[kSceneMission];
    // Wipes the record, so that MissionFlags set in an earlier pass of the same test do not carry
    // over.
    m = TMissionData{};
    m.Map = map;
    F.GameState = gsBattleSetup;
    F.ReadMap(m);
    F.BuildTerrainRuns();
    F.Camp[1].Name = "友軍";
    F.Camp[2].Name = "敵軍";
    F.Combat.Easy = 1;
    F.Outcome = 0;
    F.BattleOver = 0;
    F.DeployedSet.Clear();
  }
  // Writes a unit into slot k the way the placement toolkit leaves it.
  TAct& Put(int k, int fig, int mode, int x, int camp, int wave = 1, TActFactor factors = {}) {
    EXPECT_GE(fig, 0);
    TAct& a = F.Act[size_t(k)];
    a.Name = F.Fig[size_t(fig)].Name;
    a.FigIndex = fig;
    a.Mode = mode;
    a.X = x;
    a.Camp = camp;
    a.Wave = uint8_t(wave);
    a.Skill = 3;
    a.Factors = factors;
    return a;
  }
  void DeployScene() {
    for (int k = 0; k < kActors; ++k) F.Deploy(k);
    F.GameState = gsBattle;
    // The clock starts at 0 after deployment; a test that needs another moment sets FrameCount
    // later. BattleFrame works with the value it finds and then adds one.
    F.FrameCount = 0;
  }
  // First row of the table that satisfies pred.
  int Row(const std::function<bool(const TFig&)>& pred) const {
    for (int r = 0; r < kFigRows; ++r)
      if (!F.Fig[size_t(r)].Name.empty() && pred(F.Fig[size_t(r)])) return r;
    return -1;
  }
  int FighterRow() const {
    return Row([](const TFig& t) { return t.Category == fcFighter && t.AIClass == 0; });
  }
  int AttackerRow() const {
    return Row([](const TFig& t) { return t.Category == fcFighter && (t.Traits & kTraitAttacker); });
  }
  int BomberRow() const {
    return Row([](const TFig& t) { return t.Category == fcBomber; });
  }
  int VehicleRow() const {
    return Row([](const TFig& t) { return t.Category == fcVehicle && (t.Traits & kTraitVehicle); });
  }
  int BuildingRow(int graphicKind) const {
    return Row([=](const TFig& t) { return t.Category == fcStatic && t.GraphicKind == graphicKind; });
  }
  std::vector<std::string> Announcements() const {
    std::vector<std::string> v;
    // Both limits are needed: the number of logged messages keeps the loop off unused entries, and
    // the log size keeps it inside the array.
    for (int64_t i = 0; i < F.MessagesLogged && i < TForm1::kMessageLogSize; ++i)
      if (F.MessageLog[size_t(i)].Announcement) v.push_back(F.MessageLog[size_t(i)].Text.data());
    return v;
  }
  int SoundsOf(int slot) {
    int n = 0;
    // TakeSounds empties the record, so the calls of other slots are dropped too, and a second
    // SoundsOf covers just what was played since the first.
    for (const TSoundCall& s : g.H.TakeSounds())
      if (s.Slot == slot) ++n;
    return n;
  }
};

// ---- waves ----

class WaveTest : public BattleFrameTest {
 protected:
  int Fighter = -1, Attacker = -1, Bomber = -1, Vehicle = -1;

  // Builds one scene with later waves on both sides: off the map, on the ground and parked on a
  // field. It is deployed when a test starts, but the tests make the first ReleaseWaves call
  // themselves to get wave 1 out of the way.
  void SetUp() override {
    Fighter = FighterRow();
    Attacker = AttackerRow();
    Bomber = BomberRow();
    Vehicle = VehicleRow();
    ASSERT_GE(Fighter, 0);
    ASSERT_GE(Attacker, 0);
    ASSERT_GE(Bomber, 0);
    ASSERT_GE(Vehicle, 0);
    g.H.SetWaveLengthMs(35, 500);
    BeginScene();
    const int w = F.CurMapWidth();
    ASSERT_GT(w, 0);
    TCamp& c1 = F.Camp[1];
    TCamp& c2 = F.Camp[2];
    // Waves is indexed from 0, so Waves[1] describes wave 2. The number is the due time in
    // seconds: at sixty frames a second, 5 is frame 300 and 10 is frame 600.
    c1.WaveCount = 3;
    c1.Waves[1] = {5, ""};            // released silently
    c1.Waves[2] = {6, "友軍第三波"};  // has no units: not announced
    c2.WaveCount = 3;
    c2.Waves[0] = {0, "第一波"};
    c2.Waves[1] = {10, "敵第二波接近"};
    c2.Waves[2] = {10, "第三波"};  // due at the same time as wave 2

    Put(0, Fighter, amFlying, w / 2, 1);
    Put(1, Fighter, amFlying, -900, 2, 2);      // held off the map
    Put(2, Attacker, amFlying, w + 900, 2, 2);  // held off the map, counted as a bomber
    Put(3, Bomber, amFlying, -900, 2, 3);
    Put(4, Vehicle, amSurface, -600, 2, 3);   // held off the map
    Put(5, Vehicle, amSurface, w / 3, 1, 2);  // frozen on the map
    Put(6, Fighter, amOnField, w / 4, 2, 2);  // parked on the map: a ground target until released
    Put(7, Fighter, amFlying, w / 2, 2, 1);   // wave 1, in play from the start
    DeployScene();
  }
};

// Where a unit stands decides how deployment holds it back. Units off the map become amHeld, the
// vehicle on the map stays in surface mode but frozen, and the parked fighter turns into a surface
// unit. In each case the opposing camp lists the unit in EnemyHeld.
TEST_F(WaveTest, DeploymentHoldsLaterWaves) {
  for (int k : {1, 2, 3}) EXPECT_EQ(F.Act[size_t(k)].Mode, amHeld) << k;
  EXPECT_EQ(F.Act[4].Mode, amHeld);
  EXPECT_EQ(F.Act[5].Mode, amSurface);
  EXPECT_TRUE(F.Act[5].Factors.Has(A::freeze));
  EXPECT_EQ(F.Act[6].Mode, amSurface);
  EXPECT_TRUE(F.Camp[1].EnemySurface.Has(6));
  for (int k : {1, 2, 3, 4, 6}) EXPECT_TRUE(F.Camp[1].EnemyHeld.Has(k)) << k;
  EXPECT_TRUE(F.Camp[2].EnemyHeld.Has(5));
}

// Wave 1 was deployed with the scene, so its turn here just posts the comment and moves NextWave
// on to 2. Camp 1 gave its first wave no comment, which leaves camp 2's text on the message line.
TEST_F(WaveTest, WaveOneOnlyAnnouncesItsComment) {
  F.ReleaseWaves();
  EXPECT_EQ(F.Combat.Messages[0].Text, "第一波");
  EXPECT_EQ(F.Combat.Messages[0].Color, 65280);
  EXPECT_TRUE(F.Combat.Messages[0].Blink);
  EXPECT_EQ(F.Camp[1].NextWave, 2);
  EXPECT_EQ(F.Camp[2].NextWave, 2);
  EXPECT_EQ(SoundsOf(35), 0) << "nothing was released";
  F.ReleaseWaves();  // wave 2 is not due yet
  EXPECT_EQ(F.Camp[2].NextWave, 2);
}

// 299 div 60 is 4, one short of the 5 seconds of camp 1's second wave; frame 300 is the first that
// makes 5.
TEST_F(WaveTest, ReleaseFollowsTheBattleClockInSeconds) {
  F.ReleaseWaves();
  F.FrameCount = 299;  // 4 seconds
  F.ReleaseWaves();
  EXPECT_EQ(F.Camp[1].NextWave, 2);
  EXPECT_TRUE(F.Act[5].Factors.Has(A::freeze));
  F.FrameCount = 300;
  g.H.TakeSounds();
  F.ReleaseWaves();
  EXPECT_EQ(F.Camp[1].NextWave, 3);
  EXPECT_FALSE(F.Act[5].Factors.Has(A::freeze));
  EXPECT_EQ(F.Act[5].Mode, amSurface);
  EXPECT_FALSE(F.Camp[2].EnemyHeld.Has(5));
  EXPECT_EQ(SoundsOf(35), 1);
  EXPECT_EQ(F.Combat.Messages[0].Text, "第一波") << "a wave without a comment announces nothing";

  F.FrameCount = 360;
  F.ReleaseWaves();
  // Frame 360 is second 6, when wave 3 falls due. It has no units, yet NextWave must still pass it
  // and end at 4, one beyond WaveCount.
  EXPECT_EQ(F.Camp[1].NextWave, 4);
  EXPECT_EQ(SoundsOf(35), 0);
  EXPECT_EQ(Announcements(), (std::vector<std::string>{"第一波"})) << "a wave with no units is not announced";
}

TEST_F(WaveTest, ReleasedAircraftJoinTheCampSets) {
  F.ReleaseWaves();
  // A copy, because the counters are compared with their values before the release; c1 and c2
  // below are references and follow the later call.
  const TCamp before = F.Camp[2];
  F.FrameCount = 600;
  g.H.TakeSounds();
  F.ReleaseWaves();  // camp 2 wave 2
  const TCamp& c2 = F.Camp[2];
  const TCamp& c1 = F.Camp[1];

  EXPECT_EQ(F.Act[1].Mode, amFlying);
  EXPECT_TRUE(c1.EnemyFighters.Has(1));
  EXPECT_EQ(F.Act[2].Mode, amFlying);
  EXPECT_TRUE(c1.EnemyBombers.Has(2)) << "an attacker type counts as a bomber";
  EXPECT_FALSE(c1.EnemyFighters.Has(2));
  // The parked fighter leaves the ground targets and stands on its field.
  EXPECT_EQ(F.Act[6].Mode, F.Act[6].Y == F.Act[6].GroundY ? amOnField : amOnDeck);
  EXPECT_FALSE(c1.EnemySurface.Has(6));
  EXPECT_TRUE(c1.EnemyFighters.Has(6));
  // The parked fighter was counted as a surface unit, so its release moves it between tallies:
  // surface falls by one, and fighters rise by two, for slots 1 and 6. The attacker in slot 2 is
  // the added bomber.
  EXPECT_EQ(c2.SurfacePresent, before.SurfacePresent - 1);
  EXPECT_EQ(c2.SurfaceCommitted, before.SurfaceCommitted - 1);
  EXPECT_EQ(c2.FightersPresent, before.FightersPresent + 2);
  EXPECT_EQ(c2.FightersCommitted, before.FightersCommitted + 2);
  EXPECT_EQ(c2.BombersPresent, before.BombersPresent + 1);
  for (int k : {1, 2, 6}) {
    EXPECT_FALSE(c1.EnemyHeld.Has(k)) << k;
    EXPECT_TRUE(F.Sprite.Reg(k).Visible) << k;
    EXPECT_FALSE(F.Act[size_t(k)].Factors.Has(A::freeze)) << k;
  }
  EXPECT_EQ(F.Act[3].Mode, amHeld) << "wave 3 waits for the next call";
  EXPECT_EQ(c2.NextWave, 3);
  EXPECT_EQ(F.Camp[1].NextWave, 3) << "each call releases the next due wave of each camp";
  // One sound per camp: camp 1's second wave, due since second 5, is released by the same call as
  // camp 2's.
  EXPECT_EQ(SoundsOf(35), 2);
  EXPECT_EQ(F.Combat.Messages[0].Text, "敵第二波接近");

  F.ReleaseWaves();  // wave 3, due at the same second
  EXPECT_EQ(F.Act[3].Mode, amFlying);
  EXPECT_TRUE(c1.EnemyBombers.Has(3));
  EXPECT_EQ(F.Act[4].Mode, amSurface) << "a held vehicle drives in";
  EXPECT_TRUE(c1.EnemySurface.Has(4));
  EXPECT_EQ(c2.NextWave, 4);
}

// A single ReleaseWaves call lets out one wave per camp, but the battle frame clears both waves
// due at second 10. The units are checked just for having left amHeld, since the same frame may
// already have moved them on.
TEST_F(WaveTest, TwoDueWavesAreReleasedInTheSameFrameInOrder) {
  F.ReleaseWaves();
  F.FrameCount = 600;
  F.BattleFrame();
  EXPECT_EQ(F.Camp[2].NextWave, 4);
  EXPECT_NE(F.Act[1].Mode, amHeld);
  EXPECT_NE(F.Act[3].Mode, amHeld);
  EXPECT_EQ(Announcements(), (std::vector<std::string>{"第一波", "敵第二波接近", "第三波"}));
}

TEST_F(WaveTest, NoReleaseBetweenThirtyFrameTicks) {
  F.ReleaseWaves();
  F.FrameCount = 601;
  // These 29 frames run with the clock at 601 to 629, none of them a multiple of 30. The waves
  // have been due since 600 but must wait for 630.
  for (int n = 0; n < 29; ++n) F.BattleFrame();
  EXPECT_EQ(F.Camp[2].NextWave, 2);
  EXPECT_EQ(F.Act[1].Mode, amHeld);
  F.BattleFrame();  // frame 630
  EXPECT_EQ(F.Camp[2].NextWave, 4);
}

TEST_F(WaveTest, DestroyedWaveUnitIsNotReleased) {
  F.ReleaseWaves();
  // Slot 6 stands on the map before its wave is due and can be destroyed there. These lines give
  // it the state of a removed aircraft; the release must not show it again or list it among the
  // fighters.
  F.Act[6].Mode = amGone;
  F.Act[6].Wreck = 1;
  F.Sprite.Reg(6).Visible = false;
  F.FrameCount = 600;
  F.ReleaseWaves();
  EXPECT_EQ(F.Act[6].Mode, amGone);
  EXPECT_FALSE(F.Sprite.Reg(6).Visible);
  EXPECT_FALSE(F.Camp[1].EnemyFighters.Has(6));
}

// ---- per-actor steps ----

TEST_F(BattleFrameTest, FacingFollowsVXAndKeepsItWhenStill) {
  BeginScene();
  const int fighter = FighterRow();
  Put(0, fighter, amFlying, 3000, 1);
  DeployScene();
  // Held actors take no step, but their facing still follows their speed.
  for (int k : {1, 2}) {
    TAct& a = Put(k, fighter, amHeld, 100, 2);
    a.Facing = 1;
  }
  // Slot 1 faces one way and moves the other, so it must turn; slot 2 has no speed, and its -1
  // must not fall back to 1.
  F.Act[1].VX = -250;
  F.Act[2].VX = 0;
  F.Act[2].Facing = -1;
  // Slots 1 and 2 were written after deployment, which did not count them, so the range of actors
  // is widened by hand.
  F.MaxAct = 2;
  F.BattleFrame();
  EXPECT_EQ(F.Act[1].Facing, -1);
  EXPECT_EQ(F.Act[2].Facing, -1);
}

// The death timer runs from 0 and the twelfth frame removes the actor. The check after eleven
// frames shows that neither the loss count nor the outcome moves early.
TEST_F(BattleFrameTest, ExplosionEndsAfterTwelveFrames) {
  BeginScene();
  const int fighter = FighterRow();
  const int building = BuildingRow(1);
  ASSERT_GE(building, 0);
  Put(0, fighter, amFlying, 3000, 1);
  Put(1, fighter, amFlying, 3100, 2);
  Put(2, building, amSurface, 4000, 2);
  DeployScene();
  F.Camp[1].Factors = TcampFactor{C::SplashOne};
  for (int k : {1, 2}) {
    F.Act[size_t(k)].Mode = amExploding;
    F.Act[size_t(k)].DeathTimer = 0;
    F.Act[size_t(k)].HP = 0;
    F.Sprite.Reg(k).Visible = true;
    // Sprites 300 + k and 600 + k go with the actor's own sprite k; they are made visible so that
    // the test can see them being hidden.
    F.Sprite.Reg(300 + k).Visible = true;
    F.Sprite.Reg(600 + k).Visible = true;
  }
  for (int n = 0; n < 11; ++n) F.BattleFrame();
  EXPECT_EQ(F.Act[1].Mode, amExploding);
  EXPECT_EQ(F.Camp[2].UnitsDestroyed, 0);
  EXPECT_EQ(F.Outcome, 0);
  F.BattleFrame();
  EXPECT_EQ(F.Camp[2].UnitsDestroyed, 2);
  EXPECT_EQ(F.Outcome, 1) << "the removal evaluates the outcome";
  for (int k : {1, 2}) {
    EXPECT_EQ(F.Act[size_t(k)].Mode, amGone) << k;
    EXPECT_EQ(F.Act[size_t(k)].Wreck, 1) << k;
    EXPECT_FALSE(F.Sprite.Reg(300 + k).Visible) << k;
    EXPECT_FALSE(F.Sprite.Reg(600 + k).Visible) << k;
  }
  EXPECT_FALSE(F.Sprite.Reg(1).Visible) << "an aircraft's body is hidden";
  const TFig& t = F.Fig[size_t(building)];
  const TDDDDSprReg& wreck = F.Sprite.Reg(2);
  EXPECT_TRUE(wreck.Visible) << "a surface unit leaves its wreck";
  // The wreck takes over the unit's own sprite: shape 1700 plus two per picture row, first frame,
  // one layer lower than the unit.
  EXPECT_EQ(wreck.Shape, 1700 + 2 * t.PicRow);
  EXPECT_EQ(wreck.Frame, 0);
  EXPECT_EQ(wreck.Z, t.Layer - 1);
  EXPECT_EQ(F.BattleOver, 0);
}

TEST_F(BattleFrameTest, PlayerExplosionEndsTheBattleButNotTheFrames) {
  BeginScene();
  Put(0, FighterRow(), amFlying, 3000, 1);
  DeployScene();
  F.Act[0].Mode = amExploding;
  // One frame short of the twelve, so the next frame removes the player.
  F.Act[0].DeathTimer = 11;
  F.BattleFrame();
  EXPECT_EQ(F.BattleOver, 1);
  EXPECT_EQ(F.Camp[1].UnitsDestroyed, 1);
  const int clock = F.FrameCount;
  F.BattleFrame();
  EXPECT_EQ(F.FrameCount, clock + 1) << "the battle keeps running under the result screen";
}

TEST_F(BattleFrameTest, RequestsOfALeavingActor) {
  BeginScene();
  const int fighter = FighterRow();
  Put(0, fighter, amFlying, 3000, 1);
  Put(1, fighter, amFlying, 5000, 2);
  Put(2, fighter, amFlying, 5200, 2, 1, TActFactor{A::Noshot});
  DeployScene();
  // Both leaving actors ask to fire and to jettison; slot 2 differs by Noshot alone. That factor
  // blocks the firing but not the jettison, and a blocked request stays set instead of being
  // dropped.
  for (int k : {1, 2}) {
    TAct& a = F.Act[size_t(k)];
    a.Mode = amLeaving;
    a.FireReq = true;
    a.JettisonReq = true;
  }
  F.BattleFrame();
  EXPECT_FALSE(F.Act[1].FireReq) << "a fire request is served";
  EXPECT_TRUE(F.Act[2].FireReq) << "Noshot keeps the request pending";
  for (int k : {1, 2}) EXPECT_FALSE(F.Act[size_t(k)].JettisonReq) << k;

  F.BattleOver = 1;
  F.Act[1].FireReq = true;
  F.BattleFrame();
  EXPECT_TRUE(F.Act[1].FireReq) << "no firing once the battle is over";
}

TEST_F(BattleFrameTest, LeavingActorMovesAwayFromTheNearerEdge) {
  BeginScene();
  const int fighter = FighterRow();
  Put(0, fighter, amFlying, 3000, 1);
  Put(1, fighter, amFlying, -1200, 2);
  Put(2, fighter, amFlying, F.CurMapWidth() + 1200, 2);
  DeployScene();
  for (int k : {1, 2}) {
    F.Act[size_t(k)].Mode = amLeaving;
    F.Act[size_t(k)].VY = 200;
  }
  F.BattleFrame();
  // The leaving speed is the type's top speed, but no more than 300, and a single frame is enough
  // to reach it.
  const int cap = std::min(300, F.Fig[size_t(fighter)].MaxSpeed);
  EXPECT_EQ(F.Act[1].Facing, -1);
  EXPECT_EQ(F.Act[1].VX, -cap);
  EXPECT_EQ(F.Act[2].Facing, 1);
  EXPECT_EQ(F.Act[2].VX, cap);
  EXPECT_EQ(F.Act[1].VY, 200 - 40 - 1);
}

TEST_F(BattleFrameTest, PlayerControlsFreezeWhenTheBattleIsOver) {
  for (bool exercise : {false, true}) {
    SCOPED_TRACE(exercise ? "exercise" : "mission");
    BeginScene();
    Put(0, FighterRow(), amFlying, 3000, 1);
    DeployScene();
    // The flag is set after BeginScene, which clears the mission record.
    F.MissionData[kSceneMission].MissionFlags = exercise ? ExerciseCamps : 0;
    F.BattleOver = 1;
    TInputState in;
    in.X = 1;
    g.H.SetHeld(in);
    F.BattleFrame();
    EXPECT_EQ(F.Act[0].StickX, exercise ? 1 : 0) << "an exercise keeps the controls";
  }
}

TEST_F(BattleFrameTest, RollPowerComesBackEveryThirtyFrames) {
  BeginScene();
  const int fighter = FighterRow();
  Put(0, fighter, amFlying, 3000, 1);
  Put(1, fighter, amFlying, 5000, 2);
  DeployScene();
  for (uint8_t easy : {uint8_t(0), uint8_t(1)}) {
    SCOPED_TRACE(int(easy));
    F.Combat.Easy = easy;
    for (int k : {0, 1}) {
      F.Act[size_t(k)].Mode = amLeaving;  // no rolls, no AI
      F.Act[size_t(k)].RollPower = 100;
    }
    // Clock 31 lies between two ticks and must leave the power alone; 60 is a tick. There the
    // player gains 3 less the Easy setting, giving 103 or 102, while slot 1 gains 2 on either
    // setting.
    F.FrameCount = 31;
    F.BattleFrame();
    EXPECT_EQ(F.Act[0].RollPower, 100);
    F.FrameCount = 60;
    F.BattleFrame();
    EXPECT_EQ(F.Act[0].RollPower, 100 + 3 - easy);
    EXPECT_EQ(F.Act[1].RollPower, 102);
  }
}

TEST_F(BattleFrameTest, TrafficNearThePlayer) {
  // Traffic is near at a horizontal distance below 200 on either side: -199 counts, 200 does not.
  // The mode matters too, so a leaving aircraft is ignored even at 100.
  const int fighter = FighterRow();
  struct Case {
    const char* Name;
    int Dx, Mode;
    bool Near;
  } cases[] = {{"flying close ahead", 150, amFlying, true},
               {"flying close behind", -199, amFlying, true},
               {"flying at 200", 200, amFlying, false},
               {"far away", 900, amFlying, false},
               {"leaving close by", 100, amLeaving, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    BeginScene();
    Put(0, fighter, amFlying, 3000, 1);
    Put(1, fighter, amFlying, 3000 + c.Dx, 2);
    DeployScene();
    F.Act[1].Mode = c.Mode;
    F.Act[1].VX = F.Act[0].VX;  // keep the distance through the frame
    F.BattleFrame();
    EXPECT_EQ(F.TrafficNear, c.Near ? 1 : 0);
  }
}

TEST_F(BattleFrameTest, FighterTypeWithAStrikeClassOnlyFliesStraightOn) {
  BeginScene();
  const int fighter = FighterRow();
  Put(0, fighter, amFlying, 3000, 1);
  Put(1, fighter, amFlying, 6000, 2);
  DeployScene();
  // No fighter type of the table has a strike class; give this game's copy one.
  F.Fig[size_t(fighter)].AIClass = 1;
  TAct& a = F.Act[1];
  // The actor was deployed before its table row was changed, so its own class is set as well and
  // the two agree.
  a.AIClass = 1;
  const int y = a.Y, vx = a.VX;
  for (int n = 0; n < 120; ++n) {
    F.BattleFrame();
    ASSERT_EQ(a.StickX, 0) << n;
    ASSERT_EQ(a.StickY, 0) << n;
  }
  EXPECT_EQ(a.VX, vx);
  EXPECT_EQ(a.Y, y);
}

// ---- shared steps ----

TEST_F(BattleFrameTest, OutcomeBannerBlinksUntilTheBattleIsOver) {
  BeginScene();
  Put(0, FighterRow(), amHeld, 3000, 1);
  DeployScene();
  // The banner blinks with a period of 40 frames, 20 shown and 20 hidden: frames 0, 19, 40 and 59
  // show it, 20 and 60 do not. Outcome 1 has shape 2240 and -1 has 2241. Outcome 0 or a finished
  // battle shows nothing.
  struct Case {
    int Frame, Outcome, Over;
    bool Visible;
    int Shape;
  } cases[] = {{0, 0, 0, false, 0},     {0, 1, 0, true, 2240}, {19, 1, 0, true, 2240},  {20, 1, 0, false, 0},
               {40, -1, 0, true, 2241}, {40, 1, 1, false, 0},  {59, -1, 0, true, 2241}, {60, -1, 0, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << c.Frame << " outcome " << c.Outcome << " over " << c.Over);
    F.FrameCount = c.Frame;
    F.Outcome = c.Outcome;
    F.BattleOver = c.Over;
    F.BattleFrame();
    const TDDDDSprReg& r = F.Sprite.Reg(3180);
    EXPECT_EQ(r.Visible, c.Visible);
    if (c.Visible) {
      EXPECT_EQ(r.Shape, c.Shape);
    }
  }
}

TEST_F(BattleFrameTest, AttackQuotas) {
  BeginScene();
  Put(0, FighterRow(), amHeld, 3000, 1);
  DeployScene();
  // A camp's fighter quota is its free fighters divided by the enemy's free fighters and bombers;
  // its bomber quota is its free bombers divided by the enemy's surface units. A divisor of 0
  // keeps the old quota, so 7, 8 and 2 are written in advance to show that nothing overwrites
  // them.
  TCamp& c1 = F.Camp[1];
  TCamp& c2 = F.Camp[2];
  c1.FightersFree = 9;
  c1.BombersFree = 3;
  c2.FightersFree = 4;
  c2.BombersFree = 1;
  c1.SurfacePresent = 2;
  c2.SurfacePresent = 0;
  c1.BomberQuota = 7;
  F.BattleFrame();
  EXPECT_EQ(c1.FighterQuota, 1);  // 9 div (4 + 1)
  EXPECT_EQ(c2.FighterQuota, 0);  // 4 div (9 + 3)
  EXPECT_EQ(c1.BomberQuota, 7) << "no enemy surface unit: the quota is kept";
  EXPECT_EQ(c2.BomberQuota, 0);  // 1 div 2
  c1.FightersFree = 0;
  c1.BombersFree = 0;
  c1.SurfacePresent = 0;
  c2.FighterQuota = 8;
  c2.BomberQuota = 2;
  F.BattleFrame();
  EXPECT_EQ(c2.FighterQuota, 8) << "an enemy without free aircraft keeps the quota";
  EXPECT_EQ(c2.BomberQuota, 2);
  EXPECT_EQ(c1.FighterQuota, 0);  // 0 div 5
}

TEST_F(BattleFrameTest, QueuedActorsAreDeployedOnTheSecondTick) {
  BeginScene();
  const int fighter = FighterRow();
  Put(0, fighter, amFlying, 3000, 1);
  DeployScene();
  // Written after deployment, so the aircraft depends on the queue. Clock 31 does not serve it;
  // clock 60 deploys it, enters it in its sets and empties the queue.
  Put(5, fighter, amFlying, 4000, 2);
  F.DeployQueue.Include(5);
  F.FrameCount = 31;
  F.BattleFrame();
  EXPECT_FALSE(F.DeployedSet.Has(5));
  F.FrameCount = 60;
  F.BattleFrame();
  EXPECT_TRUE(F.DeployedSet.Has(5));
  EXPECT_TRUE(F.DeployQueue.Empty());
  EXPECT_TRUE(F.Camp[1].EnemyFighters.Has(5));
  EXPECT_EQ(F.MaxAct, 5);
}

TEST_F(BattleFrameTest, ClockAdvancesOncePerFrameAndPlayerHPStaysAtZero) {
  BeginScene();
  Put(0, FighterRow(), amHeld, 3000, 1);
  DeployScene();
  F.Act[0].Mode = amHeld;
  F.Act[0].HP = -5;
  for (int n = 0; n < 5; ++n) F.BattleFrame();
  EXPECT_EQ(F.FrameCount, 5);
  EXPECT_EQ(F.Act[0].HP, 0);
}

// ---- whole battles through the tool's set-up (the menu's choices, battle set-up) ----

std::string GameDir() { return std::string(ORV_GAME_DIR) + "/"; }

tool::TSimOptions Options(int mission, uint32_t seed, int frames) {
  tool::TSimOptions o;
  o.Mission = mission;
  o.Seed = seed;
  o.Frames = frames;
  return o;
}

// Runs one simulation on a game of its own, so that no state passes from one run to the next, and
// returns the result as text that can be compared directly.
std::string Sim(const tool::TSimOptions& o, std::string* trace = nullptr) {
  tool::TToolGame g(GameDir());
  std::ostringstream t;
  const std::string out = tool::RunSim(g, o, trace ? &t : nullptr).dump();
  if (trace) *trace = t.str();
  return out;
}

TEST(WholeBattle, SameSeedAndInputGiveTheSameBattle) {
  tool::TSimOptions o = Options(999, 7, 1500);
  o.Demo = true;  // the player flies a camp-1 aircraft, steered by the script
  ASSERT_EQ(tool::ParseInputScript("0-120 z right\n200-260 up\n300 x\n400-700 z down\n", o.Input), "");
  std::string trace1, trace2;
  const std::string a = Sim(o, &trace1);
  const std::string b = Sim(o, &trace2);
  // Two failed runs could return the same error text and pass the comparison, so errors are ruled
  // out first.
  ASSERT_EQ(a.find("error"), std::string::npos) << a;
  EXPECT_EQ(a, b);
  EXPECT_EQ(trace1, trace2);
  EXPECT_EQ(std::count(trace1.begin(), trace1.end(), '\n'), 1500) << "one trace line per battle frame";

  // The two runs below change one thing each, the seed and the input. If they also gave the same
  // result, the equality above would prove little.
  tool::TSimOptions other = o;
  other.Seed = 8;
  EXPECT_NE(Sim(other), a) << "another seed gives another battle";
  tool::TSimOptions idle = o;
  idle.Input.clear();
  EXPECT_NE(Sim(idle), a) << "the input steers the player";
}

TEST(WholeBattle, CampaignBattleIsReproducible) {
  tool::TSimOptions o = Options(905, 3, 2400);
  o.Autopilot = true;
  const std::string a = Sim(o);
  EXPECT_EQ(a, Sim(o));
  o.Seed = 4;
  EXPECT_NE(a, Sim(o));
}

// The tool counts the result screen's time: the battle is left 1201 frames
// after it ended, or by F5 before the frame it is pressed in.
TEST(WholeBattle, LeavingTheBattle) {
  {
    tool::TSimOptions o = Options(3, 1, -1);  // an idle player is soon shot down
    o.UntilOver = true;
    tool::TToolGame g(GameDir());
    const nlohmann::json j = tool::RunSim(g, o, nullptr);
    // Null means that the battle did not end. It has to be caught first, since converting null to
    // int throws.
    ASSERT_FALSE(j["battleOverFrame"].is_null()) << j.dump();
    const int over = j["battleOverFrame"];
    EXPECT_EQ(j["leftBy"], "result screen");
    // leftFrame is an index from 0 and frames is a count, so they differ by one: an end in frame
    // 500 gives 1700 and 1701.
    EXPECT_EQ(j["leftFrame"], over + 1200);
    EXPECT_EQ(j["frames"], over + 1201);
  }
  {
    tool::TSimOptions o = Options(900, 1, 5000);
    ASSERT_EQ(tool::ParseInputScript("100 F5\n", o.Input), "");
    tool::TToolGame g(GameDir());
    const nlohmann::json j = tool::RunSim(g, o, nullptr);
    EXPECT_EQ(j["leftBy"], "F5");
    EXPECT_EQ(j["frames"], 100);
    EXPECT_EQ(g.F.GameState, gsBattleExit);
  }
}

// A battle driven frame by frame after the tool's set-up.
class RunningBattle {
 public:
  // A constructor cannot use the ASSERT macros, so a failed set-up is left in Error for the test
  // to check first. With 0 frames and no result screen, the test runs the battle itself through
  // BattleFrame.
  RunningBattle(int mission, uint32_t seed, bool autopilot, bool demo = false) : G(GameDir()) {
    tool::TSimOptions o = Options(mission, seed, 0);
    o.Autopilot = autopilot;
    o.Demo = demo;
    o.ResultScreen = false;
    Error = tool::PrepareSimBattle(G, o);
  }
  tool::TToolGame G;
  TForm1& F = G.F;
  std::string Error;
};

TEST(WholeBattle, TutorialTwoTargetsNeverFire) {
  for (bool autopilot : {false, true}) {
    SCOPED_TRACE(autopilot ? "autopilot" : "idle");
    RunningBattle b(1, 5, autopilot);
    ASSERT_EQ(b.Error, "");
    int targets = 0, friendlyShots = 0;
    for (int k = 0; k <= b.F.MaxAct; ++k)
      if (b.F.Act[size_t(k)].Camp == 2 && b.F.Act[size_t(k)].Mode == amFlying) ++targets;
    ASSERT_EQ(targets, 3);
    for (int n = 0; n < 7200; ++n) {
      b.F.BattleFrame();
      for (const TShot& s : b.F.Shot) {
        // Weapon 0 marks a free slot, whose Owner is not looked at. A shot is counted again in
        // each frame it lives, so the total is no number of rounds; it just shows that the check
        // had shots to look at.
        if (s.Weapon == 0) continue;
        ASSERT_NE(b.F.Act[size_t(s.Owner)].Camp, 2) << "a target aircraft fired at frame " << n;
        ++friendlyShots;
      }
    }
    EXPECT_GT(friendlyShots, 0) << "the friendly fighters do fire";
  }
}

TEST(WholeBattle, FreeBattleWatchedFromTheNeutralAircraft) {
  RunningBattle b(999, 2, false);
  ASSERT_EQ(b.Error, "");
  const TAct& p = b.F.Act[0];
  EXPECT_EQ(p.Camp, 0);
  EXPECT_TRUE(SameTextIgnoreCase(b.F.Fig[size_t(p.FigIndex)].Name, "Meiryu"));
  EXPECT_EQ(p.Rounds, 0);
  EXPECT_EQ(p.SubCount, 0);
  int n = 0;
  for (; n < 18000 && b.F.BattleOver == 0; ++n) b.F.BattleFrame();
  ASSERT_EQ(b.F.BattleOver, 1) << "no decision in five minutes";
  // The exercise ends when one side has no aircraft left in play.
  const bool side1Gone = b.F.Camp[2].EnemyFighters.Empty() && b.F.Camp[2].EnemyBombers.Empty();
  // The enemy sets of camp 1 hold camp 2's aircraft, so an empty pair means that side 2 is gone.
  const bool side2Gone = b.F.Camp[1].EnemyFighters.Empty() && b.F.Camp[1].EnemyBombers.Empty();
  EXPECT_TRUE(side1Gone || side2Gone);
  EXPECT_EQ(b.F.SoloKills + b.F.SharedKills, 0) << "the unarmed watcher scores nothing";
  for (const TShot& s : b.F.Shot) EXPECT_TRUE(s.Weapon == 0 || s.Owner != 0);
}

TEST(WholeBattle, FreeBattleWithThePlayerInSideOne) {
  RunningBattle b(999, 2, false, true);
  ASSERT_EQ(b.Error, "");
  const TAct& p = b.F.Act[0];
  EXPECT_EQ(p.Camp, 1);
  EXPECT_EQ(p.FigIndex, b.F.PlayerFig);
  EXPECT_TRUE(b.F.Camp[2].EnemyFighters.Has(0));
}

TEST(WholeBattle, DunkirkRearGuardEmbarksOnce) {
  RunningBattle b(906, 1, true);
  ASSERT_EQ(b.Error, "");
  // The trucks are recognised by UnDoneUE and counted before the first frame, while the battle has
  // not yet touched their factors.
  int trucks = 0;
  for (int k = 0; k <= b.F.MaxAct; ++k) {
    const TAct& a = b.F.Act[size_t(k)];
    if (a.Factors.Has(A::UnDoneUE)) {
      ++trucks;
      EXPECT_EQ(a.Camp, 1);
      EXPECT_TRUE(a.Factors.Has(A::Escaper));
    }
  }
  EXPECT_EQ(trucks, 8);
  int lastState = 0;
  for (int n = 0; n < 18000; ++n) {
    b.F.BattleFrame();
    ASSERT_GE(b.F.Combat.EventState, lastState) << "the event never goes back";
    lastState = b.F.Combat.EventState;
  }
  // The post must appear once although there are eight trucks; the state check confirms that the
  // event took place at all.
  int embarkPosts = 0;
  for (int64_t i = 0; i < b.F.MessagesLogged && i < TForm1::kMessageLogSize; ++i)
    if (std::string(b.F.MessageLog[size_t(i)].Text.data()) == "仏軍後衛部隊、乗船開始！") ++embarkPosts;
  EXPECT_GE(lastState, 1) << "some truck reached the harbour in five minutes";
  EXPECT_EQ(embarkPosts, 1);
}

// Five minutes of battle, idle or on the autopilot, with the tables checked
// after every frame. The whole sweep (every mission, both ways, three seeds)
// is "orvtool sim --sweep"; here each mission runs once.
struct TSweepCase {
  int Mission;
  bool Autopilot;
  uint32_t Seed;
};

class SweepTest : public ::testing::TestWithParam<TSweepCase> {};

TEST_P(SweepTest, FiveMinutesWithoutAFault) {
  const TSweepCase& c = GetParam();
  EXPECT_EQ(tool::SweepBattle(GameDir(), c.Mission, c.Autopilot, c.Seed, 18000), "");
}

// Spreads the missions over both ways of flying and three seeds: index 0 is idle with seed 1,
// index 1 autopilot with seed 2, index 3 autopilot with seed 1. The pattern repeats after six
// missions.
std::vector<TSweepCase> SweepCases() {
  std::vector<TSweepCase> v;
  int i = 0;
  for (int m : tool::MissionsWithBuilders()) {
    v.push_back({m, i % 2 == 1, uint32_t(1 + i % 3)});
    ++i;
  }
  return v;
}

INSTANTIATE_TEST_SUITE_P(EveryMission, SweepTest, ::testing::ValuesIn(SweepCases()),
                         [](const ::testing::TestParamInfo<TSweepCase>& p) {
                           // Test names must be unique and free of punctuation; the mission number
                           // keeps them apart, as in M905AutopilotSeed2.
                           return "M" + std::to_string(p.param.Mission) + (p.param.Autopilot ? "Autopilot" : "Idle") +
                                  "Seed" + std::to_string(p.param.Seed);
                         });

}  // namespace
}  // namespace orv
