// A Standard MIDI File checked before it reaches the synthesiser: a damaged
// piece can make the mixer's MIDI reader loop forever on its audio thread, so
// the music component refuses it instead.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Language.h"

namespace orv {

// "" when data is a well-formed Standard MIDI File (header chunk, the declared
// tracks, every chunk inside the file, every track ending in End of Track)
// that the synthesiser also takes (a six-byte header, ticks per quarter note,
// no escape events, the fixed lengths of the timing meta events); otherwise a
// short reason, in the game's language.
std::string CheckMidiFile(const uint8_t* data, size_t size);

// The music component's report of a piece it refused; name without ".mid".
inline std::string DamagedPieceReport(const std::string& name, const std::string& reason) {
  return TrF("%s.mid は壊れているため再生しません（%s）", name, reason);
}

// Pieces larger than this are refused unread.
constexpr size_t kMaxPieceBytes = 4u << 20;

}  // namespace orv
