// Any bytes as a music file (wav\Bgm*.mid): the check every piece passes
// before it reaches the mixer. A piece the check lets through is then read by
// the synthesiser the mixer plays MIDI with, which must take it: one it
// refuses makes the mixer retry it on its audio thread forever.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCommon.h"
#include "platform/MidiCheck.h"

#ifdef ORV_FUZZ_FLUIDSYNTH
#include <fluidsynth.h>

namespace {

fluid_settings_t* Settings = nullptr;
fluid_synth_t* Synth = nullptr;
std::string SynthError;  // the first error the synthesiser logged for this input

void OnLog(int level, const char* message, void*) {
  if ((level == FLUID_PANIC || level == FLUID_ERR) && SynthError.empty()) SynthError = message ? message : "?";
}

// Reads the piece the way the mixer's player does: added from memory, played,
// and a few blocks rendered, the first of which loads the file.
void PlayChecked(const uint8_t* data, size_t size) {
  SynthError.clear();
  fluid_player_t* player = new_fluid_player(Synth);
  if (!player) orvfuzz::Fail("no player");
  if (fluid_player_add_mem(player, data, size) != FLUID_OK) orvfuzz::Fail("the player took no piece");
  fluid_player_play(player);
  float left[64], right[64];
  for (int i = 0; i < 4; ++i) fluid_synth_write_float(Synth, 64, left, 0, 1, right, 0, 1);
  fluid_player_stop(player);
  delete_fluid_player(player);
  fluid_synth_system_reset(Synth);
  if (!SynthError.empty()) orvfuzz::Fail("the check passed a piece the synthesiser refuses: " + SynthError);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
    fluid_set_log_function(level, OnLog, nullptr);
  Settings = new_fluid_settings();
  Synth = new_fluid_synth(Settings);
  if (!Synth) orvfuzz::Fail("no synthesiser");
  return 0;
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string why = orv::CheckMidiFile(size ? data : nullptr, size);
#ifdef ORV_FUZZ_FLUIDSYNTH
  orvfuzz::MarkOutcome(why);
  if (why.empty()) PlayChecked(data, size);
#else
  (void)why;
#endif
  return 0;
}
