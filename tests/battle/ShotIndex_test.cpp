// The shot pass looks up the actors a shot can touch by the columns of their
// hit boxes; it must hit exactly the actor the full scan of ResolveShotHits
// hits, in both scan directions, with narrow, wide and overlapping boxes.
#include <gtest/gtest.h>

#include "FlightFixture.h"

namespace orv {
namespace {

class ShotIndexTest : public test::FlightScene {
 protected:
  std::vector<int> air, ground;
  int extraShots = 0;
  void SetUp() override {
    UseMap("陸陸陸陸");
    Place("ZERO21", 1, 3000);                                                   // the player
    for (int32_t x : {3100, 3106, 3112}) air.push_back(Place("ZERO21", 2, x));  // overlapping fighters
    air.push_back(Place("B29", 2, 3090));                                       // the widest of the narrow boxes
    air.push_back(Place("ZERO21", 1, 3104));                                    // a friend among them
    ground.push_back(Place("AirPort", 2, 3050));                                // a wide box, looked at one by one
    ground.push_back(Place("CHIHA", 2, 3100));
    Start();
    // No ricochets: every hit costs hit points, so the actor hit can be told.
    for (int k : ground) F.Fig[size_t(F.Act[size_t(k)].FigIndex)].Armor = 0;
    Fly(0, 100, 0);
    for (int k : air) Fly(k, 100, -400);
    PlaceSprites();
  }

  // Which actor a shot of weapon w fired by owner at (x, y) hits: -1 for none.
  // A falling shot drops 800/100 px a frame (fast enough to go off) and is
  // put that much higher when MoveShots moves it first.
  int Hit(bool throughMoveShots, int32_t frame, int w, int owner, int32_t x, int32_t y) {
    const bool falls = F.Bul[size_t(w)].Falls == 1;
    for (TShot& s : F.Shot) s = TShot{};
    F.LiveShots = 0;
    for (int k = 0; k <= F.MaxAct; ++k) F.Act[size_t(k)].HP = F.Act[size_t(k)].MaxHP;
    TShot& s = F.Shot[0];
    s.Weapon = w;
    s.Owner = owner;
    s.Camp = F.Act[size_t(owner)].Camp;
    s.Life = 50;
    s.VY = falls ? (throughMoveShots ? 793 : 800) : 0;
    F.LiveShots = 1;
    // Shots far from every box, after this one: with enough of them the pass
    // sorts the boxes, with few it looks at each.
    for (int e = 1; e <= extraShots; ++e) {
      TShot& o = F.Shot[size_t(e)];
      o.Weapon = 1;
      o.Owner = 0;
      o.Camp = F.Act[0].Camp;
      o.Life = 50;
      F.Sprite.Reg(900 + e).X = -5000;
      F.Sprite.Reg(900 + e).Y = 100;
      ++F.LiveShots;
    }
    TDDDDSprReg& r = F.Sprite.Reg(900);
    r.X = x;
    r.Y = falls && throughMoveShots ? y - 8 : y;
    r.Visible = true;
    F.FrameCount = frame;
    if (throughMoveShots)
      F.MoveShots();
    else
      F.ResolveShotHits(0);
    int hit = -1;
    for (int k = 0; k <= F.MaxAct; ++k)
      if (F.Act[size_t(k)].HP < F.Act[size_t(k)].MaxHP) {
        EXPECT_EQ(hit, -1) << "two actors hit";
        hit = k;
      }
    EXPECT_EQ(hit >= 0, s.Weapon == 0);
    return hit;
  }
};

TEST_F(ShotIndexTest, HitsWhatTheFullScanHits) {
  struct Case {
    const char* what;
    int weapon, owner;
    int32_t y0, y1;
  };
  const Case cases[] = {
      {"the player's guns in the air", 1, 0, 80, 150},
      {"an enemy's guns in the air", 1, 2, 80, 150},
      {"the player's guns over the ground", 1, 0, 420, 450},
      {"a bomb over the ground", 30, 0, 420, 450},
  };
  int hits = 0;
  for (int extra : {0, 3, 12}) {
    extraShots = extra;
    for (const Case& c : cases)
      for (int32_t frame : {1, 3})
        for (int32_t y = c.y0; y <= c.y1; y += 5)
          for (int32_t x = F.Sprite.Reg(ground[0]).X - 20; x < F.Sprite.Reg(ground[0]).X + 240; x += 3) {
            SCOPED_TRACE(testing::Message()
                         << c.what << ", frame " << frame << " at " << x << "," << y << ", " << extra << " more shots");
            const int full = Hit(false, frame, c.weapon, c.owner, x, y);
            EXPECT_EQ(Hit(true, frame, c.weapon, c.owner, x, y), full);
            if (full >= 0) ++hits;
          }
  }
  EXPECT_GT(hits, 3 * 500);  // the boxes were found often enough for the comparison to count
}

}  // namespace
}  // namespace orv
