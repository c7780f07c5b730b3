// The bookkeeping and drawing of the battle view: placement, camera bands,
// body shapes, tags, effect slots, smoke puffs, tracers, silhouettes, clouds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "GameFixture.h"

namespace orv {
namespace {

using test::TTestGame;

constexpr int kZero21 = 0;   // width 34, picture row 0
constexpr int kB29 = 102;    // heavy bomber, width 116, picture row 2
constexpr int kBox = 202;    // two-frame static object, picture row 1
constexpr int kAAC = 203;    // eight-frame gun, picture row 0
constexpr int kChiha = 204;  // three-frame vehicle, picture row 1

// A small battle by hand: the player in a ZERO21 at (x, y), flying.
struct SceneFixture : ::testing::Test {
  // F refers to the form inside g, so g has to stay declared first: members are built in
  // declaration order, and the reference would otherwise be bound before the game exists.
  TTestGame g;
  TForm1& F = g.F;
  void SetUp() override {
    F.Act[0].FigIndex = kZero21;
    F.Act[0].PicRow = F.Fig[kZero21].PicRow;
    F.Act[0].Mode = amFlying;
    F.Act[0].Camp = 1;
    F.Sprite.Reg(0).SetDisplaySize(34, 34);
    F.GameState = gsBattle;
  }
  // Fills slot k just far enough for placement and drawing, with PicRow taken from the figure
  // table so that shape numbers match the figure. Camp, Facing and the sprite's display size are
  // left alone; tests that depend on them set them afterwards. MaxAct is only raised here, so
  // placing slot 3 after slot 9 keeps 9.
  void Actor(int k, int fig, int mode, int x, int y) {
    TAct& a = F.Act[size_t(k)];
    a.FigIndex = fig;
    a.PicRow = F.Fig[size_t(fig)].PicRow;
    a.Mode = mode;
    a.X = x;
    a.Y = y;
    F.MaxAct = std::max(F.MaxAct, k);
  }
};

// ---- horizontal placement and the camera ----

TEST_F(SceneFixture, GetRXPlacesActorsRelativeToThePlayer) {
  struct Case {
    int PlayerX, Fig, X, Y, SpriteX;
  };
  const Case cases[] = {
      {1000, kZero21, 1000, 0, 303},    // the player's own sprite: 320 - 34 / 2
      {1000, kB29, 1100, 50, 362},      // 100 + 320 - 58
      {5000, kChiha, 4000, 429, -697},  // -1000 + 320 - 35 / 2 (truncated)
      {-300, kZero21, 0, 0, 603},
  };
  for (const Case& c : cases) {
    F.Act[0].X = c.PlayerX;
    F.Act[0].Y = 100;
    Actor(1, c.Fig, amFlying, c.X, c.Y);
    F.CurAct = 1;
    // CurAct names the actor being placed, the argument the one it is measured against. Against
    // the player, the sprite's left edge is the distance plus the screen centre 320 minus half the
    // picture width: the last row gives 300 + 320 - 17 = 603.
    F.GetRX(0);
    EXPECT_EQ(F.Sprite.Reg(1).X, c.SpriteX) << c.X;
    EXPECT_EQ(F.Act[1].RelX[0], c.X - c.PlayerX);
    EXPECT_EQ(F.Act[1].RelY[0], c.Y - 100);
  }
}

TEST_F(SceneFixture, GetRXWithAnotherActorOnlyFillsTheRelativeTables) {
  Actor(1, kZero21, amFlying, 500, 40);
  Actor(2, kB29, amFlying, 800, -60);
  // A marker value. The tables for slot 2 must fill with 500 - 800 = -300 and 40 + 60 = 100, but a
  // measurement against any slot other than the player's must not move the sprite, so 77 has to
  // survive.
  F.Sprite.Reg(1).X = 77;
  F.CurAct = 1;
  F.GetRX(2);
  EXPECT_EQ(F.Act[1].RelX[2], -300);
  EXPECT_EQ(F.Act[1].RelY[2], 100);
  EXPECT_EQ(F.Sprite.Reg(1).X, 77);
}

TEST_F(SceneFixture, CameraBandsFollowThePlayer) {
  struct Case {
    int Y, VY;
    int SpriteY, CamOffsetY, SkyY;
  };
  // The band follows from d = Y + VY / 3, with the look-ahead limited to 200 either way. From d =
  // -280 to 200 ViewOriginY is 200 - d: the row {50, -30} has d = 40, origin 160 and the player at
  // 210. That formula yields 480 at one edge and 0 at the other, the fixed origins of the high and
  // low bands, so the view does not jump when d crosses an edge.
  const Case cases[] = {
      {-600, 0, -120, 0, 0},       // high band: pinned to the ceiling
      {-281, 0, 199, 0, 0},        // last row of the high band
      {-280, 0, 200, 0, 0},        // first row of the middle band
      {100, 300, 100, -480, 480},  // look-ahead 100, d = 200: still middle
      {100, 303, 100, -480, 480},  // d = 201: low band
      {0, -900, 400, -80, 80},     // look-ahead capped at -200
      {0, 900, 0, -480, 480},      // capped at +200
      {50, -30, 210, -320, 320},   // look-ahead -10
      {999, 0, 999, -480, 480},    // last row of the low band
      {-999, 0, -519, 0, 0},       // first row of the high band
  };
  for (const Case& c : cases) {
    // An arbitrary old offset. ViewDeltaY is the new offset minus the old one, so it must come out
    // as CamOffsetY + 123; setting it again for each row keeps the cases independent.
    F.CamOffsetY = -123;
    F.Act[0].Y = c.Y;
    F.Act[0].VY = c.VY;
    F.CurAct = 0;
    F.UpdateCameraY();
    SCOPED_TRACE(testing::Message() << "y " << c.Y << " vy " << c.VY);
    EXPECT_EQ(F.Sprite.Reg(0).Y, c.SpriteY);
    EXPECT_EQ(F.CamOffsetY, c.CamOffsetY);
    EXPECT_EQ(F.BG.ScrollY(), c.SkyY);
    EXPECT_EQ(F.ViewOriginY, c.CamOffsetY + 480);
    EXPECT_EQ(F.ViewDeltaY, c.CamOffsetY + 123);
    // In every band the sky shows -CamOffsetY and the player sits at y + ViewOriginY.
    EXPECT_EQ(F.BG.ScrollY(), -F.CamOffsetY);
    EXPECT_EQ(F.Sprite.Reg(0).Y, c.Y + F.ViewOriginY);
  }
}

TEST_F(SceneFixture, CameraOutsideTheBandsKeepsEverything) {
  // The bands end at 999 either way. Beyond them the offset, the sky and the sprite row keep their
  // last values, and ViewDeltaY must be 0, since effects and smoke add it on every frame and would
  // slide against a view that stands still.
  for (int y : {-1000, 1000, -5000}) {
    F.CamOffsetY = -77;
    F.ViewOriginY = 403;
    F.BG.SetScroll(0, 77);
    F.Sprite.Reg(0).Y = 55;
    F.Act[0].Y = y;
    F.Act[0].VY = 0;
    F.CurAct = 0;
    F.UpdateCameraY();
    EXPECT_EQ(F.CamOffsetY, -77) << y;
    EXPECT_EQ(F.Sprite.Reg(0).Y, 55);
    EXPECT_EQ(F.BG.ScrollY(), 77);
    EXPECT_EQ(F.ViewDeltaY, 0);
  }
}

TEST_F(SceneFixture, OtherActorsHangBelowThePlayersRow) {
  F.Act[0].Y = 100;
  F.Act[0].VY = 0;
  F.CurAct = 0;
  F.UpdateCameraY();  // middle band: player at row 200
  Actor(3, kChiha, amSurface, 0, 429);
  // The player's call has to come first because it sets ViewOriginY, here 200 - 100 = 100. The
  // call for slot 3 adds that origin to the actor's own Y, 429 + 100 = 529, which keeps the
  // vehicle 329 rows below the player.
  F.CurAct = 3;
  F.UpdateCameraY();
  EXPECT_EQ(F.Sprite.Reg(3).Y, 200 + 329);
  EXPECT_EQ(F.Sprite.Reg(3).Y, 429 + F.ViewOriginY);
}

// ---- body shapes ----

TEST_F(SceneFixture, FighterRollFrames) {
  struct Case {
    int PicRow, RollTimer, Facing, Shape;
  };
  // Each picture row holds 16 shapes, eight roll frames facing right and then eight facing left.
  // The frame is (RollTimer + 5) / 6, so timer 42 gives 47 / 6 = 7 and shape 3 * 16 + 7 = 55, or
  // 63 facing left. Timer -2 gives 3 / 6 = 0, which keeps a slightly negative timer on the level
  // frame.
  const Case cases[] = {
      {3, 0, 1, 48},   // level, facing right
      {3, 0, -1, 56},  // level, facing left
      {3, 42, 1, 55},  // roll starts on frame 7
      {3, 42, -1, 63},
      {3, 1, 1, 49},   // (1 + 5) / 6 = 1
      {3, 36, 1, 54},  // 41 / 6 = 6
      {3, 37, 1, 55},
      {3, -2, 1, 48},  // a fast spin can step below 0
      {67, 12, -1, 16 * 67 + 2 + 8},
  };
  for (const Case& c : cases) {
    F.Act[5].PicRow = c.PicRow;
    F.Act[5].RollTimer = c.RollTimer;
    F.Act[5].Facing = int8_t(c.Facing);
    F.SetFighterFrame(5);
    EXPECT_EQ(F.Sprite.Reg(5).Shape, c.Shape) << c.RollTimer << " " << c.Facing;
  }
  // Facing 0 is neither side, so no shape can be worked out and the marker 999 must stay: the
  // sprite keeps its last picture.
  F.Sprite.Reg(5).Shape = 999;
  F.Act[5].Facing = 0;
  F.SetFighterFrame(5);
  EXPECT_EQ(F.Sprite.Reg(5).Shape, 999);
}

TEST_F(SceneFixture, HeavyAircraftAndVehicleFacing) {
  struct Case {
    int PicRow, Facing, Heavy, Vehicle;
  };
  // Heavy aircraft use two shapes a row, 1600 + 2 * row, plus 1 facing left. Vehicles use three,
  // and their facing pair starts at the second: row 5 facing left is 1800 + 15 + 2 = 1817. The
  // first of the three, 1800 + 3 * row, is the wreck picture that SetWreckFrame picks.
  const Case cases[] = {{2, 1, 1604, 1807}, {2, -1, 1605, 1808}, {0, 1, 1600, 1801}, {5, -1, 1611, 1817}};
  for (const Case& c : cases) {
    F.Act[7].PicRow = c.PicRow;
    F.Act[7].Facing = int8_t(c.Facing);
    F.SetHeavyFrame(7);
    EXPECT_EQ(F.Sprite.Reg(7).Shape, c.Heavy);
    F.SetVehicleFrame(7);
    EXPECT_EQ(F.Sprite.Reg(7).Shape, c.Vehicle);
  }
  F.Act[7].Facing = 0;
  F.Sprite.Reg(7).Shape = 1234;
  F.SetHeavyFrame(7);
  F.SetVehicleFrame(7);
  EXPECT_EQ(F.Sprite.Reg(7).Shape, 1234);
}

TEST_F(SceneFixture, WreckFrames) {
  struct Case {
    int Fig, Shape, Z;
    bool Visible;
  };
  const Case cases[] = {
      {kBox, 1700 + 2 * 1, 3, true},    // two-frame family, layer 4 - 1
      {kChiha, 1800 + 3 * 1, 5, true},  // three-frame vehicle, layer 6 - 1
      {kAAC, 1920, 3, true},            // eight-frame gun
      {kZero21, 111, 8, false},         // aircraft: hidden, shape kept
      {kB29, 111, 8, false},
  };
  for (const Case& c : cases) {
    Actor(9, c.Fig, amExploding, 0, 0);
    TDDDDSprReg& body = F.Sprite.Reg(9);
    body.Shape = 111;
    body.Frame = 3;
    // The layer starts at the figure's own value because SetWreckFrame lowers a ground wreck by
    // one from there, which puts it behind intact units of the same layer. For aircraft the layer
    // must stay as it was.
    body.Z = F.Fig[size_t(c.Fig)].Layer;
    body.Visible = true;
    // Slot 9 has companion sprites at 300 + 9, 600 + 9 and 1500 + 9. They are switched on before
    // each case so that the check at the end proves the call hid them, for aircraft as well as
    // ground units.
    for (int r : {309, 609, 1509}) F.Sprite.Reg(r).Visible = true;
    F.SetWreckFrame(9);
    SCOPED_TRACE(F.Fig[size_t(c.Fig)].Name);
    EXPECT_EQ(body.Shape, c.Shape);
    EXPECT_EQ(body.Z, c.Z);
    EXPECT_EQ(body.Visible, c.Visible);
    if (c.Visible) {
      EXPECT_EQ(body.Frame, 0);
    }
    for (int r : {309, 609, 1509}) EXPECT_FALSE(F.Sprite.Reg(r).Visible) << r;
  }
}

// ---- tags ----

TEST_F(SceneFixture, AircraftTagFollowsTheBodyAndHidesByMode) {
  struct Case {
    int Mode;
    bool Visible;
  };
  const Case cases[] = {{amGone, false},    {amFlying, true},   {amOnField, true},    {amOnDeck, true},
                        {amSurface, false}, {amFalling, false}, {amExploding, false}, {amLeaving, true}};
  Actor(4, kZero21, amFlying, 0, 0);
  F.Sprite.Reg(4).X = 100;
  F.Sprite.Reg(4).Y = 50;
  F.Sprite.Reg(4).SetDisplaySize(34, 34);
  F.CurAct = 4;
  for (const Case& c : cases) {
    F.Act[4].Mode = c.Mode;
    F.PlaceTag();
    // The tag is centred under the body: its left edge is 100 + 34 / 2 - 16 = 101 and its top is
    // the body's lower edge, 50 + 34 = 84. The position is expected in every mode, hidden or not,
    // so a tag that reappears is already in place.
    EXPECT_EQ(F.Sprite.Reg(304).X, 100 + 17 - 16);
    EXPECT_EQ(F.Sprite.Reg(304).Y, 84);
    EXPECT_EQ(F.Sprite.Reg(304).Visible, c.Visible) << c.Mode;
  }
  F.Act[4].Mode = amFlying;
  F.TagsOn = false;
  F.PlaceTag();
  EXPECT_FALSE(F.Sprite.Reg(304).Visible);
}

TEST_F(SceneFixture, OrdnanceIconBlinksWhileStoresAreAboard) {
  struct Case {
    int Frame, Mode, SubCount;
    bool Runout;
    bool Visible;
    int Shape;
  };
  // The blink phase is FrameCount / 10: frames 10 to 19 give 1, odd and shown, frame 20 gives 2,
  // even and hidden. The icon does not follow the tag's modes: it still blinks in amSurface, where
  // the tag is hidden, and is off in amLeaving, where the tag shows.
  const Case cases[] = {
      {10, amFlying, 2, false, true, 2450},  // an odd number of ten-frame periods: shown
      {19, amFlying, 2, false, true, 2450},  {20, amFlying, 2, false, false, -1},    // even: hidden
      {0, amFlying, 2, false, false, -1},    {10, amFlying, 0, false, false, 2450},  // nothing aboard
      {10, amFlying, 0, true, true, 2452},                                           // out of fuel: its own icon
      {10, amSurface, 1, false, true, 2450}, {10, amFalling, 2, false, false, -1},
      {10, amLeaving, 2, false, false, -1},
  };
  Actor(4, kZero21, amFlying, 0, 0);
  F.Act[4].SubWeapon = 30;
  F.Sprite.Reg(4).X = 200;
  F.Sprite.Reg(4).Y = 60;
  F.Sprite.Reg(4).SetDisplaySize(34, 34);
  F.CurAct = 4;
  for (const Case& c : cases) {
    F.FrameCount = c.Frame;
    F.Act[4].Mode = c.Mode;
    F.Act[4].SubCount = c.SubCount;
    F.Act[4].Factors = c.Runout ? TActFactor{TActFactorM::runout} : TActFactor{};
    // The marker separates two ways of being hidden. A shape still at -1 means that the phase or
    // the mode stopped the call before it chose a picture; 2450 with Visible false means that the
    // picture was chosen but nothing is aboard to show.
    F.Sprite.Reg(3904).Shape = -1;
    F.PlaceTag();
    const TDDDDSprReg& icon = F.Sprite.Reg(3904);
    SCOPED_TRACE(testing::Message() << "frame " << c.Frame << " mode " << c.Mode);
    EXPECT_EQ(icon.Visible, c.Visible);
    EXPECT_EQ(icon.Shape, c.Shape);
    if (c.Shape >= 0) {
      EXPECT_EQ(icon.X, 200 + 17 - 4);
      EXPECT_EQ(icon.Y, 60);
      EXPECT_EQ(F.Sprite.DisplayWidth(3904), 8);
      EXPECT_EQ(F.Sprite.DisplayHeight(3904), 8);
    }
  }
}

TEST_F(SceneFixture, GroundTagIsPinnedToTheBottomRow) {
  struct Case {
    int SpriteY, TagY;
  };
  // The tag normally sits 16 rows above the sprite's top. For tops from 480 to 736 it stays at
  // 464, so a unit just under the lower screen edge still shows its tag on the last 16 rows. At
  // 737 the plain rule is back: 737 - 16 = 721.
  const Case cases[] = {{300, 284}, {479, 463}, {480, 464}, {600, 464}, {736, 464}, {737, 721}, {-50, -66}};
  Actor(6, kChiha, amSurface, 0, 429);
  F.Act[6].Camp = 2;
  F.Sprite.Reg(6).X = 40;
  F.Sprite.Reg(6).SetDisplaySize(35, 32);
  F.CurAct = 6;
  for (const Case& c : cases) {
    F.Sprite.Reg(6).Y = c.SpriteY;
    F.PlaceGroundTag();
    EXPECT_EQ(F.Sprite.Reg(306).X, 40 + 17 - 16);
    EXPECT_EQ(F.Sprite.Reg(306).Y, c.TagY) << c.SpriteY;
    EXPECT_TRUE(F.Sprite.Reg(306).Visible);
  }
  F.Act[6].Mode = amExploding;
  F.PlaceGroundTag();
  EXPECT_FALSE(F.Sprite.Reg(306).Visible);

  // Neutral units carry no tag at all.
  Actor(8, kBox, amSurface, 0, 429);
  F.Act[8].Camp = 0;
  // The marker shows that PlaceGroundTag leaves a Camp 0 unit's tag wholly untouched; a tag that
  // was moved and then hidden would pass the visibility check but lose this value.
  F.Sprite.Reg(308).Y = 12345;
  F.CurAct = 8;
  F.PlaceGroundTag();
  EXPECT_EQ(F.Sprite.Reg(308).Y, 12345);
  EXPECT_FALSE(F.Sprite.Reg(308).Visible);
}

// ---- effect slots ----

int SlotsInUse(const TForm1& f) {
  // Counts from the table itself, so that tests can compare the result with LiveEffects, which the
  // game keeps as a separate running number; the two must agree after every spawn and update.
  int n = 0;
  for (const TEffect& e : f.Effect) n += e.Kind != ekFree;
  return n;
}

TEST_F(SceneFixture, EffectsStartOnlyInsideTheView) {
  struct Case {
    int X;
    bool Starts;
  };
  // An effect may start up to 320 columns outside the 640 wide screen on either side, both limits
  // included. The tables are cleared before each row, so the count is 1 or 0 for that request
  // alone.
  const Case cases[] = {{-321, false}, {-320, true}, {0, true}, {960, true}, {961, false}, {5000, false}};
  for (const Case& c : cases) {
    F.ClearEffectTables();
    F.SpawnEffect(ekGroundBurst, c.X, 0, 0, 0);
    EXPECT_EQ(SlotsInUse(F), c.Starts ? 1 : 0) << c.X;
  }
}

TEST_F(SceneFixture, EffectKindsSetShapeSizeLifeAndRow) {
  F.ViewOriginY = 300;
  // The arguments after the kind are x, size, side and y. The ground burst and the smoke cloud
  // take their row from ViewOriginY instead of y, while the explosion and the debris stand on the
  // given y: 400 - 30 = 370 and 250 - 2 = 248. Slot n draws through sprite 1800 + n.
  F.SpawnEffect(ekGroundBurst, 100, 0, 0, 0);
  F.SpawnEffect(ekExplosion, 200, -30, 0, 400);
  F.SpawnEffect(ekDebris, 300, 0, -5, 250);
  F.SpawnEffect(ekSmokeCloud, 400, 0, 0, 0);
  F.SpawnEffect(3, 400, 0, 0, 0);  // no such kind

  const TDDDDSprReg& burst = F.Sprite.Reg(1800);
  EXPECT_EQ(F.Effect[0].Kind, ekGroundBurst);
  EXPECT_EQ(F.Effect[0].Life, 20);
  EXPECT_EQ(burst.Shape, 2300);
  EXPECT_EQ(burst.LastFrame, 4);
  EXPECT_EQ(burst.X, 100);
  EXPECT_EQ(burst.Y, 300 + 455 - 16);
  EXPECT_EQ(burst.Z, 12);
  EXPECT_TRUE(burst.Visible);
  EXPECT_EQ(F.Sprite.DisplayWidth(1800), 16);

  // A negative size counts by its absolute value.
  const TDDDDSprReg& boom = F.Sprite.Reg(1801);
  EXPECT_EQ(F.Effect[1].Life, 40);
  EXPECT_TRUE(InRange(boom.Shape, 2330, 2332));
  EXPECT_EQ(boom.X, 200 - 15);
  EXPECT_EQ(boom.Y, 400 - 30);
  EXPECT_EQ(F.Sprite.DisplayWidth(1801), 30);
  EXPECT_EQ(F.Sprite.DisplayHeight(1801), 30);

  const TDDDDSprReg& spark = F.Sprite.Reg(1802);
  EXPECT_EQ(F.Effect[2].Life, 30);
  EXPECT_TRUE(InRange(spark.Shape, 2200, 2204));
  EXPECT_TRUE(InRange(F.Effect[2].DriftX, -6, 0));  // away to the side's sign
  EXPECT_TRUE(InRange(F.Effect[2].DriftY, -2, 1));
  EXPECT_EQ(spark.Y, 248);
  EXPECT_EQ(F.Sprite.DisplayWidth(1802), 2);

  const TDDDDSprReg& cloud = F.Sprite.Reg(1803);
  // The cloud's size is random, so the row limits have to use the width actually drawn. With w = 8
  // the top lies between 300 + 467 - 8 - 23 = 736 and 759.
  const int w = F.Sprite.DisplayWidth(1803);
  EXPECT_TRUE(InRange(F.Effect[3].Life, 24, 59));
  EXPECT_TRUE(InRange(w, 8, 23));
  EXPECT_EQ(F.Sprite.DisplayHeight(1803), w);
  EXPECT_TRUE(InRange(cloud.Y, 300 + 467 - w - 23, 300 + 467 - w));

  EXPECT_EQ(F.Effect[4].Kind, ekFree);
  EXPECT_EQ(F.LiveEffects, 4);
}

TEST_F(SceneFixture, EffectTableHoldsAtMost1200) {
  // The last five requests find no free slot and must be dropped without a trace: neither the
  // table nor LiveEffects may go beyond kEffects.
  for (int i = 0; i < kEffects + 5; ++i) F.SpawnEffect(ekGroundBurst, 10, 0, 0, 0);
  EXPECT_EQ(SlotsInUse(F), kEffects);
  EXPECT_EQ(F.LiveEffects, kEffects);
  // A freed slot is the first one taken again.
  F.Effect[700].Kind = ekFree;
  // Only Kind was cleared by hand, so LiveEffects still says that the table is full. The spawn has
  // to succeed all the same, which means that free slots are found by looking at Kind and not by
  // trusting the counter.
  F.SpawnEffect(ekExplosion, 10, 8, 0, 100);
  EXPECT_EQ(F.Effect[700].Kind, ekExplosion);
}

TEST_F(SceneFixture, ExplosionBlinksGrowsAndEnds) {
  F.SpawnEffect(ekExplosion, 100, 20, 0, 300);
  const TDDDDSprReg& r = F.Sprite.Reg(1800);
  struct Step {
    int Update;  // 1-based
    bool Visible;
    int Width, X;
  };
  // Life 40 on the first update (hidden), then by life mod 4: 3, 2 shown,
  // 1 hidden, 0 shown and grown.
  const Step steps[] = {{1, false, 20, 90}, {2, true, 20, 90},  {3, true, 20, 90},
                        {4, false, 20, 90}, {5, true, 24, 88},  {9, true, 28, 86},
                        {8, false, 24, 88}, {39, true, 56, 72}, {40, false, 56, 72}};
  // Update n sees life 41 - n. Each growth adds 4 to the width and moves x back by 2, so the burst
  // stays centred. It happens at lives 36, 32 and so on down to 4, nine times in all, which gives
  // 20 + 36 = 56 wide and x = 90 - 18 = 72 by update 39. Life 40 is also a multiple of 4 but must
  // neither show nor grow.
  for (int done = 1; done <= 40; ++done) {
    F.UpdateEffects();
    for (const Step& s : steps) {
      if (s.Update != done) continue;
      EXPECT_EQ(r.Visible, s.Visible) << done;
      EXPECT_EQ(F.Sprite.DisplayWidth(1800), s.Width) << done;
      EXPECT_EQ(r.X, s.X) << done;
    }
  }
  EXPECT_EQ(F.Effect[0].Kind, ekFree);
  EXPECT_EQ(F.LiveEffects, 0);
}

// Slots freed ahead of a live one leave a gap: the one behind it still
// counts down every frame, to the frame it ends.
TEST_F(SceneFixture, EffectsBehindFreedSlotsKeepRunning) {
  F.SpawnEffect(ekGroundBurst, 100, 0, 0, 0);  // slot 0, 20 frames
  F.SpawnEffect(ekDebris, 100, 0, 1, 200);     // slot 1, 30 frames
  F.SpawnEffect(ekExplosion, 100, 8, 0, 300);  // slot 2, 40 frames
  struct Step {
    int Updates;  // in all
    int Live;
    int LastLife;  // of slot 2
  };
  // Slot 0 ends at update 20 and slot 1 at update 30. From then on LiveEffects is 1 while the live
  // entry sits at index 2, so an update that walked only the first LiveEffects slots would freeze
  // it. Its life must be 40 minus the updates so far.
  const Step steps[] = {{19, 3, 21}, {20, 2, 20}, {29, 2, 11}, {30, 1, 10}, {35, 1, 5}, {39, 1, 1}, {40, 0, 0}};
  int done = 0;
  for (const Step& s : steps) {
    while (done < s.Updates) {
      F.UpdateEffects();
      ++done;
    }
    EXPECT_EQ(F.LiveEffects, s.Live) << done;
    EXPECT_EQ(SlotsInUse(F), s.Live) << done;
    EXPECT_EQ(F.Effect[2].Life, s.LastLife) << done;
  }
  EXPECT_EQ(F.Effect[2].Kind, ekFree);
  EXPECT_FALSE(F.Sprite.Reg(1802).Visible);
}

TEST_F(SceneFixture, SmokeCloudStaysHiddenUntilBelowFortyAndNeverBlinks) {
  F.SpawnEffect(ekSmokeCloud, 100, 0, 0, 0);
  int life = F.Effect[0].Life;
  while (F.Effect[0].Kind != ekFree) {
    F.UpdateEffects();
    // The update that frees the slot also ends the drawing, so the visibility rule no longer
    // applies. Leaving before the decrement is what makes the local count finish at 1, the life
    // the last update saw.
    if (F.Effect[0].Kind == ekFree) break;
    EXPECT_EQ(F.Sprite.Reg(1800).Visible, life < 40) << life;
    --life;
  }
  EXPECT_EQ(life, 1);
}

TEST_F(SceneFixture, EffectsDriftWithTheScene) {
  F.SpawnEffect(ekDebris, 100, 0, 1, 200);
  // The random drift is replaced by fixed values so that the sum can be checked. The effect moves
  // by its own drift, against the player's step and with the camera: 3 - 5 = -2 columns and -1 + 4
  // = 3 rows.
  F.Effect[0].DriftX = 3;
  F.Effect[0].DriftY = -1;
  F.Act[0].StepX = 5;
  F.ViewDeltaY = 4;
  const int x = F.Sprite.Reg(1800).X, y = F.Sprite.Reg(1800).Y;
  F.UpdateEffects();
  EXPECT_EQ(F.Sprite.Reg(1800).X, x + 3 - 5);
  EXPECT_EQ(F.Sprite.Reg(1800).Y, y - 1 + 4);
}

// ---- smoke puffs ----

TEST_F(SceneFixture, SmokeEmissionIsThinnedToOneInFour) {
  // The same generator, run beside the game, says which requests start a puff.
  TRandom shadow = F.Rng;
  int started = 0;
  for (int call = 0; call < 200; ++call) {
    const int before = int(std::count_if(F.Smoke.begin(), F.Smoke.end(), [](const TSmoke& s) { return s.Active; }));
    const bool expect = shadow.Random(20) >= 15;
    // A request that passes draws twice more for the position, and the copy must draw as often or
    // it falls out of step on the next call. The values 15 to 19 pass, 5 out of 20, so about 50 of
    // the 200 requests start a puff.
    if (expect) {
      shadow.Random(32);
      shadow.Random(32);
    }
    F.EmitSmoke(true, 300, 200);
    const int after = int(std::count_if(F.Smoke.begin(), F.Smoke.end(), [](const TSmoke& s) { return s.Active; }));
    EXPECT_EQ(after - before, expect ? 1 : 0) << call;
    started += after - before;
  }
  EXPECT_EQ(F.RandSeed, shadow.RandSeed);
  EXPECT_GT(started, 20);
  EXPECT_LT(started, 80);
}

TEST_F(SceneFixture, NoFreePuffMeansNothingAndNoRandomDraw) {
  // With each puff taken, EmitSmoke must give up before its first draw. The random sequence then
  // depends only on requests that had a slot to fill.
  for (TSmoke& s : F.Smoke) s.Active = 1;
  const uint32_t seed = F.RandSeed;
  for (int i = 0; i < 10; ++i) F.EmitSmoke(true, 0, 0);
  EXPECT_EQ(F.RandSeed, seed);
}

// Emits until one puff starts; returns its index.
int EmitOne(TForm1& f, bool atPoint, int x, int y) {
  // Most requests are turned down by chance, so the same request is repeated until the first free
  // slot turns active. With no free slot nothing is ever emitted, and the result after all tries
  // is -1.
  for (int tries = 0; tries < 1000; ++tries) {
    for (int i = 0; i < kSmokes; ++i)
      if (!f.Smoke[size_t(i)].Active) {
        f.EmitSmoke(atPoint, x, y);
        if (f.Smoke[size_t(i)].Active) return i;
        // Ends only the slot search: the next try looks for the first free slot again, which is
        // the same one, as nothing was started.
        break;
      }
  }
  return -1;
}

TEST_F(SceneFixture, PuffAtAPointIsATexturedSquare) {
  const int i = EmitOne(F, true, 300, 200);
  ASSERT_EQ(i, 0);
  const TSmoke& s = F.Smoke[0];
  EXPECT_EQ(s.Life, 60);
  EXPECT_EQ(s.DriftY, -2);
  // The 32 pixel square is centred on the point and then shifted by 0 to 31, which gives 300 - 16
  // = 284 up to 315. Y follows the same rule around 200.
  EXPECT_TRUE(InRange(s.X, 284, 315));
  EXPECT_TRUE(InRange(s.Y, 184, 215));
  const float x = float(s.X), y = float(s.Y);
  const float want[4][4] = {{x, y, 0, 0}, {x + 32, y, 1, 0}, {x, y + 32, 0, 1}, {x + 32, y + 32, 1, 1}};
  for (int v = 0; v < 4; ++v) {
    EXPECT_FLOAT_EQ(s.V[size_t(v)].sx, want[v][0]);
    EXPECT_FLOAT_EQ(s.V[size_t(v)].sy, want[v][1]);
    EXPECT_FLOAT_EQ(s.V[size_t(v)].tu, want[v][2]);
    EXPECT_FLOAT_EQ(s.V[size_t(v)].tv, want[v][3]);
    EXPECT_EQ(s.V[size_t(v)].color, 0x00808080u);
  }
  // Sprite 3550 belongs to slot 0 of the opaque variant. A translucent puff is drawn from its four
  // vertices alone, so the sprite must stay hidden or the puff would appear twice.
  EXPECT_FALSE(F.Sprite.Reg(3550).Visible);
}

TEST_F(SceneFixture, PuffAtTheActorRisesUnlessItFlies) {
  struct Case {
    int Mode, Drift;
  };
  const Case cases[] = {{amFlying, 0}, {amLeaving, 0}, {amSurface, -2}, {amExploding, -2}, {amGone, -2}};
  Actor(2, kChiha, amSurface, 0, 0);
  F.Sprite.Reg(2).X = 100;
  F.Sprite.Reg(2).Y = 400;
  F.Sprite.Reg(2).SetDisplaySize(35, 32);
  F.CurAct = 2;
  for (const Case& c : cases) {
    // Frees slot 0 again, so that each mode's puff lands there and the checks below can use a
    // fixed index.
    F.ClearEffectTables();
    F.Act[2].Mode = c.Mode;
    ASSERT_EQ(EmitOne(F, false, 0, 0), 0);
    EXPECT_EQ(F.Smoke[0].DriftY, c.Drift) << c.Mode;
    // The puff starts at a random column across the body, 0 to 34 for a display width of 35, less
    // half its own 32 pixels. Its row is the body's top without any random part.
    EXPECT_TRUE(InRange(F.Smoke[0].X, 100 - 16, 100 + 34 - 16));
    EXPECT_EQ(F.Smoke[0].Y, 400);
  }
}

TEST_F(SceneFixture, OpaquePuffIsAFlickeringSprite) {
  F.ABLEND = 1;
  ASSERT_EQ(EmitOne(F, true, 300, 200), 0);
  const TDDDDSprReg& r = F.Sprite.Reg(3550);
  EXPECT_EQ(r.Shape, 2305);
  EXPECT_TRUE(InRange(r.Z, 7, 9));
  EXPECT_TRUE(r.Visible);
  EXPECT_EQ(F.Sprite.DisplayWidth(3550), 24);

  F.Act[0].StepX = 2;
  F.ViewDeltaY = 1;
  const int x = r.X, y = r.Y;
  // Hidden on every third frame (life mod 3 = 1), the last one (life 1) included.
  for (int frame = 1; frame <= 60; ++frame) {
    // Read before the call because DrawSmoke counts the life down, and the blink goes by the value
    // it had on entry: 60 and 59 are shown, 58 is hidden. x and y above are copies, while r is a
    // reference that follows the sprite.
    const int life = F.Smoke[0].Life;
    F.DrawSmoke();
    EXPECT_EQ(r.Visible, life % 3 != 1) << life;
    EXPECT_EQ(r.X, x - 2 * frame);
    EXPECT_EQ(r.Y, y + (-2 + 1) * frame);
  }
  EXPECT_EQ(F.Smoke[0].Active, 0);
  EXPECT_TRUE(InRange(F.Sprite.DisplayWidth(3550), 24 + 20, 24 + 60));
}

TEST_F(SceneFixture, TranslucentPuffDriftsAndGrows) {
  ASSERT_EQ(EmitOne(F, true, 300, 200), 0);
  const TSmoke before = F.Smoke[0];
  F.Act[0].StepX = 5;
  F.ViewDeltaY = 3;
  F.DrawSmoke();
  // The direction in which each corner moves away from the centre, in the order top left, top
  // right, bottom left, bottom right. Half a pixel each way makes the quad one pixel wider and
  // taller per frame, on top of the common shift of -5 columns and -2 + 3 = 1 row.
  const float gx[4] = {-0.5f, 0.5f, -0.5f, 0.5f}, gy[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
  for (int v = 0; v < 4; ++v) {
    EXPECT_FLOAT_EQ(F.Smoke[0].V[size_t(v)].sx, before.V[size_t(v)].sx - 5 + gx[v]);
    EXPECT_FLOAT_EQ(F.Smoke[0].V[size_t(v)].sy, before.V[size_t(v)].sy - 2 + 3 + gy[v]);
  }
  EXPECT_EQ(F.Smoke[0].Life, 59);
  for (int i = 0; i < 59; ++i) F.DrawSmoke();
  EXPECT_EQ(F.Smoke[0].Active, 0);
}

// ---- tracers ----

TEST_F(SceneFixture, TracerQuadFollowsTheShot) {
  struct V2 {
    float X, Y;
  };
  struct Case {
    int Weapon, VX, VY;
    V2 V[4];
  };
  // Shot cell at (100, 50). 12.7mm: head half-size 1, length factor 1;
  // 30.0mm: half-size 2.
  const Case cases[] = {
      {2, 14, 0, {{90, 52}, {102, 52}, {105, 55}, {90, 54}}},       // level: second head orientation
      {2, -14, 250, {{118, 49}, {102, 52}, {105, 55}, {118, 51}}},  // vx vy < 0
      {4, 12, 250, {{92, 49}, {101, 56}, {106, 51}, {92, 51}}},     // vx vy > 0
      {4, -10, -150, {{114, 54}, {101, 56}, {106, 51}, {114, 56}}},
      {6, 0, 700, {{108, 44}, {101, 51}, {106, 56}, {108, 46}}},  // shell, length factor 2, vx 0
  };
  // In the first four rows the tail's column is 104 - VX: 104 - 14 = 90 and 104 + 14 = 118. The
  // head edge is tilted to lie across the flight. With VX * VY above 0 it runs from lower left to
  // upper right, (101, 56) to (106, 51); with a negative or zero product it runs from upper left
  // to lower right.
  for (const Case& c : cases) {
    TShot& s = F.Shot[17];
    s.Weapon = c.Weapon;
    s.VX = c.VX;
    s.VY = c.VY;
    F.Sprite.Reg(917).X = 100;
    F.Sprite.Reg(917).Y = 50;
    F.UpdateTracer(17);
    const TBulS& w = F.Bul[size_t(c.Weapon)];
    // Vertices 1 and 2 form the head and 0 and 3 the tail, hence the order of the colours; the
    // shade runs from TrailColor1 at the shot to TrailColor2 at the end of the trail.
    const uint32_t colours[4] = {w.TrailColor2, w.TrailColor1, w.TrailColor1, w.TrailColor2};
    const float uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int v = 0; v < 4; ++v) {
      SCOPED_TRACE(testing::Message() << "weapon " << c.Weapon << " vx " << c.VX << " vy " << c.VY << " v" << v);
      EXPECT_FLOAT_EQ(s.Trail[size_t(v)].sx, c.V[v].X);
      EXPECT_FLOAT_EQ(s.Trail[size_t(v)].sy, c.V[v].Y);
      EXPECT_EQ(s.Trail[size_t(v)].color, colours[v]);
      EXPECT_FLOAT_EQ(s.Trail[size_t(v)].tu, uv[v][0]);
      EXPECT_FLOAT_EQ(s.Trail[size_t(v)].tv, uv[v][1]);
      EXPECT_FLOAT_EQ(s.Trail[size_t(v)].sz, 0.5f);
      EXPECT_FLOAT_EQ(s.Trail[size_t(v)].rhw, 0.2f);
      EXPECT_EQ(s.Trail[size_t(v)].specular, 0u);
    }
  }
}

TEST_F(SceneFixture, OnlyLiveTracedShotsAreDrawn) {
  auto shoot = [&](int slot, int weapon, int x) {
    F.Shot[size_t(slot)].Weapon = weapon;
    F.Shot[size_t(slot)].VX = 15;
    F.Shot[size_t(slot)].VY = 0;
    F.Sprite.Reg(900 + slot).X = x;
    F.Sprite.Reg(900 + slot).Y = 100;
    F.UpdateTracer(slot);
  };
  shoot(0, 4, 100);   // 30.0mm
  shoot(1, 30, 300);  // bomb: no tracer
  shoot(2, 4, 500);
  // The vertices of the quad are still in the slot, so DrawTracers has to test Weapon when it
  // draws; relying on the stored quad would leave the trail of a finished shot on the screen.
  F.Shot[2].Weapon = 0;  // freed after its quad was built
  F.BackBuffer.Fill(0);
  F.DrawTracers();
  // Counts drawn pixels in a window of 40 by 25 around one shot. The shots stand 200 columns
  // apart, so the windows cannot overlap and ink in one cannot come from another.
  auto inkNear = [&](int x0) {
    int n = 0;
    for (int y = 90; y < 115; ++y)
      for (int x = x0 - 20; x < x0 + 20; ++x) n += F.BackBuffer.Pixel(x, y) != 0;
    return n;
  };
  EXPECT_GT(inkNear(100), 0);
  EXPECT_EQ(inkNear(300), 0);
  EXPECT_EQ(inkNear(500), 0);
}

// ---- silhouettes, clouds, ground, tables ----

TEST_F(SceneFixture, SilhouettesShowTheSectorsAroundThePlayer) {
  // The offset shifts sector numbers so that negative sectors get a valid index. A value of 0
  // means no silhouette, and a value v shows shape 2409 + v: 3 gives 2412 and 7 gives 2416.
  auto setSlot = [&](int s, int v) { F.Combat.SilhouetteMap[size_t(s + kSilhouetteOffset)] = int8_t(v); };
  for (int s = -3; s <= 10; ++s) setSlot(s, 0);
  setSlot(2, 3);
  setSlot(6, 7);
  setSlot(-1, 1);
  F.ViewOriginY = 100;
  F.Act[0].X = 1000;  // sector 3
  F.PlaceSilhouettes();
  for (int i = -3; i <= 3; ++i) {
    const TDDDDSprReg& r = F.Sprite.Reg(1452 + i);
    const int sector = 3 + i;
    const bool shown = sector == 2 || sector == 6;
    EXPECT_EQ(r.Visible, shown) << sector;
    if (!shown) continue;
    EXPECT_EQ(r.Shape, sector == 2 ? 2412 : 2416);
    // Distances shrink to four fifths, so the silhouettes pass more slowly than the scene. Sector
    // 2 lies at 640 - 1000 = -360 from the player, which gives -288 + 304 = 16.
    EXPECT_EQ(r.X, (sector * 320 - 1000) * 4 / 5 + 304);
    EXPECT_EQ(r.Y, 491);
    EXPECT_EQ(r.Z, 0);
    EXPECT_EQ(F.Sprite.DisplayWidth(1452 + i), 288);
  }
  EXPECT_EQ(F.Sprite.Reg(1451).X, 16);

  // Left of the map the sector number truncates towards zero.
  F.Act[0].X = -100;
  F.PlaceSilhouettes();
  // -100 / 320 is 0, so the seven sprites now stand for sectors -3 to 3. Sprite 1451 has changed
  // from sector 2 to sector -1: a sprite belongs to a distance from the player's sector, not to a
  // fixed sector.
  EXPECT_TRUE(F.Sprite.Reg(1451).Visible);  // sector -1
  EXPECT_EQ(F.Sprite.Reg(1451).X, (-320 + 100) * 4 / 5 + 304);
  EXPECT_TRUE(F.Sprite.Reg(1454).Visible);  // sector 2
}

TEST_F(SceneFixture, CloudsScatterByTheCamera) {
  for (int origin : {0, 200, 279, 280, 480}) {
    F.ViewOriginY = origin;
    F.InitClouds();
    // The range of rows grows with the origin up to 279, where k is 509, and is fixed at 530 from
    // 280 on; origins 279 and 280 test both sides of that switch.
    const int k = origin < 280 ? origin + 230 : 530;
    for (const TCloud& c : F.Cloud) {
      SCOPED_TRACE(origin);
      EXPECT_TRUE(InRange(c.X, 0, 639));
      EXPECT_TRUE(InRange(c.Y, -100, k - 101));
      ASSERT_TRUE(InRange(c.Depth, 1, 10));
      // Width and height shrink by 10 / (Depth + 10), so a cloud at depth 10 has half its base
      // size, 192 to 383 wide. Dividing the limits in the same integer order keeps the rounding
      // equal to the game's.
      EXPECT_TRUE(InRange(c.Width, 384 * 10 / (c.Depth + 10), 767 * 10 / (c.Depth + 10)));
      EXPECT_TRUE(InRange(c.Height, 192 * 10 / (c.Depth + 10), 383 * 10 / (c.Depth + 10)));
      EXPECT_TRUE(InRange(c.Phase, 0, 89));
      EXPECT_TRUE(InRange(c.Texture, 0, 1));
      // Higher clouds are brighter: at origin 0 a cloud at -100 gets 540 / 7 = 77. The
      // multiplication copies this byte into all three colour channels, 0x4D4D4D.
      const uint32_t g = uint8_t((origin + 440 - c.Y) / 7);
      EXPECT_EQ(c.V[0].color, g * 0x010101u);
      EXPECT_FLOAT_EQ(c.V[3].sx, float(c.X + c.Width));
      EXPECT_FLOAT_EQ(c.V[3].sy, float(c.Y + c.Height));
    }
  }
}

TEST_F(SceneFixture, CloudsAndSpeedLinesMoveByDepth) {
  F.InitClouds();
  for (TCloud& c : F.Cloud) c.X = 300, c.Y = 100;
  // Both movements are scaled by 20 / (Depth + 10). Depth 1 turns a step of 10 into 200 / 11 = 18
  // columns, while depth 10 gives a factor of exactly 1, so that cloud keeps pace with the scene.
  F.Cloud[0].Depth = 1;
  F.Cloud[1].Depth = 10;
  F.Act[0].StepX = 10;
  F.Act[0].VX = 0;  // nothing is recycled without speed
  F.Act[0].VY = 0;
  F.ViewDeltaY = 11;
  F.DrawClouds();
  EXPECT_EQ(F.Cloud[0].X, 300 - 200 / 11);
  EXPECT_EQ(F.Cloud[0].Y, 100 + 220 / 11);
  EXPECT_EQ(F.Cloud[1].X, 290);
  EXPECT_EQ(F.Cloud[1].Y, 111);

  // Behind the wipe into the battle the camera stands still: the set-up
  // frame's change is not applied again.
  F.GameState = gsTransition;
  F.DrawClouds();
  EXPECT_EQ(F.Cloud[1].X, 280);
  EXPECT_EQ(F.Cloud[1].Y, 111);
  F.GameState = gsBattle;

  struct Case {
    int Depth, VX, VY, DeltaY, X, Y;
  };
  // A line moves against the player by speed / (20 * Depth): 400 / 20 = 20 columns at depth 1, and
  // 400 / 80 = 5 at depth 4. ViewDeltaY only decides whether there is vertical movement and is not
  // added itself: with 5 the row changes by 100 / 20 = 5, giving 195.
  const Case cases[] = {{1, 400, 100, 0, 180, 200},  // no vertical movement while the view stands
                        {1, 400, 100, 5, 180, 195},
                        {4, -400, -160, 1, 205, 202},
                        {2, 79, 0, 0, 199, 200}};  // -79 / 40 truncates to -1
  for (const Case& c : cases) {
    TForm1::TSpeedLine& s = F.SpeedLines[0];
    s.X = 200;
    s.Y = 200;
    s.Depth = c.Depth;
    s.ColorIndex = 3;
    F.Act[0].VX = c.VX;
    F.Act[0].VY = c.VY;
    F.ViewDeltaY = c.DeltaY;
    F.DrawSpeedLines();
    EXPECT_EQ(s.X, c.X) << c.Depth << " " << c.VX;
    EXPECT_EQ(s.Y, c.Y);
    // The streak joins the place before the move, vertex 0, to the place after it, vertex 1, so
    // its length shows the speed.
    EXPECT_FLOAT_EQ(s.V[0].sx, 200.0f);
    EXPECT_FLOAT_EQ(s.V[0].tu, 1.0f);
    EXPECT_FLOAT_EQ(s.V[1].sx, float(c.X));
    EXPECT_FLOAT_EQ(s.V[1].sy, float(c.Y));
    EXPECT_FLOAT_EQ(s.V[1].tu, 0.0f);
    EXPECT_EQ(s.V[0].color, 0x00AAAAAAu);
  }
}

TEST_F(SceneFixture, GroundStripBlocksAndShift) {
  struct Case {
    int A, Shift;
  };
  // The pattern repeats every 1920, so whole multiples give 0. In between, the shift is minus half
  // the remainder, cut to a whole number: 1000 gives -500, and 3 gives -1 rather than -1.5.
  const Case cases[] = {{-960, -480}, {1920, 0}, {-1920, 0}, {1000, -500}, {0, 0}, {-3840, 0}, {3, -1}};
  for (const Case& c : cases) {
    F.DrawGroundStrip(c.A);
    EXPECT_EQ(F.GroundShift, c.Shift) << c.A;
  }
}

TEST_F(SceneFixture, GroundStripShowsBlockJThenBlockJPlusOne) {
  // Skins as plain colours: block 0 red, block 1 blue.
  F.MissionNo = 5;
  TMissionData& m = F.MissionData[5];
  // Block numbers are stored with an offset of 3, so entries 3 and 4 are blocks 0 and 1. Skin is
  // the index into SkinTex, which is why textures 1 and 2 are the ones filled.
  m.Skins[3].Skin = 1;
  m.Skins[4].Skin = 2;
  F.SkinTex[1].Create(256, 128);
  F.SkinTex[1].Fill(0xFF0000);
  F.SkinTex[2].Create(256, 128);
  F.SkinTex[2].Fill(0x0000FF);
  F.ViewOriginY = 0;
  F.BackBuffer.Fill(0);
  F.DrawGroundStrip(1000);  // b = 750, block 0, r = -750: the join is at x = 370 on the top edge
  const uint32_t left = F.BackBuffer.Pixel(360, 431), right = F.BackBuffer.Pixel(380, 431);
  EXPECT_GT((left >> 16) & 0xFF, 0u);
  EXPECT_EQ(left & 0xFF, 0u);
  EXPECT_EQ((right >> 16) & 0xFF, 0u);
  EXPECT_GT(right & 0xFF, 0u);
  // The top edge is shaded darker than the bottom edge (whose join lies at x = 350).
  EXPECT_LT((F.BackBuffer.Pixel(300, 431) >> 16) & 0xFF, (F.BackBuffer.Pixel(300, 478) >> 16) & 0xFF);
  // Column 355 is left of the join on the top edge, 370, but right of the one on the bottom edge,
  // 350. Blue here shows that the join slants with the strip. Row 420 lies above the strip and
  // must stay black.
  EXPECT_GT(F.BackBuffer.Pixel(355, 478) & 0xFF, 0u);
  EXPECT_EQ(F.BackBuffer.Pixel(360, 420), 0u);
}

TEST_F(SceneFixture, ClearEffectTablesFreesEverySlot) {
  // These fill sprites 1800 to 1849, whose two ends are checked below. The smoke and shot slots
  // are only marked by hand, so their sprites 3550 and 900 have to be switched on separately for
  // the hiding to be visible.
  for (int i = 0; i < 50; ++i) F.SpawnEffect(ekGroundBurst, 0, 0, 0, 0);
  for (TSmoke& s : F.Smoke) s.Active = 1;
  for (TShot& s : F.Shot) s.Weapon = 3;
  F.Sprite.Reg(900).Visible = F.Sprite.Reg(3550).Visible = true;
  F.ClearEffectTables();
  EXPECT_EQ(SlotsInUse(F), 0);
  EXPECT_EQ(F.LiveEffects, 0);
  for (const TSmoke& s : F.Smoke) EXPECT_EQ(s.Active, 0);
  for (const TShot& s : F.Shot) EXPECT_EQ(s.Weapon, 0);
  for (int r : {900, 1800, 1849, 3550}) EXPECT_FALSE(F.Sprite.Reg(r).Visible) << r;
}

}  // namespace
}  // namespace orv
