/*
 * Turns the program's arguments into a TCommandLine and builds the help and version texts. Nothing
 * is printed here and the program is not ended: the caller acts on Action and Message. Parsing
 * stops at the first mistake.
 */
#include "app/CommandLine.h"

#include "app/ORVmain.h"

namespace orv {

TCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  TCommandLine c;
  // Returns a copy of c, so options read before the mistake are still set in the result.
  auto fail = [&c](std::string m) {
    c.Action = TCommandLine::Error;
    c.Message = std::move(m);
    return c;
  };
  bool help = false, version = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--lang" || a.rfind("--lang=", 0) == 0) {
      std::string l;
      if (a == "--lang") {
        if (i + 1 >= args.size()) return fail("--lang needs a language (ja or en)");
        // Takes the next argument whatever it is; in "--lang --help" the value is "--help", which
        // the letter check then refuses.
        l = args[++i];
      } else {
        l = a.substr(7);
      }
      // Checks the form only: "en_US" passes, "en-US" and an empty value do not.
      if (l.empty() || l.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_") != std::string::npos)
        return fail("--lang needs a language such as ja or en, not " + l);
      c.Language = l;
    } else if (a == "--help" || a == "-h") {
      // Only noted, so the remaining arguments are still checked and "--help --bogus" is an error.
      help = true;
    } else if (a == "--version") {
      version = true;
    } else if (a == "--window" || a == "--fullscreen") {
      int mode = a == "--window" ? 0 : 1;
      // Two different answers to one question is a mistake, not a choice.
      if (c.ScreenMode >= 0 && c.ScreenMode != mode) return fail("--window and --fullscreen exclude each other");
      c.ScreenMode = mode;
    } else if (a == "--smooth-scroll") {
      c.SmoothScroll = true;
    } else if (a == "--smooth" || a == "--sharp") {
      int smooth = a == "--smooth" ? 1 : 0;
      if (c.SmoothScale >= 0 && c.SmoothScale != smooth) return fail("--smooth and --sharp exclude each other");
      c.SmoothScale = smooth;
    } else if (!a.empty() && a[0] == '-') {
      return fail("unknown option " + a);
    } else {
      return fail("unexpected argument " + a);
    }
  }
  // Help wins when both were asked for.
  if (help)
    c.Action = TCommandLine::Help;
  else if (version)
    c.Action = TCommandLine::Version;
  return c;
}

std::string UsageText() {
  return "Usage: orvanta [--window | --fullscreen] [--smooth-scroll] [--sharp | --smooth] [--lang ja|en]\n"
         "\n"
         "  --window         start in a window, without the screen-mode dialog\n"
         "  --fullscreen     start in full screen, without the screen-mode dialog\n"
         "  --smooth-scroll  tick the dialog's smooth-scroll box (no frame skipping)\n"
         "  --sharp          scale the picture by whole multiples, sharp pixels (kept)\n"
         "  --smooth         scale the picture smoothly to fill the window (kept)\n"
         "  --lang LANG      show the texts in LANG (ja Japanese, en English) this time\n"
         "  --help           print this text and exit\n"
         "  --version        print the version and exit\n";
}

std::string VersionLine() {
  std::string v = kVersionText;
  // The title shows "-Version 0.70-"; a terminal wants the bare number.
  while (!v.empty() && v.back() == '-') v.pop_back();
  // "-Version 0.70-" has lost its last dash by now, and the part after the last space gives
  // "orvanta 0.70". Without a space the whole text is used.
  size_t sp = v.rfind(' ');
  return "orvanta " + (sp == std::string::npos ? v : v.substr(sp + 1)) + "\n";
}

}  // namespace orv
