// What the SDL backend's files share among themselves.
#pragma once

#include <SDL.h>

extern SDL_Window* sdl_window;

// The renderer reported that its textures are gone: the next lock and flip answer DISPLAY_SURFACE_LOST.
void sdl_display_device_lost();
