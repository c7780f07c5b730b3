#include "app/ORVmain.h"

namespace orv {

void TForm1::SetSkipThreshold() {
  if (FSkipThresh < 1) FSkipThresh = 55;
  PaceTable[0][1] = 1000 / FSkipThresh;
}

void TForm1::PaceFrame() {
  const auto& row = PaceTable[Force60Loop == 1 ? 1 : 0];
  auto measure = [&] {
    PaceNow = Dev.System->Counter();
    PaceElapsed = (PaceNow - PaceLast) / TicksPerMs;
  };
  measure();
  PaceSmoothed = (PaceElapsed + PacePrevElapsed) / 2;
  FrameSkip = 1;
  if (!NoFrameSkip) {
    if (row[0] > PaceSmoothed) {
      // The wait ends when the counter reaches this reading.
      const int64_t deadline = PaceLast + row[0] * TicksPerMs;
      while (row[0] > PaceElapsed) {
        // Yield the processor in one sleep until at most a millisecond before
        // the deadline, then spin; window messages are processed on every
        // pass. Sleeping a millisecond at a time and spinning the last two
        // kept a fifth of a core busy on an idle title.
        const int64_t sleepMs = (deadline - PaceNow + TicksPerMs - 1) / TicksPerMs - 1;
        if (sleepMs > 0) Dev.System->Sleep(int(sleepMs));
        measure();
        ProcessMessages();
      }
      measure();
      PaceSmoothed = (PaceElapsed + PacePrevElapsed) / 2;
      FrameSkip = 1;
    } else if (PaceElapsed > row[2]) {
      FrameSkip = 3;
    } else if (PaceElapsed > row[1]) {
      FrameSkip = 2;
    } else {
      FrameSkip = 1;
    }
  }
  PaceLast = PaceNow;
  PacePrevElapsed = PaceElapsed;
  // Two instant frames in a row (possible only without waiting) would divide by
  // zero; show 1000 then, the rate of a one-millisecond frame.
  ShownFps = PaceSmoothed != 0 ? int32_t(1000.0 / double(PaceSmoothed)) : 1000;
}

}  // namespace orv
