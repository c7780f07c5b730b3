// The walk over the members of an actor set visits exactly the members a scan
// of every index up to the last would, in the same order, and stops when told.
#include <gtest/gtest.h>

#include <vector>

#include "battle/AICommon.h"

namespace orv {
namespace {

// Compares the set walk with a plain index-by-index scan, using hand-picked members and then a
// union of two sets. Walk records each member before its callback answers, and a false answer ends
// the walk, so the stopping member is still in the result. The default stop of -1 matches no index
// and lets the walk run to the end.
std::vector<int32_t> Walk(const ai::TActorBits& bits, int32_t last, int32_t stopAt = -1) {
  std::vector<int32_t> seen;
  bits.ForEachUpTo(last, [&](int32_t k) {
    seen.push_back(k);
    return k != stopAt;
  });
  return seen;
}

std::vector<int32_t> Scan(const ai::TActorBits& bits, int32_t last, int32_t stopAt = -1) {
  std::vector<int32_t> seen;
  for (int32_t k = 0; k <= last; ++k) {
    if (!bits.Has(k)) continue;
    seen.push_back(k);
    if (k == stopAt) break;
  }
  return seen;
}

TEST(ActorBitsTest, WalkVisitsTheMembersUpToTheLastInOrder) {
  TActorSet set;
  // The members cluster on both sides of 64, 128 and 192, where a walk in blocks of 64 would cross
  // from one to the next.
  for (int k : {0, 1, 7, 8, 62, 63, 64, 65, 127, 128, 190, 191, 192, 200, 254, 255}) set.Include(k);
  const ai::TActorBits bits = ai::BitsOf(set);
  struct Case {
    int32_t last, stopAt;
    std::vector<int32_t> want;
  };
  const Case cases[] = {
      {-1, -1, {}},
      {0, -1, {0}},
      {6, -1, {0, 1}},
      {62, -1, {0, 1, 7, 8, 62}},
      {63, -1, {0, 1, 7, 8, 62, 63}},
      {64, -1, {0, 1, 7, 8, 62, 63, 64}},
      {127, -1, {0, 1, 7, 8, 62, 63, 64, 65, 127}},
      {191, 65, {0, 1, 7, 8, 62, 63, 64, 65}},
      {255, -1, {0, 1, 7, 8, 62, 63, 64, 65, 127, 128, 190, 191, 192, 200, 254, 255}},
      {255, 0, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "last " << c.last << ", stop at " << c.stopAt);
    EXPECT_EQ(Walk(bits, c.last, c.stopAt), c.want);
    // The scan is held to the same list, so the reference used in the next test is itself checked.
    EXPECT_EQ(Scan(bits, c.last, c.stopAt), c.want);
  }
}

TEST(ActorBitsTest, WalkOfAUnionMatchesTheScanForEveryLast) {
  TActorSet p, q;
  for (int k = 3; k < 256; k += 7) p.Include(k);
  for (int k = 60; k < 140; k += 3) q.Include(k);
  const ai::TActorBits u = ai::Union(p, q);
  for (int32_t last = -1; last < 256; ++last) {
    ASSERT_EQ(Walk(u, last), Scan(u, last)) << "last " << last;
    // Index 66 belongs to both sets (3 + 9 x 7 and 60 + 2 x 3) and must appear once. Below a last
    // of 66 the stop is never reached.
    ASSERT_EQ(Walk(u, last, 66), Scan(u, last, 66)) << "last " << last;
  }
}

}  // namespace
}  // namespace orv
