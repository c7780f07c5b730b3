// What the pilot reads during a battle: the instrument panel with its gauges,
// speed bar and digit counters, the radar dots, the off-screen arrows, the
// gun sight, the status box and the message lines.
#include <cstdio>
#include <cstdlib>

#include "app/ORVmain.h"

namespace orv {

namespace {

// HUD registers.
constexpr int kPanelReg = 1400;
constexpr int kHpGaugeReg = 1401;
constexpr int kRollGaugeReg = 1402;
constexpr int kFuelGaugeReg = 1403;
constexpr int kRoundsReg = 1404;     // tens, units
constexpr int kRoundsCapReg = 1406;  // tens, units
constexpr int kSubReg = 1408;
constexpr int kSubCapReg = 1409;
constexpr int kSpeedLeadReg = 1410;   // always 0
constexpr int kSpeedDigitReg = 1411;  // hundreds, tens, units
// Two-digit secondary counter: the tens of the count left of 1408, the units
// of the capacity right of 1409 (which then shows its tens).
constexpr int kSubTensReg = 1414;
constexpr int kSubCapUnitsReg = 1415;
constexpr int kSpeedBarReg = 1421;  // + segment
constexpr int kInstrumentBackReg = 1444;
constexpr int kStatusFrameReg = 1445;
constexpr int kMaxSpeedSegments = 18;

constexpr int kDigitShape = 2499;  // + digit
constexpr int kGaugeHeight = 14;
// Length of the hit-point and roll gauges' windows in the panel picture.
constexpr int kGaugeLength = 140;
// The instruments show through windows of the panel; behind them lies a
// dark plate (the one-pixel navy shape stretched) rather than the sky, so
// that an empty gauge reads as empty over light cloud too.
constexpr int kBackShape = 2200;
constexpr int kBackX = 7, kBackY = 7, kBackW = 362, kBackH = 52;

constexpr TColor kSightRed = 0x000000FF;     // RGB 255, 0, 0
constexpr TColor kSightYellow = 0x0088EEEE;  // RGB 238, 238, 136
constexpr TColor kStatusAqua = 0x00FFFF00;   // RGB 0, 255, 255

const TFig& TypeOf(const TForm1& f, const TAct& a) {
  return f.Fig[size_t(InRange(a.FigIndex, 0, kFigRows - 1) ? a.FigIndex : kFigRows - 1)];
}

// One digit cell per decimal digit; a value the cell cannot show is clamped.
int DigitShape(int32_t d) { return kDigitShape + IMax(0, IMin(9, d)); }

void Place(TDDDDSprReg& r, int shape, int x, int y) {
  r.Shape = shape;
  r.Frame = 0;
  r.X = x;
  r.Y = y;
  r.Z = 0;
  r.Visible = true;
}

// The secondary-weapon counter has one digit cell each for the count and the
// capacity; types that carry 10 or more stores get a second cell on either
// side of them, so that the count reads e.g. 08/16.
void PlaceSubCounter(TDDDDSprite& sprite, int32_t left, int32_t capacity) {
  TDDDDSprReg& units = sprite.Reg(kSubReg);
  TDDDDSprReg& cap = sprite.Reg(kSubCapReg);
  TDDDDSprReg& tens = sprite.Reg(kSubTensReg);
  TDDDDSprReg& capUnits = sprite.Reg(kSubCapUnitsReg);
  const bool two = left >= 10 || capacity >= 10;
  tens.Visible = capUnits.Visible = two;
  if (two) {
    tens.Shape = DigitShape(left / 10);
    units.Shape = DigitShape(left % 10);
    cap.Shape = DigitShape(capacity / 10);
    capUnits.Shape = DigitShape(capacity % 10);
  } else {
    units.Shape = DigitShape(left);
    cap.Shape = DigitShape(capacity);
  }
}

// Arrow shape offset 0..7 by the relative speed e along the arrow's axis, or
// -1 beyond +/-3000 (the shape is then left as it was).
int ArrowOffset(int32_t e) {
  if (InRange(e, 0, 99)) return 0;
  if (InRange(e, 100, 299)) return 1;
  if (InRange(e, 300, 599)) return 2;
  if (InRange(e, 600, 3000)) return 3;
  if (InRange(e, -99, -1)) return 4;
  if (InRange(e, -299, -100)) return 5;
  if (InRange(e, -599, -300)) return 6;
  if (InRange(e, -3000, -600)) return 7;
  return -1;
}

// Blink periods by distance; 0 when the distance is beyond the last band
// (the visibility is then left as it was).
int BlinkPeriod(int32_t dist, int32_t near, int32_t mid, int32_t far) {
  if (dist <= near) return 2;
  if (dist <= mid) return 6;
  if (dist <= far) return 9;
  return 0;
}

}  // namespace

int32_t TForm1::SpeedBarSegments() const { return IMin(TypeOf(*this, Act[0]).MaxSpeed / 40, kMaxSpeedSegments); }

void TForm1::SetUpHud() {
  const TFig& t = TypeOf(*this, Act[0]);
  Place(Sprite.Reg(kPanelReg), 2400, 7, 7);
  const int gaugePos[3][2] = {{72, 9}, {72, 24}, {263, 9}};
  for (int g = 0; g < 3; ++g) {
    TDDDDSprReg& r = Sprite.Reg(kHpGaugeReg + g);
    Place(r, 2401, gaugePos[g][0], gaugePos[g][1]);
    r.SetDisplaySize(Sprite.ShapeWidth(2401), kGaugeHeight);
  }
  Place(Sprite.Reg(kStatusFrameReg), 3000, 527, 56);
  Place(Sprite.Reg(kInstrumentBackReg), kBackShape, kBackX, kBackY);
  Sprite.Reg(kInstrumentBackReg).SetDisplaySize(kBackW, kBackH);

  // Segments below the stall speed and above 312 have their own colours.
  const int32_t n = SpeedBarSegments();
  for (int32_t i = 0; i < kMaxSpeedSegments; ++i) {
    TDDDDSprReg& r = Sprite.Reg(kSpeedBarReg + i);
    if (i >= n) {
      r.Visible = false;
      continue;
    }
    const int32_t v = (i + 1) * 40;
    Place(r, v < t.StallSpeed ? 2402 : (v > 312 ? 2404 : 2403), 246 + 6 * i, 40);
    r.ClearDisplaySize();
  }

  const int digitPos[10][2] = {{47, 42},  {57, 42},  {77, 42},  {87, 42},  {153, 42},
                               {172, 42}, {280, 25}, {290, 25}, {300, 25}, {310, 25}};
  for (int d = 0; d < 10; ++d) Place(Sprite.Reg(kRoundsReg + d), DigitShape(0), digitPos[d][0], digitPos[d][1]);
  Place(Sprite.Reg(kSubTensReg), DigitShape(0), 143, 42);
  Place(Sprite.Reg(kSubCapUnitsReg), DigitShape(0), 182, 42);
  Sprite.Reg(kSubTensReg).Visible = Sprite.Reg(kSubCapUnitsReg).Visible = t.SubCount >= 10;
}

void TForm1::UpdateHud() {
  const TAct& p = Act[0];
  const TFig& t = TypeOf(*this, p);
  const int32_t easy = Combat.Easy;

  // In easy mode the player starts with half as many hit points again, so
  // the scale differs to keep a full gauge the same length.
  // A type whose full gauge would run past the window (the heavy bombers)
  // has its gauge scaled to the window, so that the first hits show.
  const int32_t hpWidth = t.HP > kGaugeLength ? int32_t(int64_t(easy + 2) * p.HP * kGaugeLength / (6 * int64_t(t.HP)))
                                              : (easy + 2) * p.HP / 6;
  Sprite.Reg(kHpGaugeReg).SetDisplaySize(hpWidth, kGaugeHeight);
  Sprite.Reg(kRollGaugeReg).SetDisplaySize(p.RollPower / 2, kGaugeHeight);
  Sprite.Reg(kFuelGaugeReg).SetDisplaySize(p.Fuel / 320, kGaugeHeight);

  const int32_t speed = std::abs(p.Speed);
  const int32_t n = SpeedBarSegments();
  for (int32_t i = 1; i <= n; ++i) {
    TDDDDSprReg& r = Sprite.Reg(kSpeedBarReg + i - 1);
    r.SetDisplaySize(speed < 40 * i ? 2 : 7, kGaugeHeight);
  }

  const int32_t h = speed / 100;
  const int32_t tens = (speed - 100 * h) / 10;
  const int32_t units = speed - 100 * h - 10 * tens;
  Sprite.Reg(kSpeedDigitReg).Shape = DigitShape(h);
  Sprite.Reg(kSpeedDigitReg + 1).Shape = DigitShape(tens);
  Sprite.Reg(kSpeedDigitReg + 2).Shape = DigitShape(units);

  Sprite.Reg(kRoundsReg).Shape = DigitShape(p.Rounds / 10);
  Sprite.Reg(kRoundsReg + 1).Shape = DigitShape(p.Rounds % 10);
  Sprite.Reg(kRoundsCapReg).Shape = DigitShape(t.Rounds / 10);
  Sprite.Reg(kRoundsCapReg + 1).Shape = DigitShape(t.Rounds % 10);
  PlaceSubCounter(Sprite, p.SubCount, t.SubCount);
  Sprite.Reg(kSpeedLeadReg).Shape = DigitShape(0);
}

void TForm1::PlaceRadarDot() {
  if (!InRange(CurAct, 0, kActors - 1)) return;
  const TAct& a = Act[size_t(CurAct)];
  const TFig& t = TypeOf(*this, a);
  TDDDDSprReg& dot = Sprite.Reg(kRadarRegister + CurAct);
  const int32_t mapWidth = CurMapWidth();
  // The whole battle area is squeezed into 240 pixels across.
  const int32_t scale = mapWidth / 240;
  if (a.Mode <= 0 || !InRange(a.X, 0, mapWidth) || (t.Traits & kTraitNoRadar) || scale <= 0) {
    dot.Visible = false;
    return;
  }
  dot.X = a.X / scale + 391;
  dot.Y = a.Y / 20 + 33;
  dot.Visible = true;
}

void TForm1::PlaceArrow() {
  if (!InRange(CurAct, 0, kActors - 1)) return;
  const int32_t k = CurAct;
  const TAct& a = Act[size_t(k)];
  const TAct& p = Act[0];
  const TDDDDSprReg& body = Sprite.Reg(k);
  const int32_t w = Sprite.DisplayWidth(k), h = Sprite.DisplayHeight(k);
  TDDDDSprReg& arrow = Sprite.Reg(kArrowRegister + k);
  arrow.Z = 11;
  arrow.Frame = 0;
  const bool enemy = a.ArrowFlag != 0;

  auto blink = [&](int period) {
    if (period > 0) arrow.Visible = (FrameCount / period) % 2 == 1;
  };

  if (a.Mode > 0 && std::abs(a.X - p.X) < 1200 && (body.X < -w || body.X > 640)) {
    const int off = ArrowOffset(p.VX - a.VX);
    if (off >= 0) arrow.Shape = (enemy ? 2220 : 2228) + off;
    arrow.X = body.X < 304 ? 0 : 608;
    arrow.Y = body.Y;
    blink(BlinkPeriod(std::abs(p.X - a.X), 500, 800, 1200));
  } else if (a.Mode > 0 && (body.Y < -h || body.Y > 480)) {
    const int off = ArrowOffset(p.VY - a.VY);
    if (off >= 0) arrow.Shape = (enemy ? 2250 : 2258) + off;
    arrow.X = body.X;
    arrow.Y = body.Y < 224 ? 0 : 448;
    blink(BlinkPeriod(std::abs(p.Y - a.Y), 160, 400, 960));
  } else {
    arrow.Visible = false;
  }
}

void TForm1::DrawSight() {
  const TAct& p = Act[0];
  if (!InRange(p.Mode, amFlying, amOnDeck)) return;
  const TFig& t = TypeOf(*this, p);
  const TDDDDSprReg& body = Sprite.Reg(0);
  const int32_t x = body.X, y = body.Y, w = Sprite.DisplayWidth(0), h = Sprite.DisplayHeight(0);
  TCanvas c(BackBuffer);
  c.BrushStyle = TBrushStyle::Clear;

  if (TrafficNear == 1 && (FrameCount / 6) % 2 == 0) {
    c.PenStyle = TPenStyle::Solid;
    c.PenColor = kSightRed;
    c.Rectangle(x - 2, y + 2, x + w + 2, y + h - 2);
  }

  // From the muzzle to the edge of the screen ahead, tilted by the climb.
  c.PenStyle = TPenStyle::Dot;
  c.PenColor = kSightYellow;
  const int32_t edge = p.Facing * 320 + 320;
  if (t.Traits & kTraitUpwardGuns) {
    c.MoveTo(x + t.HalfWidth, y);
    c.LineTo(edge, y - 300);
  } else {
    c.MoveTo(x + w / 2 + p.Facing * (w / 2 + 3), y + 16);
    c.LineTo(edge, y + h / 2 + p.VY / 7);
  }
}

void TForm1::DrawStatus() {
  if (GameState != gsBattle) return;
  TCanvas c(BackBuffer);
  TFont f = c.Font;
  f.Size = 10;
  f.Color = kStatusAqua;
  c.Font = f;
  char buf[64];

  // The box shows camp 1 and camp 2 alternately, 90 frames each.
  const TCamp& camp = Camp[(FrameCount / 90) % 2 == 0 ? 1 : 2];
  DrawTextFx(2, 564, 58, c, 0, f, camp.Name);
  std::snprintf(buf, sizeof buf, "%4d%4d", camp.FightersPresent, camp.BombersPresent);
  DrawTextFx(2, 525, 86, c, 0, f, buf);
  std::snprintf(buf, sizeof buf, "%4d%4d%4d", camp.VehiclesPresent, camp.ShipsPresent,
                camp.SurfacePresent - camp.VehiclesPresent - camp.ShipsPresent);
  DrawTextFx(2, 569, 86, c, 0, f, buf);
  if (camp.UnitsTotal > 0) {
    std::snprintf(buf, sizeof buf, "%3d", int32_t(int64_t(camp.UnitsDestroyed) * 100 / camp.UnitsTotal));
    DrawTextFx(2, 600, 101, c, 0, f, buf);
  }

  std::snprintf(buf, sizeof buf, "FrameRate :%d", ShownFps);
  DrawTextFx(0, 525, 455, c, 0, f, buf);

  if (!DebugOverlay) return;
  const int32_t x = Act[0].X;
  const int32_t block = (x + 7680) / 1920 - 3;
  std::snprintf(buf, sizeof buf, "X:%d", x);
  DrawTextFx(0, 5, 64, c, 0, f, buf);
  std::snprintf(buf, sizeof buf, "Block:%d", block);
  DrawTextFx(0, 5, 80, c, 0, f, buf);
  std::snprintf(buf, sizeof buf, "Sector:%d", (x + 7680) / 160 % 12 + 1);
  DrawTextFx(0, 5, 96, c, 0, f, buf);
  const TMissionData& m = MissionData[size_t(InRange(MissionNo, 0, kMissions - 1) ? MissionNo : 0)];
  const int32_t entry = block + 3;
  const int32_t skin = InRange(entry, 0, kSkinEntries - 1) ? m.Skins[size_t(entry)].Skin : 0;
  const std::string& skinName = SkinShapes[size_t(InRange(skin, 0, 11) ? skin : 0)].Name;
  DrawTextFx(0, 5, 112, c, 0, f, "SkinType:" + skinName);
  std::snprintf(buf, sizeof buf, "UnitsTotal:%d", MaxAct + 1);
  DrawTextFx(0, 5, 128, c, 0, f, buf);
  std::snprintf(buf, sizeof buf, "Time:%d", FrameCount / 60);
  DrawTextFx(0, 5, 144, c, 0, f, buf);
}

void TForm1::DrawMessages() {
  auto& msgs = Combat.Messages;
  if (msgs[0].Text.empty() && msgs[1].Text.empty()) return;
  TCanvas c(BackBuffer);
  TFont f = c.Font;
  f.Size = 11;
  f.Bold = true;
  // The announcement sits lowest, the newest message just above it. While
  // the result screen shows, the lines go below its plate, and a line that
  // would still reach into the plate is left out.
  const bool results = BattleOver == 1 && ResultPlate.Right > ResultPlate.Left;
  const int base = results ? 444 : 395;  // the announcement at 460 or 411
  for (int i = -1; i <= 4; ++i) {
    TMessage& m = msgs[size_t(i + 1)];
    if (FrameCount - m.PostedAt > 210) m.Text.clear();
    if (i >= 0) f.Size = 10;
    f.Color = TColor(m.Color);
    if (m.Blink && (FrameCount / 5) % 3 == 0) continue;
    if (m.Text.empty()) continue;
    const int y = base - 16 * i;
    if (results) {
      c.Font = LanguageFont(f);
      const int right = 15 + c.TextWidth(m.Text) + 1, bottom = y + c.TextHeight(m.Text) + 1;
      if (right > ResultPlate.Left && 15 < ResultPlate.Right && bottom > ResultPlate.Top && y < ResultPlate.Bottom)
        continue;
    }
    // Every line has the black shadow: plain light letters vanish over cloud.
    DrawTextFx(2, 15, y, c, 0, f, m.Text);
  }
}

void TForm1::DrawBattleOverlays() {
  DrawSight();
  DrawMessages();
  DrawReplayBadge();
}

}  // namespace orv
