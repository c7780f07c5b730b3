// The aircraft sheets: eight roll frames per direction and a tag per row, the
// heavy-bomber sheet, and the 192 x 96 portraits of the aircraft pages.
#include <algorithm>
#include <cmath>
#include <limits>

#include "Aircraft.h"
#include "Generator.h"
#include "platform/Language.h"
#include "data/TypeNames.h"
#include "data/Functions.h"

namespace orv::gen {

namespace {

constexpr int kCell = 32;
constexpr int kSS = 4;          // samples per pixel side of the sprites
constexpr float kTilt = 12.0f;  // the side view looks slightly down on the aircraft

struct TBox {
  float X0 = std::numeric_limits<float>::max(), X1 = -std::numeric_limits<float>::max();
  float Y0 = std::numeric_limits<float>::max(), Y1 = -std::numeric_limits<float>::max();
  void Add(float x, float y) {
    X0 = std::min(X0, x);
    X1 = std::max(X1, x);
    Y0 = std::min(Y0, y);
    Y1 = std::max(Y1, y);
  }
};

TBox Bounds(const TModel& m, const TView& v) {
  TBox b;
  for (const TMPoint& p : m.Pts) {
    TV3 q = RotateView(v, p.P);
    b.Add(q.X, q.Y);
  }
  return b;
}

// Roll angle of frame f: the roll plays frames 7 down to 1, each a further
// eighth of a turn, and frame 0 is level flight.
float RollOf(int f) { return kTilt + float((8 - f) % 8) * 45.0f; }

TView SpriteView(float roll, float scale, float cx, float cy) {
  TView v;
  v.Roll = roll;
  v.Scale = scale;
  v.CX = cx;
  v.CY = cy;
  v.Light = {0.0f, 0.85f, 0.55f};
  v.Ambient = 0.45f;
  v.Diffuse = 0.65f;
  return v;
}

// Sprites are drawn taller and narrower than life: a fuselage a few pixels
// high would not read, and the wings must fit the cell when rolled upright.
constexpr float kStretchY = 1.6f, kStretchZ = 0.8f;

TModel SpriteModel(const TPlane& p, float step, float propThick = 0, float ky = kStretchY, float kz = kStretchZ) {
  TBuildOptions o;
  o.PropAlpha = 0.8f;
  o.PropThick = propThick;
  o.PropScale = p.Engines > 1 ? 0.45f : 0.6f;
  TModel m = BuildPlane(p, step / ky, o);
  StretchModel(m, ky, kz);
  return m;
}

// The eight frames facing right, side by side.
TDDDDSurface RollStrip(const TPlane& p) {
  TModel coarse = SpriteModel(p, 0.15f);
  TBox level = Bounds(coarse, SpriteView(RollOf(0), 1, 0, 0));
  float half = 0;
  for (int f = 0; f < 8; ++f) {
    TBox b = Bounds(coarse, SpriteView(RollOf(f), 1, 0, 0));
    half = std::max({half, std::fabs(b.Y0), std::fabs(b.Y1)});
  }
  const float scale = std::min(30.0f / (level.X1 - level.X0), 15.0f / half);
  const float cx = kCell / 2.0f - (level.X0 + level.X1) / 2 * scale;
  TModel m = SpriteModel(p, 0.6f / (scale * kSS), 0.9f / scale);
  TDDDDSurface strip(8 * kCell, kCell);
  for (int f = 0; f < 8; ++f) {
    TPaint pt(kCell, kCell, kSS);
    Render(m, SpriteView(RollOf(f), scale, cx, kCell / 2.0f), pt);
    pt.ResolveInto(strip, f * kCell, 0, 0.4f);
  }
  DarkenRim(strip, {0, 0, strip.Width(), strip.Height()}, 0.72f);
  return strip;
}

// A short name under the aircraft: light text with a dark rim.
TDDDDSurface TagPicture(const char* label, int w, int h) {
  TDDDDSurface t(w, h);
  TFont f = FitFont(label, MakeFont(kLatinSans, 6, Hex(0xF0F0C8), true), w - 2);
  int tw = TextWidth(label, f);
  OutlinedText(t, (w - tw) / 2, 1, label, f, Hex(0x202020), 1, Hex(0xF4F0C0));
  return t;
}

void PortraitBackground(TDDDDSurface& s, int ox, int oy, uint32_t seed) {
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 192; ++x) {
      float t = float(y) / 95.0f;
      TRGB sky = Mix(Hex(0x3E6690), Hex(0xB9CCDC), std::pow(t, 0.8f));
      float cloud = Smooth(0.55f, 0.8f, Fbm(float(x) / 40.0f, float(y) / 16.0f, 4, seed));
      sky = Mix(sky, Hex(0xEEF2F4), cloud * 0.7f * Smooth(0.1f, 0.7f, t));
      if (y >= 82) {
        float w = Fbm(float(x) / 6.0f, float(y) * 0.9f, 2, seed + 5);
        sky = Mix(Hex(0x2C4A66), Hex(0x5A7E98), w * 0.6f + float(y - 82) / 40.0f);
      }
      s.SetPixel(ox + x, oy + y, OpaquePixel(sky));
    }
  // A thin frame.
  for (int x = 0; x < 192; ++x) {
    s.SetPixel(ox + x, oy, 0xD8D8D0);
    s.SetPixel(ox + x, oy + 95, 0x303438);
  }
  for (int y = 0; y < 96; ++y) {
    s.SetPixel(ox, oy + y, 0xD8D8D0);
    s.SetPixel(ox + 191, oy + y, 0x303438);
  }
}

void Portrait(TDDDDSurface& sheet, int ox, int oy, const TPlane& p, uint32_t seed) {
  PortraitBackground(sheet, ox, oy, seed);
  TView v;
  v.Yaw = -28;
  v.Roll = 20;
  v.Pitch = -4;
  v.Light = {-0.3f, 0.8f, 0.55f};
  v.Ambient = 0.45f;
  v.Diffuse = 0.65f;
  TBuildOptions o;
  o.PropAlpha = 0.22f;
  TModel coarse = BuildPlane(p, 0.15f, o);
  TBox b = Bounds(coarse, v);
  constexpr int kSSP = 3;
  const float areaW = 176, areaH = 62, areaX = 8, areaY = 28;
  v.Scale = std::min(areaW / (b.X1 - b.X0), areaH / (b.Y1 - b.Y0));
  v.CX = areaX + areaW / 2 - (b.X0 + b.X1) / 2 * v.Scale;
  v.CY = areaY + areaH / 2 + (b.Y0 + b.Y1) / 2 * v.Scale;
  TModel m = BuildPlane(p, 0.6f / (v.Scale * kSSP), o);
  TPaint pt(192, 96, kSSP);
  // The background goes in first, so that edges blend into the sky.
  for (int sy = 0; sy < 96 * kSSP; ++sy)
    for (int sx = 0; sx < 192 * kSSP; ++sx) pt.Put(sx, sy, FromPixel(sheet.Pixel(ox + sx / kSSP, oy + sy / kSSP)));
  Render(m, v, pt);
  pt.ResolveInto(sheet, ox, oy, 0.5f);
  TDDDDSurface cell(192, 96);
  Paste(cell, sheet, -ox, -oy);
  // The name on a darkened band: the page shows the portrait a third larger
  // with nearest-pixel sampling, which merges the strokes of rimmed or bold
  // small letters, so the letters are plain with a soft shadow.
  for (int y = 1; y < 30; ++y)
    for (int x = 1; x < 191; ++x) {
      const float k = 0.55f * Smooth(30, 18, float(y)) * Smooth(191, 110, float(x));
      cell.SetPixel(x, y, OpaquePixel(Mix(FromPixel(cell.Pixel(x, y)), Hex(0x0C1420), k)));
    }
  // The full name, as the histories of the language write it (the game's
  // lists use the short names of data/TypeNames.cpp).
  const std::string& name = TrC("portrait", p.Title);
  TFont title = FitFont(name, MakeFont(kGothic, 10, Hex(0x0A0E14)), 180);
  PlainText(cell, 8, 5, name, title);
  title.Color = PixelToColor(0xFFFFFF);
  PlainText(cell, 7, 4, name, title);
  TFont sub = MakeFont(kLatinSans, 7, Hex(0x0A0E14));
  PlainText(cell, 9, 19, p.Sub, sub);
  sub.Color = PixelToColor(0xF4E4A8);
  PlainText(cell, 8, 18, p.Sub, sub);
  Paste(sheet, cell, ox, oy);
}

void EmptyPortrait(TDDDDSurface& sheet, int ox, int oy) {
  PortraitBackground(sheet, ox, oy, 991);
  TDDDDSurface cell(192, 96);
  Paste(cell, sheet, -ox, -oy);
  OutlinedText(cell, 60, 38, "NO DATA", MakeFont(kLatinSans, 12, Hex(0xFFFFFF), true), Hex(0x202830), 1, Hex(0xE0E4E8));
  Paste(sheet, cell, ox, oy);
}

}  // namespace

TDDDDSurface PlaneFrame(int row, int frame) {
  TDDDDSurface cell(kCell, kCell);
  if (row < 0 || row >= int(AircraftRows().size())) return cell;
  TDDDDSurface strip = RollStrip(AircraftRows()[size_t(row)]);
  Paste(cell, strip, -(frame % 8) * kCell, 0);
  return frame >= 8 ? MirrorSurface(cell) : cell;
}

bool DrawPlaneView(int row, TPaint& paint, float yaw, float roll, float pitch, float cx, float cy, float length) {
  if (row < 0 || row >= int(AircraftRows().size())) return false;
  const TPlane& p = AircraftRows()[size_t(row)];
  TView v;
  v.Yaw = yaw;
  v.Roll = roll;
  v.Pitch = pitch;
  v.Light = {-0.3f, 0.8f, 0.55f};
  v.Ambient = 0.45f;
  v.Diffuse = 0.65f;
  v.Scale = length / p.Length;
  v.CX = cx;
  v.CY = cy;
  TBuildOptions o;
  o.PropAlpha = 0.22f;
  TModel m = BuildPlane(p, 0.6f / (v.Scale * float(paint.S)), o);
  Render(m, v, paint);
  return true;
}

// The names of the portraits, marked for translation ("portrait").
[[maybe_unused]] constexpr const char* kPortraitNames[] = {
    TrMarkC("portrait", "零式艦上戦闘機二一型"),
    TrMarkC("portrait", "零式艦上戦闘機五二型"),
    TrMarkC("portrait", "九七式戦闘機"),
    TrMarkC("portrait", "一式戦闘機 隼"),
    TrMarkC("portrait", "局地戦闘機 雷電"),
    TrMarkC("portrait", "二式単座戦闘機 鍾馗"),
    TrMarkC("portrait", "二式単座戦闘機 鍾馗 二型丙"),
    TrMarkC("portrait", "二式複座戦闘機 屠龍"),
    TrMarkC("portrait", "三式戦闘機 飛燕"),
    TrMarkC("portrait", "局地戦闘機 紫電"),
    TrMarkC("portrait", "局地戦闘機 紫電改"),
    TrMarkC("portrait", "夜間戦闘機 月光"),
    TrMarkC("portrait", "四式戦闘機 疾風"),
    TrMarkC("portrait", "五式戦闘機"),
    TrMarkC("portrait", "艦上戦闘機 烈風"),
    TrMarkC("portrait", "局地戦闘機 震電"),
    TrMarkC("portrait", "ユンカース Ju87G"),
    TrMarkC("portrait", "試作遠距離戦闘機 キ83"),
    TrMarkC("portrait", "局地戦闘機 陣風"),
    TrMarkC("portrait", "局地戦闘機 秋水"),
    TrMarkC("portrait", "ブリュースター F2A"),
    TrMarkC("portrait", "グラマン F4F-3"),
    TrMarkC("portrait", "グラマン F4F-4"),
    TrMarkC("portrait", "ベル P-39"),
    TrMarkC("portrait", "カーチス P-40"),
    TrMarkC("portrait", "ロッキード P-38"),
    TrMarkC("portrait", "グラマン F6F-3"),
    TrMarkC("portrait", "グラマン F6F-5"),
    TrMarkC("portrait", "リパブリック P-47D"),
    TrMarkC("portrait", "ノースアメリカン P-51D"),
    TrMarkC("portrait", "ヴォート F4U"),
    TrMarkC("portrait", "ベル P-63"),
    TrMarkC("portrait", "グラマン F8F"),
    TrMarkC("portrait", "ノースロップ P-61"),
    TrMarkC("portrait", "ヴォート XF5U"),
    TrMarkC("portrait", "ハインケル He162"),
    TrMarkC("portrait", "九九式艦上爆撃機"),
    TrMarkC("portrait", "艦上爆撃機 彗星"),
    TrMarkC("portrait", "ダグラス SBD"),
    TrMarkC("portrait", "イリューシン IL-2"),
    TrMarkC("portrait", "試作戦闘機 冥竜"),
    TrMarkC("portrait", "メッサーシュミット Bf109E"),
    TrMarkC("portrait", "メッサーシュミット Bf109F"),
    TrMarkC("portrait", "メッサーシュミット Bf109G"),
    TrMarkC("portrait", "フォッケウルフ Fw190A"),
    TrMarkC("portrait", "フォッケウルフ Fw190D"),
    TrMarkC("portrait", "フォッケウルフ Ta152H"),
    TrMarkC("portrait", "メッサーシュミット Bf110E"),
    TrMarkC("portrait", "メッサーシュミット Me262A"),
    TrMarkC("portrait", "ドルニエ Do335"),
    TrMarkC("portrait", "メッサーシュミット Me410"),
    TrMarkC("portrait", "メッサーシュミット Me163"),
    TrMarkC("portrait", "カーチス SB2C"),
    TrMarkC("portrait", "スーパーマリン スピットファイア I"),
    TrMarkC("portrait", "スーパーマリン スピットファイア V"),
    TrMarkC("portrait", "スーパーマリン スピットファイア IX"),
    TrMarkC("portrait", "スーパーマリン スピットファイア 21"),
    TrMarkC("portrait", "ホーカー ハリケーン I"),
    TrMarkC("portrait", "ホーカー ハリケーン II"),
    TrMarkC("portrait", "デ・ハビランド モスキート"),
    TrMarkC("portrait", "ホーカー タイフーン"),
    TrMarkC("portrait", "ホーカー テンペスト"),
    TrMarkC("portrait", "ブリストル ボーファイター"),
    TrMarkC("portrait", "ブリストル ブレニム"),
    TrMarkC("portrait", "フェアリー バラクーダ"),
    TrMarkC("portrait", "艦上攻撃機 流星"),
    TrMarkC("portrait", "ユンカース Ju87D"),
    TrMarkC("portrait", "ユンカース Ju88G"),
    TrMarkC("portrait", "一式陸上攻撃機"),
    TrMarkC("portrait", "ボーイング B-17E"),
    TrMarkC("portrait", "ボーイング B-29"),
    TrMarkC("portrait", "アブロ ランカスター"),
    TrMarkC("portrait", "ハインケル He111H"),
    TrMarkC("portrait", "四式重爆撃機 飛龍")};

void MakePortraitArt(TOutput& out) {
  const std::vector<TPlane>& rows = AircraftRows();
  std::vector<TDDDDSurface> cells(rows.size());
  ParallelFor(int(rows.size()), [&](int r) {
    cells[size_t(r)].Create(192, 96);
    Portrait(cells[size_t(r)], 0, 0, rows[size_t(r)], uint32_t(r) * 13u + 5u);
  });
  TDDDDSurface portraits(1920, 960);
  for (size_t r = 0; r < rows.size(); ++r) Paste(portraits, cells[r], 192 * int(r % 10), 96 * int(r / 10));
  for (int r = int(rows.size()); r < 70; ++r) EmptyPortrait(portraits, 192 * (r % 10), 96 * (r / 10));
  out.ArchiveBmp("planelogo.bmp", portraits);
}

void MakeAircraftArt(const TForm1& f, TOutput& out) {
  const std::vector<TPlane>& rows = AircraftRows();
  const std::vector<TPlane>& bombers = BomberRows();
  if (rows.size() != 68 || bombers.size() != 6) out.Fail("aircraft art table has the wrong number of rows");
  // A description that names another type than the table row means the rows have slipped.
  auto check = [&](int row, const TPlane& p) {
    const std::string& name = f.Fig[size_t(row)].Name;
    if (!name.empty() && !SameTextIgnoreCase(name, p.Name))
      out.Fail("aircraft art row " + std::to_string(row) + " is drawn as " + p.Name + " but the type is " + name);
    // The game writes the same names where it shows a type in text (the replay list).
    const TTypeNames* shown = TypeNames(p.Name);
    if (!shown || std::string_view(shown->Title) != p.Title || std::string_view(shown->Label) != p.Label)
      out.Fail(std::string("aircraft art row ") + std::to_string(row) + ": the names of " + p.Name +
               " differ from the game's (data/TypeNames.cpp)");
  };

  // Each row is drawn on its own; the sheets are put together afterwards in row order.
  struct TRowArt {
    TDDDDSurface Strip, Tag;
  };
  std::vector<TRowArt> art(rows.size());
  ParallelFor(int(rows.size()), [&](int r) {
    const TPlane& p = rows[size_t(r)];
    art[size_t(r)].Strip = RollStrip(p);
    art[size_t(r)].Tag = TagPicture(p.Label, 32, 16);
  });
  TDDDDSurface sheet1(640, 1600), sheet2(640, 1600);
  for (size_t r = 0; r < rows.size(); ++r) {
    check(int(r), rows[r]);
    TDDDDSurface& sheet = r < 50 ? sheet1 : sheet2;
    const int y = 32 * int(r < 50 ? r : r - 50);
    const TDDDDSurface& strip = art[r].Strip;
    // Facing left: each frame mirrored in its own cell.
    for (int k = 0; k < 8; ++k) {
      TDDDDSurface cell(kCell, kCell);
      Paste(cell, strip, -k * kCell, 0);
      Paste(sheet, MirrorSurface(cell), 256 + k * kCell, y);
      Paste(sheet, cell, k * kCell, y);
    }
    Paste(sheet, art[r].Tag, 512, y);
  }

  // Heavy bombers: one frame each way and a tag.
  // Six bombers of 32-pixel rows need 192 rows of picture, so the sheet is
  // taller than 160: the last bomber would have no picture otherwise.
  TDDDDSurface bomberSheet(640, 192);
  for (size_t r = 0; r < bombers.size(); ++r) {
    const TPlane& p = bombers[r];
    check(100 + int(r), p);
    // Heavies are seen from higher up, so that the wing and its engines show.
    const float tilt = 22, ky = 1.25f, kz = 0.75f;
    TModel coarse = SpriteModel(p, 0.3f, 0, ky, kz);
    TBox b = Bounds(coarse, SpriteView(tilt, 1, 0, 0));
    const float half = std::max(std::fabs(b.Y0), std::fabs(b.Y1));
    const float scale = std::min(62.0f / (b.X1 - b.X0), 15.0f / half);
    const float cx = 32 - (b.X0 + b.X1) / 2 * scale;
    TModel m = SpriteModel(p, 0.6f / (scale * kSS), 0.9f / scale, ky, kz);
    TPaint pt(64, 32, kSS);
    Render(m, SpriteView(tilt, scale, cx, 16), pt);
    TDDDDSurface cell = pt.Resolve(0.4f);
    DarkenRim(cell, {0, 0, 64, 32}, 0.72f);
    Paste(bomberSheet, cell, 0, 32 * int(r));
    Paste(bomberSheet, MirrorSurface(cell), 64, 32 * int(r));
    Paste(bomberSheet, TagPicture(p.Label, 32, 16), 128, 32 * int(r));
  }

  out.ArchiveBmp("plane.bmp", sheet1);
  out.ArchiveBmp("plane2.bmp", sheet2);
  out.ArchiveBmp("bomber.bmp", bomberSheet);
  MakePortraitArt(out);
}

}  // namespace orv::gen
