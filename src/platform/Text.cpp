#include "platform/Text.h"

#include <iconv.h>

#include <cerrno>
#include <cstddef>

namespace orv {

namespace {

// Windows' code page 932 (NEC and IBM extensions, half-width katakana). The
// aliases cover C libraries that name it differently.
constexpr const char* kCp932Names[] = {"CP932", "WINDOWS-31J", "MS932", "SHIFT_JIS", "SJIS"};

class TConverter {
 public:
  TConverter(const char* to, bool toIsCp932) {
    for (const char* name : kCp932Names) {
      Cd_ = toIsCp932 ? iconv_open(name, to) : iconv_open(to, name);
      if (Cd_ != reinterpret_cast<iconv_t>(-1)) return;
    }
  }
  ~TConverter() {
    if (Ok()) iconv_close(Cd_);
  }
  TConverter(const TConverter&) = delete;
  TConverter& operator=(const TConverter&) = delete;
  bool Ok() const { return Cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts as much as possible; returns the number of input bytes consumed.
  // Stops at the first byte sequence the converter rejects.
  size_t Run(const char* in, size_t len, std::string& out) {
    char* src = const_cast<char*>(in);
    size_t srcLeft = len;
    char buf[1024];
    while (srcLeft > 0) {
      char* dst = buf;
      size_t dstLeft = sizeof buf;
      size_t r = iconv(Cd_, &src, &srcLeft, &dst, &dstLeft);
      out.append(buf, static_cast<size_t>(dst - buf));
      if (r != static_cast<size_t>(-1)) continue;
      if (errno == E2BIG) continue;
      break;  // EILSEQ or EINVAL: the caller replaces the offending input
    }
    iconv(Cd_, nullptr, nullptr, nullptr, nullptr);
    return len - srcLeft;
  }

 private:
  iconv_t Cd_ = reinterpret_cast<iconv_t>(-1);
};

// Length of the well-formed UTF-8 sequence at s[i], or 0 if it is not one;
// *bad gets the length of the ill-formed part to skip (at least 1).
size_t Utf8SeqLen(std::string_view s, size_t i, size_t* bad = nullptr) {
  if (bad) *bad = 1;
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned c = b(i);
  if (c < 0x80) return 1;
  size_t n;
  unsigned lo = 0x80, hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  // The longest valid beginning of a sequence counts as one bad character.
  for (size_t k = 1; k < n; ++k) {
    if (i + k >= s.size()) return 0;
    const unsigned t = b(i + k);
    if (t < (k == 1 ? lo : 0x80) || t > (k == 1 ? hi : 0xBF)) return 0;
    if (bad) *bad = k + 1;
  }
  return n;
}

bool IsTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
  std::string out;
  out.reserve(cp932.size() * 3 / 2);
  TConverter conv("UTF-8", false);
  size_t i = 0;
  while (i < cp932.size()) {
    if (conv.Ok()) {
      i += conv.Run(cp932.data() + i, cp932.size() - i, out);
      if (i >= cp932.size()) break;
    } else if (static_cast<unsigned char>(cp932[i]) < 0x80) {
      out += cp932[i++];  // no converter at all: keep ASCII readable
      continue;
    }
    // A lead and a trail byte that make no character are one character
    // replaced; any other undecodable (or truncated) byte is replaced alone,
    // and the next byte may start a valid character of its own.
    const bool pair = i + 1 < cp932.size() && IsCp932LeadByte(static_cast<unsigned char>(cp932[i])) &&
                      IsTrailByte(static_cast<unsigned char>(cp932[i + 1]));
    out += kReplacementChar;
    i += pair ? 2 : 1;
  }
  return out;
}

std::string Utf8ToCp932(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  TConverter conv("UTF-8", true);
  size_t i = 0;
  while (i < utf8.size()) {
    if (conv.Ok()) {
      i += conv.Run(utf8.data() + i, utf8.size() - i, out);
      if (i >= utf8.size()) break;
    } else if (static_cast<unsigned char>(utf8[i]) < 0x80) {
      out += utf8[i++];
      continue;
    }
    // A character CP932 lacks: one replacement for the whole character.
    // Malformed UTF-8 gives one per ill-formed part, as Unicode recommends.
    size_t bad = 1;
    size_t n = Utf8SeqLen(utf8, i, &bad);
    out += kReplacementCp932;
    i += n ? n : bad;
  }
  return out;
}

std::string SanitiseUtf8(std::string_view s) {
  if (IsValidUtf8(s)) return std::string(s);
  std::string out;
  for (size_t i = 0; i < s.size();) {
    size_t bad = 1;
    const size_t n = Utf8SeqLen(s, i, &bad);
    if (n) {
      out.append(s.substr(i, n));
      i += n;
    } else {
      out += kReplacementChar;
      i += bad;
    }
  }
  return out;
}

size_t Utf8CharBytes(std::string_view s, size_t i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  const size_t n = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  size_t k = 1;
  while (k < n && i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80) ++k;
  return k;
}

std::string FileNameToUtf8(std::string_view name) { return IsValidUtf8(name) ? std::string(name) : Cp932ToUtf8(name); }

bool IsValidUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    size_t n = Utf8SeqLen(s, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string AsciiUpper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace orv
