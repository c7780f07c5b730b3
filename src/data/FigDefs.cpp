#include "app/ORVmain.h"

namespace orv {

void TForm1::InitWeaponTable() {}
void TForm1::InitFigTable() {}
int32_t TForm1::FindFig(const std::string& name) const {
  for (int r = 0; r < 400; ++r)
    if (!Fig[size_t(r)].Name.empty() && SameTextIgnoreCase(Fig[size_t(r)].Name, name)) return r;
  return -1;
}

}  // namespace orv
