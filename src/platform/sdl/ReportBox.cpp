/*
 * Shows a text in its own window and blocks until the player answers it or the game is asked to
 * end. The layout is computed once from the display's usable size; after that only the scroll
 * position changes, and each change repaints an off-screen picture that the event loop then copies
 * to the window. Events come from SDL's one queue, shared with the game, so window ids decide
 * which ones count.
 */
#include "platform/sdl/ReportBox.h"

#include <algorithm>
#include <vector>

#include "platform/Canvas.h"
#include "platform/ReportLayout.h"
#include "platform/Surface.h"

namespace orv {

namespace {

TBoxEnd ShowBoxWindow(const std::string& caption, const std::string& text, Uint32 mainWindowId) {
  const TFont font = ReportBoxFont();
  // Checked before any window exists, so this early return has nothing to clean up.
  if (ResolveFontFile(font.Name, font.Bold, font.Italic).empty()) return TBoxEnd::Failed;
  SDL_Rect usable{0, 0, 1024, 768};
  SDL_GetDisplayUsableBounds(0, &usable);
  const TReportBoxLayout lay = LayoutReportBox(text, usable.w, usable.h);
  const int w = lay.Width, h = lay.Height;
  SDL_Window* win =
      SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_SHOWN);
  if (win == nullptr) return TBoxEnd::Failed;
  SDL_RaiseWindow(win);
  const Uint32 boxId = SDL_GetWindowID(win);
  const SDL_Rect button{lay.Button.Left, lay.Button.Top, lay.Button.Width(), lay.Button.Height()};

  int scroll = 0;
  TDDDDSurface picture(w, h);
  PaintReportBox(picture, lay, scroll);
  // Wraps the picture's own pixels without copying them: a repaint shows up in src by itself, and
  // picture has to outlive src.
  SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(picture.Pixels(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGB888);
  // A box taller than the screen shows part of its text; the keys and the
  // wheel move it.
  auto scrollTo = [&](int to) {
    to = ClampReportScroll(lay, to);
    // False when the clamped position is unchanged, so a key pressed at either end causes no
    // redraw.
    if (to == scroll) return false;
    scroll = to;
    PaintReportBox(picture, lay, scroll);
    return true;
  };
  // A page keeps one line in view: 10 visible lines move by 9, and a single visible line still
  // moves by 1.
  const int page = std::max(1, lay.Visible - 1);

  // Failed doubles as "no answer yet" here; once the loop runs, it ends only with Confirmed or
  // Quit.
  TBoxEnd end = TBoxEnd::Failed;
  bool shown = false;
  bool repaint = false;
  while (end == TBoxEnd::Failed) {
    SDL_Event e;
    // The order matters: a pending draw skips the wait, leaving e unfilled, and the continue below
    // keeps it from being read.
    if (!shown || repaint || SDL_WaitEventTimeout(&e, 100) == 0) {
      repaint = false;
      // Drawn again now and then: nothing redraws a window's lost contents for us.
      SDL_Surface* dst = SDL_GetWindowSurface(win);
      if (dst != nullptr && src != nullptr) {
        SDL_BlitSurface(src, nullptr, dst, nullptr);
        SDL_UpdateWindowSurface(win);
      }
      shown = true;
      continue;
    }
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
          if (e.key.windowID != boxId) break;
          switch (e.key.keysym.sym) {
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
            case SDLK_ESCAPE:
            case SDLK_SPACE: end = TBoxEnd::Confirmed; break;
            case SDLK_UP: repaint |= scrollTo(scroll - 1); break;
            case SDLK_DOWN: repaint |= scrollTo(scroll + 1); break;
            case SDLK_PAGEUP: repaint |= scrollTo(scroll - page); break;
            case SDLK_PAGEDOWN: repaint |= scrollTo(scroll + page); break;
            case SDLK_HOME: repaint |= scrollTo(0); break;
            case SDLK_END: repaint |= scrollTo(lay.MaxScroll); break;
            default: break;
          }
          break;
        case SDL_MOUSEWHEEL:
          if (e.wheel.windowID == boxId) repaint |= scrollTo(scroll - 3 * e.wheel.y);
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
  // Frees only the wrapper; the pixels belong to picture.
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
  // A main window that is still hidden is left alone.
  if (end != TBoxEnd::Failed && main != nullptr && (SDL_GetWindowFlags(main) & SDL_WINDOW_SHOWN) != 0) {
    SDL_RaiseWindow(main);
    SDL_SetWindowInputFocus(main);
  }
  return end;
}

}  // namespace orv
