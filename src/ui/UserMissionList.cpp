// The user-mission list's rows: file name and mission name, cut with "…"
// where they would run past the right edge of the screen.
#include "app/ORVmain.h"
#include "platform/Text.h"

namespace orv {

namespace {

// Room for a row's text: from the list's x to a little short of the screen's
// right edge, less the shadow's pixel.
constexpr int kRowRight = 632;

// text as it is when it fits in width, else its longest beginning that fits with "…" after it.
std::string CutToWidth(const std::string& text, int width, TCanvas& c) {
  if (c.TextWidth(text) <= width) return text;
  const std::string ellipsis = "…";
  // Halving over the character boundaries: widths grow with the length.
  std::vector<size_t> ends{0};
  for (size_t i = 0; i < text.size(); i = ends.back()) ends.push_back(i + Utf8CharBytes(text, i));
  size_t lo = 0, hi = ends.size() - 1;
  while (lo < hi) {
    const size_t mid = (lo + hi + 1) / 2;
    if (c.TextWidth(text.substr(0, ends[mid]) + ellipsis) <= width)
      lo = mid;
    else
      hi = mid - 1;
  }
  return text.substr(0, ends[lo]) + ellipsis;
}

}  // namespace

void TForm1::FitUserMissionLines() {
  TDDDDSurface probe(1, 1);
  TCanvas c(probe);
  c.Font = LanguageFont(MenuLineFont());
  const int width = kRowRight - Menu.TextX - 1;
  for (TAppend& a : AppendList) a.Line = CutToWidth(a.Line, width, c);
}

}  // namespace orv
