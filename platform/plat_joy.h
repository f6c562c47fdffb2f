// plat_joy.h -- joysticks: up to two game devices polled once a frame.
//
// Kept apart from platform.h so the framework's joystick module is the only
// one that sees it.  No SDL type appears here: a device is its number (0 for
// the first joystick, 1 for the second) and a reading is plain integers.
#pragma once

#include <cstdint>

enum {
  PLAT_JOYS = 2,           // joysticks the framework reads
  PLAT_JOY_AXES = 6,       // axes read of each (X, Y, Z, R, U, V)
  PLAT_JOY_BUTTONS = 26,   // buttons read of each, bit b-1 for button b
  PLAT_JOY_POV_CENTRED = -1,
};

struct plat_joy_state {
  int axis[PLAT_JOY_AXES];   // -32768 .. 32767; 0 for axes the device lacks
  int pov;                   // first hat in hundredths of a degree clockwise from
                             // forward (0, 4500 .. 31500), PLAT_JOY_POV_CENTRED
  uint32_t buttons;          // bit b-1 set while button b is down
};

// Starts the joystick service and opens the first two devices.  Returns a
// bit mask of the joysticks that answered (bit j for joystick j).
int plat_joy_open();
// Closes the devices opened; the service stays up for a later plat_joy_open.
void plat_joy_close();
// Brings every open device's state up to date (once a frame, before reading).
void plat_joy_update();
// The state of joystick j; 0 when it is not open (the state is left as it was).
int plat_joy_read(int j, plat_joy_state* s);

// Virtual devices, for tests and scripted input: a device made here takes
// the next free device number and answers like a real one.  Returns the
// handle for the setters below, or -1 when it cannot be made.
int plat_joy_virtual_attach(int axes, int buttons, int hats);
void plat_joy_virtual_detach(int handle);
void plat_joy_virtual_axis(int handle, int axis, int value);      // -32768..32767
void plat_joy_virtual_button(int handle, int button, int down);   // button 1..
// Hat position by its hundredths of a degree (0, 9000, 18000, 27000 and the
// diagonals), or PLAT_JOY_POV_CENTRED.
void plat_joy_virtual_pov(int handle, int pov);
