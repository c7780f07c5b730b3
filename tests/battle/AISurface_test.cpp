// Surface units: zone patrol and movement over the terrain runs, ship and
// vehicle decisions, target choice, anti-aircraft barrels, turret guns and
// the landing of troops from a transport.
#include <cmath>

#include "AIFixture.h"

namespace orv {
namespace {

using A = TActFactorM;

// Runs surface units through decision and movement routines in small hand-built scenes and checks
// the stick, speed, target, gun picture and cargo that result. The routines take no arguments and
// work on the actor in F.CurAct, so each scene places its units, overwrites what deployment chose,
// sets CurAct and only then calls. A decision writes requests such as StickX, FireReq and
// FireMode, and SurfaceMove turns the stick into motion. The fixtures derived from this one add an
// anti-aircraft gun, a headquarters with turrets and a loaded troop ship.
class SurfaceTest : public test::AIScene {
 protected:
  // One frame of a surface unit as the battle frame runs it.
  void SurfaceFrame(int k) {
    TAct& a = F.Act[size_t(k)];
    F.FireMode = 0;
    F.CurAct = k;
    // A standing unit keeps its old facing, because a speed of zero gives no direction.
    if (a.VX != 0) a.Facing = int8_t(a.VX > 0 ? 1 : -1);
    // A moving unit decides on one frame in six, shifted by its slot: slot 1 decides on frames 1,
    // 7, 13. A standing one decides on every frame, so it doesn't wait for its turn to set off.
    // Movement below runs on each frame regardless.
    if (F.FrameCount % 6 == k % 6 || a.VX == 0) F.SurfaceAI();
    F.SurfaceMove();
    ++F.FrameCount;
  }
};

TEST_F(SurfaceTest, TankPatrolsItsLandRunAndNeverLeavesIt) {
  UseMap("海陸陸海");
  TAct& tank = Place(1, "CHIHA", 2, 3000);
  // An empty zone would let the bounds below pass or fail for the wrong reason, so the scene is
  // checked first. Terrain values of 2 and more are land here.
  ASSERT_LT(tank.ZoneLeft, tank.ZoneRight);
  EXPECT_GE(F.TerrainAt(tank.ZoneLeft), 2);
  EXPECT_GE(F.TerrainAt(tank.ZoneRight), 2);
  int32_t lo = tank.X, hi = tank.X;
  // The limits are asserted inside the loop because a brief overshoot would be hidden by the time
  // the tank had turned back.
  for (int i = 0; i < 20000; ++i) {
    SurfaceFrame(1);
    ASSERT_GE(tank.X, tank.ZoneLeft) << "frame " << i;
    ASSERT_LE(tank.X, tank.ZoneRight) << "frame " << i;
    ASSERT_GE(F.TerrainAt(tank.X), 2) << "frame " << i;  // never on water
    ASSERT_LE(std::abs(tank.VX), Fig(tank).MaxSpeed);
    lo = std::min(lo, tank.X);
    hi = std::max(hi, tank.X);
  }
  // It patrols: both ends of its zone are reached.
  EXPECT_LE(lo, tank.ZoneLeft + 1);
  EXPECT_GE(hi, tank.ZoneRight - 1);
}

TEST_F(SurfaceTest, MovementWithSpeedLimitAndPicture) {
  TAct& tank = Place(1, "CHIHA", 2, 3000);
  const TFig& t = Fig(tank);
  // The tank is already at its limit with the stick pressed forward, so one more step of
  // acceleration would exceed MaxSpeed.
  tank.VX = t.MaxSpeed;
  tank.StickX = 1;
  tank.Facing = 1;
  F.CurAct = 1;
  F.SurfaceMove();
  EXPECT_EQ(tank.VX, t.MaxSpeed);  // the extra step is undone
  EXPECT_EQ(F.Sprite.Reg(1).Shape, 1801 + 3 * t.PicRow);
  // Only the facing changes while the speed still points right, which shows that the picture
  // follows Facing and not VX. With a PicRow of 2 the shapes would be 1807 facing right and 1808
  // facing left.
  tank.Facing = -1;
  F.SurfaceMove();
  EXPECT_EQ(F.Sprite.Reg(1).Shape, 1802 + 3 * t.PicRow);

  // 0.7 px per frame on average: whole pixels plus a random extra one.
  const int32_t x0 = tank.X;
  // With the stick released the speed stays at 70, so the distance depends on the rounding alone.
  // VX is in hundredths of a pixel: 1000 frames at 0.7 average 700 pixels, and the bounds of 600
  // and 800 leave ample room for the random extra pixel.
  tank.StickX = 0;
  tank.VX = 70;
  for (int i = 0; i < 1000; ++i) {
    F.SurfaceMove();
    ASSERT_TRUE(tank.StepX == 0 || tank.StepX == 1);
  }
  EXPECT_GT(tank.X - x0, 600);
  EXPECT_LT(tank.X - x0, 800);

  // Only vehicles and ships move.
  TAct& gun = Place(2, "AAC", 2, 2000);
  // The gun gets the same stick as a vehicle would, so its unchanged X shows that the stick is
  // ignored and not merely absent.
  gun.StickX = 1;
  F.CurAct = 2;
  F.SurfaceMove();
  EXPECT_EQ(gun.X, 2000);
}

// The stick is given in map direction, not relative to the facing, so braking means pushing
// against the motion: -1 while moving right at 70, but 1 while moving left at -70. A unit that is
// already slow, at 14, pushes on even with its target in reach.
TEST_F(SurfaceTest, ShipAIStick) {
  struct Case {
    const char* what;
    int32_t facing;
    bool engaged;
    int32_t targetDx;
    int32_t vx;
    TActFactor factors;
    // With a zone 1000 wide, 100 is near the left end and 900 near the right, so a standing unit
    // heads right from the first and left from the second. The value -50 puts the unit outside.
    int32_t x;  // relative to the zone's left end
    int32_t stick;
    bool fire;
  };
  // Zone 2000..3000; the tank's gun reaches 300 px ahead of its middle.
  const Case cases[] = {
      {"target ahead in reach: fire and slow", 1, true, 200, 70, {}, 500, -1, true},
      {"target ahead in reach while slow", 1, true, 200, 14, {}, 500, 1, true},
      {"target ahead out of reach", 1, true, 400, 70, {}, 500, 1, false},
      {"target behind", 1, true, -200, 70, {}, 500, -1, false},
      {"facing left, target ahead", -1, true, -200, -70, {}, 500, 1, true},
      {"no target: told to stop", 1, false, 0, 70, {A::NoTargNoMove}, 500, -1, false},
      {"no target: carries on", 1, false, 0, -70, {}, 500, -1, false},
      {"standing: heads for the far end", 1, false, 0, 0, {}, 100, 1, false},
      {"standing near the right end", 1, false, 0, 0, {}, 900, -1, false},
      {"escaper with its zone on the map heads right", 1, false, 0, 0, {A::Escaper}, 900, 1, false},
      {"escaper standing near the left end", 1, false, 0, 0, {A::Escaper}, 100, 1, false},
      {"outside the zone: back in", 1, false, 0, -70, {}, -50, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseMap("陸陸陸");
    TAct& tank = Place(1, "CHIHA", 2, 2500, 0, 3, c.factors);
    // Deployment derives a zone from the terrain, so the fixed one has to be written after Place.
    tank.ZoneLeft = 2000;
    tank.ZoneRight = 3000;
    tank.X = 2000 + c.x;
    tank.Facing = int8_t(c.facing);
    tank.VX = c.vx;
    if (c.engaged) {
      Place(2, "Box", 1, tank.X + c.targetDx);
      Engage(1, 2);
      // Offsets are the unit's own X minus the target's: a target 200 ahead on the right gives
      // -200. ShipAI reads this stored value, and no battle frame runs here to fill it in.
      tank.RelX[2] = tank.X - F.Act[2].X;
    }
    // Cleared so that a true value afterwards can only come from ShipAI.
    tank.FireReq = false;
    F.CurAct = 1;
    F.ShipAI();
    EXPECT_EQ(tank.StickX, c.stick);
    EXPECT_EQ(tank.FireReq, c.fire);
  }
}

TEST_F(SurfaceTest, LoadedTransportDoesNotHeadOffTheMap) {
  UseMap("海海陸");
  TAct& ship = Place(1, "TroopShip", 1, 1000);
  ASSERT_LT(ship.ZoneLeft, 0);   // the water run reaches into the left margin
  ship.X = ship.ZoneLeft + 200;  // nearer the left end: the far end is the right one
  // The choice of the far end belongs to a standing ship, so the speed must be zero.
  ship.VX = 0;
  F.CurAct = 1;
  F.ShipAI();
  EXPECT_EQ(ship.StickX, 1);

  ship.X = ship.ZoneRight - 10;  // the far end is now the left one, off the map
  F.ShipAI();
  EXPECT_EQ(ship.StickX, -1);  // empty: it goes there
  // Slot 5 holds no placed unit. Membership in the set is enough to count as cargo, and it is all
  // that changes between this decision and the last.
  ship.Aboard.Include(5);
  F.ShipAI();
  EXPECT_EQ(ship.StickX, 1);  // loaded: it turns around
}

TEST_F(SurfaceTest, FrozenUnitTurnsButDoesNotMoveAndCarrierWithAircraftHolds) {
  TAct& tank = Place(1, "CHIHA", 2, 2500, 0, 3, TActFactor{A::freeze});
  Place(2, "Box", 1, 2300);
  Engage(1, 2);
  // The target lies 200 to the left of a tank that faces right, so turning towards it has to flip
  // the facing although the stick and speed stay at zero.
  tank.RelX[2] = tank.X - 2300;
  tank.Facing = 1;
  F.CurAct = 1;
  F.ShipAI();
  EXPECT_EQ(tank.Facing, -1);
  EXPECT_EQ(tank.StickX, 0);
  EXPECT_EQ(tank.VX, 0);

  UseMap("海海海");
  TAct& carrier = Place(1, "Carrier", 1, 2000, 1);
  // ShipAI itself must clear this speed, since no movement step follows. Releasing the stick alone
  // would leave the carrier drifting on at 50.
  carrier.VX = 50;
  carrier.Aboard.Include(7);
  F.CurAct = 1;
  F.ShipAI();
  EXPECT_EQ(carrier.StickX, 0);
  EXPECT_EQ(carrier.VX, 0);
}

// Reach is measured from the ends of the zone and not from the unit. The right limit is 2500 + 300
// = 2800: a Box at 2784 has its centre exactly there and counts, one at 2785 has it at 2801 and
// doesn't. On the left the limit is 2000 - 300 = 1700.
TEST_F(SurfaceTest, ShipTargetWithinReachOfItsZone) {
  struct Case {
    const char* what;
    const char* unit;
    TActFactor factors;
    int32_t stickX;
    int32_t boxX;  // a Box is 32 wide: its centre is 16 px to the right
    bool chosen;
  };
  const Case cases[] = {
      {"centre within 300 of the zone", "CHIHA", {}, 0, 2780, true},
      {"centre at the limit", "CHIHA", {}, 0, 2784, true},
      {"centre beyond", "CHIHA", {}, 0, 2785, false},
      {"left of the zone", "CHIHA", {}, 0, 1700 - 16, true},
      {"support units never pick", "Track", {}, 0, 2500, false},
      {"escaper: only the way it heads", "CHIHA", {A::Escaper}, 1, 2700, true},
      {"escaper: not behind", "CHIHA", {A::Escaper}, -1, 2700, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseMap("陸陸陸");
    TAct& u = Place(1, c.unit, 2, 2200, 0, 3, c.factors);
    u.ZoneLeft = 2000;
    u.ZoneRight = 2500;
    // An escaper's heading is read from its stick. The Box at 2700 lies to the right of the unit
    // at 2200, so only a stick of 1 allows it.
    u.StickX = c.stickX;
    Place(3, "Box", 1, c.boxX);
    // Starts as true so that the rejected cases prove the flag is cleared when nothing is found.
    u.Engaged = true;
    F.CurAct = 1;
    F.PickShipTarget();
    EXPECT_EQ(u.Engaged, c.chosen);
    EXPECT_EQ(u.Target, c.chosen ? 3 : kNoTarget);
    EXPECT_EQ(F.Act[3].Attackers, c.chosen ? 1 : 0);
  }
}

TEST_F(SurfaceTest, ShipTargetIsTheNearestAndMovesTheCount) {
  TAct& u = Place(1, "CHIHA", 2, 2200);
  u.ZoneLeft = 2000;
  u.ZoneRight = 2500;
  Place(3, "Box", 1, 2600);
  Place(4, "Box", 1, 2300);
  // Books the farther Box first, 400 away against 300 less for the other. The switch must take one
  // from slot 3 and add one to slot 4, or the counts would drift with each change of target.
  Engage(1, 3);
  F.CurAct = 1;
  F.PickShipTarget();
  EXPECT_EQ(u.Target, 4);
  EXPECT_EQ(F.Act[3].Attackers, 0);
  EXPECT_EQ(F.Act[4].Attackers, 1);
}

TEST_F(SurfaceTest, UnitWithoutHitPointsIsDestroyedAtItsNextDecision) {
  for (const char* type : {"Box", "AAC", "CHIHA"}) {
    SCOPED_TRACE(type);
    UseMap("陸陸陸");
    TAct& u = Place(1, type, 2, 3000);
    F.CurAct = 1;
    // The first decision is the control: with hit points left the unit stays as it is. Setting HP
    // to zero changes nothing by itself; the next SurfaceAI call starts the explosion and takes
    // the unit out of the enemy camp's target set.
    F.SurfaceAI();
    EXPECT_EQ(u.Mode, amSurface);
    u.HP = 0;
    F.SurfaceAI();
    EXPECT_EQ(u.Mode, amExploding);
    EXPECT_FALSE(F.Camp[1].EnemySurface.Has(1));
  }
}

class AAGunTest : public SurfaceTest {
 protected:
  TAct& Gun() { return Place(1, "AAC", 2, 3000); }
  // The height is taken relative to slot 1, so Gun has to be called first. Y grows downwards, and
  // a negative dy puts the aircraft above the gun.
  TAct& Plane(int k, int32_t dx, int32_t dy) {
    TAct& p = Place(k, "ZERO21", 1, 3000 + dx, 1);
    p.Y = F.Act[1].Y + dy;
    p.VX = 0;  // no lead on the motion
    return p;
  }
};

TEST_F(AAGunTest, BarrelFrameFollowsTheElevation) {
  struct Case {
    int32_t dx, dy;
    int frame;
  };
  // The edges are angles above the horizon. At dx 210 and dy -100 the elevation is about 25.5
  // degrees, giving frame 6; at dx 200 it is 26.6, giving 5. Likewise dx 83 gives 50.3 and frame
  // 5, dx 80 gives 51.3 and frame 4. The left side mirrors this down to frame 0.
  const Case cases[] = {
      {300, -100, 6},  {100, -100, 5}, {150, -300, 4}, {50, -300, 3}, {0, -300, 3},  {-150, -300, 2}, {-100, -100, 1},
      {-300, -100, 0}, {210, -100, 6}, {200, -100, 5}, {83, -100, 5}, {80, -100, 4},  // frame edges at 26 and 51
      {100, 0, 6},     {-100, 0, 0},  // level with the gun: the limit of 90 degrees
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy);
    UseMap("陸陸陸");
    Gun();
    Plane(2, c.dx, c.dy);
    // An impossible frame, so a match shows that AAGunAI wrote the picture in this call.
    F.Sprite.Reg(1).Frame = -1;
    F.CurAct = 1;
    F.AAGunAI();
    EXPECT_EQ(F.Act[1].Target, 2);
    EXPECT_EQ(F.Sprite.Reg(1).Frame, c.frame);
    EXPECT_EQ(F.Act[2].Attackers, 0);  // guns keep no count
  }
}

TEST_F(AAGunTest, OnlyTheBoxCountsAndTheLastFoundWins) {
  Gun();
  Plane(2, 320, -100);  // too far to the side
  Plane(3, 100, -360);  // too high
  F.CurAct = 1;
  // Firing is a random draw, so a single call without a shot would prove little. At one chance in
  // ten, fifty calls would nearly always show a shot if either aircraft were accepted.
  for (int i = 0; i < 50; ++i) F.AAGunAI();
  EXPECT_EQ(F.Act[1].Target, kNoTarget);
  EXPECT_FALSE(F.Act[1].FireReq);

  // Both new aircraft sit at the side limit of 300 and are equally far away. The higher slot wins,
  // and because it is on the left the barrel goes to frame 0.
  Plane(4, 300, -100);
  Plane(5, -300, -100);
  F.AAGunAI();
  EXPECT_EQ(F.Act[1].Target, 5);
  EXPECT_EQ(F.Sprite.Reg(1).Frame, 0);
}

TEST_F(AAGunTest, FiresOnAboutOneDecisionInTen) {
  Gun();
  Plane(2, 100, -100);
  F.CurAct = 1;
  int shots = 0;
  for (int i = 0; i < 3000; ++i) {
    // The request is cleared before each call so that one shot is not counted again. Of 3000
    // decisions about 300 should fire, and the bounds allow 80 either way for chance.
    F.Act[1].FireReq = false;
    F.AAGunAI();
    shots += F.Act[1].FireReq ? 1 : 0;
  }
  EXPECT_GT(shots, 220);
  EXPECT_LT(shots, 380);
}

TEST_F(AAGunTest, SurfaceAISelectsAimedGuns) {
  Gun();
  Plane(2, 100, -100);
  F.FireMode = 0;
  F.CurAct = 1;
  F.SurfaceAI();
  EXPECT_EQ(F.FireMode, 1);
}

class TurretTest : public SurfaceTest {
 protected:
  // A headquarters (64 wide, two aimed guns) at x 3000 and an enemy aircraft.
  void Scene(int32_t planeX, int32_t above, bool firing = false, bool onSlot = true) {
    UseMap("陸陸陸");
    TAct& hq = Place(1, "HQ", 2, 3000);
    TAct& p = Place(2, "ZERO21", 1, planeX, 1);
    p.Y = hq.Y - above;
    hq.FireReq = firing;
    // Slot 77 is unused and serves as a marker: if it survives, no choice was made, while
    // kNoTarget means that a choice was made and found nobody.
    hq.GunTarget = 77;
    // Sets the frame count to 601 for slot 1, where 601 % 6 = 1 matches, or to 602 when the turret
    // should have to wait.
    OnSlot(1, 6, onSlot);
    F.FireMode = 0;
    F.CurAct = 1;
    F.SurfaceAI();
  }
};

TEST_F(TurretTest, CoversAircraft30To300PxAbove) {
  struct Case {
    int32_t x, above;
    bool inBox;
  };
  // The box is centred on the gun's middle (x + 32), 279 px to either side.
  const Case cases[] = {{3032, 30, true},  {3032, 29, false},  {3032, 300, true}, {3032, 301, false},
                        {3311, 100, true}, {3312, 100, false}, {2753, 100, true}, {2752, 100, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.x << " above " << c.above);
    Scene(c.x, c.above);
    const TAct& hq = F.Act[1];
    EXPECT_EQ(hq.GunTarget, c.inBox ? 2 : kNoTarget);
    EXPECT_EQ(F.FireMode, c.inBox ? 1 : 0);
    EXPECT_EQ(hq.FireReq, c.inBox);
  }
}

TEST_F(TurretTest, KeepsFiringWithAllGunsAndWaitsForItsSlot) {
  // A headquarters that already has a fire request gets mode 2, whereas a newly found target gives
  // mode 1.
  Scene(3032, 100, true);
  EXPECT_EQ(F.FireMode, 2);

  Scene(3032, 100, false, false);
  EXPECT_EQ(F.Act[1].GunTarget, 77);  // not its frame: nothing chosen
  EXPECT_EQ(F.FireMode, 0);
  EXPECT_FALSE(F.Act[1].FireReq);
}

TEST_F(TurretTest, GunsReloadingChooseNothing) {
  UseMap("陸陸陸");
  TAct& hq = Place(1, "HQ", 2, 3000);
  TAct& p = Place(2, "ZERO21", 1, 3032, 1);
  p.Y = hq.Y - 100;
  // Both guns must be reloading for the choice to be skipped; clearing just one below is enough to
  // bring it back.
  hq.Cooldown[0] = hq.Cooldown[1] = 5;
  hq.GunTarget = 77;
  OnSlot(1, 6, true);
  F.FireMode = 0;
  F.CurAct = 1;
  F.TurretCheck();
  EXPECT_EQ(hq.GunTarget, 77);
  hq.Cooldown[1] = 0;
  F.TurretCheck();
  EXPECT_EQ(hq.GunTarget, 2);
}

class TransportTest : public SurfaceTest {
 protected:
  // A troop ship of camp 1 with two tanks aboard, set up through the toolkit.
  TAct& LoadedShip(const std::string& map, int32_t x) {
    UseMap(map);
    // The order matters: the player and the ship are filled in before the troops embark, and
    // deployment follows for the whole table. The state changes to battle only at the end.
    F.GameState = gsBattleSetup;
    F.CurCamp = 1;
    TAct& player = F.Act[0];  // keeps the cargo out of the player's slot
    player.Name = "ZERO21";
    player.FigIndex = F.FindFig("ZERO21");
    player.Camp = 1;
    player.X = 5000;
    player.Mode = amFlying;
    TAct& ship = F.Act[1];
    ship.Name = "TroopShip";
    ship.FigIndex = F.FindFig("TroopShip");
    ship.Camp = 1;
    ship.X = x;
    ship.Mode = amSurface;
    F.EmbarkUnits("CHIHA", 2, {});
    for (int k = 0; k < kActors; ++k) F.Deploy(k);
    F.GameState = gsBattle;
    F.Camp[1].Name = "友軍";
    return ship;
  }
  // Returns the slots in rising order, which the landing test relies on to predict where each tank
  // is put.
  std::vector<int> Cargo(const TAct& ship) {
    std::vector<int> v;
    for (int k = 0; k < kActors; ++k)
      if (ship.Aboard.Has(k)) v.push_back(k);
    return v;
  }
};

TEST_F(TransportTest, LandsItsTroopsOnTheShoreAhead) {
  TAct& ship = LoadedShip("海陸陸", 1000);
  const std::vector<int> cargo = Cargo(ship);
  // With an empty list the loops below would pass without checking anything.
  ASSERT_EQ(cargo.size(), 2u);
  for (int k : cargo) {
    EXPECT_EQ(F.Act[size_t(k)].Mode, amGone);  // held aboard
    EXPECT_TRUE(F.Camp[2].EnemyEmbarked.Has(k));
  }
  // At the zone's right end and full speed, the next step would carry the ship onto the land.
  // SurfaceMove stops it there and unloads.
  ship.X = ship.ZoneRight;
  ship.Facing = 1;
  ship.VX = Fig(ship).MaxSpeed;
  ship.StickX = 0;
  F.CurAct = 1;
  F.SurfaceMove();
  EXPECT_EQ(ship.VX, 0);
  EXPECT_TRUE(ship.Aboard.Empty());
  const int32_t width = F.Fig[size_t(F.FindFig("CHIHA"))].Width;
  for (size_t n = 0; n < cargo.size(); ++n) {
    const TAct& u = F.Act[size_t(cargo[n])];
    EXPECT_EQ(u.Mode, amSurface);
    // The first tank lands 100 px beyond the zone's end and the second one tank width further on,
    // so they don't overlap.
    EXPECT_EQ(u.X, ship.ZoneRight + int32_t(n) * width + 100);
    EXPECT_FALSE(F.Camp[2].EnemyEmbarked.Has(cargo[n]));
    EXPECT_TRUE(F.Camp[2].EnemySurface.Has(cargo[n]));  // deployed as a live unit
    EXPECT_GE(F.TerrainAt(u.X), 2);
  }
  // The landing deploys other actors in the middle of the ship's own move, and the current actor
  // must still be the ship afterwards.
  EXPECT_EQ(F.CurAct, 1);
  EXPECT_EQ(F.Combat.Messages[1].Text, "友軍輸送船、陸上部隊を揚陸!");
  EXPECT_EQ(F.Combat.Messages[1].Color, 0x00FF00);
  EXPECT_TRUE(F.Combat.Messages[1].Blink);
}

TEST_F(TransportTest, FacingWaterItKeepsItsTroops) {
  TAct& ship = LoadedShip("海陸陸", 1000);
  // The same full-speed run at the opposite end: the ship stops just as before, but without land
  // ahead the cargo and the message line stay untouched.
  ship.X = ship.ZoneLeft;
  ship.Facing = -1;
  ship.VX = -Fig(ship).MaxSpeed;
  F.CurAct = 1;
  F.SurfaceMove();
  EXPECT_EQ(ship.VX, 0);
  EXPECT_EQ(Cargo(ship).size(), 2u);
  EXPECT_TRUE(F.Combat.Messages[1].Text.empty());
}

}  // namespace
}  // namespace orv
