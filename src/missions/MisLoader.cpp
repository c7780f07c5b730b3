#include "app/ORVmain.h"

namespace orv {

void TForm1::DispatchMission() {
  CurCamp = 1;
  CurLevel = 3;
  CurWave = 1;
  Camp[1].WaveCount = 1;
  Camp[2].WaveCount = 1;
}

void TForm1::BuildCatalogue() {
  for (int n = 0; n < kMissions; ++n) {
    MissionNo = n;
    if (n != 899) DispatchMission();
    ResetBattleTables();
  }
  MissionNo = 0;
}

}  // namespace orv
