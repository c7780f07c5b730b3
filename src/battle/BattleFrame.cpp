#include "app/ORVmain.h"

namespace orv {

void TForm1::BattleFrame() { ++FrameCount; }

}  // namespace orv
