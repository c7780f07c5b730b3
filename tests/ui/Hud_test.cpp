// The instrument panel, gauges, digits, radar dots, off-screen arrows, gun
// sight, status box and message lines.
#include <gtest/gtest.h>

#include "GameFixture.h"

namespace orv {
namespace {

using test::TTestGame;

constexpr int kZero21 = 0;       // top speed 533, stall 182, 70 rounds, 2 bombs
constexpr int kType97 = 2;       // top speed 450, stall 135
constexpr int kGekko = 11;       // upward-firing guns
constexpr int kMeiryu = 40;      // top speed 990, stall 0
constexpr int kTree = 212;       // no radar mark
constexpr int kB29 = 102;        // 260 hit points, 16 stores
constexpr int kLancaster = 103;  // 225 hit points, 16 stores

// GoogleTest builds a new fixture for each test, so changes to this game never reach another test.
// F refers into g, so g must stay declared before it.
struct HudFixture : ::testing::Test {
  TTestGame g;
  TForm1& F = g.F;
  void SetUp() override { Player(kZero21); }
  // Puts type fig in slot 0 as the player. The screen position (303, 200) and the size 34 fix the
  // pixel coordinates that the sight tests look for. Speed, hit points, fuel, stores and VY are
  // not reset, so a second call within one test keeps whatever was set before.
  void Player(int fig) {
    F.Act[0].FigIndex = fig;
    F.Act[0].PicRow = F.Fig[size_t(fig)].PicRow;
    F.Act[0].Mode = amFlying;
    F.Act[0].Camp = 1;
    F.Act[0].Facing = 1;
    F.Sprite.Reg(0).X = 303;
    F.Sprite.Reg(0).Y = 200;
    F.Sprite.Reg(0).SetDisplaySize(34, 34);
  }
  // Digit pictures are consecutive from shape 2499, which is 0, so shape 2504 reads as 5. A
  // register that shows some other picture gives a number outside 0 to 9 and fails the comparison.
  int Digit(int reg) const { return F.Sprite.Reg(reg).Shape - 2499; }
};

// Both corners are included: 301 to 301 is one column and 202 to 231 is 30 rows. The match is
// exact, so pixel must already be in the surface's own format, which is why callers pass it
// through ColorToPixel.
int CountPixels(const TDDDDSurface& s, uint32_t pixel, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) n += s.Pixel(x, y) == pixel;
  return n;
}

// Counts whatever is not 0, so the surface has to be filled with 0 before drawing, or the remains
// of an earlier picture are counted too. Both corners are included.
int CountInk(const TDDDDSurface& s, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) n += s.Pixel(x, y) != 0;
  return n;
}

// ---- set-up and gauges ----

TEST_F(HudFixture, SetUpPlacesPanelGaugesAndDigits) {
  struct Reg {
    int Reg, Shape, X, Y;
  };
  // The counter cells start on shape 2499, the digit 0; UpdateHud puts the real numbers in later.
  // This table holds for the state right after SetUpHud alone.
  const Reg regs[] = {{1400, 2400, 7, 7},    {1401, 2401, 72, 9},   {1402, 2401, 72, 24},  {1403, 2401, 263, 9},
                      {1445, 3000, 527, 56}, {1404, 2499, 47, 42},  {1405, 2499, 57, 42},  {1406, 2499, 77, 42},
                      {1407, 2499, 87, 42},  {1408, 2499, 153, 42}, {1409, 2499, 172, 42}, {1410, 2499, 280, 25},
                      {1411, 2499, 290, 25}, {1412, 2499, 300, 25}, {1413, 2499, 310, 25}};
  F.SetUpHud();
  for (const Reg& r : regs) {
    const TDDDDSprReg& s = F.Sprite.Reg(r.Reg);
    EXPECT_EQ(s.IShape(), r.Shape) << r.Reg;
    EXPECT_EQ(s.X, r.X) << r.Reg;
    EXPECT_EQ(s.Y, r.Y) << r.Reg;
    EXPECT_EQ(s.Z, 0) << r.Reg;
    EXPECT_TRUE(s.Visible) << r.Reg;
  }
  for (int r : {1401, 1402, 1403}) EXPECT_EQ(F.Sprite.DisplayHeight(r), 14);
}

// A segment stands for a speed in steps of 40, so the bar has top speed / 40 segments, truncated,
// and at most 18. For KZero21's 533 that is 13. The picture depends on the segment's own speed:
// 2402 below the stall speed, 2404 from 320 up, 2403 between.
TEST_F(HudFixture, SpeedBarSegmentsByTopAndStallSpeed) {
  struct Case {
    int Fig, Segments;
    std::vector<int> Shapes;
  };
  // Worked through for kType97: 450 / 40 gives 11 segments. 40, 80 and 120 lie below the stall
  // speed of 135, 160 to 280 are in the middle band, and 320 to 440 are in the top one, which
  // makes 3 + 4 + 4. With a stall speed of 0 the first band is empty.
  const Case cases[] = {
      // 40..160 below the stall speed of 182, 320 and above beyond 312.
      {kZero21, 13, {2402, 2402, 2402, 2402, 2403, 2403, 2403, 2404, 2404, 2404, 2404, 2404, 2404}},
      {kType97, 11, {2402, 2402, 2402, 2403, 2403, 2403, 2403, 2404, 2404, 2404, 2404}},
      // 990 / 40 = 24 segments, capped at 18.
      {kMeiryu,
       18,
       {2403, 2403, 2403, 2403, 2403, 2403, 2403, 2404, 2404, 2404, 2404, 2404, 2404, 2404, 2404, 2404, 2404, 2404}},
  };
  for (const Case& c : cases) {
    // Everything is made visible first, so the check further down proves that SetUpHud hides the
    // segments a slower type does not use. Without this they could be hidden simply because
    // nothing had shown them yet.
    for (int r = 1421; r <= 1440; ++r) F.Sprite.Reg(r).Visible = true;
    Player(c.Fig);
    F.SetUpHud();
    SCOPED_TRACE(F.Fig[size_t(c.Fig)].Name);
    EXPECT_EQ(F.SpeedBarSegments(), c.Segments);
    for (int i = 0; i < c.Segments; ++i) {
      const TDDDDSprReg& s = F.Sprite.Reg(1421 + i);
      EXPECT_EQ(s.Shape, c.Shapes[size_t(i)]) << i;
      EXPECT_EQ(s.X, 246 + 6 * i);
      EXPECT_EQ(s.Y, 40);
      EXPECT_TRUE(s.Visible);
    }
    for (int i = c.Segments; i < 18; ++i) EXPECT_FALSE(F.Sprite.Reg(1421 + i).Visible) << i;
  }
}

// The widths are truncated divisions. Hit points are divided by 2 when Easy is 1 and by 3 when it
// is 0, so 220 and 330 both give 110, and 7 / 3 gives 2. Roll power is halved (3 gives 1). Fuel is
// divided by 320: 319 gives 0, 320 gives 1 and 30000 gives 93.
TEST_F(HudFixture, GaugeWidths) {
  struct Case {
    int Easy, HP, RollPower, Fuel;
    int HpWidth, RollWidth, FuelWidth;
  };
  const Case cases[] = {
      {1, 220, 260, 30000, 110, 130, 93},  // a full ZERO21
      {0, 330, 100, 319, 110, 50, 0},      // easy mode: 1.5 x the hit points, same full length
      {1, 0, 1, 320, 0, 0, 1},
      {0, 7, 3, 641, 2, 1, 2},
  };
  F.SetUpHud();
  for (const Case& c : cases) {
    F.Combat.Easy = uint8_t(c.Easy);
    F.Act[0].HP = c.HP;
    F.Act[0].RollPower = c.RollPower;
    F.Act[0].Fuel = c.Fuel;
    F.UpdateHud();
    EXPECT_EQ(F.Sprite.DisplayWidth(1401), c.HpWidth) << c.HP;
    EXPECT_EQ(F.Sprite.DisplayWidth(1402), c.RollWidth) << c.RollPower;
    EXPECT_EQ(F.Sprite.DisplayWidth(1403), c.FuelWidth) << c.Fuel;
    for (int r : {1401, 1402, 1403}) EXPECT_EQ(F.Sprite.DisplayHeight(r), 14);
  }
}

// Lighting a segment widens it from 2 to 7 pixels. The number lit is the speed without its sign
// divided by 40, so 39 lights none, 40 lights one and -200 lights five. At 999 the count stops at
// the 13 segments this type has.
TEST_F(HudFixture, SpeedBarLightsUpToTheSpeed) {
  struct Case {
    int Speed, Lit;
  };
  const Case cases[] = {{0, 0}, {39, 0}, {40, 1}, {79, 1}, {200, 5}, {-200, 5}, {533, 13}, {999, 13}};
  F.SetUpHud();
  for (const Case& c : cases) {
    F.Act[0].Speed = c.Speed;
    F.UpdateHud();
    for (int i = 0; i < 13; ++i)
      EXPECT_EQ(F.Sprite.DisplayWidth(1421 + i), i < c.Lit ? 7 : 2) << "speed " << c.Speed << " segment " << i;
  }
}

TEST_F(HudFixture, DigitCounters) {
  struct Case {
    int Speed, Rounds, SubCount;
    int Hundreds, Tens, Units, RoundsTens, RoundsUnits;
  };
  // The speed is shown without its sign and with leading zeros, so -47 reads 0047 over registers
  // 1410 to 1413. Rounds below ten keep their zero as well: 5 reads 05.
  const Case cases[] = {{533, 70, 2, 5, 3, 3, 7, 0},
                        {-47, 5, 0, 0, 4, 7, 0, 5},
                        {100, 99, 1, 1, 0, 0, 9, 9},
                        {999, 0, 0, 9, 9, 9, 0, 0},
                        {9, 10, 2, 0, 0, 9, 1, 0}};
  F.SetUpHud();
  for (const Case& c : cases) {
    F.Act[0].Speed = c.Speed;
    F.Act[0].Rounds = c.Rounds;
    F.Act[0].SubCount = c.SubCount;
    F.UpdateHud();
    SCOPED_TRACE(c.Speed);
    EXPECT_EQ(Digit(1410), 0);
    EXPECT_EQ(Digit(1411), c.Hundreds);
    EXPECT_EQ(Digit(1412), c.Tens);
    EXPECT_EQ(Digit(1413), c.Units);
    EXPECT_EQ(Digit(1404), c.RoundsTens);
    EXPECT_EQ(Digit(1405), c.RoundsUnits);
    EXPECT_EQ(Digit(1406), 7);  // ZERO21 carries 70 rounds
    EXPECT_EQ(Digit(1407), 0);
    EXPECT_EQ(Digit(1408), c.SubCount);
    EXPECT_EQ(Digit(1409), 2);
  }
}

// Types with ten or more stores show both the count and the capacity in two
// digits (1414 and 1408, then 1409 and 1415); the rest keep one cell each.
TEST_F(HudFixture, SecondaryCounterWidensForTenOrMoreStores) {
  // In the two-digit layout the original cells change meaning: 1408 becomes the units of the count
  // and 1409 the tens of the capacity. Seven of 16 stores is 1414 = 0, 1408 = 7, 1409 = 1, 1415 =
  // 6. A count of ten or more widens the display even when the capacity is one digit, so 12 of 2
  // reads 12 and 02.
  struct Case {
    int Fig, SubCount;
    bool Two;
    std::vector<int> Digits;  // 1408, 1409, then 1414, 1415 when two
  };
  const Case cases[] = {
      {kZero21, 2, false, {2, 2}},         {kZero21, 0, false, {0, 2}},         {kLancaster, 16, true, {6, 1, 1, 6}},
      {kLancaster, 7, true, {7, 1, 0, 6}}, {kLancaster, 0, true, {0, 1, 0, 6}}, {kLancaster, 10, true, {0, 1, 1, 6}},
      {kZero21, 12, true, {2, 0, 1, 2}},  // more than the type carries: still read right
  };
  for (const Case& c : cases) {
    Player(c.Fig);
    F.SetUpHud();
    SCOPED_TRACE(testing::Message() << F.Fig[size_t(c.Fig)].Name << " " << c.SubCount);
    F.Act[0].SubCount = c.SubCount;
    F.UpdateHud();
    EXPECT_EQ(F.Sprite.Reg(1414).Visible, c.Two);
    EXPECT_EQ(F.Sprite.Reg(1415).Visible, c.Two);
    EXPECT_EQ(Digit(1408), c.Digits[0]);
    EXPECT_EQ(Digit(1409), c.Digits[1]);
    if (c.Two) {
      EXPECT_EQ(Digit(1414), c.Digits[2]);
      EXPECT_EQ(Digit(1415), c.Digits[3]);
    }
    // The one-digit places stay; the extra cells stand left and right of them.
    EXPECT_EQ(F.Sprite.Reg(1408).X, 153);
    EXPECT_EQ(F.Sprite.Reg(1409).X, 172);
    EXPECT_EQ(F.Sprite.Reg(1414).X, 143);
    EXPECT_EQ(F.Sprite.Reg(1415).X, 182);
    for (int r : {1408, 1409, 1414, 1415}) EXPECT_EQ(F.Sprite.Reg(r).Y, 42);
  }
}

// The gauge window is 140 pixels long: a type whose full gauge would be
// longer (half its hit points) fills the window instead.
TEST_F(HudFixture, HitPointGaugeOfAHeavyBomberFillsItsWindow) {
  // For a type that would overflow the window, the width is its share of full hit points times
  // 140. kLancaster is full at 450 with Easy 1, so 225 gives 70; kB29 is full at 520, so 130 gives
  // 35. kZero21 fits, so it keeps its full length of 110 rather than being stretched to 140.
  struct Case {
    int Fig, Easy, HP, Width;
  };
  const Case cases[] = {
      {kLancaster, 1, 450, 140}, {kLancaster, 1, 225, 70}, {kLancaster, 0, 675, 140}, {kLancaster, 1, 1, 0},
      {kB29, 1, 520, 140},       {kB29, 1, 130, 35},       {kZero21, 1, 220, 110},    {kZero21, 0, 330, 110},
  };
  for (const Case& c : cases) {
    Player(c.Fig);
    F.SetUpHud();
    F.Combat.Easy = uint8_t(c.Easy);
    F.Act[0].HP = c.HP;
    F.UpdateHud();
    EXPECT_EQ(F.Sprite.DisplayWidth(1401), c.Width) << F.Fig[size_t(c.Fig)].Name << " " << c.HP;
  }
}

// Behind the instrument windows lies the dark one-pixel shape, stretched
// over the panel's instrument plate, not the sky.
TEST_F(HudFixture, InstrumentsLieOnADarkPlate) {
  F.SetUpHud();
  const TDDDDSprReg& back = F.Sprite.Reg(1444);
  EXPECT_TRUE(back.Visible);
  EXPECT_EQ(back.IShape(), 2200);
  EXPECT_EQ(back.Z, 0);
  EXPECT_EQ(back.X, 7);
  EXPECT_EQ(back.Y, 7);
  // From (7, 7) this size covers x 7 to 368 and y 7 to 58, which takes in the bars, the digit
  // cells and the speed segments.
  EXPECT_EQ(F.Sprite.DisplayWidth(1444), 362);
  EXPECT_EQ(F.Sprite.DisplayHeight(1444), 52);
}

// ---- radar ----

TEST_F(HudFixture, RadarDotCompressesTheBattleArea) {
  // PlaceRadarDot takes the map width from the current mission, so both the number and its width
  // are set. The map is squeezed into 240 pixels from x 391: 4800 / 48 = 100 gives 491. Height is
  // divided by 20 from y 33, so -200 gives 23 and 429 gives 54.
  F.MissionNo = 7;
  F.MissionData[7].MapWidth = 11520;  // 48 pixels of map per radar pixel
  struct Case {
    int Fig, Mode, X, Y;
    bool Visible;
    int DotX, DotY;
  };
  // Both ends of the map still count as inside: 0 and 11520 show a dot, -1 and 11521 do not.
  // Offsets are truncated, so (47, 19) falls on the same dot as (0, 0).
  const Case cases[] = {
      {kZero21, amFlying, 4800, -200, true, 491, 23}, {kZero21, amFlying, 0, 0, true, 391, 33},
      {kZero21, amFlying, 11520, 460, true, 631, 56}, {kZero21, amFlying, 47, 19, true, 391, 33},
      {kZero21, amFlying, -1, 0, false, 0, 0},        {kZero21, amFlying, 11521, 0, false, 0, 0},
      {kZero21, amGone, 500, 0, false, 0, 0},         {kZero21, amHeld, 500, 0, false, 0, 0},
      {kTree, amSurface, 500, 429, false, 0, 0},  // hidden from radar
      {204, amSurface, 960, 429, true, 411, 54},
  };
  for (const Case& c : cases) {
    TAct& a = F.Act[3];
    a.FigIndex = c.Fig;
    a.Mode = c.Mode;
    a.X = c.X;
    a.Y = c.Y;
    // The drawing step works on the actor CurAct names, and that actor's dot is register 600 plus
    // its slot. The dot starts with the opposite visibility, so the call has to set it in both
    // directions.
    F.CurAct = 3;
    F.Sprite.Reg(603).Visible = !c.Visible;
    F.PlaceRadarDot();
    const TDDDDSprReg& dot = F.Sprite.Reg(603);
    EXPECT_EQ(dot.Visible, c.Visible) << c.X << " mode " << c.Mode;
    // A hidden dot's position does not matter; the zeros in those rows are not compared.
    if (!c.Visible) continue;
    EXPECT_EQ(dot.X, c.DotX) << c.X;
    EXPECT_EQ(dot.Y, c.DotY) << c.Y;
  }
}

// ---- off-screen arrows ----

struct ArrowFixture : HudFixture {
  // The player must be set up first, because the arrow depends on the other aircraft's position
  // and speed relative to slot 0. That aircraft sits in slot 4, so its body is register 4 and its
  // arrow register 1504, and CurAct points PlaceArrow at it.
  void SetUp() override {
    HudFixture::SetUp();
    F.Act[0].X = 10000;
    F.Act[0].Y = 100;
    F.Act[0].VX = 500;
    F.Act[0].VY = 0;
    TAct& a = F.Act[4];
    a.FigIndex = kZero21;
    a.Mode = amFlying;
    a.ArrowFlag = 1;
    F.Sprite.Reg(4).SetDisplaySize(34, 34);
    F.CurAct = 4;
  }
  TAct& A() { return F.Act[4]; }
  TDDDDSprReg& Body() { return F.Sprite.Reg(4); }
  const TDDDDSprReg& Arrow() { return F.Sprite.Reg(1504); }
};

// The picture follows the other's VX minus the player's 500. Slower or equal gives 2220 to 2223,
// with limits at differences of 100, 300 and 600; faster gives 2224 to 2227 with the same limits.
// So 400 is 100 slower and gives 2221. A difference beyond 3000 changes nothing.
TEST_F(ArrowFixture, SideArrowShapeByRelativeSpeed) {
  struct Case {
    int VX, Shape;  // -1: left as it was
  };
  const Case cases[] = {{500, 2220},  {401, 2220},   {400, 2221},  {201, 2221},  {200, 2222},  {-99, 2222},
                        {-100, 2223}, {-2500, 2223}, {-2501, -1},  {501, 2224},  {599, 2224},  {600, 2225},
                        {799, 2225},  {800, 2226},   {1099, 2226}, {1100, 2227}, {3500, 2227}, {3501, -1}};
  A().X = 10700;
  Body().X = 700;
  Body().Y = 150;
  for (bool enemy : {true, false}) {
    A().ArrowFlag = enemy ? 1 : 0;
    for (const Case& c : cases) {
      A().VX = c.VX;
      // 77 is not an arrow picture, so finding it afterwards shows that the shape was left alone.
      // With ArrowFlag 0 the same bands use the set eight shapes further on.
      F.Sprite.Reg(1504).Shape = 77;
      F.PlaceArrow();
      EXPECT_EQ(Arrow().Shape, c.Shape < 0 ? 77 : c.Shape + (enemy ? 0 : 8)) << "vx " << c.VX << " enemy " << enemy;
      // 608 is the screen width of 640 less 32. The arrow takes its height from the sprite.
      EXPECT_EQ(Arrow().X, 608);
      EXPECT_EQ(Arrow().Y, 150);
      EXPECT_EQ(Arrow().Z, 11);
    }
  }
}

// The arrow shows while FrameCount divided by the period is odd. With a period of 2, frame 2 gives
// 1 and shows, frame 4 gives 2 and hides. With 6, frame 2 gives 0 and hides. The side is chosen by
// where the sprite is, not by the sign of the distance: the last case lies 1199 ahead, but its
// sprite is at -35 and the arrow goes to the left edge.
TEST_F(ArrowFixture, SideArrowEdgeAndBlinking) {
  struct Case {
    int Dx, SpriteX, Frame;
    bool Visible;
    int ArrowX;
  };
  const Case cases[] = {
      {500, 700, 2, true, 608},   {500, 700, 4, false, 608},   // every other frame pair
      {-500, -100, 3, true, 0},   {-501, -100, 6, true, 0},    // 501..800: six-frame periods
      {-501, -100, 12, false, 0}, {-501, -100, 2, false, 0},   //
      {801, 700, 9, true, 608},   {801, 700, 18, false, 608},  // beyond 800: nine-frame periods
      {1199, 641, 17, true, 608}, {1199, -35, 27, true, 0},
  };
  for (const Case& c : cases) {
    A().X = 10000 + c.Dx;
    A().VX = 500;
    Body().X = c.SpriteX;
    Body().Y = 150;
    F.FrameCount = c.Frame;
    F.PlaceArrow();
    EXPECT_EQ(Arrow().Visible, c.Visible) << c.Dx << " frame " << c.Frame;
    EXPECT_EQ(Arrow().X, c.ArrowX) << c.Dx;
  }
}

// Above the screen means a sprite y below -34, below it means y over 480, and the arrow sits at 0
// or at 480 - 32 = 448. The picture follows VY relative to the player's 0, and the blink period
// comes from the vertical distance in the same odd-quotient way as for the side arrows.
TEST_F(ArrowFixture, TopAndBottomArrows) {
  struct Case {
    int Dx, SpriteX, SpriteY, Dy, VY, Frame;
    bool Visible;
    int Shape, ArrowY;
  };
  const Case cases[] = {
      {0, 300, -40, -300, 0, 6, true, 2250, 0},     // above: relative climb 0
      {0, 300, 481, 300, 150, 6, true, 2255, 448},  // below, faster down than the player
      {0, 300, -35, -160, -400, 2, true, 2252, 0},  // 160 away: two-frame blink
      {0, 300, -35, -160, -400, 4, false, 2252, 0}, {0, 300, -35, -161, -100, 6, true, 2251, 0},  // 161..400: six-frame
      {0, 300, -35, -401, -700, 9, true, 2253, 0},  // 401..960: nine-frame
      {1200, 700, -40, -300, 0, 6, true, 2250, 0},  // too far for a side arrow, still above
      {0, 300, -34, -300, 0, 6, false, -1, 0},      // just on screen: no arrow
      {0, 300, 480, 300, 0, 6, false, -1, 0},
  };
  for (const Case& c : cases) {
    A().X = 10000 + c.Dx;
    A().Y = 100 + c.Dy;
    A().VX = 500;
    A().VY = c.VY;
    Body().X = c.SpriteX;
    Body().Y = c.SpriteY;
    F.FrameCount = c.Frame;
    // The arrow is shown beforehand, so the hidden cases prove that PlaceArrow switches it off.
    F.Sprite.Reg(1504).Visible = true;
    F.PlaceArrow();
    SCOPED_TRACE(testing::Message() << "sprite y " << c.SpriteY << " dy " << c.Dy << " frame " << c.Frame);
    EXPECT_EQ(Arrow().Visible, c.Visible);
    if (c.Shape < 0) continue;
    EXPECT_EQ(Arrow().Shape, c.Shape);
    EXPECT_EQ(Arrow().X, c.SpriteX);
    EXPECT_EQ(Arrow().Y, c.ArrowY);
  }
}

// The sprite positions 640 and -34 are the last that count as on screen horizontally. In modes
// amGone and amHeld there is no arrow even though the sprite is outside.
TEST_F(ArrowFixture, OnScreenOrGoneMeansNoArrow) {
  struct Case {
    int Mode, SpriteX, SpriteY;
  };
  const Case cases[] = {
      {amFlying, 300, 200}, {amFlying, 640, 200}, {amFlying, -34, 479}, {amGone, 700, 200}, {amHeld, 300, -100}};
  for (const Case& c : cases) {
    A().X = 10300;
    A().Mode = c.Mode;
    Body().X = c.SpriteX;
    Body().Y = c.SpriteY;
    F.Sprite.Reg(1504).Visible = true;
    F.PlaceArrow();
    EXPECT_FALSE(Arrow().Visible) << c.Mode << " " << c.SpriteX;
  }
}

// ---- sight, status box, messages ----

TEST_F(HudFixture, ProximityBoxFlashesAroundThePlayer) {
  // Colour values hold red in the lowest byte. DrawSight draws the box in red and the sight line
  // in yellow, so counting one exact colour tells them apart in the same picture.
  const uint32_t red = ColorToPixel(0x0000FF);
  struct Case {
    int Traffic, Frame;
    bool Box;
  };
  // With traffic near, the box shows while FrameCount / 6 is even: frames 0 and 5 give 0, frame 6
  // gives 1 and hides it, frame 12 gives 2. Without traffic it stays away even on a showing frame.
  const Case cases[] = {{1, 0, true}, {1, 5, true}, {1, 6, false}, {1, 12, true}, {0, 0, false}};
  for (const Case& c : cases) {
    F.TrafficNear = uint8_t(c.Traffic);
    F.FrameCount = c.Frame;
    F.BackBuffer.Fill(0);
    F.DrawSight();
    // Outline from (301, 202) to (339, 232), right and bottom excluded.
    const int left = CountPixels(F.BackBuffer, red, 301, 202, 301, 231);
    EXPECT_EQ(left > 20, c.Box) << c.Traffic << " " << c.Frame;
    // The inside stays empty, so the box is an outline and not a filled area over the aircraft.
    EXPECT_EQ(CountPixels(F.BackBuffer, red, 302, 203, 337, 230), 0);
    EXPECT_EQ(CountPixels(F.BackBuffer, red, 0, 0, 639, 479) > 0, c.Box);
  }
}

// The line starts three pixels beyond the sprite: 303 + 34 + 3 = 340 facing right, 303 - 3 = 300
// facing left. It ends at the screen edge on that side, so no yellow may appear behind the
// aircraft. The limits are minimum counts, not exact pixel numbers.
TEST_F(HudFixture, GunSightRunsFromTheNoseToTheEdgeAhead) {
  const uint32_t yellow = ColorToPixel(0x0088EEEE);
  F.BackBuffer.Fill(0);
  F.DrawSight();  // from (340, 216) to (640, 217)
  EXPECT_GT(CountPixels(F.BackBuffer, yellow, 340, 215, 639, 218), 50);
  EXPECT_EQ(CountPixels(F.BackBuffer, yellow, 0, 0, 339, 479), 0);

  F.Act[0].Facing = -1;
  F.Act[0].VY = 700;  // diving: the line ends 100 rows lower
  F.BackBuffer.Fill(0);
  F.DrawSight();  // from (300, 216) to (0, 317)
  EXPECT_GT(CountPixels(F.BackBuffer, yellow, 0, 300, 40, 318), 5);
  EXPECT_EQ(CountPixels(F.BackBuffer, yellow, 301, 0, 639, 479), 0);

  // Upward-firing guns aim above the aircraft.
  Player(kGekko);
  // Player turned the aircraft to the right again but left VY at 700, so the line has to stay
  // above the aircraft even in a dive.
  F.BackBuffer.Fill(0);
  F.DrawSight();
  EXPECT_GT(CountPixels(F.BackBuffer, yellow, 0, 0, 639, 199), 50);
  EXPECT_EQ(CountPixels(F.BackBuffer, yellow, 0, 201, 639, 479), 0);

  F.Act[0].Mode = amFalling;
  F.BackBuffer.Fill(0);
  F.DrawSight();
  EXPECT_EQ(CountInk(F.BackBuffer, 0, 0, 639, 479), 0);
}

// FrameCount / 90 chooses the camp: 0 to 89 shows one, 90 to 179 the other, and 180 is back at the
// first. The names and fighter counts differ so that the two pictures cannot be equal by chance.
TEST_F(HudFixture, StatusBoxAlternatesBetweenTheCamps) {
  F.GameState = gsBattle;
  F.Camp[1].Name = "友軍";
  F.Camp[2].Name = "敵軍";
  F.Camp[1].FightersPresent = 3;
  F.Camp[2].FightersPresent = 12;
  auto frameAt = [&](int frame) {
    F.FrameCount = frame;
    F.BackBuffer.Fill(0);
    F.DrawStatus();
    // The pixels are copied out because the next call draws over the same buffer.
    return std::vector<uint32_t>(F.BackBuffer.Pixels(), F.BackBuffer.Pixels() + 640 * 480);
  };
  const auto f0 = frameAt(0), f89 = frameAt(89), f90 = frameAt(90), f179 = frameAt(179), f180 = frameAt(180);
  EXPECT_EQ(f0, f89);
  EXPECT_NE(f0, f90);
  EXPECT_EQ(f90, f179);
  EXPECT_EQ(f0, f180);
  EXPECT_GT(CountInk(F.BackBuffer, 525, 455, 639, 479), 0);  // the frame-rate line

  // The destroyed share is drawn only when the camp has units.
  F.FrameCount = 0;
  F.BackBuffer.Fill(0);
  F.DrawStatus();
  EXPECT_EQ(CountInk(F.BackBuffer, 600, 102, 639, 118), 0);
  // The same frame is drawn again with units set, so the ink that now appears at the right comes
  // from the share line alone.
  F.Camp[1].UnitsTotal = 8;
  F.Camp[1].UnitsDestroyed = 3;
  F.BackBuffer.Fill(0);
  F.DrawStatus();
  EXPECT_GT(CountInk(F.BackBuffer, 600, 102, 639, 118), 0);

  // Debug lines on the left only with the overlay on.
  EXPECT_EQ(CountInk(F.BackBuffer, 0, 64, 200, 160), 0);
  F.DebugOverlay = true;
  F.BackBuffer.Fill(0);
  F.DrawStatus();
  for (int y : {64, 80, 96, 112, 128, 144}) EXPECT_GT(CountInk(F.BackBuffer, 5, y, 200, y + 14), 0) << y;

  // Nothing outside the battle.
  F.GameState = gsMenu;
  F.BackBuffer.Fill(0);
  F.DrawStatus();
  EXPECT_EQ(CountInk(F.BackBuffer, 0, 0, 639, 479), 0);
}

// Slot 0 is the announcement at row 411, and slots 1 and 2 stand 16 rows higher in turn. A
// blinking line is hidden when FrameCount / 5 is a multiple of 3, so it shows at frame 5 (1) and
// is hidden at 15 (3), while the steady lines stay.
TEST_F(HudFixture, MessageLinesAgeOutAndBlink) {
  auto& m = F.Combat.Messages;
  m[0] = TMessage{"ANNOUNCE", 0x00FF00, 0, false};
  m[1] = TMessage{"NEWEST", 0xFFFFFF, 0, false};
  m[2] = TMessage{"OLDER", 0xFFFFFF, 0, true};
  F.FrameCount = 5;
  F.BackBuffer.Fill(0);
  F.DrawMessages();
  EXPECT_GT(CountInk(F.BackBuffer, 15, 411, 200, 424), 0);  // announcement, lowest
  EXPECT_GT(CountInk(F.BackBuffer, 15, 395, 200, 408), 0);  // newest, above it
  EXPECT_GT(CountInk(F.BackBuffer, 15, 379, 200, 392), 0);  // the blinking one, shown this frame

  F.FrameCount = 15;  // 15 / 5 = 3: a hidden third
  F.BackBuffer.Fill(0);
  F.DrawMessages();
  EXPECT_EQ(CountInk(F.BackBuffer, 15, 379, 200, 392), 0);
  EXPECT_GT(CountInk(F.BackBuffer, 15, 395, 200, 408), 0);

  // Drawing also clears old lines. The messages carry frame 0, so at 210 they are still kept and
  // at 211 their text is emptied, the announcement included.
  F.FrameCount = 210;
  F.DrawMessages();
  EXPECT_EQ(m[1].Text, "NEWEST");
  F.FrameCount = 211;
  F.DrawMessages();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(m[size_t(i)].Text.empty()) << i;

  // Both the announcement and the newest line empty: nothing at all.
  m[3] = TMessage{"STALE", 0xFFFFFF, 211, false};
  F.BackBuffer.Fill(0);
  F.DrawMessages();
  EXPECT_EQ(CountInk(F.BackBuffer, 0, 0, 639, 479), 0);
  EXPECT_EQ(m[3].Text, "STALE");
}

}  // namespace
}  // namespace orv
