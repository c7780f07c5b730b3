// orvtool sheets DIR: every picture the game loads, as a PNG with each shape's
// rectangle outlined and numbered, so that the art can be reviewed and a
// modder can see which part of which bitmap to replace.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <iostream>

#include "orvtool/Tool.h"
#include "platform/Files.h"

namespace orv::tool {

namespace {

// Out is mandatory on the command line, while an empty Dir makes RunSheets fall back to
// DefaultGameDir().
struct TSheetsOptions {
  std::string Out, Dir;
  bool Json = false;
};

// Surface is a borrowed pointer, and its address also decides which shapes belong to the sheet, so
// it must point at the very object the shapes were defined on and not at a copy.
struct TSheet {
  std::string Name;
  const TDDDDSurface* Surface;
};

// Transparent pixels of a keyed surface show as a dark checkerboard.
TDDDDSurface Backdrop(const TDDDDSurface& s, int scale) {
  TDDDDSurface out(s.Width() * scale, s.Height() * scale);
  for (int y = 0; y < out.Height(); ++y)
    for (int x = 0; x < out.Width(); ++x) {
      // Integer division turns each source pixel into a block of scale by scale output pixels. The
      // mask drops the top byte, so the comparison with the key looks at the colour alone.
      uint32_t p = s.Pixel(x / scale, y / scale) & 0xFFFFFF;
      // The squares are measured in output pixels and stay 8 wide at any scale: x = 0..7 in the
      // top row gives 0x1C1C22, x = 8..15 gives 0x2A2A30.
      if (s.HasColorKey && p == (s.ColorKey & 0xFFFFFF)) p = ((x / 8 + y / 8) % 2) ? 0x2A2A30 : 0x1C1C22;
      out.SetPixel(x, y, p);
    }
  return out;
}

// Outlines and numbers the shapes of surface s (drawn at scale).
void MarkShapes(TDDDDSurface& img, const TDDDDSprite& sprite, const TDDDDSurface* s, int scale, int& count) {
  TCanvas c(img);
  c.BrushStyle = TBrushStyle::Clear;
  c.Font.Name = "DejaVu Sans";
  c.Font.Size = 6;
  static const TColor kPens[3] = {0x00FFFF, 0xFF00FF, 0x00FF80};  // $00BBGGRR
  // The shape table is shared by all sheets, so every call walks the whole of it and keeps the
  // entries whose Surface is the same address as s. Guide, dialog and sky pictures held in locals
  // of RunSheets are matched the same way.
  for (int n = 0; n < kSpriteShapes; ++n) {
    const TSpriteShape& sh = sprite.Shape(n);
    if (sh.Surface != s) continue;
    ++count;
    const TRect r{sh.Rect.Left * scale, sh.Rect.Top * scale, sh.Rect.Right * scale, sh.Rect.Bottom * scale};
    c.PenColor = kPens[n % 3];
    c.PenStyle = TPenStyle::Solid;
    c.MoveTo(r.Left, r.Top);
    // Right and Bottom are exclusive, so the last column and row of the shape are one less. A
    // shape from 0 to 32 at scale 4 is outlined from 0 to 127, which keeps its line off a
    // neighbour starting at 128.
    c.LineTo(r.Right - 1, r.Top);
    c.LineTo(r.Right - 1, r.Bottom - 1);
    c.LineTo(r.Left, r.Bottom - 1);
    c.LineTo(r.Left, r.Top);
    // The number is written twice, first in black and then one pixel up and left in the pen
    // colour, so that it stays readable on bright art. Swapping the two would put the shadow on
    // top.
    c.Font.Color = 0;
    const std::string label = std::to_string(n);
    c.TextOut(r.Left + 2, r.Top + 2, label);
    c.Font.Color = kPens[n % 3];
    c.TextOut(r.Left + 1, r.Top + 1, label);
  }
}

int RunSheets(const TSheetsOptions& o) {
  std::string dir = o.Dir.empty() ? DefaultGameDir() : o.Dir;
  if (dir.back() != '/') dir += '/';
  std::error_code ec;
  // A folder that already exists is no error here; ec is set only when the path cannot be made a
  // directory.
  std::filesystem::create_directories(o.Out, ec);
  if (ec) {
    std::cerr << "orvtool sheets: cannot create " << o.Out << "\n";
    return 2;
  }
  TToolGame g(dir);
  TForm1& f = g.F;
  f.SeedFixed = true;
  f.ProgramDir = dir;
  f.InitGameTables();
  // The same loading the game does at start-up and at the first menu and
  // battle set-up, shapes included.
  f.LoadStartupAssets();
  f.LoadTitlePicture();
  f.CreateMenuAssets();
  // Menu picture i becomes shape 2530 + i, a strip of MenuPicSheet that is PicWidth wide and one
  // row high. With PicRow 3 it runs from 3 to 4 times kMenuRowHeight. These shapes must exist
  // before MarkShapes runs, or the sheet comes out without outlines.
  for (int i = 0; i < kMenuPictureCount; ++i) {
    const TMenuS& m = f.MenuItems[size_t(i)];
    f.Sprite.DefineShape(2530 + i, &f.MenuPicSheet,
                         {0, kMenuRowHeight * m.PicRow, m.PicWidth, kMenuRowHeight * m.PicRow + kMenuRowHeight});
  }
  f.Sprite.DefineShape(2645, &f.DiagramPic, {0, 0, 280, 200});
  f.CreateBattleAssets();
  // Sized once and not grown afterwards, because sheets keeps pointers to the elements and a
  // reallocation would leave them dangling.
  std::vector<TDDDDSurface> skies(4);
  for (int i = 0; i < 4; ++i) {
    f.LoadArchiveImage(skies[size_t(i)], f.SkyNames[size_t(i)]);
    skies[size_t(i)].SetColorKeyFromPixel00();
  }
  TDDDDSurface guide2, guide3, dialog;
  f.LoadBitmapFile(guide2, "bmp\\Qrefer2.bmp");
  f.LoadBitmapFile(guide3, "bmp\\Qrefer3.bmp");
  f.LoadBitmapFile(dialog, "bmp\\dialog.bmp");

  // The name is used both in the report and as the PNG's file name, so two sheets with the same
  // name would overwrite each other's picture.
  std::vector<TSheet> sheets = {{"plane", &f.PlaneSheet1},
                                {"plane2", &f.PlaneSheet2},
                                {"bomber", &f.BomberSheet},
                                {"dust", &f.DustSheet},
                                {"smoke", &f.SmokePic},
                                {"planelogo", &f.PortraitSheet},
                                {"orvgram3", &f.DiagramPic},
                                {"orvnmlogo", &f.NumberSheet},
                                {"title070", &f.TitlePic},
                                {"orvlogo1", &f.MenuTile},
                                {"oplogo", &f.MenuPicSheet},
                                {"bom3", &f.EffectSheet},
                                {"GR_2pat", &f.GR2Sheet},
                                {"GR_3pat", &f.GR3Sheet},
                                {"GR_8pat", &f.GR8Sheet},
                                {"orvparam2", &f.HudPanel},
                                {"orvgauge", &f.GaugeFrame},
                                {"backsisak", &f.SilhouetteSheet},
                                {"status", &f.StatusFrame},
                                {"airport", &f.AirportTex},
                                {"minikumo2", &f.CloudTex[0]},
                                {"minikumo1", &f.CloudTex[1]},
                                {"Qrefer2", &guide2},
                                {"Qrefer3", &guide3},
                                {"dialog", &dialog}};
  for (int i = 0; i < 12; ++i) {
    std::string file = f.SkinFiles[size_t(i)];
    // Keeps what follows the last slash or backslash. Without a separator find_last_of gives npos,
    // and npos + 1 wraps to 0, so the whole name is kept.
    std::string base = file.substr(file.find_last_of("\\/") + 1);
    // Cuts the last four characters, a dot and a three-letter extension; the name must be at least
    // that long.
    sheets.push_back({base.substr(0, base.size() - 4), &f.SkinTex[size_t(i)]});
  }
  for (int i = 0; i < 4; ++i) {
    const std::string& n = f.SkyNames[size_t(i)];
    sheets.push_back({n.substr(0, n.size() - 4), &skies[size_t(i)]});
  }

  nlohmann::json report = nlohmann::json::array();
  int failures = 0;
  for (const TSheet& sh : sheets) {
    nlohmann::json entry = {{"name", sh.Name}, {"width", sh.Surface->Width()}, {"height", sh.Surface->Height()}};
    // A picture that did not load is counted as a failure but does not stop the run. Its entry
    // gets no "shapes" or "file", which is why the text output tests for the key first.
    if (sh.Surface->Empty()) {
      entry["error"] = "not loaded";
      ++failures;
      report.push_back(entry);
      continue;
    }
    // Small pictures are enlarged so that their numbers can be read.
    const int longest = std::max(sh.Surface->Width(), sh.Surface->Height());
    // A longest side of 200 is drawn at 4 and becomes 800, 201 to 450 is drawn at 2 and becomes at
    // most 900, and anything larger keeps its size.
    const int scale = longest <= 200 ? 4 : longest <= 450 ? 2 : 1;
    TDDDDSurface img = Backdrop(*sh.Surface, scale);
    int shapes = 0;
    MarkShapes(img, f.Sprite, sh.Surface, scale, shapes);
    const std::string path = o.Out + "/" + sh.Name + ".png";
    std::string e = WritePng(img, path);
    // WritePng answers with an empty string on success and the error text otherwise.
    if (!e.empty()) {
      entry["error"] = e;
      ++failures;
    }
    entry["shapes"] = shapes;
    entry["file"] = path;
    report.push_back(entry);
  }
  std::vector<std::string> reports = g.H.TakeReports();
  if (o.Json) {
    std::cout << nlohmann::json{{"sheets", report}, {"reports", reports}}.dump(2) << "\n";
  } else {
    for (const auto& e : report) {
      // The name is fetched as a std::string because streaming the JSON value itself would print
      // it in quotes; the numbers can be streamed directly.
      std::cout << e["name"].get<std::string>() << ": " << e["width"] << " x " << e["height"];
      if (e.contains("shapes")) std::cout << ", " << e["shapes"] << " shapes";
      if (e.contains("error")) std::cout << "  (" << e["error"].get<std::string>() << ")";
      std::cout << "\n";
    }
    for (const std::string& r : reports) std::cout << "report: " << r << "\n";
  }
  // One missing picture, failed write or platform report is enough for exit code 1. Code 2 is kept
  // for an output folder that cannot be created.
  return failures == 0 && reports.empty() ? 0 : 1;
}

}  // namespace

void AddSheetsCommand(CLI::App& app) {
  // CLI11 fills the options during parsing, after this function has returned. The callback's copy
  // of the shared pointer keeps them alive until then.
  auto o = std::make_shared<TSheetsOptions>();
  CLI::App* c = app.add_subcommand("sheets", "write every game picture as a PNG with its shapes outlined and numbered");
  c->add_option("out", o->Out, "folder for the PNG files")->required();
  c->add_option("--dir", o->Dir, "game folder (default: the built one)");
  c->add_flag("--json", o->Json, "print JSON instead of text");
  c->callback([o] {
    int rc = RunSheets(*o);
    if (rc != 0) throw CLI::RuntimeError(rc);
  });
}

}  // namespace orv::tool
