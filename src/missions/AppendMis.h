// Mission files ("Append/*.apm"): the list the menu shows, the chosen entry,
// and the keyword lists of their Factor, WinCond and Escape keys.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "data/Defs.h"

namespace orv {

// One listed mission file.
struct TAppend {
  int32_t Index = 0;
  uint8_t Exists = 0;
  std::string FileName;  // in the list: the bare name; once selected: the full path
  std::string Name;
  std::string Comment;  // once selected: "#" + the mission's Message
  std::string ShownName;  // the file name as shown (UTF-8; a CP932 name decoded)
  std::string Line;       // the list's row: ShownName + ":" + Name, cut to the row
};

constexpr int kAppendRows = 100;  // rows 1..99 are used
constexpr int kAppendMaxFiles = 99;

// The keyword lists. Each returns the recognised members of value and, when
// their number does not match the commas of value, the report the game shows
// (otherwise report is left empty). section names the file section in it.
TActFactor ReadFactorList(const std::string& section, const std::string& value, std::string& report);
TcampFactor ReadWinCondList(const std::string& section, const std::string& value, std::string& report);
TCampEscFactor ReadEscapeList(const std::string& section, const std::string& value, std::string& report);

// "[" + member names joined by ", " + "]"; the empty set gives "]".
std::string FactorListText(TActFactor s);
std::string CampFactorListText(TcampFactor s);
std::string CampEscFactorListText(TCampEscFactor s);

}  // namespace orv
