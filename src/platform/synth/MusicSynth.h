// The game's MIDI music: one FluidSynth synthesiser, its soundfont read once
// (on a thread of its own, when the music is first wanted), fed one piece at a
// time. The window backend mixes what it renders under the effects; tools and
// tests render it the same way to measure the music as the game plays it.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orv {

class TMusicSynth {
 public:
  // The level the music is mixed at: the pieces' loudness in the game (about
  // -24 LUFS) under the effects, their peaks well short of full scale.
  static constexpr double kGain = 1.45;

  explicit TMusicSynth(int rate);
  ~TMusicSynth();
  TMusicSynth(const TMusicSynth&) = delete;
  TMusicSynth& operator=(const TMusicSynth&) = delete;

  // The soundfonts to load: the player's own list in SDL_SOUNDFONTS (paths
  // separated by ';', as SDL_mixer reads it) when it is set, else the one the
  // music is balanced for.
  static std::vector<std::string> SoundFontFiles(const char* env);
  static const char* DefaultSoundFont();

  // Starts reading the soundfonts; nothing happens the second time.
  void Prepare();
  // Waits until the soundfonts are read; false when none could be.
  bool WaitReady();
  // Plays a checked Standard MIDI File looping, without fade-in. During a
  // fade-out it starts when the fade has ended; before the soundfont is read,
  // as soon as it is.
  void Play(const std::vector<uint8_t>& smf);
  // Stop and Play end a pause, as a new piece or none follows.
  void Stop(bool fade, int fadeMs);
  void SetPaused(bool paused);
  // Renders the next frames of stereo sound at the music's level.
  void Render(float* left, float* right, int frames);

 private:
  void Load();
  void StartPending();

  const int Rate_;
  std::mutex Lock_;
  std::thread Loader_;
  std::atomic<bool> Started_{false};
  void* Settings_ = nullptr;  // fluid_settings_t
  void* Synth_ = nullptr;     // fluid_synth_t, set once loaded
  void* Player_ = nullptr;    // fluid_player_t of the playing piece
  std::vector<uint8_t> Pending_;
  bool HasPending_ = false, Paused_ = false;
  int64_t FadeLeft_ = 0, FadeTotal_ = 0;  // samples; 0: no fade running
};

}  // namespace orv
