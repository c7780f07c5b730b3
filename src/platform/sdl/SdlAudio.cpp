// The window backend's sound: the game's eight effect channels on SDL2_mixer's
// channels, and the MIDI music from one synthesiser mixed under them. Both
// are mixed 12 dB down and brought back up by a limiter on the output, so a
// crowded moment never reaches full scale.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/WaveCheck.h"
#include "platform/sdl/SdlImpl.h"

namespace orv {

namespace {
constexpr int kFadeMs = 300;  // the short fade-out of the music
// Room in the mix: the waves and the music are mixed this much under their
// level and the output is brought back up by the limiter, whose ceiling is
// 1 dB under full scale.
constexpr double kHeadroom = 0.25;
constexpr double kCeiling = 0.891;
// A sound whose channel is given to another fades out over this time.
constexpr double kTakeOverFade = 0.012;
// A second channel starting the same wave at the same pan and volume at the
// same moment (the two guns of one burst) sounds with the first, which then
// comes out 3 dB louder instead of 6.
constexpr double kTwinLevel = 0.413;
constexpr double kTwinWindow = 0.003;  // seconds: within one frame's work

Uint8 MixerVolume(int hundredthsDb, double factor = 1.0) {
  const int v = std::clamp(hundredthsDb, -10000, 0);
  return Uint8(std::lround(MIX_MAX_VOLUME * factor * std::pow(10.0, v / 2000.0)));
}

// Ends a taken-over sound smoothly: a half-cosine to silence, then nothing
// until the mixer channel expires.
void SDLCALL FadeEffect(int, void* stream, int len, void* data) {
  auto* f = static_cast<TMixerFade*>(data);
  auto* s = static_cast<int16_t*>(stream);
  const int frames = len / 4;
  for (int i = 0; i < frames; ++i) {
    const double g = f->Left > 0 ? 0.5 - 0.5 * std::cos(3.14159265358979323846 * f->Left / f->Total) : 0.0;
    s[2 * i] = int16_t(std::lround(s[2 * i] * g));
    s[2 * i + 1] = int16_t(std::lround(s[2 * i + 1] * g));
    if (f->Left > 0) --f->Left;
  }
}

}  // namespace

void TSdlBackend::Impl::OpenMixer() {
  int channels = 2;
  Uint16 format = AUDIO_S16SYS;
  if (Mix_QuerySpec(&MixRate, &format, &channels) == 0 || format != AUDIO_S16SYS || channels != 2) {
    std::fprintf(stderr, "orvanta: the audio device is not 16-bit stereo; playing without sound\n");
    Mix_CloseAudio();
    AudioOk = false;
    return;
  }
  Mix_AllocateChannels(kMixerChannels);
  Synth = std::make_unique<TMusicSynth>(MixRate);
  Limiter = std::make_unique<TOutputLimiter>(MixRate, 1 / kHeadroom, kCeiling);
  Mix_HookMusic(MixMusic, this);
  Mix_SetPostMix(MixOutput, this);
}

void TSdlBackend::Impl::CloseMixer() {
  if (AudioOk) {
    Mix_HaltChannel(-1);
    Mix_HookMusic(nullptr, nullptr);
    Mix_SetPostMix(nullptr, nullptr);
    for (auto& [slot, chunk] : Waves)
      if (chunk != nullptr) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    AudioOk = false;
  }
  Synth.reset();
  Limiter.reset();
  Waves.clear();
  Shelf.Clear();
  for (Channel& c : Channels) c = Channel{};
}

// The music under the effects: called by the mixer before it adds the channels.
void SDLCALL TSdlBackend::Impl::MixMusic(void* self, Uint8* stream, int len) {
  auto* p = static_cast<Impl*>(self);
  auto* s = reinterpret_cast<int16_t*>(stream);
  const int frames = len / 4;
  if (p->Synth == nullptr) {
    std::fill(s, s + 2 * frames, int16_t(0));
    return;
  }
  p->MusicL.resize(size_t(frames));
  p->MusicR.resize(size_t(frames));
  p->Synth->Render(p->MusicL.data(), p->MusicR.data(), frames);
  const double k = 32768.0 * kHeadroom;
  for (int i = 0; i < frames; ++i) {
    s[2 * i] = int16_t(std::lround(std::clamp(p->MusicL[size_t(i)] * k, -32767.0, 32767.0)));
    s[2 * i + 1] = int16_t(std::lround(std::clamp(p->MusicR[size_t(i)] * k, -32767.0, 32767.0)));
  }
}

void SDLCALL TSdlBackend::Impl::MixOutput(void* self, Uint8* stream, int len) {
  auto* p = static_cast<Impl*>(self);
  if (p->Limiter != nullptr) p->Limiter->ProcessS16(reinterpret_cast<int16_t*>(stream), len / 4);
}

// ---- sound ----

std::string TSdlBackend::Impl::LoadWave(int slot, const std::string& path) {
  auto old = Waves.find(slot);
  if (old != Waves.end()) {
    if (old->second != nullptr) {
      for (int ch = 0; ch < kSdlChannels; ++ch)
        if (Channels[ch].Slot == slot) Channels[ch].Slot = -1;
      for (int m = 0; m < kMixerChannels; ++m)
        if (Mix_GetChunk(m) == old->second) Mix_HaltChannel(m);
      Mix_FreeChunk(old->second);
    }
    Waves.erase(old);
  }
  std::string file = LocateDeviceFile(ProgramDir(), path);
  // Only checked RIFF/WAVE bytes reach SDL's readers.
  std::vector<uint8_t> bytes;
  const std::string damaged = ReadWaveFile(file, bytes);
  Mix_Chunk* chunk = nullptr;
  if (!damaged.empty()) {
  } else if (AudioOk) {
    chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    if (chunk != nullptr) {
      // Mixed with room to spare (see kHeadroom); the output limiter restores the level.
      auto* s = reinterpret_cast<int16_t*>(chunk->abuf);
      for (Uint32 i = 0; i < chunk->alen / 2; ++i) s[i] = int16_t(std::lround(s[i] * kHeadroom));
    }
  } else {
    // No device to convert for: still read the file, so a broken one is reported all the same.
    SDL_AudioSpec fmt;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    bool ok = rw != nullptr && SDL_LoadWAV_RW(rw, 1, &fmt, &buf, &len) != nullptr;
    if (ok) {
      SDL_FreeWAV(buf);
      Waves[slot] = nullptr;
      return "";
    }
  }
  if (chunk == nullptr) {
    std::string report = WaveLoadReport(path, damaged);
    Report(report);
    return report;
  }
  Waves[slot] = chunk;
  return "";
}

int TSdlBackend::Impl::FreeMixerChannel() const {
  for (int m = 0; m < kMixerChannels; ++m) {
    if (Mix_Playing(m)) continue;
    if (std::none_of(Channels.begin(), Channels.end(), [m](const Channel& c) { return c.Mixer == m; })) return m;
  }
  return -1;
}

// The sound on a mixer channel ends in a short fade instead of a halt, which
// would drop it to silence in a sample.
void TSdlBackend::Impl::FadeOut(int mixer) {
  if (mixer < 0 || !Mix_Playing(mixer)) return;
  SDL_LockAudio();
  Fades[size_t(mixer)].Total = Fades[size_t(mixer)].Left = std::max(1, int(kTakeOverFade * MixRate));
  SDL_UnlockAudio();
  Mix_RegisterEffect(mixer, FadeEffect, nullptr, &Fades[size_t(mixer)]);
  // Silent from the end of the fade; gone a few mixing periods later.
  Mix_ExpireChannel(mixer, int(kTakeOverFade * 1000) + 60);
}

bool TSdlBackend::Impl::IsPlaying(int ch) {
  if (!AudioOk || ch < 0 || ch >= kSdlChannels) return false;
  const int m = Channels[ch].Mixer;
  return m >= 0 && Mix_Playing(m) != 0;
}

// Giving a channel another wave ends whatever it was playing.
void TSdlBackend::Impl::AssignWave(int ch, int slot) {
  if (ch < 0 || ch >= kSdlChannels) return;
  Stop(ch);
  Channels[ch].Slot = HasWave(slot) ? slot : -1;
}

void TSdlBackend::Impl::Stop(int ch) {
  if (ch < 0 || ch >= kSdlChannels) return;
  Channel& c = Channels[ch];
  if (AudioOk) FadeOut(c.Mixer);
  c.Mixer = -1;
  c.Twin = false;
}

// The far side is attenuated by |pan| hundredths of a decibel, the near side keeps full level.
void TSdlBackend::Impl::SetPan(int ch, int pan) {
  if (ch < 0 || ch >= kSdlChannels) return;
  Channels[ch].Pan = pan;
}

void TSdlBackend::Impl::SetVolume(int ch, int vol) {
  if (ch < 0 || ch >= kSdlChannels) return;
  Channels[ch].Volume = vol;
}

// Pan and volume of a game channel on its mixer channel.
void TSdlBackend::Impl::ApplyChannel(int ch) {
  const Channel& c = Channels[ch];
  if (c.Mixer < 0) return;
  const int p = std::clamp(c.Pan, -10000, 10000);
  auto level = [](int hundredthsDb) { return Uint8(std::lround(255.0 * std::pow(10.0, -hundredthsDb / 2000.0))); };
  Mix_SetPanning(c.Mixer, p > 0 ? level(p) : 255, p < 0 ? level(-p) : 255);
  Mix_Volume(c.Mixer, MixerVolume(c.Volume, c.Twin ? kTwinLevel : 1.0));
}

void TSdlBackend::Impl::Play(int ch) {
  if (!AudioOk || ch < 0 || ch >= kSdlChannels) return;
  Channel& c = Channels[ch];
  auto wave = Waves.find(c.Slot);
  if (wave == Waves.end() || wave->second == nullptr) return;
  Stop(ch);
  const int m = FreeMixerChannel();
  if (m < 0) return;
  const uint64_t now = SDL_GetPerformanceCounter();
  const uint64_t window = uint64_t(kTwinWindow * double(SDL_GetPerformanceFrequency()));
  c.Twin = std::any_of(Channels.begin(), Channels.end(), [&](const Channel& o) {
    return &o != &c && o.Mixer >= 0 && !o.Twin && o.Slot == c.Slot && o.Pan == c.Pan && o.Volume == c.Volume &&
           now - o.StartedAt <= window && Mix_Playing(o.Mixer);
  });
  c.Mixer = m;
  c.StartedAt = now;
  ApplyChannel(ch);
  Mix_PlayChannel(m, wave->second, 0);
}

// ---- music ----

// The pieces are only named here: each is read and checked when first played,
// and the soundfont is read then too, so a game with the music off reads none.
std::vector<std::string> TSdlBackend::Impl::LoadPieces(const std::string& dir, const std::vector<std::string>& names) {
  Shelf.Name(dir, names);
  return {};
}

void TSdlBackend::Impl::Play(const std::string& name) {
  const std::vector<uint8_t>* smf = Shelf.Take(ProgramDir(), name, [this](const std::string& r) { Report(r); });
  // Without an audio device the music is just silent.
  if (smf == nullptr || Synth == nullptr) return;
  Synth->Play(*smf);
}

void TSdlBackend::Impl::Stop(bool fade) {
  if (Synth != nullptr) Synth->Stop(fade, kFadeMs);
}

void TSdlBackend::Impl::Pause() {
  if (Synth != nullptr) Synth->SetPaused(true);
}

void TSdlBackend::Impl::Resume() {
  if (Synth != nullptr) Synth->SetPaused(false);
}

}  // namespace orv
