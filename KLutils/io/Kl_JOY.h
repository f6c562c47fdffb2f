// Kl_JOY.h -- joysticks: reading two devices, calibration and curves, the
// button commands and the assignment screen.
//
// The settings and the per-frame readings live in mnw (joy_*, lo_/hi_raw_dat,
// n_/o_button_pressed, has_joy, mouse_is_joy, eq_*); this module writes the
// readings and owns the few statics of the device records.
#pragma once

// Raw axis slots: joystick 1 fills 0..5 (X, Y, Z, R, U, V), joystick 2 fills
// 6..11; 12..14 have no source and read 0.  Raw units are the device's
// -32768..32767.
enum { JOY_RAW_PER_STICK = 6, JOY_RAW_FED = 12 };

// Button slots, 32 per joystick (joystick 2 adds JOY_SLOTS_PER_STICK): the
// hat's four directions, two slots no joystick sets, then buttons 26 down
// to 1 (button b in slot 32 - b).
enum {
  JOY_SLOTS_PER_STICK = 32,
  JOY_SLOT_HAT_FWD = 0,    // point of view 0
  JOY_SLOT_HAT_AFT = 1,    // 18000
  JOY_SLOT_HAT_LEFT = 2,   // 27000
  JOY_SLOT_HAT_RIGHT = 3,  // 9000
  JOY_STICK_BUTTONS = 26,
};
inline int JOY_button_slot(int stick, int button) { return stick * JOY_SLOTS_PER_STICK + 32 - button; }

// Axis assignment codes (joy_AXIS_use): the output of JOY_get each feeds.
enum {
  JOY_AX_NONE = 0,
  JOY_AX_PITCH,       // -1..1, curve 0
  JOY_AX_ROLL,        // -1..1, curve 1
  JOY_AX_YAW,         // -1..1, curve 2
  JOY_AX_THROTTLE,    // 0..1
  JOY_AX_COLLECTIVE,  // 0..1
  JOY_AX_LBRAKE,      // 0..1
  JOY_AX_RBRAKE,      // 0..1
  JOY_AX_PROP,        // governor range of the user's propeller
  JOY_AX_MIXTURE,     // 0..1
  JOY_AX_HEAT,        // 0..1
  JOY_AX_VECTOR,      // 0..120
  JOY_AX_SWEEP,       // 0..1
  JOY_AX_CODES        // codes 0 .. JOY_AX_CODES - 1
};

// Button command codes 1..JOY_COMMANDS (0 none).
enum { JOY_COMMANDS = 93 };

// The screen on which the null zone is set; the curve leaves the null zone
// out there so the user sees the whole travel.
enum { JOY_NULLZONE_SCREEN = 9 };

// What the simulator lends the button commands: the flight model's engine
// controls and the panel's handlers.  Filled by the simulator before
// JOY_init; an empty slot is a command that does nothing.  The framework's
// KL_host.esys_working tells whether the bus is live.
struct JOY_host_struct {
  void (*set_thro)(int engine, float ratio);
  void (*set_prop)(int engine, float speed);
  void (*set_mixt)(int engine, float ratio);
  void (*update_trims)(int code);
  void (*update_dashbool)(int code, int index);
  void (*update_timer)(int start_stop, int reset);
  int (*update_rocket)(int slot, int thruster, float seconds);   // 1 when it fired
};
extern JOY_host_struct JOY_host;

// ---------------------------------------------------------------------------
// Reading (once a frame)
// ---------------------------------------------------------------------------

// Clears the button slots and opens joysticks 1 and 2; each that answers
// sets has_joy.
void JOY_init();
void JOY_close();                 // closes the devices
// Reads the joysticks: each output an assigned axis drives gets its value
// (codes 1 to 12 in argument order).  With flag 1 (the user's aircraft) the
// button commands run; with flag 0 (settings screens) they do not, and every
// assigned output is written even without a joystick.
void JOY_get(float* pitch, float* roll, float* yaw, float* throttle, float* collective,
             float* left_brake, float* right_brake, float* prop, float* mixture, float* heat,
             float* vector, float* sweep, int flag);
// Scales raw slot `axis` from its calibration onto lo..hi (reversed when
// joy_rev_axis says so), clamped; (lo + hi) / 2 while its calibration is
// empty.  The value is written back in place and also returned.
float scale_rev_axis(int axis, float lo, float hi, float* value);
// Null zone and sensitivity curve of pitch, roll or yaw (index 0, 1, 2).
float JOY_curve(float value, int index);
// Raw readings from elsewhere (scripted input, tests): when set, JOY_get
// calls it each frame after the devices are read, to change raw slots
// before calibration.  Null in normal runs.
extern void (*JOY_raw_feed)(float raw[]);
// Resets one raw slot's calibration so the next reading sets both ends.
void JOY_reset_calibration(int axis);

// ---------------------------------------------------------------------------
// Button commands (the four phases of a command code; 0 does nothing)
// ---------------------------------------------------------------------------

void JOY_press_one(int command);       // once, the frame the button goes down
void JOY_press_always(int command);    // every frame while it is down
void JOY_release_one(int command);     // once, the frame it goes up
void JOY_release_always(int command);  // every frame while it is up

// ---------------------------------------------------------------------------
// Assignment screen
// ---------------------------------------------------------------------------

// Draws and runs the body of the joystick screen for one frame.
void JOY_assign_axis();
// The button slot whose command the screen edits, 0..63.
int JOY_selected_button();
