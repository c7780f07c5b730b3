// Text encodings at file boundaries: game strings are UTF-8, files are CP932.
#pragma once
#include <string>
#include <string_view>

namespace orv {

// The one character shown for what cannot be shown (bytes that are no
// character, characters Shift-JIS lacks): the geta mark 〓, U+3013, which is
// in every Japanese font and in CP932 (0x81 0xAC), so that it stays itself
// through every conversion and on every screen.
constexpr const char kReplacementChar[] = "\xE3\x80\x93";
constexpr const char kReplacementCp932[] = "\x81\xAC";

// The first byte of a double-byte Shift-JIS (CP932) character.
constexpr bool IsCp932LeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Undecodable bytes (a lead and a trail byte that make no character count as
// one) and characters CP932 lacks become the replacement rather than failing.
std::string Cp932ToUtf8(std::string_view cp932);
std::string Utf8ToCp932(std::string_view utf8);
// Bytes of the UTF-8 character starting at s[i]: its lead byte's length, cut
// where the continuation bytes end (1 for a stray byte).
size_t Utf8CharBytes(std::string_view s, size_t i);
// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view s);
// Well-formed UTF-8 of any bytes: each ill-formed part becomes the replacement.
std::string SanitiseUtf8(std::string_view s);
// A file name as it is shown: names that are not valid UTF-8 were written in
// CP932 (by Windows tools, or unpacked from an archive made there).
std::string FileNameToUtf8(std::string_view name);
// Upper case of ASCII letters only; other bytes (double-byte letters) are kept.
std::string AsciiUpper(std::string_view s);

}  // namespace orv
