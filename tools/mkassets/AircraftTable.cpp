// The aircraft of the game as shapes and paint: real-world sizes in metres,
// the family of each type (radial or inline nose, twin, jet, rocket, canard,
// pancake, push-pull) and the colours of its service.
#include "Aircraft.h"

namespace orv::gen {

namespace {

using N = TNation;
using E = TEngine;
using C = TCanopy;
using I = TInsignia;

// Colour schemes of the services.
TScheme Scheme(uint32_t upper, uint32_t lower, uint32_t camo = 0, TCamo pat = TCamo::None, uint32_t cowl = 0,
               float shine = 0.1f) {
  // The scheme begins as a default TScheme and six fields are written over it. Spinner is not one
  // of them, so it keeps its default here, and TB::Paint relies on that when it decides whose
  // spinner colour wins.
  TScheme s;
  s.Upper = upper;
  s.Lower = lower;
  s.Camo = camo;
  s.Pattern = pat;
  s.Cowl = cowl;
  // Shine is the last parameter, so a scheme that wants its own gloss has to spell out camo,
  // pattern and cowl first. kUsnSeaBlue does this with 0, TCamo::None, 0 ahead of its 0.3; schemes
  // that stop earlier get 0.1.
  s.Shine = shine;
  return s;
}
// These constants are filled by calls to Scheme at program start, not at compile time. The tables
// copy them when they are built, so the tables must not be requested from a static initialiser in
// another source file, where these could still be zero. Upper and lower are equal here, which
// gives one colour all over, and the cowl alone differs.
const TScheme kIjnAmeiro = Scheme(0xB8B48E, 0xB8B48E, 0, TCamo::None, 0x3A3A3C);
const TScheme kIjnGreen = Scheme(0x3A4A30, 0xA9AA9C, 0, TCamo::None, 0x3A3A3C);
// Mottle needs both a camo colour and a pattern: 0x3F5A32 goes over the 0xB9BEC2 base that upper
// and lower share. Editing this changes each type painted with it: TYPE1, SHOKI, HIEN and KI83.
const TScheme kIjaMottle = Scheme(0xB9BEC2, 0xB9BEC2, 0x3F5A32, TCamo::Mottle, 0x2A2A2A, 0.35f);
const TScheme kIjaGreen = Scheme(0x4A5A32, 0xB4B3A2, 0, TCamo::None, 0x2A2A2A);
const TScheme kIjaGrey = Scheme(0xB4B08A, 0xB4B08A, 0, TCamo::None, 0x2A2A2A);
// With two arguments the rest falls back to the defaults: no camo colour, TCamo::None, cowl 0 and
// shine 0.1.
const TScheme kUsnBlueGrey = Scheme(0x6C7F92, 0xC9CBC7);
const TScheme kUsnSeaBlue = Scheme(0x233452, 0x2A3C5C, 0, TCamo::None, 0, 0.3f);
const TScheme kUsnTriColour = Scheme(0x2E4366, 0xDCDEDC);
const TScheme kUsaafOlive = Scheme(0x5B5A3A, 0x8E9088);
const TScheme kUsaafMetal = Scheme(0xA9AFB5, 0xA9AFB5, 0, TCamo::None, 0, 0.3f);
const TScheme kUsaafBlack = Scheme(0x1E2126, 0x1E2126, 0, TCamo::None, 0, 0.35f);
const TScheme kRafEarly = Scheme(0x44513A, 0xBCC4A8, 0x7A6644, TCamo::Blotch);
const TScheme kRafLate = Scheme(0x5E6468, 0x9EA3A2, 0x3E4A36, TCamo::Blotch);
// Same upper and camo colours as kRafEarly, with the pale underside swapped for 0x242424. Change
// the two together if the top colours are to stay matched.
const TScheme kRafBomber = Scheme(0x44513A, 0x242424, 0x7A6644, TCamo::Blotch);
const TScheme kLwGrey = Scheme(0x7E8585, 0xA9BACB, 0x535A52, TCamo::Mottle);
// Upper, lower and camo follow the same argument order as in the other schemes; the pattern
// decides how camo is laid over upper. This one shares its lower colour, 0x9DB2C4, with kLwDark.
const TScheme kLwGreen = Scheme(0x3C4A34, 0x9DB2C4, 0x2B3328, TCamo::Splinter);
const TScheme kLwDark = Scheme(0x4B5A42, 0x9DB2C4, 0x6D6A4A, TCamo::Mottle);
const TScheme kVvsGreen = Scheme(0x4E6334, 0x9AB6C8, 0x262A22, TCamo::Blotch);
// Worn by MEIRYU alone. Its 0.5 is the highest shine among these schemes, and the cowl gets a
// colour far from the body's.
const TScheme kSpecial = Scheme(0x24232C, 0x3C3A46, 0, TCamo::None, 0xC8A040, 0.5f);

// Builder for one TPlane. The constructor fills in what follows from nation and engine, each
// setter overwrites its own fields and returns *this so calls chain, and the conversion operator
// hands out the result. A later call wins over an earlier one on the same field, so order matters
// where two calls share one: Cockpit with Hump, Paint with Spinner, Booms with TwinFin.
class TB {
 public:
  // Takes what each row must state: four texts, nation, engine family and three sizes. Anything
  // not set here or by a later setter keeps the TPlane default. Name differs from row to row, but
  // Label need not: SHOKI and SHOKI2 both use "Ki-44", and the three Bf109 rows share "Bf109", so
  // don't use Label as a key.
  TB(const char* name, const char* label, const char* title, const char* sub, N n, E e, float len, float span,
     float h) {
    P.Name = name;
    P.Label = label;
    P.Title = title;
    P.Sub = sub;
    P.Nation = n;
    P.Engine = e;
    P.Length = len;
    P.Span = span;
    P.Height = h;
    // Gives each nation its usual marking so that rows mention only exceptions. Ins replaces it
    // later: F2A starts as StarBars and ends as Star, ZERO52 starts as Hinomaru and ends as
    // HinomaruRing. A nation added to TNation needs a case here, or its rows keep the TPlane
    // default.
    switch (n) {
      case N::Japan: P.Insignia = I::Hinomaru; break;
      case N::USA: P.Insignia = I::StarBars; break;
      case N::Germany: P.Insignia = I::Cross; break;
      case N::Britain: P.Insignia = I::Roundel; break;
      case N::Soviet: P.Insignia = I::RedStar; break;
      case N::Special: P.Insignia = I::None; break;
    }
    // Inline types start with a raised spine of 0.25 and a dark spinner. Both are starting values
    // set before any setter runs. HIEN keeps the 0.25, SUISEI clears it with Hump(0), and P51D
    // loses it through its bubble canopy. Other engine families, Radial included, keep the TPlane
    // defaults.
    if (e == E::Inline) {
      P.Hump = 0.25f;
      P.Paint.Spinner = 0x2A2A2A;
    }
  }
  // Sets the five basic wing values together, so a second call would replace all of them. The
  // tables use x from 0.2 (XF5U) to 0.55 (the canard SINDEN), and y from -0.85 for the low-winged
  // Ju87 to 0.85 for BARRACUDA: negative is low, positive is high. Taper 1.0 on XF5U means no
  // narrowing towards the tip.
  TB& Wing(float x, float chord, float taper, float y, float dihedral) {
    P.WingX = x;
    P.Chord = chord;
    P.Taper = taper;
    P.WingY = y;
    P.Dihedral = dihedral;
    return *this;
  }
  // Bent wings pair a negative value here with a steep positive dihedral in Wing: F4U has -13 with
  // 9, RYUSEI -12 with 8, the two Ju87 rows -14 with 9. Changing one without the other alters the
  // bend.
  TB& Gull(float inner) {
    P.Gull = inner;
    return *this;
  }
  // Used by the five swept types, from 18 on Me262A to 38 on MEIRYU. Rows without the call keep
  // the default sweep.
  TB& Sweep(float s) {
    P.Sweep = s;
    return *this;
  }
  // Strength of the elliptical outline. The tables go from 0.5 on TYPE97 and P47D up to 1 on the
  // early Spitfires, while SPIT21 drops to 0.6 for its changed wing.
  TB& Ellip(float e) {
    P.Ellip = e;
    return *this;
  }
  // Small values, 0.04 to 0.06 in the tables, given to types such as F4F3 and Bf109e whose tips
  // are cut nearly square.
  TB& Tips(float r) {
    P.TipRound = r;
    return *this;
  }
  // Sets canopy kind, position and length, and for one kind the spine as well. The position u
  // counts from the nose: the rows with a Glazed canopy pass 0.0 to put the glass at the very
  // front, while F4U, with its cockpit far back, uses 0.45.
  TB& Cockpit(C c, float u, float len) {
    P.Canopy = c;
    P.CanopyU = u;
    P.CanopyLen = len;
    // A bubble canopy stands clear of the fuselage, so the spine behind it is removed, including
    // the 0.25 an Inline engine brought along. The other kinds leave Hump as it is, which is why
    // Long canopies on inline types such as SUISEI and IL2 need an explicit Hump(0).
    if (c == C::Bubble) P.Hump = 0;
    return *this;
  }
  // Overrides the spine height from the constructor. Call it after Cockpit if the canopy is a
  // Bubble, since Cockpit would reset it to 0. With Framed the order is free: Hurric1 sets 0.5
  // before its Cockpit call and keeps it.
  TB& Hump(float h) {
    P.Hump = h;
    return *this;
  }
  // Size first, then position along the fuselage. The rows that call this pass both, for example
  // P51D with 0.4 at 0.55, behind the middle, and IL2 with 0.25 at 0.3, well forward. Leaving out
  // u gives 0.5.
  TB& Radiator(float r, float u = 0.5f) {
    P.Radiator = r;
    P.RadiatorU = u;
    return *this;
  }
  // The intake under the nose, kept apart from Radiator so that a type could have either or both.
  // The rows run from 0.3 on the Ju87s to 0.6 on Typhoon.
  TB& Chin(float c) {
    P.Chin = c;
    return *this;
  }
  // Writes the tail span even when only a height is given: F8F's Fin(1.2f) also sets TailSpan to
  // 0.36. To change the height of a type with another tail span, repeat that span in the call. The
  // tailless rocket types SHUSUI and Me163 pass 0 as the span to go without a tailplane.
  TB& Fin(float h, float tail = 0.36f) {
    P.FinH = h;
    P.TailSpan = tail;
    return *this;
  }
  // Despite the name this takes any engine count; 2 is the default and the heavy bombers pass 4.
  // It leaves the engine family from the constructor alone, so Me262A is E::Jet with two engines.
  TB& Twins(int engines = 2) {
    P.Engines = engines;
    return *this;
  }
  // Lower values go to slimmer noses and higher ones to blunter noses: 0.15 on Me262A, 0.9 on B29.
  // Fw190D and Ta152H use 0.85 for the blunt front of an inline engine behind a ring-shaped
  // radiator.
  TB& Nose(float round) {
    P.NoseRound = round;
    return *this;
  }
  // Like the other flag setters, this can switch the flag on but not off again. The rows with
  // fixed legs are TYPE97, T99SB and the two Ju87s.
  TB& Gear() {
    P.FixedGear = true;
    return *this;
  }
  // Twin booms each carry a fin, so TwinFin is set as well and rows with Booms need no TwinFin
  // call. The engine count is not touched here.
  TB& Booms() {
    P.TwinBoom = true;
    P.TwinFin = true;
    return *this;
  }
  // For types with two fins on a single fuselage, such as He162, Bf110E and LCaster. Fin height
  // still comes from Fin, independent of this flag.
  TB& TwinFin() {
    P.TwinFin = true;
    return *this;
  }
  // Used by Do335, whose rear propeller goes with a fin below the tail as well as above.
  TB& Ventral() {
    P.Ventral = true;
    return *this;
  }
  TB& Paint(const TScheme& s) {
    // Has to be read before the assignment below, which overwrites every field of P.Paint, Spinner
    // included.
    uint32_t spinner = P.Paint.Spinner;
    P.Paint = s;
    // 0x303030 counts as "no spinner chosen"; any other value is put back. For an inline type the
    // constructor set 0x2A2A2A, so Paint(kLwGrey) on Bf109g ends with 0x2A2A2A and not with the
    // scheme's spinner. A deliberate 0x303030 must therefore be set after Paint, or the scheme's
    // value takes its place.
    if (spinner != 0x303030) P.Paint.Spinner = spinner;
    return *this;
  }
  // Wins over both the constructor and the scheme when called after Paint, as the rows do. P39
  // passes 0x5B5A3A, the upper colour of kUsaafOlive, so its spinner matches the body.
  TB& Spinner(uint32_t c) {
    P.Paint.Spinner = c;
    return *this;
  }
  // Needed only where the nation's default marking is wrong for the type or period: Star for the
  // earlier American types, HinomaruRing for most of the dark green Japanese ones.
  TB& Ins(I i) {
    P.Insignia = i;
    return *this;
  }
  // A colour for the nose of a single type, apart from the scheme's Cowl, so a shared scheme can
  // stay unchanged. Bf109e gets a yellow nose this way while Ju87G, with the same kLwGreen, does
  // not.
  TB& NoseColor(uint32_t c) {
    P.NoseColor = c;
    return *this;
  }
  // Fuselage band in a single colour. The British rows pass 0xBCC4A8, the same value as the
  // underside of kRafEarly, and the German ones 0xD8C020; both are written out in each row, so a
  // change of shade has to be made in all of them.
  TB& Band(uint32_t c) {
    P.BandColor = c;
    return *this;
  }
  // Turns on the yellow wing edges. It is chosen row by row rather than by nation: ZERO52 has them
  // and ZERO21 does not, though both are Japanese.
  TB& Yellow() {
    P.YellowEdges = true;
    return *this;
  }
  // Must stay implicit: the tables list TB chains where a std::vector<TPlane> expects TPlane
  // elements, and this conversion turns each chain into one. It returns a copy, so nothing points
  // back to the temporary builder.
  operator TPlane() const { return P; }

 private:
  // The plane under construction. Setters write straight into it with no range checks, so a wrong
  // number in a row goes unchanged into the table.
  TPlane P;
};

// Builds the 68 rows from scratch on each call; AircraftRows keeps the one result that is handed
// out. Types in both tables are drawn from the same builder, and the bombers live in MakeBombers.
std::vector<TPlane> MakeAircraft() {
  // Rows come out in the order written, and the section comments give their positions from 0:
  // ZERO21 is 0, F2A 20, T99SB 36, Bf109e 41, SPIT1 53, RYUSEI 65 and Ju88G 67. Inserting a row in
  // the middle shifts every later position, so add at the end or update those numbers and whatever
  // depends on them. Within a row, watch the order of Cockpit and Hump, and of Paint and Spinner.
  return {
      // 0..19: the Japanese fighters (and a Stuka among them)
      TB("ZERO21", "A6M2", "零式艦上戦闘機二一型", "A6M2  ZERO", N::Japan, E::Radial, 9.06f, 12.0f, 1.2f)
          .Wing(0.25f, 2.4f, 0.5f, -0.7f, 6)
          .Paint(kIjnAmeiro)
          .Cockpit(C::Framed, 0.33f, 0.24f),
      TB("ZERO52", "A6M5", "零式艦上戦闘機五二型", "A6M5  ZERO", N::Japan, E::Radial, 9.12f, 11.0f, 1.2f)
          .Wing(0.25f, 2.4f, 0.5f, -0.7f, 6)
          .Paint(kIjnGreen)
          .Ins(I::HinomaruRing)
          .Yellow()
          .Cockpit(C::Framed, 0.33f, 0.24f),
      TB("TYPE97", "Ki-27", "九七式戦闘機", "Ki-27", N::Japan, E::Radial, 7.53f, 11.31f, 1.1f)
          .Wing(0.24f, 2.3f, 0.45f, -0.8f, 5)
          .Ellip(0.5f)
          .Gear()
          .Paint(kIjaGrey)
          .Cockpit(C::Framed, 0.36f, 0.22f),
      TB("TYPE1", "Ki-43", "一式戦闘機 隼", "Ki-43  HAYABUSA", N::Japan, E::Radial, 8.92f, 10.84f, 1.15f)
          .Wing(0.25f, 2.3f, 0.5f, -0.7f, 6)
          .Paint(kIjaMottle)
          .Ins(I::HinomaruRing)
          .Yellow()
          .Cockpit(C::Framed, 0.36f, 0.2f),
      TB("RAIDEN", "J2M3", "局地戦闘機 雷電", "J2M3  RAIDEN", N::Japan, E::Radial, 9.7f, 10.8f, 1.55f)
          .Wing(0.3f, 2.5f, 0.5f, -0.6f, 6)
          .Paint(kIjnGreen)
          .Ins(I::HinomaruRing)
          .Yellow()
          .Cockpit(C::Framed, 0.4f, 0.16f),
      TB("SHOKI", "Ki-44", "二式単座戦闘機 鍾馗", "Ki-44  SHOKI", N::Japan, E::Radial, 8.84f, 9.45f, 1.3f)
          .Wing(0.27f, 2.3f, 0.5f, -0.7f, 6)
          .Paint(kIjaMottle)
          .Ins(I::HinomaruRing)
          .Yellow()
          .Cockpit(C::Framed, 0.38f, 0.18f),
      TB("SHOKI2", "Ki-44", "二式単座戦闘機 鍾馗 二型丙", "Ki-44-IIc", N::Japan, E::Radial, 8.84f, 9.45f, 1.3f)
          .Wing(0.27f, 2.3f, 0.5f, -0.7f, 6)
          .Paint(kIjaGreen)
          .Ins(I::HinomaruRing)
          .Yellow()
          .Cockpit(C::Framed, 0.38f, 0.18f),
      TB("TORYU", "Ki-45", "二式複座戦闘機 屠龍", "Ki-45  TORYU", N::Japan, E::Radial, 11.0f, 15.0f, 1.3f)
          .Twins()
          .Nose(0.45f)
          .Wing(0.3f, 2.8f, 0.45f, -0.5f, 5)
          .Paint(kIjaGreen)
          .Ins(I::HinomaruRing)
          .Yellow()
          .Cockpit(C::Long, 0.2f, 0.36f)
          .Hump(0),
      TB("HIEN", "Ki-61", "三式戦闘機 飛燕", "Ki-61  HIEN", N::Japan, E::Inline, 8.94f, 12.0f, 1.2f)
          .Wing(0.3f, 2.3f, 0.45f, -0.7f, 6)
          .Radiator(0.35f, 0.52f)
          .Paint(kIjaMottle)
          .Ins(I::HinomaruRing)
          .Yellow()
          .Cockpit(C::Framed, 0.4f, 0.2f),
      TB("SIDEN", "N1K1-J", "局地戦闘機 紫電", "N1K1-J  SHIDEN", N::Japan, E::Radial, 8.9f, 12.0f, 1.35f)
          .Wing(0.28f, 2.4f, 0.5f, -0.05f, 5)
          .Paint(kIjnGreen)
          .Ins(I::HinomaruRing)
          .Yellow()
          .Cockpit(C::Framed, 0.36f, 0.2f),
      TB("SIDEN21", "N1K2-J", "局地戦闘機 紫電改", "N1K2-J  SHIDEN-KAI", N::Japan, E::Radial, 9.35f, 12.0f, 1.35f)
          .Wing(0.28f, 2.4f, 0.5f, -0.65f, 6)
          .Paint(kIjnGreen)
          .Ins(I::HinomaruRing)
          .Yellow()
          .Cockpit(C::Framed, 0.36f, 0.2f),
      TB("GEKKO", "J1N1", "夜間戦闘機 月光", "J1N1-S  GEKKO", N::Japan, E::Radial, 12.2f, 17.0f, 1.3f)
          .Twins()
          .Nose(0.4f)
          .Wing(0.3f, 3.0f, 0.45f, -0.4f, 5)
          .Paint(kIjnGreen)
          .Ins(I::HinomaruRing)
          .Cockpit(C::Long, 0.18f, 0.42f)
          .Hump(0),
      TB("HAYATE", "Ki-84", "四式戦闘機 疾風", "Ki-84  HAYATE", N::Japan, E::Radial, 9.92f, 11.24f, 1.3f)
          .Wing(0.27f, 2.4f, 0.5f, -0.7f, 6)
          .Paint(kIjaGreen)
          .Ins(I::HinomaruRing)
          .Yellow()
          .Cockpit(C::Framed, 0.38f, 0.2f),
      TB("TYPE5", "Ki-100", "五式戦闘機", "Ki-100", N::Japan, E::Radial, 8.82f, 12.0f, 1.25f)
          .Wing(0.3f, 2.3f, 0.45f, -0.7f, 6)
          .Paint(kIjaGreen)
          .Ins(I::HinomaruRing)
          .Yellow()
          .Cockpit(C::Framed, 0.4f, 0.2f),
      TB("REPPU", "A7M2", "艦上戦闘機 烈風", "A7M2  REPPU", N::Japan, E::Radial, 10.98f, 14.0f, 1.4f)
          .Wing(0.27f, 2.8f, 0.5f, -0.6f, 6)
          .Paint(kIjnGreen)
          .Ins(I::HinomaruRing)
          .Yellow()
          .Cockpit(C::Framed, 0.36f, 0.2f),
      TB("SINDEN", "J7W1", "局地戦闘機 震電", "J7W1  SHINDEN", N::Japan, E::Canard, 9.66f, 11.11f, 1.3f)
          .Wing(0.55f, 2.6f, 0.55f, -0.2f, 3)
          .Sweep(20)
          .Paint(kIjnGreen)
          .Ins(I::HinomaruRing)
          .Cockpit(C::Framed, 0.3f, 0.18f)
          .Hump(0.15f),
      TB("Ju87G", "Ju87G", "ユンカース Ju87G", "Ju87G  STUKA", N::Germany, E::Inline, 11.5f, 15.0f, 1.4f)
          .Wing(0.3f, 2.8f, 0.5f, -0.85f, 9)
          .Gull(-14)
          .Gear()
          .Paint(kLwGreen)
          .Cockpit(C::Long, 0.3f, 0.3f)
          .Hump(0)
          .Chin(0.3f),
      TB("KI83", "Ki-83", "試作遠距離戦闘機 キ83", "Ki-83", N::Japan, E::Radial, 12.5f, 15.5f, 1.2f)
          .Twins()
          .Nose(0.25f)
          .Wing(0.32f, 2.8f, 0.45f, -0.6f, 5)
          .Paint(kIjaMottle)
          .Ins(I::HinomaruRing)
          .Cockpit(C::Framed, 0.22f, 0.24f)
          .Hump(0.2f),
      TB("JINPU", "J6K1", "局地戦闘機 陣風", "J6K1  JINPU", N::Japan, E::Radial, 9.9f, 12.5f, 1.4f)
          .Wing(0.27f, 2.6f, 0.5f, -0.6f, 6)
          .Paint(kIjnGreen)
          .Ins(I::HinomaruRing)
          .Yellow()
          .Cockpit(C::Bubble, 0.38f, 0.18f),
      TB("SHUSUI", "J8M1", "局地戦闘機 秋水", "J8M1  SHUSUI", N::Japan, E::Rocket, 6.05f, 9.5f, 1.3f)
          .Wing(0.32f, 3.2f, 0.45f, -0.4f, 3)
          .Sweep(28)
          .Paint(kIjnGreen)
          .Ins(I::HinomaruRing)
          .Cockpit(C::Framed, 0.2f, 0.18f)
          .Hump(0.2f)
          .Fin(1.5f, 0),
      // 20..35: American fighters and the Heinkel jet
      TB("F2A", "F2A", "ブリュースター F2A", "F2A  BUFFALO", N::USA, E::Radial, 8.03f, 10.67f, 1.55f)
          .Wing(0.3f, 2.3f, 0.55f, -0.1f, 5)
          .Paint(kUsnBlueGrey)
          .Ins(I::Star)
          .Cockpit(C::Framed, 0.35f, 0.24f),
      TB("F4F3", "F4F", "グラマン F4F-3", "F4F-3  WILDCAT", N::USA, E::Radial, 8.76f, 11.58f, 1.45f)
          .Wing(0.3f, 2.4f, 0.55f, -0.15f, 4)
          .Tips(0.05f)
          .Paint(kUsnBlueGrey)
          .Ins(I::Star)
          .Cockpit(C::Framed, 0.36f, 0.22f),
      TB("F4F4", "F4F", "グラマン F4F-4", "F4F-4  WILDCAT", N::USA, E::Radial, 8.76f, 11.58f, 1.45f)
          .Wing(0.3f, 2.4f, 0.55f, -0.15f, 4)
          .Tips(0.05f)
          .Paint(kUsnBlueGrey)
          .Ins(I::Star)
          .Cockpit(C::Framed, 0.36f, 0.22f),
      TB("P39", "P-39", "ベル P-39", "P-39  AIRACOBRA", N::USA, E::Inline, 9.2f, 10.4f, 1.2f)
          .Wing(0.33f, 2.3f, 0.5f, -0.7f, 5)
          .Paint(kUsaafOlive)
          .Ins(I::Star)
          .Cockpit(C::Framed, 0.3f, 0.18f)
          .Hump(0.15f)
          .Spinner(0x5B5A3A),
      TB("P40", "P-40", "カーチス P-40", "P-40  WARHAWK", N::USA, E::Inline, 9.66f, 11.38f, 1.3f)
          .Wing(0.3f, 2.4f, 0.5f, -0.7f, 6)
          .Chin(0.45f)
          .Paint(kUsaafOlive)
          .Ins(I::Star)
          .Cockpit(C::Framed, 0.4f, 0.18f),
      TB("P38", "P-38", "ロッキード P-38", "P-38  LIGHTNING", N::USA, E::Inline, 11.53f, 15.85f, 1.2f)
          .Booms()
          .Wing(0.35f, 2.7f, 0.45f, -0.1f, 3)
          .Paint(kUsaafMetal)
          .Cockpit(C::Bubble, 0.18f, 0.2f)
          .Nose(0.35f)
          .Spinner(0xB0B6BC),
      TB("F6F3", "F6F", "グラマン F6F-3", "F6F-3  HELLCAT", N::USA, E::Radial, 10.24f, 13.06f, 1.6f)
          .Wing(0.28f, 2.8f, 0.55f, -0.75f, 6)
          .Tips(0.05f)
          .Paint(kUsnTriColour)
          .Cockpit(C::Framed, 0.35f, 0.2f),
      TB("F6F5", "F6F", "グラマン F6F-5", "F6F-5  HELLCAT", N::USA, E::Radial, 10.24f, 13.06f, 1.6f)
          .Wing(0.28f, 2.8f, 0.55f, -0.75f, 6)
          .Tips(0.05f)
          .Paint(kUsnSeaBlue)
          .Cockpit(C::Framed, 0.35f, 0.2f),
      TB("P47D", "P-47", "リパブリック P-47D", "P-47D  THUNDERBOLT", N::USA, E::Radial, 11.0f, 12.42f, 1.75f)
          .Wing(0.3f, 2.7f, 0.55f, -0.6f, 5)
          .Ellip(0.5f)
          .Paint(kUsaafMetal)
          .Cockpit(C::Bubble, 0.38f, 0.17f)
          .NoseColor(0xD0D0D0),
      TB("P51D", "P-51", "ノースアメリカン P-51D", "P-51D  MUSTANG", N::USA, E::Inline, 9.83f, 11.28f, 1.25f)
          .Wing(0.3f, 2.6f, 0.45f, -0.75f, 5)
          .Tips(0.06f)
          .Radiator(0.4f, 0.55f)
          .Paint(kUsaafMetal)
          .Cockpit(C::Bubble, 0.36f, 0.18f)
          .Spinner(0xD03030),
      TB("F4U", "F4U", "ヴォート F4U", "F4U  CORSAIR", N::USA, E::Radial, 10.26f, 12.5f, 1.45f)
          .Wing(0.32f, 2.6f, 0.5f, -0.5f, 9)
          .Gull(-13)
          .Paint(kUsnSeaBlue)
          .Cockpit(C::Framed, 0.45f, 0.18f),
      TB("P63", "P-63", "ベル P-63", "P-63  KINGCOBRA", N::USA, E::Inline, 10.0f, 11.68f, 1.2f)
          .Wing(0.33f, 2.3f, 0.45f, -0.7f, 5)
          .Paint(kUsaafMetal)
          .Cockpit(C::Framed, 0.3f, 0.18f)
          .Hump(0.15f)
          .Spinner(0xE0C030),
      TB("F8F", "F8F", "グラマン F8F", "F8F  BEARCAT", N::USA, E::Radial, 8.61f, 10.92f, 1.5f)
          .Wing(0.28f, 2.4f, 0.5f, -0.7f, 7)
          .Tips(0.04f)
          .Paint(kUsnSeaBlue)
          .Cockpit(C::Bubble, 0.38f, 0.17f)
          .Fin(1.2f),
      TB("P61", "P-61", "ノースロップ P-61", "P-61  BLACK WIDOW", N::USA, E::Radial, 15.11f, 20.12f, 1.8f)
          .Booms()
          .Wing(0.32f, 3.4f, 0.4f, -0.05f, 3)
          .Paint(kUsaafBlack)
          .Cockpit(C::Long, 0.12f, 0.4f)
          .Nose(0.4f),
      TB("XF5U", "XF5U", "ヴォート XF5U", "XF5U  FLYING PANCAKE", N::USA, E::Pancake, 8.7f, 7.1f, 1.1f)
          .Wing(0.2f, 6.0f, 1.0f, 0, 0)
          .Paint(kUsnSeaBlue)
          .Cockpit(C::Bubble, 0.12f, 0.18f)
          .TwinFin(),
      TB("He162", "He162", "ハインケル He162", "He162  SALAMANDER", N::Germany, E::JetTop, 9.05f, 7.2f, 1.3f)
          .Wing(0.38f, 1.9f, 0.5f, 0.7f, 3)
          .Paint(kLwGrey)
          .Cockpit(C::Bubble, 0.16f, 0.18f)
          .TwinFin()
          .Fin(0.8f),
      // 36..40: attackers and the two nation-Z types
      TB("T99SB", "D3A", "九九式艦上爆撃機", "D3A1  VAL", N::Japan, E::Radial, 10.2f, 14.37f, 1.35f)
          .Wing(0.27f, 2.6f, 0.5f, -0.75f, 6)
          .Ellip(0.8f)
          .Gear()
          .Paint(kIjnAmeiro)
          .Cockpit(C::Long, 0.3f, 0.34f)
          .Hump(0),
      TB("SUISEI", "D4Y", "艦上爆撃機 彗星", "D4Y  SUISEI", N::Japan, E::Inline, 10.22f, 11.5f, 1.3f)
          .Wing(0.3f, 2.3f, 0.5f, -0.6f, 6)
          .Paint(kIjnGreen)
          .Ins(I::HinomaruRing)
          .Cockpit(C::Long, 0.3f, 0.34f)
          .Hump(0),
      TB("SBD", "SBD", "ダグラス SBD", "SBD  DAUNTLESS", N::USA, E::Radial, 10.09f, 12.66f, 1.5f)
          .Wing(0.27f, 2.8f, 0.5f, -0.75f, 6)
          .Paint(kUsnBlueGrey)
          .Ins(I::Star)
          .Cockpit(C::Long, 0.3f, 0.34f)
          .Hump(0),
      TB("IL2", "IL-2", "イリューシン IL-2", "IL-2  SHTURMOVIK", N::Soviet, E::Inline, 11.6f, 14.6f, 1.5f)
          .Wing(0.3f, 2.9f, 0.5f, -0.7f, 6)
          .Paint(kVvsGreen)
          .Cockpit(C::Long, 0.3f, 0.28f)
          .Hump(0)
          .Radiator(0.25f, 0.3f),
      TB("MEIRYU", "MEIRYU", "試作戦闘機 冥竜", "MEIRYU", N::Special, E::Jet, 11.0f, 9.0f, 1.3f)
          .Wing(0.42f, 3.4f, 0.35f, -0.3f, 2)
          .Sweep(38)
          .Nose(0.2f)
          .Paint(kSpecial)
          .Cockpit(C::Bubble, 0.24f, 0.18f)
          .Fin(1.4f, 0.42f),
      // 41..52: German fighters, jets and the Helldiver
      TB("Bf109e", "Bf109", "メッサーシュミット Bf109E", "Bf109E-4", N::Germany, E::Inline, 8.64f, 9.87f, 1.15f)
          .Wing(0.3f, 2.0f, 0.55f, -0.75f, 6)
          .Tips(0.04f)
          .Paint(kLwGreen)
          .NoseColor(0xE0C020)
          .Cockpit(C::Framed, 0.36f, 0.17f),
      TB("Bf109f", "Bf109", "メッサーシュミット Bf109F", "Bf109F-4", N::Germany, E::Inline, 8.94f, 9.92f, 1.15f)
          .Wing(0.3f, 2.0f, 0.5f, -0.75f, 6)
          .Paint(kLwGrey)
          .Cockpit(C::Framed, 0.37f, 0.17f)
          .Spinner(0xE8E8E8),
      TB("Bf109g", "Bf109", "メッサーシュミット Bf109G", "Bf109G-6", N::Germany, E::Inline, 9.02f, 9.92f, 1.15f)
          .Wing(0.3f, 2.0f, 0.5f, -0.75f, 6)
          .Paint(kLwGrey)
          .Cockpit(C::Framed, 0.37f, 0.17f)
          .Band(0xD8C020),
      TB("Fw190A", "Fw190", "フォッケウルフ Fw190A", "Fw190A-8", N::Germany, E::Radial, 8.95f, 10.5f, 1.25f)
          .Wing(0.26f, 2.3f, 0.5f, -0.75f, 5)
          .Paint(kLwGrey)
          .Cockpit(C::Bubble, 0.38f, 0.17f)
          .Band(0xD8C020),
      TB("Fw190D", "Fw190D", "フォッケウルフ Fw190D", "Fw190D-9", N::Germany, E::Inline, 10.2f, 10.5f, 1.25f)
          .Nose(0.85f)
          .Wing(0.32f, 2.3f, 0.5f, -0.75f, 5)
          .Paint(kLwDark)
          .Cockpit(C::Bubble, 0.42f, 0.16f)
          .Band(0xD8C020),
      TB("Ta152H", "Ta152", "フォッケウルフ Ta152H", "Ta152H-1", N::Germany, E::Inline, 10.8f, 14.44f, 1.25f)
          .Nose(0.85f)
          .Wing(0.33f, 2.2f, 0.45f, -0.75f, 5)
          .Paint(kLwDark)
          .Cockpit(C::Bubble, 0.43f, 0.16f)
          .Fin(1.15f),
      TB("Bf110E", "Bf110", "メッサーシュミット Bf110E", "Bf110E", N::Germany, E::Inline, 12.3f, 16.3f, 1.3f)
          .Twins()
          .Nose(0.3f)
          .Wing(0.3f, 2.9f, 0.45f, -0.7f, 5)
          .Paint(kLwGrey)
          .Cockpit(C::Long, 0.22f, 0.4f)
          .Hump(0)
          .TwinFin()
          .Fin(0.7f, 0.34f),
      TB("Me262A", "Me262", "メッサーシュミット Me262A", "Me262A-1a", N::Germany, E::Jet, 10.6f, 12.5f, 1.3f)
          .Twins()
          .Nose(0.15f)
          .Wing(0.38f, 3.0f, 0.45f, -0.75f, 5)
          .Sweep(18)
          .Paint(kLwDark)
          .Cockpit(C::Framed, 0.38f, 0.18f)
          .Hump(0.1f),
      TB("Do335", "Do335", "ドルニエ Do335", "Do335A  PFEIL", N::Germany, E::PushPull, 13.85f, 13.8f, 1.4f)
          .Wing(0.38f, 2.9f, 0.45f, -0.7f, 4)
          .Paint(kLwDark)
          .Cockpit(C::Framed, 0.3f, 0.17f)
          .Ventral(),
      TB("Me410", "Me410", "メッサーシュミット Me410", "Me410A  HORNISSE", N::Germany, E::Inline, 12.4f, 16.35f, 1.4f)
          .Twins()
          .Nose(0.45f)
          .Wing(0.3f, 3.0f, 0.45f, -0.6f, 5)
          .Paint(kLwGrey)
          .Cockpit(C::Long, 0.12f, 0.34f)
          .Hump(0),
      TB("Me163", "Me163", "メッサーシュミット Me163", "Me163B  KOMET", N::Germany, E::Rocket, 5.7f, 9.3f, 1.4f)
          .Wing(0.32f, 3.0f, 0.45f, -0.4f, 3)
          .Sweep(27)
          .Paint(kLwDark)
          .Cockpit(C::Framed, 0.22f, 0.17f)
          .Hump(0.2f)
          .Fin(1.5f, 0),
      TB("SB2C", "SB2C", "カーチス SB2C", "SB2C  HELLDIVER", N::USA, E::Radial, 11.18f, 15.15f, 1.6f)
          .Wing(0.28f, 3.1f, 0.5f, -0.7f, 6)
          .Paint(kUsnSeaBlue)
          .Cockpit(C::Long, 0.3f, 0.34f)
          .Hump(0)
          .Fin(1.3f),
      // 53..64: British types
      TB("SPIT1", "Spit I", "スーパーマリン スピットファイア I", "SPITFIRE Mk.I", N::Britain, E::Inline, 9.12f, 11.23f,
         1.15f)
          .Wing(0.3f, 2.5f, 0.5f, -0.75f, 6)
          .Ellip(1)
          .Paint(kRafEarly)
          .Cockpit(C::Framed, 0.4f, 0.17f)
          .Radiator(0.2f, 0.42f),
      TB("SPIT5", "Spit V", "スーパーマリン スピットファイア V", "SPITFIRE Mk.V", N::Britain, E::Inline, 9.12f, 11.23f,
         1.15f)
          .Wing(0.3f, 2.5f, 0.5f, -0.75f, 6)
          .Ellip(1)
          .Paint(kRafEarly)
          .Band(0xBCC4A8)
          .Cockpit(C::Framed, 0.4f, 0.17f)
          .Radiator(0.2f, 0.42f),
      TB("SPIT9", "Spit IX", "スーパーマリン スピットファイア IX", "SPITFIRE Mk.IX", N::Britain, E::Inline, 9.47f,
         11.23f, 1.15f)
          .Wing(0.3f, 2.5f, 0.5f, -0.75f, 6)
          .Ellip(1)
          .Paint(kRafLate)
          .Band(0xBCC4A8)
          .Yellow()
          .Cockpit(C::Framed, 0.41f, 0.17f)
          .Radiator(0.2f, 0.42f),
      TB("SPIT21", "Spit 21", "スーパーマリン スピットファイア 21", "SPITFIRE F.21", N::Britain, E::Inline, 9.9f,
         11.25f, 1.2f)
          .Wing(0.31f, 2.5f, 0.5f, -0.75f, 6)
          .Ellip(0.6f)
          .Paint(kRafLate)
          .Band(0xBCC4A8)
          .Yellow()
          .Cockpit(C::Framed, 0.42f, 0.16f)
          .Radiator(0.2f, 0.44f)
          .Fin(1.15f),
      TB("Hurric1", "Hurri", "ホーカー ハリケーン I", "HURRICANE Mk.I", N::Britain, E::Inline, 9.59f, 12.19f, 1.35f)
          .Wing(0.3f, 2.6f, 0.55f, -0.75f, 6)
          .Radiator(0.35f, 0.48f)
          .Paint(kRafEarly)
          .Hump(0.5f)
          .Cockpit(C::Framed, 0.38f, 0.17f),
      TB("Hurric2", "Hurri", "ホーカー ハリケーン II", "HURRICANE Mk.IIc", N::Britain, E::Inline, 9.84f, 12.19f, 1.35f)
          .Wing(0.3f, 2.6f, 0.55f, -0.75f, 6)
          .Radiator(0.35f, 0.48f)
          .Paint(kRafLate)
          .Band(0xBCC4A8)
          .Hump(0.5f)
          .Cockpit(C::Framed, 0.38f, 0.17f),
      TB("Mosq6", "Mosq", "デ・ハビランド モスキート", "MOSQUITO FB.VI", N::Britain, E::Inline, 12.47f, 16.51f, 1.4f)
          .Twins()
          .Nose(0.6f)
          .Wing(0.3f, 3.0f, 0.45f, -0.2f, 5)
          .Paint(kRafLate)
          .Cockpit(C::Framed, 0.2f, 0.2f)
          .Hump(0.15f),
      TB("Typhoon", "Typh", "ホーカー タイフーン", "TYPHOON Mk.IB", N::Britain, E::Inline, 9.73f, 12.67f, 1.45f)
          .Wing(0.3f, 2.8f, 0.5f, -0.7f, 6)
          .Chin(0.6f)
          .Paint(kRafLate)
          .Band(0xBCC4A8)
          .Yellow()
          .Cockpit(C::Bubble, 0.38f, 0.16f),
      TB("Tempest", "Temp", "ホーカー テンペスト", "TEMPEST Mk.V", N::Britain, E::Inline, 10.26f, 12.5f, 1.45f)
          .Wing(0.32f, 2.8f, 0.45f, -0.7f, 6)
          .Ellip(0.6f)
          .Chin(0.5f)
          .Paint(kRafLate)
          .Band(0xBCC4A8)
          .Yellow()
          .Cockpit(C::Bubble, 0.4f, 0.16f)
          .Fin(1.15f),
      TB("BeauF10", "Beau", "ブリストル ボーファイター", "BEAUFIGHTER TF.X", N::Britain, E::Radial, 12.6f, 17.63f, 1.6f)
          .Twins()
          .Nose(0.7f)
          .Wing(0.3f, 3.2f, 0.45f, -0.2f, 4)
          .Paint(kRafLate)
          .Cockpit(C::Framed, 0.12f, 0.15f)
          .Hump(0.25f),
      TB("Blenheim", "Blen", "ブリストル ブレニム", "BLENHEIM Mk.IV", N::Britain, E::Radial, 12.12f, 17.17f, 1.5f)
          .Twins()
          .Nose(0.5f)
          .Wing(0.3f, 3.0f, 0.45f, -0.2f, 5)
          .Paint(kRafEarly)
          .Cockpit(C::Glazed, 0.0f, 0.3f)
          .Hump(0.2f),
      TB("BARRACUDA", "Barra", "フェアリー バラクーダ", "BARRACUDA Mk.II", N::Britain, E::Inline, 12.12f, 14.99f, 1.6f)
          .Wing(0.3f, 2.9f, 0.5f, 0.85f, 4)
          .Paint(kRafLate)
          .Cockpit(C::Long, 0.27f, 0.36f)
          .Hump(0)
          .Fin(1.2f),
      // 65..67
      TB("RYUSEI", "B7A", "艦上攻撃機 流星", "B7A2  RYUSEI", N::Japan, E::Radial, 11.49f, 14.4f, 1.45f)
          .Wing(0.3f, 2.7f, 0.5f, -0.2f, 8)
          .Gull(-12)
          .Paint(kIjnGreen)
          .Ins(I::HinomaruRing)
          .Yellow()
          .Cockpit(C::Long, 0.3f, 0.3f)
          .Hump(0),
      TB("Ju87D", "Ju87", "ユンカース Ju87D", "Ju87D  STUKA", N::Germany, E::Inline, 11.5f, 13.8f, 1.4f)
          .Wing(0.3f, 2.8f, 0.5f, -0.85f, 9)
          .Gull(-14)
          .Gear()
          .Paint(kLwGreen)
          .Cockpit(C::Long, 0.3f, 0.3f)
          .Hump(0)
          .Chin(0.3f),
      TB("Ju88G", "Ju88", "ユンカース Ju88G", "Ju88G-6", N::Germany, E::Radial, 15.5f, 20.08f, 1.6f)
          .Twins()
          .Nose(0.55f)
          .Wing(0.3f, 3.6f, 0.45f, -0.3f, 5)
          .Paint(kLwGrey)
          .Cockpit(C::Framed, 0.08f, 0.2f)
          .Hump(0.2f)
          .Fin(1.2f),
  };
}

// The large aircraft, six rows made with the same builder and in the same way as the fighters.
// They form a list of their own, so positions start again at 0 with Betty.
std::vector<TPlane> MakeBombers() {
  // Each row states engine count, nose, hump and both Fin arguments, leaving little to the
  // defaults. The Hump(0) calls on LCaster and He111H matter most: these are Inline, so without
  // them the constructor's 0.25 spine would remain. LCaster is also the one row here with a Framed
  // canopy set back from the nose, at 0.12, and with two fins.
  return {
      TB("Betty", "G4M", "一式陸上攻撃機", "G4M  BETTY", N::Japan, E::Radial, 20.0f, 25.0f, 2.2f)
          .Twins()
          .Nose(0.55f)
          .Wing(0.3f, 4.6f, 0.45f, -0.05f, 4)
          .Paint(kIjnGreen)
          .Ins(I::HinomaruRing)
          .Cockpit(C::Glazed, 0.0f, 0.12f)
          .Hump(0)
          .Fin(1.2f, 0.3f),
      TB("B17E", "B-17", "ボーイング B-17E", "B-17E  FLYING FORTRESS", N::USA, E::Radial, 22.66f, 31.62f, 2.4f)
          .Twins(4)
          .Nose(0.55f)
          .Wing(0.33f, 5.6f, 0.45f, -0.5f, 4)
          .Paint(kUsaafOlive)
          .Ins(I::Star)
          .Cockpit(C::Glazed, 0.0f, 0.08f)
          .Hump(0)
          .Fin(1.9f, 0.36f),
      TB("B29", "B-29", "ボーイング B-29", "B-29  SUPERFORTRESS", N::USA, E::Radial, 30.18f, 43.05f, 2.9f)
          .Twins(4)
          .Nose(0.9f)
          .Wing(0.36f, 5.2f, 0.35f, -0.3f, 4)
          .Paint(kUsaafMetal)
          .Cockpit(C::Glazed, 0.0f, 0.06f)
          .Hump(0)
          .Fin(2.1f, 0.33f),
      TB("LCaster", "Lanc", "アブロ ランカスター", "LANCASTER B.I", N::Britain, E::Inline, 21.11f, 31.09f, 2.6f)
          .Twins(4)
          .Nose(0.6f)
          .Wing(0.3f, 5.0f, 0.45f, 0.1f, 4)
          .Paint(kRafBomber)
          .Cockpit(C::Framed, 0.12f, 0.12f)
          .Hump(0)
          .TwinFin()
          .Fin(1.3f, 0.4f),
      TB("He111H", "He111", "ハインケル He111H", "He111H-6", N::Germany, E::Inline, 16.4f, 22.6f, 2.0f)
          .Twins()
          .Nose(0.8f)
          .Wing(0.3f, 4.4f, 0.45f, -0.4f, 4)
          .Ellip(0.7f)
          .Paint(kLwGreen)
          .Cockpit(C::Glazed, 0.0f, 0.14f)
          .Hump(0)
          .Fin(1.2f, 0.33f),
      TB("Hiryu", "Ki-67", "四式重爆撃機 飛龍", "Ki-67  HIRYU", N::Japan, E::Radial, 18.7f, 22.5f, 1.9f)
          .Twins()
          .Nose(0.6f)
          .Wing(0.32f, 4.0f, 0.45f, -0.3f, 5)
          .Paint(kIjaGreen)
          .Ins(I::HinomaruRing)
          .Cockpit(C::Glazed, 0.0f, 0.1f)
          .Hump(0.1f)
          .Fin(1.3f, 0.33f),
  };
}

}  // namespace

// Access to the fighter and attacker table. It returns a reference to a const vector that lasts
// until the program ends, so callers may keep pointers to rows but must copy a TPlane to change
// it.
const std::vector<TPlane>& AircraftRows() {
  // Built on the first call and reused afterwards; the language guarantees a single initialisation
  // even if several threads arrive together. Building this late also lets the scheme constants
  // above be ready before the rows copy them, provided the first call comes once main is running.
  static const std::vector<TPlane> kRows = MakeAircraft();
  return kRows;
}

// Same arrangement for the bombers, with its own vector built on its own first call. An index is
// only meaningful together with its table: 0 is Betty here and ZERO21 in AircraftRows.
const std::vector<TPlane>& BomberRows() {
  static const std::vector<TPlane> kRows = MakeBombers();
  return kRows;
}

}  // namespace orv::gen
