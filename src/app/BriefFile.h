// Reading a brief file, the game's own (Shift-JIS) or a translation's (UTF-8).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace orv {

// The text of the brief file at path: its lines without their line ends,
// joined, converted from Shift-JIS when cp932 is set. At most the first 4 MB
// are read (whole lines; cut tells). "" or the reason it cannot be read;
// bytesOut, when given, gets the bytes read.
std::string ReadBriefText(const std::string& path, bool cp932, std::string& text, bool* cut = nullptr,
                          std::vector<uint8_t>* bytesOut = nullptr);

}  // namespace orv
