// The chip background: a grid of chips tiled over the target with wrapping scroll.
#include "platform/ChipBG.h"

#include <cstdint>

#include "platform/PixelRows.h"

namespace orv {

namespace {
// Bounds that keep a nonsensical layer from allocating without limit.
constexpr int64_t kMaxCells = int64_t{16} * 1024 * 1024;
constexpr int kMaxChips = 65536;

// Remainder in 0..m-1 whatever the sign of v.
int64_t WrapMod(int64_t v, int64_t m) {
  const int64_t r = v % m;
  return r < 0 ? r + m : r;
}
}  // namespace

void TDDDDBG::Create(int cols, int rows, int chipW, int chipH) {
  Free();
  if (cols < 1 || rows < 1 || chipW < 1 || chipH < 1) return;
  if (int64_t{cols} * rows > kMaxCells) return;
  Cells_.assign(static_cast<size_t>(cols) * static_cast<size_t>(rows), 0);
  Cols_ = cols;
  Rows_ = rows;
  ChipW_ = chipW;
  ChipH_ = chipH;
}

void TDDDDBG::Free() {
  Cols_ = Rows_ = ChipW_ = ChipH_ = 0;
  ScrollX_ = ScrollY_ = 0;
  std::vector<int>().swap(Cells_);
  std::vector<Chip>().swap(Chips_);
}

void TDDDDBG::DefineChip(int c, const TDDDDSurface* surface, int left, int top, bool keyed) {
  if (c < 0 || c >= kMaxChips) return;
  if (static_cast<size_t>(c) >= Chips_.size()) Chips_.resize(static_cast<size_t>(c) + 1);
  Chips_[static_cast<size_t>(c)] = Chip{surface, left, top, keyed};
}

void TDDDDBG::SetCell(int col, int row, int chip) {
  if (col < 0 || row < 0 || col >= Cols_ || row >= Rows_) return;
  Cells_[static_cast<size_t>(row) * Cols_ + col] = chip;
}

int TDDDDBG::Cell(int col, int row) const {
  if (col < 0 || row < 0 || col >= Cols_ || row >= Rows_) return -1;
  return Cells_[static_cast<size_t>(row) * Cols_ + col];
}

void TDDDDBG::Draw(TDDDDSurface& target) const {
  if (Empty() || target.Empty()) return;
  // The target's pixel (0, 0) shows map pixel (scroll x, scroll y), both
  // taken modulo the map's size, and the map repeats beyond its edges.
  const int64_t mapW = int64_t{Cols_} * ChipW_, mapH = int64_t{Rows_} * ChipH_;
  const int64_t ox = WrapMod(ScrollX_, mapW), oy = WrapMod(ScrollY_, mapH);
  const int col0 = static_cast<int>(ox / ChipW_), row0 = static_cast<int>(oy / ChipH_);
  const int x0 = -static_cast<int>(ox % ChipW_), y0 = -static_cast<int>(oy % ChipH_);
  int row = row0;
  for (int y = y0; y < target.Height(); y += ChipH_) {
    int col = col0;
    for (int x = x0; x < target.Width(); x += ChipW_) {
      const int c = Cells_[static_cast<size_t>(row) * Cols_ + col];
      if (c >= 0 && static_cast<size_t>(c) < Chips_.size()) {
        const Chip& chip = Chips_[static_cast<size_t>(c)];
        if (chip.Surface) {
          const TRect src{chip.Left, chip.Top, chip.Left + ChipW_, chip.Top + ChipH_};
          BlitSurface(target, x, y, *chip.Surface, src, chip.Keyed, Path_);
        }
      }
      if (++col == Cols_) col = 0;
    }
    if (++row == Rows_) row = 0;
  }
}

}  // namespace orv
