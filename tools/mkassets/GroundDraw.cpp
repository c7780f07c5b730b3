// Side views of the surface units, drawn from a few parametric parts: hulls,
// superstructures, turrets, tracks, walls and roofs.
#include <algorithm>
#include <cmath>

#include "Ground.h"
#include "data/Functions.h"

namespace orv::gen {

// Draws side views of surface units as stacks of flat polygons. DrawSurfaceUnit picks a drawing
// function by name and hands it colours and proportions; that function lays out its parts in
// display units, with x to the right, y downwards and the ground at y = h. Each part ends in
// TDraw, which maps the corners to picture coordinates and chooses the colour while TPaint fills
// the shape. The caller sets tilt, sinking, mirroring and charring on the TDraw before drawing,
// and the parts know nothing of them. Later parts cover earlier ones, so the order of calls within
// a function is part of the design.
TPt TDraw::Map(float x, float y) const {
  // Mirroring comes before the tilt, so PivotX is a position in the mirrored view and a positive
  // Tilt turns clockwise on the picture for both facings. With Width 40, x = 10 becomes 30.
  if (Mirror) x = Width - x;
  if (Tilt != 0) {
    float c = std::cos(Tilt), s = std::sin(Tilt), dx = x - PivotX, dy = y - PivotY;
    x = PivotX + dx * c - dy * s;
    y = PivotY + dx * s + dy * c;
  }
  // DropY is added after the rotation, so a tilted wreck sinks straight down and not along its own
  // axis.
  return {x * Kx, (y + DropY) * Ky};
}

// Intact units keep their colour. Burnt ones keep about a fifth of their brightness over a dark
// base, plus noise, with red slightly above blue for a warm soot tone. White (l = 255) gives v =
// 18 + 56 = 74 before noise, black gives 18, so the parts of a wreck can still be told apart.
TRGB TDraw::Colour(TRGB c, float x, float y) const {
  if (!Burnt) return c;
  float l = 0.3f * c.R + 0.59f * c.G + 0.11f * c.B;
  // The noise depends on position and Seed alone, so the same wreck is charred the same way on
  // each run.
  float n = Hash01(int(x * 1.5f), int(y * 1.5f), Seed);
  if (n > 0.988f) return Hex(0xD8702A);  // embers
  float v = 18 + l * 0.22f + n * 16;
  return {v * 1.05f, v * 0.96f, v * 0.9f};
}

// The points are taken by value because they are overwritten with their mapped positions. Colour
// is then called with picture coordinates, which ties the char pattern to the picture and not to
// the tilted unit.
void TDraw::Poly(std::vector<TPt> pts, TRGB c) {
  for (TPt& p : pts) p = Map(p.X, p.Y);
  P_.Poly(pts, [this, c](float x, float y) { return Colour(c, x, y); });
}

void TDraw::RectV(float x0, float y0, float x1, float y1, TRGB top, TRGB bottom) {
  std::vector<TPt> pts = RectPts(x0, y0, x1, y1);
  for (TPt& p : pts) p = Map(p.X, p.Y);
  // The ends of the gradient follow sinking and scale but not Tilt, so the shading stays vertical
  // on the picture when the unit leans. Corners that the tilt swings beyond this span are clamped
  // to the end colours.
  const float py0 = (y0 + DropY) * Ky, py1 = (y1 + DropY) * Ky;
  P_.Poly(pts, [=, this](float x, float y) {
    // A rectangle of no height takes the top colour; the test keeps the division from meeting
    // zero.
    float t = py1 > py0 ? Clamp01((y - py0) / (py1 - py0)) : 0;
    return Colour(Mix(top, bottom, t), x, y);
  });
}

// A polygon of 24 corners, passed through Poly so that tilt, mirroring and charring apply to it
// too. Its edges lie at most about 1% of the radius inside the true curve.
void TDraw::Ellipse(float cx, float cy, float rx, float ry, TRGB c) {
  std::vector<TPt> pts;
  const int n = 24;
  for (int i = 0; i < n; ++i) {
    float a = 2 * 3.14159265f * float(i) / float(n);
    pts.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  Poly(pts, c);
}

// Builds a quadrilateral around the line, with square ends that stop at the end points. From (0,
// 5) to (10, 5) with w = 2 the normal is (0, 1), which gives a bar from y = 4 to y = 6.
void TDraw::Line(float x0, float y0, float x1, float y1, float w, TRGB c) {
  float dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
  // A line without length has no direction, and the division by len below would fail.
  if (len < 1e-4f) return;
  float nx = -dy / len * w / 2, ny = dx / len * w / 2;
  Poly({{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}}, c);
}

namespace {

// For Dark, k is the share of brightness kept, so a smaller k is darker. For Light, k is the share
// of white mixed in, so a larger k is lighter.
TRGB Dark(TRGB c, float k = 0.7f) { return Scale(c, k); }
TRGB Light(TRGB c, float k = 0.25f) { return Mix(c, Hex(0xFFFFFF), k); }

// ---- ships -----------------------------------------------------------------

struct TShip {
  // Ships face right: x = 0 is the stern and x = W the bow. W and H are the display size.
  TDraw& D;
  float W, H;
  float Deck;  // deck height above the waterline at midships
  TRGB Hull;
  // The waterline lies 1.5 units above the lower edge; the hull polygons reach down to Water() +
  // 1.5, which is exactly H.
  float Water() const { return H - 1.5f; }
  // The deck line rises by half of Deck at the bow and by 12% of it at the stern, and is nearly
  // flat between. With H = 40 and Deck = 8 it is at about y = 30.2 amidships, 29.5 at the stern
  // and 26.5 at the bow. Whatever stands far from midships should take its foot from here.
  float DeckY(float x) const {
    float t = x / W;
    return Water() - Deck - Deck * 0.5f * std::pow(t, 4.0f) - Deck * 0.12f * std::pow(1 - t, 6.0f);
  }
  // Traces the deck line from stern to bow in 20 steps, then returns along the bottom. rake is how
  // far the foot of the stem lies behind the bow tip, in display units. Call it before the
  // superstructure, which would otherwise be painted over.
  void DrawHull(float rake) {
    std::vector<TPt> pts;
    for (int i = 0; i <= 20; ++i) {
      float x = 0.02f * W + (W - 0.02f * W) * float(i) / 20.0f;
      pts.push_back({x, DeckY(x)});
    }
    pts.push_back({W - rake, Water() + 1.5f});
    pts.push_back({0.05f * W, Water() + 1.5f});
    pts.push_back({0.015f * W, Water() - Deck * 0.4f});
    D.Poly(pts, Hull);
    // A darker lower hull and the boot topping at the waterline.
    D.Poly({{0.04f * W, Water() - Deck * 0.35f},
            {W - rake * 0.6f, Water() - Deck * 0.35f},
            {W - rake, Water() + 1.5f},
            {0.05f * W, Water() + 1.5f}},
           Dark(Hull, 0.82f));
    // Painted after the lower hull, because both reach the bottom edge and this narrow band must
    // stay visible.
    D.Poly({{0.05f * W, Water() - 1.0f},
            {W - rake * 0.92f, Water() - 1.0f},
            {W - rake, Water() + 1.5f},
            {0.05f * W, Water() + 1.5f}},
           Hex(0x6A2E28));
    // Deck edge highlight.
    for (int i = 0; i < 20; ++i) {
      // Short pieces let the highlight follow the curve of DeckY. The offset of 0.4 is half the
      // line width, which keeps the highlight's upper edge on the deck line.
      float x0 = 0.02f * W + (W * 0.98f) * float(i) / 20.0f, x1 = x0 + W * 0.98f / 20.0f;
      D.Line(x0, DeckY(x0) + 0.4f, x1, DeckY(x1) + 0.4f, 0.8f, Light(Hull, 0.3f));
    }
    // Bow wave.
    D.Poly({{W - rake - 6, Water() + 1.5f}, {W - rake + 1, Water() - 1.5f}, {W - rake + 3, Water() + 1.5f}},
           Hex(0xE8F0F4));
  }
  // y0 is the upper edge and y1 the lower. Windows start 2 units in and stop early enough to fit:
  // between x = 10 and x = 20 they begin at 12, 15.2 and 18.4, and the last ends at 19.7.
  void Block(float x0, float x1, float y0, float y1, TRGB c) {
    D.RectV(x0, y0, x1, y1, Light(c, 0.15f), Dark(c, 0.85f));
    // Portholes or bridge windows along the top of a tall block.
    if (y1 - y0 > 3.5f)
      for (float x = x0 + 2; x < x1 - 1.5f; x += 3.2f) D.Rect(x, y0 + 1.2f, x + 1.3f, y0 + 2.3f, Hex(0x222A30));
  }
  // The top leans towards the stern by a fifth of the height, so a funnel 10 units tall leans by
  // 2. The 0.9 at the lower edge of the black cap matches that slant exactly at a height of 12 and
  // closely near it.
  void Funnel(float x, float wid, float y0, float y1, TRGB c) {
    const float rake = (y1 - y0) * 0.2f;
    D.Poly({{x - wid / 2, y1}, {x + wid / 2, y1}, {x + wid / 2 - rake, y0}, {x - wid / 2 - rake, y0}}, c);
    D.Poly({{x - wid / 2 - rake, y0},
            {x + wid / 2 - rake, y0},
            {x + wid / 2 - rake * 0.9f, y0 + 1.2f},
            {x - wid / 2 - rake * 0.9f, y0 + 1.2f}},
           Hex(0x202020));
  }
  // y is the deck under the turret and size is half the width of its base. dir is 1 for barrels
  // towards the bow and -1 for barrels towards the stern; it does not change the body.
  void Turret(float x, float y, float size, int dir, int guns) {
    TRGB c = Light(Hull, 0.08f);
    D.Poly({{x - size, y}, {x + size, y}, {x + size * 0.8f, y - size * 0.75f}, {x - size * 0.9f, y - size * 0.75f}}, c);
    for (int g = 0; g < guns; ++g) {
      // The barrels are spaced 0.7 apart and centred on the same height: two lie at -0.35 and
      // +0.35, three at -0.7, 0 and +0.7.
      float gy = y - size * 0.45f + float(g) * 0.7f - float(guns - 1) * 0.35f;
      D.Line(x + dir * size * 0.6f, gy, x + dir * size * 2.4f, gy - 0.3f, 0.8f, Dark(Hull, 0.6f));
    }
  }
  // y0 is the top and y1 the foot; the yard crosses 2.5 units below the top.
  void Mast(float x, float y0, float y1) {
    D.Line(x, y1, x, y0, 0.9f, Dark(Hull, 0.55f));
    D.Line(x - 2.5f, y0 + 2.5f, x + 2.5f, y0 + 2.5f, 0.7f, Dark(Hull, 0.55f));
  }
  void AAGuns(float x0, float x1) {
    // Each mount takes its own deck height, so the row follows the curve of the deck.
    for (float x = x0; x < x1; x += 4.5f) {
      float y = DeckY(x);
      D.Rect(x, y - 1.6f, x + 2, y, Light(Hull, 0.05f));
      D.Line(x + 1, y - 1.4f, x + 3, y - 3.2f, 0.6f, Dark(Hull, 0.5f));
    }
  }
};

// Lays out a gun ship from shares of w and h, so one plan serves several classes. tower is the
// height of the bridge above the deck as a share of h, guns is the number of barrels per turret,
// and aa adds a row of light guns.
void Warship(TDraw& d, float w, float h, TRGB hull, int turretsFore, int turretsAft, int funnels, float tower, int guns,
             bool aa) {
  TShip s{d, w, h, h * 0.2f, hull};
  s.DrawHull(w * 0.035f);
  // The blocks amidships share this one height because the deck is almost flat there; the turrets
  // towards the ends ask DeckY for their own.
  const float deck = s.DeckY(w * 0.5f);
  // The lower bound keeps turrets recognisable on small ships; it applies when h is below about
  // 22.
  const float ts = std::max(2.0f, h * 0.09f);
  // Superstructure: a tall bridge forward, funnels amidships, an aft deckhouse.
  float bx = w * 0.62f;
  s.Block(w * 0.4f, bx + w * 0.04f, deck - h * 0.16f, deck, hull);
  // The tower starts below the top of the block drawn before it, so no gap shows between them.
  s.Block(bx - w * 0.06f, bx + w * 0.02f, deck - h * tower, deck - h * 0.1f, Light(hull, 0.05f));
  s.Block(bx - w * 0.03f, bx + w * 0.015f, deck - h * (tower + 0.08f), deck - h * tower, Dark(hull, 0.9f));
  s.Mast(bx - w * 0.01f, deck - h * (tower + 0.28f), deck - h * tower);
  // Further funnels step aft by 7% of the width. A lone funnel is made 4% of h taller.
  for (int f = 0; f < funnels; ++f)
    s.Funnel(w * (0.52f - 0.07f * float(f)), w * 0.035f, deck - h * (0.3f + 0.04f * float(funnels == 1)),
             deck - h * 0.12f, Dark(hull, 0.85f));
  s.Block(w * 0.25f, w * 0.36f, deck - h * 0.1f, deck, hull);
  if (turretsAft > 0) s.Mast(w * 0.3f, deck - h * (tower * 0.55f + 0.1f), deck - h * 0.1f);
  // Turret 0 is the one nearest the bridge. When there are several it is raised by 0.7 of its size
  // so that it can fire over the next: with two, the raised one is at 0.76 w and the other at 0.85
  // w.
  for (int i = 0; i < turretsFore; ++i) {
    float x = w * (0.76f + 0.09f * float(i));
    s.Turret(x, s.DeckY(x) - (i == 0 && turretsFore > 1 ? ts * 0.7f : 0), ts, 1, guns);
  }
  // The mirror image of the forward group: turret 0 at 0.18 w is raised if another stands behind
  // it, and the barrels point aft.
  for (int i = 0; i < turretsAft; ++i) {
    float x = w * (0.18f - 0.085f * float(i));
    s.Turret(x, s.DeckY(x) - (i == 0 && turretsAft > 1 ? ts * 0.7f : 0), ts, -1, guns);
  }
  if (aa) s.AAGuns(w * 0.38f, w * 0.7f);
}

void Carrier(TDraw& d, float w, float h, TRGB hull, bool light) {
  TShip s{d, w, h, h * 0.22f, hull};
  s.DrawHull(w * 0.03f);
  // The flight deck is level and takes its height from the hull amidships: its top is 0.16 h above
  // the hull deck and it is 0.07 h thick. The remaining 0.09 h is the hangar side.
  const float deckTop = s.DeckY(w * 0.5f) - h * 0.16f, deckBot = deckTop + h * 0.07f;
  // Hangar sides under the flight deck.
  d.RectV(w * 0.06f, deckBot, w * 0.9f, s.DeckY(w * 0.5f), Dark(hull, 0.9f), Dark(hull, 0.75f));
  for (float x = w * 0.1f; x < w * 0.86f; x += 5) d.Rect(x, deckBot + 1.5f, x + 2.5f, deckBot + 3, Hex(0x20262C));
  // The flight deck overhangs both ends.
  d.Poly({{0.0f, deckTop + 0.5f}, {w * 0.97f, deckTop}, {w, deckBot - 0.5f}, {w * 0.02f, deckBot}}, Hex(0x8A7450));
  d.Rect(0.0f, deckTop, w * 0.97f, deckTop + 0.8f, Hex(0xB09468));
  // The centre line markings go over the planking strip and would vanish if drawn before it.
  for (float x = w * 0.08f; x < w * 0.9f; x += 7) d.Rect(x, deckTop + 0.2f, x + 3, deckTop + 0.9f, Hex(0xE8E4D8));
  if (!light) {
    // The island, with its funnel, on the starboard edge.
    float ix = w * 0.58f;
    // The island stands on deckTop, and the funnel and mast start slightly within or on it. A
    // light carrier gets a low bridge further forward and neither funnel nor mast.
    s.Block(ix, ix + w * 0.08f, deckTop - h * 0.2f, deckTop, hull);
    s.Funnel(ix + w * 0.03f, w * 0.035f, deckTop - h * 0.32f, deckTop - h * 0.18f, Dark(hull, 0.8f));
    s.Mast(ix + w * 0.065f, deckTop - h * 0.42f, deckTop - h * 0.2f);
  } else {
    s.Block(w * 0.7f, w * 0.75f, deckTop - h * 0.1f, deckTop, hull);
  }
  // Aircraft ranged on deck.
  for (float x = w * 0.08f; x < w * (light ? 0.5f : 0.45f); x += 7) {
    // A parked aircraft is 5 units long in steps of 7. The row begins near the stern and ends
    // short of the bridge, earlier on the large carrier because its island stands further aft.
    d.Poly({{x, deckTop}, {x + 5, deckTop}, {x + 4, deckTop - 1.6f}, {x + 0.5f, deckTop - 1.2f}}, Hex(0x4A5A44));
    d.Line(x + 3, deckTop - 1.6f, x + 3.6f, deckTop - 3.2f, 0.7f, Hex(0x4A5A44));
  }
}

// Two layouts on one hull: a tanker has its main house and funnel aft with pipes along the deck,
// while the other type has its house amidships with masts and hatches before and behind it.
void Merchant(TDraw& d, float w, float h, TRGB hull, bool tanker) {
  TShip s{d, w, h, h * 0.2f, hull};
  s.DrawHull(w * 0.03f);
  const float deck = s.DeckY(w * 0.5f);
  TRGB white = Hex(0xD8D4C8);
  if (tanker) {
    s.Block(w * 0.06f, w * 0.24f, deck - h * 0.22f, deck, white);
    // The funnel's foot lies 0.02 h below the roof of the house, which hides the joint.
    s.Funnel(w * 0.12f, w * 0.05f, deck - h * 0.36f, deck - h * 0.2f, Hex(0x303030));
    s.Block(w * 0.62f, w * 0.72f, deck - h * 0.16f, deck, white);
    d.Line(w * 0.25f, deck - 1.2f, w * 0.9f, deck - 1.2f, 0.8f, Hex(0x505050));
    for (float x = w * 0.3f; x < w * 0.88f; x += 6) d.Rect(x, deck - 2.2f, x + 1, deck, Hex(0x505050));
  } else {
    s.Block(w * 0.36f, w * 0.68f, deck - h * 0.22f, deck, white);
    s.Block(w * 0.42f, w * 0.62f, deck - h * 0.34f, deck - h * 0.22f, white);
    s.Funnel(w * 0.5f, w * 0.06f, deck - h * 0.5f, deck - h * 0.32f, Hex(0x2C2C2C));
    s.Mast(w * 0.2f, deck - h * 0.42f, deck);
    // This far forward the deck has begun to rise, so the foot comes from DeckY. At h = 40 it is
    // about 1.5 units higher than amidships; the after mast can use the midships value.
    s.Mast(w * 0.82f, deck - h * 0.42f, s.DeckY(w * 0.82f));
    for (float x : {w * 0.12f, w * 0.26f, w * 0.76f})
      d.Rect(x, deck - h * 0.08f, x + w * 0.06f, deck, Dark(hull, 0.8f));
  }
}

void TorpedoBoat(TDraw& d, float w, float h) {
  TShip s{d, w, h, h * 0.14f, Hex(0x6E7478)};
  // A rake of 12% of the width, against about 3% for the big ships, gives the sharp bow of a fast
  // boat.
  s.DrawHull(w * 0.12f);
  const float deck = s.DeckY(w * 0.5f);
  s.Block(w * 0.45f, w * 0.66f, deck - h * 0.16f, deck, Hex(0x7A8084));
  d.Poly({{w * 0.58f, deck - h * 0.16f}, {w * 0.66f, deck - h * 0.16f}, {w * 0.66f, deck - h * 0.1f}}, Hex(0x30383E));
  s.Mast(w * 0.52f, deck - h * 0.36f, deck - h * 0.16f);
  // Two tubes, one aft and one forward of the cabin, each closed by a round end on the side
  // towards the bow.
  for (float x : {w * 0.18f, w * 0.74f}) {
    d.Rect(x, deck - 2.4f, x + w * 0.14f, deck - 0.6f, Hex(0x4A5054));
    d.Ellipse(x + w * 0.14f, deck - 1.5f, 0.9f, 0.9f, Hex(0x30363A));
  }
  d.Poly({{w * 0.05f, h - 1.0f}, {w * 0.3f, h - 2.0f}, {w * 0.3f, h}}, Hex(0xE8F0F4));
}

// ---- vehicles ----------------------------------------------------------------

struct TTankSpec {
  // Body has no value of its own here, so whoever fills in a TTankSpec must set it.
  TRGB Body;
  // Lengths and x positions are shares of the display width, heights are shares of the display
  // height. TurretX is the centre of the turret.
  float HullLen = 0.9f, HullH = 0.16f, TrackH = 0.16f;
  float TurretX = 0.45f, TurretW = 0.36f, TurretH = 0.13f;
  float Gun = 0.45f;  // barrel length as a fraction of the width
  // Unlike the barrel length, the thickness is in display units.
  float GunW = 1.2f;
  bool Casemate = false;  // no turret: the gun sits in the hull front
  bool Boxy = false;      // upright armour plates
  int Wheels = 5;
  // Hex colour of the camouflage stripes. 0 means none, so pure black cannot be asked for.
  uint32_t Camo = 0;
};

void Tank(TDraw& d, float w, float h, const TTankSpec& t) {
  // The tank is stacked from the ground up: tracks, hull, turret. With h = 30 and the defaults,
  // the tracks end at y = 25.2, the hull at 20.4 and the turret at 16.5.
  const float ground = h, trackTop = ground - h * t.TrackH, hullTop = trackTop - h * t.HullH;
  const float x0 = w * (1 - t.HullLen) / 2, x1 = w - x0;
  TRGB body = t.Body;
  // Tracks with road wheels.
  d.Poly({{x0 + 1.5f, ground},
          {x1 - 1.5f, ground},
          {x1, trackTop + 1},
          {x1 - 1, trackTop},
          {x0 + 1, trackTop},
          {x0, trackTop + 1.5f}},
         Hex(0x2C2C28));
  const float wr = h * t.TrackH * 0.38f;
  for (int i = 0; i < t.Wheels; ++i) {
    // The wheels sit in the middle of equal slots, 3 units in from the ends of the track. With w =
    // 60 and five wheels the slots are 9.6 wide and the first centre is at 6 + 4.8 = 10.8.
    float cx = x0 + 3 + (x1 - x0 - 6) * (float(i) + 0.5f) / float(t.Wheels);
    d.Ellipse(cx, ground - wr - 0.6f, wr, wr, Hex(0x4A4A44));
    d.Ellipse(cx, ground - wr - 0.6f, wr * 0.4f, wr * 0.4f, Hex(0x1E1E1C));
  }
  // Hull with a sloped glacis.
  const float slope = t.Boxy ? 0.05f : 0.14f;
  d.Poly({{x0 + 0.5f, trackTop + 0.5f},
          {x1 + 0.5f, trackTop + 0.5f},
          {x1 - w * slope, hullTop},
          {x0 + w * 0.06f, hullTop},
          {x0, trackTop - h * t.HullH * 0.4f}},
         body);
  d.Rect(x0 + w * 0.06f, hullTop, x1 - w * slope, hullTop + 0.9f, Light(body, 0.2f));
  d.Rect(x0 + 1, trackTop - 0.8f, x1 - 1, trackTop + 0.4f, Dark(body, 0.7f));
  // In a casemate the gun sits a fixed 2.2 units below the hull top; in a turret it sits at half
  // the turret's height.
  const float gunY = t.Casemate ? hullTop + 2.2f : hullTop - h * t.TurretH * 0.5f;
  // Gun and turret.
  float gx0 = t.Casemate ? x1 - w * slope - 1 : w * (t.TurretX + t.TurretW / 2) - 1;
  // The muzzle is held inside the picture. With w = 60 and the defaults the gun starts at 36.8 and
  // would reach 63.8, so it is cut to 59.5. On narrow tanks a larger Gun may therefore change
  // nothing.
  float gx1 = std::min(w - 0.5f, gx0 + w * t.Gun);
  d.Line(gx0, gunY, gx1, gunY, t.GunW, Dark(body, 0.75f));
  d.Rect(gx1 - 1.2f, gunY - t.GunW * 0.7f, gx1, gunY + t.GunW * 0.7f, Dark(body, 0.6f));
  if (t.Casemate) {
    d.Poly({{x0 + w * 0.1f, hullTop + 0.5f},
            {x1 - w * slope - 0.5f, hullTop + 0.5f},
            {x1 - w * slope - 3, hullTop - h * 0.1f},
            {x0 + w * 0.14f, hullTop - h * 0.1f}},
           Light(body, 0.05f));
  } else {
    // Drawn after the gun, so the turret hides the inner end of the barrel, which starts 1 unit
    // inside it.
    const float tx0 = w * (t.TurretX - t.TurretW / 2), tx1 = w * (t.TurretX + t.TurretW / 2);
    const float ty = hullTop - h * t.TurretH;
    if (t.Boxy)
      d.RectV(tx0, ty, tx1, hullTop + 0.3f, Light(body, 0.18f), Dark(body, 0.85f));
    else
      d.Poly({{tx0, hullTop + 0.3f},
              {tx1 + 0.5f, hullTop + 0.3f},
              {tx1 - 1, ty + 0.8f},
              {tx1 - 2.5f, ty},
              {tx0 + 1.5f, ty},
              {tx0 - 0.5f, ty + 1.5f}},
             Light(body, 0.1f));
    d.Rect(w * t.TurretX - 1.5f, ty - 1.2f, w * t.TurretX + 1, ty, Dark(body, 0.8f));
  }
  // Two slanting stripes between the track and the hull top. They come last to lie over the hull,
  // and stay low enough to leave the turret plain.
  if (t.Camo) {
    TRGB camo = Hex(t.Camo);
    d.Poly({{x0 + w * 0.2f, trackTop},
            {x0 + w * 0.34f, hullTop + 0.5f},
            {x0 + w * 0.42f, hullTop + 1.5f},
            {x0 + w * 0.3f, trackTop}},
           camo);
    d.Poly({{x1 - w * 0.3f, trackTop},
            {x1 - w * 0.22f, hullTop + 1},
            {x1 - w * 0.14f, hullTop + 2},
            {x1 - w * 0.2f, trackTop}},
           camo);
  }
}

// Faces right, cab in front. Wheels come last to cover the lower edge of the chassis; two axles
// stand under the bed and one under the cab.
void Truck(TDraw& d, float w, float h) {
  const float g = h, wr = h * 0.085f;
  TRGB body = Hex(0x5E5E3A);
  d.Rect(w * 0.06f, g - h * 0.2f, w * 0.92f, g - wr * 1.1f, Dark(body, 0.8f));
  // Canvas-covered bed and the cab.
  d.Poly({{w * 0.06f, g - h * 0.2f},
          {w * 0.6f, g - h * 0.2f},
          {w * 0.6f, g - h * 0.42f},
          {w * 0.56f, g - h * 0.46f},
          {w * 0.1f, g - h * 0.46f},
          {w * 0.06f, g - h * 0.42f}},
         Hex(0x7A7650));
  for (float x = w * 0.16f; x < w * 0.58f; x += w * 0.14f)
    d.Line(x, g - h * 0.45f, x, g - h * 0.21f, 0.6f, Hex(0x5E5A3C));
  d.Poly({{w * 0.63f, g - h * 0.2f},
          {w * 0.93f, g - h * 0.2f},
          {w * 0.94f, g - h * 0.28f},
          {w * 0.82f, g - h * 0.3f},
          {w * 0.78f, g - h * 0.42f},
          {w * 0.63f, g - h * 0.42f}},
         body);
  d.Poly({{w * 0.7f, g - h * 0.39f}, {w * 0.77f, g - h * 0.39f}, {w * 0.8f, g - h * 0.3f}, {w * 0.7f, g - h * 0.3f}},
         Hex(0x8CA0B0));
  for (float cx : {w * 0.2f, w * 0.4f, w * 0.8f}) {
    d.Ellipse(cx, g - wr - 0.4f, wr, wr, Hex(0x222222));
    d.Ellipse(cx, g - wr - 0.4f, wr * 0.4f, wr * 0.4f, Hex(0x6A6A5A));
  }
}

// Drawn from back to front: trails, barrel, cradle and shield, then the wheel, which covers the
// point where they all meet.
void FieldGun(TDraw& d, float w, float h) {
  const float g = h, wr = h * 0.16f;
  TRGB body = Hex(0x5A5E44);
  // Split trails to the rear, the barrel raised forward, a shield over the axle.
  d.Line(w * 0.04f, g - 1.2f, w * 0.48f, g - wr * 1.3f, 2.0f, Dark(body, 0.8f));
  d.Line(w * 0.42f, g - wr * 1.5f, w * 0.98f, g - h * 0.5f, 2.6f, Dark(body, 0.7f));
  d.Rect(w * 0.9f, g - h * 0.52f, w * 0.99f, g - h * 0.45f, Dark(body, 0.55f));
  d.RectV(w * 0.3f, g - wr * 2.3f, w * 0.62f, g - wr * 1.1f, Light(body, 0.1f), body);
  d.Poly({{w * 0.5f, g - wr * 0.8f}, {w * 0.62f, g - wr * 0.8f}, {w * 0.68f, g - h * 0.5f}, {w * 0.56f, g - h * 0.54f}},
         Light(body, 0.15f));
  d.Ellipse(w * 0.45f, g - wr - 0.3f, wr, wr, Hex(0x2A2A26));
  d.Ellipse(w * 0.45f, g - wr - 0.3f, wr * 0.4f, wr * 0.4f, Hex(0x6A6A58));
}

void Buoy(TDraw& d, float w, float h) {
  // The float sits one unit above the lower edge, which leaves room for the foam. The foam is
  // drawn last so that it hides the waterline of the float.
  const float g = h - 1;
  d.Ellipse(w * 0.5f, g - 1, w * 0.34f, 2.2f, Hex(0x303438));
  d.Poly({{w * 0.28f, g - 1.5f}, {w * 0.72f, g - 1.5f}, {w * 0.58f, g - h * 0.42f}, {w * 0.42f, g - h * 0.42f}},
         Hex(0xC83228));
  d.Poly({{w * 0.36f, g - h * 0.2f}, {w * 0.64f, g - h * 0.2f}, {w * 0.61f, g - h * 0.28f}, {w * 0.39f, g - h * 0.28f}},
         Hex(0xF0F0E8));
  d.Line(w * 0.5f, g - h * 0.42f, w * 0.5f, g - h * 0.62f, 0.8f, Hex(0x303030));
  d.Poly({{w * 0.5f, g - h * 0.62f}, {w * 0.78f, g - h * 0.57f}, {w * 0.5f, g - h * 0.52f}}, Hex(0xE8C030));
  d.Poly({{w * 0.1f, g + 1}, {w * 0.9f, g + 1}, {w * 0.8f, g - 0.5f}, {w * 0.2f, g - 0.5f}}, Hex(0xD8E6EE));
}

// ---- buildings ---------------------------------------------------------------

void Windows(TDraw& d, float x0, float x1, float y0, float y1, int cols, int rows, TRGB glass, TRGB frame) {
  const float cw = (x1 - x0) / float(cols), rh = (y1 - y0) / float(rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      float x = x0 + cw * float(c), y = y0 + rh * float(r);
      d.Rect(x + cw * 0.22f, y + rh * 0.2f, x + cw * 0.78f, y + rh * 0.78f, frame);
      d.Rect(x + cw * 0.3f, y + rh * 0.28f, x + cw * 0.7f, y + rh * 0.7f, glass);
    }
}

// A value of 2 for storeys gives the high wall; other values give the low one. The height of the
// roof does not change.
void JapaneseHouse(TDraw& d, float w, float h, int storeys) {
  const float g = h, wall = h * (storeys == 2 ? 0.55f : 0.36f);
  TRGB plaster = Hex(0xDCD4BC), wood = Hex(0x5A3E28), roof = Hex(0x4C545E);
  d.Rect(w * 0.08f, g - wall, w * 0.92f, g, plaster);
  d.Rect(w * 0.08f, g - 2.2f, w * 0.92f, g, Hex(0x6A5038));
  // The extra 0.1 absorbs rounding in the repeated addition, so that the corner post at 0.92 w is
  // not lost.
  for (float x = w * 0.08f; x <= w * 0.92f + 0.1f; x += w * 0.84f / 5) d.Line(x, g - wall, x, g - 1, 1.0f, wood);
  d.Line(w * 0.08f, g - wall * 0.5f, w * 0.92f, g - wall * 0.5f, 0.9f, wood);
  Windows(d, w * 0.25f, w * 0.75f, g - wall * 0.95f, g - wall * 0.55f, 3, 1, Hex(0x3C3428), wood);
  // Hip roof with curved eaves.
  const float rt = g - wall - h * 0.28f, eave = g - wall + 1.5f;
  // The outline runs up the left slope, across the ridge and down the right slope. The exponent
  // 1.8 makes the curve flat at the eaves and steep at the ridge: halfway in, the roof has gained
  // only about 29% of its height.
  std::vector<TPt> r;
  r.push_back({0.0f, eave});
  for (int i = 0; i <= 6; ++i) {
    float t = float(i) / 6.0f;
    r.push_back({w * (0.03f + 0.17f * t), eave - (eave - rt) * std::pow(t, 1.8f)});
  }
  // Counted backwards so that the points continue from the ridge down to the right eave; in the
  // other order the outline would cross itself.
  for (int i = 6; i >= 0; --i) {
    float t = float(i) / 6.0f;
    r.push_back({w - w * (0.03f + 0.17f * t), eave - (eave - rt) * std::pow(t, 1.8f)});
  }
  r.push_back({w, eave});
  d.Poly(r, roof);
  d.Rect(w * 0.2f, rt - 1.3f, w * 0.8f, rt + 0.5f, Dark(roof, 0.7f));
  for (float x = w * 0.12f; x < w * 0.88f; x += 2.2f) d.Line(x, eave - 0.3f, x, eave - 2.4f, 0.5f, Light(roof, 0.12f));
}

void EuropeanHouse(TDraw& d, float w, float h, uint32_t seed) {
  const float g = h, wall = h * 0.5f;
  // The hash turns the seed into one of two wall colours, so the same seed gives the same house
  // again.
  TRGB walls = Hash01(1, 2, seed) > 0.5f ? Hex(0xB0684E) : Hex(0xD8CCAE), roof = Hex(0x9A3E2E);
  d.RectV(w * 0.1f, g - wall, w * 0.9f, g, Light(walls, 0.05f), Dark(walls, 0.85f));
  // One upper window for about 12 units of width, and two at least: a house 50 wide gets 4.
  int cols = std::max(2, int(w / 12));
  Windows(d, w * 0.14f, w * 0.86f, g - wall * 0.92f, g - wall * 0.48f, cols, 1, Hex(0x2C3E52), Hex(0xF0EEE4));
  d.Rect(w * 0.44f, g - wall * 0.42f, w * 0.56f, g, Hex(0x5A3826));
  Windows(d, w * 0.14f, w * 0.4f, g - wall * 0.42f, g - wall * 0.05f, 1, 1, Hex(0x2C3E52), Hex(0xF0EEE4));
  Windows(d, w * 0.6f, w * 0.86f, g - wall * 0.42f, g - wall * 0.05f, 1, 1, Hex(0x2C3E52), Hex(0xF0EEE4));
  // Gable roof seen from the side, with a chimney.
  const float top = g - wall - h * 0.36f;
  // The chimney comes before the roof, which hides its foot and leaves just the tip above the
  // ridge.
  d.Rect(w * 0.68f, top - 1, w * 0.76f, g - wall - h * 0.1f, Hex(0x7A4A3A));
  d.Poly({{w * 0.04f, g - wall + 0.5f}, {w * 0.96f, g - wall + 0.5f}, {w * 0.8f, top}, {w * 0.2f, top}}, roof);
  for (float y = top + 2; y < g - wall; y += 2.2f) {
    // t runs from 0 at the ridge to 1 at the eaves and widens the tile rows at the same slope as
    // the sides of the roof, so they end on its edge.
    float t = (y - top) / (g - wall - top);
    d.Line(w * (0.2f - 0.16f * t), y, w * (0.8f + 0.16f * t), y, 0.5f, Dark(roof, 0.8f));
  }
}

// The seed decides the wall colour, the height and what stands on the roof, so numbered buildings
// differ but each stays the same from run to run.
void OfficeBlock(TDraw& d, float w, float h, uint32_t seed) {
  const float g = h;
  static const uint32_t kWalls[] = {0xA8A294, 0x8E8A84, 0xC0B49C, 0x9C8C74, 0xB4B0A8, 0x8A7A6A};
  TRGB wall = Hex(kWalls[seed % 6]);
  // If the hash lies between 0 and 1, the block fills 78% to 96% of the display height.
  const float top = g - h * (0.78f + 0.18f * Hash01(int(seed), 3, 7));
  d.RectV(w * 0.06f, top, w * 0.94f, g, Light(wall, 0.08f), Dark(wall, 0.8f));
  // Roughly 7 units per storey and 9 per window. One storey is kept for the entrance, hence rows -
  // 1 below; the minimum of 2 leaves at least one row of windows. A wall 48 units high gives 6
  // storeys and 5 rows.
  int rows = std::max(2, int((g - top) / 7)), cols = std::max(2, int(w / 9));
  Windows(d, w * 0.1f, w * 0.9f, top + 2, g - 5, cols, rows - 1, Hex(0x2A3440), Dark(wall, 0.85f));
  d.Rect(w * 0.4f, g - 5, w * 0.6f, g, Hex(0x30343A));
  d.Rect(w * 0.03f, top - 1.5f, w * 0.97f, top + 0.5f, Dark(wall, 0.7f));
  if (seed % 2 == 0)
    d.Rect(w * 0.6f, top - h * 0.08f, w * 0.8f, top - 1, Dark(wall, 0.75f));
  else
    d.Line(w * 0.3f, top - 1, w * 0.3f, top - h * 0.14f, 0.8f, Hex(0x404040));
}

void Barracks(TDraw& d, float w, float h, bool tall) {
  const float g = h, wall = h * (tall ? 0.5f : 0.45f);
  TRGB wood = Hex(0x8A7456), roof = Hex(0x5A5048);
  d.RectV(w * 0.04f, g - wall, w * 0.96f, g, Light(wood, 0.1f), Dark(wood, 0.8f));
  for (float y = g - wall + 1.5f; y < g; y += 1.8f) d.Line(w * 0.04f, y, w * 0.96f, y, 0.35f, Dark(wood, 0.85f));
  // One window for 8 units of width; a barrack narrower than that gets none. The low building has
  // a single, deeper row, the tall one a second row beneath.
  Windows(d, w * 0.08f, w * 0.92f, g - wall * 0.9f, g - wall * (tall ? 0.55f : 0.4f), int(w / 8), 1, Hex(0x303A44),
          Hex(0xE8E4D8));
  if (tall)
    Windows(d, w * 0.08f, w * 0.92f, g - wall * 0.48f, g - wall * 0.12f, int(w / 8), 1, Hex(0x303A44), Hex(0xE8E4D8));
  d.Poly(
      {{0.0f, g - wall + 0.5f}, {w, g - wall + 0.5f}, {w * 0.9f, g - wall - h * 0.2f}, {w * 0.1f, g - wall - h * 0.2f}},
      roof);
}

// large affects the number of window columns in the wings, 4 instead of 2; the rest scales with w
// and h.
void Headquarters(TDraw& d, float w, float h, bool large) {
  const float g = h;
  TRGB stone = Hex(0xB8AE98), roof = Hex(0x4A5A5E);
  const float wing = g - h * 0.5f, centre = g - h * 0.72f;
  d.RectV(w * 0.04f, wing, w * 0.96f, g, Light(stone, 0.1f), Dark(stone, 0.78f));
  // The centre block is taller and comes after the wings, so it covers the middle of their wall.
  d.RectV(w * 0.36f, centre, w * 0.64f, g, Light(stone, 0.15f), Dark(stone, 0.8f));
  Windows(d, w * 0.07f, w * 0.34f, wing + 2, g - 2, large ? 4 : 2, 2, Hex(0x28323C), Dark(stone, 0.85f));
  Windows(d, w * 0.66f, w * 0.93f, wing + 2, g - 2, large ? 4 : 2, 2, Hex(0x28323C), Dark(stone, 0.85f));
  Windows(d, w * 0.39f, w * 0.61f, centre + 2, g - 6, 2, 2, Hex(0x28323C), Dark(stone, 0.85f));
  for (float x = w * 0.4f; x < w * 0.6f; x += w * 0.05f) d.Rect(x, g - 6, x + 1.2f, g, Light(stone, 0.3f));
  d.Poly({{w * 0.34f, centre}, {w * 0.66f, centre}, {w * 0.5f, centre - h * 0.1f}}, roof);
  d.Rect(w * 0.02f, wing - 1.5f, w * 0.98f, wing, roof);
  // Radio masts.
  for (float x : {w * 0.16f, w * 0.84f}) {
    d.Line(x, wing, x, wing - h * 0.36f, 0.7f, Hex(0x3A3A3A));
    d.Line(x - 2, wing - h * 0.3f, x + 2, wing - h * 0.3f, 0.5f, Hex(0x3A3A3A));
  }
  // The aerial wire hangs at 0.34 h above the wings, just under the mast tips at 0.36 h.
  d.Line(w * 0.16f, wing - h * 0.34f, w * 0.84f, wing - h * 0.34f, 0.4f, Hex(0x505050));
}

void Hangar(TDraw& d, float w, float h) {
  const float g = h, rh = h * 0.62f;
  std::vector<TPt> arc;
  // Half an ellipse from the left foot over the top to the right foot; the polygon closes itself
  // along the ground.
  for (int i = 0; i <= 16; ++i) {
    float a = 3.14159265f * float(i) / 16.0f;
    arc.push_back({w / 2 - std::cos(a) * w * 0.46f, g - std::sin(a) * rh});
  }
  d.Poly(arc, Hex(0x7E8478));
  // The ribs start on the same curve as the outline. Both end angles are left out because a rib
  // there would have no height.
  for (int i = 1; i < 8; ++i) {
    float a = 3.14159265f * float(i) / 8.0f;
    float x = w / 2 - std::cos(a) * w * 0.46f;
    d.Line(x, g - std::sin(a) * rh, x, g, 0.5f, Hex(0x646A60));
  }
  d.Rect(w * 0.22f, g - rh * 0.6f, w * 0.78f, g, Hex(0x3A3E38));
  for (float x = w * 0.22f; x < w * 0.78f; x += w * 0.07f) d.Line(x, g - rh * 0.6f, x, g, 0.4f, Hex(0x50544C));
}

void WatchTower(TDraw& d, float w, float h) {
  TRGB wood = Hex(0x6E5436);
  const float g = h, top = h * 0.3f;
  d.Line(w * 0.2f, g, w * 0.36f, top, 1.4f, wood);
  d.Line(w * 0.8f, g, w * 0.64f, top, 1.4f, wood);
  // Each of the four bays takes its corner points from the slope of the legs, 0.36 to 0.2 of the
  // width on the left, so the braces meet the legs at any size.
  for (int i = 0; i < 4; ++i) {
    float y0 = top + (g - top) * float(i) / 4.0f, y1 = top + (g - top) * float(i + 1) / 4.0f;
    float xa = w * (0.36f - 0.16f * float(i) / 4.0f), xb = w * (0.64f + 0.16f * float(i) / 4.0f);
    float xc = w * (0.36f - 0.16f * float(i + 1) / 4.0f), xd = w * (0.64f + 0.16f * float(i + 1) / 4.0f);
    d.Line(xa, y0, xd, y1, 0.6f, wood);
    d.Line(xb, y0, xc, y1, 0.6f, wood);
    d.Line(xc, y1, xd, y1, 0.7f, wood);
  }
  // The cabin comes after the frame and covers the upper ends of the legs.
  d.RectV(w * 0.26f, top - h * 0.16f, w * 0.74f, top + 1, Hex(0x9A7E58), Hex(0x6A5236));
  d.Rect(w * 0.32f, top - h * 0.13f, w * 0.68f, top - h * 0.06f, Hex(0x2A2A26));
  d.Poly({{w * 0.18f, top - h * 0.15f}, {w * 0.82f, top - h * 0.15f}, {w * 0.5f, top - h * 0.28f}}, Hex(0x5A4A3C));
}

void RadarMast(TDraw& d, float w, float h) {
  TRGB steel = Hex(0x6A6E72);
  const float g = h;
  d.Line(w * 0.3f, g, w * 0.46f, h * 0.06f, 1.1f, steel);
  d.Line(w * 0.7f, g, w * 0.54f, h * 0.06f, 1.1f, steel);
  // Works from the ground up, with the lattice narrowing along the legs. Every second bay carries
  // a cross arm at its upper end, which makes four, the last one level with the mast top.
  for (int i = 0; i < 8; ++i) {
    float t0 = float(i) / 8.0f, t1 = float(i + 1) / 8.0f;
    float y0 = g - (g - h * 0.06f) * t0, y1 = g - (g - h * 0.06f) * t1;
    float xa = w * (0.3f + 0.16f * t0), xb = w * (0.7f - 0.16f * t0), xc = w * (0.3f + 0.16f * t1),
          xd = w * (0.7f - 0.16f * t1);
    d.Line(xa, y0, xd, y1, 0.45f, steel);
    d.Line(xb, y0, xc, y1, 0.45f, steel);
    if (i % 2 == 1) d.Line(w * 0.12f, y1, w * 0.88f, y1, 0.6f, Hex(0x8A8E92));
  }
  d.Rect(w * 0.36f, g - h * 0.1f, w * 0.64f, g, Hex(0x7A7468));
}

void SupplyDepot(TDraw& d, float w, float h) {
  const float g = h;
  d.RectV(w * 0.04f, g - h * 0.5f, w * 0.56f, g, Hex(0x9A8A6E), Hex(0x6E624E));
  d.Poly({{0.0f, g - h * 0.5f}, {w * 0.6f, g - h * 0.5f}, {w * 0.5f, g - h * 0.68f}, {w * 0.1f, g - h * 0.68f}},
         Hex(0x5A6060));
  d.Rect(w * 0.2f, g - h * 0.34f, w * 0.38f, g, Hex(0x3A342A));
  // Three crates stand side by side and the next call stacks a fourth on them: its lower edge, 0.3
  // h above the ground, is their upper edge. The drums follow and partly cover the last crate.
  for (int i = 0; i < 3; ++i) {
    float x = w * (0.62f + 0.11f * float(i));
    d.RectV(x, g - h * 0.3f, x + w * 0.1f, g, Hex(0xA07A48), Hex(0x6E5230));
    d.Line(x, g - h * 0.3f, x + w * 0.1f, g, 0.4f, Hex(0x5A4228));
  }
  d.RectV(w * 0.66f, g - h * 0.56f, w * 0.8f, g - h * 0.3f, Hex(0xA07A48), Hex(0x6E5230));
  for (float x : {w * 0.86f, w * 0.93f}) d.RectV(x, g - h * 0.28f, x + w * 0.06f, g, Hex(0x4E6A4A), Hex(0x324632));
}

void FuelTanks(TDraw& d, float w, float h) {
  const float g = h;
  for (int i = 0; i < 2; ++i) {
    // The second tank is a tenth of h lower than the first, so the pair does not look like a copy.
    float x0 = w * (0.05f + 0.48f * float(i)), x1 = x0 + w * 0.42f, top = g - h * (0.62f - 0.1f * float(i));
    d.RectV(x0, top, x1, g, Hex(0xC8C4B4), Hex(0x8A8678));
    // A flat ellipse centred on the upper edge gives the tank a round lid, as if seen from
    // slightly above.
    d.Ellipse((x0 + x1) / 2, top, (x1 - x0) / 2, 2.0f, Hex(0xA8A498));
    d.Line(x1 - 2, top, x1 - 2, g, 0.5f, Hex(0x505050));
    d.Rect(x0, g - h * 0.12f, x1, g - h * 0.08f, Hex(0xB02A22));
  }
}

void Crates(TDraw& d, float w, float h) {
  const float g = h;
  TRGB wood = Hex(0xA47C4A);
  // s is the side of a square crate and is taken from h, while the positions come from w.
  auto crate = [&](float x0, float y0, float s) {
    d.RectV(x0, y0, x0 + s, y0 + s, Light(wood, 0.1f), Dark(wood, 0.8f));
    d.Line(x0, y0, x0 + s, y0 + s, 0.6f, Dark(wood, 0.6f));
    d.Line(x0 + s, y0, x0, y0 + s, 0.6f, Dark(wood, 0.6f));
  };
  crate(w * 0.08f, g - h * 0.3f, h * 0.3f);
  crate(w * 0.5f, g - h * 0.32f, h * 0.32f);
  // The upper crate ends at 0.58 h - 0.28 h = 0.3 h above the ground, the height of the left
  // crate. The right one is a little taller, and its edge is painted over.
  crate(w * 0.27f, g - h * 0.58f, h * 0.28f);
}

void Tree(TDraw& d, float w, float h, bool pine, uint32_t seed) {
  const float g = h;
  d.Rect(w * 0.46f, g - h * 0.42f, w * 0.56f, g, Hex(0x5A3E26));
  if (pine) {
    for (int i = 0; i < 4; ++i) {
      // Tiers go from the bottom up. Each is 0.3 h high but starts just 0.19 h above the last, so
      // it overlaps the tip of the tier below.
      float y1 = g - h * (0.18f + 0.19f * float(i)), y0 = y1 - h * 0.3f, hw = w * (0.42f - 0.08f * float(i));
      d.Poly({{w * 0.5f - hw, y1}, {w * 0.5f + hw, y1}, {w * 0.51f, y0}},
             Mix(Hex(0x1E4A2A), Hex(0x2E6A3A), float(i) / 4));
    }
    return;
  }
  const struct {
    float X, Y, R;
  } blobs[] = {
      {0.5f, 0.38f, 0.3f}, {0.3f, 0.5f, 0.22f}, {0.7f, 0.5f, 0.22f}, {0.42f, 0.24f, 0.2f}, {0.62f, 0.28f, 0.2f}};
  for (const auto& b : blobs) {
    // A small sideways shift that depends on the seed and the blob, so trees with different seeds
    // get slightly different crowns.
    float j = Hash01(int(b.X * 10), int(seed), 5) * 0.04f;
    d.Ellipse(w * (b.X + j), h * b.Y, w * b.R, h * b.R * 0.9f, Hex(0x2E5A28));
  }
  // A second pass over the blobs, so that no highlight is covered by the dark foliage of a
  // neighbouring blob.
  for (const auto& b : blobs)
    d.Ellipse(w * (b.X - 0.04f), h * (b.Y - 0.05f), w * b.R * 0.55f, h * b.R * 0.45f, Hex(0x4A7E34));
}

}  // namespace

// The names match those that DrawSurfaceUnit sends to the ship, boat and buoy functions. A new
// floating unit has to be added in both places.
bool IsVessel(const std::string& n) {
  for (const char* v : {"TBoat", "Buoy", "Destroyer", "Cruiser", "BattleShip", "Carrier", "OilTanker", "TroopShip",
                        "AACruiser", "Dreadnaught", "LCarrier"})
    if (SameTextIgnoreCase(n, v)) return true;
  return false;
}

void DrawAAGun(TDraw& d, float w, float h, float angle) {
  const float g = h, px = w * 0.5f, py = g - h * 0.3f;
  // Angle 0 points straight up, so the sine moves x and the cosine is subtracted from y, which
  // grows downwards. At 30 degrees the muzzle lies half the barrel length to the right and 0.87 of
  // it above the pivot.
  const float a = angle * 3.14159265f / 180.0f, len = h * 0.55f;
  d.Line(px, py, px + std::sin(a) * len, py - std::cos(a) * len, 1.6f, Hex(0x3C4034));
  d.Line(px + std::sin(a) * len * 0.75f, py - std::cos(a) * len * 0.75f, px + std::sin(a) * len, py - std::cos(a) * len,
         2.2f, Hex(0x2A2C26));
  d.Ellipse(px, py, 2.6f, 2.6f, Hex(0x4E5444));
  d.Rect(px - 2, py, px + 2, g - h * 0.12f, Hex(0x4E5444));
  // Sandbags around the pit.
  for (int row = 0; row < 3; ++row)
    for (int i = 0; i < 5 - row; ++i) {
      // Each higher row starts 2.8 units further in, half the spacing of 5.6, so the bags lie
      // across the joints of the row below.
      float x = w * 0.08f + float(row) * 2.8f + float(i) * 5.6f, y = g - 2.2f - float(row) * 2.6f;
      for (float side : {0.0f, 1.0f}) {
        // The right side mirrors the left; the 5 is the width of a bag, since xx is its left edge.
        float xx = side > 0 ? w - x - 5 : x;
        // The top row keeps one bag on each side, which leaves the view of the gun open.
        if (row == 2 && i > 0) continue;
        d.Ellipse(xx + 2.6f, y, 2.9f, 1.5f, Hex(0xA49470));
        d.Line(xx + 0.5f, y + 1, xx + 5, y + 1, 0.4f, Hex(0x7A6C50));
      }
    }
}

// name must not be empty, because its last character is read for the seed. Names are compared
// without regard to case, and the first match draws and returns.
void DrawSurfaceUnit(TDraw& d, const std::string& name, float w, float h) {
  auto is = [&](const char* n) { return SameTextIgnoreCase(name, n); };
  // The seed comes from the name alone, so a unit looks the same on every run. Ehouse1 gives 7 *
  // 31 + 49 = 266 and Ehouse2 gives 267.
  const uint32_t seed = uint32_t(name.size()) * 31u + uint32_t(name.back());
  // The numbers are turrets forward, turrets aft, funnels, tower height as a share of h, and
  // barrels per turret; the last value asks for the light guns.
  if (is("Destroyer")) return Warship(d, w, h, Hex(0x7C828A), 2, 2, 2, 0.42f, 1, false);
  if (is("Cruiser")) return Warship(d, w, h, Hex(0x80868E), 2, 2, 2, 0.45f, 2, false);
  if (is("BattleShip")) return Warship(d, w, h, Hex(0x747A82), 2, 2, 1, 0.55f, 2, true);
  if (is("Dreadnaught")) return Warship(d, w, h, Hex(0x6C7278), 2, 1, 1, 0.58f, 3, true);
  if (is("AACruiser")) return Warship(d, w, h, Hex(0x868C94), 3, 3, 1, 0.42f, 1, true);
  if (is("Carrier")) return Carrier(d, w, h, Hex(0x7A8088), false);
  if (is("LCarrier")) return Carrier(d, w, h, Hex(0x828890), true);
  if (is("OilTanker")) return Merchant(d, w, h, Hex(0x4A4E52), true);
  if (is("TroopShip")) return Merchant(d, w, h, Hex(0x565A5E), false);
  if (is("TBoat")) return TorpedoBoat(d, w, h);
  if (is("Buoy")) return Buoy(d, w, h);
  if (is("LRC") || is("KSCar")) return FieldGun(d, w, h);
  if (is("Track")) return Truck(d, w, h);
  // The branches below start from the defaults and set just what differs, so changing a default in
  // TTankSpec alters those tanks that do not override it.
  TTankSpec t;
  if (is("CHIHA")) {
    t.Body = Hex(0x8A7A4A);
    t.Camo = 0x5A6A3A;
    t.Gun = 0.2f;
    t.TurretX = 0.5f;
    t.TurretW = 0.3f;
    t.Wheels = 6;
    return Tank(d, w, h, t);
  }
  if (is("CHINU")) {
    t.Body = Hex(0x7E7246);
    t.Camo = 0x566438;
    t.Gun = 0.34f;
    t.TurretW = 0.34f;
    return Tank(d, w, h, t);
  }
  if (is("M4") || is("ShermanFF")) {
    t.Body = Hex(0x5E603C);
    t.HullH = 0.19f;
    // Both names share one hull and turret and differ in barrel length alone.
    t.Gun = is("M4") ? 0.3f : 0.52f;
    return Tank(d, w, h, t);
  }
  if (is("M5")) {
    t.Body = Hex(0x626440);
    t.HullH = 0.15f;
    t.TurretW = 0.3f;
    t.Gun = 0.22f;
    t.GunW = 0.9f;
    t.Boxy = true;
    t.Wheels = 4;
    return Tank(d, w, h, t);
  }
  if (is("M26")) {
    t.Body = Hex(0x585A38);
    t.HullLen = 0.94f;
    t.TurretW = 0.38f;
    t.Gun = 0.5f;
    t.GunW = 1.4f;
    t.Wheels = 6;
    return Tank(d, w, h, t);
  }
  if (is("Tiger")) {
    t.Body = Hex(0x8E8458);
    t.Camo = 0x5A6240;
    t.Boxy = true;
    t.HullH = 0.19f;
    t.TurretW = 0.38f;
    t.Gun = 0.5f;
    t.GunW = 1.5f;
    t.Wheels = 8;
    return Tank(d, w, h, t);
  }
  if (is("JagdTiger")) {
    t.Body = Hex(0x8A8056);
    t.Camo = 0x5A6240;
    t.Boxy = true;
    t.HullH = 0.2f;
    // With a casemate the turret fields have no effect: the gun starts at the hull front and Tank
    // draws a fixed superstructure.
    t.Casemate = true;
    t.Gun = 0.3f;
    t.GunW = 1.6f;
    t.Wheels = 9;
    return Tank(d, w, h, t);
  }
  if (is("Panzer3")) {
    t.Body = Hex(0x5A6064);
    t.Boxy = true;
    t.Gun = 0.25f;
    t.Wheels = 6;
    return Tank(d, w, h, t);
  }
  if (is("Crusader")) {
    t.Body = Hex(0x9A9266);
    t.Camo = 0x6A7050;
    t.HullLen = 0.94f;
    t.HullH = 0.14f;
    t.TurretW = 0.32f;
    t.Gun = 0.26f;
    t.Wheels = 5;
    return Tank(d, w, h, t);
  }
  if (is("Box")) return Crates(d, w, h);
  if (is("WatchTower")) return WatchTower(d, w, h);
  if (is("WatchTower2")) return RadarMast(d, w, h);
  if (is("Hanger")) return Hangar(d, w, h);
  if (is("Barrack2")) return Barracks(d, w, h, true);
  if (is("Barrack")) return Barracks(d, w, h, false);
  if (is("HQ")) return Headquarters(d, w, h, false);
  if (is("HQ2")) return Headquarters(d, w, h, true);
  if (is("tree1")) return Tree(d, w, h, false, seed);
  if (is("tree2")) return Tree(d, w, h, true, seed);
  if (is("SupplyCenter")) return SupplyDepot(d, w, h);
  if (is("GasTank")) return FuelTanks(d, w, h);
  if (is("Jhouse1")) return JapaneseHouse(d, w, h, 1);
  if (is("Jhouse2")) return JapaneseHouse(d, w, h, 2);
  if (is("Jhouse3")) return JapaneseHouse(d, w, h, 1);
  if (is("Ehouse1") || is("Ehouse2") || is("Ehouse3")) return EuropeanHouse(d, w, h, seed);
  // The last character serves as the seed: building3 gives 3, hence the fourth wall colour and, as
  // 3 is odd, an aerial on the roof.
  if (name.rfind("building", 0) == 0) return OfficeBlock(d, w, h, uint32_t(name.back() - '0'));
  // A type without a picture of its own: a plain crate, so that it still shows.
  Crates(d, w, h);
}

}  // namespace orv::gen
