// The names of the aircraft types as the player reads them: the name on the
// aircraft pages' portraits and the short one on the tags. The unit-type
// table keeps the code the missions write (TYPE97, ZERO21).
#pragma once
#include <string_view>

namespace orv {

struct TTypeNames {
  const char* Code;   // as the unit-type table names the type
  const char* Label;  // short: "Ki-27", "A6M2"
  const char* Title;  // full: "九七式戦闘機", "零式艦上戦闘機二一型"
};

// The names of the type with this code (letter case ignored), or nullptr.
const TTypeNames* TypeNames(std::string_view code);
// The full name in the game's own language (Tr gives it in the shown one),
// or the code itself for a type without one.
std::string_view TypeTitle(std::string_view code);
// The short name, or the code itself.
std::string_view TypeLabel(std::string_view code);

}  // namespace orv
