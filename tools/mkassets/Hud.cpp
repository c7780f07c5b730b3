// The pilot's instruments and the small pictures: HUD panel, gauge cell,
// digits and radar dots, status frame, and the small-shapes sheet (sparks,
// projectiles, ground bursts, tags, edge arrows, banners, menu marks, labels).
#include <algorithm>
#include <cmath>

#include "Generator.h"

namespace orv::gen {

namespace {

const TRGB kPanel = Hex(0x18222E), kPanelLight = Hex(0x3A4E64), kPanelEdge = Hex(0x8CA4B8), kTrough = Hex(0x0C1016);
const TRGB kLabel = Hex(0xC8D8E4);

// A bevelled plate: light top-left edge, dark bottom-right edge.
void Plate(TDDDDSurface& s, int x0, int y0, int x1, int y1, TRGB fill) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      float t = float(y - y0) / float(std::max(1, y1 - y0 - 1));
      TRGB c = Mix(Add(fill, {14, 16, 20}), fill, t);
      if (y == y0 || x == x0)
        c = kPanelEdge;
      else if (y == y1 - 1 || x == x1 - 1)
        c = Hex(0x0A0E14);
      s.SetPixel(x, y, OpaquePixel(c));
    }
}

void Trough(TDDDDSurface& s, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      TRGB c = kTrough;
      if (y == y0 || x == x0)
        c = Hex(0x05070A);
      else if (y == y1 - 1 || x == x1 - 1)
        c = kPanelLight;
      // Tick marks every 10 pixels help read the gauges.
      else if ((x - x0) % 10 == 0 && y > y1 - 4)
        c = Hex(0x2A3644);
      s.SetPixel(x, y, OpaquePixel(c));
    }
}

void Label(TDDDDSurface& s, int x, int y, const std::string& text, int size = 8, TRGB c = kLabel) {
  OutlinedText(s, x, y, text, MakeFont(kGothic, size, c, true), Hex(0x05080C), 1, c);
}

// The HUD panel as the battle shows it at (7, 7): everything is placed in
// panel coordinates, which are screen coordinates less 7.
TDDDDSurface HudPanel() {
  TDDDDSurface s(640, 64);
  Plate(s, 0, 0, 362, 54, kPanel);
  Trough(s, 63, 1, 198, 16);    // hit points (register 1401 at screen 72, 9)
  Trough(s, 63, 16, 198, 31);   // roll power (72, 24)
  Trough(s, 254, 1, 352, 16);   // fuel (263, 9)
  Trough(s, 236, 31, 354, 49);  // speed bar (246 + 6i, 40)
  Trough(s, 38, 33, 96, 50);    // rounds left / capacity (47, 42) .. (87, 42)
  Trough(s, 144, 33, 182, 50);  // secondary weapons (153, 42) and (172, 42)
  Trough(s, 271, 17, 320, 32);  // speed digits (280, 25) .. (310, 25)
  Label(s, 5, 2, "耐久");
  Label(s, 5, 17, "ロール");
  Label(s, 214, 2, "燃料");
  Label(s, 236, 18, "速度");
  Label(s, 322, 19, "km/h", 7);
  Label(s, 5, 36, "機銃");
  Label(s, 105, 36, "爆弾");
  // Separators between the counters and their capacities.
  OutlinedText(s, 62, 34, "/", MakeFont(kLatinSans, 9, kLabel, true), Hex(0x05080C), 1, kLabel);
  OutlinedText(s, 159, 34, "/", MakeFont(kLatinSans, 9, kLabel, true), Hex(0x05080C), 1, kLabel);
  // Radar: screen x 391..631, world heights from the sky's top to the ground.
  Plate(s, 378, 0, 633, 54, kPanel);
  for (int y = 2; y < 52; ++y)
    for (int x = 383; x < 628; ++x) {
      TRGB c = Mix(Hex(0x0E2A1C), Hex(0x12402A), float(y) / 52);
      if ((x - 384) % 30 == 0 || (y - 2) % 12 == 0) c = Hex(0x1E5A3A);
      if (y >= 49) c = Hex(0x3A5A2A);  // the ground line (world y 461 and below)
      s.SetPixel(x, y, OpaquePixel(c));
    }
  Label(s, 588, 3, "RADAR", 6, Hex(0x60C090));
  return s;
}

// One cell of gauge, stretched by the game to the gauge's width and 14 rows.
TDDDDSurface GaugeSheet() {
  TDDDDSurface s(256, 256);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      float t = float(y) / 31;
      TRGB c = Mix(Hex(0xF0F8B0), Hex(0x48B838), Smooth(0, 0.45f, t));
      c = Mix(c, Hex(0x1E6A20), Smooth(0.55f, 1, t));
      s.SetPixel(x, y, OpaquePixel(c));
    }
  return s;
}

void Digit(TDDDDSurface& s, int x, int y, const std::string& ch) {
  TFont f = MakeFont("DejaVu Sans Mono", 9, Hex(0xFFFFFF), true);
  TDDDDSurface cell(14, 14);
  OutlinedText(cell, 1, -1, ch, f, Hex(0x101010), 1,
               [](int, int my) { return Mix(Hex(0xFFF4C0), Hex(0xF0B030), Clamp01(float(my) / 13)); });
  Paste(s, cell, x, y, true);
}

TDDDDSurface NumberSheet() {
  TDDDDSurface s(176, 40);
  for (int i = 0; i < 10; ++i) Digit(s, 16 * i, 0, std::string(1, char('0' + i)));
  Digit(s, 160, 0, "/");
  // Speed-bar segments: below the stall speed, cruising, fast.
  const uint32_t seg[3][2] = {{0xF07060, 0x902018}, {0x90F070, 0x287818}, {0x80E0FF, 0x1870B0}};
  for (int j = 0; j < 3; ++j)
    for (int y = 0; y < 14; ++y)
      for (int x = 0; x < 3; ++x)
        s.SetPixel(5 * j + x, 16 + y, OpaquePixel(Mix(Hex(seg[j][0]), Hex(seg[j][1]), float(y) / 13)));
  // Radar dots: the player, own and other aircraft, own and other surface
  // units, neutral; then the same for bombers, vehicles and ships.
  const uint32_t dots[10] = {0xFFFFFF, 0x40E0FF, 0xFF4030, 0x40A0FF, 0xFF9020,
                             0xA0A0A0, 0x90F0FF, 0xFF80C0, 0x80C0FF, 0xFFE040};
  for (int k = 0; k < 2; ++k)
    for (int l = 0; l < 5; ++l)
      for (int d = 0; d < 4; ++d) s.SetPixel(2 * l + d % 2, 32 + 2 * k + d / 2, OpaquePixel(Hex(dots[5 * k + l])));
  // Ordnance icons: bomb, rocket, drop tank.
  TPaint p(24, 8, 4);
  p.Ellipse(3.8f, 4, 2.6f, 1.6f, Hex(0x505A48));
  p.Poly({{0.4f, 2.2f}, {1.6f, 4}, {0.4f, 5.8f}}, Hex(0x505A48));
  p.Line(9, 4, 14.5f, 4, 1.6f, Hex(0xB0B8C0));
  p.Poly({{14.5f, 2.8f}, {16, 4}, {14.5f, 5.2f}}, Hex(0xD04030));
  p.Poly({{8.4f, 2.2f}, {9.6f, 4}, {8.4f, 5.8f}}, Hex(0x808890));
  p.Ellipse(20, 4, 3.6f, 1.8f, Hex(0xB8B8A8));
  p.ResolveInto(s, 16, 32, 0.4f);
  return s;
}

// Pictograms of the status box: fighter, bomber, vehicle, ship, other.
void Pictogram(TPaint& p, int kind, float x, float y) {
  const TRGB c = Hex(0x9AD8F0);
  switch (kind) {
    case 0:
      p.Poly({{x, y + 3}, {x + 10, y + 2.5f}, {x + 12, y + 3.5f}, {x + 10, y + 4.5f}, {x, y + 4}}, c);
      p.Poly({{x + 5, y + 3}, {x + 7, y + 3}, {x + 5.5f, y + 7}, {x + 4.5f, y + 7}}, c);
      p.Poly({{x, y + 3}, {x + 1.5f, y + 3}, {x + 0.5f, y}}, c);
      break;
    case 1:
      p.Poly({{x, y + 3}, {x + 12, y + 2.5f}, {x + 13, y + 3.5f}, {x + 12, y + 5}, {x, y + 4.5f}}, c);
      p.Poly({{x + 4, y + 3}, {x + 8, y + 3}, {x + 5, y + 8}, {x + 3.5f, y + 8}}, c);
      p.Poly({{x, y + 3}, {x + 2, y + 3}, {x + 0.5f, y - 0.5f}}, c);
      break;
    case 2:
      p.Rect(x + 1, y + 4, x + 12, y + 7, c);
      p.Rect(x + 4, y + 2, x + 9, y + 4, c);
      p.Line(x + 9, y + 3, x + 13, y + 3, 0.9f, c);
      break;
    case 3:
      p.Poly({{x, y + 4}, {x + 13, y + 4}, {x + 12, y + 7}, {x + 1.5f, y + 7}}, c);
      p.Rect(x + 5, y + 1.5f, x + 8, y + 4, c);
      p.Line(x + 6.5f, y, x + 6.5f, y + 2, 0.8f, c);
      break;
    default:
      p.Rect(x + 2, y + 2, x + 11, y + 7, c);
      p.Poly({{x + 1, y + 2.5f}, {x + 6.5f, y}, {x + 12, y + 2.5f}}, c);
      break;
  }
}

TDDDDSurface StatusSheet() {
  TDDDDSurface s(128, 128);
  // The frame the game shows at (527, 56): camp name at (37, 2), counts at
  // row 30, the share destroyed at (73, 45), all relative to the frame.
  const int oy = 64;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 108; ++x) {
      TRGB c = Mix(Hex(0x1A2634), Hex(0x101820), float(y) / 59);
      if (y == 0 || x == 0 || y == 59 || x == 107)
        c = kPanelEdge;
      else if (y == 16)
        c = Hex(0x3A4E64);
      s.SetPixel(x, oy + y, OpaquePixel(c));
    }
  TDDDDSurface top(108, 60);
  Paste(top, s, 0, -oy);
  PlainText(top, 4, 2, "陣営", MakeFont(kGothic, 8, Hex(0xA8C4D8)));
  PlainText(top, 4, 44, "撃破率", MakeFont(kGothic, 8, Hex(0xA8C4D8)));
  PlainText(top, 96, 44, "%", MakeFont(kGothic, 8, Hex(0xA8C4D8)));
  TPaint p(108, 60, 4);
  const float xs[5] = {12, 40, 57, 85, 108};
  for (int k = 0; k < 4; ++k) Pictogram(p, k, xs[k], 19);
  p.ResolveInto(top, 0, 0, 0.4f);
  Paste(s, top, 0, oy);
  return s;
}

// ---- the small-shapes sheet ------------------------------------------------------

// An edge arrow: a diamond for little relative motion, else 1..3 chevrons
// showing which way the aircraft drifts across the view.
void EdgeArrow(TDDDDSurface& sheet, int ox, int oy, int chevrons, int dir, bool vertical, TRGB c) {
  TPaint p(32, 32, 4);
  TRGB dark = Scale(c, 0.35f);
  auto poly = [&](std::vector<TPt> pts, TRGB col) {
    for (TPt& q : pts) {
      if (dir < 0) q.X = 32 - q.X;
      if (vertical) std::swap(q.X, q.Y);
    }
    p.Poly(pts, col);
  };
  if (chevrons == 0) {
    poly({{16, 6}, {26, 16}, {16, 26}, {6, 16}}, dark);
    poly({{16, 9}, {23, 16}, {16, 23}, {9, 16}}, c);
  } else {
    for (int i = 0; i < chevrons; ++i) {
      float x = 3 + float(i) * 7.5f + float(3 - chevrons) * 3.75f;
      std::vector<TPt> out{{x - 1.5f, 6}, {x + 5, 6}, {x + 12, 16}, {x + 5, 26}, {x - 1.5f, 26}, {x + 5.5f, 16}};
      std::vector<TPt> in{{x + 0.5f, 8.5f},  {x + 4.2f, 8.5f},  {x + 9.5f, 16},
                          {x + 4.2f, 23.5f}, {x + 0.5f, 23.5f}, {x + 5.5f, 16}};
      poly(out, dark);
      poly(in, c);
    }
  }
  p.ResolveInto(sheet, ox, oy, 0.45f);
}

void Banner(TDDDDSurface& sheet, int oy, const std::string& text, TRGB top, TRGB bottom) {
  TDDDDSurface b(256, 32);
  TFont f = MakeFont(kBrush, 20, Hex(0xFFFFFF), true);
  f = FitFont(text, f, 236);
  int w = TextWidth(text, f);
  OutlinedText(b, (256 - w) / 2, 1, text, f, Hex(0x180C08), 2,
               [&](int, int my) { return Mix(top, bottom, Clamp01(float(my) / 28)); });
  Paste(sheet, b, 0, oy, true);
}

void Caption(TDDDDSurface& sheet, int x, int y, int w, int h, const std::string& text, TRGB fill, TRGB ink,
             bool plate) {
  TDDDDSurface c(w, h);
  if (plate) {
    for (int yy = 0; yy < h; ++yy)
      for (int xx = 0; xx < w; ++xx) {
        TRGB col = Mix(Add(fill, {24, 24, 24}), fill, float(yy) / float(h));
        if (yy == 0 || xx == 0 || yy == h - 1 || xx == w - 1) col = Mix(ink, fill, 0.4f);
        c.SetPixel(xx, yy, OpaquePixel(col));
      }
  }
  TFont f = FitFont(text, MakeFont(kGothic, 9, ink, true), w - 6);
  int tw = TextWidth(text, f);
  OutlinedText(c, (w - tw) / 2, (h - 13) / 2, text, f, Hex(0x080808), 1, ink);
  Paste(sheet, c, x, y, !plate);
}

TDDDDSurface SmallShapes() {
  TDDDDSurface s(256, 400);
  // 2200..2204: one-pixel shapes. The first is the colour of the screen wipe
  // (a dark navy, not black, so that it is never taken for transparency).
  const uint32_t px[5] = {0x0A1224, 0xE8ECF0, 0xA8B0B8, 0xF4E4A0, 0xF09848};
  for (int l = 0; l < 5; ++l) s.SetPixel(l, 0, px[l]);

  TPaint tags(64, 16, 4);
  tags.Poly({{6, 3}, {26, 3}, {16, 14}}, Hex(0x401010));
  tags.Poly({{9, 4.5f}, {23, 4.5f}, {16, 12}}, Hex(0xF04030));
  tags.Poly({{38, 3}, {58, 3}, {48, 14}}, Hex(0x102040));
  tags.Poly({{41, 4.5f}, {55, 4.5f}, {48, 12}}, Hex(0x40B0FF));
  tags.ResolveInto(s, 80, 0, 0.45f);

  // 2270..2279: projectile heads, in the colours of their tracers.
  TPaint shots(80, 8, 4);
  const struct {
    float R;
    uint32_t C;
  } heads[8] = {{0.8f, 0xC8C8C0}, {1.0f, 0xFFFFF0}, {1.3f, 0xFF6040}, {1.6f, 0x70FF60},
                {2.0f, 0xF0F0F0}, {2.2f, 0xB8B8B0}, {1.3f, 0xFF60FF}, {1.6f, 0xB0C0FF}};
  for (int f = 0; f < 8; ++f) {
    shots.Ellipse(8.0f * float(f) + 4, 4, heads[f].R + 0.6f, heads[f].R + 0.6f, Scale(Hex(heads[f].C), 0.45f));
    shots.Ellipse(8.0f * float(f) + 4, 4, heads[f].R, heads[f].R, Hex(heads[f].C));
  }
  shots.Ellipse(68, 4, 2.6f, 1.6f, Hex(0x3A4034));  // bomb
  shots.Poly({{64.2f, 2.2f}, {65.6f, 4}, {64.2f, 5.8f}}, Hex(0x3A4034));
  shots.Ellipse(76, 4, 2.2f, 2.2f, Hex(0x2A2A2A));  // shell
  shots.Ellipse(75.3f, 3.3f, 1.0f, 1.0f, Hex(0x909090));
  shots.ResolveInto(s, 0, 8, 0.35f);

  // 2300..2304: a burst on the ground: flash, splash, spray, falling earth, dust.
  TPaint burst(80, 16, 4);
  for (int g = 0; g < 5; ++g) {
    const float cx = 16.0f * float(g) + 8, base = 15.5f, k = float(g) / 4;
    for (int i = 0; i < 7; ++i) {
      float a = -1.3f + 2.6f * float(i) / 6, len = (3 + 9 * Hash01(i, g, 5)) * (0.4f + k * 0.8f);
      float x1 = cx + std::sin(a) * len * 0.8f, y1 = base - std::cos(a) * len;
      TRGB c = g == 0 ? Hex(0xFFF0B0) : Mix(Hex(0xC8B890), Hex(0x6A5A44), k);
      if (g < 4)
        burst.Line(cx, base, x1, y1 + k * 4, 1.6f - k * 0.6f, c);
      else
        burst.Ellipse(x1, y1 + 6, 1.6f, 1.2f, Hex(0x8A7A60));
    }
    if (g == 0) burst.Ellipse(cx, base - 2, 3, 2.5f, Hex(0xFFFFFF));
  }
  burst.ResolveInto(s, 0, 16, 0.4f);

  // 2510 menu cursor, 2511 option marker.
  TPaint marks(64, 32, 4);
  marks.Poly({{4, 8}, {26, 16}, {4, 24}, {10, 16}}, Hex(0x503810));
  marks.Poly({{6.5f, 10.5f}, {22, 16}, {6.5f, 21.5f}, {11, 16}}, Hex(0xF8D060));
  for (int i = 0; i < 2; ++i) {
    float in = float(i) * 2.5f;
    TRGB c = i == 0 ? Hex(0x604010) : Hex(0xFFE070);
    marks.Rect(33 + in, 1 + in, 63 - in, 4 + in, c);
    marks.Rect(33 + in, 28 - in, 63 - in, 31 - in, c);
    marks.Rect(33 + in, 1 + in, 36 + in, 31 - in, c);
    marks.Rect(60 - in, 1 + in, 63 - in, 31 - in, c);
  }
  marks.ResolveInto(s, 0, 32, 0.45f);
  Caption(s, 64, 32, 160, 16, "ランク制限により搭乗不可", Hex(0x501010), Hex(0xFFD0C0), true);

  // Edge arrows: side (2220.., 2228..) and top or bottom (2250.., 2258..).
  const TRGB enemy = Hex(0xFF5038), other = Hex(0x58E0A0);
  for (int g = 0; g < 2; ++g) {
    TRGB c = g == 0 ? enemy : other;
    for (int i = 0; i < 8; ++i) {
      int chev = i % 4, dir = i < 4 ? -1 : 1;
      EdgeArrow(s, 32 * i, 64 + 32 * g, chev, dir, false, c);
      EdgeArrow(s, 32 * i, 336 + 32 * g, chev, dir, true, c);
    }
  }

  Banner(s, 128, "作戦成功", Hex(0xFFF0A0), Hex(0xE09020));
  Banner(s, 160, "作戦失敗", Hex(0xF0C0C0), Hex(0xA02020));

  // 2512: the frame behind text on the aircraft pages.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      TRGB c = Mix(Hex(0x223448), Hex(0x101A26), float(y) / 63);
      int edge = std::min({x, y, 63 - x, 63 - y});
      if (edge == 0)
        c = Hex(0x0A0E14);
      else if (edge == 1)
        c = Hex(0xA0B8CC);
      else if (edge == 2)
        c = Hex(0x50667C);
      s.SetPixel(x, 192 + y, OpaquePixel(c));
    }

  // 2520..2526: rating grades E .. S and the plus sign.
  const char* grades[7] = {"E", "D", "C", "B", "A", "S", "+"};
  const uint32_t gradeColour[7] = {0x9098A0, 0x80B0E0, 0x70D0A0, 0xD0E060, 0xF0A040, 0xFF5050, 0xFFE060};
  for (int h = 0; h < 7; ++h) {
    TDDDDSurface g(16, 16);
    TFont f = MakeFont(kLatinSans, 9, Hex(gradeColour[h]), true);
    int w = TextWidth(grades[h], f);
    OutlinedText(g, (16 - w) / 2, 0, grades[h], f, Hex(0x101010), 1, Hex(gradeColour[h]));
    Paste(s, g, 16 * h, 256, true);
  }

  // Nations and classes of the aircraft pages.
  const char* nations[6] = {"日本", "アメリカ", "ドイツ", "イギリス", "ソビエト", "その他"};
  for (int i = 0; i < 6; ++i)
    Caption(s, 96 * (i % 2), 272 + 16 * (i / 2), 96, 16, nations[i], Hex(0x243040), Hex(0xE8F0F8), false);
  Caption(s, 0, 320, 64, 16, "戦闘機", Hex(0x243040), Hex(0xF0E8C0), false);
  Caption(s, 64, 320, 64, 16, "攻撃機", Hex(0x243040), Hex(0xF0E8C0), false);
  return s;
}

}  // namespace

TDDDDSurface HudPanelPicture() { return HudPanel(); }
TDDDDSurface GaugePicture() { return GaugeSheet(); }
TDDDDSurface NumberPicture() { return NumberSheet(); }
TDDDDSurface StatusPicture() { return StatusSheet(); }
TDDDDSurface SmallShapesPicture() { return SmallShapes(); }

void MakeHudArt(TOutput& out) {
  out.ArchiveBmp("orvparam2.bmp", HudPanel());
  out.ArchiveBmp("orvgauge.bmp", GaugeSheet());
  out.ArchiveBmp("orvnmlogo.bmp", NumberSheet());
  out.ArchiveBmp("status.bmp", StatusSheet());
  out.ArchiveBmp("dust.bmp", SmallShapes());
}

}  // namespace orv::gen
