// Pads plugged in and pulled out while the game runs: the one in use stays in
// use, a lost one is replaced by the one connected longest, and one that would
// not open is passed over until it is plugged in again.
#include "platform/PadChoice.h"

#include <gtest/gtest.h>

#include <string>

namespace orv {
namespace {

struct TStep {
  char Op;   // c connected, d disconnected, o the wanted one opened, r the wanted one refused
  int Id;    // for c and d
  int Want;  // Wanted() afterwards
};

TEST(PadChoice, FollowsPadsAsTheyComeAndGo) {
  constexpr int kNone = TPadChoice::kNone;
  const struct {
    const char* What;
    std::vector<TStep> Steps;
  } cases[] = {
      {"nothing connected", {{'d', 4, kNone}}},
      {"the first pad is taken, a second does not take over",
       {{'c', 1, 1}, {'o', 0, 1}, {'c', 2, 1}, {'d', 1, 2}, {'o', 0, 2}, {'d', 2, kNone}}},
      {"another pad pulled out leaves the one in use", {{'c', 1, 1}, {'o', 0, 1}, {'c', 2, 1}, {'d', 2, 1}}},
      {"the one connected longest, not the lowest id", {{'c', 3, 3}, {'c', 1, 3}, {'c', 3, 3}, {'d', 3, 1}}},
      {"a pad reported twice leaves with one removal", {{'c', 5, 5}, {'c', 5, 5}, {'o', 0, 5}, {'d', 5, kNone}}},
      {"the lost pad is replaced by the next longest connected",
       {{'c', 5, 5}, {'c', 2, 5}, {'c', 9, 5}, {'o', 0, 5}, {'d', 5, 2}}},
      {"a pad that will not open is passed over",
       {{'c', 1, 1}, {'c', 2, 1}, {'r', 0, 2}, {'o', 0, 2}, {'d', 2, kNone}}},
      {"until it is plugged in again", {{'c', 1, 1}, {'r', 0, kNone}, {'d', 1, kNone}, {'c', 1, 1}}},
      {"the pad in use refused later (it failed) gives way", {{'c', 1, 1}, {'c', 2, 1}, {'o', 0, 1}, {'r', 0, 2}}},
  };
  for (const auto& c : cases) {
    TPadChoice p;
    int n = 0;
    for (const TStep& s : c.Steps) {
      switch (s.Op) {
        case 'c': p.Connected(s.Id); break;
        case 'd': p.Disconnected(s.Id); break;
        case 'o': p.Opened(p.Wanted()); break;
        case 'r': p.Refused(p.Wanted()); break;
        default: FAIL() << s.Op;
      }
      EXPECT_EQ(p.Wanted(), s.Want) << c.What << ", step " << n;
      ++n;
    }
  }
}

TEST(PadChoice, SyncWithThePresentDevicesDropsTheMissingAndAddsTheNew) {
  TPadChoice p;
  p.Connected(1);
  p.Connected(2);
  p.Opened(1);
  // Pad 1 went while a box had the events; 7 and 4 came, in that order.
  p.Sync({7, 2, 4});
  EXPECT_EQ(p.Current(), TPadChoice::kNone);
  EXPECT_EQ(p.Wanted(), 2);
  p.Opened(2);
  p.Sync({4, 7});
  EXPECT_EQ(p.Wanted(), 7);  // 7 was known before 4
  p.Opened(7);
  p.Sync({4, 7});
  EXPECT_EQ(p.Wanted(), 7);
  p.Sync({});
  EXPECT_EQ(p.Wanted(), TPadChoice::kNone);
}

}  // namespace
}  // namespace orv
