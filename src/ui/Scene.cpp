#include "app/ORVmain.h"

namespace orv {

void TForm1::InitClouds() {}
void TForm1::PlaceSilhouettes() {}
void TForm1::DrawBattleScene() {}
void TForm1::DrawTracers() {}
void TForm1::DrawSmoke() {}
void TForm1::ClearEffectTables() {}

}  // namespace orv
