// Parametric descriptions of the aircraft: one record per picture row, from
// which a 3-D model is built and drawn for the sprite sheets and portraits.
#pragma once
#include <cstdint>
#include <vector>

#include "Model.h"

namespace orv::gen {

enum class TNation { Japan, USA, Germany, Britain, Soviet, Special };
enum class TEngine { Radial, Inline, Jet, JetTop, Rocket, Canard, Pancake, PushPull };
enum class TCanopy { Framed, Bubble, Long, Glazed };  // Glazed: bombers with a glass nose
enum class TInsignia { Hinomaru, HinomaruRing, Star, StarBars, Roundel, Cross, RedStar, None };
enum class TCamo { None, Blotch, Mottle, Splinter };

struct TScheme {
  uint32_t Upper = 0x808080, Lower = 0xB0B0B0, Camo = 0;
  TCamo Pattern = TCamo::None;
  float CamoScale = 1.5f;  // size of the pattern in metres
  uint32_t Cowl = 0;       // 0: as the upper colour
  uint32_t Spinner = 0x303030;
  float Shine = 0.1f;     // natural metal shines
  float Demarc = -0.15f;  // fuselage: sine of the ring angle where upper meets lower
};

struct TPlane {
  const char* Name = "";   // the unit type's name, for checking the row
  const char* Label = "";  // short name on the tag picture
  const char* Title = "";  // name on the portrait
  const char* Sub = "";    // second line of the portrait
  TNation Nation = TNation::Japan;
  TEngine Engine = TEngine::Radial;
  int Engines = 1;  // 1: in the nose; 2 or 4: nacelles on the wings
  float Length = 9, Span = 11, Height = 1.3f;
  float WingX = 0.27f;  // root leading edge, fraction of the length from the nose
  float Chord = 2.2f, Taper = 0.5f;
  float WingY = -0.6f;  // -1 low wing .. 1 high wing
  float Dihedral = 5, Gull = 0, Sweep = 0, Ellip = 0, TipRound = 0.12f;
  TCanopy Canopy = TCanopy::Framed;
  float CanopyU = 0.32f, CanopyLen = 0.2f;
  float Hump = 0.35f;  // raised spine behind a framed canopy (0 none)
  float Radiator = 0;  // belly radiator bulge (0 none), at RadiatorU
  float RadiatorU = 0.5f;
  float Chin = 0;          // chin radiator under the nose
  float FinH = 1.0f;       // fin height as a multiple of the fuselage height
  float TailSpan = 0.36f;  // tailplane span as a fraction of the wing span
  bool FixedGear = false, TwinBoom = false, TwinFin = false, Ventral = false;
  float NoseRound = 0;  // 0: the engine shapes the nose; >0 a solid or glazed nose of this bluntness
  TScheme Paint;
  TInsignia Insignia = TInsignia::Hinomaru;
  uint32_t NoseColor = 0, BandColor = 0;
  bool YellowEdges = false;
};

// Picture rows 0..67 (fighters and attackers) and the six heavy bombers.
const std::vector<TPlane>& AircraftRows();
const std::vector<TPlane>& BomberRows();

// Builds the model of an aircraft at the given sampling step (metres).
struct TBuildOptions {
  float PropAlpha = 1;  // how solid the propeller disc is drawn
  float PropThick = 0;  // its depth along the axis (sprites give it a pixel so the spinning blades show)
  float PropScale = 1;  // its radius, relative to life
};
TModel BuildPlane(const TPlane& p, float step, const TBuildOptions& o);

}  // namespace orv::gen
