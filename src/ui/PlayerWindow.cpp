// The player's aircraft among the instruments: at the ceiling the camera puts
// the aircraft at the top of the screen, over the instrument panel, where it
// is hard to make out against the dark panel and its gauges. There the panel
// is drawn see-through around the aircraft and its tag (a rim of a few pixels
// around what they cover), so the aircraft is seen against the sky.
#include <algorithm>
#include <cstring>

#include "app/ORVmain.h"

namespace orv {

namespace {

constexpr int kPanelLayer = 0;  // the instruments' layer, below everything that moves
constexpr int kTagReg = 300, kIconReg = 3900;
constexpr int kHalo = 2;  // sky shown around the aircraft, in pixels
constexpr uint32_t kFillA = 0x00123456u, kFillB = 0x00FEDCBAu;

}  // namespace

TRect TForm1::PlayerPanelWindow() const {
  TRect box{0, 0, 0, 0};
  if (GameState != gsBattle || !Sprite.Reg(kPanelRegister).Visible || !Sprite.Reg(0).Visible) return box;
  bool any = false;
  for (int reg : {0, kTagReg, kIconReg}) {
    const TDDDDSprReg& r = Sprite.Reg(reg);
    if (!r.Visible) continue;
    const TRect b{r.X, r.Y, r.X + Sprite.DisplayWidth(reg), r.Y + Sprite.DisplayHeight(reg)};
    if (b.Width() <= 0 || b.Height() <= 0) continue;
    box = any ? TRect{std::min(box.Left, b.Left), std::min(box.Top, b.Top), std::max(box.Right, b.Right),
                      std::max(box.Bottom, b.Bottom)}
              : b;
    any = true;
  }
  if (!any) return {0, 0, 0, 0};
  // Only the instruments' band matters, with the rim around the aircraft.
  box = {std::max(0, box.Left - kHalo), std::max(0, box.Top - kHalo), std::min(kPictureWidth, box.Right + kHalo),
         std::min(kPanelBand, box.Bottom + kHalo)};
  return box.Width() > 0 && box.Height() > 0 ? box : TRect{0, 0, 0, 0};
}

void TForm1::DrawSprites() {
  const TRect w = PlayerPanelWindow();
  if (w.Width() <= 0) {
    Sprite.Draw(BackBuffer);
    return;
  }
  // The scene as it is under the instruments, then the instruments.
  for (int y = w.Top; y < w.Bottom; ++y)
    std::memcpy(PanelScene.Pixels() + size_t(y) * kPictureWidth + size_t(w.Left),
                BackBuffer.Pixels() + size_t(y) * kPictureWidth + size_t(w.Left), size_t(w.Width()) * 4);
  Sprite.Draw(BackBuffer, kPanelLayer, kPanelLayer);
  // What the aircraft, its tag and its ordnance icon cover: the pixels they
  // change on two grounds of different colours.
  PanelCoverA.FillRect(w, kFillA);
  PanelCoverB.FillRect(w, kFillB);
  for (int reg : {0, kTagReg, kIconReg}) {
    Sprite.DrawRegister(PanelCoverA, reg);
    Sprite.DrawRegister(PanelCoverB, reg);
  }
  // Each run of covered pixels of a row brings the scene back over it and
  // the rim around it (within the window).
  const uint32_t* coverA = PanelCoverA.Pixels();
  const uint32_t* coverB = PanelCoverB.Pixels();
  for (int y = w.Top; y < w.Bottom; ++y) {
    const size_t row = size_t(y) * kPictureWidth;
    for (int x = w.Left; x < w.Right;) {
      if (coverA[row + size_t(x)] == kFillA && coverB[row + size_t(x)] == kFillB) {
        ++x;
        continue;
      }
      const int from = x;
      while (x < w.Right && (coverA[row + size_t(x)] != kFillA || coverB[row + size_t(x)] != kFillB)) ++x;
      const int left = std::max(w.Left, from - kHalo), right = std::min(w.Right, x + kHalo);
      for (int ry = std::max(w.Top, y - kHalo); ry < std::min(w.Bottom, y + kHalo + 1); ++ry)
        std::memcpy(BackBuffer.Pixels() + size_t(ry) * kPictureWidth + size_t(left),
                    PanelScene.Pixels() + size_t(ry) * kPictureWidth + size_t(left), size_t(right - left) * 4);
    }
  }
  Sprite.Draw(BackBuffer, kPanelLayer + 1, kSpriteLayers - 1);
}

}  // namespace orv
