// Pixel surfaces: allocation, fills, BMP input and output, plain and stretched blits.
#include "platform/Surface.h"

#include "platform/FileReports.h"
#include "platform/Files.h"
#include "platform/Language.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

namespace orv {

namespace {

constexpr uint32_t kRgbMask = 0x00FFFFFFu;

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
void PutU16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void PutU32(uint8_t* p, uint32_t v) {
  PutU16(p, v);
  PutU16(p + 2, v >> 16);
}

// SDL's loader refused what the checks let through: its own words (English)
// go to the terminal, the player reads why in the game's language.
std::string SdlRefused(const std::string& name, const std::string& why) {
  std::fprintf(stderr, "orvanta: %s: %s\n", name.c_str(), SDL_GetError());
  return ReadFailure(name, why);
}

// Checks what SDL's loader would trust blindly: the dimensions (so a hostile
// header cannot make it allocate gigabytes), the compression (SDL reads an
// unknown one as plain rows), that the header, bit masks and palette lie
// before the pixel data, and, for uncompressed pictures, that the pixel rows
// are all there. Returns "" or the reason.
std::string CheckBmpHeader(const uint8_t* d, size_t size) {
  if (size == 0) return ReasonEmpty();
  if (size < 2 || d[0] != 'B' || d[1] != 'M') return Tr("BMP 形式ではありません");
  if (size < 18) return Tr("ヘッダが途中で切れています");
  const uint32_t offBits = ReadU32(d + 10);
  const uint32_t infoSize = ReadU32(d + 14);
  int64_t w = 0, h = 0;
  uint32_t bpp = 0, compression = 0, colorsUsed = 0;
  int64_t paletteEntry = 4;
  if (infoSize == 12) {  // OS/2 core header
    if (size < 26) return Tr("ヘッダが途中で切れています");
    w = ReadU16(d + 18);
    h = ReadU16(d + 20);
    bpp = ReadU16(d + 24);
    paletteEntry = 3;
  } else if (infoSize >= 40) {
    if (size < 54 || int64_t{14} + infoSize > static_cast<int64_t>(size)) return Tr("ヘッダが途中で切れています");
    w = static_cast<int32_t>(ReadU32(d + 18));
    h = static_cast<int32_t>(ReadU32(d + 22));
    bpp = ReadU16(d + 28);
    compression = ReadU32(d + 30);
    colorsUsed = ReadU32(d + 46);
  } else {
    return TrF("%s バイトのヘッダには対応していません", infoSize);
  }
  const bool topDown = h < 0;
  if (topDown) h = -h;
  if (w <= 0 || h <= 0) return TrF("大きさ %s x %s は正しくありません", w, h);
  if (w * h > TDDDDSurface::kMaxPixels)
    return TrF("大きさ %s x %s は大きすぎます", w, h);
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
    return TrF("%s ビットの色には対応していません", bpp);
  switch (compression) {
    case 0: break;  // BI_RGB
    case 1:         // BI_RLE8
    case 2:         // BI_RLE4
      if (bpp != (compression == 1 ? 8u : 4u) || topDown)
        return topDown ? TrF("上から下への行に %s ビットの色のランレングス圧縮には対応していません", bpp)
                       : TrF("%s ビットの色のランレングス圧縮には対応していません", bpp);
      break;
    case 3:  // BI_BITFIELDS
      if (bpp != 16 && bpp != 32) return TrF("%s ビットの色にビットマスクは使えません", bpp);
      break;
    default: return TrF("圧縮方式 %s には対応していません", compression);
  }
  // What must come before the pixel data: both headers, the bit masks (after
  // a plain 40-byte header) and the palette.
  int64_t before = int64_t{14} + infoSize;
  if (compression == 3 && infoSize == 40) before += 12;
  // The masks are read at bytes 54..65 whatever the header's size says.
  if (compression == 3 && std::max<int64_t>(before, 66) > static_cast<int64_t>(size)) return Tr("ヘッダが途中で切れています");
  if (compression == 3)  // red, green and blue masks follow the first 40 bytes of the header
    for (int i = 0; i < 3; ++i)
      if (ReadU32(d + 54 + 4 * i) == 0) return Tr("色のないビットマスクがあります");
  if (bpp <= 8) {
    const int64_t colours = colorsUsed == 0 ? int64_t{1} << bpp : colorsUsed;
    if (colours > (int64_t{1} << bpp))
      return TrF("%s ビットの色に %s 色のパレットがあります", bpp, colours);
    before += colours * paletteEntry;
  }
  if (offBits < before || offBits > size) return Tr("画素データの位置が正しくありません");
  if (compression == 0 || compression == 3) {
    const int64_t stride = (w * bpp + 31) / 32 * 4;
    const int64_t need = static_cast<int64_t>(offBits) + stride * h;
    if (need > static_cast<int64_t>(size))
      return TrF("画素データが途中で切れています。%s x %s の画素には %s バイト要りますが、ファイルは %s バイトです", w, h,
                 need, size);
  }
  return "";
}

// The fields of a bitmap header that CheckBmpHeader has passed, as far as
// the direct reader needs them.
struct TPlainBmp {
  int32_t W = 0, H = 0;
  uint32_t Bpp = 0, Colours = 0;
  bool TopDown = false;
  size_t Stride = 0;
  const uint8_t* Bits = nullptr;     // the first row in the file
  const uint8_t* Palette = nullptr;  // B, G, R, reserved per colour

  const uint8_t* Row(int y) const { return Bits + Stride * static_cast<size_t>(TopDown ? y : H - 1 - y); }
};

// Whether d (its header checked) is an uncompressed 8- or 24-bit bitmap with
// a header of 40 bytes or more and, at 8 bits, every pixel inside the palette
// (of biClrUsed colours, 256 when 0, after the header): the kinds the direct
// reader gives exactly what SDL's loader and its conversion to 0x00RRGGBB
// give. SDL's loader reads (or refuses, naming the reason) every other kind.
bool IsPlainBmp(const uint8_t* d, TPlainBmp& b) {
  const uint32_t infoSize = ReadU32(d + 14);
  if (infoSize < 40) return false;
  b.W = static_cast<int32_t>(ReadU32(d + 18));
  b.H = static_cast<int32_t>(ReadU32(d + 22));
  b.Bpp = ReadU16(d + 28);
  if (ReadU32(d + 30) != 0 || (b.Bpp != 8 && b.Bpp != 24)) return false;
  b.TopDown = b.H < 0;
  if (b.TopDown) b.H = -b.H;
  b.Stride = (static_cast<size_t>(b.W) * b.Bpp + 31) / 32 * 4;
  b.Bits = d + ReadU32(d + 10);
  if (b.Bpp == 24) return true;
  const uint32_t used = ReadU32(d + 46);
  b.Colours = used == 0 ? 256 : used;
  b.Palette = d + 14 + infoSize;
  if (b.Colours < 256)
    for (int y = 0; y < b.H; ++y) {
      const uint8_t* row = b.Row(y);
      for (int x = 0; x < b.W; ++x)
        if (row[x] >= b.Colours) return false;
    }
  return true;
}

// One row of B, G, R bytes as 0x00RRGGBB.
void Convert24(const uint8_t* src, uint32_t* dst, size_t w) {
  size_t x = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // Four bytes at a time, all but the last pixel: it may end the file.
    for (; x + 1 < w; ++x) {
      uint32_t v;
      std::memcpy(&v, src + 3 * x, 4);
      dst[x] = v & kRgbMask;
    }
  }
  for (; x < w; ++x) {
    const uint8_t* p = src + 3 * x;
    dst[x] = (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
  }
}

// Reads the rows of b into px (w x h, top row first). False when out of memory.
bool ReadPlainBmp(const TPlainBmp& b, std::vector<uint32_t>& px) {
  uint32_t palette[256] = {};
  for (uint32_t i = 0; i < b.Colours; ++i) {
    const uint8_t* c = b.Palette + 4 * i;
    palette[i] = (uint32_t{c[2]} << 16) | (uint32_t{c[1]} << 8) | c[0];
  }
  const size_t w = static_cast<size_t>(b.W), n = w * static_cast<size_t>(b.H);
  try {
    // A surface made at the picture's size beforehand keeps its storage.
    if (px.size() != n) std::vector<uint32_t>(n).swap(px);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int y = 0; y < b.H; ++y) {
    const uint8_t* src = b.Row(y);
    uint32_t* dst = px.data() + static_cast<size_t>(y) * w;
    if (b.Bpp == 8) {
      for (size_t x = 0; x < w; ++x) dst[x] = palette[src[x]];
      continue;
    }
    Convert24(src, dst, w);
  }
  return true;
}

// Writes count bytes or reports why not.
std::string WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return WriteFailure(path, SystemReason(errno));
  const size_t n = std::fwrite(bytes.data(), 1, bytes.size(), f);
  const bool ok = n == bytes.size() && std::fflush(f) == 0;
  const int err = errno;
  const bool closed = std::fclose(f) == 0;
  if (!ok || !closed) return WriteFailure(path, SystemReason(err));
  return "";
}

}  // namespace

void TDDDDSurface::Create(int w, int h) {
  if (w < 1 || h < 1 || static_cast<int64_t>(w) * h > kMaxPixels) {
    Free();
    return;
  }
  std::vector<uint32_t> px(static_cast<size_t>(w) * static_cast<size_t>(h), 0u);
  Pixels_.swap(px);
  W_ = w;
  H_ = h;
}

void TDDDDSurface::Free() {
  std::vector<uint32_t>().swap(Pixels_);
  W_ = H_ = 0;
}

uint32_t TDDDDSurface::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= W_ || y >= H_) return 0;
  return Pixels_[static_cast<size_t>(y) * W_ + x];
}

void TDDDDSurface::SetPixel(int x, int y, uint32_t p) {
  if (x < 0 || y < 0 || x >= W_ || y >= H_) return;
  Pixels_[static_cast<size_t>(y) * W_ + x] = p;
}

void TDDDDSurface::Fill(uint32_t p) { std::fill(Pixels_.begin(), Pixels_.end(), p); }

void TDDDDSurface::FillRect(const TRect& r, uint32_t p) {
  const int l = std::max(r.Left, 0), t = std::max(r.Top, 0);
  const int rr = std::min(r.Right, W_), b = std::min(r.Bottom, H_);
  if (l >= rr || t >= b) return;
  for (int y = t; y < b; ++y) {
    uint32_t* row = Pixels_.data() + static_cast<size_t>(y) * W_;
    std::fill(row + l, row + rr, p);
  }
}

void TDDDDSurface::SetColorKeyFromPixel00() {
  HasColorKey = true;
  ColorKey = Pixel(0, 0);
}

std::string TDDDDSurface::LoadBMPFromMemory(const void* data, size_t size, const std::string& name, TBmpReader reader) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (!bytes) size = 0;
  if (std::string why = CheckBmpHeader(bytes, size); !why.empty()) return ReadFailure(name, why);
  if (size > static_cast<size_t>(INT_MAX)) return ReadFailure(name, ReasonTooLarge(uint64_t(INT_MAX) + 1));
  if (TPlainBmp b; reader == TBmpReader::Direct && IsPlainBmp(bytes, b)) {
    if (!ReadPlainBmp(b, Pixels_)) return ReadFailure(name, SystemReason(ENOMEM));
    W_ = b.W;
    H_ = b.H;
    return "";
  }
  try {
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) return ReadFailure(name, SystemReason(ENOMEM));
    SDL_Surface* loaded = SDL_LoadBMP_RW(rw, 1);
    if (!loaded) return SdlRefused(name, Tr("BMP として読めません"));
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    if (!conv) return SdlRefused(name, Tr("色を変換できません"));
    const int w = conv->w, h = conv->h;
    if (w < 1 || h < 1 || static_cast<int64_t>(w) * h > kMaxPixels) {
      SDL_FreeSurface(conv);
      return ReadFailure(name, Tr("大きさが正しくありません"));
    }
    std::vector<uint32_t> px(static_cast<size_t>(w) * static_cast<size_t>(h));
    const bool locked = SDL_MUSTLOCK(conv) && SDL_LockSurface(conv) == 0;
    for (int y = 0; y < h; ++y) {
      const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(conv->pixels) +
                                                          static_cast<size_t>(y) * conv->pitch);
      uint32_t* dst = px.data() + static_cast<size_t>(y) * w;
      for (int x = 0; x < w; ++x) dst[x] = src[x] & kRgbMask;
    }
    if (locked) SDL_UnlockSurface(conv);
    SDL_FreeSurface(conv);
    Pixels_.swap(px);
    W_ = w;
    H_ = h;
    return "";
  } catch (const std::bad_alloc&) {
    return ReadFailure(name, SystemReason(ENOMEM));
  }
}

bool TBmpStream::Takes(const uint8_t* head, size_t have, size_t size) {
  if (!head || have < std::min<size_t>(size, 128) || !CheckBmpHeader(head, size).empty() ||
      size > static_cast<size_t>(INT_MAX))
    return false;
  // Only the header is in yet: no row may be looked at.
  if (ReadU32(head + 14) < 40 || ReadU16(head + 28) != 24) return false;
  TPlainBmp b;
  return IsPlainBmp(head, b);
}

bool TBmpStream::Begin(const uint8_t* head, size_t have, size_t size) {
  TPlainBmp b;
  if (!Takes(head, have, size) || !IsPlainBmp(head, b)) return false;
  try {
    std::vector<uint32_t>(static_cast<size_t>(b.W) * static_cast<size_t>(b.H)).swap(Px_);
    Carry_.clear();
    Carry_.reserve(b.Stride);
  } catch (const std::bad_alloc&) {
    return false;
  }
  W_ = b.W;
  H_ = b.H;
  TopDown_ = b.TopDown;
  Stride_ = b.Stride;
  Bits_ = ReadU32(head + 10);
  Pos_ = 0;
  Row_ = 0;
  return true;
}

void TBmpStream::ConvertRow(const uint8_t* src) {
  const int y = TopDown_ ? Row_ : H_ - 1 - Row_;
  Convert24(src, Px_.data() + static_cast<size_t>(y) * static_cast<size_t>(W_), static_cast<size_t>(W_));
  ++Row_;
}

void TBmpStream::Feed(const uint8_t* p, size_t n) {
  // Skip what lies before the rows.
  if (Pos_ < Bits_) {
    const size_t skip = std::min(n, Bits_ - Pos_);
    p += skip;
    n -= skip;
    Pos_ += skip;
  }
  Pos_ += n;
  if (!Carry_.empty()) {
    const size_t take = std::min(n, Stride_ - Carry_.size());
    Carry_.insert(Carry_.end(), p, p + take);
    p += take;
    n -= take;
    if (Carry_.size() < Stride_) return;
    if (Row_ < H_) ConvertRow(Carry_.data());
    Carry_.clear();
  }
  for (; n >= Stride_ && Row_ < H_; p += Stride_, n -= Stride_) ConvertRow(p);
  if (Row_ < H_ && n > 0) Carry_.assign(p, p + n);
}

void TBmpStream::Finish(TDDDDSurface& s) {
  s.Pixels_.swap(Px_);
  s.W_ = W_;
  s.H_ = H_;
  std::vector<uint32_t>().swap(Px_);
}

bool TDDDDSurface::LoadsWithoutSdl(const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (!bytes || !CheckBmpHeader(bytes, size).empty() || size > static_cast<size_t>(INT_MAX)) return true;
  TPlainBmp b;
  return IsPlainBmp(bytes, b);
}

std::string TDDDDSurface::LoadBMPFromFile(const std::string& path) {
  // A bitmap of kMaxPixels at 32 bits plus generous headers is the most we read.
  constexpr uint64_t kMaxFile = static_cast<uint64_t>(kMaxPixels) * 4 + (1 << 20);
  std::vector<uint8_t> bytes;
  if (std::string why = ReadWholeFile(path, bytes, kMaxFile); !why.empty()) return ReadFailure(path, why);
  return LoadBMPFromMemory(bytes.data(), bytes.size(), path);
}

std::string TDDDDSurface::EncodeBMP24(std::vector<uint8_t>& out) const {
  if (Empty()) return Tr("絵がありません");
  const size_t stride = (static_cast<size_t>(W_) * 3 + 3) & ~static_cast<size_t>(3);
  const size_t imageSize = stride * static_cast<size_t>(H_);
  const size_t fileSize = 54 + imageSize;
  if (fileSize > 0xFFFFFFFFu) return Tr("BMP にするには大きすぎます");
  try {
    out.assign(fileSize, 0);
  } catch (const std::bad_alloc&) {
    return SystemReason(ENOMEM);
  }
  uint8_t* h = out.data();
  h[0] = 'B';
  h[1] = 'M';
  PutU32(h + 2, static_cast<uint32_t>(fileSize));
  PutU32(h + 10, 54);
  PutU32(h + 14, 40);
  PutU32(h + 18, static_cast<uint32_t>(W_));
  PutU32(h + 22, static_cast<uint32_t>(H_));  // positive: rows bottom-up
  PutU16(h + 26, 1);
  PutU16(h + 28, 24);
  PutU32(h + 30, 0);  // BI_RGB
  PutU32(h + 34, static_cast<uint32_t>(imageSize));
  PutU32(h + 38, 3780);  // 96 dpi
  PutU32(h + 42, 3780);
  for (int y = 0; y < H_; ++y) {
    uint8_t* row = h + 54 + stride * static_cast<size_t>(H_ - 1 - y);
    const uint32_t* src = Pixels_.data() + static_cast<size_t>(y) * W_;
    for (int x = 0; x < W_; ++x) {
      const uint32_t p = src[x];
      row[3 * x] = static_cast<uint8_t>(p);
      row[3 * x + 1] = static_cast<uint8_t>(p >> 8);
      row[3 * x + 2] = static_cast<uint8_t>(p >> 16);
    }
  }
  return "";
}

std::string TDDDDSurface::SaveBMP24(const std::string& path) const {
  std::vector<uint8_t> out;
  if (std::string why = EncodeBMP24(out); !why.empty()) return WriteFailure(path, why);
  return WriteAll(path, out);
}

void TDDDDSurface::Blit(int x, int y, const TDDDDSurface& src, const TRect& srcRect, bool keyed) {
  if (Empty() || src.Empty()) return;
  if (&src == this) {  // overlapping copy within one surface: go through a copy
    const TDDDDSurface tmp = src;
    Blit(x, y, tmp, srcRect, keyed);
    return;
  }
  const TBlitClip c = ClipBlit(x, y, srcRect, src.W_, src.H_, W_, H_);
  const int64_t sl = c.SrcX, st = c.SrcY, dl = c.DstX, dt = c.DstY, w = c.W, h = c.H;
  if (w <= 0 || h <= 0) return;
  const bool useKey = keyed && src.HasColorKey;
  const uint32_t key = src.ColorKey & kRgbMask;
  for (int64_t row = 0; row < h; ++row) {
    const uint32_t* s = src.Pixels_.data() + (st + row) * src.W_ + sl;
    uint32_t* d = Pixels_.data() + (dt + row) * W_ + dl;
    if (!useKey) {
      std::memcpy(d, s, static_cast<size_t>(w) * sizeof(uint32_t));
    } else {
      for (int64_t i = 0; i < w; ++i)
        if ((s[i] & kRgbMask) != key) d[i] = s[i];
    }
  }
}

void TDDDDSurface::StretchBlit(const TRect& dstRect, const TDDDDSurface& src, const TRect& srcRect, bool keyed) {
  if (Empty() || src.Empty()) return;
  const int64_t dw = int64_t{dstRect.Right} - dstRect.Left, dh = int64_t{dstRect.Bottom} - dstRect.Top;
  const int64_t sw = int64_t{srcRect.Right} - srcRect.Left, sh = int64_t{srcRect.Bottom} - srcRect.Top;
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  if (&src == this) {
    const TDDDDSurface tmp = src;
    StretchBlit(dstRect, tmp, srcRect, keyed);
    return;
  }
  const int64_t x0 = std::max<int64_t>(dstRect.Left, 0), x1 = std::min<int64_t>(dstRect.Right, W_);
  const int64_t y0 = std::max<int64_t>(dstRect.Top, 0), y1 = std::min<int64_t>(dstRect.Bottom, H_);
  if (x0 >= x1 || y0 >= y1) return;
  const bool useKey = keyed && src.HasColorKey;
  const uint32_t key = src.ColorKey & kRgbMask;
  // Destination pixel i samples source index floor((i + 1/2) * s / d): the
  // nearest source pixel to its centre. Columns are stepped without division.
  const int64_t i0 = x0 - dstRect.Left;
  const int64_t den = 2 * dw;
  const int64_t stepWhole = (2 * sw) / den, stepRem = (2 * sw) % den;
  const int64_t startNum = (2 * i0 + 1) * sw;
  for (int64_t y = y0; y < y1; ++y) {
    const int64_t sy = srcRect.Top + ((2 * (y - dstRect.Top) + 1) * sh) / (2 * dh);
    if (sy < 0 || sy >= src.H_) continue;
    const uint32_t* srow = src.Pixels_.data() + sy * src.W_;
    uint32_t* drow = Pixels_.data() + y * W_;
    int64_t sx = startNum / den, rem = startNum % den;
    for (int64_t x = x0; x < x1; ++x) {
      const int64_t px = srcRect.Left + sx;
      if (px >= 0 && px < src.W_) {
        const uint32_t p = srow[px];
        if (!useKey || (p & kRgbMask) != key) drow[x] = p;
      }
      sx += stepWhole;
      rem += stepRem;
      if (rem >= den) {
        rem -= den;
        ++sx;
      }
    }
  }
}

}  // namespace orv
