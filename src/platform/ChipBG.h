// The chip background: a wrapping grid of rectangles cut from surfaces.
#pragma once
#include <vector>

#include "platform/PixelPath.h"
#include "platform/Surface.h"

namespace orv {

class TDDDDBG {
 public:
  // A layer of cols x rows cells of chipW x chipH pixels; every cell shows chip 0.
  void Create(int cols, int rows, int chipW, int chipH);
  void Free();
  bool Empty() const { return Cols_ == 0; }
  int Cols() const { return Cols_; }
  int Rows() const { return Rows_; }
  // Chip c shows the chipW x chipH rectangle at (left, top) of surface.
  void DefineChip(int c, const TDDDDSurface* surface, int left, int top, bool keyed);
  void SetCell(int col, int row, int chip);  // ignored outside the grid
  int Cell(int col, int row) const;          // -1 outside the grid
  // Scroll position in pixels; the map wraps in both directions.
  void SetScroll(int x, int y) {
    ScrollX_ = x;
    ScrollY_ = y;
  }
  int ScrollX() const { return ScrollX_; }
  int ScrollY() const { return ScrollY_; }
  // Tiles the target from the scroll position; undefined chips draw nothing.
  void Draw(TDDDDSurface& target) const;
  // The instruction set of the blit loops (the same pixels on every path).
  void SetPixelPath(TPixelPath p) { Path_ = SupportedPixelPath(p); }
  TPixelPath PixelPath() const { return Path_; }

 private:
  struct Chip {
    const TDDDDSurface* Surface = nullptr;
    int Left = 0, Top = 0;
    bool Keyed = false;
  };
  int Cols_ = 0, Rows_ = 0, ChipW_ = 0, ChipH_ = 0;
  int ScrollX_ = 0, ScrollY_ = 0;
  std::vector<int> Cells_;
  std::vector<Chip> Chips_;
  TPixelPath Path_ = BestPixelPath();
};

}  // namespace orv
