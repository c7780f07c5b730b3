// The battle pause: while it lasts no battle frame runs (the clock, the random
// numbers and the recording of the battle stand still), the music and the
// effects are held, and the frozen picture says how to go on.
#include "app/ORVmain.h"
#include "platform/Language.h"

namespace orv {

// The result screen and the menus go on as ever; a battle being left or
// wiped into is no battle to pause.
bool TForm1::CanPause() const { return GameState == gsBattle && BattleOver == 0; }

void TForm1::PauseBattle() {
  if (Paused || !CanPause()) return;
  Paused = true;
  PausedPicture.Free();
  Dev.Music->Pause();
  Dev.Sound->PauseChannels(true);
}

void TForm1::ResumeBattle() {
  if (!Paused) return;
  Paused = false;
  PausedPicture.Free();
  Dev.Sound->PauseChannels(false);
  Dev.Music->Resume();
}

void TForm1::FormFocus(bool active) {
  WindowActive = active;
  // Back in the window, the pause waits for its key.
  if (!active) PauseBattle();
}

void TForm1::RunPausedFrame() {
  if (DrawPixels) {
    // The last frame drawn is still in the back buffer, presented or not.
    if (PausedPicture.Empty()) PausedPicture = BackBuffer;
    BackBuffer = PausedPicture;
    DrawPauseOverlay();
  }
  PaceFrame();
  // Shown every frame, whatever the battle's frame count says of skipping.
  PresentedThisFrame = true;
  if (DrawPixels) PresentBackBuffer();
}

void TForm1::DrawPauseOverlay() {
  // The frozen picture darkened, with a band behind the words.
  uint32_t* p = BackBuffer.Pixels();
  const size_t n = size_t(BackBuffer.Width()) * size_t(BackBuffer.Height());
  for (size_t i = 0; i < n; ++i) p[i] = (p[i] >> 1) & 0x7F7F7Fu;
  const int bandTop = 186, bandBottom = 282;
  for (int y = bandTop; y < bandBottom && y < BackBuffer.Height(); ++y) {
    uint32_t* row = p + size_t(y) * size_t(BackBuffer.Width());
    for (int x = 0; x < BackBuffer.Width(); ++x) row[x] = (row[x] >> 1) & 0x7F7F7Fu;
  }

  TCanvas c(BackBuffer);
  c.BrushStyle = TBrushStyle::Clear;
  TFont big;
  big.Name = "ＭＳ ゴシック";
  big.Size = 28;
  big.Bold = true;
  big.Color = 0xFFFFFF;
  const std::string& title = Tr("一時停止");
  c.Font = big;
  DrawTextFx(1, 320 - c.TextWidth(title) / 2, 200, c, 0, big, title);

  TFont small;
  small.Name = "ＭＳ ゴシック";
  small.Size = 13;
  small.Color = 0x00FFFF;  // yellow
  const bool pad = Dev.Input->PadKind() == TPadKind::Pad;
  const std::string& how = WindowActive ? (pad ? Tr("P キーか START ボタンで再開") : Tr("P キーで再開"))
                                        : (pad ? Tr("ウィンドウに戻ってから P キーか START ボタンで再開")
                                               : Tr("ウィンドウに戻ってから P キーで再開"));
  c.Font = small;
  DrawTextFx(2, 320 - c.TextWidth(how) / 2, 250, c, 0, small, how);
}

}  // namespace orv
