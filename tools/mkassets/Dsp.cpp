#include "Dsp.h"

#include <algorithm>

namespace orv::gen::dsp {

void TSvf::Set(double hz, double q) {
  Q_ = q;
  K_ = 1 / q;
  const double g = std::tan(kPi * std::clamp(hz, 1.0, 0.45 * kRate) / kRate);
  A1_ = 1 / (1 + g * (g + K_));
  A2_ = g * A1_;
  A3_ = g * A2_;
}

void TSvf::Step(double x) {
  const double v3 = x - Ic2_;
  const double v1 = A1_ * Ic1_ + A2_ * v3;
  const double v2 = Ic2_ + A2_ * Ic1_ + A3_ * v3;
  Ic1_ = 2 * v1 - Ic1_;
  Ic2_ = 2 * v2 - Ic2_;
  Band_ = v1;
  Lo_ = v2;
}

namespace {

// Q of the two sections of a fourth-order Butterworth response.
constexpr double kButterQ[2] = {0.54119610, 1.30656296};

struct TBiquad {
  double B0, B1, B2, A1, A2, X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
  double Step(double x) {
    const double y = B0 * x + B1 * X1 + B2 * X2 - A1 * Y1 - A2 * Y2;
    X2 = X1, X1 = x, Y2 = Y1, Y1 = y;
    return y;
  }
};

}  // namespace

void HighPass(TWave& w, double hz) {
  for (double q : kButterQ) {
    TSvf f(hz, q);
    for (double& x : w) x = f.High(x);
  }
}

void RemoveOffset(TWave& w) {
  const double a = std::exp(-2 * kPi * 10 / kRate);
  double x1 = 0, y = 0;
  for (double& x : w) {
    y = a * (y + x - x1);
    x1 = x;
    x = y;
  }
}

double Peak(const TWave& w) {
  double p = 0;
  for (double x : w) p = std::max(p, std::fabs(x));
  return p;
}

double Loudness(const TWave& w) {
  // The meter's two stages, a high shelf of +4 dB above about 1.7 kHz and a
  // high-pass at 38 Hz, from their analogue prototypes at this rate.
  double k = std::tan(kPi * 1681.974450955533 / kRate), q = 0.7071752369554196;
  const double vh = std::pow(10.0, 3.999843853973347 / 20), vb = std::pow(vh, 0.4996667741545416);
  double a0 = 1 + k / q + k * k;
  TBiquad shelf{(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
  k = std::tan(kPi * 38.13547087602444 / kRate), q = 0.5003270373238773;
  a0 = 1 + k / q + k * k;
  TBiquad high{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
  const size_t win = Samples(0.4);
  std::vector<double> sum(w.size() + 1, 0.0);
  for (size_t i = 0; i < w.size(); ++i) {
    const double y = high.Step(shelf.Step(w[i]));
    sum[i + 1] = sum[i] + y * y;
  }
  double best = 0;
  for (size_t i = 0; i < w.size(); ++i) best = std::max(best, sum[std::min(w.size(), i + win)] - sum[i]);
  return -0.691 + 10 * std::log10(std::max(best / double(win), 1e-12));
}

double Smoothstep(double e0, double e1, double x) {
  const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

double Rise(double t, double seconds) { return t >= seconds ? 1.0 : 0.5 * (1 - std::cos(kPi * t / seconds)); }

void FadeOut(TWave& w, double seconds) {
  const size_t n = std::min(w.size(), Samples(seconds));
  for (size_t i = 0; i < n; ++i) w[w.size() - n + i] *= 0.5 * (1 + std::cos(kPi * double(i + 1) / double(n)));
}

void Saturate(TWave& w, double drive) {
  const double p = Peak(w);
  if (p <= 0 || drive <= 0) return;
  const double norm = p / std::tanh(drive);
  for (double& x : w) x = norm * std::tanh(drive * x / p);
}

void Limit(TWave& w, double ceiling, double release) {
  const size_t n = w.size(), ahead = Samples(0.0015);
  std::vector<double> need(n), g(n);
  for (size_t i = 0; i < n; ++i) need[i] = std::fabs(w[i]) > ceiling ? ceiling / std::fabs(w[i]) : 1.0;
  // Lowest gain needed within the look-ahead, then released slowly: g[i] is
  // at most need[] over the next `ahead` samples.
  const double k = 1 - std::exp(-1.0 / (release * kRate));
  double before = 1;  // the gain "before the start", low enough for the first samples
  for (size_t j = 0; j < std::min(n, ahead); ++j) before = std::min(before, need[j]);
  double held = before;
  for (size_t i = 0; i < n; ++i) {
    double low = 1;
    for (size_t j = i; j < std::min(n, i + ahead); ++j) low = std::min(low, need[j]);
    held = std::min(low, held + (1 - held) * k);
    g[i] = held;
  }
  // A moving average over the same span smooths the dip without lifting the
  // gain above what any sample in reach needs.
  double sum = 0;
  for (size_t i = 0; i < n; ++i) {
    sum += g[i] - (i >= ahead ? g[i - ahead] : before);
    w[i] *= before + sum / double(ahead);
  }
}

void Mix(TWave& dst, const TWave& src, size_t at, double gain) {
  for (size_t i = 0; i < src.size() && at + i < dst.size(); ++i) dst[at + i] += gain * src[i];
}

}  // namespace orv::gen::dsp
