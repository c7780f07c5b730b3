// Turns an aircraft description into a painted 3-D model.
#include "Aircraft.h"

#include <algorithm>
#include <cmath>

namespace orv::gen {

namespace {

// Builds an aircraft model from a TPlane and supplies the colour of its surface. TProfile gives
// the fuselage outline as a function of u, which runs from 0 at the nose to 1 at the tail, and
// BuildPlane feeds that outline to the model as bodies, then adds discs and flat plates for
// propellers, wings and tail. TPainter travels with the model as a callback and picks a colour
// from the part and the surface position, using the insignia and camouflage helpers. Lengths share
// one frame: the nose is at plus half the length on X, Y points up, and Z runs across the span.
constexpr float kPi = 3.14159265358979f;
float Tan(float deg) { return std::tan(deg * kPi / 180.0f); }

// The outline of the fuselage along its length.
struct TProfile {
  // Held by reference, so the description must outlive the profile and every copy of it.
  const TPlane& P;
  float Top(float u) const { return Half() * NoseF(u) * TopTail(u) + Hump(u); }
  float Bottom(float u) const {
    // BottomTail ends at -0.12 on ordinary aircraft, which makes this term positive and lifts the
    // belly above the axis. With Height 1.3 the tail end runs from 0.078 at the bottom to 0.208 at
    // the top.
    float b = -Half() * NoseF(u) * BottomTail(u);
    // Both radiators are bell curves added downwards. The bulge is Radiator times the half height
    // at RadiatorU and has fallen to about 37 percent of that at 0.09 of the length to either
    // side.
    b -= P.Radiator * Half() * std::exp(-std::pow((u - P.RadiatorU) / 0.09f, 2.0f));
    b -= P.Chin * Half() * std::exp(-std::pow((u - 0.12f) / 0.07f, 2.0f));
    return b;
  }
  float HalfWidth(float u) const {
    // A single radial gets a section as wide as it is high; other layouts are narrowed to 88
    // percent. The taper below then leaves 14 percent of the width at the tail.
    float w = Half() * (P.Engine == TEngine::Radial && P.Engines == 1 ? 1.0f : 0.88f);
    return w * NoseF(u) * (1 - 0.86f * Smooth(TailStart() - 0.05f, 1, u));
  }
  float Centre(float u) const { return (Top(u) + Bottom(u)) / 2; }
  float Half() const { return P.Height / 2; }
  float TailStart() const {
    // The order decides when several conditions hold: twin booms override the engine type, and the
    // engine type overrides the number of engines.
    if (P.TwinBoom) return 0.35f;
    if (P.Engine == TEngine::Rocket) return 0.42f;
    if (P.Engine == TEngine::Canard) return 0.8f;
    return P.Engines > 1 ? 0.55f : 0.45f;
  }
  float TopTail(float u) const {
    float end = P.Engine == TEngine::Canard ? 0.55f : P.TwinBoom ? 0.1f : 0.32f;
    return 1 - (1 - end) * Smooth(TailStart(), 1, u);
  }
  float BottomTail(float u) const {
    float end = P.Engine == TEngine::Canard ? 0.55f : P.TwinBoom ? 0.1f : -0.12f;
    return 1 - (1 - end) * Smooth(TailStart() - 0.08f, 1, u);
  }
  float NoseF(float u) const {
    if (P.NoseRound > 0) {
      // A blunter nose reaches full section sooner. NoseRound 1 gives 0.10 of the length, or 0.06
      // with more than two engines. Values must stay below 1.625, where this length would reach
      // zero and the division below would fail.
      float un = 0.26f - 0.16f * P.NoseRound;
      if (P.Engines > 2) un *= 0.6f;
      float t = std::min(1.0f, u / un);
      // A quarter ellipse: the section starts at 8 percent and meets full size with no kink,
      // because the slope is zero at t = 1.
      return 0.08f + 0.92f * std::sqrt(std::max(0.0f, 1 - (1 - t) * (1 - t)));
    }
    switch (P.Engine) {
      case TEngine::Radial: return 0.84f + 0.16f * Smooth(0, 0.16f, u);
      case TEngine::Inline:
      case TEngine::PushPull: return 0.32f + 0.68f * std::pow(std::sin(kPi / 2 * std::min(1.0f, u / 0.32f)), 0.8f);
      // The jet nose starts at 60 percent of the section so that there is a blunt front for the
      // intake disc that BuildPlane puts there.
      case TEngine::Jet: return 0.6f + 0.4f * Smooth(0, 0.25f, u);
      case TEngine::JetTop: return 0.15f + 0.85f * std::sqrt(Smooth(0, 0.3f, u));
      case TEngine::Rocket: return 0.1f + 0.9f * std::sqrt(std::min(1.0f, u / 0.28f));
      case TEngine::Canard: return 0.12f + 0.88f * std::pow(Smooth(0, 0.4f, u), 0.6f);
      case TEngine::Pancake: return 0.5f + 0.5f * Smooth(0, 0.3f, u);
    }
    return 1;
  }
  // The raised spine behind a framed canopy.
  float Hump(float u) const {
    if (P.Hump <= 0) return 0;
    float u1 = P.CanopyU + P.CanopyLen;
    // The spine starts under the canopy and peaks at its rear edge, so no step shows behind the
    // glass. With the default canopy it rises from u = 0.38 to 0.52 and is gone again by 0.86.
    float rise = Smooth(P.CanopyU + 0.3f * P.CanopyLen, u1, u);
    float fall = 1 - Smooth(u1, 0.86f, u);
    return P.Hump * CanopyHeight() * 0.85f * rise * fall;
  }
  float CanopyHeight() const {
    switch (P.Canopy) {
      case TCanopy::Bubble: return 0.5f * P.Height;
      case TCanopy::Long: return 0.32f * P.Height;
      case TCanopy::Glazed: return 0.22f * P.Height;
      default: return 0.42f * P.Height;
    }
  }
  // Maps the nose, u = 0, to plus half the length and the tail, u = 1, to minus half. A larger u
  // therefore means a smaller X.
  float X(float u) const { return P.Length / 2 - u * P.Length; }
};

// Five-pointed star of outer radius 1 (inner 0.38), one point up.
bool InStar(float a, float b, float r = 1) {
  // Dividing by r scales the point instead of the star, so the edge test below can work with a
  // star of radius 1. The 20 pi added to the angle below is a whole number of fifths of a turn: it
  // keeps fmod's argument positive without rotating the star.
  float ang = std::atan2(b, a), d = std::sqrt(a * a + b * b) / r;
  if (d > 1) return false;
  // Angle measured from the upper point, folded into one tenth of a turn.
  float t = std::fmod(ang - kPi / 2 + 20 * kPi, 2 * kPi / 5);
  // Mirrors the second half of a point onto the first, so one straight edge serves for ten. An
  // angle of 50 degrees becomes 22.
  if (t > kPi / 5) t = 2 * kPi / 5 - t;
  // Straight edge from the point (angle 0, radius 1) to the notch (angle pi/5, radius 0.382).
  const float ri = 0.382f;
  float px = 1, py = 0, qx = ri * std::cos(kPi / 5), qy = ri * std::sin(kPi / 5);
  float x = d * std::cos(t), y = d * std::sin(t);
  // The cross product tells on which side of the edge the point lies. The centre gives a positive
  // value, so zero or more means inside, with the edge itself included.
  return (qx - px) * (y - py) - (qy - py) * (x - px) >= 0;
}

const TRGB kWhite = Hex(0xE8E8E4), kRed = Hex(0xB8202A), kBlue = Hex(0x24376A), kYellow = Hex(0xE0B830),
           kBlack = Hex(0x1A1A1A), kRafRed = Hex(0xA8262A), kRafBlue = Hex(0x2A3770);

// Colour of an insignia at (a, b), in units of its radius; false outside it.
bool Insignia(TInsignia ins, float a, float b, bool wingTop, TRGB& c) {
  // The marks are tested from the innermost colour outwards, and the first match wins, so a later
  // test may assume that the earlier ones failed. The colour is written just before returning
  // true; on false the caller's value is left as it was.
  float d = std::sqrt(a * a + b * b);
  switch (ins) {
    case TInsignia::Hinomaru:
      if (d < 1) return c = kRed, true;
      return false;
    case TInsignia::HinomaruRing:
      if (d < 0.85f) return c = kRed, true;
      // On top of the wing the ring is left out but the red keeps its radius of 0.85, so the
      // camouflage or upper colour shows where the white would be.
      if (d < 1.0f && !wingTop) return c = kWhite, true;
      return false;
    case TInsignia::Star:
    case TInsignia::StarBars: {
      if (InStar(a, -b, 0.92f) && d < 1) return c = kWhite, true;
      if (d < 1) return c = kBlue, true;
      // Points inside the disc have already returned, so this adds just the bars at its sides. The
      // white area is 0.12 smaller than the blue on each edge, which leaves an even blue border.
      if (ins == TInsignia::StarBars && std::fabs(b) < 0.36f && std::fabs(a) < 1.9f)
        return c = (std::fabs(b) < 0.24f && std::fabs(a) < 1.78f) ? kWhite : kBlue, true;
      return false;
    }
    case TInsignia::Roundel:
      if (wingTop) {
        if (d < 0.42f) return c = kRafRed, true;
        if (d < 1) return c = kRafBlue, true;
        return false;
      }
      if (d < 0.32f) return c = kRafRed, true;
      if (d < 0.6f) return c = kWhite, true;
      if (d < 0.85f) return c = kRafBlue, true;
      if (d < 1.0f) return c = kYellow, true;
      return false;
    case TInsignia::Cross: {
      float x = std::fabs(a), y = std::fabs(b);
      // The black arms are tested before the wider and longer white ones, so white remains as a
      // rim. The point (0.3, 0.5) misses the black arms, which are 0.2 to a side, and falls in the
      // white, which is 0.36.
      if ((x < 0.2f && y < 0.85f) || (y < 0.2f && x < 0.85f)) return c = kBlack, true;
      if ((x < 0.36f && y < 1.0f) || (y < 0.36f && x < 1.0f)) return c = kWhite, true;
      return false;
    }
    case TInsignia::RedStar:
      if (InStar(a, -b, 0.86f)) return c = kRed, true;
      if (InStar(a, -b, 1.0f)) return c = kWhite, true;
      return false;
    case TInsignia::None: return false;
  }
  return false;
}

// Returns 1 where the camouflage colour goes and 0 elsewhere. The patterns divide by CamoScale, so
// it must not be zero unless the pattern is None.
float CamoMask(const TScheme& s, float x, float y) {
  switch (s.Pattern) {
    case TCamo::None: return 0;
    case TCamo::Blotch: return Fbm(x / s.CamoScale, y / s.CamoScale, 3, 71) > 0.5f ? 1.0f : 0.0f;
    case TCamo::Mottle: return Fbm(x / (s.CamoScale * 0.22f), y / (s.CamoScale * 0.22f), 2, 73) > 0.47f ? 1.0f : 0.0f;
    case TCamo::Splinter: {
      // Angular patches: two families of straight bands, their cells alternated by a hash.
      float u = (x * 0.8f + y * 0.6f) / s.CamoScale, v = (x * -0.5f + y * 0.87f) / s.CamoScale;
      // Floor, unlike a plain cast, keeps the cells on both sides of zero apart: -0.3 goes to cell
      // -1 and 0.3 to cell 0. The fixed seed makes the pattern repeat exactly from one build to
      // the next.
      return Hash01(int(std::floor(u)), int(std::floor(v)), 77) > 0.5f ? 1.0f : 0.0f;
    }
  }
  return 0;
}

// The colouring callback of the model. It keeps no state between calls, so a colour depends just
// on the surface point and the description. Both members refer to the same TPlane, and copies of
// the painter go on referring to it.
class TPainter {
 public:
  TPainter(const TPlane& p) : P(p), Prof{p} {}
  TRGB operator()(const TSurf& s, float& shine) const {
    const TScheme& k = P.Paint;
    // The scheme's shine is the default; glass, propeller, spinner, intake and engine face replace
    // it below. In each part the first matching rule returns, so the order of the tests is the
    // order in which markings cover one another.
    shine = k.Shine;
    const TRGB upper = Hex(k.Upper), lower = Hex(k.Lower);
    auto camo = [&](TRGB c, float x, float y) { return CamoMask(k, x, y) > 0 ? Hex(k.Camo) : c; };
    switch (s.Part) {
      case TPart::Canopy: return Glass(s, shine);
      case TPart::Prop: shine = 0; return Hex(0x9C9C98);
      case TPart::Spinner: shine = 0.5f; return Hex(k.Spinner);
      case TPart::Intake: shine = 0; return Hex(0x161616);
      case TPart::Gear: return s.Top ? upper : lower;
      case TPart::Cowl:
        if (s.Index == 1) {
          shine = 0.2f;
          // Over a full turn the scaled angle runs from -9 to 9, and adding 40 keeps it positive
          // for fmod. Modulo 2 this gives nine light and nine dark sectors, which suggest the
          // cylinders.
          float ring = std::fmod(std::atan2(s.P.Z, s.P.Y) * 9 / kPi + 40, 2.0f);
          return ring < 1 ? Hex(0x4A4A48) : Hex(0x2C2C2A);
        }
        // Zero stands for no colour here, as it does for Cowl and BandColor, so pure black cannot
        // be chosen; use a near black such as 0x010101.
        if (P.NoseColor) return Hex(P.NoseColor);
        return k.Cowl ? Hex(k.Cowl) : camo(upper, s.P.X, s.P.Y);
      case TPart::Fuselage:
      case TPart::Nacelle:
      case TPart::Boom: {
        if (s.Part == TPart::Fuselage) {
          // For a glazed nose CanopyLen sets how far the glass reaches along the fuselage.
          // BuildPlane places the separate cockpit canopy of these aircraft at fixed positions
          // instead.
          if (P.Canopy == TCanopy::Glazed && s.U < P.CanopyLen && s.S > -0.6f) return Glass(s, shine);
          if (P.NoseColor && s.U < 0.12f) return Hex(P.NoseColor);
          if (P.BandColor && std::fabs(s.U - 0.74f) < 0.025f) return Hex(P.BandColor);
          TRGB ins;
          // The insignia is projected from the side, so surfaces facing up or down are left out;
          // there the mark would be smeared along the body.
          if (std::fabs(s.N.Z) > 0.3f && FuselageInsignia(s, ins)) return ins;
          // A dark anti-glare panel ahead of the windscreen on bright schemes.
          if (k.Shine > 0.3f && s.S > 0.75f && s.U > 0.03f && s.U < P.CanopyU && P.Engines == 1)
            return Scale(Hex(0x4E4E36), 1);
          if (P.Engine == TEngine::Inline && P.Engines == 1 && s.U > 0.07f && s.U < 0.22f && s.S > -0.05f &&
              s.S < 0.35f && std::fabs(s.N.Z) > 0.5f) {
            // Exhaust stubs.
            return std::fmod(s.U * 60, 1.0f) < 0.5f ? Hex(0x2A2622) : Scale(upper, 0.6f);
          }
        }
        // The side view supplies the camouflage coordinates here, while the wings use the plan
        // view. Projecting along the surface would stretch the patches into streaks.
        TRGB base = s.S > k.Demarc ? camo(upper, s.P.X, s.P.Y) : lower;
        return base;
      }
      case TPart::Wing:
      case TPart::Tail:
      case TPart::Fin: {
        if (s.Part == TPart::Fin) return camo(upper, s.P.X, s.P.Y);
        if (P.YellowEdges && s.Part == TPart::Wing && s.V < 0.12f && s.S > 0.1f && s.S < 0.45f) return Hex(0xD8A028);
        TRGB ins;
        if (s.Part == TPart::Wing && s.Chord > 0 && s.Semi > 0) {
          // The radius is 0.36 of the local chord and the centre lies at 0.45, so the disc covers
          // V from 0.09 to 0.81 and keeps clear of both edges. The test above keeps this radius
          // from being zero, since it is a divisor.
          float r = 0.36f * s.Chord;
          float a = (s.V - 0.45f) * s.Chord / r, b = (s.S - 0.72f) * s.Semi / r;
          if (Insignia(P.Insignia, a, b, s.Top, ins)) return ins;
        }
        return s.Top ? camo(upper, s.P.X, s.P.Z) : lower;
      }
    }
    return upper;
  }

 private:
  TRGB Glass(const TSurf& s, float& shine) const {
    shine = 0.9f;
    TRGB glass = Hex(0x6F8CA4);
    // Frames across the canopy and along its sill.
    int frames = P.Canopy == TCanopy::Bubble ? 1 : P.Canopy == TCanopy::Long ? 5 : 3;
    float f = s.U * float(frames);
    // Bars fall on whole multiples of 1/frames. With three frames that is 0, 1/3, 2/3 and 1, each
    // reaching 0.02 to either side. A bubble canopy has one frame and gets no bars.
    bool bar = frames > 1 && std::fabs(f - std::round(f)) < 0.06f;
    if (P.Canopy == TCanopy::Glazed && s.Part == TPart::Fuselage) bar = std::fmod(s.U * 80, 1.0f) < 0.18f;
    if (bar || s.S < -0.2f) {
      shine = 0.1f;
      return Scale(Hex(P.Paint.Upper), 0.9f);
    }
    return Mix(glass, Hex(0xDDEEF8), Clamp01(s.S) * 0.4f);
  }
  bool FuselageInsignia(const TSurf& s, TRGB& c) const {
    if (P.Insignia == TInsignia::None) return false;
    // The mark sits further forward on twin-boom and rocket aircraft, whose fuselage narrows
    // early. The rocket test comes second and so wins over the other choices.
    float u = P.TwinBoom ? 0.4f : P.Engines > 1 ? 0.66f : 0.64f;
    if (P.Engine == TEngine::Rocket) u = 0.55f;
    if (P.Engine == TEngine::Pancake) return false;
    // The star with bars is drawn at 80 percent because its bars reach well beyond the disc. With
    // Height 1.3 the radius is 0.354 instead of 0.442.
    float r = 0.34f * P.Height * (P.Insignia == TInsignia::StarBars ? 0.8f : 1.0f);
    float a = (s.P.X - Prof.X(u)) / r, b = (s.P.Y - Prof.Centre(u)) / r;
    return Insignia(P.Insignia, a, b, false, c);
  }
  const TPlane& P;
  TProfile Prof;
};

// Adds a propeller disc and its spinner. dir is 1 for a propeller facing forward and -1 for a
// pusher at the tail. PropScale changes the disc but not the spinner.
void AddProp(TModel& m, float x, float cy, float cz, float r, float alpha, float spinR, float spinLen, int dir,
             const TBuildOptions& o) {
  const float thick = o.PropThick;
  r *= o.PropScale;
  // Stacks discs one sampling step apart to give the propeller depth. The small tolerance keeps
  // the last disc despite rounding; a thickness of 0 still gives one disc. The step must be
  // positive for the loop to end.
  for (float t = 0; t <= thick + 1e-4f; t += m.Step) m.Disc(TPart::Prop, x - t * float(dir), cy, cz, r, alpha);
  m.Body(
      TPart::Spinner, dir > 0 ? x + spinLen : x + 0.05f, dir > 0 ? x - 0.05f : x - spinLen,
      [=](float u, float& c, float& ry, float& rz) {
        // Bodies here run from front to back, so a pusher's pointed end is at u = 1 and the
        // parameter has to be turned round. The floor of 0.02 leaves the tip at about 14 percent
        // of the full radius.
        float t = dir > 0 ? u : 1 - u;
        c = cy;
        ry = rz = spinR * std::sqrt(std::max(0.02f, t));
      },
      cz);
}

}  // namespace

TModel BuildPlane(const TPlane& p, float step, const TBuildOptions& o) {
  const float propAlpha = o.PropAlpha;
  TPainter painter(p);
  // The lambda owns a copy of the painter, but that copy still refers to p. The caller must
  // therefore keep the description alive for as long as the model may ask for colours.
  TModel m(step, [painter](const TSurf& s, float& shine) { return painter(s, shine); });
  TProfile pr{p};
  const float L = p.Length, H = p.Height, semi = p.Span / 2;
  const bool single = p.Engines == 1;
  const bool propNose = single &&
                        (p.Engine == TEngine::Radial || p.Engine == TEngine::Inline || p.Engine == TEngine::PushPull) &&
                        !p.TwinBoom;

  // Fuselage (the pancake's body is its wing).
  if (p.Engine == TEngine::Pancake) {
    const float R = semi;
    m.Body(TPart::Fuselage, L / 2 - 0.5f, L / 2 - 0.5f - 2 * R, [&](float u, float& c, float& ry, float& rz) {
      // This is the equation of a circle over the body's length, so seen from above the pancake is
      // a disc as wide as the span. Its thickness is weighted towards the front.
      float k = std::sqrt(std::max(0.0f, 1 - (2 * u - 1) * (2 * u - 1)));
      c = -0.1f * H;
      ry = std::max(0.02f, 0.34f * H * k * (1.15f - 0.5f * u));
      rz = std::max(0.02f, R * k);
    });
    m.Body(TPart::Fuselage, L / 2, L / 2 - 0.55f * L, [&](float u, float& c, float& ry, float& rz) {
      float k = std::sqrt(Smooth(0, 0.3f, u)) * (1 - 0.7f * Smooth(0.6f, 1, u));
      c = 0.1f * H;
      ry = rz = std::max(0.02f, 0.32f * H * k + 0.02f);
    });
    m.Body(TPart::Canopy, L / 2 - 0.1f * L, L / 2 - 0.3f * L, [&](float u, float& c, float& ry, float& rz) {
      c = 0.32f * H;
      ry = 0.3f * H * std::pow(std::sin(kPi * u), 0.6f) + 0.01f;
      rz = 0.22f * H * std::pow(std::sin(kPi * u), 0.5f) + 0.01f;
    });
    for (int side : {-1, 1})
      AddProp(m, L / 2 - 0.2f, -0.05f * H, side * 0.62f * R, 0.36f * p.Span, propAlpha, 0.3f, 0.6f, 1, o);
  } else {
    // The pod between twin booms covers the first 62 percent of the length. The profile is still
    // asked in fractions of the whole aircraft, hence uu; the factor k then closes the cut end to
    // 20 percent.
    const float uEnd = p.TwinBoom ? 0.62f : 1.0f;
    m.Body(TPart::Fuselage, L / 2, L / 2 - uEnd * L, [&](float u, float& c, float& ry, float& rz) {
      float uu = u * uEnd;
      float top = pr.Top(uu), bot = pr.Bottom(uu);
      if (p.TwinBoom) {
        float k = 1 - 0.8f * Smooth(0.75f, 1, u);
        top *= k;
        bot *= k;
      }
      c = (top + bot) / 2;
      ry = std::max(0.02f, (top - bot) / 2);
      rz = std::max(0.02f, pr.HalfWidth(uu) * (p.TwinBoom ? 1 - 0.8f * Smooth(0.75f, 1, u) : 1));
    });
    // Canopy, sitting on the top line.
    const float cu0 = p.Canopy == TCanopy::Glazed ? 0.06f : p.CanopyU;
    const float cu1 = p.Canopy == TCanopy::Glazed ? 0.14f : p.CanopyU + p.CanopyLen;
    const float ch = pr.CanopyHeight();
    m.Body(TPart::Canopy, pr.X(cu0), pr.X(cu1), [&](float t, float& c, float& ry, float& rz) {
      float u = cu0 + (cu1 - cu0) * t;
      float shape;
      switch (p.Canopy) {
        case TCanopy::Bubble: shape = std::pow(std::sin(kPi * t), 0.55f); break;
        case TCanopy::Long: shape = Smooth(0, 0.14f, t) * (1 - 0.5f * Smooth(0.88f, 1, t)); break;
        default: shape = Smooth(0, 0.35f, t) * (1 - 0.45f * Smooth(0.55f, 1, t)); break;
      }
      // The section's centre is sunk by 0.12 H and its half height grown by the same amount, so
      // the glass stands exactly ch * shape above the top line while its lower part stays buried.
      // With Height 1.3 a framed canopy rises 0.546 at most.
      c = pr.Top(u) - 0.12f * H;
      ry = 0.12f * H + ch * shape;
      rz = std::max(0.02f, pr.HalfWidth(u) * 0.62f * std::sqrt(std::max(shape, 0.05f)));
    });
    if (propNose) {
      float r0 = pr.HalfWidth(0);
      if (p.Engine == TEngine::Radial) {
        m.Body(TPart::Cowl, L / 2 + 0.02f, L / 2 - 0.15f * L, [&](float u, float& c, float& ry, float& rz) {
          float uu = u * 0.15f;
          c = pr.Centre(uu);
          // The cowl repeats the fuselage outline over the first 15 percent, 3 percent larger, so
          // that it covers the skin instead of coinciding with it.
          ry = (pr.Top(uu) - pr.Bottom(uu)) / 2 * 1.03f;
          rz = pr.HalfWidth(uu) * 1.03f;
        });
        m.Disc(TPart::Cowl, L / 2 + 0.03f, pr.Centre(0), 0, r0 * 0.82f, 1, 1);
        AddProp(m, L / 2 + 0.3f, pr.Centre(0), 0, 0.15f * p.Span, propAlpha, 0.2f * H, 0.5f, 1, o);
      } else {
        AddProp(m, L / 2 + 0.15f, pr.Centre(0), 0, 0.15f * p.Span, propAlpha, r0 * 0.95f, 0.55f, 1, o);
      }
    }
    if (p.Engine == TEngine::Jet && single)
      m.Disc(TPart::Intake, L / 2 + 0.01f, pr.Centre(0), 0, pr.HalfWidth(0) * 0.8f, 1);
    if (p.Engine == TEngine::Canard)
      AddProp(m, -L / 2 - 0.1f, pr.Centre(1), 0, 0.15f * p.Span, propAlpha, pr.HalfWidth(1) * 0.9f, 0.5f, -1, o);
    if (p.Engine == TEngine::PushPull)
      AddProp(m, -L / 2 - 0.15f, pr.Centre(1) + 0.05f, 0, 0.14f * p.Span, propAlpha, 0.18f, 0.45f, -1, o);
    if (p.Engine == TEngine::JetTop) {
      float x0 = pr.X(0.3f), x1 = pr.X(0.72f), cy = pr.Top(0.45f) + 0.28f * H;
      m.Body(TPart::Nacelle, x0, x1, [&](float u, float& c, float& ry, float& rz) {
        c = cy;
        ry = rz = 0.3f * H * (1 - 0.35f * Smooth(0.6f, 1, u)) * (0.85f + 0.15f * Smooth(0, 0.2f, u));
      });
      m.Disc(TPart::Intake, x0 + 0.01f, cy, 0, 0.24f * H, 1);
    }
  }

  // Main wing.
  TPlate w;
  w.Part = TPart::Wing;
  w.RootChord = p.Chord;
  w.TipChord = p.Chord * p.Taper;
  w.Semi = semi;
  w.XRootLE = L / 2 - p.WingX * L;
  w.Sweep = Tan(p.Sweep);
  // WingY moves the root within 80 percent of the half height, measured from the local centre
  // line. The default of -0.6 with Height 1.3 puts it 0.312 below.
  w.Base = pr.Centre(p.WingX + 0.08f) + p.WingY * pr.Half() * 0.8f;
  w.Dihedral = Tan(p.Dihedral);
  if (p.Gull != 0) {
    w.GullS = 0.32f;
    w.GullDihedral = Tan(p.Gull);
  }
  w.Elliptic = p.Ellip;
  w.Round = p.TipRound;
  w.Thick = p.Engines > 2 ? 0.16f : 0.13f;
  // The plate is filled in for the pancake too, although it is not added, because wingY and wingLE
  // below read its values.
  if (p.Engine != TEngine::Pancake) m.Plate(w);
  // Height of the wing at fraction s of the half span, used to attach engines, booms, fins and
  // wheels. With a gull wing the outer panel starts from the height the inner one reached, so the
  // two meet at the kink.
  auto wingY = [&](float s) {
    float span = s * semi;
    if (w.GullS > 0 && s < w.GullS) return w.Base + span * w.GullDihedral;
    if (w.GullS > 0) return w.Base + w.GullS * semi * w.GullDihedral + (span - w.GullS * semi) * w.Dihedral;
    return w.Base + span * w.Dihedral;
  };
  auto wingLE = [&](float s) { return w.XRootLE - w.Sweep * s * semi; };

  // Engines on the wings.
  if (!single) {
    std::vector<float> at = p.Engines > 2 ? std::vector<float>{0.24f, 0.5f} : std::vector<float>{0.3f};
    const bool jet = p.Engine == TEngine::Jet;
    const float rn = (p.Engines > 2 ? 0.3f : jet ? 0.34f : 0.36f) * H;
    const float ln = jet ? 0.4f * L : p.Chord * (p.Engines > 2 ? 1.25f : 1.5f);
    int index = 0;
    for (float s : at)
      for (int side : {-1, 1}) {
        float z = side * s * semi, cy = wingY(s) + (jet ? -rn * 0.7f : 0.0f);
        // Piston nacelles start half their length ahead of the leading edge. With two engines and
        // a chord of 2.2 the nacelle is 3.3 long and ends 1.65 behind that edge. Jets start less
        // far forward and hang below the wing.
        float x0 = wingLE(s) + (jet ? 0.3f * ln : 0.5f * ln), x1 = x0 - ln;
        bool radial = p.Engine == TEngine::Radial;
        m.Body(
            TPart::Nacelle, x0, x1,
            [&](float u, float& c, float& ry, float& rz) {
              float nose = jet      ? 0.9f + 0.1f * Smooth(0, 0.1f, u)
                           : radial ? 0.85f + 0.15f * Smooth(0, 0.12f, u)
                                    : 0.4f + 0.6f * std::sqrt(Smooth(0, 0.3f, u));
              float tail = jet ? 1 - 0.35f * Smooth(0.7f, 1, u) : 1 - 0.85f * Smooth(0.45f, 1, u);
              c = cy;
              ry = rz = std::max(0.02f, rn * nose * tail);
            },
            z, index++);
        if (jet) {
          m.Disc(TPart::Intake, x0 + 0.01f, cy, z, rn * 0.72f, 1);
        } else {
          if (radial) m.Disc(TPart::Cowl, x0 + 0.01f, cy, z, rn * 0.8f, 1, 1);
          AddProp(m, x0 + 0.25f, cy, z, (p.Engines > 2 ? 0.075f : 0.1f) * p.Span, propAlpha, rn * 0.4f, 0.45f, 1, o);
        }
      }
  }

  // Twin booms carry the engines forward and the tail behind.
  float finZ = 0;
  if (p.TwinBoom) {
    // Shared with the tail code below: it sets the tailplane's width and, with twin fins, their
    // distance from the centre.
    finZ = 0.2f * semi;
    const float rb = 0.3f * H;
    for (int side : {-1, 1}) {
      float z = side * finZ, cy = wingY(0.2f);
      float x0 = wingLE(0.2f) + 0.25f * L, x1 = -L / 2;
      m.Body(
          TPart::Boom, x0, x1,
          [&](float u, float& c, float& ry, float& rz) {
            float nose = 0.5f + 0.5f * std::sqrt(Smooth(0, 0.15f, u));
            float tail = 1 - 0.55f * Smooth(0.3f, 1, u);
            // The boom rises by 0.25 H towards its end, the same amount that tailBase adds, so the
            // tailplane meets it.
            c = cy + 0.25f * H * Smooth(0.5f, 1, u);
            ry = rz = std::max(0.02f, rb * nose * tail);
          },
          z, side > 0 ? 1 : 0);
      AddProp(m, x0 + 0.2f, cy, z, 0.1f * p.Span, propAlpha, rb * 0.5f, 0.5f, 1, o);
    }
  }

  // Tail surfaces.
  const float tailX = -L / 2 + 0.2f * L;
  const float tailBase = p.TwinBoom ? wingY(0.2f) + 0.25f * H : pr.Centre(0.9f) + 0.05f * H;
  if (p.Engine == TEngine::Canard) {
    TPlate c;
    c.Part = TPart::Tail;
    c.XRootLE = L / 2 - 0.1f * L;
    c.RootChord = 0.1f * L;
    c.TipChord = 0.06f * L;
    c.Semi = 0.17f * p.Span;
    c.Base = pr.Centre(0.15f);
    c.Sweep = 0.4f;
    c.Round = 0.3f;
    m.Plate(c);
    for (int side : {-1, 1}) {
      TPlate f;
      f.Part = TPart::Fin;
      f.Vertical = true;
      f.XRootLE = wingLE(0.42f) - 0.2f * p.Chord;
      f.RootChord = 0.7f * p.Chord;
      f.TipChord = 0.35f * p.Chord;
      f.Semi = 0.55f * H;
      f.Base = wingY(0.42f);
      f.Sweep = 0.8f;
      f.Round = 0.3f;
      f.ZCentre = side * 0.42f * semi;
      m.Plate(f);
      // The same plate is used again for the part below the wing; position, chords and sweep carry
      // over and just the direction and height change.
      f.Downward = true;
      f.Semi = 0.45f * H;
      m.Plate(f);
    }
  } else if (p.Engine != TEngine::Rocket) {
    TPlate t;
    t.Part = TPart::Tail;
    t.XRootLE = p.Engine == TEngine::Pancake ? -L / 2 + 0.25f * L : tailX;
    t.RootChord = (p.Engine == TEngine::Pancake ? 0.2f : 0.15f) * L;
    t.TipChord = 0.09f * L;
    t.Semi = p.TwinBoom ? finZ + 0.15f * semi : std::max(0.8f, p.Span * p.TailSpan / 2);
    t.Base = p.Engine == TEngine::Pancake ? 0.0f : tailBase;
    t.Dihedral = p.Engine == TEngine::JetTop ? 0.2f : 0.03f;
    t.Sweep = p.Sweep > 15 ? Tan(p.Sweep) : 0.15f;
    t.Round = 0.35f;
    t.Thick = 0.1f;
    m.Plate(t);
    // Has to follow the tailplane, whose half span it uses: the fins stand near its tips, or
    // halfway out on the pancake. Twin booms keep the distance set earlier.
    if (p.TwinFin && !p.TwinBoom) finZ = t.Semi * (p.Engine == TEngine::Pancake ? 0.5f : 0.95f);
  }
  TPlate f;
  f.Part = TPart::Fin;
  f.Vertical = true;
  f.Round = 0.45f;
  f.Thick = 0.1f;
  if (p.Engine == TEngine::Rocket) {
    f.XRootLE = pr.X(0.55f);
    f.RootChord = 0.4f * L;
    f.TipChord = 0.18f * L;
    f.Semi = p.FinH * H * 0.85f;
    f.Base = pr.Top(0.7f) - 0.1f * H;
    f.Sweep = 0.9f;
    m.Plate(f);
  } else if (p.Engine != TEngine::Canard) {
    f.XRootLE = tailX + (p.TwinFin ? 0.02f * L : 0.0f);
    f.RootChord = (p.TwinFin ? 0.13f : 0.17f) * L;
    f.TipChord = (p.TwinFin ? 0.1f : 0.07f) * L;
    f.Semi = p.FinH * H * (p.TwinFin ? 0.75f : 0.85f);
    f.Sweep = p.TwinFin ? 0.2f : p.Sweep > 15 ? 1.0f : 0.55f;
    if (p.TwinFin) {
      for (int side : {-1, 1}) {
        f.ZCentre = side * finZ;
        f.Base = tailBase - f.Semi * 0.35f;
        // The base was lowered by 0.35 of the height, so the plate is lengthened by as much and
        // its top stays one full height above tailBase. The division afterwards restores the
        // height for the other side.
        f.Semi *= 1.35f;
        m.Plate(f);
        f.Semi /= 1.35f;
      }
    } else {
      // The root is sunk 0.15 H into the body so that no gap opens where the fuselage slopes away.
      // The ventral fin is raised into the belly for the same reason.
      f.Base = pr.Top(0.86f) - 0.15f * H;
      m.Plate(f);
      if (p.Ventral) {
        f.Downward = true;
        f.Base = pr.Bottom(0.86f) + 0.15f * H;
        f.Semi *= 0.8f;
        m.Plate(f);
      }
    }
  }

  // Fixed undercarriage: a strut fairing and a wheel spat under each wing.
  if (p.FixedGear) {
    // On a gull wing the leg goes at the kink, otherwise at 22 percent of the half span.
    float s = w.GullS > 0 ? w.GullS : 0.22f;
    const float drop = 0.55f + 0.4f * H;
    for (int side : {-1, 1}) {
      float z = side * s * semi, top = wingY(s), x = wingLE(s) - 0.2f * p.Chord;
      m.Body(
          TPart::Gear, x, x - 0.45f,
          [&](float u, float& c, float& ry, float& rz) {
            float k = std::pow(std::sin(kPi * std::clamp(u, 0.03f, 0.97f)), 0.5f);
            // The strut reaches from 0.05 of the drop above the wing line to 0.95 below it, so its
            // upper end is buried in the wing and its lower end in the wheel spat, which is
            // centred at the full drop.
            c = top - drop * 0.45f;
            ry = std::max(0.02f, drop * 0.5f * k);
            rz = std::max(0.02f, 0.07f * k);
          },
          z);
      m.Body(
          TPart::Gear, x + 0.35f, x - 0.85f,
          [&](float u, float& c, float& ry, float& rz) {
            float k = std::pow(std::sin(kPi * std::clamp(u, 0.02f, 0.98f)), 0.6f);
            c = top - drop;
            ry = std::max(0.02f, 0.3f * k);
            rz = std::max(0.02f, 0.14f * k);
          },
          z);
    }
  }
  return m;
}

}  // namespace orv::gen
