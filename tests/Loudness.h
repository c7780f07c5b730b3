// A loudness meter after ITU-R BS.1770: K-weighting (a +4 dB shelf above about
// 1.7 kHz and a 38 Hz high-pass, derived for the signal's rate by the bilinear
// transform), the power of the channels summed, 400 ms blocks.
#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

namespace orv::meter {

// The K-weighted power of each frame, summed over the channels (each a
// vector of samples at full scale 1, all of one length).
inline std::vector<double> WeightedPower(const std::vector<const std::vector<float>*>& channels, int rate) {
  struct TSection {
    double B0, B1, B2, A1, A2, X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
    double Run(double x) {
      const double y = B0 * x + B1 * X1 + B2 * X2 - A1 * Y1 - A2 * Y2;
      X2 = X1, X1 = x, Y2 = Y1, Y1 = y;
      return y;
    }
  };
  const double pi = 3.14159265358979323846;
  double k = std::tan(pi * 1681.974450955533 / rate), q = 0.7071752369554196;
  const double vh = std::pow(10.0, 3.999843853973347 / 20), vb = std::pow(vh, 0.4996667741545416);
  double a0 = 1 + k / q + k * k;
  const TSection shelf{(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                       2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
  k = std::tan(pi * 38.13547087602444 / rate), q = 0.5003270373238773;
  a0 = 1 + k / q + k * k;
  const TSection high{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
  std::vector<double> power(channels.empty() ? 0 : channels[0]->size(), 0.0);
  for (const std::vector<float>* c : channels) {
    TSection s = shelf, h = high;
    for (size_t i = 0; i < power.size(); ++i) {
      const double y = h.Run(s.Run((*c)[i]));
      power[i] += y * y;
    }
  }
  return power;
}

inline double Lufs(double meanSquare) { return -0.691 + 10 * std::log10(std::max(meanSquare, 1e-15)); }

// The loudest window of `seconds` over the frames from..to.
inline double Largest(const std::vector<double>& power, int rate, double seconds, size_t from = 0,
                      size_t to = size_t(-1)) {
  to = std::min(to, power.size());
  const size_t n = size_t(seconds * rate);
  std::vector<double> sum{0};
  for (size_t i = from; i < to; ++i) sum.push_back(sum.back() + power[i]);
  double best = 0;
  for (size_t i = 0; i + n < sum.size(); ++i) best = std::max(best, sum[i + n] - sum[i]);
  if (sum.size() <= n) best = sum.back();
  return Lufs(best / double(n));
}

// Integrated loudness of the frames from..to: 400 ms blocks overlapping by
// 75 %, gated at -70 LUFS and 10 LU under the mean of the blocks above that.
inline double Integrated(const std::vector<double>& power, int rate, size_t from = 0, size_t to = size_t(-1)) {
  to = std::min(to, power.size());
  const size_t block = size_t(0.4 * rate), step = size_t(0.1 * rate);
  std::vector<double> blocks;
  double run = 0;
  std::vector<double> sum{0};
  for (size_t i = from; i < to; ++i) sum.push_back(run += power[i]);
  for (size_t i = 0; i + block < sum.size(); i += step) blocks.push_back((sum[i + block] - sum[i]) / double(block));
  auto mean = [](const std::vector<double>& b, double gate) {
    double s = 0;
    int n = 0;
    for (double x : b)
      if (Lufs(x) > gate) s += x, ++n;
    return n > 0 ? s / n : 0.0;
  };
  const double rel = Lufs(mean(blocks, -70)) - 10;
  return Lufs(mean(blocks, std::max(rel, -70.0)));
}

}  // namespace orv::meter
