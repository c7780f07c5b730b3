// Any bytes as a picture file (bmp\*.bmp, or an entry of the archive): loaded
// from memory and from a file, used the way the game uses a picture, and
// written back. A bad file is reported and leaves the surface as it was.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCommon.h"
#include "platform/Surface.h"

namespace {

using orv::TDDDDSurface;
using orv::TRect;
using orvfuzz::Fail;

bool SamePixels(const TDDDDSurface& a, const TDDDDSurface& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  const size_t n = size_t(a.Width()) * size_t(a.Height());
  return std::equal(a.Pixels(), a.Pixels() + n, b.Pixels());
}

// A surface with something in it, to see that a refused file leaves it alone.
TDDDDSurface Before() {
  TDDDDSurface s(3, 2);
  for (int i = 0; i < 6; ++i) s.SetPixel(i % 3, i / 3, 0x102030u * uint32_t(i + 1));
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TDDDDSurface before = Before();
  TDDDDSurface mem = before;
  const std::string err = mem.LoadBMPFromMemory(data, size, "x.bmp");
  if (!err.empty()) {
    if (err.rfind("x.bmp を読み込めません（", 0) != 0) Fail("report does not name the file: " + err);
    if (!SamePixels(mem, before)) Fail("a refused picture changed the surface");
  } else {
    const int64_t w = mem.Width(), h = mem.Height();
    if (w < 1 || h < 1 || w * h > TDDDDSurface::kMaxPixels) Fail("loaded surface of bad size");
    if (std::any_of(mem.Pixels(), mem.Pixels() + w * h, [](uint32_t p) { return p > 0xFFFFFFu; }))
      Fail("pixel with bits above RGB");
  }

  // The file loader sees the same bytes the same way (a large picture, which
  // a few bytes of run-length data can describe, is not loaded twice).
  const bool small = !err.empty() || int64_t(mem.Width()) * mem.Height() <= (1 << 20);
  if (small) {
    const std::string path = orvfuzz::PutFile("x.bmp", data, size);
    TDDDDSurface file = before;
    const std::string fileErr = file.LoadBMPFromFile(path);
    if (fileErr.empty() != err.empty()) Fail("file and memory loaders disagree: " + fileErr + " / " + err);
    if (!SamePixels(file, mem)) Fail("file and memory loaders give different pictures");
  }
  if (!err.empty()) return 0;

  // As the game uses a picture: keyed from its top-left pixel, cut and
  // stretched onto a screen, also from cells partly outside it.
  mem.SetColorKeyFromPixel00();
  TDDDDSurface screen(64, 48);
  const int w = mem.Width(), h = mem.Height();
  screen.Blit(-3, 5, mem, TRect{0, 0, w, h}, true);
  screen.Blit(10, -7, mem, TRect{w / 2, h / 3, w + 5, h + 9}, false);
  screen.StretchBlit(TRect{-8, 2, 70, 40}, mem, TRect{0, 0, w, h}, true);
  screen.StretchBlit(TRect{5, 5, 20, 30}, mem, TRect{-4, -4, w / 2 + 1, h / 2 + 1}, false);

  // What a snapshot writes reads back as the same picture.
  if (small) {
    const std::string out = orvfuzz::ScratchDir() + "back.bmp";
    if (std::string e = mem.SaveBMP24(out); !e.empty()) Fail("cannot save a loaded picture: " + e);
    TDDDDSurface again;
    if (std::string e = again.LoadBMPFromFile(out); !e.empty()) Fail("cannot load a saved picture: " + e);
    if (!SamePixels(again, mem)) Fail("a saved picture reads back different");
  }
  return 0;
}
