// The window backend's sound: SDL2_mixer's channels for the effects and its
// MIDI music, every piece checked before the mixer reads it.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/MidiCheck.h"
#include "platform/WaveCheck.h"
#include "platform/sdl/SdlImpl.h"

namespace orv {

namespace {
constexpr int kFadeMs = 300;  // the short fade-out of the music
}  // namespace

// ---- sound ----

std::string TSdlBackend::Impl::LoadWave(int slot, const std::string& path) {
  auto old = Waves.find(slot);
  if (old != Waves.end()) {
    if (old->second != nullptr) {
      for (int ch = 0; ch < kSdlChannels; ++ch)
        if (Channels[ch].Slot == slot) {
          Mix_HaltChannel(ch);
          Channels[ch].Slot = -1;
        }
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

// Assigning replaces the channel's buffer, which ends whatever it was playing.
void TSdlBackend::Impl::AssignWave(int ch, int slot) {
  if (ch < 0 || ch >= kSdlChannels) return;
  if (AudioOk) Mix_HaltChannel(ch);
  Channels[ch].Slot = HasWave(slot) ? slot : -1;
}

// The far side is attenuated by |pan| hundredths of a decibel, the near side keeps full level.
void TSdlBackend::Impl::SetPan(int ch, int pan) {
  if (ch < 0 || ch >= kSdlChannels) return;
  Channels[ch].Pan = pan;
  if (!AudioOk) return;
  int p = std::clamp(pan, -10000, 10000);
  auto level = [](int hundredthsDb) { return Uint8(std::lround(255.0 * std::pow(10.0, -hundredthsDb / 2000.0))); };
  Uint8 left = p > 0 ? level(p) : 255;
  Uint8 right = p < 0 ? level(-p) : 255;
  Mix_SetPanning(ch, left, right);
}

void TSdlBackend::Impl::SetVolume(int ch, int vol) {
  if (ch < 0 || ch >= kSdlChannels) return;
  Channels[ch].Volume = vol;
  if (!AudioOk) return;
  int v = std::clamp(vol, -10000, 0);
  Mix_Volume(ch, int(std::lround(MIX_MAX_VOLUME * std::pow(10.0, v / 2000.0))));
}

void TSdlBackend::Impl::Play(int ch) {
  if (!AudioOk || ch < 0 || ch >= kSdlChannels) return;
  auto wave = Waves.find(Channels[ch].Slot);
  if (wave == Waves.end() || wave->second == nullptr) return;
  Mix_PlayChannel(ch, wave->second, 0);
}

// ---- music ----

// Every piece is checked before the mixer sees it: the synthesiser's reader
// loops forever on its audio thread over a damaged file, and then even closing
// the window cannot end the game.
std::vector<std::string> TSdlBackend::Impl::LoadPieces(const std::string& dir, const std::vector<std::string>& names) {
  std::vector<std::string> reports;
  auto report = [&](const std::string& text) {
    reports.push_back(text);
    Report(text);
  };
  for (const std::string& name : names) {
    std::string key = LowerAscii(name);
    std::string file = LocatePieceFile(ProgramDir(), dir, name);
    if (!FileExists(file)) {
      report(MissingPieceReport(name));
      continue;
    }
    if (Pieces.count(key) != 0) continue;
    Piece piece;
    if (!ReadFileBytes(file, piece.Bytes)) {
      report(PieceLoadReport(name));
      continue;
    }
    std::string damage = CheckMidiFile(piece.Bytes.data(), piece.Bytes.size());
    if (!damage.empty()) {
      if (std::find(Refused.begin(), Refused.end(), key) == Refused.end()) Refused.push_back(key);
      report(DamagedPieceReport(name, damage));
      continue;
    }
    if (!AudioOk) continue;
    SDL_RWops* rw = SDL_RWFromConstMem(piece.Bytes.data(), int(piece.Bytes.size()));
    piece.Music = rw != nullptr ? Mix_LoadMUSType_RW(rw, MUS_MID, 1) : nullptr;
    if (piece.Music == nullptr) {
      std::fprintf(stderr, "orvanta: %s: %s\n", file.c_str(), Mix_GetError());
      report(PieceLoadReport(name));
      continue;
    }
    std::erase(Refused, key);
    Pieces[key] = std::move(piece);
  }
  return reports;
}

void TSdlBackend::Impl::Play(const std::string& name) {
  const std::string key = LowerAscii(name);
  auto it = Pieces.find(key);
  if (it == Pieces.end()) {
    // Without an audio device nothing was loaded; the music is then just
    // silent. A damaged piece was reported when it was refused.
    if (AudioOk && std::find(Refused.begin(), Refused.end(), key) == Refused.end()) Report(UnloadedPieceReport(name));
    return;
  }
  if (Mix_FadingMusic() == MIX_FADING_OUT) {
    Pending = it->second.Music;
    return;
  }
  Pending = nullptr;
  Mix_PlayMusic(it->second.Music, -1);
}

void TSdlBackend::Impl::Stop(bool fade) {
  Pending = nullptr;
  if (!AudioOk) return;
  if (fade && Mix_PlayingMusic() && Mix_FadingMusic() != MIX_FADING_OUT)
    Mix_FadeOutMusic(kFadeMs);
  else if (!fade)
    Mix_HaltMusic();
}

// A piece asked for during a fade-out starts once the fade has ended.
void TSdlBackend::Impl::StartPendingMusic() {
  if (Pending == nullptr || !AudioOk || Mix_FadingMusic() == MIX_FADING_OUT) return;
  Mix_PlayMusic(Pending, -1);
  Pending = nullptr;
}

}  // namespace orv
