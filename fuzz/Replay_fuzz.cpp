// Any bytes as a replay file: read, listed in the replay folder and, when it
// reads, its input handed out poll by poll as a playback does. The reader
// must refuse with a reason, never crash; what it accepts must write back to
// a text that reads the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCommon.h"
#include "app/Replay.h"

using orvfuzz::Fail;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  orv::TReplay r;
  const std::string why = orv::ParseReplay(bytes, r);
  orvfuzz::MarkOutcome(why);
  if (why.empty()) {
    orv::TReplay again;
    if (!orv::ParseReplay(orv::ReplayText(r), again).empty()) Fail("a replay that was read does not read back");
    if (!(again == r)) Fail("a replay reads back changed");
    if (r.Checks.empty() || r.Checks.back().Frame != r.Frames) Fail("a replay without its last check");
    // The input as a playback hands it out (a few thousand polls at most here).
    orv::TReplayInput play;
    play.Play(nullptr, &r.Input);
    for (int64_t n = 0; n < std::min<int64_t>(r.PollCount() + 1, 5000); ++n) {
      play.Poll();
      const orv::TInputState& s = play.State();
      if (s.X < -1 || s.X > 1 || s.Y < -1 || s.Y > 1) Fail("an axis outside -1..1");
    }
  } else if (r.Frames != 0 || !r.Input.empty() || !r.Checks.empty()) {
    Fail("a refused file left something behind");
  }
  // The same bytes in the replay folder, as the list page reads it.
  orvfuzz::PutFile("replay/input.orvrep", data, size);
  for (const orv::TReplayListEntry& e : orv::ListReplays(orvfuzz::ScratchDir() + "replay")) {
    if (e.Readable != why.empty()) Fail("the list and the reader disagree");
    if (orv::ReplayListLine(e).empty()) Fail("an empty list row");
  }
  return 0;
}
