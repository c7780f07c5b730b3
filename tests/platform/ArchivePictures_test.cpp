// Pictures read from the archive, with and without reading ahead on worker
// threads: the same pixels and the same messages, asked for in any order.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Archive.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// A picture whose pixels all differ.
TDDDDSurface Pattern(int w, int h, uint32_t seed) {
  TDDDDSurface s(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.SetPixel(x, y, (seed * 977u + static_cast<uint32_t>(y * 131 + x * 7)) & 0xFFFFFFu);
  return s;
}

// A picture of pseudo-random pixels whose rows repeat every period rows: no
// match inside the first period, long ones (a period of rows back) after it.
TDDDDSurface Noisy(int w, int h, uint32_t seed, int period) {
  TDDDDSurface s(w, h);
  for (int y = 0; y < h; ++y) {
    uint32_t v = seed * 2654435761u + static_cast<uint32_t>(y % period) * 40503u;
    for (int x = 0; x < w; ++x) {
      v = v * 1103515245u + 12345u;
      s.SetPixel(x, y, (v >> 8) & 0xFFFFFFu);
    }
  }
  return s;
}

// A 32-bit bitmap, a kind SDL's loader reads: rows bottom-up, B G R 0.
Bytes Bmp32(const TDDDDSurface& s) {
  const int w = s.Width(), h = s.Height();
  Bytes b(54 + 4 * static_cast<size_t>(w * h), 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, static_cast<uint32_t>(b.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(w));
  put32(22, static_cast<uint32_t>(h));
  b[26] = 1;
  b[28] = 32;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) put32(54 + 4 * static_cast<size_t>((h - 1 - y) * w + x), s.Pixel(x, y));
  return b;
}

class ArchivePictures : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = ::testing::TempDir() + "orv_pics_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    Dir = tmpl;
  }
  void TearDown() override { fs::remove_all(Dir); }

  Bytes Bmp24(const TDDDDSurface& s) {
    const std::string p = Dir + "/tmp.bmp";
    EXPECT_EQ(s.SaveBMP24(p), "");
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Flips a byte of entry name's stored data, at offset at into it.
  static void Damage(const std::string& path, const std::string& name, size_t at) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    const Bytes all{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    // A local header: "PK\3\4", the name's length at 26, the extra field's at 28, then the name.
    for (size_t h = 0; h + 30 + name.size() <= all.size(); ++h) {
      if (all[h] != 'P' || all[h + 1] != 'K' || all[h + 2] != 3 || all[h + 3] != 4) continue;
      const size_t n = all[h + 26] | (all[h + 27] << 8), e = all[h + 28] | (all[h + 29] << 8);
      if (n != name.size() || std::string(all.begin() + long(h + 30), all.begin() + long(h + 30 + n)) != name) continue;
      const size_t pos = h + 30 + n + e + at;
      f.clear();
      f.seekp(static_cast<std::streamoff>(pos));
      f.put(static_cast<char>(all[pos] ^ 0x5A));
      return;
    }
    ADD_FAILURE() << "no entry " << name;
  }

  // Changes the CRC that the central directory gives for entry name.
  static void DamageSum(const std::string& path, const std::string& name) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    const Bytes all{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    // A directory record: "PK\1\2", the CRC at 16, the name's length at 28, the name at 46.
    for (size_t h = 0; h + 46 + name.size() <= all.size(); ++h) {
      if (all[h] != 'P' || all[h + 1] != 'K' || all[h + 2] != 1 || all[h + 3] != 2) continue;
      const size_t n = all[h + 28] | (all[h + 29] << 8);
      if (n != name.size() || std::string(all.begin() + long(h + 46), all.begin() + long(h + 46 + n)) != name) continue;
      f.clear();
      f.seekp(static_cast<std::streamoff>(h + 16));
      f.put(static_cast<char>(all[h + 16] ^ 1));
      return;
    }
    ADD_FAILURE() << "no directory record for " << name;
  }

  // Pictures of every kind the reading ahead treats its own way (stored,
  // fixed and dynamic deflate blocks, matches far back, sizes either side of
  // the helper's threshold), and entries with a damaged byte in their data or
  // a wrong CRC.
  std::string MakeArchive() {
    Bytes noise(4000);
    uint32_t seed = 5;
    for (auto& b : noise) {
      seed = seed * 1103515245u + 12345u;
      b = static_cast<uint8_t>(seed >> 16);
    }
    const std::string path = Dir + "/orv.qda";
    EXPECT_EQ(WriteArchive(path, {{"crc.bmp", noise},
                                  {"a.bmp", Bmp24(Pattern(40, 30, 1))},
                                  {"Big.bmp", Bmp24(Pattern(641, 203, 2))},
                                  {"huge.bmp", Bmp24(Pattern(1031, 700, 5))},  // converted beside the inflating
                                  {"hugecrc.bmp", Bmp24(Pattern(1024, 720, 6))},
                                  {"deep.bmp", Bmp32(Pattern(9, 7, 3))},
                                  {"text.bmp", Bytes{'B', 'M', 'x'}},
                                  {"odd.bmp", Bmp24(Pattern(3, 5, 4))},
                                  {"tiny.bmp", Bmp24(Pattern(2, 2, 7))},
                                  {"noisy.bmp", Bmp24(Noisy(300, 200, 8, 200))},
                                  {"stripes.bmp", Bmp24(Noisy(4000, 300, 9, 2))},
                                  {"badsum.bmp", Bmp24(Pattern(64, 64, 10))},
                                  {"hugesum.bmp", Bmp24(Pattern(1100, 700, 11))}}),
              "");
    Damage(path, "crc.bmp", 2000);
    Damage(path, "hugecrc.bmp", 1500);
    DamageSum(path, "badsum.bmp");
    DamageSum(path, "hugesum.bmp");
    return path;
  }
  std::string Dir;
};

struct TGot {
  std::string Message;
  int W = 0, H = 0;
  std::vector<uint32_t> Pixels;
  bool HasKey = false;
  uint32_t Key = 0;
};

TGot Get(const TArchive& a, const std::string& name) {
  TDDDDSurface s(2, 2);  // made beforehand, keyed, as the game's sheets are
  s.Fill(0x0000FF00);
  s.HasColorKey = true;
  s.ColorKey = 0x00010203;
  TGot g;
  g.Message = a.ReadPicture(name, s);
  g.W = s.Width();
  g.H = s.Height();
  g.Pixels.assign(s.Pixels(), s.Pixels() + static_cast<size_t>(g.W) * g.H);
  g.HasKey = s.HasColorKey;
  g.Key = s.ColorKey;
  return g;
}

// The reference: the entry read whole through libzip, then loaded.
TGot Want(const TArchive& a, const std::string& name) {
  TDDDDSurface s(2, 2);
  s.Fill(0x0000FF00);
  s.HasColorKey = true;
  s.ColorKey = 0x00010203;
  TGot g;
  std::vector<uint8_t> bytes;
  g.Message = a.Read(name, bytes);
  if (g.Message.empty()) g.Message = s.LoadBMPFromMemory(bytes.data(), bytes.size(), name);
  g.W = s.Width();
  g.H = s.Height();
  g.Pixels.assign(s.Pixels(), s.Pixels() + static_cast<size_t>(g.W) * g.H);
  g.HasKey = s.HasColorKey;
  g.Key = s.ColorKey;
  return g;
}

TEST_F(ArchivePictures, ReadingAheadGivesTheSamePicturesAndMessages) {
  const std::string path = MakeArchive();
  // Asked for as the game asks: some read ahead, in another order, twice, by
  // another letter case, missing, damaged, or of a kind SDL's loader reads.
  const std::vector<std::string> ahead = {"huge.bmp", "crc.bmp",     "a.bmp",     "big.bmp",    "hugecrc.bmp",
                                          "deep.bmp", "text.bmp",    "none.bmp",  "a.bmp",      "odd.bmp",
                                          "tiny.bmp", "stripes.bmp", "noisy.bmp", "badsum.bmp", "hugesum.bmp"};
  const std::vector<std::string> asked = {"a.bmp",       "crc.bmp",    "big.bmp",     "text.bmp", "deep.bmp",
                                          "a.bmp",       "none.bmp",   "hugecrc.bmp", "a.bmp",    "Big.bmp",
                                          "huge.bmp",    "other.bmp",  "huge.bmp",    "tiny.bmp", "noisy.bmp",
                                          "stripes.bmp", "badsum.bmp", "hugesum.bmp", "odd.bmp"};
  TArchive plain, early;
  ASSERT_EQ(plain.Open(path), "");
  ASSERT_EQ(early.Open(path), "");
  early.Prefetch(ahead);
  const std::vector<std::string> damaged = {"crc.bmp", "hugecrc.bmp", "badsum.bmp", "hugesum.bmp"};
  for (const std::string& name : asked) {
    const TGot want = Want(plain, name);
    const size_t before = plain.DecoderFallbacks();
    const TGot mine = Get(plain, name);
    const bool bad = std::find(damaged.begin(), damaged.end(), name) != damaged.end();
    EXPECT_EQ(plain.DecoderFallbacks() - before, bad ? 1u : 0u) << name << ": read again through libzip";
    for (const TGot& got : {mine, Get(early, name)}) {
      EXPECT_EQ(got.Message, want.Message) << name;
      EXPECT_EQ(got.W, want.W) << name;
      EXPECT_EQ(got.H, want.H) << name;
      EXPECT_TRUE(got.Pixels == want.Pixels) << name;
      EXPECT_TRUE(got.HasKey) << name;
      EXPECT_EQ(got.Key, 0x00010203u) << name;
    }
  }
  // What the plain reads give, checked against the files themselves.
  const TGot a = Get(plain, "A.BMP");
  ASSERT_EQ(a.Message, "");
  const TDDDDSurface pa = Pattern(40, 30, 1);
  EXPECT_TRUE(a.Pixels == std::vector<uint32_t>(pa.Pixels(), pa.Pixels() + 40 * 30));
  const TGot deep = Get(plain, "deep.bmp");
  ASSERT_EQ(deep.Message, "");
  const TDDDDSurface pd = Pattern(9, 7, 3);
  EXPECT_TRUE(deep.Pixels == std::vector<uint32_t>(pd.Pixels(), pd.Pixels() + 9 * 7));
  const TGot huge = Get(plain, "huge.bmp");
  ASSERT_EQ(huge.Message, "");
  const TDDDDSurface ph = Pattern(1031, 700, 5);
  EXPECT_TRUE(huge.Pixels == std::vector<uint32_t>(ph.Pixels(), ph.Pixels() + 1031 * 700));
  for (const char* name : {"noisy.bmp", "stripes.bmp"}) {
    const TGot g = Get(plain, name);
    ASSERT_EQ(g.Message, "") << name;
    const TDDDDSurface p = name[0] == 'n' ? Noisy(300, 200, 8, 200) : Noisy(4000, 300, 9, 2);
    EXPECT_TRUE(g.Pixels == std::vector<uint32_t>(p.Pixels(), p.Pixels() + size_t(p.Width()) * p.Height())) << name;
  }
  // The decoder gave every healthy entry whole: only the four damaged ones,
  // asked for once each, were read again through libzip.
  EXPECT_EQ(early.DecoderFallbacks(), 4u);
  for (const char* bad : {"crc.bmp", "hugecrc.bmp", "badsum.bmp", "hugesum.bmp", "text.bmp", "none.bmp"}) {
    const TGot g = Get(plain, bad);
    EXPECT_NE(g.Message.find(bad), std::string::npos) << g.Message;
    EXPECT_EQ(g.W, 2) << bad;  // left as it was
    EXPECT_EQ(g.Pixels, std::vector<uint32_t>(4, 0x0000FF00)) << bad;
  }
}

TEST_F(ArchivePictures, UnreadPicturesAreDroppedAndTheArchiveReopens) {
  const std::string path = MakeArchive();
  TArchive a;
  ASSERT_EQ(a.Open(path), "");
  a.Prefetch({"big.bmp", "a.bmp", "odd.bmp"});
  a.Close();  // with the workers possibly still reading
  EXPECT_FALSE(a.IsOpen());
  EXPECT_NE(Get(a, "a.bmp").Message, "");
  ASSERT_EQ(a.Open(path), "");
  a.Prefetch({"a.bmp"});
  a.Prefetch({"odd.bmp"});  // a new list replaces the old one
  const TGot g = Get(a, "a.bmp");
  EXPECT_EQ(g.Message, "");
  EXPECT_EQ(g.W, 40);
  EXPECT_EQ(Get(a, "odd.bmp").W, 3);
  // Nothing read ahead without an open archive.
  TArchive closed;
  closed.Prefetch({"a.bmp"});
  EXPECT_NE(Get(closed, "a.bmp").Message, "");
}

}  // namespace
// Raw streams at the edges of the decoder, each against what zlib makes of it:
// an empty entry has no output buffer at all, and a stored block may end the
// stream within the decoder's last word.
TEST(InflateRaw, StreamsAtTheEdges) {
  struct Case {
    const char* what;
    std::vector<uint8_t> stream;
    size_t size;
    bool taken;
  };
  const std::vector<uint8_t> storedEmpty{0x01, 0x00, 0x00, 0xFF, 0xFF};  // last block, stored, 0 bytes
  const std::vector<uint8_t> fixedEmpty{0x03, 0x00};                     // last block, fixed, end code only
  const std::vector<uint8_t> storedAb{0x01, 0x02, 0x00, 0xFD, 0xFF, 'a', 'b'};
  for (const Case& c :
       {Case{"stored, empty", storedEmpty, 0, true}, Case{"fixed, empty", fixedEmpty, 0, true},
        Case{"stored, 2 bytes", storedAb, 2, true}, Case{"stored, more than the entry", storedAb, 1, false},
        Case{"stored, fewer than the entry", storedAb, 3, false},
        Case{"stored, LEN and NLEN disagree", {0x01, 0x02, 0x00, 0xFC, 0xFF, 'a', 'b'}, 2, false},
        Case{"cut short", {0x01, 0x02, 0x00, 0xFD, 0xFF, 'a'}, 2, false},
        Case{"reserved block type", {0x07, 0x00}, 0, false}, Case{"nothing", {}, 0, false}}) {
    std::vector<uint8_t> out(c.size);
    EXPECT_EQ(orv::InflateRaw(c.stream.data(), c.stream.size(), c.size ? out.data() : nullptr, c.size), c.taken)
        << c.what;
    if (c.taken && c.size == 2) {
      EXPECT_EQ(std::string(out.begin(), out.end()), "ab") << c.what;
    }
  }
}

}  // namespace orv
