// Purely visual pools of the battle view: smoke puffs, effect slots, clouds.
// They live in screen coordinates and follow the player's scrolling.
#pragma once
#include <array>
#include <cstdint>

#include "platform/Raster3D.h"

namespace orv {

// One smoke puff: a translucent textured square, or register 3550 + i when
// translucency is off.
struct TSmoke {
  int32_t X = 0, Y = 0;  // screen position where it started
  int32_t Active = 0;    // 0 or 1
  int32_t DriftY = 0;    // pixels per frame
  int32_t Life = 0;      // frames left
  std::array<TD3DTLVertex, 4> V{};
};

// Kinds of effect slot.
enum : int32_t {
  ekFree = 0,
  ekGroundBurst = 1,
  ekDebris = 2,
  ekSmokeCloud = 4,
  ekExplosion = 5,
};

// One effect slot; slot i drives sprite register 1800 + i.
struct TEffect {
  int32_t Kind = ekFree;
  int32_t DriftX = 0, DriftY = 0;  // pixels per frame
  int32_t Life = 0;                // frames left
};

// One drifting cloud (translucency on).
struct TCloud {
  int32_t X = 0, Y = 0;  // screen
  int32_t Depth = 1;     // 1 near .. 10 far
  int32_t Width = 0, Height = 0;
  int32_t Texture = 0;  // 0 or 1
  int32_t Phase = 0;    // 0..89, swells the cloud out of step with the others
  std::array<TD3DTLVertex, 4> V{};
};

constexpr int kSmokes = 300;
constexpr int kEffects = 1200;
constexpr int kClouds = 16;
constexpr int kSpeedLines = 30;

// Sprite registers of the battle view.
constexpr int kTagRegister = 300;          // + actor
constexpr int kRadarRegister = 600;        // + actor
constexpr int kArrowRegister = 1500;       // + actor
constexpr int kEffectRegister = 1800;      // + effect slot
constexpr int kSmokeRegister = 3550;       // + smoke puff
constexpr int kOrdnanceRegister = 3900;    // + actor
constexpr int kSilhouetteRegister = 1452;  // the middle one of 1449..1455

// Vertex depth and reciprocal w of every polygon of the battle view.
constexpr float kSceneZ = 0.5f;
constexpr float kSceneRhw = 0.2f;

// Speed-line colours by colour index 1..4 (ARGB).
constexpr std::array<uint32_t, 5> kSpeedLineColors{0, 0x11882222u, 0x11888888u, 0x00AAAAAAu, 0x00BBBBBBu};
constexpr uint32_t kSmokeVertexColor = 0x00808080u;

// Diffuse colour of a cloud whose top is at screen row y: grey with alpha 0,
// darker for lower clouds (the level wraps as a byte).
uint32_t CloudGrey(int32_t viewOriginY, int32_t y);

}  // namespace orv
