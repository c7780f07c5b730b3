// The output limiter holds every sample under its ceiling and leaves a signal
// that fits untouched, only late by its look-ahead.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/OutputLimiter.h"

namespace orv {
namespace {

constexpr int kRate = 44100;

// Interleaved stereo: a 440 Hz tone, with `burst` times the level between 0.2 and 0.3 s.
std::vector<float> Tone(double level, double burst) {
  std::vector<float> s(2 * kRate / 2);
  for (size_t f = 0; f < s.size() / 2; ++f) {
    const double t = double(f) / kRate;
    const double a = level * (t >= 0.2 && t < 0.3 ? burst : 1.0);
    s[2 * f] = float(a * std::sin(2 * 3.14159265358979 * 440 * t));
    s[2 * f + 1] = float(-0.5 * s[2 * f]);
  }
  return s;
}

TEST(OutputLimiter, HoldsPeaksUnderTheCeilingAndPassesWhatFits) {
  struct TCase {
    double Level, Burst;
    bool Touched;  // the limiter must act
  };
  for (const TCase& c : {TCase{0.05, 1, false}, TCase{0.2, 1, false}, TCase{0.2, 1.5, true}, TCase{0.3, 4, true}}) {
    const std::vector<float> in = Tone(c.Level, c.Burst);
    std::vector<float> out = in;
    TOutputLimiter lim(kRate, 4.0, 0.891);
    // In pieces of odd sizes, as an audio device asks for them.
    for (size_t at = 0; at < out.size() / 2;) {
      const int n = int(std::min<size_t>(out.size() / 2 - at, 333));
      lim.Process(out.data() + 2 * at, n);
      at += size_t(n);
    }
    const int d = lim.Delay();
    double peak = 0, worst = 0, step = 0;
    for (size_t f = size_t(d); f < out.size() / 2; ++f)
      for (int ch = 0; ch < 2; ++ch) {
        const double y = out[2 * f + size_t(ch)], x = 4.0 * in[2 * (f - size_t(d)) + size_t(ch)];
        peak = std::max(peak, std::fabs(y));
        worst = std::max(worst, std::fabs(y - x));
        if (f > size_t(d)) step = std::max(step, std::fabs(y - out[2 * (f - 1) + size_t(ch)]));
      }
    EXPECT_LE(peak, 0.891 + 1e-6) << c.Level << " x " << c.Burst;
    if (c.Touched)
      EXPECT_GT(worst, 0.05) << c.Level << " x " << c.Burst;
    else
      EXPECT_LT(worst, 1e-5) << c.Level << " x " << c.Burst;
    // The gain glides: no step from one sample to the next is larger than the
    // input's own, nor than 10 % of full scale.
    const double own = 4.0 * c.Level * c.Burst * 2 * 3.1416 * 440 / kRate;
    EXPECT_LT(step, std::min(own, 0.1)) << c.Level << " x " << c.Burst;
  }
}

}  // namespace
}  // namespace orv
