// KL_HARDWARE.cpp -- serial flight consoles and panel modules.
#include "KL_HARDWARE.h"

// No console port or panel module is opened yet.
void close_hardware_out(int) {}
void init_hardware_out() {}

// Stand-in until the serial consoles and panel modules are written: there is
// nothing to send or read.
void update_hardware_out() {}

// Stand-in until the motion platform is written: no frame is built.
void motion_platform() {}
