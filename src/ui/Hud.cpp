#include "app/ORVmain.h"

namespace orv {

void TForm1::SetUpHud() {}
void TForm1::DrawStatus() {}
void TForm1::DrawBattleOverlays() {}

}  // namespace orv
