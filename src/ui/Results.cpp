#include <algorithm>
#include <vector>

#include "app/ORVmain.h"
#include "platform/Language.h"

namespace orv {

namespace {

// The plate behind the tables: dark enough over white cloud that the darkest
// line colour (pure red) still reads at better than 4.5 : 1, yet the battle
// shows through. Over white the plate is RGB (15, 15, 30).
constexpr uint32_t kPlateAlpha = 241;  // of 256
constexpr TColor kPlateColour = 0x100000;  // RGB 0, 0, 16
constexpr TColor kPlateEdge = 0x705A48;    // RGB 72, 90, 112
constexpr int kPlatePad = 10;
constexpr int kPlateTop = 60;  // the first row below the instrument panel
constexpr int kStatusFrameReg = 1445;

// Darkens r of the surface towards colour by alpha / 256, with a one-pixel
// edge; the part under keep (the status box, which stays in front) is left.
void DrawPlate(TDDDDSurface& s, const TRect& r, const TRect& keep) {
  const int l = std::max(r.Left, 0), t = std::max(r.Top, 0);
  const int rt = std::min(r.Right, s.Width()), b = std::min(r.Bottom, s.Height());
  if (s.Empty() || l >= rt || t >= b) return;
  const uint32_t plate = ColorToPixel(kPlateColour), edge = ColorToPixel(kPlateEdge);
  uint32_t* px = s.Pixels();
  for (int y = t; y < b; ++y) {
    uint32_t* row = px + size_t(y) * size_t(s.Width());
    for (int x = l; x < rt; ++x) {
      if (y >= keep.Top && y < keep.Bottom && x >= keep.Left && x < keep.Right) continue;
      if (y == r.Top || y == r.Bottom - 1 || x == r.Left || x == r.Right - 1) {
        row[x] = edge;
        continue;
      }
      const uint32_t p = row[x];
      uint32_t out = 0;
      for (int sh = 0; sh <= 16; sh += 8) {
        const uint32_t a = (p >> sh) & 0xFF, c = (plate >> sh) & 0xFF;
        out |= ((a * (256 - kPlateAlpha) + c * kPlateAlpha) >> 8) << sh;
      }
      row[x] = out;
    }
  }
}

}  // namespace

TResultValues TForm1::ComputeResults() const {
  TResultValues r;
  const TMissionData& m = MissionData[size_t(InRange(MissionNo, 0, kMissions - 1) ? MissionNo : 0)];
  r.Exercise = (m.MissionFlags & ExerciseCamps) != 0;
  for (int c = 0; c < 2; ++c) {
    const TCamp& k = Camp[size_t(c + 1)];
    TResultCamp& o = r.Camps[size_t(c)];
    o.AircraftCommitted = k.FightersCommitted + k.BombersCommitted;
    o.AircraftBack = k.FightersPresent + k.FightersEscaped + k.BombersPresent + k.BombersEscaped;
    o.SurfaceCommitted = k.SurfaceCommitted;
    o.SurfaceLeft = k.SurfacePresent + k.SurfaceEscaped;
    o.VehiclesDestroyed = k.VehiclesCommitted - k.VehiclesPresent - k.VehiclesEscaped;
    o.ShipsSunk = k.ShipsCommitted - k.ShipsPresent - k.ShipsEscaped;
  }
  r.BaseReward = Outcome == 1 ? m.Reward : 0;
  r.KillBonus = 100 * SoloKills + 50 * SharedKills;
  r.GroundBonus = 2 * Combat.SurfaceDamage;
  r.LossPenalty = -50 * (r.Camps[0].AircraftCommitted - r.Camps[0].AircraftBack);
  r.FriendlyFirePenalty = -4 * Combat.FriendlyDamage;
  r.Total = r.BaseReward + r.KillBonus + r.GroundBonus + r.LossPenalty + r.FriendlyFirePenalty;
  const TAct& p = Act[0];
  // Every aircraft type has hit points; a zero is guarded all the same.
  r.DamageRate = p.MaxHP != 0 ? (p.MaxHP - p.HP) * 100 / p.MaxHP : 0;
  r.Title = r.Exercise ? TrMark("空戦終了") : Outcome == 1 ? TrMark("任務成功") : TrMark("任務失敗");
  return r;
}

void TForm1::DrawResultScreen() {
  TAct& p = Act[0];
  p.StickX = 0;
  p.StickY = 0;
  // The enemy stops choosing the player as a target.
  if (InRange(3 - p.Camp, 0, kCamps - 1)) Camp[size_t(3 - p.Camp)].EnemyFighters.Exclude(0);

  const TResultValues r = ComputeResults();
  const int left = 200;
  const int top = r.Exercise ? 130 : 60;

  if (DrawPixels) {
    TCanvas c(BackBuffer);
    c.BrushStyle = TBrushStyle::Clear;
    auto font = [](int size, bool bold, uint8_t red, uint8_t green, uint8_t blue) {
      TFont f;  // the canvas's default face
      f.Size = size;
      f.Bold = bold;
      f.Color = TColor(red) | TColor(green) << 8 | TColor(blue) << 16;
      return f;
    };
    // The lines are gathered first: the plate behind them is sized to them.
    struct TLine {
      int Effect, X, Y;
      TFont Font;
      std::string Text;
    };
    std::vector<TLine> lines;
    auto line = [&](int effect, int x, int y, const TFont& f, const std::string& text) {
      lines.push_back({effect, x, y, f, text});
    };
    const TResultCamp& own = r.Camps[0];
    const TResultCamp& foe = r.Camps[1];
    line(2, 230, top, font(24, false, 255, 255, 255), Tr(r.Title));
    line(6, left + 20, top + 50, font(14, true, 192, 220, 192), TrF("自機被害率：%s％", r.DamageRate));
    line(6, 160, top + 75, font(14, true, 255, 255, 0), TrF("単独撃墜数：%s", SoloKills));
    line(6, 330, top + 75, font(14, true, 255, 255, 0), TrF("共同撃墜数：%s", SharedKills));
    const std::string ownName = r.Exercise ? "Wing-A" : Tr("自軍機");
    const std::string foeName = r.Exercise ? "Wing-B" : Tr("敵軍機");
    line(6, left - 10, top + 100, font(12, true, 0, 255, 255),
         TrF("%s：生還%s機　未帰還%s機", ownName, own.AircraftBack, own.AircraftCommitted - own.AircraftBack));
    line(6, left - 10, top + 125, font(12, true, 255, 0, 0),
         TrF("%s：生還%s機　未帰還%s機", foeName, foe.AircraftBack, foe.AircraftCommitted - foe.AircraftBack));
    if (!r.Exercise) {
      const TFont green = font(12, true, 192, 220, 192);
      line(6, left - 10, top + 150, green,
           TrF("自軍地上物･艦船被害数：%s／%s", own.SurfaceCommitted - own.SurfaceLeft, own.SurfaceCommitted));
      if (own.SurfaceCommitted > 0)
        line(0, left - 10, top + 170, green,
             TrF("（うち車両破壊%s　艦船沈没%s）", own.VehiclesDestroyed, own.ShipsSunk));
      line(6, left - 10, top + 195, green,
           TrF("敵軍地上物･艦船被害数：%s／%s", foe.SurfaceCommitted - foe.SurfaceLeft, foe.SurfaceCommitted));
      if (foe.SurfaceCommitted > 0)
        line(0, left - 10, top + 215, green,
             TrF("（うち車両破壊%s　艦船沈没%s）", foe.VehiclesDestroyed, foe.ShipsSunk));
      line(6, left + 30, top + 240, font(11, true, 255, 255, 0), TrF("任務成功報酬：%s", r.BaseReward));
      const TFont cyan = font(10, true, 0, 255, 255);
      const TFont red = font(10, true, 255, 0, 0);
      line(6, left - 10, top + 260, cyan, Tr("ボーナス"));
      line(0, left - 10, top + 275, cyan, TrF("敵機撃墜:%s", r.KillBonus));
      line(0, left - 10, top + 290, cyan, TrF("対地攻撃:%s", r.GroundBonus));
      line(6, left + 130, top + 260, red, Tr("ペナルティ"));
      line(0, left + 130, top + 275, red, TrF("友軍機損失:%s", r.LossPenalty));
      line(0, left + 130, top + 290, red, TrF("誤爆・誤射:%s", r.FriendlyFirePenalty));
      line(6, left + 20, top + 310, font(12, true, 255, 255, 0), TrF("獲得報酬合計：%sCr", r.Total));
      if (CampaignPlay != 0 && CurrentPilot()) {
        // The pilot's balance beside the total, clear of the prompt below it.
        const TPilotOutlook o = PilotOutlook(r);
        line(6, 420, top + 310, font(12, true, 255, 255, 255), TrF("所持：%sCr", o.Credits));
        if (o.NewBest) line(6, 420, top + 327, font(12, true, 255, 160, 64), Tr("自己ベスト更新"));
      }
    }
    // Blinks with a period of 40 frames; the plate keeps its room all the same.
    line(0, left + 20, 460 - top, font(12, true, 255, 255, 255), Tr("ボタンを押してください"));
    const bool promptShown = (FrameCount / 20) % 2 == 0;

    TRect plate{BackBuffer.Width(), BackBuffer.Height(), 0, 0};
    for (const TLine& l : lines) {
      c.Font = LanguageFont(l.Font);
      // The emboss reaches one pixel up and left, the shadow one down and right.
      plate.Left = std::min(plate.Left, l.X - 1);
      plate.Top = std::min(plate.Top, l.Y - 1);
      plate.Right = std::max(plate.Right, l.X + c.TextWidth(l.Text) + 1);
      plate.Bottom = std::max(plate.Bottom, l.Y + c.TextHeight(l.Text) + 1);
    }
    // The plate stays below the instrument panel and the radar.
    ResultPlate = {plate.Left - kPlatePad, std::max(plate.Top - kPlatePad, kPlateTop), plate.Right + kPlatePad,
                   plate.Bottom + kPlatePad};
    TRect status{};
    if (const TDDDDSprReg& box = Sprite.Reg(kStatusFrameReg); box.Visible)
      status = {box.X, box.Y, box.X + Sprite.DisplayWidth(kStatusFrameReg), box.Y + Sprite.DisplayHeight(kStatusFrameReg)};
    DrawPlate(BackBuffer, ResultPlate, status);
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i + 1 == lines.size() && !promptShown) break;  // the prompt, last
      const TLine& l = lines[i];
      DrawTextFx(l.Effect, l.X, l.Y, c, 0, l.Font, l.Text);
    }
  }

  ++ResultTick;
  Dev.Input->Poll();
  // The first 90 frames ignore the button, so one held as the battle ended does not skip the screen.
  if (ResultTick > 1200 || (ResultTick > 90 && Dev.Input->State().Buttons[0])) GameState = gsBattleExit;
}

// The camp counts that ComputeResults also reads are not touched here.
void TForm1::ClearResultCounters() {
  SoloKills = 0;
  SharedKills = 0;
  Combat.FriendlyDamage = 0;
  Combat.SurfaceDamage = 0;
  DebugVar.ShotsFired = 0;
  DebugVar.ShotsHit = 0;
  DebugVar.FriendlyHits = 0;
}

}  // namespace orv
