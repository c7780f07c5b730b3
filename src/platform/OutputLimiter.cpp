#include "platform/OutputLimiter.h"

#include <algorithm>
#include <cmath>

namespace orv {

TOutputLimiter::TOutputLimiter(int rate, double gain, double ceiling, double lookaheadSeconds, double releaseSeconds)
    : Gain_(gain),
      Ceiling_(ceiling),
      Release_(1 - std::exp(-1.0 / (releaseSeconds * rate))),
      Ahead_(std::max(2, int(lookaheadSeconds * rate + 0.5))),
      Need_(size_t(Ahead_), 1.0),
      Held_(size_t(Ahead_), 1.0),
      Input_(size_t(2 * Ahead_), 0.0f),
      HeldSum_(double(Ahead_)) {}

// Frame i leaves with the average of the held gains of the frames i-Ahead+1..i,
// and each of those is at most the gain any frame within Ahead of it needs:
// so no frame leaves above the ceiling, and the gain glides instead of stepping.
void TOutputLimiter::Process(float* lr, int frames) {
  for (int f = 0; f < frames; ++f) {
    const double l = lr[2 * f] * Gain_, r = lr[2 * f + 1] * Gain_;
    const double peak = std::max(std::fabs(l), std::fabs(r));
    const size_t at = size_t(At_);
    Need_[at] = peak > Ceiling_ ? Ceiling_ / peak : 1.0;
    double low = 1;
    for (double n : Need_) low = std::min(low, n);
    Last_ = std::min(low, Last_ + (1 - Last_) * Release_);
    HeldSum_ += Last_ - Held_[at];
    Held_[at] = Last_;
    // The oldest frame in the ring goes out now; the new one takes its place.
    const size_t out = size_t((At_ + 1) % Ahead_);
    const double g = std::min(1.0, HeldSum_ / Ahead_);
    const float ol = Input_[2 * out], orr = Input_[2 * out + 1];
    Input_[2 * at] = float(l);
    Input_[2 * at + 1] = float(r);
    lr[2 * f] = float(std::clamp(ol * g, -Ceiling_, Ceiling_));
    lr[2 * f + 1] = float(std::clamp(orr * g, -Ceiling_, Ceiling_));
    At_ = int(out);
  }
}

void TOutputLimiter::ProcessS16(int16_t* lr, int frames) {
  float buf[512];
  while (frames > 0) {
    const int n = std::min(frames, 256);
    for (int i = 0; i < 2 * n; ++i) buf[i] = float(lr[i] / 32768.0);
    Process(buf, n);
    for (int i = 0; i < 2 * n; ++i) lr[i] = int16_t(std::lround(std::clamp(buf[i] * 32768.0, -32767.0, 32767.0)));
    lr += 2 * n;
    frames -= n;
  }
}

}  // namespace orv
