// Polygon drawing of the battle view: ground strip, runways, clouds or speed
// lines, tracers and smoke. Everything here lies in screen coordinates and is
// drawn through the 3-D device onto the back buffer. The clouds, speed lines
// and smoke also move here, every frame whether it is presented or not.
#include <cmath>

#include "app/ORVmain.h"

namespace orv {

namespace {

int32_t FloorDiv(int32_t a, int32_t b) {  // b > 0
  const int32_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

// The camera moves only in battle frames. During the wipe into a battle the
// change of the set-up frame must not be applied again on every wipe frame,
// or the clouds and puffs would be carried far out of the view.
int32_t DrawDeltaY(const TForm1& f) { return f.GameState == gsBattle ? f.ViewDeltaY : 0; }

constexpr uint32_t kGroundTopColor = 0xFF666666u;
constexpr int32_t kGroundLine = 455;  // the airfield's ground line, on which the aircraft roll
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

TD3DTLVertex V(uint32_t c, float x, float y, float tu, float tv) {
  return MakeTLVertex(c, 0, x, y, kSceneZ, kSceneRhw, tu, tv);
}

}  // namespace

void TForm1::DrawBattleScene() {
  D3D.BeginScene();
  DrawGroundStrip(Act[0].X - 960);
  DrawRunways();
  if (ABLEND == 0)
    DrawClouds();
  else if (GameState == gsBattle)  // the wipe into a battle shows ground and clouds only
    DrawSpeedLines();
  D3D.EndScene();
}

void TForm1::DrawGroundStrip(int32_t a) {
  const int32_t b = 3 * a / 4;
  const int32_t j = FloorDiv(b, 1440);
  const int32_t r = -(b - 1440 * j);
  GroundShift = 2 * r / 3;

  const TMissionData& m = MissionData[size_t(InRange(MissionNo, 0, kMissions - 1) ? MissionNo : 0)];
  auto skinOf = [&](int32_t block) {
    const int32_t i = block + 3;
    return InRange(i, 0, kSkinEntries - 1) ? m.Skins[size_t(i)] : TSkinEntry{};
  };

  const float top = float(ViewOriginY + 430), bottom = float(ViewOriginY + 480);
  const float t0 = float(r - 320);
  const float b0 = float(r - 800 + GroundShift);
  D3D.SetAlphaBlendEnable(false);
  D3D.SetColorOp(TStageOp::Modulate);
  for (int32_t n = 0; n < 2; ++n) {
    const TSkinEntry skin = skinOf(j + n);
    const float mr = skin.Mirrored ? 1.0f : 0.0f;
    const float T0 = t0 + 1440.0f * float(n), T2 = T0 + 1440.0f;
    const float B0 = b0 + 2400.0f * float(n), B3 = B0 + 2400.0f;
    // Three bottom segments under two top ones tilt the texture in perspective.
    const std::array<TD3DTLVertex, 7> strip{
        V(kOpaqueWhite, B0, bottom, mr, 1),
        V(kGroundTopColor, T0, top, mr, 0),
        V(kOpaqueWhite, (2 * B0 + B3) / 3, bottom, (1 + mr) / 3, 1),
        V(kGroundTopColor, (T0 + T2) / 2, top, 0.5f, 0),
        V(kOpaqueWhite, (B0 + 2 * B3) / 3, bottom, (2 - mr) / 3, 1),
        V(kGroundTopColor, T2, top, 1 - mr, 0),
        V(kOpaqueWhite, B3, bottom, 1 - mr, 1),
    };
    D3D.SetTexture(&SkinTex[size_t(InRange(skin.Skin, 0, 11) ? skin.Skin : 0)]);
    D3D.DrawPrimitive(TPrimitive::TriangleStrip, strip.data(), int(strip.size()));
  }
}

void TForm1::DrawRunways() {
  const int32_t last = IMin(MaxAct, kActors - 1);
  D3D.SetTexture(&AirportTex);
  const TAct& p = Act[0];
  for (int32_t k = 0; k <= last; ++k) {
    const TAct& a = Act[size_t(k)];
    const TFig& t = Fig[size_t(InRange(a.FigIndex, 0, kFigRows - 1) ? a.FigIndex : kFigRows - 1)];
    if (t.Category != fcAirfield || a.Mode <= 0) continue;
    const TDDDDSprReg& r = Sprite.Reg(k);
    const int32_t w = Sprite.DisplayWidth(k);
    if (!InRange(r.X, -2 * w, 720)) continue;
    // The runway is where aircraft land, roll and stand on the field: the
    // field's width centred on its x (its invisible picture, where bombs hit
    // it too). On the ground line that span is where the aircraft show; above
    // and below it the runway tilts with the ground, which moves at 3/4 of the
    // player's speed at its far edge and 5/4 at its near one about screen x
    // 400, the point of the player's x.
    const float left = float(a.X - t.Width / 2 - p.X), right = left + float(t.Width);
    auto at = [&](float worldOffset, float row) {
      const float rate = 1.0f + (row - float(ViewOriginY + kGroundLine)) / 100.0f;
      return 400.0f + rate * (worldOffset - 80.0f);
    };
    const float top = float(r.Y - 14), bottom = float(r.Y + 10);
    const std::array<TD3DTLVertex, 4> quad{
        V(kOpaqueWhite, at(left, top), top, 0, 0),
        V(kOpaqueWhite, at(right, top), top, 1, 0),
        V(kOpaqueWhite, at(left, bottom), bottom, 0, 1),
        V(kOpaqueWhite, at(right, bottom), bottom, 1, 1),
    };
    D3D.DrawPrimitive(TPrimitive::TriangleStrip, quad.data(), int(quad.size()));
  }
}

void TForm1::DrawClouds() {
  const TAct& p = Act[0];
  const int32_t deltaY = DrawDeltaY(*this);
  for (TCloud& c : Cloud) {
    // Each cloud swells and shrinks slowly, out of step with the others.
    const double swell = std::sin(double(c.Phase) + double(FrameCount) / 100.0);
    const int32_t cx = int32_t(std::trunc(swell * 5 * c.Width / 64));
    const int32_t cy = int32_t(std::trunc(swell * 5 * c.Height / 32));
    c.X -= p.StepX * 20 / (c.Depth + 10);
    c.Y += deltaY * 20 / (c.Depth + 10);

    if (Random(10) > 8) {
      const int32_t h = IMax(0, c.Height - ViewOriginY);
      if (p.VX > 0 && c.X < -c.Width) {
        c.X = 640;
        c.Y = Random(IMax(1, 530 - h)) - c.Height;
        c.Texture = Random(2);
      }
      if (p.VX < 0 && c.X > 640) {
        c.X = -c.Width;
        c.Y = Random(IMax(1, 530 - h)) - c.Height;
        c.Texture = Random(2);
      }
      if (p.VY > 0 && c.Y < -c.Height - h) {
        c.X = Random(640);
        c.Y = 480 - h;
        c.Texture = Random(2);
      }
      if (p.VY < 0 && c.Y > 480) {
        c.X = Random(640);
        c.Y = -c.Height;
        c.Texture = Random(2);
      }
    }

    const uint32_t grey = CloudGrey(ViewOriginY, c.Y);
    const float l = float(c.X - cx), t = float(c.Y - cy);
    const float rr = float(c.X + c.Width + cx), bb = float(c.Y + c.Height + cy);
    c.V[0] = V(grey, l, t, 0, 0);
    c.V[1] = V(grey, rr, t, 1, 0);
    c.V[2] = V(grey, l, bb, 0, 1);
    c.V[3] = V(grey, rr, bb, 1, 1);
    D3D.SetTexture(&CloudTex[size_t(c.Texture & 1)]);
    SetAdditiveBlend();
    D3D.DrawPrimitive(TPrimitive::TriangleStrip, c.V.data(), int(c.V.size()));
  }
}

void TForm1::DrawSpeedLines() {
  const TAct& p = Act[0];
  D3D.SetTexture(nullptr);
  D3D.SetDestBlend(TBlend::Zero);
  for (TSpeedLine& s : SpeedLines) {
    const int32_t depth = IMax(1, s.Depth);
    const uint32_t colour = kSpeedLineColors[size_t(InRange(s.ColorIndex, 1, 4) ? s.ColorIndex : 1)];
    s.V[0] = V(colour, float(s.X), float(s.Y), 1, 0);
    s.X += -p.VX / (depth * 20);
    if (ViewDeltaY != 0) s.Y += -p.VY / (depth * 20);
    s.V[1] = V(colour, float(s.X), float(s.Y), 0, 0);
    D3D.DrawPrimitive(TPrimitive::LineStrip, s.V.data(), int(s.V.size()));

    if (Random(10) > 8) {
      if (p.VX > 0 && s.X < 0) {
        s.X = 640;
        s.Y = Random(400);
      }
      if (p.VX < 0 && s.X > 640) {
        s.X = 0;
        s.Y = Random(400);
      }
      if (p.VY > 0 && s.Y < 0) {
        s.X = Random(640);
        s.Y = 400;
      }
      if (p.VY < 0 && s.Y > 480) {
        s.X = Random(640);
        s.Y = 0;
      }
    }
  }
}

void TForm1::DrawTracers() {
  D3D.BeginScene();
  D3D.SetTexture(nullptr);
  D3D.SetDestBlend(TBlend::Zero);
  for (const TShot& s : Shot) {
    if (s.Weapon <= 0 || s.Weapon >= kBulRows) continue;
    if (Bul[size_t(s.Weapon)].Flags & kBulFlagNoTracer) continue;
    D3D.DrawPrimitive(TPrimitive::TriangleStrip, s.Trail.data(), int(s.Trail.size()));
  }
  D3D.EndScene();
}

void TForm1::DrawSmoke() {
  const int32_t stepX = Act[0].StepX;
  const bool translucent = ABLEND == 0;
  const int32_t deltaY = DrawDeltaY(*this);
  D3D.BeginScene();
  for (int32_t i = 0; i < kSmokes; ++i) {
    TSmoke& s = Smoke[size_t(i)];
    if (s.Active == 0) continue;
    if (translucent) {
      // The square drifts with the scene and grows a pixel each way per frame.
      const float dx = float(-stepX), dy = float(s.DriftY + deltaY);
      static constexpr float kGrowX[4] = {-0.5f, 0.5f, -0.5f, 0.5f};
      static constexpr float kGrowY[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
      for (int v = 0; v < 4; ++v) {
        s.V[size_t(v)].sx += dx + kGrowX[v];
        s.V[size_t(v)].sy += dy + kGrowY[v];
      }
      D3D.SetTexture(&SmokeTex);
      SetAdditiveBlend();
      if (i % 2 == 0) {  // even puffs darken, odd ones brighten
        D3D.SetSrcBlend(TBlend::Zero);
        D3D.SetDestBlend(TBlend::InvSrcColor);
      }
      D3D.DrawPrimitive(TPrimitive::TriangleStrip, s.V.data(), int(s.V.size()));
    } else {
      TDDDDSprReg& r = Sprite.Reg(kSmokeRegister + i);
      if (Random(3) > 0) r.SetDisplaySize(r.DispWidth + 1, r.DispHeight + 1);
      r.X -= stepX;
      r.Y += s.DriftY + deltaY;
      // A flicker stands in for translucency.
      r.Visible = s.Life % 3 != 1;
    }
    if (--s.Life <= 0) {
      s.Active = 0;
      s.Life = 0;
      if (!translucent) Sprite.Reg(kSmokeRegister + i).Visible = false;
    }
  }
  D3D.EndScene();
}

}  // namespace orv
