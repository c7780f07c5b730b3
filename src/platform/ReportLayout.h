// The layout and picture of a report box (a mission file's fault, a
// component's failure): its text broken into lines at every line end, long
// lines wrapped to the box, and a box taller than the screen scrolled. The
// window backend shows the picture in a window of its own; the tools draw the
// same picture to a file.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Surface.h"

namespace orv {

// The text's lines: a carriage return, a line feed and the pair of both each
// end a line, so that "a\r\rb" keeps its blank line.
std::vector<std::string> SplitReportLines(std::string_view text);

// One line cut into pieces no wider than maxWidth (as width measures them),
// never inside a character. A piece ends after a space or a comma where one
// lies in the piece's second half, else after the last character that fits;
// a single character wider than maxWidth is a piece of its own. The pieces
// joined give the line again.
std::vector<std::string> WrapReportLine(std::string_view line, int maxWidth,
                                        const std::function<int(std::string_view)>& width);

struct TReportBoxLayout {
  std::vector<std::string> Lines;  // after wrapping
  int Width = 0, Height = 0;       // of the box's client area
  int LineHeight = 0;
  int Visible = 0;    // lines shown at once
  int MaxScroll = 0;  // first line shown, at most (0: the box does not scroll)
  TRect Text;         // the area of the lines
  TRect Button;       // the OK button
  TRect Track;        // the scroll bar (empty when the box does not scroll)
};

// The font of the box's text.
TFont ReportBoxFont();

// Lays out text for a screen of screenW x screenH: the box is at most 800
// pixels wide and 40 pixels narrower and lower than the screen.
TReportBoxLayout LayoutReportBox(const std::string& text, int screenW, int screenH);

// The first line shown, kept within 0..MaxScroll.
int ClampReportScroll(const TReportBoxLayout& lay, int scroll);

// Draws the box's client area with the lines from scroll on.
void PaintReportBox(TDDDDSurface& picture, const TReportBoxLayout& lay, int scroll);

}  // namespace orv
