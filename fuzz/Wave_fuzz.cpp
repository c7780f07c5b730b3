// Any bytes as a wave file (wav\*.wav): loaded the way each backend loads it.
// Both backends check the file first (CheckWaveFile); then the headless one
// and the window's without an audio device read it with SDL's wave reader,
// and with a device the mixer decodes it for playing. Every path must report
// a bad file, naming it and saying why, never crash, and the two checking
// paths must agree.
#include <SDL.h>
#include <SDL_mixer.h>
#include <sanitizer/lsan_interface.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCommon.h"
#include "platform/DeviceReports.h"
#include "platform/WaveCheck.h"
#include "platform/headless/Headless.h"

namespace {
bool MixerOpen = false;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The dummy driver needs no sound card and plays in a thread of its own, as a real one would.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) {
    Mix_AllocateChannels(8);
    MixerOpen = true;
  } else {
    std::fprintf(stderr, "no mixer, only the checking paths are fuzzed: %s\n", SDL_GetError());
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orvfuzz::PutFile("wav/x.wav", data, size);

  // The game's own path: a game path with backslashes, relative to the program folder.
  const std::string path = "wav\\X.WAV";
  orv::THeadless h(orvfuzz::ScratchDir());
  const std::string err = h.LoadWave(7, path);
  if (err.empty() != h.HasWave(7)) orvfuzz::Fail("the result and the loaded slot disagree");
  const std::string damage = orv::CheckWaveFile(data, size);
  if (!damage.empty() && err != orv::WaveLoadReport(path, damage))
    orvfuzz::Fail("a refused wave is not reported with its reason: " + err);
  if (err.empty()) {
    // A loaded wave plays on a channel and ends after its length.
    h.AssignWave(0, 7);
    h.Play(0);
    if (h.TakeSounds().size() != 1) orvfuzz::Fail("a loaded wave did not play");
  }

  // The window's backend without a device: the same check, then SDL's reader.
  bool ok = false;
  if (damage.empty()) {
    SDL_AudioSpec fmt;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    ok = rw != nullptr && SDL_LoadWAV_RW(rw, 1, &fmt, &buf, &len) != nullptr;
    if (ok) {
      SDL_FreeWAV(buf);
      orvfuzz::MarkOutcome("wav " + std::to_string(fmt.format) + " " + std::to_string(fmt.channels));
    } else {
      orvfuzz::MarkOutcome(std::string("wav ") + SDL_GetError());
      if (err != orv::WaveLoadReport(path)) orvfuzz::Fail("a wave SDL refuses is not reported: " + err);
    }
  } else {
    orvfuzz::MarkOutcome("refused " + damage);
  }
  if (ok != err.empty()) orvfuzz::Fail("the headless and window backends disagree about a wave");

  // With a device: the mixer decodes the waves the check passed (it would take
  // more kinds of file, but the game gives it no other).
  if (MixerOpen && damage.empty()) {
    // The mixer leaves the source open when no decoder takes the file, so it
    // is closed here; and some of its decoders leak a few bytes on a bad file
    // (once per damaged wave in the game), which are not ours to find.
    SDL_RWops* src = SDL_RWFromConstMem(data, int(size));
    __lsan_disable();
    Mix_Chunk* chunk = src ? Mix_LoadWAV_RW(src, 0) : nullptr;
    __lsan_enable();
    if (src) SDL_RWclose(src);
    if (chunk) {
      Mix_FreeChunk(chunk);
      orvfuzz::MarkOutcome("mix ok");
    } else {
      orvfuzz::MarkOutcome(std::string("mix ") + Mix_GetError());
    }
  }
  return 0;
}
