#include "app/ORVmain.h"

namespace orv {

void TForm1::FillMenuItems() {}

}  // namespace orv
