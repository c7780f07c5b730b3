// Pre-transformed, lit polygons drawn by a small scan-line rasteriser into a surface.
#pragma once
#include <cstdint>

#include "platform/PixelPath.h"
#include "platform/Surface.h"

namespace orv {

struct TD3DTLVertex {
  float sx, sy, sz, rhw;
  uint32_t color;     // diffuse, ARGB
  uint32_t specular;  // always 0 here
  float tu, tv;
};
static_assert(sizeof(TD3DTLVertex) == 32);

enum class TPrimitive { LineStrip, TriangleStrip, TriangleFan };
enum class TBlend { Zero, One, SrcColor, InvSrcColor, SrcAlpha, InvSrcAlpha };
// How stage 0 combines texture and diffuse colour.
enum class TStageOp { SelectDiffuse, Modulate };

class TD3DDevice {
 public:
  void SetTarget(TDDDDSurface* target) { Target_ = target; }
  TDDDDSurface* Target() const { return Target_; }
  void BeginScene() {}
  void EndScene() {}
  // nullptr: untextured (diffuse only).
  void SetTexture(const TDDDDTexture* tex) { Texture_ = tex; }
  void SetColorOp(TStageOp op) { ColorOp_ = op; }
  void SetAlphaOp(TStageOp op) { AlphaOp_ = op; }
  void SetAlphaBlendEnable(bool on) { Blend_ = on; }
  void SetSrcBlend(TBlend b) { Src_ = b; }
  void SetDestBlend(TBlend b) { Dest_ = b; }
  bool AlphaBlendEnable() const { return Blend_; }
  TBlend SrcBlend() const { return Src_; }
  TBlend DestBlend() const { return Dest_; }
  TStageOp ColorOp() const { return ColorOp_; }
  const TDDDDTexture* Texture() const { return Texture_; }
  // Fills the whole target (depth is not kept: the game draws back to front).
  void Clear(uint32_t pixel);
  // Draws count vertices as the given primitive. Textures wrap (tu, tv repeat).
  void DrawPrimitive(TPrimitive prim, const TD3DTLVertex* v, int count);
  // The instruction set of the triangle loops (the same pixels on every
  // path); a path this processor lacks gives the widest one below it.
  void SetPixelPath(TPixelPath p) { Path_ = SupportedPixelPath(p); }
  TPixelPath PixelPath() const { return Path_; }

 private:
  void DrawTriangle(const TD3DTLVertex& a, const TD3DTLVertex& b, const TD3DTLVertex& c);
  void DrawLine(const TD3DTLVertex& a, const TD3DTLVertex& b);
  void PutPixel(int x, int y, uint32_t srcArgb);
  TDDDDSurface* Target_ = nullptr;
  const TDDDDTexture* Texture_ = nullptr;
  TStageOp ColorOp_ = TStageOp::Modulate;
  TStageOp AlphaOp_ = TStageOp::Modulate;
  TPixelPath Path_ = BestPixelPath();
  bool Blend_ = false;
  TBlend Src_ = TBlend::One;
  TBlend Dest_ = TBlend::Zero;
};

}  // namespace orv
