// The direct bitmap reader against SDL's loader: for every kind of file the
// game ships, and the kinds a modder's paint program writes, both readers
// give the same size, pixels and messages, and the pixels are the ones the
// file holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Surface.h"

namespace orv {
namespace {

using Bytes = std::vector<uint8_t>;
using TReader = TDDDDSurface::TBmpReader;

void Put16(Bytes& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(Bytes& b, size_t at, uint32_t v) {
  Put16(b, at, v);
  Put16(b, at + 2, v >> 16);
}

// A pixel value (0x00RRGGBB) that differs from its neighbours in every byte.
uint32_t Colour(int x, int y) {
  const uint32_t v = static_cast<uint32_t>(x) * 2654435761u ^ static_cast<uint32_t>(y) * 40503u;
  return (v ^ (v >> 13)) & 0xFFFFFFu;
}

struct TBmp {
  int Bpp = 24;
  int W = 1, H = 1;
  bool TopDown = false;
  uint32_t InfoSize = 40;
  uint32_t Compression = 0;
  int Colours = 0;      // palette entries written (8 bits and less); biClrUsed is this, or 0 when 256
  int BadIndexAt = -1;  // 8 bits: pixel x of the first row gets index Colours (outside the palette)
  uint8_t Fourth = 0;   // fourth byte of 32-bit pixels and of palette entries
};

// The palette entry i of a generated file: 0x00RRGGBB.
uint32_t PaletteColour(int i) { return Colour(i, 1000 + i); }
// The index written at (x, y) of an 8-bit file.
uint8_t IndexAt(const TBmp& c, int x, int y) { return static_cast<uint8_t>((x * 7 + y * 3) % c.Colours); }
// The 16-bit 5-5-5 value written at (x, y), and what it reads as: each
// channel scaled from 0..31 to 0..255, rounded down.
uint16_t Word555(int x, int y) { return static_cast<uint16_t>(Colour(x, y) & 0x7FFF); }
uint32_t Read555(uint16_t v) {
  auto widen = [](uint32_t c) { return c * 255 / 31; };
  return (widen((v >> 10) & 31) << 16) | (widen((v >> 5) & 31) << 8) | widen(v & 31);
}

Bytes MakeBmp(const TBmp& c) {
  const size_t stride = (static_cast<size_t>(c.W) * c.Bpp + 31) / 32 * 4;
  const size_t paletteBytes = 4 * static_cast<size_t>(c.Colours);
  const size_t off = 14 + c.InfoSize + paletteBytes;
  Bytes b(off + stride * static_cast<size_t>(c.H), 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<uint32_t>(b.size()));
  Put32(b, 10, static_cast<uint32_t>(off));
  Put32(b, 14, c.InfoSize);
  Put32(b, 18, static_cast<uint32_t>(c.W));
  Put32(b, 22, static_cast<uint32_t>(c.TopDown ? -c.H : c.H));
  Put16(b, 26, 1);
  Put16(b, 28, static_cast<uint32_t>(c.Bpp));
  Put32(b, 30, c.Compression);
  Put32(b, 46, c.Colours == 256 ? 0u : static_cast<uint32_t>(c.Colours));
  for (int i = 0; i < c.Colours; ++i) {
    Put32(b, 14 + c.InfoSize + 4 * static_cast<size_t>(i), PaletteColour(i));
    b[14 + c.InfoSize + 4 * static_cast<size_t>(i) + 3] = c.Fourth;
  }
  for (int y = 0; y < c.H; ++y) {
    uint8_t* row = b.data() + off + stride * static_cast<size_t>(c.TopDown ? y : c.H - 1 - y);
    for (int x = 0; x < c.W; ++x) {
      switch (c.Bpp) {
        case 1:
        case 4: {
          const int per = 8 / c.Bpp;
          const int v = IndexAt(c, x, y);
          row[x / per] |= static_cast<uint8_t>(v << (8 - c.Bpp * (x % per + 1)));
          break;
        }
        case 8: row[x] = (y == 0 && x == c.BadIndexAt) ? static_cast<uint8_t>(c.Colours) : IndexAt(c, x, y); break;
        case 16: Put16(b, static_cast<size_t>(row - b.data()) + 2 * static_cast<size_t>(x), Word555(x, y)); break;
        default: {
          const uint32_t p = Colour(x, y);
          uint8_t* px = row + static_cast<size_t>(x) * static_cast<size_t>(c.Bpp / 8);
          px[0] = static_cast<uint8_t>(p);
          px[1] = static_cast<uint8_t>(p >> 8);
          px[2] = static_cast<uint8_t>(p >> 16);
          if (c.Bpp == 32) px[3] = c.Fourth;
        }
      }
    }
  }
  return b;
}

// What pixel (x, y) of the file holds, by the format's rule.
uint32_t Expected(const TBmp& c, int x, int y) {
  if (c.Bpp <= 8) return PaletteColour(IndexAt(c, x, y));
  if (c.Bpp == 16) return Read555(Word555(x, y));
  return Colour(x, y);
}

struct TCase {
  const char* What;
  TBmp Bmp;
  bool Loads = true;
};

// Sizes of the game's own pictures (all 24 bits, rows bottom-up), every row
// padding, both row orders, the larger headers, palettes full and short, and
// the kinds SDL's loader reads for both.
std::vector<TCase> Cases() {
  std::vector<TCase> v;
  const int sizes[][2] = {{16, 960},   {32, 32},   {96, 32},  {128, 120}, {128, 128},  {176, 40},
                          {238, 225},  {256, 128}, {256, 32}, {280, 200}, {320, 128},  {384, 1200},
                          {400, 1200}, {432, 336}, {640, 64}, {640, 480}, {640, 1600}, {1920, 960}};
  for (const auto& s : sizes) {
    TBmp b;
    b.W = s[0];
    b.H = s[1];
    v.push_back({"24-bit game size", b});
  }
  for (int w = 1; w <= 5; ++w)
    for (bool top : {false, true}) {
      TBmp b;
      b.W = w;
      b.H = 3;
      b.TopDown = top;
      v.push_back({top ? "24-bit top-down, every padding" : "24-bit, every padding", b});
      b.Bpp = 8;
      b.Colours = 256;
      v.push_back({top ? "8-bit top-down, every padding" : "8-bit, every padding", b});
    }
  for (uint32_t info : {52u, 56u, 108u, 124u}) {
    TBmp b;
    b.W = 7;
    b.H = 5;
    b.InfoSize = info;
    v.push_back({"24-bit, larger header", b});
    b.Bpp = 8;
    b.Colours = 16;
    v.push_back({"8-bit, larger header", b});
  }
  {
    TBmp b;
    b.Bpp = 8;
    b.W = 33;
    b.H = 9;
    b.Colours = 5;
    b.Fourth = 0x80;
    v.push_back({"8-bit, five colours, reserved bytes set", b});
    b.BadIndexAt = 31;
    v.push_back({"8-bit, a pixel outside the palette", b, false});
    b.BadIndexAt = -1;
    b.Colours = 1;
    v.push_back({"8-bit, one colour", b});
  }
  {
    TBmp b;
    b.W = 9;
    b.H = 4;
    b.Bpp = 32;
    v.push_back({"32-bit, no alpha", b});
    b.Fourth = 0x7F;
    v.push_back({"32-bit, alpha", b});
    b.Bpp = 16;
    v.push_back({"16-bit 5-5-5", b});
    b.Bpp = 4;
    b.Colours = 16;
    v.push_back({"4-bit", b});
    b.Bpp = 1;
    b.Colours = 2;
    v.push_back({"1-bit", b});
  }
  return v;
}

TEST(BmpReader, DirectReaderMatchesSdlAndTheFile) {
  for (const TCase& c : Cases()) {
    const std::string what = std::string(c.What) + " " + std::to_string(c.Bmp.W) + "x" + std::to_string(c.Bmp.H) +
                             " bpp " + std::to_string(c.Bmp.Bpp) + " header " + std::to_string(c.Bmp.InfoSize);
    const Bytes file = MakeBmp(c.Bmp);
    TDDDDSurface direct, sdl;
    const std::string md = direct.LoadBMPFromMemory(file.data(), file.size(), "x.bmp", TReader::Direct);
    const std::string ms = sdl.LoadBMPFromMemory(file.data(), file.size(), "x.bmp", TReader::Sdl);
    EXPECT_EQ(md, ms) << what;
    if (!c.Loads) {
      EXPECT_NE(md, "") << what;
      EXPECT_TRUE(direct.Empty()) << what;
      continue;
    }
    ASSERT_EQ(md, "") << what;
    ASSERT_EQ(direct.Width(), c.Bmp.W) << what;
    ASSERT_EQ(direct.Height(), c.Bmp.H) << what;
    ASSERT_EQ(sdl.Width(), c.Bmp.W) << what;
    ASSERT_EQ(sdl.Height(), c.Bmp.H) << what;
    int wrong = 0;
    for (int y = 0; y < c.Bmp.H && wrong < 3; ++y)
      for (int x = 0; x < c.Bmp.W && wrong < 3; ++x) {
        const uint32_t want = Expected(c.Bmp, x, y);
        if (direct.Pixel(x, y) != want || sdl.Pixel(x, y) != want) {
          ++wrong;
          ADD_FAILURE() << what << " at " << x << "," << y << ": direct " << std::hex << direct.Pixel(x, y) << " sdl "
                        << sdl.Pixel(x, y) << " file " << want;
        }
      }
  }
}

// A surface made at the picture's size keeps its storage and gets every pixel
// of the file; one of another size takes the file's size; a file that fails
// leaves either as it was.
TEST(BmpReader, StorageReusedOrReplacedAndFailuresLeaveTheSurface) {
  TBmp pic;
  pic.W = 6;
  pic.H = 4;
  const Bytes file = MakeBmp(pic);
  TBmp bad = pic;
  bad.Bpp = 8;
  bad.Colours = 3;
  bad.BadIndexAt = 2;
  const Bytes badFile = MakeBmp(bad);

  struct TStart {
    int W, H;
  };
  for (const TStart& s : {TStart{6, 4}, TStart{4, 6}, TStart{10, 10}, TStart{0, 0}}) {
    for (TReader r : {TReader::Direct, TReader::Sdl}) {
      TDDDDSurface target(s.W, s.H);
      target.Fill(0x00ABCDEF);
      target.HasColorKey = true;
      target.ColorKey = 0x123456;
      const std::string what = std::to_string(s.W) + "x" + std::to_string(s.H) + (r == TReader::Sdl ? " sdl" : "");
      EXPECT_NE(target.LoadBMPFromMemory(badFile.data(), badFile.size(), "bad.bmp", r), "") << what;
      EXPECT_EQ(target.Width(), s.W > 0 ? s.W : 0) << what;
      if (!target.Empty()) {
        EXPECT_EQ(target.Pixel(s.W - 1, s.H - 1), 0x00ABCDEFu) << what;
      }

      ASSERT_EQ(target.LoadBMPFromMemory(file.data(), file.size(), "x.bmp", r), "") << what;
      ASSERT_EQ(target.Width(), 6) << what;
      ASSERT_EQ(target.Height(), 4) << what;
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(target.Pixel(x, y), Colour(x, y)) << what << " " << x << "," << y;
      EXPECT_TRUE(target.HasColorKey) << what;  // loading leaves the key alone
      EXPECT_EQ(target.ColorKey, 0x123456u) << what;
    }
  }
}

// A 24-bit file fed to the stream in pieces of any size, a row split across
// two or more of them, gives what LoadBMPFromMemory gives; other kinds are
// left to LoadBMPFromMemory.
TEST(BmpReader, StreamedRowsMatchTheWholeFile) {
  struct TStreamCase {
    int W, H;
    bool TopDown;
    uint32_t InfoSize;
  };
  const TStreamCase cases[] = {
      {238, 225, false, 40}, {5, 7, true, 40}, {1, 1, false, 40}, {640, 64, false, 124}, {33, 3, true, 108}};
  for (const TStreamCase& c : cases) {
    TBmp b;
    b.W = c.W;
    b.H = c.H;
    b.TopDown = c.TopDown;
    b.InfoSize = c.InfoSize;
    Bytes file = MakeBmp(b);
    file.insert(file.end(), {1, 2, 3});  // bytes after the rows are ignored
    TDDDDSurface whole;
    ASSERT_EQ(whole.LoadBMPFromMemory(file.data(), file.size(), "x.bmp"), "");
    for (size_t piece : {size_t{1}, size_t{7}, size_t{54}, size_t{715}, size_t{4096}, file.size()}) {
      const std::string what =
          std::to_string(c.W) + "x" + std::to_string(c.H) + " in pieces of " + std::to_string(piece);
      TBmpStream s;
      const size_t head = std::min(file.size(), std::max<size_t>(piece, 128));
      ASSERT_TRUE(s.Begin(file.data(), head, file.size())) << what;
      for (size_t at = 0; at < file.size(); at += piece) s.Feed(file.data() + at, std::min(piece, file.size() - at));
      TDDDDSurface got(3, 3);
      got.HasColorKey = true;
      got.ColorKey = 0x00FF00FF;
      s.Finish(got);
      ASSERT_EQ(got.Width(), c.W) << what;
      ASSERT_EQ(got.Height(), c.H) << what;
      EXPECT_TRUE(std::equal(got.Pixels(), got.Pixels() + c.W * c.H, whole.Pixels())) << what;
      EXPECT_EQ(got.Pixel(0, 0), Colour(0, 0)) << what;
      EXPECT_EQ(got.Pixel(c.W - 1, c.H - 1), Colour(c.W - 1, c.H - 1)) << what;
      EXPECT_TRUE(got.HasColorKey && got.ColorKey == 0x00FF00FFu) << what;
    }
  }
  TBmp pal;
  pal.W = 4;
  pal.H = 4;
  pal.Bpp = 8;
  pal.Colours = 256;
  TBmp deep = pal;
  deep.Bpp = 32;
  deep.Colours = 0;
  TBmp core;
  core.W = 4;
  core.H = 4;
  Bytes coreFile = MakeBmp(core);
  Put32(coreFile, 14, 12);  // an OS/2 header: SDL's loader reads those
  Bytes cut = MakeBmp(core);
  cut.resize(cut.size() - 1);
  for (const Bytes& f : {MakeBmp(pal), MakeBmp(deep), coreFile, cut, Bytes{'B', 'M'}}) {
    TBmpStream s;
    EXPECT_FALSE(s.Begin(f.data(), f.size(), f.size())) << f.size();
  }
  // The header alone is not enough to start on.
  const Bytes file = MakeBmp(core);
  TBmpStream s;
  EXPECT_FALSE(s.Begin(file.data(), 60, file.size()));
}

TEST(BmpReader, WhichFilesLoadWithoutSdl) {
  TBmp plain;
  plain.W = 5;
  plain.H = 2;
  TBmp pal = plain;
  pal.Bpp = 8;
  pal.Colours = 4;
  TBmp outside = pal;
  outside.BadIndexAt = 1;
  TBmp deep = plain;
  deep.Bpp = 32;
  TBmp core = plain;
  core.Bpp = 4;
  core.Colours = 16;
  Bytes notBmp = {'N', 'O', 'T', ' ', 'B', 'M', 'P'};
  Bytes cut = MakeBmp(plain);
  cut.resize(cut.size() - 3);
  struct TWhich {
    const char* What;
    Bytes File;
    bool WithoutSdl;
  };
  const TWhich cases[] = {
      {"24-bit", MakeBmp(plain), true},
      {"8-bit", MakeBmp(pal), true},
      {"8-bit outside the palette", MakeBmp(outside), false},
      {"32-bit", MakeBmp(deep), false},
      {"4-bit", MakeBmp(core), false},
      {"not a bitmap (refused by its header)", notBmp, true},
      {"rows cut short (refused by its header)", cut, true},
  };
  for (const TWhich& c : cases)
    EXPECT_EQ(TDDDDSurface::LoadsWithoutSdl(c.File.data(), c.File.size()), c.WithoutSdl) << c.What;
  EXPECT_TRUE(TDDDDSurface::LoadsWithoutSdl(nullptr, 0));
}

}  // namespace
}  // namespace orv
