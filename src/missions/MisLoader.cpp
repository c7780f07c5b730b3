// Mission numbers to builders, and the start-up scan that fills the mission
// records shown by the menus, the briefing and the result screen.
#include "app/ORVmain.h"

namespace orv {

std::string TForm1::ChosenPlaneName() const {
  if (PlayerFig < 0 || PlayerFig >= kFigRows) return {};
  return Fig[size_t(PlayerFig)].Name;
}

void TForm1::DispatchMission() {
  CurCamp = 1;
  CurLevel = 3;
  CurWave = 1;
  Camp[1].WaveCount = 1;
  Camp[2].WaveCount = 1;
  switch (MissionNo) {
    case 0: TUTO1(); break;
    case 1: TUTO2(); break;
    case 2: TUTO3(); break;
    case 3: TUTO4(); break;
    case 4: TUTO5(); break;
    case 5: TUTO6(); break;
    case 6: TUTO7(); break;
    case 10: BenchmarkA(); break;
    case 13: BenchmarkB(); break;
    case 899: LoadAppendMission(); break;
    case 900: TEST0(); break;
    case 901: TEST1(); break;
    case 902: TEST2(); break;
    case 903: TEST3(); break;
    case 904: TEST4(); break;
    case 905: TEST5(); break;
    case 906: TEST6(); break;
    case 907: TEST7(); break;
    case 908: TEST8(); break;
    case 909: TEST9(); break;
    case 910: TEST11(); break;  // there is no TEST10
    case 912: TEST12(); break;  // 911 has no builder
    case 913: TEST13(); break;
    case 914: TEST14(); break;
    case 998: TestScene(); break;
    case 999: FreeBattle(); break;
    default: break;
  }
}

void TForm1::BuildCatalogue() {
  for (int n = 0; n < kMissions; ++n) {
    MissionNo = n;
    // The mission file's record is filled when the player picks a file.
    if (n != 899) DispatchMission();
    ResetBattleTables();
  }
}

}  // namespace orv
