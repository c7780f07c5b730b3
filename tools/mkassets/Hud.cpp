// The pilot's instruments and the small pictures: HUD panel, gauge cell,
// digits and radar dots, status frame, and the small-shapes sheet (sparks,
// projectiles, ground bursts, tags, edge arrows, banners, menu marks, labels).
#include <algorithm>
#include <cmath>

#include "Generator.h"
#include "platform/Language.h"

namespace orv::gen {

namespace {

const TRGB kPanel = Hex(0x18222E), kPanelLight = Hex(0x3A4E64), kPanelEdge = Hex(0x8CA4B8);
const TRGB kRimDark = Hex(0x05070A), kTick = Hex(0x7C94AA);
const TRGB kLabel = Hex(0xC8D8E4);

// The battle shows the panel at (7, 7). Everything on it is placed in screen
// coordinates, so that the windows lie exactly over the registers they show.
constexpr int kPanelX = 7, kPanelY = 7;

void Put(TDDDDSurface& s, int x, int y, uint32_t p) { s.SetPixel(x - kPanelX, y - kPanelY, p); }

// A bevelled plate over [x0, x1) x [y0, y1): light top-left edge, dark
// bottom-right edge. inside(x, y) says which pixels belong to it.
template <class Inside>
void Plate(TDDDDSurface& s, int x0, int y0, int x1, int y1, TRGB fill, Inside inside) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      if (!inside(x, y)) continue;
      float t = float(y - y0) / float(std::max(1, y1 - y0 - 1));
      TRGB c = Mix(Add(fill, {14, 16, 20}), fill, t);
      if (!inside(x - 1, y) || !inside(x, y - 1))
        c = kPanelEdge;
      else if (!inside(x + 1, y) || !inside(x, y + 1))
        c = Hex(0x0A0E14);
      Put(s, x, y, OpaquePixel(c));
    }
}

// An instrument window: its inside [x0, x1) x [y0, y1) is the transparent
// colour, so that the gauge or digits drawn under the panel show through,
// framed by an inset rim one pixel wide. Ticks every 10 pixels on the bottom
// rim give gauges a scale.
void Window(TDDDDSurface& s, int x0, int y0, int x1, int y1, bool ticks = false) {
  for (int y = y0 - 1; y <= y1; ++y)
    for (int x = x0 - 1; x <= x1; ++x) {
      TRGB c = y == y0 - 1 || x == x0 - 1 ? kRimDark : kPanelLight;
      if (ticks && y == y1 && x >= x0 && (x - x0) % 10 == 9) c = kTick;
      Put(s, x, y, y >= y0 && y < y1 && x >= x0 && x < x1 ? 0 : OpaquePixel(c));
    }
}

void Label(TDDDDSurface& s, int x, int y, const std::string& text, int size = 8, TRGB c = kLabel,
           const char* face = kGothic) {
  OutlinedText(s, x - kPanelX, y - kPanelY, text, MakeFont(face, size, c, true), Hex(0x05080C), 1, c);
}

// The separator between a counter and its capacity, centred on column cx of
// the gap between their digits (it is drawn over the window).
void Slash(TDDDDSurface& s, int cx, int y0) {
  for (int i = 0; i < 9; ++i) {
    const int x = cx + 2 - (i * 5) / 9, y = y0 + i;
    Put(s, x, y, OpaquePixel(kLabel));
    Put(s, x + 1, y, OpaquePixel(Hex(0x05080C)));
    Put(s, x - 1, y, OpaquePixel(Hex(0x05080C)));
  }
}

// The instruments sit in windows where their registers are placed (screen
// coordinates): gauges 14 rows high at (72, 9), (72, 24) and (263, 9), at
// most 140 and 94 pixels long; counters of 14 x 14 digit cells at x 47, 57
// / 77, 87 and 143, 153 / 172, 182 on row 42; the speed's four cells from
// (280, 25); the speed bar's 18 segments from (246, 40), 6 pixels apart and
// at most 7 wide. The radar's dots lie at x 391..633 and y 9..59; its plate
// steps up to row 55 over the status box below it (527..634, from row 56).
TDDDDSurface HudPanel() {
  TDDDDSurface s(640, 64);
  Plate(s, 7, 7, 369, 59, kPanel, [](int x, int y) { return x >= 7 && x < 369 && y >= 7 && y < 59; });
  Window(s, 72, 9, 212, 23, true);   // hit points (register 1401)
  Window(s, 72, 24, 212, 38, true);  // roll power (1402)
  Window(s, 263, 9, 357, 23, true);  // fuel (1403)
  Window(s, 280, 25, 324, 39);       // speed digits (1410..1413)
  Window(s, 246, 40, 355, 54);       // speed bar (1421..1438)
  Window(s, 47, 42, 98, 56);         // rounds left / capacity (1404..1407)
  Window(s, 143, 42, 193, 56);       // secondary weapons left / capacity (1414, 1408 / 1409, 1415)
  Slash(s, 72, 44);
  Slash(s, 168, 44);
  Label(s, 13, 10, Tr("耐久"));
  Label(s, 13, 25, Tr("ロール"));
  Label(s, 219, 10, Tr("燃料"));
  Label(s, 219, 27, Tr("速度"));
  Label(s, 328, 28, "km/h", 7, kLabel, kLatinSans);
  Label(s, 13, 44, Tr("機銃"));
  Label(s, 110, 44, Tr("爆弾"));

  // Radar: the map squeezed into x 391..631, heights from the sky's top
  // (row 9) to the ground (rows 55..57).
  auto radar = [](int x, int y) { return x >= 385 && x < 635 && y >= 7 && y < (x < 527 ? 60 : 56); };
  Plate(s, 385, 7, 635, 60, kPanel, radar);
  for (int y = 9; y < 58; ++y)
    for (int x = 387; x < 633; ++x) {
      if (x >= 527 && y > 55) continue;  // the status box hangs below
      TRGB c = Mix(Hex(0x0E2A1C), Hex(0x12402A), float(y - 9) / 46);
      if ((x - 391) % 30 == 0 || (y - 9) % 12 == 0) c = Hex(0x1E5A3A);
      if (y >= 55) c = Hex(0x3A5A2A);  // the ground (world y 440 and below)
      Put(s, x, y, OpaquePixel(c));
    }
  Label(s, 596, 10, "RADAR", 6, Hex(0x60C090), kLatinSans);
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

// Pictograms of the status box, 17 x 11 pixels: fighter and bomber from
// above, nose right; tank, ship and factory (the buildings, guns and the
// rest on the ground) from the side.
void Pictogram(TDDDDSurface& s, int kind, int cx, int y0) {
  static const char* const kGlyphs[5][11] = {
      {"..........##.....", "..........###....", ".##.......###....", ".##.......####...", ".###############.",
       "#################", ".###############.", ".##.......####...", ".##.......###....", "..........###....",
       "..........##....."},
      {".........####....", ".........######..", "##.......####....", "##.......######..", ".################",
       "#################", ".################", "##.......######..", "##.......####....", ".........######..",
       ".........####...."},
      {".................", ".................", ".....#####.......", "....#############", "....#######......",
       "..#############..", ".###############.", "#################", "#.##.##.##.##.#.#", ".###############.",
       "................."},
      {"........#........", "........#........", "......###........", "..##..###..#.....", "..##.#######.....",
       ".##############..", "#################", ".###############.", "..#############..", "...###########...",
       "................."},
      {".............##..", ".............##..", ".#...#...#...##..", ".##..##..##..##..", ".###.###.###.##..",
       ".###############.", ".###############.", ".##.##.##.##.###.", ".##.##.##.##.###.", ".###############.",
       "................."}};
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 17; ++x)
      if (kGlyphs[kind][y][x] == '#')
        s.SetPixel(cx - 8 + x, y0 + y, OpaquePixel(Mix(Hex(0xDCEAF4), Hex(0x98B0C4), float(y) / 10)));
}

// The status box the game shows at (527, 56), cut from (0, 64). The game
// writes the camp's name at (37, 2) of it and the five counts on row 30 from
// x -2 ("%4d%4d": fighters, bombers) and 42 ("%4d%4d%4d": vehicles, ships,
// the other surface units) in a proportional face whose digits are 8 and
// spaces 4 pixels wide, so a count below 10 is centred at 14, 34, 58, 78 and
// 98; the share destroyed goes at (73, 45). Its top two rows carry on the
// radar's ground above it, whose dots of surface units may fall on them.
TDDDDSurface StatusSheet() {
  TDDDDSurface s(128, 128);
  const int oy = 64;
  const TRGB ground = Hex(0x3A5A2A);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 108; ++x) {
      TRGB c = Mix(Hex(0x1A2634), Hex(0x101820), float(y) / 59);
      if (y < 2)
        c = x == 107 ? Hex(0x0A0E14) : ground;
      else if (y == 2 || x == 0)
        c = kPanelEdge;
      else if (y == 59 || x == 107)
        c = Hex(0x0A0E14);
      else if (y == 17)
        c = kPanelLight;
      else if (x == 46 && y > 18 && y < 43)
        c = kPanelLight;  // aircraft | surface units
      s.SetPixel(x, oy + y, OpaquePixel(c));
    }
  TDDDDSurface top(108, 60);
  Paste(top, s, 0, -oy);
  const TRGB ink = Hex(0xC8D8E4);
  PlainText(top, 5, 4, Tr("陣営"), MakeFont(kGothic, 9, ink));
  PlainText(top, 5, 45, Tr("撃破率"), MakeFont(kGothic, 9, ink));
  PlainText(top, 98, 46, "%", MakeFont(kLatinSans, 7, ink));
  const int xs[5] = {14, 34, 58, 78, 98};
  for (int k = 0; k < 5; ++k) Pictogram(top, k, xs[k], 19);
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

// ---- menu cells of the small-shapes sheet ---------------------------------------
// The menu stretches most of these cells: each is drawn so that it survives
// the stretch (the sprite engine samples the nearest pixel, so one-pixel rows
// vanish when a cell is shown smaller).

// 2510: the list cursor (32 x 32, shown at its size), its point at the left
// of the entries and level with their letters; 2511: the option marker, a lit
// plate that the value strip's words are drawn on, shown at 30 x 20 (options)
// and 60 x 20 (exit page). Its rim is two cell rows deep, so one survives the
// reduction to 20 rows.
void MenuMarks(TDDDDSurface& s) {
  TPaint cursor(32, 32, 4);
  cursor.Poly({{4, 4}, {26, 12}, {4, 20}, {10, 12}}, Hex(0x503810));
  cursor.Poly({{6.5f, 6.5f}, {22, 12}, {6.5f, 17.5f}, {11, 12}}, Hex(0xF8D060));
  cursor.ResolveInto(s, 0, 32, 0.45f);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const int ex = std::min(x, 31 - x), ey = std::min(y, 31 - y);
      if (ex == 0 && ey == 0) continue;  // rounded corners
      TRGB c = Mix(Hex(0xD09834), Hex(0x7A4C10), float(y) / 31);
      if (ex == 0 || ey == 0)
        c = Hex(0x2A1A06);
      else if (y <= 2 || x == 1)
        c = Hex(0xFFE49A);
      else if (y >= 29 || x == 30)
        c = Hex(0xA87020);
      s.SetPixel(32 + x, 32 + y, OpaquePixel(c));
    }
}

// A text label of the menu: plain light letters (bold on a plate), on a
// plate when plate is set, else on clear ground; left-aligned at x0 when x0
// is not negative, else centred.
void MenuLabel(TDDDDSurface& sheet, int x, int y, int w, int h, const std::string& text, TRGB ink, int size, int x0,
               const TRGB* plate) {
  TDDDDSurface c(w, h);
  if (plate) {
    for (int yy = 0; yy < h; ++yy)
      for (int xx = 0; xx < w; ++xx) {
        TRGB col = Mix(Add(*plate, {30, 18, 18}), *plate, float(yy) / float(h - 1));
        if (yy == 0 || xx == 0 || yy == h - 1 || xx == w - 1) col = Mix(ink, *plate, 0.35f);
        c.SetPixel(xx, yy, OpaquePixel(col));
      }
  }
  TFont f = FitFont(text, MakeFont(kGothic, size, ink, plate != nullptr), w - 4);
  const int tw = TextWidth(text, f), th = f.Size * 96 / 72;
  PlainText(c, x0 >= 0 ? x0 : (w - tw + 1) / 2, (h - th) / 2, text, f);
  Paste(sheet, c, x, y, !plate);
}

// 2512: the frame behind text on the aircraft pages, shown at 165 x 70 and
// 125 x 48. The light rim is two rows deep for the reduced one.
void MenuFrame(TDDDDSurface& s) {
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      TRGB c = Mix(Hex(0x22344A), Hex(0x0E1824), float(y) / 63);
      const int ex = std::min(x, 63 - x), ey = std::min(y, 63 - y);
      if (ex == 0 || ey == 0)
        c = Hex(0x06090E);
      else if (y <= 2 || x == 1)
        c = Hex(0x9CB4CA);
      else if (y >= 61 || x == 62)
        c = Hex(0x4A6078);
      s.SetPixel(x, 192 + y, OpaquePixel(c));
    }
}

// 2520..2525: the grades E, D, C, B, A, S of the aircraft chart, 2526 the
// plus sign. Letters are drawn pixel by pixel with two-pixel strokes: the
// total grade is shown half as big again (24 x 24), where every stroke
// becomes three pixels wide and the letters stay even.
void RatingIcons(TDDDDSurface& s) {
  static const char* const kGlyphs[7][12] = {
      {"##########", "##########", "##........", "##........", "########..", "########..", "##........", "##........",
       "##........", "##........", "##########", "##########"},
      {"########..", "#########.", "##.....###", "##......##", "##......##", "##......##", "##......##", "##......##",
       "##......##", "##.....###", "#########.", "########.."},
      {"..########", ".#########", "###.......", "##........", "##........", "##........", "##........", "##........",
       "##........", "###.......", ".#########", "..########"},
      {"########..", "#########.", "##.....##.", "##.....##.", "########..", "#########.", "##......##", "##......##",
       "##......##", "##.....###", "#########.", "########.."},
      {"...####...", "..######..", ".###..###.", "###....###", "##......##", "##......##", "##########", "##########",
       "##......##", "##......##", "##......##", "##......##"},
      {"..########", ".#########", "###.......", "##........", "#########.", ".#########", "........##", "........##",
       "........##", ".......###", "#########.", "########.."},
      {"..........", "..........", "....##....", "....##....", "....##....", "##########", "##########", "....##....",
       "....##....", "....##....", "..........", ".........."}};
  const uint32_t top[7] = {0xC8D0D8, 0xB0D8FF, 0xA8F0C8, 0xF0F890, 0xFFD080, 0xFF9088, 0xFFF0A0};
  const uint32_t bottom[7] = {0x788088, 0x4A88D0, 0x38A870, 0xA8B830, 0xD87818, 0xD82828, 0xE0A820};
  for (int h = 0; h < 7; ++h) {
    TDDDDSurface g(16, 16);
    auto ink = [&](int x, int y) { return x >= 0 && y >= 0 && x < 10 && y < 12 && kGlyphs[h][y][x] == '#'; };
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const int gx = x - 3, gy = y - 2;
        if (ink(gx, gy)) {
          g.SetPixel(x, y, OpaquePixel(Mix(Hex(top[h]), Hex(bottom[h]), float(gy) / 11)));
          continue;
        }
        bool rim = false;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) rim = rim || ink(gx + dx, gy + dy);
        if (rim) g.SetPixel(x, y, OpaquePixel(Hex(0x0A0C10)));
      }
    Paste(s, g, 16 * h, 256, true);
  }
}

// 2513: the restriction label (160 x 16, at its size); 2630..2636 the
// nations (96 x 16, shown at 112 x 20) and 2640, 2641 the classes (64 x 16,
// shown at 80 x 20), which stand one above the other in a frame: both are
// set from the same left edge on screen.
void PageLabels(TDDDDSurface& s) {
  const TRGB red = Hex(0x781818);
  MenuLabel(s, 64, 32, 160, 16, Tr("ランク制限により搭乗不可"), Hex(0xFFF6F0), 9, -1, &red);
  const char* nations[6] = {TrMark("日本"),     TrMark("アメリカ"), TrMark("ドイツ"),
                            TrMark("イギリス"), TrMark("ソビエト"), TrMark("その他")};
  for (int i = 0; i < 6; ++i)
    MenuLabel(s, 96 * (i % 2), 272 + 16 * (i / 2), 96, 16, Tr(nations[i]), Hex(0xE8F0F8), 10, 4, nullptr);
  MenuLabel(s, 0, 320, 64, 16, Tr("戦闘機"), Hex(0xF8E8B0), 10, 4, nullptr);
  MenuLabel(s, 64, 320, 64, 16, Tr("攻撃機"), Hex(0xF8E8B0), 10, 4, nullptr);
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

  MenuMarks(s);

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

  Banner(s, 128, Tr("作戦成功"), Hex(0xFFF0A0), Hex(0xE09020));
  Banner(s, 160, Tr("作戦失敗"), Hex(0xF0C0C0), Hex(0xA02020));

  MenuFrame(s);
  RatingIcons(s);
  PageLabels(s);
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
