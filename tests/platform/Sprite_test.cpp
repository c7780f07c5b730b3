// The sprite engine: draw order, skipped registers, stretching, colour key, animation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Sprite.h"

namespace orv {
namespace {

// Colours are 0x00RRGGBB and none is black, so a pixel of 0 in the target means that nothing was
// drawn there.
constexpr uint32_t kRed = 0x00FF0000, kGreen = 0x0000FF00, kBlue = 0x000000FF, kKey = 0x00FF00FF;

// A sheet of three solid 8 x 8 shapes (red, green, blue) and a keyed shape:
// a blue 4 x 4 square in the middle of key-coloured 8 x 8.
class SpriteTest : public ::testing::Test {
 protected:
  // Shapes 10, 11 and 12 are neighbours so that a base shape plus a frame can reach the next
  // picture, and 13 is left undefined on purpose. The key is read from pixel (0, 0), so it can be
  // set only after the fill with kKey.
  void SetUp() override {
    Sheet.Create(32, 8);
    Sheet.FillRect({0, 0, 8, 8}, kRed);
    Sheet.FillRect({8, 0, 16, 8}, kGreen);
    Sheet.FillRect({16, 0, 24, 8}, kBlue);
    Keyed.Create(8, 8);
    Keyed.Fill(kKey);
    Keyed.FillRect({2, 2, 6, 6}, kBlue);
    Keyed.SetColorKeyFromPixel00();
    Spr.DefineShape(10, &Sheet, {0, 0, 8, 8});
    Spr.DefineShape(11, &Sheet, {8, 0, 16, 8});
    Spr.DefineShape(12, &Sheet, {16, 0, 24, 8});
    Spr.DefineShape(20, &Keyed, {0, 0, 8, 8});
    Target.Create(32, 32);
  }
  // Sets position, layer and shape and turns the register on, but leaves its frame and display
  // size as they were. The reference is returned so that a test can change those as well.
  TDDDDSprReg& Show(int reg, int shape, int x, int y, int z) {
    TDDDDSprReg& r = Spr.Reg(reg);
    r.Shape = shape;
    r.X = x;
    r.Y = y;
    r.Z = z;
    r.Visible = true;
    return r;
  }
  int CountNonBlack() const {
    int n = 0;
    for (int y = 0; y < Target.Height(); ++y)
      for (int x = 0; x < Target.Width(); ++x) n += Target.Pixel(x, y) != 0;
    return n;
  }
  TDDDDSurface Sheet, Keyed, Target;
  TDDDDSprite Spr;
};

// On one layer the lower register is on top, and a higher layer beats any register number: 4199 on
// layer 16 covers 0 on layer 0. The two shapes overlap at (4..7, 4..7), so (5, 5) shows the winner
// and the other points show that both were drawn.
TEST_F(SpriteTest, LowerRegisterCoversOnItsLayerAndHigherLayerCoversAll) {
  struct Case { int RegA, ZA, RegB, ZB; bool AOnTop; };
  const Case cases[] = {
      {5, 3, 7, 3, true},        {7, 3, 5, 3, false},       {0, 16, 4199, 16, true},
      {5, 2, 7, 4, false},       {5, 4, 7, 2, true},        {4199, 16, 0, 0, true},
      {100, 0, 101, 1, false},   {3300, 16, 0, 15, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.RegA) + "@" + std::to_string(c.ZA) + " vs " + std::to_string(c.RegB) + "@" +
                 std::to_string(c.ZB));
    Spr.Clear();
    Target.Fill(0);
    Show(c.RegA, 10, 0, 0, c.ZA);  // red at (0..7, 0..7)
    Show(c.RegB, 11, 4, 4, c.ZB);  // green at (4..11, 4..11)
    Spr.Draw(Target);
    EXPECT_EQ(Target.Pixel(5, 5), c.AOnTop ? kRed : kGreen);
    EXPECT_EQ(Target.Pixel(1, 1), kRed);
    EXPECT_EQ(Target.Pixel(10, 10), kGreen);
    EXPECT_EQ(Target.Pixel(20, 20), 0u);
  }
}

TEST_F(SpriteTest, UndrawableRegistersAreSkippedWithoutStoppingTheFrame) {
  struct Case { const char* What; int Shape, Frame, Z; bool Visible; bool Stretch; int DW, DH; };
  // The frame is added before the shape is looked up: 12 + 1 lands on the undefined 13, and 3049 +
  // 1 on 3050, which is past the table. Layers run from 0 to 16, so 17 and -1 are the nearest
  // values outside.
  const Case cases[] = {
      {"no picture", 13, 0, 3, true, false, 0, 0},
      {"frame onto no picture", 12, 1, 3, true, false, 0, 0},
      {"shape past the table", 3049, 1, 3, true, false, 0, 0},
      {"negative shape", -1, 0, 3, true, false, 0, 0},
      {"layer 17", 10, 0, 17, true, false, 0, 0},
      {"layer -1", 10, 0, -1, true, false, 0, 0},
      {"invisible", 10, 0, 3, false, false, 0, 0},
      {"zero width", 10, 0, 3, true, true, 0, 8},
      {"negative height", 10, 0, 3, true, true, 8, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Spr.Clear();
    Target.Fill(0);
    TDDDDSprReg& r = Show(50, c.Shape, 0, 0, c.Z);
    r.Frame = c.Frame;
    r.Visible = c.Visible;
    if (c.Stretch) r.SetDisplaySize(c.DW, c.DH);
    Show(60, 12, 20, 20, 3);  // a later register still draws
    Spr.Draw(Target);
    EXPECT_EQ(Target.Pixel(0, 0), 0u);
    EXPECT_EQ(Target.Pixel(20, 20), kBlue);
    // 64 is the 8 x 8 blue shape alone, so the skipped register left no pixel anywhere.
    EXPECT_EQ(CountNonBlack(), 64);
  }
}

TEST_F(SpriteTest, DrawnShapeIsBasePlusFrame) {
  TDDDDSprReg& r = Show(1, 10, 0, 0, 0);
  // Shape 10 with frame 2 draws shape 12, the blue one.
  r.Frame = 2;
  Spr.Draw(Target);
  EXPECT_EQ(Target.Pixel(0, 0), kBlue);
}

TEST_F(SpriteTest, RegistersOutsideTheTableAreNeverDrawn) {
  for (int reg : {-1, 4200, 100000}) {
    Show(reg, 10, 0, 0, 0);
    // Show has just set Visible through the returned reference, yet a new lookup must read false:
    // writes to a register outside 0 to 4199 do not stick.
    EXPECT_EQ(Spr.Reg(reg).Visible, false);
  }
  Spr.Draw(Target);
  EXPECT_EQ(CountNonBlack(), 0);
}

TEST_F(SpriteTest, StretchedOnePixelShapeCoversItsDisplayRectangle) {
  // The one coloured pixel is surrounded by black ones, so a stretch that read outside the shape's
  // rectangle would leave black in the bar.
  TDDDDSurface dot(3, 3);
  dot.SetPixel(1, 1, 0x00ABCDEF);
  Spr.DefineShape(2200, &dot, {1, 1, 2, 2});
  TDDDDSurface wide(640, 10);
  Show(3300, 2200, 0, 5, 16).SetDisplaySize(640, 2);
  EXPECT_EQ(Spr.DisplayWidth(3300), 640);
  EXPECT_EQ(Spr.DisplayHeight(3300), 2);
  Spr.Draw(wide);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 640; x += 37) EXPECT_EQ(wide.Pixel(x, y), (y == 5 || y == 6) ? 0x00ABCDEFu : 0u) << x << "," << y;
  // The steps of 37 end at column 629, so the last column is checked on its own.
  EXPECT_EQ(wide.Pixel(639, 6), 0x00ABCDEFu);
}

TEST_F(SpriteTest, DisplaySizeFollowsTheShapeUntilStretched) {
  TDDDDSprReg& r = Show(7, 10, 2, 3, 0);
  EXPECT_EQ(Spr.DisplayWidth(7), 8);
  EXPECT_EQ(Spr.DisplayHeight(7), 8);
  // At (2, 3) a size of 16 x 4 covers columns 2 to 17 and rows 3 to 6, which is where the four
  // pixel checks below lie.
  r.SetDisplaySize(16, 4);
  EXPECT_EQ(Spr.DisplayWidth(7), 16);
  EXPECT_EQ(Spr.DisplayHeight(7), 4);
  Spr.Draw(Target);
  EXPECT_EQ(Target.Pixel(2, 3), kRed);
  EXPECT_EQ(Target.Pixel(17, 6), kRed);
  EXPECT_EQ(Target.Pixel(18, 6), 0u);
  EXPECT_EQ(Target.Pixel(17, 7), 0u);
  r.ClearDisplaySize();
  EXPECT_EQ(Spr.DisplayWidth(7), 8);
}

TEST_F(SpriteTest, KeyedShapeLetsTheLayerBelowShowThrough) {
  Show(10, 10, 0, 0, 1);  // red below
  Show(5, 20, 0, 0, 2);   // keyed blue square above
  Spr.Draw(Target);
  EXPECT_EQ(Target.Pixel(0, 0), kRed);
  EXPECT_EQ(Target.Pixel(7, 7), kRed);
  EXPECT_EQ(Target.Pixel(2, 2), kBlue);
  EXPECT_EQ(Target.Pixel(5, 5), kBlue);
  // Stretched keyed shapes keep their transparency.
  Target.Fill(0);
  // Doubled in size, the blue square covers 4 to 11. Pixel (12, 12) falls on the key colour and
  // lies beyond the red shape, so it stays black.
  Spr.Reg(5).SetDisplaySize(16, 16);
  Spr.Draw(Target);
  EXPECT_EQ(Target.Pixel(1, 1), kRed);
  EXPECT_EQ(Target.Pixel(12, 12), 0u);
  EXPECT_EQ(Target.Pixel(8, 8), kBlue);
}

TEST_F(SpriteTest, SpritesAreClippedAtTheTargetEdges) {
  Show(1, 10, -4, -4, 0);
  Show(2, 11, 28, 28, 0);
  Show(3, 12, 1000, 1000, 0);
  Spr.Draw(Target);
  EXPECT_EQ(Target.Pixel(0, 0), kRed);
  EXPECT_EQ(Target.Pixel(3, 3), kRed);
  EXPECT_EQ(Target.Pixel(31, 31), kGreen);
  // Two corners of 4 x 4 pixels remain, 16 + 16; the third sprite is wholly outside.
  EXPECT_EQ(CountNonBlack(), 32);
}

// A step is taken before the frame is read, so a start at 0 shows 1 first. Without ping-pong the
// last frame is followed by the first. With it the direction turns at the ends without repeating
// them: 2, 3, 2. A range of one frame stays where it is.
TEST_F(SpriteTest, AnimateStepsThroughTheFrames) {
  struct Case { int First, Last, Start; bool PingPong; std::vector<int> Frames; };
  const Case cases[] = {
      {0, 4, 0, false, {1, 2, 3, 4, 0, 1}},
      {2, 4, 3, false, {4, 2, 3, 4}},
      {0, 3, 0, true, {1, 2, 3, 2, 1, 0, 1, 2}},
      {0, 1, 0, true, {1, 0, 1, 0}},
      {5, 5, 5, false, {5, 5}},
      {0, 4, 9, false, {0, 1}},  // a frame outside the range restarts it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.First) + ".." + std::to_string(c.Last) + (c.PingPong ? " ping-pong" : ""));
    Spr.Clear();
    TDDDDSprReg& r = Spr.Reg(42);
    r.FirstFrame = c.First;
    r.LastFrame = c.Last;
    r.Frame = c.Start;
    r.PingPong = c.PingPong;
    std::vector<int> got;
    for (size_t i = 0; i < c.Frames.size(); ++i) {
      Spr.Animate(42);
      got.push_back(r.Frame);
    }
    EXPECT_EQ(got, c.Frames);
  }
}

TEST_F(SpriteTest, ClearResetsRegistersButKeepsShapes) {
  TDDDDSprReg& r = Show(9, 10, 3, 3, 5);
  r.Frame = 1;
  r.SetDisplaySize(4, 4);
  // Clear returns the registers to their starting state between scenes, while the shape table must
  // survive, since shapes are defined once and used afterwards.
  Spr.Clear();
  EXPECT_FALSE(Spr.Reg(9).Visible);
  EXPECT_EQ(Spr.Reg(9).Frame, 0);
  EXPECT_FALSE(Spr.Reg(9).Stretched);
  EXPECT_TRUE(Spr.HasPicture(10));
  EXPECT_EQ(Spr.ShapeWidth(10), 8);
  EXPECT_FALSE(Spr.HasPicture(13));
  EXPECT_FALSE(Spr.HasPicture(3050));
  // A shape number outside the table gives an entry with no surface, so a caller can test it
  // instead of checking the range first.
  EXPECT_EQ(Spr.Shape(-5).Surface, nullptr);
}

}  // namespace
}  // namespace orv
