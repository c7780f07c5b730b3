// Any bytes as a mission file: listed, chosen and played as mission 899
// through battle setup and deployment. Loading must report, never crash.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/ORVmain.h"
#include "platform/headless/Headless.h"

namespace {

struct TFuzzGame {
  explicit TFuzzGame(const std::string& dir) : H(dir), F(H.Devices()) {
    F.SeedFixed = true;
    F.ProgramDir = dir;
    F.InitGameTables();
    F.BuildCatalogue();
  }
  orv::THeadless H;
  orv::TForm1 F;
};

std::string ProgramDir() {
  static const std::string dir = [] {
    std::string t = (std::filesystem::temp_directory_path() / "orv-fuzz-apm-XXXXXX").string();
    if (!mkdtemp(t.data())) abort();
    std::filesystem::create_directories(t + "/Append");
    return t + "/";
  }();
  return dir;
}

}  // namespace

// Fontconfig keeps its configuration for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A fresh game now and then keeps the recorded reports from piling up.
  static std::unique_ptr<TFuzzGame> game;
  static int runs = 0;
  if (!game || ++runs % 200 == 0) {
    game.reset();
    game = std::make_unique<TFuzzGame>(ProgramDir());
  }
  orv::TForm1& f = game->F;
  {
    std::ofstream out(ProgramDir() + "Append/input.apm", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  f.ResetBattleTables();
  f.MissionErrors.clear();
  f.PlayerFig = int32_t(size % 80);  // sometimes an empty row
  f.ScanAppendFolder();
  f.SelectAppendFile(1);
  f.PlaneSel[30] = 899;
  f.GameState = orv::gsBattleSetup;
  f.PrepareBattle();
  f.Combat.Easy = uint8_t(size & 1);
  for (int c : {1, 2}) {
    f.Camp[size_t(c)].NextWave = 1;
    f.Camp[size_t(c)].UnitsTotal = 0;
  }
  f.DeployAll();
  return 0;
}
