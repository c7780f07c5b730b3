// The menu item table: one record per menu entry, shared by the menus and by
// the asset generator that draws the entries' pictures.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace orv {

struct TMenuS {
  int32_t Reserved = 0;             // first word, not used
  int32_t PicRow = 0;               // row of the picture in the menu-picture bitmap (y 40 PicRow .. +39)
  int32_t PicWidth = 0;             // width of that picture in pixels
  int32_t ValueKind = 0;            // 0 plain entry, 2 two-choice setting, 3 four-level setting
  std::array<std::string, 4> Help;  // help lines shown while the entry is highlighted
  uint8_t Enabled = 0;              // 1: the entry can be chosen
};

constexpr int kMenuItemCount = 100;
// Items 0..28 have pictures; the rest of the table stays empty.
constexpr int kMenuPictureCount = 29;
// Titles of the campaign's first two pages (its missions' page has item 6's).
constexpr int kMenuPilotsTitle = 27;
constexpr int kMenuCampaignsTitle = 28;
constexpr int kMenuRowHeight = 40;
// Value strips: the picture of item kMenuStripBase + ValueKind.
constexpr int kMenuStripBase = 16;
constexpr int kMenuExitStrip = 17;

using TMenuItems = std::array<TMenuS, kMenuItemCount>;

// The table as start-up fills it.
TMenuItems MakeMenuItems();

}  // namespace orv
