// Damaged pictures on every path the game loads them by: an archive entry, a
// bitmap file of the start-up, the two screen-guide pages and the dialog's
// artwork. Each damaged file is refused with one report naming the file and
// the fault, and what it was to fill stays blank; nothing half-read is shown.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "GameFixture.h"
#include "platform/Archive.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

const std::string kGame = std::string(ORV_GAME_DIR) + "/";

void Put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}
uint32_t Get32(const Bytes& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// One kind of damage done to a good bitmap, and the words of its report.
struct TDamage {
  const char* Name;
  std::function<Bytes(Bytes)> Apply;
  const char* Fault;  // nullptr: the file is good and loads
};

const TDamage kDamages[] = {
    {"Good", [](Bytes b) { return b; }, nullptr},
    {"TruncatedPixelData", [](Bytes b) { return Bytes(b.begin(), b.begin() + b.size() / 2); }, "画素データが途中で切れています"},
    {"HeaderPromisesMoreRows",
     [](Bytes b) {
       Put32(b, 22, 2 * Get32(b, 22));
       return b;
     },
     "画素データが途中で切れています"},
    {"ZeroWidth",
     [](Bytes b) {
       Put32(b, 18, 0);
       return b;
     },
     "は正しくありません"},
    {"EmptyFile", [](Bytes) { return Bytes{}; }, "空のファイルです"},
    {"WrongMagic",
     [](Bytes b) {
       b[0] = 'P';
       b[1] = 'K';
       return b;
     },
     "BMP 形式ではありません"},
    {"TruncatedHeader", [](Bytes b) { return Bytes(b.begin(), b.begin() + 30); }, "ヘッダが途中で切れています"},
    {"UnknownCompression",
     [](Bytes b) {
       Put32(b, 30, 4);  // a JPEG inside, which the game cannot read
       return b;
     },
     "圧縮方式 4 には対応していません"},
};

Bytes ReadBytes(const std::string& path) {
  const std::string s = test::ReadFile(path);
  return Bytes(s.begin(), s.end());
}

bool Blank(const TDDDDSurface& s) {
  for (int i = 0; i < s.Width() * s.Height(); ++i)
    if ((s.Pixels()[i] & 0xFFFFFF) != 0) return false;
  return true;
}

// A picture-loading path: where its file lives, how the game reaches it, and
// what it fills.
struct TPath {
  const char* Name;
  std::string File;  // under the program folder, or an archive entry
  bool InArchive;
  int W, H;      // size of what it fills
  bool StandIn;  // a stand-in picture is drawn when the file cannot be used
  std::function<const TDDDDSurface&(test::TTestGame&)> Run;
};

const TDDDDSurface& OpenGuide(test::TTestGame& g) {
  g.F.CreateMenuAssets();
  g.F.DrawLayoutGuide();
  return g.F.WorkSurface;
}

const TPath kPaths[] = {
    {"ArchiveEntry", "title070.bmp", true, 640, 480, false,
     [](test::TTestGame& g) -> const TDDDDSurface& {
       g.F.LoadTitlePicture();
       return g.F.TitlePic;
     }},
    {"StartUpTexture", "bmp/airport.bmp", false, 256, 32, false,
     [](test::TTestGame& g) -> const TDDDDSurface& {
       g.F.LoadStartupAssets();
       return g.F.AirportTex;
     }},
    {"GuidePage1", "bmp/Qrefer2.bmp", false, 640, 480, false, OpenGuide},
    {"GuidePage2", "bmp/Qrefer3.bmp", false, 640, 480, false,
     [](test::TTestGame& g) -> const TDDDDSurface& {
       OpenGuide(g);
       g.F.Menu.Cursor = 0;
       TMenuInput confirm;
       confirm.B[0] = 1;
       g.F.PageGuide(confirm);
       return g.F.WorkSurface;
     }},
    {"DialogArtwork", "bmp/dialog.bmp", false, 238, 250, true,
     [](test::TTestGame& g) -> const TDDDDSurface& {
       g.H.SetDialogAnswer(7);
       g.F.RunScreenModeDialog();
       return g.H.DialogFrame();
     }},
};

// A program folder holding only the picture under test (in the archive or as a file).
struct TFolder {
  explicit TFolder(const TPath& p, const Bytes* bytes) : Dir(test::MakeTempDir()) {
    fs::create_directories(Dir + "bmp");
    if (!bytes) return;
    if (p.InArchive) {
      Ok = WriteArchive(Dir + "orv.qda", {{p.File, *bytes}}) == "";
    } else {
      test::WriteFile(Dir + p.File, std::string(bytes->begin(), bytes->end()));
    }
  }
  ~TFolder() { fs::remove_all(Dir); }
  std::string Dir;
  bool Ok = true;
};

Bytes GoodBytes(const TPath& p) {
  if (!p.InArchive) return ReadBytes(kGame + p.File);
  TArchive a;
  Bytes b;
  if (a.Open(kGame + "orv.qda") != "" || a.Read(p.File, b) != "") ADD_FAILURE() << "no " << p.File;
  return b;
}

std::string FileName(const TPath& p) { return fs::path(p.File).filename().string(); }

// The reports of one run that name the file.
std::vector<std::string> ReportsNaming(const test::TTestGame& g, const std::string& name) {
  std::vector<std::string> out;
  for (const std::string& r : g.H.AllReports())
    if (r.find(name) != std::string::npos) out.push_back(r);
  return out;
}

struct TCase {
  const TPath* Path;
  const TDamage* Damage;
};

class DamagedPicture : public ::testing::TestWithParam<TCase> {};

TEST_P(DamagedPicture, IsRefusedWithOneReportAndLeavesNothingHalfRead) {
  const TPath& p = *GetParam().Path;
  const TDamage& d = *GetParam().Damage;
  const Bytes good = GoodBytes(p);
  ASSERT_GT(good.size(), 54u);
  const Bytes damaged = d.Apply(good);
  TFolder folder(p, &damaged);
  ASSERT_TRUE(folder.Ok);
  test::TTestGame g(folder.Dir);
  const TDDDDSurface& shown = p.Run(g);
  const std::vector<std::string> reports = ReportsNaming(g, FileName(p));

  ASSERT_EQ(shown.Width(), p.W);
  ASSERT_EQ(shown.Height(), p.H);
  // Without a usable file the path shows blank, or its stand-in picture as
  // when the file is missing.
  bool asWithout = Blank(shown);
  if (p.StandIn) {
    TFolder missing(p, nullptr);
    test::TTestGame m(missing.Dir);
    const TDDDDSurface& standIn = p.Run(m);
    ASSERT_EQ(standIn.Width(), shown.Width());
    asWithout = std::equal(shown.Pixels(), shown.Pixels() + shown.Width() * shown.Height(), standIn.Pixels());
  }
  if (!d.Fault) {
    EXPECT_TRUE(reports.empty()) << reports.front();
    EXPECT_FALSE(asWithout) << "the picture is shown";
    return;
  }
  ASSERT_EQ(reports.size(), 1u) << "one report naming " << FileName(p);
  EXPECT_NE(reports[0].find(d.Fault), std::string::npos) << reports[0];
  EXPECT_TRUE(asWithout) << "nothing of the damaged file is shown";
}

std::vector<TCase> AllCases() {
  std::vector<TCase> cases;
  for (const TPath& p : kPaths)
    for (const TDamage& d : kDamages) cases.push_back({&p, &d});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Paths, DamagedPicture, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<TCase>& i) {
                           return std::string(i.param.Path->Name) + "_" + i.param.Damage->Name;
                         });

// A picture (or the archive) that is no file, a FIFO above all, is refused
// at once with one report saying what it is; before, a FIFO held start-up for
// good.
TEST(DamagedFiles, PicturesThatAreNoFilesAreRefusedAtOnce) {
  struct TOdd {
    const char* Name;
    std::function<void(const std::string&)> Make;
    const char* Reason;
  };
  const TOdd odd[] = {
      {"FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "（通常のファイルではありません）"},
      {"folder", [](const std::string& p) { fs::create_directory(p); }, "（フォルダです）"},
  };
  for (const TPath& p : kPaths)
    for (const TOdd& o : odd) {
      SCOPED_TRACE(std::string(p.Name) + " as a " + o.Name);
      TFolder folder(p, nullptr);
      const std::string name = p.InArchive ? "orv.qda" : FileName(p);
      o.Make(folder.Dir + (p.InArchive ? "orv.qda" : p.File));
      test::TTestGame g(folder.Dir);
      const TDDDDSurface& shown = p.Run(g);
      EXPECT_EQ(shown.Width(), p.W);
      const std::vector<std::string> reports = ReportsNaming(g, name);
      ASSERT_EQ(reports.size(), 1u);
      EXPECT_NE(reports[0].find(o.Reason), std::string::npos) << reports[0];
    }
}

// A missing dialog picture is reported like any other missing picture, and
// the dialog still opens with its stand-in.
TEST(DamagedFiles, MissingDialogArtworkIsReported) {
  TFolder folder(kPaths[std::size(kPaths) - 1], nullptr);
  test::TTestGame g(folder.Dir);
  g.H.SetDialogAnswer(7);
  EXPECT_TRUE(g.F.RunScreenModeDialog());
  EXPECT_EQ(ReportsNaming(g, "dialog.bmp").size(), 1u);
  EXPECT_FALSE(Blank(g.H.DialogFrame()));
}

// Header faults that SDL's reader would pass over and read as plain rows (or
// read the pixels from the wrong place); beside them, legal headers of the same
// kinds that must keep loading.
Bytes Bitmap(uint32_t infoSize, int w, int h, int bpp, uint32_t compression, uint32_t colours, size_t tableBytes,
             size_t dataBytes) {
  const size_t off = 14 + infoSize + tableBytes;
  Bytes b(off + dataBytes, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, uint32_t(b.size()));
  Put32(b, 10, uint32_t(off));
  Put32(b, 14, infoSize);
  Put32(b, 18, uint32_t(w));
  Put32(b, 22, uint32_t(h));
  b[26] = 1;
  b[28] = uint8_t(bpp);
  Put32(b, 30, compression);
  Put32(b, 46, colours);
  return b;
}

TEST(DamagedFiles, BitmapHeadersThatWouldBeMisread) {
  struct TCase {
    const char* What;
    Bytes Data;
    const char* Fault;  // nullptr: loads
  };
  auto masks565 = [](Bytes b) {
    Put32(b, 54, 0xF800);
    Put32(b, 58, 0x07E0);
    Put32(b, 62, 0x001F);
    return b;
  };
  auto rle8 = [] {
    Bytes b = Bitmap(40, 4, 2, 8, 1, 2, 8, 6);
    Put32(b, 58, 0x00FFFFFF);             // colour 1 white
    const uint8_t runs[] = {4, 1, 0, 1};  // four of colour 1, then the end of the picture
    std::copy(std::begin(runs), std::end(runs), b.end() - 6);
    return b;
  };
  auto os2 = [] {
    Bytes b(26 + 24, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 10, 26);
    Put32(b, 14, 12);
    b[18] = 4;  // 16-bit width, height, planes and depth
    b[20] = 2;
    b[22] = 1;
    b[24] = 24;
    return b;
  };
  auto with32 = [](Bytes b, size_t at, uint32_t v) {
    Put32(b, at, v);
    return b;
  };
  const TCase cases[] = {
      {"16-bit masks after a plain header", masks565(Bitmap(40, 4, 2, 16, 3, 0, 12, 16)), nullptr},
      {"8-bit with a two-colour palette", Bitmap(40, 4, 2, 8, 0, 2, 8, 8), nullptr},
      {"run-length 8-bit", rle8(), nullptr},
      {"OS/2 header", os2(), nullptr},
      {"palette larger than the depth allows", Bitmap(40, 4, 2, 8, 0, 300, 1200, 8), "300 色のパレット"},
      {"palette running into the pixels", with32(Bitmap(40, 4, 2, 8, 0, 256, 8, 8), 46, 256), "画素データの位置"},
      {"bit masks all zero", Bitmap(40, 4, 2, 16, 3, 0, 12, 16), "色のないビットマスク"},
      {"bit masks on 24-bit pixels", masks565(Bitmap(40, 4, 2, 24, 3, 0, 12, 24)), "24 ビットの色にビットマスク"},
      {"run-length on 24-bit pixels", Bitmap(40, 4, 2, 24, 1, 0, 0, 24), "ランレングス圧縮"},
      {"top-down run-length", with32(rle8(), 22, uint32_t(-2)), "上から下への行"},
      {"pixels inside a long header", with32(Bitmap(124, 4, 2, 24, 0, 0, 0, 200), 10, 54), "画素データの位置"},
      {"PNG inside", Bitmap(40, 4, 2, 24, 5, 0, 0, 24), "圧縮方式 5 には対応していません"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TDDDDSurface s(3, 3);
    s.Fill(0x123456);
    const std::string msg = s.LoadBMPFromMemory(c.Data.data(), c.Data.size(), "bmp\\x.bmp");
    if (!c.Fault) {
      EXPECT_EQ(msg, "");
      EXPECT_EQ(s.Width(), 4);
      continue;
    }
    EXPECT_NE(msg.find(c.Fault), std::string::npos) << msg;
    EXPECT_EQ(msg.rfind("bmp\\x.bmp を読み込めません（", 0), 0u) << msg;
    EXPECT_EQ(s.Width(), 3);
    EXPECT_EQ(s.Pixel(1, 1), 0x123456u);
  }
}

}  // namespace
}  // namespace orv
