// The window backend's box for reports and messages: a window of its own with
// the text and an OK button, drawn with the display kit's canvas. Unlike the
// system's message box it keeps watching the game's window while it is up, so
// closing the game ends the box at once.
#pragma once
#include <SDL.h>

#include <string>

namespace orv {

enum class TBoxEnd { Confirmed, Quit, Failed };

// Shows text (laid out by LayoutReportBox: lines end at CR, LF or CR LF, long
// ones wrap, a box taller than the screen scrolls with the arrow, page, Home
// and End keys and the wheel) under caption until the player confirms it (the
// button, Return, Escape, Space, or closing the box). Quit: the game's
// window (mainWindowId) was closed or the program was asked to end meanwhile.
// Failed: no box could be shown (no window, no font); nothing was consumed.
TBoxEnd ShowReportBox(const std::string& caption, const std::string& text, Uint32 mainWindowId);

}  // namespace orv
