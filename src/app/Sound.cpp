/*
 * Loads wave files into numbered slots, starts sound effects on the device's channels and switches
 * the background music. LoadWaves fills the slots from WaveFile's table, and AssignWav later picks
 * a sound by the same number. SeVol gates the effects and BGMVol the music.
 */
#include <cstdlib>

#include "app/ORVmain.h"
#include "platform/Files.h"

namespace orv {

const char* TForm1::WaveFile(int slot) {
  switch (slot) {
    case 0: return "wav\\wav_gun77.wav";
    case 1: return "wav\\wav_gun127.wav";
    case 2: return "wav\\wav_gun200.wav";
    case 3: return "wav\\wav_gun300.wav";
    case 4: return "wav\\wav_gun400.wav";
    case 6: return "wav\\wav_cannon75.wav";
    case 8: return "wav\\wav_cannon200.wav";
    case 10: return "wav\\wav_bombfall.wav";
    case 11: return "wav\\wav_rocket.wav";
    case 12: return "wav\\wav_crush.wav";
    case 13: return "wav\\wav_bomb.wav";
    case 14: return "wav\\wav_roll.wav";
    case 15: return "wav\\wav_landing.wav";
    case 16: return "wav\\wav_nodamage.wav";
    case 18: return "wav\\wav_gshot.wav";
    case 30: return "wav\\wav_cursor.wav";
    case 31: return "wav\\wav_select.wav";
    case 32: return "wav\\wav_cancel.wav";
    case 35: return "wav\\wav_engine.wav";
    // A number without a file gives null, which LoadWaves skips.
    default: return nullptr;
  }
}

void TForm1::LoadWaves() {
  // A wave folder that is missing or no folder is said once, not for every wave.
  if (!FileFolderUsable(ResolvePath(ProgramDir, "wav\\x.wav"))) return;
  for (int slot = 0; slot < 40; ++slot) {
    const char* f = WaveFile(slot);
    if (!f) continue;
    // The sound component reports a wave it cannot load itself.
    Dev.Sound->LoadWave(slot, ResolvePath(ProgramDir, f));
  }
}

void TForm1::AssignWav(int slot, int pan, bool quiet, bool freeOnly) {
  if (SeVol <= 0) return;
  ISound& s = *Dev.Sound;
  int ch = -1;
  for (int i = 0; i < s.ChannelCount(); ++i) {
    if (!s.IsPlaying(i)) {
      ch = i;
      break;
    }
    // A busy channel panned further out than the new sound gives way: one at -800 yields to a
    // sound at 300, unless freeOnly is set.
    if (std::abs(s.Pan(i)) > std::abs(pan) && !freeOnly) {
      ch = i;
      break;
    }
  }
  if (ch < 0) return;
  s.AssignWave(ch, slot);
  s.SetPan(ch, pan);
  // SeVol 2 gives -200, or -1400 when quiet; SeVol 3 would give 200 and is capped at 0.
  int vol = quiet ? 400 * SeVol - 2200 : 400 * SeVol - 1000;
  if (vol > 0) vol = 0;
  s.SetVolume(ch, vol);
  s.Play(ch);
}

void TForm1::PlayCurrentBgm() {
  // Zero is the setting that plays; otherwise nothing is stopped either.
  if (BGMVol != 0) return;
  for (int i = 0; i < Dev.Sound->ChannelCount(); ++i) Dev.Sound->Stop(i);
  Dev.Music->Stop(true);
  Dev.Music->Play(CurrentBgm);
}

}  // namespace orv
