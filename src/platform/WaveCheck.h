// A wave file checked before it reaches SDL's readers: the mixer takes other
// formats too (one of them can take seconds to read a few bytes), and SDL's
// wave reader allocates what a header declares before it reads it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orv {

// Wave files larger than this are refused unread.
constexpr size_t kMaxWaveBytes = 32u << 20;

// "" when data is a RIFF/WAVE file of PCM (or float) samples whose every chunk,
// the format and the sample data included, lies inside the file; otherwise a
// short reason, in the game's language.
std::string CheckWaveFile(const uint8_t* data, size_t size);

// Reads path whole (refusing one too large to be a wave of ours) and checks it.
// "" and the bytes in out, or the reason.
std::string ReadWaveFile(const std::string& path, std::vector<uint8_t>& out);

}  // namespace orv
