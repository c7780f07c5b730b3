/*
 * Measures the text, paints it with an OK button into an off-screen picture of fitting size, then
 * shows that picture in a temporary window and blocks in its own event loop until something ends
 * it. The picture is painted once, so every redraw is a plain copy. Afterwards the outer function
 * hands the keyboard back to the game's window.
 */
#include "platform/sdl/ReportBox.h"

#include <algorithm>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Surface.h"

namespace orv {

namespace {

constexpr int kMargin = 16, kButtonW = 96, kButtonH = 26;
constexpr TColor kFace = 0xF0F0F0, kText = 0x000000, kEdge = 0x808080, kFocus = 0xD77800;

std::vector<std::string> SplitLines(const std::string& text) {
  // Starting with one empty line makes an empty text count as one line; "a\n" gives two, the
  // second empty.
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == '\n')
      lines.emplace_back();
    else
      lines.back() += c;
  }
  return lines;
}

TFont BoxFont() {
  TFont f;
  f.Size = 10;
  f.Color = kText;
  return f;
}

TBoxEnd ShowBoxWindow(const std::string& caption, const std::string& text, Uint32 mainWindowId) {
  const TFont font = BoxFont();
  // Tested before any window exists, so this failure leaves nothing to undo.
  if (ResolveFontFile(font.Name, font.Bold, font.Italic).empty()) return TBoxEnd::Failed;
  const std::vector<std::string> lines = SplitLines(text);
  // A throwaway surface for measuring, since the real picture's size depends on the result.
  TDDDDSurface probe(1, 1);
  TCanvas measure(probe);
  measure.Font = font;
  const int lineH = measure.TextHeight("あ") + 4;
  int textW = 0;
  for (const std::string& l : lines) textW = std::max(textW, measure.TextWidth(l));

  SDL_Rect usable{0, 0, 1024, 768};
  SDL_GetDisplayUsableBounds(0, &usable);
  // The upper bound is at least 320 and the lower is 128, so the clamp's bounds cannot cross. Text
  // 300 wide gives 332.
  const int w = std::clamp(textW + 2 * kMargin, 2 * kMargin + kButtonW, std::max(usable.w - 40, 320));
  const int h =
      std::min(kMargin + int(lines.size()) * lineH + kMargin + kButtonH + kMargin, std::max(usable.h - 40, 200));
  SDL_Window* win =
      SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_SHOWN);
  if (win == nullptr) return TBoxEnd::Failed;
  SDL_RaiseWindow(win);
  const Uint32 boxId = SDL_GetWindowID(win);
  // Placed from the bottom edge, so it stays inside the window even when many lines hit the height
  // limit.
  const SDL_Rect button{(w - kButtonW) / 2, h - kMargin - kButtonH, kButtonW, kButtonH};

  TDDDDSurface picture(w, h);
  {
    TCanvas c(picture);
    c.Font = font;
    picture.Fill(ColorToPixel(kFace));
    c.BrushStyle = TBrushStyle::Clear;
    for (size_t i = 0; i < lines.size(); ++i) c.TextOut(kMargin, kMargin + int(i) * lineH, lines[i]);
    c.PenColor = kFocus;
    c.BrushStyle = TBrushStyle::Solid;
    c.BrushColor = 0xFFFFFF;
    c.Rectangle(button.x, button.y, button.x + button.w, button.y + button.h);
    c.PenColor = kEdge;
    c.BrushStyle = TBrushStyle::Clear;
    c.Rectangle(button.x + 2, button.y + 2, button.x + button.w - 2, button.y + button.h - 2);
    const std::string ok = "OK";
    c.TextOut(button.x + (button.w - c.TextWidth(ok)) / 2, button.y + (button.h - c.TextHeight(ok)) / 2, ok);
  }
  // Borrows the picture's pixels without copying, so picture must outlive src.
  SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(picture.Pixels(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGB888);

  // Inside the loop Failed means undecided; once the window exists, only Confirmed or Quit can
  // come back.
  TBoxEnd end = TBoxEnd::Failed;
  bool shown = false;
  while (end == TBoxEnd::Failed) {
    SDL_Event e;
    // The first pass draws without waiting. Later, 100 ms without an event leads to a redraw, and
    // e is read only after an event arrived.
    if (!shown || SDL_WaitEventTimeout(&e, 100) == 0) {
      // Drawn again now and then: nothing redraws a window's lost contents for us.
      SDL_Surface* dst = SDL_GetWindowSurface(win);
      if (dst != nullptr && src != nullptr) {
        SDL_BlitSurface(src, nullptr, dst, nullptr);
        SDL_UpdateWindowSurface(win);
      }
      shown = true;
      continue;
    }
    // Drains the queue but stops at the first event that ends the box, leaving later ones for the
    // game.
    do {
      switch (e.type) {
        case SDL_QUIT: end = TBoxEnd::Quit; break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
            if (e.window.windowID == mainWindowId) end = TBoxEnd::Quit;
            if (e.window.windowID == boxId) end = TBoxEnd::Confirmed;
          }
          break;
        case SDL_KEYDOWN:
          if (e.key.windowID == boxId && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER ||
                                          e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_SPACE))
            end = TBoxEnd::Confirmed;
          break;
        case SDL_MOUSEBUTTONUP:
          if (e.button.windowID == boxId && e.button.button == SDL_BUTTON_LEFT) {
            SDL_Point p{e.button.x, e.button.y};
            if (SDL_PointInRect(&p, &button)) end = TBoxEnd::Confirmed;
          }
          break;
        default: break;  // the box is modal: the game's own events are dropped meanwhile
      }
    } while (end == TBoxEnd::Failed && SDL_PollEvent(&e));
  }
  if (src != nullptr) SDL_FreeSurface(src);
  SDL_DestroyWindow(win);
  return end;
}

}  // namespace

TBoxEnd ShowReportBox(const std::string& caption, const std::string& text, Uint32 mainWindowId) {
  TBoxEnd end = ShowBoxWindow(caption, text, mainWindowId);
  // The keyboard goes back to the game's window, which may not get it by
  // itself when the box had taken it.
  SDL_Window* main = SDL_GetWindowFromID(mainWindowId);
  // A main window that is still hidden stays untouched, and after Failed the focus was not taken.
  if (end != TBoxEnd::Failed && main != nullptr && (SDL_GetWindowFlags(main) & SDL_WINDOW_SHOWN) != 0) {
    SDL_RaiseWindow(main);
    SDL_SetWindowInputFocus(main);
  }
  return end;
}

}  // namespace orv
