#include "app/ORVmain.h"

namespace orv {

int32_t TForm1::FindFreeActor() { return 255; }
int32_t TForm1::PlaceUnitByName(const std::string&) { return -1; }
void TForm1::PlaceUnits(const std::string&, int32_t, int32_t, TActFactor) {}
void TForm1::minibase(int32_t) {}
void TForm1::minibase2(int32_t) {}
void TForm1::modbase(int32_t) {}
void TForm1::modbase2(int32_t) {}
void TForm1::largebase(int32_t) {}
void TForm1::supplybase(int32_t) {}
void TForm1::armybase(int32_t) {}
void TForm1::armybase2(int32_t) {}
void TForm1::jhouse(int32_t, int32_t) {}
void TForm1::ehouse(int32_t, int32_t) {}
void TForm1::city(int32_t, int32_t) {}
void TForm1::taskforce1(int32_t, TActFactor) {}
void TForm1::taskforce2(int32_t, TActFactor) {}
void TForm1::taskforce3(int32_t, TActFactor) {}
void TForm1::EmbarkUnits(const std::string&, int32_t, TActFactor) {}
void TForm1::PlaceRandomTrees(int32_t) {}
void TForm1::FixWaterLand(int32_t) {}
void TForm1::SeatAircraftOnBases() {}

}  // namespace orv
