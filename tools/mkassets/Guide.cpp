// The two screen-guide pictures: a battle screen put together from the
// game's own pictures, its parts labelled in Japanese.
#include <algorithm>
#include <cmath>

#include "Generator.h"

namespace orv::gen {

namespace {

const TRGB kInk = Hex(0xFFF4C8), kBox = Hex(0x101828), kEdge = Hex(0xC8A050);

// A battle scene: sky, the perspective ground of two skins, and the HUD.
TDDDDSurface Scene(int skinA, int skinB, bool mirrorB) {
  TDDDDSurface s(640, 480);
  TDDDDSurface sky = SkyPicture(0), a = SkinPicture(skinA), b = SkinPicture(skinB);
  for (int y = 0; y < 430; ++y)
    for (int x = 0; x < 640; ++x) s.SetPixel(x, y, sky.Pixel(x % 16, y + 480));
  for (int y = 430; y < 480; ++y) {
    const float t = (float(y) - 430) / 50;
    const float span = 1440 + 960 * t, shade = 0.4f + 0.6f * t;
    for (int x = 0; x < 640; ++x) {
      // Two blocks meet a little right of the centre.
      float u = (float(x) - 380) / span * 256;
      const TDDDDSurface& tex = u < 0 ? a : b;
      int tu = u < 0 ? int(256 + u) : int(u);
      if (u >= 0 && mirrorB) tu = 255 - tu;
      TRGB c = Scale(FromPixel(tex.Pixel(std::clamp(tu, 0, 255), int(t * 127))), shade);
      s.SetPixel(x, y, OpaquePixel(c));
    }
  }
  return s;
}

void Sprite(TDDDDSurface& s, const TDDDDSurface& pic, const TRect& src, int x, int y, int w, int h) {
  TDDDDSurface cut(src.Width(), src.Height());
  Paste(cut, pic, -src.Left, -src.Top);
  cut.HasColorKey = true;
  cut.ColorKey = 0;
  s.StretchBlit({x, y, x + w, y + h}, cut, {0, 0, cut.Width(), cut.Height()}, true);
}

void Hud(TDDDDSurface& s) {
  TDDDDSurface panel = HudPanelPicture(), gauge = GaugePicture(), num = NumberPicture(), st = StatusPicture();
  Sprite(s, panel, {0, 0, 640, 64}, 7, 7, 640, 64);
  Sprite(s, gauge, {0, 0, 32, 32}, 72, 9, 104, 14);
  Sprite(s, gauge, {0, 0, 32, 32}, 72, 24, 78, 14);
  Sprite(s, gauge, {0, 0, 32, 32}, 263, 9, 66, 14);
  auto digit = [&](int d, int x, int y) { Sprite(s, num, {16 * d, 0, 16 * d + 14, 14}, x, y, 14, 14); };
  const int digits[][3] = {{6, 47, 42},  {2, 57, 42},  {7, 77, 42},  {0, 87, 42},  {2, 153, 42},
                           {2, 172, 42}, {0, 280, 25}, {4, 290, 25}, {8, 300, 25}, {6, 310, 25}};
  for (const auto& d : digits) digit(d[0], d[1], d[2]);
  for (int i = 0; i < 13; ++i) {
    int seg = (i + 1) * 40 < 182 ? 0 : (i + 1) * 40 > 312 ? 2 : 1;
    Sprite(s, num, {5 * seg, 16, 5 * seg + 3, 30}, 246 + 6 * i, 40, i < 12 ? 7 : 2, 14);
  }
  const int dots[][3] = {{0, 511, 40}, {1, 503, 37}, {1, 498, 44}, {2, 560, 30}, {2, 566, 33},
                         {3, 470, 55}, {4, 590, 55}, {4, 600, 55}, {7, 575, 24}};
  for (const auto& d : dots)
    Sprite(s, num, {2 * (d[0] % 5), 32 + 2 * (d[0] / 5), 2 * (d[0] % 5) + 2, 34 + 2 * (d[0] / 5)}, d[1], d[2], 3, 3);
  Sprite(s, st, {0, 64, 108, 124}, 527, 56, 108, 60);
  TCanvas c(s);
  c.BrushStyle = TBrushStyle::Clear;
  c.Font = MakeFont(kPGothic, 10, Hex(0x00FFFF));
  auto shadow = [&](int x, int y, const std::string& t) {
    TFont f = c.Font;
    c.Font.Color = 0;
    c.TextOut(x + 1, y + 1, t);
    c.Font = f;
    c.TextOut(x, y, t);
  };
  shadow(564, 58, "友軍");
  shadow(525, 86, "   6   4");
  shadow(569, 86, "   2   0   5");
  shadow(600, 101, " 35");
}

void Callout(TDDDDSurface& s, int bx, int by, const std::vector<std::string>& lines, int tx, int ty) {
  TFont f = MakeFont(kGothic, 9, kInk, true);
  int w = 0;
  for (const std::string& l : lines) w = std::max(w, TextWidth(l, f));
  const int h = 15 * int(lines.size()) + 6;
  TPaint p(640, 480, 2);
  // Leader line from the box to the thing it explains, with a dot at its end.
  float cx = float(std::clamp(tx, bx, bx + w + 10)), cy = float(ty < by ? by : by + h);
  if (ty >= by && ty <= by + h) {
    cy = float(ty);
    cx = float(tx < bx ? bx : bx + w + 10);
  }
  p.Line(cx, cy, float(tx), float(ty), 1.6f, Hex(0x101010));
  p.Line(cx, cy, float(tx), float(ty), 0.8f, kEdge);
  p.Ellipse(float(tx), float(ty), 2.6f, 2.6f, kEdge);
  p.ResolveInto(s, 0, 0, 0.45f);
  for (int y = by; y < by + h; ++y)
    for (int x = bx; x < bx + w + 10; ++x) {
      bool edge = y == by || y == by + h - 1 || x == bx || x == bx + w + 9;
      s.SetPixel(x, y, Pixel(edge ? kEdge : kBox));
    }
  for (size_t i = 0; i < lines.size(); ++i) PlainText(s, bx + 5, by + 3 + 15 * int(i), lines[i], f);
}

void Heading(TDDDDSurface& s, const std::string& title, const std::string& footer) {
  TFont f = MakeFont(kBrush, 18, Hex(0xFFFFFF));
  OutlinedText(s, 12, 80, title, f, Hex(0x101418), 2, Hex(0xFFF0D0));
  TFont ff = MakeFont(kGothic, 10, Hex(0xFFFFFF), true);
  int w = TextWidth(footer, ff);
  OutlinedText(s, 630 - w, 458, footer, ff, Hex(0x081018), 1, Hex(0xFFFFA0));
}

TDDDDSurface GuideInstruments() {
  TDDDDSurface s = Scene(1, 6, true);
  TDDDDSurface player = PlaneFrame(0, 0);
  Sprite(s, player, {0, 0, 32, 32}, 303, 200, 34, 34);
  Hud(s);
  Heading(s, "画面の見かた（１）　計器パネル", "ボタンを押すと次のページへ");
  Callout(s, 20, 112, {"耐久力ゲージ", "無くなると撃墜されます"}, 120, 16);
  Callout(s, 20, 160, {"ロールゲージ", "回避ロールで減り、時間で回復"}, 110, 31);
  Callout(s, 200, 112, {"燃料ゲージ", "飛行場・空母で補給できます"}, 290, 16);
  Callout(s, 20, 208, {"機銃の残弾数／装弾数", "爆弾の残数／搭載数（右）"}, 80, 55);
  Callout(s, 250, 290, {"速度計（km/h）と速度バー", "赤：失速域　緑：巡航　青：高速"}, 300, 52);
  Callout(s, 420, 125, {"レーダー", "白：自機　水色：味方機　赤：敵機", "青：味方地上　橙：敵地上"}, 500, 40);
  Callout(s, 420, 200, {"戦況表示（陣営を交互に表示）", "戦闘機・爆撃機／車両・艦船・施設", "撃破率（％）"}, 560, 100);
  return s;
}

TDDDDSurface GuideBattlefield() {
  TDDDDSurface s = Scene(3, 0, false);
  Hud(s);
  TDDDDSurface small = SmallShapesPicture();
  Sprite(s, PlaneFrame(0, 8), {0, 0, 32, 32}, 303, 230, 34, 34);
  Sprite(s, PlaneFrame(29, 8), {0, 0, 32, 32}, 150, 170, 35, 35);
  TDDDDSurface tagPlane(32, 16);
  OutlinedText(tagPlane, 4, 1, "P-51", MakeFont(kLatinSans, 6, Hex(0xF4F0C0), true), Hex(0x202020), 1, Hex(0xF4F0C0));
  Paste(s, tagPlane, 152, 205, true);
  // The dotted gun sight from the nose to the screen edge.
  TCanvas c(s);
  c.PenColor = PixelToColor(0xEEEE88);
  c.PenStyle = TPenStyle::Dot;
  c.MoveTo(301, 246);
  c.LineTo(0, 250);
  // Edge arrows: an enemy off to the left, another aircraft above.
  Sprite(s, small, {32 * 2, 64, 32 * 3, 96}, 0, 300, 32, 32);
  Sprite(s, small, {32 * 1, 368, 32 * 2, 400}, 440, 0, 32, 32);
  // A ship with its camp mark.
  TDDDDSurface ship = SurfaceUnitPicture("Destroyer", 128, 32);
  Sprite(s, ship, {0, 0, 128, 32}, 420, 429, 128, 32);
  Sprite(s, small, {80, 0, 112, 16}, 468, 413, 32, 16);
  Sprite(s, small, {0, 128, 256, 160}, 192, 425, 256, 32);
  TFont mf = MakeFont(kPGothic, 11, Hex(0xFFFFFF), true);
  mf.Color = PixelToColor(0xFFC040);
  c.Font = mf;
  c.BrushStyle = TBrushStyle::Clear;
  c.TextOut(15, 379, "敵駆逐艦を撃沈！");
  mf.Color = PixelToColor(0x80FF80);
  c.Font = mf;
  c.TextOut(15, 395, "友軍機、発進！");
  Heading(s, "画面の見かた（２）　戦場", "ボタンを押すとメニューに戻ります");
  Callout(s, 240, 130, {"自機　常に画面の中央", "点線は機銃の照準線"}, 320, 232);
  Callout(s, 20, 112, {"機体の名前タグ", "Ｆ１キーで表示を切り替え"}, 168, 210);
  Callout(s, 40, 250, {"画面外の機体の位置", "赤：敵機　緑：その他", "向きと数は相対的な動き"}, 16, 316);
  Callout(s, 470, 130, {"画面外（上下）の機体"}, 456, 22);
  Callout(s, 460, 300, {"地上・海上の目標", "▼ 赤：敵軍　青：友軍"}, 484, 420);
  Callout(s, 150, 330, {"メッセージ欄"}, 60, 390);
  Callout(s, 250, 380, {"作戦の成否がここに表示されます"}, 320, 432);
  return s;
}

}  // namespace

void MakeGuideArt(TOutput& out) {
  out.FileBmp("bmp/Qrefer2.bmp", GuideInstruments());
  out.FileBmp("bmp/Qrefer3.bmp", GuideBattlefield());
}

}  // namespace orv::gen
