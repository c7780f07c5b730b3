// The aircraft catalogue of the aircraft pages: unit types grouped by the
// nation and class letters of their codes.
#include <cstring>

#include "app/ORVmain.h"

namespace orv {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The order number of a code (its fourth and fifth letters), or -1 when the
// code has none.
int32_t CodeNumber(const std::string& code) {
  if (code.size() < 5 || !IsDigit(code[3]) || !IsDigit(code[4])) return -1;
  return (code[3] - '0') * 10 + (code[4] - '0');
}

}  // namespace

void TForm1::BuildAircraftCatalogue() {
  for (size_t n = 0; n < PlaneCatalogue.size(); ++n) {
    for (size_t c = 0; c < PlaneCatalogue[n].size(); ++c) {
      auto& list = PlaneCatalogue[n][c];
      int32_t& count = PlaneCatalogueCount[n][c];
      list.fill(kCatalogueEnd);
      count = 0;
      // By order number first, then by row, so that two types with the same
      // number keep the order of the table.
      for (int32_t number = 0; number < 100; ++number) {
        for (int32_t r = 0; r < kFigRows; ++r) {
          const std::string& code = Fig[size_t(r)].Code;
          if (CodeNumber(code) != number || code[0] != kCatalogueNations[n] || code[1] != kCatalogueClasses[c])
            continue;
          // The last place is kept for the end mark.
          if (count >= int32_t(list.size()) - 1) continue;
          list[size_t(count++)] = r;
        }
      }
    }
  }
}

}  // namespace orv
