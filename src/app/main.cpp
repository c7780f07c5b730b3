// Program entry: the command line, the SDL window, the game object, and the
// frame loop.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ORVmain.h"
#include "platform/sdl/SdlBackend.h"

int main(int argc, char** argv) {
  orv::TCommandLine cl = orv::ParseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  switch (cl.Action) {
    case orv::TCommandLine::Help: std::fputs(orv::UsageText().c_str(), stdout); return 0;
    case orv::TCommandLine::Version: std::fputs(orv::VersionLine().c_str(), stdout); return 0;
    case orv::TCommandLine::Error:
      std::fprintf(stderr, "orvanta: %s\n%s", cl.Message.c_str(), orv::UsageText().c_str());
      return 2;
    case orv::TCommandLine::Run: break;
  }
  orv::TSdlBackend sdl;
  std::string err = sdl.Open("Orvanta");
  if (!err.empty()) {
    std::fprintf(stderr, "Orvanta: %s\n", err.c_str());
    return 1;
  }
  // Before the game reads its options file, whose choice this overrides.
  if (cl.SmoothScale >= 0) sdl.SetSmooth(cl.SmoothScale == 1);
  orv::TDevices dev = sdl.Devices();
  orv::TForm1 form(dev);
  form.PresetScreenMode = cl.ScreenMode;
  form.PresetSmoothScroll = cl.SmoothScroll;
  form.PresetLanguage = cl.Language;
  if (!form.DDDD1Init()) return 0;
  // One frame whenever no window messages are pending.
  while (!form.Terminated) {
    dev.Display->ProcessMessages(form);
    if (form.Terminated) break;
    form.RunFrame();
  }
  return 0;
}
