// A small battle for the flight, weapon and damage tests: a map read through
// the real reader, units placed with the placement toolkit and deployed, and
// helpers that stand in for the parts of the battle frame a test leaves out.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"

namespace orv::test {

class FlightScene : public ::testing::Test {
 protected:
  static constexpr int kMission = 501;  // a number no builder uses
  static constexpr int32_t kCamp1Colour = 0x00112233;
  static constexpr int32_t kCamp2Colour = 0x00445566;

  TTestGame g;
  TForm1& F = g.F;

  FlightScene() {
    // Every wave the battle plays is "loaded" and ends at once, so each
    // sound is recorded and no channel stays busy.
    for (int slot = 0; slot < 40; ++slot) g.H.SetWaveLengthMs(slot, 0);
  }

  void SetUp() override { UseMap("陸陸陸陸"); }

  // Empties the tables and reads the map as battle set-up does.
  void UseMap(const std::string& map, int16_t flags = 0) {
    for (TAct& a : F.Act) a = TAct{};
    for (TShot& s : F.Shot) s = TShot{};
    F.ResetBattleTables();
    F.MissionNo = kMission;
    TMissionData& m = F.MissionData[size_t(kMission)];
    m = TMissionData{};
    m.Map = map;
    m.MissionFlags = flags;
    F.GameState = gsBattleSetup;
    F.ReadMap(m);
    F.BuildTerrainRuns();
    F.Camp[1].Name = "友軍";
    F.Camp[2].Name = "敵軍";
    F.Camp[1].Color = kCamp1Colour;
    F.Camp[2].Color = kCamp2Colour;
    F.Combat = TCombat{};
    F.Combat.Easy = 1;
    F.Outcome = 0;
    F.BattleOver = 0;
    F.SoloKills = F.SharedKills = 0;
    F.LiveShots = 0;
    // The view low over the ground: screen y is world y.
    F.CamOffsetY = -480;
    F.ViewOriginY = 0;
    F.ViewDeltaY = 0;
    F.DeployedSet.Clear();
    F.ClearMessageLog();
  }

  int32_t MapWidth() const { return F.MissionData[size_t(kMission)].MapWidth; }

  // Places one unit of the named type for camp at x through the toolkit and
  // returns its slot (units take the slots in the order they are placed, so
  // the first one is the player).
  int Place(const std::string& type, int camp, int32_t x, TActFactor factors = {}) {
    const int slot = F.FindFreeActor();
    F.CurCamp = camp;
    F.CurWave = 1;
    F.PlaceUnits(type, 1, x, factors);
    EXPECT_EQ(F.Act[size_t(slot)].Name, type);
    return slot;
  }

  // Deploys every slot and seats aircraft on their bases; the battle begins.
  void Start() {
    for (int k = 0; k < kActors; ++k) F.Deploy(k);
    F.SeatAircraftOnBases();
    F.GameState = gsBattle;
    F.FrameCount = 0;
    g.H.TakeSounds();
  }

  // A deployed aircraft at a given height and speed (deployment draws its height).
  void Fly(int k, int32_t y, int32_t vx, int32_t vy = 0) {
    TAct& a = F.Act[size_t(k)];
    a.Mode = amFlying;
    a.Y = y;
    a.VX = vx;
    a.Speed = vx;
    a.VY = vy;
    a.SpeedY = vy;
    if (vx != 0) a.Facing = int8_t(vx > 0 ? 1 : -1);
  }

  // The scene's placement of actor k's body sprite (screen x follows the
  // player, screen y is world y below the view origin).
  void PlaceSprite(int k) {
    const TAct& a = F.Act[size_t(k)];
    TDDDDSprReg& r = F.Sprite.Reg(k);
    r.X = a.X - F.Act[0].X + 320 - Fig(a).Width / 2;
    r.Y = a.Y + F.ViewOriginY;
  }
  void PlaceSprites() {
    for (int k = 0; k <= F.MaxAct; ++k) PlaceSprite(k);
  }

  // Offsets of actor k from every other actor, as the battle frame keeps them.
  void Relate(int k) {
    TAct& a = F.Act[size_t(k)];
    for (int j = 0; j <= F.MaxAct; ++j) {
      a.RelX[size_t(j)] = a.X - F.Act[size_t(j)].X;
      a.RelY[size_t(j)] = a.Y - F.Act[size_t(j)].Y;
    }
  }

  // One flight step of actor k with the given sticks, then the frame clock.
  void Step(int k, int stickX, int stickY) {
    F.CurAct = k;
    F.Act[size_t(k)].StickX = stickX;
    F.Act[size_t(k)].StickY = stickY;
    F.FlyStep();
    ++F.FrameCount;
  }

  // The player's controls for one frame: input, flight, requests, cooldowns.
  void PlayerFrame(int x, int y, bool b0 = false, bool b1 = false) {
    TInputState in;
    in.X = x;
    in.Y = y;
    in.Buttons[0] = b0;
    in.Buttons[1] = b1;
    g.H.SetHeld(in);
    F.CurAct = 0;
    F.ReadPlayerInput();
    F.FlyStep();
    TAct& p = F.Act[0];
    if (p.FireReq) {
      p.FireReq = false;
      F.FireGuns(0);
    }
    if (p.DropReq) {
      p.DropReq = false;
      F.ReleaseSecondary();
    }
    if (p.JettisonReq && p.SubCount > 0) F.ReleaseSecondary();
    p.JettisonReq = false;
    F.TickCooldowns();
    ++F.FrameCount;
  }

  const TFig& Fig(const TAct& a) const { return F.Fig[size_t(a.FigIndex)]; }
  const TFig& Fig(int k) const { return Fig(F.Act[size_t(k)]); }

  // The message-list lines posted since the scene began, oldest first.
  struct TPosted {
    std::string Text;
    int32_t Color;
    bool Blink;
  };
  std::vector<TPosted> Posted() const {
    std::vector<TPosted> out;
    const int64_t n = F.MessagesLogged;
    for (int64_t i = n > TForm1::kMessageLogSize ? n - TForm1::kMessageLogSize : 0; i < n; ++i) {
      const auto& e = F.MessageLog[size_t(i % TForm1::kMessageLogSize)];
      if (!e.Announcement) out.push_back({e.Text.data(), e.Color, e.Blink});
    }
    return out;
  }
  int CountPosted(const std::string& text) const {
    int n = 0;
    for (const TPosted& p : Posted()) n += p.Text == text ? 1 : 0;
    return n;
  }

  // Slots of the sounds played since the last call.
  std::vector<int> Sounds() {
    std::vector<int> out;
    for (const TSoundCall& c : g.H.TakeSounds()) out.push_back(c.Slot);
    return out;
  }
};

}  // namespace orv::test
