// Off-screen pixel surfaces: the back buffer, loaded pictures and textures.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orv {

// Colours as the game writes them: $00BBGGRR.
using TColor = uint32_t;
// Pixels in memory: 0x00RRGGBB.
inline uint32_t ColorToPixel(TColor c) { return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu); }
inline TColor PixelToColor(uint32_t p) { return ColorToPixel(p); }

struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
};

// The part of srcRect (in a srcW x srcH surface) that lands inside a dstW x
// dstH surface when its top-left corner goes to (x, y). Nothing lands when W
// or H is not positive. 64-bit so extreme positions cannot overflow.
struct TBlitClip {
  int64_t SrcX, SrcY, DstX, DstY, W, H;
};
inline TBlitClip ClipBlit(int x, int y, const TRect& srcRect, int srcW, int srcH, int dstW, int dstH) {
  int64_t sl = std::max(srcRect.Left, 0), st = std::max(srcRect.Top, 0);
  const int64_t sr = std::min(srcRect.Right, srcW), sb = std::min(srcRect.Bottom, srcH);
  int64_t dl = int64_t{x} + (sl - srcRect.Left), dt = int64_t{y} + (st - srcRect.Top);
  if (dl < 0) {
    sl -= dl;
    dl = 0;
  }
  if (dt < 0) {
    st -= dt;
    dt = 0;
  }
  return {sl, st, dl, dt, std::min<int64_t>(sr - sl, dstW - dl), std::min<int64_t>(sb - st, dstH - dt)};
}

class TBmpStream;

class TDDDDSurface {
 public:
  TDDDDSurface() = default;
  TDDDDSurface(int w, int h) { Create(w, h); }

  // Largest surface we allocate, so a hostile bitmap header cannot exhaust memory.
  static constexpr int64_t kMaxPixels = int64_t{64} * 1024 * 1024;

  // Allocates w x h pixels, all black. Sizes below 1 (or above kMaxPixels in
  // total) give an empty surface.
  void Create(int w, int h);
  void Free();
  bool Empty() const { return Pixels_.empty(); }
  int Width() const { return W_; }
  int Height() const { return H_; }
  uint32_t* Pixels() { return Pixels_.data(); }
  const uint32_t* Pixels() const { return Pixels_.data(); }
  // Out-of-range reads give 0; out-of-range writes are ignored.
  uint32_t Pixel(int x, int y) const;
  void SetPixel(int x, int y, uint32_t p);
  void Fill(uint32_t p);
  void FillRect(const TRect& r, uint32_t p);  // clipped

  // Transparent colour used by keyed blits.
  bool HasColorKey = false;
  uint32_t ColorKey = 0;
  void SetColorKeyFromPixel00();

  // Loading replaces size and pixels. Each returns "" on success, otherwise a
  // message naming the file and the failure; the surface is then unchanged.
  // Uncompressed 8- and 24-bit rows (every picture the game ships) are read
  // straight into the pixels, reusing their storage when the size matches;
  // other kinds go through SDL's loader. Sdl sends every file through SDL's
  // loader: the reference the direct reader gives the same pixels and
  // messages as.
  enum class TBmpReader { Direct, Sdl };
  std::string LoadBMPFromMemory(const void* data, size_t size, const std::string& name,
                                TBmpReader reader = TBmpReader::Direct);
  // Whether LoadBMPFromMemory (direct) takes these bytes, or refuses them,
  // without SDL's loader: then it may run on any thread.
  static bool LoadsWithoutSdl(const void* data, size_t size);
  std::string LoadBMPFromFile(const std::string& path);
  // Writes a 24-bit BMP. Returns "" or a message naming the file.
  std::string SaveBMP24(const std::string& path) const;
  // The bytes SaveBMP24 writes; "" or the reason.
  std::string EncodeBMP24(std::vector<uint8_t>& out) const;

  // Copies src (clipped to both surfaces) to (x, y); keyed skips src's key
  // colour (when src has one).
  void Blit(int x, int y, const TDDDDSurface& src, const TRect& srcRect, bool keyed);
  // Nearest-neighbour stretch of srcRect onto dstRect (clipped).
  void StretchBlit(const TRect& dstRect, const TDDDDSurface& src, const TRect& srcRect, bool keyed);

 private:
  friend class TBmpStream;
  int W_ = 0, H_ = 0;
  std::vector<uint32_t> Pixels_;
};

// Reads an uncompressed 24-bit bitmap (the kind the game ships) while its
// bytes arrive, a picture being inflated, converting each row as soon as it
// is in, so that the file never has to be held whole. The pixels are those
// LoadBMPFromMemory gives.
class TBmpStream {
 public:
  // head holds the file's first have bytes (all of them, or at least 128),
  // size is the whole file's. True when the file is of that kind and its
  // header passes LoadBMPFromMemory's checks; otherwise the file must go to
  // LoadBMPFromMemory whole, which gives its pixels or its message.
  bool Begin(const uint8_t* head, size_t have, size_t size);
  // What Begin answers, without claiming the picture's storage.
  static bool Takes(const uint8_t* head, size_t have, size_t size);
  // The file's next n bytes, in order, from its first byte on.
  void Feed(const uint8_t* p, size_t n);
  // Once every byte has been fed: the pixels go to s (its colour key is left
  // alone).
  void Finish(TDDDDSurface& s);

 private:
  std::vector<uint32_t> Px_;
  std::vector<uint8_t> Carry_;  // a row split between two pieces
  int W_ = 0, H_ = 0;
  bool TopDown_ = false;
  size_t Stride_ = 0, Bits_ = 0, Pos_ = 0;
  int Row_ = 0;  // rows converted, in file order
  void ConvertRow(const uint8_t* src);
};

// A 3-D texture is a surface sampled by the rasteriser.
using TDDDDTexture = TDDDDSurface;

}  // namespace orv
