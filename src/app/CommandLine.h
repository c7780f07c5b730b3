// The program's command line: a start without the screen-mode dialog, the
// window's scaling, and the usual --help and --version.
#pragma once
#include <string>
#include <vector>

namespace orv {

struct TCommandLine {
  enum TAction { Run, Help, Version, Error };
  TAction Action = Run;
  // -1 asks with the dialog; 0 window, 1 full screen (as TForm1::DisplayMode).
  int ScreenMode = -1;
  bool SmoothScroll = false;
  // -1 as the options file says; 0 sharp whole multiples, 1 smooth to fill.
  int SmoothScale = -1;
  std::string Language;  // --lang: the texts' language for this run ("" as the options and environment say)
  std::string Message;   // what was wrong, for Error
};

// args excludes the program name.
TCommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();
std::string VersionLine();

}  // namespace orv
