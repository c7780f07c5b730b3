// Menu pictures: one 40-pixel row per menu item (sized by the menu item
// table), the drifting logo tile, the chart panel of the aircraft pages.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Generator.h"
#include "ui/LanguageRow.h"
#include "ui/MenuItems.h"
#include "platform/Language.h"

namespace orv::gen {

void MakeTitleArt(TOutput& out);  // Title.cpp
void MakeGuideArt(TOutput& out);  // Guide.cpp

namespace {

// What each item's picture says.
const char* const kCaptions[kMenuPictureCount] = {TrMark("メインメニュー"),
                                                  TrMark("ゲームモード選択"),
                                                  TrMark("リプレイ鑑賞"),
                                                  TrMark("オプション"),
                                                  TrMark("終了"),
                                                  TrMark("キャンペーン"),
                                                  TrMark("ミッション選択"),
                                                  TrMark("追加ミッション"),
                                                  TrMark("チュートリアル"),
                                                  TrMark("空戦デモ観賞"),
                                                  TrMark("ミッションパック"),
                                                  TrMark("画面の見かた"),
                                                  TrMark("機体データ閲覧"),
                                                  TrMark("半透明効果"),
                                                  TrMark("BGM"),
                                                  TrMark("効果音量"),
                                                  TrMark("自動保存"),
                                                  "",
                                                  "",
                                                  "",
                                                  TrMark("搭乗機選択"),
                                                  "",
                                                  TrMark("Wing-A 機体選択"),
                                                  TrMark("Wing-B 機体選択"),
                                                  TrMark("描画スキップ"),
                                                  TrMark("イージーモード"),
                                                  TrMark("操作リバース"),
                                                  TrMark("パイロット選択"),
                                                  TrMark("キャンペーン選択")};

TRGB Chrome(int my, int h) {
  float t = Clamp01(float(my) / float(h));
  if (t < 0.5f) return Mix(Hex(0xFFFFFF), Hex(0xC8DCF0), t * 2);
  return Mix(Hex(0x8CA8C8), Hex(0xE0ECF8), (t - 0.5f) * 2);
}

// The letters of an entry that cannot be chosen: the same face, dimmed.
TRGB DimChrome(int my, int h) { return Mix(Chrome(my, h), Hex(0x485868), 0.55f); }

// ---- pictures the game shows reduced ----------------------------------------------
// The sprite engine stretches with nearest-pixel sampling: display pixel i of
// a picture drawn from src to disp pixels shows source pixel
// floor((2i + 1) src / (2 disp)). List rows are drawn at two thirds of their
// width and 26 of their 40 rows, value strips at half width, so a picture
// drawn for its full size loses a third of its columns and rows on screen.

int Sampled(int i, int src, int disp) { return int((2 * int64_t{i} + 1) * src / (2 * int64_t{disp})); }

// An area-weighted reduction of a keyed picture (black is clear): a display
// pixel takes the mean colour of the opaque part of its footprint and stays
// clear when less than half of the footprint is opaque.
TDDDDSurface Reduce(const TDDDDSurface& s, int dw, int dh) {
  TDDDDSurface d(dw, dh);
  const double kx = double(s.Width()) / dw, ky = double(s.Height()) / dh;
  for (int j = 0; j < dh; ++j)
    for (int i = 0; i < dw; ++i) {
      const double x0 = i * kx, x1 = (i + 1) * kx, y0 = j * ky, y1 = (j + 1) * ky;
      double cover = 0, area = 0, r = 0, g = 0, b = 0;
      for (int y = int(y0); y < int(std::ceil(y1)) && y < s.Height(); ++y)
        for (int x = int(x0); x < int(std::ceil(x1)) && x < s.Width(); ++x) {
          const double w = (std::min<double>(x + 1, x1) - std::max<double>(x, x0)) *
                           (std::min<double>(y + 1, y1) - std::max<double>(y, y0));
          area += w;
          const uint32_t p = s.Pixel(x, y) & 0xFFFFFF;
          if (p == 0) continue;
          cover += w;
          r += w * double(p >> 16);
          g += w * double((p >> 8) & 0xFF);
          b += w * double(p & 0xFF);
        }
      if (cover > 0 && cover * 2 >= area)
        d.SetPixel(i, j, OpaquePixel({float(r / cover), float(g / cover), float(b / cover)}));
    }
  return d;
}

// Writes small into the pixels of full that the reduced drawing samples, so
// that the game shows exactly small.
void ImprintSampled(TDDDDSurface& full, const TDDDDSurface& small) {
  for (int j = 0; j < small.Height(); ++j)
    for (int i = 0; i < small.Width(); ++i)
      full.SetPixel(Sampled(i, full.Width(), small.Width()), Sampled(j, full.Height(), small.Height()),
                    small.Pixel(i, j));
}

// As ImprintSampled, for pictures that are also shown at full size (the
// titles): the pixels between the sampled ones take the same correction as
// their sampled neighbours, so the full-size picture stays even instead of
// showing the sampling grid as a dotted pattern.
void BlendReduced(TDDDDSurface& full, const TDDDDSurface& small) {
  const int w = full.Width(), h = full.Height(), dw = small.Width(), dh = small.Height();
  // Sampled neighbours of each column and row: display indices below and above.
  auto neighbours = [](int n, int dn) {
    std::vector<std::pair<int, int>> nb(size_t(n), {-1, -1});
    for (int x = 0; x < n; ++x) {
      for (int i = 0; i < dn; ++i) {
        const int sx = Sampled(i, n, dn);
        if (sx <= x) nb[size_t(x)].first = i;
        if (sx >= x && nb[size_t(x)].second < 0) nb[size_t(x)].second = i;
      }
    }
    return nb;
  };
  const auto cols = neighbours(w, dw), rows = neighbours(h, dh);
  const TDDDDSurface orig = full;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t f = orig.Pixel(x, y) & 0xFFFFFF;
      if (f == 0) continue;
      TRGB sum;
      float weight = 0;
      for (int ci : {cols[size_t(x)].first, cols[size_t(x)].second})
        for (int rj : {rows[size_t(y)].first, rows[size_t(y)].second}) {
          if (ci < 0 || rj < 0) continue;
          const int sx = Sampled(ci, w, dw), sy = Sampled(rj, h, dh);
          const uint32_t a = orig.Pixel(sx, sy) & 0xFFFFFF, b = small.Pixel(ci, rj) & 0xFFFFFF;
          if (a == 0 || b == 0) continue;
          const float k = 1.0f / float(1 + std::abs(sx - x) + std::abs(sy - y));
          sum = Add(sum, Scale(Add(FromPixel(b), Scale(FromPixel(a), -1)), k));
          weight += k;
        }
      if (weight > 0) full.SetPixel(x, y, OpaquePixel(Add(FromPixel(f), Scale(sum, 1 / weight))));
    }
  ImprintSampled(full, small);
}

// A picture only ever shown reduced, drawn at its display size: each source
// pixel takes the colour of the display pixel it stands for.
TDDDDSurface ExpandForDisplay(const TDDDDSurface& small, int w, int h) {
  TDDDDSurface s(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      s.SetPixel(x, y,
                 small.Pixel(std::min(small.Width() - 1, x * small.Width() / w),
                             std::min(small.Height() - 1, y * small.Height() / h)));
  ImprintSampled(s, small);
  return s;
}

// A text mask narrowed to w columns, each column averaging its footprint.
TDDDDSurface SqueezeMask(const TDDDDSurface& m, int w) {
  TDDDDSurface out(w, m.Height());
  const double k = double(m.Width()) / w;
  for (int y = 0; y < m.Height(); ++y)
    for (int i = 0; i < w; ++i) {
      const double x0 = i * k, x1 = (i + 1) * k;
      double sum = 0;
      for (int x = int(x0); x < int(std::ceil(x1)) && x < m.Width(); ++x)
        sum += (std::min<double>(x + 1, x1) - std::max<double>(x, x0)) * double(m.Pixel(x, y) & 0xFF);
      const uint32_t v = uint32_t(std::lround(std::min(255.0, sum / k)));
      out.SetPixel(i, y, v * 0x010101u);
    }
  return out;
}

// Chrome letters with a dark rim and a drop shadow. A text too long for its
// room is first narrowed (down to four fifths), so that every entry keeps the
// height of its neighbours, and only then set smaller.
void ChromeText(TDDDDSurface& s, int x, int y, const std::string& text, int size, int room, bool dim) {
  TFont f = MakeFont(kGothic, size, Hex(0xFFFFFF), true);
  while (f.Size > 8 && TextWidth(text, f) * 4 > room * 5) --f.Size;
  // Narrowed by more than a fifth at the smallest size, a text no longer fits.
  if (TextWidth(text, f) * 4 > room * 5) NoteFitFailure(text, room, "wider than its room at the smallest size");
  const int pad = 4, tw = TextWidth(text, f), h = f.Size * 96 / 72 + 2;
  TDDDDSurface m = TextMask(text, f, pad);
  if (tw > room) m = SqueezeMask(m, m.Width() - tw + room);
  const TDDDDSurface rim = DilateMask(m, 2);
  StampMask(s, rim, x - pad + 2, y - pad + 2, [](int, int) { return Hex(0x04060A); });
  StampMask(s, rim, x - pad, y - pad, [](int, int) { return Hex(0x101C2C); });
  StampMask(s, m, x - pad, y - pad,
            [h, pad, dim](int, int my) { return dim ? DimChrome(my - pad, h) : Chrome(my - pad, h); });
}

// Pictures that no list shows, only page titles: the main menu's, the
// aircraft choice's and the two demonstration sides'.
bool TitleOnly(int id) {
  return id == 0 || id == 20 || id == 22 || id == 23 || id == kMenuPilotsTitle || id == kMenuCampaignsTitle;
}

// An entry: bold chrome letters and a fading gold rule underneath that spans
// the item's width. Entries that cannot be chosen yet are dimmed. The list
// shows the entry at two thirds of its size, so the reduced picture is
// worked into the pixels that the list samples.
void ItemPicture(TDDDDSurface& sheet, int row, int width, const std::string& text, bool dim, bool listed) {
  if (width <= 0) return;
  TDDDDSurface cell(width, kMenuRowHeight);
  for (int x = 2; x < width - 2; ++x) {
    float fade = 1 - float(x) / float(width);
    TRGB c = dim ? Mix(Hex(0x202830), Hex(0x687888), fade) : Mix(Hex(0x403010), Hex(0xF0C060), fade);
    cell.SetPixel(x, 34, OpaquePixel(c));
    cell.SetPixel(x, 35, OpaquePixel(Scale(c, 0.6f)));
  }
  if (!text.empty()) ChromeText(cell, 4, 3, text, 20, width - 8, dim);
  if (listed) BlendReduced(cell, Reduce(cell, 2 * width / 3, 26));
  Paste(sheet, cell, 0, kMenuRowHeight * row, true);
}

// A choice of a strip: its word centred where the option marker (a lit
// plate drawn beneath the strip) stops, on clear ground so that the plate
// shows around the letters of the chosen word.
void Choice(TDDDDSurface& d, int x0, int y0, int w, int h, const std::string& word, int size) {
  TFont f = FitFont(word, MakeFont(kGothic, size, Hex(0xFFFFFF), true), w - 6);
  const int tw = TextWidth(word, f), th = f.Size * 96 / 72;
  OutlinedText(d, x0 + (w - tw + 1) / 2, y0 + (h - th) / 2, word, f, Hex(0x081018), 1,
               [th](int, int my) { return Chrome(my, th); });
}

// A value strip, drawn as the screen shows it (half width, 26 rows) and
// widened to its picture size.
void StripPicture(TDDDDSurface& sheet, int row, int width, const std::vector<std::string>& choices) {
  TDDDDSurface d(width / 2, 26);
  // The marker stops at x 40 v, 2 rows down, 30 x 20 pixels on screen.
  for (size_t i = 0; i < choices.size(); ++i) Choice(d, 40 * int(i), 2, 30, 20, choices[i], 11);
  Paste(sheet, ExpandForDisplay(d, width, kMenuRowHeight), 0, kMenuRowHeight * row, true);
}

TDDDDSurface MenuPictures(const TMenuItems& items) {
  TDDDDSurface s(400, 1200);
  for (int id = 0; id < kMenuPictureCount; ++id) {
    const TMenuS& m = items[size_t(id)];
    if (id == kMenuExitStrip) {
      // Shown at full size; the choice marker (60 x 20) stops at 0 and at 70.
      TDDDDSurface cell(m.PicWidth, kMenuRowHeight);
      Choice(cell, 0, 0, 60, 20, Tr("はい"), 12);
      Choice(cell, 70, 0, 60, 20, Tr("いいえ"), 12);
      Paste(s, cell, 0, kMenuRowHeight * m.PicRow, true);
    } else if (id == kMenuStripBase + 2) {
      StripPicture(s, m.PicRow, m.PicWidth, {"ON", "OFF"});
    } else if (id == kMenuStripBase + 3) {
      StripPicture(s, m.PicRow, m.PicWidth, {"OFF", TrC("volume", "小"), TrC("volume", "中"), TrC("volume", "大")});
    } else {
      // Entries shown but not yet playable carry help lines and no value.
      const bool dim = m.Enabled == 0 && m.ValueKind == 0 && !m.Help[0].empty();
      ItemPicture(s, m.PicRow, m.PicWidth, Tr(kCaptions[id]), dim, !TitleOnly(id));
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
  p.ResolveInto(s, 0, 0, 0.4f);
  // A label on a small plate beside each rating icon (16 x 16 on screen at
  // these panel positions; the total grade's 24 x 24), clear of the icons,
  // which the panel covers where it is not black. No border around the
  // panel: its top-left corner lies under the text frame of the page.
  struct TLab {
    int X, Y, Size;  // the icon
    bool Left;       // label on the icon's left, else on its right; above for the total
    const char* Text;
  };
  const TLab labels[] = {{92, 24, 16, true, TrMark("速度")},      {167, 24, 16, false, TrMark("高空")},  {200, 59, 16, false, TrMark("加速")},
                         {207, 114, 16, false, TrMark("旋回")},   {177, 177, 16, false, TrMark("航続")}, {127, 184, 16, true, TrMark("火力")},
                         {77, 177, 16, true, TrMark("爆装")},     {52, 109, 16, true, TrMark("装甲")},   {57, 62, 16, true, TrMark("整備")},
                         {17, 164, 24, false, TrMark("総合評価")}};
  const TFont f = MakeFont(kGothic, 10, Hex(0xE4EEF8));
  for (const TLab& l : labels) {
    const int w = TextWidth(Tr(l.Text), f) + 6, h = 16;
    int x = l.Left ? l.X - w : l.X + l.Size, y = l.Y + l.Size / 2 - h / 2;
    if (l.Size == 24) x = l.X - 9, y = l.Y - h - 1;
    y = std::clamp(y, 0, 200 - h);
    for (int yy = 0; yy < h; ++yy)
      for (int xx = 0; xx < w; ++xx) {
        const bool edge = xx == 0 || yy == 0 || xx == w - 1 || yy == h - 1;
        if (edge && (xx == 0 || xx == w - 1) && (yy == 0 || yy == h - 1)) continue;
        s.SetPixel(x + xx, y + yy,
                   OpaquePixel(edge ? Hex(0x36506C) : Mix(Hex(0x1C2C40), Hex(0x121C2A), float(yy) / 15)));
      }
    PlainText(s, x + 3, y + 2, Tr(l.Text), f);
  }
  return s;
}

}  // namespace

TDDDDSurface MenuItemPicture(int width, const std::string& text) {
  TDDDDSurface cell(width, kMenuRowHeight);
  ItemPicture(cell, 0, width, text, false, true);
  return cell;
}

void MenuTextFace(TDDDDSurface& s, int x, int y, const std::string& text, int size) {
  ChromeText(s, x, y, text, size, s.Width() - x - 4, false);
}

// The options page's language row: its entry, and its strip of the
// languages there are, each named in itself (日本語, English, ...).
TDDDDSurface LanguagePictures(const std::string& gameDir) {
  TDDDDSurface sheet(400, 2 * kMenuRowHeight);
  Paste(sheet, MenuItemPicture(kMenuLanguageWidth, Tr("言語")), 0, 0, true);
  const std::string localeDir = LocaleFolder(gameDir);
  const std::string shown = TextLanguage();
  std::vector<std::string> langs{kGameLanguage};
  for (const std::string& l : AvailableLanguages(localeDir)) langs.push_back(l);
  std::vector<std::string> names;
  for (const std::string& l : langs) {
    SetTextLanguage(l, localeDir);
    names.push_back(TrC("language", "日本語"));
  }
  SetTextLanguage(shown, localeDir);
  TDDDDSurface d(kLanguageStripWidth / 2, 26);
  for (size_t i = 0; i < names.size() && i < 3; ++i)
    Choice(d, kLanguageChoiceStep * int(i), 2, kLanguageChoiceWidth, 20, names[i], 11);
  Paste(sheet, ExpandForDisplay(d, kLanguageStripWidth, kMenuRowHeight), 0, kMenuRowHeight, true);
  return sheet;
}

void MakeMenuArt(const TForm1& f, TOutput& out) {
  out.ArchiveBmp(kLanguagePictureEntry, LanguagePictures(f.ProgramDir));
  out.ArchiveBmp("oplogo.bmp", MenuPictures(f.MenuItems));
  out.ArchiveBmp("orvlogo1.bmp", MenuTile());
  out.ArchiveBmp("orvgram3.bmp", ChartPanel());
  MakeTitleArt(out);
  MakeGuideArt(out);
}

void MakeWordArt(const TForm1& f, TOutput& out) {
  MakePortraitArt(out);
  MakeHudArt(out);
  MakeMenuArt(f, out);
  MakeKeysArt(out);
}

}  // namespace orv::gen
