// Surface units drawn in side view: ships, vehicles, guns, buildings, trees.
#pragma once
#include <string>

#include "Paint.h"

namespace orv::gen {

// Draws into a TPaint through a transform, so that a unit designed at its
// display size lands in a picture frame of another width, and so that wrecks
// can be tilted, sunk and charred.
class TDraw {
 public:
  TDraw(TPaint& p, float kx, float ky) : Kx(kx), Ky(ky), P_(p) {}
  TPaint& Target() { return P_; }
  float Kx, Ky;    // display to picture scale
  float Tilt = 0;  // radians, about (PivotX, PivotY) in display units
  float PivotX = 0, PivotY = 0;
  float DropY = 0;      // display units moved down (sinking)
  bool Mirror = false;  // face left
  float Width = 0;      // display width (for mirroring)
  bool Burnt = false;   // every colour charred
  uint32_t Seed = 1;

  TPt Map(float x, float y) const;
  TRGB Colour(TRGB c, float x, float y) const;
  void Poly(std::vector<TPt> pts, TRGB c);
  void Rect(float x0, float y0, float x1, float y1, TRGB c) { Poly(RectPts(x0, y0, x1, y1), c); }
  // Rectangle shaded from top to bottom.
  void RectV(float x0, float y0, float x1, float y1, TRGB top, TRGB bottom);
  void Ellipse(float cx, float cy, float rx, float ry, TRGB c);
  void Line(float x0, float y0, float x1, float y1, float w, TRGB c);

 private:
  TPaint& P_;
};

// Draws the intact picture of a surface unit, facing right, into d. The
// display size is w x h; the ground (or waterline) is at y = h.
void DrawSurfaceUnit(TDraw& d, const std::string& name, float w, float h);
// A gun emplacement whose barrel points angle degrees from the vertical
// (negative: to the left).
void DrawAAGun(TDraw& d, float w, float h, float angle);
// Whether the unit floats (wrecks of ships sink instead of collapsing).
bool IsVessel(const std::string& name);

}  // namespace orv::gen
