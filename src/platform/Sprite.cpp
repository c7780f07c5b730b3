// The sprite engine: registers bucketed by layer and blitted in draw order.
#include "platform/Sprite.h"

#include <algorithm>
#include <cstdint>

#include "platform/PixelRows.h"

namespace orv {

TDDDDSprite::TDDDDSprite() { Clear(); }

TDDDDSprReg& TDDDDSprite::ResetScratch() {
  Scratch_ = TDDDDSprReg{};  // whatever was written there last time is forgotten
  return Scratch_;
}

void TDDDDSprite::DefineShape(int n, const TDDDDSurface* surface, const TRect& rect) {
  if (n < 0 || n >= kSpriteShapes) return;
  Shapes_[static_cast<size_t>(n)] = TSpriteShape{surface, rect};
}

bool TDDDDSprite::HasPicture(int n) const {
  const TSpriteShape& s = Shape(n);
  return s.Surface != nullptr && !s.Surface->Empty();
}

void TDDDDSprite::Animate(int i) {
  if (i < 0 || i >= kSpriteRegisters) return;
  TDDDDSprReg& r = Regs_[static_cast<size_t>(i)];
  int8_t& dir = PingDir_[static_cast<size_t>(i)];
  if (r.LastFrame <= r.FirstFrame) {  // a single frame (or a nonsensical range)
    r.Frame = r.FirstFrame;
    dir = 0;
    return;
  }
  if (r.Frame < r.FirstFrame || r.Frame > r.LastFrame) {  // moved outside the range by the game
    r.Frame = r.FirstFrame;
    dir = 0;
    return;
  }
  if (!r.PingPong) {
    r.Frame = r.Frame >= r.LastFrame ? r.FirstFrame : r.Frame + 1;
    return;
  }
  // Ping-pong: up to LastFrame, back down to FirstFrame, and up again.
  if (dir >= 0) {
    if (r.Frame >= r.LastFrame) {
      dir = -1;
      --r.Frame;
    } else {
      dir = 1;
      ++r.Frame;
    }
  } else {
    if (r.Frame <= r.FirstFrame) {
      dir = 1;
      ++r.Frame;
    } else {
      --r.Frame;
    }
  }
}

void TDDDDSprite::Draw(TDDDDSurface& target, int first, int last) const {
  if (target.Empty()) return;
  first = std::max(first, 0);
  last = std::min(last, kSpriteLayers - 1);
  // Counting sort by layer on the stack: one pass counts, one pass places, so
  // a frame allocates nothing. Registers are visited from the highest number
  // down, which is the order wanted inside each layer.
  std::array<int, kSpriteLayers + 1> start{};
  std::array<uint16_t, kSpriteRegisters> order;
  auto drawable = [this, first, last](const TDDDDSprReg& r) {
    if (!r.Visible || r.Z < first || r.Z > last) return false;
    if (r.Stretched && (r.DispWidth <= 0 || r.DispHeight <= 0)) return false;
    return HasPicture(r.IShape());
  };
  for (int i = kSpriteRegisters - 1; i >= 0; --i) {
    const TDDDDSprReg& r = Regs_[static_cast<size_t>(i)];
    if (drawable(r)) ++start[static_cast<size_t>(r.Z) + 1];
  }
  for (int z = 1; z <= kSpriteLayers; ++z) start[static_cast<size_t>(z)] += start[static_cast<size_t>(z) - 1];
  const int total = start[kSpriteLayers];
  std::array<int, kSpriteLayers> fill{};
  for (int z = 0; z < kSpriteLayers; ++z) fill[static_cast<size_t>(z)] = start[static_cast<size_t>(z)];
  for (int i = kSpriteRegisters - 1; i >= 0; --i) {
    const TDDDDSprReg& r = Regs_[static_cast<size_t>(i)];
    if (drawable(r)) order[static_cast<size_t>(fill[static_cast<size_t>(r.Z)]++)] = static_cast<uint16_t>(i);
  }
  for (int k = 0; k < total; ++k) DrawOne(target, Regs_[order[static_cast<size_t>(k)]], 0, 0);
}

void TDDDDSprite::DrawOne(TDDDDSurface& target, const TDDDDSprReg& r, int dx, int dy) const {
  const TSpriteShape& s = Shapes_[static_cast<size_t>(r.IShape())];
  const bool keyed = s.Surface->HasColorKey;
  const int sw = s.Rect.Width(), sh = s.Rect.Height();
  const int64_t x = int64_t{r.X} + dx, y = int64_t{r.Y} + dy;
  if (x < INT32_MIN || y < INT32_MIN || x > INT32_MAX || y > INT32_MAX) return;
  if (!r.Stretched || (r.DispWidth == sw && r.DispHeight == sh)) {
    BlitSurface(target, int(x), int(y), *s.Surface, s.Rect, keyed, Path_);
  } else {
    const int64_t right = x + r.DispWidth, bottom = y + r.DispHeight;
    if (right > INT32_MAX || bottom > INT32_MAX) return;  // far off screen anyway
    const TRect dst{int(x), int(y), static_cast<int>(right), static_cast<int>(bottom)};
    StretchSurface(target, dst, *s.Surface, s.Rect, keyed, Path_);
  }
}

void TDDDDSprite::DrawRegister(TDDDDSurface& target, int i, int dx, int dy) const {
  if (target.Empty() || i < 0 || i >= kSpriteRegisters) return;
  const TDDDDSprReg& r = Regs_[static_cast<size_t>(i)];
  if (!r.Visible || r.Z < 0 || r.Z >= kSpriteLayers) return;
  if (r.Stretched && (r.DispWidth <= 0 || r.DispHeight <= 0)) return;
  if (!HasPicture(r.IShape())) return;
  DrawOne(target, r, dx, dy);
}

void TDDDDSprite::Clear() {
  Regs_.fill(TDDDDSprReg{});
  PingDir_.fill(0);
  Scratch_ = TDDDDSprReg{};
}

}  // namespace orv
