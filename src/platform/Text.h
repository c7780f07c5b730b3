// Text encodings at file boundaries: game strings are UTF-8, files are CP932.
#pragma once
#include <string>
#include <string_view>

namespace orv {

// Invalid or unmappable bytes become U+FFFD / '?' rather than failing.
std::string Cp932ToUtf8(std::string_view cp932);
std::string Utf8ToCp932(std::string_view utf8);
// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view s);
// Upper case of ASCII letters only; other bytes (double-byte letters) are kept.
std::string AsciiUpper(std::string_view s);

}  // namespace orv
