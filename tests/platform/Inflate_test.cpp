// The archive's own DEFLATE decoder held to zlib: streams written here symbol
// by symbol (every length and distance code at both ends of its extra bits,
// copies that overlap what they write for every period from 1 to 8), and
// streams zlib makes of generated data at each of its levels and strategies.
// What the decoder gives is compared byte for byte with the data itself and
// with zlib's reading of the same stream.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Archive.h"

namespace orv {
namespace {

using Bytes = std::vector<uint8_t>;

struct TNoise {
  uint32_t Seed;
  uint8_t Next() {
    Seed = Seed * 1103515245u + 12345u;
    return uint8_t(Seed >> 16);
  }
};

// One symbol of a stream: a literal byte, or a copy of Length bytes from
// Distance back.
struct TToken {
  int Literal = -1;
  int Length = 0, Distance = 0;
};
TToken Lit(uint8_t b) { return {b, 0, 0}; }
TToken Copy(int length, int distance) { return {-1, length, distance}; }

// What the tokens stand for, byte after byte (a copy may read what it writes).
Bytes Expand(const std::vector<TToken>& tokens) {
  Bytes out;
  for (const TToken& t : tokens) {
    if (t.Literal >= 0) {
      out.push_back(uint8_t(t.Literal));
      continue;
    }
    if (size_t(t.Distance) > out.size()) {
      ADD_FAILURE() << "a copy from before the start";
      break;
    }
    for (int i = 0; i < t.Length; ++i) out.push_back(out[out.size() - size_t(t.Distance)]);
  }
  return out;
}

// The length and distance codes of the format: base value and extra bits.
struct TCodeRange {
  int Base, Extra;
};
const TCodeRange kLengthCodes[29] = {{3, 0},   {4, 0},   {5, 0},   {6, 0},   {7, 0},  {8, 0},  {9, 0},  {10, 0},
                                     {11, 1},  {13, 1},  {15, 1},  {17, 1},  {19, 2}, {23, 2}, {27, 2}, {31, 2},
                                     {35, 3},  {43, 3},  {51, 3},  {59, 3},  {67, 4}, {83, 4}, {99, 4}, {115, 4},
                                     {131, 5}, {163, 5}, {195, 5}, {227, 5}, {258, 0}};
const TCodeRange kDistanceCodes[30] = {{1, 0},     {2, 0},     {3, 0},     {4, 0},      {5, 1},      {7, 1},
                                       {9, 2},     {13, 2},    {17, 3},    {25, 3},     {33, 4},     {49, 4},
                                       {65, 5},    {97, 5},    {129, 6},   {193, 6},    {257, 7},    {385, 7},
                                       {513, 8},   {769, 8},   {1025, 9},  {1537, 9},   {2049, 10},  {3073, 10},
                                       {4097, 11}, {6145, 11}, {8193, 12}, {12289, 12}, {16385, 13}, {24577, 13}};

// One last block with the fixed codes.
class TFixedBlock {
 public:
  TFixedBlock() {
    Bits(1, 1);  // last block
    Bits(1, 2);  // fixed codes
  }
  void Add(const TToken& t) {
    if (t.Literal >= 0) return Symbol(t.Literal);
    int c = 28;
    while (kLengthCodes[c].Base > t.Length) --c;
    Symbol(257 + c);
    Bits(uint32_t(t.Length - kLengthCodes[c].Base), kLengthCodes[c].Extra);
    int d = 29;
    while (kDistanceCodes[d].Base > t.Distance) --d;
    Huffman(uint32_t(d), 5);
    Bits(uint32_t(t.Distance - kDistanceCodes[d].Base), kDistanceCodes[d].Extra);
  }
  Bytes Finish() {
    Symbol(256);
    if (Count_ > 0) Out_.push_back(uint8_t(Buf_));
    Count_ = 0;
    return Out_;
  }

 private:
  void Symbol(int s) {
    if (s < 144) return Huffman(uint32_t(0x30 + s), 8);
    if (s < 256) return Huffman(uint32_t(0x190 + s - 144), 9);
    if (s < 280) return Huffman(uint32_t(s - 256), 7);
    Huffman(uint32_t(0xC0 + s - 280), 8);
  }
  // Codes go most significant bit first, everything else least significant first.
  void Huffman(uint32_t code, int n) {
    for (int i = n - 1; i >= 0; --i) Bits((code >> i) & 1u, 1);
  }
  void Bits(uint32_t v, int n) {
    for (int i = 0; i < n; ++i) {
      Buf_ |= ((v >> i) & 1u) << Count_;
      if (++Count_ == 8) {
        Out_.push_back(uint8_t(Buf_));
        Buf_ = 0;
        Count_ = 0;
      }
    }
  }
  Bytes Out_;
  uint32_t Buf_ = 0;
  int Count_ = 0;
};

Bytes FixedStream(const std::vector<TToken>& tokens) {
  TFixedBlock b;
  for (const TToken& t : tokens) b.Add(t);
  return b.Finish();
}

// zlib's reading of a raw stream that should give size bytes; empty with ok
// false when zlib refuses it or it gives another size.
Bytes ZlibInflate(const Bytes& stream, size_t size, bool& ok) {
  Bytes out(size + 1);
  z_stream z{};
  ok = false;
  if (inflateInit2(&z, -15) != Z_OK) return {};
  z.next_in = const_cast<Bytef*>(stream.data());
  z.avail_in = uInt(stream.size());
  z.next_out = out.data();
  z.avail_out = uInt(out.size());
  const int r = inflate(&z, Z_FINISH);
  ok = r == Z_STREAM_END && z.total_out == size;
  inflateEnd(&z);
  out.resize(size);
  return out;
}

Bytes ZlibDeflate(const Bytes& data, int level, int strategy) {
  z_stream z{};
  if (deflateInit2(&z, level, Z_DEFLATED, -15, 9, strategy) != Z_OK) return {};
  Bytes out(deflateBound(&z, uLong(data.size())));
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = uInt(data.size());
  z.next_out = out.data();
  z.avail_out = uInt(out.size());
  const int r = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return r == Z_STREAM_END ? out : Bytes{};
}

// The decoder's output for a stream of data.size() bytes, against the data
// and against zlib.
void ExpectInflates(const Bytes& stream, const Bytes& data, const std::string& what) {
  bool zlibOk = false;
  const Bytes theirs = ZlibInflate(stream, data.size(), zlibOk);
  ASSERT_TRUE(zlibOk) << what << ": zlib refuses the stream";
  ASSERT_TRUE(theirs == data) << what << ": zlib reads other bytes";
  Bytes ours(data.size(), 0xAA);
  EXPECT_TRUE(InflateRaw(stream.data(), stream.size(), ours.data(), ours.size())) << what;
  size_t first = 0;
  while (first < data.size() && ours[first] == data[first]) ++first;
  EXPECT_EQ(first, data.size()) << what << ": the first byte that differs";
}

std::vector<TToken> Literals(TNoise& noise, int n) {
  std::vector<TToken> t;
  for (int i = 0; i < n; ++i) t.push_back(Lit(noise.Next()));
  return t;
}

void Append(std::vector<TToken>& to, const std::vector<TToken>& more) { to.insert(to.end(), more.begin(), more.end()); }

TEST(InflateRaw, CopiesThatOverlapWhatTheyWriteForEveryPeriod) {
  const int lengths[] = {3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 24, 31, 32, 33, 63, 64, 65, 100, 257, 258};
  for (int period = 1; period <= 8; ++period) {
    TNoise noise{uint32_t(period)};
    std::vector<TToken> tokens = Literals(noise, period);
    for (int len : lengths) {
      tokens.push_back(Copy(len, period));
      // A few new bytes between the copies, so that each one repeats a new pattern.
      Append(tokens, Literals(noise, 1 + len % 3));
      tokens.push_back(Copy(3 + period, period + 1 + len % 3));
    }
    // And one copy that ends the stream, with no room after it.
    tokens.push_back(Copy(40, period));
    const Bytes data = Expand(tokens);
    ExpectInflates(FixedStream(tokens), data, "period " + std::to_string(period));
  }
}

TEST(InflateRaw, EveryLengthCodeAtBothEndsOfItsExtraBits) {
  for (const int distance : {1, 3, 5, 8, 13, 300}) {
    TNoise noise{uint32_t(distance) * 7u};
    std::vector<TToken> tokens = Literals(noise, 300);
    for (const TCodeRange& c : kLengthCodes)
      // 258 has a code of its own: the one below it ends at 257.
      for (const int len : {c.Base, c.Extra ? std::min(c.Base + (1 << c.Extra) - 1, 257) : c.Base}) {
        tokens.push_back(Copy(len, distance));
        Append(tokens, Literals(noise, 2));
      }
    const Bytes data = Expand(tokens);
    ExpectInflates(FixedStream(tokens), data, "lengths at distance " + std::to_string(distance));
  }
}

TEST(InflateRaw, EveryDistanceCodeAtBothEndsOfItsExtraBits) {
  TNoise noise{99};
  // A full window of history first, so that every distance reaches into it.
  std::vector<TToken> tokens = Literals(noise, 32768);
  int k = 0;
  for (const TCodeRange& c : kDistanceCodes)
    for (const int distance : {c.Base, c.Base + (1 << c.Extra) - 1}) {
      const int len = kLengthCodes[size_t(k++ % 29)].Base;
      tokens.push_back(Copy(len, distance));
      Append(tokens, Literals(noise, 3));
    }
  tokens.push_back(Copy(258, 32768));
  const Bytes data = Expand(tokens);
  ExpectInflates(FixedStream(tokens), data, "distances");
}

// Generated data zlib compresses in its own way: dynamic and fixed blocks,
// matches found by each of its strategies, stored blocks for noise.
TEST(InflateRaw, StreamsZlibMakesOfGeneratedData) {
  struct TData {
    std::string Name;
    Bytes Data;
  };
  std::vector<TData> sets;
  for (int period = 1; period <= 8; ++period) {
    TNoise noise{uint32_t(100 + period)};
    Bytes pattern(static_cast<size_t>(period));
    for (uint8_t& b : pattern) b = noise.Next();
    Bytes d;
    for (int i = 0; i < 20000; ++i) d.push_back(pattern[size_t(i % period)]);
    sets.push_back({"period " + std::to_string(period), d});
  }
  {
    // Pieces of noise repeated from near and far back, with changed bytes in between.
    TNoise noise{7};
    Bytes d;
    for (int i = 0; i < 4096; ++i) d.push_back(noise.Next());
    while (d.size() < 120000) {
      const size_t back = 1 + (size_t(noise.Next()) << 8 | noise.Next()) % std::min<size_t>(d.size(), 32768);
      const size_t len = 3 + noise.Next() % 300;
      for (size_t i = 0; i < len; ++i) d.push_back(d[d.size() - back]);
      for (int i = noise.Next() % 5; i > 0; --i) d.push_back(noise.Next());
    }
    sets.push_back({"repeats near and far", d});
  }
  {
    TNoise noise{8};
    Bytes d(50000);
    for (uint8_t& b : d) b = noise.Next();
    sets.push_back({"noise", d});
  }
  {
    // Rows of a picture: a few colours in runs, as the game's bitmaps are.
    TNoise noise{9};
    Bytes d;
    while (d.size() < 90000) {
      const uint8_t b = noise.Next() & 0xC0, g = noise.Next() & 0xC0, r = noise.Next() & 0xC0;
      for (int i = noise.Next() % 40; i >= 0; --i) {
        d.push_back(b);
        d.push_back(g);
        d.push_back(r);
      }
    }
    sets.push_back({"runs of pixels", d});
  }
  const std::pair<int, const char*> strategies[] = {{Z_DEFAULT_STRATEGY, "default"},
                                                    {Z_FILTERED, "filtered"},
                                                    {Z_HUFFMAN_ONLY, "Huffman only"},
                                                    {Z_RLE, "runs"},
                                                    {Z_FIXED, "fixed"}};
  for (const TData& set : sets)
    for (const int level : {1, 6, 9})
      for (const auto& [strategy, name] : strategies) {
        const Bytes stream = ZlibDeflate(set.Data, level, strategy);
        ASSERT_FALSE(stream.empty());
        ExpectInflates(stream, set.Data, set.Name + ", level " + std::to_string(level) + ", " + name);
      }
}

}  // namespace
}  // namespace orv
