// KL_HARDWARE.h -- serial flight consoles, desk panel modules and the motion
// platform.
//
// The settings live in mnw (eq_*, sercom, ser_device, quorvane); this module
// owns the open port, its byte rings and the module library's handles, all
// file-static, from init_hardware_out to close_hardware_out.
#pragma once

// Console types of mnw.eq_consoleII_fun / eq_consoleII_app: 0 none, 1..10
// the console drives the engine levers (which ones by the type), 11 the
// console is read as a joystick and only its radio, autopilot, knob and
// switch messages act.
enum { CON_TYPE_NONE = 0, CON_TYPE_JOYSTICK = 11, CON_TYPES = 12 };

// Bytes of the console's input ring and of one output build.
enum { CON_RING = 200, CON_OUT_MAX = 96, CON_OUT_BUF = 100 };

// Button slots the console's buttons and the desk switch modules set.
enum {
  CON_BUTTON_SLOTS = 9,     // console buttons: slots 0..8
  DESK_T8_SLOT = 48,        // toggle module: slots 48..55
  DESK_P8_SLOT = 56,        // push-button module: slots 56..63
  DESK_RADIOS = 4,          // radio modules served: NAV1, NAV2, COM1, COM2
};

// What the simulator lends the consoles and the modules: the panel's radio
// steppers and handlers and the flight model's combined power lever.  The
// trims, the gear handle and the timer go through JOY_host (Kl_JOY.h).
// Filled by the simulator at start; an empty slot does nothing.
struct HW_host_struct {
  void (*NAVinc)(int* freq, int delta, int part);   // part 1 MHz, 2 hundredths
  void (*COMinc)(int* freq, int delta, int part);
  void (*XPNinc)(int* code, int delta, int digit);   // digit 1..4, each 0..7
  void (*update_xpndr)(int key);                     // 1 idents the transponder
  void (*update_GPS)(int step);                      // +-1, +-2, +-3
  float (*set_thro_prop)(float lever, int engine, int apply);
};
extern HW_host_struct HW_host;

// ---------------------------------------------------------------------------
// Start, frame and shut-down
// ---------------------------------------------------------------------------

// Opens the console port when a console type is set and it is not open,
// and starts the desk modules when they are set and not started yet.  A port
// that cannot be opened is said once in a plain alert; the console then
// counts as absent.
void init_hardware_out();
// Closes the console port; with also_panels the desk modules are blanked
// and their library stopped.
void close_hardware_out(int also_panels);
// Once a frame from JOY_get: console outputs (20 a second), console input,
// then the desk modules.
void update_hardware_out();
// Builds the motion-platform frame from the user's aircraft and sends it on
// network channel 11.
void motion_platform();

// ---------------------------------------------------------------------------
// Serial console
// ---------------------------------------------------------------------------

// 1 while the console port is open.
int hardware_serial_open();
// The device a port index names: mnw.ser_device, else /dev/ttyS0 or 1.
const char* hardware_serial_device(int sercom);
// Reads and decodes every byte waiting at the port (the last CON_RING of
// them when more are waiting).
void UTIL_console_read();
// A two-byte message: address a, value v.
void CON_2_channel(int a, int v);
// A one-byte code.
void CON_1_channel(int b);
// Sends the groups among the first `count` bytes of the new build that
// differ from what was last sent.
void UTIL_cirrus_send(int count);
// Forgets the console's calibration, repeats, button states, what was last
// sent and the port failure already said (a new run).
void console_reset();
// Sends key command n of the user's key table as a hardware key.
void hardware_key(int n);

// ---------------------------------------------------------------------------
// Desk panel modules (KL_HARDWARE_desk.cpp)
// ---------------------------------------------------------------------------

// File name of the module maker's library in the program folder.
#define DESK_LIBRARY_NAME "deskmods.so"
void desk_init();
void desk_update();
void desk_close(int also_panels);
// Modules served: radio, push-button, toggle and lever modules.
void desk_counts(int* radios, int* p8, int* t8, int* lgt);
