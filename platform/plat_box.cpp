// plat_box.cpp -- the plugin manager's blocking message box over SDL.
#include "plat_box.h"

#include <SDL.h>
#include <cstdio>

void plat_wait_box(const char* title, const char* text, int unattended)
{
  if (!unattended && SDL_WasInit(SDL_INIT_VIDEO) &&
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title, text,
                               SDL_GL_GetCurrentWindow()) == 0)
    return;
  fprintf(stderr, "%s: %s\n", title, text);
  fflush(stderr);
}
