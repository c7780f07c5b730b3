#include <filesystem>

#include "app/ORVmain.h"
#include "platform/Files.h"
#include "platform/Language.h"
#include "platform/Text.h"

namespace orv {

namespace {

// An installed game keeps its program in PREFIX/bin and its data in
// PREFIX/share/orvanta; a portable folder or a build keeps both together.
std::string DataFolder(const std::string& programDir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::exists(ResolvePath(programDir, "orv.qda"), ec)) return programDir;
  std::string shared = (fs::path(programDir) / ".." / "share" / "orvanta").lexically_normal().string();
  if (shared.empty() || shared.back() != '/') shared += '/';
  if (fs::exists(shared + "orv.qda", ec)) return shared;
  return programDir;
}

}  // namespace

std::string TForm1::MakeWriteFolder() const {
  // The program's own folder is never made: it is where the program is.
  if (WriteDir.empty() || WriteDir == ProgramDir || DirectoryExists(WriteDir)) return {};
  return MakeFolders(WriteDir);
}

void TForm1::FillAssetTables() {
  AssetName.fill({});
  const std::pair<int, const char*> names[] = {
      {12, "plane.bmp"},     {13, "plane2.bmp"},   {14, "dust.bmp"},      {15, "title070.bmp"}, {16, "orvlogo1.bmp"},
      {18, "orvparam2.bmp"}, {19, "orvgauge.bmp"}, {20, "orvnmlogo.bmp"}, {21, "oplogo.bmp"},   {22, "planelogo.bmp"},
      {23, "orvgram3.bmp"},  {24, "bomber.bmp"},   {27, "GR_2pat.bmp"},   {28, "GR_3pat.bmp"},  {29, "GR_8pat.bmp"},
      {30, "backsisak.bmp"}, {31, "bom3.bmp"},     {32, "status.bmp"},    {33, "bgm2"},         {34, "bgm1"},
      {35, "bgm3"},          {36, "bgm4"}};
  for (auto [slot, name] : names) AssetName[size_t(slot)] = name;
  AssetName[25] = ProgramDir + "bmp\\Qrefer2.bmp";
  AssetName[26] = ProgramDir + "bmp\\Qrefer3.bmp";

  SkyNames = {"Sora0a.bmp", "Sora1a.bmp", "Sora2.bmp", "Sora3.bmp"};
  const char* skins[12] = {"bmp\\Sk_Sea.bmp",        "bmp\\Sk_Land.bmp",       "bmp\\Sk_Island.bmp",
                           "bmp\\Sk_bay.bmp",        "bmp\\sk_city.bmp",       "bmp\\sk_sand.bmp",
                           "bmp\\sk_landtosea.bmp",  "bmp\\Sk_minicity.bmp",   "bmp\\Sk_minisand.bmp",
                           "bmp\\Sk_citytoland.bmp", "bmp\\Sk_sandtoland.bmp", "bmp\\Sk_miniisle.bmp"};
  for (int i = 0; i < 12; ++i) SkinFiles[size_t(i)] = ProgramDir + skins[i];
  SmokeColors = {0, 0x808080, 0};
}

void TForm1::InitGameTables() {
  InitWeaponTable();
  InitFigTable();
  FillAssetTables();
  FillMenuItems();
  for (int r = 0; r <= 100; ++r)
    if (Fig[size_t(r)].Code.empty()) Fig[size_t(r)].Code = "ZZZ99";
  BuildAircraftCatalogue();
  InitSkinShapes();
}

bool TForm1::DDDD1Init() {
  // Each loading step shows its failures together in one box; a window closed
  // while a box was up ends start-up there.
  auto stepDone = [this] {
    Dev.System->FlushReports();
    ProcessMessages();
    return !Terminated;
  };
  ProgramDir = DataFolder(Dev.System->ProgramDir());
  // The first pictures inflate on other cores while the music, the brief
  // file, the tables and the screen-mode dialog take their time.
  FillAssetTables();
  StartPictureReadAhead();
  // Only a folder that is there and refuses files is an installed game's; a
  // missing one keeps its writes (which then fail and are reported).
  const bool ownFolder = FolderWritable(ProgramDir) || !DirectoryExists(ProgramDir);
  WriteDir = ChooseWriteDir(ProgramDir, ownFolder, WriteEnvFromProcess());
  // Without their folder the pieces are not named: the folder is said once,
  // with the waves.
  if (FileFolderUsable(ResolvePath(ProgramDir, "wav/x.mid"), true))
    Dev.Music->LoadPieces(ResolvePath(ProgramDir, "wav"), {"Bgm1", "Bgm2", "Bgm3", "Bgm4"});
  if (!stepDone()) return false;

  Randomize();
  TicksPerMs = Dev.System->Frequency() / 1000;
  if (TicksPerMs < 1) TicksPerMs = 1;
  Dev.Display->SetCaption(std::string("Orvanta  ") + kVersionText);

  if (!ReadBriefFile()) {
    Terminated = true;
    return false;
  }

  BuildCatalogue();

  FillAssetTables();
  ReadOptions();
  ChooseTextLanguage();
  // Said in the language chosen.
  JoinWriteFolder();
  CheckBriefSections();
  SetSkipThreshold();
  DebugOverlay = false;
  TagsOn = true;

  if (!RunScreenModeDialog()) {
    Terminated = true;
    return false;
  }
  if (!stepDone()) return false;

  {
    TReportStep reports(*this);
    InitGameTables();
  }
  LoadStartupAssets();
  if (!stepDone()) return false;
  LoadWaves();
  if (!stepDone()) return false;

  Dev.System->ShowCursor(DisplayMode == 0);
  Dev.System->Beep();
  LoadTitlePicture();
  if (!stepDone()) return false;

  GameState = gsTitle;
  return true;
}

}  // namespace orv
