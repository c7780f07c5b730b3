// One motion model for every aircraft: two stick values and four one-frame
// requests become motion, rolls, stalls, altitude loss, fuel use, take-off
// and landing. The player's sticks come from the input, everyone else's from
// the computer pilots.
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/ORVmain.h"
#include "platform/Language.h"

namespace orv {

namespace {

using A = TActFactorM;

int32_t Sign(int32_t v) { return (v > 0) - (v < 0); }

const TFig& TypeOf(const TForm1& f, const TAct& a) {
  return f.Fig[size_t(InRange(a.FigIndex, 0, kFigRows - 1) ? a.FigIndex : kFigRows - 1)];
}

// Whether an aircraft at offset rel from a carrier's x is over its deck: the
// carrier's picture, width pixels drawn centred on its x.
bool OverDeck(int32_t rel, int32_t width) { return InRange(rel + width / 2, 0, width - 1); }

// Nearest integer, ties to even.
int32_t RoundEven(long double v) { return int32_t(std::nearbyint(v)); }

// The speed lost in thin air: (-y / 480) x loss x v / maxSpeed in 80-bit reals,
// rounded ties to even. The same quotient in integers decides every case but
// an exact half, where the real computation is kept.
int32_t AltitudeLoss(int32_t y, int32_t loss, int32_t maxSpeed, int32_t v) {
  constexpr int32_t kSmall = 1 << 20;
  int32_t r;
  if (y > -kSmall && std::abs(loss) < kSmall && std::abs(v) < kSmall && std::abs(maxSpeed) < kSmall &&
      RoundQuotient(-int64_t(y) * loss * v, int64_t(480) * maxSpeed, r))
    return r;
  const long double f = (-static_cast<long double>(y) / 480.0L) * loss;
  return RoundEven(f * v / maxSpeed);
}

constexpr int32_t kGroundLine = 455;
constexpr int32_t kDeckLine = 443;
constexpr int32_t kLandingSpeed = 320;  // |VX| below this may land; above it an aircraft is airborne
constexpr int32_t kWarningWhite = 0xF0FBFF;
constexpr int32_t kRepairPurple = 0x800080;

}  // namespace

int32_t TForm1::BodyHeight(int32_t k) const { return Sprite.DisplayHeight(k & 255); }

void TForm1::ReadPlayerInput() {
  TAct& p = Act[0];
  if (p.Attackers < 0) p.Attackers = 0;
  Dev.Input->Poll();
  const TInputState& in = Dev.Input->State();
  p.StickX = Sign(in.X);
  // With reversal on (the option's first choice) the down key climbs.
  p.StickY = RevControl == 0 ? -Sign(in.Y) : Sign(in.Y);

  if (p.RollTimer > 0) return;  // the buttons do nothing during a roll
  const bool b0 = in.Buttons[0], b1 = in.Buttons[1];
  if (b0 && b1)
    p.JettisonReq = true;
  else if (b0)
    p.FireReq = true;
  // Button 1 acts once per press: drop one weapon while carrying any, else roll.
  if (b1 && Button1Held == 0) {
    Button1Held = 1;
    if (p.SubCount > 0)
      p.DropReq = true;
    else
      p.RollReq = true;
  }
  if (!b1) Button1Held = 0;
}

void TForm1::FlyStep() {
  const int32_t me = CurAct & 255;
  TAct& a = Act[size_t(me)];
  const TFig& t = TypeOf(*this, a);
  // The type's figures as values: the stores into the record below would
  // otherwise have them read again after each one.
  const int32_t maxSpeed = t.MaxSpeed, accel = t.Accel, climbAccel = t.ClimbAccel;
  const bool diveOK = t.DiveOK;

  a.TopSpeed = maxSpeed - accel * a.SubCount;  // each store costs one step of top speed
  a.Stalled = std::abs(a.Speed) < t.StallSpeed;

  a.VX += accel * a.StickX;
  if (std::abs(a.VX) > a.TopSpeed) a.VX -= accel * a.StickX;
  a.VY += climbAccel * a.StickY;
  // A dive bomber pulls out of a dive twice as hard.
  if (diveOK && !a.Stalled && a.VY > 0 && a.StickY == -1) a.VY += climbAccel * a.StickY;

  if (a.RollTimer > 0) {
    if (std::abs(a.VX) + accel < 999 && a.VX != 0) a.VX += accel * a.StickX;
    if (a.VY > 0 && a.StickY == -1) a.VY += climbAccel * a.StickY;
  } else if (a.RollTimer == 0 && std::abs(a.VX) > a.TopSpeed) {
    a.VX -= accel * a.Facing;  // back towards the limit after a roll's boost
  }

  const bool climbTooFast = a.VY < (-2 * maxSpeed) / 3;
  const bool stallClimb = a.Stalled && a.StickY < 0;
  const bool diveTooFast = a.VY > maxSpeed && a.StickY == 1 && !diveOK;
  const bool pushOffGround = a.Mode != amFlying && a.StickY == 1;
  if (climbTooFast || stallClimb || diveTooFast || pushOffGround) a.VY -= climbAccel * a.StickY;

  // Thin air above y 0 costs speed; the commanded velocities stay as they are.
  a.Speed = a.VX;
  a.SpeedY = a.VY;
  if (a.Y < 0 && maxSpeed != 0) {
    a.Speed -= AltitudeLoss(a.Y, t.AltitudeLoss, maxSpeed, a.VX);
    a.SpeedY -= AltitudeLoss(a.Y, t.AltitudeLoss, maxSpeed, a.VY);
  }

  a.StepX = a.Speed / 100;
  a.X += a.StepX;
  if (Random(100) < std::abs(a.Speed % 100)) {
    a.X += Sign(a.Speed);
    a.StepX += Sign(a.Speed);
  }

  if (t.Category == fcFighter)
    UpdateRoll();
  else if (t.Category == fcBomber)
    SetBomberShape();

  if ((a.Stalled && a.Mode == amFlying && a.RollTimer == 0) || a.Mode == amFalling) a.VY += 5;

  a.Y += a.SpeedY / 100;
  if (std::abs(a.SpeedY) > 30 && Random(100) < std::abs(a.SpeedY % 100)) a.Y += Sign(a.SpeedY);
  if (a.Y < -480) {
    a.Y = -480;
    a.VY = 0;
  }

  if (a.Y >= a.GroundY) {
    if (a.Mode == amFlying || a.Mode == amFalling) {
      TouchGround();
    } else if (a.Mode == amOnField) {
      if (a.StickY >= 0 || a.Stalled) {
        a.Y = a.GroundY;  // rolling on the field
        a.VY = 0;
      } else {
        a.Mode = amFlying;  // lift-off
        a.Y -= 1;
      }
    }
  }

  bool leaves = false;
  if (a.Mode == amOnField) {
    leaves = a.Y < a.GroundY || std::abs(a.VX) > kLandingSpeed;
  } else if (a.Mode == amOnDeck) {
    const TAct& base = Act[a.Base];
    leaves = !OverDeck(a.X - base.X, TypeOf(*this, base).Width) || !a.Stalled;
  }
  if (leaves) {
    a.Mode = amFlying;
    Act[a.Base].Aboard.Exclude(me);
  }

  // Only the player lands on carriers.
  if (me == 0 && a.Mode != amOnDeck && a.Y >= 439 - BodyHeight(me) / 2) TryDeckLanding();

  if (a.HP <= 0 && a.Mode != amExploding) {
    if (a.Mode != amFalling) a.RollStep = 2 * Random(3);  // how fast the wreck spins
    a.Mode = amFalling;
    a.StickX = a.StickY = 0;
    return;
  }

  if (a.Factors.Has(A::runout)) return;
  if (std::abs(a.VX) >= kLandingSpeed) {
    a.Fuel -= std::abs(a.VX) / 100;
    if (a.Fuel <= 0) OutOfFuel();
  }
}

void TForm1::UpdateRoll() {
  const int32_t me = CurAct & 255;
  TAct& a = Act[size_t(me)];
  const TFig& t = TypeOf(*this, a);

  if (a.RollReq) {
    a.RollReq = false;
    // No roll with stores aboard, without the power for it, or off the level.
    if (a.RollTimer == 0 && a.SubCount <= 0 && a.RollCost <= a.RollPower && a.Mode == amFlying &&
        std::abs(a.VX) <= t.MaxSpeed) {
      a.RollPower -= a.RollCost;
      a.RollTimer = 42;
      a.RollStep = 1;
      BattleSound(14, Sprite.Reg(me).X, me != 0, false);
    }
  }
  if (a.Mode == amFalling && a.RollTimer <= 0 && a.RollStep > 0) a.RollTimer = 42;  // a wreck keeps spinning
  if (a.RollTimer > 0) {
    a.FireReq = false;
    a.DropReq = false;
    a.RollTimer -= a.RollStep;
  }

  SetFighterFrame(me);  // the roll frame in the direction it faces
}

void TForm1::SetBomberShape() { SetHeavyFrame(CurAct & 255); }

void TForm1::TouchGround() {
  const int32_t me = CurAct & 255;
  TAct& a = Act[size_t(me)];
  if (!TypeOf(*this, a).IsAircraft) {
    HitGround(kGroundLine);
    return;
  }
  const int32_t last = IMin(MaxAct, kActors - 1);
  for (int32_t j = 0; j <= last; ++j) {
    TAct& field = Act[size_t(j)];
    const TFig& ft = TypeOf(*this, field);
    // An empty slot may still carry the type of an earlier battle's unit.
    if (ft.Category != fcAirfield || field.Camp != a.Camp || (field.Mode <= amGone && field.Wreck == 0)) continue;
    a.RelX[size_t(j)] = a.X - field.X;
    // Over the runway as it is drawn: the field's width centred on its x.
    const int32_t along = a.RelX[size_t(j)] + ft.Width / 2;
    const bool over = 0 < along && along < ft.Width;
    // A landing needs a glide path flatter than 45 degrees.
    if (over && std::abs(a.VX) < kLandingSpeed && std::abs(a.VX) > a.VY && a.RollTimer == 0) {
      field.Aboard.Include(me);
      a.Base = uint8_t(j);
      SetDown(kGroundLine, amOnField);
      return;
    }
  }
  HitGround(kGroundLine);
}

void TForm1::TryDeckLanding() {
  const int32_t me = CurAct & 255;
  TAct& a = Act[size_t(me)];
  const int32_t last = IMin(MaxAct, kActors - 1);
  for (int32_t j = 0; j <= last; ++j) {
    TAct& ship = Act[size_t(j)];
    const TFig& st = TypeOf(*this, ship);
    if (!(st.Traits & kTraitAirBase) || !(st.Traits & kTraitShip)) continue;
    if (ship.Camp != a.Camp || ship.Wreck != 0 || ship.Mode <= amGone) continue;
    a.RelX[size_t(j)] = a.X - ship.X;
    if (!OverDeck(a.RelX[size_t(j)], st.Width) || a.VY <= 0) continue;
    if (std::abs(a.VX) < kLandingSpeed && std::abs(a.VX) > a.VY && a.RollTimer == 0) {
      ship.Aboard.Include(me);
      a.Base = uint8_t(j);
      SetDown(kDeckLine, amOnDeck);
    } else {
      HitGround(kDeckLine);
    }
  }
}

void TForm1::SetDown(int32_t line, int32_t mode) {
  const int32_t me = CurAct & 255;
  TAct& a = Act[size_t(me)];
  const TFig& t = TypeOf(*this, a);

  a.RollTimer = 0;
  a.Rounds = t.Rounds;  // re-armed and refuelled
  a.SubCount = t.SubCount;
  a.Fuel = t.FuelCapacity + 5000;
  a.Factors.Exclude(A::runout);
  a.Y = line - BodyHeight(me) / 2 - 4;

  // The ground crew patch the aircraft up once per battle.
  if (!a.Factors.Has(A::Repaired)) {
    a.HP = IMin(a.MaxHP, a.HP + 8 * (t.RepairUnit + 1));
    a.Factors.Include(A::Repaired);
    NewMessage(Tr("機体を応急修理しました"), kRepairPurple, false);
  }

  a.VX = a.VY = a.Speed = a.SpeedY = 0;
  a.Mode = mode;
  BattleSound(15, Sprite.Reg(me).X, me != 0, false);
  // Landing once the outcome is decided ends the battle.
  if (Outcome != 0 && me == 0) BattleOver = 1;
}

void TForm1::OutOfFuel() {
  const int32_t me = CurAct & 255;
  TAct& a = Act[size_t(me)];
  a.Factors.Include(A::runout);
  a.Rounds = a.SubCount = a.Fuel = 0;
  if (me == 0) NewMessage(Tr("燃料が切れました"), kWarningWhite, false);
}

void TForm1::CheckMapEdge() {
  const int32_t me = CurAct & 255;
  TAct& a = Act[size_t(me)];
  const TFig& t = TypeOf(*this, a);
  const int32_t mapWidth = CurMapWidth();
  const bool leftSide = a.X < mapWidth / 2;

  if (a.Mode == amFalling || a.Mode == amLeaving || a.VX == 0) return;
  if ((leftSide && a.VX > 0) || (!leftSide && a.VX < 0)) return;  // already heading back

  const TCampEscFactor esc = InRange(a.Camp, 0, kCamps - 1) ? Camp[size_t(a.Camp)].EscFactors : TCampEscFactor{};
  using E = TCampEscFactorM;
  bool turnBack = true;
  const bool barred = (esc.Has(E::NoL) && leftSide) || (esc.Has(E::NoR) && !leftSide);
  if (!barred) {
    const bool ourCamp = a.Camp == Act[0].Camp;
    const bool won = ourCamp ? Outcome == 1 : Outcome == -1;
    const bool lost = ourCamp ? Outcome == -1 : Outcome == 1;
    const bool unarmed =
        (t.Category == fcFighter && t.AIClass == acFighter && a.Rounds <= 5) ||
        (((t.Category == fcFighter && t.AIClass == acAttacker) || t.Category == fcBomber) && a.SubCount <= 0);
    const bool homeTime =
        esc.Has(E::HTF) && ((t.Traits & kTraitCargo) || a.HP * 4 < a.MaxHP || (me > 0 && !a.Engaged) || unarmed);
    if (a.RetreatDir != 0 || homeTime || (esc.Has(E::Succeed) && won) || (esc.Has(E::fail) && lost) ||
        a.Factors.Has(A::Escaper))
      turnBack = false;
  }
  if (turnBack) {
    a.VX = -a.VX;
    a.BreakOff = 0;
    if (me == 0) NewMessage(Tr("作戦空域を離脱できません"), kWarningWhite, false);
  }

  if (!InRange(a.X, -960, mapWidth + 960)) {
    a.Mode = amLeaving;
    if (me == 0) {
      BattleOver = 1;
    } else {
      ReportLoss(1);
      Sprite.Reg(1500 + me).Visible = false;
      CheckOutcome();
    }
  }
}

}  // namespace orv
