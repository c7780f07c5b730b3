// The two screen-guide pictures: a battle screen put together from the
// game's own pictures, its parts numbered and explained, and the controls:
// the keys and the pad's buttons, in a battle and in the menus. Every word is
// looked up in the language the pictures are drawn in.
#include <algorithm>
#include <cmath>

#include "Generator.h"
#include "platform/Language.h"

namespace orv::gen {

namespace {

const TRGB kBox = Hex(0x101828), kEdge = Hex(0xC8A050);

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
  // The dark plate the game shows behind the instrument windows (the wipe colour, stretched).
  TDDDDSurface small = SmallShapesPicture();
  Sprite(s, small, {0, 0, 1, 1}, 7, 7, 362, 52);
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
  shadow(564, 58, Tr("友軍"));
  shadow(525, 86, "   6   4");
  shadow(569, 86, "   2   0   5");
  shadow(600, 101, " 35");
}

// ---- labelling ---------------------------------------------------------------------
// Each explained part carries a numbered badge; the explanations stand in
// boxes with the same numbers, in free parts of the picture, so that no
// leader line crosses another box or the picture's texts.

const TRGB kGold = Hex(0xF0C860);

void Badge(TDDDDSurface& s, int n, int cx, int cy) {
  TPaint p(640, 480, 4);
  p.Ellipse(float(cx), float(cy), 7.5f, 7.5f, Hex(0x181008));
  p.Ellipse(float(cx), float(cy), 6.2f, 6.2f,
            [cy](float, float y) { return Mix(Hex(0xFFE8A0), Hex(0xD08A20), Clamp01((y - float(cy) + 6) / 12)); });
  p.ResolveInto(s, 0, 0, 0.5f);
  const std::string t = std::to_string(n);
  TFont f = MakeFont(kLatinSans, 8, Hex(0x201408), true);
  PlainText(s, cx - TextWidth(t, f) / 2, cy - 7, t, f);
}

// A line of an explanation: text with colour marks, "[#rrggbb]" starting a
// coloured run and "[/]" ending it. Returns the x after the text.
int RichText(TDDDDSurface& s, int x, int y, const std::string& line, const TFont& base) {
  TFont f = base;
  size_t i = 0;
  while (i < line.size()) {
    size_t open = line.find('[', i);
    const std::string run = line.substr(i, open == std::string::npos ? std::string::npos : open - i);
    if (!run.empty()) {
      PlainText(s, x, y, run, f);
      x += TextWidth(run, f);
    }
    if (open == std::string::npos) break;
    const size_t close = line.find(']', open);
    const std::string tag = line.substr(open + 1, close - open - 1);
    f.Color =
        tag.size() == 7 && tag[0] == '#' ? PixelToColor(uint32_t(std::stoul(tag.substr(1), nullptr, 16))) : base.Color;
    i = close + 1;
  }
  return x;
}

// A line of RichText without its colour tags, as wide as it is drawn.
std::string PlainRichText(const std::string& line) {
  std::string out;
  for (size_t i = 0; i < line.size();) {
    const size_t open = line.find('[', i);
    out += line.substr(i, open == std::string::npos ? std::string::npos : open - i);
    if (open == std::string::npos) break;
    const size_t close = line.find(']', open);
    if (close == std::string::npos) break;
    i = close + 1;
  }
  return out;
}

struct TNote {
  int N;
  std::string Title;
  std::vector<std::string> Lines;
};

// A dark plate with a gold edge, the scene showing faintly through it.
void Plate(TDDDDSurface& s, int x, int y, int w, int h) {
  for (int yy = y; yy < y + h; ++yy)
    for (int xx = x; xx < x + w; ++xx) {
      const bool edge = yy == y || yy == y + h - 1 || xx == x || xx == x + w - 1;
      const TRGB under = FromPixel(s.Pixel(xx, yy));
      s.SetPixel(xx, yy, OpaquePixel(edge ? Mix(under, kEdge, 0.8f) : Mix(under, kBox, 0.82f)));
    }
}

// A column of numbered explanations from (x, y), w wide; returns the bottom.
int Notes(TDDDDSurface& s, int x, int y, int w, const std::vector<TNote>& notes) {
  const TFont title = MakeFont(kGothic, 10, kGold, true), body = MakeFont(kGothic, 10, Hex(0xF4F4F0));
  for (const TNote& n : notes) {
    const int h = 22 + 15 * int(n.Lines.size());
    Plate(s, x, y, w, h);
    Badge(s, n.N, x + 12, y + 11);
    PlainText(s, x + 24, y + 4, Tr(n.Title), title);
    CheckFit(Tr(n.Title), title, w - 28, "screen guide");
    for (size_t i = 0; i < n.Lines.size(); ++i) {
      RichText(s, x + 24, y + 20 + 15 * int(i), Tr(n.Lines[i]), body);
      CheckFit(PlainRichText(Tr(n.Lines[i])), body, w - 28, "screen guide");
    }
    y += h + 5;
  }
  return y;
}

void Heading(TDDDDSurface& s, const std::string& title, const std::string& footer) {
  TFont f = MakeFont(kGothic, 15, Hex(0xFFFFFF), true);
  CheckFit(Tr(title), f, 612, "screen guide");
  OutlinedText(s, 14, 84, Tr(title), f, Hex(0x0A1018), 2,
               [](int, int my) { return Mix(Hex(0xFFFFFF), Hex(0xF0D890), Clamp01(float(my) / 20)); });
  TFont ff = MakeFont(kGothic, 10, Hex(0xFFFFFF), true);
  int w = TextWidth(Tr(footer), ff);
  CheckFit(Tr(footer), ff, 614, "screen guide");
  OutlinedText(s, 628 - w, 458, Tr(footer), ff, Hex(0x081018), 1, Hex(0xFFFFA0));
}

// A message line: the battle shadows its messages; the guide rims them, so
// that they stay legible over the bright sky of the picture.
void MessageText(TDDDDSurface& s, int x, int y, const std::string& t, const TFont& f, uint32_t rgb) {
  OutlinedText(s, x, y, Tr(t), f, Hex(0x101418), 1, Hex(rgb));
}

// A column of notes of one line each: the title, then the first line beside
// it, further lines below. Returns the bottom.
int CompactNotes(TDDDDSurface& s, int x, int y, int w, const std::vector<TNote>& notes) {
  const TFont title = MakeFont(kGothic, 10, kGold, true), body = MakeFont(kGothic, 10, Hex(0xF4F4F0));
  for (const TNote& n : notes) {
    const int h = 18 + 15 * int(n.Lines.size() > 0 ? n.Lines.size() - 1 : 0);
    Plate(s, x, y, w, h);
    Badge(s, n.N, x + 11, y + 9);
    PlainText(s, x + 22, y + 2, Tr(n.Title), title);
    const int after = x + 22 + TextWidth(Tr(n.Title), title) + 8;
    for (size_t i = 0; i < n.Lines.size(); ++i) {
      const int lx = i == 0 ? after : x + 22, ly = y + 2 + 15 * int(i);
      RichText(s, lx, ly, Tr(n.Lines[i]), body);
      CheckFit(PlainRichText(Tr(n.Lines[i])), body, x + w - 4 - lx, "screen guide");
    }
    y += h + 3;
  }
  return y;
}

// ---- the controls --------------------------------------------------------------
// Keys drawn as a keyboard shows them, a pad's buttons as the pad does: the
// face buttons round, in their colours, the shoulder and Start as pills, the
// left stick and the cross of the D-pad as small pictures.

constexpr int kCapH = 15;

bool Ascii(const std::string& t) {
  return std::all_of(t.begin(), t.end(), [](char c) { return uint8_t(c) < 0x80; });
}

// A key cap with its name; returns the x after it.
int KeyCap(TDDDDSurface& s, int x, int y, const std::string& name) {
  const TFont f = MakeFont(Ascii(name) ? kLatinSans : kGothic, Ascii(name) ? 7 : 9, Hex(0x181818), true);
  const int tw = TextWidth(name, f), w = std::max(kCapH, tw + 8);
  TPaint p(w + 2, kCapH + 2, 4);
  p.Rect(0.5f, 0.5f, float(w) + 0.5f, float(kCapH) + 1.5f, Hex(0x202228));  // the key's side
  p.Rect(1.2f, 0.8f, float(w) - 0.2f, float(kCapH) - 0.6f,
         [](float, float yy) { return Mix(Hex(0xF4F4EC), Hex(0xC4C6C0), Clamp01(yy / float(kCapH))); });
  p.ResolveInto(s, x, y, 0.5f);
  PlainText(s, x + 1 + (w - tw) / 2, y + (kCapH - f.Size * 96 / 72) / 2 - 1, name, f);
  return x + w + 3;
}

// A pad's input: "A", "B", "X", "Y", "LB", "START", "stick" or "dpad"; returns the x after it.
int PadInput(TDDDDSurface& s, int x, int y, const std::string& name) {
  struct TFace {
    const char* Name;
    uint32_t Colour;
  };
  static const TFace kFaces[] = {{"A", 0x3CA844}, {"B", 0xD03C30}, {"X", 0x3470D0}, {"Y", 0xE0B428}};
  const float cy = float(y) + float(kCapH) / 2;
  for (const TFace& face : kFaces)
    if (name == face.Name) {
      TPaint p(640, 480, 4);
      p.Ellipse(float(x) + 8, cy, 8, 8, Hex(0x141414));
      p.Ellipse(float(x) + 8, cy, 6.8f, 6.8f,
                [&](float, float yy) { return Mix(Scale(Hex(face.Colour), 1.25f), Hex(face.Colour), Clamp01((yy - cy + 6) / 12)); });
      p.ResolveInto(s, 0, 0, 0.5f);
      const TFont f = MakeFont(kLatinSans, 7, Hex(0xFFFFFF), true);
      PlainText(s, x + 8 - TextWidth(name, f) / 2, y + 2, name, f);
      return x + 19;
    }
  TPaint p(640, 480, 4);
  if (name == "stick") {
    // The left stick from above: a ring and its cap.
    p.Ellipse(float(x) + 8, cy, 8, 8, Hex(0x141414));
    p.Ellipse(float(x) + 8, cy, 6.5f, 6.5f, Hex(0x5A5E66));
    p.Ellipse(float(x) + 8, cy, 4, 4, Hex(0x2A2C30));
    p.ResolveInto(s, 0, 0, 0.5f);
    return x + 19;
  }
  if (name == "dpad") {
    p.Rect(float(x) + 5, cy - 8, float(x) + 11, cy + 8, Hex(0x141414));
    p.Rect(float(x), cy - 3, float(x) + 16, cy + 3, Hex(0x141414));
    p.Rect(float(x) + 6, cy - 7, float(x) + 10, cy + 7, Hex(0x62666E));
    p.Rect(float(x) + 1, cy - 2, float(x) + 15, cy + 2, Hex(0x62666E));
    p.ResolveInto(s, 0, 0, 0.5f);
    return x + 19;
  }
  // The shoulder button and Start: dark pills with their names.
  const TFont f = MakeFont(kLatinSans, 6, Hex(0xFFFFFF), true);
  const int tw = TextWidth(name, f), w = tw + 10;
  p.Ellipse(float(x) + 7, cy, 7, 7, Hex(0x141414));
  p.Ellipse(float(x + w) - 7, cy, 7, 7, Hex(0x141414));
  p.Rect(float(x) + 7, cy - 7, float(x + w) - 7, cy + 7, Hex(0x141414));
  p.Ellipse(float(x) + 7, cy, 5.8f, 5.8f, Hex(0x4A4E56));
  p.Ellipse(float(x + w) - 7, cy, 5.8f, 5.8f, Hex(0x4A4E56));
  p.Rect(float(x) + 7, cy - 5.8f, float(x + w) - 7, cy + 5.8f, Hex(0x4A4E56));
  p.ResolveInto(s, 0, 0, 0.5f);
  PlainText(s, x + (w - tw) / 2, y + 3, name, f);
  return x + w + 3;
}

// Inputs side by side, or joined by a "+" (pressed together).
int Inputs(TDDDDSurface& s, int x, int y, const std::vector<std::string>& names, bool together, bool pad) {
  const TFont plus = MakeFont(kLatinSans, 8, Hex(0xF4F4F0), true);
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0 && together) {
      PlainText(s, x - 1, y + 1, "+", plus);
      x += 8;
    }
    x = pad ? PadInput(s, x, y, names[i]) : KeyCap(s, x, y, names[i]);
  }
  return x;
}

// The controls' plate: what each key and pad button does in a battle and in
// the menus, and the function keys. The keys are the first assignment; the
// options page's controls row changes them.
void Controls(TDDDDSurface& s, int x, int y, int w, int h) {
  Plate(s, x, y, w, h);
  const TFont head = MakeFont(kGothic, 10, kGold, true), body = MakeFont(kGothic, 10, Hex(0xF4F4F0)),
              column = MakeFont(kGothic, 9, Hex(0xC8D8E8), true);
  auto text = [&](int tx, int ty, const char* t, const TFont& f, int room) {
    PlainText(s, tx, ty, Tr(t), f);
    CheckFit(Tr(t), f, room, "screen guide");
  };
  text(x + 8, y + 3, TrMark("操作方法"), head, 100);
  text(x + 8 + TextWidth(Tr("操作方法"), head) + 10, y + 3, TrMark("（初期設定。オプションの「操作設定」で変えられます）"), body,
       w - 90);
  // Columns: keys, pad, in a battle, in the menus; the function keys on the right.
  const int kx = x + 10, px = x + 88, bx = x + 146, mx = x + 262, fx = x + 392, fl = x + 464;
  const int top = y + 22;
  text(kx, top, TrMark("キー"), column, px - kx - 4);
  text(px, top, TrMark("パッド"), column, bx - px - 4);
  text(bx, top, TrMark("戦闘中"), column, mx - bx - 4);
  text(mx, top, TrMark("メニュー"), column, fx - mx - 8);
  text(fx, top, TrMark("どの画面でも"), column, x + w - fx - 8);
  struct TRow {
    std::vector<std::string> Keys;
    std::vector<std::string> Pad;
    bool Together;
    const char* Battle;
    const char* Menu;
  };
  const TRow rows[] = {
      {{"↑", "↓"}, {"stick", "dpad"}, false, TrMark("上昇・下降"), TrMark("カーソル移動")},
      {{"←", "→"}, {"stick", "dpad"}, false, TrMark("加速・減速"), TrMark("機体・設定を選ぶ")},
      {{"Z", "Space"}, {"A"}, false, TrMark("機銃を撃つ"), TrMark("決定")},
      {{"X", "Esc"}, {"B"}, false, TrMark("爆弾投下・ロール"), TrMark("取り消し")},
      {{"Z", "X"}, {"A", "B"}, true, TrMark("爆弾を全部捨てる"), ""},
      {{"C"}, {"X"}, false, "", TrMark("機体のカテゴリー")},
      {{"A"}, {"Y"}, false, "", TrMark("デモの初期配置")},
      {{"S"}, {"LB"}, false, "", TrMark("デモの練度")},
      {{"P"}, {"START"}, false, TrMark("ゲームを一時停止"), ""},
  };
  int ry = top + 15;
  for (const TRow& r : rows) {
    Inputs(s, kx, ry, r.Keys, r.Together, false);
    Inputs(s, px, ry, r.Pad, r.Together, true);
    if (*r.Battle) text(bx, ry + 1, r.Battle, body, mx - bx - 6);
    if (*r.Menu) text(mx, ry + 1, r.Menu, body, fx - mx - 10);
    ry += 18;
  }
  struct TKey {
    std::vector<std::string> Keys;
    const char* What;
  };
  const TKey keys[] = {{{"F1"}, TrMark("名前タグ")},   {{"F2"}, TrMark("デバッグ表示")},
                       {{"F3"}, TrMark("画面を保存")}, {{"F4"}, TrMark("画面モード")},
                       {{"F5"}, TrMark("戦闘を中止")}, {{"Alt", "Return"}, TrMark("全画面")}};
  ry = top + 15;
  for (const TKey& k : keys) {
    const int after = Inputs(s, fx, ry, k.Keys, k.Keys.size() > 1, false);
    const int lx = std::max(fl, after + 4);
    text(lx, ry + 1, k.What, body, x + w - 6 - lx);
    ry += 18;
  }
}

TDDDDSurface GuideInstruments() {
  TDDDDSurface s = Scene(1, 6, true);
  Hud(s);
  Heading(s, TrMark("画面の見かた（１）　計器パネルと操作"), TrMark("ボタンを押すと次のページへ"));
  Badge(s, 1, 192, 15);
  Badge(s, 2, 192, 30);
  Badge(s, 3, 346, 15);
  Badge(s, 4, 262, 31);
  Badge(s, 5, 234, 48);
  Badge(s, 6, 74, 70);
  Badge(s, 7, 170, 70);
  Badge(s, 8, 377, 34);
  Badge(s, 9, 517, 86);
  const int left = CompactNotes(s, 12, 112, 300,
                                {{1, TrMark("耐久力ゲージ"), {TrMark("被弾で減り、尽きると撃墜")}},
                                 {2, TrMark("ロールゲージ"), {TrMark("ロールで減り、時間で回復")}},
                                 {3, TrMark("燃料ゲージ"),
                                  {TrMark("空で機銃も爆弾も止まる"), TrMark("飛行場・空母に着陸すると補給されます")}},
                                 {4, TrMark("速度計"), {TrMark("いまの速度（km/h）")}},
                                 {5, TrMark("速度バー"), {TrMark("[#F07060]■[/]失速域　[#90F070]■[/]巡航　[#80E0FF]■[/]高速")}}});
  const int right =
      CompactNotes(s, 326, 112, 302,
                   {{6, TrMark("機銃"), {TrMark("残弾数／装弾数")}},
                    {7, TrMark("爆弾・ロケット"), {TrMark("残りの数／搭載数")}},
                    {8,
                     TrMark("レーダー"),
                     {TrMark("戦場全体を縮めて映します"), TrMark("[#FFFFFF]■[/]自機　[#40E0FF]■[/]味方機　[#FF4030]■[/]敵機"),
                      TrMark("[#40A0FF]■[/]味方地上　[#FF9020]■[/]敵地上　[#A0A0A0]■[/]中立")}},
                    {9, TrMark("戦況表示"), {TrMark("陣営名（両軍を交互に表示）"), TrMark("各種の数と撃破率（％）")}}});
  const int top = std::max(left, right) + 3;
  Controls(s, 12, top, 616, 452 - top);
  return s;
}

TDDDDSurface GuideBattlefield() {
  TDDDDSurface s = Scene(3, 0, false);
  Hud(s);
  TDDDDSurface small = SmallShapesPicture();
  Sprite(s, PlaneFrame(0, 8), {0, 0, 32, 32}, 303, 250, 34, 34);
  Sprite(s, PlaneFrame(29, 8), {0, 0, 32, 32}, 150, 196, 35, 35);
  TDDDDSurface tagPlane(32, 16);
  OutlinedText(tagPlane, 4, 1, "P-51", MakeFont(kLatinSans, 6, Hex(0xF4F0C0), true), Hex(0x202020), 1, Hex(0xF4F0C0));
  Paste(s, tagPlane, 152, 231, true);
  // The dotted gun sight from the nose to the screen edge.
  TCanvas c(s);
  c.PenColor = PixelToColor(0xEEEE88);
  c.PenStyle = TPenStyle::Dot;
  c.MoveTo(301, 266);
  c.LineTo(0, 272);
  // Edge arrows: an enemy off to the left, another aircraft below.
  Sprite(s, small, {32 * 2, 64, 32 * 3, 96}, 0, 316, 32, 32);
  Sprite(s, small, {32 * 1, 368, 32 * 2, 400}, 228, 448, 32, 32);
  // A ship with its camp mark, the outcome banner.
  TDDDDSurface ship = SurfaceUnitPicture("Destroyer", 128, 32);
  Sprite(s, ship, {0, 0, 128, 32}, 420, 429, 128, 32);
  Sprite(s, small, {80, 0, 112, 16}, 468, 413, 32, 16);
  Sprite(s, small, {0, 128, 256, 160}, 192, 425, 256, 32);
  // Messages where the battle writes them: the newest at y 395, older above.
  const TFont mf = MakeFont(kPGothic, 11, Hex(0xFFFFFF));
  MessageText(s, 15, 379, TrMark("敵駆逐艦を撃沈！"), mf, 0xFFC040);
  MessageText(s, 15, 395, TrMark("友軍機、発進！"), mf, 0x80FF80);
  Heading(s, TrMark("画面の見かた（２）　戦場"), TrMark("ボタンを押すとメニューに戻ります"));
  Badge(s, 1, 328, 244);
  Badge(s, 2, 110, 262);
  Badge(s, 3, 196, 239);
  Badge(s, 4, 42, 332);
  Badge(s, 5, 270, 462);
  Badge(s, 6, 512, 421);
  Badge(s, 7, 150, 389);
  Badge(s, 8, 186, 441);
  Notes(s, 372, 122, 256,
        {{1, TrMark("自機"), {TrMark("いつも画面の中央にいます")}},
         {2, TrMark("照準線"), {TrMark("機首から伸びる点線が機銃の狙い")}},
         {3, TrMark("名前タグ"), {TrMark("Ｆ１キーで表示を切り替えます")}},
         {4, TrMark("画面外の機体（左右）"), {TrMark("[#FF5038]赤[/]：敵機　[#58E0A0]緑[/]：その他")}},
         {5, TrMark("画面外の機体（上下）"), {TrMark("矢印の数は相対的な速さ")}},
         {6, TrMark("地上・海上の目標"), {TrMark("[#F04030]▼[/]敵軍　[#40B0FF]▼[/]友軍")}}});
  Notes(s, 64, 290, 240,
        {{7, TrMark("メッセージ欄"), {TrMark("撃墜・撃沈や発進の知らせ")}}, {8, TrMark("作戦の成否"), {TrMark("勝敗が決まると表示されます")}}});
  return s;
}

}  // namespace

void MakeGuideArt(TOutput& out) {
  out.FileBmp("bmp/Qrefer2.bmp", GuideInstruments());
  out.FileBmp("bmp/Qrefer3.bmp", GuideBattlefield());
}

}  // namespace orv::gen
