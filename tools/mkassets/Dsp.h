// Signal helpers of the sound generator: noise, filters, envelopes and a
// loudness meter. Everything is a pure function of its inputs, so the waves
// come out the same on every run.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

namespace orv::gen::dsp {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using TWave = std::vector<double>;

inline size_t Samples(double seconds) { return size_t(seconds * kRate + 0.5); }

// A small deterministic noise source, uniform in -1..1.
class TNoise {
 public:
  explicit TNoise(uint32_t seed) : S_(seed * 2654435761u + 1) {}
  double Next() {
    S_ = S_ * 1664525u + 1013904223u;
    return double(int32_t(S_)) / 2147483648.0;
  }
  // Uniform in 0..1.
  double Unit() { return 0.5 * (Next() + 1); }

 private:
  uint32_t S_;
};

// A state-variable filter (trapezoidal, stays stable while its frequency
// moves): low-, band- and high-pass outputs of one second-order section.
class TSvf {
 public:
  TSvf(double hz, double q) { Set(hz, q); }
  void Set(double hz, double q);
  void Set(double hz) { Set(hz, Q_); }
  double Low(double x) { return Step(x), Lo_; }
  double High(double x) { return Step(x), x - K_ * Band_ - Lo_; }
  // Unity gain at the centre frequency.
  double Band(double x) { return Step(x), K_ * Band_; }

 private:
  void Step(double x);
  double Q_ = 0.7071, K_ = 1.414, A1_ = 0, A2_ = 0, A3_ = 0;
  double Ic1_ = 0, Ic2_ = 0, Band_ = 0, Lo_ = 0;
};

// A fourth-order Butterworth high-pass applied to a whole wave.
void HighPass(TWave& w, double hz);
// A gentle first-order high-pass at 10 Hz: takes out an offset, barely
// touching the waveform.
void RemoveOffset(TWave& w);

double Peak(const TWave& w);
// The loudest 400 ms of the wave, K-weighted (ITU-R BS.1770), in LUFS.
double Loudness(const TWave& w);

// A smooth step from 0 at e0 to 1 at e1.
double Smoothstep(double e0, double e1, double x);
// Rises as a half cosine from 0 over `seconds`.
double Rise(double t, double seconds);
// Exponential fall with time constant tau.
inline double Fall(double t, double tau) { return std::exp(-t / tau); }
// The last `seconds` of the wave fall to zero along a half cosine.
void FadeOut(TWave& w, double seconds);

// Soft saturation that keeps the peak: more drive, denser sound.
void Saturate(TWave& w, double drive);

// A look-ahead peak limiter: no sample above ceiling; the gain dips 1.5 ms
// before a peak and recovers with the release time constant.
void Limit(TWave& w, double ceiling, double release);

// Adds src into dst from sample `at`, scaled.
void Mix(TWave& dst, const TWave& src, size_t at, double gain);

}  // namespace orv::gen::dsp
