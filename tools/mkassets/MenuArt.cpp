// Menu pictures: one 40-pixel row per menu item (sized by the menu item
// table), the drifting logo tile, the chart panel of the aircraft pages.
#include <algorithm>
#include <cmath>

#include "Generator.h"
#include "ui/MenuItems.h"

namespace orv::gen {

void MakeTitleArt(TOutput& out);  // Title.cpp
void MakeGuideArt(TOutput& out);  // Guide.cpp

namespace {

// What each item's picture says.
const char* const kCaptions[kMenuPictureCount] = {"メインメニュー",
                                                  "ゲームモード選択",
                                                  "リプレイ鑑賞",
                                                  "オプション",
                                                  "終了",
                                                  "キャンペーン",
                                                  "ミッション選択",
                                                  "追加ミッション",
                                                  "チュートリアル",
                                                  "空戦デモ観賞",
                                                  "ミッションパック",
                                                  "画面の見かた",
                                                  "機体データ閲覧",
                                                  "半透明効果",
                                                  "BGM",
                                                  "効果音量",
                                                  "自動保存",
                                                  "",
                                                  "",
                                                  "",
                                                  "搭乗機選択",
                                                  "",
                                                  "Wing-A 機体選択",
                                                  "Wing-B 機体選択",
                                                  "描画スキップ",
                                                  "イージーモード",
                                                  "操作リバース"};

TRGB Chrome(int my, int h) {
  float t = Clamp01(float(my) / float(h));
  if (t < 0.5f) return Mix(Hex(0xFFFFFF), Hex(0xC8DCF0), t * 2);
  return Mix(Hex(0x8CA8C8), Hex(0xE0ECF8), (t - 0.5f) * 2);
}

// An entry: bold chrome letters with a dark rim and a fading gold rule
// underneath that spans the item's width.
void ItemPicture(TDDDDSurface& sheet, int row, int width, const std::string& text) {
  if (width <= 0) return;
  TDDDDSurface cell(width, kMenuRowHeight);
  for (int x = 2; x < width - 2; ++x) {
    float fade = 1 - float(x) / float(width);
    TRGB c = Mix(Hex(0x403010), Hex(0xF0C060), fade);
    cell.SetPixel(x, 34, OpaquePixel(c));
    cell.SetPixel(x, 35, OpaquePixel(Scale(c, 0.6f)));
  }
  if (!text.empty()) MenuTextFace(cell, 4, 3, text, 20);
  Paste(sheet, cell, 0, kMenuRowHeight * row, true);
}

// A value strip: the choices sit where the marker stops, 80 pixels apart in
// the picture (the game shows strips at half width, its marker moving 40).
void StripPicture(TDDDDSurface& sheet, int row, int width, const std::vector<std::string>& choices, int pitch) {
  TDDDDSurface cell(width, kMenuRowHeight);
  for (size_t i = 0; i < choices.size(); ++i) {
    const int cx = 30 + pitch * int(i);
    TPaint box(64, 40, 4);
    box.Rect(2, 6, 58, 30, Hex(0x1A2A3E));
    box.Rect(4, 8, 56, 28, Hex(0x2E4868));
    TDDDDSurface b = box.Resolve();
    Paste(cell, b, cx - 30, 0, true);
    TFont f = FitFont(choices[i], MakeFont(kGothic, 14, Hex(0xFFFFFF), true), 50);
    int w = TextWidth(choices[i], f);
    OutlinedText(cell, cx - w / 2, 8, choices[i], f, Hex(0x081018), 1, [](int, int my) { return Chrome(my, 20); });
  }
  Paste(sheet, cell, 0, kMenuRowHeight * row, true);
}

TDDDDSurface MenuPictures(const TMenuItems& items) {
  TDDDDSurface s(400, 1200);
  for (int id = 0; id < kMenuPictureCount; ++id) {
    const TMenuS& m = items[size_t(id)];
    if (id == kMenuExitStrip) {
      // The exit page's choice marker sits at 0 and at 70 over this strip.
      TDDDDSurface cell(m.PicWidth, kMenuRowHeight);
      for (int i = 0; i < 2; ++i) {
        const char* t = i == 0 ? "はい" : "いいえ";
        TFont f = MakeFont(kGothic, 13, Hex(0xFFFFFF), true);
        int w = TextWidth(t, f);
        OutlinedText(cell, 30 + 70 * i - w / 2, 2, t, f, Hex(0x081018), 1, [](int, int my) { return Chrome(my, 18); });
      }
      Paste(s, cell, 0, kMenuRowHeight * m.PicRow, true);
    } else if (id == kMenuStripBase + 2) {
      StripPicture(s, m.PicRow, m.PicWidth, {"ON", "OFF"}, 80);
    } else if (id == kMenuStripBase + 3) {
      StripPicture(s, m.PicRow, m.PicWidth, {"OFF", "小", "中", "大"}, 80);
    } else {
      ItemPicture(s, m.PicRow, m.PicWidth, kCaptions[id]);
    }
  }
  return s;
}

// The menu background tile: dark, quiet, and seamless in both directions.
TDDDDSurface MenuTile() {
  TDDDDSurface s(128, 120);
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 128; ++x) {
      float n = ValueNoiseX(float(x) / 16, 0, 8, 3) * 0.5f + ValueNoiseX(float(y) / 15, 1, 8, 4) * 0.5f;
      TRGB c = Mix(Hex(0x0E1624), Hex(0x121C2A), n);
      // Thin diagonal lines, repeating with the tile.
      if ((x + y * 128 / 120) % 32 == 0) c = Hex(0x182436);
      s.SetPixel(x, y, OpaquePixel(c));
    }
  // A faint winged roundel in the middle.
  TPaint p(128, 120, 4);
  const TRGB mark = Hex(0x1E2C42);
  p.Ellipse(64, 60, 15, 15, mark);
  p.Ellipse(64, 60, 10, 10, Hex(0x101A28));
  p.Ellipse(64, 60, 5, 5, mark);
  for (int side : {-1, 1}) {
    std::vector<TPt> wing;
    for (int i = 0; i < 4; ++i) {
      float y = 52 + float(i) * 4;
      wing = {{64 + side * 16.0f, y},
              {64 + side * (44.0f - float(i) * 6), y + 1},
              {64 + side * (42.0f - float(i) * 6), y + 3},
              {64 + side * 16.0f, y + 3}};
      p.Poly(wing, mark);
    }
  }
  TDDDDSurface m = p.Resolve(0.4f);
  Paste(s, m, 0, 0, true);
  return s;
}

// The performance chart: rings and nine spokes around (139, 99), the rating
// polygon the game draws beneath it showing through the black (clear) middle.
TDDDDSurface ChartPanel() {
  TDDDDSurface s(280, 200);
  TPaint p(280, 200, 4);
  const float cx = 139, cy = 99;
  auto at = [&](int i, float r) {
    float a = (40.0f * float(i) - 150.0f) * 3.14159265f / 180.0f;
    return TPt{cx + r * std::cos(a), cy + r * std::sin(a)};
  };
  for (int k = 0; k <= 5; ++k) {
    float r = 9 + 11.0f * float(k);
    for (int i = 1; i <= 9; ++i) {
      TPt a = at(i, r), b = at(i % 9 + 1, r);
      p.Line(a.X, a.Y, b.X, b.Y, k == 5 ? 1.3f : 0.7f, k == 5 ? Hex(0x8AB4D8) : Hex(0x3A5E80));
    }
  }
  for (int i = 1; i <= 9; ++i) {
    TPt e = at(i, 64);
    p.Line(cx, cy, e.X, e.Y, 0.7f, Hex(0x4A7090));
  }
  // Border of the panel.
  p.Rect(0, 0, 280, 2, Hex(0x6A8CAC));
  p.Rect(0, 198, 280, 200, Hex(0x6A8CAC));
  p.Rect(0, 0, 2, 200, Hex(0x6A8CAC));
  p.Rect(278, 0, 280, 200, Hex(0x6A8CAC));
  p.ResolveInto(s, 0, 0, 0.4f);
  // Labels beside the rating icons (the icons sit at these panel positions).
  struct TLab {
    int X, Y;
    const char* Text;
  };
  const TLab labels[] = {{58, 27, "速度"},   {185, 27, "高空"},   {218, 62, "加速"}, {225, 117, "旋回"},
                         {195, 180, "航続"}, {95, 187, "火力"},   {43, 180, "爆装"}, {19, 112, "装甲"},
                         {25, 65, "整備"},   {8, 150, "総合評価"}};
  for (const TLab& l : labels)
    OutlinedText(s, l.X, l.Y - 2, l.Text, MakeFont(kGothic, 8, Hex(0xD8E8F4), true), Hex(0x080C10), 1, Hex(0xD8E8F4));
  return s;
}

}  // namespace

void MenuTextFace(TDDDDSurface& s, int x, int y, const std::string& text, int size) {
  TFont f = MakeFont(kGothic, size, Hex(0xFFFFFF), true);
  f = FitFont(text, f, s.Width() - x - 4);
  const int h = f.Size * 96 / 72 + 2;
  // Drop shadow, then the letters.
  TDDDDSurface m = TextMask(text, f, 3);
  TDDDDSurface d = DilateMask(m, 2);
  StampMask(s, d, x - 3 + 2, y - 3 + 2, [](int, int) { return Hex(0x04060A); });
  OutlinedText(s, x, y, text, f, Hex(0x101C2C), 2, [h](int, int my) { return Chrome(my, h); });
}

void MakeMenuArt(const TForm1& f, TOutput& out) {
  out.ArchiveBmp("oplogo.bmp", MenuPictures(f.MenuItems));
  out.ArchiveBmp("orvlogo1.bmp", MenuTile());
  out.ArchiveBmp("orvgram3.bmp", ChartPanel());
  MakeTitleArt(out);
  MakeGuideArt(out);
}

}  // namespace orv::gen
