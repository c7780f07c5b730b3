// The chip background: cells, chips and the scroll that wraps in both directions.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>

#include "platform/ChipBG.h"

namespace orv {
namespace {

// Six 2 x 2 chips of distinct colours side by side on one surface, and a
// 3 x 2 map that shows each of them once: cell (c, r) holds chip 3 r + c.
class ChipBGTest : public ::testing::Test {
 protected:
  static uint32_t ChipColour(int c) { return 0x00100000u * static_cast<uint32_t>(c + 1) + 0x55; }
  void SetUp() override {
    Chips.Create(12, 2);
    for (int c = 0; c < 6; ++c) Chips.FillRect({2 * c, 0, 2 * c + 2, 2}, ChipColour(c));
    BG.Create(3, 2, 2, 2);
    for (int c = 0; c < 6; ++c) {
      BG.DefineChip(c, &Chips, 2 * c, 0, false);
      BG.SetCell(c % 3, c / 3, c);
    }
  }
  TDDDDSurface Chips;
  TDDDDBG BG;
};

TEST_F(ChipBGTest, ScrollWrapsInBothDirections) {
  const std::pair<int, int> scrolls[] = {{0, 0},   {1, 0},      {0, 1},          {-1, -1},
                                         {7, 5},   {-13, 9},    {6000001, -400003}, {-6, -4}};
  for (auto [sx, sy] : scrolls) {
    SCOPED_TRACE(std::to_string(sx) + "," + std::to_string(sy));
    TDDDDSurface target(11, 7);  // larger than the 6 x 4 map: it repeats
    BG.SetScroll(sx, sy);
    BG.Draw(target);
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 11; ++x) {
        const int mx = ((x + sx) % 6 + 6) % 6, my = ((y + sy) % 4 + 4) % 4;
        EXPECT_EQ(target.Pixel(x, y), ChipColour(3 * (my / 2) + mx / 2)) << x << "," << y;
      }
  }
}

TEST_F(ChipBGTest, UndefinedChipsDrawNothing) {
  BG.SetCell(0, 0, 40);  // never defined
  BG.SetCell(1, 0, -1);
  BG.DefineChip(2, nullptr, 0, 0, false);
  TDDDDSurface target(6, 4);
  target.Fill(0x00777777);
  BG.Draw(target);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(target.Pixel(x, y), 0x00777777u) << x << "," << y;
  EXPECT_EQ(target.Pixel(0, 2), ChipColour(3));
}

TEST_F(ChipBGTest, KeyedChipShowsWhatLiesBelow) {
  TDDDDSurface pic(2, 2);
  pic.Fill(0x00FF00FF);
  pic.SetPixel(1, 1, 0x00123456);
  pic.SetColorKeyFromPixel00();
  TDDDDBG one;
  one.Create(1, 1, 2, 2);
  one.DefineChip(0, &pic, 0, 0, true);
  TDDDDSurface target(2, 2);
  target.Fill(0x00777777);
  one.Draw(target);
  EXPECT_EQ(target.Pixel(0, 0), 0x00777777u);
  EXPECT_EQ(target.Pixel(1, 1), 0x00123456u);
  one.DefineChip(0, &pic, 0, 0, false);
  one.Draw(target);
  EXPECT_EQ(target.Pixel(0, 0), 0x00FF00FFu);
}

TEST_F(ChipBGTest, CellsOutsideTheGridAndBadLayers) {
  EXPECT_EQ(BG.Cell(2, 1), 5);
  for (auto [c, r] : {std::pair{3, 0}, {0, 2}, {-1, 0}, {0, -1}}) {
    BG.SetCell(c, r, 1);
    EXPECT_EQ(BG.Cell(c, r), -1);
  }
  TDDDDBG fresh;
  fresh.Create(4, 3, 8, 8);
  EXPECT_EQ(fresh.Cell(3, 2), 0);  // every cell starts on chip 0
  for (auto [cols, rows, w, h] : {std::tuple{0, 1, 8, 8}, {1, 0, 8, 8}, {1, 1, 0, 8}, {1, 1, 8, -1},
                                  {1 << 20, 1 << 20, 1, 1}}) {
    TDDDDBG bad;
    bad.Create(cols, rows, w, h);
    EXPECT_TRUE(bad.Empty());
    TDDDDSurface target(4, 4);
    bad.Draw(target);  // nothing to draw, nothing to crash
    EXPECT_EQ(target.Pixel(0, 0), 0u);
  }
}

}  // namespace
}  // namespace orv
