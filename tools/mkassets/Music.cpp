// The four pieces of music, written as note data and arranged by a few
// rules (bass lines, sustained chords, arpeggios, ostinati, drum patterns),
// then stored as type-1 Standard MIDI Files with General MIDI instruments.
// Every piece is a whole number of bars whose last chord leads back to the
// first, so it loops without a seam. The parts are balanced so that the tune
// sits on top, in the game's soundfont and in others: where one patch is far
// louder in one soundfont than another (the string ensemble, the low brass),
// a second patch doubles the part, so its weight holds either way.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Generator.h"

namespace orv::gen {

namespace {

constexpr int kPpq = 480, kBar = 4 * kPpq, kEighth = kPpq / 2;

struct TNote {
  int Tick, Len, Key, Vel;
};

struct TTrack {
  std::string Name;
  int Channel = 0, Program = 0, Volume = 100, Pan = 64, Reverb = 40;
  std::vector<TNote> Notes;
  void Add(int tick, int len, int key, int vel) {
    if (len > 0 && key >= 0 && key < 128) Notes.push_back({tick, len, key, std::clamp(vel, 1, 127)});
  }
};

struct TChord {
  int Root = 0;                // MIDI pitch class 0..11
  std::vector<int> Intervals;  // from the root
};

// "Em", "C", "B7", "F#dim", "Bbm7", "Dsus": root letter, accidental, kind.
TChord ParseChord(const std::string& s) {
  static const std::map<char, int> kPc = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
  TChord c;
  size_t i = 1;
  c.Root = kPc.at(s[0]);
  if (i < s.size() && s[i] == '#') c.Root = (c.Root + 1) % 12, ++i;
  if (i < s.size() && s[i] == 'b') c.Root = (c.Root + 11) % 12, ++i;
  std::string kind = s.substr(i);
  if (kind == "m")
    c.Intervals = {0, 3, 7};
  else if (kind == "7")
    c.Intervals = {0, 4, 7, 10};
  else if (kind == "m7")
    c.Intervals = {0, 3, 7, 10};
  else if (kind == "maj7")
    c.Intervals = {0, 4, 7, 11};
  else if (kind == "dim")
    c.Intervals = {0, 3, 6};
  else if (kind == "sus")
    c.Intervals = {0, 5, 7};
  else
    c.Intervals = {0, 4, 7};
  return c;
}

std::vector<TChord> Chords(const std::string& bars) {
  std::vector<TChord> out;
  std::istringstream in(bars);
  std::string t;
  while (in >> t) out.push_back(ParseChord(t));
  return out;
}

// Chord tone k (0 = root, counting upward through the chord's notes) at or above base.
int ChordTone(const TChord& c, int k, int base) {
  const int n = int(c.Intervals.size());
  int oct = k >= 0 ? k / n : -((-k + n - 1) / n);
  int idx = k - oct * n;
  int root = base + ((c.Root - base % 12) + 12) % 12;
  return root + c.Intervals[size_t(idx)] + 12 * oct;
}

// A melody as "degree:eighths" words: degrees 1..7 of the scale, 8 and up an
// octave higher, 0 and below lower; a trailing # or b alters; "r" rests.
std::vector<std::pair<int, int>> ParseMelody(const std::string& text, int tonic, bool minor) {
  static const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11}, kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
  std::vector<std::pair<int, int>> out;
  std::istringstream in(text);
  std::string w;
  while (in >> w) {
    if (w == "|") continue;
    size_t colon = w.find(':');
    std::string deg = w.substr(0, colon);
    int len = std::stoi(w.substr(colon + 1));
    if (deg == "r") {
      out.push_back({-1, len});
      continue;
    }
    int alter = 0;
    if (deg.back() == '#')
      alter = 1, deg.pop_back();
    else if (deg.back() == 'b')
      alter = -1, deg.pop_back();
    int d = std::stoi(deg) - 1;
    int oct = d >= 0 ? d / 7 : -((-d + 6) / 7);
    int step = d - oct * 7;
    out.push_back({tonic + (minor ? kMinor : kMajor)[step] + 12 * oct + alter, len});
  }
  return out;
}

// Places a melody from bar `bar`; returns the bar after it.
int PutMelody(TTrack& t, int bar, const std::string& text, int tonic, bool minor, int vel, int shift = 0) {
  int tick = bar * kBar;
  for (auto [key, len] : ParseMelody(text, tonic, minor)) {
    const int accent = tick % kBar == 0 ? 8 : (tick % kBar == 2 * kPpq ? 4 : 0);
    if (key >= 0) t.Add(tick, len * kEighth - 20, key + shift, vel + accent);
    tick += len * kEighth;
  }
  return tick / kBar;
}

// ---- accompaniment rules ---------------------------------------------------

void Pad(TTrack& t, int bar, const TChord& c, int base, int vel) {
  for (int k = 0; k < int(c.Intervals.size()) && k < 4; ++k) t.Add(bar * kBar, kBar - 30, ChordTone(c, k, base), vel);
}
void Bass(TTrack& t, int bar, const TChord& c, int base, int vel, int style) {
  const int r = ChordTone(c, 0, base), f = r + 7;
  const int b = bar * kBar;
  switch (style) {
    case 0:  // half notes: root, fifth
      t.Add(b, 2 * kPpq - 40, r, vel);
      t.Add(b + 2 * kPpq, 2 * kPpq - 40, f, vel - 10);
      break;
    case 1:  // driving eighths on the root, the fifth at the end
      for (int i = 0; i < 8; ++i) t.Add(b + i * kEighth, kEighth - 30, i == 6 ? f : r, vel - (i % 2) * 12);
      break;
    default:  // march: root and fifth on the beats
      for (int i = 0; i < 4; ++i) t.Add(b + i * kPpq, kPpq / 2, i % 2 ? f - 12 : r, vel - (i % 2) * 10);
      break;
  }
}
void Arpeggio(TTrack& t, int bar, const TChord& c, int base, int vel) {
  const int order[8] = {0, 1, 2, 3, 4, 3, 2, 1};
  for (int i = 0; i < 8; ++i)
    t.Add(bar * kBar + i * kEighth, kEighth * 2, ChordTone(c, order[i], base), vel - (i % 2) * 10);
}
void Ostinato(TTrack& t, int bar, const TChord& c, int base, int vel) {
  const int r = ChordTone(c, 0, base);
  const int pat[8] = {0, 0, 7, 0, 0, 7, 12, 7};
  for (int i = 0; i < 8; ++i) t.Add(bar * kBar + i * kEighth, kEighth - 40, r + pat[i], vel + (i % 4 == 0 ? 12 : 0));
}
void Stabs(TTrack& t, int bar, const TChord& c, int base, int vel, bool busy) {
  const int at[3] = {0, 3 * kEighth, 6 * kEighth};
  for (int s = 0; s < (busy ? 3 : 1); ++s)
    for (int k = 0; k < 3; ++k) t.Add(bar * kBar + at[s], kEighth + 60, ChordTone(c, k, base), vel);
}
void Timpani(TTrack& t, int bar, const TChord& c, int vel, bool roll) {
  const int r = ChordTone(c, 0, 41);
  if (!roll) {
    t.Add(bar * kBar, kPpq, r, vel);
    return;
  }
  for (int i = 0; i < 16; ++i) t.Add(bar * kBar + i * kPpq / 4, kPpq / 4, r, vel - 30 + i * 3);
}

// Drums on channel 10: kick 36, snare 38, hat 42, crash 49, ride 51.
void Drums(TTrack& t, int bar, int style, bool fill) {
  const int b = bar * kBar;
  switch (style) {
    case 0:  // rock-steady battle beat
      for (int i = 0; i < 8; ++i) t.Add(b + i * kEighth, 60, 42, i % 2 ? 60 : 80);
      for (int i : {0, 3, 4}) t.Add(b + i * kEighth, 60, 36, 100);
      for (int i : {2, 6}) t.Add(b + i * kEighth, 60, 38, 100);
      break;
    case 1:  // military march: snare figure, bass drum on the beats
      for (int i = 0; i < 4; ++i) t.Add(b + i * kPpq, 60, 36, 90);
      for (int i : {0, 2, 3, 4, 6, 7}) t.Add(b + i * kEighth, 60, 38, i % 2 ? 64 : 92);
      break;
    case 2:  // sparse, tense: a heartbeat and a ride
      t.Add(b, 60, 36, 96);
      t.Add(b + 3 * kEighth, 60, 36, 70);
      for (int i = 0; i < 4; ++i) t.Add(b + i * kPpq, 60, 51, i == 0 ? 66 : 56);
      break;
    default:  // light: a closed hat, a soft kick and a rim click on four
      for (int i = 0; i < 8; ++i) t.Add(b + i * kEighth, 60, 42, i % 2 ? 52 : 66);
      for (int i : {0, 4}) t.Add(b + i * kEighth, 60, 36, 80);
      t.Add(b + 6 * kEighth, 60, 37, 62);
      break;
  }
  if (fill)
    for (int i = 0; i < 8; ++i) t.Add(b + kBar / 2 + i * kPpq / 4, 40, 38, 60 + i * 7);
}

// A crash cymbal marking the start of a section.
void Crash(TTrack& drums, int bar, int vel) { drums.Add(bar * kBar, 2 * kPpq, 49, vel); }

// The same notes for another patch on another channel.
TTrack Double(const TTrack& t, const char* name, int ch, int program, int volume, int pan) {
  TTrack d = t;
  d.Name = name;
  d.Channel = ch;
  d.Program = program;
  d.Volume = volume;
  d.Pan = pan;
  return d;
}

// The dynamics of a piece: a velocity offset per bar, gliding within each
// bar towards the next bar's, so a rising row is a crescendo. Sections are
// given as (offset at the first bar, offset at the last bar), 8 bars each.
std::vector<int> Curve(std::initializer_list<std::pair<int, int>> sections) {
  std::vector<int> bars;
  for (auto [from, to] : sections)
    for (int i = 0; i < 8; ++i) bars.push_back(from + (to - from) * i / 7);
  return bars;
}
void Dynamics(TTrack& t, const std::vector<int>& curve, int percent = 100) {
  for (TNote& n : t.Notes) {
    const size_t bar = size_t(n.Tick / kBar);
    if (bar >= curve.size()) continue;
    const double f = double(n.Tick % kBar) / kBar;
    const double next = bar + 1 < curve.size() ? curve[bar + 1] : curve[bar];
    const double d = (curve[bar] + (next - curve[bar]) * f) * percent / 100;
    n.Vel = std::clamp(n.Vel + int(d + (d < 0 ? -0.5 : 0.5)), 1, 127);
  }
}

// ---- Standard MIDI File --------------------------------------------------------

void Var(std::vector<uint8_t>& b, uint32_t v) {
  uint8_t tmp[5];
  int n = 0;
  do {
    tmp[n++] = uint8_t(v & 0x7F);
    v >>= 7;
  } while (v);
  while (n--) b.push_back(uint8_t(tmp[n] | (n ? 0x80 : 0)));
}
void Be32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 3; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
}

struct TEvent {
  int Tick, Order;
  std::vector<uint8_t> Data;
};

std::vector<uint8_t> Chunk(std::vector<TEvent> ev, int endTick) {
  std::stable_sort(ev.begin(), ev.end(), [](const TEvent& a, const TEvent& b) {
    return a.Tick != b.Tick ? a.Tick < b.Tick : a.Order < b.Order;
  });
  std::vector<uint8_t> body;
  int last = 0;
  for (const TEvent& e : ev) {
    Var(body, uint32_t(e.Tick - last));
    last = e.Tick;
    body.insert(body.end(), e.Data.begin(), e.Data.end());
  }
  Var(body, uint32_t(std::max(0, endTick - last)));
  body.insert(body.end(), {0xFF, 0x2F, 0x00});
  std::vector<uint8_t> c{'M', 'T', 'r', 'k'};
  Be32(c, uint32_t(body.size()));
  c.insert(c.end(), body.begin(), body.end());
  return c;
}

// The level of each 8-bar section in dB, carried by the channels' expression
// (CC 11): a quieter section drops at its first beat; a louder one is reached
// by a swell over the bar before it. The first section's level is set at the
// start, so the loop comes back to it.
void Expression(std::vector<TEvent>& ev, uint8_t ch, const std::vector<double>& sections) {
  auto value = [](double dB) { return uint8_t(std::clamp(int(std::lround(127 * std::pow(10.0, dB / 40))), 1, 127)); };
  for (size_t s = 0; s < sections.size(); ++s) {
    const int start = int(s) * 8 * kBar;
    if (s == 0 || sections[s] <= sections[s - 1]) ev.push_back({start, 5, {uint8_t(0xB0 | ch), 11, value(sections[s])}});
    if (s + 1 < sections.size() && sections[s + 1] > sections[s])
      for (int i = 1; i <= 8; ++i) {
        const double dB = sections[s] + (sections[s + 1] - sections[s]) * i / 8.0;
        ev.push_back({start + 7 * kBar + (i - 1) * kEighth, 5, {uint8_t(0xB0 | ch), 11, value(dB)}});
      }
  }
}

std::vector<uint8_t> Smf(int bpm, int bars, const std::vector<TTrack>& tracks, const std::vector<double>& sections) {
  const int end = bars * kBar;
  std::vector<uint8_t> out{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
  out.push_back(uint8_t((tracks.size() + 1) >> 8));
  out.push_back(uint8_t(tracks.size() + 1));
  out.push_back(uint8_t(kPpq >> 8));
  out.push_back(uint8_t(kPpq & 0xFF));
  const uint32_t us = uint32_t(60000000 / bpm);
  std::vector<TEvent> meta{{0, 0, {0xFF, 0x51, 0x03, uint8_t(us >> 16), uint8_t(us >> 8), uint8_t(us)}},
                           {0, 1, {0xFF, 0x58, 0x04, 4, 2, 24, 8}}};
  std::vector<uint8_t> c = Chunk(meta, end);
  out.insert(out.end(), c.begin(), c.end());
  for (const TTrack& t : tracks) {
    const uint8_t ch = uint8_t(t.Channel & 15);
    std::vector<TEvent> ev;
    std::vector<uint8_t> name{0xFF, 0x03, uint8_t(t.Name.size())};
    name.insert(name.end(), t.Name.begin(), t.Name.end());
    ev.push_back({0, 0, name});
    if (t.Channel != 9) ev.push_back({0, 1, {uint8_t(0xC0 | ch), uint8_t(t.Program)}});
    ev.push_back({0, 2, {uint8_t(0xB0 | ch), 7, uint8_t(t.Volume)}});
    ev.push_back({0, 3, {uint8_t(0xB0 | ch), 10, uint8_t(t.Pan)}});
    ev.push_back({0, 4, {uint8_t(0xB0 | ch), 91, uint8_t(t.Reverb)}});
    Expression(ev, ch, sections);
    for (const TNote& n : t.Notes) {
      // Nothing sounds past the end: the loop starts again there.
      const int off = std::min(n.Tick + n.Len, end);
      if (n.Tick >= end || off <= n.Tick) continue;
      ev.push_back({n.Tick, 20, {uint8_t(0x90 | ch), uint8_t(n.Key), uint8_t(n.Vel)}});
      ev.push_back({off, 10, {uint8_t(0x80 | ch), uint8_t(n.Key), 0}});
    }
    std::vector<uint8_t> tc = Chunk(ev, end);
    out.insert(out.end(), tc.begin(), tc.end());
  }
  return out;
}

TTrack Track(const char* name, int ch, int program, int volume, int pan, int reverb = 40) {
  TTrack t;
  t.Name = name;
  t.Channel = ch;
  t.Program = program;
  t.Volume = volume;
  t.Pan = pan;
  t.Reverb = reverb;
  return t;
}

// Channel volumes, set by rendering each part alone (see the pieces): the
// tune on top, the strings 8 to 10 dB under it.
struct TVolumes {
  int Bgm1Lead = 120, Bgm1Brass = 76, Bgm1Stab = 67, Bgm1Str = 41, Bgm1Pizz = 78, Bgm1Bass = 96, Bgm1Timp = 86,
      Bgm1Drums = 100, Bgm1Horn = 96;
  int Bgm2Horn = 110, Bgm2Str = 37, Bgm2Slow = 64, Bgm2Harp = 88, Bgm2Bass = 90, Bgm2Timp = 80, Bgm2Flute = 101,
      Bgm2Cym = 110;
  int Bgm3Tpt = 122, Bgm3Tbn = 64, Bgm3Horn = 80, Bgm3Str = 39, Bgm3Slow = 69, Bgm3Tuba = 83, Bgm3Cb = 95,
      Bgm3Drums = 92, Bgm3Timp = 75, Bgm3Pic = 80;
  int Bgm4Horn = 105, Bgm4Low = 40, Bgm4Trem = 100, Bgm4Cb = 94, Bgm4Bells = 110, Bgm4Choir = 100, Bgm4Timp = 76,
      Bgm4Drums = 127;
};
constexpr TVolumes kVol;

// ---- the pieces ------------------------------------------------------------------

// Menu theme: a calm, noble tune in D major for horn over strings and harp.
std::vector<uint8_t> MenuTheme() {
  const int tonic = 62;  // D
  const std::vector<TChord> a = Chords("D Bm G A D F#m G A"), b = Chords("Bm G D A Bm G Em A7");
  const std::string melA =
      "1:3 2:1 3:2 5:2 | 6:4 5:2 3:2 | 4:3 5:1 6:2 4:2 | 5:6 r:2 | "
      "8:3 7:1 6:2 5:2 | 3:2 5:2 7:4 | 6:3 5:1 4:2 6:2 | 5:8";
  const std::string melB =
      "3:2 6:2 8:3 7:1 | 6:4 4:4 | 5:3 3:1 1:2 3:2 | 2:6 r:2 | "
      "3:2 6:2 8:2 10:2 | 9:4 8:2 6:2 | 6:3 4:1 2:2 4:2 | 5:4 7:2 9:2";
  TTrack horn = Track("Horn", 0, 60, kVol.Bgm2Horn, 60, 60), strings = Track("Strings", 1, 48, kVol.Bgm2Str, 70, 70),
         harp = Track("Harp", 2, 46, kVol.Bgm2Harp, 40, 60), bass = Track("Contrabass", 3, 43, kVol.Bgm2Bass, 64, 50),
         timp = Track("Timpani", 4, 47, kVol.Bgm2Timp, 64, 50), flute = Track("Flute", 5, 73, kVol.Bgm2Flute, 84, 70),
         cym = Track("Cymbal", 9, 0, kVol.Bgm2Cym, 70, 70);
  // Form: A B A' B' (32 bars, about 83 seconds at 92 beats a minute).
  const std::string forms[4] = {melA, melB, melA, melB};
  for (int s = 0; s < 4; ++s) {
    const std::vector<TChord>& ch = s % 2 ? b : a;
    const int bar0 = s * 8;
    if (s < 2)
      PutMelody(horn, bar0, forms[s], tonic, false, 86);
    else
      PutMelody(flute, bar0, forms[s], tonic, false, 86, 12);
    if (s >= 2) PutMelody(horn, bar0, forms[s], tonic, false, 66, -12);
    cym.Add(bar0 * kBar, 4 * kPpq, 57, s == 0 ? 72 : 84);
    for (int i = 0; i < 8; ++i) {
      Pad(strings, bar0 + i, ch[size_t(i)], 57, s == 0 ? 62 : 70);
      if (s > 0) Arpeggio(harp, bar0 + i, ch[size_t(i)], 62, 70);
      Bass(bass, bar0 + i, ch[size_t(i)], 38, 84, 0);
      if (i == 0 || i == 4) Timpani(timp, bar0 + i, ch[size_t(i)], 78, false);
    }
  }
  Timpani(timp, 31, b[7], 90, true);
  // A swell of the suspended cymbal into the return of the tune.
  for (int i = 0; i < 8; ++i) cym.Add(15 * kBar + 2 * kPpq + i * kPpq / 4, kPpq / 4, 51, 36 + 5 * i);
  const std::vector<int> curve = Curve({{-2, 2}, {-2, 6}, {0, 4}, {2, 6}});
  for (TTrack* t : {&horn, &strings, &harp, &bass, &timp, &flute}) Dynamics(*t, curve);
  Dynamics(cym, curve, 50);
  TTrack slow = Double(strings, "Slow strings", 6, 49, kVol.Bgm2Slow, 58);
  return Smf(92, 32, {horn, strings, slow, harp, bass, timp, flute, cym}, {-3.5, 0, -2, 0});
}

// Battle: driving E minor, string ostinato, brass and a trumpet tune.
std::vector<uint8_t> BattleDrive() {
  const int tonic = 64;  // E
  const std::vector<TChord> a = Chords("Em Em C D Em Am B7 B7"), b = Chords("C D Em Em Am Bm C B7"),
                            c = Chords("Am Em Am Em C D B7 B7");
  const std::string melA =
      "5:2 5:1 5:1 8:4 | 7:2 6:2 5:2 3:2 | 3:3 5:1 6:4 | 4:2 2:2 7:4 | "
      "5:2 8:2 10:3 9:1 | 8:2 6:2 4:4 | 2:2 7#:2 5:4 | 5:6 r:2";
  const std::string melB =
      "3:2 5:2 6:4 | 4:2 6:2 7:4 | 8:3 7:1 5:4 | 3:4 r:4 | "
      "4:3 6:1 8:4 | 7:3 5:1 2:4 | 3:2 5:2 6:2 8:2 | 7#:8";
  TTrack lead = Track("Trumpet", 0, 56, kVol.Bgm1Lead, 64, 40), brass = Track("Brass", 1, 61, kVol.Bgm1Brass, 50, 40),
         str = Track("Strings", 2, 48, kVol.Bgm1Str, 76, 50), bass = Track("Bass", 3, 33, kVol.Bgm1Bass, 64, 20),
         timp = Track("Timpani", 4, 47, kVol.Bgm1Timp, 64, 40), drums = Track("Drums", 9, 0, kVol.Bgm1Drums, 64, 30),
         horn = Track("Horns", 5, 60, kVol.Bgm1Horn, 40, 50);
  // A A' B A'' C B' (48 bars, 80 seconds at 144).
  struct TSec {
    const std::vector<TChord>* Ch;
    const std::string* Mel;
    int Layers;  // 1 melody, 2 brass, 4 drums, 8 light drums
  };
  const std::string none;
  const TSec form[6] = {{&a, &melA, 1 | 8},     {&a, &melA, 1 | 2 | 4}, {&b, &melB, 1 | 4},
                        {&a, &melA, 1 | 2 | 4}, {&c, &none, 2 | 4},     {&b, &melB, 1 | 2 | 4}};
  for (int s = 0; s < 6; ++s) {
    const int bar0 = s * 8;
    if ((form[s].Layers & 1) && !form[s].Mel->empty()) PutMelody(lead, bar0, *form[s].Mel, tonic, true, 92);
    if (s == 4) {
      // The fifth section's tune: the horns, doubled an octave up by the
      // trumpet, over a lighter accompaniment.
      const std::string hornTune = "8:8 | 7:8 | 8:8 | 7:8 | 6:8 | 7:8 | 5:8 | 7#:8";
      PutMelody(horn, bar0, hornTune, tonic - 12, true, 100);
      PutMelody(lead, bar0, hornTune, tonic, true, 70);
    }
    Crash(drums, bar0, s == 0 ? 84 : 104);
    for (int i = 0; i < 8; ++i) {
      const TChord& ch = (*form[s].Ch)[size_t(i)];
      Ostinato(str, bar0 + i, ch, 52, s == 4 ? 58 : 70);
      Bass(bass, bar0 + i, ch, 28, 96, 1);
      if (form[s].Layers & 2) Stabs(brass, bar0 + i, ch, 55, s == 4 ? 74 : 88, i % 2 == 1 && s != 4);
      if (form[s].Layers & 4) Drums(drums, bar0 + i, 0, i == 7);
      if (form[s].Layers & 8) Drums(drums, bar0 + i, 3, i == 7);
      if (i % 4 == 0) Timpani(timp, bar0 + i, ch, 92, false);
    }
  }
  Timpani(timp, 47, Chords("B7")[0], 84, true);
  const std::vector<int> curve = Curve({{0, 4}, {2, 6}, {-4, 4}, {2, 6}, {-8, 10}, {4, 8}});
  for (TTrack* t : {&lead, &brass, &str, &bass, &timp, &horn}) Dynamics(*t, curve);
  Dynamics(drums, curve, 60);
  TTrack pizz = Double(str, "Pizzicato", 6, 45, kVol.Bgm1Pizz, 84),
         horns2 = Double(brass, "Horn stabs", 7, 60, kVol.Bgm1Stab, 44);
  return Smf(144, 48, {lead, brass, horns2, str, pizz, bass, timp, drums, horn}, {-3.5, 0, -2, 0, -3, 0});
}

// Attack: a bright march in B flat for trumpets and snare. Its last phrase
// closes on the dominant, which leads back into the first.
std::vector<uint8_t> BattleMarch() {
  const int tonic = 58;  // B flat
  const std::vector<TChord> a = Chords("Bb F Gm Eb Bb Eb F Bb"), b = Chords("Eb Bb F Gm Eb Bb Cm F7"),
                            last = Chords("Bb F Gm Eb Bb Eb Cm F7");
  const std::string melA =
      "1:2 3:1 5:1 8:4 | 7:2 5:2 2:4 | 3:2 6:2 5:2 3:2 | 4:6 r:2 | "
      "5:2 8:1 7:1 6:2 5:2 | 6:3 5:1 4:4 | 2:2 5:2 7:2 9:2 | 8:6 r:2";
  const std::string melB =
      "6:2 8:2 10:4 | 8:2 5:2 3:4 | 7:2 9:2 9:2 7:2 | 6:4 3:4 | "
      "4:2 6:2 8:3 6:1 | 5:2 3:2 1:4 | 2:2 4:2 6:2 8:2 | 7:4 5:4";
  const std::string melEnd =
      "1:2 3:1 5:1 8:4 | 7:2 5:2 2:4 | 3:2 6:2 5:2 3:2 | 4:6 r:2 | "
      "5:2 8:1 7:1 6:2 5:2 | 6:3 5:1 4:4 | 3:2 4:2 6:2 8:2 | 7:4 5:2 r:2";
  TTrack tpt = Track("Trumpets", 0, 56, kVol.Bgm3Tpt, 60, 40), tbn = Track("Trombones", 1, 57, kVol.Bgm3Tbn, 44, 40),
         str = Track("Strings", 2, 48, kVol.Bgm3Str, 80, 50), bass = Track("Tuba", 3, 58, kVol.Bgm3Tuba, 64, 30),
         drums = Track("Drums", 9, 0, kVol.Bgm3Drums, 64, 30), timp = Track("Timpani", 4, 47, kVol.Bgm3Timp, 64, 40),
         pic = Track("Piccolo", 5, 72, kVol.Bgm3Pic, 90, 50);
  // A B A B A' (40 bars, about 73 seconds at 132).
  for (int s = 0; s < 5; ++s) {
    const bool isB = s % 2 == 1;
    const std::vector<TChord>& ch = s == 4 ? last : isB ? b : a;
    const std::string& mel = s == 4 ? melEnd : isB ? melB : melA;
    const int bar0 = s * 8;
    PutMelody(tpt, bar0, mel, tonic, false, 94);
    if (s >= 2) PutMelody(pic, bar0, mel, tonic, false, 74, 24);
    Crash(drums, bar0, 100);
    for (int i = 0; i < 8; ++i) {
      Stabs(tbn, bar0 + i, ch[size_t(i)], 46, 80, false);
      Pad(str, bar0 + i, ch[size_t(i)], 53, 62);
      Bass(bass, bar0 + i, ch[size_t(i)], 34, 90, 2);
      Drums(drums, bar0 + i, 1, i == 7);
      if (i == 0) Timpani(timp, bar0 + i, ch[size_t(i)], 90, false);
    }
  }
  Timpani(timp, 39, last[7], 90, true);
  const std::vector<int> curve = Curve({{2, 6}, {-4, 4}, {2, 6}, {0, 8}, {4, 8}});
  for (TTrack* t : {&tpt, &tbn, &str, &bass, &timp, &pic}) Dynamics(*t, curve);
  Dynamics(drums, curve, 60);
  TTrack horns = Double(tbn, "Horns", 6, 60, kVol.Bgm3Horn, 36),
         slow = Double(str, "Slow strings", 7, 49, kVol.Bgm3Slow, 72),
         cb = Double(bass, "Contrabass", 8, 43, kVol.Bgm3Cb, 64);
  return Smf(132, 40, {tpt, tbn, horns, str, slow, bass, cb, drums, timp, pic}, {-1, -4, 0, -1.5, 0});
}

// Defence: tense C minor over a low pulse, horns and bells.
std::vector<uint8_t> BattleDefence() {
  const int tonic = 60;  // C
  const std::vector<TChord> a = Chords("Cm Cm Ab Ab Fm Fm G G"), b = Chords("Ab Bb Cm Cm Fm Db G G7");
  const std::string melA = "5:8 | 6:4 5:4 | 3:8 | 4:4 3:4 | 1:8 | 4:4 6:4 | 7#:8 | 5:8";
  const std::string melB = "3:4 6:4 | 7:4 5:4 | 8:6 7:2 | 5:8 | 6:4 8:4 | 9b:4 8:4 | 7#:4 5:4 | 2:4 7#:4";
  TTrack horn = Track("Horns", 0, 60, kVol.Bgm4Horn, 56, 60), low = Track("Low strings", 1, 48, kVol.Bgm4Low, 70, 40),
         cb = Track("Contrabass", 2, 43, kVol.Bgm4Cb, 64, 40), bells = Track("Bells", 3, 14, kVol.Bgm4Bells, 80, 70),
         choir = Track("Choir", 4, 52, kVol.Bgm4Choir, 48, 80), timp = Track("Timpani", 5, 47, kVol.Bgm4Timp, 64, 50),
         drums = Track("Drums", 9, 0, kVol.Bgm4Drums, 64, 30);
  // A B A' B' A'' (40 bars, about 83 seconds at 116).
  for (int s = 0; s < 5; ++s) {
    const bool isB = s % 2 == 1;
    const std::vector<TChord>& ch = isB ? b : a;
    const int bar0 = s * 8;
    PutMelody(horn, bar0, isB ? melB : melA, tonic, true, 90, s >= 2 ? 0 : -12);
    Crash(drums, bar0, s == 0 ? 80 : 96);
    for (int i = 0; i < 8; ++i) {
      Ostinato(low, bar0 + i, ch[size_t(i)], 48, 64);
      Bass(cb, bar0 + i, ch[size_t(i)], 36, 88, 0);
      if (s >= 1) Pad(choir, bar0 + i, ch[size_t(i)], 55, 64);
      if (s >= 2 || i >= 4)
        Drums(drums, bar0 + i, 2, false);
      else
        drums.Add((bar0 + i) * kBar, 60, 36, 84);  // the heartbeat alone
      if (i % 2 == 0) bells.Add((bar0 + i) * kBar, 2 * kPpq, ChordTone(ch[size_t(i)], 2, 72), 84);
      if (i == 7) Timpani(timp, bar0 + i, ch[size_t(i)], 88, true);
    }
  }
  const std::vector<int> curve = Curve({{-2, 2}, {-2, 4}, {0, 4}, {2, 8}, {2, 8}});
  for (TTrack* t : {&horn, &low, &cb, &bells, &choir, &timp}) Dynamics(*t, curve);
  Dynamics(drums, curve, 60);
  TTrack trem = Double(low, "Tremolo", 6, 44, kVol.Bgm4Trem, 76);
  return Smf(116, 40, {horn, low, trem, cb, bells, choir, timp, drums}, {-2.5, -1.5, -1, 0, -0.5});
}

}  // namespace

void MakeMusic(TOutput& out) {
  out.File("wav/Bgm1.mid", BattleDrive());
  out.File("wav/Bgm2.mid", MenuTheme());
  out.File("wav/Bgm3.mid", BattleMarch());
  out.File("wav/Bgm4.mid", BattleDefence());
}

}  // namespace orv::gen
