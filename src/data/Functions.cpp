/*
 * Byte-based string helpers for cutting, searching, reversing and comparing; the case-blind ones
 * compare copies made by AsciiUpper.
 */
#include "data/Functions.h"

#include <algorithm>

#include "platform/Text.h"

namespace orv {

std::string SubStr(std::string_view text, int start, int count) {
  // Positions before the first byte use up count: start -1 with count 4 becomes start 1 with count
  // 2.
  if (start < 1) {
    count += start - 1;
    start = 1;
  }
  if (count <= 0 || size_t(start) > text.size()) return {};
  return std::string(text.substr(size_t(start - 1), size_t(count)));
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool ContainsIgnoreCase(std::string_view text, std::string_view part) {
  return AsciiUpper(text).find(AsciiUpper(part)) != std::string::npos;
}

std::string Reverse(std::string_view text) { return std::string(text.rbegin(), text.rend()); }

bool SameTextIgnoreCase(std::string_view a, std::string_view b) { return a.size() == b.size() && AsciiUpper(a) == AsciiUpper(b); }

}  // namespace orv
