#include "app/ORVmain.h"

namespace orv {

void TForm1::PrepareBattle() {}
void TForm1::DeployAll() {}
int32_t TForm1::MissionMusicType() { return MissionData[size_t(MissionNo)].MissionType; }
bool TForm1::MissionDisablesEasy() {
  const TMissionData& m = MissionData[size_t(MissionNo)];
  return (m.MissionFlags & Training) || (m.MissionFlags & ExerciseCamps) || m.MissionType == 3;
}

}  // namespace orv
