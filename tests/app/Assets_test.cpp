// The asset registry (surfaces, shapes, registers, start-up loading) and the
// generated game folder (every file present, parsable, sized as the shapes
// need, and reproduced byte for byte by the generator).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "GameFixture.h"
#include "orvtool/Tool.h"
#include "platform/Archive.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "ui/LanguageRow.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using test::TTestGame;

// ORV_GAME_DIR comes from the build. The slash is needed because file names are appended to this
// string as they are.
const std::string kGame = std::string(ORV_GAME_DIR) + "/";

// A game with the start-up pictures and the battle's pictures loaded from the built folder.
struct TLoadedGame : TTestGame {
  // The base constructor builds the unit tables first. CreateBattleAssets cuts the surface units'
  // shapes by those tables, so the order matters.
  TLoadedGame() : TTestGame(kGame) {
    F.LoadStartupAssets();
    F.CreateMenuAssets();
    F.CreateBattleAssets();
  }
};

void ExpectShape(const TForm1& f, int n, const TDDDDSurface* s, TRect r) {
  const TSpriteShape& sh = f.Sprite.Shape(n);
  // Surfaces are compared by address: a shape must point at the very sheet named, not at one that
  // looks the same.
  EXPECT_EQ(sh.Surface, s) << "shape " << n;
  EXPECT_EQ(sh.Rect.Left, r.Left) << "shape " << n;
  EXPECT_EQ(sh.Rect.Top, r.Top) << "shape " << n;
  EXPECT_EQ(sh.Rect.Right, r.Right) << "shape " << n;
  EXPECT_EQ(sh.Rect.Bottom, r.Bottom) << "shape " << n;
}

// Aircraft shape numbers are 16 * row + frame, with 32-pixel cells. Rows 0 to 49 lie on the first
// sheet; from row 50 the second sheet starts again at the top, so row 67 is at y = 17 * 32 = 544
// and frame 15 at x = 480.
TEST(AssetShapes, AircraftRowsSplitBetweenTheTwoSheets) {
  TLoadedGame g;
  const TForm1& f = g.F;
  struct TCase {
    int Row, Frame;
    const TDDDDSurface* Sheet;
    int X, Y;
  };
  const TCase cases[] = {
      {0, 0, &f.PlaneSheet1, 0, 0},       {0, 15, &f.PlaneSheet1, 480, 0}, {49, 0, &f.PlaneSheet1, 0, 1568},
      {49, 8, &f.PlaneSheet1, 256, 1568}, {50, 0, &f.PlaneSheet2, 0, 0},   {50, 7, &f.PlaneSheet2, 224, 0},
      {67, 15, &f.PlaneSheet2, 480, 544},
  };
  for (const TCase& c : cases) ExpectShape(f, 16 * c.Row + c.Frame, c.Sheet, {c.X, c.Y, c.X + 32, c.Y + 32});
  // Tag pictures: 32 x 16 at x 512 of the row's sheet.
  ExpectShape(f, 2049, &f.PlaneSheet1, {512, 1568, 544, 1584});
  // Shape 2050 belongs to row 50, the first of the second sheet, while 2049 above sits at 49 * 32
  // = 1568 on the first.
  ExpectShape(f, 2050, &f.PlaneSheet2, {512, 0, 544, 16});
  // Heavy bombers: two facings and a small picture per 32-pixel row.
  ExpectShape(f, 1600 + 2 * 5 + 1, &f.BomberSheet, {64, 160, 128, 192});
  // This is row 5 again, at y = 160, but only 16 pixels high and to the right of the two 64-pixel
  // facings.
  ExpectShape(f, 2105, &f.BomberSheet, {128, 160, 160, 176});
  // The sixth bomber's row lies below 160 and still has a picture.
  EXPECT_GE(f.BomberSheet.Height(), 192);
  // The number 1088 is 16 * 68, one past the last frame of row 67, and has to stay unregistered.
  EXPECT_EQ(f.Sprite.Shape(1088).Surface, nullptr);
}

TEST(AssetShapes, SmallShapesAndNumberSheet) {
  TLoadedGame g;
  const TForm1& f = g.F;
  ExpectShape(f, 2200, &f.DustSheet, {0, 0, 1, 1});
  ExpectShape(f, 2204, &f.DustSheet, {4, 0, 5, 1});
  ExpectShape(f, 2241, &f.DustSheet, {0, 160, 256, 192});
  ExpectShape(f, 2265, &f.DustSheet, {224, 368, 256, 400});
  ExpectShape(f, 2636, &f.DustSheet, {96, 304, 192, 320});
  ExpectShape(f, 2305, &f.SmokePic, {0, 0, 32, 32});
  ExpectShape(f, 2508, &f.NumberSheet, {144, 0, 158, 14});
  ExpectShape(f, 2219, &f.NumberSheet, {8, 34, 10, 36});
  ExpectShape(f, 2452, &f.NumberSheet, {32, 32, 40, 40});
  // Portrait cells are 192 by 96, so this is column 9 of row 6 on a sheet 1920 pixels wide.
  ExpectShape(f, 2869, &f.PortraitSheet, {1728, 576, 1920, 672});
  ExpectShape(f, 3000, &f.StatusFrame, {0, 64, 108, 124});
  // PlaceSilhouettes can choose no higher shape than this, 2409 + 7; it is the seventh 48-pixel
  // row.
  ExpectShape(f, 2416, &f.SilhouetteSheet, {0, 288, 256, 336});
}

// The wipe stripes are shape 2200 stretched over the screen: its pixel must
// not be the transparent colour of its sheet, or the wipe would show nothing.
TEST(AssetShapes, WipeColourIsPixel00OfTheSmallShapesAndIsOpaque) {
  TLoadedGame g;
  const TDDDDSurface& d = g.F.DustSheet;
  ASSERT_TRUE(d.HasColorKey);
  EXPECT_NE(d.Pixel(0, 0) & 0xFFFFFF, d.ColorKey & 0xFFFFFF);
  TDDDDSprReg& r = g.F.Sprite.Reg(3300);
  r.Shape = 2200;
  // One source pixel fills 640 by 2, so the point (320, 1) read below checks the stretch in both
  // directions.
  r.SetDisplaySize(640, 2);
  r.Visible = true;
  r.Z = 16;
  g.F.BackBuffer.Fill(0);
  g.F.Sprite.Draw(g.F.BackBuffer);
  EXPECT_EQ(g.F.BackBuffer.Pixel(320, 1) & 0xFFFFFF, d.Pixel(0, 0) & 0xFFFFFF);
}

TEST(AssetShapes, SurfaceUnitsAreCutByPictureKindInRowOrder) {
  // A TLoadedGame would not do here: the rows must be changed before CreateBattleAssets reads
  // them.
  TTestGame g(kGame);
  TForm1& f = g.F;
  // The real units' rows are emptied, so that only the six rows set below can take shapes.
  for (int row = 200; row <= 248; ++row) f.Fig[size_t(row)].GraphicKind = 0;
  auto set = [&](int row, int kind, int w, int h) {
    f.Fig[size_t(row)].GraphicKind = kind;
    f.Fig[size_t(row)].PicWidth = w;
    f.Fig[size_t(row)].Height = h;
  };
  set(200, 1, 40, 24);
  set(201, 7, 32, 32);
  set(202, 0, 50, 50);  // no picture kind: no shapes, no room taken
  set(203, 1, 30, 16);
  set(204, 2, 64, 48);
  set(205, 2, 20, 32);
  f.CreateBattleAssets();
  // Units of one kind are numbered and stacked in table order, whatever their row number. Row 203
  // is the second unit of kind 1 and so gets shapes 1702 and 1703, which start at y = 24, below
  // the first unit, and end at 24 + 16 = 40.
  ExpectShape(f, 1700, &f.GR2Sheet, {0, 0, 40, 24});
  ExpectShape(f, 1701, &f.GR2Sheet, {40, 0, 80, 24});
  ExpectShape(f, 1702, &f.GR2Sheet, {0, 24, 30, 40});
  ExpectShape(f, 1703, &f.GR2Sheet, {30, 24, 60, 40});
  EXPECT_EQ(f.Sprite.Shape(1704).Surface, nullptr);
  for (int i = 0; i < 8; ++i) ExpectShape(f, 1920 + i, &f.GR8Sheet, {32 * i, 0, 32 * i + 32, 32});
  EXPECT_EQ(f.Sprite.Shape(1928).Surface, nullptr);
  // Kind 2 takes three shapes per unit: 1802 is the third of a 64-pixel one, at x = 128, and 1803
  // opens the next unit at y = 48.
  ExpectShape(f, 1802, &f.GR3Sheet, {128, 0, 192, 48});
  ExpectShape(f, 1803, &f.GR3Sheet, {0, 48, 20, 80});
  ExpectShape(f, 1805, &f.GR3Sheet, {40, 48, 60, 80});
  EXPECT_EQ(f.Sprite.Shape(1806).Surface, nullptr);
}

TEST(AssetShapes, EveryUnitTypePictureFitsItsSheet) {
  TLoadedGame g;
  for (int n = 1700; n < 2000; ++n) {
    const TSpriteShape& s = g.F.Sprite.Shape(n);
    if (!s.Surface) continue;
    // The airfield's intact frame is never shown: its body stays hidden.
    if (n == 1701) continue;
    // Right and bottom are exclusive, so a shape may end exactly at the sheet's size.
    EXPECT_LE(s.Rect.Right, s.Surface->Width()) << "shape " << n;
    EXPECT_LE(s.Rect.Bottom, s.Surface->Height()) << "shape " << n;
  }
}

TEST(AssetRegisters, LayersSetAtStartUp) {
  TLoadedGame g;
  // Neighbouring registers mark where one run of layers ends and the next begins; 3180 is a single
  // register on layer 12 between two on layer 0.
  const std::pair<int, int> layers[] = {{0, 0},     {899, 0},   {900, 10},  {1399, 10}, {1400, 0}, {1799, 0},
                                        {1800, 12}, {3099, 12}, {3100, 10}, {3150, 10}, {3151, 0}, {3179, 0},
                                        {3180, 12}, {3181, 0},  {3899, 0},  {3900, 11}, {4199, 11}};
  for (auto [reg, z] : layers) EXPECT_EQ(g.F.Sprite.Reg(reg).Z, z) << "register " << reg;
  const TDDDDSprReg& banner = g.F.Sprite.Reg(3180);
  EXPECT_EQ(banner.Shape, 2240);
  EXPECT_EQ(banner.X, 192);
  EXPECT_EQ(banner.Y, 425);
  for (int i = 0; i < 30; ++i) {
    const TDDDDSprReg& r = g.F.Sprite.Reg(3100 + i);
    EXPECT_TRUE(r.Visible);
    EXPECT_GE(r.Shape, 2200);
    EXPECT_LE(r.Shape, 2204);
    EXPECT_GE(g.F.CloudDepth[size_t(i)], 1);
    EXPECT_LE(g.F.CloudDepth[size_t(i)], 4);
  }
}

// Start-up in a folder with an empty archive and no bitmaps or waves: every
// load is reported, in the order start-up makes them.
TEST(AssetStartup, LoadsInStartUpOrder) {
  std::string dir = test::MakeTempDir();
  ASSERT_FALSE(dir.empty());
  ASSERT_EQ(WriteArchive(dir + "orv.qda", {}), "");
  test::WriteFile(dir + "brief.orv", "[TUTO1 x#y TUTO1]\r\n");
  // The folders are there, empty: each file is missing on its own.
  fs::create_directories(dir + "bmp");
  fs::create_directories(dir + "wav");
  TTestGame g(dir, false);
  ASSERT_TRUE(g.F.DDDD1Init());
  EXPECT_EQ(g.F.GameState, gsTitle);
  std::vector<std::string> reports = g.H.AllReports();
  const std::vector<std::string> order = {"Sk_Sea.bmp",    "Sk_miniisle.bmp", "airport.bmp",  "minikumo2.bmp",
                                          "minikumo1.bmp", "dust.bmp",        "plane.bmp",    "plane2.bmp",
                                          "bomber.bmp",    "planelogo.bmp",   "orvgram3.bmp", "orvnmlogo.bmp",
                                          "wav_gun77.wav", "wav_engine.wav",  "title070.bmp"};
  size_t last = 0;
  for (const std::string& name : order) {
    size_t at = reports.size();
    for (size_t i = 0; i < reports.size(); ++i)
      if (reports[i].find(name) != std::string::npos) {
        at = i;
        break;
      }
    ASSERT_LT(at, reports.size()) << name << " was not reported";
    EXPECT_GE(at, last) << name << " loaded out of order";
    last = at;
  }
  // Battle and menu pictures wait for their set-up.
  for (const char* later : {"oplogo.bmp", "GR_2pat.bmp", "orvparam2.bmp"})
    for (const std::string& r : reports) EXPECT_EQ(r.find(later), std::string::npos) << r;
  fs::remove_all(dir);
}

TEST(AssetStartup, BuiltFolderStartsCleanly) {
  // Start-up writes the options file: it runs in a copy of the folder.
  tool::TWorkDir work;
  ASSERT_EQ(work.Make(kGame, ""), "");
  TTestGame g(work.Path(), false);
  ASSERT_TRUE(g.F.DDDD1Init());
  EXPECT_TRUE(g.H.AllReports().empty()) << g.H.AllReports().front();
  EXPECT_TRUE(g.H.MessageBoxes().empty());
  // One blank frame per archive picture, and one for the smoke picture.
  EXPECT_EQ(g.H.Presents(), 9);
  EXPECT_EQ(g.H.Beeps(), 6);
  for (int slot : {0, 1, 2, 3, 4, 6, 8, 10, 11, 12, 13, 14, 15, 16, 18, 30, 31, 32, 35})
    EXPECT_TRUE(g.H.HasWave(slot)) << "slot " << slot;
  // The music is read when it is first played: every generated piece is taken.
  EXPECT_TRUE(g.H.PiecesRead().empty());
  for (const char* piece : {"bgm1", "bgm2", "bgm3", "bgm4"}) {
    g.H.Play(piece);
    EXPECT_TRUE(g.H.HasPiece(piece)) << piece;
  }
  EXPECT_TRUE(g.H.AllReports().empty()) << g.H.AllReports().front();
}

// Every shape registered at start-up, menu set-up and battle set-up shows
// something: some pixel of its rectangle differs from the transparent colour
// (black where the surface has none). The one-pixel cells are colours.
TEST(AssetStartup, EveryRegisteredShapeShowsAPicture) {
  tool::TWorkDir work;
  ASSERT_EQ(work.Make(kGame, ""), "");
  TTestGame g(work.Path(), false);
  ASSERT_TRUE(g.F.DDDD1Init());
  g.F.CreateMenuAssets();
  g.F.MenuSetupShapes();
  g.F.CreateBattleAssets();
  int defined = 0;
  for (int n = 0; n < kSpriteShapes; ++n) {
    const TSpriteShape& sh = g.F.Sprite.Shape(n);
    if (!sh.Surface) continue;
    ++defined;
    if (sh.Rect.Width() == 1 && sh.Rect.Height() == 1) continue;
    const uint32_t clear = sh.Surface->HasColorKey ? sh.Surface->ColorKey : 0;
    bool painted = false;
    for (int y = sh.Rect.Top; y < sh.Rect.Bottom && !painted; ++y)
      for (int x = sh.Rect.Left; x < sh.Rect.Right && !painted; ++x) painted = sh.Surface->Pixel(x, y) != clear;
    EXPECT_TRUE(painted) << "shape " << n << " at (" << sh.Rect.Left << ", " << sh.Rect.Top << ")";
  }
  // This keeps the test from passing on an empty table. The 68 aircraft rows alone account for 68
  // * 16 = 1088 shapes.
  EXPECT_GT(defined, 1400);  // aircraft, bombers, surface units, small shapes, HUD, portraits
}

// ---- the generated files --------------------------------------------------------

struct TSize {
  int W, H;
};

TEST(GeneratedFiles, PicturesParseAtTheirSizes) {
  // The heavy-bomber and silhouette sheets are taller than the registry's
  // surfaces so that their last rows have pictures.
  const std::map<std::string, TSize> archive = {
      {"plane.bmp", {640, 1600}},     {"plane2.bmp", {640, 1600}},  {"dust.bmp", {256, 400}},
      {"title070.bmp", {640, 480}},   {"orvlogo1.bmp", {128, 120}}, {"orvparam2.bmp", {640, 64}},
      {"orvgauge.bmp", {256, 256}},   {"orvnmlogo.bmp", {176, 40}}, {"oplogo.bmp", {400, 1200}},
      {"planelogo.bmp", {1920, 960}}, {"orvgram3.bmp", {280, 200}}, {"bomber.bmp", {640, 192}},
      {"GR_2pat.bmp", {384, 1200}},   {"GR_3pat.bmp", {640, 960}},  {"GR_8pat.bmp", {320, 128}},
      {"backsisak.bmp", {432, 336}},  {"bom3.bmp", {96, 32}},       {"status.bmp", {128, 128}},
      {"Sora0a.bmp", {16, 960}},      {"Sora1a.bmp", {16, 960}},    {"Sora2.bmp", {16, 960}},
      {"Sora3.bmp", {16, 960}},       {"keylogo.bmp", {130, 40}},   {"langlogo.bmp", {400, 80}}};
  TArchive a;
  ASSERT_EQ(a.Open(kGame + "orv.qda"), "");
  std::vector<std::string> names = a.Names();
  EXPECT_EQ(names.size(), archive.size());
  for (const auto& [name, size] : archive) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name << " (exact letter case)";
    std::vector<uint8_t> bytes;
    ASSERT_EQ(a.Read(name, bytes), "");
    TDDDDSurface s;
    ASSERT_EQ(s.LoadBMPFromMemory(bytes.data(), bytes.size(), name), "");
    EXPECT_EQ(s.Width(), size.W) << name;
    EXPECT_EQ(s.Height(), size.H) << name;
    EXPECT_EQ(bytes[28], 24) << name << " is not a 24-bit bitmap";
  }
  const std::map<std::string, TSize> files = {
      {"Qrefer2.bmp", {640, 480}},       {"Qrefer3.bmp", {640, 480}},     {"Sk_Sea.bmp", {256, 128}},
      {"Sk_Land.bmp", {256, 128}},       {"Sk_Island.bmp", {256, 128}},   {"Sk_bay.bmp", {256, 128}},
      {"sk_city.bmp", {256, 128}},       {"sk_sand.bmp", {256, 128}},     {"sk_landtosea.bmp", {256, 128}},
      {"Sk_minicity.bmp", {256, 128}},   {"Sk_minisand.bmp", {256, 128}}, {"Sk_citytoland.bmp", {256, 128}},
      {"Sk_sandtoland.bmp", {256, 128}}, {"Sk_miniisle.bmp", {256, 128}}, {"airport.bmp", {256, 32}},
      {"smoke.bmp", {32, 32}},           {"minikumo2.bmp", {128, 128}},   {"minikumo1.bmp", {128, 128}},
      {"dialog.bmp", {238, 225}}};
  for (const auto& [name, size] : files) {
    ASSERT_TRUE(FileExists(kGame + "bmp/" + name)) << name << " (exact letter case)";
    TDDDDSurface s;
    ASSERT_EQ(s.LoadBMPFromFile(kGame + "bmp/" + name), "");
    EXPECT_EQ(s.Width(), size.W) << name;
    EXPECT_EQ(s.Height(), size.H) << name;
  }
}

// The archive's own decoder takes every picture of the generated archive
// whole: not one is read again through libzip (a wrong byte would fail its
// CRC and be mended that way unseen), and the pixels are libzip's.
TEST(GeneratedFiles, ArchivePicturesInflateWithoutLibzip) {
  TArchive plain, ahead;
  ASSERT_EQ(plain.Open(kGame + "orv.qda"), "");
  ASSERT_EQ(ahead.Open(kGame + "orv.qda"), "");
  const std::vector<std::string> names = plain.Names();
  ASSERT_FALSE(names.empty());
  ahead.Prefetch(names);
  for (const std::string& name : names) {
    std::vector<uint8_t> bytes;
    ASSERT_EQ(plain.Read(name, bytes), "") << name;
    TDDDDSurface want;
    ASSERT_EQ(want.LoadBMPFromMemory(bytes.data(), bytes.size(), name), "") << name;
    for (const TArchive* a : {&plain, &ahead}) {
      TDDDDSurface got;
      ASSERT_EQ(a->ReadPicture(name, got), "") << name;
      ASSERT_EQ(got.Width(), want.Width()) << name;
      ASSERT_EQ(got.Height(), want.Height()) << name;
      EXPECT_TRUE(std::equal(got.Pixels(), got.Pixels() + size_t(got.Width()) * got.Height(), want.Pixels())) << name;
    }
  }
  EXPECT_EQ(plain.DecoderFallbacks(), 0u);
  EXPECT_EQ(ahead.DecoderFallbacks(), 0u);
  // The game's own start-up reads, ahead of time and on demand.
  TLoadedGame g;
  ASSERT_TRUE(g.F.Archive);
  EXPECT_EQ(g.F.Archive->DecoderFallbacks(), 0u);
}

// Neighbouring terrain blocks share the class of their touching sectors, and
// the skins repeat with the same texels there, so no seam shows: the edge
// columns of a class are the same in every skin, mirrored or not.
TEST(GeneratedFiles, TerrainSkinsJoinWithoutSeams) {
  const char* files[12] = {"Sk_Sea",      "Sk_Land",       "Sk_Island",     "Sk_bay",
                           "sk_city",     "sk_sand",       "sk_landtosea",  "Sk_minicity",
                           "Sk_minisand", "Sk_citytoland", "Sk_sandtoland", "Sk_miniisle"};
  // Each skin has twelve class digits, one per sector. Only the first and last are used here, as
  // they name the edges that touch a neighbour.
  const char* patterns[12] = {"000000000000", "333333333333", "023333333320", "000111111123",
                              "444444444444", "555555555555", "000023333333", "324444444423",
                              "325555555523", "333324444444", "333325555555", "000023320000"};
  std::map<char, std::vector<uint32_t>> leftEdge, rightEdge;
  for (int i = 0; i < 12; ++i) {
    TDDDDSurface s;
    ASSERT_EQ(s.LoadBMPFromFile(kGame + "bmp/" + files[i] + ".bmp"), "");
    std::vector<uint32_t> left, right;
    for (int y = 0; y < s.Height(); ++y) {
      left.push_back(s.Pixel(0, y));
      right.push_back(s.Pixel(s.Width() - 1, y));
    }
    // The first skin with a class stores its edge column and each later one must match it; left
    // and right edges are kept in separate maps. Sk_bay runs from class 0 to class 3, so its left
    // column has to equal Sk_Sea's and its right column Sk_Land's.
    for (auto [cls, col, map] :
         {std::tuple{patterns[i][0], left, &leftEdge}, std::tuple{patterns[i][11], right, &rightEdge}}) {
      if (map->count(cls))
        EXPECT_EQ((*map)[cls], col) << files[i] << " edge of class " << cls;
      else
        (*map)[cls] = col;
    }
  }
}

struct TWavInfo {
  int Format = 0, Channels = 0, Rate = 0, Bits = 0;
  std::vector<int16_t> Samples;
};

// Walks the RIFF chunks from byte 12 and picks up the format and the samples, passing over other
// chunks. Samples are read as 16-bit whatever the format says; the caller checks Bits. False also
// means that no sample was found, so after true a caller can divide by the count.
bool ParseWav(const std::vector<uint8_t>& b, TWavInfo& w) {
  auto u16 = [&](size_t i) { return int(b[i] | b[i + 1] << 8); };
  // The top byte is widened first, as shifting an int by 24 could reach the sign bit.
  auto u32 = [&](size_t i) { return uint32_t(b[i] | b[i + 1] << 8 | b[i + 2] << 16 | uint32_t(b[i + 3]) << 24); };
  if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
    return false;
  for (size_t i = 12; i + 8 <= b.size();) {
    std::string id(b.begin() + long(i), b.begin() + long(i) + 4);
    uint32_t len = u32(i + 4);
    if (id == "fmt ") {
      w.Format = u16(i + 8);
      w.Channels = u16(i + 10);
      w.Rate = int(u32(i + 12));
      w.Bits = u16(i + 22);
    } else if (id == "data") {
      for (size_t k = i + 8; k + 1 < i + 8 + len && k + 1 < b.size(); k += 2) w.Samples.push_back(int16_t(u16(k)));
    }
    // Chunks are padded to an even length: 5 bytes of data advance i by 8 + 5 + 1 = 14.
    i += 8 + len + (len & 1);
  }
  return !w.Samples.empty();
}

TEST(GeneratedFiles, WavesArePcmThatNeverClips) {
  THeadless h(kGame);
  std::vector<double> loudness;
  for (int slot = 0; slot < 40; ++slot) {
    const char* file = TForm1::WaveFile(slot);
    if (!file) continue;
    EXPECT_EQ(h.LoadWave(slot, file), "") << file;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadFileBytes(ResolvePath(kGame, file), bytes)) << file;
    TWavInfo w;
    ASSERT_TRUE(ParseWav(bytes, w)) << file;
    EXPECT_EQ(w.Format, 1) << file;
    EXPECT_EQ(w.Bits, 16) << file;
    EXPECT_TRUE(w.Channels == 1 || w.Channels == 2) << file;
    EXPECT_TRUE(w.Rate == 22050 || w.Rate == 44100) << file;
    int peak = 0;
    double sum = 0;
    for (int16_t s : w.Samples) {
      peak = std::max(peak, std::abs(int(s)));
      sum += double(s) * s;
    }
    EXPECT_LT(peak, 32000) << file << " clips";
    EXPECT_GT(peak, 4000) << file << " is nearly silent";
    // Loudness is the root mean square over all samples, with both channels of a stereo file
    // counted together.
    loudness.push_back(std::sqrt(sum / double(w.Samples.size())));
  }
  EXPECT_EQ(loudness.size(), 19u);
  // Comparable loudness: no effect is more than five times as loud as another.
  auto [lo, hi] = std::minmax_element(loudness.begin(), loudness.end());
  EXPECT_LT(*hi / *lo, 5.0);
}

struct TMidiInfo {
  int Format = -1, Tracks = 0, Division = 0;
  double Seconds = 0;
  long EndTick = 0;
  bool Balanced = true, EndsAgree = true;
};

// A small reader of Standard MIDI Files: enough to check structure and length.
bool ParseMidi(const std::vector<uint8_t>& b, TMidiInfo& m) {
  // Numbers in MIDI files are big-endian. at() throws beyond the end, so a truncated file fails
  // the test instead of being read past its data.
  auto be = [&](size_t i, int n) {
    uint32_t v = 0;
    for (int k = 0; k < n; ++k) v = v << 8 | b.at(i + size_t(k));
    return v;
  };
  if (b.size() < 14 || std::string(b.begin(), b.begin() + 4) != "MThd") return false;
  m.Format = int(be(8, 2));
  m.Tracks = int(be(10, 2));
  m.Division = int(be(12, 2));
  size_t i = 14;
  // The unit is microseconds per quarter note; 500000, or 120 beats a minute, holds until a tempo
  // event is met.
  uint32_t tempo = 500000;
  for (int t = 0; t < m.Tracks; ++t) {
    if (std::string(b.begin() + long(i), b.begin() + long(i) + 4) != "MTrk") return false;
    size_t end = i + 8 + be(i + 4, 4), j = i + 8;
    long tick = 0;
    bool eot = false;
    std::map<int, int> on;
    uint8_t status = 0;
    while (j < end) {
      uint32_t d = 0;
      uint8_t c;
      // Delta times come in 7-bit groups, high one first, with the top bit set on all but the
      // last: 0x81 0x48 is 1 * 128 + 72 = 200.
      do {
        c = b.at(j++);
        d = d << 7 | (c & 0x7F);
      } while (c & 0x80);
      tick += long(d);
      // With running status a byte below 0x80 is already data, and the previous status stays in
      // force.
      if (b.at(j) & 0x80) status = b.at(j++);
      if (status == 0xFF) {
        uint8_t type = b.at(j++);
        // The length is read as one byte, which is enough for meta events shorter than 128 bytes.
        uint32_t len = b.at(j++);
        if (type == 0x51) tempo = be(j, 3);
        if (type == 0x2F) eot = true;
        j += len;
      } else if ((status & 0xF0) == 0x90 || (status & 0xF0) == 0x80) {
        // Channel and note share one key, so the same note on two channels is counted apart:
        // channel 2, note 60 is 2 * 256 + 60 = 572.
        int key = (status & 15) << 8 | b.at(j);
        // A note-on with velocity 0 is a note-off by the MIDI standard.
        bool noteOn = (status & 0xF0) == 0x90 && b.at(j + 1) > 0;
        on[key] += noteOn ? 1 : -1;
        j += 2;
      } else if ((status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0) {
        // Program change and channel pressure carry one data byte, the other channel messages two.
        j += 1;
      } else {
        j += 2;
      }
    }
    for (auto [k, n] : on) m.Balanced = m.Balanced && n == 0;
    if (!eot) return false;
    // The first track sets the mark; a later one that ends elsewhere clears the flag.
    if (t > 0 && tick != m.EndTick) m.EndsAgree = false;
    m.EndTick = std::max(m.EndTick, tick);
    i = end;
  }
  // The last tempo read is applied to the whole length. With 480 ticks a quarter at the default
  // tempo, 57600 ticks are 120 quarters of half a second, or 60 seconds.
  m.Seconds = double(m.EndTick) / m.Division * tempo / 1e6;
  return true;
}

TEST(GeneratedFiles, MusicPiecesAreLoopableMidiOfAMinuteOrMore) {
  for (const char* name : {"Bgm1", "Bgm2", "Bgm3", "Bgm4"}) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadFileBytes(kGame + "wav/" + name + ".mid", bytes)) << name;
    TMidiInfo m;
    ASSERT_TRUE(ParseMidi(bytes, m)) << name;
    EXPECT_TRUE(m.Format == 0 || m.Format == 1) << name;
    EXPECT_GE(m.Seconds, 60.0) << name;
    EXPECT_TRUE(m.Balanced) << name << ": a note is left sounding";
    EXPECT_TRUE(m.EndsAgree) << name << ": the tracks end at different times";
    // A whole number of 4/4 bars, so the loop restarts on a downbeat.
    EXPECT_EQ(m.EndTick % (4 * m.Division), 0) << name;
  }
}

// Every built-in mission with a code has its own briefing of several lines.
TEST(GeneratedFiles, BriefingForEveryMission) {
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadLines(kGame + "brief.orv", lines));
  std::string text;
  for (const std::string& l : lines) text += Cp932ToUtf8(l);
  TTestGame g(kGame);
  g.F.BuildCatalogue();
  int missions = 0;
  for (const TMissionData& m : g.F.MissionData) {
    if (m.CodeName.empty()) continue;
    ++missions;
    // A section opens with a bracket and the code and closes with the code and a bracket, like the
    // one LoadsInStartUpOrder writes for TUTO1.
    const size_t a = text.find("[" + m.CodeName), b = text.find(m.CodeName + "]");
    ASSERT_NE(a, std::string::npos) << m.CodeName;
    ASSERT_NE(b, std::string::npos) << m.CodeName;
    ASSERT_LT(a, b) << m.CodeName;
    const std::string section = text.substr(a, b - a);
    // The first "[" + code must open this mission's section, not a longer code's.
    const char next = text[a + 1 + m.CodeName.size()];
    // The search stops at the first match, so a code ending in 1 could meet a code ending in 10
    // before its own section.
    EXPECT_FALSE(next >= '0' && next <= '9') << m.CodeName << " finds another mission's section";
    EXPECT_GE(std::count(section.begin(), section.end(), '#'), 4) << m.CodeName;
  }
  EXPECT_EQ(missions, 21);
}

// Each menu item's picture lies within its width; the value strips hold one
// choice per marker stop (40 pixels apart on screen, 80 in the picture).
TEST(GeneratedFiles, MenuPicturesFitTheMenuItemTable) {
  TLoadedGame g;
  const TDDDDSurface& s = g.F.MenuPicSheet;
  for (int id = 0; id < kMenuPictureCount; ++id) {
    const TMenuS& m = g.F.MenuItems[size_t(id)];
    // These count the non-black pixels of the item's picture row, split at its width. An item of
    // width 0 has to be blank, as every painted pixel would count as outside.
    int inside = 0, outside = 0;
    for (int y = kMenuRowHeight * m.PicRow; y < kMenuRowHeight * (m.PicRow + 1); ++y)
      for (int x = 0; x < s.Width(); ++x)
        if ((s.Pixel(x, y) & 0xFFFFFF) != 0) ++(x < m.PicWidth ? inside : outside);
    EXPECT_EQ(outside, 0) << "item " << id;
    if (m.PicWidth > 0) {
      EXPECT_GT(inside, 0) << "item " << id;
    }
  }
  for (auto [id, stops] : {std::pair{18, 2}, std::pair{19, 4}})
    for (int k = 0; k < stops; ++k) {
      // Item 19 is 310 pixels wide, so its four stops at x = 30, 110, 190 and 270 are all probed;
      // a stop beyond an item's width is passed over.
      int x = 30 + 80 * k, y = kMenuRowHeight * id + 18;
      if (x >= g.F.MenuItems[size_t(id)].PicWidth) continue;
      EXPECT_NE(s.Pixel(x, y) & 0xFFFFFF, 0u) << "item " << id << " stop " << k;
    }
}

TEST(GeneratedFiles, SampleMissionsLoadWithoutReports) {
  std::vector<std::string> samples = ListFiles(kGame + "Append", "*.apm");
  ASSERT_GE(samples.size(), 2u);
  for (const std::string& file : samples) {
    // Each sample gets a fresh copy, so nothing written there by one run reaches the next.
    tool::TWorkDir work;
    ASSERT_EQ(work.Make(kGame, ""), "");
    tool::TToolGame g(work.Path());
    g.F.ProgramDir = work.Path();
    g.F.SeedFixed = true;
    g.F.InitGameTables();
    tool::TDumpOptions d;
    d.Subject = "mission";
    d.Apm = kGame + "Append/" + file;
    d.Plane = "Zero21";
    // A failure comes back as an error entry, which has to be ruled out before the other entries
    // are read.
    nlohmann::json dump = tool::DumpMission(g, d);
    ASSERT_FALSE(dump.contains("error")) << file << ": " << dump["error"];
    EXPECT_TRUE(dump["Reports"].empty()) << file << ": " << dump["Reports"].dump();
    EXPECT_GT(dump["Actors"].size(), 4u) << file;
  }
}

// The generator is a pure function of its code (and the installed fonts and
// the compiled catalogues, which draw each language's pictures): a fresh run
// reproduces the built folder byte for byte.
TEST(GeneratedFiles, GeneratorOutputIsReproducible) {
  std::string dir = test::MakeTempDir();
  ASSERT_FALSE(dir.empty());
  const std::string generator = (fs::path(ORV_GAME_DIR).parent_path() / "mkassets").string();
  ASSERT_TRUE(fs::exists(generator));
  fs::copy(kGame + "locale", dir + "locale", fs::copy_options::recursive);
  ASSERT_EQ(std::system(("'" + generator + "' '" + dir + "' > /dev/null").c_str()), 0);
  int compared = 0;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    const std::string rel = fs::relative(e.path(), dir).string();
    std::vector<uint8_t> fresh, built;
    ASSERT_TRUE(ReadFileBytes(e.path().string(), fresh));
    ASSERT_TRUE(ReadFileBytes(kGame + rel, built)) << rel << " missing from the built folder";
    EXPECT_TRUE(fresh == built) << rel << " differs between runs";
    ++compared;
  }
  EXPECT_GE(compared, 47);
  fs::remove_all(dir);
}

// Every row of the menu item table: picture width (the settings' rows share one,
// 310, so that their value strips stand in one column), value kind, whether it can
// be chosen, and its help lines. The replay (2), its automatic recording (16),
// the campaign (5) and its single missions (6) are played, so they can be
// chosen and have no "not implemented" line. A new row is one more line here;
// the controls row (40) has its picture on a sheet of its own.
TEST(MenuItemTable, RowsAsStartUpFillsThem) {
  struct TRow {
    int Width, Kind, Enabled;
    const char* Help1;
    const char* Help2;
  };
  const TRow rows[] = {
      /* 0 */ {195, 0, 0, "", ""},
      /* 1 */ {335, 0, 1, "ゲームモードを選択します", ""},
      /* 2 */ {240, 0, 1, "ドッグファイトシーンの保存データをリプレイできます", ""},
      /* 3 */ {130, 0, 1, "オプションメニューでゲーム中の設定を変更できます", ""},
      /* 4 */ {80, 0, 1, "オプション設定を保存してゲームを終了します", ""},
      /* 5 */ {185, 0, 1, "様々なミッションを繰り返して大戦を戦い抜くモードです", ""},
      /* 6 */ {270, 0, 1, "CAMPAIGNに登場したミッションを単独でプレイできます", ""},
      /* 7 */ {285, 0, 1, "ユーザー自主制作の追加ミッションをプレイできます", ""},
      /* 8 */ {165, 0, 1, "練習用のミッションです", ""},
      /* 9 */ {290, 0, 1, "戦闘機同士の空戦デモを観賞するモードです", ""},
      /* 10 */ {315, 0, 1, "テストプレイバージョン用に用意されたミッションです", ""},
      /* 11 */ {315, 0, 1, "ゲーム画面の見かたに関する説明を表示します", ""},
      /* 12 */ {330, 0, 1, "操作可能な戦闘機・爆撃機のデータを閲覧できます", ""},
      /* 13 */
      {310, 2, 0, "ポリゴンの半透明効果のオンオフを設定します", "オフにすると一部画面効果が簡易表示で代替されます"},
      /* 14 */ {310, 2, 0, "BGMのオンオフを設定します", ""},
      /* 15 */ {310, 3, 0, "効果音の音量を調節します", ""},
      /* 16 */ {310, 2, 1, "ドッグファイトシーンの自動保存のオンオフを設定します", ""},
      /* 17 */ {130, 0, 0, "", ""},
      /* 18 */ {130, 0, 0, "", ""},
      /* 19 */ {310, 0, 0, "", ""},
      /* 20 */ {350, 0, 0, "", ""},
      /* 21 */ {0, 0, 0, "", ""},
      /* 22 */ {380, 0, 0, "", ""},
      /* 23 */ {380, 0, 0, "", ""},
      /* 24 */
      {310, 2, 0, "本来の速度(毎秒60ｺﾏ)を維持するための描画ｽｷｯﾌﾟを積極的に行います",
       "スムーズスクロールを有効にしている場合は効果がありません"},
      /* 25 */ {310, 2, 0, "オンにするとビギナー向けの難易度になります", ""},
      /* 26 */ {310, 2, 0, "オンにすると、フライトシムライクな操作", "（下キーで上昇、上キーで下降）に変わります"},
      /* 27 */ {270, 0, 0, "", ""},  // the campaign's page titles
      /* 28 */ {270, 0, 0, "", ""},
  };
  // Rows whose pictures are on sheets of their own, past the menu-picture sheet.
  const std::map<int, TRow> own = {
      {kMenuKeysItem, {130, 0, 1, "キーボードのキーとパッドのボタンの割り当てを変更します", ""}},
      {kMenuLanguageItem, {310, kMenuLanguageKind, 0, "ゲームの文字を表示する言語を切り替えます", ""}},
      {kMenuLanguageStrip, {kLanguageStripWidth, 0, 0, "", ""}}};
  const TMenuItems items = MakeMenuItems();
  const int n = int(std::size(rows));
  EXPECT_EQ(kMenuPictureCount, n) << "every row with a picture is in the table above";
  for (int id = 0; id < kMenuItemCount; ++id) {
    const TMenuS& m = items[size_t(id)];
    const bool ofItsOwn = own.count(id) != 0;
    const TRow want = id < n ? rows[id] : ofItsOwn ? own.at(id) : TRow{0, 0, 0, "", ""};
    EXPECT_EQ(m.PicRow, id < n || ofItsOwn ? id : 0) << "item " << id;
    EXPECT_EQ(m.PicWidth, want.Width) << "item " << id;
    EXPECT_EQ(m.ValueKind, want.Kind) << "item " << id;
    EXPECT_EQ(m.Enabled, want.Enabled) << "item " << id;
    EXPECT_EQ(m.Help[0], want.Help1) << "item " << id;
    EXPECT_EQ(m.Help[1], want.Help2) << "item " << id;
    // Only the first two help lines are ever filled.
    EXPECT_EQ(m.Help[2], "") << "item " << id;
    EXPECT_EQ(m.Help[3], "") << "item " << id;
  }
}

}  // namespace
}  // namespace orv
