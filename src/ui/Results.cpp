#include "app/ORVmain.h"

namespace orv {

void TForm1::DrawResultScreen() {}
void TForm1::ClearResultCounters() {}

}  // namespace orv
