/*
 * Builds a model as a cloud of painted surface points and splats it into a TPaint. Body, Plate and
 * Disc sample their shapes roughly Step apart and hand each sample to Add, which asks the paint
 * callback for a colour and appends to Pts. StretchModel rescales only the points already there,
 * so it belongs between building and Render. Render rotates, culls, depth-tests and shades each
 * point into a single sample; nothing fills the space between points, so Step must be small
 * against 1 / (Scale * S) or holes show.
 */
#include "Model.h"

#include <algorithm>
#include <limits>

namespace orv::gen {

namespace {
constexpr float kPi = 3.14159265358979f;
float Rad(float deg) { return deg * kPi / 180.0f; }
}  // namespace

void TModel::Add(const TSurf& s, bool twoSided, float alpha) {
  TMPoint p;
  p.P = s.P;
  p.N = s.N;
  // The callback also sets p.Shine through its reference argument; if it leaves it alone, the
  // point stays matt.
  p.C = Paint(s, p.Shine);
  p.TwoSided = twoSided;
  p.Alpha = alpha;
  p.Unlit = s.Part == TPart::Prop;
  Pts.push_back(p);
}

void TModel::Body(TPart part, float x0, float x1, const std::function<void(float, float&, float&, float&)>& prof,
                  float zc, int index) {
  const float len = x0 - x1;
  if (len <= 0) return;
  const int nu = std::max(2, int(std::ceil(len / Step)));
  const float du = 1.0f / float(nu);
  for (int iu = 0; iu <= nu; ++iu) {
    const float u = float(iu) * du;
    float cy, ry, rz, cy0, ry0, rz0, cy1, ry1, rz1;
    prof(u, cy, ry, rz);
    // Neighbouring profiles give a central difference; at u = 0 and u = 1 the clamp makes it
    // one-sided, and span below shrinks to match.
    prof(std::max(0.0f, u - du), cy0, ry0, rz0);
    prof(std::min(1.0f, u + du), cy1, ry1, rz1);
    // A closed end yields no ring, which also keeps the divisions by ry and rz below finite.
    if (ry <= 1e-4f || rz <= 1e-4f) continue;
    // Derivatives along x (x decreases as u grows).
    const float dxdu = -len, span = (std::min(1.0f, u + du) - std::max(0.0f, u - du)) * dxdu;
    const float dcy = (cy1 - cy0) / span, dry = (ry1 - ry0) / span, drz = (rz1 - rz0) / span;
    const float circ = 2 * kPi * std::max(ry, rz);
    const int nt = std::max(8, int(std::ceil(circ / Step)));
    const float x = x0 - u * len;
    for (int it = 0; it < nt; ++it) {
      const float th = 2 * kPi * float(it) / float(nt);
      const float s = std::sin(th), c = std::cos(th);
      TSurf sf;
      sf.Part = part;
      sf.P = {x, cy + ry * s, zc + rz * c};
      // The x part of the gradient of ((y - cy) / ry)^2 + ((z - zc) / rz)^2. On a nose that widens
      // rearward dry and drz are negative, so the normal leans forward.
      const float fx = -2 * s * s * dry / ry - 2 * s * dcy / ry - 2 * c * c * drz / rz;
      sf.N = Norm({fx, 2 * s / ry, 2 * c / rz});
      sf.U = u;
      sf.S = s;
      sf.Top = s >= 0;
      sf.Index = index;
      Add(sf);
    }
  }
}

void TModel::Plate(const TPlate& p) {
  if (p.Semi <= 0) return;
  const int ns = std::max(2, int(std::ceil(p.Semi / Step)));
  auto chordAt = [&](float s) {
    float c = p.RootChord + (p.TipChord - p.RootChord) * s;
    if (p.Elliptic > 0) {
      float e = p.RootChord * std::sqrt(std::max(0.0f, 1 - std::pow(s, 2.2f)));
      c = c + (e - c) * p.Elliptic;
    }
    // Scales the chord by a quarter ellipse: with Round 0.1, s = 0.95 gives t = 0.5 and a factor
    // of 0.87. At s = 1 the chord is 0 and the loop below skips that station.
    if (p.Round > 0 && s > 1 - p.Round) {
      float t = (s - (1 - p.Round)) / p.Round;
      c *= std::sqrt(std::max(0.0f, 1 - t * t));
    }
    return c;
  };
  auto rise = [&](float s) {
    float span = s * p.Semi;
    if (p.GullS > 0 && s < p.GullS) return span * p.GullDihedral;
    // The outer panel starts at the height the inner one reached, so the wing has no step. With
    // Semi 5, GullS 0.2, GullDihedral -0.5 and Dihedral 0.1, the kink lies at -0.5 and the tip at
    // -0.5 + 4 * 0.1 = -0.1.
    if (p.GullS > 0) return p.GullS * p.Semi * p.GullDihedral + (span - p.GullS * p.Semi) * p.Dihedral;
    return span * p.Dihedral;
  };
  const int sides = p.Vertical ? 1 : 2;
  for (int is = 0; is <= ns; ++is) {
    const float s = float(is) / float(ns);
    const float c = chordAt(s);
    if (c <= 1e-4f) continue;
    // The quarter-chord line carries the sweep, so elliptical planforms stay balanced.
    const float xle = p.XRootLE - p.Sweep * s * p.Semi - (p.RootChord - c) * (p.Elliptic > 0 ? 0.25f : 0.0f);
    const float slope = (p.GullS > 0 && s < p.GullS) ? p.GullDihedral : p.Dihedral;
    const int nv = std::max(2, int(std::ceil(c / Step)));
    for (int iv = 0; iv <= nv; ++iv) {
      const float v = float(iv) / float(nv);
      // Half thickness of a plain aerofoil section.
      const float sv = std::sqrt(v);
      // The NACA four-digit thickness polynomial. At v = 1 it leaves 0.0105 * Thick * c, so the
      // trailing edge stays slightly open.
      const float th = p.Thick * c * 5.0f *
                       (0.2969f * sv - 0.126f * v - 0.3516f * v * v + 0.2843f * v * v * v - 0.1015f * v * v * v * v);
      const float x = xle - v * c;
      for (int side = 0; side < sides; ++side) {
        const float zs = side == 0 ? 1.0f : -1.0f;
        for (int face = 0; face < 2; ++face) {
          const float f = face == 0 ? 1.0f : -1.0f;
          TSurf sf;
          sf.Part = p.Part;
          sf.U = v;
          sf.V = v;
          sf.S = s;
          sf.Top = face == 0;
          sf.Index = p.Index;
          sf.Chord = c;
          sf.Semi = p.Semi;
          if (!p.Vertical) {
            const float z = p.ZCentre + zs * (p.ZStart + s * p.Semi);
            sf.P = {x, p.Base + rise(s) + f * th, z};
            // Only the dihedral tilts the normal; the section's curvature is ignored, so each face
            // of a panel is lit evenly along the chord.
            sf.N = Norm({0, f, -f * zs * slope});
          } else {
            sf.P = {x, p.Base + (p.Downward ? -1.0f : 1.0f) * s * p.Semi, p.ZCentre + f * th};
            sf.N = Norm({0, 0, f});
          }
          Add(sf);
        }
      }
    }
  }
}

void TModel::Disc(TPart part, float x, float cy, float cz, float r, float alpha, int index) {
  const int nr = std::max(2, int(std::ceil(r / Step)));
  for (int ir = 0; ir <= nr; ++ir) {
    const float rr = r * float(ir) / float(nr);
    const int nt = std::max(6, int(std::ceil(2 * kPi * rr / Step)));
    for (int it = 0; it < nt; ++it) {
      const float th = 2 * kPi * float(it) / float(nt);
      TSurf sf;
      sf.Part = part;
      sf.P = {x, cy + rr * std::sin(th), cz + rr * std::cos(th)};
      sf.N = {1, 0, 0};
      sf.U = rr / r;
      sf.S = std::sin(th);
      sf.Index = index;
      // Two-sided because the normal points forward only, and a disc seen from behind would
      // otherwise be culled.
      Add(sf, true, alpha);
    }
  }
}

namespace {
struct TMat {
  float M[3][3];
};
TMat RotX(float a) {
  float c = std::cos(a), s = std::sin(a);
  return {{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
}
TMat RotY(float a) {
  float c = std::cos(a), s = std::sin(a);
  return {{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
}
TMat RotZ(float a) {
  float c = std::cos(a), s = std::sin(a);
  return {{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
}
TMat Mul(const TMat& a, const TMat& b) {
  TMat r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      float s = 0;
      for (int k = 0; k < 3; ++k) s += a.M[i][k] * b.M[k][j];
      r.M[i][j] = s;
    }
  return r;
}
TV3 Apply(const TMat& m, TV3 p) {
  return {m.M[0][0] * p.X + m.M[0][1] * p.Y + m.M[0][2] * p.Z, m.M[1][0] * p.X + m.M[1][1] * p.Y + m.M[1][2] * p.Z,
          m.M[2][0] * p.X + m.M[2][1] * p.Y + m.M[2][2] * p.Z};
}
// The rightmost factor acts first: roll, then yaw, then pitch about the viewing axis. A yaw of 90
// degrees turns the nose (1, 0, 0) to (0, 0, -1), away from the viewer at +Z.
TMat ViewMatrix(const TView& v) { return Mul(RotZ(Rad(v.Pitch)), Mul(RotY(Rad(v.Yaw)), RotX(Rad(v.Roll)))); }
}  // namespace

TV3 RotateView(const TView& v, TV3 p) { return Apply(ViewMatrix(v), p); }

void StretchModel(TModel& m, float ky, float kz) {
  for (TMPoint& p : m.Pts) {
    p.P.Y *= ky;
    p.P.Z *= kz;
    // Normals scale by the inverse factors to stay perpendicular to the stretched surface, so ky
    // and kz must not be 0.
    p.N = Norm({p.N.X, p.N.Y / ky, p.N.Z / kz});
  }
}

void Render(const TModel& m, const TView& v, TPaint& paint) {
  const TMat rot = ViewMatrix(v);
  const int sw = paint.W * paint.S, sh = paint.H * paint.S;
  // Larger Z is nearer, so minus infinity lets the first point through.
  std::vector<float> depth(size_t(sw) * size_t(sh), -std::numeric_limits<float>::infinity());
  // Samples already covered (a background) count as infinitely far.
  const TV3 light = Norm(v.Light);
  const TV3 half = Norm(light + TV3{0, 0, 1});
  auto shade = [&](const TMPoint& p, TV3 n) {
    if (p.Unlit) return p.C;
    float d = std::max(0.0f, Dot(n, light));
    float k = v.Ambient + v.Diffuse * d;
    TRGB c = Scale(p.C, k);
    if (p.Shine > 0) {
      float sp = std::pow(std::max(0.0f, Dot(n, half)), 24.0f) * p.Shine * 200.0f;
      c = Add(c, {sp, sp, sp});
    }
    return c;
  };
  for (int pass = 0; pass < 2; ++pass) {
    for (const TMPoint& p : m.Pts) {
      // Solid points go first, to complete the depth buffer before blended points are tested
      // against it.
      if ((pass == 0) != (p.Alpha >= 1)) continue;
      TV3 q = Apply(rot, p.P);
      TV3 n = Apply(rot, p.N);
      if (n.Z < 0) {
        if (!p.TwoSided) continue;
        n = n * -1.0f;
      }
      // Floor, not a plain cast: -0.4 would truncate to 0 and draw an outside point in the first
      // column.
      int sx = int(std::floor((v.CX + q.X * v.Scale) * float(paint.S)));
      int sy = int(std::floor((v.CY - q.Y * v.Scale) * float(paint.S)));
      if (sx < 0 || sy < 0 || sx >= sw || sy >= sh) continue;
      float& d = depth[size_t(sy) * size_t(sw) + size_t(sx)];
      // At equal depth the point added earlier wins.
      if (q.Z <= d) continue;
      TRGB c = shade(p, n);
      if (pass == 0) {
        d = q.Z;
        paint.Put(sx, sy, c);
      } else if (paint.Covered(sx, sy)) {
        // Depth is left unchanged here, so blended points never hide one another.
        paint.Put(sx, sy, Mix(paint.At(sx, sy), c, p.Alpha));
      } else if (p.Alpha >= 0.5f) {
        // With nothing beneath to mix with, a point of Alpha 0.6 is put at full colour and one of
        // 0.3 is dropped.
        paint.Put(sx, sy, c);
      }
    }
  }
}

}  // namespace orv::gen
