// A look-ahead peak limiter for the game's stereo output: the effects and the
// music are mixed with room to spare and brought back up here, so that a
// crowded moment is held under the ceiling instead of clipping.
#pragma once
#include <cstdint>
#include <vector>

namespace orv {

class TOutputLimiter {
 public:
  // gain: applied to the input; ceiling: the highest output sample (full
  // scale 1); the gain dips over `lookahead` frames before a peak and
  // recovers with the release time constant.
  TOutputLimiter(int rate, double gain, double ceiling, double lookaheadSeconds = 0.0015,
                 double releaseSeconds = 0.08);
  // Interleaved stereo, in place. The output lags the input by Delay() frames.
  void Process(float* lr, int frames);
  void ProcessS16(int16_t* lr, int frames);
  int Delay() const { return Ahead_ - 1; }

 private:
  const double Gain_, Ceiling_, Release_;
  const int Ahead_;
  std::vector<double> Need_, Held_;  // rings of Ahead_ frames
  std::vector<float> Input_;         // ring of Ahead_ stereo frames
  int At_ = 0;
  double Last_ = 1, HeldSum_ = 0;
};

}  // namespace orv
