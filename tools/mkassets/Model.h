// A small point-sampled 3-D model and renderer: aircraft are built from
// bodies of revolution, plates (wings, tails, fins) and discs, painted point
// by point, then drawn from any angle with a depth buffer into a TPaint.
#pragma once
#include <cmath>
#include <functional>
#include <vector>

#include "Paint.h"

namespace orv::gen {

struct TV3 {
  float X = 0, Y = 0, Z = 0;
};
inline TV3 operator+(TV3 a, TV3 b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
inline TV3 operator-(TV3 a, TV3 b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
inline TV3 operator*(TV3 a, float k) { return {a.X * k, a.Y * k, a.Z * k}; }
inline float Dot(TV3 a, TV3 b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
inline TV3 Norm(TV3 a) {
  float l = std::sqrt(Dot(a, a));
  return l > 1e-9f ? a * (1.0f / l) : TV3{0, 1, 0};
}

// Parts of an aircraft; the paint scheme colours by part.
enum class TPart : uint8_t { Fuselage, Wing, Tail, Fin, Canopy, Nacelle, Spinner, Prop, Cowl, Intake, Gear, Boom };

// What the paint scheme knows about a surface point. Model axes: x forward
// (the nose at +Length/2), y up, z sideways.
struct TSurf {
  TPart Part = TPart::Fuselage;
  TV3 P, N;
  float U = 0;                // along the part: 0 front, 1 rear
  float S = 0;                // plates: 0 root .. 1 tip; bodies: sine of the ring angle (1 top, -1 bottom)
  float V = 0;                // plates: 0 leading edge .. 1 trailing edge
  bool Top = true;            // plates: upper surface; bodies: upper half
  int Index = 0;              // which nacelle, boom or plate of its kind
  float Chord = 0, Semi = 0;  // plates: local chord and the semispan
};

struct TMPoint {
  TV3 P, N;
  TRGB C;
  float Shine = 0;  // specular strength 0..1
  float Alpha = 1;  // below 1: drawn blended after the solid points (propeller discs)
  bool TwoSided = false;
  bool Unlit = false;  // keeps its colour whatever the light (propeller discs)
};

struct TPlate {
  TPart Part = TPart::Wing;
  float XRootLE = 0;  // x of the leading edge at the root
  float RootChord = 1, TipChord = 0.5f;
  float Semi = 5;      // semispan (plates) or height (fins)
  float Sweep = 0;     // backward shift of the leading edge per unit of span
  float Base = 0;      // y of the root (plates) or of the fin's foot
  float Dihedral = 0;  // rise per unit of span
  float GullS = 0;     // inner part up to this span fraction rises by GullDihedral
  float GullDihedral = 0;
  float Thick = 0.12f;    // thickness / chord
  float Elliptic = 0;     // 0 straight taper, 1 elliptical planform
  float Round = 0.1f;     // span fraction over which the tip is rounded
  float ZCentre = 0;      // plates: span measured from here; fins: z of the fin
  float ZStart = 0;       // plates: span starts this far from ZCentre
  bool Vertical = false;  // a fin: span goes up, thickness sideways
  bool Downward = false;  // a fin that hangs below its foot
  int Index = 0;
};

class TModel {
 public:
  using PaintFn = std::function<TRGB(const TSurf&, float& shine)>;
  TModel(float step, PaintFn paint) : Step(step), Paint(std::move(paint)) {}
  float Step;
  PaintFn Paint;
  std::vector<TMPoint> Pts;

  // Body of revolution between x0 (front) and x1 (rear), x0 > x1. prof(u)
  // gives the centre height, the vertical and the sideways radius at u.
  void Body(TPart part, float x0, float x1, const std::function<void(float u, float& cy, float& ry, float& rz)>& prof,
            float zc = 0, int index = 0);
  void Plate(const TPlate& p);
  // A disc in the y-z plane (propellers, intakes, cowling faces).
  void Disc(TPart part, float x, float cy, float cz, float r, float alpha, int index = 0);
  void Add(const TSurf& s, bool twoSided = false, float alpha = 1);
};

// Stretches the model along y and z (sprites exaggerate the fuselage height
// so that a 32-pixel aircraft still reads); normals follow.
void StretchModel(TModel& m, float ky, float kz);

struct TView {
  float Roll = 0, Yaw = 0, Pitch = 0;  // degrees
  float Scale = 1;                     // pixels per model unit
  float CX = 0, CY = 0;                // pixel position of the model origin
  TV3 Light = {0.0f, 0.8f, 0.6f};
  float Ambient = 0.5f, Diffuse = 0.6f;
};

// Draws the model into paint (a sample covered by a nearer point is kept).
void Render(const TModel& m, const TView& v, TPaint& paint);
TV3 RotateView(const TView& v, TV3 p);

}  // namespace orv::gen
