// The row loops of the sprite engine and the chip background: rectangles of
// pixels copied or stretched onto a surface, skipping a key colour. Each has
// a plain loop and wide ones (PixelPath.h) that give the same pixels.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/PixelPath.h"
#include "platform/Surface.h"

namespace orv {

// Copies w x h pixels from src to dst (strides in pixels). keyed: source
// pixels whose colour (alpha left out) is key are not copied. The two
// rectangles must not overlap.
void CopyRect(uint32_t* dst, ptrdiff_t dstStride, const uint32_t* src, ptrdiff_t srcStride, int w, int h, bool keyed,
              uint32_t key, TPixelPath path);

// Fills w x h pixels of dst from source rows and columns chosen per pixel:
// pixel (x, y) takes srcRows[y][cols[x]], nothing where srcRows[y] is null or
// cols[x] is negative, and nothing where keyed and the pixel's colour is key.
void StretchRect(uint32_t* dst, ptrdiff_t dstStride, int w, int h, const uint32_t* const* srcRows, const int32_t* cols,
                 bool keyed, uint32_t key, TPixelPath path);

// Text: each pixel of the row whose coverage c (0..255) is not 0 moves
// towards fg by c / 255 per channel, rounded to the nearest step and halves
// away from the pixel's own value, its alpha left 0; full coverage gives fg.
void CoverRow(uint32_t* row, const uint8_t* coverage, int n, uint32_t fg, TPixelPath path);

// TDDDDSurface::Blit and StretchBlit (their clipping and sampling, the same
// pixels) through these loops.
void BlitSurface(TDDDDSurface& dst, int x, int y, const TDDDDSurface& src, const TRect& srcRect, bool keyed,
                 TPixelPath path);
void StretchSurface(TDDDDSurface& dst, const TRect& dstRect, const TDDDDSurface& src, const TRect& srcRect, bool keyed,
                    TPixelPath path);

}  // namespace orv
