// Guns, shells and bombs: firing by kind, the secondary weapon, the movement
// of shots on screen and the hit test against the actors.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FlightFixture.h"

namespace orv {
namespace {

using A = TActFactorM;

// Each test starts from the same scene: actor 0 is the player's fighter of camp 1 flying right,
// and `enemy` is a fighter of camp 2, 100 px ahead and flying left. Tests change single fields of
// these two, or add units, and then call one weapon routine directly instead of running a whole
// frame.
class WeaponsTest : public test::FlightScene {
 protected:
  int enemy = -1;
  void SetUp() override {
    UseMap("陸陸陸陸");
    Place("ZERO21", 1, 3000);
    enemy = Place("ZERO21", 2, 3100);
    Start();
    Fly(0, 100, 400);
    Fly(enemy, 100, -400);
    // The sprites come last because the tests take muzzle and hit positions from the sprite
    // registers, not from the actors' map positions.
    PlaceSprites();
  }
  // Puts a shot of weapon w into record k, drawn at (x, y).
  TShot& PutShot(int k, int w, int owner, int32_t x, int32_t y, int32_t vx = 0, int32_t vy = 0, int life = 50) {
    // Record k and sprite register 900 + k belong together: speed and life are in the record, the
    // screen position is in the register. LiveShots goes up on every call, even for a record
    // already in use, so tests that reuse a record before MoveShots call ClearShots first.
    TShot& s = F.Shot[size_t(k)];
    s.Weapon = w;
    s.Owner = owner;
    s.Camp = F.Act[size_t(owner)].Camp;
    s.VX = vx;
    s.VY = vy;
    s.Life = life;
    ++F.LiveShots;
    TDDDDSprReg& r = F.Sprite.Reg(900 + k);
    r.X = x;
    r.Y = y;
    r.Visible = true;
    return s;
  }
  // Weapon 0 marks a free record. The list is in record order, so after ClearShots it also shows
  // the order in which the slots fired.
  std::vector<int> LiveWeapons() const {
    std::vector<int> w;
    for (const TShot& s : F.Shot)
      if (s.Weapon != 0) w.push_back(s.Weapon);
    return w;
  }
  // Empties the records and the count together, so the next shot fired lands in record 0, where
  // the tests look for it. The sprite registers keep their old contents.
  void ClearShots() {
    for (TShot& s : F.Shot) s = TShot{};
    F.LiveShots = 0;
  }
  // SetUp has already run Start, so a late unit must be deployed here. Its sprite is not placed: a
  // test that reads its screen position calls PlaceSprite or PlaceSprites afterwards.
  int AddUnit(const std::string& type, int camp, int32_t x) {
    const int k = Place(type, camp, x);
    F.Deploy(k);
    return k;
  }
};

// ---- which targets a shot can hit ----

TEST_F(WeaponsTest, HitMatrixByKindRelationAndMode) {
  // Kind -> can hit: own air, own ground, enemy air, enemy ground, neutral air, neutral ground.
  const struct {
    int weapon;
    bool can[6];
  } kinds[] = {
      {1, {true, true, true, true, true, true}},       // fixed gun
      {12, {false, false, true, true, true, true}},    // aimed gun
      {6, {false, false, false, true, false, false}},  // shell
      {30, {false, true, false, true, false, true}},   // bomb
  };
  // The shot is fired by the camp 2 fighter, so rel 0 is its own camp. The table index is 2 x rel,
  // plus 1 for ground: an enemy on the field gives 2 x 1 + 1 = 3, the one place where a shell can
  // hit.
  const int camps[3] = {2, 1, 0};  // same as the shot, the other camp, neutral
  for (const auto& k : kinds) {
    for (int rel = 0; rel < 3; ++rel) {
      for (int mode : {amFlying, amFalling, amOnField, amOnDeck, amSurface, amExploding, amLeaving}) {
        // A falling aircraft still counts as air. The exploding and leaving modes count as ground,
        // like standing on a field or deck.
        const bool ground = mode != amFlying && mode != amFalling;
        SCOPED_TRACE(testing::Message() << "weapon " << k.weapon << " relation " << rel << " mode " << mode);
        PutShot(0, k.weapon, enemy, 0, 0);
        TAct& t = F.Act[0];
        t.Camp = camps[rel];
        t.Mode = mode;
        EXPECT_EQ(F.CheckTargetAttribute(0, 0).CanHit, k.can[2 * rel + (ground ? 1 : 0)]);
      }
    }
  }
}

// The divisor scales the target's half size by 6 / divisor, so 6 keeps the full box, a larger
// number shrinks it and 4 widens it. HitBoxEdges checks the same rule in pixels.
TEST_F(WeaponsTest, FixedGunBoxDivisors) {
  const int friendK = AddUnit("ZERO21", 2, 3200);
  Fly(friendK, 100, -400);
  struct Case {
    int owner, target, weapon, divisor;
  };
  for (Case c : {Case{enemy, friendK, 1, 12},  // a friend in the air
                 Case{0, enemy, 1, 4},         // the player's guns
                 Case{enemy, 0, 1, 9},         // at the player
                 Case{friendK, 0, 12, 6},      // aimed guns keep the full box
                 Case{0, enemy, 12, 6}}) {
    SCOPED_TRACE(testing::Message() << "owner " << c.owner << " target " << c.target << " weapon " << c.weapon);
    PutShot(0, c.weapon, c.owner, 0, 0);
    EXPECT_EQ(F.CheckTargetAttribute(0, c.target).Divisor, c.divisor);
  }
}

// ---- firing ----

TEST_F(WeaponsTest, FixedGunsFireFromTheirSlots) {
  TAct& p = F.Act[0];
  p.SpeedY = 100;
  const int32_t sx = F.Sprite.Reg(0).X, sy = F.Sprite.Reg(0).Y;
  F.CurAct = 0;
  F.FireGuns(0);

  // ZERO21: 20 mm in slot 1, 7.7 mm in slot 2.
  ASSERT_EQ(LiveWeapons(), (std::vector<int>{3, 1}));
  const TShot& s1 = F.Shot[0];
  const TShot& s2 = F.Shot[1];
  EXPECT_EQ(s1.VX, 12);
  // The climb is scaled by the shot's own speed: 100 x 12 / 8 = 150. The second shot uses the same
  // sum with its speed of 15 and has 50 added.
  EXPECT_EQ(s1.VY, 150);  // straight, with the climb carried in
  EXPECT_EQ(s2.VX, 15);
  EXPECT_EQ(s2.VY, 237);  // slightly down: trunc(50 + 100 x 15 / 8)
  EXPECT_EQ(s1.Owner, 0);
  EXPECT_EQ(s1.Camp, 1);
  EXPECT_EQ(s1.Life, 25);
  EXPECT_EQ(s2.Life, 23);
  const TDDDDSprReg& r1 = F.Sprite.Reg(900);
  const TDDDDSprReg& r2 = F.Sprite.Reg(901);
  // 17 is half the fighter's width, 25 the muzzle's distance ahead of the centre, and 4 half the
  // shot's 8 px width, since X is the left edge of the sprite.
  EXPECT_EQ(r1.X, sx + 17 + 25 - 4);
  EXPECT_EQ(r1.Y, sy + 19 - 6);
  EXPECT_EQ(r2.Y, sy + 19 - 12);
  EXPECT_EQ(r1.Shape, 2273);
  EXPECT_EQ(r2.Shape, 2271);
  EXPECT_TRUE(r1.Visible);
  EXPECT_EQ(F.Sprite.DisplayWidth(900), 8);
  EXPECT_EQ(F.Sprite.DisplayHeight(900), 8);

  EXPECT_EQ(p.Rounds, Fig(0).Rounds - 1);  // only the main slot spends rounds
  // The reload time is not a fixed number, so the test accepts a small range.
  EXPECT_TRUE(InRange(p.Cooldown[1], 15, 17));
  EXPECT_TRUE(InRange(p.Cooldown[2], 10, 12));
  EXPECT_EQ(F.LiveShots, 2);
  EXPECT_EQ(Sounds(), (std::vector<int>{2, 0}));

  // Nothing is ready again at once.
  F.FireGuns(0);
  // Both slots are still cooling down, so a second call in the same frame must add no shot.
  EXPECT_EQ(F.LiveShots, 2);
}

TEST_F(WeaponsTest, FixedGunsFacingLeftAndDiving) {
  Fly(0, 100, -400);
  TAct& p = F.Act[0];
  p.SpeedY = -100;
  const int32_t sx = F.Sprite.Reg(0).X;
  F.CurAct = 0;
  F.FireGuns(0);
  EXPECT_EQ(F.Shot[0].VX, -12);
  // The sum is -137.5 and is cut towards zero; rounding down would give -138.
  EXPECT_EQ(F.Shot[1].VY, -137);  // trunc(50 - 187.5)
  // Facing left turns round the 25 px muzzle distance but not the centring by 17 - 4.
  EXPECT_EQ(F.Sprite.Reg(900).X, sx + 17 - 25 - 4);
}

TEST_F(WeaponsTest, ComputerGunsSoundQuietAndFromTheirPlace) {
  F.CurAct = enemy;
  F.FireGuns(0);
  const auto calls = g.H.TakeSounds();
  ASSERT_EQ(calls.size(), 2u);
  // A computer aircraft's guns are 2200 below the volume setting's level, and the pan follows the
  // distance from the player on screen: 100 px to the right gives 1000.
  EXPECT_EQ(calls[0].Volume, 400 * F.SeVol - 2200);
  EXPECT_EQ(calls[0].Pan, (F.Sprite.Reg(enemy).X - F.Sprite.Reg(0).X) * 10);
}

TEST_F(WeaponsTest, AFighterWithoutRoundsFiresNothingABomberStillFires) {
  F.Act[0].Rounds = 0;
  F.CurAct = 0;
  // Mode 2 asks for aimed and other guns alike, so an empty table here comes from the missing
  // rounds and not from slots the mode left out.
  F.FireGuns(2);
  EXPECT_TRUE(LiveWeapons().empty());
  // A slot that could not fire must not start its reload time.
  EXPECT_EQ(F.Act[0].Cooldown[1], 0);

  const int bomber = AddUnit("B17E", 2, 3300);
  Fly(bomber, 100, -400);
  F.Act[size_t(bomber)].Rounds = 0;
  F.CurAct = bomber;
  F.FireGuns(2);
  EXPECT_EQ(LiveWeapons().size(), 2u);
}

TEST_F(WeaponsTest, ModeSelectsAimedOrOtherGuns) {
  const int ju = AddUnit("Ju87G", 2, 3300);  // aimed 7.7 in slot 0, 40 mm in slot 1
  Fly(ju, 100, -400);
  struct Case {
    int mode;
    std::vector<int> weapons;
  };
  // Mode 0 fires the guns that are not aimed, mode 1 the aimed ones and mode 2 both, in slot
  // order: weapon 15 from slot 0 comes before weapon 5 from slot 1.
  for (const Case& c : {Case{0, {5}}, Case{1, {15}}, Case{2, {15, 5}}}) {
    SCOPED_TRACE(c.mode);
    ClearShots();
    // Without this the slots fired in the case before would still be reloading, and mode 2 would
    // find nothing ready.
    F.Act[size_t(ju)].Cooldown = {};
    F.CurAct = ju;
    F.FireGuns(c.mode);
    EXPECT_EQ(LiveWeapons(), c.weapons);
  }
}

TEST_F(WeaponsTest, UpwardGunsFireStraightUp) {
  const int gekko = AddUnit("GEKKO", 2, 3300);
  Fly(gekko, 100, -400);
  PlaceSprite(gekko);
  F.CurAct = gekko;
  F.FireGuns(0);
  ASSERT_EQ(LiveWeapons(), (std::vector<int>{20, 29}));
  for (int k : {0, 1}) {
    // VY is in hundredths of a pixel with up negative, so -1200 is 12 px up a frame.
    EXPECT_EQ(F.Shot[size_t(k)].VY, -1200);
    EXPECT_EQ(F.Sprite.Reg(900 + k).X, F.Sprite.Reg(gekko).X + Fig(gekko).HalfWidth - 4);
  }
}

TEST_F(WeaponsTest, AimedGunsLeadTowardsTheirTarget) {
  const int bomber = AddUnit("B17E", 2, 3300);
  TAct& b = F.Act[size_t(bomber)];
  Fly(bomber, 100, -400);
  PlaceSprite(bomber);
  b.GunTarget = 0;
  F.Act[0].VX = 0;  // no lead on a still target
  // The box offset of a B17E (half width 41) on a ZERO21 (17) is 40.
  struct Case {
    int32_t relX, relY, vx, vy;
  };
  // RelX is the shooter's place minus the target's, and the box offset of 40 is added to it. At
  // -140 the target is 100 px to the right; with 100 px of height the 7 px speed splits into 4.949
  // each way, kept as VX 4 and VY -494. A target below is shot at upwards all the same, and one at
  // no distance gets a shot straight up.
  for (Case c : {Case{-40, 100, 0, -700}, Case{-140, 100, 4, -494}, Case{-140, -100, 4, -494}, Case{-240, 0, 7, 0},
                 Case{160, 0, -7, 0}, Case{-40, 0, 0, -700}}) {
    SCOPED_TRACE(testing::Message() << "rel " << c.relX << ", " << c.relY);
    ClearShots();
    b.Cooldown = {};
    b.RelX[0] = c.relX;
    b.RelY[0] = c.relY;
    F.CurAct = bomber;
    F.FireGuns(1);
    ASSERT_EQ(LiveWeapons().size(), 2u);
    EXPECT_EQ(F.Shot[0].VX, c.vx);
    EXPECT_EQ(F.Shot[0].VY, c.vy);
    EXPECT_EQ(F.Sprite.Reg(900).X, F.Sprite.Reg(bomber).X + 41);
    EXPECT_EQ(F.Sprite.Reg(900).Y, F.Sprite.Reg(bomber).Y + 16);
  }
  EXPECT_EQ(Sounds().size(), 6u);  // slot 0 only, once per burst
}

TEST_F(WeaponsTest, AntiAircraftGunsAimAtTheirTargetNotTheGunTarget) {
  const int aa = AddUnit("AAC", 2, 3300);
  TAct& g1 = F.Act[size_t(aa)];
  PlaceSprite(aa);
  F.Act[0].VX = 0;
  g1.Target = 0;
  g1.GunTarget = enemy;
  // The offset is built like the bomber's, 41 - 17 + 16 = 40; here it is 15. The sideways distance
  // then comes to 0 and the shot goes straight up.
  g1.RelX[0] = -(16 - 17 + 16);  // straight below the player
  g1.RelY[0] = 300;
  // The gun target stands well to the side, so aiming at it by mistake would give a VX other than
  // 0.
  g1.RelX[size_t(enemy)] = 500;
  g1.RelY[size_t(enemy)] = 300;
  F.CurAct = aa;
  F.FireGuns(1);
  ASSERT_EQ(LiveWeapons(), std::vector<int>{18});
  EXPECT_EQ(F.Shot[0].VX, 0);
  EXPECT_EQ(F.Shot[0].VY, -700);
}

TEST_F(WeaponsTest, ShellsFlyAFlatterArcAtNearTargets) {
  const int tank = AddUnit("LRC", 2, 3300);  // a 128 mm cannon in slot 1
  TAct& t = F.Act[size_t(tank)];
  PlaceSprite(tank);
  t.Facing = -1;
  t.Target = 0;
  const int32_t sx = F.Sprite.Reg(tank).X, sy = F.Sprite.Reg(tank).Y;
  // The far target gets the full arc of -350. The near one gets one of three flatter climbs, so
  // the test accepts each of them.
  for (int32_t rel : {1000, 50}) {
    SCOPED_TRACE(rel);
    ClearShots();
    t.Cooldown = {};
    t.RelX[0] = rel;
    F.CurAct = tank;
    F.FireGuns(0);
    ASSERT_EQ(LiveWeapons(), std::vector<int>{17});
    const TShot& s = F.Shot[0];
    EXPECT_EQ(s.VX, -4);
    if (rel == 1000)
      EXPECT_EQ(s.VY, -350);
    else
      EXPECT_TRUE(s.VY == -120 || s.VY == -130 || s.VY == -140) << s.VY;
    // The muzzle position varies by up to 23 px towards the side the tank faces.
    EXPECT_TRUE(InRange(F.Sprite.Reg(900).X, sx + 16 - 4 - 23, sx + 16 - 4));
    EXPECT_EQ(F.Sprite.Reg(900).Y, sy + 13);
  }
  const auto calls = g.H.TakeSounds();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].Slot, 8);
  EXPECT_EQ(calls[0].Volume, 400 * F.SeVol - 2200);
}

TEST_F(WeaponsTest, AFullShotTableFiresNothing) {
  // Fills records 0 to 299, all that firing may use. Record 300 stays empty, to show that it is
  // not taken when the others are full.
  for (int k = 0; k < 300; ++k) F.Shot[size_t(k)].Weapon = 1;
  F.CurAct = 0;
  F.FireGuns(0);
  // With no free record the shot is given up before it costs anything: no reload time and no
  // rounds.
  EXPECT_EQ(F.Act[0].Cooldown[1], 0);
  EXPECT_EQ(F.Act[0].Rounds, Fig(0).Rounds);
  EXPECT_EQ(F.Shot[300].Weapon, 0);  // the last record is never used
}

TEST_F(WeaponsTest, CooldownsCountDownToZero) {
  // All five slots count down, slot 4 of the secondary weapon included, and a slot at 0 stays
  // there instead of going negative.
  F.Act[0].Cooldown = {3, 0, 1, 5, 2};
  F.CurAct = 0;
  F.TickCooldowns();
  EXPECT_EQ(F.Act[0].Cooldown, (std::array<int32_t, 5>{2, 0, 0, 4, 1}));
}

// ---- the secondary weapon ----

TEST_F(WeaponsTest, BombsLeaveOnlyInADescentAtFlyingSpeed) {
  struct Case {
    const char* name;
    std::function<void(TAct&)> set;
    bool released;
  };
  // Each case spoils one condition of a good release and leaves the rest alone. The speed of 150
  // is forward but too slow, which keeps the stall test apart from the test for no speed at all.
  const Case cases[] = {
      {"diving at speed", [](TAct&) {}, true},
      {"level", [](TAct& a) { a.VY = 0; }, false},
      {"climbing", [](TAct& a) { a.VY = -100; }, false},
      {"below stall speed", [](TAct& a) { a.VX = 150; }, false},
      {"no forward speed", [](TAct& a) { a.VX = 0; }, false},
      {"reloading", [](TAct& a) { a.Cooldown[4] = 3; }, false},
      {"nothing aboard", [](TAct& a) { a.SubCount = 0; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearShots();
    Fly(0, 100, 400, 100);
    TAct& p = F.Act[0];
    p.SubCount = 2;
    p.Cooldown = {};
    // The case's change must come after the common state is set, or Fly and the lines above would
    // undo it. The count is read after it too, so "nothing aboard" compares 0 with 0.
    c.set(p);
    const int32_t before = p.SubCount;
    F.CurAct = 0;
    F.ReleaseSecondary();
    EXPECT_EQ(LiveWeapons().size(), c.released ? 1u : 0u);
    EXPECT_EQ(p.SubCount, c.released ? before - 1 : before);
  }
}

TEST_F(WeaponsTest, AReleasedBombCarriesTheAircraftsSpeed) {
  Fly(0, 100, 450, 120);
  TAct& p = F.Act[0];
  p.SubCount = 2;
  const int32_t sx = F.Sprite.Reg(0).X, sy = F.Sprite.Reg(0).Y;
  F.CurAct = 0;
  F.ReleaseSecondary();
  ASSERT_EQ(LiveWeapons(), std::vector<int>{30});
  const TShot& s = F.Shot[0];
  // The aircraft's 450 hundredths give 4 whole pixels, plus 1 of the bomb's own. Downwards, 170 is
  // the aircraft's 120 plus 50.
  EXPECT_EQ(s.VX, 1 + 4);
  EXPECT_EQ(s.VY, 170);
  EXPECT_EQ(s.Life, 100);
  EXPECT_TRUE(InRange(p.Cooldown[4], 30, 32));
  const TDDDDSprReg& r = F.Sprite.Reg(900);
  EXPECT_EQ(r.X, sx + 17 - 4);
  EXPECT_EQ(r.Y, sy + 34);
  EXPECT_EQ(r.Shape, 2278);
  EXPECT_EQ(F.Sprite.DisplayWidth(900), 8);
  EXPECT_EQ(F.Sprite.DisplayHeight(900), 16);  // drawn upright
  EXPECT_EQ(Sounds(), std::vector<int>{10});
}

TEST_F(WeaponsTest, JettisonOnTheGroundOrOnRequest) {
  const std::string kJettisoned = "副武装を全て放棄しました";
  for (bool onField : {true, false}) {
    SCOPED_TRACE(onField);
    Fly(0, 100, 400, 100);
    TAct& p = F.Act[0];
    p.SubCount = 2;
    if (onField) p.Mode = amOnField;
    // One trigger at a time: on the field without a request, then in the air with one.
    p.JettisonReq = !onField;
    F.CurAct = 0;
    F.ReleaseSecondary();
    // The whole load goes at once and none of it becomes a shot, so a jettisoned bomb cannot hit
    // anything.
    EXPECT_EQ(p.SubCount, 0);
    EXPECT_TRUE(LiveWeapons().empty());
    EXPECT_EQ(Sounds(), std::vector<int>{30});
    F.FrameCount += 30;
  }
  EXPECT_EQ(CountPosted(kJettisoned), 2);
  EXPECT_EQ(Posted().back().Color, 0xF0FBFF);

  // A computer aircraft jettisons without a word.
  TAct& e = F.Act[size_t(enemy)];
  e.SubCount = 2;
  e.JettisonReq = true;
  F.CurAct = enemy;
  F.ReleaseSecondary();
  EXPECT_EQ(e.SubCount, 0);
  // The count covers both of the player's jettisons, so staying at 2 shows that the computer's
  // added no message.
  EXPECT_EQ(CountPosted(kJettisoned), 2);
}

TEST_F(WeaponsTest, ASurfaceUnitsSecondaryWeaponIsUnlimited) {
  const int tank = AddUnit("LRC", 2, 3300);
  TAct& t = F.Act[size_t(tank)];
  t.SubWeapon = 1;
  t.SubCount = 0;
  F.CurAct = tank;
  F.ReleaseSecondary();
  EXPECT_EQ(LiveWeapons(), std::vector<int>{1});
  // The count is still taken down, from 0 to -1, but it does not stop a surface unit from firing.
  EXPECT_EQ(t.SubCount, -1);
}

// ---- movement on screen ----

TEST_F(WeaponsTest, ShotsFollowTheScrollByKind) {
  struct Case {
    const char* name;
    int weapon;
    int32_t playerVX, vx, vy, dx, dy, vyAfter;
  };
  // The player's VX of 500 scrolls the screen 5 px a frame. A bullet going the player's way is not
  // slowed by it, but one going back moves -15 - 5 = -20. A bomb takes the scroll both ways: 5 - 5
  // = 0 and 5 + 5 = 10. Its fall grows by 7 before it moves, so 93 becomes 100 and already gives 1
  // px.
  const Case cases[] = {
      {"bullet the player's way keeps its screen speed", 1, 500, 15, 0, 15, 0, 0},
      {"bullet against the scroll", 1, 500, -15, 0, -20, 0, 0},
      {"bullet with the player still", 1, 0, 15, 0, 15, 0, 0},
      {"aimed shot straight up", 12, 500, 0, -700, -5, -7, -700},
      {"falling bomb stays put in the world", 30, 500, 5, 93, 0, 1, 100},
      {"falling bomb against the scroll", 30, -500, 5, 193, 10, 2, 200},
  };
  F.FrameCount = 10;  // even: no hit test
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearShots();
    F.Act[0].VX = c.playerVX;
    PutShot(0, c.weapon, 0, 300, 100, c.vx, c.vy);
    F.MoveShots();
    EXPECT_EQ(F.Sprite.Reg(900).X, 300 + c.dx);
    EXPECT_EQ(F.Sprite.Reg(900).Y, 100 + c.dy);
    EXPECT_EQ(F.Shot[0].VY, c.vyAfter);
    EXPECT_EQ(F.Shot[0].Life, 49);
  }
}

TEST_F(WeaponsTest, ShotsMoveWithTheView) {
  F.FrameCount = 10;
  F.ViewDeltaY = 3;
  PutShot(0, 1, 0, 300, 100, 15, 0);
  F.MoveShots();
  EXPECT_EQ(F.Sprite.Reg(900).Y, 103);
}

// The last frame of life frees the record, hides the sprite and lowers LiveShots within one call,
// so no dead shot stays drawn or counted.
TEST_F(WeaponsTest, AShotDiesAtTheEndOfItsLife) {
  F.FrameCount = 10;
  PutShot(0, 1, 0, 300, 100, 15, 0, 1);
  F.MoveShots();
  EXPECT_EQ(F.Shot[0].Weapon, 0);
  EXPECT_FALSE(F.Sprite.Reg(900).Visible);
  EXPECT_EQ(F.LiveShots, 0);
}

// Records freed ahead of live ones leave gaps: every live shot still moves
// and ages, the last record of the table included.
TEST_F(WeaponsTest, ShotsBehindFreedRecordsStillMove) {
  F.FrameCount = 10;  // even: no hit test
  F.Act[0].VX = 500;
  ClearShots();
  PutShot(0, 1, 0, 300, 100, 15, 0, 1);   // dies this frame
  PutShot(1, 1, 0, 300, 110, 15, 0, 1);   // dies this frame
  PutShot(7, 1, 0, 300, 120, 15, 0, 20);  // behind two freed records
  // Four shots are live, but this record lies far past index 4. A loop that took LiveShots as the
  // end of the table would miss it, as it would record 7 once two shots are gone.
  PutShot(299, 1, 0, 300, 130, 15, 0, 20);
  for (int frame = 1; frame <= 3; ++frame) {
    F.MoveShots();
    // A step of 2 keeps the frame even, so the hit test stays out of all three frames.
    F.FrameCount += 2;
    for (int k : {7, 299}) {
      SCOPED_TRACE(testing::Message() << "record " << k << ", frame " << frame);
      EXPECT_EQ(F.Shot[size_t(k)].Life, 20 - frame);
      EXPECT_EQ(F.Sprite.Reg(900 + k).X, 300 + 15 * frame);
    }
  }
  EXPECT_EQ(F.Shot[0].Weapon, 0);
  EXPECT_EQ(F.Shot[1].Weapon, 0);
  EXPECT_EQ(F.LiveShots, 2);
}

TEST_F(WeaponsTest, ShotsBurstOnTheGroundAndDamageNothing) {
  const int tank = AddUnit("M4", 2, 3000);
  TAct& t = F.Act[size_t(tank)];
  const int32_t hp = t.HP;
  PlaceSprite(tank);
  F.FrameCount = 10;
  struct Case {
    int weapon, owner;
    int32_t vy;
    std::vector<int> sounds;
  };
  // Bombs and shells burst with sound 12, the enemy's shell included. A bullet striking the ground
  // is heard when the player fired it and is silent when the enemy did.
  for (const Case& c :
       {Case{30, 0, 500, {12}}, Case{6, enemy, 300, {12}}, Case{1, 0, 300, {18}}, Case{1, enemy, 300, {}}}) {
    SCOPED_TRACE(testing::Message() << "weapon " << c.weapon << " owner " << c.owner);
    ClearShots();
    const TDDDDSprReg& body = F.Sprite.Reg(tank);
    // The shot comes down within the tank's width, so damage from the burst would show in its hit
    // points. Starting at 449, a speed of 300 carries it 3 px, past the ground line, in one call.
    PutShot(0, c.weapon, c.owner, body.X + 10, 449, 0, c.vy);
    F.MoveShots();
    EXPECT_EQ(F.Shot[0].Weapon, 0);
    EXPECT_FALSE(F.Sprite.Reg(900).Visible);
    EXPECT_EQ(Sounds(), c.sounds);
  }
  EXPECT_EQ(t.HP, hp);
}

// ---- the hit test ----

TEST_F(WeaponsTest, TheScanAlternatesEveryTwoFrames) {
  // The second fighter stands exactly where the first one does, so the shot touches both boxes and
  // the scan order alone decides which of them is hit.
  const int second = AddUnit("ZERO21", 2, 3100);
  Fly(second, 100, -400);
  PlaceSprites();
  const TDDDDSprReg& body = F.Sprite.Reg(enemy);
  for (int32_t frame : {1, 3, 5, 7}) {
    SCOPED_TRACE(frame);
    const int32_t hp1 = F.Act[size_t(enemy)].HP, hp2 = F.Act[size_t(second)].HP;
    F.FrameCount = frame;
    PutShot(0, 1, 0, body.X + 13, body.Y + 13);
    F.ResolveShotHits(0);
    EXPECT_EQ(F.Shot[0].Weapon, 0);
    // Frames 1 and 5 give an even half and scan from the low index, so `enemy` takes the 7 points.
    // Frames 3 and 7 scan from the top and find the later unit first. The shot is spent on the
    // first hit, so the other loses nothing.
    const bool upwards = (frame / 2) % 2 == 0;
    EXPECT_EQ(F.Act[size_t(enemy)].HP, upwards ? hp1 - 7 : hp1);
    EXPECT_EQ(F.Act[size_t(second)].HP, upwards ? hp2 : hp2 - 7);
  }
}

TEST_F(WeaponsTest, TargetsAShotPassesThrough) {
  struct Case {
    const char* name;
    std::function<void(TForm1&, TAct&)> set;
    int weapon, owner;
  };
  const Case cases[] = {
      {"a wreck", [](TForm1&, TAct& a) { a.Mode = amGone; }, 1, 0},
      {"a rolling aircraft", [](TForm1&, TAct& a) { a.RollTimer = 10; }, 1, 0},
      {"its own shooter", [](TForm1&, TAct&) {}, 1, 1},
      {"a shell against an aircraft", [](TForm1&, TAct&) {}, 6, 0},
      {"a bomb against an aircraft", [](TForm1&, TAct&) {}, 30, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearShots();
    // Fly and the next lines put back the mode, roll and hit points that the case before may have
    // changed.
    Fly(enemy, 100, -400);
    TAct& e = F.Act[size_t(enemy)];
    e.RollTimer = 0;
    e.HP = e.MaxHP;
    c.set(F, e);
    const TDDDDSprReg& body = F.Sprite.Reg(enemy);
    // Owner 1 in the table stands for the enemy fighter itself. The shot is centred on the body,
    // so a miss comes from the target rules and not from the distance.
    PutShot(0, c.weapon, c.owner == 1 ? enemy : 0, body.X + 13, body.Y + 13);
    F.FrameCount = 1;
    F.ResolveShotHits(0);
    // A shot that passes through stays live, free to hit something else later.
    EXPECT_EQ(F.Shot[0].Weapon, c.weapon);
    EXPECT_EQ(e.HP, e.MaxHP);
  }
}

TEST_F(WeaponsTest, HitBoxEdges) {
  // The enemy fires at a friend of its own camp's enemy: actor 2 of camp 1
  // shoots the enemy fighter, which keeps the full box (divisor 6).
  const int wingman = AddUnit("ZERO21", 1, 2900);
  Fly(wingman, 150, 400);
  PlaceSprites();
  struct Case {
    int owner;
    int target;
    int32_t dx, dy;
    bool hit;
  };
  // A distance equal to the half size is already a miss: 16 hits and 17 does not. For the player's
  // guns 102 / 4 is cut to 25, so 24 hits and 25 misses; at the player the limit is 10.
  const Case cases[] = {
      {wingman, enemy, 0, 0, true},    {wingman, enemy, 16, 0, true}, {wingman, enemy, 17, 0, false},
      {wingman, enemy, -17, 0, false}, {wingman, enemy, 0, 16, true}, {wingman, enemy, 0, -17, false},
      {0, enemy, 0, 24, true},         {0, enemy, 0, 25, false},  // the player's guns: 17 x 6 / 4
      {enemy, 0, 0, 9, true},          {enemy, 0, 0, 10, false},  // at the player: 17 x 6 / (9 + 1)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "owner " << c.owner << " target " << c.target << " d " << c.dx << "," << c.dy);
    ClearShots();
    TAct& t = F.Act[size_t(c.target)];
    t.HP = t.MaxHP;
    const TDDDDSprReg& body = F.Sprite.Reg(c.target);
    // 17 finds the middle of the body and 4 the middle of the shot, so dx and dy are the distance
    // between the two centres.
    PutShot(0, 1, c.owner, body.X + 17 - 4 + c.dx, body.Y + 17 - 4 + c.dy);
    F.FrameCount = 1;
    F.ResolveShotHits(0);
    EXPECT_EQ(F.Shot[0].Weapon == 0, c.hit);
    EXPECT_EQ(t.HP < t.MaxHP, c.hit);
  }
}

TEST_F(WeaponsTest, OddFramesTestHitsInMoveShots) {
  const TDDDDSprReg& body = F.Sprite.Reg(enemy);
  const int32_t hp = F.Act[size_t(enemy)].HP;
  // With the player still and the shot without speed, nothing carries it off the body between the
  // two calls, so the frame number alone decides whether it hits.
  F.Act[0].VX = 0;
  F.FrameCount = 2;
  PutShot(0, 1, 0, body.X + 13, body.Y + 13);
  F.MoveShots();
  EXPECT_EQ(F.Shot[0].Weapon, 1);
  EXPECT_EQ(F.Act[size_t(enemy)].HP, hp);
  F.FrameCount = 3;
  F.Sprite.Reg(900).X = body.X + 13;
  F.MoveShots();
  EXPECT_EQ(F.Shot[0].Weapon, 0);
  EXPECT_EQ(F.Act[size_t(enemy)].HP, hp - 7);
}

}  // namespace
}  // namespace orv
