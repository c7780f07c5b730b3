#include "app/ORVmain.h"

namespace orv {

void TForm1::BuildAircraftCatalogue() {}

}  // namespace orv
