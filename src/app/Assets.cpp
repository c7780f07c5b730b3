/*
 * Fills the game's surfaces with pictures and cuts them into numbered sprite shapes. Pictures come
 * from orv.qda or the shown language's own archive, while skins, textures and smoke come from
 * bitmap files on disk. LoadStartupAssets comes first, since it clears the sprites and creates BG;
 * the title, menu and battle loaders add to that. A failed load is reported and loading goes on
 * with a surface of the expected size. ReloadWordPictures later refills loaded surfaces in place
 * and defines no shapes again.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "app/ORVmain.h"
#include "platform/Archive.h"
#include "platform/FileReports.h"
#include "platform/Files.h"
#include "platform/Language.h"
#include "ui/LanguageRow.h"

namespace orv {

namespace {
// Turns a position and size into edges: Cell(32, 64, 32, 32) gives {32, 64, 64, 96}.
TRect Cell(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }

// A surface loaded without its own key keeps the display kit's default
// transparent colour, black: sprites cut from it show no background.
void DefaultKey(TDDDDSurface& s) {
  s.HasColorKey = true;
  s.ColorKey = 0;
}

// Loads archive picture name into surface. Returns "" or the message to report.
std::string ReadArchivePicture(TForm1& f, TDDDDSurface& surface, const std::string& name) {
  // A picture with words comes from the shown language's own archive.
  if (f.LanguageArchive &&
      std::find(f.LanguageEntries.begin(), f.LanguageEntries.end(), name) != f.LanguageEntries.end())
    return f.LanguageArchive->ReadPicture(name, surface);
  if (!f.Archive) f.Archive = std::make_unique<TArchive>();
  std::string err;
  // Opened at the first load that needs it. After a failed open IsOpen stays false, so each later
  // load tries again and returns its own error; ReportLoadFault drops the repeats.
  if (!f.Archive->IsOpen()) err = f.Archive->Open(ResolvePath(f.ProgramDir, "orv.qda"));
  if (err.empty()) err = f.Archive->ReadPicture(name, surface);
  return err;
}

// A sheet made w x h and then loaded from the archive, as LoadArchiveImage
// loads it. A picture that loads replaces size and pixels, so the black
// w x h surface is made only for one that does not: a prefetched picture
// brings its own storage.
void LoadSheet(TForm1& f, TDDDDSurface& surface, int w, int h, const std::string& name) {
  std::string err = ReadArchivePicture(f, surface, name);
  if (!err.empty()) {
    surface.Create(w, h);
    f.ReportLoadFault(err);
  }
  f.PresentBlankFrame();
}
}  // namespace

// Makes no substitute surface when the load fails, unlike LoadSheet, so the menu and battle
// loaders create the surface at its expected size before calling it.
void TForm1::LoadArchiveImage(TDDDDSurface& surface, const std::string& name) {
  std::string err = ReadArchivePicture(*this, surface, name);
  if (!err.empty()) ReportLoadFault(err);
  PresentBlankFrame();
}

void TForm1::LoadBitmapFile(TDDDDSurface& surface, const std::string& relative) {
  const std::string file = LanguageFile(relative);
  // The folder is checked before the file so that a missing folder gives one message naming the
  // folder, not one for each bitmap in it. The surface then stays as the caller created it.
  if (!FileFolderUsable(file)) return;
  std::string err = surface.LoadBMPFromFile(file);
  if (!err.empty()) ReportLoadFault(err);
}

void TForm1::ReportLoadFault(const std::string& text) {
  // insert tells whether the text is new, so the same wording is reported once however many loads
  // fail with it.
  if (LoadFaultsSaid_.insert(text).second) Dev.System->Report(text);
}

bool TForm1::FileFolderUsable(const std::string& file, bool quiet) {
  // Only the part before the last slash is checked: "/g/bmp/smoke.bmp" gives "/g/bmp". A bare file
  // name or a file directly under the root counts as usable without a look at the disk.
  const size_t slash = file.rfind('/');
  if (slash == std::string::npos || slash == 0) return true;
  const std::string folder = file.substr(0, slash);
  struct stat st;
  std::string why;
  if (::stat(folder.c_str(), &st) != 0)
    why = errno == ENOENT ? Tr("フォルダがありません") : SystemReason(errno);
  else if (!S_ISDIR(st.st_mode))
    why = Tr("フォルダではありません");
  else if (::access(folder.c_str(), R_OK | X_OK) != 0)
    why = SystemReason(errno);
  if (why.empty()) return true;
  // quiet suppresses the message only; the result is the same.
  if (!quiet) ReportLoadFault(TrF("フォルダ %s のファイルを読み込めません（%s）", folder, why));
  return false;
}

void TForm1::StartPictureReadAhead() {
  // The archive's pictures of start-up and the title are inflated and decoded
  // on other cores meanwhile; each is still loaded, and its failure reported,
  // in its turn by LoadStartupAssets. The portraits, by far the longest to
  // inflate, go first. An archive that does not open is reported by its
  // first load.
  if (PicturesReadAhead) return;
  // Set before the archive is opened, so a failed attempt is not repeated by a later call.
  PicturesReadAhead = true;
  if (!Archive) Archive = std::make_unique<TArchive>();
  if (Archive->IsOpen() || Archive->Open(ResolvePath(ProgramDir, "orv.qda")).empty())
    Archive->Prefetch({AssetName[22], AssetName[14], AssetName[12], AssetName[13], AssetName[24], AssetName[23],
                       AssetName[20], AssetName[15]});
}

void TForm1::LoadStartupAssets() {
  StartPictureReadAhead();

  // Viewport: the rasteriser always covers the whole back buffer.
  Dev.System->Beep();

  for (int i = 0; i < 12; ++i) {
    SkinTex[size_t(i)].Create(256, 128);
    // LoadBitmapFile wants a path relative to the program folder, so the leading ProgramDir is cut
    // off; every SkinFiles entry must therefore begin with it.
    LoadBitmapFile(SkinTex[size_t(i)], SkinFiles[size_t(i)].substr(ProgramDir.size()));
  }
  Dev.System->Beep();

  AirportTex.Create(256, 32);
  LoadBitmapFile(AirportTex, "bmp\\airport.bmp");
  SmokeTex.Create(32, 32);
  LoadBitmapFile(SmokeTex, "bmp\\smoke.bmp");
  CloudTex[0].Create(128, 128);
  LoadBitmapFile(CloudTex[0], "bmp\\minikumo2.bmp");
  CloudTex[1].Create(128, 128);
  LoadBitmapFile(CloudTex[1], "bmp\\minikumo1.bmp");

  Sprite.Clear();
  BG.Create(1, 1, 640, 480);

  // The same bitmap as SmokeTex, loaded again into a surface of its own because the sprite needs a
  // colour key. If it is faulty, the repeated message is not said twice.
  SmokePic.Create(32, 32);
  LoadBitmapFile(SmokePic, "bmp\\smoke.bmp");
  DefaultKey(SmokePic);
  PresentBlankFrame();
  Sprite.DefineShape(2305, &SmokePic, Cell(0, 0, 32, 32));

  // The cells below must stay inside the 256 x 400 sheet: the last column ends at 32 * 7 + 32 =
  // 256 and the last row at 368 + 32 = 400.
  LoadSheet(*this, DustSheet, 256, 400, AssetName[14]);
  DefaultKey(DustSheet);
  const TDDDDSurface* d = &DustSheet;
  for (int l = 0; l < 5; ++l) Sprite.DefineShape(2200 + l, d, Cell(l, 0, 1, 1));
  for (int o = 0; o < 8; ++o) Sprite.DefineShape(2220 + o, d, Cell(32 * o, 64, 32, 32));
  for (int t = 0; t < 8; ++t) Sprite.DefineShape(2228 + t, d, Cell(32 * t, 96, 32, 32));
  for (int w = 0; w < 2; ++w) Sprite.DefineShape(2236 + w, d, Cell(80 + 32 * w, 0, 32, 16));
  for (int a = 0; a < 2; ++a) Sprite.DefineShape(2240 + a, d, Cell(0, 128 + 32 * a, 256, 32));
  for (int u = 0; u < 8; ++u) Sprite.DefineShape(2250 + u, d, Cell(32 * u, 336, 32, 32));
  for (int v = 0; v < 8; ++v) Sprite.DefineShape(2258 + v, d, Cell(32 * v, 368, 32, 32));
  for (int f = 0; f < 10; ++f) Sprite.DefineShape(2270 + f, d, Cell(8 * f, 8, 8, 8));
  for (int g = 0; g < 5; ++g) Sprite.DefineShape(2300 + g, d, Cell(16 * g, 16, 16, 16));
  for (int h = 0; h < 2; ++h) Sprite.DefineShape(2510 + h, d, Cell(32 * h, 32, 32, 32));
  Sprite.DefineShape(2512, d, Cell(0, 192, 64, 64));
  Sprite.DefineShape(2513, d, Cell(64, 32, 160, 16));
  for (int h = 0; h < 7; ++h) Sprite.DefineShape(2520 + h, d, Cell(16 * h, 256, 16, 16));
  for (int b = 0; b < 3; ++b)
    for (int c = 0; c < 2; ++c) Sprite.DefineShape(2630 + 2 * b + c, d, Cell(96 * c, 272 + 16 * b, 96, 16));
  // Cuts the same cell as 2635 (b = 2, c = 1: x 96, y 304), so both numbers show one picture.
  Sprite.DefineShape(2636, d, Cell(96, 304, 96, 16));
  for (int c = 0; c < 2; ++c) Sprite.DefineShape(2640 + c, d, Cell(64 * c, 320, 64, 16));

  for (int i = 0; i < 30; ++i) {
    TDDDDSprReg& r = Sprite.Reg(3100 + i);
    // Picks one of the five one-pixel shapes 2200 to 2204 defined above, so the range given to
    // Random must match their number.
    r.Shape = 2200 + Random(5);
    r.X = Random(640);
    r.Y = Random(400);
    r.Visible = true;
    CloudDepth[size_t(i)] = 1 + Random(4);
  }
  for (TSpeedLine& s : SpeedLines) {
    s.X = Random(640);
    s.Y = Random(400);
    s.Depth = 1 + Random(4);
    s.ColorIndex = 1 + Random(4);
  }
  Dev.System->Beep();

  LoadSheet(*this, PlaneSheet1, 640, 1600, AssetName[12]);
  // Must follow the load, which replaces the pixels the key is taken from.
  PlaneSheet1.SetColorKeyFromPixel00();
  LoadSheet(*this, PlaneSheet2, 640, 1600, AssetName[13]);
  PlaneSheet2.SetColorKeyFromPixel00();
  for (int r = 0; r < 68; ++r) {
    const TDDDDSurface* sheet = r < 50 ? &PlaneSheet1 : &PlaneSheet2;
    // The first sheet holds 50 rows of 32 pixels (1600 high), and the count starts again on the
    // second: r = 50 is row 0 of PlaneSheet2 with shapes 800 to 815. The shape numbers run on
    // across both sheets, up to 16 * 67 + 15 = 1087.
    int row = r < 50 ? r : r - 50;
    for (int f = 0; f < 16; ++f) Sprite.DefineShape(16 * r + f, sheet, Cell(32 * f, 32 * row, 32, 32));
    // The smaller picture of each row sits right of its sixteen frames, at x = 16 * 32 = 512.
    Sprite.DefineShape(2000 + r, sheet, Cell(512, 32 * row, 32, 16));
  }
  LoadSheet(*this, BomberSheet, 640, 160, AssetName[24]);
  BomberSheet.SetColorKeyFromPixel00();
  for (int r = 0; r < 6; ++r) {
    for (int h = 0; h < 2; ++h) Sprite.DefineShape(1600 + 2 * r + h, &BomberSheet, Cell(64 * h, 32 * r, 64, 32));
    Sprite.DefineShape(2100 + r, &BomberSheet, Cell(128, 32 * r, 32, 16));
  }
  Dev.System->Beep();

  LoadSheet(*this, PortraitSheet, 1920, 960, AssetName[22]);
  DefaultKey(PortraitSheet);
  for (int g = 0; g < 7; ++g)
    for (int h = 0; h < 10; ++h) Sprite.DefineShape(2800 + 10 * g + h, &PortraitSheet, Cell(192 * h, 96 * g, 192, 96));
  LoadSheet(*this, DiagramPic, 280, 200, AssetName[23]);
  DefaultKey(DiagramPic);
  LoadSheet(*this, NumberSheet, 176, 40, AssetName[20]);
  DefaultKey(NumberSheet);
  const TDDDDSurface* n = &NumberSheet;
  // Eleven cells, numbered from 2499 and ending at 2509, just below the dust sheet's 2510.
  // Likewise the ten 2 x 2 cells below fill 2210 to 2219, right up to 2220.
  for (int i = 0; i <= 10; ++i) Sprite.DefineShape(2499 + i, n, Cell(16 * i, 0, 14, 14));
  for (int j = 0; j < 3; ++j) Sprite.DefineShape(2402 + j, n, Cell(5 * j, 16, 3, 14));
  for (int k = 0; k < 2; ++k)
    for (int l = 0; l < 5; ++l) Sprite.DefineShape(2210 + 5 * k + l, n, Cell(2 * l, 32 + 2 * k, 2, 2));
  for (int l = 0; l < 3; ++l) Sprite.DefineShape(2450 + l, n, Cell(16 + 8 * l, 32, 8, 8));

  TDDDDSprReg& banner = Sprite.Reg(3180);
  banner.Shape = 2240;
  // Centres the 256-wide shape on the 640-wide screen: (640 - 256) / 2 = 192.
  banner.X = 192;
  banner.Y = 425;
  // Both ends are included. These are sprite registers, counted separately from shapes: shape 900
  // is a plane frame (16 * 56 + 4) and has nothing to do with register 900.
  auto layer = [&](int from, int to, int z) {
    for (int i = from; i <= to; ++i) Sprite.Reg(i).Z = z;
  };
  layer(900, 1399, 10);
  layer(1800, 3099, 12);
  layer(3100, 3150, 10);
  layer(3180, 3180, 12);
  layer(3900, 4199, 11);
  Dev.System->Beep();
}

void TForm1::LoadTitlePicture() {
  LoadSheet(*this, TitlePic, 640, 480, AssetName[15]);
  BG.DefineChip(0, &TitlePic, 0, 0, false);
}

void TForm1::CreateMenuAssets() {
  MenuTile.Create(128, 120);
  LoadArchiveImage(MenuTile, AssetName[16]);
  MenuPicSheet.Create(400, 1200);
  LoadArchiveImage(MenuPicSheet, AssetName[21]);
  DefaultKey(MenuPicSheet);
  LoadKeysPicture();
  LoadLanguagePicture();
  WorkSurface.Create(640, 480);
}

void TForm1::LoadLanguagePicture() {
  // Also called by ReloadWordPictures while the menu is showing, so no blank frame is presented.
  // Failures go straight to Report and are said each time.
  std::string e = ReadArchivePicture(*this, LanguagePicSheet, kLanguagePictureEntry);
  if (!e.empty()) {
    // Two rows high, because DefineLanguagePicture cuts the menu item from the first row and the
    // strip from the second.
    LanguagePicSheet.Create(400, 2 * kMenuRowHeight);
    Dev.System->Report(e);
  }
  DefaultKey(LanguagePicSheet);
}

void TForm1::DefineLanguagePicture() {
  Sprite.DefineShape(2530 + kMenuLanguageItem, &LanguagePicSheet, Cell(0, 0, kMenuLanguageWidth, kMenuRowHeight));
  Sprite.DefineShape(2530 + kMenuLanguageStrip, &LanguagePicSheet,
                     Cell(0, kMenuRowHeight, kLanguageStripWidth, kMenuRowHeight));
}

void TForm1::ReloadWordPictures() {
  // Only what has been loaded: the rest comes from the right archive anyway.
  // No blank frame is presented: the menu goes on showing.
  struct TWords {
    TDDDDSurface* Surface;
    const std::string& Name;
  };
  const TWords words[] = {{&MenuPicSheet, AssetName[21]}, {&DiagramPic, AssetName[23]}, {&DustSheet, AssetName[14]},
                          {&PortraitSheet, AssetName[22]}, {&HudPanel, AssetName[18]}, {&StatusFrame, AssetName[32]},
                          {&TitlePic, AssetName[15]}};
  for (const TWords& w : words) {
    // An empty surface has not been loaded yet; its own loader will fetch it in the new language.
    if (w.Surface->Empty()) continue;
    // A load replaces the surface, so its key is carried across it. This keeps the black key of
    // the sheets and leaves the title picture, which is given none here, as it was.
    const bool key = w.Surface->HasColorKey;
    const uint32_t colour = w.Surface->ColorKey;
    if (std::string e = ReadArchivePicture(*this, *w.Surface, w.Name); !e.empty()) Dev.System->Report(e);
    w.Surface->HasColorKey = key;
    w.Surface->ColorKey = colour;
  }
  // These two go through their own loaders, which set up more than the pixels; the language
  // picture, for one, needs its substitute sheet and its key.
  if (!KeysPicSheet.Empty()) LoadKeysPicture();
  if (!LanguagePicSheet.Empty()) LoadLanguagePicture();
}

void TForm1::CreateBattleAssets() {
  SkySurface.Create(16, 960);
  EffectSheet.Create(96, 32);
  LoadArchiveImage(EffectSheet, AssetName[31]);
  EffectSheet.SetColorKeyFromPixel00();
  for (int i = 0; i < 3; ++i) Sprite.DefineShape(2330 + i, &EffectSheet, Cell(32 * i, 0, 32, 32));

  GR2Sheet.Create(192, 1200);
  LoadArchiveImage(GR2Sheet, AssetName[27]);
  DefaultKey(GR2Sheet);
  GR3Sheet.Create(640, 960);
  LoadArchiveImage(GR3Sheet, AssetName[28]);
  DefaultKey(GR3Sheet);
  GR8Sheet.Create(320, 128);
  LoadArchiveImage(GR8Sheet, AssetName[29]);
  DefaultKey(GR8Sheet);
  // Surface units are cut from the sheet of their picture family, one strip
  // of frames per unit-type row, stacked in row order.
  int a = 0, b = 0, c = 0, y1 = 0, y2 = 0, y7 = 0;
  // The order of the Fig rows is the order of the strips. Two kind 1 rows of heights 24 and 32 get
  // shapes 1700 and 1701 at y 0, then 1702 and 1703 at y 24, and the next strip starts at 56.
  // Changing a row's height or kind therefore moves every later strip of that sheet.
  for (int row = 200; row <= 248; ++row) {
    const TFig& f = Fig[size_t(row)];
    switch (f.GraphicKind) {
      case 1:
        for (int i = 0; i < 2; ++i)
          Sprite.DefineShape(1700 + 2 * a + i, &GR2Sheet, Cell(i * f.PicWidth, y1, f.PicWidth, f.Height));
        ++a;
        y1 += f.Height;
        break;
      case 2:
        for (int i = 0; i < 3; ++i)
          Sprite.DefineShape(1800 + 3 * b + i, &GR3Sheet, Cell(i * f.PicWidth, y2, f.PicWidth, f.Height));
        ++b;
        y2 += f.Height;
        break;
      case 7:
        for (int i = 0; i < 8; ++i)
          Sprite.DefineShape(1920 + 8 * c + i, &GR8Sheet, Cell(i * f.PicWidth, y7, f.PicWidth, f.Height));
        ++c;
        y7 += f.Height;
        break;
      // Other kinds take neither a shape number nor space on a sheet.
      default: break;
    }
  }

  HudPanel.Create(640, 64);
  LoadArchiveImage(HudPanel, AssetName[18]);
  DefaultKey(HudPanel);
  Sprite.DefineShape(2400, &HudPanel, Cell(0, 0, 640, 64));
  GaugeFrame.Create(256, 256);
  LoadArchiveImage(GaugeFrame, AssetName[19]);
  DefaultKey(GaugeFrame);
  Sprite.DefineShape(2401, &GaugeFrame, Cell(0, 0, 32, 32));
  SilhouetteSheet.Create(432, 288);
  LoadArchiveImage(SilhouetteSheet, AssetName[30]);
  SilhouetteSheet.SetColorKeyFromPixel00();
  for (int i = 0; i < 7; ++i) Sprite.DefineShape(2410 + i, &SilhouetteSheet, Cell(0, 48 * i, 256, 48));
  StatusFrame.Create(128, 128);
  LoadArchiveImage(StatusFrame, AssetName[32]);
  DefaultKey(StatusFrame);
  Sprite.DefineShape(3000, &StatusFrame, Cell(0, 64, 108, 60));
}

}  // namespace orv
