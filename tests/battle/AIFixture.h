// A small battle scene for the computer pilots and surface units: a map read
// through the real reader, units placed by hand and deployed, and helpers that
// stand in for the battle frame's per-actor preparation.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"

namespace orv::test {

constexpr int kAIMission = 500;  // an unused mission slot

// Empties the tables and reads map (UTF-8 map letters) as battle set-up does.
inline void UseMapOn(TForm1& F, const std::string& map) {
  for (TAct& a : F.Act) a = TAct{};  // no leftovers from an earlier case
  F.ResetBattleTables();
  F.MissionNo = kAIMission;
  TMissionData& m = F.MissionData[size_t(kAIMission)];
  m.Map = map;
  m.MissionType = 0;
  m.MissionFlags = 0;
  F.ReadMap(m);
  F.BuildTerrainRuns();
  F.Combat.Easy = 1;
  F.DeployedSet.Clear();
}

// Places a unit of the named type in slot k and deploys it. Aircraft start
// flying with vx's direction; surface units stand unless vx is non-zero.
inline TAct& PlaceOn(TForm1& F, int k, const std::string& type, int camp, int32_t x, int32_t vx = 0, int skill = 3,
                     TActFactor factors = {}) {
  TAct& a = F.Act[size_t(k)];
  a.Name = type;
  a.FigIndex = F.FindFig(type);
  EXPECT_GE(a.FigIndex, 0) << type;
  a.Camp = camp;
  a.X = x;
  a.VX = vx;
  a.Skill = skill;
  a.Factors = factors;
  a.Mode = F.Fig[size_t(a.FigIndex)].IsAircraft ? amFlying : amSurface;
  F.Deploy(k);
  return a;
}

class AIScene : public ::testing::Test {
 protected:
  TTestGame g;
  TForm1& F = g.F;

  void SetUp() override { UseMap("陸陸陸"); }

  void UseMap(const std::string& map) { UseMapOn(F, map); }

  int32_t MapWidth() const { return F.MissionData[size_t(kAIMission)].MapWidth; }

  TAct& Place(int k, const std::string& type, int camp, int32_t x, int32_t vx = 0, int skill = 3,
              TActFactor factors = {}) {
    return PlaceOn(F, k, type, camp, x, vx, skill, factors);
  }

  // Puts a deployed aircraft at a given height and speed (deployment draws its height).
  void Fly(int k, int32_t y, int32_t vx, int32_t vy = 0) {
    TAct& a = F.Act[size_t(k)];
    a.Y = y;
    a.VX = vx;
    a.Speed = vx;
    a.VY = vy;
    a.SpeedY = vy;
    if (vx != 0) a.Facing = int8_t(vx > 0 ? 1 : -1);
  }

  const TFig& Fig(const TAct& a) const { return F.Fig[size_t(a.FigIndex)]; }

  // What the battle frame does before a decision: the actor knows its
  // offsets from its target and from the player.
  void Prepare(int k) {
    F.CurAct = k;
    TAct& a = F.Act[size_t(k)];
    const int t = a.Target;
    if (t >= 0 && t < kNoTarget) {
      a.RelX[size_t(t)] = a.X - F.Act[size_t(t)].X;
      a.RelY[size_t(t)] = a.Y - F.Act[size_t(t)].Y;
    }
    a.RelX[0] = a.X - F.Act[0].X;
    a.RelY[0] = a.Y - F.Act[0].Y;
  }

  // Makes actor k aim at t with the Attackers count kept.
  void Engage(int k, int t) {
    TAct& a = F.Act[size_t(k)];
    if (a.Target >= 0 && a.Target < kNoTarget) F.Act[size_t(a.Target)].Attackers -= 1;
    a.Target = t;
    F.Act[size_t(t)].Attackers += 1;
    a.Engaged = true;
    a.Idle = false;
  }

  void ClearRequests(int k) {
    TAct& a = F.Act[size_t(k)];
    a.FireReq = a.DropReq = a.RollReq = a.JettisonReq = false;
    a.StickX = a.StickY = 0;
  }

  // A frame number on actor k's slot of the given period.
  void OnSlot(int k, int period, bool on) { F.FrameCount = on ? 600 + k % period : 600 + (k + 1) % period; }
};

}  // namespace orv::test
