// Kept apart: the X11 headers SDL_syswm.h brings in define names (None, ...)
// that the rest of the backend uses.
#include "platform/sdl/SdlGpu.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

#include <initializer_list>

namespace orv {

bool WindowMayHaveGpu(SDL_Window* w) {
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (w == nullptr || !SDL_GetWindowWMInfo(w, &wm) || wm.subsystem != SDL_SYSWM_X11) return true;
  // SDL has loaded libX11 already; this only finds it.
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (x11 == nullptr) return true;
  using TQuery = int (*)(Display*, const char*, int*, int*, int*);
  auto query = reinterpret_cast<TQuery>(dlsym(x11, "XQueryExtension"));
  bool dri = query == nullptr;
  int op = 0, ev = 0, err = 0;
  for (const char* ext : {"DRI3", "DRI2"})
    if (!dri && query(wm.info.x11.display, ext, &op, &ev, &err)) dri = true;
  dlclose(x11);
  return dri;
}

}  // namespace orv
