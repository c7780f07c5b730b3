// The options page's language row (言語 / Language): its picture and its
// value strip (the languages, each named in itself) have a sheet of their own.
#pragma once
#include <cstdint>

namespace orv {

constexpr int32_t kMenuLanguageItem = 41;   // the row
constexpr int32_t kMenuLanguageStrip = 42;  // its value strip
constexpr int32_t kMenuLanguageKind = 4;    // the value kind of the row
// As wide as the settings above it, so that its strip starts in their column.
constexpr int32_t kMenuLanguageWidth = 310;
// The strip shows at half width, as the other strips: a choice every 70
// pixels on screen, each 60 wide, as the exit page's.
constexpr int32_t kLanguageChoiceStep = 70;
constexpr int32_t kLanguageChoiceWidth = 60;
constexpr int32_t kLanguageStripWidth = 2 * (kLanguageChoiceStep * 3);
constexpr const char* kLanguagePictureEntry = "langlogo.bmp";

}  // namespace orv
