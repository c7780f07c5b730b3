#include "app/ORVmain.h"

namespace orv {

// The menu pages are not built yet: the menu only keeps its clock.
void TForm1::MenuHandler() { ++FrameCount; }
void TForm1::DrawMenuState() {}
void TForm1::DrawMenuOverlays() {}
void TForm1::MenuSetupShapes() {}
void TForm1::MenuFirstPage() {}

}  // namespace orv
