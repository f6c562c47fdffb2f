// plat_joy.cpp -- joysticks over SDL's joystick API.  No SDL type leaves
// this file.
#include "plat_joy.h"

#include <SDL.h>

#include <cstdlib>

enum { VIRTUAL_MAX = 4 };

// Handles of the service: the two devices the framework reads and the
// virtual devices made for tests.  Never wiped; the devices close on
// plat_joy_close, the virtual ones on detach.
static struct {
  int service_up;                       // the joystick subsystem is running
  SDL_Joystick* dev[PLAT_JOYS];         // null: that joystick is absent
  SDL_Joystick* virt[VIRTUAL_MAX];      // open handle of each virtual device
  SDL_JoystickID virt_id[VIRTUAL_MAX];  // its instance, to find it at detach
} joy;

static int service()
{
  if (joy.service_up) return 1;
  // Read the devices whether or not the window has the focus.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // The devices are opened once at start, so the device-arrival watch need
  // not ask the system's device manager every frame (that poll was most of
  // a frame's joystick time); the plain event devices read the same sticks.
  // Either choice may still be overridden from the environment.
  SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
  setenv("SDL_JOYSTICK_DISABLE_UDEV", "1", 0);
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return 0;
  joy.service_up = 1;
  return 1;
}

int plat_joy_open()
{
  plat_joy_close();
  if (!service()) return 0;
  int mask = 0;
  const int n = SDL_NumJoysticks();
  for (int j = 0; j < PLAT_JOYS && j < n; j++) {
    joy.dev[j] = SDL_JoystickOpen(j);
    if (joy.dev[j]) mask |= 1 << j;
  }
  return mask;
}

void plat_joy_close()
{
  for (SDL_Joystick*& d : joy.dev) {
    if (d) SDL_JoystickClose(d);
    d = nullptr;
  }
}

void plat_joy_update()
{
  if (joy.service_up) SDL_JoystickUpdate();
}

// Hat bits to the point-of-view reading, clockwise from forward.
static int pov_of_hat(Uint8 h)
{
  switch (h) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return PLAT_JOY_POV_CENTRED;
  }
}

static Uint8 hat_of_pov(int pov)
{
  switch (pov) {
    case 0: return SDL_HAT_UP;
    case 4500: return SDL_HAT_RIGHTUP;
    case 9000: return SDL_HAT_RIGHT;
    case 13500: return SDL_HAT_RIGHTDOWN;
    case 18000: return SDL_HAT_DOWN;
    case 22500: return SDL_HAT_LEFTDOWN;
    case 27000: return SDL_HAT_LEFT;
    case 31500: return SDL_HAT_LEFTUP;
    default: return SDL_HAT_CENTERED;
  }
}

int plat_joy_read(int j, plat_joy_state* s)
{
  if (j < 0 || j >= PLAT_JOYS || !joy.dev[j] || !s) return 0;
  SDL_Joystick* d = joy.dev[j];
  if (!SDL_JoystickGetAttached(d)) return 0;
  const int na = SDL_JoystickNumAxes(d);
  for (int a = 0; a < PLAT_JOY_AXES; a++) s->axis[a] = a < na ? SDL_JoystickGetAxis(d, a) : 0;
  s->pov = SDL_JoystickNumHats(d) > 0 ? pov_of_hat(SDL_JoystickGetHat(d, 0)) : PLAT_JOY_POV_CENTRED;
  const int nb = SDL_JoystickNumButtons(d);
  uint32_t bits = 0;
  for (int b = 0; b < PLAT_JOY_BUTTONS && b < nb; b++)
    if (SDL_JoystickGetButton(d, b)) bits |= 1u << b;
  s->buttons = bits;
  return 1;
}

int plat_joy_virtual_attach(int axes, int buttons, int hats)
{
  if (!service()) return -1;
  int h = 0;
  while (h < VIRTUAL_MAX && joy.virt[h]) h++;
  if (h == VIRTUAL_MAX) return -1;
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, axes, buttons, hats);
  if (index < 0) return -1;
  joy.virt[h] = SDL_JoystickOpen(index);
  if (!joy.virt[h]) {
    SDL_JoystickDetachVirtual(index);
    return -1;
  }
  joy.virt_id[h] = SDL_JoystickInstanceID(joy.virt[h]);
  return h;
}

static SDL_Joystick* virt(int h) { return h >= 0 && h < VIRTUAL_MAX ? joy.virt[h] : nullptr; }

void plat_joy_virtual_detach(int h)
{
  SDL_Joystick* d = virt(h);
  if (!d) return;
  // A framework handle on the same device closes with it.
  for (SDL_Joystick*& o : joy.dev)
    if (o == d) {
      SDL_JoystickClose(o);
      o = nullptr;
    }
  SDL_JoystickClose(d);
  joy.virt[h] = nullptr;
  const int n = SDL_NumJoysticks();
  for (int i = 0; i < n; i++)
    if (SDL_JoystickGetDeviceInstanceID(i) == joy.virt_id[h]) {
      SDL_JoystickDetachVirtual(i);
      break;
    }
}

void plat_joy_virtual_axis(int h, int axis, int value)
{
  if (value < -32768) value = -32768;
  if (value > 32767) value = 32767;
  if (SDL_Joystick* d = virt(h)) SDL_JoystickSetVirtualAxis(d, axis, (Sint16)value);
}

void plat_joy_virtual_button(int h, int button, int down)
{
  if (SDL_Joystick* d = virt(h))
    SDL_JoystickSetVirtualButton(d, button - 1, down ? SDL_PRESSED : SDL_RELEASED);
}

void plat_joy_virtual_pov(int h, int pov)
{
  if (SDL_Joystick* d = virt(h)) SDL_JoystickSetVirtualHat(d, 0, hat_of_pov(pov));
}
