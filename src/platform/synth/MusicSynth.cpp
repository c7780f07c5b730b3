/*
 * Renders MIDI pieces held in memory to stereo float samples with FluidSynth, one block per Render
 * call. The first Prepare, Play or WaitReady starts a thread that loads the soundfonts; until it
 * has published the synth, Render gives silence and a requested piece stays pending. A piece
 * requested during a fade also waits, and the Render that completes the fade starts it. Lock_
 * guards the synth, player, pending piece, pause and fade state shared by the callers, the loader
 * and Render.
 */
#include "platform/synth/MusicSynth.h"

#include <dlfcn.h>
#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace orv {

namespace {

// FluidSynth reads a soundfont's samples in an OpenMP parallel region; with
// the runtime's defaults its workers (one per core) then spin for a while,
// burning every core of the machine at start. The music needs none of them.
void OneOpenMpThread() {
  using TSetThreads = void (*)(int);
  static const auto set = reinterpret_cast<TSetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"));
  // OpenMP keeps this setting per calling thread, so the loader and the rendering thread must each
  // make the call; the flag spares them repeating it.
  thread_local bool done = false;
  if (set != nullptr && !done) set(1);
  done = true;
}

fluid_synth_t* AsSynth(void* p) { return static_cast<fluid_synth_t*>(p); }
fluid_player_t* AsPlayer(void* p) { return static_cast<fluid_player_t*>(p); }

}  // namespace

const char* TMusicSynth::DefaultSoundFont() { return "/usr/share/sounds/sf2/TimGM6mb.sf2"; }

std::vector<std::string> TMusicSynth::SoundFontFiles(const char* env) {
  std::vector<std::string> files;
  if (env != nullptr && *env != '\0') {
    std::string list = env;
    size_t from = 0;
    // "a.sf2;;b.sf2" (12 characters) gives from = 0, 6, 7, then 13, which ends the loop; the empty
    // entry at 6 is skipped.
    while (from <= list.size()) {
      size_t to = list.find(';', from);
      if (to == std::string::npos) to = list.size();
      if (to > from) files.push_back(list.substr(from, to - from));
      from = to + 1;
    }
  }
  if (files.empty()) files.push_back(DefaultSoundFont());
  return files;
}

TMusicSynth::TMusicSynth(int rate) : Rate_(rate) {}

TMusicSynth::~TMusicSynth() {
  // Joined before Lock_ is taken: Load needs that lock to publish its result, so the other order
  // could deadlock. The player then goes before its synth, and the synth before its settings.
  if (Loader_.joinable()) Loader_.join();
  std::lock_guard<std::mutex> hold(Lock_);
  if (Player_ != nullptr) delete_fluid_player(AsPlayer(Player_));
  if (Synth_ != nullptr) delete_fluid_synth(AsSynth(Synth_));
  if (Settings_ != nullptr) delete_fluid_settings(static_cast<fluid_settings_t*>(Settings_));
}

void TMusicSynth::Prepare() {
  if (Started_.exchange(true)) return;
  Loader_ = std::thread([this] { Load(); });
}

void TMusicSynth::Load() {
  OneOpenMpThread();
  fluid_settings_t* settings = new_fluid_settings();
  fluid_synth_t* synth = nullptr;
  bool any = false;
  if (settings != nullptr) {
    fluid_settings_setnum(settings, "synth.sample-rate", double(Rate_));
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    // Calls come from the game and the audio thread, always under Lock_.
    fluid_settings_setint(settings, "synth.threadsafe-api", 0);
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    synth = new_fluid_synth(settings);
  }
  if (synth != nullptr) {
    for (const std::string& file : SoundFontFiles(std::getenv("SDL_SOUNDFONTS"))) {
      // One readable soundfont is enough for music.
      if (fluid_synth_sfload(synth, file.c_str(), 1) != FLUID_FAILED)
        any = true;
      else
        std::fprintf(stderr, "orvanta: cannot read the soundfont %s; no music\n", file.c_str());
    }
  }
  {
    // The slow loading is done without the lock, so Render is not held up by it. With no soundfont
    // loaded, Synth_ stays null and Render stays silent.
    std::lock_guard<std::mutex> hold(Lock_);
    Settings_ = settings;
    if (any)
      Synth_ = synth;
    else if (synth != nullptr)
      delete_fluid_synth(synth);
  }
}

bool TMusicSynth::WaitReady() {
  Prepare();
  if (Loader_.joinable()) Loader_.join();
  std::lock_guard<std::mutex> hold(Lock_);
  return Synth_ != nullptr;
}

void TMusicSynth::Play(const std::vector<uint8_t>& smf) {
  Prepare();
  std::lock_guard<std::mutex> hold(Lock_);
  Pending_ = smf;
  HasPending_ = true;
  Paused_ = false;
  // The fading piece keeps its player until the fade runs out; a later request meanwhile replaces
  // the pending one.
  if (FadeLeft_ > 0) return;
  StartPending();
}

// Under Lock_: ends the playing piece and starts the pending one.
void TMusicSynth::StartPending() {
  // HasPending_ is left set while there is no synth, so Render can start the piece once loading is
  // done.
  if (Synth_ == nullptr || !HasPending_) return;
  fluid_synth_t* synth = AsSynth(Synth_);
  if (Player_ != nullptr) {
    delete_fluid_player(AsPlayer(Player_));
    Player_ = nullptr;
  }
  fluid_synth_system_reset(synth);
  // Cleared before the attempt, so a piece that fails to start is not tried again at each Render.
  HasPending_ = false;
  fluid_player_t* player = new_fluid_player(synth);
  if (player == nullptr) return;
  if (fluid_player_add_mem(player, Pending_.data(), Pending_.size()) != FLUID_OK) {
    delete_fluid_player(player);
    return;
  }
  // -1 repeats the piece until it is stopped or replaced.
  fluid_player_set_loop(player, -1);
  fluid_player_play(player);
  Player_ = player;
}

void TMusicSynth::Stop(bool fade, int fadeMs) {
  std::lock_guard<std::mutex> hold(Lock_);
  HasPending_ = false;
  Paused_ = false;
  if (Player_ == nullptr) return;
  if (fade) {
    // Counted in frames: 500 ms at 44100 Hz is 22050. At least 1, so even a zero-length fade is
    // finished by Render; a fade already running is not restarted.
    if (FadeLeft_ == 0) FadeLeft_ = FadeTotal_ = std::max<int64_t>(1, int64_t(fadeMs) * Rate_ / 1000);
    return;
  }
  FadeLeft_ = FadeTotal_ = 0;
  delete_fluid_player(AsPlayer(Player_));
  Player_ = nullptr;
  if (Synth_ != nullptr) fluid_synth_all_sounds_off(AsSynth(Synth_), -1);
}

void TMusicSynth::SetPaused(bool paused) {
  std::lock_guard<std::mutex> hold(Lock_);
  Paused_ = paused;
}

void TMusicSynth::Render(float* left, float* right, int frames) {
  std::fill(left, left + frames, 0.0f);
  std::fill(right, right + frames, 0.0f);
  OneOpenMpThread();
  std::lock_guard<std::mutex> hold(Lock_);
  if (Synth_ == nullptr || Paused_) return;
  if (Player_ == nullptr && HasPending_ && FadeLeft_ == 0) StartPending();
  fluid_synth_t* synth = AsSynth(Synth_);
  if (Player_ == nullptr && fluid_synth_get_active_voice_count(synth) == 0) return;
  fluid_synth_write_float(synth, frames, left, 0, 1, right, 0, 1);
  for (int i = 0; i < frames; ++i) {
    double g = kGain;
    // Tests the total, not what is left: when the fade runs out inside a block, u is 0 and the
    // remaining frames are silent. Half way through, the factor is 0.5.
    if (FadeTotal_ > 0) {
      // A cosine fade to silence; the piece ends with it.
      const double u = double(FadeLeft_) / double(FadeTotal_);
      g *= 0.5 - 0.5 * std::cos(3.14159265358979323846 * u);
      if (FadeLeft_ > 0) --FadeLeft_;
    }
    left[i] = float(left[i] * g);
    right[i] = float(right[i] * g);
  }
  if (FadeTotal_ > 0 && FadeLeft_ == 0) {
    FadeTotal_ = 0;
    if (Player_ != nullptr) delete_fluid_player(AsPlayer(Player_));
    Player_ = nullptr;
    fluid_synth_all_sounds_off(synth, -1);
    // A piece started here is first heard in the next block, at full gain since FadeTotal_ is 0
    // again.
    StartPending();
  }
}

}  // namespace orv
