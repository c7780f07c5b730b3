// Any bytes as a map string (as written in a Shift-JIS mission file): the map
// reader, the terrain runs and every terrain lookup over the world.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/ORVmain.h"
#include "platform/Text.h"
#include "platform/headless/Headless.h"

namespace {

struct TFuzzGame {
  TFuzzGame() : H("/nonexistent/"), F(H.Devices()) {
    F.SeedFixed = true;
    F.ProgramDir = "/nonexistent/";
    F.InitGameTables();
  }
  orv::THeadless H;
  orv::TForm1 F;
};

}  // namespace

// Fontconfig keeps its configuration for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::unique_ptr<TFuzzGame> game;
  static int runs = 0;
  if (!game || ++runs % 500 == 0) {
    game.reset();
    game = std::make_unique<TFuzzGame>();
  }
  orv::TForm1& f = game->F;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // The first byte picks how the bytes reach the reader: as the Shift-JIS of
  // a mission file or as UTF-8 already.
  const bool raw = size > 0 && (data[0] & 1);
  f.MissionNo = 500;
  orv::TMissionData& m = f.MissionData[500];
  m = orv::TMissionData{};
  m.Map = raw ? bytes : orv::Cp932ToUtf8(bytes);
  f.MissionErrors.clear();
  f.Combat.LandSectorCount = 0;
  f.GameState = orv::gsBattleSetup;
  f.ReadMap(m);
  f.BuildTerrainRuns();
  // Every position the game may ask about: the world and its margins.
  volatile int32_t sum = 0;
  for (int32_t x = -5760 + 80; x < m.MapWidth + 5760 + 80; x += 37) sum = sum + f.TerrainAt(x);
  return 0;
}
