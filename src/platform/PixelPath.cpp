// Run-time choice of the pixel loops' instruction set.
#include "platform/PixelPath.h"

#include <cstdlib>
#include <cstring>

namespace orv {

namespace {

// Settles the pixel path from two limits: what the processor runs, asked once and kept in a
// static, and what the environment or a caller requests. A request is capped by comparing
// enumerators.
TPixelPath Detect() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return TPixelPath::Avx2;
  return TPixelPath::Sse2;  // part of every x86-64 processor
#else
  return TPixelPath::Plain;
#endif
}

TPixelPath Widest() {
  static const TPixelPath widest = Detect();
  return widest;
}

}  // namespace

// Relies on the enumerators running from narrowest to widest: where Sse2 is the widest, Avx2 gives
// Sse2 and Plain stays Plain.
TPixelPath SupportedPixelPath(TPixelPath p) { return p < Widest() ? p : Widest(); }

TPixelPath BestPixelPath() {
  static const TPixelPath best = [] {
    const char* e = std::getenv("ORV_PIXEL_PATH");
    if (!e) return Widest();
    if (std::strcmp(e, "plain") == 0) return TPixelPath::Plain;
    if (std::strcmp(e, "sse2") == 0) return SupportedPixelPath(TPixelPath::Sse2);
    // An unknown word ends here just as avx2 does.
    return Widest();
  }();
  return best;
}

const char* PixelPathName(TPixelPath p) {
  switch (p) {
    case TPixelPath::Plain: return "plain";
    case TPixelPath::Sse2: return "sse2";
    case TPixelPath::Avx2: return "avx2";
  }
  return "?";
}

}  // namespace orv
