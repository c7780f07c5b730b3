// The sprite engine: numbered registers showing numbered shapes, drawn by layer.
#pragma once
#include <array>
#include <cstdint>

#include "platform/PixelPath.h"
#include "platform/Surface.h"

namespace orv {

constexpr int kSpriteRegisters = 4200;
constexpr int kSpriteShapes = 3050;
constexpr int kSpriteLayers = 17;  // 0..16

struct TDDDDSprReg {
  int Shape = 0;  // shape base
  int Frame = 0;  // animation frame offset: the drawn shape is Shape + Frame
  int FirstFrame = 0;
  int LastFrame = 0;
  bool PingPong = false;
  int X = 0, Y = 0;
  int Z = 0;  // layer 0..16; registers outside that range are not drawn
  bool Visible = false;
  // Drawn size. Until SetDisplaySize is called the shape's own size is used;
  // once stretched, a width or height of 0 or less hides the register.
  bool Stretched = false;
  int DispWidth = 0, DispHeight = 0;
  int Alpha = 0;  // translucency; the game leaves it 0
  int IShape() const { return Shape + Frame; }
  void SetDisplaySize(int w, int h) {
    Stretched = true;
    DispWidth = w;
    DispHeight = h;
  }
  void ClearDisplaySize() {
    Stretched = false;
    DispWidth = DispHeight = 0;
  }
};

struct TSpriteShape {
  const TDDDDSurface* Surface = nullptr;  // none: the shape has no picture
  TRect Rect;
};

class TDDDDSprite {
 public:
  TDDDDSprite();
  // Registers outside 0..4199 map to a scratch register that is never drawn.
  TDDDDSprReg& Reg(int i) {
    if (i < 0 || i >= kSpriteRegisters) [[unlikely]]
      return ResetScratch();
    return Regs_[static_cast<size_t>(i)];
  }
  const TDDDDSprReg& Reg(int i) const {
    if (i < 0 || i >= kSpriteRegisters) [[unlikely]]
      return Scratch_;
    return Regs_[static_cast<size_t>(i)];
  }
  // Defines shape n (ignored outside 0..3049) as rect of surface.
  void DefineShape(int n, const TDDDDSurface* surface, const TRect& rect);
  const TSpriteShape& Shape(int n) const {  // out of range: an empty shape
    if (n < 0 || n >= kSpriteShapes) [[unlikely]]
      return NoShape_;
    return Shapes_[static_cast<size_t>(n)];
  }
  bool HasPicture(int n) const;
  int ShapeWidth(int n) const { return Shape(n).Rect.Width(); }
  int ShapeHeight(int n) const { return Shape(n).Rect.Height(); }
  // Drawn width and height of register i (shape size unless stretched).
  int DisplayWidth(int i) const {
    const TDDDDSprReg& r = Reg(i);
    return r.Stretched ? r.DispWidth : ShapeWidth(r.IShape());
  }
  int DisplayHeight(int i) const {
    const TDDDDSprReg& r = Reg(i);
    return r.Stretched ? r.DispHeight : ShapeHeight(r.IShape());
  }
  // Steps the animation frame of register i: Frame+1, wrapping from LastFrame
  // to FirstFrame (or reversing when PingPong).
  void Animate(int i);
  // Draws every visible register, layer 0 first, and within a layer the
  // higher register number first. Registers whose shape has no picture, or
  // whose layer is outside 0..16, are skipped silently. Keyed surfaces are
  // drawn with their colour key.
  void Draw(TDDDDSurface& target) const { Draw(target, 0, kSpriteLayers - 1); }
  // The same for the layers first..last only.
  void Draw(TDDDDSurface& target, int first, int last) const;
  // Draws register i alone as Draw would (whatever its layer), moved by
  // (dx, dy); nothing when Draw would skip it.
  void DrawRegister(TDDDDSurface& target, int i, int dx = 0, int dy = 0) const;
  void Clear();  // all registers back to their defaults, shapes kept
  // The instruction set of the blit loops (the same pixels on every path).
  void SetPixelPath(TPixelPath p) { Path_ = SupportedPixelPath(p); }
  TPixelPath PixelPath() const { return Path_; }

 private:
  TDDDDSprReg& ResetScratch();  // the scratch register, written back to its defaults
  void DrawOne(TDDDDSurface& target, const TDDDDSprReg& r, int dx, int dy) const;
  std::array<TDDDDSprReg, kSpriteRegisters> Regs_;
  std::array<TSpriteShape, kSpriteShapes> Shapes_;
  std::array<int8_t, kSpriteRegisters> PingDir_{};
  TDDDDSprReg Scratch_;
  TSpriteShape NoShape_;
  TPixelPath Path_ = BestPixelPath();
};

}  // namespace orv
