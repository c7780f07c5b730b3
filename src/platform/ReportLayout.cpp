/*
 * Lays out and paints a message box of wrapped text with one button and, when the text is too
 * tall, a scroll track. Text is split at line breaks, each line is wrapped by measured character
 * widths, and the resulting lines and rectangles go into a layout in box coordinates. Painting and
 * scroll clamping only read that layout, so it has to be computed first and again whenever the
 * text or screen size changes. Measuring and painting take the same font, which keeps the wrapped
 * widths true on screen.
 */
#include "platform/ReportLayout.h"

#include <algorithm>
#include <map>

#include "platform/Text.h"

namespace orv {

namespace {

constexpr int kMargin = 16, kButtonW = 96, kButtonH = 26, kTrackW = 12, kMaxBoxW = 800;
constexpr TColor kFace = 0xF0F0F0, kText = 0x000000, kEdge = 0x808080, kFocus = 0xD77800, kThumb = 0xA0A0A0;


}  // namespace

// Starts with one empty line, so empty text gives one line and a trailing break adds an empty last
// one: "a\r\nb\n" gives "a", "b", "".
std::vector<std::string> SplitReportLines(std::string_view text) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  return lines;
}

// Greedy wrap that drops nothing: the pieces joined together give the line again. With 10-pixel
// characters and maxWidth 50, "ab cdefg" stops before 'e', falls back to the space and gives "ab "
// and "cdefg".
std::vector<std::string> WrapReportLine(std::string_view line, int maxWidth,
                                        const std::function<int(std::string_view)>& width) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (start < line.size()) {
    // Characters are measured one by one: the canvas places them side by side.
    int used = 0;
    size_t end = start, soft = 0;
    while (end < line.size()) {
      const size_t n = Utf8CharBytes(line, end);
      const int w = width(line.substr(end, n));
      // A space may hang past the edge: at the end of a line it shows nothing.
      if (end > start && used + w > maxWidth && line[end] != ' ') break;
      used += w;
      end += n;
      const char c = line[end - n];
      if (c == ' ' || c == ',') soft = end;
    }
    // Falls back to the last space or comma only if it lies past the middle of the piece;
    // otherwise a long word is cut, which avoids a very short line.
    if (end < line.size() && soft > start + (end - start) / 2) end = soft;
    pieces.emplace_back(line.substr(start, end - start));
    start = end;
  }
  // A blank line still takes up one row.
  if (pieces.empty()) pieces.emplace_back();
  return pieces;
}

TFont ReportBoxFont() {
  TFont f;
  f.Size = 10;
  f.Color = kText;
  return LanguageFont(f);
}

TReportBoxLayout LayoutReportBox(const std::string& text, int screenW, int screenH) {
  TReportBoxLayout lay;
  TDDDDSurface probe(1, 1);
  TCanvas measure(probe);
  measure.Font = ReportBoxFont();
  std::map<std::string, int, std::less<>> cache;
  auto width = [&](std::string_view s) {
    auto it = cache.find(s);
    if (it == cache.end()) it = cache.emplace(std::string(s), measure.TextWidth(std::string(s))).first;
    return it->second;
  };
  lay.LineHeight = measure.TextHeight("あ") + 4;
  const int maxW = std::clamp(screenW - 40, 2 * kMargin + kButtonW, kMaxBoxW);
  const int maxH = std::max(screenH - 40, 3 * kMargin + kButtonH + 4 * lay.LineHeight);
  // Height of everything but the text: the button and the margins above, between and below, 3 * 16
  // + 26 = 74.
  const int chrome = 3 * kMargin + kButtonH;
  const std::vector<std::string> given = SplitReportLines(text);
  // Wrapped to the box; once more, narrower, when the lines need a scroll bar.
  for (int track : {0, kTrackW + kMargin / 2}) {
    lay.Lines.clear();
    for (const std::string& l : given)
      for (std::string& p : WrapReportLine(l, maxW - 2 * kMargin - track, width)) lay.Lines.push_back(std::move(p));
    const int all = int(lay.Lines.size());
    // With maxH 560 and LineHeight 20, (560 - 74) / 20 = 24 rows fit; 30 lines then leave
    // MaxScroll 6.
    lay.Visible = std::min(all, std::max(1, (maxH - chrome) / lay.LineHeight));
    lay.MaxScroll = all - lay.Visible;
    if (lay.MaxScroll == 0 || track > 0) {
      int textW = 0;
      for (const std::string& l : lay.Lines) textW = std::max(textW, measure.TextWidth(l));
      lay.Width = std::clamp(textW + 2 * kMargin + track, 2 * kMargin + kButtonW, maxW);
      lay.Height = chrome + lay.Visible * lay.LineHeight;
      lay.Text = {kMargin, kMargin, lay.Width - kMargin - track, kMargin + lay.Visible * lay.LineHeight};
      if (track > 0) lay.Track = {lay.Width - kMargin - kTrackW, kMargin, lay.Width - kMargin, lay.Text.Bottom};
      break;
    }
  }
  lay.Button = {(lay.Width - kButtonW) / 2, lay.Height - kMargin - kButtonH, (lay.Width + kButtonW) / 2,
                lay.Height - kMargin};
  return lay;
}

int ClampReportScroll(const TReportBoxLayout& lay, int scroll) { return std::clamp(scroll, 0, lay.MaxScroll); }

void PaintReportBox(TDDDDSurface& picture, const TReportBoxLayout& lay, int scroll) {
  if (picture.Width() != lay.Width || picture.Height() != lay.Height) picture.Create(lay.Width, lay.Height);
  scroll = ClampReportScroll(lay, scroll);
  picture.Fill(ColorToPixel(kFace));
  TCanvas c(picture);
  c.Font = ReportBoxFont();
  c.BrushStyle = TBrushStyle::Clear;
  for (int i = 0; i < lay.Visible && scroll + i < int(lay.Lines.size()); ++i)
    c.TextOut(lay.Text.Left, lay.Text.Top + i * lay.LineHeight, lay.Lines[size_t(scroll + i)]);
  if (lay.MaxScroll > 0) {
    // The track, and a thumb as long as the shown part of the text.
    const TRect& t = lay.Track;
    c.PenColor = kEdge;
    c.BrushStyle = TBrushStyle::Solid;
    c.BrushColor = 0xE0E0E0;
    c.Rectangle(t.Left, t.Top, t.Right, t.Bottom);
    const int all = int(lay.Lines.size());
    const int span = t.Height() - 2;
    const int len = std::max(12, span * lay.Visible / all);
    // The thumb's free travel is shared out over MaxScroll, so the last position ends exactly at
    // the track's inner edge. The enclosing test keeps the divisor above zero.
    const int top = t.Top + 1 + (span - len) * scroll / lay.MaxScroll;
    c.PenColor = kThumb;
    c.BrushColor = kThumb;
    c.Rectangle(t.Left + 2, top, t.Right - 2, top + len);
    c.BrushStyle = TBrushStyle::Clear;
  }
  const TRect& b = lay.Button;
  c.PenColor = kFocus;
  c.BrushStyle = TBrushStyle::Solid;
  c.BrushColor = 0xFFFFFF;
  c.Rectangle(b.Left, b.Top, b.Right, b.Bottom);
  c.PenColor = kEdge;
  c.BrushStyle = TBrushStyle::Clear;
  c.Rectangle(b.Left + 2, b.Top + 2, b.Right - 2, b.Bottom - 2);
  const std::string ok = "OK";
  c.TextOut(b.Left + (b.Width() - c.TextWidth(ok)) / 2, b.Top + (b.Height() - c.TextHeight(ok)) / 2, ok);
}

}  // namespace orv
