// The unit-type table (TFig) and the weapon table (TBulS) with its hit matrix.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace orv {

// Filled out with every column by the unit-type and weapon tables.
struct TBulS {
  std::string Name;
};

struct TFig {
  std::string Name;
  std::string Code;
  int32_t PicWidth = 0;
  int32_t Height = 0;
  int32_t GraphicKind = 0;
};

constexpr int kFigRows = 401;
constexpr int kBulRows = 36;

}  // namespace orv
