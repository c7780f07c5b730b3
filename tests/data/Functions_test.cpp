/*
 * Checks the shared helpers against values worked out by hand: random numbers, ranges, map
 * positions, strings and bit sets. Each test stands alone. The random tests read RandSeed beside
 * the result, because the seed is the state one call hands to the next. The set tests compare raw
 * bits, so a change in member order shows up as well.
 */
#include "data/Functions.h"

#include <gtest/gtest.h>

#include "data/Defs.h"

namespace orv {
namespace {

TEST(Random, SequenceFromSeedZero) {
  TRandom r;
  EXPECT_EQ(r.Random(100), 0);
  EXPECT_EQ(r.RandSeed, 1u);
  // The seed becomes 1 * 134775813 + 1, and the result is the high half of seed times range:
  // 13477581400 / 2^32 = 3.
  EXPECT_EQ(r.Random(100), 3);
  EXPECT_EQ(r.RandSeed, 134775814u);
}

TEST(Random, StaysInRangeAndWrapsModulo32Bits) {
  TRandom r;
  r.RandSeed = 0xFFFFFFFFu;
  // 0xFFFFFFFF * 134775813 + 1 mod 2^32 = 2^32 - 134775813 + 1
  EXPECT_EQ(r.Random(1), 0);
  EXPECT_EQ(r.RandSeed, uint32_t(0u - 134775812u));
  for (int i = 0; i < 1000; ++i) {
    int v = r.Random(7);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 7);
  }
  uint32_t before = r.RandSeed;
  EXPECT_EQ(r.Random(0), 0);
  // An empty range must not advance the seed, or all later numbers would shift.
  EXPECT_EQ(r.RandSeed, before);
}

TEST(Random, SeedFromTimeOfDay) { EXPECT_EQ(SeedFromTime(1, 2, 3, 4), uint32_t(((1 * 60 + 2) * 60 + 3) * 1000 + 4)); }

TEST(Helpers, RangesAndEnds) {
  struct Case { int v, a, b; bool in; };
  // The two bounds may come in either order.
  for (Case c : {Case{5, 10, 5, true}, {10, 10, 5, true}, {11, 10, 5, false}, {4, 10, 5, false}, {7, 5, 10, true}}) {
    EXPECT_EQ(InRange(c.v, c.a, c.b), c.in) << c.v << " " << c.a << " " << c.b;
  }
  EXPECT_EQ(NearEnd(4, 0, 10), 0);
  // 5 is the exact midpoint, where NearEnd and FarEnd both give the second end.
  EXPECT_EQ(NearEnd(5, 0, 10), 10);
  EXPECT_EQ(FarEnd(6, 0, 10), 0);
  EXPECT_EQ(FarEnd(5, 0, 10), 10);
  // a + b = -3: the midpoint truncates toward zero to -1.
  EXPECT_EQ(NearEnd(-2, 0, -3), 0);
  EXPECT_EQ(NearEnd(-1, 0, -3), -3);
  EXPECT_EQ(FarEnd(-1, 0, -3), -3);
  EXPECT_EQ(FarEnd(0, 0, -3), 0);
  EXPECT_EQ(IMax(-3, 2), 2);
  EXPECT_EQ(IMin(-3, 2), -3);
  int32_t a = 1, b = 2;
  SwapInt(a, b);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(BoolSign(true), 1);
  EXPECT_EQ(BoolSign(false), -1);
}

TEST(Helpers, BlockSectorToX) {
  EXPECT_EQ(BlockSectorToX(1, 1), 0);
  // A block is 12 sectors of 160, so sector 13 is the next block's first.
  EXPECT_EQ(BlockSectorToX(1, 13), 1920);
  EXPECT_EQ(BlockSectorToX(2, 1), 1920);
  EXPECT_EQ(BlockSectorToX(0, 1), -1920);
  EXPECT_EQ(BlockSectorToX(3, 5), 2 * 1920 + 4 * 160);
}

TEST(Helpers, Strings) {
  // Positions count from 1, and a cut past the end is shortened.
  EXPECT_EQ(SubStr("JFC11", 4, 2), "11");
  EXPECT_EQ(SubStr("ABC", 3, 5), "C");
  EXPECT_EQ(SubStr("ABC", 4, 1), "");
  EXPECT_EQ(SubStr("ABC", 1, 0), "");
  EXPECT_TRUE(Contains("Zero21", "ro2"));
  EXPECT_FALSE(Contains("Zero21", "RO2"));
  EXPECT_TRUE(ContainsIgnoreCase("Zero21", "RO2"));
  EXPECT_TRUE(ContainsIgnoreCase("零戦zero", "ZERO"));
  EXPECT_FALSE(ContainsIgnoreCase("零戦", "ZERO"));
  EXPECT_EQ(Reverse("abc"), "cba");
  EXPECT_TRUE(SameTextIgnoreCase("p40e", "P40E"));
  EXPECT_FALSE(SameTextIgnoreCase("P40", "P40E"));
}

TEST(Sets, ActorSetBitsAreIndexModEightOfByteIndexDivEight) {
  TActorSet s;
  s.Include(0);
  s.Include(9);
  s.Include(255);
  s.Include(256);  // outside the set: ignored
  s.Include(-1);
  EXPECT_EQ(s.Bytes()[0], 0x01);
  // Index 9 is byte 1, bit 1.
  EXPECT_EQ(s.Bytes()[1], 0x02);
  EXPECT_EQ(s.Bytes()[31], 0x80);
  EXPECT_EQ(s.Count(), 3);
  EXPECT_TRUE(s.Has(255));
  EXPECT_FALSE(s.Has(256));
  s.Exclude(9);
  EXPECT_FALSE(s.Has(9));
}

TEST(Sets, EnumSetMemberOrderGivesBitNumbers) {
  TActFactor f{TActFactorM::BombAbout, TActFactorM::ICOnly};
  EXPECT_EQ(f.Bits(), 1u | (1u << 24));
  EXPECT_STREQ(kActFactorNames[20], "runout");
  TcampFactor c{TcampFactorM::NoEnemyUnrelease};
  EXPECT_EQ(c.Bits(), 1u << 16);
  TCampEscFactor e{TCampEscFactorM::Succeed, TCampEscFactorM::fail, TCampEscFactorM::HTF};
  EXPECT_EQ(e.Bits(), 0b11100u);
  // Taking out bit 3 leaves bits 2 and 4.
  EXPECT_EQ((e - TCampEscFactor{TCampEscFactorM::fail}).Bits(), 0b10100u);
}

}  // namespace
}  // namespace orv
