#include "app/ORVmain.h"

namespace orv {

void TForm1::InitSkinShapes() {}
void TForm1::ReadMap(TMissionData&) {}
void TForm1::BuildTerrainRuns() {}
int32_t TForm1::TerrainAt(int32_t) const { return 0; }

}  // namespace orv
