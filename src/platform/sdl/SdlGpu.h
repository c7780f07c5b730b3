// Whether the window's display can have a graphics driver behind it.
#pragma once
#include <SDL.h>

namespace orv {

// False only when it surely has none: an X server without the DRI extensions
// (Xvfb, a remote display), where OpenGL can only rasterise on the processor.
// Finding that out by making an OpenGL renderer costs a tenth of a second.
bool WindowMayHaveGpu(SDL_Window* w);

}  // namespace orv
