// The title picture (fighters over an evening sea, the game's name) and the
// artwork of the screen-mode dialog.
#include <algorithm>
#include <cmath>

#include "Generator.h"
#include "platform/Language.h"

namespace orv::gen {

namespace {

// Evening sky over the sea: sun low on the right, clouds lit from below.
void EveningScene(TPaint& p, float horizon, float sunX, float sunY, uint32_t seed) {
  const int sw = p.W * p.S, sh = p.H * p.S;
  for (int sy = 0; sy < sh; ++sy)
    for (int sx = 0; sx < sw; ++sx) {
      const float x = (float(sx) + 0.5f) / float(p.S), y = (float(sy) + 0.5f) / float(p.S);
      const float dSun = std::sqrt((x - sunX) * (x - sunX) + (y - sunY) * (y - sunY) * 2.5f);
      TRGB c;
      if (y < horizon) {
        float t = y / horizon;
        c = Mix(Hex(0x10244A), Hex(0x4A6C9A), Smooth(0, 0.7f, t));
        c = Mix(c, Hex(0xE8A868), Smooth(0.55f, 1, t));
        c = Add(c, Scale(Hex(0xFFD8A0), 0.9f * std::exp(-dSun / 70)));
        // Clouds: long banks lit warm on the sun's side.
        float n = Fbm(x / 150, y / 28, 5, seed);
        float band = Smooth(0.5f, 0.68f, n) * Smooth(horizon, horizon * 0.35f, y) * Smooth(20, 90, y);
        TRGB cloud = Mix(Hex(0x3A3E58), Hex(0xF0B880), Clamp01(1.1f - dSun / 420) * Smooth(0.5f, 0.8f, n));
        c = Mix(c, cloud, band * 0.9f);
      } else {
        float t = (y - horizon) / (float(p.H) - horizon);
        c = Mix(Hex(0x5A5A70), Hex(0x0E1A30), Smooth(0, 0.6f, t));
        // The sun's glitter path on the water.
        float ripple = Fbm(x / 30, y * (0.5f + t) / 2, 3, seed + 7);
        float path = std::exp(-std::fabs(x - sunX) / (40 + 120 * t)) * Smooth(0.45f, 0.75f, ripple);
        c = Add(c, Scale(Hex(0xFFC880), path * 0.9f));
        float swell = Fbm(x / 90, y * (1.5f - t) / 3, 3, seed + 9);
        c = Scale(c, 0.85f + 0.3f * swell);
      }
      p.Put(sx, sy, c);
    }
}

TDDDDSurface TitlePicture() {
  TPaint p(640, 480, 2);
  EveningScene(p, 318, 500, 300, 131);
  // Fighters climbing out of the sunset: two distant, one close.
  DrawPlaneView(29, p, -150, -15, 8, 120, 200, 70);  // a Mustang far off, heading away to the left
  DrawPlaneView(26, p, -160, -25, 6, 215, 245, 95);  // a Hellcat behind it
  DrawPlaneView(0, p, -28, 24, 10, 410, 262, 300);   // the Zero in front
  TDDDDSurface s = p.Resolve();
  // The name: tall chrome letters with a warm rim.
  TFont f = MakeFont(kLatinSerif, 54, Hex(0xFFFFFF), true, true);
  const std::string name = "Orvanta";
  int w = TextWidth(name, f);
  TDDDDSurface m = TextMask(name, f, 6);
  StampMask(s, DilateMask(m, 5), 320 - w / 2 - 6 + 4, 14 - 6 + 5, [](int, int) { return Hex(0x0A0C14); });
  OutlinedText(s, 320 - w / 2, 14, name, f, Hex(0x3A2410), 3, [](int, int my) {
    float t = Clamp01(float(my) / 62);
    if (t < 0.5f) return Mix(Hex(0xFFFFF4), Hex(0xF0D088), t * 2);
    return Mix(Hex(0xB07838), Hex(0xFFE8B0), (t - 0.5f) * 2);
  });
  const std::string sub = Tr("太平洋・欧州 航空戦記");
  TFont fs = MakeFont(kBrush, 16, Hex(0xFFFFFF));
  int ws = TextWidth(sub, fs);
  OutlinedText(s, 320 - ws / 2, 140, sub, fs, Hex(0x101418), 2, Hex(0xF4ECD8));
  const std::string push = Tr("Ｚキーかスペースキーを押してください");
  TFont fp = MakeFont(kGothic, 11, Hex(0xFFFFFF), true);
  int wp = TextWidth(push, fp);
  OutlinedText(s, 320 - wp / 2, 424, push, fp, Hex(0x081018), 1, Hex(0xE8F0FF));
  return s;
}

// The dialog's picture: dusk, a fighter climbing; its lower part stays dark
// for the check box and the note the dialog writes over it in white.
TDDDDSurface DialogArt() {
  TPaint p(238, 225, 3);
  EveningScene(p, 150, 190, 140, 211);
  DrawPlaneView(12, p, -24, 30, 14, 118, 104, 150);
  TDDDDSurface s = p.Resolve();
  for (int y = 184; y < 225; ++y)
    for (int x = 0; x < 238; ++x) s.SetPixel(x, y, OpaquePixel(Scale(FromPixel(s.Pixel(x, y)), 0.35f)));
  TFont f = MakeFont(kLatinSerif, 20, Hex(0xFFFFFF), true, true);
  OutlinedText(s, 10, 8, "Orvanta", f, Hex(0x2A1A08), 2,
               [](int, int my) { return Mix(Hex(0xFFF8E0), Hex(0xD8A050), Clamp01(float(my) / 30)); });
  OutlinedText(s, 12, 36, Tr("画面モードを選んでください"), MakeFont(kGothic, 9, Hex(0xFFFFFF), true), Hex(0x101418), 1,
               Hex(0xF0F0F0));
  return s;
}

}  // namespace

void MakeTitleArt(TOutput& out) {
  TDDDDSurface title, dialog;
  ParallelFor(2, [&](int i) {
    if (i == 0)
      title = TitlePicture();
    else
      dialog = DialogArt();
  });
  out.ArchiveBmp("title070.bmp", title);
  out.FileBmp("bmp/dialog.bmp", dialog);
}

}  // namespace orv::gen
