// Sound effects synthesised from noise, oscillators, filters and envelopes,
// written as 16-bit mono waves at 22050 Hz. Each is mastered to the loudness
// of its role in the battle (a bomb over a cannon over a gun over the whoosh
// of a roll, the menu softest), starts from silence and fades out to nothing,
// so no sound clicks when it starts or ends.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Dsp.h"
#include "Generator.h"

namespace orv::gen {

namespace {

using namespace dsp;

TWave Silence(double seconds) { return TWave(Samples(seconds), 0.0); }

// ---- battle sounds ------------------------------------------------------------

struct TGun {
  double Length;   // seconds
  double BodyHz;   // the top of the low thump of the muzzle blast, 300-700 Hz
  double BlastHz;  // the top of the bark
  double Decay;    // seconds: how long the bark rings, longer for a larger calibre
  uint32_t Seed;
};

// A gun report: the sharp crack of the bullet, the bark of the muzzle blast
// falling away within a few milliseconds, a short low thump under it and the
// air of the surroundings answering. All of it broadband noise: no ringing
// tone, so a burst rattles instead of humming.
TWave Gunshot(const TGun& g) {
  TWave w = Silence(g.Length);
  TNoise n(g.Seed);
  TSvf crack(4200, 0.9), bark(g.BlastHz, 0.7), thump(g.BodyHz, 0.7), air(2400, 0.6);
  for (size_t i = 0; i < w.size(); ++i) {
    const double t = double(i) / kRate, x = n.Next();
    const double close = 1 - Smoothstep(0.4 * g.Length, g.Length, t);
    const double c = crack.Band(x) * Rise(t, 0.0002) * Fall(t, 0.0025) * 2.2;
    const double b = bark.Low(x) * Rise(t, 0.0004) * Fall(t, g.Decay) * 1.3;
    const double low = thump.Low(x) * Rise(t, 0.001) * Fall(t, g.Decay * 1.1) * 1.6;
    const double room = air.Band(x) * Rise(t, 0.004) * Fall(t, g.Decay * 5) * 0.06;
    w[i] = (c + b + low + room) * close;
  }
  // Dense rather than spiky: a burst of them carries.
  Saturate(w, 2.5);
  return w;
}

// An explosion: a sharp report, a roar whose top falls as the fireball
// cools, a low boom, and debris crackling as it comes down.
TWave Explosion(double length, double bright, uint32_t seed) {
  TWave w = Silence(length);
  TNoise n(seed), debris(seed + 101);
  TSvf report(2200, 0.9), roar(3000, 0.6), boom(120, 0.8), crackle(2600, 1.5);
  double phase = 0, spark = 0;
  const double tau = length / 6.5;
  for (size_t i = 0; i < w.size(); ++i) {
    const double t = double(i) / kRate, x = n.Next();
    roar.Set(220 + 2800 * bright * Fall(t, length * 0.1));
    const double r = roar.Low(x) * (1.1 * Fall(t, 0.08) + 0.8 * Fall(t, tau));
    const double lo = boom.Low(x) * 3.0 * Rise(t, 0.012) * Fall(t, tau * 1.1);
    phase += 2 * kPi * (95 - 40 * Smoothstep(0, 0.3, t)) / kRate;
    const double thump = std::sin(phase) * 0.9 * Rise(t, 0.004) * Fall(t, 0.1);
    const double snap = report.Band(x) * 1.6 * Fall(t, 0.007);
    if (debris.Unit() < 0.006 * bright * Fall(t, tau)) spark = debris.Next();
    spark *= 0.9;
    const double bits = crackle.Band(spark) * 2.5 * Smoothstep(0.03, 0.12, t) * Fall(t, tau);
    w[i] = (r + lo + thump + snap) * Rise(t, 0.003) + bits;
  }
  return w;
}

// Tumbling metal: struck panels ringing at inharmonic modes, each blow a new
// panel, and a rasp of scraping between them.
TWave Metal(double length, uint32_t seed) {
  TWave w = Silence(length);
  TNoise n(seed);
  const double ratios[] = {1.0, 1.593, 2.135, 2.653, 3.156, 4.24, 5.42};
  double at = 0.02, amp = 1;
  while (at < length * 0.7) {
    TWave hit = Silence(0.4);
    const double f0 = 320 + 520 * n.Unit(), scatter = 0.004 + 0.008 * n.Unit();
    std::vector<TSvf> modes;
    std::vector<double> gains;
    for (double r : ratios) {
      const double f = f0 * r * (1 + 0.04 * n.Next()), tau = 0.16 / std::sqrt(r) * (0.6 + 0.5 * n.Unit());
      modes.emplace_back(f, kPi * f * tau);  // a band-pass rings with tau = Q / (pi f)
      gains.push_back((0.5 + n.Unit()) / std::sqrt(r));
    }
    TSvf clank(2000 + 1500 * n.Unit(), 0.9);
    for (size_t i = 0; i < hit.size(); ++i) {
      const double t = double(i) / kRate, x = n.Next();
      const double excite = x * Rise(t, 0.0006) * Fall(t, scatter);
      double y = 0;
      for (size_t m = 0; m < modes.size(); ++m) y += modes[m].Band(excite) * gains[m];
      hit[i] = y * 6 + clank.Band(x) * Fall(t, 0.012) * 0.8;
    }
    Mix(w, hit, Samples(at), amp);
    at += 0.05 + 0.17 * n.Unit();
    amp *= 0.78;
  }
  TSvf rasp(1800, 3);
  for (size_t i = 0; i < w.size(); ++i) {
    const double t = double(i) / kRate;
    rasp.Set(1500 + 900 * std::sin(2 * kPi * 3.1 * t));
    w[i] += rasp.Band(n.Next()) * 0.35 * Smoothstep(0.05, 0.25, t) * Fall(t, length / 5) *
            (0.6 + 0.4 * std::sin(2 * kPi * 17 * t));
  }
  return w;
}

TWave Crash() {  // an aircraft hitting the ground: the blast and its metal tumbling
  TWave w = Explosion(1.2, 1.2, 11), m = Metal(1.2, 13);
  const double k = Peak(w) / std::max(Peak(m), 1e-9);
  Mix(w, m, 0, 0.55 * k);
  return w;
}

TWave Whistle() {  // a falling bomb
  const double len = 1.0;
  TWave w = Silence(len);
  TNoise n(5);
  TSvf air(1500, 6);
  double phase = 0;
  for (size_t i = 0; i < w.size(); ++i) {
    const double t = double(i) / kRate, u = t / len;
    const double f = 1900 - 1300 * u + 12 * std::sin(2 * kPi * 6 * t);
    phase += 2 * kPi * f / kRate;
    air.Set(f);
    const double env = Smoothstep(0, 0.25, u) * (1 - Smoothstep(0.85, 1, u));
    w[i] = (std::sin(phase) * 0.7 + air.Band(n.Next()) * 1.2) * env;
  }
  return w;
}

TWave Rocket() {  // ignition, then the motor's roar and hiss moving away
  const double len = 1.3;
  TWave w = Silence(len);
  TNoise n(7);
  TSvf hiss(300, 1.5), rumble(200, 0.7);
  for (size_t i = 0; i < w.size(); ++i) {
    const double t = double(i) / kRate, u = t / len;
    hiss.Set(300 + 2500 * std::sqrt(u));
    const double x = n.Next();
    const double env = Rise(t, 0.05) * (1 - Smoothstep(0.55, 1, u));
    w[i] = (hiss.Band(x) * 1.6 + rumble.Low(x) * 1.5 * (1 - u)) * env;
  }
  return w;
}

TWave RollWhoosh() {
  const double len = 0.7;
  TWave w = Silence(len);
  TNoise n(17);
  TSvf band(400, 2);
  for (size_t i = 0; i < w.size(); ++i) {
    const double u = double(i) / double(w.size());
    band.Set(400 + 1400 * std::sin(kPi * u));
    w[i] = band.Band(n.Next()) * std::pow(std::sin(kPi * u), 1.5);
  }
  return w;
}

TWave Landing() {  // tyres touching down: a bump, a short squeal and the rumble of the strip
  const double len = 0.8;
  TWave w = Silence(len);
  TNoise n(19);
  TSvf rumble(160, 0.7), squeal(1100, 8);
  for (size_t i = 0; i < w.size(); ++i) {
    const double t = double(i) / kRate, x = n.Next();
    const double s = (squeal.Band(x) * 2 + 0.3 * std::sin(2 * kPi * 1050 * t)) * Rise(t, 0.004) * Fall(t, 0.1);
    const double r = rumble.Low(x) * 2.5 * Rise(t, 0.02) * (1 - Smoothstep(0.25, 0.75, t));
    const double bump = std::sin(2 * kPi * 80 * t) * Rise(t, 0.003) * Fall(t, 0.05);
    w[i] = s + r + bump;
  }
  return w;
}

// A bullet glancing off: a sharp tick, then the whine of a tumbling slug
// falling in pitch, made of narrow bands of noise a non-harmonic step apart.
TWave Ricochet() {
  const double len = 0.55;
  TWave w = Silence(len);
  TNoise n(23);
  TSvf tick(3800, 1.0), a(3600, 14), b(3600, 10), c(3600, 8);
  for (size_t i = 0; i < w.size(); ++i) {
    const double t = double(i) / kRate, x = n.Next();
    const double f = 3600 * (1 - 0.55 * Smoothstep(0, 0.42, t));
    a.Set(f), b.Set(f * 1.37), c.Set(f * 0.71);
    const double tumble = 0.65 + 0.35 * std::sin(2 * kPi * 47 * t + 3 * std::sin(2 * kPi * 13 * t));
    const double whine = (a.Band(x) + 0.6 * b.Band(x) + 0.45 * c.Band(x)) * Rise(t, 0.012) * Fall(t, 0.16) * tumble * 3;
    w[i] = tick.Band(x) * Rise(t, 0.0003) * Fall(t, 0.004) * 1.5 + whine;
  }
  return w;
}

// A bullet or a hard landing biting into an airframe: a hard smack, the
// panel ringing briefly at a few inharmonic modes, and a dull thud under it.
TWave Impact() {
  const double len = 0.35;
  TWave w = Silence(len);
  TNoise n(37);
  const double modes[] = {610, 1130, 1740, 2480, 3390};
  std::vector<TSvf> ring;
  for (double f : modes) ring.emplace_back(f, kPi * f * 0.03);
  TSvf smack(2600, 0.8), thud(220, 0.8);
  for (size_t i = 0; i < w.size(); ++i) {
    const double t = double(i) / kRate, x = n.Next();
    const double excite = x * Rise(t, 0.0003) * Fall(t, 0.003);
    double panel = 0;
    for (size_t m = 0; m < ring.size(); ++m) panel += ring[m].Band(excite) / (1 + 0.4 * double(m));
    w[i] = smack.Band(x) * Rise(t, 0.0002) * Fall(t, 0.006) * 1.4 + panel * 2.5 +
           thud.Low(x) * Rise(t, 0.001) * Fall(t, 0.03) * 1.6;
  }
  return w;
}

TWave EngineStart() {  // starter whine, a few coughs, then the engine catches and runs up
  const double len = 2.2;
  TWave w = Silence(len);
  TNoise n(31);
  TSvf body(500, 0.7);
  double firing = 0, whine = 0, hum = 0;
  for (size_t i = 0; i < w.size(); ++i) {
    const double t = double(i) / kRate;
    const double rate = t < 0.6 ? 5 + 6 * t : 9 + 55 * Smoothstep(0.6, 1.6, t);
    const double pulse = std::pow(std::max(0.0, std::sin(2 * kPi * firing)), 6.0);
    firing += rate / kRate;
    const bool caught = t > 0.6 || std::fmod(firing, 3.0) < 1.0;
    whine += 2 * kPi * (300 + 500 * std::min(1.0, t / 0.6)) / kRate;
    const double starter = std::sin(whine) * 0.25 * (1 - Smoothstep(0.5, 0.8, t));
    const double eng = body.Low(n.Next() * pulse * (caught ? 1.0 : 0.2) * 6);
    // The hum follows the firing rate: its phase grows by the rate of the moment.
    hum += 2 * kPi * rate * 2 / kRate;
    const double drone = std::sin(hum) * 0.25 * Smoothstep(0.6, 1.4, t);
    w[i] = (starter + eng + drone) * Rise(t, 0.02) * (1 - Smoothstep(1.9, len, t));
  }
  return w;
}

// ---- menu sounds -------------------------------------------------------------

// A soft, rounded tone per note; each note hands over to the next in a short
// cross-fade, and the last rings out.
TWave Blip(const std::vector<std::pair<double, double>>& notes) {
  const double fade = 0.012, ring = 0.022;
  double total = 0;
  for (auto [hz, len] : notes) total += len;
  TWave w = Silence(total + 8 * ring);
  double start = 0;
  for (size_t k = 0; k < notes.size(); ++k) {
    const auto [hz, len] = notes[k];
    const bool last = k + 1 == notes.size();
    const size_t at = Samples(start), n = last ? w.size() - at : Samples(len + fade);
    for (size_t i = 0; i < n && at + i < w.size(); ++i) {
      const double t = double(i) / kRate;
      double env = Rise(t, k == 0 ? 0.004 : fade);
      if (last)
        env *= t < len ? 1.0 : Fall(t - len, ring);
      else if (t > len)
        env *= 0.5 * (1 + std::cos(kPi * (t - len) / fade));
      const double ph = 2 * kPi * hz * t;
      w[at + i] += (std::sin(ph) + 0.2 * std::sin(2 * ph) + 0.08 * std::sin(3 * ph)) * env * Fall(t, 0.25);
    }
    start += len;
  }
  return w;
}

// ---- mastering --------------------------------------------------------------

// Peaks: every wave keeps 1 dB under full scale. The mixer has room for
// several at once (and for the two gun slots of a burst, the second added
// 3 dB up) and a limiter on its output.
constexpr double kCeiling = 0.89;
constexpr double kRelease = 0.05;  // of the limiter, seconds

// Cleans the low end (no rumble below 35 Hz, no offset) and brings the wave
// to its loudness (lufs: the loudest 400 ms, K-weighted, of the wave itself),
// holding the peaks under the ceiling with a limiter; the last moments fade
// to nothing.
void Master(TWave& w, double lufs) {
  HighPass(w, 35);
  const double peak = Peak(w);
  for (double& x : w) x *= kCeiling / peak;
  const TWave dry = w;
  for (double boost = 0;; boost += 0.25) {
    w = dry;
    for (double& x : w) x *= std::pow(10.0, boost / 20);
    Limit(w, kCeiling, kRelease);
    RemoveOffset(w);  // the limiter's gain changes leave a little
    const double trim = std::min(1.0, kCeiling / Peak(w));
    for (double& x : w) x *= trim;
    const double over = Loudness(w) - lufs;
    if (over >= 0 || boost >= 18) {
      for (double& x : w) x *= std::pow(10.0, -std::max(0.0, over) / 20);
      break;
    }
  }
  FadeOut(w, std::min(0.12, 0.25 * double(w.size()) / kRate));
}

std::vector<uint8_t> WavBytes(const TWave& w) {
  std::vector<uint8_t> b;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
  };
  const uint32_t data = uint32_t(w.size() * 2);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  u32(36 + data);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  u32(data);
  for (double x : w) u16(uint16_t(int16_t(std::lround(std::clamp(x, -1.0, 1.0) * 32767.0))));
  return b;
}

}  // namespace

void MakeSounds(TOutput& out) {
  struct TEffect {
    const char* File;
    TWave Wave;
    double Lufs;  // loudest 400 ms, K-weighted, of the wave itself
  };
  // Levels by role, as the loudest 400 ms of each wave. In the game at the
  // default volume (SeVol 2: -2 dB, on both sides at the player's own place)
  // each is heard 1 dB louder: explosions and crashes at -16, the cannons at
  // -18, single gun shots at -21 to -23, the whistle, rocket and roll at
  // -21 to -22 with the hits and the landing, the engine at -22, and the
  // menu, softest, at -26.
  std::vector<TEffect> fx;
  fx.push_back({"wav_bomb.wav", Explosion(1.2, 1.0, 9), -17});
  fx.push_back({"wav_crush.wav", Crash(), -17});
  fx.push_back({"wav_cannon200.wav", Explosion(1.0, 0.7, 8), -19});
  fx.push_back({"wav_cannon75.wav", Explosion(0.8, 0.9, 6), -19});
  fx.push_back({"wav_gun400.wav", Gunshot({0.30, 420, 2600, 0.008, 5}), -22});
  fx.push_back({"wav_gun300.wav", Gunshot({0.26, 460, 2900, 0.0075, 4}), -22.5});
  fx.push_back({"wav_gun200.wav", Gunshot({0.22, 520, 3200, 0.0075, 3}), -23});
  fx.push_back({"wav_gun127.wav", Gunshot({0.19, 600, 3600, 0.007, 2}), -23.5});
  fx.push_back({"wav_gun77.wav", Gunshot({0.16, 680, 4000, 0.006, 1}), -24});
  fx.push_back({"wav_bombfall.wav", Whistle(), -22.5});
  fx.push_back({"wav_rocket.wav", Rocket(), -22.5});
  fx.push_back({"wav_roll.wav", RollWhoosh(), -23});
  // Slot 16 sounds on a damaging hit, 18 on one that does no harm.
  fx.push_back({"wav_nodamage.wav", Impact(), -22});
  fx.push_back({"wav_gshot.wav", Ricochet(), -22.5});
  fx.push_back({"wav_landing.wav", Landing(), -22});
  fx.push_back({"wav_engine.wav", EngineStart(), -23});
  fx.push_back({"wav_cursor.wav", Blip({{1320, 0.03}}), -27});
  fx.push_back({"wav_select.wav", Blip({{880, 0.05}, {1320, 0.05}}), -27});
  fx.push_back({"wav_cancel.wav", Blip({{660, 0.05}, {440, 0.06}}), -27});
  for (TEffect& e : fx) {
    Master(e.Wave, e.Lufs);
    out.File(std::string("wav/") + e.File, WavBytes(e.Wave));
  }
}

}  // namespace orv::gen
