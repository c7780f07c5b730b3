#include "platform/Archive.h"

#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/FileReports.h"
#include "platform/Files.h"
#include "platform/Language.h"

namespace orv {

namespace {

constexpr zip_uint64_t kMaxEntryBytes = 64ull << 20;

// Every entry gets the same time stamp (2000-01-01 00:00) so that the same
// entries always give the same bytes, whatever the clock or time zone.
constexpr zip_uint16_t kDosDate = ((2000 - 1980) << 9) | (1 << 5) | 1;
constexpr zip_uint16_t kDosTime = 0;

zip_t* Z(void* p) { return static_cast<zip_t*>(p); }

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualNoCase(const char* a, const std::string& b) {
  size_t i = 0;
  for (; a[i] && i < b.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return a[i] == '\0' && i == b.size();
}

// libzip's error codes in the game's language.
std::string ZipErrorText(int code) {
  switch (code) {
    case ZIP_ER_NOZIP: return Tr("ZIP アーカイブではありません");
    case ZIP_ER_INCONS: return Tr("アーカイブの目次と中身が食い違っています");
    case ZIP_ER_CRC: return Tr("検査値が合いません");
    case ZIP_ER_ZLIB: return Tr("圧縮されたデータが壊れています");
    case ZIP_ER_EOF: return ReasonCutShort();
    case ZIP_ER_COMPNOTSUPP: return Tr("対応していない圧縮方式です");
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD: return Tr("暗号化されています");
    case ZIP_ER_MEMORY: return SystemReason(ENOMEM);
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_OPEN: return Tr("読み込みに失敗しました");
    case ZIP_ER_NOENT: return Tr("アーカイブにありません");
    default: return TrF("アーカイブのエラー %s", code);
  }
}

// What went wrong with an entry being read: libzip's code, or, when a read
// ended early without one, that the data stops short.
std::string EntryErrorText(zip_file_t* f) {
  const int code = zip_error_code_zip(zip_file_get_error(f));
  return code == ZIP_ER_OK ? ReasonCutShort() : ZipErrorText(code);
}

// "orv.qda の plane.bmp"
std::string EntryName(const std::string& path, const std::string& name) { return TrF("%s の %s", path, name); }

// Opens the archive at path, a regular file only (a FIFO would hold the
// open for good); the archive, or null with the reason in why.
zip_t* OpenZip(const std::string& path, std::string& why) {
  TReadInfo info;
  const int fd = OpenRegularFile(path, why, &info);
  if (fd < 0) return nullptr;
  // libzip takes an empty file for an empty archive; here it is a broken one.
  if (info.Size == 0) {
    ::close(fd);
    why = ReasonEmpty();
    return nullptr;
  }
  int err = 0;
  zip_t* z = zip_fdopen(fd, ZIP_RDONLY, &err);
  if (!z) {
    ::close(fd);
    why = ZipErrorText(err);
  }
  return z;
}

// An entry being read: found (exact name first, then ignoring letter case),
// its size checked, opened. Returns "" or a message.
// The index of entry name (exact first, then ignoring letter case), or -1.
zip_int64_t LocateEntry(zip_t* z, const std::string& name) {
  zip_int64_t idx = zip_name_locate(z, name.c_str(), 0);
  if (idx < 0) {
    zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n && idx < 0; ++i) {
      const char* en = zip_get_name(z, static_cast<zip_uint64_t>(i), 0);
      if (en && EqualNoCase(en, name)) idx = i;
    }
  }
  return idx;
}

std::string OpenEntry(zip_t* z, const std::string& path, const std::string& name, zip_file_t*& f, size_t& size) {
  const zip_int64_t idx = LocateEntry(z, name);
  if (idx < 0) return ReadFailure(EntryName(path, name), ZipErrorText(ZIP_ER_NOENT));
  const zip_uint64_t index = static_cast<zip_uint64_t>(idx);

  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(z, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
    return ReadFailure(EntryName(path, name), ZipErrorText(zip_error_code_zip(zip_get_error(z))));
  if (st.size > kMaxEntryBytes)
    return ReadFailure(EntryName(path, name), ReasonTooLarge(kMaxEntryBytes));

  f = zip_fopen_index(z, index, 0);
  if (!f) return ReadFailure(EntryName(path, name), ZipErrorText(zip_error_code_zip(zip_get_error(z))));
  size = static_cast<size_t>(st.size);
  return "";
}

// Reads up to n bytes of f into p; the count read (less only at a failure).
size_t ReadUpTo(zip_file_t* f, uint8_t* p, size_t n) {
  size_t got = 0;
  while (got < n) {
    zip_int64_t r = zip_fread(f, p + got, n - got);
    if (r <= 0) break;
    got += static_cast<size_t>(r);
  }
  return got;
}

// After got of the entry's size bytes: "" when they are all there and the
// entry ends with them, its CRC right; otherwise the message. Closes f.
std::string CloseEntry(zip_file_t* f, size_t got, size_t size, const std::string& path, const std::string& name) {
  std::string msg;
  if (got != size) {
    msg = ReadFailure(EntryName(path, name), EntryErrorText(f));
  } else {
    // Reading on to the end makes libzip check the entry's CRC.
    uint8_t extra;
    if (zip_fread(f, &extra, 1) != 0) msg = ReadFailure(EntryName(path, name), EntryErrorText(f));
  }
  zip_fclose(f);
  return msg;
}

// Reads entry name of z (the archive at path) into out; "" or a message.
std::string ReadEntry(zip_t* z, const std::string& path, const std::string& name, std::vector<uint8_t>& out) {
  zip_file_t* f = nullptr;
  size_t size = 0;
  if (std::string e = OpenEntry(z, path, name, f, size); !e.empty()) return e;
  std::vector<uint8_t> data(size);
  const size_t got = ReadUpTo(f, data.data(), size);
  std::string msg = CloseEntry(f, got, size, path, name);
  if (msg.empty()) out = std::move(data);
  return msg;
}

// From this many bytes on, a picture read by a worker is converted, and its
// CRC worked out, on a helper thread while it inflates: claiming the storage
// of a large picture, page by page, costs about a quarter of its inflating.
constexpr size_t kHelperBytes = 2u << 20;

// ---- inflating ----
// The archive's entries are inflated here rather than through libzip when
// they can be: a table-driven decoder (a 64-bit bit buffer refilled once a
// symbol, codes up to 11 bits found in one lookup and longer ones counted
// out canonically, matches copied eight bytes at a time) runs about twice as
// fast as zlib's, and the CRC is worked out beside it on another thread. An
// entry it cannot take whole and with the right CRC is read again through
// libzip, whose messages name what is wrong.

constexpr int kLitFast = 11, kDistFast = 10;

constexpr uint16_t kLenBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                   31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLenExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                   2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                    33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// A canonical code: a table indexed by the next fast bits (each entry the
// code's length in its low byte, the symbol above), and for longer codes the
// count of codes of each length and the symbols in code order.
template <int Fast, int Symbols>
struct TCode {
  std::array<uint32_t, 1u << Fast> Table;
  std::array<uint16_t, 16> Count;
  std::array<uint16_t, Symbols> Sorted;

  // False for lengths that over-subscribe the code, and for an incomplete
  // one unless it is a single one-bit code or no code at all (or any
  // incomplete code for the code lengths' own code): the sets zlib refuses.
  bool Build(const uint8_t* lens, int n, bool lengthsCode = false) {
    Count.fill(0);
    for (int s = 0; s < n; ++s) ++Count[lens[s]];
    Count[0] = 0;
    int left = 1, longest = 0;
    for (int l = 1; l < 16; ++l) {
      left = (left << 1) - Count[l];
      if (left < 0) return false;
      if (Count[l]) longest = l;
    }
    if (left > 0 && (lengthsCode || longest > 1)) return false;
    std::array<uint16_t, 16> offs{};
    for (int l = 1; l < 15; ++l) offs[l + 1] = static_cast<uint16_t>(offs[l] + Count[l]);
    for (int s = 0; s < n; ++s)
      if (lens[s]) Sorted[offs[lens[s]]++] = static_cast<uint16_t>(s);
    Table.fill(0);
    // Canonical codes in order of length then symbol, written bit-reversed.
    uint32_t code = 0;
    int k = 0;
    for (int l = 1; l < 16; ++l) {
      for (int i = 0; i < Count[l]; ++i, ++k, ++code) {
        if (l > Fast) continue;
        uint32_t rev = 0;
        for (int b = 0; b < l; ++b) rev |= ((code >> b) & 1u) << (l - 1 - b);
        for (uint32_t j = rev; j < (1u << Fast); j += 1u << l)
          Table[j] = (uint32_t{Sorted[size_t(k)]} << 8) | uint32_t(l);
      }
      code <<= 1;
    }
    return true;
  }

  // The symbol at the low bits of bits (at least 15 valid), its length in
  // len; -1 for a pattern the code does not use.
  int Decode(uint64_t bits, int& len) const {
    const uint32_t e = Table[bits & ((1u << Fast) - 1)];
    if (e & 0xFF) {
      len = int(e & 0xFF);
      return int(e >> 8);
    }
    int code = 0, first = 0, index = 0;
    for (int l = 1; l < 16; ++l) {
      code |= int(bits & 1);
      bits >>= 1;
      const int count = Count[size_t(l)];
      if (code - first < count) {
        len = l;
        return Sorted[size_t(index + code - first)];
      }
      index += count;
      first = (first + count) << 1;
      code <<= 1;
    }
    return -1;
  }
};

struct TBits {
  const uint8_t *P, *End;
  uint64_t Buf = 0;
  int Count = 0;
  size_t Pad = 0;  // zero bytes put in past the end

  void Refill() {
    if (std::endian::native == std::endian::little && End - P >= 8) {
      uint64_t w;
      std::memcpy(&w, P, 8);
      Buf |= w << Count;
      P += (63 - Count) >> 3;
      Count |= 56;
      return;
    }
    while (Count <= 56) {
      if (P < End)
        Buf |= uint64_t(*P++) << Count;
      else
        ++Pad;
      Count += 8;
    }
  }
  uint32_t Take(int n) {
    const uint32_t v = uint32_t(Buf & ((uint64_t{1} << n) - 1));
    Buf >>= n;
    Count -= n;
    return v;
  }
  // More bits taken than the stream has.
  bool Overrun() const { return Pad * 8 > size_t(Count); }
};

}  // namespace

bool InflateRaw(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize,
                const std::function<void(size_t)>& progress) {
  TBits bits{in, in + inSize};
  uint8_t* op = out;
  uint8_t* const end = out + outSize;
  auto lit = std::make_unique<TCode<kLitFast, 288>>();
  auto dist = std::make_unique<TCode<kDistFast, 32>>();
  size_t told = 0;
  constexpr size_t kTell = 256 * 1024;
  bool last = false;
  while (!last) {
    bits.Refill();
    last = bits.Take(1) != 0;
    const uint32_t type = bits.Take(2);
    if (type == 0) {
      // Stored: the rest of this byte is dropped, then LEN and NLEN.
      bits.Take(bits.Count & 7);
      // The whole bytes still held go back to the stream, except the zeros
      // put in past its end (a stored block can end a stream within a word).
      const size_t held = size_t(bits.Count >> 3);
      if (bits.Pad > held) return false;
      bits.P -= held - bits.Pad;
      bits.Pad = 0;
      bits.Buf = 0;
      bits.Count = 0;
      if (bits.End - bits.P < 4) return false;
      const uint32_t len = bits.P[0] | (uint32_t(bits.P[1]) << 8);
      const uint32_t nlen = bits.P[2] | (uint32_t(bits.P[3]) << 8);
      bits.P += 4;
      if ((len ^ 0xFFFFu) != nlen || size_t(bits.End - bits.P) < len || size_t(end - op) < len) return false;
      if (len != 0) std::memcpy(op, bits.P, len);  // an empty entry has no buffer at all
      op += len;
      bits.P += len;
    } else if (type == 1 || type == 2) {
      uint8_t lens[320];
      int nlit = 288, ndist = 30;
      if (type == 1) {
        for (int i = 0; i < 144; ++i) lens[i] = 8;
        for (int i = 144; i < 256; ++i) lens[i] = 9;
        for (int i = 256; i < 280; ++i) lens[i] = 7;
        for (int i = 280; i < 288; ++i) lens[i] = 8;
        // All 32 five-bit distance codes: 30 and 31 are refused when met.
        ndist = 32;
        for (int i = 0; i < 32; ++i) lens[288 + i] = 5;
      } else {
        nlit = int(bits.Take(5)) + 257;
        ndist = int(bits.Take(5)) + 1;
        const int ncode = int(bits.Take(4)) + 4;
        if (nlit > 286 || ndist > 30) return false;
        static constexpr uint8_t kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        uint8_t clens[19] = {};
        for (int i = 0; i < ncode; ++i) {
          if (bits.Count < 3) bits.Refill();
          clens[kOrder[i]] = uint8_t(bits.Take(3));
        }
        TCode<7, 19> cl;
        if (!cl.Build(clens, 19, true)) return false;
        int i = 0;
        while (i < nlit + ndist) {
          bits.Refill();
          int l = 0;
          const int s = cl.Decode(bits.Buf, l);
          if (s < 0) return false;
          bits.Take(l);
          if (s < 16) {
            lens[i++] = uint8_t(s);
            continue;
          }
          int rep = 0;
          uint8_t v = 0;
          if (s == 16) {
            if (i == 0) return false;
            v = lens[i - 1];
            rep = 3 + int(bits.Take(2));
          } else if (s == 17) {
            rep = 3 + int(bits.Take(3));
          } else {
            rep = 11 + int(bits.Take(7));
          }
          if (i + rep > nlit + ndist) return false;
          while (rep--) lens[i++] = v;
        }
        if (lens[256] == 0) return false;
        // The distance lengths follow the literal ones.
        std::memmove(lens + 288, lens + nlit, size_t(ndist));
        for (int j = nlit; j < 288; ++j) lens[j] = 0;
      }
      if (!lit->Build(lens, 288) || !dist->Build(lens + 288, ndist)) return false;
      for (;;) {
        bits.Refill();
        int l = 0;
        int s = lit->Decode(bits.Buf, l);
        if (s < 0) return false;
        bits.Take(l);
        if (s < 256) {
          if (op == end) return false;
          *op++ = uint8_t(s);
          continue;
        }
        if (s == 256) break;
        s -= 257;
        if (s >= 29) return false;
        size_t len = kLenBase[s] + bits.Take(kLenExtra[s]);
        const int d = dist->Decode(bits.Buf, l);
        if (d < 0 || d >= 30) return false;
        bits.Take(l);
        const size_t back = kDistBase[d] + bits.Take(kDistExtra[d]);
        if (back > size_t(op - out) || len > size_t(end - op)) return false;
        const uint8_t* src = op - back;
        if (back >= 8 && size_t(end - op) >= len + 8) {
          uint8_t* stop = op + len;
          do {
            std::memcpy(op, src, 8);
            op += 8;
            src += 8;
          } while (op < stop);
          op = stop;
        } else if (back == 1) {
          std::memset(op, *src, len);
          op += len;
        } else {
          while (len--) *op++ = *src++;
        }
        if (progress && size_t(op - out) - told >= kTell) {
          told = size_t(op - out);
          progress(told);
        }
      }
      if (bits.Overrun()) return false;
    } else {
      return false;
    }
    if (bits.Overrun()) return false;
  }
  if (op != end) return false;
  if (progress) progress(outSize);
  return true;
}

namespace {

struct TCrcTables {
  uint32_t T[8][256];
  TCrcTables() {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      T[0][i] = c;
    }
    for (uint32_t i = 0; i < 256; ++i)
      for (int t = 1; t < 8; ++t) T[t][i] = (T[t - 1][i] >> 8) ^ T[0][T[t - 1][i] & 0xFF];
  }
};

// The CRC-32 of ZIP (reflected 0xEDB88320), continued from crc.
uint32_t Crc32(uint32_t crc, const uint8_t* p, size_t n) {
  static const TCrcTables tables;
  const auto& T = tables.T;
  crc = ~crc;
  while (n >= 8) {
    uint32_t a, b;
    std::memcpy(&a, p, 4);
    std::memcpy(&b, p + 4, 4);
    a ^= crc;
    crc = T[7][a & 0xFF] ^ T[6][(a >> 8) & 0xFF] ^ T[5][(a >> 16) & 0xFF] ^ T[4][a >> 24] ^ T[3][b & 0xFF] ^
          T[2][(b >> 8) & 0xFF] ^ T[1][(b >> 16) & 0xFF] ^ T[0][b >> 24];
    p += 8;
    n -= 8;
  }
  while (n--) crc = T[0][(crc ^ *p++) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

// Reads entry name as a picture through the decoder above: the entry's
// stored bytes, inflated, their CRC checked; a plain 24-bit bitmap converted
// (on a helper thread for a large one, with the CRC) as it inflates and put in
// picture (decoded true), any other file left whole in bytes. False when
// the entry is not one the decoder takes or does not come out right: then
// libzip reads it. tried: the entry is one the decoder takes (deflated, of a
// size it reads), so a false is the decoder's failure or the entry's damage.
bool FastPictureEntry(zip_t* z, const std::string& name, TDDDDSurface& picture, std::vector<uint8_t>& bytes,
                      bool& decoded, bool helper, bool& tried) {
  const zip_int64_t idx = LocateEntry(z, name);
  if (idx < 0) return false;
  const zip_uint64_t index = static_cast<zip_uint64_t>(idx);
  zip_stat_t st;
  zip_stat_init(&st);
  constexpr zip_uint64_t kNeed = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC;
  if (zip_stat_index(z, index, 0, &st) != 0 || (st.valid & kNeed) != kNeed || st.comp_method != ZIP_CM_DEFLATE ||
      st.size > kMaxEntryBytes || st.size == 0 || st.comp_size > kMaxEntryBytes ||
      ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE))
    return false;
  tried = true;
  const size_t size = static_cast<size_t>(st.size);
  std::vector<uint8_t> raw, data;
  try {
    raw.resize(static_cast<size_t>(st.comp_size));
    data.resize(size);
  } catch (const std::bad_alloc&) {
    return false;
  }
  zip_file_t* f = zip_fopen_index(z, index, ZIP_FL_COMPRESSED);
  if (!f) return false;
  const size_t got = ReadUpTo(f, raw.data(), raw.size());
  zip_fclose(f);
  if (got != raw.size()) return false;

  // What is final of data, told by the inflating to whoever converts it.
  std::mutex m;
  std::condition_variable cv;
  size_t ready = 0;
  bool finished = false;
  TBmpStream stream;
  bool streamed = false;
  uint32_t crc = 0;
  // Converts and checks data[0, upTo) from where it left off.
  size_t fed = 0;
  bool started = false;
  auto take = [&](size_t upTo) {
    if (!started && (upTo >= std::min<size_t>(size, 128) || upTo == size)) {
      started = true;
      streamed = TBmpStream::Takes(data.data(), upTo, size) && stream.Begin(data.data(), upTo, size);
    }
    if (!started) return;
    if (streamed) stream.Feed(data.data() + fed, upTo - fed);
    crc = Crc32(crc, data.data() + fed, upTo - fed);
    fed = upTo;
  };
  bool ok = false;
  std::thread t;
  if (helper && size >= kHelperBytes) {
    try {
      t = std::thread([&] {
        std::unique_lock<std::mutex> lock(m);
        for (;;) {
          cv.wait(lock, [&] { return finished || ready > fed; });
          const size_t upTo = ready;
          const bool last = finished;
          lock.unlock();
          take(upTo);
          lock.lock();
          if (last) break;  // nothing more comes
        }
      });
    } catch (const std::system_error&) {
    }
  }
  if (t.joinable()) {
    ok = InflateRaw(raw.data(), raw.size(), data.data(), size, [&](size_t n) {
      {
        std::lock_guard<std::mutex> lock(m);
        ready = n;
      }
      cv.notify_one();
    });
    {
      std::lock_guard<std::mutex> lock(m);
      finished = true;
    }
    cv.notify_one();
    t.join();
  } else {
    ok = InflateRaw(raw.data(), raw.size(), data.data(), size, {});
    if (ok) take(size);
  }
  if (!ok || fed != size || crc != st.crc) return false;
  if (streamed) {
    const bool hasKey = picture.HasColorKey;
    const uint32_t key = picture.ColorKey;
    stream.Finish(picture);
    picture.HasColorKey = hasKey;
    picture.ColorKey = key;
    decoded = true;
  } else {
    bytes = std::move(data);
    decoded = false;
  }
  return true;
}

// Reads entry name as a picture: through the decoder above when it takes
// the entry (a plain 24-bit bitmap then lands in picture, decoded true),
// otherwise through libzip; any other file is left whole in bytes for
// LoadBMPFromMemory. Returns "" or the message of the read, which comes
// before any of the bitmap's. An entry the decoder took on but did not give
// whole with the right CRC is counted in fallbacks.
std::string ReadPictureEntry(zip_t* z, const std::string& path, const std::string& name, TDDDDSurface& picture,
                             std::vector<uint8_t>& bytes, bool& decoded, bool helper, std::atomic<size_t>& fallbacks) {
  decoded = false;
  bool tried = false;
  if (FastPictureEntry(z, name, picture, bytes, decoded, helper, tried)) return "";
  if (tried) ++fallbacks;
  return ReadEntry(z, path, name, bytes);
}

}  // namespace

TArchive::~TArchive() { Close(); }

void TArchive::Close() {
  Prefetch_.reset();
  if (Zip_) zip_discard(Z(Zip_));
  Zip_ = nullptr;
  Path_.clear();
}

std::string TArchive::Open(const std::string& path) {
  Close();
  std::string why;
  zip_t* z = OpenZip(path, why);
  if (!z) return ReadFailure(path, why);
  Zip_ = z;
  Path_ = path;
  return "";
}

std::vector<std::string> TArchive::Names() const {
  std::vector<std::string> names;
  if (!Zip_) return names;
  zip_int64_t n = zip_get_num_entries(Z(Zip_), 0);
  for (zip_int64_t i = 0; i < n; ++i)
    if (const char* name = zip_get_name(Z(Zip_), static_cast<zip_uint64_t>(i), 0)) names.push_back(name);
  return names;
}

std::string TArchive::Read(const std::string& name, std::vector<uint8_t>& out) const {
  if (!Zip_) return ReadFailure(name, Tr("アーカイブが開いていません"));
  return ReadEntry(Z(Zip_), Path_, name, out);
}

// Pictures being read ahead. Workers take them in the order asked for, so
// the first ones wanted are the first done.
struct TArchive::TPrefetch {
  enum class TState { Waiting, Reading, Done, Taken };
  struct TItem {
    std::string Name, Error;
    std::vector<uint8_t> Data;  // bytes left for SDL's loader on the asking thread
    TDDDDSurface Picture;
    bool Decoded = false;
    TState State = TState::Waiting;
  };
  std::vector<TItem> Items;
  std::mutex M;
  std::condition_variable Done;
  bool Stop = false;
  std::vector<std::thread> Workers;

  void Work(const std::string& path, std::atomic<size_t>& fallbacks) {
    std::string why;
    zip_t* z = OpenZip(path, why);
    if (!z) return;  // ReadPicture reads what no worker took
    for (;;) {
      TItem* item = nullptr;
      {
        std::lock_guard<std::mutex> lock(M);
        for (TItem& i : Items)
          if (!Stop && i.State == TState::Waiting) {
            i.State = TState::Reading;
            item = &i;
            break;
          }
      }
      if (!item) break;
      // Only this worker touches the item until it is marked done.
      item->Error = ReadPictureEntry(z, path, item->Name, item->Picture, item->Data, item->Decoded, true, fallbacks);
      if (item->Error.empty() && !item->Decoded &&
          TDDDDSurface::LoadsWithoutSdl(item->Data.data(), item->Data.size())) {
        item->Error = item->Picture.LoadBMPFromMemory(item->Data.data(), item->Data.size(), item->Name);
        item->Decoded = true;
        std::vector<uint8_t>().swap(item->Data);
      }
      {
        std::lock_guard<std::mutex> lock(M);
        item->State = TState::Done;
      }
      Done.notify_all();
    }
    zip_discard(z);
  }

  ~TPrefetch() {
    {
      std::lock_guard<std::mutex> lock(M);
      Stop = true;
    }
    for (std::thread& t : Workers) t.join();
  }
};

TArchive::TArchive() = default;

void TArchive::Prefetch(const std::vector<std::string>& names) {
  Prefetch_.reset();
  if (!Zip_ || names.empty()) return;
  auto p = std::make_unique<TPrefetch>();
  p->Items.resize(names.size());
  for (size_t i = 0; i < names.size(); ++i) p->Items[i].Name = names[i];
  const size_t threads = std::min<size_t>(names.size(), std::max(1u, std::thread::hardware_concurrency()));
  TPrefetch* raw = p.get();
  const std::string path = Path_;
  for (size_t i = 0; i < threads; ++i) {
    try {
      p->Workers.emplace_back([this, raw, path] { raw->Work(path, Fallbacks_); });
    } catch (const std::system_error&) {
      break;  // fewer workers; ReadPicture takes up the rest
    }
  }
  Prefetch_ = std::move(p);
}

std::string TArchive::ReadPicture(const std::string& name, TDDDDSurface& picture) const {
  if (!Zip_) return ReadFailure(name, Tr("アーカイブが開いていません"));
  std::vector<uint8_t> bytes;
  bool haveBytes = false;
  if (Prefetch_) {
    TPrefetch& p = *Prefetch_;
    std::unique_lock<std::mutex> lock(p.M);
    for (TPrefetch::TItem& i : p.Items) {
      if (i.Name != name || i.State == TPrefetch::TState::Taken) continue;
      if (i.State != TPrefetch::TState::Waiting) {
        p.Done.wait(lock, [&] { return i.State == TPrefetch::TState::Done; });
        if (!i.Error.empty()) {
          i.State = TPrefetch::TState::Taken;
          return std::move(i.Error);
        }
        if (i.Decoded) {
          // The picture's pixels, the surface's own key.
          const bool hasKey = picture.HasColorKey;
          const uint32_t key = picture.ColorKey;
          picture = std::move(i.Picture);
          picture.HasColorKey = hasKey;
          picture.ColorKey = key;
          i.State = TPrefetch::TState::Taken;
          return "";
        }
        bytes = std::move(i.Data);
        haveBytes = true;
      }
      i.State = TPrefetch::TState::Taken;  // a waiting one is read here, no worker takes it now
      break;
    }
  }
  if (!haveBytes) {
    bool decoded = false;
    if (std::string e = ReadPictureEntry(Z(Zip_), Path_, name, picture, bytes, decoded, false, Fallbacks_);
        !e.empty() || decoded)
      return e;
  }
  return picture.LoadBMPFromMemory(bytes.data(), bytes.size(), name);
}

std::string WriteArchive(const std::string& path,
                         const std::vector<std::pair<std::string, std::vector<uint8_t>>>& entries) {
  if (entries.empty()) {
    // libzip writes no file for an empty archive; an empty ZIP is just its
    // end-of-central-directory record.
    static const uint8_t kEmptyZip[22] = {0x50, 0x4B, 0x05, 0x06};
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return path + ": cannot create the archive";
    bool ok = std::fwrite(kEmptyZip, 1, sizeof kEmptyZip, f) == sizeof kEmptyZip;
    ok = std::fclose(f) == 0 && ok;
    return ok ? "" : path + ": cannot write the archive";
  }

  int err = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) return path + ": cannot create the archive (" + ZipErrorText(err) + ")";
  auto fail = [&](const std::string& what) {
    std::string m = path + ": " + what + " (" + zip_strerror(z) + ")";
    zip_discard(z);
    return m;
  };
  for (const auto& [name, data] : entries) {
    // The buffers outlive zip_close, which is when libzip reads them.
    zip_source_t* src = zip_source_buffer(z, data.empty() ? nullptr : data.data(), data.size(), 0);
    if (!src) return fail("cannot add entry " + name);
    zip_int64_t idx = zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8);
    if (idx < 0) {
      zip_source_free(src);
      return fail("cannot add entry " + name);
    }
    const zip_uint64_t i = static_cast<zip_uint64_t>(idx);
    if (zip_set_file_compression(z, i, data.empty() ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9) != 0 ||
        zip_file_set_dostime(z, i, kDosTime, kDosDate, 0) != 0)
      return fail("cannot set up entry " + name);
  }
  if (zip_close(z) != 0) return fail("cannot write the archive");
  return "";
}

}  // namespace orv
