// The projectile record. A shot's position lives only in its sprite register
// (900 + index), in screen coordinates; the record holds what moves it.
#pragma once
#include <array>
#include <cstdint>

#include "platform/Raster3D.h"

namespace orv {

struct TShot {
  int32_t Weapon = 0;                   // weapon-table row; 0 = free record
  int32_t VX = 0;                       // px per frame
  int32_t VY = 0;                       // 1/100 px per frame, positive downwards
  int32_t Life = 0;                     // frames left
  int32_t Camp = 0;                     // camp of the shooter
  int32_t Owner = 0;                    // actor index of the shooter
  std::array<TD3DTLVertex, 4> Trail{};  // the tracer quad
};

constexpr int kShots = 301;      // record 300 is visited but never filled
constexpr int kShotSlots = 300;  // records a new shot may take
constexpr int kShotRegister = 900;

}  // namespace orv
