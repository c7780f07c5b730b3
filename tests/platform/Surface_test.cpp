// Surfaces: pixel access, fills, BMP input and output, plain and stretched blits.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Surface.h"

namespace orv {
namespace {

using Bytes = std::vector<uint8_t>;

// BMP fields are stored low byte first whatever the machine's own order. The buffer must already
// reach past at + 1, since nothing is appended here.
void Put16(Bytes& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(Bytes& b, size_t at, uint32_t v) {
  Put16(b, at, v);
  Put16(b, at + 2, v >> 16);
}
// The counterpart of Put16, used to check a saved header without going through the loader.
uint32_t Get16(const Bytes& b, size_t at) { return b[at] | (b[at + 1] << 8); }
uint32_t Get32(const Bytes& b, size_t at) { return Get16(b, at) | (Get16(b, at + 2) << 16); }

// A Windows BMP written by hand: rows[y][x] are palette indices (bpp 8) or
// 0x00RRGGBB values (bpp 24 and 32), top row first; alpha32 fills the fourth
// byte of 32-bit pixels.
Bytes MakeBmp(int bpp, const std::vector<std::vector<uint32_t>>& rows, const std::vector<uint32_t>& palette,
              bool topDown = false, uint8_t alpha32 = 0) {
  // The rows must be non-empty and of equal length, as the width is taken from the first one.
  const int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
  // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits are 72 bits, and (72 + 31) / 32
  // * 4 gives 12 bytes for 9 bytes of data.
  const size_t stride = (static_cast<size_t>(w) * bpp + 31) / 32 * 4;
  const size_t off = 54 + 4 * palette.size();
  // The buffer starts as zeros, so the padding and the header fields not written below, the
  // compression among them, are 0.
  Bytes b(off + stride * h, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<uint32_t>(b.size()));
  Put32(b, 10, static_cast<uint32_t>(off));
  Put32(b, 14, 40);
  Put32(b, 18, static_cast<uint32_t>(w));
  // A negative height is how the format marks rows stored from the top down.
  Put32(b, 22, static_cast<uint32_t>(topDown ? -h : h));
  Put16(b, 26, 1);
  Put16(b, 28, static_cast<uint32_t>(bpp));
  Put32(b, 46, static_cast<uint32_t>(palette.size()));
  for (size_t i = 0; i < palette.size(); ++i) Put32(b, 54 + 4 * i, palette[i]);  // B, G, R, 0
  for (int y = 0; y < h; ++y) {
    // In the usual bottom-up order, picture row 0 is the last row in the file.
    const size_t row = off + stride * static_cast<size_t>(topDown ? y : h - 1 - y);
    for (int x = 0; x < w; ++x) {
      const uint32_t p = rows[y][x];
      if (bpp == 8) {
        b[row + x] = static_cast<uint8_t>(p);
      } else {
        const size_t at = row + static_cast<size_t>(x) * (bpp / 8);
        b[at] = static_cast<uint8_t>(p);
        b[at + 1] = static_cast<uint8_t>(p >> 8);
        b[at + 2] = static_cast<uint8_t>(p >> 16);
        if (bpp == 32) b[at + 3] = alpha32;
      }
    }
  }
  return b;
}

// Copies the pixels out so that a whole surface can be compared, or kept for comparison after a
// call that must not change it.
std::vector<uint32_t> PixelsOf(const TDDDDSurface& s) {
  return std::vector<uint32_t>(s.Pixels(), s.Pixels() + static_cast<size_t>(s.Width()) * s.Height());
}

// A surface whose every pixel differs: 0x00RRGGBB from its position.
TDDDDSurface Pattern(int w, int h, uint32_t base = 0x100000) {
  // The base keeps every pixel of these small surfaces away from black, so a copied pixel can be
  // told from an untouched one.
  TDDDDSurface s(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.SetPixel(x, y, base + static_cast<uint32_t>(y * 256 + x * 3 + 1));
  return s;
}

// Gives each test its own folder and removes it afterwards. The loading and saving tests write
// real files there, and ReadAll and WriteAll work on raw bytes so that a header can be checked or
// made by hand.
class SurfaceFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number and the test's name keep tests that run at the same time out of each
    // other's folder.
    Dir_ = std::filesystem::path(::testing::TempDir()) /
           ("orv_surface_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was cut off may have left a folder of the same name, and its files would spoil
    // the checks for missing ones.
    std::filesystem::remove_all(Dir_);
    std::filesystem::create_directories(Dir_);
  }
  void TearDown() override { std::filesystem::remove_all(Dir_); }
  std::string Path(const std::string& name) const { return (Dir_ / name).string(); }
  static Bytes ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
  }
  static void WriteAll(const std::string& path, const Bytes& b) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
  std::filesystem::path Dir_;
};

TEST(Surface, CreateGivesBlackOrEmpty) {
  struct Case { int W, H; bool Empty; };
  // 65536 x 65536 is 2^32, which wraps to 0 in 32 bits, and 2^30 x 2 no longer fits a signed int.
  // The size must therefore be checked before it is multiplied in such a type.
  const Case cases[] = {{3, 2, false}, {1, 1, false}, {0, 5, true}, {5, 0, true},
                        {-1, 3, true}, {65536, 65536, true}, {1 << 30, 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.W) + " x " + std::to_string(c.H));
    // The surface starts as 7 x 7, so a refused size must also drop the old one instead of leaving
    // it in place.
    TDDDDSurface s(7, 7);
    s.Create(c.W, c.H);
    EXPECT_EQ(s.Empty(), c.Empty);
    if (c.Empty) {
      EXPECT_EQ(s.Width(), 0);
      EXPECT_EQ(s.Height(), 0);
    } else {
      EXPECT_EQ(s.Width(), c.W);
      EXPECT_EQ(s.Height(), c.H);
      for (uint32_t p : PixelsOf(s)) EXPECT_EQ(p, 0u);
    }
  }
}

TEST(Surface, PixelAccessOutsideIsHarmless) {
  TDDDDSurface s(4, 3);
  s.SetPixel(3, 2, 0x123456);
  EXPECT_EQ(s.Pixel(3, 2), 0x123456u);
  // With a plain y * width + x, (4, 0) would hit pixel (0, 1), so both coordinates must be checked
  // and not just the index. The last pair would overflow that product.
  for (auto [x, y] : {std::pair{-1, 0}, {4, 0}, {0, -1}, {0, 3}, {1 << 30, 1 << 30}}) {
    s.SetPixel(x, y, 0xFFFFFF);
    EXPECT_EQ(s.Pixel(x, y), 0u);
  }
  int set = 0;
  for (uint32_t p : PixelsOf(s)) set += p != 0;
  // Only the pixel at (3, 2) may be set; a stray write inside the buffer would raise the count.
  EXPECT_EQ(set, 1);
}

TEST(Surface, FillRectIsClipped) {
  struct Case { TRect R; int Count; };
  // Right and bottom are exclusive, so {1, 1, 3, 2} covers two pixels. A rectangle whose right
  // lies left of its left edge fills nothing.
  const Case cases[] = {{{-2, -2, 2, 2}, 4}, {{1, 1, 3, 2}, 2},  {{3, 3, 10, 10}, 1},
                        {{2, 0, 1, 4}, 0},   {{5, 0, 9, 4}, 0},  {{-100, -100, 100, 100}, 16}};
  for (const Case& c : cases) {
    TDDDDSurface s(4, 4);
    s.FillRect(c.R, 0xABCDEF);
    int n = 0;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        const bool inside = x >= c.R.Left && x < c.R.Right && y >= c.R.Top && y < c.R.Bottom;
        EXPECT_EQ(s.Pixel(x, y), inside ? 0xABCDEFu : 0u) << x << "," << y;
        n += inside;
      }
    // The count was worked out by hand and guards the test's own inside condition, which the pixel
    // checks rely on.
    EXPECT_EQ(n, c.Count);
  }
}

TEST(Surface, ColorKeyComesFromPixel00) {
  TDDDDSurface s = Pattern(3, 3);
  // The pattern's other pixels differ from this one, so a key taken from elsewhere would not
  // match.
  s.SetPixel(0, 0, 0x00FF00FF);
  s.SetColorKeyFromPixel00();
  EXPECT_TRUE(s.HasColorKey);
  EXPECT_EQ(s.ColorKey, 0x00FF00FFu);
}

TEST_F(SurfaceFiles, Save24ThenLoadGivesTheSamePixels) {
  const TDDDDSurface src = Pattern(5, 3);  // odd width: every row is padded
  const std::string path = Path("round.bmp");
  // An empty string means success; on failure the functions return the message instead.
  ASSERT_EQ(src.SaveBMP24(path), "");
  const Bytes b = ReadAll(path);
  const size_t stride = 16;  // 5 * 3 bytes rounded up to a multiple of 4
  // 54 bytes of headers and three rows of 16 make 102, so the padding must be written after the
  // last row as well.
  ASSERT_EQ(b.size(), 54 + stride * 3);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(Get32(b, 2), b.size());
  EXPECT_EQ(Get32(b, 10), 54u);
  EXPECT_EQ(Get32(b, 14), 40u);
  EXPECT_EQ(Get32(b, 18), 5u);
  // The height is positive, which says that the rows are stored bottom-up.
  EXPECT_EQ(Get32(b, 22), 3u);
  EXPECT_EQ(Get16(b, 26), 1u);
  EXPECT_EQ(Get16(b, 28), 24u);
  EXPECT_EQ(Get32(b, 30), 0u);  // uncompressed
  // Rows are stored bottom-up, blue first: the file's first pixel is (0, 2).
  const uint32_t p02 = src.Pixel(0, 2);
  EXPECT_EQ(b[54], p02 & 0xFF);
  EXPECT_EQ(b[55], (p02 >> 8) & 0xFF);
  EXPECT_EQ(b[56], (p02 >> 16) & 0xFF);

  TDDDDSurface back;
  ASSERT_EQ(back.LoadBMPFromFile(path), "");
  ASSERT_EQ(back.Width(), 5);
  ASSERT_EQ(back.Height(), 3);
  // Equal pixels after the round trip show that the padding is skipped and the row order is turned
  // back.
  EXPECT_EQ(PixelsOf(back), PixelsOf(src));
}

TEST(SurfaceBmp, LoadsPaletted8Bit) {
  const std::vector<uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x123456};
  const std::vector<std::vector<uint32_t>> rows = {{1, 2, 3}, {4, 0, 1}};
  // Both files hold the same picture with their rows in opposite order, so the loader has to
  // follow the sign of the height. Each row is 3 bytes plus one of padding.
  for (bool topDown : {false, true}) {
    SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
    const Bytes b = MakeBmp(8, rows, palette, topDown);
    TDDDDSurface s;
    ASSERT_EQ(s.LoadBMPFromMemory(b.data(), b.size(), "p8.bmp"), "");
    ASSERT_EQ(s.Width(), 3);
    ASSERT_EQ(s.Height(), 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(s.Pixel(x, y), palette[rows[y][x]]) << x << "," << y;
  }
}

TEST(SurfaceBmp, Loads24And32BitWithoutAlphaInThePixels) {
  const std::vector<std::vector<uint32_t>> rows = {{0xFF0000, 0x00FF00}, {0x0000FF, 0x804020}, {0xFFFFFF, 0x010203}};
  struct Case { int Bpp; uint8_t Alpha; };
  // The fourth byte of a 32-bit pixel is tried as 0, 0x80 and 0xFF, and the result must be the
  // same 0x00RRGGBB in each case. A byte let through would break later comparisons with colours
  // and keys.
  for (const Case c : {Case{24, 0}, Case{32, 0}, Case{32, 0xFF}, Case{32, 0x80}}) {
    SCOPED_TRACE("bpp " + std::to_string(c.Bpp) + " alpha " + std::to_string(c.Alpha));
    const Bytes b = MakeBmp(c.Bpp, rows, {}, false, c.Alpha);
    TDDDDSurface s;
    ASSERT_EQ(s.LoadBMPFromMemory(b.data(), b.size(), "p.bmp"), "");
    ASSERT_EQ(s.Width(), 2);
    ASSERT_EQ(s.Height(), 3);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 2; ++x) EXPECT_EQ(s.Pixel(x, y), rows[y][x]) << x << "," << y;
  }
}

TEST(SurfaceBmp, MalformedInputIsReportedAndLeavesTheSurfaceAlone) {
  // A valid 2 x 2 file of 70 bytes: 54 of headers and two rows of 8. Most cases below damage it in
  // one place, so that one fault alone must cause the refusal.
  const Bytes good = MakeBmp(24, {{0x112233, 0x445566}, {0x778899, 0xAABBCC}}, {});
  // Overwrites one header field in a copy: offset 10 is the start of the pixels, 14 the header's
  // size, 18 the width and 22 the height.
  auto with32 = [&](size_t at, uint32_t v) {
    Bytes b = good;
    Put32(b, at, v);
    return b;
  };
  auto with16 = [&](size_t at, uint32_t v) {
    Bytes b = good;
    Put16(b, at, v);
    return b;
  };
  struct Case { const char* What; Bytes Data; };
  const Case cases[] = {
      {"empty", {}},
      {"only the signature", {'B', 'M'}},
      {"not a bitmap", {'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"truncated header", Bytes(good.begin(), good.begin() + 30)},
      {"truncated pixel data", Bytes(good.begin(), good.end() - 4)},
      {"header only", Bytes(good.begin(), good.begin() + 54)},
      {"zero width", with32(18, 0)},
      {"negative width", with32(18, static_cast<uint32_t>(-5))},
      {"zero height", with32(22, 0)},
      {"absurd size", [&] { Bytes b = with32(18, 100000); Put32(b, 22, 100000); return b; }()},
      {"most negative height", with32(22, 0x80000000u)},
      {"odd bit depth", with16(28, 7)},
      {"pixel offset past the end", with32(10, 100000)},
      {"unknown header size", with32(14, 20)},
      // A 42-byte header with bit masks: the masks would lie past the file's end.
      {"bit masks past the end", [] {
         Bytes b = {'B', 'M', 0x38, 0, 0, 0, 0, 0, 0, 0, 0x38, 0, 0, 0, 42, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0,
                    16, 0, 3, 0, 0, 0};
         b.resize(56, 0xA4);
         return b;
       }()},
  };
  const std::string name = "bmp\\x.bmp";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // The surface holds a picture before the load, so a loader that resized or cleared it before
    // finding the fault would be noticed.
    TDDDDSurface s = Pattern(3, 2);
    const auto before = PixelsOf(s);
    const std::string msg = s.LoadBMPFromMemory(c.Data.data(), c.Data.size(), name);
    EXPECT_NE(msg, "");
    EXPECT_EQ(msg.rfind(name, 0), 0u) << msg;  // the message starts with the file's name
    // The message must go on after the name and a separator, so that it says what is wrong and not
    // just where.
    EXPECT_GT(msg.size(), name.size() + 2);
    EXPECT_EQ(s.Width(), 3);
    EXPECT_EQ(s.Height(), 2);
    EXPECT_EQ(PixelsOf(s), before);
  }
}

TEST_F(SurfaceFiles, FileFailuresNameTheFile) {
  TDDDDSurface s = Pattern(2, 2);
  const auto before = PixelsOf(s);
  const std::string missing = Path("missing.bmp");
  std::string msg = s.LoadBMPFromFile(missing);
  EXPECT_NE(msg.find(missing), std::string::npos) << msg;

  const std::string empty = Path("empty.bmp");
  // A file that exists but holds no bytes must fail with a message that names it, just as a
  // missing one does.
  WriteAll(empty, {});
  msg = s.LoadBMPFromFile(empty);
  EXPECT_NE(msg.find(empty), std::string::npos) << msg;
  EXPECT_EQ(PixelsOf(s), before);

  msg = s.LoadBMPFromFile(Dir_.string());  // a folder, not a file
  EXPECT_NE(msg.find(Dir_.string()), std::string::npos) << msg;
  EXPECT_EQ(PixelsOf(s), before);

  // The parent folders do not exist, and saving must report that instead of creating them.
  const std::string noDir = Path("no/such/folder/snap0.bmp");
  msg = s.SaveBMP24(noDir);
  EXPECT_NE(msg.find(noDir), std::string::npos) << msg;
  EXPECT_FALSE(std::filesystem::exists(noDir));

  const std::string blank = Path("blank.bmp");
  // An empty surface has nothing to save, and the message must still name the file that was asked
  // for.
  msg = TDDDDSurface().SaveBMP24(blank);
  EXPECT_NE(msg.find(blank), std::string::npos) << msg;
}

TEST_F(SurfaceFiles, LoadsAFileWrittenByHand) {
  const std::string path = Path("hand.bmp");
  // Index 1 comes first in the row, so the colour on the left shows that the palette was used and
  // that its entries are read in order.
  WriteAll(path, MakeBmp(8, {{1, 0}}, {0x000000, 0x00C0FFEE}));
  TDDDDSurface s;
  ASSERT_EQ(s.LoadBMPFromFile(path), "");
  EXPECT_EQ(s.Width(), 2);
  EXPECT_EQ(s.Pixel(0, 0), 0x00C0FFEEu);
  EXPECT_EQ(s.Pixel(1, 0), 0u);
}

// Blit results checked against the definition: dst(x, y) shows src pixel
// (x - X + L, y - Y + T) when that lies inside both srcRect and src.
TEST(SurfaceBlit, CopiesTheClippedRectangle) {
  const TDDDDSurface src = Pattern(4, 4);
  struct Case { int X, Y; TRect R; };
  // When the source rectangle starts outside the source, the destination moves along: for X = 2
  // with Left = -2, source column 0 lands in column 4, not in column 2. The last case has its
  // edges reversed and copies nothing.
  const Case cases[] = {{0, 0, {0, 0, 4, 4}},   {-1, -2, {0, 0, 4, 4}}, {3, 4, {0, 0, 4, 4}},
                        {1, 1, {1, 1, 3, 4}},   {2, 0, {-2, -1, 3, 2}}, {0, 0, {2, 2, 9, 9}},
                        {-9, 0, {0, 0, 4, 4}},  {6, 6, {0, 0, 4, 4}},   {0, 0, {3, 3, 1, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.X) + "," + std::to_string(c.Y));
    TDDDDSurface dst(6, 6);
    dst.Fill(0x00777777);
    dst.Blit(c.X, c.Y, src, c.R, false);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x) {
        const int sx = x - c.X + c.R.Left, sy = y - c.Y + c.R.Top;
        const bool in = sx >= c.R.Left && sx < c.R.Right && sy >= c.R.Top && sy < c.R.Bottom && sx >= 0 &&
                        sy >= 0 && sx < 4 && sy < 4;
        // The grey background is not in the pattern, so pixels outside the copy are shown to be
        // untouched and not just black.
        EXPECT_EQ(dst.Pixel(x, y), in ? src.Pixel(sx, sy) : 0x00777777u) << x << "," << y;
      }
  }
}

TEST(SurfaceBlit, KeyedBlitSkipsTheKeyColour) {
  TDDDDSurface src(3, 1);
  src.SetPixel(0, 0, 0x00FF00FF);
  src.SetPixel(1, 0, 0x00112233);
  src.SetPixel(2, 0, 0x00FF00FF);
  struct Case { bool HasKey, Keyed; uint32_t Left; };
  // Skipping needs both a key on the surface and a blit that asks for it; with either missing, the
  // key colour is copied like any other.
  for (const Case c : {Case{true, true, 0x00777777}, Case{true, false, 0x00FF00FF}, Case{false, true, 0x00FF00FF}}) {
    src.HasColorKey = false;
    if (c.HasKey) src.SetColorKeyFromPixel00();
    TDDDDSurface dst(3, 1);
    dst.Fill(0x00777777);
    dst.Blit(0, 0, src, {0, 0, 3, 1}, c.Keyed);
    EXPECT_EQ(dst.Pixel(0, 0), c.Left);
    EXPECT_EQ(dst.Pixel(1, 0), 0x00112233u);
    EXPECT_EQ(dst.Pixel(2, 0), c.Left);
  }
}

TEST(SurfaceBlit, StretchPicksTheNearestSourcePixel) {
  // Cols and Rows list the source pixel expected for each destination pixel, found by scaling its
  // centre and rounding down. From 3 to 5 pixels the centres fall at 0.3, 0.9, 1.5, 2.1 and 2.7,
  // which gives 0, 0, 1, 2, 2.
  struct Case { int SW, SH, DW, DH; std::vector<int> Cols, Rows; };
  const Case cases[] = {
      {2, 2, 4, 4, {0, 0, 1, 1}, {0, 0, 1, 1}},
      {1, 1, 3, 2, {0, 0, 0}, {0, 0}},
      {3, 1, 1, 1, {1}, {0}},           // the centre of the destination pixel falls on the middle one
      {6, 2, 2, 1, {1, 4}, {1}},
      {3, 1, 5, 1, {0, 0, 1, 2, 2}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.SW) + "x" + std::to_string(c.SH) + " -> " + std::to_string(c.DW) + "x" +
                 std::to_string(c.DH));
    // Source and destination get a border of one pixel, so reading or writing outside the given
    // rectangles shows up.
    const TDDDDSurface src = Pattern(c.SW + 2, c.SH + 2);
    TDDDDSurface dst(c.DW + 2, c.DH + 2);
    dst.StretchBlit({1, 1, 1 + c.DW, 1 + c.DH}, src, {1, 1, 1 + c.SW, 1 + c.SH}, false);
    for (int y = 0; y < c.DH + 2; ++y)
      for (int x = 0; x < c.DW + 2; ++x) {
        const bool in = x >= 1 && y >= 1 && x <= c.DW && y <= c.DH;
        const uint32_t want = in ? src.Pixel(1 + c.Cols[x - 1], 1 + c.Rows[y - 1]) : 0u;
        EXPECT_EQ(dst.Pixel(x, y), want) << x << "," << y;
      }
  }
}

TEST(SurfaceBlit, ClippedStretchMatchesTheUnclippedOne) {
  const TDDDDSurface src = Pattern(3, 5);
  TDDDDSurface big(40, 40);
  big.StretchBlit({10, 10, 27, 23}, src, {0, 0, 3, 5}, false);
  // The same 17 x 13 stretch is placed partly outside a small target. Scaling must start from the
  // full rectangle and not from its visible part, or the picked pixels would shift. At -16 one
  // column is left, and at -12 one row.
  for (auto [ox, oy] : {std::pair{-4, -3}, {5, 6}, {-16, 0}, {0, -12}}) {
    TDDDDSurface small(8, 8);
    small.StretchBlit({ox, oy, ox + 17, oy + 13}, src, {0, 0, 3, 5}, false);
    // Adding 10 - ox and 10 - oy finds the same point of the picture on the large surface, whose
    // black margin also covers the pixels beside the rectangle.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) EXPECT_EQ(small.Pixel(x, y), big.Pixel(x - ox + 10, y - oy + 10)) << x << "," << y;
  }
}

TEST(SurfaceBlit, KeyedStretchAndDegenerateRectangles) {
  TDDDDSurface src(2, 1);
  src.SetPixel(1, 0, 0x00ABCDEF);
  // Pixel (0, 0) was never set, so the key here is black: a key of 0 must work like any other
  // colour.
  src.SetColorKeyFromPixel00();
  TDDDDSurface dst(4, 1);
  dst.Fill(0x00111111);
  dst.StretchBlit({0, 0, 4, 1}, src, {0, 0, 2, 1}, true);
  EXPECT_EQ(dst.Pixel(0, 0), 0x00111111u);
  EXPECT_EQ(dst.Pixel(1, 0), 0x00111111u);
  EXPECT_EQ(dst.Pixel(2, 0), 0x00ABCDEFu);
  EXPECT_EQ(dst.Pixel(3, 0), 0x00ABCDEFu);
  // Zero width, zero height and reversed edges are tried first as the destination and then as the
  // source. Neither may draw, and an empty source must not lead to a division or a read outside
  // it.
  for (const TRect r : {TRect{0, 0, 0, 1}, TRect{0, 0, 4, 0}, TRect{3, 0, 1, 1}}) {
    TDDDDSurface d(4, 1);
    d.StretchBlit(r, src, {0, 0, 2, 1}, false);
    d.StretchBlit({0, 0, 4, 1}, src, r, false);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(d.Pixel(x, 0), 0u);
  }
}

}  // namespace
}  // namespace orv
