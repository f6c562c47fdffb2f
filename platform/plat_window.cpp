// plat_window.cpp -- the window, its OpenGL context and its messages, on SDL2.
//
// The framework is written against a window procedure fed with messages; this
// file turns SDL's events into those messages and keeps them in one queue
// that the framework drains each frame.
#include "platform.h"

#include <SDL.h>
#include <GL/glx.h>

#include <dlfcn.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>

// Keeps the GL driver in memory to the end in sanitizer builds (below).
static void keep_gl_driver_loaded();

// The window system's copy of the back buffer to the window, looked up once
// per context: an X display whose GLX offers the sub-buffer copy.
typedef GLXDrawable (*current_drawable_fn)();
typedef GLXContext (*current_context_fn)();
typedef const char* (*extensions_fn)(Display*, int);
static struct {
  SDL_GLContext context;   // the context the look-up was made for
  Display* display;
  PFNGLXCOPYSUBBUFFERMESAPROC copy;
  current_drawable_fn drawable;
  // Xlib's error hook and round trip, so that a copy the server refuses
  // (a back buffer still of an older window size) is caught, not fatal.
  XErrorHandler (*set_handler)(XErrorHandler);
  int (*sync)(Display*, Bool);
  int swapped_w, swapped_h;   // drawable size at the last swap; -1 before one
} present_copy = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, -1, -1};

static int copy_refused;
static int note_copy_error(Display*, XErrorEvent*)
{
  copy_refused = 1;
  return 0;
}

// Every SDL handle the platform holds, in one place.
static struct {
  int video_up;                 // SDL's video subsystem is initialised
  SDL_Window* window;
  SDL_GLContext context;
  int have_mode;                // a full-screen mode was chosen by set_display_mode
  SDL_DisplayMode mode;
  std::deque<plat_msg> queue;   // messages waiting for the framework
  char error[512];
} plat;

// Windows-style virtual-key numbers by SDL scancode (US positional layout).
static const struct { SDL_Scancode sc; int vk; } vkey_table[] = {
  {SDL_SCANCODE_BACKSPACE, 0x08},
  {SDL_SCANCODE_TAB, 0x09},
  {SDL_SCANCODE_RETURN, 0x0D},
  {SDL_SCANCODE_KP_ENTER, 0x0D},
  {SDL_SCANCODE_LSHIFT, 0x10}, {SDL_SCANCODE_RSHIFT, 0x10},
  {SDL_SCANCODE_LCTRL, 0x11},  {SDL_SCANCODE_RCTRL, 0x11},
  {SDL_SCANCODE_LALT, 0x12},   {SDL_SCANCODE_RALT, 0x12},
  {SDL_SCANCODE_PAUSE, 0x13},
  {SDL_SCANCODE_CAPSLOCK, 0x14},
  {SDL_SCANCODE_ESCAPE, 0x1B},
  {SDL_SCANCODE_SPACE, 0x20},
  {SDL_SCANCODE_PAGEUP, 0x21},
  {SDL_SCANCODE_PAGEDOWN, 0x22},
  {SDL_SCANCODE_END, 0x23},
  {SDL_SCANCODE_HOME, 0x24},
  {SDL_SCANCODE_LEFT, 0x25},
  {SDL_SCANCODE_UP, 0x26},
  {SDL_SCANCODE_RIGHT, 0x27},
  {SDL_SCANCODE_DOWN, 0x28},
  {SDL_SCANCODE_PRINTSCREEN, 0x2C},
  {SDL_SCANCODE_INSERT, 0x2D},
  {SDL_SCANCODE_DELETE, 0x2E},
  {SDL_SCANCODE_0, 0x30}, {SDL_SCANCODE_1, 0x31}, {SDL_SCANCODE_2, 0x32},
  {SDL_SCANCODE_3, 0x33}, {SDL_SCANCODE_4, 0x34}, {SDL_SCANCODE_5, 0x35},
  {SDL_SCANCODE_6, 0x36}, {SDL_SCANCODE_7, 0x37}, {SDL_SCANCODE_8, 0x38},
  {SDL_SCANCODE_9, 0x39},
  {SDL_SCANCODE_A, 0x41}, {SDL_SCANCODE_B, 0x42}, {SDL_SCANCODE_C, 0x43},
  {SDL_SCANCODE_D, 0x44}, {SDL_SCANCODE_E, 0x45}, {SDL_SCANCODE_F, 0x46},
  {SDL_SCANCODE_G, 0x47}, {SDL_SCANCODE_H, 0x48}, {SDL_SCANCODE_I, 0x49},
  {SDL_SCANCODE_J, 0x4A}, {SDL_SCANCODE_K, 0x4B}, {SDL_SCANCODE_L, 0x4C},
  {SDL_SCANCODE_M, 0x4D}, {SDL_SCANCODE_N, 0x4E}, {SDL_SCANCODE_O, 0x4F},
  {SDL_SCANCODE_P, 0x50}, {SDL_SCANCODE_Q, 0x51}, {SDL_SCANCODE_R, 0x52},
  {SDL_SCANCODE_S, 0x53}, {SDL_SCANCODE_T, 0x54}, {SDL_SCANCODE_U, 0x55},
  {SDL_SCANCODE_V, 0x56}, {SDL_SCANCODE_W, 0x57}, {SDL_SCANCODE_X, 0x58},
  {SDL_SCANCODE_Y, 0x59}, {SDL_SCANCODE_Z, 0x5A},
  {SDL_SCANCODE_KP_0, 0x60}, {SDL_SCANCODE_KP_1, 0x61}, {SDL_SCANCODE_KP_2, 0x62},
  {SDL_SCANCODE_KP_3, 0x63}, {SDL_SCANCODE_KP_4, 0x64}, {SDL_SCANCODE_KP_5, 0x65},
  {SDL_SCANCODE_KP_6, 0x66}, {SDL_SCANCODE_KP_7, 0x67}, {SDL_SCANCODE_KP_8, 0x68},
  {SDL_SCANCODE_KP_9, 0x69},
  {SDL_SCANCODE_KP_MULTIPLY, 0x6A},
  {SDL_SCANCODE_KP_PLUS, 0x6B},
  {SDL_SCANCODE_KP_MINUS, 0x6D},
  {SDL_SCANCODE_KP_PERIOD, 0x6E},
  {SDL_SCANCODE_KP_DIVIDE, 0x6F},
  {SDL_SCANCODE_F1, 0x70}, {SDL_SCANCODE_F2, 0x71}, {SDL_SCANCODE_F3, 0x72},
  {SDL_SCANCODE_F4, 0x73}, {SDL_SCANCODE_F5, 0x74}, {SDL_SCANCODE_F6, 0x75},
  {SDL_SCANCODE_F7, 0x76}, {SDL_SCANCODE_F8, 0x77}, {SDL_SCANCODE_F9, 0x78},
  {SDL_SCANCODE_F10, 0x79}, {SDL_SCANCODE_F11, 0x7A}, {SDL_SCANCODE_F12, 0x7B},
  {SDL_SCANCODE_NUMLOCKCLEAR, 0x90},
  {SDL_SCANCODE_SCROLLLOCK, 0x91},
  {SDL_SCANCODE_SEMICOLON, 0xBA},     // ;
  {SDL_SCANCODE_EQUALS, 0xBB},        // =
  {SDL_SCANCODE_COMMA, 0xBC},         // ,
  {SDL_SCANCODE_MINUS, 0xBD},         // -
  {SDL_SCANCODE_PERIOD, 0xBE},        // .
  {SDL_SCANCODE_SLASH, 0xBF},         // /
  {SDL_SCANCODE_GRAVE, 0xC0},         // `
  {SDL_SCANCODE_LEFTBRACKET, 0xDB},   // [
  {SDL_SCANCODE_BACKSLASH, 0xDC},     // backslash
  {SDL_SCANCODE_RIGHTBRACKET, 0xDD},  // ]
  {SDL_SCANCODE_APOSTROPHE, 0xDE},    // '
};

int plat_vkey_of_scancode(int scancode)
{
  for (const auto& row : vkey_table)
    if (row.sc == scancode) return row.vk;
  return 0;
}

static void set_error(const char* what)
{
  snprintf(plat.error, sizeof plat.error, "%s: %s", what, SDL_GetError());
}

const char* plat_last_error() { return plat.error; }

// With no window system named (DISPLAY, WAYLAND_DISPLAY) and no driver asked
// for (SDL_VIDEODRIVER), SDL falls back to a driver that draws where nobody
// sees: the program would run unseen.  That is no display.
static int no_display;

static int video_up()
{
  if (plat.video_up) return 1;
  const bool driver_asked = getenv("SDL_VIDEODRIVER") && *getenv("SDL_VIDEODRIVER");
  const bool display_named = (getenv("DISPLAY") && *getenv("DISPLAY")) ||
                             (getenv("WAYLAND_DISPLAY") && *getenv("WAYLAND_DISPLAY"));
  // Without a runtime folder no Wayland server can be reached, and its
  // library would say so on stderr: the console's own display is still tried.
  const bool runtime_dir = getenv("XDG_RUNTIME_DIR") && *getenv("XDG_RUNTIME_DIR");
  if (!driver_asked && !display_named && !runtime_dir) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,KMSDRM");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    set_error("cannot start the video system");
    no_display = !driver_asked && !display_named;
    return 0;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver_asked && driver && (!strcmp(driver, "offscreen") || !strcmp(driver, "dummy"))) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    snprintf(plat.error, sizeof plat.error, "no display: DISPLAY and WAYLAND_DISPLAY name none");
    no_display = 1;
    return 0;
  }
  plat.video_up = 1;
  return 1;
}

int plat_no_display()
{
  video_up();
  return no_display;
}

int plat_display_available()
{
  return video_up();
}

int plat_set_display_mode(int w, int h, int bits)
{
  if (!video_up()) return 1;   // no display: nothing to switch, the window open reports it
  int n = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < n; i++) {
    SDL_DisplayMode m;
    if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
    if (m.w == w && m.h == h && (int)SDL_BITSPERPIXEL(m.format) == bits) {
      plat.mode = m;
      plat.have_mode = 1;
      if (plat.window && SDL_SetWindowDisplayMode(plat.window, &m) != 0) {
        set_error("the display refused the mode");
        return 0;
      }
      return 1;
    }
  }
  return 1;
}

void plat_restore_display_mode()
{
  plat.have_mode = 0;
  if (plat.window && (SDL_GetWindowFlags(plat.window) & SDL_WINDOW_FULLSCREEN))
    SDL_SetWindowFullscreen(plat.window, 0);
}

static unsigned contexts_made;

unsigned plat_gl_contexts_made() { return contexts_made; }

int plat_window_open(int w, int h, int colour_bits, int fullscreen, const char* title)
{
  if (plat.window) return 1;
  if (!video_up()) return 0;

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  int channel = colour_bits >= 24 ? 8 : 5;
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channel);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, channel);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channel);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS;
  if (fullscreen) flags |= plat.have_mode ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP;
  plat.window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!plat.window) {
    // Some servers offer no 24-bit depth buffer: accept what they have.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    plat.window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  }
  if (!plat.window) {
    set_error("cannot create the window");
    return 0;
  }
  if (fullscreen && plat.have_mode) SDL_SetWindowDisplayMode(plat.window, &plat.mode);

  plat_msg created;
  created.type = PLAT_MSG_CREATE;
  plat.queue.push_back(created);

  plat.context = SDL_GL_CreateContext(plat.window);
  keep_gl_driver_loaded();
  if (!plat.context) {
    set_error("cannot create the OpenGL context");
    SDL_DestroyWindow(plat.window);
    plat.window = nullptr;
    return 0;
  }
  if (SDL_GL_MakeCurrent(plat.window, plat.context) != 0) {
    set_error("cannot make the OpenGL context current");
    SDL_GL_DeleteContext(plat.context);
    SDL_DestroyWindow(plat.window);
    plat.context = nullptr;
    plat.window = nullptr;
    return 0;
  }
  contexts_made++;
  SDL_GL_SetSwapInterval(0);
  SDL_ShowWindow(plat.window);
  SDL_RaiseWindow(plat.window);

  // The first frame after the window shows counts as its first paint.
  plat_msg paint;
  paint.type = PLAT_MSG_PAINT;
  plat.queue.push_back(paint);
  return 1;
}

void plat_window_close()
{
  present_copy.context = nullptr;
  if (plat.context) SDL_GL_DeleteContext(plat.context);
  if (plat.window) SDL_DestroyWindow(plat.window);
  plat.context = nullptr;
  plat.window = nullptr;
  plat.queue.clear();
  if (plat.video_up) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    plat.video_up = 0;
  }
}

int plat_window_is_open() { return plat.window != nullptr; }

void plat_window_size(int* w, int* h)
{
  *w = *h = 0;
  if (plat.window) SDL_GL_GetDrawableSize(plat.window, w, h);
}

void plat_show_cursor(int on)
{
  if (plat.video_up) SDL_ShowCursor(on ? SDL_ENABLE : SDL_DISABLE);
}

static void push(int type, int wparam = 0, int lparam = 0, int x = 0, int y = 0)
{
  plat_msg m;
  m.type = type;
  m.wparam = wparam;
  m.lparam = lparam;
  m.x = x;
  m.y = y;
  plat.queue.push_back(m);
}

// Turns SDL's waiting events into messages.
static void gather_events()
{
  if (!plat.video_up) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: push(PLAT_MSG_QUIT); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) push(PLAT_MSG_PAINT);
        else if (e.window.event == SDL_WINDOWEVENT_CLOSE) push(PLAT_MSG_QUIT);
        break;
      case SDL_KEYDOWN: {
        int vk = plat_vkey_of_scancode(e.key.keysym.scancode);
        if (vk) push(PLAT_MSG_KEYDOWN, vk);
        break;
      }
      case SDL_KEYUP: {
        int vk = plat_vkey_of_scancode(e.key.keysym.scancode);
        if (vk) push(PLAT_MSG_KEYUP, vk);
        break;
      }
      case SDL_MOUSEMOTION: push(PLAT_MSG_MOUSEMOVE, 0, 0, e.motion.x, e.motion.y); break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT)
          push(PLAT_MSG_LBUTTONDOWN, 0, 0, e.button.x, e.button.y);
        else if (e.button.button == SDL_BUTTON_RIGHT)
          push(PLAT_MSG_RBUTTONDOWN, 0, 0, e.button.x, e.button.y);
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT)
          push(PLAT_MSG_LBUTTONUP, 0, 0, e.button.x, e.button.y);
        else if (e.button.button == SDL_BUTTON_RIGHT)
          push(PLAT_MSG_RBUTTONUP, 0, 0, e.button.x, e.button.y);
        break;
      default: break;
    }
  }
}

static volatile sig_atomic_t terminate_signalled;
static int terminate_delivered;

// Every SIGTERM is caught, the first and its repeats alike (a process
// group's ender may send several within milliseconds): the program ends its
// own way once, keeping what a recovery copy keeps, and the repeats change
// nothing.  From the first on, an interrupt or a hang-up is ignored as well,
// so no signal that follows cuts the ending short; SIGKILL still ends it.
static void on_terminate(int)
{
  terminate_signalled = 1;
  struct sigaction ign;
  memset(&ign, 0, sizeof ign);
  ign.sa_handler = SIG_IGN;
  sigemptyset(&ign.sa_mask);
  sigaction(SIGINT, &ign, nullptr);
  sigaction(SIGHUP, &ign, nullptr);
}

void plat_catch_terminate()
{
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sa.sa_handler = on_terminate;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &sa, nullptr);
  terminate_signalled = 0;
  terminate_delivered = 0;
}

int plat_peek_message(plat_msg* m)
{
  if (terminate_signalled && !terminate_delivered) {
    terminate_delivered = 1;
    m->type = PLAT_MSG_TERMINATE;
    m->wparam = m->lparam = m->x = m->y = 0;
    return 1;
  }
  if (plat.queue.empty()) gather_events();
  if (plat.queue.empty()) return 0;
  *m = plat.queue.front();
  plat.queue.pop_front();
  return 1;
}

void plat_post_message(const plat_msg& m)
{
  plat.queue.push_back(m);
}

static void find_present_copy()
{
  present_copy.context = plat.context;
  present_copy.display = nullptr;
  present_copy.copy = nullptr;
  present_copy.swapped_w = present_copy.swapped_h = -1;
  // Xlib is already loaded by the window system; it is only looked up.
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  present_copy.set_handler = x11 ? (XErrorHandler(*)(XErrorHandler))dlsym(x11, "XSetErrorHandler") : nullptr;
  present_copy.sync = x11 ? (int (*)(Display*, Bool))dlsym(x11, "XSync") : nullptr;
  if (!present_copy.set_handler || !present_copy.sync) return;
  present_copy.drawable = (current_drawable_fn)SDL_GL_GetProcAddress("glXGetCurrentDrawable");
  auto current_display =
      (PFNGLXGETCURRENTDISPLAYPROC)SDL_GL_GetProcAddress("glXGetCurrentDisplay");
  auto current_context = (current_context_fn)SDL_GL_GetProcAddress("glXGetCurrentContext");
  auto query_context = (PFNGLXQUERYCONTEXTPROC)SDL_GL_GetProcAddress("glXQueryContext");
  auto extensions = (extensions_fn)SDL_GL_GetProcAddress("glXQueryExtensionsString");
  if (!current_display || !current_context || !query_context || !extensions) return;
  Display* dpy = current_display();
  GLXContext ctx = current_context();
  int screen = 0;
  if (!dpy || !ctx || !present_copy.drawable) return;
  if (query_context(dpy, ctx, GLX_SCREEN, &screen) != Success) return;
  const char* list = extensions(dpy, screen);
  const char* name = "GLX_MESA_copy_sub_buffer";
  const size_t n = strlen(name);
  for (const char* p = list ? strstr(list, name) : nullptr; p; p = strstr(p + n, name))
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == 0)) {
      present_copy.copy =
          (PFNGLXCOPYSUBBUFFERMESAPROC)SDL_GL_GetProcAddress("glXCopySubBufferMESA");
      present_copy.display = dpy;
      break;
    }
}

int plat_present_by_copy()
{
  if (!plat.window || !plat.context) return 0;
  if (present_copy.context != plat.context) find_present_copy();
  if (!present_copy.copy) return 0;
  const GLXDrawable drawable = present_copy.drawable();
  if (!drawable) return 0;
  // The driver sizes its back buffer anew only after a swap: a window
  // resized since (a full screen taken, a window manager's placement) is
  // presented by a swap until the sizes agree again.
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(plat.window, &w, &h);
  if (w != present_copy.swapped_w || h != present_copy.swapped_h) return 0;
  Display* dpy = present_copy.display;
  present_copy.sync(dpy, False);
  copy_refused = 0;
  XErrorHandler before = present_copy.set_handler(note_copy_error);
  present_copy.copy(dpy, drawable, 0, 0, w, h);
  present_copy.sync(dpy, False);
  present_copy.set_handler(before);
  if (copy_refused) {
    present_copy.swapped_w = present_copy.swapped_h = -1;
    return 0;
  }
  return 1;
}

void plat_swap_buffers()
{
  if (!plat.window) return;
  SDL_GL_GetDrawableSize(plat.window, &present_copy.swapped_w, &present_copy.swapped_h);
  SDL_GL_SwapWindow(plat.window);
}

void* plat_gl_proc(const char* name)
{
  if (!plat.video_up) return nullptr;
  return SDL_GL_GetProcAddress(name);
}

static int injected_shift = -1, injected_control = -1;

void plat_inject_modifiers(int shift, int control)
{
  injected_shift = shift;
  injected_control = control;
}

int plat_shift_down()
{
  if (injected_shift >= 0) return injected_shift;
  return (plat.video_up && (SDL_GetModState() & KMOD_SHIFT)) ? 1 : 0;
}

int plat_control_down()
{
  if (injected_control >= 0) return injected_control;
  return (plat.video_up && (SDL_GetModState() & KMOD_CTRL)) ? 1 : 0;
}

void plat_message_box(const char* const* lines, int count)
{
  for (int i = 0; i < count; i++)
    if (lines[i] && lines[i][0]) fprintf(stderr, "%s\n", lines[i]);
  fputc('\a', stderr);
  fflush(stderr);
}

// ---------------------------------------------------------------------------
// Sanitizer builds (AV_SANITIZE): memory the system's own libraries keep
// until exit -- D-Bus's connection buffers, the GL driver's state, Xlib's
// caches -- is theirs to free, not the suite's; the leak checker is told so,
// so that it reports only leaks of this program.
// ---------------------------------------------------------------------------
#if defined(__SANITIZE_ADDRESS__)
#define AV_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define AV_ASAN 1
#endif
#endif
#ifdef AV_ASAN
#include <dlfcn.h>
#include <link.h>

extern "C" const char* __lsan_default_suppressions()
{
  return "leak:libdbus-1.so\n"
         "leak:libGLX_mesa.so\n"
         "leak:swrast_dri.so\n"
         "leak:libgallium\n"
         "leak:libLLVM\n"
         "leak:libX11.so\n";
}
// The suppressions are silent: alerts' exact text on stderr is checked.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

// The GL driver is unloaded when the last context goes; what it left
// allocated is then reported from an unknown module that no suppression can
// name.  Marking every loaded driver library resident keeps it named.
static int keep_resident(struct dl_phdr_info* info, size_t, void*)
{
  const char* name = info->dlpi_name;
  if (name && (strstr(name, "_dri.so") || strstr(name, "libgallium") || strstr(name, "libGLX_mesa")))
    dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  return 0;
}
static void keep_gl_driver_loaded() { dl_iterate_phdr(keep_resident, nullptr); }
#else
static void keep_gl_driver_loaded() {}
#endif
