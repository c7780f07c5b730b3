// Sound effects synthesised from noise, oscillators, filters and envelopes,
// written as 16-bit mono waves at 22050 Hz, each normalised to a common
// loudness without clipping.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Generator.h"

namespace orv::gen {

namespace {

constexpr int kRate = 22050;
constexpr float kPi = 3.14159265358979f;

using TWave = std::vector<float>;

// A small deterministic noise source.
class TNoise {
 public:
  explicit TNoise(uint32_t seed) : S_(seed * 2654435761u + 1) {}
  float Next() {
    S_ = S_ * 1664525u + 1013904223u;
    return float(int32_t(S_)) / 2147483648.0f;
  }

 private:
  uint32_t S_;
};

// One-pole low-pass and high-pass filters.
struct TLowPass {
  float A, Y = 0;
  explicit TLowPass(float hz) : A(1 - std::exp(-2 * kPi * hz / kRate)) {}
  float Step(float x) { return Y += A * (x - Y); }
  void Set(float hz) { A = 1 - std::exp(-2 * kPi * hz / kRate); }
};
struct THighPass {
  TLowPass L;
  explicit THighPass(float hz) : L(hz) {}
  float Step(float x) { return x - L.Step(x); }
};
// A resonant band-pass (state-variable filter).
struct TBandPass {
  float F, Q, Low = 0, Band = 0;
  TBandPass(float hz, float q) : F(2 * std::sin(kPi * hz / kRate)), Q(1 / q) {}
  void Set(float hz) { F = 2 * std::sin(kPi * std::min(hz, kRate / 4.0f) / kRate); }
  float Step(float x) {
    Low += F * Band;
    float high = x - Low - Q * Band;
    Band += F * high;
    return Band;
  }
};

int Samples(float seconds) { return int(seconds * kRate); }
float Decay(float t, float tau) { return std::exp(-t / tau); }
float Attack(float t, float a) { return t < a ? t / a : 1.0f; }

// A gun report: a bright crack of filtered noise over a low thump.
TWave Gunshot(float length, float crackHz, float thumpHz, float body, uint32_t seed) {
  TWave w(size_t(Samples(length)));
  TNoise n(seed);
  TBandPass crack(crackHz, 0.9f);
  TLowPass boom(thumpHz * 3);
  float phase = 0;
  for (size_t i = 0; i < w.size(); ++i) {
    float t = float(i) / kRate;
    float e = Decay(t, length * 0.16f);
    float x = n.Next();
    float c = crack.Step(x) * e * 2.2f;
    float b = boom.Step(x) * Decay(t, length * 0.35f) * body * 3;
    phase += 2 * kPi * thumpHz * (1 - 0.5f * t / length) / kRate;
    float thump = std::sin(phase) * Decay(t, length * 0.2f) * body;
    w[i] = c + b + thump;
  }
  return w;
}

// An explosion: a roar of low noise with a slower tail and a pressure thump.
TWave Explosion(float length, float bright, uint32_t seed) {
  TWave w(size_t(Samples(length)));
  TNoise n(seed);
  TLowPass lp(900 * bright), rumble(120);
  float phase = 0;
  for (size_t i = 0; i < w.size(); ++i) {
    float t = float(i) / kRate;
    lp.Set(std::max(150.0f, 2400 * bright * Decay(t, length * 0.18f)));
    float x = n.Next();
    float roar = lp.Step(x) * Decay(t, length * 0.3f) * 2.5f;
    float low = rumble.Step(x) * Decay(t, length * 0.45f) * 6;
    phase += 2 * kPi * (55 - 25 * t / length) / kRate;
    float thump = std::sin(phase) * Decay(t, length * 0.12f);
    w[i] = (roar + low + thump) * Attack(t, 0.004f);
  }
  return w;
}

TWave Whistle() {  // a falling bomb
  TWave w(size_t(Samples(1.6f)));
  TNoise n(5);
  TBandPass air(1500, 6);
  float phase = 0;
  for (size_t i = 0; i < w.size(); ++i) {
    float t = float(i) / kRate, u = t / 1.6f;
    float f = 1900 - 1300 * u + 12 * std::sin(2 * kPi * 6 * t);
    phase += 2 * kPi * f / kRate;
    air.Set(f);
    float env = Smooth(0, 0.25f, u) * (1 - Smooth(0.9f, 1, u));
    w[i] = (std::sin(phase) * 0.7f + air.Step(n.Next()) * 0.6f) * env;
  }
  return w;
}

TWave Rocket() {
  TWave w(size_t(Samples(1.3f)));
  TNoise n(7);
  TBandPass band(300, 1.5f);
  TLowPass rumble(200);
  for (size_t i = 0; i < w.size(); ++i) {
    float t = float(i) / kRate, u = t / 1.3f;
    band.Set(300 + 2500 * std::sqrt(u));
    float x = n.Next();
    float env = Attack(t, 0.05f) * (1 - Smooth(0.6f, 1, u));
    w[i] = (band.Step(x) * 1.6f + rumble.Step(x) * 3 * (1 - u)) * env;
  }
  return w;
}

TWave Crash() {  // an aircraft hitting the ground: blast and tumbling metal
  TWave w = Explosion(1.4f, 1.3f, 11);
  TNoise n(13);
  for (int k = 0; k < 7; ++k) {
    size_t at = size_t(Samples(0.05f + 0.14f * float(k) + 0.05f * (n.Next() + 1)));
    float f = 700 + 900 * (n.Next() + 1);
    for (size_t i = 0; i < size_t(Samples(0.12f)) && at + i < w.size(); ++i) {
      float t = float(i) / kRate;
      w[at + i] += (std::sin(2 * kPi * f * t) + 0.5f * std::sin(2 * kPi * f * 1.47f * t)) * Decay(t, 0.03f) * 0.5f;
    }
  }
  return w;
}

TWave RollWhoosh() {
  TWave w(size_t(Samples(0.7f)));
  TNoise n(17);
  TBandPass band(400, 2);
  for (size_t i = 0; i < w.size(); ++i) {
    float t = float(i) / kRate, u = t / 0.7f;
    band.Set(400 + 1400 * std::sin(kPi * u));
    w[i] = band.Step(n.Next()) * std::sin(kPi * u) * 1.5f;
  }
  return w;
}

TWave Landing() {  // tyres touching down, a short squeal and the rumble of the strip
  TWave w(size_t(Samples(0.8f)));
  TNoise n(19);
  TLowPass rumble(160);
  TBandPass squeal(1100, 8);
  for (size_t i = 0; i < w.size(); ++i) {
    float t = float(i) / kRate;
    float x = n.Next();
    float s = (squeal.Step(x) * 2 + 0.3f * std::sin(2 * kPi * 1050 * t)) * Decay(t, 0.12f);
    float r = rumble.Step(x) * 5 * Attack(t, 0.02f) * (1 - Smooth(0.3f, 0.8f, t));
    float bump = std::sin(2 * kPi * 70 * t) * Decay(t, 0.05f);
    w[i] = s + r + bump;
  }
  return w;
}

TWave Ricochet() {
  TWave w(size_t(Samples(0.45f)));
  TNoise n(23);
  THighPass click(2000);
  float phase = 0;
  for (size_t i = 0; i < w.size(); ++i) {
    float t = float(i) / kRate;
    phase += 2 * kPi * (3200 - 1800 * std::min(1.0f, t / 0.35f)) / kRate;
    w[i] = std::sin(phase) * Decay(t, 0.12f) * 0.8f + click.Step(n.Next()) * Decay(t, 0.006f);
  }
  return w;
}

TWave GroundHit() {
  TWave w(size_t(Samples(0.35f)));
  TNoise n(29);
  TLowPass dirt(1200), thud(150);
  for (size_t i = 0; i < w.size(); ++i) {
    float t = float(i) / kRate;
    float x = n.Next();
    w[i] = dirt.Step(x) * Decay(t, 0.06f) * 1.5f + thud.Step(x) * Decay(t, 0.09f) * 6 +
           std::sin(2 * kPi * 60 * t) * Decay(t, 0.05f);
  }
  return w;
}

// Menu blips: soft square tones.
TWave Blip(const std::vector<std::pair<float, float>>& notes) {
  TWave w;
  for (auto [hz, len] : notes) {
    size_t n = size_t(Samples(len));
    for (size_t i = 0; i < n; ++i) {
      float t = float(i) / kRate;
      float sq = std::sin(2 * kPi * hz * t) + std::sin(2 * kPi * 3 * hz * t) / 3 + std::sin(2 * kPi * 5 * hz * t) / 5;
      w.push_back(sq * Attack(t, 0.003f) * Decay(t, len * 0.6f));
    }
  }
  return w;
}

TWave EngineStart() {  // starter whine, a few coughs, then the engine catches and runs up
  const float len = 2.2f;
  TWave w(size_t(Samples(len)));
  TNoise n(31);
  TLowPass body(500);
  float firing = 0, whine = 0;
  for (size_t i = 0; i < w.size(); ++i) {
    float t = float(i) / kRate;
    float rate = t < 0.6f ? 5 + 6 * t : 9 + 55 * Smooth(0.6f, 1.6f, t);
    firing += rate / kRate;
    float pulse = std::pow(std::max(0.0f, std::sin(2 * kPi * firing)), 6.0f);
    bool caught = t > 0.6f || std::fmod(firing, 3.0f) < 1.0f;
    float x = n.Next();
    whine += 2 * kPi * (300 + 500 * std::min(1.0f, t / 0.6f)) / kRate;
    float starter = std::sin(whine) * 0.25f * (1 - Smooth(0.5f, 0.8f, t));
    float eng = body.Step(x * pulse * (caught ? 1.0f : 0.2f) * 6);
    float hum = std::sin(2 * kPi * rate * 2 * t) * 0.25f * Smooth(0.6f, 1.4f, t);
    w[i] = (starter + eng + hum) * (1 - Smooth(2.0f, len, t));
  }
  return w;
}

// Gain so that the wave's loud part reaches a common loudness, its peak
// staying below full scale.
void Normalise(TWave& w, float targetRms) {
  float peak = 0, sum = 0;
  for (float x : w) {
    peak = std::max(peak, std::fabs(x));
    sum += x * x;
  }
  if (peak <= 0) return;
  // Loudness over the first 200 ms, where these sounds carry their weight.
  size_t n = std::min(w.size(), size_t(Samples(0.2f)));
  float early = 0;
  for (size_t i = 0; i < n; ++i) early += w[i] * w[i];
  float rms = std::sqrt(std::max(early / float(std::max<size_t>(n, 1)), sum / float(w.size())));
  float gain = std::min(0.89f / peak, targetRms / std::max(rms, 1e-6f));
  for (float& x : w) x *= gain;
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
  for (float x : w) u16(uint16_t(int16_t(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f))));
  return b;
}

}  // namespace

void MakeSounds(TOutput& out) {
  struct TEffect {
    const char* File;
    TWave Wave;
    bool Menu = false;
  };
  std::vector<TEffect> fx;
  fx.push_back({"wav_gun77.wav", Gunshot(0.09f, 3200, 180, 0.3f, 1)});
  fx.push_back({"wav_gun127.wav", Gunshot(0.12f, 2200, 140, 0.45f, 2)});
  fx.push_back({"wav_gun200.wav", Gunshot(0.17f, 1400, 110, 0.7f, 3)});
  fx.push_back({"wav_gun300.wav", Gunshot(0.22f, 1000, 90, 0.85f, 4)});
  fx.push_back({"wav_gun400.wav", Gunshot(0.3f, 800, 75, 1.0f, 5)});
  fx.push_back({"wav_cannon75.wav", Explosion(0.55f, 0.8f, 6)});
  fx.push_back({"wav_cannon200.wav", Explosion(1.0f, 0.6f, 8)});
  fx.push_back({"wav_bombfall.wav", Whistle()});
  fx.push_back({"wav_rocket.wav", Rocket()});
  fx.push_back({"wav_crush.wav", Crash()});
  fx.push_back({"wav_bomb.wav", Explosion(1.6f, 1.0f, 9)});
  fx.push_back({"wav_roll.wav", RollWhoosh()});
  fx.push_back({"wav_landing.wav", Landing()});
  fx.push_back({"wav_nodamage.wav", Ricochet()});
  fx.push_back({"wav_gshot.wav", GroundHit()});
  fx.push_back({"wav_cursor.wav", Blip({{1320, 0.045f}}), true});
  fx.push_back({"wav_select.wav", Blip({{880, 0.05f}, {1320, 0.08f}}), true});
  fx.push_back({"wav_cancel.wav", Blip({{660, 0.05f}, {440, 0.09f}}), true});
  fx.push_back({"wav_engine.wav", EngineStart()});
  for (TEffect& e : fx) {
    // Menu blips sit a little below the battle's sounds.
    Normalise(e.Wave, e.Menu ? 0.14f : 0.2f);
    out.File(std::string("wav/") + e.File, WavBytes(e.Wave));
  }
}

}  // namespace orv::gen
