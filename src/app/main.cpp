// Program entry: the SDL window, the game object, and the frame loop.
#include <cstdio>

#include "app/ORVmain.h"
#include "platform/sdl/SdlBackend.h"

int main(int, char**) {
  orv::TSdlBackend sdl;
  std::string err = sdl.Open("Orvanta");
  if (!err.empty()) {
    std::fprintf(stderr, "Orvanta: %s\n", err.c_str());
    return 1;
  }
  orv::TDevices dev = sdl.Devices();
  orv::TForm1 form(dev);
  if (!form.DDDD1Init()) return 0;
  // One frame whenever no window messages are pending.
  while (!form.Terminated) {
    dev.Display->ProcessMessages(form);
    if (form.Terminated) break;
    form.RunFrame();
  }
  return 0;
}
