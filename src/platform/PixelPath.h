// Which instruction set the hot pixel loops use. Every wider path gives the
// same pixels as the plain C++ one, which stays for other processors and for
// the tests that hold the others to it.
#pragma once
#include <cstdint>

namespace orv {

enum class TPixelPath : uint8_t { Plain, Sse2, Avx2 };

// The widest path this processor runs, chosen once. ORV_PIXEL_PATH=plain,
// sse2 or avx2 in the environment asks for a narrower one (a wider one than
// the processor has is not taken).
TPixelPath BestPixelPath();
// p, or the widest path below it that this processor runs.
TPixelPath SupportedPixelPath(TPixelPath p);
const char* PixelPathName(TPixelPath p);

}  // namespace orv
