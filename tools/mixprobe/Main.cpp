// Plays a few of the game's waves through the window backend's sound, in real
// time, the way the battle drives it, for scripts/mix-check.sh to listen to
// through SDL's disk audio driver: a bomb whose channel is given to a
// whistle 300 ms into it, then a gun burst that starts one wave on two
// channels at once, then one shot of the same gun alone.
//
//   mixprobe GAME_DIR     (prints the times of its steps, in ms from the first)
#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/sdl/SdlBackend.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mixprobe GAME_DIR\n");
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/wav/";
  orv::TSdlBackend backend;
  if (std::string e = backend.Open("Orvanta mix probe"); !e.empty()) {
    std::fprintf(stderr, "mixprobe: %s\n", e.c_str());
    return 1;
  }
  orv::ISound& s = *backend.Devices().Sound;
  for (auto [slot, file] : {std::pair{13, "wav_bomb.wav"}, {10, "wav_bombfall.wav"}, {1, "wav_gun127.wav"}})
    if (!s.LoadWave(slot, dir + file).empty()) return 1;
  // The default volume (SeVol 2) of a sound of the player's own.
  auto play = [&](int ch, int slot) {
    s.AssignWave(ch, slot);
    s.SetPan(ch, 0);
    s.SetVolume(ch, -200);
    s.Play(ch);
  };
  SDL_Delay(500);
  const Uint64 t0 = SDL_GetTicks64();
  auto mark = [&](const char* what) { std::printf("%s %llu\n", what, (unsigned long long)(SDL_GetTicks64() - t0)); };
  play(0, 13);
  mark("bomb");
  SDL_Delay(300);
  play(0, 10);  // the bomb's channel is given to the whistle
  mark("takeover");
  SDL_Delay(1700);
  play(1, 1);
  play(2, 1);  // the second gun of the burst
  mark("burst");
  SDL_Delay(800);
  play(3, 1);
  mark("single");
  SDL_Delay(800);
  return 0;
}
